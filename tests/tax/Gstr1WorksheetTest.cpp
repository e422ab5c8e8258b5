/*
 * Checks the GSTR-1 rows, the HSN summary and the exported workbook against figures worked out by
 * hand from bills written straight into the tables. The shared fixture seeds parties, products and
 * a month of bills; Collect and HSN_Summary turn them into rows, and the export is read back
 * through a separate workbook reader. Further tests add their own bills to the same books, so
 * their expected sums include the seeded month where the periods overlap. Two of them load extra
 * data inside a transaction and roll it back, which lets the next round use the same ids. The last
 * tests need no company and cover the file name, the model codes and the state codes.
 */
#include "tax/Gstr1Worksheet.h"

#include "masters/GstStates.h"
#include "tax/GstModel.h"

#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/Workbook.h"
#include "sales/LXLibBillAmount.h"
#include "tax/LineFormula.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Gstr1Worksheet;

namespace {

// A sheet's rows that hold something, each as its cells joined by commas.
QStringList filledRows(const WorkbookReader::Book& book, const char* name)
{
    QStringList lines;
    // Blank rows are dropped but blank cells inside a row are kept, so an empty column shows as
    // two commas in a row. Positions in the result count filled rows and not sheet rows.
    for (const QStringList& row : WorkbookReader::Rows(book, QString::fromLatin1(name)))
        if (!row.isEmpty())
            lines << row.join(QLatin1Char(','));
    return lines;
}

// A month of bills of a Maharashtra shop (data model AMBER), worked out by
// hand: registered parties in the state and in Delhi, a large bill to an
// unregistered party in Karnataka, small bills, two rates, free goods, and
// bills that must stay out (deleted, another year, a credit note, June).
class Gstr1WorksheetTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // The base SetUp() may have skipped the test, and a skip there does not leave this
        // function by itself.
        if (IsSkipped())
            return;
        st().gstrGSTStateCode = QStringLiteral("27");
        party(6001, QStringLiteral("Rama Medical"), QStringLiteral("27"), QStringLiteral("27AAAPR1234A1ZC"));
        party(6002, QStringLiteral("Delhi Pharma"), QStringLiteral("07"), QStringLiteral("07AABCD1234E1ZA"));
        party(6003, QStringLiteral("Kamal Traders"), QStringLiteral("29"), QString());
        // A GSTIN of blanks has to count as none: bill 4 to this party is expected among the b2cs
        // sums, not in b2b.
        party(6004, QStringLiteral("Walk-in Customer"), QStringLiteral("27"), QStringLiteral("   "));
        // The state code typed with blanks around it: still Maharashtra.
        party(6005, QStringLiteral("Gopal Stores"), QStringLiteral(" 27 "), QString());
        TestUnit(st())
            .id(82)
            .name(QStringLiteral("Bottle"))
            .shortName(QStringLiteral("Btl"))
            .uqc(QStringLiteral("BTL"))
            .insert();
        TestProduct(st()).id(701).name(QStringLiteral("Paracetamol 500")).idMark(QStringLiteral("30049099")).insert();
        TestProduct(st()).id(702).name(QStringLiteral("Cough Syrup 100ml")).idMark(QStringLiteral("30049011")).insert();
        TestProduct(st()).id(703).name(QStringLiteral("Crepe Bandage")).idMark(QStringLiteral("30051090")).insert();

        // Lines of 950 and 1000 with 114 and 180 of tax make 2244, and the RoundUp of 0.5 brings
        // the invoice value to 2244.50. The HSN sums work from the lines, so this half rupee does
        // not show there.
        bill(1, 93, QStringLiteral("WS"), 1, QDate(2026, 5, 5), 6001).set(QStringLiteral("RoundUp"), 0.5).insert();
        line(1, 1, 701, 1, 10, 100,
             {{"Qty1", 2}, {"Disc1Val", 50}, {"ExRate", 6}, {"ExPUnit", 57}, {"SGSTRate", 6}, {"SGSTVal", 57}});
        line(1, 2, 702, 82, 5, 200, {{"ExRate", 9}, {"ExPUnit", 90}, {"SGSTRate", 9}, {"SGSTVal", 90}});

        bill(2, 93, QStringLiteral("WS"), 2, QDate(2026, 5, 8), 6002).insert();
        // 2000 with 240 of integrated tax and 20 of cess makes 2260, the one seeded bill that
        // carries cess.
        line(2, 1, 701, 1, 20, 100, {{"IGSTRate", 12}, {"IGSTVal", 240}, {"CESSRate", 1}, {"CESSVal", 20}});

        bill(3, 93, QStringLiteral("WS"), 3, QDate(2026, 5, 10), 6003).insert();
        // 250000 and 30000 of tax make 280000, which is over the limit for an unregistered party
        // of another state, so the bill gets a b2cl row of its own.
        line(3, 1, 703, 1, 1000, 250, {{"IGSTRate", 12}, {"IGSTVal", 30000}});

        bill(4, 210, QStringLiteral("RT"), 1, QDate(2026, 5, 12), 6004).insert();
        line(4, 1, 701, 1, 2, 100, {{"ExRate", 6}, {"ExPUnit", 12}, {"SGSTRate", 6}, {"SGSTVal", 12}});
        line(4, 2, 702, 82, 1, 200, {{"ExRate", 9}, {"ExPUnit", 18}, {"SGSTRate", 9}, {"SGSTVal", 18}});

        bill(5, 210, QStringLiteral("RT"), 2, QDate(2026, 5, 15), 6005).insert();
        // 300000 with 18000 of tax twice makes 336000. That is larger than the b2cl bill above,
        // yet the party is in the shop's own state, so size alone must not move it out of b2cs.
        line(5, 1, 703, 1, 1000, 300, {{"ExRate", 6}, {"ExPUnit", 18000}, {"SGSTRate", 6}, {"SGSTVal", 18000}});
        // Quantity 0 with a free quantity of 5 and a rate of tax but no tax amount: the line must
        // add neither pieces nor value to the HSN sums.
        line(5, 2, 701, 1, 0, 100, {{"Qty1", 5}, {"ExRate", 6}, {"SGSTRate", 6}});  // free goods only

        bill(7, 93, QStringLiteral("WS"), 4, QDate(2026, 5, 20), 6003).insert();
        // 400 and 72 of tax make 472, an interstate bill well under the limit, which therefore
        // lands in b2cs under Karnataka at 18 %.
        line(7, 1, 702, 82, 2, 200, {{"IGSTRate", 18}, {"IGSTVal", 72}});

