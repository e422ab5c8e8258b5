/*
 * Works out what the voucher entry grid shows, accepts and hands over, through functions that keep
 * no state between calls. LayoutOf fixes the column order, and CellText and RouteKey look a cell
 * up in it by index, so the two agree on what a column is. RouteKey decides what a key starts,
 * AmountAccepted, AccountTaken and CheckLine judge the input, and a Refusal carries the message
 * text and title. A saved voucher comes in through FromRecord and grid lines go out through
 * ToSave. In between, the last list element is the blank entry line, which the loops over lines
 * leave out.
 */
#include "accounts/VoucherLines.h"

#include "accounts/VoucherAccounts.h"
#include "core/LibFun01.h"

namespace VoucherLines {

namespace {

using Voucher::KindCreditNote;
using Voucher::KindDebitNote;
using Voucher::KindJournal;
using Voucher::KindPayment;
using Voucher::KindReceipt;

// Must stay upper case, because personal() compares it with the trimmed, upper-cased group type.
const QString kPers = QStringLiteral("PERS");

Column col(const char* caption, Role role, Kind kind, bool shown = true, bool right = false)
{
    return {QString::fromLatin1(caption), role, kind, shown, right};
}

bool journalFamily(int docId) { return docId == KindJournal || docId == KindDebitNote || docId == KindCreditNote; }

Refusal refusal(const QString& text, const QString& title)
{
    Refusal r;
    r.text = text;
    r.title = title;
    return r;
}

// An unset amount gives a blank cell, while a stored 0 is formatted like other numbers; FromRecord
// relies on that difference for payment lines.
QString amountText(const std::optional<double>& v) { return v ? LibFun01::FormatAmount(*v) : QString(); }
QString idText(long long id) { return id > 0 ? QString::number(id) : QString(); }

}  // namespace

// Returns the first match in column order. RouteKey compares its column with this result; a -1
// cannot match there, because the column has been range-checked by then.
int Layout::col(Role role) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].role == role)
            return i;
    return -1;
}

namespace {

// Serial, code, name and balance: the first columns of every kind.
QList<Column> headColumns(const char* nameCaption)
{
    // These four take indexes 0 to 3, so the amount column that LayoutOf appends next lands on 4.
    // RouteKey counts on this too: from index 3 on it demands an account.
    return {col("Sr.", Role::Serial, KindReadOnly), col("Acct. Code", Role::Code, KindText),
            col(nameCaption, Role::Name, KindList), col("Balance Amount", Role::Balance, KindReadOnly, true, true)};
}

// The under account of a personal line and the hidden ids of the payment
// and the journal family. The under-account columns are shown, so that the
// under account of a personal line can be seen and changed.
QList<Column> underColumns()
{
    return {col("Under Acct. Code", Role::UnderCode, KindText),
            col("Under Account Name", Role::UnderName, KindList),
            col("Balance Amount", Role::UnderBalance, KindReadOnly, true, true),
            col("Act Id", Role::ActId, KindReadOnly, false),
            col("Under Act Id", Role::UnderActId, KindReadOnly, false),
            col("Grp Type", Role::GrpType, KindReadOnly, false)};
}

}  // namespace

// A kind that fits no branch keeps its docId but gets no columns; CellText then gives empty text
// and RouteKey ignores the key.
Layout LayoutOf(int docId)
{
    Layout l;
    l.docId = docId;
    if (docId == KindReceipt) {
        l.columns = headColumns("Received from Account");
        l.columns << QList<Column>{col("Credit Amount", Role::Amount, KindAmount, true, true),
                                   col("Cheque No.", Role::ChqNo, KindText),
                                   col("Cheque Date", Role::ChqDate, KindDate),
                                   col("Drawn Bank", Role::DrawnBank, KindList),
                                   col("Remarks", Role::Remark, KindText),
                                   col("Act Id", Role::ActId, KindReadOnly, false),
                                   col("Under Act Id", Role::UnderActId, KindReadOnly, false),
                                   col("Grp Type", Role::GrpType, KindReadOnly, false),
                                   col("DrownBankId", Role::Plain, KindReadOnly, false),
                                   col("", Role::DrawnBankId, KindReadOnly, false)};
    } else if (docId == KindPayment) {
        l.columns = headColumns("Paid to");
        l.columns << QList<Column>{col("Debit Amount", Role::Amount, KindAmount, true, true),
                                   col("Credit Amount", Role::Credit, KindAmount, true, true),
                                   col("Cheque No.", Role::ChqNo, KindText),
                                   col("Cheque Date", Role::ChqDate, KindDate), col("Remarks", Role::Remark, KindText)};
        // The shared block starts after the payment's own columns, so the under code sits at 9
        // here (4 head columns plus 5), but at 5 in the journal family, which adds a single amount
        // column. Look such columns up by role, not by a fixed number.
        l.columns << underColumns() << col("", Role::Plain, KindReadOnly, false);
    } else if (journalFamily(docId)) {
        l.columns = headColumns("Account Name");
        // A journal starts with "Debit Amount", since the header side is not known here;
        // JournalAmountCaption gives the caption once it is.
        l.columns << col(docId == KindDebitNote ? "Credit Amount" : "Debit Amount", Role::Amount, KindAmount, true,
                         true);
        l.columns << underColumns() << col("   ", Role::Plain, KindReadOnly, false);
    }
    return l;
}

