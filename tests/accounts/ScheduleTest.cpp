// Schedules and the outstanding lists over the hand year of the final
// accounts: the rows of a group's run, their agreement with the trial
// balance, the text print ("Schedule.txt") and its pages.
#include "accounts/FinalAccountsFixture.h"
#include "support/TestRows.h"
#include "accounts/FinalAccountsText.h"
#include "accounts/Schedule.h"
#include "printing/ReportRequest.h"

#include <QRegularExpression>

namespace ScheduleTests {

using namespace FinalAccounts;

class ScheduleTest : public FinalAccountsFixture {
protected:
    static QStringList texts(const QList<TBRow>& rows)
    {
        QStringList out;
        for (const TBRow& r : rows)
            out << QStringLiteral("%1:%2:%3:%4").arg(r.srNo).arg(r.actId).arg(r.grpId).arg(r.amt);
        return out;
    }
    QString print(long long grpId, const QString& groupText, const FinalAccountsText::Pages& pages)
    {
        const long long run = WriteTrialBalanceRun(datWk(), 0, Schedule::ScheduleRows(st(), grpId, yearEnd));
        return FinalAccountsText::Schedule(st(), ReadTrialBalanceRun(datWk(), run, QStringLiteral("ActGrpId, ActId")),
                                           groupText, yearEnd, pages);
    }
};

TEST_P(ScheduleTest, RowsOfAGroupByNameWithTheirClosingBalances)
{
    handYear();
    struct Case {
        long long grpId;
        QDate asOn;
        QStringList rows;
    };
    const Case cases[] = {
        // Capital: both partners, by name.
        {1, yearEnd, {"1:40:1:-60000", "2:41:1:-40000"}},
        // Debtors: 15500 + 40000 - 25000; the receipt of 1 September counts
        // on that day, not the day before.
        {4, yearEnd, {"1:42:4:30500"}},
        {4, QDate(2026, 9, 1), {"1:42:4:30500"}},
        {4, QDate(2026, 8, 31), {"1:42:4:55500"}},
        // Creditors: -10000 - 30000 + 20000.
        {5, yearEnd, {"1:43:5:-20000"}},
        // Direct expenses: "Interest on Excise" and "Rounding" balance to 0
        // and take no row nor number.
        {8, yearEnd, {"1:48:8:1500"}},
        // A group without accounts.
        {kIncomeGrp + 10, yearEnd, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(texts(Schedule::ScheduleRows(st(), c.grpId, c.asOn)), c.rows)
            << c.grpId << " " << c.asOn.toString(Qt::ISODate).toStdString();

    // Every cost centre counts: a voucher of cost centre 2 moves the list.
    voucher(30, QDate(2027, 3, 31), kDebtor, "1", 99.5, kSales, 2);
    EXPECT_EQ(texts(Schedule::ScheduleRows(st(), 4, yearEnd)), QStringList{"1:42:4:30599.5"});
}

TEST_P(ScheduleTest, EveryGroupAgreesWithTheTrialBalance)
{
    handYear();
    voucher(31, QDate(2026, 12, 15), kDebtor, "2", 41000, kCash);  // an advance: a debtor in credit
    QMap<long long, QMap<long long, double>> tb;
    for (const TBRow& r : TrialBalanceRows(st(), yearEnd, 0))
        tb[r.grpId].insert(r.actId, r.amt);
    for (auto g = tb.cbegin(); g != tb.cend(); ++g) {
        if (g.key() == 0)
            continue;
        QMap<long long, double> schedule;
        for (const TBRow& r : Schedule::ScheduleRows(st(), g.key(), yearEnd))
            schedule.insert(r.actId, r.amt);
        EXPECT_EQ(schedule, g.value()) << "group " << g.key();
    }
    EXPECT_DOUBLE_EQ(tb.value(4).value(kDebtor), -10500);
}

TEST_P(ScheduleTest, TextPrintMatchesItsGoldenFile)
{
    handYear();
    const QString text = print(1, QStringLiteral("Capital Account"), {65, 1});
    EXPECT_EQ(text, golden(QStringLiteral("accounts/Schedule.txt")));
    // Read back: the one group closes with its total, and the totals line
    // carries the debit total (0.00) and the credit total.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype bina = lines.indexOf(QRegularExpression(QStringLiteral("^   Bina Capital .*")));
    ASSERT_GT(bina, 0);
    EXPECT_EQ(lines.at(bina + 2).trimmed(), QStringLiteral("100000.00"));
    EXPECT_EQ(lines.at(bina + 2).size(), 78);
    const qsizetype total = lines.indexOf(QRegularExpression(QStringLiteral(".*Total : .*")));
    ASSERT_GT(total, bina);
    EXPECT_EQ(lines.at(total).simplified(), QStringLiteral("Total : 0.00 100000.00"));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 65 + 3);
}

TEST_P(ScheduleTest, AGroupThatNetsToNothingPrintsBlankTotals)
{
    handYear();
    account(60, "Apex Chemists", 4);
    OpBalTestData::addOpBal(st(), 50, 1, 60, -30500);
    const QString text = print(4, QStringLiteral("Sundry Debtors"), {65, 1});
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const qsizetype chemist = lines.indexOf(QRegularExpression(QStringLiteral("^   Chemist Stores .*")));
    ASSERT_GT(chemist, 0);
    EXPECT_EQ(lines.at(chemist + 3), QString(78, QLatin1Char(' ')));
    // Accounts print by id: Chemist Stores (42) before Apex Chemists (60).
    EXPECT_EQ(lines.at(chemist - 1), QStringLiteral(" ") + QStringLiteral("Sundry Debtors").leftJustified(77));
    EXPECT_TRUE(lines.at(chemist + 1).startsWith(QStringLiteral("   Apex Chemists")));
    EXPECT_EQ(lines.at(chemist + 6).simplified(), QStringLiteral("Total : 30500.00 30500.00"));
    // No rows: nothing at all.
    EXPECT_TRUE(print(kIncomeGrp + 10, QStringLiteral("Nothing"), {65, 1}).isEmpty());
}

TEST_P(ScheduleTest, PagesAndSelectedPages)
{
    handYear();
    for (int i = 0; i < 130; ++i) {
        account(100 + i, QStringLiteral("Debtor %1").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData(), 4);
        OpBalTestData::addOpBal(st(), 100 + i, 1, 100 + i, 10 + i);
    }
    const QString all = print(4, QStringLiteral("Sundry Debtors"), {65, 1});
    const QStringList lines = all.split(QStringLiteral("\r\n"));
    // The first page: 9 heading lines and 56 body lines, then its foot.
    EXPECT_EQ(lines.at(8), QString(80, QLatin1Char('-')));
    EXPECT_EQ(lines.at(65), QString(QChar(18)) + QString(80, QLatin1Char('-')));
    EXPECT_EQ(lines.at(66).trimmed(), QStringLiteral("Page No : 1"));
    // The second page: 7 heading lines, 58 body lines.
    EXPECT_EQ(lines.at(68 + 3), QStringLiteral("  Schedule of Sundry Debtors As On Date :31/03/2027"));
    EXPECT_EQ(lines.at(68 + 65 + 1).trimmed(), QStringLiteral("Page No : 2"));

    const QString fromThree = print(4, QStringLiteral("Sundry Debtors"), {65, 3});
    EXPECT_TRUE(fromThree.startsWith(QStringLiteral("\r\n") + QString(26, QLatin1Char(' ')) + QChar(14) +
                                     QStringLiteral("Shree Medicals\r\n\r\n  Schedule of Sundry Debtors As On")));
    EXPECT_TRUE(all.endsWith(fromThree));
    EXPECT_EQ(fromThree.count(QStringLiteral("Page No : ")), 1);
    EXPECT_TRUE(fromThree.contains(QString(67, QLatin1Char(' ')) + QStringLiteral("Page No : 3")));
}

// The window-mode prints read the run through the selection the window hands
// them; the phone list shows the parties' numbers.
TEST_P(ScheduleTest, ReportFilesReadTheRun)
{
    handYear();
    TestAccountDetail(st())
        .actId(kDebtor)
        .phone(QStringLiteral("020-555111"))
        .mobile(QStringLiteral("9822012345"))
        .insert();
    const long long run = WriteTrialBalanceRun(datWk(), 0, Schedule::ScheduleRows(st(), 4, yearEnd));
    WriteTrialBalanceRun(datWk(), 0, {{1, kCash, 2, 999.99}});  // another run stays out
    for (const char* file : {"\\RptSchedulePh.rpt", "\\RptTotBal.rpt"}) {
        ReportRequest r(st());
        r.setReportFileName(QString::fromLatin1(file));
        r.setSelectionFormula(QStringLiteral("{TBStd.TBStdId} = %1").arg(run));
        r.setFormula(3, QStringLiteral("OnDate = '31/03/2027'"));
        r.setFormula(4, QStringLiteral("RptHdng = 'Scedule of Sundry Debtors '"));
        r.setFormula(5, QStringLiteral("FrmCall = '2'"));
        const QString text = r.build()->text();
        EXPECT_TRUE(text.contains(QStringLiteral("Scedule of Sundry Debtors  As on Date : 31/03/2027"))) << file;
        EXPECT_TRUE(text.contains(QStringLiteral("Chemist Stores"))) << file;
        EXPECT_TRUE(text.contains(QStringLiteral("30500.00"))) << file;
        EXPECT_FALSE(text.contains(QStringLiteral("999.99"))) << file;
        EXPECT_EQ(text.contains(QStringLiteral("9822012345")), QByteArray(file).contains("Ph")) << file;
    }
}

INSTANTIATE_BOTH_BACKENDS(ScheduleTest);

}  // namespace ScheduleTests
