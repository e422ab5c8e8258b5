#include "tax/ui/TaxWindows.h"

#include "core/ui/WindowRegistry.h"
#include "tax/ui/RptGST.h"

namespace TaxWindows {

void registerAll() { WindowRegistry::add<RptGST>(QStringLiteral("RptGST")); }

}  // namespace TaxWindows