        // Left out: a deleted bill, a bill of another year, a credit note, a June bill.
        bill(6, 93, QStringLiteral("WS"), 5, QDate(2026, 5, 18), 6001).sttsId(QStringLiteral("0")).insert();
        line(6, 1, 701, 1, 100, 100, {{"ExRate", 6}, {"ExPUnit", 600}, {"SGSTRate", 6}, {"SGSTVal", 600}});
        // Dated inside May like the bills that count; the different OldId is what keeps it out.
        bill(8, 93, QStringLiteral("WS"), 6, QDate(2026, 5, 19), 6001).oldId(st().gintOldId + 1).insert();
        line(8, 1, 701, 1, 100, 100, {{"ExRate", 6}, {"ExPUnit", 600}, {"SGSTRate", 6}, {"SGSTVal", 600}});
        bill(9, 94, QStringLiteral("CN"), 1, QDate(2026, 5, 22), 6001).insert();
        line(9, 1, 701, 1, 3, 100, {{"ExRate", 6}, {"ExPUnit", 18}, {"SGSTRate", 6}, {"SGSTVal", 18}});
        // One day past the end of may(), so it tests the upper bound of the period. The quarter
        // test further down does include it.
        bill(10, 93, QStringLiteral("WS"), 7, QDate(2026, 6, 1), 6001).insert();
        line(10, 1, 701, 1, 1, 100, {{"ExRate", 6}, {"ExPUnit", 6}, {"SGSTRate", 6}, {"SGSTVal", 6}});
    }

    void party(long long id, const QString& name, const QString& state, const QString& gstin)
    {
        TestAccount(st()).id(id).name(name).stateCode(state).insert();
        // The AMBER model's GSTIN is kept in Ext6 of the account's detail row; an empty or blank
        // one makes the party unregistered.
        TestAccountDetail(st()).actId(id).set(QStringLiteral("Ext6"), gstin).insert();
    }
    TestBill bill(long long spId, int docId, const QString& pref, long long no, const QDate& date, long long party)
    {
        // Comes back not yet inserted, so that a caller can still set RoundUp, another status or
        // another OldId. The status "1" set here is replaced when the caller sets its own, as bill
        // 6 does with "0".
        TestBill b(st());
        b.id(spId).docId(docId).pref(pref).no(no).date(date).cntId(party).act1Id(party).sttsId(QStringLiteral("1"));
        return b;
    }
    void line(long long spId, int srNo, long long prdId, int unitId, double qty, double rate,
              std::initializer_list<std::pair<const char*, double>> values)
    {
        QVariantMap row{{QStringLiteral("SPDetId"), spId * 100 + srNo},
                        {QStringLiteral("SPId"), spId},
                        {QStringLiteral("SrNo"), srNo},
                        {QStringLiteral("PrdId"), prdId},
                        {QStringLiteral("UnitId"), unitId},
                        {QStringLiteral("Qty"), qty},
                        {QStringLiteral("Rate"), rate}};
        // Columns given here are added to the fixed ones above; a repeated name would replace the
        // earlier value, since the map holds one value for a key.
        for (const auto& [column, value] : values)
            row.insert(QString::fromLatin1(column), value);
        insertRow(yr(), QStringLiteral("SPDet"), row);
    }
    Params may()
    {
        // A fresh copy for each call, so a test can change the period, folder or model without
        // touching a later call. No sales kinds are set, and the AMBER kinds 93 and 210 are still
        // expected to be picked up.
        Params p;
        p.from = QDate(2026, 5, 1);
        p.to = QDate(2026, 5, 31);
        p.modelCode = QStringLiteral("AMBER");
        p.outputFolder = out.path();
        return p;
    }
    // Made anew for each test and removed with the fixture, so a test may expect the folder to be
    // empty when no workbook was written.
    QTemporaryDir out;
};

TEST_P(Gstr1WorksheetTest, MonthOfBillsGivesEveryRowWorkedOutByHand)
{
    const Rows rows = Collect(st(), may());

    // Fatal, because the loop below reads three rows by index.
    ASSERT_EQ(rows.b2b.size(), 3);
    const struct {
        const char *gstin, *name, *no, *date;
        double value;
        const char* pos;
        // Bill WS1 gives two rows, one for each rate, and both repeat the whole invoice value of
        // 2244.50; adding up the value column would therefore count the bill twice. The rate is
        // the central and state halves together, 6 + 6 and 9 + 9.
        double rate, taxable, cess;
    } b2b[] = {
        {"27AAAPR1234A1ZC", "Rama Medical", "WS1", "05-May-2026", 2244.50, "27-Maharashtra", 12, 950, 0},
        {"27AAAPR1234A1ZC", "Rama Medical", "WS1", "05-May-2026", 2244.50, "27-Maharashtra", 18, 1000, 0},
        {"07AABCD1234E1ZA", "Delhi Pharma", "WS2", "08-May-2026", 2260, "07-Delhi", 12, 2000, 20},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.b2b[i].gstin, QString::fromLatin1(b2b[i].gstin));
        EXPECT_EQ(rows.b2b[i].name, QString::fromLatin1(b2b[i].name));
        EXPECT_EQ(rows.b2b[i].invoiceNo, QString::fromLatin1(b2b[i].no));
        EXPECT_EQ(rows.b2b[i].date, QString::fromLatin1(b2b[i].date));
        EXPECT_DOUBLE_EQ(rows.b2b[i].invoiceValue, b2b[i].value);
        EXPECT_EQ(rows.b2b[i].placeOfSupply, QString::fromLatin1(b2b[i].pos));
        EXPECT_DOUBLE_EQ(rows.b2b[i].rate, b2b[i].rate);
        EXPECT_DOUBLE_EQ(rows.b2b[i].taxable, b2b[i].taxable);
        EXPECT_DOUBLE_EQ(rows.b2b[i].cess, b2b[i].cess);
    }

    // Above 2.5 lakh to an unregistered party of another state.
    ASSERT_EQ(rows.b2cl.size(), 1);
    EXPECT_EQ(rows.b2cl[0].invoiceNo, QStringLiteral("WS3"));
    EXPECT_EQ(rows.b2cl[0].date, QStringLiteral("10-May-2026"));
    EXPECT_DOUBLE_EQ(rows.b2cl[0].invoiceValue, 280000);
    EXPECT_EQ(rows.b2cl[0].placeOfSupply, QStringLiteral("29-Karnataka"));
    EXPECT_DOUBLE_EQ(rows.b2cl[0].rate, 12);
    EXPECT_DOUBLE_EQ(rows.b2cl[0].taxable, 250000);
    EXPECT_DOUBLE_EQ(rows.b2cl[0].cess, 0);

    // The 3.36 lakh bill to " 27 " is in the shop's own state: b2cs.
    ASSERT_EQ(rows.b2cs.size(), 3);
    // Small bills are summed by place of supply and rate and lose their numbers. Maharashtra at 12
    // % is 200 from bill 4 and 300000 from bill 5, at 18 % it is 200 from bill 4, and Karnataka is
    // the 400 of bill 7.
    const struct {
        const char* pos;
        double rate, taxable;
    } b2cs[] = {{"27-Maharashtra", 12, 300200}, {"27-Maharashtra", 18, 200}, {"29-Karnataka", 18, 400}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.b2cs[i].placeOfSupply, QString::fromLatin1(b2cs[i].pos));
        EXPECT_DOUBLE_EQ(rows.b2cs[i].rate, b2cs[i].rate);
        EXPECT_DOUBLE_EQ(rows.b2cs[i].taxable, b2cs[i].taxable);
        EXPECT_DOUBLE_EQ(rows.b2cs[i].cess, 0);
    }
}

TEST_P(Gstr1WorksheetTest, HsnSummaryByCodeWorkedOutByHand)
{
    const QList<HsnRow> hsn = HSN_Summary(st(), may());
    ASSERT_EQ(hsn.size(), 3);
    // The total is the taxable value with its taxes and cess. For the syrup, 5 + 1 + 2 bottles
    // give 1000 + 200 + 400 = 1600, and with 72 integrated and 108 twice that is 1888. For the
    // paracetamol, 3150 + 240 + 69 + 69 + 20 is 3548.
    const struct {
        const char *code, *description, *uqc;
        double qty, total, taxable, igst, cgst, sgst, cess;
    } want[] = {
        {"30049011", "Cough Syrup 100ml", "BTL-BOTTLES", 8, 1888, 1600, 72, 108, 108, 0},
        // Free goods add nothing: 10 + 20 + 2 + 0 billed.
        {"30049099", "Paracetamol 500", "NOS-NUMBERS", 32, 3548, 3150, 240, 69, 69, 20},
        {"30051090", "Crepe Bandage", "NOS-NUMBERS", 2000, 616000, 550000, 30000, 18000, 18000, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hsn[i].hsn, QString::fromLatin1(want[i].code));
        EXPECT_EQ(hsn[i].description, QString::fromLatin1(want[i].description));
        EXPECT_EQ(hsn[i].uqc, QString::fromLatin1(want[i].uqc));
        EXPECT_DOUBLE_EQ(hsn[i].qty, want[i].qty);
        EXPECT_DOUBLE_EQ(hsn[i].totalValue, want[i].total);
        EXPECT_DOUBLE_EQ(hsn[i].taxable, want[i].taxable);
        EXPECT_DOUBLE_EQ(hsn[i].igst, want[i].igst);
        EXPECT_DOUBLE_EQ(hsn[i].cgst, want[i].cgst);
        EXPECT_DOUBLE_EQ(hsn[i].sgst, want[i].sgst);
        EXPECT_DOUBLE_EQ(hsn[i].cess, want[i].cess);
    }
    // The summary also leaves the code of a product sold in the PrdHSN table of the year's books,
    // which the tests on changed codes rely on.
    EXPECT_EQ(yr().value(QStringLiteral("Select HSNCode from PrdHSN where PrdId = 703")).toString(),
              QStringLiteral("30051090"));
}

