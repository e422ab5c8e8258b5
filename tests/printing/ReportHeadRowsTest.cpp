// A report of a table's rows under their header's row (a bill's lines under
// their bill), which the server reads as the headers and then their rows a
// slice of headers at a time: the same rows in the same order as the joined
// read, however it is read on, and one snapshot for the whole read.
#include "printing/ReportBuilder.h"
#include "support/SmallBatches.h"
#include "support/TestSupport.h"

#include "printing/ReportError.h"

#include <QThread>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>

namespace {

class ReportHeadRowsTest : public CompanyTest {
protected:
    static constexpr int kBills = 300;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        fillBills();
    }

    // Bills of kind 93 whose ids fall and rise against their dates, a few
    // days each; bill i has i % 9 lines (none for some, 40 for every 50th),
    // saved last line first, some of quantity 0 (left out by the selection),
    // some without a batch; a bill of another kind and lines of no bill
    // beside them.
    void fillBills()
    {
        Transaction tr(yr());
        const QString bill =
            QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, CNTId, File1Id) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QString line = QStringLiteral(
            "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, RgEntNo, Qty, Rate) VALUES (?, ?, ?, ?, ?, ?, ?)");
        long long lineId = 1;
        for (int i = 1; i <= kBills; ++i) {
            const long long id = billId(i);
            yr().execute(bill,
                         {id, st().gintNewId, st().gintOldId, 93,
                          i % 7 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("W")), i,
                          st().gdtFrDate.addDays(i / 25), 1 + i % 4, 5000 + i},
                         QStringLiteral("Bill"));
            const int lines = i % 50 == 1 ? 40 : i % 9;
            for (int k = lines; k >= 1; --k)
                yr().execute(line,
                             {lineId++, id, k, 100 + (i + k) % 13,
                              k % 4 == 0 ? QVariant(QMetaType::fromType<QString>())
                                         : QVariant(QStringLiteral("B%1-%2").arg(i).arg(k)),
                              (i + k) % 11 == 0 ? 0.0 : i + k / 10.0, 2.5 * k},
                             QStringLiteral("Line"));
        }
        yr().execute(bill, {5000, st().gintNewId, st().gintOldId, 92, QStringLiteral("P"), 1, st().gdtFrDate, 1, 1},
                     QStringLiteral("Bill"));
        for (int k = 1; k <= 3; ++k) {
            yr().execute(line, {lineId++, 5000, k, 100, QStringLiteral("P"), 1.0, 1.0}, QStringLiteral("Line"));
            yr().execute(line, {lineId++, 9000 + k, k, 100, QStringLiteral("N"), 1.0, 1.0}, QStringLiteral("Line"));
        }
        tr.commit();
        if (GetParam() == BackEnd::Server)
            yr().execRaw(QStringLiteral("ANALYZE SP; ANALYZE SPDet"));
    }
    // Ids that neither follow the bills' dates nor go against them.
    static long long billId(int i) { return (i * 37) % 1009 + 1; }

    static ReportDefinition definition()
    {
        return ReportDefinition::parse(QStringLiteral("BillLines"), QStringLiteral(R"(
title "Bills and their lines"
data year
from SPDet
join SP on SPDet.SPId = SP.SPId
lookup masters ActMst on ActMst.ActId = SP.CNTId
order SP.DocDate SP.SPId SPDet.SrNo
drill SP.File1Id
group SP.DocDate header "Date : {SP.DocDate:dd/MM/yyyy}" footer "Day Total"
compute Amount = SPDet.Qty * SPDet.Rate
column SP.DocPref "Pref" width 5
column SP.DocNo "Bill No" width 8 right int
column SP.SPId "Id" width 6 right int
column ActMst.ActName "Party" width 24
column SPDet.SrNo "Line" width 5 right int
column SPDet.RgEntNo "Batch" width 11
column SPDet.Qty "Qty" width 9 right number 2 sum
column Calc.Amount "Amount" width 11 amount sum
)"));
    }
    QString selection()
    {
        return QStringLiteral("{SP.DocId} = 93 and {SP.NewId} = %1 and {SP.OldId} = %2 and {SP.SPId} = {SPDet.SPId} "
                              "and {SPDet.Qty} > 0")
            .arg(st().gintNewId)
            .arg(st().gintOldId);
    }
    // The same rows, one condition naming both tables: read joined.
    QString joinedSelection() { return selection() + QStringLiteral(" and ({SPDet.Qty} > 0 or {SP.DocId} = -1)"); }

    // The rows of a reading read n at a time, each read giving at least n
    // until the last.
    static QList<QVariantList> readOn(ReportBuilder::Reading& reading, qsizetype n)
    {
        qsizetype before = 0;
        for (bool more = true; more;) {
            more = reading.read(n);
            const qsizetype now = reading.rows()->size();
            EXPECT_GE(now - before, more ? n : 0);
            before = now;
        }
        return reading.rows()->lists();
    }
    QList<QVariantList> joined()
    {
        ReportBuilder::Reading reading(st(), definition(), joinedSelection());
        return readOn(reading, std::numeric_limits<qsizetype>::max());
    }
    // The bill ids of the rows, in their order, a bill once.
    static QList<long long> billsOf(const ReportBuilder::Reading& reading, const QList<QVariantList>& rows)
    {
        const int id = int(reading.fields().indexOf(QStringLiteral("SP.SPId")));
        QList<long long> out;
        for (const QVariantList& r : rows)
            if (out.isEmpty() || out.last() != r.at(id).toLongLong())
                out << r.at(id).toLongLong();
        return out;
    }
    bool server() const { return GetParam() == BackEnd::Server; }
};

