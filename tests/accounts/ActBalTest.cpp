// The balance engine: balances of one account and of every account from the
// opening balances and the vouchers, against sums worked out by hand.
#include "accounts/OpBalTestData.h"
#include "core/ActBal.h"
#include "core/LibActBal02.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

constexpr long long kParty = 40;
constexpr long long kRound = 41;
constexpr long long kCash = 1;
constexpr long long kSales = 2;

class ActBalTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        OpBalTestData::addOpBal(st(), 1, 1, kParty, 1000);
        OpBalTestData::addOpBal(st(), 2, 2, kParty, -300);
        OpBalTestData::addOpBal(st(), 3, 1, kRound, 1234.567);
        // header account, its side, amount; the line account takes the other side.
        voucher(1, QDate(2026, 5, 10), 1, kParty, "1", 500, kSales);
        voucher(2, QDate(2026, 6, 15), 2, kCash, "1", 200, kParty);
        voucher(3, QDate(2026, 6, 15), 1, kParty, "2", 50, kCash);
        voucher(4, QDate(2027, 3, 31), 1, kSales, "2", 75.25, kParty);
        // A row of another status counts nowhere.
        voucher(5, QDate(2026, 7, 1), 1, kParty, "1", 9999, kSales, QStringLiteral("0"));
    }

    void voucher(long long id, const QDate& date, long long costId, long long headerAct, const char* effect, double amt,
                 long long lineAct, const QString& stts = QStringLiteral("1"))
    {
        // The line's own cost centre is never read: the header's counts.
        insertOneLineVoucher(st(), {.id = id,
                                    .docId = 69,
                                    .date = date,
                                    .headerAct = headerAct,
                                    .side = QString::fromLatin1(effect),
                                    .amount = amt,
                                    .lineAct = lineAct,
                                    .costId = costId,
                                    .sttsId = stts,
                                    .lineCostId = 9});
    }

    double bal(long long actId, const QDate& d, const char* mode, long long costId)
    {
        return LibActBal02::LXActBal(actId, d, QString::fromLatin1(mode), yr(), mst(), st().gintNewId, st().gintOldId,
                                     QStringLiteral("1"), costId);
    }
};

