// Retail text bills of the standard documents: the print files of each
// layout and document kind against golden files, pages of 36 lines with
// carried-forward totals, the refusals that write nothing and the copy to
// the printer.
#include "core/LibFun01.h"
#include "printing/PrintRequest.h"
#include "printing/BillPrint.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "support/TestRows.h"
#include "support/PrintCapture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace retail_bill_test {

// The ids tie the bills to the rows that masters() inserts. Cash account 9501 goes into the group
// of type cash, card account 9502 into the bank group, and the party and the customer both into
// the debtors group.
constexpr long long kCashAct = 9501;
constexpr long long kCardAct = 9502;
constexpr long long kPartyAct = 9503;
constexpr long long kCustomerAct = 9504;
constexpr long long kShortPrd = 9601;
constexpr long long kLongPrd = 9602;
constexpr long long kReturnPrd = 9603;  // sold by the packet; its lines' unit has no short name
constexpr long long kReturnId = 751;
constexpr long long kSpId = 701;
// Counter customers are rows of CntMst, a table apart from the accounts. A bill's cntId therefore
// holds either an account id or one of these, depending on the layout under test.
constexpr long long kCounterCustomer = 77;
constexpr long long kShortCounterCustomer = 78;

// 95 characters: three lines of 35, three of 43, four of 30.
const QString kLongName = QStringLiteral("Multipurpose Stainless Steel Kitchen Storage Container With Airtight "
                                         "Lid And Handle Set Of Six");

// Gives the print file a layout writes. Several modules share one name, such as the three that
// write Dunmo8X6.txt, so each print replaces the last and its bytes must be read before the next
// one.
QString fileOf(const QString& module)
{
    if (module == QLatin1String("MdlPrint8X6"))
        return QStringLiteral("Bill8X6.txt");
    if (module == QLatin1String("MdlPrint8X6Disc") || module == QLatin1String("MdlSal8X6Fenwy"))
        return QStringLiteral("BillDisc8X6.txt");
    if (module == QLatin1String("MdlPrint6X6"))
        return QStringLiteral("Bill6X6.txt");
    if (module == QLatin1String("MdlPrint5X6"))
        return QStringLiteral("BillPlimo.txt");
    if (module == QLatin1String("MdlPelko8X6") || module == QLatin1String("MdlYarbelTrd8X6") ||
        module == QLatin1String("MdlDunmo8X6"))
        return QStringLiteral("Dunmo8X6.txt");
    if (module == QLatin1String("MdlRetl5X6"))
        return QStringLiteral("Retl5X6.txt");
    if (module == QLatin1String("MdlRetlNuvik"))
        return QStringLiteral("RetlNuvik8X6.txt");
    if (module == QLatin1String("MdlPrintBrisel") || module == QLatin1String("MdlBriselSNR"))
        return QStringLiteral("BriselBill.txt");
    if (module == QLatin1String("MdlTeskPrint"))
        return QStringLiteral("TeskBill6X6.txt");
    // An unlisted module gets an empty name. The path then names no readable file and bytesOf()
    // answers "no file", so a new layout has to be added here before it can be tested.
    return {};
}

// One document to print: kind, accounts, lines (the long name at `longAt`,
// 0 for none) and margins.
struct Doc {
    // The test tables fill this struct by position, so the order of the fields is part of their
    // meaning and a new field belongs at the end. For example {7, kCashAct, kCustomerAct, 1, 0, 0,
    // 0} sets kind, both accounts, one line, no long name and no margins; the rest keep their
    // defaults.
    int docId = 7;
    long long act1Id = kPartyAct;
    long long cntId = kPartyAct;
    int lines = 1;
    int longAt = 0;
    int top = 0;
    int bottom = 0;
    double discVal = 0;
    int grp1Id = 0;
    bool captions = false;  // the company's footer captions and message for the kind
    // Stored as the bill's STaxType. With "1" the tax invoices print a "VAT 12.5 %" label; "5" is
    // used as a type that has none.
    const char* taxType = "1";
    const char* remark = "";
    // Zero and -1 differ: 0 links a return bill that has no lines, while -1 writes no return and
    // leaves the bill's LinkId at 0.
    int returnLines = -1;  // the lines of a return linked to the bill (-1: no return)
};

