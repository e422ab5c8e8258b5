/*
 * Fills WindowRegistry with the master windows and hands LabelPrint the routine that prints its
 * report. Windows are registered as types here, and other code can then have them made through the
 * registry without including their headers.
 */
#include "masters/ui/MastersWindows.h"

#include "core/ui/WindowRegistry.h"
#include "masters/LabelPrint.h"
#include "masters/ui/FrmAreaMst.h"
#include "masters/ui/FrmCostMst.h"
#include "masters/ui/FrmGdnMst.h"
#include "masters/ui/FrmPrdCleanUp.h"
#include "masters/ui/FrmProductMaster.h"
#include "masters/ui/frmActDefByDn.h"
#include "masters/ui/frmActGrpMst.h"
#include "masters/ui/frmActMst.h"
#include "masters/ui/frmActMstRp.h"
#include "masters/ui/frmActSetPrdNo.h"
#include "masters/ui/frmLocAdd.h"
#include "masters/ui/frmDelDat.h"
#include "masters/ui/frmPrdRate.h"
#include "masters/ui/frmTermMaster.h"
#include "printing/ReportRequest.h"

namespace MastersWindows {

void registerAll()
{
    WindowRegistry::addEach<FrmProductMaster, frmPrdRate, frmDelDat, FrmPrdCleanUp, frmActSetPrdNo, frmActDefByDn,
                            frmLocAdd, frmActGrpMst, frmActMst, frmActMstRp>();
    // These four are registered with their name written out, so a caller that asks for one by name
    // has to use the same spelling.
    WindowRegistry::add<FrmGdnMst>(QStringLiteral("FrmGdnMst"));
    WindowRegistry::add<FrmCostMst>(QStringLiteral("FrmCostMst"));
    WindowRegistry::add<FrmAreaMst>(QStringLiteral("FrmAreaMst"));
    WindowRegistry::add<frmTermMaster>(QStringLiteral("frmTermMaster"));
    // The runner captures nothing and builds a new ReportRequest on each call, so no settings
    // carry over between runs.
    LabelPrint::SetRunner([](AppState& st, const QString& reportFile) {
        ReportRequest r(st);
        r.reset();
        r.SetReportWindow();
        r.setDestination(ReportRequest::Destination::Window);
        r.setReportFileName(reportFile);
        return r.runAndReport();
    });
}

}  // namespace MastersWindows
