// Registers the stand-alone return windows. The program calls it once at start.
#pragma once

namespace ReturnWindows {
void registerAll();
}  // namespace ReturnWindows
