// Rows kept a column at a time give back each value as it was put in: its
// kind, its nullness and its value to the last bit; a report read through
// them prints as the same rows given as lists of values.
#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportOutput.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QHash>
#include <QStringDecoder>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Equal as the layout sees them: the same kind, nullness and value (a double bit for bit).
void expectSame(const QVariant& got, const QVariant& want, const QString& what)
{
    ASSERT_EQ(got.typeId(), want.typeId()) << what.toStdString();
    ASSERT_EQ(got.isNull(), want.isNull()) << what.toStdString();
    if (want.typeId() == QMetaType::Double) {
        const double a = got.toDouble(), b = want.toDouble();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what.toStdString();
        return;
    }
    EXPECT_EQ(got, want) << what.toStdString();
}

QVariantList mixedValues()
{
    return {QVariant(),
            QVariant(QMetaType::fromType<QString>()),
            QString(""),
            QStringLiteral("S"),
            QString(200000, QChar(0x0915)) + QStringLiteral("end"),
            qlonglong(0),
            std::numeric_limits<qlonglong>::min(),
            std::numeric_limits<qlonglong>::max(),
            42,
            QVariant(QMetaType::fromType<int>()),
            0.1 + 0.2,
            -0.0,
            1e-300,
            123456789.125,
            QDate(2026, 4, 1),
            QVariant(QDate()),
            QDateTime(QDate(2026, 4, 1), QTime(10, 30)),
            QByteArray("\x00\x01", 2),
            true,
            QStringLiteral("S")};
}

TEST(TypedRowsTest, EachValueComesBackAsItWasPutInAColumnOfMixedKinds)
{
    const QVariantList values = mixedValues();
    ReportBuilder::TypedRows rows(2);
    for (const QVariant& v : values) {
        rows.append(0, v);
        rows.append(1, values.first());  // the other column holds no value at all
    }
    EXPECT_EQ(rows.size(), 0);  // counted once done
    rows.done();
    ASSERT_EQ(rows.size(), values.size());
    for (int r = 0; r < values.size(); ++r) {
        expectSame(rows.value(r, 0), values[r], QStringLiteral("row %1").arg(r));
        expectSame(rows.value(r, 1), QVariant(), QStringLiteral("row %1, second").arg(r));
    }
    const QList<QVariantList> lists = rows.lists();
    ASSERT_EQ(lists.size(), values.size());
    for (int r = 0; r < values.size(); ++r) {
        ASSERT_EQ(lists[r].size(), 2);
        expectSame(lists[r][0], values[r], QStringLiteral("list %1").arg(r));
    }
    // Out of range: no value.
    EXPECT_FALSE(rows.value(values.size(), 0).isValid());
    EXPECT_FALSE(rows.value(0, 2).isValid());
}

TEST(TypedRowsTest, LookedUpTextsSharedByKeyAndRowsSortedOutOrCut)
{
    const QString a = QStringLiteral("Alpha Pharma"), b = QStringLiteral("Beta Stores");
    ReportBuilder::TypedRows rows(1);
    rows.addFields(1, true);
    const QStringList names{a, b, a, a, b, QString(), a};
    for (int i = 0; i < names.size(); ++i) {
        rows.append(0, i);
        rows.append(1, names[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(names[i]));
    }
    rows.done();
    for (int i = 0; i < names.size(); ++i)
        expectSame(rows.value(i, 1), names[i].isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(names[i]),
                   QStringLiteral("row %1").arg(i));
    // Rows 2 and 5 leave; the rest close up in order.
    rows.append(0, 100);
    rows.append(1, b);
    rows.keepOnly(0, {true, true, false, true, true, false, true, true});
    rows.done();
    ASSERT_EQ(rows.size(), 6);
    const QList<int> ids{0, 1, 3, 4, 6, 100};
    const QStringList kept{a, b, a, b, a, b};
    for (int i = 0; i < ids.size(); ++i) {
        expectSame(rows.value(i, 0), ids[i], QStringLiteral("id %1").arg(i));
        expectSame(rows.value(i, 1), kept[i], QStringLiteral("name %1").arg(i));
    }
    rows.truncate(2);
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.lists(), (QList<QVariantList>{{0, a}, {1, b}}));
}