// Prints a stored bill through a text layout and lets the tests compare the bytes. SetUp fills in
// the company, redirects printing and adds the master rows; print() then stores margins and a
// bill, runs the layout and returns the print file. What went to the printer is read separately
// with device(), and the messages shown are in rec.
class RetailBillTest : public CompanyTest, protected PrintCapture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        // A fatal failure in SetUp keeps the test body from running, so no test prints without its
        // two temporary folders.
        ASSERT_TRUE(printFolder.isValid());
        ASSERT_TRUE(devices.isValid());
        AppState& s = st();
        // Fixed company details, because the golden files are compared byte for byte: a change to
        // a value that a layout prints changes the expected files too.
        s.gstrCompName = QStringLiteral("Laxmi Home Needs");
        s.gstrCompAdd1 = QStringLiteral("22 Main Bazar");
        s.gstrCompAdd2 = QStringLiteral("Opp. Post Office");
        s.gstrCompCity = QStringLiteral("Satara");
        s.gstrCompPin = QStringLiteral("415001");
        s.gstrCompPhone = QStringLiteral("02162-230456");
        s.gstrCompExtra2 = QStringLiteral("9822012345");
        s.gstrSSTNo = QStringLiteral("27480011223V");
        s.gstrCSTNo = QStringLiteral("27480011223C");
        // These tests set the print formats they need; the factory ones go.
        capturePrints(s, set());
        masters();
        // The layouts are registered before any test runs one, since TextLayouts::Run is given no
        // more than the module's name to find its layout by.
        TextLayouts::RegisterAll();
    }
    void TearDown() override
    {
        // The capture is released while the company fixture still stands, the reverse of the order
        // in SetUp.
        releasePrints();
        CompanyTest::TearDown();
    }

    void masters()
    {
        for (const auto& [id, name, type] :
             {std::tuple{9401, "Cash", "cash"}, std::tuple{9402, "Bank", "BANK"}, std::tuple{9403, "Debtors", "SDRS"}})
            TestAccountGroup(st())
                .id(id)
                .oldId(st().gintOldId)
                .name(QString::fromLatin1(name))
                .type(QString::fromLatin1(type))
                .insert();
        for (const auto& [id, name, grpId] : {std::tuple{kCashAct, "Cash Sales", 9401},
                                              {kCardAct, "Card Sales", 9402},
                                              {kPartyAct, "Shree Ganesh Kirana and General Stores Pvt Ltd", 9403},
                                              {kCustomerAct, "Sunita Deshmukh", 9403}})
            TestAccount(st()).id(id).oldId(st().gintOldId).name(QString::fromLatin1(name)).grpId(grpId).insert();
        // The party alone gets a row with address and town, so bills to the other accounts also
        // cover an account without these details.
        TestAccountDetail(st())
            .actId(kPartyAct)
            .add1(QStringLiteral("Shop 4, Rajwada Chowk"))
            .city(QStringLiteral("Satara"))
            .insert();
        // A counter customer whose name runs past the 51 characters of the form.
        st().gcnCnt->execute(QStringLiteral("DELETE FROM CntMst WHERE CNTId = ?"), {kCounterCustomer});
        // Joined by single spaces the three names make 10 + 1 + 10 + 1 + 30 = 52 characters, one
        // more than the form holds, so the cut at the limit is exercised.
        TestCounterCustomer(st())
            .id(kCounterCustomer)
            .code(QStringLiteral("C-0077"))
            .names(QStringLiteral("Ramchandra"), QStringLiteral("Vishwanath"),
                   QStringLiteral("Kulkarni Deshpande Patil Saheb"))
            .insert();
        // Any row with this id is deleted first, as for the customer above, so the insert cannot
        // meet a duplicate. The middle name of this customer is empty.
        st().gcnCnt->execute(QStringLiteral("DELETE FROM CntMst WHERE CNTId = ?"), {kShortCounterCustomer});
        TestCounterCustomer(st())
            .id(kShortCounterCustomer)
            .code(QStringLiteral("C-0078"))
            .names(QStringLiteral("Asha"), QString(), QStringLiteral("Pawar"))
            .insert();
        TestProduct(st()).id(kShortPrd).name(QStringLiteral("Tea Powder 500 g")).insert();
        TestProduct(st()).id(kLongPrd).name(kLongName).insert();
        TestUnit(st()).id(95).name(QStringLiteral("Packet")).shortName(QStringLiteral("PKT")).insert();
        // The empty short name is the point of this unit. Return lines are entered in unit 96
        // while product kReturnPrd has unit 95, so the printed unit must fall back to the
        // product's "PKT".
        TestUnit(st()).id(96).name(QStringLiteral("Loose")).shortName(QString()).insert();
        TestProduct(st()).id(kReturnPrd).name(QStringLiteral("Sugar 1 kg")).unit1(95).insert();
    }

    // Leaves exactly one margin row for the document kind, deleting the old one first because the
    // row's id is the kind itself. The margins come off the 36 lines of a page: top 2 and bottom 1
    // with 19 lines of header and footer leave 36 - 3 - 19 = 14 body lines.
    void setMargins(int docId, int top, int bottom)
    {
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1 WHERE DocId = ?"), {docId});
        TestPrintMargins(st()).id(docId).docId(docId).name(QStringLiteral("Text")).top(top).bottom(bottom).insert();
    }

    // Empties the bills, their lines, captions, messages and headings before writing, so after
    // each call the database holds this document and, if asked for, its linked return. Bills of
    // two calls never stand side by side.
    void addDocument(const Doc& d)
    {
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        set().execute(QStringLiteral("DELETE FROM CapSet"));
        mst().execute(QStringLiteral("DELETE FROM MsgMst"));
        set().execute(QStringLiteral("DELETE FROM RptHead"));
        // Without captions the tables stay empty, which covers bills whose kind has no captions,
        // headings or message.
        if (d.captions) {
            TestReportHeading(st())
                .docId(7)
                .line(1, QStringLiteral("Subject to Satara Jurisdiction"))
                .line(2, QStringLiteral("Goods checked and received"))
                .insert();
            set().execute(QStringLiteral("INSERT INTO CapSet (CapSetId, NewId, DocId, FldCap1, FldCap2, FldCap3, "
                                         "FldCap4) VALUES (1, ?, 7, ?, ?, ?, ?)"),
                          {st().gintNewId, QStringLiteral("Disc"), QStringLiteral("VAT 5%"), QStringLiteral("Packing"),
                           QStringLiteral("Less")});
            // The message is stored under the document's own kind, the headings and captions above
            // always under kind 7. The golden cases that ask for captions are all of kind 7, so
            // there the three match.
            mst().execute(QStringLiteral("INSERT INTO MsgMst (NewId, DocId, Msg) VALUES (?, ?, ?)"),
                          {st().gintNewId, d.docId,
                           QStringLiteral("Goods once sold will not be taken back. Subject to Satara "
                                          "jurisdiction. Open on all days from 9 am to 9 pm.")});
        }
        // The charges are chosen to add up to a round sum: tax 12.50 + added 30.00 - lessened 4.25
        // + surcharge 1.50 + rounding 0.25 = 40.00. The freight of 45 is not part of that sum.
        // TheReturnLessensTheNetAmountItsWordsAndTheRunningTotal depends on these values.
        TestBill(st())
            .id(kSpId)
            .sttsId(QStringLiteral("1"))
            .docId(d.docId)
            .pref(QStringLiteral("RB/"))
            .no(482)
            .date(QDate(2026, 12, 3))
            .act1Id(d.act1Id)
            .cntId(d.cntId)
            .dueDays(QStringLiteral("15"))
            .set(QStringLiteral("Grp1Id"), d.grp1Id)
            .set(QStringLiteral("SManId"), kCustomerAct)
            .set(QStringLiteral("DcNo"), QStringLiteral("DC-31"))
            .set(QStringLiteral("DcDate"), QDate(2026, 12, 1))
            .set(QStringLiteral("PONo"), QStringLiteral("PO-9"))
            .set(QStringLiteral("PODate"), QDate(2026, 11, 28))
            .set(QStringLiteral("DispThrough"), QStringLiteral("Sai Transport"))
            .set(QStringLiteral("Destination"), QStringLiteral("Wai"))
            .set(QStringLiteral("DiscVal"), d.discVal)
            .set(QStringLiteral("STaxVal"), 12.5)
            .set(QStringLiteral("AddOthVal"), 30)
            .set(QStringLiteral("LessOthVal"), 4.25)
            .set(QStringLiteral("TOTVal"), 0)
            .set(QStringLiteral("SurVal"), 1.5)
            .set(QStringLiteral("RoundUp"), 0.25)
            .set(QStringLiteral("FreightType"), QStringLiteral("1"))
            .set(QStringLiteral("FreightVal"), 45)
            .set(QStringLiteral("STaxType"), QString::fromLatin1(d.taxType))
            .set(QStringLiteral("STaxRate"), 12.5)
            .set(QStringLiteral("DocRmk"), QString::fromLatin1(d.remark))
            .set(QStringLiteral("LinkId"), d.returnLines < 0 ? 0 : kReturnId)
            .insert();
        // The return is a bill of kind 11 for the same accounts, found through the LinkId written
        // above. Line ids are the bill id times 1000 plus the line number, so 751001 and 701001
        // stay apart for up to 999 lines a bill.
        if (d.returnLines >= 0) {
            TestBill(st())
                .id(kReturnId)
                .sttsId(QStringLiteral("1"))
                .docId(11)
                .pref(QStringLiteral("SR/"))
                .no(17)
                .date(QDate(2026, 12, 3))
                .act1Id(d.act1Id)
                .cntId(d.cntId)
                .set(QStringLiteral("AddOthVal"), 2)
                .insert();
            // Every second line the long name, the others in a unit without a short name.
            for (int i = 1; i <= d.returnLines; ++i)
                TestBillLine(st())
                    .id(kReturnId * 1000 + i)
                    .spId(kReturnId)
                    .srNo(i)
                    .prdId(i % 2 ? kReturnPrd : kLongPrd)
                    .unitId(96)
                    .qty(i + 1)
                    .rate(10)
                    .disc1Val(0)
                    .insert();
        }
        for (int i = 1; i <= d.lines; ++i)
            TestBillLine(st())
                .id(kSpId * 1000 + i)
                .spId(kSpId)
                .srNo(i)
                .prdId(i == d.longAt ? kLongPrd : kShortPrd)
                .unitId(95)
                .qty(i + 0.5)
                .qty1(i % 2)
                .qty2(i * 0.25)
                .rate(20 + i)
                .mrp(25 + i)
                .disc1Rate(i % 3 ? 5.0 : 0.0)
                .disc1Val(i % 3 ? (i + 0.5) * (20 + i) * 0.05 : 0.0)
                .set(QStringLiteral("ExumRate"), i % 4 ? 0.0 : 5.0)
                .insert();
    }

    // Prints the document through the layout table; the bytes of the print file.
    QByteArray print(const QString& module, const Doc& d, int code = 0)
    {
        // Margins and bill are stored first, as the layout reads both from the database when it
        // runs.
        setMargins(d.docId, d.top, d.bottom);
        addDocument(d);
        // The folder standing in for the devices is emptied, so device() cannot return what an
        // earlier print sent. Ports and messages are cleared for the same reason, and a test may
        // therefore check them right after each print.
        QDir(devices.path()).removeRecursively();
        QDir().mkpath(devices.path());
        ports.clear();
        rec.clear();
        printReq.docId = d.docId;
        printReq.spId = kSpId;
        // EXPECT and not ASSERT, because GoogleTest's fatal checks return without a value and this
        // method has to return the bytes.
        EXPECT_TRUE(TextLayouts::Run(st(), printReq, module, code));
        return bytesOf(path(module));
    }

    QString path(const QString& module) const { return QDir(printFolder.path()).filePath(fileOf(module)); }
    // The bytes that reached the first printer port, to be compared with the print file.
    QByteArray device() const { return bytesOf(QDir(devices.path()).filePath(QStringLiteral("LPT1"))); }

    static QByteArray bytesOf(const QString& file)
    {
        QFile f(file);
        // A missing file gives "no file" instead of empty bytes, so a test that expects an empty
        // print file fails when none was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    }

    // Compares with the golden file; KV_WRITE_GOLDEN=<folder> writes it there for review.
    void expectGolden(const QByteArray& written, const char* name)
    {
        const QString file = QStringLiteral("TextBill") + QString::fromLatin1(name) + QStringLiteral(".txt");
        if (const QString out = qEnvironmentVariable("KV_WRITE_GOLDEN"); !out.isEmpty()) {
            QFile g(QDir(out).filePath(file));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(written);
        }
        // Latin-1 gives one character for each byte, so control bytes and line ends take part in
        // the comparison unchanged.
        EXPECT_EQ(QString::fromLatin1(written), golden(QStringLiteral("printing/") + file));
    }
};

