// The registers' work tables over a small year worked out by hand: the
// journal register, the day book with its prefix filter, the traditional day
// book of one busy date and the expense summary; runs that replace each
// other and runs that belong to their window.
#include "accounts/RegisterYear.h"
#include "accounts/TraditionalDayBook.h"
#include "accounts/VoucherRegisters.h"

#include "support/StockFixture.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

namespace {

using VoucherRegisters::Kind;

QString amount(const QVariant& v) { return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'g', 15); }

class VoucherRegistersTest : public RegisterYearTest {
protected:
    QStringList shown(const QList<VoucherRegisters::Row>& rows)
    {
        QStringList out;
        for (const VoucherRegisters::Row& r : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                       .arg(r.SrNo)
                       .arg(r.File1Id)
                       .arg(r.DocId)
                       .arg(r.DocDate.toString(QStringLiteral("dd/MM")), r.DocNo, r.Particuler, r.DocRmk,
                            amount(r.DrAmt), amount(r.CrAmt), amount(r.OpAmt));
        return out;
    }

    VoucherRegisters::Run fill(Kind kind, const QDate& from, const QDate& to, long long last = 0,
                               const QString* prefix = nullptr)
    {
        VoucherRegisters::Ask ask;
        ask.kind = kind;
        ask.from = from;
        ask.to = to;
        ask.byPrefix = prefix != nullptr;
        ask.prefix = prefix ? *prefix : QString();
        return VoucherRegisters::Fill(st(), ask, last);
    }

    // The statement of the whole year's day book.
    VoucherRegisters::ListingQuery yearsDayBook()
    {
        VoucherRegisters::Ask ask;
        ask.kind = VoucherRegisters::Kind::DayBook;
        ask.from = yearStart();
        ask.to = yearEnd();
        return VoucherRegisters::listingQuery(st(), ask);
    }

    // The whole year's day book as its run holds it.
    QStringList yearsDayBookRows()
    {
        const VoucherRegisters::Run run = fill(Kind::DayBook, yearStart(), yearEnd());
        const QStringList rows = shown(VoucherRegisters::ReadRun(datWk(), run.runId));
        VoucherRegisters::DeleteRun(datWk(), run.runId);
        return rows;
    }

    // The server's plan of a listing statement under the listing's read. The
    // planner reads and sorts a few test rows whole unless told not to; told
    // so, it still sorts where no index gives the order.
    QString serverPlan(const VoucherRegisters::ListingQuery& q)
    {
        const LongRead read(yr(), LongRead::Workers::None);
        yr().execRaw(QStringLiteral("SET LOCAL enable_seqscan = off; SET LOCAL enable_sort = off"));
        QStringList lines;
        QSqlQuery plan = yr().exec("EXPLAIN " + WithValuesInText(q.sql, q.params));
        while (plan.next())
            lines << plan.value(0).toString();
        return lines.join('\n');
    }

    int rowsOf(const QString& table, const QString& column, long long runId)
    {
        return datWk()
            .value(QStringLiteral("Select count(*) from %1 where %2 = ?").arg(table, column), {runId})
            .toInt();
    }
};

TEST_P(VoucherRegistersTest, JournalRegisterStopsAtAVoucherWithoutLines)
{
    // J2 lists its header on the header's side and its lines on the other;
    // the deleted J4 is left out; J6 has no lines, so J13 after it is not listed.
    const VoucherRegisters::Run run = fill(Kind::Journal, yearStart(), yearEnd());
    EXPECT_EQ(run.withoutLines, (QList<long long>{6}));
    EXPECT_EQ(shown(VoucherRegisters::ReadRun(datWk(), run.runId)),
              (QStringList{"0|2|0|20/04|J2|RENT||250|-|-", "0|2|0|||RAMA MEDICALS||-|100|-",
                           "0|2|0|||RAMA MEDICALS||-|150|-", "0|6|0|10/05|J6|RAMA MEDICALS|Interest|50|-|-"}));

    // After the busy day J13 is listed: a credit header, its line a debit.
    const VoucherRegisters::Run later = fill(Kind::Journal, QDate(2026, 5, 11), yearEnd(), run.runId);
    EXPECT_TRUE(later.withoutLines.isEmpty());
    EXPECT_EQ(shown(VoucherRegisters::ReadRun(datWk(), later.runId)),
              (QStringList{"0|13|0|15/05|J13|MR GUPTA|Rent share|-|75|-", "0|13|0|||RENT|Rent share|75|-|-"}));
    // The second run replaced the first.
    EXPECT_EQ(rowsOf(QStringLiteral("JVTempReg"), QStringLiteral("TempId"), run.runId), 0);
}

TEST_P(VoucherRegistersTest, APeriodWithoutVouchersWritesNothing)
{
    const VoucherRegisters::Run first = fill(Kind::Journal, yearStart(), QDate(2026, 4, 30));
    ASSERT_GT(first.runId, 0);
    // No debit notes at all, and a from date after the to date finds nothing:
    // the window's previous run goes, nothing is written.
    EXPECT_EQ(fill(Kind::DebitNote, yearStart(), yearEnd(), first.runId).runId, 0);
    EXPECT_EQ(rowsOf(QStringLiteral("JVTempReg"), QStringLiteral("TempId"), first.runId), 0);
    EXPECT_EQ(fill(Kind::Journal, yearEnd(), yearStart()).runId, 0);
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from JVTempReg")).toInt(), 0);
}

TEST_P(VoucherRegistersTest, DayBookListsEveryKindOfTheDayInOrder)
{
    const VoucherRegisters::Run run = fill(Kind::DayBook, busyDay(), busyDay());
    EXPECT_EQ(run.vouchers, 6);
    EXPECT_EQ(run.withoutLines, (QList<long long>{6}));
    EXPECT_EQ(shown(VoucherRegisters::ReadRun(datWk(), run.runId)),
              (QStringList{
                  "1|8|62|10/05|D8|STATE BANK|Cash paid in|500|0|0",
                  "1|8|62|10/05|D8|Cash Account|Cash paid in|0|500|0",
                  // A voucher without lines keeps its header row; the run goes on.
                  "2|6|69|10/05|J6|RAMA MEDICALS|Interest|50|0|0",
                  "3|12|68|10/05|P12|RENT|May rent|120|0|0",
                  "3|12|68|10/05|P12|Cash Account|May rent|0|120|0",
                  "4|11|1|10/05|PU11|Purchase Account||800|0|0",
                  "4|11|1|10/05|PU11|SITA STORES||0|800|0",
                  "5|7|15|10/05|R7|STATE BANK|Commission|250|0|0",
                  "5|7|15|10/05|R7|COMMISSION|Commission|0|250|0",
                  "6|10|2|10/05|S10|RAMA MEDICALS||1180|0|0",
                  "6|10|2|10/05|S10|Sales Account||0|1000|0",
                  "6|10|2|10/05|S10|VAT||0|180|0",
              }));
}

// Vouchers sharing a date, prefix and number come by their ids and each
// voucher's lines by theirs, whatever order they were saved in or an index
// of the lines gives (the server is asked for the day book index's order
// alone): here the higher ids are saved first, and the lines' accounts fall
// as their ids rise.
TEST_P(VoucherRegistersTest, DayBookVouchersOfOneNumberComeByIdAndTheirLinesById)
{
    const QDate day(2026, 6, 20);
    header(32, 69, QStringLiteral("J"), 40, day, 1, kGupta, "1", 30, QStringLiteral("third"));
    header(31, 69, QStringLiteral("J"), 40, day, 1, kRama, "1", 20, QStringLiteral("second"));
    line(43, 31, kVat, "2", 5);
    line(44, 31, kSales, "2", 15);
    header(30, 69, QStringLiteral("J"), 40, day, 1, kRent, "1", 10, QStringLiteral("first"));
    line(45, 30, kCash, "2", 10);
    const VoucherRegisters::Run run = fill(Kind::DayBook, day, day);
    EXPECT_EQ(run.withoutLines, (QList<long long>{32}));
    EXPECT_EQ(
        shown(VoucherRegisters::ReadRun(datWk(), run.runId)),
        (QStringList{"1|30|69|20/06|J40|RENT|first|10|0|0", "1|30|69|20/06|J40|Cash Account|first|0|10|0",
                     "2|31|69|20/06|J40|RAMA MEDICALS|second|20|0|0", "2|31|69|20/06|J40|VAT|second|0|5|0",
                     "2|31|69|20/06|J40|Sales Account|second|0|15|0", "3|32|69|20/06|J40|MR GUPTA|third|30|0|0"}));
}

// The year's day book lists what the same days give read a few at a time:
// every voucher and line, vouchers of one number by id, a voucher's lines by
// id whatever order they were saved in (here backwards, another voucher's
// line among them: the server reads a year's lines as its table holds them),
// a voucher without lines as its header's row, a deleted voucher's lines left out.
TEST_P(VoucherRegistersTest, TheYearsDayBookListsWhatItsDaysList)
{
    const QDate day(2026, 6, 20);
    header(32, 69, QStringLiteral("J"), 40, day, 1, kGupta, "1", 30, QStringLiteral("third"));
    header(31, 69, QStringLiteral("J"), 40, day, 1, kRama, "1", 20, QStringLiteral("second"));
    line(44, 31, kSales, "2", 15);
    header(30, 69, QStringLiteral("J"), 40, day, 1, kRent, "1", 10, QStringLiteral("first"));
    line(46, 30, kCash, "2", 10);
    line(43, 31, kVat, "2", 5);
    header(33, 69, QStringLiteral("J"), 41, day, 1, kRent, "1", 7, QStringLiteral("gone"), QStringLiteral("0"));
    line(47, 33, kCash, "2", 7);
    const auto listed = [&](const QDate& from, const QDate& to) {
        const VoucherRegisters::Run run = fill(Kind::DayBook, from, to);
        QStringList rows;
        // Without the serial number, which starts again with each list.
        for (const QString& r : shown(VoucherRegisters::ReadRun(datWk(), run.runId)))
            rows << r.section(QLatin1Char('|'), 1);
        VoucherRegisters::DeleteRun(datWk(), run.runId);
        return std::pair(rows, run.withoutLines);
    };
    const auto [year, yearWithout] = listed(yearStart(), yearEnd());
    QStringList days;
    QList<long long> daysWithout;
    for (QDate from = yearStart(); from <= yearEnd(); from = from.addDays(20)) {
        const auto [rows, without] = listed(from, std::min(from.addDays(19), yearEnd()));
        days += rows;
        daysWithout += without;
    }
    EXPECT_EQ(year, days);
    EXPECT_EQ(yearWithout, daysWithout);
    EXPECT_TRUE(yearWithout.contains(32));
    QStringList june20;
    for (const QString& r : year)
        if (r.section(QLatin1Char('|'), 2, 2) == QLatin1String("20/06"))
            june20 << r;
    EXPECT_EQ(june20,
              (QStringList{"30|69|20/06|J40|RENT|first|10|0|0", "30|69|20/06|J40|Cash Account|first|0|10|0",
                           "31|69|20/06|J40|RAMA MEDICALS|second|20|0|0", "31|69|20/06|J40|VAT|second|0|5|0",
                           "31|69|20/06|J40|Sales Account|second|0|15|0", "32|69|20/06|J40|MR GUPTA|third|30|0|0"}));
}

TEST_P(VoucherRegistersTest, DayBookPrefixFilterIgnoresCaseAndOuterBlanks)
{
    yr().execute(QStringLiteral("UPDATE File1 SET DocPref = ' p ' WHERE File1Id = 12"));
    const QString typed = QStringLiteral("P ");
    const VoucherRegisters::Run run = fill(Kind::DayBook, busyDay(), busyDay(), 0, &typed);
    // The header's number loses the prefix's blanks; its line keeps them.
    EXPECT_EQ(
        shown(VoucherRegisters::ReadRun(datWk(), run.runId)),
        (QStringList{"1|12|68|10/05|p12|RENT|May rent|120|0|0", "1|12|68|10/05| p 12|Cash Account|May rent|0|120|0"}));
    // An empty prefix takes only the vouchers without one.
    const QString none;
    EXPECT_EQ(fill(Kind::DayBook, busyDay(), busyDay(), run.runId, &none).runId, 0);
}

TEST_P(VoucherRegistersTest, TwoWindowsKeepTheirOwnRuns)
{
    const VoucherRegisters::Run a = fill(Kind::DayBook, busyDay(), busyDay());
    const VoucherRegisters::Run b = fill(Kind::Journal, yearStart(), QDate(2026, 4, 30));
    EXPECT_NE(a.runId, b.runId);
    // A new run of the second window leaves the first window's rows alone.
    const VoucherRegisters::Run b2 = fill(Kind::Journal, yearStart(), QDate(2026, 4, 30), b.runId);
    EXPECT_EQ(rowsOf(QStringLiteral("JVTempReg"), QStringLiteral("TempId"), a.runId), 12);
    EXPECT_EQ(rowsOf(QStringLiteral("JVTempReg"), QStringLiteral("TempId"), b2.runId), 3);
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from JVTempReg")).toInt(), 15);
    VoucherRegisters::DeleteRun(datWk(), a.runId);
    EXPECT_EQ(rowsOf(QStringLiteral("JVTempReg"), QStringLiteral("TempId"), a.runId), 0);
}

TEST_P(VoucherRegistersTest, TraditionalDayBookOfTheBusyDay)
{
    const long long runId = TraditionalDayBook::Fill(st(), busyDay(), 0);
    QStringList out;
    for (const TraditionalDayBook::Row& r : TraditionalDayBook::ReadRun(datWk(), runId))
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(r.ActId)
                   .arg(r.DocNo, r.DocType)
                   .arg(r.DbtAmt)
                   .arg(r.CdtAmt)
                   .arg(r.OpBal)
                   .arg(r.ClBal);
    EXPECT_EQ(out, (QStringList{
                       // Stage 1: the sales and purchase accounts' totals of the day.
                       "2|||0|1000|700|80",
                       "3|||800|0|700|80",
                       // Stage 2: the other accounts' headers.
                       "50|D 8|CSDP|500|0|700|80",
                       "51|J 6|JV|50|0|700|80",
                       "54|P 12|PMNT|120|0|700|80",
                       "50|R 7|RCPT|250|0|700|80",
                       "51|S 10|SALE|1180|0|700|80",
                       // Stage 3: the other accounts' lines.
                       "1|D 8|CSDP|0|500|700|80",
                       "1|P 12|PMNT|0|120|700|80",
                       "52|PU 11|PURC|0|800|700|80",
                       "56|R 7|RCPT|0|250|700|80",
                       "27|S 10|SALE|0|180|700|80",
                   }));
    // A day without postings: no rows, the cash balance unchanged; the
    // first run is replaced. The deleted J4 of 02/05 never shows.
    const long long quiet = TraditionalDayBook::Fill(st(), QDate(2026, 5, 2), runId);
    EXPECT_TRUE(TraditionalDayBook::ReadRun(datWk(), quiet).isEmpty());
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from DayBook")).toInt(), 0);
}

TEST_P(VoucherRegistersTest, ExpenseSummarySumsThePaymentsAnAccountHeads)
{
    const VoucherRegisters::SummaryRun run =
        VoucherRegisters::FillSummary(st(), VoucherRegisters::Summary::Expense, yearStart(), yearEnd(), 0);
    EXPECT_TRUE(run.found);
    EXPECT_FALSE(run.missingLines);
    // P12: a debit header of 120.00 and its lines of 120.00 give both sides.
    EXPECT_EQ(shown(VoucherRegisters::ReadRun(datWk(), run.runId)), (QStringList{"0|54|0|||RENT||120|120|0"}));
}

TEST_P(VoucherRegistersTest, SummaryAmountsStayExactPastSixteenBits)
{
    header(20, 68, QStringLiteral("P"), 20, QDate(2026, 6, 1), 1, kRent, "2", 40000.25, QString());
    line(20, 20, kCash, "1", 40000.25);
    OpBalTestData::addOpBal(st(), 9, 1, kCommission, -33000.5);
    yr().execute(QStringLiteral("UPDATE OpBal SET DocDate = ? WHERE OpBalId = 9"), {yr().bindable(QDate(2026, 6, 1))});
    const VoucherRegisters::SummaryRun exp =
        VoucherRegisters::FillSummary(st(), VoucherRegisters::Summary::Expense, QDate(2026, 6, 1), yearEnd(), 0);
    EXPECT_EQ(shown(VoucherRegisters::ReadRun(datWk(), exp.runId)),
              (QStringList{"0|54|0|||RENT||40000.25|40000.25|0"}));
    // An opening amount alone finds the period but gives the account no row.
    const VoucherRegisters::SummaryRun inc =
        VoucherRegisters::FillSummary(st(), VoucherRegisters::Summary::Income, QDate(2026, 6, 1), yearEnd(), 0);
    EXPECT_TRUE(inc.found);
    EXPECT_GT(inc.runId, 0);
    EXPECT_TRUE(VoucherRegisters::ReadRun(datWk(), inc.runId).isEmpty());
}

TEST_P(VoucherRegistersTest, SummaryStopsAtAPaymentWithoutLines)
{
    header(21, 68, QStringLiteral("P"), 21, QDate(2026, 6, 2), 1, 24, "1", 10, QString());
    header(22, 68, QStringLiteral("P"), 22, QDate(2026, 6, 3), 1, kRent, "1", 30, QString());
    line(22, 22, kCash, "2", 30);
    const VoucherRegisters::SummaryRun run =
        VoucherRegisters::FillSummary(st(), VoucherRegisters::Summary::Expense, QDate(2026, 6, 1), yearEnd(), 0);
    EXPECT_TRUE(run.missingLines);
    EXPECT_TRUE(run.found);
    // Account 24 comes first and has the payment without lines: nothing after it.
    EXPECT_TRUE(VoucherRegisters::ReadRun(datWk(), run.runId).isEmpty());
}

}  // namespace