// A long run's columns: every value comes back at its row on both sides of
// the columns' inner boundaries, after rows leave across them, after a cut
// at one and once the columns grow again from there.
TEST(TypedRowsTest, ALongRunKeepsEveryRowAcrossItsColumnsBoundaries)
{
    constexpr qsizetype n = 200003;  // past three 65,536-row boundaries
    ReportBuilder::TypedRows rows(2);
    for (qsizetype r = 0; r < n; ++r) {
        rows.appendInteger(0, r);
        rows.appendReal(1, double(r) + 0.5);
    }
    rows.done();
    ASSERT_EQ(rows.size(), n);
    const auto expectRow = [&rows](qsizetype at, qsizetype want) {
        ASSERT_EQ(rows.value(at, 0), QVariant(qlonglong(want))) << at;
        ASSERT_EQ(rows.number(at, 1), std::optional<double>(double(want) + 0.5)) << at;
        ReportBuilder::RowSource::Typed t;
        rows.typed(at, 0, t);
        ASSERT_EQ(t.type, QMetaType::LongLong) << at;
        ASSERT_EQ(t.whole, want) << at;
    };
    for (const qsizetype r : {qsizetype(0), qsizetype(65535), qsizetype(65536), qsizetype(65537), qsizetype(131071),
                              qsizetype(131072), qsizetype(196607), qsizetype(196608), n - 1})
        expectRow(r, r);
    EXPECT_FALSE(rows.value(n, 0).isValid());
    EXPECT_EQ(rows.number(n, 1), std::nullopt);

    // Every third row from 65,530 on leaves: the rest close up across the boundaries.
    const qsizetype from = 65530;
    QList<bool> keep(n - from);
    for (qsizetype i = 0; i < keep.size(); ++i)
        keep[i] = i % 3 != 0;
    rows.keepOnly(from, keep);
    rows.done();
    qsizetype at = from;
    for (qsizetype r = from; r < n; ++r)
        if ((r - from) % 3 != 0)
            expectRow(at++, r);
    ASSERT_EQ(rows.size(), at);
    expectRow(from - 1, from - 1);

    // Cut at a boundary, one past it, and grown again from there.
    for (const qsizetype cut : {qsizetype(131072), qsizetype(65537), qsizetype(65536)}) {
        rows.truncate(cut);
        ASSERT_EQ(rows.size(), cut);
        ASSERT_EQ(rows.last(0).bits, quint64(rows.value(cut - 1, 0).toLongLong()));
        for (qsizetype r = 0; r < 70000; ++r) {
            rows.appendInteger(0, -r);
            rows.appendReal(1, -double(r));
        }
        rows.done();
        ASSERT_EQ(rows.size(), cut + 70000);
        for (const qsizetype r : {qsizetype(0), qsizetype(1), qsizetype(65535), qsizetype(69999)}) {
            ASSERT_EQ(rows.value(cut + r, 0), QVariant(qlonglong(-r))) << cut << " " << r;
            ASSERT_EQ(rows.number(cut + r, 1), std::optional<double>(-double(r))) << cut << " " << r;
        }
        rows.truncate(cut);
    }
    expectRow(0, 0);
    expectRow(from - 1, from - 1);
    expectRow(from, from + 1);
    rows.truncate(0);
    EXPECT_EQ(rows.size(), 0);
    EXPECT_FALSE(rows.value(0, 0).isValid());
    rows.appendInt(0, 7);
    rows.appendReal(1, 1.5);
    rows.done();
    EXPECT_EQ(rows.value(0, 0), QVariant(7));
}

