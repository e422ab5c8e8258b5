// The final accounts over a small year worked out by hand: the trial
// balance, the profit and loss account and the balance sheet, their runs and
// text prints; and over generated years, that the trial balance agrees and
// the balance sheet balances.
#include "accounts/FinalAccountsFixture.h"
#include "accounts/FinalAccountsText.h"
#include "printing/ReportRequest.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>

namespace FinalAccountsTests {

using namespace FinalAccounts;

// Checks each statement against figures worked out by hand, then against the other statements. The
// path is the same throughout: rows are computed from the year, written to the work database as a
// numbered run, read back, and laid out as text or through a report file. Amounts in trial balance
// rows are signed, credits being negative, while the profit and loss account and balance sheet
// hold two sides in one row. The generated years check the rules that must hold for whatever
// figures come up.
class FinalAccountsTest : public FinalAccountsFixture {};

// Puts both halves of a row into one text, so that a failed comparison shows the whole row. The
// order is number, section, then caption, value, group and account of each side.
QString rowText(const PLRow& r)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
        .arg(r.srNo)
        .arg(r.sec)
        .arg(r.part1)
        .arg(r.val1)
        .arg(r.grpId1)
        .arg(r.actId1)
        .arg(r.part2)
        .arg(r.val2)
        .arg(r.grpId2)
        .arg(r.actId2);
}

QStringList rowTexts(const QList<PLRow>& rows)
{
    QStringList out;
    for (const PLRow& r : rows)
        out << rowText(r);
    return out;
}

// The sums of both sides over group, stock and empty entries.
SectionSums sums(const QList<PLRow>& rows)
{
    // A row with an account key is a detail of a group already counted, so its value is left out.
    // In the balance sheet 117600 for the capital counts, and the 70560 and 47040 within it do
    // not.
    SectionSums s;
    for (const PLRow& r : rows) {
        s.side1 += r.actId1 == 0 ? r.val1 : 0;
        s.side2 += r.actId2 == 0 ? r.val2 : 0;
    }
    return s;
}

TEST_P(FinalAccountsTest, TrialBalanceOfTheHandYear)
{
    handYear();
    // Cost centre 0 means the whole company; another number limits the rows to that centre.
    const QList<TBRow> rows = TrialBalanceRows(st(), yearEnd, 0);
    QStringList got;
    double debit = 0, credit = 0;
    for (const TBRow& r : rows) {
        got << QStringLiteral("%1:%2:%3:%4").arg(r.srNo).arg(r.actId).arg(r.grpId).arg(r.amt);
        (r.amt >= 0 ? debit : credit) += std::abs(r.amt);
    }
    // Zero balances (Patti, the group 8 reserves, the duties, the profit and
    // loss account) have no row but use up their numbers.
    EXPECT_EQ(got,
              (QStringList{"0:40:1:-60000", "1:41:1:-40000", "2:1:2:36800", "3:42:4:30500", "4:43:5:-20000",
                           "5:49:6:700", "6:2:6:-40000", "8:3:7:30000", "9:48:8:1500", "13:14:19:25000",
                           "14:13:19:-500", "17:47:31:42800", "18:44:32:-12000", "19:45:33:6000", "20:46:34:-800"}));
    // The 40000 of openings and vouchers on sales stays a credit and the refund of 700 a debit of
    // its own: accounts are not set off against each other within a group here.
    EXPECT_DOUBLE_EQ(debit, 173300);
    EXPECT_DOUBLE_EQ(credit, 173300);

    // Before the year's vouchers: the opening balances alone; one cost
    // centre without vouchers or openings: nothing.
    double before = 0;
    // The last day before the first voucher.
    for (const TBRow& r : TrialBalanceRows(st(), QDate(2026, 4, 30), 0))
        before += r.amt;
    EXPECT_DOUBLE_EQ(before, 0);
    EXPECT_TRUE(TrialBalanceRows(st(), yearEnd, 2).isEmpty());
}

