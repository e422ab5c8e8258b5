// The ledger builder: the rows of a run over a small year worked out by hand,
// the opening from the balance engine, groups of lines, cost centres, runs
// that replace each other and runs of two workstations.
#include "accounts/LedgerBook.h"
#include "accounts/LedgerReport.h"
#include "accounts/LedgerYear.h"
#include "support/FedReportCheck.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"
#include "core/ActBal.h"
#include "core/LibActBal02.h"
#include "core/LibFun01.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

class LedgerBookTest : public LedgerYearTest {
protected:
    static QStringList shown(const QList<LedgerBook::Row>& rows) { return shownRows(rows); }

    QList<LedgerBook::Row> build(long long actId, const QDate& from, const QDate& to, long long costId = 0,
                                 long long* runId = nullptr)
    {
        LedgerBook::Ask ask{actId, from, to, costId};
        const long long id = LedgerBook::ProsLedg(st(), ask, runId ? *runId : 0);
        if (runId)
            *runId = id;
        return LedgerBook::ReadRun(datWk(), id);
    }

    ActBal::Books yearBooks()
    {
        ActBal::Books books;
        books.newId = st().gintNewId;
        books.oldId = st().gintOldId;
        books.sttsId = QStringLiteral("1");
        return books;
    }

    // Every field of the rows, the report numbers' nulls told apart.
    static QStringList everyField(const QList<LedgerBook::Row>& rows)
    {
        const auto number = [](const QVariant& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); };
        QStringList out = shownRows(rows);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const LedgerBook::Row& r = rows.at(i);
            out[i] += QStringLiteral("|%1|%2|%3|%4|%5")
                          .arg(r.PageNo)
                          .arg(r.DocId)
                          .arg(r.MdlId)
                          .arg(number(r.DocPref), number(r.DocNoRpt));
        }
        return out;
    }

    // The server's plan of a read, by indexes wherever it can be (under the
    // caller's read, which takes the setting back).
    QString serverPlan(const QString& sql, const QVariantList& params)
    {
        yr().execRaw(QStringLiteral("SET LOCAL enable_seqscan = off"));
        QStringList lines;
        QSqlQuery q = yr().exec("EXPLAIN (VERBOSE) " + WithValuesInText(sql, params));
        while (q.next())
            lines << q.value(0).toString();
        return lines.join(QLatin1Char('\n'));
    }
};

TEST_P(LedgerBookTest, PartyLedgerOfTheYear)
{
    EXPECT_EQ(shown(build(kRama, yearStart(), yearEnd())),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||700|0|0|0",
                  "05/04|R1|RCPT| |Cash Account|0|Receipt of April|123456|STATE BANK|0|600|100|1",
                  // The journal names RAMA twice: the group moves the balance by
                  // RAMA's own 250.00 credit, not by the header's debit.
                  "20/04|J2|JV| |(As per following detail)|0||||0|250|-150|2",
                  "||| |RENT|-100|first part|||0|0|0|2",
                  "|||1|RENT|-150|second part|||0|0|0|2",
                  "01/05|P3|PMNT| |Cash Account|0||||300|0|150|3",
                  // A header without lines counts in the balance, so it shows.
                  "10/05|J6|JV| ||0|Interest|||50|0|200|6",
              }));
    EXPECT_DOUBLE_EQ(LibActBal02::LXActBal(kRama, yearEnd(), QStringLiteral("CL"), yr(), mst(), st().gintNewId,
                                           st().gintOldId, QStringLiteral("1"), 0),
                     200);
}

// The opening row's prefix is stored empty, not Null, and its number 0.
TEST_P(LedgerBookTest, TheOpeningRowHasAnEmptyPrefix)
{
    long long run = 0;
    const QList<LedgerBook::Row> rows = build(kRama, yearStart(), yearEnd(), 0, &run);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_FALSE(rows.first().DocPref.isNull());
    EXPECT_EQ(rows.first().DocPref.toString(), QString());
    EXPECT_FALSE(rows.first().DocNoRpt.isNull());
    EXPECT_EQ(rows.first().DocNoRpt.toInt(), 0);
    EXPECT_EQ(datWk()
                  .value(QStringLiteral("Select count(*) from ActLedg where ActLedgId = ? and DocIND = '0' and "
                                        "DocPref = ''"),
                         {run})
                  .toInt(),
              1);
}

TEST_P(LedgerBookTest, CashLedgerTellsAReceiptLineByLine)
{
    EXPECT_EQ(shown(build(kCash, yearStart(), yearEnd())),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||0|0|0|0",
                  "05/04|R1|RCPT| |(As per following detail)|0|Receipt of April|||1000|0|1000|1",
                  "||| |RAMA MEDICALS|600||123456|STATE BANK|0|0|0|1",
                  "|||1|SITA STORES|400||||0|0|0|1",
                  "01/05|P3|PMNT| |RAMA MEDICALS|0||||0|300|700|3",
              }));
}

TEST_P(LedgerBookTest, PeriodAndCostCentreChooseVouchersAndOpening)
{
    const QList<LedgerBook::Row> april = build(kRama, QDate(2026, 4, 15), QDate(2026, 4, 30));
    ASSERT_EQ(april.size(), 4);
    EXPECT_EQ(shown(april).first(), "15/04|||0|Opening Balance|0||||100|0|0|0");
    EXPECT_EQ(april.at(1).BalAmt, -150);

    // Cost centre 1: its opening row and its vouchers; the journal of cost
    // centre 2 is left out.
    EXPECT_EQ(shown(build(kRama, yearStart(), yearEnd(), 1)),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||1000|0|0|0",
                  "05/04|R1|RCPT| |Cash Account|0|Receipt of April|123456|STATE BANK|0|600|400|1",
                  "01/05|P3|PMNT| |Cash Account|0||||300|0|700|3",
                  "10/05|J6|JV| ||0|Interest|||50|0|750|6",
              }));
    // A credit opening stands in the credit column; a day without vouchers
    // gives the opening row alone.
    EXPECT_EQ(shown(build(kRama, QDate(2026, 6, 1), QDate(2026, 6, 1), 2)),
              QStringList{"01/06|||0|Opening Balance|0||||0|550|0|0"});
}

// A run is read and deleted by its id through the index on its id and row
// number, the only one of the table: an older work database's index on the
// id alone goes when it is brought up to date, and its run reads the same.
TEST_P(LedgerBookTest, ARunGoesByItsRowsIndexAndAnOlderIdIndexGoes)
{
    const long long run = LedgerBook::ProsLedg(st(), {kCash, yearStart(), yearEnd(), 0}, 0);
    const QStringList before = shown(LedgerBook::ReadRun(datWk(), run));
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(datWk().indexExists(QStringLiteral("ActLedg"), QStringLiteral("RunRow")));
    EXPECT_FALSE(datWk().indexExists(QStringLiteral("ActLedg"), QStringLiteral("ActLedgId")));
    datWk().execRaw(QStringLiteral("CREATE INDEX ActLedg_ActLedgId ON ActLedg (ActLedgId)"), QStringLiteral("Index"));
    ASSERT_TRUE(datWk().indexExists(QStringLiteral("ActLedg"), QStringLiteral("ActLedgId")));
    Schema::update(datWk(), Schema::definition(QStringLiteral("datawork")), Schema::Context(),
                   Schema::Mode::MissingOnly);
    EXPECT_FALSE(datWk().indexExists(QStringLiteral("ActLedg"), QStringLiteral("ActLedgId")));
    EXPECT_TRUE(datWk().indexExists(QStringLiteral("ActLedg"), QStringLiteral("RunRow")));
    EXPECT_EQ(shown(LedgerBook::ReadRun(datWk(), run)), before);

    const QString read =
        QStringLiteral("Select RowNo from ActLedg where ActLedgId = %1 order by ActLedgId, RowNo").arg(run);
    const QString remove = QStringLiteral("Delete from ActLedg where ActLedgId = %1").arg(run);
    for (const QString& sql : {read, remove}) {
        QStringList lines;
        Transaction t(datWk());
        if (datWk().isServer())
            datWk().execRaw(QStringLiteral("SET LOCAL enable_seqscan = off"));
        QSqlQuery q = datWk().exec(
            (datWk().isServer() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql);
        while (q.next())
            lines << q.value(datWk().isServer() ? 0 : 3).toString();
        const QString plan = lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(plan.contains(QLatin1String("ActLedg_RunRow"), Qt::CaseInsensitive)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("Sort"))) << plan.toStdString();
    }
    LedgerBook::DeleteRun(datWk(), run);
    EXPECT_TRUE(LedgerBook::ReadRun(datWk(), run).isEmpty());
}