// A value put by its kind, or put again as it stands in its column, comes
// back as the same value put as a QVariant; only numbers read as numbers.
TEST(TypedRowsTest, ValuesPutByTheirKindOrAgainAsTheyStandAreThoseOfTheirVariants)
{
    const QString name = QStringLiteral("Alpha Pharma");
    const struct Case {
        const char* name;
        QVariant value;
        std::function<void(ReportBuilder::TypedRows&, int)> put;
        std::optional<double> number;
    } cases[] = {
        {"whole number", qlonglong(-42), [](auto& r, int f) { r.appendInteger(f, -42); }, -42.0},
        {"largest whole number", std::numeric_limits<qlonglong>::max(),
         [](auto& r, int f) { r.appendInteger(f, std::numeric_limits<qlonglong>::max()); },
         double(std::numeric_limits<qlonglong>::max())},
        {"double", 0.1 + 0.2, [](auto& r, int f) { r.appendReal(f, 0.1 + 0.2); }, 0.1 + 0.2},
        {"negative zero", -0.0, [](auto& r, int f) { r.appendReal(f, -0.0); }, -0.0},
        {"text", name, [&](auto& r, int f) { r.appendText(f, name); }, std::nullopt},
        {"number as text", QStringLiteral("12.5"), [](auto& r, int f) { r.appendText(f, QStringLiteral("12.5")); },
         std::nullopt},
        {"empty text", QString(""), [](auto& r, int f) { r.appendText(f, QString("")); }, std::nullopt},
        {"null", QVariant(QMetaType::fromType<QString>()), [](auto& r, int f) { r.appendText(f, QString()); },
         std::nullopt},
        {"int", 7, [](auto& r, int f) { r.append(f, 7); }, 7.0},
        {"date", QDate(2026, 4, 1), [](auto& r, int f) { r.append(f, QDate(2026, 4, 1)); }, std::nullopt},
        {"no value", QVariant(), [](auto& r, int f) { r.append(f, QVariant()); }, std::nullopt},
    };
    for (const bool lookedUp : {false, true}) {
        ReportBuilder::TypedRows rows(1);
        rows.addFields(1, lookedUp);
        QList<ReportBuilder::TypedRows::Cell> cells;
        for (const Case& c : cases) {
            rows.append(0, c.value);
            c.put(rows, 1);
            cells << rows.last(1);
        }
        // Each again as it stands, after the others: the last text is another one.
        for (qsizetype i = 0; i < cells.size(); ++i) {
            rows.append(0, cases[i].value);
            rows.appendCell(1, cells[i]);
        }
        rows.done();
        const qsizetype n = qsizetype(std::size(cases));
        ASSERT_EQ(rows.size(), 2 * n);
        for (qsizetype i = 0; i < n; ++i) {
            const Case& c = cases[i];
            const QString what = QString::fromLatin1(c.name) + (lookedUp ? QStringLiteral(", looked up") : QString());
            expectSame(rows.value(i, 0), c.value, what);
            expectSame(rows.value(i, 1), c.value, what + QStringLiteral(", by its kind"));
            expectSame(rows.value(n + i, 1), c.value, what + QStringLiteral(", put again"));
            for (const qsizetype r : {i, n + i}) {
                const std::optional<double> number = rows.number(r, 1);
                ASSERT_EQ(number.has_value(), c.number.has_value()) << what.toStdString();
                if (number) {
                    EXPECT_EQ(std::memcmp(&*number, &*c.number, sizeof(double)), 0) << what.toStdString();
                }
            }
        }
    }
}

// Gives a source's values through value() alone, as a QVariant each: the
// lines made from them are those of the values as lists.
class ValuesOnly : public ReportBuilder::RowSource {
public:
    explicit ValuesOnly(std::shared_ptr<const ReportBuilder::RowSource> of) : m_of(std::move(of)) {}
    qsizetype size() const override { return m_of->size(); }
    QVariant value(qsizetype row, int field) const override { return m_of->value(row, field); }

private:
    std::shared_ptr<const ReportBuilder::RowSource> m_of;
};

// The run of a definition over the fields T.A and T.B grown over source at once.
std::shared_ptr<ReportDocument> grownWhole(const ReportDefinition& def,
                                           std::shared_ptr<const ReportBuilder::RowSource> source)
{
    ReportBuilder::Growing g(def, {QStringLiteral("T.A"), QStringLiteral("T.B")}, {}, std::move(source));
    g.grown();
    g.finish();
    return g.document();
}

