// Pages laid out when they are read: a long grouped run whose first page is
// there before the others, the page count right at once, and the files the
// same as the whole layout's.
#include "printing/PrintingTestSupport.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportOutput.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const char* const kLongRun = R"(
title "Long run"
data datawork
from ActLedg
group ActLedg.DocType header "Type : {ActLedg.DocType}" footer "Total {ActLedg.DocType}"
order ActLedg.RowNo
totals "Grand Total"
header center bold large "{CompName}"
header center "{RptTitle}"
footer right "Page {Page} of {Pages}"
column serial "No." width 5
column ActLedg.DocDate "Date" width 10 date "dd/MM/yyyy"
column ActLedg.Particulars "Particulars" width 20
column ActLedg.DrAmt "Debit" width 12 amount sum
column ActLedg.CrAmt "Credit" width 12 amount sum
)";

// 300 rows in groups of 1 to 23 rows, so that group headings and footers
// fall at the foot of pages.
ReportDocument longRun()
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("LongRun"), QString::fromUtf8(kLongRun));
    const QStringList fields{QStringLiteral("ActLedg.DocType"), QStringLiteral("ActLedg.DocDate"),
                             QStringLiteral("ActLedg.Particulars"), QStringLiteral("ActLedg.DrAmt"),
                             QStringLiteral("ActLedg.CrAmt")};
    QList<QVariantList> rows;
    int group = 0, left = 1;
    for (int i = 0; i < 300; ++i) {
        if (--left == 0) {
            ++group;
            left = 1 + (group * 7) % 23;
        }
        rows << QVariantList{QStringLiteral("T%1").arg(group, 3, 10, QLatin1Char('0')),
                             QDate(2026, 4, 1).addDays(i / 2), QStringLiteral("Line %1").arg(i + 1),
                             i % 3 ? QVariant(100.25 * (i % 17)) : QVariant(), i % 3 ? QVariant() : QVariant(55.5 * i)};
    }
    return ReportBuilder::layout(def, fields, rows,
                                 {{QStringLiteral("compname"), QStringLiteral("Test Pharma")},
                                  {QStringLiteral("rpttitle"), QStringLiteral("Long run of the year")}});
}

QByteArray fileBytes(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable ") + fileName.toUtf8();
}