TEST_P(FinalAccountsTest, TrialBalanceRunReplacesTheWindowsLastRun)
{
    handYear();
    const QList<TBRow> rows = TrialBalanceRows(st(), yearEnd, 0);
    // The second argument names the run to replace, with 0 for none; the return value is the new
    // run's key.
    const long long first = WriteTrialBalanceRun(datWk(), 0, rows);
    const long long other = WriteTrialBalanceRun(datWk(), 0, rows.mid(0, 2));  // another workstation's run
    const long long second = WriteTrialBalanceRun(datWk(), first, rows);
    EXPECT_EQ(other, first + 1);
    EXPECT_EQ(second, other + 1);
    // The replaced run is gone while the other workstation's run keeps its two rows: a write may
    // delete the run it was given and no other.
    EXPECT_TRUE(ReadTrialBalanceRun(datWk(), first, QStringLiteral("SrNo")).isEmpty());
    EXPECT_EQ(ReadTrialBalanceRun(datWk(), other, QStringLiteral("SrNo")).size(), 2);
    // The order is chosen by the reader, as SQL text. Sorted by group, row 6 is the sales account,
    // as it comes after Counter Sales in group 6.
    const QList<TBRow> back = ReadTrialBalanceRun(datWk(), second, QStringLiteral("ActGrpId, SrNo"));
    ASSERT_EQ(back.size(), rows.size());
    EXPECT_EQ(back.at(6).actId, kSales);
    EXPECT_DOUBLE_EQ(back.at(6).amt, -40000);
}

TEST_P(FinalAccountsTest, ProfitAndLossOfTheHandYear)
{
    handYear();
    QStringList steps;
    // The arguments are period, cost centre, detail, stock values and a progress callback, which
    // is optional.
    const QList<PLRow> rows =
        ProfitLossRows(st(), {st().gdtFrDate, yearEnd, 0, false, stock, [&](const QString& s) { steps << s; }});
    EXPECT_EQ(steps,
              (QStringList{"Step 1 of 5", "Step 2 of 5...", "Step 3 of 5...", "Step 4 of 5...", "Step 5 of 5..."}));
    // The second sales group takes the next row; the counter refund lowers
    // the sales group.
    EXPECT_EQ(rowTexts(rows), (QStringList{"1|1|Opening stock|25000|0|0|Sales Accounts|39300|6|0",
                                           "2|1|Purchase Accounts|30000|7|0|Export Sales|12000|32|0",
                                           "3|1|Direct Expenses|1500|8|0|Closing stock|28000|0|0",
                                           "4|2|Indirect Expenses|6000|33|0|Other Income|800|34|0"}));
    double gross = 0, net = 0;
    // The row callback is left empty, since the two differences are wanted. Gross is 39300 + 12000
    // + 28000 less 25000 + 30000 + 1500 = 22800; adding 800 income and taking off 6000 rent leaves
    // 17600.
    Walk(rows, {{}, [&](double d, const SectionSums&) { gross = d; }, [&](double n, const SectionSums&) { net = n; }});
    EXPECT_DOUBLE_EQ(gross, 22800);
    EXPECT_DOUBLE_EQ(net, 17600);
    EXPECT_DOUBLE_EQ(NetProfit(st(), st().gdtFrDate, yearEnd, 0, stock), 17600);

    // The run keeps the rows and the difference carried into section 2.
    const long long run = WriteStatementRun(datWk(), 0, rows);
    EXPECT_EQ(rowTexts(ReadStatementRun(datWk(), run)), rowTexts(rows));
    // The difference is kept in a table of its own by section: section 1 starts from 0 and section
    // 2 from the gross profit of 22800.
    QSqlQuery q =
        datWk().exec(QStringLiteral("SELECT Sec, PreDiff FROM PLStdDiff WHERE PLStdId = ? ORDER BY Sec"), {run});
    QStringList diffs;
    while (q.next())
        diffs << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toDouble());
    EXPECT_EQ(diffs, (QStringList{"1:0", "2:22800"}));
    DeleteStatementRun(datWk(), run);
    EXPECT_TRUE(ReadStatementRun(datWk(), run).isEmpty());
    // Deleting a run must clear both tables, or the carried differences would stay behind without
    // their rows.
    EXPECT_FALSE(datWk().exists(QStringLiteral("SELECT 1 FROM PLStdDiff WHERE PLStdId = ?"), {run}));
}

