/*
 * Fits the shared MasterEntryDialog to sales areas by handing it Kind::Area and a Setup of
 * captions and widget names; the behaviour itself comes from the base.
 */
#include "masters/ui/FrmAreaEntry.h"

namespace {
MasterEntryDialog::Setup areaEntrySetup()
{
    MasterEntryDialog::Setup s;
    s.windowName = QStringLiteral("FrmAreaEntry");
    s.caption = QStringLiteral("Add/Edit Area Entry");
    s.idLabelName = QStringLiteral("lblArea1Id");
    s.codeCaption = QStringLiteral("Area Code :");
    s.nameBoxName = QStringLiteral("TxtName");
    s.nameCaption = QStringLiteral("Area Name :");
    s.locations = false;
    return s;
}
}  // namespace

// TxtName and lblArea1Id are further pointers to the base's own widgets, copied after the base
// constructor has run.
FrmAreaEntry::FrmAreaEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, SmallMasters::Kind::Area, areaEntrySetup(), idText, parent), TxtName(txtName),
      lblArea1Id(lblId)
{
}
