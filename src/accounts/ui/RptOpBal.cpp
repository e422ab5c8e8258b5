#include "accounts/ui/RptOpBal.h"

#include "accounts/ui/OpBalReportRun.h"

RptOpBal::RptOpBal(AppState& st, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptOpBal"), QStringLiteral("Report of Opening Balance"), QSize(356, 204),
                   false, false)
{
}

void RptOpBal::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    Cr.setSelectionFormula(QString());
    ReportFormulas::setCompany(Cr, m_st);
    if (m_st.gintSqlType == 1) {
        Cr.setReportFileName(QStringLiteral("\\RptOpBal.rpt"));
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrYearDb);
        Cr.setDataFile(1, m_st.gstrMstDb);
    } else if (m_st.gintSqlType == 2 || m_st.gintSqlType == 3) {
        Cr.setReportFileName(QStringLiteral("\\RptOpBalSQL.rpt"));
    }
    OpBalReportRun::run(m_st, Cr);
}
