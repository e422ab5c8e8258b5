/*
 * Maps the dialog's kind to one of four master-list reports and prints it. Ok first prepares the
 * chosen output, stopping if that is refused, then sets the file and the company details before
 * running the report.
 */
#include "printing/ui/RptLocMst.h"

RptLocMst::RptLocMst(AppState& st, const OpenRequest& req, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptLocMst"), QStringLiteral("Location Master"), QSize(331, 190), true),
      kind(req.docId)
{
}

QString RptLocMst::reportFileOf(int docId)
{
    switch (docId) {
    case 1: return QStringLiteral("\\RptLocMst.rpt");
    case 2: return QStringLiteral("\\RptGdnMst.rpt");
    case 3: return QStringLiteral("\\RptStoreMst.rpt");
    case 4: return QStringLiteral("\\RptCostMst.rpt");
    default: return {};
    }
}

void RptLocMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    Cr.setReportFileName(reportFileOf(kind));
    setCompanyAndMasters(true);
    Cr.runAndReport();
}
