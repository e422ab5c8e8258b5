// The Access reader: values as libmdb gives them in text, taken in the type
// the copy stores and read back from an SQLite file as the program reads its
// own; a missing or foreign file gives its message and leaves no copy. No
// tool here writes an Access file, so a whole copy is not run on one.
#include "exchange/AccessSource.h"

#include "core/Connection.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace access_source_test {

using namespace AccessSource;

// Follows a value from the text libmdb gives to its place in an SQLite copy. fromMdbText makes a
// QVariant of the text and sqliteType names the column type; the first test runs a table of cases
// through both and reads the result back from a database in memory. writeSqlite lets a callback
// fill a Writer and puts the finished file in place, and copyToSqlite starts from the Access file
// itself. The tests of these two work in a temporary folder and list its files, to show that a
// failure leaves neither a half-written copy nor a changed earlier one.
struct Case {
    // Goes to both fromMdbText and sqliteType, so it decides the conversion and the column the
    // value is stored in.
    int type;
    QByteArray text;
    // A null QVariant means that the copy stores NULL; the type of the variant counts as well as
    // its value.
    QVariant value;    // what the copy stores
    const char* kind;  // the value's storage class in the SQLite copy
    // Not compared for Binary, whose bytes are checked instead, nor for a null value.
    QString stored;    // the value as the SQLite copy holds it, in text
};

