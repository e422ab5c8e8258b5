#include "printing/ui/RptTermMst.h"

RptTermMst::RptTermMst(AppState& st, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptTermMst"), QStringLiteral("Term Master Report"), QSize(356, 208))
{
}

void RptTermMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    const bool files = m_st.gintBackEnd == static_cast<int>(BackEnd::Files);
    Cr.setReportFileName(files ? QStringLiteral("\\RptTermMst.rpt") : QStringLiteral("\\RptTermMstSQL.rpt"));
    if (files) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrMstDb);
    }
    ReportFormulas::setCompany(Cr, m_st);
    Cr.runAndReport();
}
