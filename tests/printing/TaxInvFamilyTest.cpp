// The tax-invoice family's later layouts: the second tax invoice, the
// condensed tax invoice and challan, the customer's 48-line sales invoice
// and challan and the hospital cash memo, as whole print files against
// golden files, their page arithmetic, the margins messages, and the print
// dialogs' codes that reach them.
#include "printing/BillPrint.h"
#include "printing/PrintRequest.h"
#include "printing/TaxInvFixture.h"
#include "printing/layouts/Mdl4X6PennardHosptial.h"
#include "support/TestRows.h"

namespace {

using namespace TaxInvTest;

// One layout under test: name and code pick it in the layout table, file is where its output is
// looked for, and the two page sizes are what the page arithmetic is checked against.
struct Module {
    const char* name;
    int code;
    const char* file;
    // Printed lines in one page, blank ones included, so a file's line count must be a multiple of
    // it.
    int pageLength;
    int linesPerPage;  // with zero margins
};

const Module kTaxInvNew{"mdlPrintTaxInvNew", 14, "TaxInvNew.txt", 72, 32};
const Module kDrosk{"mdlPrintTaxInvDrosk", 19, "TaxInvDrosk.txt", 72, 32};
const Module kDCDrosk{"mdlPrintDCDrosk", 20, "DCDrosk.txt", 72, 42};
const Module kHalduneSal{"HalduneSal", 22, "HalduneSal.txt", 48, 20};
const Module kHalduneDC{"HalduneDC", 23, "HalduneDC.txt", 48, 24};
const Module kPennard{"Mdl4X6PennardHosptial", 15, "PennardHospital.txt", 24, 10};

// Adds to the fixture what these layouts print beyond it: a third address line, a third name part
// on one product, a fixed time of day, a rate column and a patient. The helpers withMrp() and
// patient() work on a bill that is already inserted or known by its id.
class TaxInvFamily : public TaxInvFixture {
protected:
    void SetUp() override
    {
        TaxInvFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it is asked for again
        // here before the databases are touched.
        if (IsSkipped())
            return;
        const int co = st().gintNewId;
        mst().execute(QStringLiteral("UPDATE ActDet SET MAdd3 = ? WHERE ActId = ?"),
                      {QStringLiteral("Opp. Civil Hospital"), kParty});
        // The base fills name parts 1, 2 and 4 only. Part 3 goes to product 1 alone, so bills can
        // mix products with and without it; the leading blank is part of the stored name.
        TestProductName(mst(), 3).id(1).newId(co).name(QStringLiteral(" film coated strip")).insert();
        mst().execute(QStringLiteral("UPDATE PrdMst SET PrdId3 = 1 WHERE PrdId = 1"));
        // The time is pinned to 09:41:07, because a print that carries the running clock could
        // never equal a golden file.
        Mdl4X6PennardHosptial::SetTimeOfDay([] { return QTime(9, 41, 7); });
    }
    void TearDown() override
    {
        // The clock is not held by this fixture object, so a pinned time left in place would reach
        // into later tests.
        Mdl4X6PennardHosptial::SetTimeOfDay({});
        TaxInvFixture::TearDown();
    }

