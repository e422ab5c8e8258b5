// Registers the report windows and sends report runs to the preview and the
// printer. The program calls it once at start.
#pragma once

namespace PrintingWindows {
void registerAll();
}
