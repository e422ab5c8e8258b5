// Registers the GST and tax windows. The program calls it once at start.
#pragma once

namespace TaxWindows {
void registerAll();
}