TEST_P(ActBalTest, BalanceOfOneAccountAtADate)
{
    struct Case {
        const char* what;
        long long actId;
        QDate date;
        const char* mode;
        long long costId;
        double expected;
    };
    const Case cases[] = {
        {"opening only", kParty, QDate(2026, 4, 1), "OP", 0, 700},
        {"before the first voucher", kParty, QDate(2026, 4, 30), "Cl", 0, 700},
        {"OP leaves out the day's vouchers", kParty, QDate(2026, 5, 10), "OP", 0, 700},
        {"CL takes in the day's debit", kParty, QDate(2026, 5, 10), "CL", 0, 1200},
        {"a credit line and a credit header", kParty, QDate(2026, 6, 15), "cl", 0, 950},
        {"OP before them", kParty, QDate(2026, 6, 15), "Op", 0, 1200},
        {"the year's last day", kParty, QDate(2027, 3, 31), "CL", 0, 1025.25},
        {"OP on the last day", kParty, QDate(2027, 3, 31), "OP", 0, 950},
        {"any other kind counts every voucher", kParty, QDate(2026, 4, 1), "", 0, 1025.25},
        {"cost centre 1", kParty, QDate(2027, 3, 31), "CL", 1, 1525.25},
        {"cost centre 2", kParty, QDate(2027, 3, 31), "CL", 2, -500},
        {"cost centre 2 before its voucher", kParty, QDate(2026, 6, 15), "OP", 2, -300},
        {"a cost centre with nothing", kParty, QDate(2027, 3, 31), "CL", 3, 0},
        {"cash: a header debit and a line debit", kCash, QDate(2027, 3, 31), "CL", 0, 250},
        {"sales: credits only", kSales, QDate(2027, 3, 31), "CL", 0, -575.25},
        {"rounded to two decimals", kRound, QDate(2027, 3, 31), "CL", 0, 1234.57},
        {"an account with no rows", 99, QDate(2027, 3, 31), "CL", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(bal(c.actId, c.date, c.mode, c.costId), c.expected) << c.what;
}

TEST_P(ActBalTest, EveryAccountAtADateInOneList)
{
    struct Case {
        QDate date;
        ActBal::Upto upto;
        long long costId;
        QList<QPair<long long, double>> expected;
    };
    const Case cases[] = {
        {QDate(2027, 3, 31),
         ActBal::Upto::Through,
         0,
         {{kCash, 250}, {kSales, -575.25}, {kParty, 1025.25}, {kRound, 1234.57}}},
        {QDate(2026, 4, 1),
         ActBal::Upto::All,
         0,
         {{kCash, 250}, {kSales, -575.25}, {kParty, 1025.25}, {kRound, 1234.57}}},
        {QDate(2027, 1, 1), ActBal::Upto::Before, 0, {{kCash, 250}, {kSales, -500}, {kParty, 950}, {kRound, 1234.57}}},
        {QDate(2026, 6, 15), ActBal::Upto::Before, 0, {{kSales, -500}, {kParty, 1200}, {kRound, 1234.57}}},
        {QDate(2027, 3, 31), ActBal::Upto::Through, 2, {{kCash, 200}, {kParty, -500}}},
    };
    for (const Case& c : cases) {
        // Without the year's days, and with them (a date in the first half
        // adds up the chosen vouchers, a later one subtracts the others).
        for (bool withYear : {false, true}) {
            ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), c.costId};
            if (withYear) {
                books.yearStart = st().gdtFrDate;
                books.yearEnd = st().gdtToDate;
            }
            QList<QPair<long long, double>> got;
            for (const ActBal::AccountBalance& b : ActBal::Balances(yr(), c.date, c.upto, books)) {
                if (b.balance != 0)
                    got.append({b.actId, b.balance});
                // The list agrees with the one-account balance.
                EXPECT_DOUBLE_EQ(b.balance,
                                 qRound64(ActBal::Balance(yr(), b.actId, c.date, c.upto, books) * 100) / 100.0)
                    << b.actId;
            }
            EXPECT_EQ(got, c.expected) << c.date.toString(Qt::ISODate).toStdString() << " cost " << c.costId << " year "
                                       << withYear;
        }
    }
}

// A line whose header is gone counts in no balance, whichever way the list
// adds up: on both sides of the year's middle, for all cost centres and for
// the sum of the centres alike.
TEST_P(ActBalTest, ALineWithoutItsHeaderCountsNowhere)
{
    TestVoucherLine(st()).id(77).file1Id(77).actId(kParty).effect(QStringLiteral("1")).amount(333).insert();
    // Nor does one without a voucher id at all.
    TestVoucherLine(st()).id(78).file1Id(78).actId(kParty).effect(QStringLiteral("1")).amount(444).insert();
    yr().execute(QStringLiteral("Update File2 set File1Id = NULL where File2Id = 78"));
    ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), 0};
    books.yearStart = st().gdtFrDate;
    books.yearEnd = st().gdtToDate;
    auto partyIn = [&](const QDate& d, long long costId) {
        ActBal::Books b = books;
        b.costId = costId;
        for (const ActBal::AccountBalance& a : ActBal::Balances(yr(), d, ActBal::Upto::Through, b))
            if (a.actId == kParty)
                return a.balance;
        return 0.0;
    };
    for (const QDate& d : {QDate(2026, 9, 29), QDate(2026, 9, 30)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(partyIn(d, 0), 950);
        EXPECT_DOUBLE_EQ(partyIn(d, 1) + partyIn(d, 2) + partyIn(d, 3), 950);
        EXPECT_DOUBLE_EQ(ActBal::Balance(yr(), kParty, d, ActBal::Upto::Through, books), 950);
    }
}

