// The custom tax register: bills of one kind narrowed to a tax type and a
// rate, worked out by hand per bill; the totals row as the sum of the rows;
// the standard-model completion from the bill header; the window opened by
// the dialog's Custom with its heading, print and CSV file.
#include "tax/CustomTaxRegister.h"
#include "tax/ui/RptNewTax.h"
#include "tax/ui/TaxWindows.h"
#include "tax/ui/rptTaxReportNew.h"

#include "core/ui/DateField.h"
#include "printing/PrintingTestSupport.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "tax/TaxBills.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace CTR = CustomTaxRegister;

namespace {

CTR::Params params(int kind, const QString& type, double rate = -1, int decideCol = 1)
{
    CTR::Params p;
    p.FrDate = QDate(2017, 5, 1);
    p.ToDate = QDate(2017, 5, 31);
    p.intOptType = kind;
    p.strTaxType = type;
    p.dblTaxPer = rate;
    p.intDecideCol = decideCol;
    return p;
}

class CustomTaxRegisterTest : public CompanyTest {
protected:
    TaxBills bills;

    // A bill with every header figure the walk reads, 0 unless given.
    void bill(long long spId, int docId, const QString& pref, int no, const QDate& date, long long act1Id,
              const QVariantMap& header, const QList<QVariantMap>& lines)
    {
        QVariantMap zeros{{"STaxRate", 18.0}};
        for (const char* c : {"TOTVal", "AddOthVal", "DiscVal", "LessOthVal", "RoundUp", "STaxVal", "SurVal", "Add1Val",
                              "Add2Val", "SPDisc2Val", "TransIns"})
            zeros.insert(QString::fromLatin1(c), 0.0);
        bills.bill(st(), spId, docId, pref, no, date, act1Id, TaxBills::with(zeros, header), lines);
    }

    static QVariantMap line(double qty, double rate, const char* type, double exRate, double exPUnit,
                            const QVariantMap& more = {})
    {
        return TaxBills::line(qty, rate, type, exRate, exPUnit, more);
    }

    // May 2017: two VAT bills and one whose last line is CST, a purchase on
    // account of its second party, and bills outside the period.
    void may()
    {
        TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).insert();
        insertRow(mst(), QStringLiteral("ActDet"),
                  QVariantMap{{"ActId", 5001}, {"BSTNo", "LST-77"}, {"CSTNo", "CST-88"}});
        TestAccount(st()).id(5002).name(QStringLiteral("Walk In")).insert();
        // 10 x 10 less 5 at 5% (4.75, second discount 1); 4 x 50 at 12.5%
        // (25). Footer: add 10, discount 2, less 3, round 0.50. Bill:
        // 10 + 0.50 + 295 + 29.75 - (2 + 3 + 1) = 329.25.
        bill(1, 93, QStringLiteral("WS"), 1, QDate(2017, 5, 10), 5001,
             {{"AddOthVal", 10.0}, {"DiscVal", 2.0}, {"LessOthVal", 3.0}, {"RoundUp", 0.5}},
             {line(10, 10, "1", 5, 4.75, {{"Disc1Val", 5.0}, {"Disc2Val", 1.0}}), line(4, 50, "1", 12.5, 25)});
        // 2 x 50 at VAT 5% (5) and 1 x 100 at CST 2% (2): a CST bill by its last line.
        bill(2, 93, QStringLiteral("WS"), 2, QDate(2017, 5, 12), 5002, {},
             {line(2, 50, "1", 5, 5), line(1, 100, "2", 2, 2)});
        // On the last day of the period: 1 x 100 at 5%.
        bill(3, 93, QStringLiteral("WS"), 3, QDate(2017, 5, 31), 5001, {}, {line(1, 100, "1", 5, 5)});
        // A purchase: the party is the second account; the supplier's number and date.
        bill(4, 1, QStringLiteral("P"), 1, QDate(2017, 5, 15), 9, {{"Act2Id", 5002}, {"BillNo", " SUP-9 "}},
             {line(1, 40, "1", 5, 2)});
        yr().exec("UPDATE SP SET BillDate = ? WHERE SPId = 4", {QDate(2017, 5, 14)});
        bill(5, 93, QStringLiteral("WS"), 5, QDate(2017, 6, 1), 5001, {}, {line(1, 1000, "1", 5, 50)});
        bill(6, 93, QStringLiteral("WS"), 6, QDate(2017, 4, 30), 5001, {}, {line(1, 1000, "1", 5, 50)});
    }

