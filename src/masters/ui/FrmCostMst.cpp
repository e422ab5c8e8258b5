/*
 * Configures the shared master list for cost centres and opens FrmCostEntry for adding or editing
 * a row.
 */
#include "masters/ui/FrmCostMst.h"

#include "masters/ui/FrmCostEntry.h"

namespace {
MasterListWindow::Setup costListSetup()
{
    MasterListWindow::Setup s;
    s.windowName = QStringLiteral("FrmCostMst");
    s.caption = QStringLiteral("Cost Master");
    s.listName = QStringLiteral("lvwCostMst");
    s.idLabelName = QStringLiteral("lblCostId");
    s.headers = QStringList{QStringLiteral("SrNo "), QStringLiteral("Code"), QStringLiteral("Cost Name"),
                            QStringLiteral("CostId")};
    // One width for each header, in the same order; 0 gives the CostId column no width.
    s.widthsTwips = {700, 1500, 2500, 0};
    s.print = MasterListWindow::Print::LocationList;
    s.printDocId = 4;
    s.tagDelete = QStringLiteral("Deleting ");
    s.tagCheck = QStringLiteral("Validating ");
    return s;
}
}  // namespace

FrmCostMst::FrmCostMst(AppState& st, QWidget* parent)
    : MasterListWindow(st, SmallMasters::Kind::CostCentre, costListSetup(), parent), lvwCostMst(lvw), lblCostId(lblId)
{
}

// The dialog's parent is this window, so Qt deletes it at the latest with the list.
QDialog* FrmCostMst::makeEntry(const QString& idText) { return new FrmCostEntry(m_st, idText, this); }
