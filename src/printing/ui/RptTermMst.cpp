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
    setMastersList(listName());
    Cr.runAndReport();
}

QString RptTermMst::listName() const
{
    // The user list opens this dialog for its users: it prints them, not the terms.
    return m_users ? QStringLiteral("RptUserMst") : QStringLiteral("RptTermMst");
}
