// Registers the stock document windows. The program calls it once at start.
#pragma once

namespace InventoryWindows {
void registerAll();
}  // namespace InventoryWindows
