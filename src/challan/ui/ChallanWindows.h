// Registers the delivery challan windows. The program calls it once at start.
#pragma once

namespace ChallanWindows {
void registerAll();
}  // namespace ChallanWindows
