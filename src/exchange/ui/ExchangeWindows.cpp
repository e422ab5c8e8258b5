#include "exchange/ui/ExchangeWindows.h"

#include "core/ui/WindowRegistry.h"
#include "exchange/ui/frmExport.h"

namespace ExchangeWindows {

void registerAll() { WindowRegistry::add<frmExport>(QStringLiteral("frmExport")); }

}  // namespace ExchangeWindows