QByteArray writtenText(const ReportDocument& doc, const QString& fileName)
{
    ReportOutput::writeFile(doc, fileName, 2);
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A growing run's lines take each value as its rows keep it, without a
// QVariant; in every format of a column, and line by line into a file,
// they are the lines of the same values asked as QVariants.
TEST(TypedRowsTest, LinesOfValuesAsTheyAreKeptAreThoseOfTheirVariants)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Kinds"), QStringLiteral(R"(
title "Every kind in every format"
data datawork
from T
footer right "Page {Page} of {Pages}"
drill T.A
column serial "Sr" width 4
column T.A "Text" width 14
column T.A "Amount" width 14 amount sum
column T.A "Int" width 8 int
column T.A "Number" width 10 number 3
column T.A "Date" width 11 date "dd/MM/yyyy"
column T.B "Again" width 10 amount sum
totals "Total"
)"));
    const QVariantList values =
        mixedValues() +
        QVariantList{QStringLiteral("12.5"), qlonglong(7), 7, 7.0, 7.0, -3.125, QDate(2026, 4, 1), QDate(2026, 4, 2)};
    auto rows = std::make_shared<ReportBuilder::TypedRows>(2);
    for (int i = 0; i < 40; ++i)  // pages of them, each value after every other
        for (int k = 0; k < values.size(); ++k) {
            rows->append(0, values[(k * (i + 1)) % values.size()]);
            rows->append(1, values[k].typeId() == QMetaType::QDateTime ? QVariant(1.5) : values[k]);
        }
    rows->done();
    const auto whole = [&](std::shared_ptr<const ReportBuilder::RowSource> source) {
        return grownWhole(def, std::move(source));
    };
    const std::shared_ptr<ReportDocument> kept = whole(rows);
    const std::shared_ptr<ReportDocument> asked = whole(std::make_shared<ValuesOnly>(rows));
    ASSERT_GT(kept->pageCount(), 3);
    EXPECT_EQ(kept->text(), asked->text());
    for (int p = 0; p < kept->pageCount(); ++p) {
        const QList<ReportLine>& a = kept->pages[p].lines;
        const QList<ReportLine>& b = asked->pages[p].lines;
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].cells, b[i].cells) << "page " << p + 1 << " line " << i;
            expectSame(a[i].drill, b[i].drill, QStringLiteral("drill of page %1 line %2").arg(p + 1).arg(i));
        }
    }
    QTemporaryDir dir;
    const QByteArray file = writtenText(*whole(rows), dir.filePath(QStringLiteral("kept.txt")));
    EXPECT_EQ(file, writtenText(*asked, dir.filePath(QStringLiteral("asked.txt"))));
    EXPECT_EQ(QString::fromUtf8(file), kept->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// Texts put as their UTF-8 bytes come back as the texts those bytes make,
// whether met just before, earlier in the column or never; also past the
// point where a column of ever new texts stops looking its texts up.
TEST(TypedRowsTest, TextsPutAsTheirBytesComeBackAsTheTextsOfThoseBytes)
{
    const QStringList texts{QString(""),
                            QStringLiteral("S"),
                            QStringLiteral("B-1042"),
                            QStringLiteral("B-1042 "),
                            QStringLiteral("B-104"),
                            QString(3, QChar(0x0915)),
                            QString(5000, QLatin1Char('x')) + QChar(0x0939),
                            QStringLiteral("B-1043")};
    ReportBuilder::TypedRows rows(1);
    QStringList want;
    const auto put = [&](const QString& t) {
        const QByteArray bytes = t.toUtf8();
        rows.appendUtf8(0, std::string_view(bytes.constData(), std::size_t(bytes.size())));
        want << t;
    };
    // Each after itself, after every other and out of order.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < texts.size(); ++i) {
            put(texts[(i * (round + 3)) % texts.size()]);
            if (round == 1)
                put(texts[(i * (round + 3)) % texts.size()]);
        }
    // A column of ever new texts, then the first of them and those above again.
    constexpr int kNew = 70000;
    for (int i = 0; i < kNew; ++i)
        put(QStringLiteral("N%1").arg(i));
    for (int i = 0; i < 100; ++i)
        put(i % 2 ? QStringLiteral("N%1").arg(i) : texts[i % texts.size()]);
    rows.done();
    ASSERT_EQ(rows.size(), want.size());
    for (qsizetype r = 0; r < want.size(); ++r) {
        expectSame(rows.value(r, 0), want[r], QStringLiteral("row %1").arg(r));
        ReportBuilder::RowSource::Typed t;
        rows.typed(r, 0, t);
        ASSERT_EQ(t.type, QMetaType::QString) << r;
        ASSERT_FALSE(t.text.isNull()) << r;
    }
    // Cut and grown again: the texts put after the cut are theirs.
    rows.truncate(3);
    put(texts[2]);
    put(QStringLiteral("after the cut"));
    rows.done();
    expectSame(rows.value(3, 0), texts[2], QStringLiteral("after the cut, met before"));
    expectSame(rows.value(4, 0), QStringLiteral("after the cut"), QStringLiteral("after the cut, new"));
}