// A voucher of another year of the company and one without a date count in
// no balance either, on both sides of the year's middle and for a cost
// centre, as the one-account balance has it.
TEST_P(ActBalTest, AVoucherOfAnotherYearOrWithoutADateCountsNowhere)
{
    voucher(78, QDate(2026, 5, 1), 1, kParty, "1", 4000, kSales);
    voucher(79, QDate(2026, 5, 2), 1, kCash, "2", 60, kParty);
    yr().execute(QStringLiteral("Update File1 set OldId = OldId + 1 where File1Id = 78"));
    yr().execute(QStringLiteral("Update File1 set DocDate = NULL where File1Id = 79"));
    for (const QDate& d : {QDate(2026, 9, 29), QDate(2026, 9, 30), QDate(2027, 3, 31)})
        for (long long costId : {0, 1}) {
            SCOPED_TRACE((d.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(costId)).toStdString());
            ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), costId};
            books.yearStart = st().gdtFrDate;
            books.yearEnd = st().gdtToDate;
            QHash<long long, double> got;
            for (const ActBal::AccountBalance& b : ActBal::Balances(yr(), d, ActBal::Upto::Through, books))
                got.insert(b.actId, b.balance);
            const double party = d.month() == 9 ? 950 : 1025.25;
            EXPECT_DOUBLE_EQ(got.value(kParty), costId == 0 ? party : party + 500);
            EXPECT_DOUBLE_EQ(got.value(kSales), d.month() == 9 ? -500 : -575.25);
            for (long long actId : {kParty, kSales, kCash})
                EXPECT_DOUBLE_EQ(got.value(actId),
                                 qRound64(ActBal::Balance(yr(), actId, d, ActBal::Upto::Through, books) * 100) / 100.0)
                    << actId;
        }
}

// Late in the year every line is summed in the order of the account index
// and the vouchers left out are taken back: those not chosen from the date
// index, those without a header by a look-up of the distinct voucher ids;
// no voucher's header is looked up to test it.
TEST_P(ActBalTest, ALateListReadsByTheYearsIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), 0};
    books.yearStart = st().gdtFrDate;
    books.yearEnd = st().gdtToDate;
    const ActBal::BalancesRead read = ActBal::BalancesReadText(books.yearEnd, ActBal::Upto::Through, books, false);
    QStringList plan;
    QSqlQuery q = yr().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + read.sql, read.params);
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    for (const char* step :
         {"SCAN l USING COVERING INDEX File2_ActBal", "SCAN h USING COVERING INDEX File1_ActBalDate",
          "SEARCH l USING COVERING INDEX File2_ActBalDoc (File1Id=?)", "SCAN File2 USING COVERING INDEX File2_File1Id",
          "USING ROWID SEARCH ON TABLE File1 FOR IN-OPERATOR"})
        EXPECT_TRUE(plan.contains(QLatin1String(step))) << step << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("CORRELATED"))) << text.toStdString();
}

// On the server the late list runs in one process and sums every part as
// its account-ordered index gives the rows, hashing no group and no join; the
// vouchers without a header are found by the headers' keys alone, no header
// read again to test it.
TEST_P(ActBalTest, ALateListOnTheServerReadsInAccountOrder)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), 0, st().gdtFrDate, st().gdtToDate};
    const ActBal::BalancesRead read = ActBal::BalancesReadText(books.yearEnd, ActBal::Upto::Through, books, true);
    ASSERT_TRUE(read.byAccountIndexes);
    const ActBal::BalancesServerRead onServer(yr(), read);
    const QString plan = PlanOf(yr(), read.sql, read.params);
    for (const char* whole : {"Hash", "Gather"})
        EXPECT_FALSE(plan.contains(whole)) << whole << "\n" << plan.toStdString();
    // The anti-join's steps: the lines below it, indented deeper.
    const QStringList steps = plan.split(QLatin1Char('\n'));
    const auto indent = [](const QString& step) { return step.size() - step.trimmed().size(); };
    QStringList antiJoin;
    for (qsizetype i = 0; i < steps.size() && antiJoin.isEmpty(); ++i) {
        if (!steps[i].contains(QLatin1String("Anti Join")))
            continue;
        antiJoin << steps[i];
        for (qsizetype j = i + 1; j < steps.size() && indent(steps[j]) > indent(steps[i]); ++j)
            antiJoin << steps[j];
    }
    const QString anti = antiJoin.join(QLatin1Char('\n'));
    EXPECT_TRUE(anti.contains(QLatin1String(" on file1 k"))) << plan.toStdString();
    EXPECT_FALSE(anti.contains(QLatin1String("sttsid"))) << plan.toStdString();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString(),
              QStringLiteral("0"));
    // An early list joins the chosen vouchers' lines: its groups may hash.
    const ActBal::BalancesRead early =
        ActBal::BalancesReadText(books.yearStart.addDays(10), ActBal::Upto::Through, books, true);
    EXPECT_FALSE(early.byAccountIndexes);
}