// Lines that bear no tax (exempt or nil-rated goods) count their value as
// taxable value, in the bill's rows and in the HSN summary.
TEST_P(Gstr1WorksheetTest, ExemptAndNilRatedLinesCountTheirValueAsTaxable)
{
    TestProduct(st()).id(704).name(QStringLiteral("Fresh Milk")).idMark(QStringLiteral("04012000")).insert();
    TestProduct(st()).id(705).name(QStringLiteral("Cotton Roll")).idMark(QStringLiteral("30059090")).insert();
    bill(11, 93, QStringLiteral("WS"), 8, QDate(2026, 5, 25), 6001).insert();
    line(11, 1, 704, 1, 4, 25, {});                                  // exempt: no rate, no tax
    // 10 at 30 less 20 leaves 280. The rate is written as an explicit 0, while the line above
    // gives no rate at all; both must end in the same row of rate 0.
    line(11, 2, 705, 1, 10, 30, {{"Disc1Val", 20}, {"ExRate", 0}});  // nil-rated, after a discount
    line(11, 3, 701, 1, 5, 100, {{"ExRate", 6}, {"ExPUnit", 30}, {"SGSTRate", 6}, {"SGSTVal", 30}});

    const Rows rows = Collect(st(), may());
    QStringList ws8;
    // The seeded bills are in this result too, so the new bill is picked out by its number.
    for (const B2bRow& r : rows.b2b)
        if (r.invoiceNo == QLatin1String("WS8"))
            ws8 << QStringLiteral("%1|%2|%3").arg(r.rate).arg(r.taxable).arg(r.invoiceValue);
    // The two untaxed lines join in one row, 100 + 280 = 380. The invoice value of 940 is that and
    // the taxed line's 500 with 60 of tax.
    EXPECT_EQ(ws8, (QStringList{"0|380|940", "12|500|940"}));

    QHash<QString, QString> hsn;
    for (const HsnRow& r : HSN_Summary(st(), may()))
        hsn.insert(r.hsn, QStringLiteral("%1|%2|%3").arg(r.totalValue).arg(r.taxable).arg(r.igst + r.cgst + r.sgst));
    // Without tax the total and the taxable value are the same, 100 for the exempt line and 280
    // for the nil-rated one.
    EXPECT_EQ(hsn.value(QStringLiteral("04012000")), QStringLiteral("100|100|0"));
    EXPECT_EQ(hsn.value(QStringLiteral("30059090")), QStringLiteral("280|280|0"));
}

TEST_P(Gstr1WorksheetTest, HsnCodeChangedInTheMasterMovesTheLinesAndKeepsOneRowPerProduct)
{
    // The first run fills PrdHSN with the old codes. Without it the second run would start from an
    // empty table and the change of code would not be tested.
    HSN_Summary(st(), may());
    // A code with an apostrophe is stored as typed.
    mst().execute(QStringLiteral("Update PrdMst set PrdIdMark = ? where PrdId = 703"), {QStringLiteral("3005'10")});
    // Takes the code away from a product that has been sold, to see what becomes of its lines.
    mst().execute(QStringLiteral("Update PrdMst set PrdIdMark = ? where PrdId = 702"), {QString()});
    const QList<HsnRow> hsn = HSN_Summary(st(), may());
    // The syrup's lines drop out of the summary once the product has no code, leaving two rows out
    // of three.
    ASSERT_EQ(hsn.size(), 2);
    EXPECT_EQ(hsn[0].hsn, QStringLiteral("30049099"));
    EXPECT_EQ(hsn[1].hsn, QStringLiteral("3005'10"));
    EXPECT_DOUBLE_EQ(hsn[1].qty, 2000);
    // Two runs must still leave one row for the product, updated and not added again.
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from PrdHSN where PrdId = 703")).toInt(), 1);
    // The stored code is emptied as well, so the old one does not linger after it was removed in
    // the master.
    EXPECT_EQ(yr().value(QStringLiteral("Select HSNCode from PrdHSN where PrdId = 702")).toString(), QString());
}

// The cells are checked on both back ends above; the file is read back once.
class Gstr1WorkbookReadBackTest : public Gstr1WorksheetTest {};

TEST_P(Gstr1WorkbookReadBackTest, WorkbookReadBackByASecondReader)
{
    const Result r = Exporting_GST_Offline_Sheet(st(), may());
    // The reason is printed on failure, and the test stops here because there would be no file to
    // read.
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.path, QDir(out.path()).filePath(QStringLiteral("GSTR1_Excel_V1.4_May_May_2026.xlsx")));

    QString error;
    const WorkbookReader::Book book = WorkbookReader::Read(r.path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const auto sheet = [&](const char* name) { return filledRows(book, name); };
    // The first two filled rows of the sheet are passed over, so the list starts at the column
    // headings. The empty E-Commerce GSTIN before the rate shows as two commas.
    EXPECT_EQ(sheet("b2b").mid(2),
              QStringList({QStringLiteral("GSTIN/UIN of Recipient,Receiver Name,Invoice Number,Invoice date,Invoice "
                                          "Value,Place Of Supply,Reverse Charge,Invoice Type,E-Commerce GSTIN,Rate,"
                                          "Taxable Value,Cess Amount"),
                           QStringLiteral("27AAAPR1234A1ZC,Rama Medical,WS1,05-May-2026,2244.5,27-Maharashtra,N,"
                                          "Regular,,12,950,0"),
                           QStringLiteral("27AAAPR1234A1ZC,Rama Medical,WS1,05-May-2026,2244.5,27-Maharashtra,N,"
                                          "Regular,,18,1000,0"),
                           QStringLiteral("07AABCD1234E1ZA,Delhi Pharma,WS2,08-May-2026,2260,07-Delhi,N,Regular,,12,"
                                          "2000,20")}));
    // E-Commerce GSTIN is the last column here, and a blank cell at the end of a row is not read
    // back, so the data row ends with the cess and has no closing comma.
    EXPECT_EQ(sheet("b2cl").mid(2),
              QStringList({QStringLiteral("Invoice Number,Invoice date,Invoice Value,Place Of Supply,"
                                          "Rate,Taxable Value,Cess Amount,E-Commerce GSTIN"),
                           QStringLiteral("WS3,10-May-2026,280000,29-Karnataka,12,250000,0")}));
    EXPECT_EQ(sheet("b2cs").mid(2),
              QStringList({QStringLiteral("Type,Place Of Supply,Rate,Taxable Value,Cess Amount,E-Commerce GSTIN"),
                           QStringLiteral("OE,27-Maharashtra,12,300200,0"),
                           QStringLiteral("OE,27-Maharashtra,18,200,0"), QStringLiteral("OE,29-Karnataka,18,400,0")}));
    EXPECT_EQ(sheet("hsn").mid(2),
              QStringList({QStringLiteral("HSN,Description,UQC,Total Quantity,Total Value,Taxable Value,Integrated "
                                          "Tax Amount,Central Tax Amount,State/UT Tax Amount,Cess Amount"),
                           QStringLiteral("30049011,Cough Syrup 100ml,BTL-BOTTLES,8,1888,1600,72,108,108,0"),
                           QStringLiteral("30049099,Paracetamol 500,NOS-NUMBERS,32,3548,3150,240,69,69,20"),
                           QStringLiteral("30051090,Crepe Bandage,NOS-NUMBERS,2000,616000,550000,30000,18000,18000,"
                                          "0")}));
}