QString JournalAmountCaption(const QString& headerSide)
{
    // The lines stand on the side opposite the header. A header side other than Credit, an empty
    // one included, gives "Credit Amount".
    return headerSide == Voucher::Credit ? QStringLiteral("Debit Amount") : QStringLiteral("Credit Amount");
}

// Spaces and case are ignored, so " pers " counts as personal; an empty group type does not.
bool Line::personal() const { return grpType.trimmed().toUpper() == kPers; }

// Amounts, cheque data, remark and the under account stay; clearUnder drops the last of these.
// With actId at 0 the line counts as having no account, so CheckLine passes it whatever amount it
// still holds.
void Line::clearAccount()
{
    code.clear();
    name.clear();
    balance.clear();
    actId = 0;
    grpType.clear();
}

void Line::clearUnder()
{
    underCode.clear();
    underName.clear();
    underBalance.clear();
    underActId = 0;
}

QString CellText(const Layout& layout, const Line& l, int row, int c)
{
    if (c < 0 || c >= layout.columns.size())
        return {};
    switch (layout.columns[c].role) {
    // Derived from the position instead of stored, so row 0 shows 1 and the numbers close up after
    // a removal.
    case Role::Serial: return QString::number(row + 1);
    case Role::Code: return l.code;
    case Role::Name: return l.name;
    case Role::Balance: return l.balance;
    case Role::Amount: return amountText(l.amount);
    case Role::Credit: return amountText(l.credit);
    case Role::ChqNo: return l.chqNo;
    case Role::ChqDate: return l.chqDate.isValid() ? l.chqDate.toString(kDateFormat) : QString();
    case Role::DrawnBank: return l.drawnBank;
    case Role::Remark: return l.remark;
    case Role::UnderCode: return l.underCode;
    case Role::UnderName: return l.underName;
    case Role::UnderBalance: return l.underBalance;
    case Role::ActId: return idText(l.actId);
    case Role::UnderActId: return idText(l.underActId);
    case Role::GrpType: return l.grpType;
    case Role::DrawnBankId: return idText(l.drawnBankId);
    case Role::Plain: return l.amount ? QString::number(*l.amount) : QString();
    case Role::Spare: break;
    }
    return {};
}

Refusal CheckLine(int docId, const Line& l, const QString& headerSide)
{
    if (!l.hasAccount())
        return {};
    // An unset amount counts as 0, so an empty cell is refused just like a typed zero or a
    // negative value.
    const double amount = l.amount.value_or(0);
    const QString title = QStringLiteral("Validation message");
    if (docId == KindReceipt && amount <= 0)
        return refusal(QStringLiteral("Credit Amount should not be zero."), title);
    // The payment's amounts are not checked here; only a personal line without an under account
    // stops it.
    if (docId == KindPayment && l.personal() && l.underActId <= 0)
        return refusal(MsgUnderAccount, TitleUnderAccount);
    if (journalFamily(docId)) {
        if (amount <= 0) {
            // The message has to name the side the user sees in the caption. A credit note has
            // debit lines, and so has a journal whose header is Credit; a debit note and the other
            // journals have credit lines.
            const bool debitLines = docId == KindCreditNote || (docId == KindJournal && headerSide == Voucher::Credit);
            return refusal(debitLines ? QStringLiteral("Debit Amount should not be zero.")
                                      : QStringLiteral("Credit Amount should not be zero."),
                           title);
        }
        if (l.personal() && l.underActId <= 0)
            return refusal(MsgUnderAccount, TitleUnderAccount);
    }
    return {};
}

