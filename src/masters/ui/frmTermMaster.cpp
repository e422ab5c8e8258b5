/*
 * Configures the shared list window for terms and supplies the entry dialog it opens; lvwTermMst
 * and lblTermId are second pointers to the base's widgets.
 */
#include "masters/ui/frmTermMaster.h"

#include "masters/ui/frmTermEntry.h"

namespace {
MasterListWindow::Setup termListSetup()
{
    MasterListWindow::Setup s;
    s.windowName = QStringLiteral("frmTermMaster");
    s.caption = QStringLiteral("Term Master");
    s.listName = QStringLiteral("lvwTermMst");
    s.idLabelName = QStringLiteral("lblTermId");
    s.headers = QStringList{QStringLiteral("Sr. No."), QStringLiteral("Term Name"), QStringLiteral("Term Id")};
    // One width for each header, in the same order; the id column gets 0.
    s.widthsTwips = {1000, 3900, 0};
    s.print = MasterListWindow::Print::TermList;
    return s;
}
}  // namespace

frmTermMaster::frmTermMaster(AppState& st, QWidget* parent)
    : MasterListWindow(st, SmallMasters::Kind::Term, termListSetup(), parent), lvwTermMst(lvw), lblTermId(lblId)
{
}

QDialog* frmTermMaster::makeEntry(const QString& idText) { return new frmTermEntry(m_st, idText, this); }