TEST(Gstr1Limit, TheB2clLimitInForceOnTheInvoiceDate)
{
    EXPECT_DOUBLE_EQ(GstModel::B2clLimit(QDate(2017, 7, 1)), 250000);
    // The last day of the old limit and, below it, the first day of the new one: the change is
    // pinned to the exact date.
    EXPECT_DOUBLE_EQ(GstModel::B2clLimit(QDate(2024, 7, 31)), 250000);
    EXPECT_DOUBLE_EQ(GstModel::B2clLimit(QDate(2024, 8, 1)), 100000);
    EXPECT_DOUBLE_EQ(GstModel::B2clLimit(QDate(2026, 5, 10)), 100000);
}

// Bills to an unregistered party in another state about the day the B2CL
// limit came down: each is judged by the limit of its own date.
TEST_P(Gstr1WorkbookReadBackTest, LargeInterstateBillsFollowTheLimitOfTheirDate)
{
    // 134400 is entered on both sides of the change: on 31 July it is under 250000, on 1 August
    // over 100000. A bill of exactly 100000 stays out and 100000.01 goes in, so the limit has to
    // be passed and not merely reached.
    const struct {
        const char* no;
        QDate date;
        double value;
    } bills[] = {
        {"31", QDate(2024, 7, 31), 134400}, {"32", QDate(2024, 7, 31), 250000.5}, {"33", QDate(2024, 8, 1), 134400},
        {"34", QDate(2024, 8, 1), 100000},  {"35", QDate(2024, 8, 2), 100000.01},
    };
    long long spId = 30;
    for (const auto& b : bills) {
        ++spId;
        bill(spId, 93, QStringLiteral("WS"), QString::fromLatin1(b.no).toLongLong(), b.date, 6003).insert();
        // One piece at the full value and no tax, so the invoice value equals the rate to the
        // paisa.
        line(spId, 1, 703, 1, 1, b.value, {});
    }
    Params p = may();
    // The seeded bills of 2026 fall outside these two months, so the lists below hold just the
    // bills entered here.
    p.from = QDate(2024, 7, 1);
    p.to = QDate(2024, 8, 31);
    const Rows rows = Collect(st(), p);
    QStringList b2cl;
    for (const B2clRow& r : rows.b2cl)
        b2cl << r.invoiceNo;
    EXPECT_EQ(b2cl, QStringList({"WS32", "WS33", "WS35"}));

    const Result r = Exporting_GST_Offline_Sheet(st(), p);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    QString error;
    const WorkbookReader::Book book = WorkbookReader::Read(r.path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList lines;
    // Here the four heading rows are cut off before blank rows are dropped, so the count is of
    // sheet rows, unlike the positions in filledRows().
    for (const QStringList& row : WorkbookReader::Rows(book, QStringLiteral("b2cl")).mid(4))
        if (!row.isEmpty())
            lines << row.join(QLatin1Char(','));
    EXPECT_EQ(lines, QStringList({"WS32,31-Jul-2024,250000.5,29-Karnataka,0,250000.5,0",
                                  "WS33,01-Aug-2024,134400,29-Karnataka,0,134400,0",
                                  "WS35,02-Aug-2024,100000.01,29-Karnataka,0,100000.01,0"}));
}

// A GSTIN kept in small letters goes in capitals; an invoice number or a
// GSTIN the portal would refuse stops the run before the workbook, naming
// every such bill.
// The line amounts the file's pass works out in C++ from the bare columns
// are SQLite's own expressions to the last bit (the server's to the cent),
// over awkward lines: half paise, negative and returned lines, zero rates,
// Null and whole-number columns, large values.
TEST_P(Gstr1WorksheetTest, LineAmountsWorkedOutFromTheColumnsAreTheExpressions)
{
    // The values are chosen so that a different order of adding or a different rounding would
    // show. The first line, for example, is 30.015 less 0.015 and 0.005, or 29.995, which lies on
    // a half paisa, and the second has a negative quantity.
    const QList<QVariantMap> lines{
        {{"Qty", 3},
         {"Rate", 10.005},
         {"Disc1Val", 0.015},
         {"Disc3Val", 0.005},
         {"ExPUnit", 1.8015},
         {"SGSTVal", 1.8015},
         {"ExRate", 6},
         {"SGSTRate", 6}},
        {{"Qty", -2}, {"Rate", 99.995}, {"Disc1Val", -0.125}, {"IGSTVal", -23.9988}, {"IGSTRate", 12}},
        {{"Qty", 7}, {"Rate", 3}, {"Disc1Val", QVariant()}, {"Disc3Val", QVariant()}, {"ExPUnit", QVariant()}},
        {{"Qty", 0.1},
         {"Rate", 0.2},
         {"Disc1Val", 0.3},
         {"DiscVal3", 0.1},
         {"InsVal", 0.7},
         {"Col1Val", 0.01},
         {"EduVal", 0.015},
         {"ExVal", 0.025},
         {"HECessVal", 0.035},
         {"Disc2Val", 0.045},
         {"CESSVal", 0.005}},
        {{"Qty", 123456.789},
         {"Rate", 9876.54321},
         {"Disc1Val", 1e-7},
         {"Add1Val", 0.5},
         {"PackChrgVal", 0.25},
         {"ECessVal", 0.005},
         {"EDVal", 0.015},
         {"AdlDuty", 0.105},
         {"STax1Val", 12.345},
         {"STax1Rate", 5}},
        {{"Qty", QVariant()},
         {"Rate", QVariant()},
         {"Disc2Val", 0.005},
         {"AddVal1", 1.005},
         {"LessVal1", 2.675},
         {"STVal", 1.115}},
        {{"Qty", 1}, {"Rate", 0}, {"ExRate", 0}, {"SGSTRate", 0}, {"IGSTRate", 0}}};
    // Sums with brackets, with a bracket subtracted as a whole, the formulas in use for three data
    // models, and two bare columns, so that the parser meets the forms it has to read.
    const QStringList formulas{
        QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val"),
        QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val + ExPUnit + SGSTVal + IGSTVal + CESSVal"),
        QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val - DiscVal3 + InsVal + Col1Val"),
        QStringLiteral("(Qty * Rate) - Disc1Val - Disc3Val - DiscVal3 + EduVal + ExVal + HECessVal + InsVal + "
                       "Col1Val + Disc2Val + SGSTVal + IGSTVal + CESSVal"),
        QStringLiteral("(Qty * Rate) - Disc1Val + Add1Val + PackChrgVal"),
        QStringLiteral("(Qty * Rate) - Disc1Val + Add1Val + PackChrgVal + ECessVal + HECessVal + EDVal + AdlDuty + "
                       "STax1Val + SGSTVal + IGSTVal + CESSVal"),
        QStringLiteral("(Qty * Rate) - Disc1Val - Disc2Val + AddVal1 - LessVal1 - (STVal + SGSTVal + IGSTVal + "
                       "CESSVal)"),
        LXLibBillAmount::BillAmtFormula(LXLibBillAmount::Model::Amber, false).lines,
        LXLibBillAmount::BillAmtFormula(LXLibBillAmount::Model::Std, false).lines,
        LXLibBillAmount::BillAmtFormula(LXLibBillAmount::Model::Wip, false).lines,
        QStringLiteral("ExRate"),
        QStringLiteral("IGSTRate")};
    bill(20, 93, QStringLiteral("WS"), 20, QDate(2026, 5, 25), 6001).insert();
    for (int i = 0; i < lines.size(); ++i) {
        QVariantMap row = lines[i];
        // Line i of the list gets the id 2000 + i, and both readings below fetch it by that id.
        row.insert(QStringLiteral("SPDetId"), 2000 + i);
        row.insert(QStringLiteral("SPId"), 20);
        row.insert(QStringLiteral("SrNo"), i + 1);
        row.insert(QStringLiteral("PrdId"), 701);
        row.insert(QStringLiteral("UnitId"), 1);
        insertRow(yr(), QStringLiteral("SPDet"), row);
    }
    const bool file = !yr().isServer();
    for (const QString& text : formulas) {
        QStringList columns;
        // The constructor also fills columns with the names the formula needs. Their order
        // matters: the values are handed to the formula later by position and not by name.
        const LineFormula formula(text, columns);
        ASSERT_FALSE(columns.isEmpty()) << text.toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            // The reference value is worked out by the database itself, with Null columns taken as
            // zero.
            const double sql =
                yr().value(QStringLiteral("Select ") + LXLibBillAmount::NullAsZeroSql(text, QStringLiteral("SPDet")) +
                               QStringLiteral(" from SPDet where SPDetId = ?"),
                           {2000 + i})
                    .toDouble();
            std::vector<double> values;
            FileStatement::eachRow(yr(),
                                   QStringLiteral("Select SPDet.") + columns.join(QStringLiteral(", SPDet.")) +
                                       QStringLiteral(" from SPDet where SPDetId = ?"),
                                   {2000 + i}, QStringLiteral("test"), [&](const auto& q) {
                                       // Reads the bare columns in the order the formula listed
                                       // them. The database does no arithmetic here, so a
                                       // difference can come from the C++ side alone.
                                       for (int c = 0; c < columns.size(); ++c)
                                           values.push_back(q.real(c));
                                   });
            // The formula gets a plain pointer without a length, so a missing row or column has to
            // stop the test before the call below.
            ASSERT_EQ(values.size(), size_t(columns.size()));
            const double mine = formula(values.data());
            // On the file back end the two doubles must be equal without any tolerance. On the
            // server both are first rounded to two places, so differences below that are let
            // through.
            if (file)
                EXPECT_EQ(mine, sql) << text.toStdString() << " line " << i;
            else
                EXPECT_EQ(LibFun01::RoundAmount(mine, 2), LibFun01::RoundAmount(sql, 2))
                    << text.toStdString() << " line " << i;
        }
    }
    // Division is not among the operations the formula takes, and it has to be refused when the
    // formula is built. The constructor wants a list it can write to, and the temporary one lives
    // until the end of this statement.
    EXPECT_THROW(LineFormula(QStringLiteral("Qty / Rate"), *std::make_unique<QStringList>()), std::invalid_argument);
}