TEST_P(FinalAccountsTest, ProfitAndLossWithDetailAndAPeriod)
{
    handYear();
    // Detail: the accounts follow their groups; a zero account is left out.
    const QList<PLRow> rows = ProfitLossRows(st(), {st().gdtFrDate, yearEnd, 0, true, {}});
    // No stock values are given, so there are no stock rows. The accounts repeat their group's
    // amount in parts: -700 and 40000 make the 39300 above them. The shorter side of a section is
    // filled with blank entries.
    EXPECT_EQ(rowTexts(rows), (QStringList{"1|1|Purchase Accounts|30000|7|0|Sales Accounts|39300|6|0",
                                           "2|1|Purchase Account|30000|7|3|Counter Sales|-700|6|49",
                                           "3|1|Direct Expenses|1500|8|0|Sales Account|40000|6|2",
                                           "4|1|Freight Inward|1500|8|48|Export Sales|12000|32|0",
                                           "5|1| |0|0|0|Export Sales Account|12000|32|44",
                                           "6|2|Indirect Expenses|6000|33|0|Other Income|800|34|0",
                                           "7|2|Rent|6000|33|45|Interest Received|800|34|46"}));
    // A period after the first day leaves the openings out: from July the
    // export sale, the refund, the receipt and the later vouchers.
    const QList<PLRow> late = ProfitLossRows(st(), {QDate(2026, 7, 1), yearEnd, 0, false, {}});
    // The purchase group adds up to 0 in that period: no row, yet its number.
    EXPECT_EQ(rowTexts(late), (QStringList{"2|1|Direct Expenses|1500|8|0|Sales Accounts|-700|6|0",
                                           "3|1| |0|0|0|Export Sales|12000|32|0",
                                           "4|2|Indirect Expenses|6000|33|0|Other Income|800|34|0"}));
}

TEST_P(FinalAccountsTest, BalanceSheetOfTheHandYearBalances)
{
    // The profit of 17600 is worked out within the balance sheet itself, so the test need not pass
    // it in.
    handYear();
    QStringList steps;
    const BalanceSheet bs = BalanceSheetRows(st(), {yearEnd, 0, false, stock, [&](const QString& s) { steps << s; }});
    EXPECT_EQ(steps, (QStringList{"Step 1 of 2 ...", "Step 2 of 2 ..."}));
    EXPECT_DOUBLE_EQ(bs.profit, 17600);
    EXPECT_TRUE(bs.hasCapital);
    // The capital is 60000 + 40000 + 17600 = 117600. Anil gets 60%, 10560, for 70560, and Bina
    // 40%, 7040, for 47040. The rows with balance and share carry their figures in the caption and
    // 0 as value.
    EXPECT_EQ(
        rowTexts(bs.rows),
        (QStringList{"1|1|Capital Account|117600|1|0|Cash-in-Hand|36800|2|0",
                     "2|1|Anil Capital 's Capital|70560|1|40|Sundry Debtors|30500|4|0",
                     "3|1|Balance = 60000.00 Cr|0|1|40|Bank Accounts|42800|31|0",
                     "4|1|Add profit 60% = 10560|0|1|40| |0|0|0", "5|1|Bina Capital 's Capital|47040|1|41| |0|0|0",
                     "6|1|Balance = 40000.00 Cr|0|1|41| |0|0|0", "7|1|Add profit 40% = 7040|0|1|41| |0|0|0",
                     "8|1|Sundry Creditors|20000|5|0| |0|0|0", "9|1| |0|0|0|Closing stock value.|28000|0|0",
                     "10|1|Opening Balance Difference |500|0|0| |0|0|0"}));
    const SectionSums s = sums(bs.rows);
    // 117600 + 20000 + 500 on one side; 36800 + 30500 + 42800 + 28000 on the other. The stock
    // account's 25000 gives way to the closing stock, as the opening stock is already in the
    // profit.
    EXPECT_DOUBLE_EQ(s.side1, 138100);
    EXPECT_DOUBLE_EQ(s.side2, 138100);
}

