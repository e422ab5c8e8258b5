// The voucher grid's lines without a window: the row check, the accounts a
// line may not take twice, where a typed key goes, the payment's rule that a
// line is debit or credit, removal, totals and the lines handed to the save.
#include "accounts/VoucherLines.h"

#include <gtest/gtest.h>

namespace {

using VoucherLines::Action;
using VoucherLines::Layout;
using VoucherLines::Line;
using VoucherLines::Refusal;
using VoucherLines::Role;
using VoucherLines::Route;
using namespace VoucherLines;
using Voucher::Credit;
using Voucher::Debit;
using Voucher::KindCreditNote;
using Voucher::KindDebitNote;
using Voucher::KindJournal;
using Voucher::KindPayment;
using Voucher::KindReceipt;

namespace vl {

// The code and name are derived from the id, so account(5) gives C5 and N5. The amount stays unset
// unless passed, which lets a case tell a line never given an amount from one holding 0.0.
Line account(long long actId, std::optional<double> amount = {}, const char* grpType = "")
{
    Line l;
    l.actId = actId;
    l.code = QStringLiteral("C%1").arg(actId);
    l.name = QStringLiteral("N%1").arg(actId);
    l.amount = amount;
    l.grpType = QString::fromLatin1(grpType);
    return l;
}

}  // namespace vl

// These positions are pinned because the routing and cell text tests pass bare column numbers: 4
// is the amount on a receipt, but 6 is a cheque date there and an under account on a journal.
TEST(VoucherLines, ColumnsKeepTheirNumbersAndKinds)
{
    const Layout r = LayoutOf(KindReceipt);
    // Asserted rather than expected, since the columns are indexed below: a shorter list ends the
    // test here instead of being read past its end.
    ASSERT_EQ(r.columns.size(), 14);
    EXPECT_EQ(r.col(Role::ActId), 9);
    EXPECT_EQ(r.col(Role::DrawnBankId), 13);
    EXPECT_EQ(r.col(Role::ChqDate), 6);
    EXPECT_EQ(r.columns[2].caption, "Received from Account");
    EXPECT_FALSE(r.hasUnder());
    const Layout p = LayoutOf(KindPayment);
    ASSERT_EQ(p.columns.size(), 16);
    EXPECT_EQ(p.col(Role::Credit), 5);
    EXPECT_EQ(p.col(Role::UnderName), 10);
    EXPECT_EQ(p.col(Role::ActId), 12);
    EXPECT_EQ(p.columns[4].caption, "Debit Amount");
    const Layout d = LayoutOf(KindDebitNote);
    ASSERT_EQ(d.columns.size(), 12);
    // The caption names the side of the lines, which is opposite to the note's own: a debit note's
    // lines are credits and a credit note's are debits.
    EXPECT_EQ(d.columns[4].caption, "Credit Amount");
    EXPECT_EQ(LayoutOf(KindCreditNote).columns[4].caption, "Debit Amount");
    EXPECT_EQ(d.col(Role::UnderCode), 5);
    EXPECT_EQ(d.col(Role::ActId), 8);
    // The argument is the header's side and the caption is the other one, so a journal headed by a
    // credit asks for debit amounts in its lines.
    EXPECT_EQ(JournalAmountCaption(Credit), "Debit Amount");
    EXPECT_EQ(JournalAmountCaption(Debit), "Credit Amount");
}

// An empty text with an empty title means the line is accepted. The side is the header's, and only
// the journal cases vary it.
struct CheckCase {
    const char* name;
    int docId;
    Line line;
    QString side;
    QString text;
    QString title;
};

TEST(VoucherLines, RowCheckKeepsUnfinishedLines)
{
    // The blanks and small letters are deliberate: this line must be refused just as one of group
    // PERS is, so the group is compared without case or outer blanks.
    Line pers = vl::account(5, 10.0, " pers ");
    Line persUnder = pers;
    persUnder.underActId = 9;
    // A line without an account passes whatever else it lacks. With an account, an unset amount
    // and 0.0 are refused alike, except on a payment, where a missing amount passes but a personal
    // account still needs its under account. The titles differ in the case of "message" and are
    // compared exactly.
    const QList<CheckCase> cases = {
        {"no account", KindReceipt, Line{}, Credit, "", ""},
        {"receipt no amount", KindReceipt, vl::account(5), Credit, "Credit Amount should not be zero.",
         "Validation message"},
        {"receipt amount", KindReceipt, vl::account(5, 1.0), Credit, "", ""},
        {"journal credit header", KindJournal, vl::account(5, 0.0), Credit, "Debit Amount should not be zero.",
         "Validation message"},
        {"journal debit header", KindJournal, vl::account(5), Debit, "Credit Amount should not be zero.",
         "Validation message"},
        {"debit note", KindDebitNote, vl::account(5), Credit, "Credit Amount should not be zero.",
         "Validation message"},
        {"credit note", KindCreditNote, vl::account(5), Credit, "Debit Amount should not be zero.",
         "Validation message"},
        {"journal personal", KindJournal, pers, Credit, "Enter Under Account name.", "Validation Message"},
        {"journal personal under", KindJournal, persUnder, Credit, "", ""},
        {"payment personal", KindPayment, vl::account(5, {}, "PERS"), Credit, "Enter Under Account name.",
         "Validation Message"},
        {"payment no amount", KindPayment, vl::account(5), Credit, "", ""},
    };
    for (const CheckCase& c : cases) {
        const Refusal r = CheckLine(c.docId, c.line, c.side);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.title, c.title) << c.name;
    }
}

