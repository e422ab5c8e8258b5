// Registers the windows of the application core with the window registry and
// installs the core's prompts. The program calls it once at start.
#pragma once

namespace CoreWindows {
void registerAll();
}