struct GoldenCase {
    const char* name;
    const char* module;
    Doc doc;
    int pageLines;  // every page this long (0: not checked)
    int code = 0;   // the print-format code the dialog hands over
};

TEST_P(RetailBillTest, EachLayoutAndKindPrintsItsGoldenFile)
{
    // Many long names are placed where a page ends. In Print8X6CreditPages the body is 36 - 3 - 19
    // = 14 lines and the long name is item 14, so the break falls inside a wrapped name. In
    // Print8X6Quotation the body is 36 - 15 = 21 lines and item 21 has it. Changing margins, line
    // counts or the item with the long name moves the break away from the case it covers.
    const std::vector<GoldenCase> cases = {
        // 8x6: body = 36 - margins - 19 (sales, returns), 15 (quotations, GRN), 14 (challans).
        {"Print8X6CashOneLine", "MdlPrint8X6", {7, kCashAct, kCustomerAct, 1, 0, 0, 0}, 36},
        {"Print8X6CreditPages", "MdlPrint8X6", {7, kPartyAct, kPartyAct, 16, 14, 2, 1, 10}, 36},
        {"Print8X6SalesReturnPages", "MdlPrint8X6", {11, kPartyAct, kPartyAct, 20, 3, 0, 1}, 36},
        {"Print8X6Quotation", "MdlPrint8X6", {77, kPartyAct, kPartyAct, 22, 21, 0, 0}, 36},
        {"Print8X6GoodsReceived", "MdlPrint8X6", {9, kPartyAct, kPartyAct, 2, 1, 1, 0}, 36},
        {"Print8X6ChallanPages", "MdlPrint8X6", {10, kPartyAct, kPartyAct, 30, 5, 1, 1}, 36},
        // 8x6 with discount rates: body = 36 - margins - 21 (sales), 18 (challans).
        {"Print8X6DiscCashOneLine", "MdlPrint8X6Disc", {7, kCashAct, kCustomerAct, 1, 0, 0, 0, 0, 0, true}, 36},
        {"Print8X6DiscCreditPages", "MdlPrint8X6Disc", {7, kPartyAct, kPartyAct, 16, 14, 1, 1, 10}, 36},
        {"Print8X6DiscChallanPages", "MdlPrint8X6Disc", {10, kPartyAct, kPartyAct, 22, 3, 0, 0, 25}, 36},
        // 6x6 in 50 columns: body = 36 - margins - 19 (sales, returns), 16 (quotations, GRN), 15 (challans);
        // the party's name prints in full, so these bills name short ones.
        {"Print6X6CashOneLine", "MdlPrint6X6", {7, kCashAct, kCustomerAct, 1, 0, 0, 0}, 36},
        {"Print6X6CreditPages", "MdlPrint6X6", {7, kPartyAct, kCustomerAct, 18, 5, 1, 0, 10}, 36},
        {"Print6X6SalesReturnPages", "MdlPrint6X6", {11, kCustomerAct, kPartyAct, 20, 17, 0, 1}, 36},
        {"Print6X6Quotation", "MdlPrint6X6", {77, kCustomerAct, kCustomerAct, 3, 2, 2, 2}, 36},
        {"Print6X6GoodsReceived", "MdlPrint6X6", {9, kCustomerAct, kCustomerAct, 22, 0, 0, 0}, 36},
        {"Print6X6ChallanPages", "MdlPrint6X6", {10, kCustomerAct, kCustomerAct, 25, 21, 0, 0}, 36},
        // Small bill: body = 36 - margins - 15; a page that breaks is 35 lines long.
        {"Print5X6Cash", "MdlPrint5X6", {7, kCashAct, kCashAct, 2, 2, 0, 0, 0, 2, true}, 0},
        {"Print5X6CardReturn", "MdlPrint5X6", {11, kCardAct, kCardAct, 1, 0, 1, 2, 0, 3}, 0},
        {"Print5X6Pages", "MdlPrint5X6", {7, kPartyAct, kPartyAct, 25, 21, 1, 1, 10, 0, true}, 0},
        {"Print5X6BreakAfterName", "MdlPrint5X6", {7, kCustomerAct, kCustomerAct, 19, 19, 0, 0}, 0},
        // Tax invoices on 8x6: Pelko's with litres (header 12, footer 15), Yarbel's (12 and 13); a
        // return's first page has the 8x6 bill's header.
        {"PelkoTaxInvoice", "MdlPelko8X6", {7, kPartyAct, kPartyAct, 2, 2, 0, 0, 0, 0, true}, 36},
        {"PelkoTaxInvoicePages", "MdlPelko8X6", {7, kPartyAct, kCustomerAct, 16, 5, 1, 1, 10}, 36},
        {"PelkoSalesReturnPages", "MdlPelko8X6", {11, kPartyAct, kPartyAct, 18, 0, 0, 0}, 36},
        {"PelkoChallan", "MdlPelko8X6", {10, kPartyAct, kPartyAct, 3, 2, 0, 0}, 36},
        {"YarbelTaxInvoicePages", "MdlYarbelTrd8X6", {7, kPartyAct, kPartyAct, 16, 3, 0, 1, 0, 0, true}, 36},
        {"YarbelSalesReturnPages", "MdlYarbelTrd8X6", {11, kPartyAct, kPartyAct, 20, 0, 1, 0}, 36},
        // Dunmo's: Yarbel's blocks and an exempt rate below every fourth item.
        {"DunmoTaxInvoicePages", "MdlDunmo8X6", {7, kPartyAct, kCustomerAct, 14, 7, 0, 0, 0, 0, true}, 36},
        {"DunmoSalesReturnPages", "MdlDunmo8X6", {11, kPartyAct, kPartyAct, 12, 2, 1, 1}, 36},
        {"DunmoQuotation", "MdlDunmo8X6", {77, kPartyAct, kPartyAct, 5, 4, 0, 0}, 36},
        // The cloth shop's memo: body = 36 - margins - 23; card memo by the bank group.
        {"Retl5X6Cash", "MdlRetl5X6", {7, kCashAct, kShortCounterCustomer, 2, 0, 0, 0, 0, 9401, true}, 36},
        {"Retl5X6CardPages", "MdlRetl5X6", {7, kCardAct, kShortCounterCustomer, 14, 11, 1, 0, 10, 9402}, 36},
        {"Retl5X6CreditNoLines", "MdlRetl5X6", {7, kPartyAct, 0, 0, 0, 0, 0, 0, 9403}, 36},
        // The counter customer's bill with its counterfoil: body = 36 - margins - 17.
        {"NuvikBill", "MdlRetlNuvik", {7, kCashAct, kCounterCustomer, 3, 2, 0, 0}, 36},
        {"NuvikPagesDiscount", "MdlRetlNuvik", {7, kCashAct, kCounterCustomer, 24, 5, 1, 1, 10}, 36},
        // The customer's 8x6 with discounts: code 33 the standard set, 48 the stationery with printed headings.
        {"FenwySales", "MdlSal8X6Fenwy", {7, kCashAct, kCustomerAct, 2, 2, 0, 0}, 36, 33},
        {"FenwySalesPages", "MdlSal8X6Fenwy", {7, kPartyAct, kPartyAct, 16, 3, 1, 1, 10, 0, true}, 36, 33},
        {"FenwySalesReturnPages", "MdlSal8X6Fenwy", {11, kPartyAct, kCustomerAct, 18, 15, 0, 0}, 36, 33},
        {"FenwyCompactSales", "MdlSal8X6Fenwy", {7, kCashAct, kPartyAct, 3, 2, 0, 0, 0, 0, true}, 0, 48},
        {"FenwyCompactReturnPages", "MdlSal8X6Fenwy", {11, kPartyAct, kPartyAct, 14, 13, 2, 1}, 0, 48},
        // The customer's small bill: body = 36 - margins - 12, with a return 13.
        {"BriselBill", "MdlPrintBrisel", {7, kCashAct, kPartyAct, 3, 2, 2, 1, 10}, 36},
        {"BriselSalesReturnPages", "MdlPrintBrisel", {11, kCustomerAct, kCustomerAct, 24, 24, 0, 0}, 36},
        {"BriselReturnBill", "MdlBriselSNR", {7, kCashAct, kCustomerAct, 2, 0, 1, 1, 10, 0, false, "1", "", 3}, 36},
        // The sold lines leave two body lines: the return starts the next page.
        {"BriselReturnPages", "MdlBriselSNR", {7, kCashAct, kCustomerAct, 19, 17, 0, 0, 0, 0, false, "1", "", 4}, 36},
        // The customer's 6x6 form: body = 30 - margins.
        {"TeskBillDiscount",
         "MdlTeskPrint",
         {7, kCashAct, kCustomerAct, 3, 2, 2, 1, 10, 0, false, "1", "Deliver at the back door\r\nAfter 5 pm"},
         36},
        {"TeskPages",
         "MdlTeskPrint",
         {7, kPartyAct, kPartyAct, 32, 29, 0, 0, 0, 0, false, "1",
          "Paid by cheque number 004512 drawn on the Satara District Central Co-operative Bank"},
         36},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = print(QString::fromLatin1(c.module), c.doc, c.code);
        // A layout that shows any message fails here, even if its file matches.
        EXPECT_EQ(rec.texts(), QStringList());
        expectGolden(written, c.name);
        // The list must hold the port once: the finished file is sent a single time, however many
        // pages it has.
        EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});
        EXPECT_EQ(device(), written);
        // Skipped for the small bill and the compact stationery, whose files are not made of
        // 36-line pages; their golden files are the sole check on length.
        if (c.pageLines) {
            EXPECT_EQ(written.count("\r\n") % c.pageLines, 0) << "whole pages";
        }
    }
}