    MessageRecorder rec;
};

const QStringList kBlank8{"", "Total", "", "", "", "", "", ""};

TEST_P(CustomTaxRegisterTest, TaxTypesAndRatesBillByBill)
{
    may();
    struct Case {
        const char* name;
        CTR::Params p;
        QList<QStringList> rows;
        QStringList totals;
    } cases[] = {
        {"every tax",
         params(1, "All Tax"),
         {{"1", "10-May-2017", "WS1", "", "", "Rama Medicals", "LST-77", "CST-88", "VAT", "12.5", "29.75", "329.25"},
          {"2", "12-May-2017", "WS2", "", "", "Walk In", "", "", "CST", "2", "7.00", "207.00"},
          {"3", "31-May-2017", "WS3", "", "", "Rama Medicals", "LST-77", "CST-88", "VAT", "5", "5.00", "105.00"}},
         kBlank8 + QStringList{"", "", "41.75", "641.25"}},
        // The CST bill gets no row and stays out of the totals.
        {"VAT",
         params(1, "1"),
         {{"1", "10-May-2017", "WS1", "", "", "Rama Medicals", "LST-77", "CST-88", "VAT", "12.5", "29.75", "329.25"},
          {"2", "31-May-2017", "WS3", "", "", "Rama Medicals", "LST-77", "CST-88", "VAT", "5", "5.00", "105.00"}},
         kBlank8 + QStringList{"", "", "34.75", "434.25"}},
        // At 5% only the lines of that rate are read; the footer still
        // counts once: 10 + 0.50 + 95 + 4.75 - 6; the second bill ends on VAT.
        {"VAT at 5",
         params(1, "1", 5),
         {{"1", "10-May-2017", "WS1", "", "", "Rama Medicals", "LST-77", "CST-88", "VAT", "5", "4.75", "104.25"},
          {"2", "12-May-2017", "WS2", "", "", "Walk In", "", "", "VAT", "5", "5.00", "105.00"},
          {"3", "31-May-2017", "WS3", "", "", "Rama Medicals", "LST-77", "CST-88", "VAT", "5", "5.00", "105.00"}},
         kBlank8 + QStringList{"", "", "14.75", "314.25"}},
        {"CST at 2",
         params(1, "2", 2),
         {{"1", "12-May-2017", "WS2", "", "", "Walk In", "", "", "CST", "2", "2.00", "102.00"}},
         kBlank8 + QStringList{"", "", "2.00", "102.00"}},
        // Excise columns stay 0 in this model; every bill is listed.
        {"excise",
         params(1, "Excise", -1, 0),
         {{"1", "10-May-2017", "WS1", "", "", "Rama Medicals", "LST-77", "CST-88", "0.00", "0.00", "0.00", "0.00",
           "329.25"},
          {"2", "12-May-2017", "WS2", "", "", "Walk In", "", "", "0.00", "0.00", "0.00", "0.00", "207.00"},
          {"3", "31-May-2017", "WS3", "", "", "Rama Medicals", "LST-77", "CST-88", "0.00", "0.00", "0.00", "0.00",
           "105.00"}},
         kBlank8 + QStringList{"0.00", "0.00", "0.00", "0.00", "641.25"}},
        {"purchase",
         params(2, "All Tax"),
         {{"1", "15-May-2017", "P1", "SUP-9", "14-May-2017", "Walk In", "", "", "VAT", "5", "2.00", "42.00"}},
         kBlank8 + QStringList{"", "", "2.00", "42.00"}},
        {"no bills", params(7, "All Tax"), {}, kBlank8 + QStringList{"", "", "0.00", "0.00"}},
        {"no bills, excise",
         params(3, "Excise", 4, 0),
         {},
         kBlank8 + QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTR::Result r = CTR::Run(st(), c.p);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.totals, c.totals);
        // The totals row is the sum of the rows.
        for (qsizetype col = 8; col < r.totals.size(); ++col) {
            if (r.totals[col].isEmpty())
                continue;
            double sum = 0;
            for (const QStringList& row : r.rows)
                sum += row[col].toDouble();
            EXPECT_NEAR(r.totals[col].toDouble(), sum, 0.005);
        }
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(CustomTaxRegisterRules, HeadingAndColumnsFollowTheKindAndTheColumnSet)
{
    CTR::Params p = params(2, "1", 12.5);
    p.taxTypeText = QStringLiteral(" VAT ");
    p.taxPerText = QStringLiteral("12.50 ");
    EXPECT_EQ(CTR::Heading(p), QStringLiteral("Tax Summery Report of Purchase From 01-May-2017 TO 31-May-2017 Tax "
                                              "Type = VAT & Tax % = 12.50"));
    QStringList captions;
    QList<int> widths;
    for (const CTR::Column& c : CTR::Columns(p)) {
        captions << c.caption;
        widths << c.width;
    }
    EXPECT_EQ(captions, (QStringList{"Sr.No.", "Date", "Doc No", "Bill No", "Bill Date", "Party", "LST No", "CST No",
                                     "Tax Type", "Tax %", "Tax Value", "Bill Amount"}));
    EXPECT_EQ(widths[3], 1200);
    EXPECT_EQ(widths[4], 1500);
    p = params(1, "Excise", -1, 0);
    captions.clear();
    widths.clear();
    for (const CTR::Column& c : CTR::Columns(p)) {
        captions << c.caption;
        widths << c.width;
    }
    EXPECT_EQ(captions.mid(8), (QStringList{"Excise Basic", "Excise Value", "Ecess", "HECess", "Bill Amount"}));
    EXPECT_EQ(widths[3], 0);
    EXPECT_EQ(widths[4], 0);
    EXPECT_TRUE(CTR::DocIds(8).isEmpty());
    EXPECT_EQ(CTR::DocIds(3), (QList<int>{11, 80, 90, 96, 142}));
}

// A Null in a sum of the walk shows its box once and leaves that sum alone.
TEST_P(CustomTaxRegisterTest, NullColumnsOfAnAmberLineSkipTheirSum)
{
    may();
    yr().exec("UPDATE SPDet SET Disc1Val = NULL WHERE SPId = 3");
    const CTR::Result r = CTR::Run(st(), params(1, "1"));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[1].mid(10), (QStringList{"5.00", "5.00"}));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Populating) 94 Invalid use of Null")});
}