// Over the statistics of a year of bills the server reads a quarter's
// lines by their bills' ids, never every line of the year, and the rows and
// the HSN summary are those of the lines themselves: with the year's bills
// entered in date order, and with bills of April to September entered after
// the whole year (ids past the year's last, a part of them in the quarter),
// side by side or each far from the next.
TEST_P(Gstr1WorksheetTest, AQuartersLinesReadByTheirBillsNotTheYearsLines)
{
    // What is tested is the server's choice of plan and its read counters, for which the file back
    // end has no counterpart.
    if (!yr().isServer())
        GTEST_SKIP() << "the server's planner";
    // Ten bills a day for 365 days, each of eight lines: 29200 lines, of which a quarter needs
    // about a fourth.
    constexpr int kBills = 3650, kLines = 8;
    struct Case {
        int lateBills;
        int lateInQuarter;  // dated to 30 June: day 0 to 90 of each 180
        int idStep;         // from one late bill's id to the next
    };
    // No late bills; 600 with neighbouring ids; 600 with ids 2000 apart. The 600 run through 180
    // days three times with 60 left over, so days 0 to 90 come up 3 * 91 + 60 = 333 times.
    for (const Case& c : {Case{0, 0, 1}, Case{600, 3 * 91 + 60, 1}, Case{600, 3 * 91 + 60, 2000}}) {
        SCOPED_TRACE(testing::Message() << c.lateBills << " late bills, ids " << c.idStep << " apart");
        // Holds the whole round: the rows loaded, the counters read and the rollback that frees
        // the ids for the next case.
        Transaction year(yr());
        // g / 10 is a whole-number division, so bills 0 to 9 fall on 1 April and bill 909 is the
        // last one of 30 June.
        yr().exec(QStringLiteral("Insert into SP (SPId, NewId, OldId, SttsId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                                 "CNTId) Select 1000 + g, ?, ?, '1', 93, 'YR', g, DATE '2026-04-01' + g / 10, 6003, "
                                 "6003 from generate_series(0, ?) g"),
                  {st().gintNewId, st().gintOldId, kBills - 1});
        // With no late bills the series runs from 0 to -1 and gives no rows, so the first case
        // needs no branch of its own.
        yr().exec(QStringLiteral("Insert into SP (SPId, NewId, OldId, SttsId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                                 "CNTId) Select 20000 + g * ?, ?, ?, '1', 93, 'LT', g, DATE '2026-04-01' + g % 180, "
                                 "6003, 6003 from generate_series(0, ?) g"),
                  {c.idStep, st().gintNewId, st().gintOldId, c.lateBills - 1});
        yr().exec(QStringLiteral("Insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, IGSTRate, "
                                 "IGSTVal) Select 100000 + g, 1000 + g / ?, g % ? + 1, 701 + g % 3, 1, 1, 10, 12, 1.2 "
                                 "from generate_series(0, ?) g"),
                  {kLines, kLines, kBills * kLines - 1});
        yr().exec(QStringLiteral("Insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Rate, IGSTRate, "
                                 "IGSTVal) Select 200000 + g, 20000 + g / ? * ?, g % ? + 1, 701 + g % 3, 1, 1, 10, 12, "
                                 "1.2 from generate_series(0, ?) g"),
                  {kLines, c.idStep, kLines, c.lateBills * kLines - 1});
        // The planner chooses by table statistics. Without fresh ones it would judge the lines
        // just loaded by the size the tables had before.
        yr().execRaw(QStringLiteral("ANALYZE SP"));
        yr().execRaw(QStringLiteral("ANALYZE SPDet"));
        Params quarter = may();
        quarter.from = QDate(2026, 4, 1);
        quarter.to = QDate(2026, 6, 30);
        const auto linesReadWhole = [&] {
            // This view counts the current transaction, so the reading has to be taken in the one
            // that ran the queries. It counts rows fetched by whole-table scans and leaves out
            // those reached through an index.
            return yr()
                .value(QStringLiteral("Select coalesce(sum(seq_tup_read), 0) from pg_stat_xact_user_tables where "
                                      "relname = 'spdet'"))
                .toLongLong();
        };
        const long long before = linesReadWhole();
        const Rows rows = Collect(st(), quarter);
        const QList<HsnRow> hsn = HSN_Summary(st(), quarter);
        // Even one full scan of SPDet by either call would add tens of thousands here. The check
        // has to come before the rollback, which ends the transaction being counted.
        EXPECT_EQ(linesReadWhole() - before, 0);
        year.rollback();
        // The year's bills of the quarter (to 30 June, ten a day: 910) and
        // the late ones of the quarter go to the unregistered party in
        // Karnataka, 80 at 12% a bill; the month's own bills of that party
        // are a b2cl bill and one at 18%.
        double b2cs = 0;
        for (const B2csRow& r : rows.b2cs)
            if (r.placeOfSupply == QLatin1String("29-Karnataka") && r.rate == 12)
                b2cs += r.taxable;
        // Eight lines of one piece at 10 make 80 a bill: 72800 for the 910 bills alone, 99440 with
        // the 333 late ones.
        EXPECT_DOUBLE_EQ(b2cs, (910 + c.lateInQuarter) * 80);
        // Their pieces and the month's 2,041 (and June's first).
        double qty = 0;
        for (const HsnRow& r : hsn)
            qty += r.qty;
        // The 2041 are the 8 + 32 + 2000 pieces of the seeded May bills and the one piece of the
        // bill of 1 June, which lies in this quarter.
        EXPECT_DOUBLE_EQ(qty, (910 + c.lateInQuarter) * kLines + 2041);
    }
}

