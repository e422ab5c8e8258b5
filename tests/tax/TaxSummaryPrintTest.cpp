// The tax summary print: the walk's buckets per bill for the AMBER and the
// standard models, the standard line calculation, the text pages (golden
// file, read back column by column) and the drawn pages.
#include "tax/TaxDetails.h"
#include "tax/TaxSummaryPrint.h"

#include "printing/PrintingTestSupport.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "tax/TaxBills.h"
#include "tax/ui/TaxSummaryPage.h"
#include "tax/ui/rptTaxReportNew.h"

#include "core/ui/DateField.h"

#include <QGroupBox>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace TSP = TaxSummaryPrint;

namespace {

// Sales of May 2017.
TSP::Params may2017()
{
    TSP::Params p;
    p.FrDate = QDate(2017, 5, 1);
    p.ToDate = QDate(2017, 5, 31);
    p.intTrnType = 1;
    return p;
}

TaxDetails::Row flagsOf(std::initializer_list<const char*> keys)
{
    TaxDetails::Row r;
    r.exists = true;
    for (const QString& c : TaxDetails::MarkColumns())
        r.set(c, 0);
    for (const char* k : keys)
        r.set(QString::fromLatin1(k), 1);
    return r;
}

// The figures of a bucket set, rounded to paise, by column.
QStringList figures(const TSP::Buckets& b)
{
    QStringList out;
    for (double v : b.v)
        out << QString::number(v, 'f', 2);
    return out;
}

TSP::StdLine stdLine(double qty, double rate, double taxRate, double tax)
{
    TSP::StdLine l;
    l.qty = qty;
    l.rate = rate;
    l.disc2Rate = taxRate;
    l.disc2Val = tax;
    return l;
}

// Rates by the fixed columns; rates that include the tax lose each line's
// own tax, however many lines share the rate.
TEST(TaxSummaryLine, StandardLinesGoToTheirRateBuckets)
{
    struct Case {
        const char* name;
        QString code;
        std::vector<TSP::StdLine> lines;
        int taxMode, model;
        std::vector<std::pair<int, double>> expect;  // Value and amount
        double vat5Bas, lineTotal;
    } cases[] = {
        {"12.5", "1", {stdLine(10, 10, 12.5, 12.5)}, 1, 1, {{TSP::Vat12Bas, 100}, {TSP::Vat12Val, 12.5}}, 0, 112.5},
        {"13.5 is other",
         "1",
         {stdLine(10, 10, 13.5, 13.5)},
         1,
         1,
         {{TSP::VatOthBas, 100}, {TSP::VatOthVal, 13.5}},
         0,
         113.5},
        {"5 has no column", "1", {stdLine(10, 10, 5, 5)}, 1, 1, {}, 100, 105},
        {"CST at 0", "2", {stdLine(1, 50, 0, 0)}, 1, 1, {{TSP::CSTBas, 50}}, 0, 50},
        {"tax included, two lines at 4",
         "1",
         {stdLine(1, 104, 4, 4), stdLine(2, 104, 4, 8)},
         3,
         1,
         {{TSP::Vat4Bas, 300}, {TSP::Vat4Val, 12}},
         0,
         312},
        {"model 4 at the header's rate",
         "1",
         {stdLine(1, 100, 0, 12.5)},
         1,
         4,
         {{TSP::Vat12Bas, 100}, {TSP::Vat12Val, 12.5}},
         0,
         112.5},
        {"code 0 counts nowhere", "0", {stdLine(1, 100, 4, 4)}, 1, 1, {}, 0, 104},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSP::Buckets b;
        for (TSP::StdLine& l : c.lines) {
            l.exRate = 10;
            l.sTaxRate = 12.5;
            TSP::CalcStdLine(b, c.code, l, c.model, c.taxMode);
        }
        TSP::Buckets want;
        for (const auto& [value, amount] : c.expect)
            want.v[value] = amount;
        // Every line's excise basic and rate; the rates add up.
        double exciseBas = 0;
        for (const TSP::StdLine& l : c.lines)
            exciseBas += l.qty.toDouble() * l.rate.toDouble();
        want.v[TSP::ExciseDBas] = exciseBas;
        want.v[TSP::ExciseDPer] = 10.0 * c.lines.size();
        EXPECT_EQ(figures(b), figures(want));
        EXPECT_DOUBLE_EQ(b.vat5Bas, c.vat5Bas);
        EXPECT_DOUBLE_EQ(b.lineTotal, c.lineTotal);
    }
}

// A standard bill split by its header: sales and purchases, a bill of
// another tax type, run totals of the bills' own packs, and no line count.
TEST(TaxSummaryBillSplit, HeaderTaxFooterAndRunTotals)
{
    MessageRecorder rec;
    TSP::Bill sale;
    sale.strPrnTaxType = QStringLiteral("0");
    sale.sTaxType = QStringLiteral("1");
    sale.sTaxRate = 4.0;
    sale.sTaxVal = 40;
    sale.discVal = 50;
    sale.addOthVal = 20;
    sale.b.lineTotal = 1050;
    sale.b.v[TSP::ExciseDPer] = 20;
    sale.b.gross = 1100;
    TSP::Bill purchase = sale, other = sale;
    other.strPrnTaxType = QStringLiteral("1");
    TSP::RunTotals tot;
    TSP::CalStdVal(sale, {2, 10, 1}, tot, 1, 1, 2);
    TSP::CalStdVal(purchase, {3, 5, 0}, tot, 1, 2, 2);
    TSP::CalStdVal(other, {1, 1, 0}, tot, 1, 1, 0);
    EXPECT_DOUBLE_EQ(sale.b.v[TSP::Vat4Bas], 1000);
    EXPECT_DOUBLE_EQ(sale.b.v[TSP::Vat4Val], 40);
    EXPECT_DOUBLE_EQ(purchase.b.v[TSP::Vat4Bas], 1020);
    // Footer: add 20, less 50; net 1050 + 20 - 50 + 40.
    EXPECT_DOUBLE_EQ(sale.b.v[TSP::AddAmt], 20);
    EXPECT_DOUBLE_EQ(sale.b.v[TSP::LessAmt], 50);
    EXPECT_DOUBLE_EQ(sale.b.v[TSP::NetAmt], 1060);
    EXPECT_DOUBLE_EQ(other.b.v[TSP::Vat4Bas], 0);
    EXPECT_DOUBLE_EQ(other.b.v[TSP::NetAmt], 1060);
    EXPECT_DOUBLE_EQ(sale.b.v[TSP::ExciseDPer], 10);
    EXPECT_DOUBLE_EQ(other.b.v[TSP::ExciseDPer], 20);
    EXPECT_DOUBLE_EQ(tot.v[TSP::Vat4Bas], 2020);
    EXPECT_DOUBLE_EQ(tot.v[TSP::ExciseDPer], 40);
    EXPECT_DOUBLE_EQ(tot.v[TSP::NetAmt], 3180);
    EXPECT_DOUBLE_EQ(tot.pack, 6);
    EXPECT_DOUBLE_EQ(tot.qty, 16);
    EXPECT_DOUBLE_EQ(tot.freeQty, 1);
    EXPECT_DOUBLE_EQ(tot.gross, 3300);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(CalStdVal) 11 - Division by zero")});
}

// A page holds 55 rows; the 56th follows the page end and the next header.
TEST(TaxSummaryText, PagesBreakAfterFiftyFiveRows)
{
    AppState st;
    st.gstrCompName = QStringLiteral("Twenty Chars Pharma.");
    TSP::Params p = may2017();
    p.intPageNo = 7;
    std::vector<TSP::Bill> bills(56);
    for (int i = 0; i < 56; ++i) {
        bills[size_t(i)].docDate = QDate(2017, 5, 1);
        bills[size_t(i)].b.v[TSP::NetAmt] = i + 1;
    }
    const QStringList lines =
        TSP::TextPrint(st, p, flagsOf({"DocDate", "NetAmt"}), bills).split(QStringLiteral("\r\n"));
    // 12 + 55 rows + the page end, 12 + 1 row, 3 closing lines, and the end.
    ASSERT_EQ(lines.size(), 12 + 55 + 1 + 12 + 1 + 3 + 1);
    EXPECT_EQ(lines[2], QString(18, QLatin1Char(' ')) + QChar(14) + st.gstrCompName);
    EXPECT_EQ(lines[7], QStringLiteral("From:01-05-2017  To:31-05-2017") + QString(30, QLatin1Char(' ')) +
                            QStringLiteral(" Page No:- 7"));
    EXPECT_EQ(lines[12 + 54], QChar(15) + QStringLiteral("01-May-2017           55.00"));
    EXPECT_EQ(lines[67],
              QChar(18) + QString(60, QLatin1Char('-')) + QStringLiteral(" P.T.O. ") + QString(12, QLatin1Char('-')));
    EXPECT_EQ(lines[68 + 7].right(2), QStringLiteral(" 8"));
    EXPECT_EQ(lines[80], QChar(15) + QStringLiteral("01-May-2017           56.00"));
    EXPECT_EQ(lines[82], QChar(15) + QString(12, QLatin1Char(' ')) + QStringLiteral("        1596.00"));
    EXPECT_TRUE(lines.constLast().isEmpty());
    // A name of 22 characters gets 16 blanks (16.5 to the even neighbour).
    st.gstrCompName = QStringLiteral("Twenty Two Char Pharma");
    EXPECT_TRUE(TSP::TextPrint(st, p, flagsOf({"NetAmt"}), {})
                    .split(QStringLiteral("\r\n"))[2]
                    .startsWith(QString(16, QLatin1Char(' ')) + QChar(14)));
}

// A page that records what is drawn on it: 100 twips a character, lines of 240.
class RecordedPage : public TSP::Page {
public:
    QStringList log;
    void setFont(int points, bool bold) override { log << QStringLiteral("font %1 %2").arg(points).arg(bold); }
    double textWidth(const QString& text) const override { return 100.0 * text.size(); }
    double lineHeight() const override { return 240; }
    double pageHeight() const override { return 240 * 20; }
    void text(double x, double y, const QString& t) override
    {
        log << QStringLiteral("text %1 %2 %3").arg(x).arg(y).arg(t);
    }
    void rule(double x1, double x2, double y) override
    {
        log << QStringLiteral("rule %1 %2 %3").arg(x1).arg(x2).arg(y);
    }
    void newPage() override { log << QStringLiteral("page"); }
};

TEST(TaxSummaryDrawn, ColumnsRowsPageEndsAndTotalsByPosition)
{
    AppState st;
    st.gstrCompName = QStringLiteral("Test Pharma");
    TSP::Params p = may2017();
    std::vector<TSP::Bill> bills(11);
    for (int i = 0; i < 11; ++i) {
        bills[size_t(i)].docDate = QDate(2017, 5, 2);
        bills[size_t(i)].strBillParty = QStringLiteral("Rama");
        bills[size_t(i)].b.v[TSP::NetAmt] = 10;
    }
    bills[0].strBillParty = QStringLiteral("Rama Medicals and General Stores");
    RecordedPage page;
    TSP::DrawPrint(page, st, p, flagsOf({"DocDate", "party", "NetAmt"}), bills);
    const QStringList& log = page.log;
    // The name centred in the field from 360, 11520 wide, at y 360; the
    // period and the page number after it.
    EXPECT_EQ(log[1], QStringLiteral("text 5570 360 Test Pharma"));
    EXPECT_TRUE(log.contains(QStringLiteral("text 360 1320 From:01-05-2017  To:31-05-2017")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 3360 1320  Page No:-1")));
    // Captions from x 360, each column 70 twips after the one before; the
    // party centred in 2300, the net right-aligned in 1000.
    EXPECT_TRUE(log.contains(QStringLiteral("text 360 1560 DocDate")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 2530 1560 Party")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 4300 1560 Net Amt")));
    EXPECT_TRUE(log.contains(QStringLiteral("rule 360 11520 2040")));
    // The first row after an empty line; a party too wide for its field is
    // cut to what fits and starts at the field's left edge.
    EXPECT_TRUE(log.contains(QStringLiteral("text 360 2040 02-05-2017")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 1630 2040 Rama Medicals and Gener")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 2580 2280 Rama")));
    EXPECT_TRUE(log.contains(QStringLiteral("text 4500 2040 10.00")));
    // Nine rows bring the page to within three lines of its end: it ends there.
    const qsizetype end = log.indexOf(QStringLiteral("text 10550 4200  P.T.O. "));
    ASSERT_GT(end, 0);
    EXPECT_EQ(log[end - 1], QStringLiteral("rule 360 10520 4200"));
    EXPECT_EQ(log[end - 2], QStringLiteral("text 4500 3960 10.00"));
    EXPECT_EQ(log[end + 1], QStringLiteral("page"));
    EXPECT_TRUE(log.contains(QStringLiteral("text 3360 1320  Page No:-2")));
    // The totals in bold under their column, then the closing rule.
    EXPECT_EQ(log.mid(log.size() - 5), (QStringList{"font 10 1", "rule 360 11520 2520", "text 4400 2520 110.00",
                                                    "font 10 0", "rule 360 11520 2760"}));
}

class TaxSummaryPrintTest : public CompanyTest {
protected:
    TaxBills bills;