// A query that cannot run ends the register before any bill.
TEST_P(CustomTaxRegisterTest, AFailingQueryEndsTheWalk)
{
    yr().execRaw(QStringLiteral("DROP TABLE SPDet"));
    EXPECT_THROW(CTR::Run(st(), params(1, "All Tax")), DbError);
}

// A standard model: lines by their second-discount columns, the bill's tax,
// additions and deductions from its header once the bill is complete.
TEST_P(CustomTaxRegisterTest, StandardBillsCompleteFromTheirHeader)
{
    st().gintEditionNo = 1;
    TestAccount(st()).id(5001).name(QStringLiteral("Rama Medicals")).insert();
    const QVariantMap std1{{"Disc1Val", 5.0}, {"Disc2Val", 4.6}, {"Disc3Val", 1.0},   {"DiscVal3", 2.0},
                           {"ExVal", 3.0},    {"EduVal", 0.5},   {"HECessVal", 0.25}, {"InsVal", 4.0},
                           {"Col1Val", 6.0},  {"Disc2Rate", 5.0}};
    // Net 10 x 10 - 5 - 2 - 1 = 92; line total 92 + 4.6 + 3 + 0.5 + 0.25 + 4 + 6
    // = 110.35; header tax 4.60, add 7 + 1 + 2, less 3 + 2 + 1, round -0.35:
    // 110.35 + 10 - 0.35 - 6 + 4.60 = 118.60.
    bill(1, 93, QStringLiteral("WS"), 1, QDate(2017, 5, 10), 5001,
         {{"STaxType", "1"},
          {"STaxRate", 5.0},
          {"STaxVal", 4.6},
          {"AddOthVal", 7.0},
          {"TOTVal", 1.0},
          {"SurVal", 2.0},
          {"LessOthVal", 3.0},
          {"DiscVal", 2.0},
          {"SPDisc2Val", 1.0},
          {"RoundUp", -0.35}},
         {line(10, 10, "1", 0, 0, std1)});
    // A CST bill: no row under VAT, its tax and amount stay 0 and out of the totals.
    bill(2, 93, QStringLiteral("WS"), 2, QDate(2017, 5, 11), 5001, {{"STaxType", "2"}, {"STaxVal", 2.0}},
         {line(1, 100, "1", 0, 0, {{"Disc2Val", 2.0}})});
    CTR::Params p = params(1, "1");
    CTR::Result r = CTR::Run(st(), p);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].mid(8), (QStringList{"VAT", "5", "4.60", "118.60"}));
    EXPECT_EQ(r.totals.mid(8), (QStringList{"", "", "4.60", "118.60"}));
    // The excise set lists both; the CST bill's header then completes it too.
    r = CTR::Run(st(), params(1, "Excise", -1, 0));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].mid(8), (QStringList{"92.00", "3.00", "0.50", "0.25", "118.60"}));
    EXPECT_EQ(r.rows[1].mid(8), (QStringList{"100.00", "0.00", "0.00", "0.00", "104.00"}));
    EXPECT_EQ(r.totals.mid(8), (QStringList{"192.00", "3.00", "0.50", "0.25", "222.60"}));
}

