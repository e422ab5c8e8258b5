/*
 * Configures the shared master list for godowns and opens FrmGdnEntry for a new or chosen row.
 */
#include "masters/ui/FrmGdnMst.h"

#include "masters/ui/FrmGdnEntry.h"

namespace {
MasterListWindow::Setup godownListSetup()
{
    MasterListWindow::Setup s;
    s.windowName = QStringLiteral("FrmGdnMst");
    s.caption = QStringLiteral("Godown Master");
    s.listName = QStringLiteral("lvwGdnMst");
    s.idLabelName = QStringLiteral("lblGdnId");
    s.headers = QStringList{QStringLiteral("SrNo "), QStringLiteral("Code"), QStringLiteral("Godown Name"),
                            QStringLiteral("GdnId")};
    // Widths pair with the headers by position, so a new column needs an entry in both lists; the
    // last, 0, belongs to GdnId.
    s.widthsTwips = {700, 1500, 2500, 0};
    s.print = MasterListWindow::Print::LocationList;
    s.printDocId = 2;
    return s;
}
}  // namespace

FrmGdnMst::FrmGdnMst(AppState& st, QWidget* parent)
    : MasterListWindow(st, SmallMasters::Kind::Godown, godownListSetup(), parent), lvwGdnMst(lvw), lblGdnId(lblId)
{
}

QDialog* FrmGdnMst::makeEntry(const QString& idText) { return new FrmGdnEntry(m_st, idText, this); }
