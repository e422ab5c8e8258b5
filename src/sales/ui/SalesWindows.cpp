#include "sales/ui/SalesWindows.h"

#include "core/ui/WindowRegistry.h"

namespace SalesWindows {

void registerAll() {}

}  // namespace SalesWindows