TEST_P(RetailBillTest, AChallanOfTheSecondKindPrintsAsTheFirst)
{
    Doc d{10, kPartyAct, kPartyAct, 3, 2, 0, 0};
    for (const char* module : {"MdlPrint8X6", "MdlPrint8X6Disc", "MdlPrint6X6"}) {
        SCOPED_TRACE(module);
        const QByteArray first = print(QString::fromLatin1(module), d);
        // Only the kind changes between the two prints. print() stores the same margins under kind
        // 171, so any difference in the bytes comes from the layout's treatment of the kind.
        d.docId = 171;
        EXPECT_EQ(print(QString::fromLatin1(module), d), first);
        // Set back because the document is shared by all modules of the loop, and the next one
        // must start with the first kind again.
        d.docId = 10;
    }
}

TEST_P(RetailBillTest, TheCustomersDiscountBillPrintsChallansAsTheDiscountBill)
{
    const Doc d{10, kPartyAct, kPartyAct, 20, 4, 1, 0, 25};
    // Both modules write BillDisc8X6.txt, so the bytes are kept in memory before the following
    // prints replace the file.
    const QByteArray challan = print(QStringLiteral("MdlPrint8X6Disc"), d);
    for (int code : {33, 48}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(print(QStringLiteral("MdlSal8X6Fenwy"), d, code), challan);
    }
}