// Custom in the dialog opens the register with the dialog's texts in its
// heading; the window drives the progress, prints and exports its list.
TEST_P(CustomTaxRegisterTest, DialogOpensTheRegisterWhichPrintsAndExports)
{
    may();
    setTestCompany(st());
    TaxWindows::registerAll();
    TextPrinterCapture printer;
    printer.install(st());
    rptTaxReportNew d(st());
    d.DTPFrDt->setDate(QDate(2017, 5, 1));
    d.DTPToDt->setDate(QDate(2017, 5, 31));
    d.optCustom->setChecked(true);
    d.cmbTaxType->setCurrentIndex(d.cmbTaxType->findText(QStringLiteral("VAT")));
    d.txtTaxPer->setText(QStringLiteral("5"));
    const QWidgetList before = QApplication::topLevelWidgets();
    QTest::keyClick(d.cmdOk, Qt::Key_Space);
    QPointer<RptNewTax> w;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<RptNewTax*>(t); c && !before.contains(t))
            w = c;
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tax Report"));
    EXPECT_EQ(w->lblHd->text(),
              QStringLiteral("Tax Summery Report of Sales From 01-May-2017 TO 31-May-2017 Tax Type = VAT & Tax % = 5"));
    EXPECT_FALSE(d.Pg->isHidden());
    EXPECT_EQ(d.Pg->maximum(), 3);  // the lines at 5%
    EXPECT_EQ(d.Pg->value(), 3);
    QTreeWidget* list = w->lvwsales;
    ASSERT_EQ(list->columnCount(), 12);
    EXPECT_TRUE(list->isColumnHidden(3));
    EXPECT_TRUE(list->isColumnHidden(4));
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(11), QStringLiteral("105.00"));
    EXPECT_EQ(list->topLevelItem(3)->text(1), QStringLiteral("Total"));
    EXPECT_TRUE(list->topLevelItem(3)->font(1).bold());
    EXPECT_TRUE(list->topLevelItem(3)->font(11).bold());
    EXPECT_FALSE(list->topLevelItem(3)->font(9).bold());
    EXPECT_TRUE(list->topLevelItem(3)->textAlignment(11) & Qt::AlignRight);
    EXPECT_FALSE(w->frPaperMode->isEnabled());

    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("tax/RptNewTax.txt")).toLatin1()));
    // Read back: the rows' bill amounts, last on their lines, add up to the
    // amount on the totals line.
    double rows = 0, total = -1;
    for (const QString& l : printer.printed(QStringLiteral("LvwPrint.txt")).split(QStringLiteral("\r\n"))) {
        // Each line of the list starts with the condensed-print code.
        const QStringList words = l.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3 && words[0] == QLatin1String("Total"))
            total = words.constLast().toDouble();
        else if (words.size() > 3 && words[0].toInt() > 0 && words[1].contains(QLatin1String("-May-")))
            rows += words.constLast().toDouble();
    }
    EXPECT_NEAR(rows, 314.25, 0.005);
    EXPECT_NEAR(total, rows, 0.005);
    const QString csv = printer.path(QStringLiteral("customtax.csv"));
    w->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(w->cmdCSV, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Export To CSV File Completed")});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("tax/RptNewTax.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        ASSERT_GE(cells.size(), 4);
        EXPECT_EQ(cells[cells.size() - 4].mid(0, 3), (QStringList{"1", "10-MAY-2017", "WS1"}));
        EXPECT_EQ(cells.constLast().mid(1, 1), QStringList{"TOTAL"});
        EXPECT_EQ(cells.constLast().mid(10, 2), (QStringList{"14.75", "314.25"}));
    }
    w->close();
}