// A run is read back in the order it was written, down its index, whatever
// the order of its rows in the table: the first rows of this one were
// rewritten after the rest (so they lie after them), and the table's
// statistics were taken while it held none of them. Whole and in parts,
// every row comes once, with its running balance.
TEST_P(LedgerBookTest, ARunComesBackInItsOrderWhereverItsRowsLie)
{
    datWk().execRaw(QStringLiteral("ANALYZE ActLedg"), QStringLiteral("Statistics"));
    QList<LedgerBook::Row> written;
    double balance = 0;
    for (int i = 0; i < 600; ++i) {
        LedgerBook::Row r;
        r.DocDate = yearStart().addDays(i % 365);
        r.DocNo = QStringLiteral("D%1").arg(i);
        r.DocIND = QStringLiteral(" ");
        r.Particulars = QStringLiteral("Party %1").arg(i % 7);
        r.DrAmt = i % 3 == 0 ? 0 : i + 0.25;
        r.CrAmt = i % 3 == 0 ? i + 0.5 : 0;
        balance += r.DrAmt - r.CrAmt;
        r.BalAmt = balance;
        r.TrnId = 1000 + i;
        written << r;
    }
    const long long run = LedgerBook::WriteRun(datWk(), 0, written);
    const long long firstRowNo =
        datWk().value(QStringLiteral("Select min(RowNo) from ActLedg where ActLedgId = ?"), {run}).toLongLong();
    datWk().execute(QStringLiteral("Update ActLedg set Narration = 'moved' where ActLedgId = ? and RowNo < ?"),
                    {run, firstRowNo + 200});
    if (datWk().isServer()) {
        const QString firstLies = QStringLiteral(
            "Select count(*) from ActLedg a, ActLedg b where a.ActLedgId = ? and b.ActLedgId = ? and a.RowNo = ? and "
            "b.RowNo = ? and a.ctid > b.ctid");
        ASSERT_EQ(datWk().value(firstLies, {run, run, firstRowNo, firstRowNo + 599}).toInt(), 1);
        // A plan that reads the table in its own order, unless the read asks for the run's.
        datWk().execRaw(QStringLiteral("SET enable_indexscan = off"));
    }

    const auto check = [&](const QList<LedgerBook::Row>& rows) {
        ASSERT_EQ(rows.size(), written.size());
        double running = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).RowNo, firstRowNo + i);
            EXPECT_EQ(rows.at(i).DocNo, written.at(i).DocNo);
            EXPECT_EQ(rows.at(i).TrnId, written.at(i).TrnId);
            running += rows.at(i).DrAmt - rows.at(i).CrAmt;
            EXPECT_DOUBLE_EQ(rows.at(i).BalAmt, running) << i;
        }
    };
    check(LedgerBook::ReadRun(datWk(), run));
    QList<LedgerBook::Row> parts;
    for (long long after = 0;;) {
        const QList<LedgerBook::Row> part = LedgerBook::ReadRunPart(datWk(), run, after, 250);
        if (part.isEmpty())
            break;
        parts += part;
        after = part.constLast().RowNo;
    }
    check(parts);

    if (datWk().isServer()) {
        datWk().execRaw(QStringLiteral("RESET enable_indexscan"));
        // Under the run's read, the server walks the index and sorts nothing.
        const LongRead byIndex(datWk(), LongRead::Workers::None, LongRead::Joins::ByIndex, LongRead::Lookups::AsPlanned,
                               LongRead::Groups::AsPlanned, LongRead::Order::ByIndex);
        for (const QString& sql :
             {QStringLiteral("Select * from ActLedg where ActLedgId = %1 order by ActLedgId, RowNo").arg(run),
              QStringLiteral("Select * from ActLedg where ActLedgId = %1 and RowNo > 5 order by ActLedgId, RowNo "
                             "limit 250")
                  .arg(run)}) {
            QStringList lines;
            QSqlQuery q = datWk().exec(QStringLiteral("EXPLAIN ") + sql);
            while (q.next())
                lines << q.value(0).toString();
            const QString plan = lines.join(QLatin1Char('\n'));
            EXPECT_TRUE(plan.contains(QLatin1String("Index Scan using actledg_runrow"))) << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("Sort"))) << plan.toStdString();
            EXPECT_FALSE(plan.contains(QLatin1String("Bitmap"))) << plan.toStdString();
        }
    }
    LedgerBook::DeleteRun(datWk(), run);
}

// On the server the runs' table is kept out of the log (a run is rebuilt at
// will); an older work database's logged table becomes so when it is brought
// up to date, its runs read as before.
TEST_P(LedgerBookTest, TheServersRunsTableIsUnloggedAndAnOlderOneBecomesSo)
{
    if (!datWk().isServer())
        GTEST_SKIP() << "the embedded file keeps no log of the kind";
    const auto persistence = [&] {
        return datWk()
            .value(QStringLiteral("select relpersistence from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                  "where n.nspname = current_schema() and c.relname = 'actledg'"))
            .toString();
    };
    EXPECT_EQ(persistence(), QStringLiteral("u"));
    const long long run = LedgerBook::ProsLedg(st(), {kCash, yearStart(), yearEnd(), 0}, 0);
    const QStringList before = shown(LedgerBook::ReadRun(datWk(), run));
    ASSERT_FALSE(before.isEmpty());
    datWk().execRaw(QStringLiteral("ALTER TABLE ActLedg SET LOGGED"), QStringLiteral("Logged"));
    ASSERT_EQ(persistence(), QStringLiteral("p"));
    Schema::update(datWk(), Schema::definition(QStringLiteral("datawork")), Schema::Context(),
                   Schema::Mode::MissingOnly);
    EXPECT_EQ(persistence(), QStringLiteral("u"));
    EXPECT_EQ(shown(LedgerBook::ReadRun(datWk(), run)), before);
    LedgerBook::DeleteRun(datWk(), run);
}

TEST_P(LedgerBookTest, ARunReplacesTheWindowsLastAndLeavesOthersAlone)
{
    long long mine = 0;
    build(kRama, yearStart(), yearEnd(), 0, &mine);
    const long long first = mine;
    // Another workstation's run in between.
    long long theirs = 0;
    build(kCash, yearStart(), yearEnd(), 0, &theirs);
    build(kRama, yearStart(), yearEnd(), 0, &mine);
    EXPECT_NE(mine, first);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg where ActLedgId = ?"), {first}).toInt(), 0);
    EXPECT_EQ(LedgerBook::ReadRun(datWk(), theirs).size(), 5);
    EXPECT_EQ(LedgerBook::ReadRun(datWk(), mine).size(), 7);
    // Row numbers keep the order of writing across the table.
    EXPECT_GT(
        datWk().value(QStringLiteral("Select min(RowNo) from ActLedg where ActLedgId = ?"), {mine}).toLongLong(),
        datWk().value(QStringLiteral("Select max(RowNo) from ActLedg where ActLedgId = ?"), {theirs}).toLongLong());
    LedgerBook::DeleteRun(datWk(), mine);
    EXPECT_TRUE(LedgerBook::ReadRun(datWk(), mine).isEmpty());
    EXPECT_EQ(LedgerBook::ReadRun(datWk(), theirs).size(), 5);
}

// Every column of a row read back, Null told from empty, the row number left
// out (it only orders the run).
QStringList everyColumn(const QList<LedgerBook::Row>& rows)
{
    const auto v = [](const QVariant& x) { return x.isNull() ? QStringLiteral("<null>") : x.toString(); };
    QStringList out;
    for (const LedgerBook::Row& r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15|%16|%17|%18|%19")
                   .arg(r.PageNo)
                   .arg(r.DocDate.toString(Qt::ISODate), r.DocNo, r.DocType, r.DocIND, r.Particulars)
                   .arg(r.InnerCol, 0, 'g', 17)
                   .arg(r.Narration, r.ChNo, r.ChBank)
                   .arg(r.DrAmt, 0, 'g', 17)
                   .arg(r.CrAmt, 0, 'g', 17)
                   .arg(r.BalAmt, 0, 'g', 17)
                   .arg(r.TrnId)
                   .arg(r.DocId)
                   .arg(r.MdlId)
                   .arg(v(r.DocPref), v(r.DocNoRpt));
    return out;
}

// The accounts' ledgers as a set makes them, the first count of them
// checked against each account's own build.
QList<QList<LedgerBook::Row>> ledgersAsBuilt(AppState& st, const QList<long long>& accounts, qsizetype count,
                                             const LedgerBook::Ask& ask)
{
    const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(st, accounts, ask);
    for (qsizetype i = 0; i < count; ++i) {
        SCOPED_TRACE(accounts.at(i));
        LedgerBook::Ask single = ask;
        single.actId = accounts.at(i);
        EXPECT_EQ(everyColumn(ledgers.at(i)), everyColumn(LedgerBook::Build(st, single)));
    }
    return ledgers;
}

// Which of each row's texts are Null (written as Null, not as an empty
// text): "n" for a Null one, "." for any other.
QStringList nullTexts(const QList<LedgerBook::Row>& rows)
{
    QStringList out;
    for (const LedgerBook::Row& r : rows) {
        QString flags;
        for (const QString* t : {&r.DocNo, &r.DocType, &r.DocIND, &r.Particulars, &r.Narration, &r.ChNo, &r.ChBank})
            flags += t->isNull() ? u'n' : u'.';
        out << flags;
    }
    return out;
}

// The ledgers of several accounts built at once are, run by run, the runs
// each account's own build writes: same rows, same columns, same order.
TEST_P(LedgerBookTest, LedgersOfSeveralAccountsAreEachAccountsOwnRun)
{
    constexpr long long kNoPostings = 9999;
    const QList<long long> accounts{kRama, kCash, kNoPostings, kSita, kRent, kBank};
    struct Case {
        QDate from, to;
        long long costId;
        LedgerBook::Book book;
    };
    const QList<Case> cases{
        {yearStart(), yearEnd(), 0, LedgerBook::Book::Ledger},
        {QDate(2026, 4, 15), QDate(2026, 5, 1), 0, LedgerBook::Book::Ledger},
        {yearStart(), yearEnd(), 1, LedgerBook::Book::Ledger},
        {QDate(2026, 6, 1), yearEnd(), 2, LedgerBook::Book::Bank},
    };
    long long last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(c.costId)).toStdString());
        const LedgerBook::Ask ask{0, c.from, c.to, c.costId, c.book};
        const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(st(), accounts, ask);
        const QList<long long> runs = LedgerBook::WriteRuns(datWk(), last, ledgers);
        ASSERT_EQ(runs.size(), accounts.size());
        EXPECT_EQ(runs.constLast() - runs.constFirst(), accounts.size() - 1);
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            SCOPED_TRACE(accounts.at(i));
            LedgerBook::Ask single = ask;
            single.actId = accounts.at(i);
            QList<LedgerBook::Row> built;
            const long long own = LedgerBook::ProsLedg(st(), single, 0, {}, &built);
            const QList<LedgerBook::Row> ownRows = LedgerBook::ReadRun(datWk(), own);
            ASSERT_FALSE(ownRows.isEmpty());
            EXPECT_EQ(everyColumn(LedgerBook::ReadRun(datWk(), runs.at(i))), everyColumn(ownRows));
            // The rows in hand are the rows written.
            EXPECT_EQ(shown(ledgers.at(i)), shown(ownRows));
            EXPECT_EQ(shown(built), shown(ownRows));
            LedgerBook::DeleteRun(datWk(), own);
        }
        // Earlier runs go in one statement; the last stays.
        LedgerBook::DeleteRuns(datWk(), runs.constFirst(), runs.at(runs.size() - 2));
        EXPECT_EQ(datWk().value(QStringLiteral("Select count(distinct ActLedgId) from ActLedg")).toInt(), 1);
        last = runs.constLast();
    }
    // The ledger with postings moves as worked out by hand.
    EXPECT_EQ(shown(LedgerBook::Ledgers(st(), {kRama}, {0, yearStart(), yearEnd(), 0}).constFirst()).constLast(),
              "10/05|J6|JV| ||0|Interest|||50|0|200|6");
}