// A column given texts both ways (the null texts of a read come as texts)
// keeps each its own: a text as its bytes between two of the same text.
TEST(TypedRowsTest, TextsPutBothWaysInOneColumnKeepTheirOwn)
{
    ReportBuilder::TypedRows rows(1);
    const QString a = QStringLiteral("A-1");
    const QByteArray b = QByteArrayLiteral("B-2");
    rows.appendText(0, a);
    rows.appendUtf8(0, std::string_view(b.constData(), std::size_t(b.size())));
    rows.appendText(0, a);
    rows.appendText(0, QString());
    rows.appendUtf8(0, std::string_view(b.constData(), std::size_t(b.size())));
    rows.done();
    ASSERT_EQ(rows.size(), 5);
    expectSame(rows.value(0, 0), a, QStringLiteral("first"));
    expectSame(rows.value(1, 0), QStringLiteral("B-2"), QStringLiteral("as bytes"));
    expectSame(rows.value(2, 0), a, QStringLiteral("again after the bytes"));
    EXPECT_TRUE(rows.value(3, 0).isNull());
    expectSame(rows.value(4, 0), QStringLiteral("B-2"), QStringLiteral("the bytes again"));
}

// A growing run's groups where the rows keep a group's value as the row
// before's are those of the same values asked as QVariants: equal values
// kept apart, values of other kinds with the same text, nulls and empty texts.
TEST(TypedRowsTest, GroupsOfKeptRowsAreThoseOfTheirValues)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Groups"), QStringLiteral(R"(
title "Groups of every kind"
data datawork
from T
group T.A header "Key {T.A}" footer "Key total"
column serial "Sr" width 4
column T.A "Key" width 12
column T.B "Amount" width 12 amount sum
totals "Total"
)"));
    const QByteArray day = "2026-04-01", other = "2026-04-02";
    const auto bytes = [](const QByteArray& b) { return std::string_view(b.constData(), std::size_t(b.size())); };
    const std::function<void(ReportBuilder::TypedRows&)> puts[] = {
        [&](auto& r) { r.appendUtf8(0, bytes(day)); },
        [&](auto& r) { r.appendUtf8(0, bytes(day)); },
        [&](auto& r) { r.appendText(0, QString::fromLatin1(day)); },  // the same text kept apart
        [&](auto& r) { r.appendUtf8(0, bytes(other)); },
        [&](auto& r) { r.appendUtf8(0, bytes(day)); },  // met before, not just before
        [](auto& r) { r.appendInt(0, 7); },
        [](auto& r) { r.appendInt(0, 7); },
        [](auto& r) { r.appendReal(0, 7.0); },  // another kind, the same text
        [](auto& r) { r.appendText(0, QStringLiteral("7")); },
        [](auto& r) { r.appendReal(0, -0.0); },
        [](auto& r) { r.appendReal(0, 0.0); },
        [](auto& r) { r.appendText(0, QString()); },
        [](auto& r) { r.appendText(0, QString()); },
        [](auto& r) { r.appendText(0, QString("")); },
        [](auto& r) { r.append(0, QVariant()); },
        [](auto& r) { r.append(0, QVariant()); },
        [](auto& r) { r.appendDate(0, QDate(2026, 4, 1)); },
        [](auto& r) { r.appendDate(0, QDate(2026, 4, 1)); },
        [](auto& r) { r.appendInteger(0, 7); },
    };
    auto rows = std::make_shared<ReportBuilder::TypedRows>(2);
    for (int i = 0; i < 30; ++i)
        for (std::size_t k = 0; k < std::size(puts); ++k) {
            puts[(k + std::size_t(i / 3)) % std::size(puts)](*rows);
            rows->appendReal(1, 0.25 * double(k + 1));
        }
    rows->done();
    const auto whole = [&](std::shared_ptr<const ReportBuilder::RowSource> source) {
        return grownWhole(def, std::move(source));
    };
    const QString kept = whole(rows)->text();
    EXPECT_EQ(kept, whole(std::make_shared<ValuesOnly>(rows))->text());
    EXPECT_GT(kept.count(QStringLiteral("Key total")), 100);
}

