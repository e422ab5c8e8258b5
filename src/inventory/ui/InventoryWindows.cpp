#include "inventory/ui/InventoryWindows.h"

#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmGdn191.h"
#include "inventory/ui/FrmOpStkPhrm.h"
#include "inventory/ui/FrmStockAdjust.h"
#include "inventory/ui/RptFrQtyLdgTree.h"
#include "inventory/ui/RptGdnTransfer.h"
#include "inventory/ui/RptFstMovItm.h"
#include "inventory/ui/RptMedExp.h"
#include "inventory/ui/RptMedExp1.h"
#include "inventory/ui/RptNonMovItm.h"
#include "inventory/ui/RptPhrmStk.h"
#include "inventory/ui/RptPrdGdnStk.h"
#include "inventory/ui/RptSlwMovItm.h"
#include "inventory/ui/RptStkLdgParty.h"
#include "inventory/ui/RptStkVal.h"
#include "inventory/ui/RptStockLedger.h"
#include "inventory/ui/frmDSR.h"
#include "inventory/ui/rptBnkStkSt.h"
#include "inventory/ui/RptPhrmStkLedg.h"
#include "inventory/ui/RptStkLdgRate.h"
#include "inventory/ui/RptStkLdgrTree.h"
#include "inventory/ui/RptStkPosTree.h"
#include "inventory/ui/rptStkMntDtPrd.h"
#include "inventory/ui/rptStkMntTree.h"

namespace InventoryWindows {

void registerAll()
{
    WindowRegistry::add<FrmGdn191>(QStringLiteral("FrmGdn191"));
    WindowRegistry::add<RptGdnTransfer>(QStringLiteral("RptGdnTransfer"));
    WindowRegistry::add<RptStockLedger>(QStringLiteral("RptStockLedger"));
    WindowRegistry::add<RptStkVal>(QStringLiteral("RptStkVal"));
    WindowRegistry::add<RptMedExp>(QStringLiteral("RptMedExp"));
    WindowRegistry::add<RptPhrmStk>(QStringLiteral("RptPhrmStk"));
    WindowRegistry::add<RptMedExp1>(QStringLiteral("RptMedExp1"));
    WindowRegistry::add<RptStkLdgParty>(QStringLiteral("RptStkLdgParty"));
    WindowRegistry::add<RptPrdGdnStk>(QStringLiteral("RptPrdGdnStk"));
    WindowRegistry::add<RptFstMovItm>(QStringLiteral("RptFstMovItm"));
    WindowRegistry::add<RptSlwMovItm>(QStringLiteral("RptSlwMovItm"));
    WindowRegistry::add<RptNonMovItm>(QStringLiteral("RptNonMovItm"));
    WindowRegistry::add<frmDSR>(QStringLiteral("frmDSR"));
    WindowRegistry::add<rptBnkStkSt>(QStringLiteral("rptBnkStkSt"));
    WindowRegistry::add<rptStkMntTree>(QStringLiteral("rptStkMntTree"));
    WindowRegistry::add<rptStkMntDtPrd>(QStringLiteral("rptStkMntDtPrd"));
    WindowRegistry::add<RptStkLdgrTree>(QStringLiteral("RptStkLdgrTree"));
    WindowRegistry::add<RptStkLdgRate>(QStringLiteral("RptStkLdgRate"));
    WindowRegistry::add<RptPhrmStkLedg>(QStringLiteral("RptPhrmStkLedg"));
    WindowRegistry::add<RptFrQtyLdgTree>(QStringLiteral("RptFrQtyLdgTree"));
    WindowRegistry::add<RptStkPosTree>(QStringLiteral("RptStkPosTree"));
    // One opening-stock window; on the server back end it shows fewer columns.
    WindowRegistry::add<FrmOpStkPhrm>(QStringLiteral("FrmOpStkPhrm"));
    WindowRegistry::add<FrmOpStkPhrm>(QStringLiteral("FrmOpStkPhrmSQL"));
    // One stock adjustment window, opened under the name of each of its kinds.
    for (const StockAdjust::Kind& k : StockAdjust::Kinds())
        WindowRegistry::add(k.window, [&k](AppState& st, const OpenRequest& req) -> QWidget* {
            return new FrmStockAdjust(st, k, req);
        });
}

}  // namespace InventoryWindows