    // The cash memo is looked for in the program's data folder, the other layouts in the printer's
    // folder.
    QString fileOf(const Module& m)
    {
        return m.file == QLatin1String("PennardHospital.txt") ? QDir(st().dataFolder).filePath(QLatin1String(m.file))
                                                              : printFile(QLatin1String(m.file));
    }
    // Splits the file into its lines. A closing CR LF leaves one empty entry behind the last line,
    // and just that one is dropped, so blank lines at the foot of a page still count. A file that
    // does not exist comes back as the single line "no file", which fails the size checks.
    QStringList printedLines(const Module& m)
    {
        QStringList lines = read(fileOf(m)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Updates rows that insert() has written, so it must come after it. A line at 25.50 gets an
    // MRPRate of 30.50.
    void withMrp(long long spId)
    {
        yr().execute(QStringLiteral("UPDATE SPDet SET MRPRate = Rate + 5, Disc3Val = 0 WHERE SPId = ?"), {spId});
    }
    // The bill's id serves as the patient row's id too, which gives room for one patient per bill.
    void patient(long long spId, const QString& name, const QString& doctor)
    {
        TestPatient(st()).id(spId).spId(spId).name(name).doctor(doctor).insert();
    }
};

// One line with free quantity, a discount, other amounts and a remark of
// two lines.
Bill oneLine(long long spId, int docId)
{
    Bill b{spId, docId, kParty, -1, {}};
    // The amounts agree with each other: 10 x 25.50 = 255.00, 5% of it is 12.75, and 4% tax on the
    // remaining 242.25 is 9.69. They are stored as given, so a change to one means working out the
    // others by hand.
    b.lines = {{1, 10, 2, 25.5, 5, 12.75, kVat, 4, 9.69, QStringLiteral("PCM2291"), QStringLiteral("2027-08-31")}};
    // With the line's 255.00 - 12.75 + 9.69 = 251.94, these four give 251.94 - 2.50 + 10.00 - 1.00
    // + 0.06 = 258.50.
    b.discVal = 2.5;
    b.addOthVal = 10;
    b.lessOthVal = 1;
    b.roundUp = 0.06;
    b.remark = QStringLiteral("Deliver before noon\r\nCall on arrival");
    return b;
}

// `count` lines over every tax kind, one with free quantity, the last one of
// a large amount so that the words run long.
Bill pages(long long spId, int docId, int count, long long party = kParty)
{
    Bill b{spId, docId, party, 3, {}};
    const double rates[] = {0, 4, 5, 12.5};
    // Stops one short of count to leave room for the large line below. Product and tax rate both
    // follow i % 4, so a product keeps its rate: i = 1 gives product 2, quantity 2, rate 11 at 4%,
    // and i = 4 gives product 1, quantity 5, rate 14 at 0%.
    for (int i = 1; i < count; ++i)
        b.lines.append(vat(1 + i % 4, i % 7 + 1, 10 + i, rates[i % 4]));
    // The loop has left count - 1 lines and index 5 is written below, so count must be at least 7;
    // the smallest one used is 12.
    b.lines[2].free = 3;
    // Only the class changes on these two lines. They keep the rates of 4% and 5% the loop gave
    // them, so class and rate vary apart from each other.
    b.lines[4].taxClass = QStringLiteral("2");
    b.lines[5].taxClass = QStringLiteral("9");
    // The tax of 12.34 is a fixed figure and not 6% of the amount. The expiry is in another form
    // than the full dates of the other lines.
    b.lines.append({2, 1, 0, 77777777.77, 0, 0, kVat, 6, 12.34, QStringLiteral("OTH"), QStringLiteral("06/27")});
    b.discVal = 100;
    b.addOthVal = 25;
    b.lessOthVal = 11.11;
    // Negative, where oneLine() rounds upwards, so both signs get printed.
    b.roundUp = -0.4;
    return b;
}

// Lines with no tax at all: no tax summary.
Bill untaxed(long long spId, int docId, int count)
{
    Bill b{spId, docId, kParty, 3, {}};
    // Products run over 2, 3 and 4. Product 1, the one with a third name part, stays out, and with
    // no tax either the number of lines is what decides the pages.
    for (int i = 1; i <= count; ++i)
        b.lines.append(vat(2 + i % 3, i, 10 + i, 0));
    return b;
}

// Each case saves its margins, inserts its bill, prints through the layout table and compares both
// the print file and the printer device with the golden file. The cases share one database, so
// each bill needs an id of its own.
TEST_P(TaxInvFamily, PrintsMatchTheirGoldenFiles)
{
    struct Case {
        const char* golden;
        Module module;
        Bill bill;
        int top, bottom;
        bool longCompany;
        // When not empty, the bill also becomes a cash bill and gets a patient row.
        QString patient;
    };
    // The one-line bills run with margins of 2 and 1, the long ones with none. Each long bill has
    // more lines than its layout's linesPerPage, such as 34 against 32 or 12 against 10, so it
    // must run past its first page. One of them names a party without an account, which the layout
    // has to print all the same.
    const QList<Case> cases{
        {"TextBillTaxInvNewOneLine.txt", kTaxInvNew, oneLine(1, kWholesale), 2, 1, false, {}},
        {"TextBillTaxInvNewPages.txt", kTaxInvNew, pages(2, kRetail, 34, kNoSuchParty), 0, 0, true, {}},
        {"TextBillTaxInvDroskOneLine.txt", kDrosk, oneLine(3, kWholesale), 2, 1, false, {}},
        {"TextBillTaxInvDroskPages.txt", kDrosk, pages(4, kRetail, 35), 0, 0, true, {}},
        {"TextBillDCDroskOneLine.txt", kDCDrosk, oneLine(5, kWholesale), 2, 1, false, {}},
        {"TextBillDCDroskPages.txt", kDCDrosk, pages(6, kRetail, 45), 0, 0, true, {}},
        {"TextBillHalduneSalOneLine.txt", kHalduneSal, oneLine(7, kWholesale), 2, 1, false, {}},
        {"TextBillHalduneSalPages.txt", kHalduneSal, pages(8, kRetail, 22), 0, 0, false, {}},
        {"TextBillHalduneDCOneLine.txt", kHalduneDC, oneLine(9, kWholesale), 2, 1, false, {}},
        {"TextBillHalduneDCPages.txt", kHalduneDC, pages(10, kRetail, 26), 0, 0, false, {}},
        {"TextBillPennardCashMemo.txt", kPennard, oneLine(11, kWholesale), 2, 1, false, QStringLiteral("Ramesh")},
        {"TextBillPennardCreditPages.txt", kPennard, pages(12, kRetail, 12), 0, 0, false, {}},
    };
    // Kept because a case may put a long name in its place, and the next one needs the short name
    // back.
    const QString company = st().gstrCompName;
    // A copy, since act1Id is changed below and the list is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.golden);
        // Act1Id 1 makes the cash memo print as "Cash Memo"; the party stays in CNTId.
        if (!c.patient.isEmpty())
            c.bill.act1Id = 1;
        margins(c.bill.docId, c.top, c.bottom);
        st().gstrCompName =
            c.longCompany ? QStringLiteral("Shree Medico Distributors and Surgical Suppliers Pvt Ltd") : company;
        insert(c.bill);
        withMrp(c.bill.spId);
        if (!c.patient.isEmpty())
            patient(c.bill.spId, c.patient, QStringLiteral("Dr. Kulkarni"));
        rec.clear();
        calls.clear();
        run(c.module.name, c.module.code, c.bill.docId, c.bill.spId);
        const QString expected = golden(QStringLiteral("printing/") + QLatin1String(c.golden));
        EXPECT_EQ(read(fileOf(c.module)), expected);
        // The device must hold this print alone, so nothing of the case before may be left in it.
        EXPECT_EQ(read(device()), expected);
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(printedLines(c.module).size() % c.module.pageLength, 0) << "whole pages";
    }
}

// Tries each layout one line below its capacity, at it and one above. With 32 lines a page and 72
// printed lines, 31 lines give 72, while 32 and 33 both give 144.
TEST_P(TaxInvFamily, APageHoldsItsLinesAndAFullLastPageGetsAnEmptyOne)
{
    const QList<Module> modules{kTaxInvNew, kDrosk, kDCDrosk, kHalduneSal, kHalduneDC, kPennard};
    long long spId = 100;
    for (const Module& m : modules) {
        SCOPED_TRACE(m.name);
        for (int extra : {-1, 0, 1}) {
            ++spId;
            const int count = m.linesPerPage + extra;
            margins(kRetail, 0, 0);
            insert(untaxed(spId, kRetail, count));
            run(m.name, m.code, kRetail, spId);
            const QStringList lines = printedLines(m);
            // A full page breaks after its last line and leaves a page of
            // nothing but empty lines and the footer.
            EXPECT_EQ(lines.size(), m.pageLength * (extra < 0 ? 1 : 2)) << count << " lines";
            // Printing again gives the same file.
            run(m.name, m.code, kRetail, spId);
            EXPECT_EQ(printedLines(m), lines);
        }
    }
}

// No margins are saved here and the fixture has emptied the settings, so each layout meets a
// document without any. It must give its own message, or none for the cash memo, and still print
// one page.
TEST_P(TaxInvFamily, MissingMarginsAreSaidAsEachLayoutSaysThem)
{
    struct Case {
        Module module;
        QStringList texts;
    };
    const QString printFormat = QStringLiteral("You have not define Print format for this document.");
    const QString topAndBottom = QStringLiteral("You have not define top and bottom margin for this document.");
    const QList<Case> cases{{kTaxInvNew, {printFormat}},   {kDrosk, {printFormat}},      {kDCDrosk, {printFormat}},
                            {kHalduneSal, {topAndBottom}}, {kHalduneDC, {topAndBottom}}, {kPennard, {}}};
    insert(oneLine(1, kWholesale));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module.name);
        rec.clear();
        run(c.module.name, c.module.code, kWholesale, 1);
        // The whole list is compared, so a message shown twice fails as well.
        EXPECT_EQ(rec.texts(), c.texts);
        for (const Msg::Box& b : rec.boxes) {
            EXPECT_EQ(b.title, QStringLiteral("Validation Mesasge"));
            EXPECT_EQ(b.icon, Msg::Icon::Information);
        }
        // Margins 0: whole pages all the same.
        EXPECT_EQ(printedLines(c.module).size(), c.module.pageLength);
        EXPECT_EQ(read(device()), read(fileOf(c.module)));
    }
}