TEST_P(FinalAccountsTest, BalanceSheetLossAndDebitCapital)
{
    handYear();
    // A loss: a closing stock of 0 against the opening 25000 gives
    // 17600 - 28000 = -10400, shared out as a loss.
    const BalanceSheet loss = BalanceSheetRows(st(), {yearEnd, 0, false, {25000, 0}});
    EXPECT_DOUBLE_EQ(loss.profit, -10400);
    EXPECT_EQ(rowText(loss.rows.at(3)), QStringLiteral("4|1|Deduct loss 60% =-6240|0|1|40| |0|0|0"));
    // 60000 less 6240 is 53760: a loss lowers the partner's capital by the same share that a
    // profit would add.
    EXPECT_EQ(rowText(loss.rows.at(1)),
              QStringLiteral("2|1|Anil Capital 's Capital|53760|1|40|Sundry Debtors|30500|4|0"));
    const SectionSums s = sums(loss.rows);
    EXPECT_DOUBLE_EQ(s.side1, s.side2);

    // Drawings beyond the capital: the capital is a debit, yet the profit
    // stays in the capital entry and the sheet still balances.
    voucher(20, QDate(2027, 1, 5), kAnil, "1", 150000, kBank);
    const BalanceSheet debit = BalanceSheetRows(st(), {yearEnd, 0, false, stock});
    EXPECT_EQ(debit.rows.at(0).part1, QStringLiteral("Capital Account"));
    // The opening capital of 100000 less drawings of 150000 is -50000, and the profit of 17600 is
    // added to it. The entry stays in its place with a negative value.
    EXPECT_DOUBLE_EQ(debit.rows.at(0).val1, 17600 - 50000);
    const SectionSums d = sums(debit.rows);
    EXPECT_DOUBLE_EQ(d.side1, d.side2);
}

TEST_P(FinalAccountsTest, StockValuesAreKeptPerCompanyYear)
{
    // With nothing saved for the year the values read as 0 and no error is raised.
    EXPECT_DOUBLE_EQ(LoadStockValues(set(), st().gintNewId, st().gintOldId).closing, 0);
    SaveStockValues(set(), st().gintNewId, st().gintOldId, {100.5, 200.25});
    // The extra 0.004 shows that the profit is rounded before it is stored. It goes in by pointer,
    // so the save above could leave it out.
    const double profit = 17600.004;
    SaveStockValues(set(), st().gintNewId, st().gintOldId, {25000, 28000}, &profit);
    const StockValues v = LoadStockValues(set(), st().gintNewId, st().gintOldId);
    EXPECT_DOUBLE_EQ(v.opening, 25000);
    EXPECT_DOUBLE_EQ(v.closing, 28000);
    EXPECT_DOUBLE_EQ(set()
                         .value(QStringLiteral("SELECT Prof FROM StkSet WHERE NewId = ? AND OldId = ?"),
                                {st().gintNewId, st().gintOldId})
                         .toDouble(),
                     17600);
    // The second save replaced the first, so one row remains for the company year.
    EXPECT_EQ(set().value(QStringLiteral("SELECT COUNT(*) FROM StkSet")).toInt(), 1);
    // Called this late because the stock values above need no vouchers; the carried opening comes
    // from the stock account's opening balance of 25000.
    handYear();
    EXPECT_DOUBLE_EQ(CarriedOpeningStock(yr(), st().gintNewId, st().gintOldId), 25000);
}