// For a date with a time of day. The cases at midnight expect a plain QDate instead, since the
// mapping drops a time of 00:00:00.
QVariant dt(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

const QList<Case>& cases()
{
    // Empty text is null for Text, LongInt, Double and DateTime, but 0 for Bool. Text that does
    // not fit its type is kept as it came: 12x stays text in a LongInt column, and 13/45/24 stays
    // whole because there is no month 13. Two-digit years turn at 30: 29 is 2029, 30 is 1930 and
    // 99 is 1999. The Binary case gives its length of 3, as it holds a zero byte at which a plain
    // C string would end.
    static const QList<Case> all = {
        {Text, "PARACIP 500", QStringLiteral("PARACIP 500"), "text", QStringLiteral("PARACIP 500")},
        {Text, "D'SOUZA \xe0\xa4\x95", QString::fromUtf8("D'SOUZA \xe0\xa4\x95"), "text",
         QString::fromUtf8("D'SOUZA \xe0\xa4\x95")},
        {Text, "", QVariant(), "null", QString()},
        {Memo, "line 1\nline 2", QStringLiteral("line 1\nline 2"), "text", QStringLiteral("line 1\nline 2")},
        {RepId, "{5A1B...}", QStringLiteral("{5A1B...}"), "text", QStringLiteral("{5A1B...}")},
        {Byte, "7", 7LL, "integer", QStringLiteral("7")},
        {Int, "-12", -12LL, "integer", QStringLiteral("-12")},
        {LongInt, "123456789", 123456789LL, "integer", QStringLiteral("123456789")},
        {LongInt, "", QVariant(), "null", QString()},
        {LongInt, "12x", QStringLiteral("12x"), "text", QStringLiteral("12x")},
        {Double, "1234.5678", 1234.5678, "real", QStringLiteral("1234.5678")},
        {Double, "-0.005", -0.005, "real", QStringLiteral("-0.005")},
        {Double, "", QVariant(), "null", QString()},
        {Float, "0.25", 0.25, "real", QStringLiteral("0.25")},
        {Money, "1234.5600", 1234.56, "real", QStringLiteral("1234.56")},
        {Numeric, "12.50", 12.5, "real", QStringLiteral("12.5")},
        // libmdb's own form (month first, two-digit year), then the one the copy asks for.
        {DateTime, "05/31/24 00:00:00", QDate(2024, 5, 31), "text", QStringLiteral("2024-05-31")},
        {DateTime, "12/31/99 13:45:10", dt(1999, 12, 31, 13, 45, 10), "text", QStringLiteral("1999-12-31 13:45:10")},
        {DateTime, "01/01/29 00:00:00", QDate(2029, 1, 1), "text", QStringLiteral("2029-01-01")},
        {DateTime, "01/01/30 00:00:00", QDate(1930, 1, 1), "text", QStringLiteral("1930-01-01")},
        {DateTime, "04/01/2025", QDate(2025, 4, 1), "text", QStringLiteral("2025-04-01")},
        {DateTime, "2025-04-01 00:00:00", QDate(2025, 4, 1), "text", QStringLiteral("2025-04-01")},
        {DateTime, "2025-04-01 09:05:00", dt(2025, 4, 1, 9, 5, 0), "text", QStringLiteral("2025-04-01 09:05:00")},
        {DateTime, "2025-04-01", QDate(2025, 4, 1), "text", QStringLiteral("2025-04-01")},
        {DateTime, "", QVariant(), "null", QString()},
        {DateTime, "13/45/24 00:00:00", QStringLiteral("13/45/24 00:00:00"), "text",
         QStringLiteral("13/45/24 00:00:00")},
        {Bool, "1", 1, "integer", QStringLiteral("1")},
        {Bool, "0", 0, "integer", QStringLiteral("0")},
        {Bool, "TRUE", 1, "integer", QStringLiteral("1")},
        {Bool, "FALSE", 0, "integer", QStringLiteral("0")},
        {Bool, "", 0, "integer", QStringLiteral("0")},
        {Binary, QByteArray("\x01\x00\xff", 3), QByteArray("\x01\x00\xff", 3), "blob", QString()},
    };
    return all;
}

TEST(AccessSourceTest, MapsEachValueAndStoresItAsTheProgramStoresIt)
{
    const std::shared_ptr<Connection> cn = Connection::openSqlite(QStringLiteral(":memory:"));
    // Numbers the tables t1, t2 and so on, because each case needs a column of its own type.
    int n = 0;
    for (const Case& c : cases()) {
        const QString label = QStringLiteral("type %1, text '%2'").arg(c.type).arg(QString::fromUtf8(c.text));
        SCOPED_TRACE(label.toStdString());
        const QVariant v = fromMdbText(c.type, c.text);
        EXPECT_EQ(v.isNull(), c.value.isNull());
        if (!c.value.isNull()) {
            // Compared apart from the value, because QVariant finds numbers of different types
            // equal: an int 7 would pass for the 7LL expected here.
            EXPECT_EQ(v.typeId(), c.value.typeId()) << v.typeName();
            EXPECT_EQ(v, c.value);
        }
        const QString table = QStringLiteral("t%1").arg(++n);
        cn->execRaw(QStringLiteral("CREATE TABLE %1 (v %2)").arg(table, sqliteType(c.type)));
        // The value passes through the connection's own bindable, so a QDate ends up as text such
        // as 2024-05-31, the form the program reads.
        cn->execute(QStringLiteral("INSERT INTO %1 (v) VALUES (?)").arg(table), {cn->bindable(v)});
        // typeof tells how SQLite holds the value after the column type has had its effect. In an
        // INTEGER column 12x cannot become a number, so it must still come back as text.
        QSqlQuery q = cn->exec(QStringLiteral("SELECT typeof(v), v FROM %1").arg(table));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QLatin1String(c.kind));
        // A blob is compared byte by byte; read as text, its zero byte and 0xff would not compare
        // reliably.
        if (c.type == Binary) {
            EXPECT_EQ(q.value(1).toByteArray(), c.value.toByteArray());
        } else if (!c.value.isNull()) {
            EXPECT_EQ(q.value(1).toString(), c.stored);
        }
    }
}

// SQLite has no column type for dates, so DateTime shares TEXT with Text and Memo. Bool is kept as
// an INTEGER of 0 or 1, and Money as REAL, which turns 12.5000 into 12.5.
TEST(AccessSourceTest, ColumnTypesOfTheCopy)
{
    EXPECT_EQ(sqliteType(Text), QStringLiteral("TEXT"));
    EXPECT_EQ(sqliteType(Memo), QStringLiteral("TEXT"));
    EXPECT_EQ(sqliteType(DateTime), QStringLiteral("TEXT"));
    EXPECT_EQ(sqliteType(LongInt), QStringLiteral("INTEGER"));
    EXPECT_EQ(sqliteType(Bool), QStringLiteral("INTEGER"));
    EXPECT_EQ(sqliteType(Money), QStringLiteral("REAL"));
    EXPECT_EQ(sqliteType(Double), QStringLiteral("REAL"));
    EXPECT_EQ(sqliteType(Ole), QStringLiteral("BLOB"));
}

