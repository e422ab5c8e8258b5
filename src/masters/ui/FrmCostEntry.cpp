/*
 * Turns the shared master entry dialog into the add/edit window of one cost centre by handing it a
 * filled Setup, the cost-centre kind and the row id.
 */
#include "masters/ui/FrmCostEntry.h"

namespace {
MasterEntryDialog::Setup costEntrySetup()
{
    MasterEntryDialog::Setup s;
    s.windowName = QStringLiteral("FrmCostEntry");
    s.caption = QStringLiteral("Add/Edit Cost Entry");
    s.idLabelName = QStringLiteral("lblCost1Id");
    s.codeCaption = QStringLiteral("Code :");
    s.nameBoxName = QStringLiteral("TxtCost");
    s.nameCaption = QStringLiteral("Cost :");
    s.locations = true;
    return s;
}
}  // namespace

// txtName and lblId belong to the base, which is built before these aliases copy them.
FrmCostEntry::FrmCostEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, SmallMasters::Kind::CostCentre, costEntrySetup(), idText, parent), TxtCost(txtName),
      lblCost1Id(lblId)
{
}
