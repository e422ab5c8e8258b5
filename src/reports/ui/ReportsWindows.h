// Registers the sales and purchase register windows and the MIS report windows. The program calls it once at start.
#pragma once

namespace ReportsWindows {
void registerAll();
}
