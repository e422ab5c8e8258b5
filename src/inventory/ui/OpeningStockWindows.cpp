#include "inventory/ui/OpeningStockWindows.h"

#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmOpStkPhrm.h"

namespace OpeningStockWindows {

// One window; on the server back end it shows fewer columns.
void registerAll()
{
    WindowRegistry::add<FrmOpStkPhrm>(QStringLiteral("FrmOpStkPhrm"));
    WindowRegistry::add<FrmOpStkPhrm>(QStringLiteral("FrmOpStkPhrmSQL"));
}

}  // namespace OpeningStockWindows
