/*
 * Configures the shared entry dialog for terms, without locations; txtTerm and lblTerm1Id point to
 * the same widgets as the base's txtName and lblId, not to further ones.
 */
#include "masters/ui/frmTermEntry.h"

namespace {
MasterEntryDialog::Setup termEntrySetup()
{
    MasterEntryDialog::Setup s;
    s.windowName = QStringLiteral("frmTermEntry");
    s.caption = QStringLiteral("Add/Edit Term Entry");
    s.idLabelName = QStringLiteral("lblTerm1Id");
    s.nameBoxName = QStringLiteral("txtTerm");
    s.nameCaption = QStringLiteral("Term Name :");
    s.locations = false;
    return s;
}
}  // namespace

frmTermEntry::frmTermEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, SmallMasters::Kind::Term, termEntrySetup(), idText, parent), txtTerm(txtName),
      lblTerm1Id(lblId)
{
}
