#include "reports/ui/ReportsWindows.h"

#include "core/ui/WindowRegistry.h"
#include "reports/ui/AreaRegisterWindow.h"
#include "reports/ui/FrmSaleRptRetail.h"
#include "reports/ui/KindRegisterWindow.h"
#include "reports/ui/PurchaseRegisterWindow.h"
#include "reports/ui/RptGrpSal.h"
#include "reports/ui/RptPrdWseAdv.h"
#include "reports/ui/RptPrdWsePrft.h"
#include "reports/ui/RptPhDtwse.h"
#include "reports/ui/RptPhPrdWse.h"
#include "reports/ui/RptPendDocs.h"
#include "reports/ui/RptPhSummary.h"
#include "reports/ui/RptPhPrtyWse.h"
#include "reports/ui/RptSalesSM.h"
#include "reports/ui/RptSummary.h"
#include "reports/ui/frmSalesMIS.h"
#include "reports/ui/frmH1ScheduleRpt.h"
#include "reports/ui/rptPrdPurRate.h"
#include "reports/ui/rptShopsVisited.h"
#include "reports/ui/rptSalCsCrPrhm.h"

namespace ReportsWindows {

void registerAll()
{
    WindowRegistry::add<RptPhDtwse>(QStringLiteral("RptPhDtwse"));
    WindowRegistry::add<RptPhPrtyWse>(QStringLiteral("RptPhPrtyWse"));
    WindowRegistry::add<RptPhPrdWse>(QStringLiteral("RptPhPrdWse"));
    WindowRegistry::add<RptPhPrdWsePnt13>(QStringLiteral("RptPhPrdWsePnt13"));
    WindowRegistry::add<RptPhSummary>(QStringLiteral("RptPhSummary"));
    WindowRegistry::add<RptSummary>(QStringLiteral("RptSummary"));
    PurchaseRegisterWindow::registerKinds();
    WindowRegistry::add<RptPrdWsePrft>(QStringLiteral("RptPrdWsePrft"));
    WindowRegistry::add<RptPrdWseAdv>(QStringLiteral("RptPrdWseAdv"));
    WindowRegistry::add<frmH1ScheduleRpt>(QStringLiteral("frmH1ScheduleRpt"));
    WindowRegistry::add<FrmSaleRptRetail>(QStringLiteral("FrmSaleRptRetail"));
    KindRegisterWindow::registerKinds();
    WindowRegistry::add<rptPrdPurRate>(QStringLiteral("rptPrdPurRate"));
    WindowRegistry::add<rptShopsVisited>(QStringLiteral("rptShopsVisited"));
    AreaRegisterWindow::registerKinds();
    WindowRegistry::add<rptSalCsCrPrhm>(QStringLiteral("rptSalCsCrPrhm"));
    WindowRegistry::add<frmSalesMIS>(QStringLiteral("frmSalesMIS"));
    WindowRegistry::add<RptGrpSal>(QStringLiteral("RptGrpSal"));
    WindowRegistry::add<RptSalesSM>(QStringLiteral("RptSalesSM"));
    WindowRegistry::add<RptPendDocs>(QStringLiteral("RptPendDocs"));
}

}  // namespace ReportsWindows
