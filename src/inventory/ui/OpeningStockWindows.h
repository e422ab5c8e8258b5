// Registers the opening-stock window for both back ends. The program calls
// it once at start.
#pragma once

namespace OpeningStockWindows {
void registerAll();
}  // namespace OpeningStockWindows