// The rows one by one, so that a difference names its row.
void expectSameRows(const QList<QVariantList>& rows, const QList<QVariantList>& expected)
{
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
        ASSERT_EQ(rows.at(r), expected.at(r)) << "row " << r;
}

TEST_P(ReportHeadRowsTest, ReadByBillsGivesTheJoinedReadsRowsInItsOrder)
{
    // The server takes the bills apart; the condition naming both tables keeps the join.
    EXPECT_EQ(ReportBuilder::query(st(), definition(), selection()).headRows.has_value(), server());
    EXPECT_FALSE(ReportBuilder::query(st(), definition(), joinedSelection()).headRows.has_value());

    const QList<QVariantList> expected = joined();
    // The rows' own count worked out from the fixture.
    int lines = 0;
    for (int i = 1; i <= kBills; ++i)
        for (int k = 1, n = i % 50 == 1 ? 40 : i % 9; k <= n; ++k)
            lines += (i + k) % 11 != 0;
    ASSERT_EQ(expected.size(), lines);

    for (const auto taken : {ReportBuilder::Reading::Taken::Whole, ReportBuilder::Reading::Taken::AsShown})
        for (const qsizetype n : {qsizetype(1), qsizetype(37), qsizetype(500), std::numeric_limits<qsizetype>::max()}) {
            SCOPED_TRACE(testing::Message() << (taken == ReportBuilder::Reading::Taken::Whole ? "whole" : "shown")
                                            << " read " << n << " at a time");
            const SmallBatches batches(16);
            ReportBuilder::Reading reading(st(), definition(), selection(), taken);
            const QList<QVariantList> rows = readOn(reading, n);
            expectSameRows(rows, expected);
            if (HasFatalFailure())
                return;
            // Bills by date, then id; each bill's lines by line number.
            const int date = int(reading.fields().indexOf(QStringLiteral("SP.DocDate")));
            const int id = int(reading.fields().indexOf(QStringLiteral("SP.SPId")));
            const int srNo = int(reading.fields().indexOf(QStringLiteral("SPDet.SrNo")));
            ASSERT_GE(date, 0);
            ASSERT_GE(id, 0);
            ASSERT_GE(srNo, 0);
            for (qsizetype r = 1; r < rows.size(); ++r) {
                const auto key = [&](qsizetype at) {
                    return std::make_tuple(rows.at(at).at(date).toDate(), rows.at(at).at(id).toLongLong(),
                                           rows.at(at).at(srNo).toInt());
                };
                ASSERT_LT(key(r - 1), key(r)) << "row " << r;
            }
            EXPECT_EQ(yr().transactionDepth(), 0);
        }
}