// Bill 77 is never inserted. The margins are saved so that the missing bill is the only thing left
// to report, and each layout has its own file, so one cannot hide what another wrote.
TEST_P(TaxInvFamily, AMissingBillSaysSoAndWritesNothing)
{
    for (const Module& m : {kTaxInvNew, kHalduneSal, kPennard}) {
        SCOPED_TRACE(m.name);
        rec.clear();
        margins(kWholesale, 0, 0);
        run(m.name, m.code, kWholesale, 77);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Bill is deleted by somebody.")});
        EXPECT_FALSE(QFile::exists(fileOf(m)));
        EXPECT_TRUE(calls.isEmpty());
    }
}

// Both rates lie halfway between two rupees. Rounding halves up would give 13 and 14; the expected
// 12 and 14 show that a half goes to the even neighbour. The two cases also tell a cash memo,
// Act1Id 1, from a credit memo, Act1Id 502.
TEST_P(TaxInvFamily, TheCashMemoRoundsItsNetToTheEvenRupee)
{
    struct Case {
        double rate;
        long long act1Id;
        QString gross, net, memo;
    };
    const QList<Case> cases{
        {12.5, 1, QStringLiteral("Gross : 12.50"), QStringLiteral("Net : 12.00"),
         QStringLiteral("Cash Memo No. WS/121")},
        {13.5, 502, QStringLiteral("Gross : 13.50"), QStringLiteral("Net : 14.00"),
         QStringLiteral("Cr Memo No. WS/122")},
    };
    margins(kRetail, 0, 0);
    long long spId = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ++spId;
        // One piece with no tax, discount or other amounts, so gross is simply the rate. The first
        // bill has id 21, and insert() numbers it 121.
        Bill b{spId, kRetail, kParty, -1, {vat(2, 1, c.rate, 0)}};
        b.act1Id = c.act1Id;
        insert(b);
        run(kPennard.name, kPennard.code, kRetail, spId);
        const QStringList lines = printedLines(kPennard);
        // Gross in 65 columns on the left, net in 20 on the right.
        const QString amounts =
            QChar(15) + c.gross + QString(65 - c.gross.size() + 20 - c.net.size(), QLatin1Char(' ')) + c.net;
        EXPECT_TRUE(lines.contains(amounts)) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.filter(c.memo).size(), 1);
    }
}

