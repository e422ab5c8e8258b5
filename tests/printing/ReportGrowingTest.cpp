// A report that grows while its rows are read, over rows kept as the
// caller's own records: the pages, totals and first page are those of the
// whole layout of the same values, and a row's values are asked for only
// when its line is laid out (the totalled ones as the rows come).
#include "core/LibFun01.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportError.h"

#include <QDate>
#include <QSet>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Checks that a report built piece by piece through ReportBuilder::Growing reads the same as one
// laid out in a single call from the same values. The values come from functions of the row
// number, so the growing report and the expected one can be made independently. Rows reach Growing
// either through a RowSource, whose count is raised before grown() is called, or as lists through
// add(); finish() closes the report in both cases. The sources count what they are asked for,
// which shows when values are read. The last tests compare single cells with what FormatAmount and
// QDate give for the same value.
const char* const kGrowing = R"(
title "Growing run"
data datawork
from ActLedg
totals "Total"
header center bold large "{CompName}"
footer right "Page {Page} of {Pages}"
column serial "No." width 5
column ActLedg.DocDate "Date" width 10 date "dd/MM/yyyy"
column ActLedg.Particulars "Particulars" width 20
column ActLedg.DrAmt "Debit" width 12 amount sum
column ActLedg.CrAmt "Credit" width 12 amount sum
)";

// The order fixes the field numbers used by the sources and the counters: 0 date, 1 particulars, 2
// debit, 3 credit.
const QStringList& fields()
{
    static const QStringList f{QStringLiteral("ActLedg.DocDate"), QStringLiteral("ActLedg.Particulars"),
                               QStringLiteral("ActLedg.DrAmt"), QStringLiteral("ActLedg.CrAmt")};
    return f;
}

ReportDefinition definition()
{
    return ReportDefinition::parse(QStringLiteral("Growing"), QString::fromUtf8(kGrowing));
}

const ReportBuilder::Formulas kFormulas{{QStringLiteral("compname"), QStringLiteral("Test Pharma")}};

// Row i's values: a null amount on one side or the other, now and then none.
QVariantList valuesOf(int i)
{
    return {QDate(2026, 4, 1).addDays(i / 3), QStringLiteral("Line %1").arg(i + 1),
            i % 4 ? QVariant(10.25 * (i % 13)) : QVariant(), i % 4 ? QVariant() : QVariant(7.5 * i)};
}

// Compact records made into values when asked, counting what is asked.
class Records : public ReportBuilder::RowSource {
public:
    qsizetype size() const override { return count; }
    QVariant value(qsizetype row, int field) const override
    {
        ++asked[field];
        if (field == 1)
            textRows.insert(row);
        return valuesOf(int(row)).value(field);
    }
    // The number of rows the source says it has. A test raises it first and then calls grown(),
    // which has nothing else to learn the new size from.
    qsizetype count = 0;
    // One counter for each field; mutable because value() is const in the interface and still has
    // to count.
    mutable QList<int> asked = QList<int>(4, 0);
    // Rows whose particulars were asked for. Being a set, it counts a row once however often it is
    // asked.
    mutable QSet<qsizetype> textRows;
};

// The expected document: the same rows and formulas given to layout in one call.
ReportDocument whole(int rows)
{
    QList<QVariantList> all;
    for (int i = 0; i < rows; ++i)
        all << valuesOf(i);
    return ReportBuilder::layout(definition(), fields(), all, kFormulas);
}