// A bill saved on another workstation while the register is read does not
// show (its lines neither); one changed or deleted shows as it was when the
// read began, whole. A save on the read's own connection takes the rest in
// first, and the read leaves no transaction behind it.
TEST_P(ReportHeadRowsTest, BillsSavedDuringTheReadShowAsTheReadFoundThem)
{
    const QList<QVariantList> before = joined();
    const SmallBatches batches(16);
    ReportBuilder::Reading reading(st(), definition(), selection(), ReportBuilder::Reading::Taken::AsShown);
    ASSERT_TRUE(reading.read(10));
    const QList<long long> firstBills = billsOf(reading, reading.rows()->lists());
    // Bills far after the first slice: the 251st has 40 lines, the 280th one.
    const long long changed = billId(251), gone = billId(280);
    ASSERT_FALSE(firstBills.contains(changed));
    ASSERT_FALSE(firstBills.contains(gone));
    {
        const ConnectionPtr other = server() ? Connection::openPostgres(st().server, yr().name(), false) : nullptr;
        Connection& cn = server() ? *other : yr();
        Transaction tr(cn);
        cn.execute(QStringLiteral("DELETE FROM SPDet WHERE SPId = ?"), {changed});
        for (int k = 1; k <= 5; ++k)
            cn.execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (?, ?, ?, 100, "
                                      "7, 7)"),
                       {90000 + k, changed, k});
        cn.execute(QStringLiteral("UPDATE SP SET DocPref = 'X' WHERE SPId = ?"), {changed});
        cn.execute(QStringLiteral("DELETE FROM SPDet WHERE SPId = ?"), {gone});
        cn.execute(QStringLiteral("DELETE FROM SP WHERE SPId = ?"), {gone});
        cn.execute(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, CNTId) "
                                  "VALUES (2000, ?, ?, 93, 'N', 2000, ?, 1)"),
                   {st().gintNewId, st().gintOldId, st().gdtFrDate.addDays(11)});
        cn.execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate) VALUES (95000, 2000, 1, "
                                  "100, 3, 3)"));
        tr.commit();
        if (other)
            other->close();
    }
    expectSameRows(readOn(reading, 100), before);
    EXPECT_EQ(yr().transactionDepth(), 0);
    // The next read sees the saves: the read's snapshot is gone with it.
    const QList<QVariantList> after = joined();
    EXPECT_TRUE(after != before);
    ReportBuilder::Reading again(st(), definition(), selection());
    expectSameRows(readOn(again, 1000), after);
}

TEST_P(ReportHeadRowsTest, AWriteOnTheReadsConnectionTakesTheRestInFirst)
{
    const QList<QVariantList> before = joined();
    const SmallBatches batches(16);
    ReportBuilder::Reading reading(st(), definition(), selection(), ReportBuilder::Reading::Taken::AsShown);
    ASSERT_TRUE(reading.read(10));
    // Written on the connection the rows come over, outside any transaction.
    EXPECT_EQ(yr().execute(QStringLiteral("UPDATE SPDet SET Qty = 99 WHERE SPId = ?"), {billId(251)}), 40);
    expectSameRows(readOn(reading, 100), before);
    // The write stands for every other reader.
    if (server()) {
        const ConnectionPtr other = Connection::openPostgres(st().server, yr().name(), false);
        EXPECT_EQ(other->value(QStringLiteral("SELECT count(*) FROM SPDet WHERE Qty = 99")).toLongLong(), 40);
        other->close();
    }
    // A read on the connection while the run is open takes its rest in too.
    ReportBuilder::Reading next(st(), definition(), selection(), ReportBuilder::Reading::Taken::AsShown);
    ASSERT_TRUE(next.read(10));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SPDet WHERE Qty = 99")).toLongLong(), 40);
    EXPECT_TRUE(readOn(next, 100) != before);
    EXPECT_EQ(yr().transactionDepth(), 0);
}

// On the server the bills' lines come over a session of their own in the
// read's snapshot, which ends with the read however it ends.
TEST_P(ReportHeadRowsTest, TheLinesSessionEndsWithTheRead)
{
    if (!server())
        GTEST_SKIP() << "one connection on the embedded file";
    const QList<QVariantList> expected = joined();
    const auto sessions = [&] { return Connection::postgresSessions(st().server, yr().name()); };
    const auto settlesAt = [&](int n) { return serverSessionsSettledAt(st().server, yr().name(), n); };
    const int alone = sessions();
    enum class End { ReadToTheEnd, LeftUnread, CompanyClosed };
    for (const End end : {End::ReadToTheEnd, End::LeftUnread, End::CompanyClosed}) {
        SCOPED_TRACE(int(end));
        const SmallBatches batches(16);
        auto reading = std::make_unique<ReportBuilder::Reading>(st(), definition(), selection(),
                                                                ReportBuilder::Reading::Taken::AsShown);
        ASSERT_TRUE(reading->read(10));
        ASSERT_TRUE(reading->read(200));
        EXPECT_EQ(sessions(), alone + 1);
        switch (end) {
        case End::ReadToTheEnd:
            expectSameRows(readOn(*reading, 100), expected);
            EXPECT_EQ(settlesAt(alone), alone);
            break;
        case End::LeftUnread:
            reading.reset();
            EXPECT_EQ(settlesAt(alone), alone);
            break;
        case End::CompanyClosed:
            yr().close();
            EXPECT_EQ(settlesAt(0), 0);
            EXPECT_FALSE(reading->read(100));
            break;
        }
        EXPECT_EQ(yr().transactionDepth(), 0);
    }
}