// What a Python script prints of a file (its first argument).
QString byPython(const QString& script, const QString& fileName)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("python3")), {QStringLiteral("-c"), script, fileName});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages Python reads from a text file: form feeds part them; each
// page's last line and its count of lines.
QStringList pagesByPython(const QString& fileName)
{
    return byPython(QStringLiteral("import sys\n"
                                   "pages = open(sys.argv[1], encoding='ascii', newline='').read().split('\\f')\n"
                                   "for p in pages:\n"
                                   "    lines = p.split('\\r\\n')\n"
                                   "    assert lines[-1] == '', 'a page ends with a line end'\n"
                                   "    print(len(lines) - 1, lines[-2].strip(), sep='|')\n"),
                    fileName)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(ReportPages, TheFirstPageIsThereBeforeTheOthersAreLaidOut)
{
    const ReportDocument doc = longRun();
    EXPECT_EQ(doc.pageCount(), 8);
    EXPECT_EQ(doc.rowCount, 300);
    EXPECT_EQ(doc.pages.laidOutCount(), 0);

    const QString first = doc.pageText(0);
    EXPECT_EQ(doc.pages.laidOutCount(), 1);
    EXPECT_TRUE(doc.pages.isLaidOut(0));
    EXPECT_FALSE(doc.pages.isLaidOut(1));
    const QString whole =
        golden(QStringLiteral("printing/ReportLongRun.txt")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(first, whole.section(QLatin1Char('\f'), 0, 0));
    EXPECT_TRUE(first.endsWith(QStringLiteral("Page 1 of 8\n"))) << first.toStdString();

    // A copy shares what is laid out.
    const ReportDocument copy = doc;
    EXPECT_TRUE(copy.pages.isLaidOut(0));
    // After the header, the captions and the rule: the last group, its row and its footer.
    const QList<ReportLine>& last = copy.pages.at(7).lines;
    ASSERT_GE(last.size(), 8);
    EXPECT_EQ(last[5].kind, ReportLine::Kind::GroupHeader);
    EXPECT_EQ(last[5].text, QStringLiteral("Type : T026"));
    const ReportLine& footer = last[7];
    EXPECT_EQ(footer.kind, ReportLine::Kind::GroupFooter);
    EXPECT_EQ(footer.cells.value(2), QStringLiteral("Total T026"));
    EXPECT_EQ(footer.cells.value(3), QStringLiteral("1002.50"));
    EXPECT_TRUE(doc.pages.isLaidOut(7));
    EXPECT_EQ(doc.pages.laidOutCount(), 2);
}

TEST(ReportPages, PagesReadInAnyOrderAreThoseOfTheWholeLayout)
{
    const ReportDocument inOrder = longRun();
    const QString whole = inOrder.text();
    EXPECT_EQ(inOrder.pages.laidOutCount(), 8);
    EXPECT_EQ(
        whole,
        golden(QStringLiteral("printing/ReportLongRun.txt")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    const ReportDocument backwards = longRun();
    QStringList pages;
    for (int p = backwards.pageCount() - 1; p >= 0; --p)
        pages.prepend(backwards.pageText(p));
    EXPECT_EQ(pages.join(QLatin1Char('\f')), whole);
    // The lines' places on the page too, which the painter uses.
    for (int p = 0; p < inOrder.pageCount(); ++p) {
        const QList<ReportLine>& a = inOrder.pages[p].lines;
        const QList<ReportLine>& b = backwards.pages[p].lines;
        ASSERT_EQ(a.size(), b.size()) << "page " << p + 1;
        for (int i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].y == b[i].y && a[i].height == b[i].height && a[i].kind == b[i].kind)
                << "page " << p + 1 << " line " << i;
    }
    const ReportLine& last = inOrder.pages[7].lines.last();
    EXPECT_LE(last.y + last.height, inOrder.bodySize().height() + 0.01);
}

// The files a report writes come out whole and as before, whatever the
// preview laid out first.
TEST(ReportPages, FilesAreTheWholeLayout)
{
    QTemporaryDir dir;
    const ReportDocument doc = longRun();
    doc.pageText(3);  // the preview showed page 4 before the file was asked for
    const QString text = dir.filePath(QStringLiteral("LongRun.txt"));
    const QString rtf = dir.filePath(QStringLiteral("LongRun.doc"));
    ReportOutput::writeFile(doc, text, 2);
    ReportOutput::writeFile(doc, rtf, 17);
    EXPECT_EQ(fileBytes(text), golden(QStringLiteral("printing/ReportLongRun.txt")).toUtf8());
    EXPECT_EQ(fileBytes(rtf), golden(QStringLiteral("printing/ReportLongRun.rtf")).toUtf8());

    const QStringList pages = pagesByPython(text);
    ASSERT_EQ(pages.size(), 8);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(pages[p].section(QLatin1Char('|'), 1), QStringLiteral("Page %1 of 8").arg(p + 1));
    EXPECT_EQ(pages[0].section(QLatin1Char('|'), 0, 0), QStringLiteral("57"));
    EXPECT_EQ(pages[7].section(QLatin1Char('|'), 0, 0), QStringLiteral("12"));
}

// A text file's lines written straight from the rows are those of the
// pages laid out: cells padded left, right and centred, cut to their
// columns, a text's own line break, amounts at a half or too wide, empty
// values; from rows given as lists and from rows kept by their kinds, with
// a page the preview laid out first.
TEST(ReportPages, ATextFileWritesTheLinesOfThePagesLaidOut)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Places"), QStringLiteral(R"(
title "Places"
data datawork
from T
footer right "Page {Page} of {Pages}"
column serial "No" width 3 right
column T.A "Name" width 8
column T.B "Mid" width 5 center
column T.C "Amount" width 10 amount sum
column T.D "Qty" width 9 number 3 right
totals "Total"
)"));
    const QStringList fields{QStringLiteral("T.A"), QStringLiteral("T.B"), QStringLiteral("T.C"),
                             QStringLiteral("T.D")};
    const QVariantList names{QStringLiteral("Paracetamol 500"), QStringLiteral("two\nlines"), QString(""),
                             QVariant(QMetaType::fromType<QString>()), QStringLiteral("Ünïcödé")};
    const QVariantList mids{QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("abcdefg"), QVariant()};
    const QVariantList amounts{1180.0, -360.5, 1.005, 0.0, QVariant(), 1e12, -2.675, 0.1 + 0.2};
    const QVariantList quantities{2.5, -0.0005, 12.3456, qlonglong(7), QVariant()};
    QList<QVariantList> lists;
    auto kept = std::make_shared<ReportBuilder::TypedRows>(int(fields.size()));
    for (int i = 0; i < 90; ++i) {
        const QVariantList row{names[i % names.size()], mids[i % mids.size()], amounts[(i * 3) % amounts.size()],
                               quantities[i % quantities.size()]};
        lists << row;
        kept->append(row);
    }
    kept->done();
    const auto grown = [&] {
        ReportBuilder::Growing g(def, fields, {}, kept);
        g.grown();
        g.finish();
        return g.document();
    };
    QTemporaryDir dir;
    for (const bool byKinds : {false, true}) {
        for (const int shownFirst : {-1, 1}) {
            const std::shared_ptr<ReportDocument> doc =
                byKinds ? grown() : std::make_shared<ReportDocument>(ReportBuilder::layout(def, fields, lists, {}));
            ASSERT_GE(doc->pageCount(), 2);
            if (shownFirst >= 0)
                doc->pageText(shownFirst);
            const QString file = dir.filePath(QStringLiteral("places.txt"));
            ReportOutput::writeFile(*doc, file, 2);
            const QString what = QStringLiteral("%1, page %2 shown first")
                                     .arg(byKinds ? QStringLiteral("kept by kinds") : QStringLiteral("lists"))
                                     .arg(shownFirst + 1);
            // The pages laid out after the file was written, as the preview would.
            const QString laidOut = doc->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            EXPECT_EQ(QString::fromUtf8(fileBytes(file)), laidOut) << what.toStdString();
            EXPECT_EQ(doc->pages.laidOutCount(), doc->pageCount());
        }
    }
    // The lines themselves, as the columns place them.
    const QString text = QString::fromUtf8(fileBytes(dir.filePath(QStringLiteral("places.txt"))));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const char* const line :
         {"  1 Paraceta  ab      1180.00     2.500", "  2 two", "line  abc        0.00    -0.001",
          "  3          abcde      -2.68    12.346", "  5 Ünïcödé   ab", "  7 two", "line abcde       1.01    -0.001",
          "  8                1000000000    12.346"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
}

}  // namespace

namespace {

// A total wider than its column is painted smaller, whole; one that would
// need less than three fifths of the type size is cut at that size.
// A document file escapes what its format reads as its own (a backslash, a
// brace) and gives a character past ASCII as its signed code: a word
// processor, or Python reading it back, gets the texts as laid out.
TEST(ReportPages, ADocumentFileEscapesItsTexts)
{
    const ReportDefinition def = ReportDefinition::parse(QStringLiteral("Escapes"), QStringLiteral(R"(
title "Escapes"
data datawork
from ActLedg
column ActLedg.Particulars "Particulars" width 24
)"));
    const QStringList texts{QStringLiteral("C:\\Data\\{M1}"), QStringLiteral("Rs \u20B9 10"),
                            QStringLiteral("\uFF10\u00E9 wide"), QStringLiteral("Godown {A} }"),
                            QStringLiteral("plain line")};
    QList<QVariantList> rows;
    for (const QString& t : texts)
        rows << QVariantList{t};
    const ReportDocument doc = ReportBuilder::layout(def, {QStringLiteral("ActLedg.Particulars")}, rows, {});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Escapes.doc"));
    ReportOutput::writeFile(doc, file, 17);
    const QByteArray bytes = fileBytes(file);
    EXPECT_TRUE(bytes.contains("{\\b Particulars}\\par\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("{C:\\\\Data\\\\\\{M1\\}}\\par\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("{Rs \\u8377? 10}\\par\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("{\\u-240?\\u233? wide}\\par\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("{Godown \\{A\\} \\}}\\par\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("{plain line}\\par\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("}\\par\r\n}\r\n")) << bytes.constData();

    // Read back by Python: the groups of the lines, unescaped.
    const QStringList read =
        byPython(
            QStringLiteral("import re, sys\n"
                           "data = open(sys.argv[1], 'rb').read().decode('ascii')\n"
                           "for line in data.split('\\r\\n'):\n"
                           "    m = re.fullmatch(r'\\{(?:\\\\b )?(.*)\\}\\\\par', line)\n"
                           "    if not m: continue\n"
                           "    t = re.sub(r'\\\\u(-?[0-9]+)\\?', lambda u: chr(int(u.group(1)) % 65536), m.group(1))\n"
                           "    t = re.sub(r'\\\\([\\\\{}])', r'\\1', t)\n"
                           "    sys.stdout.buffer.write((t + '\\n').encode('utf-8'))\n"),
            file)
            .split(QLatin1Char('\n'));
    for (const QString& t : texts)
        EXPECT_TRUE(read.contains(t)) << t.toStdString() << " in " << read.join(QLatin1Char('|')).toStdString();
}

TEST(ReportPages, ACellWiderThanItsColumnIsPaintedSmallerNotCutShort)
{
    QImage page(600, 200, QImage::Format_RGB32);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(9);
    font.setBold(true);
    const QString total = QStringLiteral("34985217.40");
    const double whole = QFontMetricsF(font, &page).horizontalAdvance(total);
    struct Case {
        double width;
        bool smaller, fits;
    };
    for (const Case& c :
         {Case{whole + 1, false, true}, Case{whole * 0.85, true, true}, Case{whole * 0.4, true, false}}) {
        const QFont f = ReportOutput::cellFont(font, total, c.width, &page);
        EXPECT_EQ(f.pixelSize() < 9, c.smaller) << c.width;
        EXPECT_GE(f.pixelSize(), 5) << c.width;
        EXPECT_EQ(f.bold(), true);
        EXPECT_EQ(QFontMetricsF(f, &page).horizontalAdvance(total) <= c.width, c.fits) << c.width;
    }
}

}  // namespace