TEST(ReportGrowing, RecordsGrownInSlicesGiveTheWholeLayout)
{
    // No rows at all, a single row, two slices (37 and 49), and nine slices, the last going from
    // 296 to 300. With 0 rows the loop below does not run and finish() alone has to make the
    // report.
    for (const int rows : {0, 1, 49, 300}) {
        auto records = std::make_shared<Records>();
        ReportBuilder::Growing growing(definition(), fields(), kFormulas, records);
        // The document is taken before any row exists and read again after finish(), so Growing
        // has to go on filling this same object.
        const std::shared_ptr<ReportDocument> doc = growing.document();
        QString firstEarly;
        int earlyPages = 0;
        for (qsizetype at = 0; at < rows;) {
            records->count = std::min<qsizetype>(rows, at + 37);
            at = records->count;
            growing.grown();
            // Keeps the first page as soon as there is one, with the page count of that moment,
            // since its footer was written as "Page 1 of" that count.
            if (firstEarly.isEmpty() && doc->pageCount() > 0) {
                earlyPages = doc->pageCount();
                firstEarly = doc->pageText(0);
            }
        }
        growing.finish();
        const ReportDocument expected = whole(rows);
        EXPECT_EQ(doc->rowCount, rows);
        EXPECT_EQ(doc->pageCount(), expected.pageCount()) << rows;
        EXPECT_EQ(doc->text(), expected.text()) << rows;
        if (earlyPages > 0) {
            // The page shown early lacked only the page count.
            firstEarly.replace(QStringLiteral("Page 1 of %1").arg(earlyPages),
                               QStringLiteral("Page 1 of %1").arg(expected.pageCount()));
            EXPECT_EQ(firstEarly, expected.pageText(0)) << rows;
        }
    }
}

// The counters are compared before the first pageText call, because reading a page is itself what
// asks for values. Moving that check further down would make it fail.
TEST(ReportGrowing, ARowsValuesAreAskedForWhenItsLineIsLaidOut)
{
    auto records = std::make_shared<Records>();
    ReportBuilder::Growing growing(definition(), fields(), kFormulas, records);
    records->count = 300;
    growing.grown();
    growing.finish();
    const std::shared_ptr<ReportDocument> doc = growing.document();
    // The totals are summed as the rows come; nothing else is asked yet.
    EXPECT_EQ(records->asked, (QList<int>{0, 0, 300, 300}));
    // With more than two pages there are rows beyond the first page that must still be unasked
    // when it is read.
    ASSERT_GT(doc->pageCount(), 2);
    const QString first = doc->pageText(0);
    EXPECT_TRUE(first.contains(QStringLiteral("Line 1 "))) << first.toStdString();
    int detail = 0;
    for (const ReportLine& l : doc->pages.at(0).lines)
        detail += l.kind == ReportLine::Kind::Detail;
    ASSERT_GT(detail, 0);
    // Just as many rows were asked for their text as the page has detail lines, and the loop below
    // checks that they are the first ones.
    EXPECT_EQ(records->textRows.size(), detail);
    for (qsizetype r = 0; r < detail; ++r)
        EXPECT_TRUE(records->textRows.contains(r)) << r;
    // Reads the remaining pages, so lines laid out late are compared with the whole layout too.
    EXPECT_EQ(doc->text(), whole(300).text());
}

TEST(ReportGrowing, ValuesAddedAsListsGiveTheSameReport)
{
    ReportBuilder::Growing growing(definition(), fields(), kFormulas);
    QList<QVariantList> slice;
    for (int i = 0; i < 300; ++i) {
        slice << valuesOf(i);
        // Slices of 64 end at 256, so the test on the last index is needed to send the remaining
        // 44 rows. std::exchange hands the slice over and leaves an empty list for the next one.
        if (slice.size() == 64 || i == 299)
            growing.add(std::exchange(slice, {}));
    }
    growing.finish();
    EXPECT_EQ(growing.document()->text(), whole(300).text());
    // Rows of their own records take no lists of values.
    auto records = std::make_shared<Records>();
    ReportBuilder::Growing typed(definition(), fields(), kFormulas, records);
    // Growing was given a record source here, so a list of values has to be refused with an error.
    EXPECT_THROW(typed.add({valuesOf(0)}), ReportError);
}