// 3,000 godowns whose place holds on the file texts, doubles and nulls
// among its numbers (the server's holds numbers and nulls).
void fillMixedGodowns(AppState& st, BackEnd backEnd)
{
    Connection& cn = *st.gcnMst;
    {
        Transaction tr(cn);
        cn.exec(QStringLiteral("DELETE FROM GdnMst"));
        for (int i = 1; i <= 3000; ++i)
            TestGodown(st)
                .id(i)
                .locId(1 + i % 3)
                .code(i % 7 == 0 ? QString() : QStringLiteral("G%1").arg(i % 50))
                .name(i == 5 ? QString(50, QChar(0x0915)) : QStringLiteral("Godown %1").arg(i % 11))
                .insert();
        if (backEnd == BackEnd::Files) {
            // The file keeps what it is given: a number column with a text, a double and nulls.
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = 'L-7' WHERE GdnId % 5 = 0"));
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = 2.5 WHERE GdnId % 5 = 1"));
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = NULL WHERE GdnId % 13 = 0"));
            cn.exec(QStringLiteral("UPDATE GdnMst SET GdnCode = 17 WHERE GdnId % 17 = 0"));
        } else {
            cn.exec(QStringLiteral("UPDATE GdnMst SET LocId = NULL WHERE GdnId % 13 = 0"));
        }
        tr.commit();
    }
}

class TypedRowsReportTest : public CompanyTest {};

// A report's rows as the engine keeps them are the file's or the server's
// values read straight, and its pages those of the same values as lists,
// over a column that holds texts, numbers, doubles and nulls at once.
TEST_P(TypedRowsReportTest, ARunReadsEachValueAsTheDatabaseGivesItAndPrintsAsTheListsDo)
{
    fillMixedGodowns(st(), GetParam());
    Connection& cn = *st().gcnMst;
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Mixed"), QStringLiteral(R"(
title "Mixed godowns"
data masters
from GdnMst
order GdnMst.GdnId
column serial "Sr" width 6
column GdnMst.GdnCode "Code" width 8
column GdnMst.GdnName "Name" width 30
column GdnMst.LocId "Place" width 8 right
column GdnMst.GdnId "Id" width 8 right int sum
totals "Total"
)"));
    ReportBuilder::Reading reading(st(), def, {});
    while (reading.read(500)) {
    }
    const ReportBuilder::Query q = ReportBuilder::query(st(), def, {});
    QList<QVariantList> straight;
    FileStatement::eachRow(cn, q.sql, q.params, QStringLiteral("Mixed"), [&](const auto& r) {
        QVariantList row;
        for (int i = 0; i < q.fields.size(); ++i)
            row << r.value(i);
        straight << row;
    });
    const QList<QVariantList> kept = reading.rows()->lists();
    ASSERT_EQ(kept.size(), 3000);
    ASSERT_EQ(kept.size(), straight.size());
    for (int r = 0; r < kept.size(); ++r)
        for (int f = 0; f < q.fields.size(); ++f)
            expectSame(kept[r][f], straight[r][f], QStringLiteral("row %1 field %2").arg(r).arg(q.fields[f]));
    const QString text = ReportBuilder::build(st(), def, {}, {}).text();
    EXPECT_EQ(text, ReportBuilder::layout(def, q.fields, straight, {}, reading.types()).text());
    EXPECT_TRUE(text.contains(QStringLiteral("4501500"))) << "1 + ... + 3000";
    if (GetParam() == BackEnd::Files) {
        EXPECT_TRUE(text.contains(QStringLiteral("L-7")));
        EXPECT_TRUE(text.contains(QStringLiteral("2.5")));
    }
}