// The row is the line being changed and actId the account it is about to take; an empty text means
// it may.
struct TakenCase {
    int docId;
    int row;
    long long actId;
    QString text;
};

TEST(VoucherLines, AccountsALineMayNotTakeTwice)
{
    const QList<Line> lines = {vl::account(5, 1.0), vl::account(6, 1.0), Line{}};
    // Account 9 stands outside the lines and is passed as the last argument; the payment alone
    // lets a line take it. Repeating another line's account is refused on receipts and payments
    // but allowed on the journal and credit note. Row 0 taking 5 passes because the line already
    // holding 5 is itself.
    const QList<TakenCase> cases = {
        {KindReceipt, 2, 9, "Account Name already selected."},
        {KindReceipt, 2, 5, "This account is already selected."},
        {KindReceipt, 0, 5, ""},
        {KindReceipt, 2, 7, ""},
        {KindPayment, 2, 9, ""},
        {KindPayment, 1, 5, "This account is already selected."},
        {KindJournal, 2, 9, "Account Name already selected."},
        {KindJournal, 2, 5, ""},
        {KindDebitNote, 2, 9, "Account Name already selected."},
        {KindCreditNote, 2, 6, ""},
    };
    for (const TakenCase& c : cases)
        EXPECT_EQ(AccountTaken(c.docId, lines, c.row, c.actId, 9).text, c.text) << c.docId << " " << c.actId;
    EXPECT_EQ(AccountTaken(KindReceipt, lines, 2, 5, 9).title, "validation Message");
    EXPECT_EQ(AccountTaken(KindReceipt, lines, 2, 9, 9).title, "Validation Message");
}

// The zero field tells whether the route also asks for the line's amounts to be set to zero.
struct RouteCase {
    const char* name;
    int docId;
    Line line;
    int col;
    bool sourceEdit;
    Action action;
    QString text;
    bool zero;
};

TEST(VoucherLines, KeysGoToTheColumnsEditorOrAreRefused)
{
    // Each payment line has one side filled and the other an explicit 0.0, so the cases show that
    // a zero does not count as an entry: with credit 20 the debit column refuses, while the credit
    // column still opens.
    Line credit = vl::account(5);
    credit.credit = 20.0;
    credit.amount = 0.0;
    Line debit = vl::account(5, 20.0);
    debit.credit = 0.0;
    const Line pers = vl::account(5, 1.0, "PERS");
    // With sourceEdit set, the receipt's remark and the payment's column 6 ignore keys, yet the
    // receipt's amount still opens. On a payment, opening the account or under list asks for
    // zeroed amounts, even when the line holds a credit of 20; a refused under column leaves them
    // alone.
    const QList<RouteCase> cases = {
        {"serial", KindReceipt, Line{}, 0, false, Action::Ignore, "", false},
        {"code", KindReceipt, Line{}, 1, false, Action::Text, "", false},
        {"name", KindReceipt, Line{}, 2, false, Action::AccountList, "", false},
        {"balance", KindReceipt, vl::account(5), 3, false, Action::Ignore, "", false},
        {"amount no account", KindReceipt, Line{}, 4, false, Action::Refuse, "Please select the Account first.", false},
        {"amount", KindReceipt, vl::account(5), 4, false, Action::Amount, "", false},
        {"cheque date", KindReceipt, vl::account(5), 6, false, Action::Date, "", false},
        {"drawn bank", KindReceipt, vl::account(5), 7, false, Action::DrawnBankList, "", false},
        {"remark", KindReceipt, vl::account(5), 8, false, Action::Text, "", false},
        {"receipt source edit", KindReceipt, vl::account(5), 8, true, Action::Ignore, "", false},
        {"receipt source amount", KindReceipt, vl::account(5), 4, true, Action::Amount, "", false},
        {"journal under plain", KindJournal, vl::account(5), 6, false, Action::Refuse,
         "Selected account is not Personal account.", false},
        {"journal under code plain", KindCreditNote, vl::account(5), 5, false, Action::Refuse,
         "Selected account is not Personal account.", false},
        {"journal under personal", KindJournal, pers, 6, false, Action::UnderList, "", false},
        {"journal under code", KindDebitNote, pers, 5, false, Action::Text, "", false},
        {"payment debit on credit", KindPayment, credit, 4, false, Action::Refuse,
         "Debit Amount and Credit Amount can't be enter for one Account.", false},
        {"payment credit on debit", KindPayment, debit, 5, false, Action::Refuse,
         "Debit Amount and Credit Amount can't be enter for one Account.", false},
        {"payment debit", KindPayment, debit, 4, false, Action::Amount, "", false},
        {"payment credit", KindPayment, credit, 5, false, Action::Amount, "", false},
        {"payment name", KindPayment, credit, 2, false, Action::AccountList, "", true},
        {"payment under", KindPayment, pers, 10, false, Action::UnderList, "", true},
        {"payment under plain", KindPayment, debit, 9, false, Action::Refuse,
         "Selected account is not Personal account.", false},
        {"payment date", KindPayment, debit, 7, false, Action::Date, "", false},
        {"payment commission", KindPayment, debit, 6, true, Action::Ignore, "", false},
    };
    for (const RouteCase& c : cases) {
        const Route r = RouteKey(LayoutOf(c.docId), c.line, c.col, c.sourceEdit);
        EXPECT_EQ(r.action, c.action) << c.name;
        EXPECT_EQ(r.refusal.text, c.text) << c.name;
        EXPECT_EQ(r.zeroAmounts, c.zero) << c.name;
    }
}