// The bill is inserted whole and then its optional columns are set to NULL, so the layouts read
// real nulls and not empty strings. No message may appear and the page must keep its length.
TEST_P(TaxInvFamily, NullFieldsPrintEmpty)
{
    margins(kRetail, 0, 0);
    insert(oneLine(1, kRetail));
    yr().execute(QStringLiteral("UPDATE SP SET DocPref = NULL, PONo = NULL, PODate = NULL, LRNo = NULL, LRDate = NULL, "
                                "DcNo = NULL, DcDate = NULL, DispThrough = NULL, Destination = NULL, DocRmk = NULL, "
                                "TermsDelevary = NULL, DueDays = NULL, UserId = NULL"));
    yr().execute(QStringLiteral("UPDATE SPDet SET RgEntNo = NULL, RgPgNo = NULL, Qty1 = NULL, PrdExt5 = NULL"));
    for (const Module& m : {kTaxInvNew, kDrosk, kDCDrosk, kHalduneSal, kHalduneDC, kPennard}) {
        SCOPED_TRACE(m.name);
        rec.clear();
        run(m.name, m.code, kRetail, 1);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(printedLines(m).size(), m.pageLength);
    }
    const QString blank14(14, QLatin1Char(' ')), blank10(10, QLatin1Char(' '));
    // An empty number or date still fills its 14 or 10 columns, otherwise what follows on the line
    // would move to the left.
    EXPECT_EQ(printedLines(kHalduneSal)[7], QStringLiteral("\x0f") + QStringLiteral("College Road") +
                                                QString(18, QLatin1Char(' ')) + QStringLiteral(" DC No.   : ") +
                                                blank14 + QStringLiteral(" DC Date  : ") + blank10);
    // Batch, expiry and free quantity of the challan's line.
    const QString line = printedLines(kDCDrosk)[13];
    EXPECT_EQ(line.mid(42, 19), QString(19, QLatin1Char(' '))) << line.toStdString();
    // Runs to the end of the line, so this also fixes its length at 80 characters.
    EXPECT_EQ(line.mid(71), QString(9, QLatin1Char(' '))) << line.toStdString();
}