// A look-up met again for the same key and a value computed from a column
// of mixed kinds give each row what the values as the driver gives them
// would: the key's number, its text's leading number, none for no godown.
TEST_P(TypedRowsReportTest, ALookUpMetAgainAndAComputedValueAreThoseOfTheDriversValues)
{
    fillMixedGodowns(st(), GetParam());
    Connection& cn = *st().gcnMst;
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Places"), QStringLiteral(R"(
title "Godowns and their places"
data masters
from GdnMst
lookup masters GdnMst as Place on Place.GdnId = GdnMst.LocId
order GdnMst.GdnId
compute Twice = GdnMst.LocId * 2 + GdnMst.GdnId / 4
column GdnMst.GdnId "Id" width 8 right int
column GdnMst.LocId "Place" width 8 right
column Place.GdnName "Place name" width 30
column Calc.Twice "Twice" width 12 amount sum
totals "Total"
)"));
    QHash<long long, QString> names;
    FileStatement::eachRow(cn, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst"), {}, QStringLiteral("Names"),
                           [&](const auto& r) { names.insert(r.integer(0), r.text(1)); });
    ReportBuilder::Reading reading(st(), def, {});
    while (reading.read(701)) {
    }
    const QStringList& fields = reading.fields();
    const int place = int(fields.indexOf(QStringLiteral("GdnMst.LocId")));
    const int id = int(fields.indexOf(QStringLiteral("GdnMst.GdnId")));
    const int name = int(fields.indexOf(QStringLiteral("Place.GdnName")));
    const int twice = int(fields.indexOf(QStringLiteral("Calc.Twice")));
    ASSERT_GE(qMin(qMin(place, id), qMin(name, twice)), 0) << fields.join(QLatin1Char(' ')).toStdString();
    const QList<QVariantList> rows = reading.rows()->lists();
    ASSERT_EQ(rows.size(), 3000);
    int named = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariant& key = rows[r][place];
        QVariant want;
        if (!key.isNull()) {
            const long long n = key.typeId() == QMetaType::QString
                                    ? static_cast<long long>(LibFun01::Val(key.toString()))
                                    : key.toLongLong();
            if (names.contains(n))
                want = names.value(n);
        }
        named += want.isValid();
        expectSame(rows[r][name], want, QStringLiteral("name of row %1, place %2").arg(r).arg(key.toString()));
        expectSame(rows[r][twice], ReportCompute::numberOf(key) * 2 + ReportCompute::numberOf(rows[r][id]) / 4,
                   QStringLiteral("computed of row %1").arg(r));
    }
    EXPECT_GT(named, 2000);
    EXPECT_LT(named, 3000);
}