TEST_P(ActBalTest, PeriodTotalsOfASide)
{
    const QDate fr = st().gdtFrDate;
    const QDate to = st().gdtToDate;
    auto orCr = [&](const char* side, const QDate& from, const QDate& till, int mode, long long costId) {
        return LibActBal02::LXActOrCr(kParty, from, till, QString::fromLatin1(side), yr(), mst(), st().gintNewId,
                                      st().gintOldId, QStringLiteral("1"), mode, costId, fr);
    };
    // From the year's first day the opening's own side counts.
    EXPECT_DOUBLE_EQ(orCr("DR", fr, to, 1, 0), 1000 + 500 + 75.25);
    EXPECT_DOUBLE_EQ(orCr(" cr", fr, to, 1, 0), 300 + 200 + 50);
    EXPECT_DOUBLE_EQ(orCr("DR", QDate(2026, 5, 1), to, 1, 0), 575.25);
    EXPECT_DOUBLE_EQ(orCr("CR", QDate(2026, 5, 1), to, 1, 0), 250);
    // Mode 2: the month of the from date; the to date is not read.
    EXPECT_DOUBLE_EQ(orCr("CR", QDate(2026, 6, 1), QDate(2026, 4, 2), 2, 0), 250);
    EXPECT_DOUBLE_EQ(orCr("DR", QDate(2026, 6, 1), QDate(2026, 4, 2), 2, 0), 0);
    EXPECT_DOUBLE_EQ(orCr("DR", fr, fr, 2, 0), 1000);
    EXPECT_DOUBLE_EQ(orCr("CR", fr, to, 1, 2), 300 + 200);
    EXPECT_DOUBLE_EQ(LibActBal02::LXActDrCr(kParty, fr, to, QStringLiteral("DR"), yr(), mst(), st().gintNewId,
                                            st().gintOldId, QStringLiteral("1"), 1),
                     575.25);
    EXPECT_DOUBLE_EQ(LibActBal02::LXActDrCr(kParty, fr, to, QStringLiteral("CR"), yr(), mst(), st().gintNewId,
                                            st().gintOldId, QStringLiteral("1"), 0),
                     250);
}

// The four figures of a period in one list agree with the balance before
// the period, the period's totals of each side and the balance at its end;
// a line whose header is gone and a row of another status count nowhere.
TEST_P(ActBalTest, PeriodBalancesOfEveryAccountInOneList)
{
    TestVoucherLine(st()).id(77).file1Id(77).actId(kParty).effect(QStringLiteral("1")).amount(333).insert();
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        long long costId;
        ActBal::PeriodBalance party;  // worked out by hand
    };
    const Case cases[] = {
        {"the whole year", QDate(2026, 4, 1), QDate(2027, 3, 31), 0, {kParty, 700, 575.25, 250, 1025.25}},
        {"from June", QDate(2026, 6, 1), QDate(2026, 12, 31), 0, {kParty, 1200, 0, 250, 950}},
        {"one day", QDate(2026, 6, 15), QDate(2026, 6, 15), 0, {kParty, 1200, 0, 250, 950}},
        {"cost centre 2", QDate(2026, 6, 1), QDate(2027, 3, 31), 2, {kParty, -300, 0, 200, -500}},
        {"the start after the end", QDate(2027, 1, 1), QDate(2026, 6, 14), 0, {kParty, 950, 0, 0, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"),
                            c.costId,       st().gdtFrDate, st().gdtToDate};
        ActBal::Books noOpening = books;
        noOpening.yearStart = QDate();
        const QList<ActBal::PeriodBalance> list = ActBal::PeriodBalances(yr(), c.from, c.to, books);
        bool party = false;
        for (const ActBal::PeriodBalance& b : list) {
            const auto r2 = [](double v) { return qRound64(v * 100) / 100.0; };
            EXPECT_DOUBLE_EQ(b.opening, r2(ActBal::Balance(yr(), b.actId, c.from, ActBal::Upto::Before, books)));
            EXPECT_DOUBLE_EQ(b.closing, r2(ActBal::Balance(yr(), b.actId, c.to, ActBal::Upto::Through, books)));
            ActBal::PeriodAsk ask{ActBal::Side::Debit, ActBal::Period::Range, c.from, c.to, QDate()};
            EXPECT_DOUBLE_EQ(b.debit, r2(ActBal::PeriodTotal(yr(), b.actId, ask, noOpening)));
            ask.side = ActBal::Side::Credit;
            EXPECT_DOUBLE_EQ(b.credit, r2(ActBal::PeriodTotal(yr(), b.actId, ask, noOpening)));
            if (b.actId != kParty)
                continue;
            party = true;
            EXPECT_DOUBLE_EQ(b.opening, c.party.opening);
            EXPECT_DOUBLE_EQ(b.debit, c.party.debit);
            EXPECT_DOUBLE_EQ(b.credit, c.party.credit);
            EXPECT_DOUBLE_EQ(b.closing, c.party.closing);
        }
        EXPECT_TRUE(party);
        // The rounded opening row lists too.
        EXPECT_TRUE(std::any_of(list.cbegin(), list.cend(),
                                [](const ActBal::PeriodBalance& b) {
                                    return b.actId == kRound && b.opening == 1234.57 && b.closing == 1234.57;
                                }) ||
                    c.costId == 2);
    }
}