TEST_P(RetailBillTest, ATaxTypeWithoutALabelPrintsNoneAndNothingOfTheBillBefore)
{
    for (const char* module : {"MdlPelko8X6", "MdlYarbelTrd8X6", "MdlDunmo8X6"}) {
        SCOPED_TRACE(module);
        Doc d{7, kPartyAct, kPartyAct, 2, 0, 0, 0};
        // This print is needed for the check that follows: it shows that type "1" gives a label,
        // and it leaves a bill behind whose label could wrongly turn up on the next one.
        EXPECT_TRUE(print(QString::fromLatin1(module), d).contains("VAT 12.5 %"));
        d.taxType = "5";
        const QByteArray written = print(QString::fromLatin1(module), d);
        // The second bill differs in its tax type alone, so a "VAT" here could come from nowhere
        // but a label kept from the print before.
        EXPECT_FALSE(written.contains("VAT"));
        // The tax amount and the added amount stand under an empty label.
        EXPECT_TRUE(written.contains(QByteArray(" ") + QByteArray(14, ' ') + "       12.50") ||
                    written.contains(QByteArray(" ") + QByteArray(11, ' ') + ":           12.50"));
    }
}

TEST_P(RetailBillTest, TheLastItemsNameNeverRunsPastThePage)
{
    // The page fills on the first line of the last item while its name goes
    // on: the page breaks before the rest of the name, so no page is longer
    // than 36 lines.
    struct Case {
        // The piece looked for is 10 characters from this position of the long name: "Airtight L"
        // at 60 and "rtight Lid" at 62. It must lie within one printed line, since a wrap inside
        // it would hide it from the search, so the value depends on the layout's name width.
        const char* module;
        Doc doc;
        int from = 60;  // where a piece of the name's rest starts
    };
    // Each document has as many items as its page has body lines, with the long name last. For the
    // 8x6 sales bill that is 36 - 19 = 17, for the challan 36 - 14 = 22, for Pelko's invoice 36 -
    // 12 - 15 = 9. A change to a layout's header or footer needs a new count here.
    const Case cases[] = {
        {"MdlPrint8X6", {7, kPartyAct, kPartyAct, 17, 17, 0, 0}},
        {"MdlPrint8X6", {10, kPartyAct, kPartyAct, 22, 22, 0, 0}},
        {"MdlPrint8X6Disc", {7, kPartyAct, kPartyAct, 15, 15, 0, 0}},
        {"MdlPrint6X6", {7, kPartyAct, kPartyAct, 17, 17, 0, 0}},
        {"MdlPrint6X6", {77, kPartyAct, kPartyAct, 20, 20, 0, 0}},
        {"MdlRetlNuvik", {7, kCashAct, kCounterCustomer, 19, 19, 0, 0}},
        {"MdlPelko8X6", {7, kPartyAct, kPartyAct, 9, 9, 0, 0}},
        {"MdlYarbelTrd8X6", {7, kPartyAct, kPartyAct, 11, 11, 0, 0}},
        {"MdlDunmo8X6", {7, kPartyAct, kPartyAct, 11, 11, 0, 0}},
        {"MdlRetl5X6", {7, kCashAct, kCounterCustomer, 13, 13, 0, 0}},
        {"MdlPrintBrisel", {7, kCashAct, kCustomerAct, 24, 24, 0, 0}, 62},
        {"MdlBriselSNR", {7, kCashAct, kCustomerAct, 23, 23, 0, 0}, 62},
        {"MdlTeskPrint", {7, kCashAct, kCustomerAct, 30, 30, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const QByteArray written = print(QString::fromLatin1(c.module), c.doc);
        const QList<QByteArray> lines = written.split('\n');
        // Splitting at line feeds gives one piece more than there are line feeds, hence the minus
        // one.
        EXPECT_EQ((lines.size() - 1) % 36, 0);
        // One carried-forward line means one page break, so the bill has two pages.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.contains("C/F"); }), 1);
        // The rest of the name follows the brought-forward line.
        const qsizetype bf = written.indexOf("B/F");
        // Fatal when there is no brought-forward line: with the -1 of a failed search, the
        // comparison below would accept the name anywhere.
        ASSERT_GT(bf, 0);
        EXPECT_GT(written.indexOf(kLongName.mid(c.from, 10).toLatin1()), bf);
    }
}

TEST_P(RetailBillTest, WithoutMarginsOrWithoutTheBillNothingIsWritten)
{
    for (const char* module :
         {"MdlPrint8X6", "MdlPrint8X6Disc", "MdlPrint6X6", "MdlPrint5X6", "MdlRetlNuvik", "MdlPelko8X6",
          "MdlYarbelTrd8X6", "MdlDunmo8X6", "MdlRetl5X6", "MdlPrintBrisel", "MdlBriselSNR", "MdlTeskPrint"}) {
        SCOPED_TRACE(module);
        addDocument({});
        // Removes the margins of all kinds while the bill exists, so the message can have no other
        // cause than the missing margins.
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        printReq.docId = 7;
        printReq.spId = kSpId;
        rec.clear();
        // Run returns true although the layout refuses to print. The result therefore does not
        // tell whether anything was printed; the message and the missing file do.
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, QString::fromLatin1(module)));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Printing format margin is not defined."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        // Holds for modules that share a file name too, because none of the runs in this loop may
        // write.
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(module))));

        // The second half turns the case round: margins are there, even if zero, but the id kSpId
        // + 1 belongs to no bill. Margins of 0 count as defined.
        setMargins(7, 0, 0);
        printReq.spId = kSpId + 1;
        rec.clear();
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, QString::fromLatin1(module)));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Bill not found."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(module))));
        // Covers both refusals, since the list is not cleared between them.
        EXPECT_TRUE(ports.isEmpty());
    }
}

