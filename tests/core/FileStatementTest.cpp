#include "core/FileStatement.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

namespace {

std::shared_ptr<Connection> fileWithRows(const QTemporaryDir& dir)
{
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (N INTEGER, S TEXT, D TEXT, R DOUBLE PRECISION)"));
    const QList<QVariantList> rows{
        {1, QVariant(), QStringLiteral("2025-04-01"), 1.5},
        {2, QStringLiteral(""), QStringLiteral("2025-04-01 10:30:00"), QVariant()},
        {QStringLiteral("7"), QStringLiteral("Cash"), QStringLiteral(" 2025-04-02"), QStringLiteral("2.25")},
        {3, QStringLiteral("Cash"), QStringLiteral("nonsense"), 0},
        {4, QStringLiteral("Rs. ₹ 10"), QStringLiteral("2025-13-01"), 12.345},
        {5.75, 42, QVariant(), -0.5},
    };
    for (const QVariantList& r : rows)
        cn->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"), r);
    return cn;
}

}  // namespace

// Every column reads as the driver's value converts: nulls, empty texts,
// numbers kept as text, dates with a time, a leading space or none.
TEST(FileStatementTest, ColumnsReadAsTheDriversValuesConvert)
{
    QTemporaryDir dir;
    auto cn = fileWithRows(dir);
    const QString sql = QStringLiteral("SELECT N, S, D, R FROM T WHERE N >= ? ORDER BY rowid");
    FileStatement s(FileStatement::handle(*cn), *cn, sql, QStringLiteral("Test"));
    s.bind({1});
    QSqlQuery q = cn->exec(sql, {1});
    int rows = 0;
    while (q.next()) {
        ASSERT_TRUE(s.next());
        ++rows;
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << rows << " column " << c);
            const QVariant v = q.value(c);
            EXPECT_EQ(s.isNull(c), v.isNull());
            EXPECT_EQ(s.integer(c), v.toLongLong());
            EXPECT_EQ(s.real(c), v.toDouble());
            EXPECT_EQ(s.text(c), v.toString());
            EXPECT_EQ(s.text(c).isNull(), v.toString().isNull());
            EXPECT_EQ(s.date(c), toDate(v));
        }
    }
    EXPECT_EQ(rows, 6);
    EXPECT_FALSE(s.next());
    EXPECT_EQ(toDate(QStringLiteral("2025-04-01 10:30:00")), QDate(2025, 4, 1));
}

// Texts and dates bound straight come back as the driver's binding writes them.
TEST(FileStatementTest, BoundValuesAreStoredAsTheDriverStoresThem)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    cn->execRaw(QStringLiteral("CREATE TABLE T (S TEXT, D TEXT)"));
    const QList<QPair<QString, QDate>> values{{QString(), QDate()},
                                              {QStringLiteral(""), QDate(2025, 4, 1)},
                                              {QStringLiteral("Cash"), QDate(999, 12, 31)},
                                              {QStringLiteral("Rs. ₹ 10"), QDate(2026, 1, 9)}};
    FileStatement s(FileStatement::handle(*cn), *cn, QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                    QStringLiteral("Test"));
    for (const auto& [text, date] : values) {
        s.bindText(0, text);
        s.bindDate(1, date);
        s.run();
        cn->execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"),
                    {text, date.isValid() ? QVariant(date) : QVariant()});
    }
    QSqlQuery q = cn->exec(QStringLiteral("SELECT S, D, typeof(S) FROM T ORDER BY rowid"), {});
    for (qsizetype i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(q.next());
        const QVariantList direct{q.value(0), q.value(1), q.value(2)};
        ASSERT_TRUE(q.next());
        EXPECT_EQ(direct, (QVariantList{q.value(0), q.value(1), q.value(2)})) << i;
        EXPECT_EQ(direct.at(0).toString(), values.at(i).first) << i;
    }
}

TEST(FileStatementTest, AStatementThatDoesNotPrepareThrowsWithItsStep)
{
    QTemporaryDir dir;
    auto cn = Connection::openSqlite(dir.filePath(QStringLiteral("t.db")));
    try {
        FileStatement s(FileStatement::handle(*cn), *cn, QStringLiteral("SELECT * FROM Missing"),
                        QStringLiteral("Reading the book"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("Missing"))) << e.description().toStdString();
        EXPECT_TRUE(e.step().contains(QStringLiteral("Reading the book")));
    }
}