// Each data model keeps a line's central tax in columns of its own; the
// quarter's rows and HSN sums take every line of the model's sales bills
// once, with the bill and the product it belongs to: a bill of two rates
// (three lines), a counter bill, bills entered late (far past the others'
// ids), and a credit note and a late bill past the quarter left out.
TEST_P(Gstr1WorksheetTest, EveryModelsRowsTakeEachLineOfTheQuarterOnce)
{
    // The same GSTIN is written to three columns, so the two parties serve as registered ones
    // under each of the models tested below.
    const auto registered = [&](long long id, const char* state, const char* gstin) {
        TestAccount(st())
            .id(id)
            .name(QStringLiteral("Party %1").arg(id))
            .stateCode(QString::fromLatin1(state))
            .insert();
        TestAccountDetail(st())
            .actId(id)
            .set(QStringLiteral("Ext6"), QString::fromLatin1(gstin))
            .set(QStringLiteral("LBTNo"), QString::fromLatin1(gstin))
            .set(QStringLiteral("GSTIN"), QString::fromLatin1(gstin))
            .insert();
    };
    registered(6101, "27", "27AAAPR1234A1ZC");
    registered(6102, "07", "07AABCD1234E1ZA");
    // The code is likewise stored both as the product's mark and in PrdChaptHead, so one pair of
    // products serves the three models.
    for (const auto& [id, code] : {std::pair{711, "30049099"}, std::pair{712, "30049011"}})
        TestProduct(st())
            .id(id)
            .name(QStringLiteral("Product %1").arg(id))
            .idMark(QString::fromLatin1(code))
            .set(QStringLiteral("PrdChaptHead"), QString::fromLatin1(code))
            .insert();

    // The kind of bill and the two columns for the central tax are what changes between the
    // rounds; the expected rows are the same for the three.
    const struct Model {
        const char* code;
        int kind;
        const char *centralRate, *centralValue;
    } models[] = {
        {"AMBER", 93, "ExRate", "ExPUnit"}, {"STD", 7, "Disc2Rate", "Disc2Val"}, {"WIP", 165, "STax1Rate", "STax1Val"}};
    for (const Model& m : models) {
        SCOPED_TRACE(m.code);
        // Keeps a model's bills apart from the next one's: the same bill and line ids are used
        // again in the next round.
        Transaction year(yr());
        long long lineId = 50000;
        // A line at a central and state rate of half the given one each, or
        // at the integrated rate.
        const auto sold = [&](long long spId, long long prdId, double qty, double rate, double disc, double gst,
                              bool integrated = false) {
            // The tax is worked on the value after discount. The first line is 10 * 100 - 50 =
            // 950, and 5 % of it is 47.50, stored as 23.75 for each half.
            const double tax = (qty * rate - disc) * gst / 100;
            QVariantMap row{{QStringLiteral("SPDetId"), ++lineId},
                            {QStringLiteral("SPId"), spId},
                            {QStringLiteral("SrNo"), int(lineId % 100)},
                            {QStringLiteral("PrdId"), prdId},
                            {QStringLiteral("UnitId"), 1},
                            {QStringLiteral("Qty"), qty},
                            {QStringLiteral("Rate"), rate},
                            {QStringLiteral("Disc1Val"), disc}};
            if (integrated) {
                row.insert(QStringLiteral("IGSTRate"), gst);
                row.insert(QStringLiteral("IGSTVal"), tax);
            } else {
                row.insert(QString::fromLatin1(m.centralRate), gst / 2);
                row.insert(QString::fromLatin1(m.centralValue), tax / 2);
                row.insert(QStringLiteral("SGSTRate"), gst / 2);
                row.insert(QStringLiteral("SGSTVal"), tax / 2);
            }
            insertRow(yr(), QStringLiteral("SPDet"), row);
        };
        // 950 and 200 at 5 % and 1000 at 18 %, with 237.50 of tax, make 2387.50. The two lines at
        // 5 % are not next to each other, yet they have to join in one row of 1150.
        bill(301, m.kind, QStringLiteral("QA"), 1, QDate(2026, 7, 5), 6101).insert();
        sold(301, 711, 10, 100, 50, 5);
        sold(301, 712, 4, 250, 0, 18);
        sold(301, 711, 2, 100, 0, 5);
        bill(302, m.kind, QStringLiteral("QA"), 2, QDate(2026, 7, 6), 6005).insert();
        sold(302, 711, 3, 100, 0, 5);
        sold(302, 712, 1, 50, 0, 18);
        // A credit note to the same registered party inside the quarter. Its 10000 would stand out
        // at once if the kind of document were not looked at.
        bill(303, 94, QStringLiteral("QC"), 1, QDate(2026, 7, 7), 6101).insert();
        sold(303, 711, 100, 100, 0, 5);
        // An id far from the first bills, dated well inside the quarter: the date has to decide
        // and not the place in the table.
        bill(900001, m.kind, QStringLiteral("QA"), 3, QDate(2026, 8, 20), 6102).insert();
        sold(900001, 712, 2, 500, 0, 12, true);
        // Two days past the quarter, with an id that lies between two late bills that count, so a
        // plain range of ids would wrongly take it in.
        bill(905000, m.kind, QStringLiteral("QA"), 4, QDate(2026, 10, 2), 6005).insert();
        sold(905000, 711, 1000, 100, 0, 5);
        // Dated on the last day of the quarter, which must be included.
        bill(910000, m.kind, QStringLiteral("QA"), 5, QDate(2026, 9, 30), 6005).insert();
        sold(910000, 711, 1, 100, 0, 5);

        Params quarter = may();
        quarter.modelCode = QString::fromLatin1(m.code);
        // The kinds are named here, while may() leaves them out; the one kind of the round is
        // enough to keep the credit note away.
        quarter.salesDocIds = {m.kind};
        quarter.from = QDate(2026, 7, 1);
        quarter.to = QDate(2026, 9, 30);
        const Rows rows = Collect(st(), quarter);
        const QList<HsnRow> hsn = HSN_Summary(st(), quarter);
        // The whole export reads the lines once for both.
        const Result written = Exporting_GST_Offline_Sheet(st(), quarter);
        // Read inside the transaction, because the rows of PrdHSN go with the rollback below.
        QList<QPair<long long, QString>> codes;
        FileStatement::eachRow(yr(), QStringLiteral("Select PrdId, HSNCode from PrdHSN order by PrdId"), {},
                               QStringLiteral("test"), [&](const auto& q) {
                                   codes.append({q.integer(0), q.text(1)});
                               });
        // From here on the checks use copies in memory and the workbook on disk, which the
        // rollback does not touch.
        year.rollback();

        const struct {
            const char *gstin, *no, *pos;
            double value, rate, taxable;
        } b2b[] = {{"27AAAPR1234A1ZC", "QA1", "27-Maharashtra", 2387.5, 5, 1150},
                   {"27AAAPR1234A1ZC", "QA1", "27-Maharashtra", 2387.5, 18, 1000},
                   {"07AABCD1234E1ZA", "QA3", "07-Delhi", 1120, 12, 1000}};
        ASSERT_EQ(rows.b2b.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows.b2b[i].gstin, QString::fromLatin1(b2b[i].gstin));
            EXPECT_EQ(rows.b2b[i].invoiceNo, QString::fromLatin1(b2b[i].no));
            EXPECT_EQ(rows.b2b[i].placeOfSupply, QString::fromLatin1(b2b[i].pos));
            EXPECT_DOUBLE_EQ(rows.b2b[i].invoiceValue, b2b[i].value);
            EXPECT_DOUBLE_EQ(rows.b2b[i].rate, b2b[i].rate);
            EXPECT_DOUBLE_EQ(rows.b2b[i].taxable, b2b[i].taxable);
        }
        EXPECT_TRUE(rows.b2cl.isEmpty());
        // 300 of bill 302 and 100 of the one dated 30 September make the 400 at 5 %; the 50 at 18
        // % come from bill 302 alone.
        ASSERT_EQ(rows.b2cs.size(), 2);
        EXPECT_EQ(rows.b2cs[0].placeOfSupply, QStringLiteral("27-Maharashtra"));
        EXPECT_DOUBLE_EQ(rows.b2cs[0].rate, 5);
        EXPECT_DOUBLE_EQ(rows.b2cs[0].taxable, 400);
        EXPECT_DOUBLE_EQ(rows.b2cs[1].rate, 18);
        EXPECT_DOUBLE_EQ(rows.b2cs[1].taxable, 50);

        // Product 712 sold 4 + 1 + 2 pieces for 1000 + 50 + 1000, with 120 integrated and 90 +
        // 4.50 for each half, in all 2359. Product 711 sold 10 + 2 + 3 + 1 for 1550, and with
        // 38.75 twice that is 1627.50.
        const struct {
            const char* hsn;
            double qty, total, taxable, igst, cgst;
        } sums[] = {{"30049011", 7, 2359, 2050, 120, 94.5}, {"30049099", 16, 1627.5, 1550, 0, 38.75}};
        ASSERT_EQ(hsn.size(), 2);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(sums[i].hsn);
            EXPECT_EQ(hsn[i].hsn, QString::fromLatin1(sums[i].hsn));
            EXPECT_DOUBLE_EQ(hsn[i].qty, sums[i].qty);
            EXPECT_DOUBLE_EQ(hsn[i].totalValue, sums[i].total);
            EXPECT_DOUBLE_EQ(hsn[i].taxable, sums[i].taxable);
            EXPECT_DOUBLE_EQ(hsn[i].igst, sums[i].igst);
            EXPECT_DOUBLE_EQ(hsn[i].cgst, sums[i].cgst);
            EXPECT_DOUBLE_EQ(hsn[i].sgst, sums[i].cgst);
        }
        // One row a product sold, with its code.
        const QList<QPair<long long, QString>> kept{{711, QStringLiteral("30049099")},
                                                    {712, QStringLiteral("30049011")}};
        // The seeded products were not sold in this quarter and must have no row here.
        EXPECT_EQ(codes, kept);

        ASSERT_TRUE(written.ok) << written.reason.toStdString();
        QString error;
        // The three models export the same months to the same folder and so to the same file name,
        // which is why the file is read before the next round writes it.
        const WorkbookReader::Book book = WorkbookReader::Read(written.path, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // One filled row more is cut off than in the read-back test above, the column headings, so
        // the data rows alone are left.
        const auto sheet = [&](const char* name) { return filledRows(book, name).mid(3); };
        EXPECT_EQ(sheet("b2b"),
                  QStringList({QStringLiteral("27AAAPR1234A1ZC,Party 6101,QA1,05-Jul-2026,2387.5,27-Maharashtra,N,"
                                              "Regular,,5,1150,0"),
                               QStringLiteral("27AAAPR1234A1ZC,Party 6101,QA1,05-Jul-2026,2387.5,27-Maharashtra,N,"
                                              "Regular,,18,1000,0"),
                               QStringLiteral("07AABCD1234E1ZA,Party 6102,QA3,20-Aug-2026,1120,07-Delhi,N,Regular,,"
                                              "12,1000,0")}));
        EXPECT_EQ(sheet("b2cs"), QStringList({QStringLiteral("OE,27-Maharashtra,5,400,0"),
                                              QStringLiteral("OE,27-Maharashtra,18,50,0")}));
        EXPECT_EQ(sheet("hsn"),
                  QStringList({QStringLiteral("30049011,Product 712,NOS-NUMBERS,7,2359,2050,120,94.5,94.5,0"),
                               QStringLiteral("30049099,Product 711,NOS-NUMBERS,16,1627.5,1550,0,38.75,38.75,0")}));
    }
}

