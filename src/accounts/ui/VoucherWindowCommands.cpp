// The voucher frame's numbering, browsing, display and command bar.
#include "accounts/VoucherAccounts.h"
#include "accounts/ui/FrmBilAdjDoc.h"
#include "accounts/ui/VoucherWindow.h"
#include "core/DbError.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "printing/mdlTextPrint.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <optional>

namespace VF = VoucherFrame;
namespace VA = VoucherAccounts;

namespace VoucherWindowCmd {

void infoBox(const QString& text, const QString& title = QString())
{
    Msg::show({title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

// True only for an explicit Yes. No is passed as the last button, so a question put through here
// has to be answered on purpose.
bool askNo(const QString& text, const QString& title, Msg::Icon icon)
{
    return Msg::show({title, text, icon, Msg::Yes | Msg::No, Msg::No}) == Msg::Yes;
}

// A number box's value; nothing when it is beyond what a voucher number holds.
std::optional<long long> numberOf(const QString& text)
{
    const double v = LibFun01::Val(text);
    // The limit is tested on the double, before the cast, because converting a double too large
    // for the integer type is undefined. 2147483647 passes, 2147483648 gives nothing, and a
    // fraction is cut off, so 12.7 becomes 12.
    if (v > 2147483647.0)
        return std::nullopt;
    return static_cast<long long>(v);
}

const QString kShowing = QStringLiteral("(Showing) ");

}  // namespace VoucherWindowCmd
namespace vwc = VoucherWindowCmd;

// --- numbering

bool VoucherWindow::TxtDocNo_Validate(int index)
{
    // Puts back the earlier value on every return, so when Showing() sets the flag again inside
    // this call, its own return does not switch it off too early.
    const QScopedValueRollback<bool> busy(m_busy, true);

    // Leaving the prefix box proposes the next number of that series and never holds the focus. A
    // failed read leaves next at 0.
    if (index == 0) {
        long long next = 0;
        ErrorBox::guardWith([&] { next = VF::NextNo(m_st, m_kind.docId, txtDocNo[0]->text()); },
                            [](const DbError& e) { LibFun01::ShowReadError(e, QStringLiteral("File1")); });
        txtDocNo[1]->setText(QString::number(next));
        // The open browse list belongs to the prefix it was read for. Closing it makes the next
        // arrow press read the series of the prefix now typed.
        state.browse.close();
        return true;
    }

    // An emptied number box means no voucher is wanted: the fields are cleared and the focus may
    // leave without a look-up or a question.
    if (txtDocNo[1]->text().trimmed().isEmpty()) {
        txtDocNo[0]->clear();
        LibProc01::ClearCtrls(this);
        gridReset();
        return true;
    }
    const std::optional<long long> no = vwc::numberOf(txtDocNo[1]->text());
    if (!no) {
        Msg::show(
            {QStringLiteral("Validation Message"), VF::MsgNumberTooLarge, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    // A failed look-up returns here with the focus kept. Falling through with found still 0 would
    // treat the number as unused and offer to add a voucher under it.
    long long found = 0;
    if (!ErrorBox::guard(vwc::kShowing, [&] {
            found = Voucher::FindByNo(*m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, m_kind.docId, txtDocNo[0]->text(),
                                      *no);
        }))
        return false;
    if (found > 0) {
        // Showing() reads the voucher of lngFile1Id, so the id has to be set before the call.
        state.lngFile1Id = found;
        Showing();
        state.newVoucher = false;
        return true;
    }
    // Any answer but Yes puts back the number of the voucher still held, or empties both boxes
    // when there is none, and keeps the focus in the box.
    if (Msg::show({VF::TitleAddNew, VF::MsgAddNew, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes) {
        reloadNumber();
        state.newVoucher = false;
        return false;
    }
    setNewVoucher();
    return true;
}

// Turns the window into an empty entry form under the prefix and number in the boxes.
// TxtDocNo_Validate calls it once the number is known to be unused; it holds m_busy meanwhile, so
// the focus and field changes here are seen as the window's own.
void VoucherWindow::setNewVoucher()
{
    state.browse.close();
    // Prefix and number are taken out first, because ClearCtrls below empties their boxes too;
    // they are written back once the form is clean.
    const QString prefix = txtDocNo[0]->text();
    // The optional is read without a test, so the number box must already have passed numberOf, as
    // it has in TxtDocNo_Validate.
    const long long no = *vwc::numberOf(txtDocNo[1]->text());
    LibProc01::EnableCtrls(this);
    LibProc01::ClearCtrls(this);
    // A new voucher starts on the first cost centre of the list, when the list has one.
    if (CboCost->count() > 0)
        setCost(CboCost->itemData(0).toLongLong());
    if (cmbActName)
        cmbActName->setEditText(QString());
    if (cmbBnkName)
        cmbBnkName->setEditText(QString());
    // The side is set in the box and in state.headerSide together, since saveInput() takes the
    // state and not the box.
    if (cmbCrDr) {
        cmbCrDr->setCurrentIndex(cmbCrDr->findText(QStringLiteral("Credit")));
        state.headerSide = Voucher::Credit;
    }
    if (cmbRmk)
        cmbRmk->setVisible(false);
    for (QLabel* l : {lblTotal, lblDrTotal, lblBalance, lblMsg})
        if (l)
            l->clear();
    // Emptying the boxes does not touch these ids, and saveInput() saves by id. Left alone, they
    // would carry the previous voucher's accounts into the new one.
    state.actId = state.grpId = state.bankId = state.bankGrpId = 0;
    gridReset();
    gridHeaderAccount(0);
    gridEditable(true);
    txtDocNo[0]->setText(prefix);
    txtDocNo[1]->setText(QString::number(no));
    // EnableCtrls opened everything, so the number, the arrows and the commands that would leave
    // this entry are shut again. Save, Save & Print, Cancel and Close are not in the list. Kinds
    // without some of these controls have null pointers here.
    for (QWidget* w : std::initializer_list<QWidget*>{txtDocNo[0], txtDocNo[1], cmdUp, cmdDown, cmdVchr[VF::CmdNew],
                                                      cmdVchr[VF::CmdEdit], cmdVchr[VF::CmdDelete],
                                                      cmdVchr[VF::CmdSearch], cmdVchr[VF::CmdPrint]})
        if (w)
            w->setEnabled(false);
    dtpDate->setDate(QDate::currentDate());
    if (dtpCheque)
        dtpCheque->setDate(QDate::currentDate());
    dtpDate->setFocus();
    // The flags are set before afterEntering(), so a kind's own code already sees the window in
    // its new-voucher state.
    state.newVoucher = true;
    state.editing = true;
    state.restricted = false;
    afterEntering(true);
}

// The boxes show the stored prefix and number of the voucher of lngFile1Id.
void VoucherWindow::reloadNumber()
{
    // Drops whatever was typed over the number: the boxes follow the voucher held, and both are
    // emptied when no number is found for it.
    VF::Number n;
    if (state.lngFile1Id > 0)
        ErrorBox::guard(vwc::kShowing, [&] { n = VF::NumberOf(m_st, state.lngFile1Id); });
    txtDocNo[0]->setText(n.found ? n.prefix : QString());
    txtDocNo[1]->setText(n.found ? QString::number(n.docNo) : QString());
}

// --- browsing

void VoucherWindow::cmdUp_Click() { browse(true); }
void VoucherWindow::cmdDown_Click() { browse(false); }

// The first press reads the whole series of the prefix and takes a position in it; later presses
// step through that list until something closes it. Each successful move ends in Showing().
void VoucherWindow::browse(bool up)
{
    if (!m_kind.browse)
        return;
    const QScopedValueRollback<bool> busy(m_busy, true);
    VF::Browse& b = state.browse;
    if (b.open) {
        // At either end the step is refused, and the voucher shown stays. Up runs towards the last
        // voucher, down towards the first.
        if (!b.step(up)) {
            vwc::infoBox(up ? VF::MsgLast : VF::MsgFirst);
            return;
        }
    } else {
        QList<VF::SeriesRow> rows;
        const QString prefix = txtDocNo[0]->text();
        if (!ErrorBox::guard(vwc::kShowing, [&] { rows = VF::Series(m_st, m_kind.docId, prefix); }))
            return;
        if (rows.isEmpty()) {
            vwc::infoBox(VF::MsgNoRecords, m_kind.noRecordsTitle);
            LibProc01::ClearCtrls(this);
            gridReset();
            if (!up)
                ResetVoucher();
            return;
        }
        const QString typed = txtDocNo[1]->text().trimmed();
        // The typed number tells openAt where to start. An empty box or a number beyond the limit
        // is passed as -1, meaning no starting number.
        b.openAt(rows, typed.isEmpty() ? -1 : vwc::numberOf(typed).value_or(-1), up);
        // Kept with the list so that deleteVoucher() can read the same series again after the
        // boxes have changed.
        b.prefix = prefix;
    }
    state.lngFile1Id = b.current();
    Showing();
}

// --- display

void VoucherWindow::Showing()
{
    // Fills the window from the stored voucher of state.lngFile1Id and leaves it read-only, with
    // Edit, Delete and Print open. The record is read in full before any field is touched, so a
    // failed read changes nothing on screen.
    const QScopedValueRollback<bool> busy(m_busy, true);
    std::optional<Voucher::Record> rec;
    if (!ErrorBox::guard(vwc::kShowing, [&] { rec = Voucher::Read(*m_st.gcnYear, state.lngFile1Id); }))
        return;
    if (!rec) {
        // Another workstation deleted it: the window stays as it was.
        vwc::infoBox(QStringLiteral("Voucher not found."));
        return;
    }
    const Voucher::Header& h = rec->header;
    const int docId = m_kind.docId;
    ErrorBox::guard(vwc::kShowing, [&] {
        txtDocNo[0]->setText(h.docPref);
        txtDocNo[1]->setText(QString::number(h.docNo));
        dtpDate->setDate(h.docDate);
        state.loadedDate = h.docDate;
        state.loadedActId = h.actId;
        txtRmk->setText(h.docRmk);
        // The choice is read before the list is moved to this voucher's own cost centre further
        // down, because the balance of the header account is worked out with it. It is 0 when
        // nothing is chosen.
        const long long selected = CboCost->currentIndex() >= 0 ? CboCost->currentData().toLongLong() : 0;
        if (docId == Voucher::KindPayment) {
            // The paying account is the grid's first line; its balance is of
            // the cost centre the window held before this voucher's.
            lblBalance->setText(VA::BalanceText(m_st, h.actId, h.docDate, state.costId));
        } else if (txtActCode) {
            // The ids are filled along with the code and name, since a later save takes the
            // account from state.actId.
            state.actId = h.actId;
            state.grpId = h.grpId;
            const VA::Account a = VA::Read(*m_st.gcnMst, h.actId);
            txtActCode->setText(a.code);
            cmbActName->setEditText(a.name);
            lblBalance->setText(VA::BalanceText(m_st, h.actId, h.docDate,
                                                VA::BalanceCostId(docId, VA::Field::Header, VA::By::Code, selected)));
        } else if (txtBnkCode && !m_kind.cheque) {
            showBank(h.actId);
        }
        if (m_kind.cheque) {
            txtChqNo->setText(h.chqNo);
            // A voucher stored without a cheque date shows today's date, as the field needs a
            // valid one.
            dtpCheque->setDate(h.chqDate.isValid() ? h.chqDate : QDate::currentDate());
            state.bankId = h.drawnBank;
            const VA::Account bank = VA::Read(*m_st.gcnMst, h.drawnBank);
            state.bankGrpId = bank.grpId;
            txtBnkCode->setText(bank.code);
            cmbBnkName->setEditText(bank.name);
            // The first character of file1Ext picks the deposit list. "2" selects the entry whose
            // data is 2; an empty text, a letter or a digit outside 1 to 3 leaves nothing
            // selected.
            const int list = h.file1Ext.isEmpty() ? 0 : h.file1Ext.left(1).toInt();
            cboBnkList->setCurrentIndex(list >= 1 && list <= 3 ? cboBnkList->findData(list) : -1);
        }
        // The voucher's cost centre: none for 0, the list's choice kept for one not in it.
        LXUtil01::SelectComboText(CboCost, h.costId, QString());
        // Changed only after the balances above, which for a payment still use the previous value.
        state.costId = h.costId;
        if (txtAmt)
            txtAmt->setText(LibFun01::FormatAmount(h.docAmt, 0));
        if (txtChq)
            txtChq->setText(h.chqNo);
        if (cmbCrDr) {
            // Any stored effect other than Debit is taken as Credit, so the state holds one of the
            // two sides and agrees with the box.
            state.headerSide = h.actEffect == Voucher::Debit ? Voucher::Debit : Voucher::Credit;
            cmbCrDr->setCurrentIndex(cmbCrDr->findText(state.headerSide == Voucher::Debit ? QStringLiteral("Debit")
                                                                                          : QStringLiteral("Credit")));
            state.linkKind = h.linkId;
        }
        if (lblMsg)
            lblMsg->setText(h.mOut == 1 ? QStringLiteral("Transfered to server on ") +
                                              h.mdt.toString(QStringLiteral("dd-MM-yyyy"))
                                        : QStringLiteral("Not transfered to server."));
    });
    gridHeaderAccount(state.actId);
    gridShow(*rec);
    // The origin is emptied before it is read. If the read fails, or the kind has no origin,
    // nothing remains of the voucher shown before, and the edit and delete questions that test it
    // do not speak of the wrong bill.
    ErrorBox::guard(vwc::kShowing, [&] {
        state.origin = {};
        state.billText.clear();
        state.commissionDate.clear();
        if (docId == Voucher::KindReceipt || docId == Voucher::KindJournal || docId == Voucher::KindPayment) {
            state.origin = Voucher::ReadOrigin(*m_st.gcnYear, state.lngFile1Id);
            state.billText = VF::BillText(m_st, state.origin, docId);
            state.commissionDate = VF::CommissionDate(m_st, state.origin);
        }
    });
    // The totals are summed from the grid, so they come after gridShow(); loadedTotal then records
    // the amount as it was stored.
    showTotals();
    state.loadedTotal = voucherTotal();
    for (int i : {VF::CmdEdit, VF::CmdDelete, VF::CmdPrint})
        cmdVchr[i]->setEnabled(true);
    // The lines are locked until Edit is chosen, but the grid view itself stays enabled.
    gridEditable(false);
    if (Fg)
        Fg->setEnabled(true);
    // Only editVoucher() sets the restriction, so showing a voucher starts without one.
    state.restricted = false;
    afterShowing(*rec);
}

// Takes the amount from wherever the kind keeps it: the amount box for a kind without a grid, the
// credit total for a kind with both debit and credit columns, otherwise the grid's single total.
// With neither box nor grid it is 0.
double VoucherWindow::voucherTotal() const
{
    if (txtAmt && !m_kind.grid)
        return LibFun01::Val(txtAmt->text());
    if (!m_kind.grid || !lblTotal)
        return 0;
    // The total as it shows, to the cent.
    return LibFun01::RoundAmount(m_kind.debitTotal ? gridCreditTotal() : gridTotal(), 2);
}

void VoucherWindow::showTotals()
{
    if (!m_kind.grid)
        return;
    // Kinds with two sides show debit and credit apart; only these use lblDrTotal.
    if (m_kind.debitTotal) {
        lblDrTotal->setText(LibFun01::FormatAmount(gridDebitTotal(), 0));
        lblTotal->setText(LibFun01::FormatAmount(gridCreditTotal(), 0));
        return;
    }
    lblTotal->setText(LibFun01::FormatAmount(gridTotal(), 0));
}

// --- commands

void VoucherWindow::cmdVchr_Click(int index)
{
    switch (index) {
    // New walks the same path as leaving the two boxes in turn. The first call fills in the next
    // number, say 58; the second looks 58 up, finds no voucher and asks whether to add it.
    case VF::CmdNew:
        TxtDocNo_Validate(0);
        TxtDocNo_Validate(1);
        break;
    case VF::CmdEdit: editVoucher(); break;
    case VF::CmdDelete: deleteVoucher(); break;
    case VF::CmdSearch: searchCommand(); break;
    case VF::CmdPrint: printCommand(); break;
    // savedPrint is used because a successful save has already reset the window, so the voucher
    // can no longer be read from its fields. A cash withdrawal is saved without printing.
    case VF::CmdSavePrint:
        if (SaveVoucher() && m_kind.docId != Voucher::KindCashWithdrawal)
            printVoucher(savedPrint);
        break;
    case VF::CmdSave: SaveVoucher(); break;
    // The series is closed as well, so the next arrow press reads it afresh from the prefix then
    // in the box.
    case VF::CmdCancel:
        ResetVoucher();
        state.browse.close();
        txtDocNo[0]->setFocus();
        break;
    case VF::CmdClose:
        if (Msg::show({QString(), VF::MsgQuit, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) == Msg::Yes) {
            // The flag tells the close handling that the question was already answered here. It is
            // cleared afterwards in case the window stays open.
            m_closeAnswered = true;
            close();
            m_closeAnswered = false;
        }
        break;
    default: break;
    }
}

namespace VoucherWindowCmd {

// The receipt and the payment are edited and deleted by the super-user alone.
bool superUserOnly(const AppState& st, int docId)
{
    // Kinds other than receipt and payment pass here and are left to the password rule. For these
    // two, user id -1 is the super-user.
    if (docId != Voucher::KindReceipt && docId != Voucher::KindPayment)
        return true;
    if (st.gintUserId == -1)
        return true;
    Msg::show(
        {QStringLiteral("Secuirity message"),
         QStringLiteral("Only Super User (") + KVChkRgt::SuperUserName + QStringLiteral(") can edit or delete this."),
         Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return false;
}

}  // namespace VoucherWindowCmd

bool VoucherWindow::mayEditOrDelete(const QString& label)
{
    if (!vwc::superUserOnly(m_st, m_kind.docId))
        return false;
    // Starts as false and changes only when the check returns, so an error during the check
    // refuses the command.
    bool allowed = false;
    ErrorBox::guard(label, [&] { allowed = KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()); });
    return allowed;
}

// Works on state.origin, which Showing() fills, so it speaks of the voucher last shown.
bool VoucherWindow::fromSalesBill() const
{
    return state.origin.isTradeDocument() && state.origin.trnId > 0 &&
           (m_kind.docId == Voucher::KindReceipt || m_kind.docId == Voucher::KindJournal);
}

void VoucherWindow::editVoucher()
{
    if (!mayEditOrDelete(QStringLiteral("(Edit) ")))
        return;
    const bool fromBill = fromSalesBill();
    // Any document a payment was made from restricts its edit.
    const bool fromDocument =
        fromBill || (m_kind.docId == Voucher::KindPayment && state.origin.linkRowId > 0 && state.origin.trnId > 0);
    // A sales bill journal with link kind 5 is turned away completely, before any state changes.
    // Other vouchers made from a bill go on to the restricted edit below.
    if (fromBill && m_kind.docId == Voucher::KindJournal && state.linkKind == 5) {
        Msg::show({QStringLiteral("Edit Message"),
                   QStringLiteral("Can't Edit. This voucher is entered from Sales Bill '") + state.billText +
                       QStringLiteral("'"),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    m_busy = true;
    state.newVoucher = false;
    state.editing = true;
    LibProc01::EnableCtrls(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdVchr[VF::CmdNew], cmdVchr[VF::CmdEdit], cmdVchr[VF::CmdDelete],
                                                      cmdVchr[VF::CmdSearch], cmdVchr[VF::CmdPrint], txtDocNo[0],
                                                      txtDocNo[1], cmdUp, cmdDown})
        if (w)
            w->setEnabled(false);
    if (cmbRmk)
        cmbRmk->setVisible(false);
    // The cheque fields are opened only when the header account's group type is BANK. A failed
    // read leaves the type empty, which keeps them shut.
    if (m_kind.cheque) {
        QString type;
        ErrorBox::guard(QStringLiteral("(Edit) "), [&] { type = VA::Read(*m_st.gcnMst, state.actId).grpType; });
        setChequeFields(type == QLatin1String("BANK"));
    }
    state.browse.close();
    // The number boxes may hold something typed since the voucher was shown. They are locked now
    // and saveInput() reads them, so the stored number has to be put back.
    reloadNumber();
    gridEditable(true);
    afterEntering(false);
    dtpDate->setFocus();
    // Cleared before the warnings, so the flag covers only the window's own changes and not the
    // time a message is open.
    m_busy = false;
    if (fromDocument) {
        if (fromBill)
            Msg::show({QStringLiteral("Warning"),
                       QStringLiteral("This voucher is entered from Sales Bill '") + state.billText +
                           QStringLiteral("' ; Editing this amount, will also change amount in Bill."),
                       Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        else if (state.origin.isCommission())
            Msg::show({QStringLiteral("Warning"),
                       QStringLiteral("This Voucher is entered from Commission entry of date '") +
                           state.commissionDate +
                           QStringLiteral("' ; Editing this amount, will also change amount in Bill."),
                       Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        // In a voucher made from another document the listed header fields are locked and the grid
        // takes only amounts. A payment from some other linked document gets the same limits
        // without a warning.
        for (QWidget* w : std::initializer_list<QWidget*>{txtRmk, dtpDate, txtActCode, cmbActName, txtChqNo, txtBnkCode,
                                                          dtpCheque, cmbBnkName, cmbCrDr})
            if (w)
                w->setEnabled(false);
        state.restricted = true;
        gridSourceEdit(true);
        if (Fg)
            Fg->setFocus();
    }
}

// True means the delete may go on: either the voucher has no link that matters, or the user said
// Yes. A payment counts as linked only when both linkRowId and trnId are above 0.
bool VoucherWindow::ConfirmLinkedDelete()
{
    if (m_kind.docId == Voucher::KindPayment) {
        if (state.origin.linkRowId <= 0 || state.origin.trnId <= 0)
            return true;
        // A payment linked to another kind of document has no question of its own.
        const QString first = state.origin.isCommission()
                                  ? QStringLiteral("This Voucher is entered from Commission of Date '") +
                                        state.commissionDate +
                                        QStringLiteral("' ; Deleting this will also delete commission entry.")
                                  : QStringLiteral("This Voucher is entered from another document ; Deleting this "
                                                   "will also remove its link to that document.");
        return vwc::askNo(first + QStringLiteral("\n Continue Process?"), QStringLiteral("Warning"),
                          Msg::Icon::Warning);
    }
    if (!fromSalesBill())
        return true;
    return vwc::askNo(QStringLiteral("This Voucher is entered from Sales Bill '") + state.billText +
                          QStringLiteral("' ; Deleting this will also change amount in Bill.\n Continue Process?"),
                      QStringLiteral("Warning"), Msg::Icon::Warning);
}

// Three gates come in order: the right to delete, the question about a linked document, then the
// general one. Nothing is written until all have passed.
void VoucherWindow::deleteVoucher()
{
    if (!mayEditOrDelete(QStringLiteral("(Delete) ")))
        return;
    m_busy = true;
    // The boxes are brought back to the stored number first, so the questions are asked with the
    // right voucher on screen.
    reloadNumber();
    m_busy = false;
    if (!ConfirmLinkedDelete())
        return;
    if (!vwc::askNo(VF::MsgDelete, VF::TitleDelete, Msg::Icon::Question))
        return;
    const VoucherSave::Status s = VoucherSave::Delete(m_st, state.lngFile1Id);
    // Gone, a voucher that no longer exists, is handled like a finished delete: the window is
    // cleared, but without the message that it was deleted.
    if (s != VoucherSave::Status::Deleted && s != VoucherSave::Status::Gone)
        return;  // the failure has been shown; the voucher stays shown
    if (s == VoucherSave::Status::Deleted)
        vwc::infoBox(VoucherSave::MsgDeleted);
    ResetVoucher();
    VF::Browse& b = state.browse;
    // An open browse list still holds the deleted voucher, so it is read again. The prefix comes
    // from the list itself, as the box may have been cleared by the reset.
    if (b.open) {
        QList<VF::SeriesRow> rows;
        ErrorBox::guard(vwc::kShowing, [&] { rows = VF::Series(m_st, m_kind.docId, b.prefix); });
        b.refresh(rows);
    }
    txtDocNo[0]->setFocus();
}

void VoucherWindow::searchCommand()
{
    if (state.lngFile1Id > 0) {
        m_busy = true;
        reloadNumber();
        m_busy = false;
    }
    const long long picked = searchVoucher(m_kind.docId);
    // Leaving the dialog without a choice gives 0 and keeps the voucher held, which is then read
    // and shown again. Only when none was held does the focus go back to the prefix.
    if (picked > 0)
        state.lngFile1Id = picked;
    if (state.lngFile1Id < 1) {
        txtDocNo[1]->clear();
        txtDocNo[0]->setFocus();
        return;
    }
    Showing();
    // The picked voucher need not match the position in the browse list, so the list is dropped
    // and the next arrow press starts from the number now shown.
    state.browse.close();
}

void VoucherWindow::printCommand()
{
    m_busy = true;
    // The paper is made for lngFile1Id, so the boxes are set to that voucher's number before the
    // print dialog opens.
    reloadNumber();
    m_busy = false;
    printVoucher({m_kind.docId, state.lngFile1Id, VoucherSave::AmountInWords(voucherTotal())});
}

// --- saving

VoucherSave::Input VoucherWindow::saveInput() const
{
    VoucherSave::Input in;
    in.docId = m_kind.docId;
    in.newVoucher = state.newVoucher;
    in.file1Id = state.lngFile1Id;
    in.docPref = txtDocNo[0]->text();
    in.docNo = txtDocNo[1]->text();
    in.docDate = dtpDate->date();
    // Where a kind has a bank box but no cheque details, the bank is the voucher's own account.
    // With cheque details the same bankId is the bank the cheque is drawn on, and the account
    // comes from actId.
    in.actId = txtBnkCode && !m_kind.cheque ? state.bankId : state.actId;
    in.effect = state.headerSide;
    in.amount = txtAmt ? LibFun01::Val(txtAmt->text()) : 0;
    in.narration = txtRmk->text();
    in.costId = state.costId;
    if (m_kind.cheque) {
        in.chqNo = txtChqNo->text();
        in.chqDate = dtpCheque->date();
        in.drawnBank = state.bankId;
        // 0 stands for no deposit list chosen, which Showing() turns back into an empty selection.
        in.depositList = cboBnkList->currentIndex() >= 0 ? cboBnkList->currentData().toInt() : 0;
    }
    if (txtChq)
        in.chqNo = txtChq->text();
    in.lines = gridLines();
    return in;
}

void VoucherWindow::focusField(const QString& field, int row)
{
    // A refusal names its field: "Fg" means the line grid and uses the row, any other name is
    // looked up as a widget's object name. A disabled or unknown field leaves the focus where it
    // is.
    if (field == QLatin1String("Fg")) {
        gridFocusRow(row);
        return;
    }
    if (auto* w = findChild<QWidget*>(field); w && w->isEnabled())
        w->setFocus();
}

// Returns true only when the voucher was written. On any earlier return the entry stays on screen,
// so the user can correct it and save again.
bool VoucherWindow::SaveVoucher()
{
    state.saved = false;
    if (!DateField::allAccepted(this))
        return false;
    m_busy = true;
    ValidateDate();
    // Cheque details belong to a bank account alone.
    if (m_kind.cheque) {
        // This has to come before saveInput(), which reads the cheque boxes. A failed read leaves
        // the type empty and is treated like an account that is not a bank.
        QString type;
        ErrorBox::guard(QStringLiteral("(Saving): "), [&] { type = VA::Read(*m_st.gcnMst, state.actId).grpType; });
        if (type != QLatin1String("BANK"))
            setChequeFields(false);
    }
    m_busy = false;
    VoucherSave::Input in = saveInput();
    // The kind adds its own values last, so it can also replace what the frame has filled in.
    addToSave(in);
    const VoucherSave::Result r = VoucherSave::Save(m_st, in);
    // A refusal points at the field to correct; another failure just returns, with nothing to
    // point at.
    if (r.status == VoucherSave::Status::Refused) {
        focusField(r.refusal.field, r.refusal.row);
        return false;
    }
    if (!r.saved())
        return false;
    state.lngFile1Id = r.file1Id;
    // Taken now, while the result is at hand, because the reset below empties the window before
    // Save & Print gets to use it.
    savedPrint = {m_kind.docId, r.file1Id, VoucherSave::AmountInWords(r.total)};
    txtDocNo[1]->setText(QString::number(r.docNo));
    // A dialog set from outside, as in tests, takes the place of the real one, which runs modally
    // on top of this window.
    const VoucherSave::BillWiseDialog dialog =
        billWiseDialog ? billWiseDialog : [this](const BillWise::BillDoc& doc, const QString& operation) {
            FrmBilAdjDoc dlg(m_st, this);
            dlg.PopGrid({*m_st.gcnMst, *m_st.gcnYear, doc, operation});
            dlg.exec();
        };
    // The voucher is saved whatever happens to the settlement.
    ErrorBox::guard(QStringLiteral("(Saving): "), [&] { VoucherSave::RunBillWise(m_st, r.billWise, dialog); });
    state.saved = true;
    vwc::infoBox(m_kind.savedMessage());
    ResetVoucher();
    // Set once more so that the reset, which returns the window to idle, cannot leave a successful
    // save marked as not saved.
    state.saved = true;
    txtDocNo[0]->setFocus();
    return true;
}