TEST_P(RetailBillTest, AKindTheLayoutDoesNotPrintSendsAnEmptyFile)
{
    for (const char* module : {"MdlPrint8X6", "MdlPrint8X6Disc", "MdlPrint6X6", "MdlPelko8X6", "MdlYarbelTrd8X6"}) {
        SCOPED_TRACE(module);
        Doc d;
        // Kind 12 is not printed by these layouts, yet it is no error: the print file is created
        // empty, sent to the port like any other, and no message appears.
        d.docId = 12;
        EXPECT_EQ(print(QString::fromLatin1(module), d), QByteArray());
        EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});
        EXPECT_EQ(device(), QByteArray());
        EXPECT_TRUE(rec.boxes.empty());
    }
}

TEST_P(RetailBillTest, AFailedReadEndsThePrintBeforeItIsSent)
{
    Doc d;
    // The margins must be in place, or the print would stop at the margin message and never reach
    // the failing read.
    setMargins(7, 0, 0);
    addDocument(d);
    // Dropped after the bill is stored, because addDocument() itself writes to this table. The
    // bill's own row can still be read, and the failure comes with its lines.
    yr().execRaw(QStringLiteral("DROP TABLE SPDet"));
    printReq.docId = 7;
    printReq.spId = kSpId;
    // The layout reports the failed read in an error box and does not throw, and the unfinished
    // print is not sent to the port.
    ASSERT_TRUE(TextLayouts::Run(st(), printReq, QStringLiteral("MdlPrint8X6")));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Error"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_TRUE(ports.isEmpty());
}

