// Registers the product, account and location master windows. The program
// calls it once at start.
#pragma once

namespace MastersWindows {
void registerAll();
}