// The day book walks the vouchers by date, prefix and number and each
// voucher's lines by their id, the lines' values from their index: nothing
// is left for SQLite to sort.
TEST_P(VoucherRegistersTest, DayBookReadsByItsOwnIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    const VoucherRegisters::ListingQuery q = yearsDayBook();
    QStringList lines;
    QSqlQuery plan = yr().exec("EXPLAIN QUERY PLAN " + q.sql, q.params);
    while (plan.next())
        lines << plan.value(3).toString();
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains("SEARCH File1 USING INDEX File1_DayBook (DocDate>")) << text.toStdString();
    EXPECT_TRUE(text.contains("SEARCH File2 USING COVERING INDEX File2_Lines (File1Id=?)")) << text.toStdString();
    EXPECT_FALSE(text.contains("TEMP B-TREE")) << text.toStdString();
}

// On the server too the day book reads the vouchers by its index and joins
// each to its lines by theirs: no line of the year hashed, nothing sorted.
TEST_P(VoucherRegistersTest, TheServersDayBookReadsByItsOwnIndexes)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    const QString text = serverPlan(yearsDayBook());
    EXPECT_TRUE(text.contains("Index Scan using file1_daybook on file1")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Index (Only )?Scan using file2_\\w+ on file2 .*\n *Index Cond: "
                                                 "\\(file1id = file1.file1id\\)")))
        << text.toStdString();
    // Not even a voucher's lines: the program puts a run of equal numbers in order.
    EXPECT_FALSE(text.contains("Sort")) << text.toStdString();
    EXPECT_FALSE(text.contains("Hash")) << text.toStdString();
}

