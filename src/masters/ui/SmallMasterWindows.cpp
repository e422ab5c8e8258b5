#include "masters/ui/SmallMasterWindows.h"

using SmallMasters::Kind;

namespace {
QString s(const char* text) { return QString::fromLatin1(text); }

// The list windows' rows, by kind.
MasterListWindow::Setup listSetup(Kind kind)
{
    using P = MasterListWindow::Print;
    const QList<int> codeNameWidths{700, 1500, 2500, 0};
    switch (kind) {
    case Kind::Godown:
        return {s("FrmGdnMst"),
                s("Godown Master"),
                s("lvwGdnMst"),
                s("lblGdnId"),
                QStringList{s("SrNo "), s("Code"), s("Godown Name"), s("GdnId")},
                codeNameWidths,
                P::LocationList,
                2};
    case Kind::CostCentre:
        return {s("FrmCostMst"),
                s("Cost Master"),
                s("lvwCostMst"),
                s("lblCostId"),
                QStringList{s("SrNo "), s("Code"), s("Cost Name"), s("CostId")},
                codeNameWidths,
                P::LocationList,
                4,
                s("Deleting "),
                s("Validating ")};
    case Kind::Area:
        return {s("FrmAreaMst"),
                s("Area Master"),
                s("lvwAreaMst"),
                s("lblAreaId"),
                QStringList{s("SrNo "), s("Code"), s("Area Name"), s("AreaId")},
                codeNameWidths};
    case Kind::Term:
        return {s("frmTermMaster"),
                s("Term Master"),
                s("lvwTermMst"),
                s("lblTermId"),
                QStringList{s("Sr. No."), s("Term Name"), s("Term Id")},
                {1000, 3900, 0},
                P::TermList};
    }
    return {};
}

// The entry windows' rows, by kind: name, caption, id label, code caption
// (none: no code box), name box, name caption, location list.
MasterEntryDialog::Setup entrySetup(Kind kind)
{
    switch (kind) {
    case Kind::Godown:
        return {s("FrmGdnEntry"),
                s("Add/Edit Godown Entry"),
                s("lblGdn1Id"),
                s("Code :"),
                s("TxtGdn"),
                s("Godown :"),
                true};
    case Kind::CostCentre:
        return {
            s("FrmCostEntry"), s("Add/Edit Cost Entry"), s("lblCost1Id"), s("Code :"), s("TxtCost"), s("Cost :"), true};
    case Kind::Area:
        return {s("FrmAreaEntry"),
                s("Add/Edit Area Entry"),
                s("lblArea1Id"),
                s("Area Code :"),
                s("TxtName"),
                s("Area Name :"),
                false};
    case Kind::Term:
        return {
            s("frmTermEntry"), s("Add/Edit Term Entry"), s("lblTerm1Id"), {}, s("txtTerm"), s("Term Name :"), false};
    }
    return {};
}
}  // namespace

FrmGdnMst::FrmGdnMst(AppState& st, QWidget* parent)
    : MasterListWindow(st, Kind::Godown, listSetup(Kind::Godown), parent), lvwGdnMst(lvw), lblGdnId(lblId)
{
}
QDialog* FrmGdnMst::makeEntry(const QString& idText) { return new FrmGdnEntry(m_st, idText, this); }

FrmCostMst::FrmCostMst(AppState& st, QWidget* parent)
    : MasterListWindow(st, Kind::CostCentre, listSetup(Kind::CostCentre), parent), lvwCostMst(lvw), lblCostId(lblId)
{
}
QDialog* FrmCostMst::makeEntry(const QString& idText) { return new FrmCostEntry(m_st, idText, this); }

FrmAreaMst::FrmAreaMst(AppState& st, QWidget* parent)
    : MasterListWindow(st, Kind::Area, listSetup(Kind::Area), parent), lvwAreaMst(lvw), lblAreaId(lblId)
{
}
QDialog* FrmAreaMst::makeEntry(const QString& idText) { return new FrmAreaEntry(m_st, idText, this); }

frmTermMaster::frmTermMaster(AppState& st, QWidget* parent)
    : MasterListWindow(st, Kind::Term, listSetup(Kind::Term), parent), lvwTermMst(lvw), lblTermId(lblId)
{
}
QDialog* frmTermMaster::makeEntry(const QString& idText) { return new frmTermEntry(m_st, idText, this); }

FrmGdnEntry::FrmGdnEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, Kind::Godown, entrySetup(Kind::Godown), idText, parent), TxtGdn(txtName), lblGdn1Id(lblId)
{
}

FrmCostEntry::FrmCostEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, Kind::CostCentre, entrySetup(Kind::CostCentre), idText, parent), TxtCost(txtName),
      lblCost1Id(lblId)
{
}

FrmAreaEntry::FrmAreaEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, Kind::Area, entrySetup(Kind::Area), idText, parent), TxtName(txtName), lblArea1Id(lblId)
{
}

frmTermEntry::frmTermEntry(AppState& st, const QString& idText, QWidget* parent)
    : MasterEntryDialog(st, Kind::Term, entrySetup(Kind::Term), idText, parent), txtTerm(txtName), lblTerm1Id(lblId)
{
}