Refusal AccountTaken(int docId, const QList<Line>& lines, int row, long long actId, long long headerActId)
{
    // The payment is exempt because its header account is itself the first grid line, so the loop
    // below finds it. A headerActId of 0 means no header account is chosen yet and skips the test.
    if ((docId == KindReceipt || journalFamily(docId)) && headerActId > 0 && actId == headerActId)
        return refusal(VoucherAccounts::MsgHeaderTaken, VoucherAccounts::TitleHeaderTaken);
    // The row being edited is skipped, so choosing its present account again is accepted. The
    // journal family has no such test, and an account may repeat on its lines.
    if (docId == KindReceipt || docId == KindPayment)
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (i != row && lines[i].actId == actId)
                return refusal(VoucherAccounts::MsgLineTaken, VoucherAccounts::TitleLineTaken);
    return {};
}

// The order of the tests decides what the user gets: an early return of an empty Route swallows
// the key silently, while a Refuse brings up a message. The line is only read; changes are left to
// the caller through the returned Route.
Route RouteKey(const Layout& layout, const Line& l, int c, bool sourceEdit)
{
    if (c < 0 || c >= layout.columns.size())
        return {};
    const Column& column = layout.columns[c];
    if (column.kind == KindReadOnly)
        return {};
    // Code and name, at 1 and 2, stay open without an account because they are where it is chosen.
    if (c >= 3 && !l.hasAccount())
        return {Action::Refuse, refusal(MsgSelectAccount, TitleSelectAccount)};
    const int docId = layout.docId;
    // sourceEdit restricts the receipt, journal and payment to their amount column; for the debit
    // and credit notes it changes nothing.
    const bool amountOnly = sourceEdit && (docId == KindReceipt || docId == KindJournal || docId == KindPayment);
    const bool amountCol = c == layout.col(Role::Amount);
    // The payment is held back until its own test further down, so that its refusals for the under
    // account and for the two amounts still come before the silent ignore.
    if (amountOnly && docId != KindPayment && !amountCol)
        return {};
    if ((column.role == Role::UnderCode || column.role == Role::UnderName) && !l.personal())
        return {Action::Refuse, refusal(MsgNotPersonal, TitleNotPersonal)};
    if (docId == KindPayment) {
        // A payment line carries one side only. With 500 in the debit, a key on the credit is
        // refused; once the debit is set to 0, the credit opens, since zero and unset count alike.
        if ((column.role == Role::Amount && l.credit.value_or(0) != 0) ||
            (column.role == Role::Credit && l.amount.value_or(0) != 0))
            return {Action::Refuse, refusal(MsgDebitAndCredit, TitleDebitAndCredit)};
        if (amountOnly && !amountCol)
            return {};
    }
    Route r;
    switch (column.role) {
    case Role::Name: r.action = Action::AccountList; break;
    case Role::UnderName: r.action = Action::UnderList; break;
    case Role::ChqDate: r.action = Action::Date; break;
    case Role::DrawnBank: r.action = Action::DrawnBankList; break;
    default: r.action = column.kind == KindAmount ? Action::Amount : Action::Text; break;
    }
    // Only a flag for the caller: opening either account list on a payment line asks for both its
    // amounts to be reset.
    r.zeroAmounts = docId == KindPayment && (r.action == Action::AccountList || r.action == Action::UnderList);
    return r;
}

// The payment has to take 0, because zeroing one side is what lets RouteKey open the other.
bool AmountAccepted(int docId, double value) { return docId == KindPayment || value != 0; }

bool RemoveLine(QList<Line>& lines, int row)
{
    // Also covers an empty list and a row past the end. With three elements, rows 0 and 1 can go
    // and row 2, the entry line, cannot.
    if (row < 0 || row + 1 >= lines.size())
        return false;
    lines.removeAt(row);
    return true;
}

double Total(const QList<Line>& lines, Role role)
{
    double t = 0;
    // Writing i + 1 < size() leaves out the entry line and runs zero times on an empty list. Unset
    // amounts add 0, and a role other than Credit sums the amount column.
    for (int i = 0; i + 1 < lines.size(); ++i)
        t += (role == Role::Credit ? lines[i].credit : lines[i].amount).value_or(0);
    return t;
}