// The worksheet row of a bill: a standard bill completed from its header,
// the supplier's bill number and date for purchases, a bill of another type
// left out but counted; read back from the saved workbook.
TEST(CustomTaxSheetRow, CellsOfTheBillsOfTheSelectedType)
{
    QTemporaryDir dir;
    Workbook::Template sheet;
    ASSERT_TRUE(sheet.open(QStringLiteral(":/templates/GSTR1.xlsx")));
    ASSERT_TRUE(sheet.selectSheet(1));
    const QStringList cols{"C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"};
    QHash<long long, TaxParties::Text> parties{{5001, {"Rama Medicals", "LST-77", "CST-88"}},
                                               {5003, {"Cash Customer", "", ""}}};
    CTR::SheetBill vat;
    vat.docDate = QDate(2017, 5, 10);
    vat.docPref = QStringLiteral("P");
    vat.docNo = 7;
    vat.billNo = QStringLiteral(" SUP-9 ");
    vat.billDate = QDate(2017, 5, 9);
    vat.act1Id = 1;
    vat.cntId = 5003;
    vat.strTaxCode = QStringLiteral("1");
    vat.rateText = QStringLiteral("5");
    vat.v.lineTotal = 105;
    vat.insVal = 2;
    vat.sTaxVal = 5;
    vat.addOthVal = 10;
    vat.discVal = 3;
    CTR::SheetBill cst = vat;
    cst.strTaxCode = QStringLiteral("2");
    const CTR::SheetChoice choice{QStringLiteral("1"), QStringLiteral("VAT"), 2, 1};
    CTR::BillValues totals;
    int row = 899;
    EXPECT_TRUE(CTR::AddSheetRow(sheet, cols, row, vat, choice, parties, totals));
    EXPECT_FALSE(CTR::AddSheetRow(sheet, cols, row, cst, choice, parties, totals));
    EXPECT_EQ(row, 900);
    // 105 + (10 + 2) - 3 + 5 - 2: the insurance is in the line total already.
    EXPECT_DOUBLE_EQ(totals.billAmt, 117);
    EXPECT_DOUBLE_EQ(totals.taxValue, 5);
    EXPECT_DOUBLE_EQ(vat.v.billAmt, 0);  // cleared for the next bill
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    ASSERT_TRUE(sheet.saveAs(path));
    const Workbook::ReadResult read = Workbook::ReadFirstSheet(path);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    QStringList cells;
    for (int c = 2; c < 13; ++c)
        cells << read.sheet.cell(899, c);
    EXPECT_EQ(cells, (QStringList{"10-May-2017", "P7", "SUP-9", "09-May-2017", "Cash Customer", "", "", "VAT", "5",
                                  "5.00", "117.00"}));
    EXPECT_TRUE(read.sheet.cell(900, 2).isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(CustomTaxRegisterTest);

}  // namespace
