/*
 * Turns the shared master entry dialog into the add/edit window of one godown by passing it a
 * Setup, the godown kind and the row id.
 */
#include "masters/ui/FrmGdnEntry.h"

namespace {
MasterEntryDialog::Setup godownEntrySetup()
{
    MasterEntryDialog::Setup s;
    s.windowName = QStringLiteral("FrmGdnEntry");
    s.caption = QStringLiteral("Add/Edit Godown Entry");
    s.idLabelName = QStringLiteral("lblGdn1Id");
    s.codeCaption = QStringLiteral("Code :");
    s.nameBoxName = QStringLiteral("TxtGdn");
    s.nameCaption = QStringLiteral("Godown :");
    s.locations = true;
    return s;
}
}  // namespace

// The base is built first, so the aliases copy widget pointers it has already set.
FrmGdnEntry::FrmGdnEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, SmallMasters::Kind::Godown, godownEntrySetup(), idText, parent), TxtGdn(txtName),
      lblGdn1Id(lblId)
{
}
