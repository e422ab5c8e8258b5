/*
 * Makes the report windows known to the window registry, from which they are then opened by name.
 * Classes with a single window go through one addEach call, while classes that serve several
 * windows from a kind table register themselves through registerKinds.
 */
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
    WindowRegistry::addEach<RptPhDtwse, RptPhPrtyWse, RptPhSummary, RptSummary, RptPrdWsePrft, RptPrdWseAdv,
                            frmH1ScheduleRpt, FrmSaleRptRetail, rptPrdPurRate, rptShopsVisited, rptSalCsCrPrhm,
                            frmSalesMIS, RptGrpSal, RptSalesSM, RptPendDocs>();
    // Adds one entry for each row of the class's table, so a new purchase kind needs a row there
    // and no change here.
    PurchaseRegisterWindow::registerKinds();
    KindRegisterWindow::registerKinds();
    AreaRegisterWindow::registerKinds();
    // Declared in RptPhPrdWse.h; registers both RptPhPrdWse and RptPhPrdWsePnt13.
    ProductWiseWindow::registerKinds();
}

}  // namespace ReportsWindows
