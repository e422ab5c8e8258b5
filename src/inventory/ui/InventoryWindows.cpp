#include "inventory/ui/InventoryWindows.h"

#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmGdn191.h"
#include "inventory/ui/FrmOpStkPhrm.h"
#include "inventory/ui/RptGdnTransfer.h"

namespace InventoryWindows {

void registerAll()
{
    WindowRegistry::add<FrmGdn191>(QStringLiteral("FrmGdn191"));
    WindowRegistry::add<RptGdnTransfer>(QStringLiteral("RptGdnTransfer"));
    // One opening-stock window; on the server back end it shows fewer columns.
    WindowRegistry::add<FrmOpStkPhrm>(QStringLiteral("FrmOpStkPhrm"));
    WindowRegistry::add<FrmOpStkPhrm>(QStringLiteral("FrmOpStkPhrmSQL"));
}

}  // namespace InventoryWindows