// A list of accounts too long to bind is read in one pass over the period's
// vouchers: each ledger is still the one the account's own build makes, in
// the order of the list, and an account without postings has its opening
// row alone. A voucher entered late (a higher id, an earlier date) whose
// line names its own header's account comes in date order.
TEST_P(LedgerBookTest, ALongListOfAccountsGivesEachAccountsOwnLedger)
{
    header(9, 69, QStringLiteral("J"), 9, QDate(2026, 4, 10), 2, kSita, "2", 75, QStringLiteral("Late entry"));
    line(10, 9, kSita, "1", 25, QStringLiteral("own account"));
    line(11, 9, kRama, "1", 50);
    constexpr long long kNoPostings = 100000;
    QList<long long> accounts{kRent, kRama, kCash, kNoPostings, kSita, kBank};
    for (long long id = kNoPostings + 1; id <= kNoPostings + 600; ++id)
        accounts << id;
    const QList<LedgerBook::Ask> asks{
        {0, yearStart(), yearEnd(), 0, LedgerBook::Book::Ledger},
        {0, QDate(2026, 4, 15), QDate(2026, 5, 1), 0, LedgerBook::Book::Ledger},
        {0, yearStart(), yearEnd(), 2, LedgerBook::Book::Ledger},
        {0, QDate(2026, 4, 6), yearEnd(), 0, LedgerBook::Book::Bank},
    };
    for (const LedgerBook::Ask& ask : asks) {
        SCOPED_TRACE((ask.from.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(ask.costId)).toStdString());
        const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(st(), accounts, ask);
        ASSERT_EQ(ledgers.size(), accounts.size());
        for (qsizetype i : {0, 1, 2, 3, 4, 5, 6, 605}) {
            SCOPED_TRACE(accounts.at(i));
            LedgerBook::Ask single = ask;
            single.actId = accounts.at(i);
            EXPECT_EQ(everyColumn(ledgers.at(i)), everyColumn(LedgerBook::Build(st(), single)));
        }
        EXPECT_EQ(ledgers.at(3).size(), 1);
    }
    // SITA's late journal sits between the April receipt and the rest.
    EXPECT_EQ(shown(LedgerBook::Ledgers(st(), accounts, {0, yearStart(), yearEnd(), 0}).at(4)),
              (QStringList{"01/04|||0|Opening Balance|0||||0|0|0|0",
                           "05/04|R1|RCPT| |Cash Account|0|Receipt of April|||0|400|-400|1",
                           "10/04|J9|JV| |(As per following detail)|0|Late entry|||0|50|-450|9",
                           "||| |SITA STORES|-25|own account|||0|0|0|9", "|||1|RAMA MEDICALS|-50||||0|0|0|9"}));
}

// The first account's ledger is made from its own postings before any other
// account's are read: it is the ledger the whole run gives first (once
// every account's postings are in hand) and the account's own build, for a
// long list and a short one, over the year, a period, a cost centre and the
// bank book. Read early, the others' postings are read when the second
// account's rows are first asked for, so a voucher saved after the first
// ledger shows; read all at once, they are read when the set is made.
TEST_P(LedgerBookTest, TheFirstAccountsLedgerIsTheWholeRunsFirst)
{
    header(9, 69, QStringLiteral("J"), 9, QDate(2026, 4, 10), 2, kCash, "2", 75, QStringLiteral("Late entry"));
    line(10, 9, kCash, "1", 25, QStringLiteral("own account"));
    line(11, 9, kRama, "1", 50);
    QList<long long> longList{kCash, kRama, kSita, kRent, kBank};
    for (long long id = 100001; id <= 100600; ++id)
        longList << id;
    const QList<QList<long long>> lists{longList, {kRama, kCash, kSita}, {kSita}};
    const QList<LedgerBook::Ask> asks{
        {0, yearStart(), yearEnd(), 0, LedgerBook::Book::Ledger},
        {0, QDate(2026, 4, 15), QDate(2026, 5, 1), 0, LedgerBook::Book::Ledger},
        {0, yearStart(), yearEnd(), 2, LedgerBook::Book::Ledger},
        {0, QDate(2026, 4, 6), yearEnd(), 0, LedgerBook::Book::Bank},
    };
    for (const QList<long long>& list : lists)
        for (const LedgerBook::Ask& ask : asks) {
            SCOPED_TRACE((QString::number(list.size()) + QLatin1Char(' ') + ask.from.toString(Qt::ISODate) +
                          QLatin1Char(' ') + QString::number(ask.costId))
                             .toStdString());
            LedgerBook::LedgerSet firstOnly(st(), list, ask);
            QList<LedgerBook::Row> first;
            firstOnly.rows(0, first);
            LedgerBook::LedgerSet whole(st(), list, ask, LedgerBook::Reads::AllAtOnce);
            QList<LedgerBook::Row> rows;
            whole.rows(0, rows);
            EXPECT_EQ(everyColumn(first), everyColumn(rows));
            LedgerBook::Ask single = ask;
            single.actId = list.constFirst();
            EXPECT_EQ(everyColumn(first), everyColumn(LedgerBook::Build(st(), single)));
            // Asked again after the others, the same rows.
            if (list.size() > 1) {
                firstOnly.rows(1, rows);
                firstOnly.rows(0, rows);
                EXPECT_EQ(everyColumn(rows), everyColumn(first));
            }
        }
    LedgerBook::LedgerSet set(st(), longList, asks.constFirst());
    QList<LedgerBook::Row> cash;
    set.rows(0, cash);
    header(12, 69, QStringLiteral("J"), 12, QDate(2026, 6, 1), 1, kRama, "1", 20, QStringLiteral("Saved after"));
    line(13, 12, kRent, "2", 20);
    QList<LedgerBook::Row> rama;
    set.rows(1, rama);
    EXPECT_EQ(everyColumn(rama), everyColumn(LedgerBook::Build(st(), {kRama, yearStart(), yearEnd(), 0})));
    EXPECT_EQ(shown(rama).constLast(), "01/06|J12|JV| |RENT|0|Saved after|||20|0|270|12");
    // Read all at once, the set has its postings from before.
    LedgerBook::LedgerSet atOnce(st(), longList, asks.constFirst(), LedgerBook::Reads::AllAtOnce);
    header(14, 69, QStringLiteral("J"), 14, QDate(2026, 6, 2), 1, kRama, "1", 5, QStringLiteral("Saved later"));
    line(15, 14, kRent, "2", 5);
    atOnce.rows(1, rama);
    EXPECT_EQ(shown(rama).constLast(), "01/06|J12|JV| |RENT|0|Saved after|||20|0|270|12");
}