TEST(VoucherLines, RemovalTotalsAndTheSavedLines)
{
    QList<Line> lines = {vl::account(5, 100.0), vl::account(6, 50.5), vl::account(7, 20.0), Line{}};
    lines[1].underActId = 11;  // not personal: not saved as an under account
    lines[2].grpType = QStringLiteral("PERS");
    lines[2].underActId = 12;
    lines[0].chqNo = QStringLiteral("778");
    lines[0].chqDate = QDate(2026, 5, 2);
    lines[0].drawnBankId = 40;
    lines[0].remark = QStringLiteral("first");
    // 100 + 50.5 + 20 makes 170.5; the blank fourth line has no amount and adds nothing.
    EXPECT_DOUBLE_EQ(Total(lines, Role::Amount), 170.5);
    // The blank line is dropped, so four lines give three. This runs before the removals below,
    // which change the list in place and shift its rows.
    const QList<VoucherSave::Line> saved = ToSave(KindReceipt, lines);
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].actId, 5);
    EXPECT_EQ(saved[0].chqNo, "778");
    EXPECT_EQ(saved[0].chqDate, QDate(2026, 5, 2));
    EXPECT_EQ(saved[0].drawnBank, 40);
    EXPECT_EQ(saved[0].remark, "first");
    EXPECT_EQ(saved[1].underActId, 0);
    EXPECT_EQ(saved[2].underActId, 12);
    // Row 3 is the blank line at the end, and it stays. Removing row 0 then leaves accounts 6, 7
    // and the blank line.
    EXPECT_FALSE(RemoveLine(lines, 3));
    EXPECT_TRUE(RemoveLine(lines, 0));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].actId, 6);
    // The serial number comes from the row passed in, not from the line, so account 6 now shows 1
    // after moving up.
    EXPECT_EQ(CellText(LayoutOf(KindReceipt), lines[0], 0, 0), "1");
    EXPECT_EQ(CellText(LayoutOf(KindReceipt), lines[0], 0, 4), "50.50");
    // An unset amount shows as an empty cell, not as 0.00.
    EXPECT_EQ(CellText(LayoutOf(KindReceipt), lines[2], 2, 4), "");
    EXPECT_DOUBLE_EQ(Total(lines, Role::Amount), 70.5);

    QList<Line> pay = {vl::account(1), vl::account(6, 80.0), Line{}};
    pay[0].amount = 0.0;
    pay[0].credit = 80.0;
    pay[1].credit = 0.0;
    // A payment's two amount columns become one amount and an effect: debit 0 with credit 80 is
    // saved as a credit of 80, debit 80 with credit 0 as a debit of 80.
    const QList<VoucherSave::Line> paid = ToSave(KindPayment, pay);
    ASSERT_EQ(paid.size(), 2);
    EXPECT_EQ(paid[0].effect, Credit);
    EXPECT_DOUBLE_EQ(paid[0].amount, 80);
    EXPECT_EQ(paid[1].effect, Debit);
    EXPECT_DOUBLE_EQ(paid[1].amount, 80);
    EXPECT_DOUBLE_EQ(Total(pay, Role::Credit), 80);
    EXPECT_DOUBLE_EQ(Total(pay, Role::Amount), 80);
    // A typed zero is refused on a receipt but accepted on a payment, whose lines may carry 0 on
    // the side not used.
    EXPECT_FALSE(AmountAccepted(KindReceipt, 0));
    EXPECT_TRUE(AmountAccepted(KindPayment, 0));
    EXPECT_TRUE(AmountAccepted(KindJournal, 0.01));
}

}  // namespace