TEST_P(RetailBillTest, TheSalesDialogCodesPrintTheirLayouts)
{
    struct Case {
        const BillPrint::CodeTable& table;
        const char* code;
        int docId;
        const char* module;
    };
    // The code goes through the sales table for kind 7 and the sales bill table for kind 10. Code
    // 14, for instance, leads to MdlPrint8X6 in both.
    const Case cases[] = {
        {BillPrint::SalesCodes(), "14", 7, "MdlPrint8X6"},
        {BillPrint::SalesBillCodes(), "14", 10, "MdlPrint8X6"},
        {BillPrint::SalesCodes(), "16", 7, "MdlPrint8X6Disc"},
        {BillPrint::SalesBillCodes(), "16", 10, "MdlPrint8X6Disc"},
        {BillPrint::SalesCodes(), "5", 7, "MdlPrint6X6"},
        {BillPrint::SalesBillCodes(), "5", 10, "MdlPrint6X6"},
        {BillPrint::SalesCodes(), "7", 7, "MdlPrint5X6"},
        {BillPrint::SalesCodes(), "17", 7, "MdlRetlNuvik"},
        {BillPrint::SalesCodes(), "20", 7, "MdlPelko8X6"},
        {BillPrint::SalesCodes(), "25", 7, "MdlYarbelTrd8X6"},
        {BillPrint::SalesCodes(), "19", 7, "MdlDunmo8X6"},
        {BillPrint::SalesCodes(), "10", 7, "MdlRetl5X6"},
        {BillPrint::SalesBillCodes(), "33", 10, "MdlSal8X6Fenwy"},
        {BillPrint::SalesCodes(), "18", 7, "MdlPrintBrisel"},
        {BillPrint::SalesCodes(), "21", 7, "MdlBriselSNR"},
        {BillPrint::SalesCodes(), "6", 7, "MdlTeskPrint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.code);
        Doc d;
        d.docId = c.docId;
        // Margins are stored per kind, so they have to be set for the kind of this case before the
        // print.
        setMargins(c.docId, 0, 0);
        addDocument(d);
        // Modules sharing a file name follow each other in the table. Without the removal, the
        // file of an earlier case would satisfy the check below even if this code printed nothing.
        QFile::remove(path(QString::fromLatin1(c.module)));
        rec.clear();
        printReq.docId = c.docId;
        printReq.spId = kSpId;
        BillPrint::RunTextCode(st(), printReq, c.table, QString::fromLatin1(c.code));
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(QFile::exists(path(QString::fromLatin1(c.module))));
    }
}

TEST_P(RetailBillTest, TheCustomersFormsPrintEveryKindAlike)
{
    for (const char* module : {"MdlPrintBrisel", "MdlBriselSNR", "MdlTeskPrint"}) {
        SCOPED_TRACE(module);
        Doc d{7, kCashAct, kCustomerAct, 3, 2, 1, 0, 10};
        // The linked return gives MdlBriselSNR its return block to print, so that part is compared
        // between the kinds as well.
        d.returnLines = 1;
        const QByteArray sale = print(QString::fromLatin1(module), d);
        for (int kind : {11, 12, 77}) {
            // Sales return, kind 12 and quotation must give the same bytes as the sale. print()
            // also stores margins for each kind, without which the layout would refuse.
            d.docId = kind;
            EXPECT_EQ(print(QString::fromLatin1(module), d), sale) << kind;
        }
    }
}

TEST_P(RetailBillTest, TheReturnLessensTheNetAmountItsWordsAndTheRunningTotal)
{
    // Sold 1.5 at 21.00 less 1.58 with 40.00 of charges; returned 2 and 3 at
    // 10.00 with 2.00 of the return's own charges.
    Doc d{7, kCashAct, kCustomerAct, 1, 0, 0, 0};
    // Worked through: 1.5 x 21.00 = 31.50, less 5 percent leaves 29.93, and 40.00 of charges make
    // 69.93. The return is 2 x 10.00 + 3 x 10.00 + 2.00 = 52.00, so 17.93 remains, in figures and
    // in words.
    d.returnLines = 2;
    const QString written = QString::fromLatin1(print(QStringLiteral("MdlBriselSNR"), d));
    const QString words = QStringLiteral("Rupees Seventeen And Paise Ninety- Three");
    // The words fill a field of 45 characters followed by 15 blanks. They are 40 characters long,
    // so 20 blanks follow before the amount column.
    EXPECT_TRUE(written.contains(QStringLiteral("\x0f          ") + words + QString(45 - words.size() + 15, u' ') +
                                 QStringLiteral("          17.93\r\n")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\x12               --------------------               \r\n"
                                                "                   Sales Return                   \r\n")));
    // The return's line in a unit without a short name shows the product's unit.
    EXPECT_TRUE(written.contains(QStringLiteral("2.00 PKT")));
    // The salesman stands under the totals; without a return there is no block.
    EXPECT_TRUE(written.contains(QStringLiteral("\x0f") + QString(60, u' ') + QStringLiteral("Sunita Deshmukh     ")));
    // The same bill without its return: LinkId becomes 0, the block disappears and the net amount
    // is the full 69.93. This shows that the lower figure above came from the return and nothing
    // else.
    d.returnLines = -1;
    const QString plain = QString::fromLatin1(print(QStringLiteral("MdlBriselSNR"), d));
    EXPECT_FALSE(plain.contains(QStringLiteral("Sales Return")));
    EXPECT_TRUE(plain.contains(QStringLiteral("          69.93\r\n")));
}

INSTANTIATE_BOTH_BACKENDS(RetailBillTest);

}  // namespace retail_bill_test
