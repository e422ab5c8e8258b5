/*
 * Adds a grid of note counts to the voucher frame and keeps it in step with the frame's state.
 * Each after... hook loads the grid's rows, redraws them, sets or clears the total and ends with
 * setNotesMode. On a save, addToSave hands over whatever the grid's state holds at that moment.
 */
#include "accounts/ui/frmCashDep.h"

#include "accounts/NoteGrid.h"
#include "accounts/ui/DenominationGrid.h"
#include "accounts/ui/VoucherSearchDialog.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/TabChain.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace cashdep {
const QString kNotesStep = QStringLiteral("(Pop combo) ");
}  // namespace cashdep

frmCashDep::frmCashDep(AppState& st, QWidget* parent) : VoucherWindow(st, Voucher::KindCashDeposit, parent), m_st(st)
{
    searchVoucher = VoucherSearchDialog::Picker(st, this, lngFile1Id);

    notes = new DenominationGrid(this);
    auto* box = new QWidget(this);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("Denominations :"), box));
    lay->addWidget(notes, 1);
    setKindArea(box);
    TabChain::set({txtAmt, notes->Fg, txtRmk});
    // m_counting keeps the total blank while the window is idle, even if the grid reports a
    // change.
    connect(notes, &DenominationGrid::totalChanged, this, [this] {
        if (m_counting)
            CalTotal();
    });
    // The frame was reset (or showed the voucher to open) before the grid existed.
    if (lngFile1Id > 0) {
        // A virtual call made in the base constructor does not reach this class's overrides, so
        // the matching hook is run by hand here. A failed or empty read falls back to the idle
        // grid.
        std::optional<Voucher::Record> rec;
        ErrorBox::guard(cashdep::kNotesStep, [&] { rec = Voucher::Read(*m_st.gcnYear, lngFile1Id); });
        if (rec)
            afterShowing(*rec);
        else
            afterReset();
    } else {
        afterReset();
    }
}

void frmCashDep::FillNotes()
{
    NoteGrid::State& s = notes->state();
    // Cleared before the read, so a failed read leaves no notes of an earlier voucher behind.
    s.rows.clear();
    ErrorBox::guard(cashdep::kNotesStep, [&] { s.fill(NoteGrid::ReadNotes(*m_st.gcnMst)); });
    notes->rowsChanged();
}

void frmCashDep::CalTotal() { lblTotal->setText(notes->state().totalText()); }

void frmCashDep::setNotesMode(bool entering, bool shown)
{
    // Idle is (false, false) and disables the grid; (false, true) leaves it enabled but not
    // editable; entering makes it editable whatever shown says.
    m_counting = entering || shown;
    notes->setEditable(entering);
    notes->setEnabled(entering || shown);
}

void frmCashDep::afterReset()
{
    FillNotes();
    lblTotal->clear();
    setNotesMode(false, false);
}

void frmCashDep::afterShowing(const Voucher::Record& rec)
{
    // A shown deposit lists the notes it stored.
    notes->state().load(rec.notes);
    notes->rowsChanged();
    CalTotal();
    setNotesMode(false, true);
}

void frmCashDep::afterEntering(bool newVoucher)
{
    if (newVoucher) {
        // A new deposit counts from nothing, whatever was shown before.
        FillNotes();
        lblTotal->clear();
    } else {
        // An edited deposit takes the notes it did not use as well.
        ErrorBox::guard(cashdep::kNotesStep, [&] { notes->state().complete(NoteGrid::ReadNotes(*m_st.gcnMst)); });
        notes->rowsChanged();
        CalTotal();
    }
    setNotesMode(true, !newVoucher);
}

void frmCashDep::addToSave(VoucherSave::Input& in) { in.notes = notes->state().notes(); }