    void bill(long long spId, int docId, int no, const QDate& date, long long act1Id, const QVariantMap& header,
              const QList<QVariantMap>& lines)
    {
        QVariantMap zeros;
        for (const char* c : {"TOTVal", "AddOthVal", "DiscVal", "LessOthVal", "RoundUp", "STaxVal"})
            zeros.insert(QString::fromLatin1(c), 0.0);
        bills.bill(st(), spId, docId, QStringLiteral("WS"), no, date, act1Id, TaxBills::with(zeros, header), lines);
    }

    static QVariantMap line(double qty, double rate, const char* type, double exRate, double exPUnit,
                            const QVariantMap& more = {})
    {
        return TaxBills::line(qty, rate, type, exRate, exPUnit, more);
    }

    TSP::Params may() const { return may2017(); }

    // Two AMBER bills of May 2017 and one of June.
    void amberMonth()
    {
        TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).insert();
        TestAccount(st()).id(5003).name(QStringLiteral("Cash Customer")).insert();
        // 10 x 10 less 5 at 4% (3.80); 4 x 50 at 12.5% (25); 2 x 30 at 0; 1 x 20
        // at 5% (1, other); 1 x 100 at CST 2% (2). Footer: add 10, discount 2,
        // less 3, round 0.50: 10 + 0.50 + 475 + 31.80 - 5 = 512.30.
        bill(1, 93, 1, QDate(2017, 5, 10), 5001,
             {{"AddOthVal", 10.0}, {"DiscVal", 2.0}, {"LessOthVal", 3.0}, {"RoundUp", 0.5}},
             {line(10, 10, "1", 4, 3.8, {{"Disc1Val", 5.0}, {"Disc3Val", 0.0}}), line(4, 50, "1", 12.5, 25),
              line(2, 30, "1", 0, 0), line(1, 100, "2", 2, 2), line(1, 20, "1", 5, 1)});
        // A cash bill for the account of its customer; an LST line in no bucket.
        bill(2, 5, 2, QDate(2017, 5, 20), 1, {{"CNTId", 5003}, {"TOTVal", 4.0}}, {line(1, 40, "3", 4, 1.6)});
        bill(3, 93, 3, QDate(2017, 6, 1), 5001, {}, {line(1, 1000, "1", 4, 40)});
    }