// A second reader: the figures of the last line of a text print that holds
// the caption, from the caption on.
QList<double> figuresOf(const QString& text, const QString& caption)
{
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Searches from the end, because a caption can come back on several pages and the last one
    // holds the final total.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->contains(caption))
            continue;
        QList<double> out;
        // Matches digits with two decimals and takes no sign, so a negative figure reads as
        // positive.
        static const QRegularExpression number(QStringLiteral(R"((\d+\.\d\d))"));
        // Starts at the caption, so figures of the other side that stand before it on the line are
        // left out.
        auto it = number.globalMatch(line->mid(line->indexOf(caption)));
        while (it.hasNext())
            out << it.next().captured(1).toDouble();
        return out;
    }
    // Without the caption the list is empty, which fails the comparison in the caller.
    return {};
}

TEST_P(FinalAccountsTest, TextPrintsMatchTheirGoldenFiles)
{
    handYear();
    // Lines to a page and the first page to print.
    const FinalAccountsText::Pages pages{65, 1};
    const long long tbRun = WriteTrialBalanceRun(datWk(), 0, TrialBalanceRows(st(), yearEnd, 0));
    // The prints sort by account within the group, not by row number, so the golden file depends
    // on this order.
    const QString tb = FinalAccountsText::TrialBalance(
        st(), ReadTrialBalanceRun(datWk(), tbRun, QStringLiteral("ActGrpId, ActId")), yearEnd, pages);
    const QString pnl = FinalAccountsText::ProfitLoss(
        st(), ProfitLossRows(st(), {st().gdtFrDate, yearEnd, 0, true, stock}), st().gdtFrDate, yearEnd, pages);
    const QString bs =
        FinalAccountsText::BalanceSheet(st(), BalanceSheetRows(st(), {yearEnd, 0, false, stock}).rows, yearEnd, pages);
    // Compared character by character, control codes and line ends included.
    EXPECT_EQ(tb, golden(QStringLiteral("accounts/TotBal.txt")));
    EXPECT_EQ(pnl, golden(QStringLiteral("accounts/PNL.txt")));
    EXPECT_EQ(bs, golden(QStringLiteral("accounts/BS.txt")));

    // Read back: the totals agree with the figures, every page is 65 lines.
    EXPECT_EQ(figuresOf(tb, QStringLiteral("Total : ")), (QList<double>{173300, 173300}));
    EXPECT_EQ(figuresOf(pnl, QStringLiteral("Net Profit")), (QList<double>{17600}));
    EXPECT_EQ(figuresOf(pnl, QStringLiteral("Gross Profit")), (QList<double>{22800}));
    EXPECT_EQ(tb.count(QStringLiteral("Page No : ")), 2);
    // Each page ends with three line ends beyond its 65 lines, so two pages give 136.
    EXPECT_EQ(tb.count(QStringLiteral("\r\n")), 2 * (65 + 3));
    EXPECT_EQ(pnl.count(QStringLiteral("\r\n")), 65 + 3);
    EXPECT_EQ(bs.count(QStringLiteral("\r\n")), 65 + 3);
    // The balance sheet's total line has no words to search for, so it is found by its control
    // character and the blank caption column.
    EXPECT_EQ(figuresOf(bs, QStringLiteral("\x0f  ") + QString(50, QLatin1Char(' ')) + QStringLiteral("   ")),
              (QList<double>{138100, 138100}));
}

