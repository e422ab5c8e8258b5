// Registers the counter and quotation windows. The program calls it once at start.
#pragma once

namespace CounterWindows {
void registerAll();
}  // namespace CounterWindows
