// A report run written with its columns' types (each column one array on the
// server) holds the same rows as one written without them: texts a server
// array would take apart, Null texts and numbers, invalid dates, whole
// numbers into an integer column; and replacing a run takes only its rows,
// its row ids free for the new run's.
#include "core/ReportRun.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QSqlQuery>

class ReportRunTest : public ScratchTableTest {
protected:
    ReportRunTest()
        : ScratchTableTest("CREATE TABLE RunRows (RunId BIGINT, RowId BIGINT PRIMARY KEY, Txt VARCHAR(50), Day DATE, "
                           "Amt DOUBLE PRECISION, Num INTEGER)")
    {
    }

    static ReportRun::Table table(bool typed)
    {
        ReportRun::Table t{"RunRows", "RunId", "RowId", {"Txt", "Day", "Amt", "Num"}};
        if (typed)
            t.types = {QMetaType::QString, QMetaType::QDate, QMetaType::Double, QMetaType::Int};
        return t;
    }

    // The rows of a run as read back, one text per row.
    QStringList rowsOf(long long run)
    {
        QStringList out;
        QSqlQuery q = cn->exec("SELECT RowId, Txt, Day, Amt, Num FROM RunRows WHERE RunId = ? ORDER BY RowId", {run});
        while (q.next()) {
            QStringList cells;
            for (int c = 1; c < 5; ++c)
                cells << (q.isNull(c) ? QStringLiteral("<null>")
                          : c == 2    ? toDate(q.value(c)).toString(Qt::ISODate)
                                      : q.value(c).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_P(ReportRunTest, ARunWithItsColumnsTypesHoldsTheSameRows)
{
    const QStringList texts{QString::fromUtf8("D'Souza \"Medico\", {braces} \\ — दवा"), QString(), QStringLiteral(""),
                            QStringLiteral("NULL")};
    const QList<QDate> days{QDate(2026, 4, 1), QDate(), QDate(2027, 3, 31), QDate()};
    const QList<double> amounts{0.1 + 0.2, -1234567.891, 1e-9, 0};
    const qsizetype count = 1003;  // more than a statement of the file holds
    const auto row = [&](qsizetype i, BulkInsert::Values& v) {
        v.text(texts.at(i % 4));
        v.date(days.at(i % 4));
        if (i % 3 == 1)
            v.null();
        else
            v.real(amounts.at(i % 4));
        v.integer(i);
    };

    const long long plain = ReportRun::ReplaceTyped(*cn, table(false), 0, count, row);
    const long long typed = ReportRun::ReplaceTyped(*cn, table(true), 0, count, row);
    EXPECT_NE(plain, typed);
    const QStringList expected = rowsOf(plain);
    ASSERT_EQ(expected.size(), count);
    EXPECT_EQ(expected.at(1), QStringLiteral("<null>|<null>|<null>|1"));
    EXPECT_EQ(rowsOf(typed), expected);
    // Row ids go on from the highest of the table, in the rows' order.
    EXPECT_EQ(cn->value("SELECT min(RowId) FROM RunRows WHERE RunId = ?", {typed}).toLongLong(), count + 1);
    EXPECT_EQ(cn->value("SELECT max(RowId) FROM RunRows WHERE RunId = ?", {typed}).toLongLong(), 2 * count);

    // Replacing the typed run leaves the other one.
    const long long again = ReportRun::ReplaceTyped(*cn, table(true), typed, 2, row);
    EXPECT_TRUE(rowsOf(typed).isEmpty());
    EXPECT_EQ(rowsOf(again), expected.mid(0, 2));
    EXPECT_EQ(rowsOf(plain), expected);
}

// The ids a replaced run leaves: the run id the highest of the table plus one,
// taken before the last run goes (after it, for a table that reuses ids); the
// row ids after the highest left; the last run's rows of the companion table
// going with it, another run's staying; the same for a run of typed columns,
// which the server writes in the statement that takes the ids.
TEST_P(ReportRunTest, ReplacingARunTakesItsIdsAndTakesAwayItsCompanionsRows)
{
    cn->execRaw("CREATE TABLE RunNotes (RunId BIGINT, Note VARCHAR(20))");
    struct Case {
        bool idAfterDelete;
        bool replaceHighest;
        long long runId;
        long long firstRowId;
        bool typed;
    };
    const QList<Case> cases{{false, true, 3, 4, false}, {true, true, 2, 4, false}, {false, false, 3, 6, false},
                            {true, false, 3, 6, false}, {false, true, 3, 4, true}, {true, true, 2, 4, true},
                            {false, false, 3, 6, true}, {true, false, 3, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("after delete %1, highest %2, typed %3")
                         .arg(c.idAfterDelete)
                         .arg(c.replaceHighest)
                         .arg(c.typed)
                         .toStdString());
        cn->execRaw("DELETE FROM RunRows");
        cn->execRaw("DELETE FROM RunNotes");
        ReportRun::Table t = table(c.typed);
        t.companions = {QStringLiteral("RunNotes")};
        t.idAfterDelete = c.idAfterDelete;
        const ReportRun::Follow note = [](Connection& wk, long long run, long long) {
            wk.execute("INSERT INTO RunNotes (RunId, Note) VALUES (?, ?)", {run, QStringLiteral("note")});
        };
        const auto rows = [](qsizetype n) {
            return QList<QVariantList>(n, QVariantList{QStringLiteral("x"), QDate(2026, 4, 1), 1.5, 7});
        };
        const long long first = ReportRun::Replace(*cn, t, 0, rows(3), note);
        const long long second = ReportRun::Replace(*cn, t, 0, rows(2), note);
        ASSERT_EQ(first, 1);
        ASSERT_EQ(second, 2);
        const long long replaced = c.replaceHighest ? second : first;
        const long long kept = c.replaceHighest ? first : second;
        const long long run = ReportRun::Replace(*cn, t, replaced, rows(1), note);
        EXPECT_EQ(run, c.runId);
        EXPECT_EQ(cn->value("SELECT min(RowId) FROM RunRows WHERE RunId = ?", {run}).toLongLong(), c.firstRowId);
        EXPECT_EQ(cn->value("SELECT count(*) FROM RunRows WHERE RunId = ?", {run}).toInt(), 1);
        if (run != replaced) {
            EXPECT_EQ(cn->value("SELECT count(*) FROM RunRows WHERE RunId = ?", {replaced}).toInt(), 0);
        }
        EXPECT_EQ(cn->value("SELECT count(*) FROM RunRows WHERE RunId = ?", {kept}).toInt(), c.replaceHighest ? 3 : 2);
        EXPECT_EQ(cn->value("SELECT count(*) FROM RunNotes WHERE RunId = ?", {run}).toInt(), 1);
        EXPECT_EQ(cn->value("SELECT count(*) FROM RunNotes WHERE RunId = ?", {kept}).toInt(), 1);
        EXPECT_EQ(cn->value("SELECT count(*) FROM RunNotes").toInt(), 2);
    }
}

INSTANTIATE_BOTH_BACKENDS(ReportRunTest);