// A ledger made into a list that held another account's (or another book's)
// rows keeps nothing of them: each column, Null told from empty, is the one
// a fresh list gets, and the rows a caller still holds stay as they were.
TEST_P(LedgerBookTest, ALedgerMadeOverAnothersRowsKeepsNothingOfThem)
{
    constexpr long long kNoPostings = 9999;
    const QList<long long> accounts{kRama, kCash, kNoPostings, kSita, kRent, kBank};
    const LedgerBook::Ask ledger{0, yearStart(), yearEnd(), 0, LedgerBook::Book::Ledger};
    const LedgerBook::Ask bank{0, QDate(2026, 4, 6), yearEnd(), 0, LedgerBook::Book::Bank};
    LedgerBook::LedgerSet ledgers(st(), accounts, ledger, LedgerBook::Reads::AllAtOnce);
    LedgerBook::LedgerSet banks(st(), accounts, bank, LedgerBook::Reads::AllAtOnce);
    QList<QStringList> freshLedgers, freshBanks, freshLedgerNulls, freshBankNulls;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        QList<LedgerBook::Row> a, b;
        ledgers.rows(i, a);
        banks.rows(i, b);
        freshLedgers << everyColumn(a);
        freshBanks << everyColumn(b);
        freshLedgerNulls << nullTexts(a);
        freshBankNulls << nullTexts(b);
    }
    ASSERT_GT(freshLedgers.at(1).size(), 3);
    for (qsizetype before = 0; before < accounts.size(); ++before)
        for (qsizetype i = 0; i < accounts.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1 over %2").arg(accounts.at(i)).arg(accounts.at(before)).toStdString());
            QList<LedgerBook::Row> list;
            ledgers.rows(before, list);
            ledgers.rows(i, list);
            EXPECT_EQ(everyColumn(list), freshLedgers.at(i));
            EXPECT_EQ(nullTexts(list), freshLedgerNulls.at(i));
            banks.rows(i, list);
            EXPECT_EQ(everyColumn(list), freshBanks.at(i));
            EXPECT_EQ(nullTexts(list), freshBankNulls.at(i));
            ledgers.rows(i, list);
            EXPECT_EQ(everyColumn(list), freshLedgers.at(i));
            EXPECT_EQ(nullTexts(list), freshLedgerNulls.at(i));
            const QList<LedgerBook::Row> held = list;
            banks.rows(before, list);
            EXPECT_EQ(everyColumn(list), freshBanks.at(before));
            EXPECT_EQ(everyColumn(held), freshLedgers.at(i));
        }
}

// A voucher row's number is its prefix and number cut to 20 characters,
// whichever ledger the list held before; a copy of a row's text that the
// caller holds keeps what it was when other ledgers are made over the list.
TEST_P(LedgerBookTest, AVoucherRowsNumberIsCutAndACopyHeldKeepsIt)
{
    struct Case {
        QString pref;
        long long no;
        QString shown;
    };
    const QList<Case> cases{
        {QString(), 7, QStringLiteral("7")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQR"), 12345, QStringLiteral("ABCDEFGHIJKLMNOPQR12")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), 5, QStringLiteral("ABCDEFGHIJKLMNOPQRST")},
        {QStringLiteral("AB"), 2147483647, QStringLiteral("AB2147483647")},
        {QStringLiteral("\u0928\u0935"), 3, QStringLiteral("\u0928\u09353")},
    };
    QStringList expected;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        header(200 + i, 69, cases.at(i).pref, cases.at(i).no, QDate(2026, 8, 1).addDays(i), 1, kSita, "1", 10, {});
        line(200 + i, 200 + i, kRent, "2", 10);
        expected << cases.at(i).shown;
    }
    const auto numbers = [](const QList<LedgerBook::Row>& rows) {
        QStringList out;
        for (const LedgerBook::Row& r : rows)
            if (r.TrnId >= 200)
                out << r.DocNo;
        return out;
    };
    const LedgerBook::Ask ask{0, yearStart(), yearEnd(), 0, LedgerBook::Book::Ledger};
    for (const LedgerBook::Reads reads : {LedgerBook::Reads::FirstEarly, LedgerBook::Reads::AllAtOnce}) {
        LedgerBook::LedgerSet set(st(), {kSita, kRama, kRent, kCash}, ask, reads);
        QList<LedgerBook::Row> list;
        set.rows(0, list);
        EXPECT_EQ(numbers(list), expected);
        QStringList held, asMade;
        for (const LedgerBook::Row& r : list) {
            held << r.DocNo;
            asMade << QString(r.DocNo.constData(), r.DocNo.size());
        }
        for (const qsizetype over : {1, 3, 2, 0}) {
            set.rows(over, list);
            EXPECT_EQ(held, asMade);
        }
        EXPECT_EQ(numbers(list), expected);
        set.rows(2, list);
        EXPECT_EQ(numbers(list), expected);
        EXPECT_EQ(held, asMade);
    }
}

// A voucher's narration is its remark trimmed and cut to 255 characters, or
// in the ledger (not the bank book) its line's when the remark is blank; an
// empty text stays empty and a missing one Null, in the rows in hand and in
// the run written, whether the ledger is built alone or in a set.
TEST_P(LedgerBookTest, ANarrationIsItsRemarkTrimmedAndCut)
{
    const QString x300(300, u'x');
    const QString none = QStringLiteral("<null>");
    struct Case {
        QString rmk1, rmk2, ledger, bank;
    };
    const QList<Case> cases{
        {QStringLiteral("  Paid rent  "), QStringLiteral("line"), QStringLiteral("Paid rent"),
         QStringLiteral("Paid rent")},
        {QStringLiteral("   "), QStringLiteral(" from line "), QStringLiteral("from line"), QString("")},
        {x300, QString(), x300.left(255), x300.left(255)},
        {QStringLiteral(" ") + x300 + QStringLiteral(" "), QString(), x300.left(255), x300.left(255)},
        {QString(), QStringLiteral("line only\t"), QStringLiteral("line only"), none},
        {QString(), QString(), none, none},
        {QStringLiteral("Plain"), QString(), QStringLiteral("Plain"), QStringLiteral("Plain")},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        header(100 + i, 69, QStringLiteral("J"), 100 + i, QDate(2026, 7, 1).addDays(i), 1, kSita, "1", 10,
               cases.at(i).rmk1);
        line(100 + i, 100 + i, kRent, "2", 10, cases.at(i).rmk2);
    }
    const auto narrations = [&](const QList<LedgerBook::Row>& rows) {
        QStringList out;
        for (const LedgerBook::Row& r : rows)
            if (r.TrnId >= 100)
                out << (r.Narration.isNull() ? none : r.Narration);
        return out;
    };
    QStringList ledger, bank;
    for (const Case& c : cases) {
        ledger << c.ledger;
        bank << c.bank;
    }
    for (const LedgerBook::Book book : {LedgerBook::Book::Ledger, LedgerBook::Book::Bank}) {
        SCOPED_TRACE(book == LedgerBook::Book::Bank ? "bank book" : "ledger");
        const QStringList expected = book == LedgerBook::Book::Bank ? bank : ledger;
        const LedgerBook::Ask ask{kRent, yearStart(), yearEnd(), 0, book};
        QList<LedgerBook::Row> built;
        const long long run = LedgerBook::ProsLedg(st(), ask, 0, {}, &built);
        EXPECT_EQ(narrations(built), expected);
        EXPECT_EQ(narrations(LedgerBook::ReadRun(datWk(), run)), expected);
        LedgerBook::DeleteRun(datWk(), run);
        LedgerBook::LedgerSet set(st(), {kSita, kRent}, ask, LedgerBook::Reads::AllAtOnce);
        QList<LedgerBook::Row> rows;
        set.rows(0, rows);
        set.rows(1, rows);
        EXPECT_EQ(narrations(rows), expected);
    }
}