    const TaxDetails::Row amberFlags =
        flagsOf({"DocDate", "BillNo", "BillNoNew", "party", "Vat0Bas", "Vat4Bas", "Vat4Val", "Vat12Bas", "Vat12Val",
                 "VatOthBas", "VatOthVal", "CSTBas", "CSTVal", "AddAmt", "LessAmt", "RoundAmt", "NetAmt"});

    MessageRecorder rec;
};

// AMBER: VAT at 4, 12.5, 0 and another rate, CST at 2 and an LST line; the
// footer from the header once, so each line's tax counts once in the net.
TEST_P(TaxSummaryPrintTest, AmberBillsByRateWithTheirTextPrint)
{
    setTestCompany(st());
    amberMonth();
    long long done = -1, total = -1;
    const std::vector<TSP::Bill> bills =
        TSP::Displaying(st(), may(), [&](long long d, long long t) { done = d, total = t; });
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(done, 6);
    EXPECT_EQ(total, 6);
    TSP::Buckets want;
    auto& v = want.v;
    v[TSP::Vat0Bas] = 60, v[TSP::Vat4Bas] = 95, v[TSP::Vat4Val] = 3.8, v[TSP::Vat12Bas] = 200;
    v[TSP::Vat12Val] = 25, v[TSP::VatOthBas] = 20, v[TSP::VatOthVal] = 1, v[TSP::CSTBas] = 100, v[TSP::CSTVal] = 2;
    v[TSP::AddAmt] = 10, v[TSP::LessAmt] = 5, v[TSP::RoundAmt] = 0.5, v[TSP::NetAmt] = 512.3;
    EXPECT_EQ(figures(bills[0].b), figures(want));
    EXPECT_EQ(bills[0].strBillParty, QStringLiteral("Rama Medicals"));
    EXPECT_EQ(bills[1].strBillParty, QStringLiteral("Cash Customer"));
    EXPECT_EQ(bills[1].b.v[TSP::NetAmt], 4.0);

    const QString text = TSP::TextPrint(st(), may(), amberFlags, bills);
    EXPECT_EQ(text, QString::fromLatin1(golden(QStringLiteral("tax/TaxSummary.txt")).toLatin1()));
    // Read back: rows and totals cut at the column widths; each total is
    // the sum of its rows.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 12 + 2 + 3 + 1);
    const auto cut = [](const QString& l) {
        QStringList cells{l.mid(1, 12).trimmed(), l.mid(13, 8).trimmed(), l.mid(21, 30).trimmed()};
        for (int i = 0; i < 13; ++i)
            cells << l.mid(51 + 15 * i, 15).trimmed();
        return cells;
    };
    const QStringList first = cut(lines[12]), second = cut(lines[13]), totals = cut(lines[15]);
    EXPECT_EQ(first.mid(0, 4), (QStringList{"10-May-2017", "WS1", "Rama Medicals", "60.00"}));
    EXPECT_EQ(second.mid(0, 3), (QStringList{"20-May-2017", "WS2", "Cash Customer"}));
    EXPECT_TRUE(totals[0].isEmpty());
    for (int c = 3; c < 16; ++c)
        EXPECT_NEAR(totals[c].toDouble(), first[c].toDouble() + second[c].toDouble(), 0.005) << c;
    EXPECT_EQ(totals[15], QStringLiteral("516.30"));
    EXPECT_TRUE(rec.boxes.empty());
}