// The quantity column is five wide and starts with a blank, so 12345 loses its last digit there.
// The total is taken from the stored quantity and must not be built from the cut text.
TEST_P(TaxInvFamily, TheChallanCutsALongQuantityButAddsItWhole)
{
    margins(kWholesale, 0, 0);
    Bill b = oneLine(1, kWholesale);
    b.lines[0].qty = 12345;
    insert(b);
    run(kDCDrosk.name, kDCDrosk.code, kWholesale, 1);
    const QStringList lines = printedLines(kDCDrosk);
    // Stops the test here, because indexing a shorter list below would go out of bounds.
    ASSERT_EQ(lines.size(), 72);
    EXPECT_EQ(lines[13].mid(61, 5), QStringLiteral(" 1234")) << lines[13].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("\x12Total Products : 1.00      Total Qty : 12345.00      "
                                              "Total Free Qty : 2.00     ")));
}

TEST_P(TaxInvFamily, TheCashMemoNameFieldRunsOnWithoutRepeating)
{
    margins(kWholesale, 0, 0);
    insert(oneLine(1, kWholesale));
    patient(1, QStringLiteral("Ramesh"), QStringLiteral("Dr. Kulkarni"));
    run(kPennard.name, kPennard.code, kWholesale, 1);
    const QStringList lines = printedLines(kPennard);
    ASSERT_EQ(lines.size(), 24);
    // The joined text is 53 characters long and a line takes 48. The first one therefore ends in
    // "Nashik - 4" and the second starts with "22005"; a wrong offset would repeat or lose
    // characters at that seam.
    EXPECT_EQ((lines[3].mid(11, 48) + lines[4].mid(11, 48)).trimmed(),
              QStringLiteral("RameshShop 3, Ganesh PlazaCollege RoadNashik - 422005"));
    // The file lies in the program's folder only.
    EXPECT_FALSE(QFile::exists(printFile(QLatin1String(kPennard.file))));
    EXPECT_EQ(read(device()), read(fileOf(kPennard)));
}

// Goes by the dialog's code table instead of run(), so it registers the layouts and fills the
// request itself. No print file is there beforehand, so a code that led to another layout would
// show up as a missing file.
TEST_P(TaxInvFamily, ThePharmacyDialogsCodesReachEveryLayout)
{
    margins(kWholesale, 0, 0);
    insert(oneLine(1, kWholesale));
    printReq.docId = kWholesale;
    printReq.spId = 1;
    TextLayouts::RegisterAll();
    for (const Module& m : {kTaxInvNew, kDrosk, kDCDrosk, kHalduneSal, kHalduneDC, kPennard}) {
        SCOPED_TRACE(m.name);
        rec.clear();
        BillPrint::RunTextCode(st(), printReq, BillPrint::PhrmBillCodes(), QString::number(m.code));
        EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(printedLines(m).size(), m.pageLength);
    }
}

// A TEST_P body runs only for the parameters an instantiation gives it; without this line none of
// the tests above would run.
INSTANTIATE_BOTH_BACKENDS(TaxInvFamily);

}  // namespace