// On the server a period's list that leaves out much of the year reads the
// lines twice, summed and joined to their headers, never a third time for
// their distinct vouchers: in a parallel plan each worker hashed those for
// itself, every line of the year. One that leaves out little joins no line
// to its header: it takes back the few left out as the year-end list does,
// in one process, hashing nothing.
TEST_P(ActBalTest, APeriodsListOnTheServerJoinsTheLinesToTheirHeaders)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), 0, st().gdtFrDate, st().gdtToDate};
    for (const QDate& from : {QDate(2026, 10, 1), QDate(2026, 7, 1)}) {
        const ActBal::BalancesRead read = ActBal::PeriodBalancesReadText(from, st().gdtToDate, books, true);
        EXPECT_FALSE(read.byAccountIndexes);
        const QString plan = PlanOf(yr(), read.sql, read.params);
        EXPECT_EQ(plan.count(QRegularExpression(" on file2\\b")), 2) << plan.toStdString();
        EXPECT_FALSE(plan.contains("Unique")) << plan.toStdString();
    }
    for (const QDate& from : {st().gdtFrDate, QDate(2026, 5, 1)}) {
        const ActBal::BalancesRead read = ActBal::PeriodBalancesReadText(from, st().gdtToDate, books, true);
        ASSERT_TRUE(read.byAccountIndexes);
        const ActBal::BalancesServerRead onServer(yr(), read);
        const QString plan = PlanOf(yr(), read.sql, read.params);
        for (const char* whole : {"Hash", "Gather", "Left Join"})
            EXPECT_FALSE(plan.contains(whole)) << whole << "\n" << plan.toStdString();
        EXPECT_TRUE(plan.contains("Anti Join")) << plan.toStdString();
    }
}

TEST_P(ActBalTest, AFailingReadIsThrownOrShown)
{
    yr().execRaw(QStringLiteral("DROP TABLE OpBal"));
    // The balance leaves the telling to its caller.
    EXPECT_THROW(bal(kParty, QDate(2027, 3, 31), "CL", 0), DbError);
    EXPECT_TRUE(rec.boxes.empty());
    // The period total shows its box and gives 0.
    EXPECT_DOUBLE_EQ(LibActBal02::LXActOrCr(kParty, st().gdtFrDate, st().gdtToDate, QStringLiteral("DR"), yr(), mst(),
                                            st().gintNewId, st().gintOldId, QStringLiteral("1"), 1, 0, st().gdtFrDate),
                     0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("LXActOrCr "))) << rec.boxes[0].text.toStdString();
}

INSTANTIATE_BOTH_BACKENDS(ActBalTest);

}  // namespace