// The server's year of vouchers read apart from their lines comes by the
// day book index: nothing sorted, no line joined.
TEST_P(VoucherRegistersTest, TheServersYearsVouchersReadByTheDayBookIndex)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    VoucherRegisters::Ask ask;
    ask.kind = VoucherRegisters::Kind::DayBook;
    ask.from = yearStart();
    ask.to = yearEnd();
    const QString text = serverPlan(VoucherRegisters::listingQuery(st(), ask, true));
    EXPECT_TRUE(text.contains("Index Scan using file1_daybook on file1")) << text.toStdString();
    for (const char* none : {"Sort", "file2", "Join", "Loop"})
        EXPECT_FALSE(text.contains(none)) << none << "\n" << text.toStdString();
}

// On the server the year's lines come over a session of their own while its
// vouchers come over the year's connection, both in the snapshot the read
// began with: a voucher deleted, and another's lines changed, as the second
// session begins show as they were, whole.
TEST_P(VoucherRegistersTest, TheYearsDayBookShowsVouchersSavedDuringItsReadAsItFoundThem)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "one connection on the embedded file";
    const QStringList before = yearsDayBookRows();
    ASSERT_TRUE(before.join('\n').contains(QStringLiteral("|May rent|")));
    const ConnectionPtr other = Connection::openPostgres(st().server, yr().name(), false);
    int saves = 0;
    Connection::setOnSnapshotTaken([&] {
        ++saves;
        Transaction tr(*other);
        other->execute(QStringLiteral("DELETE FROM File2 WHERE File1Id = 12"));
        other->execute(QStringLiteral("DELETE FROM File1 WHERE File1Id = 12"));
        other->execute(QStringLiteral("UPDATE File2 SET Amt = Amt * 2 WHERE File1Id = 10"));
        other->execute(QStringLiteral("UPDATE File1 SET DocAmt = 2360 WHERE File1Id = 10"));
        tr.commit();
    });
    const QStringList during = yearsDayBookRows();
    Connection::setOnSnapshotTaken({});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(during, before);
    EXPECT_EQ(yr().transactionDepth(), 0);
    // The next read sees the saves.
    const QStringList after = yearsDayBookRows();
    EXPECT_FALSE(after.join('\n').contains(QStringLiteral("|May rent|")));
    EXPECT_TRUE(after.join('\n').contains(QStringLiteral("|Sales Account||0|2000|0")));
    other->close();
}