// Rows shaped as libmdb gives them, through the writer the copy uses.
TEST(AccessSourceTest, WritesTablesAndRowsAsTheyComeAndReplacesAnEarlierCopyWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("M1.sqlite"));
    // Lists the folder afresh at each call, so a working file left beside the copy would show up.
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files); };
    QString error;
    ASSERT_TRUE(writeSqlite(
        out,
        [](Writer& w, QString&) {
            // Rows go to the table named last, with their values in the order of its columns; the
            // next call of table ends this one.
            w.table(QStringLiteral("PrdMst"), {{QStringLiteral("PrdId"), LongInt},
                                               {QStringLiteral("PrdName"), Text},
                                               {QStringLiteral("PurRate"), Money},
                                               {QStringLiteral("EDT"), DateTime},
                                               {QStringLiteral("Active"), Bool},
                                               {QStringLiteral("Pic"), Ole}});
            w.row({"1", "PARACIP 500", "12.5000", "05/31/24 00:00:00", "1", QByteArray("\x89PNG", 4)});
            // The empty name, rate and date must arrive as NULL and not as empty text or zero,
            // while Active is a real 0.
            w.row({"2", "", "", "", "0", ""});
            // A name with a blank and a quote; many rows.
            w.table(QStringLiteral("Old \"Bills\""), {{QStringLiteral("Bill No"), Int}});
            for (int i = 1; i <= 2500; ++i)
                w.row({QByteArray::number(i)});
            // A table without rows has to be in the copy all the same.
            w.table(QStringLiteral("Empty"), {{QStringLiteral("X"), Double}});
            return true;
        },
        &error))
        << error.toStdString();
    EXPECT_EQ(files(), QStringList{QStringLiteral("M1.sqlite")});
    {
        // Connection and query live only in this block, so neither still holds the file when the
        // later copy replaces it.
        const std::shared_ptr<Connection> cn = Connection::openSqlite(out, false);
        QSqlQuery q = cn->exec(QStringLiteral("SELECT PrdId, PrdName, PurRate, EDT, Active, Pic, typeof(PrdName), "
                                              "typeof(PurRate), typeof(EDT) FROM PrdMst ORDER BY PrdId"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 1);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("PARACIP 500"));
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.5);
        EXPECT_EQ(toDate(q.value(3)), QDate(2024, 5, 31));
        EXPECT_EQ(q.value(4).toInt(), 1);
        EXPECT_EQ(q.value(5).toByteArray(), QByteArray("\x89PNG", 4));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(4).toInt(), 0);
        // Columns 6 to 8 are the typeof results for the name, the rate and the date.
        for (int c : {6, 7, 8})
            EXPECT_EQ(q.value(c).toString(), QStringLiteral("null")) << c;
        EXPECT_FALSE(q.next());
        // A quote inside a quoted SQL name is doubled. The numbers 1 to 2500 add up to 2500 x 2501
        // / 2 = 3126250, so a row lost or written twice would change the count or the sum.
        EXPECT_EQ(cn->value(QStringLiteral("SELECT count(*) || ' ' || sum(\"Bill No\") FROM \"Old \"\"Bills\"\"\""))
                      .toString(),
                  QStringLiteral("2500 3126250"));
        EXPECT_TRUE(cn->tableExists(QStringLiteral("Empty")));
    }

    // A later copy takes the earlier one's place whole.
    ASSERT_TRUE(writeSqlite(
        out,
        [](Writer& w, QString&) {
            w.table(QStringLiteral("NewMst"), {{QStringLiteral("NewId"), LongInt}});
            w.row({"7"});
            return true;
        },
        &error));
    const std::shared_ptr<Connection> cn = Connection::openSqlite(out, false);
    // The first copy's table is gone, which shows that the new file is not merged into the old
    // one.
    EXPECT_FALSE(cn->tableExists(QStringLiteral("PrdMst")));
    EXPECT_EQ(cn->value(QStringLiteral("SELECT NewId FROM NewMst")).toInt(), 7);
    // Closed before the folder is listed, so that the list shows what the writer left and nothing
    // the open connection may keep beside the file.
    cn->close();
    EXPECT_EQ(files(), QStringList{QStringLiteral("M1.sqlite")});
}