TEST_P(Gstr1WorksheetTest, BillsThePortalWouldRefuseStopTheWorkbook)
{
    // The stored GSTIN stays in small letters; the capitals are expected in the collected rows,
    // and the change of case alone must not get the bill refused.
    mst().execute(QStringLiteral("Update ActDet set Ext6 = ? where ActId = 6001"), {QStringLiteral("27aaapr1234a1zc")});
    Rows rows = Collect(st(), may());
    ASSERT_FALSE(rows.b2b.isEmpty());
    EXPECT_EQ(rows.b2b[0].gstin, QStringLiteral("27AAAPR1234A1ZC"));
    EXPECT_TRUE(rows.refused.isEmpty()) << rows.refused.join(u'|').toStdString();

    // A long number to a registered party, a bad GSTIN, and a long number of
    // a small bill, which goes to b2cs without its number.
    bill(41, 93, QStringLiteral("WHOLESALE/2026-27/"), 10, QDate(2026, 5, 26), 6001).insert();
    line(41, 1, 701, 1, 1, 100, {});
    // Has the length and the pattern of a GSTIN, so it is the check character at the end that must
    // get it refused.
    party(6006, QStringLiteral("Bad Gstin Pharma"), QStringLiteral("27"), QStringLiteral("27AAAPB1234A1Z5"));
    bill(42, 93, QStringLiteral("WS"), 42, QDate(2026, 5, 27), 6006).insert();
    line(42, 1, 701, 1, 1, 100, {});
    // 18 characters, also too long, but b2cs rows carry no invoice number; the expected message
    // therefore leaves this bill out.
    bill(43, 93, QStringLiteral("COUNTER/2026-27/"), 11, QDate(2026, 5, 28), 6004).insert();
    line(43, 1, 701, 1, 1, 100, {});
    const Result r = Exporting_GST_Offline_Sheet(st(), may());
    EXPECT_FALSE(r.ok);
    // Both bills are named in one message, so a user sees what has to be put right without running
    // the export again after each correction.
    EXPECT_EQ(r.reason,
              QStringLiteral("The GSTR-1 workbook is not written: the GST portal would refuse these bills.\n\n"
                             "Bill \"WHOLESALE/2026-27/10\" of 26-May-2026: the invoice number is not one the GST "
                             "portal takes: at most 16 letters, digits, \"/\" and \"-\", not starting with 0, \"/\" "
                             "or \"-\".\n"
                             "Bill \"WS42\" of 27-May-2026: the GSTIN \"27AAAPB1234A1Z5\" of the party \"Bad Gstin "
                             "Pharma\" is not one the GST portal takes: 15 characters of the official form with its "
                             "check character."));
    // The refusal has to come before anything is written: not even a partly filled workbook may be
    // left in the folder.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

// The HSN sheet writes a code kept with dots as its digits, as the e-way
// bill file does.
TEST_P(Gstr1WorksheetTest, HsnCodesWithDotsAreSummedAsTheirDigits)
{
    mst().execute(QStringLiteral("Update PrdMst set PrdIdMark = ? where PrdId = 701"), {QStringLiteral("3004.90.99")});
    const QList<HsnRow> hsn = HSN_Summary(st(), may());
    QStringList codes;
    for (const HsnRow& r : hsn)
        codes << r.hsn;
    // Three codes as before: "3004.90.99" must turn into 30049099, with no extra row under the
    // dotted spelling.
    EXPECT_EQ(codes, QStringList({"30049011", "30049099", "30051090"}));
}

TEST_P(Gstr1WorksheetTest, ExportButtonAsksWritesAndNamesTheFile)
{
    // Answers are queued before the call, because the question is asked inside it and the recorder
    // replies in place of a user.
    rec.answers.push_back(Msg::No);
    Export_To_GST_Offline_Worksheet(st(), may());
    // One box means that the run ended at the question, with no message of completion after a No.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation question."));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("This will generate Excel template for GST offline tools with\n\n"
                                                "b2b, b2cl, b2cs, HSN Summary\n\nDo you want to proceed?"));
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    // Clears the boxes of the first run, so the counts and positions below belong to the second
    // one.
    rec.clear();
    rec.answers.push_back(Msg::Yes);
    Params p = may();
    QStringList captions;
    // Collects the progress texts in the order they are shown; the list holds a reference to a
    // local, so p must not be used after this test returns.
    p.caption = [&](const QString& text) { captions << text; };
    Export_To_GST_Offline_Worksheet(st(), p);
    ASSERT_EQ(rec.boxes.size(), 2u);
    const QString path = QDir(out.path()).filePath(QStringLiteral("GSTR1_Excel_V1.4_May_May_2026.xlsx"));
    const Rows rows = Collect(st(), may());
    // The number shown to the user counts the b2b, b2cl and b2cs rows, 3 + 1 + 3 = 7 for the
    // seeded month; the HSN rows are not part of it.
    const qsizetype records = rows.b2b.size() + rows.b2cl.size() + rows.b2cs.size();
    EXPECT_GT(records, 0);
    EXPECT_EQ(captions, (QStringList{"Opening Excel File...", "Opening Database...",
                                     QStringLiteral("Generating Excel file for %1 records.").arg(records),
                                     "Processing HSN Summary Step - 1 ...", "Processing HSN Summary Step - 2 ...",
                                     "Saving Excel File...", QDir::toNativeSeparators(path)}));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information messge"));
    EXPECT_EQ(rec.boxes[1].text,
              QStringLiteral("Exporting of GSTR1 Excel Template completed and following file is created.\n\n") +
                  QDir::toNativeSeparators(path));
    // The written file must still open through the program's own workbook class and have a sheet
    // under number 19.
    Workbook::Template t;
    EXPECT_TRUE(t.open(path));
    EXPECT_TRUE(t.selectSheet(19));
}