// Standard models: the bill's header decides the bucket of a tax type "0"
// bill; the footer figures and the net come from the header.
TEST_P(TaxSummaryPrintTest, StandardBillsTakeTheHeaderRate)
{
    st().gintEditionNo = 1;
    TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).insert();
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        yr().exec("DELETE FROM SPDet");
        yr().exec("DELETE FROM SP");
        // 10 x 10 with 4 of line tax; header tax 4 at 4%, discount Null, add 6.
        bill(1, kind == 1 ? 93 : 92, 1, QDate(2017, 5, 10), 5001,
             {{"STaxType", "0"}, {"STaxRate", 4.0}, {"STaxVal", 4.0}, {"AddOthVal", 6.0}, {"DiscVal", QVariant()}},
             {line(10, 10, "1", 0, 0, {{"Disc2Rate", 4.0}, {"Disc2Val", 4.0}})});
        TSP::Params p = may();
        p.intTrnType = kind;
        if (kind == 2)
            yr().exec("UPDATE SP SET BillDate = DocDate");
        const std::vector<TSP::Bill> bills = TSP::Displaying(st(), p);
        ASSERT_EQ(bills.size(), 1u);
        const auto& v = bills[0].b.v;
        // Line total 104; a purchase adds its addition to the base.
        EXPECT_DOUBLE_EQ(v[TSP::Vat4Bas], kind == 1 ? 104 : 110);
        EXPECT_DOUBLE_EQ(v[TSP::Vat4Val], 4);
        EXPECT_DOUBLE_EQ(v[TSP::AddAmt], 6);
        EXPECT_DOUBLE_EQ(v[TSP::NetAmt], 104 + 6 + 4);
    }
}