TEST(AccessSourceTest, AStopOrAFailurePartWayLeavesNoNewCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("KVSYSDB.sqlite"));
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // The earlier copy is plain text and no database, so any attempt to write into it in place
    // would show in its bytes.
    earlier.write("earlier");
    earlier.close();
    const auto unchanged = [&] {
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("KVSYSDB.sqlite")});
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    };
    // Writes a table and a row first, so that both failures come when part of the new copy already
    // exists.
    const auto someRows = [](Writer& w) {
        w.table(QStringLiteral("OldMst"), {{QStringLiteral("OldId"), LongInt}});
        w.row({"1"});
    };

    QString error;
    EXPECT_FALSE(writeSqlite(
        out,
        [&](Writer& w, QString& why) {
            someRows(w);
            // When the callback returns false, its own message must reach the caller word for
            // word, with nothing put before it.
            why = QStringLiteral("The table \"NewMst\" could not be read.");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("The table \"NewMst\" could not be read."));
    unchanged();

    error.clear();
    EXPECT_FALSE(writeSqlite(
        out,
        [&](Writer& w, QString&) {
            someRows(w);
            // This callback returns true, so the failure has to come from the database, which
            // refuses a second OldMst. The writer then words the error itself, and only its
            // beginning is compared.
            someRows(w);  // the same table again
            return true;
        },
        &error));
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("The copy \"%1\" could not be written: ").arg(QDir::toNativeSeparators(out))))
        << error.toStdString();
    unchanged();
}

TEST(AccessSourceTest, AMissingOrForeignFileGivesItsMessageAndNoCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("KVSYSDB.sqlite"));
    // The .mdb file is put there by the test itself, so it does not count as something left over.
    const auto leftOver = [&] {
        QStringList names = QDir(dir.path()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("KVSYSDB.mdb"));
        return names;
    };
    QString error;
    // Without libmdb the message is about the program, although the .mdb file does not exist yet
    // either: that check has to come before the search for the file. The skip then leaves the
    // test, as everything below needs the library.
    if (!available()) {
        EXPECT_FALSE(copyToSqlite(dir.filePath(QStringLiteral("KVSYSDB.mdb")), out, &error));
        EXPECT_EQ(error, QStringLiteral("This copy of the program cannot read Access files: it was built without "
                                        "mdbtools (libmdb)."));
        EXPECT_TRUE(leftOver().isEmpty());
        GTEST_SKIP() << "built without libmdb";
    }

    const QString mdb = dir.filePath(QStringLiteral("KVSYSDB.mdb"));
    EXPECT_FALSE(copyToSqlite(mdb, out, &error));
    EXPECT_EQ(error, QStringLiteral("The Access file \"%1\" was not found.").arg(QDir::toNativeSeparators(mdb)));
    EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(QLatin1Char(' ')).toStdString();

    // Text where the database should be; an earlier copy stays as it was.
    QFile f(mdb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The two lines are 25 bytes together, so 400 repeats make 10000 bytes: the reader is given a
    // file of some size with the wrong content, not just one that is too short.
    f.write(QByteArray("Company,Year\nMEDICO,2024\n").repeated(400));
    f.close();
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    error.clear();
    EXPECT_FALSE(copyToSqlite(mdb, out, &error));
    EXPECT_EQ(error, QStringLiteral("The file \"%1\" is not an Access database, or it is damaged.")
                         .arg(QDir::toNativeSeparators(mdb)));
    EXPECT_EQ(leftOver(), QStringList{QStringLiteral("KVSYSDB.sqlite")});
    // The same QFile is opened again for reading, which works because it was closed after writing.
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));

    // An empty file is no database either.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    // The caller may pass no place for the message; the copy must still fail and leave the earlier
    // file alone.
    EXPECT_FALSE(copyToSqlite(mdb, out, nullptr));
    EXPECT_EQ(leftOver(), QStringList{QStringLiteral("KVSYSDB.sqlite")});
}

}  // namespace access_source_test