// Values of every kind a line formats, and a field no column shows.
QVariantList mixedValuesOf(int i)
{
    static const QDate dates[] = {QDate(2026, 4, 1),  QDate(2024, 2, 29),  QDate(1, 1, 1),
                                  QDate(999, 12, 31), QDate(9999, 12, 31), QDate()};
    static const QString texts[] = {QString(),
                                    QString::fromUtf8("औषधि भंडार, गली नंबर ४, बहुत लंबा पता जो स्तंभ से बाहर जाता है"),
                                    QStringLiteral("A particulars text much longer than its twenty-character column"),
                                    QString(), QString::fromUtf8("Crème ß €")};
    // A plain null and a null of type double, a negative number, a half in the third decimal, a
    // number above a million million and an integer type: values that a formatter may treat by
    // different paths.
    static const QVariant amounts[] = {
        QVariant(),           QVariant(-1234567.895),  QVariant(0.005),
        QVariant(1e12 + 0.5), QVariant(qlonglong(42)), QVariant(QMetaType::fromType<double>())};
    // Dates repeat after 6 rows and texts after 5, so a pairing returns only after 30. The credit
    // runs three places ahead of the debit: row 0 has a null debit beside a credit of 1e12 + 0.5.
    return {dates[i % 6], texts[i % 5], amounts[i % 6], amounts[(i + 3) % 6], QStringLiteral("hidden %1").arg(i)};
}

class MixedRecords : public ReportBuilder::RowSource {
public:
    qsizetype size() const override { return count; }
    QVariant value(qsizetype row, int field) const override
    {
        ++asked[field];
        return mixedValuesOf(int(row)).value(field);
    }
    qsizetype count = 0;
    mutable QList<int> asked = QList<int>(5, 0);
};

TEST(ReportGrowing, LinesAskOnlyForTheFieldsTheyShowAndReadAsTheWholeLayout)
{
    // Narration is a field of the rows that the definition has no column for; it becomes field 4.
    const QStringList withHidden = fields() + QStringList{QStringLiteral("ActLedg.Narration")};
    auto records = std::make_shared<MixedRecords>();
    ReportBuilder::Growing growing(definition(), withHidden, kFormulas, records);
    records->count = 240;
    growing.grown();
    growing.finish();
    QList<QVariantList> all;
    for (int i = 0; i < 240; ++i)
        all << mixedValuesOf(i);
    const ReportDocument expected = ReportBuilder::layout(definition(), withHidden, all, kFormulas);
    EXPECT_EQ(growing.document()->text(), expected.text());
    // Checked after the whole text has been read, so field 4 was not needed by any line or total.
    EXPECT_EQ(records->asked.at(4), 0);
    EXPECT_TRUE(expected.text().contains(QString::fromUtf8("औषधि"))) << expected.text().left(2000).toStdString();
}

// Numbers and dates like the line's before them, in columns of other
// formats: each cell is its own value's text (a negative 0 and the next
// value apart), as when each was formatted alone.
TEST(ReportGrowing, ANumberOrDateLikeTheLineBeforeShowsItsOwnText)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Repeats"), QStringLiteral(R"(
title "Repeats"
data datawork
from ActLedg
column ActLedg.DocDate "Date" width 10 date "dd/MM/yyyy"
column ActLedg.DrAmt "Debit" width 14 amount
column ActLedg.CrAmt "Credit" width 14 number 3
column ActLedg.Particulars "Also" width 14 amount
)"));
    const QStringList f{QStringLiteral("ActLedg.DocDate"), QStringLiteral("ActLedg.DrAmt"),
                        QStringLiteral("ActLedg.CrAmt"), QStringLiteral("ActLedg.Particulars")};
    // 0.0 and -0.0 compare equal as numbers, so text reused on a plain equality test could go to
    // the wrong line. The list also puts a null between two values of 2.0, and an integer 2
    // between doubles.
    const QVariant amounts[] = {0.0, 0.0, -0.0, 0.0, 1.005, 1.005, 2.0, QVariant(), 2.0, qlonglong(2), 2.0, 0.0};
    const QDate day(2026, 4, 1);
    QList<QVariantList> rows;
    // Rows 0 to 2 share a date, rows 3 to 5 the next day, and the rest have an invalid one. Credit
    // takes the amount of the following row and wraps at the end. The last column repeats the
    // debit in the same format, so equal values also meet within one line.
    for (int i = 0; i < int(std::size(amounts)); ++i)
        rows << QVariantList{i < 3   ? QVariant(day)
                             : i < 6 ? QVariant(day.addDays(1))
                                     : QVariant(QDate()),
                             amounts[i], amounts[(i + 1) % std::size(amounts)], amounts[i]};
    const ReportDocument doc = ReportBuilder::layout(def, f, rows, {});
    int at = 0;
    for (const ReportLine& l : doc.pages.at(0).lines) {
        if (l.kind != ReportLine::Kind::Detail)
            continue;
        // The index moves on here, so the number in a failure message below counts rows from 1.
        const QVariantList& row = rows.at(at++);
        ASSERT_EQ(l.cells.size(), 4);
        EXPECT_EQ(l.cells[0],
                  row[0].toDate().isValid() ? row[0].toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString())
            << at;
        EXPECT_EQ(l.cells[1], LibFun01::FormatAmount(row[1], 2)) << at;
        EXPECT_EQ(l.cells[2], LibFun01::FormatAmount(row[2], 3)) << at;
        EXPECT_EQ(l.cells[3], LibFun01::FormatAmount(row[3], 2)) << at;
    }
    // Without this count the test would pass when the page held too few detail lines, or none.
    EXPECT_EQ(at, rows.size());
}

