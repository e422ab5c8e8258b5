// Registers the year generation and next-year update windows. The program
// calls it once at start.
#pragma once

namespace AdminWindows {
void registerAll();
}