// A run's every kind of value (Nulls, empty and long texts, the largest
// whole numbers, fractions that round either way, dates, and on the file a
// number column holding a text) grouped, totalled, computed and written to
// its file: the bytes of the golden file, which a second reader finds whole.
TEST_P(TypedRowsReportTest, EveryKindOfValueWritesTheSameFile)
{
    Connection& wk = *st().gcnDatWk;
    const QVariant noText(QMetaType::fromType<QString>()), noNumber(QMetaType::fromType<double>()),
        noWhole(QMetaType::fromType<qlonglong>()), noDate(QMetaType::fromType<QDate>());
    const QVariantList texts{noText,
                             QString(""),
                             QStringLiteral("A"),
                             QStringLiteral("Ünïcödé कखग"),
                             QString(20, QLatin1Char('w')),
                             QStringLiteral("12.5"),
                             QStringLiteral("x  ")};
    const QVariantList numbers{noNumber, 0.0,       -0.0,         0.1 + 0.2,        2.675,
                               0.005,    -0.005,    -1234567.125, 123456789012.345, 99999999999.995,
                               1e-9,     1e15 + 0.5};
    // The server keeps a long in 32 bits; the file the largest whole numbers.
    const bool file = GetParam() == BackEnd::Files;
    const QVariantList wholes{noWhole,
                              qlonglong(0),
                              file ? qlonglong(9007199254740993LL) : qlonglong(2147483647),
                              file ? qlonglong(-9223372036854775807LL) : qlonglong(-2147483647 - 1),
                              file ? qlonglong(2147483648LL) : qlonglong(1000000007),
                              qlonglong(-1)};
    const QVariantList dates{noDate, QDate(2026, 4, 1), QDate(2027, 3, 31), QDate(2000, 2, 29)};
    double debits = 0;
    {
        Transaction tr(wk);
        for (int i = 0; i < 60; ++i) {
            const QVariant dr = numbers[i % numbers.size()];
            debits += dr.isNull() ? 0.0 : dr.toDouble();
            wk.exec(QStringLiteral("INSERT INTO ActLedg (ActLedgId, RowNo, DocDate, DocNo, Particulars, DocType, "
                                   "InnerCol, DrAmt, CrAmt, BalAmt, TrnId, DocNoRpt, DocId) "
                                   "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {i, dates[(i / 3) % dates.size()], texts[i % texts.size()], texts[(i * 3 + 1) % texts.size()],
                     i % 4 ? QVariant(QStringLiteral("T%1").arg(i % 3)) : noText, numbers[(i * 5) % numbers.size()], dr,
                     numbers[(i * 7 + 3) % numbers.size()], numbers[(i * 11 + 2) % numbers.size()],
                     wholes[i % wholes.size()], wholes[(i + 2) % wholes.size()],
                     i % 9 ? QVariant(i * 37 - 500) : QVariant(QMetaType::fromType<int>())});
        }
        if (file) {
            wk.exec(QStringLiteral("UPDATE ActLedg SET InnerCol = 'n/a', TrnId = 2.5 WHERE RowNo IN (7, 31)"));
            wk.exec(QStringLiteral("UPDATE ActLedg SET DocNoRpt = '0042' WHERE RowNo = 44"));
        }
        tr.commit();
    }
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("EveryKind"), QStringLiteral(R"(
title "Every kind"
data datawork
from ActLedg
group ActLedg.DocDate header "Day {ActLedg.DocDate} {ActLedg.DocNo}" footer "Total {ActLedg.DocType} {ActLedg.InnerCol:amount}"
order ActLedg.RowNo
drill ActLedg.TrnId
compute Net = ActLedg.DrAmt - ActLedg.CrAmt
header center bold "{CompName}"
footer right "Page {Page} of {Pages}"
column serial "No" width 4
column ActLedg.DocNo "Doc" width 12
column ActLedg.Particulars "Particulars" width 16
column ActLedg.DocType "Type" width 4
column ActLedg.InnerCol "Inner" width 22 right
column ActLedg.DrAmt "Debit" width 20 amount sum
column ActLedg.CrAmt "Credit" width 18 number 3 sum
column ActLedg.BalAmt "Bal" width 16 int sum
column ActLedg.TrnId "Trn" width 21 right
column ActLedg.DocNoRpt "Rpt" width 21 int
column ActLedg.DocId "Id" width 6 right
column Calc.Net "Net" width 20 amount sum
totals "Grand Total"
)"));
    const ReportDocument doc =
        ReportBuilder::build(st(), def, {}, {{QStringLiteral("compname"), QStringLiteral("Test Pharma")}});
    QTemporaryDir dir;
    const QByteArray written = writtenText(doc, dir.filePath(QStringLiteral("EveryKind.txt")));
    const QString name =
        QStringLiteral("printing/ReportEveryKind%1.txt").arg(file ? QStringLiteral("File") : QStringLiteral("Server"));
    EXPECT_EQ(written, golden(name).toUtf8());
    // Read back: whole UTF-8, pages of lines no wider than the columns, the
    // debits' total where the totals line puts it.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(written);
    ASSERT_FALSE(utf8.hasError());
    const QStringList pages = text.split(QLatin1Char('\f'));
    EXPECT_EQ(pages.size(), doc.pageCount());
    const int width = doc.textWidth();
    int totals = 0;
    for (const QString& page : pages) {
        ASSERT_TRUE(page.endsWith(QStringLiteral("\r\n")));
        for (const QString& line : page.split(QStringLiteral("\r\n"))) {
            EXPECT_LE(line.size(), width) << line.toStdString();
            if (line.contains(QStringLiteral("Grand Total"))) {
                ++totals;
                const QString debit = line.mid(4 + 1 + 12 + 1 + 16 + 1 + 4 + 1 + 22 + 1, 20).trimmed();
                EXPECT_EQ(debit, LibFun01::FormatAmount(debits, 2)) << line.toStdString();
            }
        }
    }
    EXPECT_EQ(totals, 1);
}

INSTANTIATE_BOTH_BACKENDS(TypedRowsReportTest);

}  // namespace
