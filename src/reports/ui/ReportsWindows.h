// Registers the sales and purchase register windows. The program calls it once at start.
#pragma once

namespace ReportsWindows {
void registerAll();
}