// The lines' session ends with the read; cut in its middle, alone or with
// the year's own (as when the server stops), the read says so with the
// server's words, adds nothing and leaves no transaction open, and the
// year's day book reads whole after.
TEST_P(VoucherRegistersTest, TheYearsDayBookLinesSessionEndsWithItsRead)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "one connection on the embedded file";
    const auto sessions = [&] { return Connection::postgresSessions(st().server, yr().name()); };
    const auto settlesAt = [&](int n) { return serverSessionsSettledAt(st().server, yr().name(), n); };
    const QStringList expected = yearsDayBookRows();
    const ConnectionPtr other = Connection::openPostgres(st().server, yr().name(), false);
    const int alone = settlesAt(sessions());
    const QString others =
        QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() AND pid NOT IN (pg_backend_pid(), ?)");
    enum class Cut { None, TheLines, Every };
    for (const Cut cut : {Cut::None, Cut::TheLines, Cut::Every}) {
        SCOPED_TRACE(int(cut));
        const MessageRecorder rec;
        const long long own = yr().value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        int during = -1;
        Connection::setOnSnapshotTaken([&] {
            during = sessions();
            if (cut == Cut::None)
                return;
            other->value(QStringLiteral("SELECT count(pg_terminate_backend(pid)) ") + others,
                         {cut == Cut::Every ? QVariant(0) : QVariant(own)});
            for (int i = 0; i < 200 && other->value(QStringLiteral("SELECT count(*) ") + others, {own}).toInt() > 0;
                 ++i)
                QThread::msleep(10);
        });
        QString told;
        QStringList rows;
        try {
            rows = yearsDayBookRows();
        } catch (const DbError& e) {
            told = e.step() + QStringLiteral(": ") + e.description();
        }
        Connection::setOnSnapshotTaken({});
        EXPECT_EQ(during, alone + 1);
        EXPECT_EQ(settlesAt(alone - (cut == Cut::Every ? 1 : 0)), alone - (cut == Cut::Every ? 1 : 0));
        if (cut == Cut::None) {
            EXPECT_EQ(rows, expected);
            EXPECT_EQ(told, QString());
        } else {
            EXPECT_EQ(rows, QStringList());
            EXPECT_TRUE(told.startsWith(QStringLiteral("Register: "))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("terminat")) || told.contains(QStringLiteral("closed")))
                << told.toStdString();
        }
        EXPECT_EQ(yr().transactionDepth(), 0);
        // The year reads on (its connection opened again after a cut), as it was.
        EXPECT_EQ(yearsDayBookRows(), expected);
        EXPECT_EQ(rec.texts(), cut == Cut::Every ? QStringList{MsgConnectionReopened} : QStringList{});
        EXPECT_EQ(settlesAt(alone), alone);
    }
    other->close();
}

INSTANTIATE_BOTH_BACKENDS(VoucherRegistersTest);