// A long list keeps each voucher's texts, drawn banks and effects as read:
// vouchers one after another that differ only in a text being Null or
// empty, in a bank or in a cheque give the rows (Null told from empty) and
// the postings an account's own read gives, an effect other than debit or
// credit moving nothing and kept as its text.
TEST_P(LedgerBookTest, ALongListKeepsEachVouchersTextsAsRead)
{
    const QString null;
    const QString empty = QStringLiteral("");
    struct Case {
        QString pref, rmk1, chq1;
        long long bank1;
        const char* effect1;
        QString rmk2, chq2;
        long long bank2;
        const char* effect2;
    };
    const QList<Case> cases{
        {null, null, null, 0, "1", null, null, 0, "2"},
        {empty, empty, empty, 0, "1", empty, empty, 0, "2"},
        {empty, empty, empty, kBank, "1", empty, empty, kBank, "2"},
        {empty, empty, empty, kBank, "1", empty, empty, kBank, "3"},
        {empty, empty, empty, kBank, "D", empty, empty, kBank, "2"},
        {QStringLiteral("X"), QStringLiteral("Note"), QStringLiteral("C1"), 0, "1", QStringLiteral("Note"),
         QStringLiteral("C1"), 0, "2"},
        {QStringLiteral("X"), QStringLiteral("Note"), QStringLiteral("C1"), 0, "1", QStringLiteral("Note"),
         QStringLiteral("C1"), 0, "2"},
        {QStringLiteral("X"), QStringLiteral("Note"), QStringLiteral("C2"), 0, "1", QStringLiteral("Note"),
         QStringLiteral("C2"), 0, "2"},
        {null, null, null, 0, "2", null, null, 0, "1"},
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases.at(i);
        const long long id = 300 + i;
        TestVoucher(st())
            .id(id)
            .docId(69)
            .pref(c.pref)
            .no(id)
            .sttsId(QStringLiteral("1"))
            .date(QDate(2026, 7, 1).addDays(i))
            .actId(kSita)
            .effect(QString::fromLatin1(c.effect1))
            .amount(30)
            .costId(1)
            .remark(c.rmk1)
            .chqNo(c.chq1)
            .drawnBank(c.bank1)
            .insert();
        line(2 * id, id, kRent, c.effect2, 10, c.rmk2, c.chq2, c.bank2);
        line(2 * id + 1, id, kRama, "2", 20, c.rmk2, c.chq2, c.bank2);
    }
    QList<long long> accounts{kSita, kRent, kRama, kCash, kBank};
    for (long long id = 100001; id <= 100600; ++id)
        accounts << id;
    for (const LedgerBook::Book book : {LedgerBook::Book::Ledger, LedgerBook::Book::Bank}) {
        SCOPED_TRACE(book == LedgerBook::Book::Bank ? "bank book" : "ledger");
        const LedgerBook::Ask ask{0, QDate(2026, 7, 1), QDate(2026, 7, 31), 0, book};
        const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(st(), accounts, ask);
        for (qsizetype i : {0, 1, 2}) {
            SCOPED_TRACE(accounts.at(i));
            LedgerBook::Ask single = ask;
            single.actId = accounts.at(i);
            const QList<LedgerBook::Row> own = LedgerBook::Build(st(), single);
            EXPECT_EQ(everyColumn(ledgers.at(i)), everyColumn(own));
            EXPECT_EQ(nullTexts(ledgers.at(i)), nullTexts(own));
        }
    }
    // The cases tell Null from empty in the rows: the first voucher's
    // narration and cheque are Null, the second's empty.
    const QList<LedgerBook::Row> rent = LedgerBook::Build(st(), {kRent, QDate(2026, 7, 1), QDate(2026, 7, 31), 0});
    ASSERT_EQ(rent.size(), cases.size() + 1);
    EXPECT_EQ(nullTexts(rent.mid(1, 2)), (QStringList{"....nnn", "......n"}));
    const auto told = [](const QString& t) { return t.isNull() ? QStringLiteral("<null>") : u'\'' + t + u'\''; };
    const auto postingsOf = [&](const QList<long long>& actIds) {
        QMap<long long, QStringList> out;
        ActBal::EachVoucherPostings(yr(), actIds, QDate(2026, 7, 1), QDate(2026, 7, 31), yearBooks(),
                                    [&](long long actId, const QList<ActBal::Posting>& voucher) {
                                        for (const ActBal::Posting& p : voucher)
                                            out[actId] << QStringList{QString::number(p.file1Id),
                                                                      QString::number(p.file2Id),
                                                                      p.docDate.toString(Qt::ISODate),
                                                                      told(p.docPref),
                                                                      told(p.headerEffect),
                                                                      told(p.rmk1),
                                                                      told(p.chq1),
                                                                      QString::number(p.drawnBank1),
                                                                      told(p.lineEffect),
                                                                      told(p.rmk2),
                                                                      told(p.chq2),
                                                                      QString::number(p.drawnBank2),
                                                                      QString::number(p.own)}
                                                              .join(u'|');
                                    });
        return out;
    };
    const QMap<long long, QStringList> long_ = postingsOf(accounts);
    for (long long actId : {kSita, kRent, kRama})
        EXPECT_EQ(long_.value(actId), postingsOf({actId}).value(actId)) << actId;
    // The other effects as read, moving nothing.
    EXPECT_EQ(long_.value(kRent).at(3), QStringLiteral("303|606|2026-07-04|''|'1'|''|''|%1|'3'|''|''|%1|0").arg(kBank));
    EXPECT_EQ(long_.value(kSita).at(8), QStringLiteral("304|608|2026-07-05|''|'D'|''|''|%1|'2'|''|''|%1|0").arg(kBank));
}

// A long list reads the headers and the lines apart: a voucher whose lines
// were saved with another voucher's between them (and one line before every
// other) still gives its group with its lines in their order, for the year
// (every line read) and for a few days (the days' lines read).
TEST_P(LedgerBookTest, ALongListKeepsAVouchersLinesSavedApartTogether)
{
    header(9, 69, QStringLiteral("J"), 9, QDate(2026, 4, 12), 1, kSita, "2", 100, QStringLiteral("Split entry"));
    header(10, 69, QStringLiteral("J"), 10, QDate(2026, 4, 12), 1, kRent, "1", 30, QStringLiteral("Between"));
    line(30, 9, kRama, "1", 40, QStringLiteral("part two"));
    line(31, 10, kSita, "2", 30, QStringLiteral("between"));
    line(32, 9, kRama, "1", 50, QStringLiteral("part three"));
    line(33, 10, kCash, "2", 0.5);
    line(34, 9, kCash, "1", 5);
    line(0, 9, kRent, "1", 5, QStringLiteral("part one"));
    QList<long long> accounts{kRama, kSita, kRent, kCash, kBank};
    for (long long id = 100001; id <= 100600; ++id)
        accounts << id;
    for (const auto& [from, to] :
         {std::pair{yearStart(), yearEnd()}, std::pair{QDate(2026, 4, 11), QDate(2026, 4, 13)}}) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
        const QList<QList<LedgerBook::Row>> ledgers = ledgersAsBuilt(st(), accounts, 5, {0, from, to, 0});
        const QStringList sita = shown(ledgers.at(1));
        const qsizetype at = std::find_if(sita.cbegin(), sita.cend(),
                                          [](const QString& r) { return r.startsWith(QLatin1String("12/04|J9|")); }) -
                             sita.cbegin();
        EXPECT_EQ(sita.mid(at, 5),
                  (QStringList{"12/04|J9|JV| |(As per following detail)|0|Split entry|||0|100|-500|9",
                               "||| |RENT|-5|part one|||0|0|0|9", "|||1|RAMA MEDICALS|-40|part two|||0|0|0|9",
                               "|||1|RAMA MEDICALS|-50|part three|||0|0|0|9", "|||1|Cash Account|-5||||0|0|0|9"}));
    }
}

// On the server a long list weighs its period against the count of the
// file's vouchers its statistics keep (counting the table is a scan the read
// waits for), and counts them only while it has none. Whatever the count
// says, each ledger is the account's own build, over the year and a few days.
TEST_P(LedgerBookTest, TheServersLongListWeighsItsPeriodByTheKeptCount)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's statistics only";
    const auto counted = [&] { return yr().value(QStringLiteral("SELECT count(*) FROM File1")).toLongLong(); };
    EXPECT_EQ(ActBal::FileVoucherCount(yr()), counted());
    yr().execRaw(QStringLiteral("ANALYZE File1"));
    const long long kept = counted();
    header(20, 69, QStringLiteral("J"), 20, QDate(2026, 4, 12), 1, kSita, "1", 70, QStringLiteral("After the count"));
    line(40, 20, kRama, "2", 70);
    header(21, 69, QStringLiteral("J"), 21, QDate(2026, 6, 1), 1, kRent, "1", 15, QString());
    line(41, 21, kCash, "2", 15);
    ASSERT_EQ(counted(), kept + 2);
    EXPECT_EQ(ActBal::FileVoucherCount(yr()), kept);
    QList<long long> accounts{kRama, kSita, kRent, kCash, kBank};
    for (long long id = 100001; id <= 100600; ++id)
        accounts << id;
    for (const int said : {1000000, 1}) {
        SCOPED_TRACE(said);
        yr().execRaw(QStringLiteral("UPDATE pg_class SET reltuples = %1 WHERE oid = to_regclass('file1')").arg(said));
        EXPECT_EQ(ActBal::FileVoucherCount(yr()), said);
        for (const auto& [from, to] :
             {std::pair{yearStart(), yearEnd()}, std::pair{QDate(2026, 4, 11), QDate(2026, 4, 21)}}) {
            SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
            ledgersAsBuilt(st(), accounts, 5, {0, from, to, 0});
        }
    }
}

