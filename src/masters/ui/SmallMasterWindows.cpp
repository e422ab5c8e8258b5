/*
 * Builds the fixed descriptions from which the shared list and entry windows of the four small
 * masters are made. Each function maps a kind to one Setup value, filled by position, and the
 * window templates in the header pass that value to their base class constructor. No state is kept
 * here, so a change to a caption, object name or column touches only the row for its kind.
 */
#include "masters/ui/SmallMasterWindows.h"

using SmallMasters::Kind;

namespace {
// Latin-1 turns each byte into one character, so the captions passed here must stay within it;
// UTF-8 text beyond ASCII would come out as several wrong characters.
QString s(const char* text) { return QString::fromLatin1(text); }

}  // namespace

// The list windows' rows, by kind.
MasterListWindow::Setup SmallMasterListSetup(Kind kind)
{
    using P = MasterListWindow::Print;
    // Matched by position with the four headings of the rows that use it: 700 belongs to SrNo, 0
    // to the id column.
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
    // Reached only by a value outside the four kinds; leaving out a default label lets a compiler
    // warn when a new kind has no row.
    return {};
}

// The entry windows' rows, by kind: name, caption, id label, code caption
// (none: no code box), name box, name caption, location list.
MasterEntryDialog::Setup SmallMasterEntrySetup(Kind kind)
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