TEST_P(FinalAccountsTest, TextPrintPagesAndSelectedPages)
{
    handYear();
    const QList<TBRow> rows =
        ReadTrialBalanceRun(datWk(), WriteTrialBalanceRun(datWk(), 0, TrialBalanceRows(st(), yearEnd, 0)),
                            QStringLiteral("ActGrpId, ActId"));
    // 20 lines a page: the first page has 9 heading lines, later pages 7.
    const QString all = FinalAccountsText::TrialBalance(st(), rows, yearEnd, {20, 1});
    // The same print, started at page 2.
    const QString fromTwo = FinalAccountsText::TrialBalance(st(), rows, yearEnd, {20, 2});
    const int pagesAll = static_cast<int>(all.count(QStringLiteral("Page No : ")));
    EXPECT_GE(pagesAll, 3);
    EXPECT_EQ(fromTwo.count(QStringLiteral("Page No : ")), pagesAll - 1);
    // The next page must open with its own heading, though the page before it is left out.
    EXPECT_TRUE(fromTwo.startsWith(QStringLiteral("\r\n") + QString(26, QLatin1Char(' ')) + QChar(14) +
                                   QStringLiteral("Shree Medicals\r\n\r\n  Trial Balance As On Date :31/03/2027")));
    // Selecting pages must not move the page breaks: the shorter print is exactly the tail of the
    // full one.
    EXPECT_TRUE(all.endsWith(fromTwo));
    // A first page beyond the end prints nothing, as do empty rows, so no heading comes out alone.
    EXPECT_TRUE(FinalAccountsText::TrialBalance(st(), rows, yearEnd, {20, 99}).isEmpty());
    EXPECT_TRUE(FinalAccountsText::TrialBalance(st(), {}, yearEnd, {65, 1}).isEmpty());
    EXPECT_TRUE(FinalAccountsText::ProfitLoss(st(), {}, yearEnd, yearEnd, {65, 1}).isEmpty());
}

TEST_P(FinalAccountsTest, GeneratedYearsAgreeAndBalance)
{
    // The fixed seed brings the same years again on the next run, so a failure can be repeated.
    QRandomGenerator rnd(39);
    const QList<long long> acts{kCash,   kSales, kPurchase, kAnil, kBina,    kDebtor,  kCreditor,
                                kExport, kRent,  kInterest, kBank, kFreight, kCounter, 25};
    for (int year = 0; year < 3; ++year) {
        // The voucher and opening keys are used again for each year, so the year before has to go
        // first.
        yr().execute(QStringLiteral("DELETE FROM File1"));
        yr().execute(QStringLiteral("DELETE FROM File2"));
        yr().execute(QStringLiteral("DELETE FROM OpBal"));
        // Openings that sum to zero, the stock among them.
        const double opening = rnd.bounded(100000) / 100.0;
        OpBalTestData::addOpBal(st(), 1, 1, kStockAct, opening);
        OpBalTestData::addOpBal(st(), 2, 1, kAnil, -opening);
        for (int i = 0; i < 60; ++i) {
            const long long a = acts.at(rnd.bounded(static_cast<int>(acts.size())));
            long long b = acts.at(rnd.bounded(static_cast<int>(acts.size())));
            // Header and line must be different accounts, or the voucher would cancel itself out.
            // Bank replaces a second Cash, and Cash a second use of any other account.
            if (b == a)
                b = kCash == a ? kBank : kCash;
            // Amounts run from 0.01 to 49999.99, dates cover the 365 days from the year's start,
            // and the vouchers are spread over cost centres 1 and 2.
            voucher(100 + i, st().gdtFrDate.addDays(rnd.bounded(365)), a, rnd.bounded(2) ? "1" : "2",
                    rnd.bounded(1, 5000000) / 100.0, b, 1 + rnd.bounded(2));
        }
        for (long long cost : {0, 1, 2}) {
            const QDate asOn = st().gdtFrDate.addDays(rnd.bounded(365));
            qint64 total = 0;
            for (const TBRow& r : TrialBalanceRows(st(), asOn, cost))
                total += std::llround(r.amt * 100);
            // The openings were written for cost centre 1, so centre 2 has no opening stock.
            // Giving it one would put its sheet out by that amount.
            const StockValues sv{cost == 2 ? 0 : opening, rnd.bounded(100000) / 100.0};
            // Detail is switched on at random, since it must not change the totals: sums leaves
            // account rows out.
            const BalanceSheet bs = BalanceSheetRows(st(), {asOn, cost, rnd.bounded(2) == 1, sv});
            const SectionSums s = sums(bs.rows);
            EXPECT_EQ(total, 0) << "year " << year << " cost " << cost;
            EXPECT_EQ(std::llround(s.side1 * 100), std::llround(s.side2 * 100)) << "year " << year << " cost " << cost;
            // The profit and loss account's net result is the sheet's profit.
            double net = 0;
            Walk(ProfitLossRows(st(), {st().gdtFrDate, asOn, cost, false, sv}),
                 {{}, {}, [&](double n, const SectionSums&) { net = n; }});
            EXPECT_DOUBLE_EQ(net, bs.profit);
        }
    }
}