QList<VoucherSave::Line> ToSave(int docId, const QList<Line>& lines)
{
    QList<VoucherSave::Line> out;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const Line& g = lines[i];
        VoucherSave::Line l;
        l.actId = g.actId;
        // An under account left over from an earlier personal choice is dropped here once the line
        // is no longer personal.
        l.underActId = g.personal() ? g.underActId : 0;
        if (docId == KindPayment) {
            // A non-zero credit decides the side. With credit 0 and debit 500 the line goes out as
            // Debit 500; with both at zero it goes out as Debit 0. The effect is set for payments
            // only.
            const bool credit = g.credit.value_or(0) != 0;
            l.effect = credit ? Voucher::Credit : Voucher::Debit;
            l.amount = credit ? *g.credit : g.amount.value_or(0);
        } else {
            l.amount = g.amount.value_or(0);
        }
        l.chqNo = g.chqNo;
        l.chqDate = g.chqDate;
        l.drawnBank = g.drawnBankId;
        l.remark = g.remark;
        out << l;
    }
    return out;
}

QList<Line> FromRecord(AppState& st, int docId, const Voucher::Record& rec, long long costId)
{
    using VoucherAccounts::BalanceText;
    Connection& mst = *st.gcnMst;
    const QDate day = rec.header.docDate;
    const auto fillAccount = [&](Line& g) {
        const VoucherAccounts::Account a = VoucherAccounts::Read(mst, g.actId);
        g.code = a.code;
        g.name = a.name;
    };
    QList<Line> out;
    // The payment shows its header account as an ordinary first line, so a record with two lines
    // gives four grid lines: header, two lines and the entry line.
    if (docId == KindPayment) {
        const Voucher::Header& h = rec.header;
        Line g;
        g.actId = h.actId;
        g.chqNo = h.chqNo;
        g.chqDate = h.chqDate;
        (h.actEffect == Voucher::Debit ? g.amount : g.credit) = h.docAmt;
        (h.actEffect == Voucher::Debit ? g.credit : g.amount) = 0.0;
        fillAccount(g);
        out << g;
    }
    for (const Voucher::Line& l : rec.lines) {
        Line g;
        // The record keeps the under account in actId and the personal one in persId; the grid
        // turns them round. A record line with actId 40 and persId 900 becomes actId 900 with
        // underActId 40.
        const bool personal = l.persId > 0;
        g.actId = personal ? l.persId : l.actId;
        g.underActId = personal ? l.actId : 0;
        g.grpType = personal ? kPers : QString();
        fillAccount(g);
        // Only the personal account's own balance changes cost centre; the under account's balance
        // below still uses costId.
        const long long lineCost = personal && docId == KindCreditNote ? 1 : costId;
        g.balance = BalanceText(st, g.actId, day, lineCost);
        if (docId == KindPayment) {
            (l.actEffect == Voucher::Credit ? g.credit : g.amount) = l.amt;
            // A non-personal line shows a zero on its other side, while on a personal line that
            // cell stays unset and therefore blank.
            if (!personal)
                (l.actEffect == Voucher::Credit ? g.amount : g.credit) = 0.0;
        } else {
            g.amount = l.amt;
        }
        if (personal) {
            const VoucherAccounts::Account u = VoucherAccounts::Read(mst, g.underActId);
            g.underCode = u.code;
            g.underName = u.name;
            g.underBalance = BalanceText(st, g.underActId, day, costId);
        }
        // The journal family has no cheque or remark columns, so these values are not taken over
        // for it.
        if (docId == KindReceipt || docId == KindPayment) {
            g.chqNo = l.chqNo;
            g.chqDate = l.chqDate;
            g.remark = l.docRmk;
        }
        if (docId == KindReceipt) {
            g.drawnBankId = l.drawnBank;
            // The drawn bank is itself an account in the master database, so its name is read in
            // the same way.
            g.drawnBank = VoucherAccounts::Read(mst, l.drawnBank).name;
        }
        out << g;
    }
    // Total, ToSave, RemoveLine and AccountTaken all treat the last element as the entry line;
    // without this one they would pass over the last real line.
    out << Line{};
    return out;
}

}  // namespace VoucherLines