// The lines' session cut in the middle of the read, alone or with the
// read's own (as when the server stops): the read says so and stops, no
// transaction is left open, and the connection reads on after.
TEST_P(ReportHeadRowsTest, ASessionCutMidReadIsTold)
{
    if (!server())
        GTEST_SKIP() << "one connection on the embedded file";
    const QList<QVariantList> expected = joined();
    const ConnectionPtr other = Connection::openPostgres(st().server, yr().name(), false);
    const QString others =
        QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() AND pid NOT IN (pg_backend_pid(), ?)");
    for (const bool everySession : {false, true}) {
        SCOPED_TRACE(everySession ? "every session" : "the lines' session");
        const MessageRecorder rec;
        const long long own = yr().value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        const auto stateOfOwn = [&] {
            return other->value(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {own}).toString();
        };
        const SmallBatches batches(16);
        ReportBuilder::Reading reading(st(), definition(), selection(), ReportBuilder::Reading::Taken::AsShown);
        ASSERT_TRUE(reading.read(10));
        ASSERT_TRUE(reading.read(200));
        EXPECT_EQ(stateOfOwn(), QStringLiteral("idle in transaction"));
        ASSERT_EQ(other->value(QStringLiteral("SELECT count(*) ") + others, {own}).toInt(), 1);
        other->value(QStringLiteral("SELECT count(pg_terminate_backend(pid)) ") + others,
                     {everySession ? QVariant(0) : QVariant(own)});
        for (int i = 0; i < 200 && other->value(QStringLiteral("SELECT count(*) ") + others, {own}).toInt() > 0; ++i)
            QThread::msleep(10);
        QString told;
        try {
            while (reading.read(100)) {
            }
        } catch (const ReportError& e) {
            told = e.description();
        }
        EXPECT_TRUE(told.startsWith(QStringLiteral("(Report BillLines) "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("terminat")) || told.contains(QStringLiteral("closed")))
            << told.toStdString();
        EXPECT_FALSE(reading.read(100));
        EXPECT_EQ(yr().transactionDepth(), 0);
        EXPECT_EQ(stateOfOwn(), everySession ? QString() : QStringLiteral("idle"));
        // The connection reads on (its next statement opens it again after a
        // cut), the year as it was.
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), kBills + 1);
        expectSameRows(joined(), expected);
        EXPECT_EQ(rec.texts(), everySession ? QStringList{MsgConnectionReopened} : QStringList{});
    }
    other->close();
}

// The year's sessions cut while its database lets no one in (as a restore
// shuts it): each run of the report says why it cannot open the year again;
// once the database lets them in the report runs whole, the reopening told
// once.
TEST_P(ReportHeadRowsTest, AReportAfterTheYearsConnectionWasCutRunsOnceItOpensAgain)
{
    if (!server())
        GTEST_SKIP() << "an embedded file has no connection to lose";
    const QList<QVariantList> expected = joined();
    const MessageRecorder rec;
    const ConnectionPtr admin = Connection::openPostgres(st().server, yr().name(), false);
    Connection::allowPostgresConnections(st().server, yr().name(), false);
    admin->value(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE datname = "
                                "current_database() AND pid <> pg_backend_pid()"));
    admin->close();
    const auto run = [&](QString& told) {
        try {
            ReportBuilder::Reading reading(st(), definition(), selection(), ReportBuilder::Reading::Taken::Whole);
            return readOn(reading, std::numeric_limits<qsizetype>::max());
        } catch (const ReportError& e) {
            told = e.description();
        }
        return QList<QVariantList>();
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QString told;
        EXPECT_EQ(run(told), QList<QVariantList>());
        EXPECT_TRUE(told.startsWith(QStringLiteral("(Report BillLines) The data on the server is being restored")))
            << told.toStdString();
    }
    EXPECT_EQ(rec.texts(), QStringList{});
    Connection::allowPostgresConnections(st().server, yr().name(), true);
    QString told;
    expectSameRows(run(told), expected);
    EXPECT_EQ(told, QString());
    EXPECT_EQ(rec.texts(), QStringList{MsgConnectionReopened});
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(ReportHeadRowsTest);