TEST(ReportGrowing, DatesShowAsQDatesOwnText)
{
    // Besides ordinary days: a leap day, years that need leading zeros (1 and 999), a year of five
    // digits, a negative year and an invalid date. QDate::toString is the measure for all of them.
    const QDate dates[] = {QDate(2026, 4, 1),  QDate(2024, 2, 29),  QDate(1, 1, 1),
                           QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1),
                           QDate(-5, 3, 3),    QDate(2025, 12, 9),  QDate()};
    for (const QDate& d : dates)
        EXPECT_EQ(ReportBuilder::dayMonthYear(d), d.toString(QStringLiteral("dd/MM/yyyy"))) << d.toJulianDay();
}

// A date column of any pattern shows the date's own text in it, the
// numeric day-month-year kinds as much as the others.
TEST(ReportGrowing, DateColumnsShowQDatesOwnTextInTheirPatterns)
{
    // Day-month-year with one separator stands beside near misses: a month name, a two-digit year,
    // two different separators, and the month first. A shortcut that took one of these for the
    // plain kind would show here.
    const QStringList patterns{QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd.MM.yyyy"),
                               QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MMM-yyyy"),
                               QStringLiteral("dd-MM-yy"),   QStringLiteral("dd-MM/yyyy"),
                               QStringLiteral("MM-dd-yyyy"), QStringLiteral("dd MM yyyy")};
    QString text = QStringLiteral("title \"Dates\"\ndata datawork\nfrom ActLedg\n");
    // arg() replaces both places marked %1, so each pattern is also its column's heading. All
    // eight columns read the same field, which is why the rows below hold one value each.
    for (const QString& p : patterns)
        text += QStringLiteral("column ActLedg.DocDate \"%1\" width 14 date \"%1\"\n").arg(p);
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Dates"), text);
    // 9 December 2025 comes twice in a row, so a date equal to the line before is tried in every
    // pattern.
    const QDate dates[] = {
        QDate(2026, 4, 1),  QDate(2024, 2, 29), QDate(1, 1, 1),     QDate(999, 12, 31), QDate(9999, 12, 31),
        QDate(10000, 1, 1), QDate(-5, 3, 3),    QDate(2025, 12, 9), QDate(2025, 12, 9), QDate()};
    QList<QVariantList> rows;
    for (const QDate& d : dates)
        rows << QVariantList{d};
    const ReportDocument doc = ReportBuilder::layout(def, {QStringLiteral("ActLedg.DocDate")}, rows, {});
    int at = 0;
    for (const ReportLine& l : doc.pages.at(0).lines) {
        if (l.kind != ReportLine::Kind::Detail)
            continue;
        // Detail lines come in the order of the dates, as the definition has no group or order
        // line.
        const QDate d = dates[at++];
        ASSERT_EQ(l.cells.size(), patterns.size());
        for (int c = 0; c < patterns.size(); ++c)
            EXPECT_EQ(l.cells[c], d.isValid() ? d.toString(patterns[c]) : QString())
                << patterns[c].toStdString() << " " << d.toJulianDay();
    }
    // Makes sure that every date got its line on the first page and was compared.
    EXPECT_EQ(at, int(std::size(dates)));
}

}  // namespace
