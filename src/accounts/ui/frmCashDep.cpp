#include "accounts/ui/frmCashDep.h"

#include "accounts/NoteGrid.h"
#include "accounts/ui/DenominationGrid.h"
#include "accounts/ui/VoucherSearchDialog.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace cashdep {
const QString kNotesStep = QStringLiteral("(Pop combo) ");
}  // namespace cashdep

frmCashDep::frmCashDep(AppState& st, QWidget* parent) : VoucherWindow(st, Voucher::KindCashDeposit, parent), m_st(st)
{
    searchVoucher = VoucherSearchDialog::Picker(st, this, Voucher::KindCashDeposit, lngFile1Id);

    // The note grid takes the place the frame leaves for a grid.
    notes = new DenominationGrid(this);
    auto* box = new QWidget(this);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("Denominations :"), box));
    lay->addWidget(notes, 1);
    if (auto* top = qobject_cast<QVBoxLayout*>(layout())) {
        if (QLayoutItem* gap = top->itemAt(1); gap && gap->spacerItem())
            delete top->takeAt(1);
        top->insertWidget(1, box, 1);
    }
    setTabOrder(txtAmt, notes->Fg);
    setTabOrder(notes->Fg, txtRmk);
    connect(notes, &DenominationGrid::totalChanged, this, [this] {
        if (m_entering || m_notesOf > 0)
            CalTotal();
    });

    // Save and Save and Print write the notes too.
    for (int i : {VoucherFrame::CmdSavePrint, VoucherFrame::CmdSave}) {
        disconnect(cmdVchr[i], &QPushButton::clicked, nullptr, nullptr);
        connect(cmdVchr[i], &QPushButton::clicked, this, [this, i] {
            if (Saving() && i == VoucherFrame::CmdSavePrint) {
                m_st.gintDocId = Voucher::KindCashDeposit;
                printVoucher();
            }
        });
    }
    // After every command of the frame, and wherever the focus goes after
    // a number or a browse key, the grid follows the frame's state.
    for (QPushButton* b : cmdVchr)
        connect(b, &QPushButton::clicked, this, &frmCashDep::SyncNotes);
    for (QPushButton* b : {cmdUp, cmdDown})
        if (b)
            connect(b, &QPushButton::clicked, this, &frmCashDep::SyncNotes);
    for (QLineEdit* box : txtDocNo)
        connect(box, &QLineEdit::textChanged, this, &frmCashDep::SyncNotes);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            SyncNotes();
    });
    FillNotes();
    SyncNotes();
}

void frmCashDep::FillNotes()
{
    NoteGrid::State& s = notes->state();
    s.rows.clear();
    ErrorBox::guard(cashdep::kNotesStep, [&] { s.fill(NoteGrid::ReadNotes(*m_st.gcnMst)); });
    notes->rowsChanged();
}

void frmCashDep::CalTotal() { lblTotal->setText(notes->state().totalText()); }

void frmCashDep::SyncNotes()
{
    const long long shown = lngFile1Id;
    const bool entering = state.editing;
    if (entering == m_entering && shown == m_notesOf)
        return;
    if (shown == 0) {
        FillNotes();
    } else if (shown != m_notesOf || !entering) {
        // A shown deposit lists the notes it stored.
        std::optional<Voucher::Record> rec;
        ErrorBox::guard(cashdep::kNotesStep, [&] { rec = Voucher::Read(*m_st.gcnYear, shown); });
        notes->state().load(rec ? rec->notes : QList<Voucher::Note>{});
        notes->rowsChanged();
    }
    if (entering && shown > 0) {
        // An edited deposit takes the notes it did not use as well.
        ErrorBox::guard(cashdep::kNotesStep, [&] { notes->state().complete(NoteGrid::ReadNotes(*m_st.gcnMst)); });
        notes->rowsChanged();
    }
    m_entering = entering;
    m_notesOf = shown;
    if (shown > 0)
        CalTotal();
    else if (!entering)
        lblTotal->clear();
    notes->setEditable(entering);
    notes->setEnabled(entering || shown > 0);
}

bool frmCashDep::Saving()
{
    state.saved = false;
    ValidateDate();
    VoucherSave::Input in;
    in.docId = Voucher::KindCashDeposit;
    in.newVoucher = state.newVoucher;
    in.file1Id = lngFile1Id;
    in.docPref = txtDocNo[0]->text();
    in.docNo = txtDocNo[1]->text();
    in.docDate = dtpDate->date();
    in.actId = state.bankId;
    in.amount = LibFun01::Val(txtAmt->text());
    in.narration = txtRmk->text();
    in.costId = state.costId;
    in.notes = notes->state().notes();
    const VoucherSave::Result r = VoucherSave::Save(m_st, in);
    if (r.status == VoucherSave::Status::Refused) {
        if (auto* field = findChild<QWidget*>(r.refusal.field))
            field->setFocus();
        return false;
    }
    if (!r.saved())
        return false;
    Msg::show({QString(), kind().savedMessage(), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    ResetVoucher();
    SyncNotes();
    state.saved = true;
    txtDocNo[0]->setFocus();
    return true;
}
