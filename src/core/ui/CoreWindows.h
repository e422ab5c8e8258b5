// Registers the windows of the application core with the window registry and
// installs the core's prompts. The program calls it once at start.
#pragma once

namespace CoreWindows {
void registerAll();
// Lets a text print with no printer chosen go to the system's default
// printer queue. Only the program calls it: tests never reach a real queue.
void useSystemDefaultPrinter();
}  // namespace CoreWindows
