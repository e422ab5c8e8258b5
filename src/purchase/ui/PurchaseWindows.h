// Registers the purchase windows. The program calls it once at start.
#pragma once

namespace PurchaseWindows {
void registerAll();
}  // namespace PurchaseWindows
