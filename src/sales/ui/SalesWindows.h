// Registers the sales windows. The program calls it once at start.
#pragma once

namespace SalesWindows {
void registerAll();
}
