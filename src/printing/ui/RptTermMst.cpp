#include "printing/ui/RptTermMst.h"

RptTermMst::RptTermMst(AppState& st, const OpenRequest& req, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptTermMst"), QStringLiteral("Term Master Report"), QSize(356, 208)),
      m_users(req.docId == KindUsers)
{
}

void RptTermMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    const bool files = m_st.gintBackEnd == static_cast<int>(BackEnd::Files);
    Cr.setReportFileName(QStringLiteral("\\") + listName() +
                         (files ? QStringLiteral(".rpt") : QStringLiteral("SQL.rpt")));
    if (files) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrMstDb);
    }
    ReportFormulas::setCompany(Cr, m_st);
    Cr.runAndReport();
}

QString RptTermMst::listName() const
{
    // The user list opens this dialog for its users: it prints them, not the terms.
    return m_users ? QStringLiteral("RptUserMst") : QStringLiteral("RptTermMst");
}