// A failing write keeps nothing of the run and leaves no transaction open.
TEST_P(FinalAccountsTest, AFailedRunLeavesNothingOpen)
{
    handYear();
    const QList<PLRow> rows = ProfitLossRows(st(), {st().gdtFrDate, yearEnd, 0, false, stock});
    // A complete run written first, so that the failing write below has something to replace.
    const long long run = WriteStatementRun(datWk(), 0, rows);
    // With this table gone the write fails after it has begun, when the differences are due.
    datWk().execRaw(QStringLiteral("DROP TABLE PLStdDiff"));
    EXPECT_THROW(WriteStatementRun(datWk(), run, rows), DbError);
    // An open transaction would hold back later writes on the same connection.
    EXPECT_EQ(datWk().transactionDepth(), 0);
    // The earlier run is still whole: its deletion was rolled back.
    EXPECT_EQ(ReadStatementRun(datWk(), run).size(), rows.size());
}

// The window-mode prints: each report file reads its run through the
// selection the windows hand it.
TEST_P(FinalAccountsTest, ReportFilesReadTheirRuns)
{
    handYear();
    const long long tbRun = WriteTrialBalanceRun(datWk(), 0, TrialBalanceRows(st(), yearEnd, 0));
    // The amount 999.99 occurs nowhere in the hand year, so finding it in a print shows that the
    // selection let a foreign run through.
    WriteTrialBalanceRun(datWk(), 0, {{0, kCash, 2, 999.99}});  // another run stays out
    const long long plRun =
        WriteStatementRun(datWk(), 0, ProfitLossRows(st(), {st().gdtFrDate, yearEnd, 0, false, stock}));
    const long long bsRun = WriteStatementRun(datWk(), 0, BalanceSheetRows(st(), {yearEnd, 0, false, stock}).rows);
    // The file to load, the selection that limits it to one run, and texts that its print must
    // hold.
    struct Case {
        const char* file;
        QString selection;
        QStringList shown;
    };
    // The two statement files also join PLStdDiff by run key, and the 22800.00 expected from the
    // profit and loss print is the gross profit kept there.
    const Case cases[] = {
        {"\\RptTotBal.rpt",
         QStringLiteral("{TBStd.TBStdId} = %1").arg(tbRun),
         {"Anil Capital", "-60000.00", "0.00", "Trial Balance As on Date : 31/03/2027"}},
        {"\\RptPNL.rpt",
         QStringLiteral("{PLStd.PLStdId} = %1 And {PLStd.PLStdId} = {PLStdDiff.PLStdId}").arg(plRun),
         {"Opening stock", "Export Sales", "22800.00"}},
        {"\\RptBS.rpt",
         QStringLiteral("{PLStd.PLStdId} = %1 And {PLStd.PLStdId} = {PLStdDiff.PLStdId}").arg(bsRun),
         {"Capital Account", "117600.00", "Closing stock value."}},
    };
    for (const Case& c : cases) {
        // A new request for each file, so no formula or selection is left over from the file
        // before.
        ReportRequest r(st());
        r.setReportFileName(QString::fromLatin1(c.file));
        r.setSelectionFormula(c.selection);
        r.setFormula(0, QStringLiteral("CompName = 'Shree Medicals'"));
        r.setFormula(3, QStringLiteral("OnDate = '31/03/2027'"));
        const QString text = r.build()->text();
        for (const QString& shown : c.shown)
            EXPECT_TRUE(text.contains(shown)) << c.file << " " << shown.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("999.99"))) << c.file;
    }
}

// Stands inside the namespace, where the fixture's name is known, and runs each TEST_P above on
// both backends.
INSTANTIATE_BOTH_BACKENDS(FinalAccountsTest);

}  // namespace FinalAccountsTests
