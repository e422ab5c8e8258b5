/*
 * Fits the shared MasterListWindow to sales areas through a Setup and Kind::Area, and supplies the
 * entry dialog through makeEntry().
 */
#include "masters/ui/FrmAreaMst.h"

#include "masters/ui/FrmAreaEntry.h"

namespace {
MasterListWindow::Setup areaListSetup()
{
    MasterListWindow::Setup s;
    s.windowName = QStringLiteral("FrmAreaMst");
    s.caption = QStringLiteral("Area Master");
    s.listName = QStringLiteral("lvwAreaMst");
    s.idLabelName = QStringLiteral("lblAreaId");
    s.headers = QStringList{QStringLiteral("SrNo "), QStringLiteral("Code"), QStringLiteral("Area Name"),
                            QStringLiteral("AreaId")};
    // Widths pair with the headers by position, so both lists must change together; AreaId gets
    // width 0.
    s.widthsTwips = {700, 1500, 2500, 0};
    s.print = MasterListWindow::Print::Nothing;
    return s;
}
}  // namespace

FrmAreaMst::FrmAreaMst(AppState& st, QWidget* parent)
    : MasterListWindow(st, SmallMasters::Kind::Area, areaListSetup(), parent), lvwAreaMst(lvw), lblAreaId(lblId)
{
}

// The entry dialog gets this window as its Qt parent, which deletes it at the latest when the
// window goes.
QDialog* FrmAreaMst::makeEntry(const QString& idText) { return new FrmAreaEntry(m_st, idText, this); }
