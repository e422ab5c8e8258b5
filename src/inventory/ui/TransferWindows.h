// Registers the transfer window. The program calls it once at start.
#pragma once

namespace TransferWindows {
void registerAll();
}  // namespace TransferWindows
