#include "sales/ui/SalesWindows.h"

#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrmI.h"

namespace SalesWindows {

void registerAll() { WindowRegistry::add<FrmSalesPhrmI>(QStringLiteral("FrmSalesPhrmI")); }

}  // namespace SalesWindows