TEST_P(Gstr1WorksheetTest, BrokenTemplateOrFailedWriteNeverReportsCompletion)
{
    // The program folder holds an old Access file under the template's name.
    QTemporaryDir program;
    QFile bad(QDir(program.path()).filePath(QStringLiteral("KVDATGST.MDB")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The text is not a workbook, so the file is found under the expected name but fails when it
    // is opened.
    bad.write("Standard Jet DB");
    bad.close();
    Params p = may();
    p.programFolder = program.path();
    Result r = Exporting_GST_Offline_Sheet(st(), p);
    EXPECT_FALSE(r.ok);
    // Only the beginning is compared, since what follows the colon is the detail of the failure.
    EXPECT_TRUE(r.reason.startsWith(QStringLiteral("The GSTR-1 template ") + QDir::toNativeSeparators(bad.fileName()) +
                                    QStringLiteral(" could not be used: ")))
        << r.reason.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    // The output folder is a file: nothing can be written there.
    QFile blocker(QDir(out.path()).filePath(QStringLiteral("blocked")));
    // An ordinary file stands where a folder is expected, which makes the write fail on any
    // platform without changing access rights.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Starts again from may(), so the folder with the broken template is not carried over and the
    // failure can come from the writing alone.
    p = may();
    p.outputFolder = blocker.fileName();
    rec.answers.push_back(Msg::Yes);
    Export_To_GST_Offline_Worksheet(st(), p);
    // The question and then the failure: the second box has to name the full path and must not be
    // the message of completion.
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information message"));
    EXPECT_TRUE(rec.boxes[1].text.startsWith(
        QStringLiteral("The file ") +
        QDir::toNativeSeparators(
            QDir(blocker.fileName()).filePath(QStringLiteral("GSTR1_Excel_V1.4_May_May_2026.xlsx"))) +
        QStringLiteral(" could not be written")))
        << rec.boxes[1].text.toStdString();

    // A model without sales kinds.
    p = may();
    // No sales kinds belong to this code and none are given in the parameters, so the export has
    // nothing to select by and must end with a reason.
    p.modelCode = QStringLiteral("OTHER");
    r = Exporting_GST_Offline_Sheet(st(), p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, QStringLiteral("There is some problem in generating export file. Please contact Korvane."));
}

// The tests written against this fixture run once for each back end.
INSTANTIATE_BOTH_BACKENDS(Gstr1WorksheetTest);
// A derived fixture does not take over the TEST_P tests of its base, so this adds just the tests
// written for the read-back class, and those on the file back end alone.
INSTANTIATE_TEST_SUITE_P(Files, Gstr1WorkbookReadBackTest, ::testing::Values(BackEnd::Files), backEndName);

TEST(Gstr1FileName, FromTheMonthsAndTheLastYear)
{
    EXPECT_EQ(FileName(QDate(2017, 7, 1), QDate(2017, 9, 30)), QStringLiteral("GSTR1_Excel_V1.4_Jul_Sep_2017.xlsx"));
    // A period across the new year takes the year of its last month: December 2017 to March 2018
    // is filed under 2018.
    EXPECT_EQ(FileName(QDate(2017, 12, 1), QDate(2018, 3, 31)), QStringLiteral("GSTR1_Excel_V1.4_Dec_Mar_2018.xlsx"));
}

TEST(Gstr1Model, ByEditionNumber)
{
    const struct {
        int edition;
        const char* model;
        QList<int> kinds;
    } cases[] = {
        {57, "AMBER", {93, 210}}, {2, "STD", {7}}, {9, "RETAIL", {135, 141}}, {60, "WIP", {165, 259}}, {5, "", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        EXPECT_EQ(ModelCode(c.edition), QString::fromLatin1(c.model));
        EXPECT_EQ(SalesDocIds(ModelCode(c.edition)), c.kinds);
    }
}

TEST(GstStates, CodesCompareAsStateNumbers)
{
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {{"07", "7", true},
                 {" 27 ", "27", true},
                 {"27-Maharashtra", "27", true},
                 {"27AAAPR1234A1ZC", "27", true},
                 {"", "", false},
                 {"27", "29", false},
                 {"MH", "MH", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(GstStates::SameState(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same);
    }
    EXPECT_EQ(GstStates::PlaceOfSupply(7), QStringLiteral("07-Delhi"));
    EXPECT_EQ(GstStates::PlaceOfSupply(26), QStringLiteral("26-Dadra & Nagar Haveli & Daman & Diu"));
    EXPECT_EQ(GstStates::PlaceOfSupply(97), QStringLiteral("97-Other Territory"));
    // A number without an entry gives an empty text, so a caller has to be ready for a missing
    // place of supply.
    EXPECT_EQ(GstStates::PlaceOfSupply(28), QString());
}

}  // namespace