// A query that cannot run stops the print before any bill.
TEST_P(TaxSummaryPrintTest, AFailingQueryEndsTheWalk)
{
    yr().execRaw(QStringLiteral("DROP TABLE SPDet"));
    EXPECT_THROW(TSP::Displaying(st(), may()), DbError);
}

// The tax report dialog starts the print from its "Print Mode" frame: as text
// to the company's text printer, or drawn on the printer.
TEST_P(TaxSummaryPrintTest, TheTaxReportDialogPrintsInEitherMode)
{
    setTestCompany(st());
    amberMonth();
    TaxDetails::Save(yr(), amberFlags);
    TextPrinterCapture printer;
    printer.install(st());
    rptTaxReportNew dlg(st());
    EXPECT_FALSE(dlg.frPrMode->isHidden());
    EXPECT_EQ(dlg.frPrMode->title(), QStringLiteral("Print Mode"));
    EXPECT_TRUE(dlg.optText->isChecked());
    EXPECT_EQ(dlg.optWinMode->text(), QStringLiteral("Window Mode"));
    dlg.DTPFrDt->setDate(QDate(2017, 5, 1));
    dlg.DTPToDt->setDate(QDate(2017, 5, 31));
    QTest::keyClick(dlg.cmdPrint, Qt::Key_Space);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(printer.printed(QStringLiteral("TaxSumm.txt")),
              QString::fromLatin1(golden(QStringLiteral("tax/TaxSummary.txt")).toLatin1()));
    EXPECT_TRUE(printer.calls.contains(printer.queued(QStringLiteral("TaxSumm.txt"))));
    EXPECT_EQ(dlg.Pg->maximum(), 6);
    EXPECT_EQ(dlg.Pg->value(), 6);

    std::vector<TSP::Bill> drawn;
    int kind = 0;
    const auto previous = rptTaxReportNew::setDrawnPrint(
        [&](AppState&, const TSP::Params& p, const TaxDetails::Row& flags, const std::vector<TSP::Bill>& bills) {
            drawn = bills;
            kind = p.intTrnType;
            EXPECT_TRUE(flags.shown(QStringLiteral("Vat4Bas")));
        });
    dlg.optWinMode->setChecked(true);
    QTest::keyClick(dlg.cmdPrint, Qt::Key_Space);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(drawn[0].b.v[TSP::NetAmt], 512.3, 1e-9);

    // An inverted period prints nothing.
    drawn.clear();
    dlg.DTPFrDt->setDate(QDate(2017, 6, 1));
    QTest::keyClick(dlg.cmdPrint, Qt::Key_Space);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Date Should not be Greater than To Date")});
    rptTaxReportNew::setDrawnPrint(previous);
}

// The drawn page on a PDF: the print's texts reach the page.
TEST(TaxSummaryPage, DrawsThePrintOnAPagedDevice)
{
    AppState st;
    st.gstrCompName = QStringLiteral("Test Pharma");
    TSP::Params p = may2017();
    std::vector<TSP::Bill> bills(1);
    bills[0].docDate = QDate(2017, 5, 2);
    bills[0].b.v[TSP::NetAmt] = 10;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tax.pdf"));
    {
        QPdfWriter writer(pdf);
        TaxSummaryPage::Print(writer, st, p, flagsOf({"DocDate", "NetAmt"}), bills);
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
}

INSTANTIATE_BOTH_BACKENDS(TaxSummaryPrintTest);

}  // namespace