// Over the whole year a long list reads the file's headers in the table's
// order and puts them in date order: a voucher of a higher id on an earlier
// day, and on the file a day kept with a time (which sorts after the plain
// day as text), still come where the account's own build puts them.
TEST_P(LedgerBookTest, AWholeYearsLongListKeepsTheDatesOrder)
{
    ASSERT_EQ(st().gdtFrDate, yearStart());
    ASSERT_EQ(st().gdtToDate, yearEnd());
    header(20, 69, QStringLiteral("J"), 20, QDate(2026, 4, 3), 1, kRama, "1", 70, QStringLiteral("Late, early day"));
    line(40, 20, kRent, "2", 70);
    header(21, 69, QStringLiteral("J"), 21, QDate(2026, 4, 12), 1, kRama, "1", 11, QStringLiteral("Timed"));
    line(41, 21, kSita, "2", 11);
    header(22, 69, QStringLiteral("J"), 22, QDate(2026, 4, 12), 1, kSita, "1", 12, QStringLiteral("Plain"));
    line(42, 22, kRama, "2", 12);
    QList<long long> accounts{kRama, kSita, kRent, kCash};
    for (long long id = 100001; id <= 100600; ++id)
        accounts << id;
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed);
        if (timed) {
            if (GetParam() != BackEnd::Files)
                break;
            yr().execute(QStringLiteral("Update File1 set DocDate = '2026-04-12 09:30' where File1Id = 21"));
        }
        const QList<QList<LedgerBook::Row>> ledgers =
            LedgerBook::Ledgers(st(), accounts, {0, yearStart(), yearEnd(), 0});
        for (qsizetype i = 0; i < 4; ++i) {
            SCOPED_TRACE(accounts.at(i));
            EXPECT_EQ(everyColumn(ledgers.at(i)),
                      everyColumn(LedgerBook::Build(st(), {accounts.at(i), yearStart(), yearEnd(), 0})));
        }
        const QStringList rama = shown(ledgers.at(0));
        EXPECT_EQ(rama.at(1), "03/04|J20|JV| |RENT|0|Late, early day|||70|0|770|20");
        const auto at = [&rama](const char* start) {
            return std::find_if(rama.cbegin(), rama.cend(),
                                [start](const QString& r) { return r.startsWith(QLatin1String(start)); }) -
                   rama.cbegin();
        };
        const qsizetype timedAt = at("12/04|J21|");
        const qsizetype plainAt = at("12/04|J22|");
        ASSERT_LT(timedAt, rama.size());
        ASSERT_LT(plainAt, rama.size());
        // As text the timed day sorts after the plain one; by day, the lower id first.
        EXPECT_EQ(timedAt < plainAt, !timed);
    }
}

// A balance past a thousand million moves by whole paise, as the rounded
// sum of the balance and each row's amount gives it.
TEST_P(LedgerBookTest, ALargeBalanceMovesAsItsRoundedSum)
{
    constexpr long long kBig = 900001;
    const double amounts[] = {987654321.37, 1234567890.99, 0.01, 45678901234.56, 0.5, 12.345, 99999999999.99};
    long long id = 30;
    for (const double amt : amounts) {
        header(id, 69, QStringLiteral("J"), id, QDate(2026, 6, 1).addDays(int(id)), 1, kBig, id % 2 ? "2" : "1", amt,
               QString());
        line(id + 100, id, kRent, id % 2 ? "1" : "2", amt);
        ++id;
    }
    const QList<LedgerBook::Row> rows = LedgerBook::Build(st(), {kBig, yearStart(), yearEnd(), 0});
    ASSERT_EQ(rows.size(), std::size(amounts) + 1);
    double balance = 0;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const double own = LibFun01::RoundAmount(i % 2 ? amounts[i - 1] : -amounts[i - 1], 2);
        balance = LibFun01::RoundAmount(balance + own, 2);
        EXPECT_EQ(rows.at(i).BalAmt, balance) << i;
    }
    EXPECT_EQ(rows.last().BalAmt, 54074185183.97);
}

// A period's long list comes by date and, within a day, by voucher id, as the
// account's own build puts them, whatever order the day's vouchers were saved
// in (the server gives a day's headers as its date index finds them).
TEST_P(LedgerBookTest, ALongListPutsADaysVouchersInOrderOfId)
{
    const QDate day(2026, 4, 27);
    for (const long long id : {32, 31, 30}) {
        // Their cost centres fall as their ids rise: an index by day and cost
        // centre gives them backwards too.
        header(id, 69, QStringLiteral("J"), id, day, 33 - id, kRama, "1", double(id), QStringLiteral("Same day"));
        line(id + 20, id, kRent, "2", double(id));
    }
    QList<long long> accounts{kRama, kRent};
    for (long long id = 100001; id <= 100600; ++id)
        accounts << id;
    const LedgerBook::Ask period{0, QDate(2026, 4, 15), QDate(2026, 5, 1), 0};
    // The server's planner reads and sorts a few test rows whole unless told
    // not to: told so, it reads a day's headers as a year's, by the index.
    if (GetParam() != BackEnd::Files)
        yr().execRaw(QStringLiteral("SET enable_seqscan = off; SET enable_sort = off"));
    const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(st(), accounts, period);
    if (GetParam() != BackEnd::Files)
        yr().execRaw(QStringLiteral("RESET enable_seqscan; RESET enable_sort"));
    for (qsizetype i = 0; i < 2; ++i) {
        SCOPED_TRACE(accounts.at(i));
        LedgerBook::Ask own = period;
        own.actId = accounts.at(i);
        EXPECT_EQ(everyColumn(ledgers.at(i)), everyColumn(LedgerBook::Build(st(), own)));
        QStringList numbers;
        for (const QString& r : shown(ledgers.at(i)))
            if (r.startsWith(QLatin1String("27/04|")))
                numbers << r.section(QLatin1Char('|'), 1, 1);
        EXPECT_EQ(numbers, (QStringList{"J30", "J31", "J32"}));
    }
}

// A year's long list takes each voucher's lines in order of id, however the
// table holds them: here saved from the last id back, with another voucher's
// line saved among them (the server reads its lines as its table lies).
TEST_P(LedgerBookTest, ALongListPutsAVouchersLinesInOrderOfId)
{
    header(40, 69, QStringLiteral("J"), 40, QDate(2026, 6, 1), 1, kCash, "1", 900, QStringLiteral("Three lines"));
    header(41, 69, QStringLiteral("J"), 41, QDate(2026, 6, 1), 1, kRent, "1", 70, QStringLiteral("Between"));
    line(62, 40, kRent, "2", 300, QStringLiteral("third"));
    line(60, 40, kRama, "2", 200, QStringLiteral("first"));
    line(70, 41, kRama, "2", 70, QStringLiteral("other"));
    line(61, 40, kSita, "2", 400, QStringLiteral("second"));
    // Cash not first: the first account is read on its own before the rest.
    QList<long long> accounts{kRama, kCash, kSita, kRent};
    for (long long id = 100001; id <= 100600; ++id)
        accounts << id;
    const QList<QList<LedgerBook::Row>> ledgers = LedgerBook::Ledgers(st(), accounts, {0, yearStart(), yearEnd(), 0});
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(accounts.at(i));
        EXPECT_EQ(everyColumn(ledgers.at(i)),
                  everyColumn(LedgerBook::Build(st(), {accounts.at(i), yearStart(), yearEnd(), 0})));
    }
    QStringList cash;
    for (const QString& r : shown(ledgers.at(1)))
        if (r.endsWith(QLatin1String("|40")))
            cash << r.section(QLatin1Char('|'), 4, 6);
    EXPECT_EQ(cash, (QStringList{"(As per following detail)|0|Three lines", "RAMA MEDICALS|200|first",
                                 "SITA STORES|400|second", "RENT|300|third"}));
    QStringList rama;
    for (const QString& r : shown(ledgers.at(0)))
        if (r.startsWith(QLatin1String("01/06|")))
            rama << r.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(rama, (QStringList{"J40", "J41"}));
}

// The long list's reads go by the year's indexes in the order they give:
// the headers by date, every line in its table's order, a period's lines by
// their voucher; nothing is sorted.
TEST_P(LedgerBookTest, ALongListsReadsGoByTheYearsIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    const auto plan = [&](const QString& sql, const QVariantList& params) {
        QStringList lines;
        QSqlQuery q = yr().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        while (q.next())
            lines << q.value(3).toString();
        return lines.join(QLatin1Char('\n'));
    };
    ActBal::Books books;
    books.newId = st().gintNewId;
    books.oldId = st().gintOldId;
    books.sttsId = QStringLiteral("1");
    books.costId = 2;
    const ActBal::StoreReads reads = ActBal::StoreReadTexts(QDate(2026, 4, 15), QDate(2026, 5, 1), books, false);
    const QString headers = plan(reads.headers, reads.params);
    EXPECT_TRUE(headers.contains(QLatin1String("SEARCH h USING INDEX File1_"))) << headers.toStdString();
    EXPECT_TRUE(headers.contains(QLatin1String("DocDate>?"))) << headers.toStdString();
    const QString year = plan(reads.yearHeaders, reads.params);
    EXPECT_EQ(year, QStringLiteral("SCAN h"));
    const QString all = plan(reads.allLines, {});
    EXPECT_EQ(all, QStringLiteral("SCAN l"));
    const QString period = plan(reads.periodLines, reads.params);
    EXPECT_TRUE(period.contains(QLatin1String("DocDate>?"))) << period.toStdString();
    EXPECT_TRUE(period.contains(QLatin1String("(File1Id=?)"))) << period.toStdString();
    for (const QString& p : {headers, year, all, period})
        EXPECT_FALSE(p.contains(QLatin1String("TEMP B-TREE"))) << p.toStdString();
}

