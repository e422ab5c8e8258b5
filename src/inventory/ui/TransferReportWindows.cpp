/*
 * Enters the RptGdnTransfer window in the window registry, keyed by its class name.
 */
#include "inventory/ui/TransferReportWindows.h"

#include "core/ui/WindowRegistry.h"
#include "inventory/ui/RptGdnTransfer.h"

namespace TransferReportWindows {

void registerAll() { WindowRegistry::add<RptGdnTransfer>(QStringLiteral("RptGdnTransfer")); }

}  // namespace TransferReportWindows
