// The save and the delete of the seven vouchers (receipt, payment, journal,
// debit note, credit note, cash deposit, cash withdrawal): the check, then
// the header, lines, personal sub-lines and notes in one transaction on the
// year connection, under the one save policy of core; the bill-wise
// settlement of the party accounts follows the commit as steps the window
// runs (RunBillWise). Takes plain figures, so a test saves without a window.
#pragma once

#include "accounts/BillWise.h"
#include "accounts/VoucherRecords.h"
#include "core/AppState.h"
#include "core/MdlMisc.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace VoucherSave {

// Group types whose accounts settle no bills.
inline const QString& NoBillWiseTypes = MdlMisc::kNoBillWiseGroupTypes;

inline const QString MsgSaved = QStringLiteral("Voucher Saved.");
inline const QString MsgDebitNoteSaved = QStringLiteral("Debit Note Saved.");
inline const QString MsgCreditNoteSaved = QStringLiteral("Credit Note Saved.");
inline const QString MsgDeleted = QStringLiteral("Voucher Deleted.");
inline const QString TitleConcurrent = QStringLiteral("Help message - Save bill after some time");
inline const QString TitleOther = QStringLiteral("Informative message");

// A grid line as the window holds it.
struct Line {
    long long actId = 0;       // the line account (the personal account of a personal line)
    long long underActId = 0;  // the account a personal line is posted under; 0 for an ordinary line
    QString effect;            // payment only: "1" debit column, "2" credit column
    double amount = 0;
    QString chqNo;            // receipt, payment
    QDate chqDate;            // receipt, payment; empty: the day of saving
    long long drawnBank = 0;  // receipt
    QString remark;           // receipt, payment
};

// Points of the write a test may stop at (by throwing).
enum class Probe { HeaderWritten, LinesWritten, BeforeCommit };

struct Input {
    int docId = Voucher::KindReceipt;
    bool newVoucher = true;  // false: the voucher of file1Id is rewritten
    long long file1Id = 0;
    QString docPref;  // as typed
    QString docNo;    // the number box
    QDate docDate;
    // The header account: the cash or bank account of a receipt, the party of
    // a journal or note, the bank of a deposit or withdrawal (the payment's is
    // its first line).
    long long actId = 0;
    QString effect = Voucher::Credit;  // journal: the side chosen for the header
    double amount = 0;                 // journal, notes, deposit, withdrawal: the amount typed
    QString narration;
    long long costId = 0;
    QString chqNo;               // receipt header, withdrawal
    QDate chqDate;               // receipt header
    long long drawnBank = 0;     // receipt header
    int depositList = 0;         // receipt: the cheque deposit list 1 to 3, 0 none
    QList<Line> lines;           // without the empty entry row; the payment's first line is its header
    QList<Voucher::Note> notes;  // deposit: the note grid
    QDate today = QDate::currentDate();
    std::function<void(Probe)> probe;
};

// Why a voucher may not be saved, as the window shows it.
struct Refusal {
    QString text;
    QString title;
    QString field;  // the control that takes the focus
    int row = -1;   // the line at fault, from 0
    bool refused() const { return !text.isEmpty(); }
};
// The check before saving; an empty refusal when the voucher may be saved.
Refusal Check(const Input& in);

// One bill-wise step after the commit, for one party of the voucher.
struct BillWiseStep {
    enum class Op { New, Edit, Remove } op = Op::New;
    BillWise::BillDoc doc;
};

enum class Status { Saved, Deleted, Refused, Gone, Busy, Failed };

struct Result {
    Status status = Status::Failed;
    bool saved() const { return status == Status::Saved; }
    long long file1Id = 0;
    long long docNo = 0;  // the number the voucher was saved under
    double total = 0;
    Refusal refusal;
    QList<BillWiseStep> billWise;  // for RunBillWise
};

// The message a saved voucher is announced with.
QString SavedMessage(int docId);

// A voucher's total in Indian words as its print shows it ("... Only").
QString AmountInWords(double total);

// One run of the write in its own transaction. Throws DbError after rolling
// back; a rewritten voucher that is gone gives Status::Gone.
Result Write(AppState& st, const Input& in);

// The save as the window runs it: the check (its box shown), the write under
// the save policy, and one box for a save that gave up. A saved voucher sets
// gdtDocDate; the window then announces it, runs the bill-wise steps and
// prints it from the result.
Result Save(AppState& st, Input& in);

// Shows the bill-wise dialog modally for a party (operation "1" new, "2" edit).
using BillWiseDialog = std::function<void(const BillWise::BillDoc& doc, const QString& operation)>;
// Runs the steps after the commit: a removed party loses the voucher's items
// in a transaction of its own; an edited party whose new amount no longer
// covers what later documents settled is rewritten unasked; the others go to
// the dialog. Throws DbError: the voucher stays saved.
void RunBillWise(AppState& st, const QList<BillWiseStep>& steps, const BillWiseDialog& dialog);

// Deletes the voucher of the id with everything that hangs on it in one
// transaction: its bill-wise items, lines, sub-lines, notes and header, the
// link row and what the voucher set on the document it was made from:
// Status::Deleted, or Gone when it no longer exists. Boxes as the save's on
// failure.
Status Delete(AppState& st, long long file1Id);

}  // namespace VoucherSave