// On the server one account's postings come by indexes, the account's lines
// by the account's, joined in nested loops: no line or header of the year is
// hashed for them.
TEST_P(LedgerBookTest, TheServersOneAccountPostingsReadByItsIndexes)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    QVariantList params;
    const QString sql = ActBal::PostingsInOrderText({kCash}, yearStart(), yearEnd(), yearBooks(), params);
    const LongRead read(yr());
    const QString plan = serverPlan(sql, params);
    // The account's lines by its index; each voucher's other rows by an index too.
    EXPECT_TRUE(plan.contains(QRegularExpression("Index Cond: \\(l(_1)?\\.actid = 1\\)"))) << plan.toStdString();
    EXPECT_EQ(plan.count(QRegularExpression("Index (Only )?Scan using file1_\\w+ on public.file1 h")), 2)
        << plan.toStdString();
    EXPECT_EQ(plan.count("Nested Loop"), 2) << plan.toStdString();
    for (const char* whole : {"Seq Scan", "Hash", "Merge Join", "Merge Left Join"})
        EXPECT_FALSE(plan.contains(whole)) << whole << "\n" << plan.toStdString();
}

// The server reads one account's postings as its indexes find them, nothing
// sorted before the first row, in one process and without a cache of the
// headers looked up once each.
TEST_P(LedgerBookTest, TheServersOneAccountReadIsNotSortedThere)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    QVariantList params;
    const QString sql = ActBal::PostingsAsFoundText(kCash, yearStart(), yearEnd(), yearBooks(), params);
    const ActBal::OneAccountRead read(yr());
    const QString plan = serverPlan(sql, params);
    EXPECT_TRUE(plan.contains(QRegularExpression("Index Cond: \\(l(_1)?\\.actid = 1\\)"))) << plan.toStdString();
    EXPECT_EQ(plan.count("Nested Loop"), 2) << plan.toStdString();
    for (const char* whole : {"Sort", "Memoize", "Gather", "Seq Scan", "Hash", "Merge"})
        EXPECT_FALSE(plan.contains(whole)) << whole << "\n" << plan.toStdString();
    // A year's worth of lines would plan those; the read forbids them.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT current_setting('enable_memoize')")).toString(), QStringLiteral("off"));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString(),
              QStringLiteral("0"));
}

// One account's postings come by date, voucher and line whatever order the
// vouchers and lines were stored in: as the ordered read of a list of
// accounts gives them, and so its ledger.
TEST_P(LedgerBookTest, OneAccountsPostingsComeByDateVoucherAndLine)
{
    // Stored late vouchers first, a day's vouchers against their ids, lines
    // against theirs.
    header(20, 67, QStringLiteral("R"), 20, QDate(2026, 6, 2), 1, kCash, "1", 120, QString());
    line(30, 20, kRama, "2", 50, QStringLiteral("later id"));
    line(21, 20, kSita, "2", 70, QStringLiteral("earlier id"));
    header(18, 69, QStringLiteral("J"), 18, QDate(2026, 6, 3), 1, kRent, "1", 90, QString());
    line(40, 18, kCash, "2", 60);
    line(35, 18, kCash, "2", 30);
    header(10, 68, QStringLiteral("P"), 10, QDate(2026, 6, 2), 1, kRama, "1", 40, QString());
    line(25, 10, kCash, "2", 40);
    header(15, 67, QStringLiteral("R"), 15, QDate(2026, 6, 1), 1, kCash, "1", 10, QString());
    line(22, 15, kSita, "2", 10);
    const ActBal::Books books = yearBooks();
    const auto postingsOf = [&](const QList<long long>& actIds) {
        QStringList out;
        ActBal::EachVoucherPostings(yr(), actIds, yearStart(), yearEnd(), books,
                                    [&](long long actId, const QList<ActBal::Posting>& voucher) {
                                        if (actId != kCash)
                                            return;
                                        for (const ActBal::Posting& p : voucher)
                                            out << QStringLiteral("%1/%2 %3").arg(p.file1Id).arg(p.file2Id).arg(p.own);
                                    });
        return out;
    };
    const QStringList alone = postingsOf({kCash});
    EXPECT_EQ(alone, postingsOf({kCash, kRent}));
    const QStringList june = alone.mid(alone.indexOf(QStringLiteral("15/22 10")));
    EXPECT_EQ(june, (QStringList{"15/22 10", "10/25 -40", "20/21 120", "20/30 0", "18/35 -30", "18/40 -60"}));
    const QList<LedgerBook::Row> rows = LedgerBook::Build(st(), {kCash, QDate(2026, 6, 1), QDate(2026, 6, 30), 0});
    EXPECT_EQ(shown(rows), (QStringList{
                               "01/06|||0|Opening Balance|0||||700|0|0|0",
                               "01/06|R15|RCPT| |SITA STORES|0||||10|0|710|15",
                               "02/06|P10|PMNT| |RAMA MEDICALS|0||||0|40|670|10",
                               "02/06|R20|RCPT| |(As per following detail)|0||||120|0|790|20",
                               "||| |SITA STORES|70|earlier id|||0|0|0|20",
                               "|||1|RAMA MEDICALS|50|later id|||0|0|0|20",
                               "03/06|J18|JV| |(As per following detail)|0||||0|90|700|18",
                               "||| |RENT|-30||||0|0|0|18",
                               "|||1|RENT|-60||||0|0|0|18",
                           }));
}

// A long ledger's report over its rows in hand, laid out a slice at a time:
// the first page shown before the rest is in is that page of the report read
// from the written run, and the whole report is the run's report, for the
// ledger and its daily balances.
TEST_P(LedgerBookTest, TheReportOfRowsInHandIsTheReportOfTheirRun)
{
    // RAMA's and the cash account's rows (inner rows without a date, empty
    // and null numbers) over many days, the balance swinging either side.
    const QList<LedgerBook::Row> base = LedgerBook::Build(st(), {kRama, yearStart(), yearEnd(), 0}) +
                                        LedgerBook::Build(st(), {kCash, yearStart(), yearEnd(), 0});
    QList<LedgerBook::Row> rows;
    for (int day = 0; day < 120; ++day)
        for (LedgerBook::Row r : base) {
            if (r.DocDate.isValid())
                r.DocDate = yearStart().addDays(day);
            r.BalAmt = std::round(((day % 7 - 3) * 1234.56 + r.BalAmt) * 100) / 100;
            rows << r;
        }
    const long long run = LedgerBook::WriteRun(datWk(), 0, rows);
    for (const QString& report : {QStringLiteral("\\rptLedger.rpt"), QStringLiteral("\\rptLedgDlyBal.rpt")}) {
        SCOPED_TRACE(report.toStdString());
        ReportRequest r(st());
        r.setReportFileName(report);
        r.setFormula(0, QStringLiteral("RptTitle = 'Ledger of RAMA'"));
        r.setSelectionFormula(QStringLiteral("{ActLedg.ActLedgId} = ") + QString::number(run));
        ExpectFedReportIsTheRunsReport(
            r, [&](ReportRequest& to) { LedgerReport::Run(to, rows, report.contains(QStringLiteral("DlyBal")), 40); },
            3, st().dataFolder, 2);
    }
    LedgerBook::DeleteRun(datWk(), run);
}

// A ledger made as the screen asks for it gives the first days' rows first
// (the vouchers up to the first part's last day, with the lines naming the
// account under other headers, a header without lines and a day's vouchers
// against their ids), then the rest: at each step the rows Build makes, for
// the account's own headers and for lines only, each cost centre.
TEST_P(LedgerBookTest, ALedgerMadeAsShownIsTheBuiltLedgerFirstDaysFirst)
{
    const QDate last = LedgerBook::Growing::FirstPartEnd(yearStart(), yearEnd());
    ASSERT_EQ(last, QDate(2026, 4, 12));
    header(30, 69, QStringLiteral("J"), 30, last, 1, kRent, "1", 25, QStringLiteral("petty"));
    line(50, 30, kCash, "2", 20, QStringLiteral("later line"));
    line(41, 30, kCash, "2", 5, QStringLiteral("earlier line"));
    header(29, 67, QStringLiteral("R"), 29, last, 1, kCash, "1", 90, QString());
    line(42, 29, kRama, "2", 60);
    line(43, 29, kSita, "2", 30);
    header(31, 67, QStringLiteral("R"), 31, last, 2, kCash, "1", 11, QStringLiteral("no lines"));
    header(32, 68, QStringLiteral("P"), 32, last.addDays(1), 1, kSita, "1", 15, QString());
    line(44, 32, kCash, "2", 15);
    header(33, 67, QStringLiteral("R"), 33, last.addDays(1), 2, kCash, "1", 8, QString());
    line(45, 33, kRama, "2", 8);
    for (const long long actId : {kCash, kRama, kSita})
        for (const long long costId : {0LL, 1LL, 2LL}) {
            SCOPED_TRACE(QStringLiteral("account %1, cost centre %2").arg(actId).arg(costId).toStdString());
            const LedgerBook::Ask ask{actId, yearStart(), yearEnd(), costId};
            const QStringList built = everyField(LedgerBook::Build(st(), ask));
            LedgerBook::Growing ledger(st(), ask);
            EXPECT_TRUE(ledger.more());
            EXPECT_FALSE(ledger.whole());
            const QList<LedgerBook::Row> first = ledger.rows();
            for (const LedgerBook::Row& r : first)
                EXPECT_LE(r.DocDate, last);
            EXPECT_EQ(everyField(first), built.mid(0, first.size()));
            EXPECT_FALSE(ledger.more());
            EXPECT_TRUE(ledger.whole());
            EXPECT_EQ(everyField(ledger.rows()), built);
            EXPECT_FALSE(ledger.more());
            EXPECT_EQ(everyField(ledger.rows()), built);
        }
    // The cash account's first days: its receipt of 05/04 and the three vouchers of 12/04.
    LedgerBook::Growing cash(st(), {kCash, yearStart(), yearEnd(), 0});
    cash.more();
    EXPECT_EQ(shownRows(cash.rows()),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||0|0|0|0",
                  "05/04|R1|RCPT| |(As per following detail)|0|Receipt of April|||1000|0|1000|1",
                  "||| |RAMA MEDICALS|600||123456|STATE BANK|0|0|0|1",
                  "|||1|SITA STORES|400||||0|0|0|1",
                  "12/04|R29|RCPT| |(As per following detail)|0||||90|0|1090|29",
                  "||| |RAMA MEDICALS|60||||0|0|0|29",
                  "|||1|SITA STORES|30||||0|0|0|29",
                  "12/04|J30|JV| |(As per following detail)|0|petty|||0|25|1065|30",
                  "||| |RENT|-5|earlier line|||0|0|0|30",
                  "|||1|RENT|-20|later line|||0|0|0|30",
                  "12/04|R31|RCPT| ||0|no lines|||11|0|1076|31",
              }));
}

// A short period's first part is its first day; a one-day ledger is whole at once.
TEST_P(LedgerBookTest, AShortLedgerMadeAsShownStartsWithItsFirstDay)
{
    const QDate from(2026, 4, 5);
    for (const QDate& to : {from, QDate(2026, 4, 20), QDate(2026, 5, 2)}) {
        SCOPED_TRACE(to.toString().toStdString());
        const LedgerBook::Ask ask{kRama, from, to, 0};
        LedgerBook::Growing ledger(st(), ask);
        EXPECT_EQ(ledger.more(), to != from);
        EXPECT_EQ(shownRows(ledger.rows()),
                  (QStringList{"05/04|||0|Opening Balance|0||||700|0|0|0",
                               "05/04|R1|RCPT| |Cash Account|0|Receipt of April|123456|STATE BANK|0|600|100|1"}));
        ledger.more();
        EXPECT_EQ(everyField(ledger.rows()), everyField(LedgerBook::Build(st(), ask)));
    }
}

// The first days' read takes the days' vouchers by the dates' index and
// looks up each one's lines of the account by the lines' index, the server
// in nested loops: the account's lines of the whole year are not read for a
// few days (the server's planner would hash them all).
TEST_P(LedgerBookTest, TheFirstDaysReadGoesThroughTheDaysVouchers)
{
    QVariantList params;
    const QString sql = ActBal::PostingsOfAFewDaysText(kCash, yearStart(), QDate(2026, 4, 12), yearBooks(),
                                                       GetParam() != BackEnd::Files, params);
    if (GetParam() == BackEnd::Files) {
        QStringList lines;
        QSqlQuery q = yr().exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
        while (q.next())
            lines << q.value(3).toString();
        const QString plan = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(plan.count(QRegularExpression("SEARCH h USING (COVERING )?INDEX \\w+ \\(DocDate>\\? AND "
                                                "DocDate<\\?\\)")),
                  1)
            << plan.toStdString();
        // Both halves' lines by their voucher.
        EXPECT_EQ(plan.count(QRegularExpression("SEARCH l USING (COVERING )?INDEX \\w+ \\(File1Id=\\?\\)")), 2)
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QRegularExpression("SEARCH l USING INDEX \\w+ \\(ActId=\\?"))) << plan.toStdString();
        return;
    }
    const ReadTransaction read(yr());
    const QString plan = serverPlan(sql, params);
    EXPECT_TRUE(plan.contains(QRegularExpression("Index Cond: \\(\\(l(_1)?\\.file1id = h(_1)?\\.file1id\\) AND "
                                                 "\\(l(_1)?\\.actid = 1\\)\\)")))
        << plan.toStdString();
    EXPECT_FALSE(plan.contains(QRegularExpression("Index Cond: \\(l(_1)?\\.actid = 1\\)"))) << plan.toStdString();
    EXPECT_EQ(plan.count(QRegularExpression("Index (Only )?Scan using file1_\\w+ on public.file1 h")), 2)
        << plan.toStdString();
    for (const char* whole : {"Seq Scan", "Hash", "Merge", "Gather"})
        EXPECT_FALSE(plan.contains(whole)) << whole << "\n" << plan.toStdString();
}

// The ledger's report made as the preview asks for its rows: the first page
// shows before the rest of the year is read, and it, the whole preview and
// the file are those of the run's report, for the ledger and its daily
// balances.
TEST_P(LedgerBookTest, TheReportOfALedgerMadeAsShownIsTheReportOfItsRun)
{
    // Six receipts a day into cash over two months, one of two lines.
    long long id = 100;
    for (int day = 0; day < 60; ++day)
        for (int k = 0; k < 6; ++k, ++id) {
            header(id, 67, QStringLiteral("R"), id, yearStart().addDays(day), 1, kCash, "1", 100 + day + k,
                   QStringLiteral("day %1").arg(day));
            line(2 * id, id, kRama, "2", 60 + day);
            if (k == 0)
                line(2 * id + 1, id, kSita, "2", 40 + k);
        }
    const LedgerBook::Ask ask{kCash, yearStart(), yearEnd(), 0};
    const long long run = LedgerBook::ProsLedg(st(), ask, 0);
    for (const QString& report : {QStringLiteral("\\rptLedger.rpt"), QStringLiteral("\\rptLedgDlyBal.rpt")}) {
        SCOPED_TRACE(report.toStdString());
        ReportRequest r(st());
        r.setReportFileName(report);
        r.setFormula(0, QStringLiteral("RptTitle = 'Cash'"));
        r.setSelectionFormula(QStringLiteral("{ActLedg.ActLedgId} = ") + QString::number(run));
        ExpectFedReportIsTheRunsReport(
            r,
            [&](ReportRequest& to) {
                auto ledger = std::make_shared<LedgerBook::Growing>(st(), ask);
                EXPECT_TRUE(LedgerReport::Run(
                    to, ledger, report.contains(QStringLiteral("DlyBal")),
                    [](const DbError& e) { ADD_FAILURE() << e.what(); }, 20));
                // On the screen the rest of the year is not read yet.
                EXPECT_EQ(ledger->whole(), to.destination() != ReportRequest::Destination::Window);
            },
            3, st().dataFolder, 2);
    }
    LedgerBook::DeleteRun(datWk(), run);
}

// A failed read before the first page: its error goes to the caller, nothing
// is shown.
TEST_P(LedgerBookTest, ALedgerThatCannotBeReadShowsNoReport)
{
    yr().execRaw(QStringLiteral("DROP TABLE File2"));
    bool previewed = false;
    const ReportRequest::Presenter previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument>, const ReportRequest&) { previewed = true; });
    ReportRequest r(st());
    r.setReportFileName(QStringLiteral("\\rptLedger.rpt"));
    r.setDestination(ReportRequest::Destination::Window);
    QStringList failures;
    EXPECT_FALSE(LedgerReport::Run(
        r, std::make_shared<LedgerBook::Growing>(st(), LedgerBook::Ask{kCash, yearStart(), yearEnd(), 0}), false,
        [&](const DbError& e) { failures << e.step(); }));
    ReportRequest::setPresenter(previous);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(failures, QStringList{QStringLiteral("Account balance")});
}

TEST_P(LedgerBookTest, ThePrintedAddressNeedsAllFourParts)
{
    const QStringList cols{"ActId", "MAdd1", "MAdd2", "MCity", "MPhoneO"};
    insertRow(mst(), QStringLiteral("ActDet"), cols, {90001, "12 Main Rd", "Shivaji Nagar", "Pune", "020-555"});
    insertRow(mst(), QStringLiteral("ActDet"), cols, {90002, "", "", "Pune", "020-555"});
    insertRow(mst(), QStringLiteral("ActDet"), {"ActId", "MAdd1", "MCity", "MPhoneO"},
              {90003, "12 Main Rd", "Pune", "1"});
    EXPECT_EQ(LedgerBook::PrintAddress(mst(), 90001), QStringLiteral("12 Main Rd Shivaji Nagar Pune 020-555"));
    EXPECT_EQ(LedgerBook::PrintAddress(mst(), 90002), QStringLiteral("  Pune 020-555")) << "empty parts are parts";
    EXPECT_EQ(LedgerBook::PrintAddress(mst(), 90003), QString()) << "a part never written";
    EXPECT_EQ(LedgerBook::PrintAddress(mst(), 90004), QString()) << "no row";
}

INSTANTIATE_BOTH_BACKENDS(LedgerBookTest);

}  // namespace
