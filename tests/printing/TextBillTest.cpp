// Text bill layouts: the print files of each document kind against golden
// files, the page accounting, the refusals and the copy to the printer.
#include "printing/layouts/TextBillEngine.h"
#include "printing/PrintRequest.h"
#include "printing/BillPrint.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "support/PrintCapture.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TextBill::L;

namespace {

// Ids of the three parties a test can bill. The cash account gets no patient record from
// addDocument, and kNoAddressAct gets no TestAccountDetail row from addMasters, so the choice of
// party also decides which header fields have data. Give it an address and the golden files of the
// NoAddress cases no longer match.
constexpr long long kCashAct = 9101;
constexpr long long kCreditAct = 9102;
constexpr long long kNoAddressAct = 9103;
// The two products differ in the length of their names: the short one fits one printed line, the
// long one wraps. addLines puts the long one on a chosen line, which makes that item take more
// than one line of the body.
constexpr long long kShortPrd = 9201;
constexpr long long kLongPrd = 9202;
// All the tests print a document with this one id, and addLines derives the line ids from it: 501
// * 1000 + 1 = 501001 for the first line. Rows of an earlier document must therefore be deleted
// before addDocument and addLines run again in the same test.
constexpr long long kSpId = 501;

// This is the first three entries of longParts in addMasters joined by single blanks, 37 + 1 + 31
// + 1 + 25 = 95 characters. Keep both in step, because some layouts print the full name and others
// the part lists.
const QString kLongName = QStringLiteral("Amoxycillin And Potassium Clavulanate Dispersible Tablets IP 228.5 mg "
                                         "Strip Of Ten Tablets Pack");

// Maps a layout module to the name of the print file it writes in the print folder. A module
// missing from the table gives a null string, so path() then names no print file; add a row here
// before testing a further layout through TextBillTest.
QString fileOf(const QString& module)
{
    static const QHash<QString, QString> files = {
        {QStringLiteral("mdlBill8X6"), QStringLiteral("Bill8X6.txt")},
        {QStringLiteral("mdlBillPrintDb"), QStringLiteral("pur.txt")},
        {QStringLiteral("mdlCntr8X6Ph"), QStringLiteral("Cntr8X6.txt")},
        {QStringLiteral("MdlCalverra"), QStringLiteral("Calverra.txt")},
        {QStringLiteral("mdlOrlint8X6"), QStringLiteral("Orlint.txt")},
        {QStringLiteral("mdSendra8X6"), QStringLiteral("Sendra.txt")},
        {QStringLiteral("mdlRavoltMedCash"), QStringLiteral("RavoltMedCash.txt")},
        {QStringLiteral("mdlRavoltMedDC"), QStringLiteral("RavoltMedDC.txt")},
    };
    return files.value(module);
}

// Shared fixture of the text bill tests. It sets up a company, its accounts and products, sends
// the print file and the port output into temporary folders, and offers the steps of one print in
// the order they are needed: setMargins, addDocument, addLines, print. The subclasses add the
// tables of cases and the tests.
class TextBillTest : public CompanyTest, protected PrintCapture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp ends that function alone and control comes back here. Without
        // this test the rest would go on to use a company that was never opened.
        if (IsSkipped())
            return;
        // A fatal failure in SetUp keeps the test body from running, so no test prints into a
        // folder that could not be created.
        ASSERT_TRUE(printFolder.isValid());
        ASSERT_TRUE(devices.isValid());
        AppState& s = st();
        // These company fields appear in the printed headings and so in the golden files. A test
        // that needs another name or address overwrites the field after SetUp, as the centring
        // test does with gstrCompName.
        s.gstrCompName = QStringLiteral("Sai Medical Agencies");
        s.gstrCompAdd1 = QStringLiteral("14 Station Road");
        s.gstrCompAdd2 = QStringLiteral("Near Bus Stand");
        s.gstrCompCity = QStringLiteral("Nashik");
        s.gstrCompPin = QStringLiteral("422001");
        s.gstrCompPhone = QStringLiteral("0253-2575757");
        s.gstrCompExtra2 = QString();
        s.gstrSSTNo = QStringLiteral("27150000123V");
        s.gstrCSTNo = QStringLiteral("27150000123C");
        s.gstrExRegNo = QStringLiteral("NSK/20B/1234");
        // These tests set the print formats they need; the factory ones go.
        capturePrints(s, set());
        // The masters come before any document, since the bills and their lines refer to these
        // accounts, products and the unit by id. RegisterAll must also have run before print(),
        // because TextLayouts::Run finds a layout by its module name.
        addMasters();
        TextLayouts::RegisterAll();
    }
    // The test framework calls TearDown even when SetUp was skipped or failed early, so
    // releasePrints can run without capturePrints having run before it. The prints are released
    // first, while the company of the base fixture is still there.
    void TearDown() override
    {
        releasePrints();
        CompanyTest::TearDown();
    }

    // Inserts the rows the documents refer to: a cash and a debtor group, three accounts, two
    // products with their five name parts, and one unit. The ids are fixed, so this runs once for
    // each test, from SetUp.
    void addMasters()
    {
        TestAccountGroup(st())
            .id(9001)
            .oldId(st().gintOldId)
            .name(QStringLiteral("Cash In Hand"))
            .type(QStringLiteral("CASH"))
            .insert();
        TestAccountGroup(st())
            .id(9002)
            .oldId(st().gintOldId)
            .name(QStringLiteral("Debtors"))
            .type(QStringLiteral("SDRS"))
            .insert();
        // The first element is written as std::tuple so that the type of the list can be deduced;
        // the other two are then plain braces. Cash goes into group 9001, both debtors into group
        // 9002.
        for (const auto& [id, name, grpId] : {std::tuple{kCashAct, "Cash", 9001},
                                              {kCreditAct, "Shree Ganesh Medical", 9002},
                                              {kNoAddressAct, "Om Chemists", 9002}})
            TestAccount(st()).id(id).oldId(st().gintOldId).name(QString::fromLatin1(name)).grpId(grpId).insert();
        TestAccountDetail(st())
            .actId(kCashAct)
            .add1(QStringLiteral("Counter"))
            .add2(QString())
            .city(QStringLiteral("Nashik"))
            .pin(QString())
            .insert();
        // The third account, kNoAddressAct, is left without such a row on purpose: it shows that a
        // layout prints its heading for a party that has no address.
        TestAccountDetail(st())
            .actId(kCreditAct)
            .add1(QStringLiteral("Shop 3, Main Road"))
            .add2(QStringLiteral("Panchavati"))
            .city(QStringLiteral("Nashik"))
            .pin(QStringLiteral("422003"))
            .insert();

        // The part lists: name, strength, form, maker, pack.
        const QStringList shortParts = {QStringLiteral("Paracetamol"), QStringLiteral("500 mg"),
                                        QStringLiteral("Tablets"), QStringLiteral("Cipla Ltd"),
                                        QStringLiteral("10 Tab")};
        const QStringList longParts = {
            QStringLiteral("Amoxycillin And Potassium Clavulanate"), QStringLiteral("Dispersible Tablets IP 228.5 mg"),
            QStringLiteral("Strip Of Ten Tablets Pack"), QStringLiteral("Glenmark Pharma"), QStringLiteral("Strip")};
        // The part number is one-based and the lists are zero-based, hence part - 1. The ids
        // follow from the part as well: the short product's parts are 9301 to 9305 and the long
        // one's 9311 to 9315.
        for (int part = 1; part <= 5; ++part) {
            TestProductName(st(), part).id(9300 + part).name(shortParts[part - 1]).insert();
            TestProductName(st(), part).id(9310 + part).name(longParts[part - 1]).insert();
        }
        // Links a product to its five name parts by filling PrdId1 to PrdId5 with base + part.
        // With base 9300, PrdId3 becomes 9303, the form "Tablets"; the base must match the ids
        // given to the parts in the loop above.
        auto withParts = [](TestProduct p, int base) {
            for (int part = 1; part <= 5; ++part)
                p.set(QStringLiteral("PrdId%1").arg(part), base + part);
            return p;
        };
        withParts(TestProduct(st()).id(kShortPrd).name(QStringLiteral("Paracetamol 500 mg Tablets")), 9300).insert();
        withParts(TestProduct(st()).id(kLongPrd).name(kLongName), 9310).insert();
        // line() puts each bill line in this unit. The layouts print its short name, which the
        // cash memo test expects to find beside the quantity.
        TestUnit(st()).id(91).name(QStringLiteral("Strip of ten")).shortName(QStringLiteral("STRIP")).insert();
    }

    // Replaces the print margins of one document kind. The delete makes it repeatable, since the
    // new row takes the document kind as its id. A kind for which this was not called has no
    // margins at all, which is a different case from margins of 0: the first TextBillPrint test
    // relies on that.
    void setMargins(int docId, int top, int bottom)
    {
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1 WHERE DocId = ?"), {docId});
        TestPrintMargins(st()).id(docId).docId(docId).name(QStringLiteral("Text")).top(top).bottom(bottom).insert();
    }

    // A document with every header field filled; `terms` is TermsDelevary.
    void addDocument(int docId, long long actId, const QString& terms = QStringLiteral("Door delivery"))
    {
        // The amounts and dates differ from field to field, so a value printed in the wrong place
        // shows up in the golden file. Document number 1207 and the tax of 48.30 are also looked
        // for by name in later tests. The party is stored as both Act1Id and CntId.
        TestBill(st())
            .id(kSpId)
            .sttsId(QStringLiteral("1"))
            .docId(docId)
            .pref(QStringLiteral("SB/"))
            .no(1207)
            .date(QDate(2026, 11, 14))
            .act1Id(actId)
            .cntId(actId)
            .dueDays(QStringLiteral("30"))
            .set(QStringLiteral("DcNo"), QStringLiteral("DN-88"))
            .set(QStringLiteral("DcDate"), QDate(2026, 11, 12))
            .set(QStringLiteral("PONo"), QStringLiteral("PO-417"))
            .set(QStringLiteral("PODate"), QDate(2026, 11, 2))
            .set(QStringLiteral("DispThrough"), QStringLiteral("Patel Roadways"))
            .set(QStringLiteral("DispDocNo"), QStringLiteral("LR-5521"))
            .set(QStringLiteral("DispDocDate"), QDate(2026, 11, 13))
            .set(QStringLiteral("Destination"), QStringLiteral("Malegaon"))
            .set(QStringLiteral("TermsDelevary"), terms)
            .set(QStringLiteral("BillNo"), QStringLiteral("INV-3390"))
            .set(QStringLiteral("BillDate"), QDate(2026, 11, 10))
            .set(QStringLiteral("STaxType"), QStringLiteral("1"))
            .set(QStringLiteral("DiscVal"), 12.5)
            .set(QStringLiteral("STaxVal"), 48.3)
            .set(QStringLiteral("AddOthVal"), 20)
            .set(QStringLiteral("LessOthVal"), 5.75)
            .set(QStringLiteral("RoundUp"), 0.2)
            .set(QStringLiteral("CostId"), 0)
            .set(QStringLiteral("VehNo"), QStringLiteral("Dr. S. K. Joshi"))
            .set(QStringLiteral("TPTName"), QStringLiteral("Ramesh Patil"))
            .insert();
        // A cash sale has no patient record.
        yr().execute(QStringLiteral("DELETE FROM PatInfo WHERE SPId = ?"), {kSpId});
        // The patient row takes the document's id. Many loops clear just SPDet and SP between
        // their cases, so the delete above is what keeps this insert from meeting the row of the
        // case before.
        if (actId != kCashAct)
            TestPatient(st())
                .id(kSpId)
                .spId(kSpId)
                .name(QStringLiteral("Ramesh Patil"))
                .add1(QStringLiteral("12 Gangapur Road"))
                .city(QStringLiteral("Nashik"))
                .doctor(QStringLiteral("Dr. S. K. Joshi"))
                .insert();
    }

    // Lines 1..count; the line `longAt` (0 none) sells the product with the long name.
    void addLines(int count, int longAt = 0)
    {
        for (int i = 1; i <= count; ++i)
            line(kSpId * 1000 + i, kSpId, i, i == longAt ? kLongPrd : kShortPrd)
                .qty(i * 2)
                .qty1(i % 2)
                .rate(10.5 + i)
                .disc1Val(0.5 * i)
                .disc3Val(0.25)
                .taxPerUnit(1.1)
                .batchNo(QStringLiteral("BT%1").arg(4400 + i))
                .taxRate(i % 2 ? 12.5 : 5.0)
                .insert();
    }

    // A line in unit 91 at the MRP of every line, its batch expiring 11/2028.
    TestBillLine line(long long id, long long spId, int srNo, long long prdId)
    {
        // Returns the row unsaved: the caller adds the quantity, rate, tax and batch and must call
        // insert() itself. The return line of the Sendra test is made this way too, with another
        // spId.
        TestBillLine l(st());
        l.id(id).spId(spId).srNo(srNo).prdId(prdId).unitId(91).mrp(18.75).expiry(QStringLiteral("11/2028"));
        return l;
    }

    // Prints document kSpId as the given kind. A true result of Run means that the layout was
    // found and run, not that something was printed: the tests of refused documents pass through
    // here as well and then look at the messages and the files.
    void print(const QString& module, int docId)
    {
        printReq.docId = docId;
        printReq.spId = kSpId;
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, module));
    }

    QString path(const QString& module) const { return QDir(printFolder.path()).filePath(fileOf(module)); }

    // A file that cannot be opened gives the text "no file", which keeps a missing file apart from
    // an empty one. A comparison with QByteArray() therefore proves that the file exists and holds
    // nothing.
    QByteArray bytesOf(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    }
};

// One print of the first family and the golden file it must match. The name is used in the failure
// trace and in the file name, so "PurPurchase" is compared with printing/TextBillPurPurchase.txt;
// renaming a case means renaming its file.
struct GoldenCase {
    const char* name;
    const char* module;
    int docId;
    long long actId;
    int lines;
    // Number of the line that sells the product with the long name, 0 for none.
    int longAt;
    int top;
    int bottom;
    const char* terms;
};

// Adds the table of golden cases to the fixture. The table is a static member, so that a single
// test can walk through it and print each case with a cleared set of documents.
class TextBillGolden : public TextBillTest {
protected:
    static const std::vector<GoldenCase>& cases();
};

// The line counts are chosen around the body sizes noted in the table. With no margins the
// pharmacy layout has 36 - 27 = 9 body lines, which the nine items of Bill8X6CreditFullPage fill
// exactly; with margins 2 and 1 it has 6, so the ten items of Bill8X6PageBreaks must break.
// Changing a count or a margin moves the breaks and needs new golden files.
const std::vector<GoldenCase>& TextBillGolden::cases()
{
    static const std::vector<GoldenCase> c = {
        // Standard pharmacy layout: 36-line pages, body = 36 - margins - 27.
        {"Bill8X6CashOneLine", "mdlBill8X6", 93, kCashAct, 1, 0, 0, 0, "Door delivery"},
        {"Bill8X6CreditFullPage", "mdlBill8X6", 210, kCreditAct, 9, 0, 0, 0, "Door delivery"},
        {"Bill8X6PageBreaks", "mdlBill8X6", 93, kCreditAct, 10, 3, 2, 1, "Door delivery"},
        {"Bill8X6PurchaseReturn", "mdlBill8X6", 12, kCreditAct, 2, 1, 1, 1, "Door delivery"},
        {"Bill8X6Purchase", "mdlBill8X6", 8, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"Bill8X6GoodsReceived", "mdlBill8X6", 9, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        {"Bill8X6Challan", "mdlBill8X6", 10, kNoAddressAct, 2, 0, 0, 0, "Door delivery at the godown"},
        {"Bill8X6SalesReturn", "mdlBill8X6", 11, kCreditAct, 2, 0, 1, 0, "Door delivery"},
        // Standard text layout: one body of at least 25 lines, no pages.
        {"PurSalesOneLine", "mdlBillPrintDb", 93, kCreditAct, 1, 0, 0, 0, "Door delivery"},
        {"PurFullBody", "mdlBillPrintDb", 210, kNoAddressAct, 23, 4, 0, 0, "Door delivery at the godown"},
        {"PurRunsOn", "mdlBillPrintDb", 93, kCashAct, 28, 0, 0, 0, "Door delivery"},
        {"PurSalesInvoice", "mdlBillPrintDb", 7, kCashAct, 2, 0, 0, 0, "Door delivery"},
        {"PurPurchaseReturn", "mdlBillPrintDb", 12, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        {"PurPurchase", "mdlBillPrintDb", 8, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        {"PurGoodsReceived", "mdlBillPrintDb", 9, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"PurChallan", "mdlBillPrintDb", 10, kCreditAct, 2, 1, 0, 0, "Door delivery at the godown"},
        {"PurSalesReturn", "mdlBillPrintDb", 11, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        // Counter-sale layout: the doctor and patient, body = 36 - margins - 22.
        {"Cntr8X6CashOneLine", "mdlCntr8X6Ph", 93, kCashAct, 1, 0, 0, 0, "Door delivery"},
        {"Cntr8X6PageBreaks", "mdlCntr8X6Ph", 93, kCreditAct, 10, 3, 2, 1, "Door delivery"},
        {"Cntr8X6Retail", "mdlCntr8X6Ph", 210, kNoAddressAct, 3, 2, 0, 0, "Door delivery"},
        {"Cntr8X6PurchaseReturn", "mdlCntr8X6Ph", 12, kCreditAct, 2, 1, 1, 1, "Door delivery"},
        {"Cntr8X6Purchase", "mdlCntr8X6Ph", 8, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"Cntr8X6GoodsReceived", "mdlCntr8X6Ph", 9, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        {"Cntr8X6Challan", "mdlCntr8X6Ph", 10, kNoAddressAct, 2, 0, 0, 0, "Door delivery at the godown"},
        {"Cntr8X6SalesReturnPages", "mdlCntr8X6Ph", 11, kCreditAct, 16, 2, 1, 0, "Door delivery"},
        // Calverra layout: part lists and tax rate, body = 36 - margins - 23.
        {"CalverraCashOneLine", "MdlCalverra", 93, kCashAct, 1, 0, 0, 0, "Door delivery"},
        {"CalverraPageBreaks", "MdlCalverra", 93, kCreditAct, 10, 3, 2, 1, "Door delivery"},
        {"CalverraNoAddress", "MdlCalverra", 93, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"CalverraPurchaseReturn", "MdlCalverra", 12, kCreditAct, 2, 1, 1, 1, "Door delivery"},
        {"CalverraPurchase", "MdlCalverra", 8, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"CalverraGoodsReceived", "MdlCalverra", 9, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        {"CalverraChallan", "MdlCalverra", 10, kNoAddressAct, 2, 0, 0, 0, "Door delivery at the godown"},
        {"CalverraSalesReturnPages", "MdlCalverra", 11, kCreditAct, 16, 2, 1, 1, "Door delivery"},
        // Orlint layout: the cash or credit term, body = 36 - margins - 23.
        {"OrlintCashOneLine", "mdlOrlint8X6", 93, kCashAct, 1, 0, 0, 0, "Door delivery"},
        {"OrlintPageBreaks", "mdlOrlint8X6", 210, kCreditAct, 10, 3, 2, 1, "Door delivery"},
        {"OrlintNoAddress", "mdlOrlint8X6", 93, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"OrlintPurchaseReturn", "mdlOrlint8X6", 12, kCreditAct, 2, 1, 1, 1, "Door delivery"},
        {"OrlintPurchase", "mdlOrlint8X6", 8, kNoAddressAct, 2, 0, 0, 0, "Door delivery"},
        {"OrlintGoodsReceived", "mdlOrlint8X6", 9, kCreditAct, 2, 0, 0, 0, "Door delivery"},
        {"OrlintChallan", "mdlOrlint8X6", 10, kNoAddressAct, 2, 0, 0, 0, "Door delivery at the godown"},
        {"OrlintSalesReturnPages", "mdlOrlint8X6", 11, kCreditAct, 16, 2, 0, 1, "Door delivery"},
        // Sendra layout: its own page accounting, a first body of 23 - margins.
        {"SendraCashOneLine", "mdSendra8X6", 93, kCashAct, 1, 0, 0, 0, "Door delivery"},
        {"SendraPageBreaks", "mdSendra8X6", 93, kCreditAct, 24, 3, 2, 2, "Door delivery"},
        {"SendraBreakInFooter", "mdSendra8X6", 93, kNoAddressAct, 14, 0, 0, 0, "Door delivery"},
        {"SendraPurchaseReturn", "mdSendra8X6", 12, kCreditAct, 2, 1, 1, 1, "Door delivery"},
        // Cash memo: 45 columns, no pages; the credit party's bill has a patient.
        {"RavoltMedCashMemo", "mdlRavoltMedCash", 93, kCreditAct, 3, 2, 0, 0, "Door delivery"},
        {"RavoltMedCashNoPatient", "mdlRavoltMedCash", 210, kCashAct, 1, 0, 3, 2, "Door delivery"},
    };
    return c;
}

// Prints each case from an empty set of documents and compares three things: the messages, the
// print file with its golden file, and the port output with the print file. The cases share one
// database and one folder, so the clearing at the top of the loop is what makes them independent
// of their order.
TEST_P(TextBillGolden, EachKindPrintsItsGoldenFileAndSendsItToTheDefaultPort)
{
    for (const GoldenCase& c : cases()) {
        SCOPED_TRACE(c.name);
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        yr().execute(QStringLiteral("DELETE FROM PatInfo"));
        // The device folder is emptied and made again, so LPT1 can hold nothing but the output of
        // this case. It has to exist before the print, because the port is mapped to a file inside
        // it.
        QDir(devices.path()).removeRecursively();
        QDir().mkpath(devices.path());
        // Ports and messages add up over several prints. Without these two lines the second case
        // would already see the port of the first one.
        ports.clear();
        rec.clear();
        const QString module = QString::fromLatin1(c.module);
        // Margins belong to the document kind and not to the document, so each case sets its own;
        // otherwise the ones of an earlier case with the same kind would apply.
        setMargins(c.docId, c.top, c.bottom);
        addDocument(c.docId, c.actId, QString::fromLatin1(c.terms));
        addLines(c.lines, c.longAt);
        print(module, c.docId);
        // The cash memo says where it prints.
        EXPECT_EQ(rec.texts(), module == QLatin1String("mdlRavoltMedCash")
                                   ? QStringList{QStringLiteral("Now printing on LPT1")}
                                   : QStringList());
        // The bytes are read once and used for both comparisons below, so golden file and port
        // output are held against the same print.
        const QByteArray written = bytesOf(path(module));
        const QString name = QStringLiteral("printing/TextBill") + QString::fromLatin1(c.name) + QStringLiteral(".txt");
        // KV_WRITE_GOLDEN=<folder> writes the files there for review.
        if (const QString out = qEnvironmentVariable("KV_WRITE_GOLDEN"); !out.isEmpty()) {
            QFile g(
                QDir(out).filePath(QStringLiteral("TextBill") + QString::fromLatin1(c.name) + QStringLiteral(".txt")));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(written);
        }
        // Latin-1 turns each byte into one character, so printer control characters and CR LF line
        // ends count in the comparison as well.
        EXPECT_EQ(QString::fromLatin1(written), golden(name));
        EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});
        EXPECT_EQ(bytesOf(QDir(devices.path()).filePath(QStringLiteral("LPT1"))), written);
    }
}

// A TEST_P body runs for the parameters of an instantiation, so each fixture class with such tests
// needs its own line like this one.
INSTANTIATE_BOTH_BACKENDS(TextBillGolden);

// Tests that look at single lines, messages or refusals instead of whole golden files. Most of
// them print through printBill and then address the printed lines by index.
class TextBillPrint : public TextBillTest {
protected:
    // A bill of `lines` lines of kind docId, margins 0, printed once.
    void printBill(const QString& module, int docId, int lines, int longAt = 0)
    {
        // The print comes last because it reads the margins, the header and the lines from the
        // database. printBill clears nothing: a test that calls it in a loop has to delete the
        // rows of SPDet and SP first, since the ids are the same each time. The party is the
        // credit account.
        setMargins(docId, 0, 0);
        addDocument(docId, kCreditAct);
        addLines(lines, longAt);
        print(module, docId);
    }
    // Splits a print into its lines. A file that ends in CR LF leaves an empty piece after the
    // last one, which is dropped, so the size is the number of printed lines. The text "no file"
    // has no line end and gives an empty list.
    static QStringList linesOf(const QByteArray& file)
    {
        QStringList l = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
        l.removeLast();  // after the last line end
        return l;
    }
};

TEST_P(TextBillPrint, AKindWithoutMarginsPrintsNothingAndTouchesNoFile)
{
    // The missing call of setMargins is the point here: the kind has no margin row, and the print
    // has to stop before it opens its file.
    addDocument(93, kCreditAct);
    addLines(2);
    print(QStringLiteral("mdlBill8X6"), 93);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Printing format margin is not defined.")});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("mdlBill8X6"))));

    // An earlier print file stays as it was.
    QFile old(path(QStringLiteral("mdlBill8X6")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier print\r\n");
    old.close();
    // The second print starts from an existing file. The text in it must survive, which shows that
    // the margins are checked before the file is opened for writing.
    print(QStringLiteral("mdlBill8X6"), 93);
    EXPECT_EQ(bytesOf(path(QStringLiteral("mdlBill8X6"))), QByteArray("earlier print\r\n"));
    EXPECT_TRUE(ports.isEmpty());
}

// Prints a bill, removes its header row and prints again. The second print must show one warning,
// leave the first file alone and send nothing more.
TEST_P(TextBillPrint, ADeletedBillIsReportedAndTheEarlierFileKept)
{
    for (const QString& module : {QStringLiteral("mdlBill8X6"), QStringLiteral("mdlBillPrintDb")}) {
        SCOPED_TRACE(module.toStdString());
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        rec.clear();
        ports.clear();
        printBill(module, 93, 3);
        const QByteArray first = bytesOf(path(module));
        // Makes sure that a real bill was printed first. Otherwise the comparison further down
        // could hold with the text "no file" on both sides.
        ASSERT_TRUE(first.contains("Paracetamol"));
        // Just the header goes; the lines stay in SPDet. The refusal thus depends on the row in SP
        // and not on whether there are lines to print.
        yr().execute(QStringLiteral("DELETE FROM SP WHERE SPId = ?"), {kSpId});
        print(module, 93);
        // The messages were cleared before the first print, so one box in all also says that the
        // first print showed none.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Bill is deleted by somebody."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Warning);
        EXPECT_EQ(bytesOf(path(module)), first);
        EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});  // the first print only
    }
}

// A kind the layout has no text for: nothing goes to the printer, and the
// user is told which document printed nothing (an empty file was sent and
// announced as printed before).
TEST_P(TextBillPrint, AKindTheLayoutDoesNotPrintSaysSoAndSendsNothing)
{
    struct Case {
        const char* module;
        int docId;
    };
    // Each layout is paired with one document kind it has no text for. Margins are set by
    // printBill, so the refusal for missing margins does not come first and hide this one.
    for (const Case& c : {Case{"mdlBill8X6", 284}, Case{"mdlBillPrintDb", 92}, Case{"mdlCntr8X6Ph", 95},
                          Case{"MdlCalverra", 210}, Case{"mdlOrlint8X6", 97}, Case{"mdSendra8X6", 9}}) {
        const QString module = QString::fromLatin1(c.module);
        SCOPED_TRACE(module.toStdString() + " " + std::to_string(c.docId));
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        QFile old(path(module));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier print\r\n");
        old.close();
        // A port file left by an earlier print would make the check at the end fail, or pass for
        // the wrong reason, so it is removed before each case.
        QFile::remove(QDir(devices.path()).filePath(QStringLiteral("LPT1")));
        printBill(module, c.docId, 2);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(rec.boxes[0].text.startsWith(
            QStringLiteral("Nothing was printed: this print format has no text layout for document ")))
            << rec.boxes[0].text.toStdString();
        // 1207 is the number addDocument gives the document: the user must be able to tell which
        // one was not printed.
        EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("1207"))) << rec.boxes[0].text.toStdString();
        // The file exists but is empty. Unlike the refusals for missing margins or a deleted bill,
        // this one comes after the print file has been opened, so the earlier text is gone.
        EXPECT_EQ(bytesOf(path(module)), QByteArray());
        EXPECT_FALSE(QFileInfo::exists(QDir(devices.path()).filePath(QStringLiteral("LPT1"))));
        rec.clear();
    }
}

TEST_P(TextBillPrint, TheCompanysPrinterGetsTheFile)
{
    set().execute(QStringLiteral("UPDATE PrintSet SET PrintName = ? WHERE NewId = ?"),
                  {QStringLiteral("LPT2"), st().gintNewId});
    printBill(QStringLiteral("mdlBillPrintDb"), 93, 2);
    // Exactly one port, and it is the one from PrintSet: the file goes to the company's printer in
    // place of the default LPT1, not to both.
    EXPECT_EQ(ports, QStringList{QStringLiteral("LPT2")});
    EXPECT_EQ(bytesOf(QDir(devices.path()).filePath(QStringLiteral("LPT2"))),
              bytesOf(path(QStringLiteral("mdlBillPrintDb"))));
}

TEST_P(TextBillPrint, APrinterThatTakesNothingIsAnInvalidPrinterName)
{
    // Every port leads into a folder that is not there.
    const TextPrintFile::DeviceMap fixtureMap = TextPrintFile::setDeviceMap(
        [this](const QString& port) { return QDir(devices.path()).filePath(QStringLiteral("gone/") + port); });
    // Both modules are tried, since one prints in pages and the other in a single body. The
    // failure must give the same single message for each.
    for (const QString& module : {QStringLiteral("mdlBill8X6"), QStringLiteral("mdlBillPrintDb")}) {
        SCOPED_TRACE(module.toStdString());
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        rec.clear();
        printBill(module, 93, 2);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Invalid Printer Name."));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
        // The print file is written and closed all the same.
        EXPECT_TRUE(bytesOf(path(module)).contains("Paracetamol"));
    }
    // setDeviceMap hands back the map it replaces. The one set above holds a pointer to this test
    // object, so the fixture's own map is put back before the object goes away.
    TextPrintFile::setDeviceMap(fixtureMap);
}

TEST_P(TextBillPrint, AFolderThatCannotBeMadeIsANetworkError)
{
    set().execute(QStringLiteral("UPDATE PrintSet SET LocFldr = ? WHERE NewId = ?"),
                  {QDir(printFolder.path()).filePath(QStringLiteral("no/such/folder")), st().gintNewId});
    // Margins and document are complete, so the folder is the one thing that can stop this print.
    // Its parents "no" and "no/such" do not exist either.
    printBill(QStringLiteral("mdlBill8X6"), 93, 2);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Network Error.")});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_TRUE(ports.isEmpty());
}

// The tax kind picks the caption of the tax line. An empty value and the unknown 7 fall back to
// VAT, and the amount is the 48.30 of STaxVal whatever the caption.
TEST_P(TextBillPrint, TheTaxLineIsNamedByTheTaxKind)
{
    struct Case {
        const char* sTaxType;
        const char* caption;
    };
    for (const Case& c : {Case{"1", "  VAT "}, Case{"2", "  LST "}, Case{"3", "  CST "}, Case{"4", "  RST "},
                          Case{"", "  VAT "}, Case{"7", "  VAT "}}) {
        SCOPED_TRACE(c.sTaxType);
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        printBill(QStringLiteral("mdlBill8X6"), 93, 1);
        yr().execute(QStringLiteral("UPDATE SP SET STaxType = ? WHERE SPId = ?"),
                     {QString::fromLatin1(c.sTaxType), kSpId});
        // printBill has already printed once with tax kind 1. The kind is changed after that, so
        // the lines below have to come from this second print.
        print(QStringLiteral("mdlBill8X6"), 93);
        const QStringList lines = linesOf(bytesOf(path(QStringLiteral("mdlBill8X6"))));
        ASSERT_EQ(lines.size(), 36);
        // Index 25 is the fourth line below the nine-line body: 13 heading lines and 9 body lines
        // fill indexes 0 to 21. The caption is padded to 13 columns and the amount stands
        // right-aligned in 17.
        EXPECT_TRUE(lines[25].endsWith(QStringLiteral("\x12") + L(QString::fromLatin1(c.caption), 13) +
                                       TextBill::R(QStringLiteral("48.30"), 17)))
            << lines[25].toStdString();
    }
}

TEST_P(TextBillPrint, TheLastItemsNameRunsPastAFullBodyWithoutABreak)
{
    // Body of 9 lines: the ninth item fills it and its name wraps twice.
    printBill(QStringLiteral("mdlBill8X6"), 93, 9, 9);
    const QStringList lines = linesOf(bytesOf(path(QStringLiteral("mdlBill8X6"))));
    // Nine items and the two continuation lines make 11 body lines. With 13 lines of heading and
    // 14 of footer that gives 38, two more than the form, since nothing is cut and no break is
    // inserted for the name of the last item.
    EXPECT_EQ(lines.size(), 38);
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Page No")));
    // The heading takes indexes 0 to 12 and the body 13 to 23, so this is the last piece of the
    // name and the rule of the footer follows directly below it.
    EXPECT_EQ(lines[23], QStringLiteral("        Ten Tablets Pack                     "));
    EXPECT_EQ(lines[24], QStringLiteral("\x12") + QString(80, QLatin1Char('-')));
}

// Prints 40 items as a sales return and as a purchase. The first must show a page number, the
// totals carried and a second heading; the second must show none of these.
TEST_P(TextBillPrint, OlderKindsBreakOnlyWhenTheyArePageBreakKinds)
{
    // Their bodies hold 36 lines less the margins; a sales return breaks and
    // its next page takes the sales header without a title, a purchase runs on.
    struct Case {
        int docId;
        bool breaks;
    };
    for (const Case& c : {Case{11, true}, Case{8, false}}) {
        SCOPED_TRACE(c.docId);
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        printBill(QStringLiteral("mdlBill8X6"), c.docId, 40);
        const QStringList lines = linesOf(bytesOf(path(QStringLiteral("mdlBill8X6"))));
        // Looks for the whole page-number line of page 1, control characters included. The index
        // is -1 when the line is absent, which is what the purchase must give.
        const qsizetype pageNo =
            lines.indexOf(QStringLiteral("\x0f") + QString(45, QLatin1Char(' ')) + QStringLiteral("Page No ") +
                          TextBill::R(QStringLiteral("1"), 57) + QStringLiteral("\x12"));
        if (!c.breaks) {
            EXPECT_EQ(pageNo, -1);
            EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral(" C/F ")));
            continue;
        }
        ASSERT_GT(pageNo, 0);
        // The first page counts the lines its own header took: 17 of header,
        // 5 of body and 14 of break make the 36 of the form.
        EXPECT_EQ(pageNo, 35);
        // The break takes indexes 22 to 35 and the carried total is its second line, 35 - 12 = 23.
        EXPECT_TRUE(lines[pageNo - 12].contains(QStringLiteral(" C/F ")));
        EXPECT_EQ(lines[pageNo + 1], QString(80, QLatin1Char('-')));
        EXPECT_EQ(lines[pageNo + 2], QStringLiteral("\x0e\x0f  Sai Medical Agencies"));
        EXPECT_TRUE(lines[pageNo + 13].contains(QStringLiteral(" B/F ")));
        // Five items fit on the first page, so the second page goes on with item 6, directly under
        // the total brought forward. An item lost or printed twice at the break would show here.
        EXPECT_TRUE(lines[pageNo + 14].startsWith(QStringLiteral("\x0f 6   ")));
    }
}

// The document, lines and margins are those of the case Bill8X6PageBreaks, so its golden file
// serves again. It matches after a second print only if the page number starts anew and the file
// is overwritten, not extended.
TEST_P(TextBillPrint, ASecondPrintStartsAgainAtPageOne)
{
    setMargins(93, 2, 1);
    addDocument(93, kCreditAct);
    addLines(10, 3);
    print(QStringLiteral("mdlBill8X6"), 93);
    print(QStringLiteral("mdlBill8X6"), 93);
    EXPECT_EQ(QString::fromLatin1(bytesOf(path(QStringLiteral("mdlBill8X6")))),
              golden(QStringLiteral("printing/TextBillBill8X6PageBreaks.txt")));
}

TEST_P(TextBillPrint, AFailedReadOfTheLinesIsShownAndThePrintGoesOn)
{
    setMargins(93, 0, 0);
    addDocument(93, kCreditAct);
    // The header row is still there, so the print gets past the check for a deleted bill and fails
    // when it reads the lines.
    yr().execRaw(QStringLiteral("DROP TABLE SPDet"));
    print(QStringLiteral("mdlBill8X6"), 93);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Print Details "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    const QStringList lines = linesOf(bytesOf(path(QStringLiteral("mdlBill8X6"))));
    // Without items the body is filled with blank lines, so the form keeps its 36 lines and the
    // totals stand where they would for a printed bill, with 0.00.
    EXPECT_EQ(lines.size(), 36);
    EXPECT_TRUE(lines[23].contains(QStringLiteral("Total :     0.00     0.00")));
    EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});
}

TEST_P(TextBillPrint, ATwoHundredLineBillIsWrittenQuickly)
{
    for (const QString& module :
         {QStringLiteral("mdlBill8X6"), QStringLiteral("mdlBillPrintDb"), QStringLiteral("mdlCntr8X6Ph"),
          QStringLiteral("MdlCalverra"), QStringLiteral("mdlOrlint8X6"), QStringLiteral("mdSendra8X6")}) {
        SCOPED_TRACE(module.toStdString());
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        setMargins(93, 0, 0);
        addDocument(93, kCreditAct);
        addLines(200, 7);
        // The timer starts after the rows are inserted, so it measures the print alone.
        QElapsedTimer t;
        t.start();
        print(module, 93);
        // The bench measures the real figure; this only catches a print that
        // grows out of bounds (a query per cell, a quadratic page count) on a
        // busy test machine.
        EXPECT_LT(t.elapsed(), 3000);
        EXPECT_TRUE(rec.boxes.empty());
        EXPECT_EQ(bytesOf(path(module)).count("Paracetamol"), 199);
    }
}

// Runs the codes the dialog passes on and checks that each reaches its layout, judged by the print
// file that appears. Codes 9 and 11 both lead to mdlRavoltMedDC.
TEST_P(TextBillPrint, TheDialogsCodesPrintTheirLayouts)
{
    struct Case {
        const char* code;
        const char* module;
    };
    for (const Case& c :
         {Case{"3", "mdlCntr8X6Ph"}, Case{"7", "MdlCalverra"}, Case{"4", "mdlOrlint8X6"}, Case{"28", "mdSendra8X6"},
          Case{"10", "mdlRavoltMedCash"}, Case{"9", "mdlRavoltMedDC"}, Case{"11", "mdlRavoltMedDC"}}) {
        SCOPED_TRACE(c.code);
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        setMargins(93, 0, 0);
        addDocument(93, kCashAct);
        addLines(2);
        printReq.docId = 93;
        printReq.spId = kSpId;
        rec.clear();
        const QString file = path(QString::fromLatin1(c.module));
        // Two codes write the same file, so a file left by the first would let the second pass
        // without printing.
        QFile::remove(file);
        BillPrint::RunTextCode(st(), printReq, BillPrint::PhrmBillCodes(), QString::fromLatin1(c.code));
        EXPECT_TRUE(bytesOf(file).contains("Paracetamol")) << bytesOf(file).toStdString();
        // The list of messages may be empty, as the layouts differ in whether they announce the
        // port. Any other text counts as a failure.
        for (const QString& text : rec.texts())
            EXPECT_EQ(text, QStringLiteral("Now printing on LPT1"));
    }
}

TEST_P(TextBillPrint, TheDoubleWidthNameIsCentredByItsPrintedWidth)
{
    // Counter bill: 1.2 columns a character on 78; cash memo: 6/5 on 45.
    struct Case {
        const char* module;
        int nameLength;
        int blanks;
    };
    // Each layout is tried with a common length and on both sides of the point where the blanks
    // run out. On the counter bill 64 characters take 76.8 of 78 columns, and half of the 1.2 left
    // gives no whole blank. The cash memo fits whole numbers: 36 * 6 / 5 = 43, and (45 - 43) / 2 =
    // 1.
    for (const Case& c :
         {Case{"mdlCntr8X6Ph", 20, 27}, Case{"mdlCntr8X6Ph", 63, 1}, Case{"mdlCntr8X6Ph", 64, 0},
          Case{"mdlRavoltMedCash", 20, 10}, Case{"mdlRavoltMedCash", 36, 1}, Case{"mdlRavoltMedCash", 37, 0}}) {
        const QString module = QString::fromLatin1(c.module);
        SCOPED_TRACE(module.toStdString() + " " + std::to_string(c.nameLength));
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        st().gstrCompName = QString(c.nameLength, QLatin1Char('M'));
        printBill(module, 93, 1);
        // The blanks stand before the control characters that widen the name, so each of them is
        // one normal column. Placed after those characters they would be widened too and push the
        // name off centre.
        const QString expected = QStringLiteral("\x12") + QString(c.blanks, QLatin1Char(' ')) +
                                 QStringLiteral("\x0e\x0f") + st().gstrCompName + QStringLiteral("\x12");
        EXPECT_TRUE(linesOf(bytesOf(path(module))).contains(expected));
    }
}

TEST_P(TextBillPrint, TheTaxTotalIsNamedByTheTaxKind)
{
    struct Case {
        const char* module;
        const char* sTaxType;
        const char* caption;
    };
    // Calverra tells tax kind 1 from an empty one: the first is "Total VAT", the second plain
    // "VAT". Orlint prints "VAT" for kind 1 as well as for the unknown 9.
    for (const Case& c :
         {Case{"MdlCalverra", "1", "Total VAT "}, Case{"MdlCalverra", "3", "CST "}, Case{"MdlCalverra", "", "VAT "},
          Case{"mdlOrlint8X6", "1", "VAT "}, Case{"mdlOrlint8X6", "2", "LST "}, Case{"mdlOrlint8X6", "4", "RST "},
          Case{"mdlOrlint8X6", "9", "VAT "}}) {
        const QString module = QString::fromLatin1(c.module);
        SCOPED_TRACE(module.toStdString() + " " + c.sTaxType);
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        yr().execute(QStringLiteral("DELETE FROM SP"));
        printBill(module, 93, 1);
        yr().execute(QStringLiteral("UPDATE SP SET STaxType = ? WHERE SPId = ?"),
                     {QString::fromLatin1(c.sTaxType), kSpId});
        print(module, 93);
        const QStringList lines = linesOf(bytesOf(path(module)));
        ASSERT_EQ(lines.size(), 36);
        EXPECT_TRUE(lines[25].startsWith(QStringLiteral("\x12 Discount  : ")));
        // The control character at index 0 takes no column, so index 26 is the 26th printed
        // column. The caption is padded to 10 and followed by the colon, which keeps the colons of
        // the block in line whatever the length of the caption.
        EXPECT_EQ(lines[25].mid(26, 12), L(QString::fromLatin1(c.caption), 10) + QStringLiteral(": "))
            << lines[25].toStdString();
    }
}

TEST_P(TextBillPrint, FittingACompanyFieldLeavesItWhole)
{
    const QString add2 = QStringLiteral("Opposite Old Municipal Corporation Hall");  // 39 characters
    st().gstrCompAdd2 = add2;
    // The bill is printed twice, so a layout that shortened the field in the shared application
    // state would be seen both in the field and in the second print.
    printBill(QStringLiteral("mdlOrlint8X6"), 93, 1);
    print(QStringLiteral("mdlOrlint8X6"), 93);
    EXPECT_EQ(st().gstrCompAdd2, add2);
    // The printed address is cut to 32 of its 39 characters, while the field keeps all of them.
    EXPECT_TRUE(linesOf(bytesOf(path(QStringLiteral("mdlOrlint8X6"))))
                    .contains(QStringLiteral(" Opposite Old Municipal Corporati  Name: Shree Ganesh Medical") +
                              QString(19, QLatin1Char(' '))));
}

TEST_P(TextBillPrint, ACashMemoLineWithoutAProductShowsItsQuantityAndUnitOnly)
{
    setMargins(93, 0, 0);
    addDocument(93, kCreditAct);
    addLines(3, 1);
    yr().execute(QStringLiteral("UPDATE SPDet SET PrdId = 9999, Qty = 1000 WHERE SrNo = 2"));
    print(QStringLiteral("mdlRavoltMedCash"), 93);
    const QStringList lines = linesOf(bytesOf(path(QStringLiteral("mdlRavoltMedCash"))));
    // The name columns stay blank while batch, expiry and amount keep their places. The amount
    // agrees with 1000 * 12.50, less the 0.25 of Disc3Val, plus the 1.10 of tax: 12500.85.
    const qsizetype at = lines.indexOf(QStringLiteral("\x0f  1000STRI") + QString(41, QLatin1Char(' ')) +
                                       QStringLiteral("BT4402    Nov 28 12500.85"));
    ASSERT_GT(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // The long name of the line before continues above it; none follows it.
    EXPECT_EQ(lines[at - 1],
              QString(11, QLatin1Char(' ')) + QStringLiteral(" Pack-Strip") + QString(19, QLatin1Char(' ')));
    EXPECT_TRUE(lines[at + 1].startsWith(QStringLiteral("\x0f  6 STRIP   Paracetamol")));
}

// Prints one bill that mixes a line without a challan, two lines from one challan and one from
// another, and that takes a return into account. The golden file fixes the grouping and the place
// of the returned item.
TEST_P(TextBillPrint, SendraGroupsLinesByChallanAndAddsTheLinkedReturn)
{
    setMargins(93, 0, 0);
    addDocument(93, kCreditAct);
    addLines(4, 2);
    const QString challan = QStringLiteral("UPDATE SPDet SET LnkDocNo = ?, DCDateNew = ? WHERE SPId = ? AND SrNo = ?");
    yr().execute(challan, {QStringLiteral(" "), QVariant(), kSpId, 1});  // billed directly
    yr().execute(challan, {QStringLiteral("7 "), QDate(2026, 11, 3), kSpId, 2});
    yr().execute(challan, {QStringLiteral("7 "), QDate(2026, 11, 3), kSpId, 3});
    yr().execute(challan, {QStringLiteral("9 "), QDate(2026, 11, 9), kSpId, 4});
    // The return taken in the bill: one line of the long product.
    constexpr long long kReturn = 502;
    // LinkId in the bill is the sole connection to the return. Document 502 has no row in SP, just
    // its line in SPDet, so the layout has to find the returned goods by the id of the lines.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {kReturn, kSpId});
    line(kReturn * 1000 + 1, kReturn, 1, kLongPrd)
        .qty(3)
        .qty1(0)
        .rate(12)
        .disc1Val(0)
        .disc3Val(0)
        .taxPerUnit(0.6)
        .batchNo(QStringLiteral("BT4402"))
        .taxRate(5)
        .insert();
    print(QStringLiteral("mdSendra8X6"), 93);
    EXPECT_EQ(QString::fromLatin1(bytesOf(path(QStringLiteral("mdSendra8X6")))),
              golden(QStringLiteral("printing/TextBillSendraChallansAndReturn.txt")));
    if (const QString out = qEnvironmentVariable("KV_WRITE_GOLDEN"); !out.isEmpty()) {
        QFile g(QDir(out).filePath(QStringLiteral("TextBillSendraChallansAndReturn.txt")));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytesOf(path(QStringLiteral("mdSendra8X6"))));
    }
}

TEST_P(TextBillPrint, NullFieldsPrintEmpty)
{
    setMargins(93, 0, 0);
    addDocument(93, kCreditAct);
    addLines(1);
    // The patient row from addDocument still holds the doctor and the patient. Both are expected
    // blank below, so the counter layout takes them from VehNo and TPTName of the bill and not
    // from PatInfo.
    yr().execute(QStringLiteral("UPDATE SP SET VehNo = NULL, TPTName = NULL, DocPref = NULL, DueDays = NULL"));
    yr().execute(QStringLiteral("UPDATE SPDet SET RgEntNo = NULL, RgPgNo = NULL, ExRate = NULL"));
    print(QStringLiteral("mdlCntr8X6Ph"), 93);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const QStringList counter = linesOf(bytesOf(path(QStringLiteral("mdlCntr8X6Ph"))));
    ASSERT_EQ(counter.size(), 36);
    EXPECT_EQ(counter[5], QStringLiteral("\x12  ") + L(QStringLiteral("Dr. Name    : "), 50) + QStringLiteral("  ") +
                              L(QStringLiteral("DocNo: 1207"), 25));
    EXPECT_EQ(counter[6], QStringLiteral("\x12  ") + L(QStringLiteral("Patient Name: "), 50) + QStringLiteral("  ") +
                              L(QStringLiteral("Dated: 14/11/2026"), 25));
    EXPECT_EQ(counter[10].mid(53, 23), QString(23, QLatin1Char(' ')));  // batch and expiry
    // A Null text prints as blanks but a Null tax rate as 0.00, with its columns kept, so the
    // fields to the right of it do not move.
    EXPECT_EQ(counter[10].mid(110, 8), QStringLiteral("  0.00 %"));
    // No credit days: the due date is the bill's own.
    print(QStringLiteral("MdlCalverra"), 93);
    const QStringList calverra = linesOf(bytesOf(path(QStringLiteral("MdlCalverra"))));
    ASSERT_GT(calverra.size(), 3);
    EXPECT_TRUE(calverra[3].endsWith(L(QStringLiteral("Due Dt:14/11/2026"), 17))) << calverra[3].toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_BOTH_BACKENDS(TextBillPrint);

// The second family: Tovrin, Ravolt, Vesmor and Quenlo.
struct SecondCase {
    const char* name;
    const char* module;
    // Passed on to TextLayouts::Run beside the module. Several codes can share one module and
    // choose a variant of it, such as 9 and 11 for mdlRavoltMedDC; where the table has 0 the
    // module has no variants under test.
    int code;
    int docId;
    long long actId;
    int lines;
    int longAt;
    int top;
    int bottom;
    bool challans;  // lines 2 and 3 billed from one challan, 4 from another
};

// Print files of this family, used by outPath. It is separate from fileOf, so a layout added to
// this family needs its row here; mdlRavoltMedDC stands in both tables because both families of
// tests print it.
const QHash<QString, QString>& secondFiles()
{
    static const QHash<QString, QString> files = {
        {QStringLiteral("mdlTovrin8X6"), QStringLiteral("Tovrin8X6.txt")},
        {QStringLiteral("mdlTovrin5X6"), QStringLiteral("Tovrin5X6.txt")},
        {QStringLiteral("mdlRavoltMedGen"), QStringLiteral("RavoltMedGen.txt")},
        {QStringLiteral("mdlVesmorMeical"), QStringLiteral("VesmorMedical.txt")},
        {QStringLiteral("mdlQuenlo"), QStringLiteral("Quenlo.txt")},
        {QStringLiteral("mdlRavoltMedDC"), QStringLiteral("RavoltMedDC.txt")},
    };
    return files;
}

// Extends the fixture with what this family prints beyond the bill itself: an opening balance, the
// party's registration numbers and links to delivery challans. printCase does a whole print from
// clearing to reading the file; messages and ports are left for the caller to clear.
class SecondFamilyTest : public TextBillTest {
protected:
    void SetUp() override
    {
        TextBillTest::SetUp();
        // The skip test is repeated because the return in the base class ends its own SetUp only.
        if (IsSkipped())
            return;
        // The credit party owes from last year; the others owe nothing.
        TestOpeningBalance(st()).id(1).costId(0).sttsId(QStringLiteral("1")).actId(kCreditAct).amount(1520.5).insert();
        mst().execute(QStringLiteral("UPDATE ActDet SET MAdd3 = ?, BSTNo = ?, CSTNo = ?, ExRegNo = ? WHERE ActId = ?"),
                      {QStringLiteral("Opp. Temple"), QStringLiteral("27150099887V"), QStringLiteral("27150099887C"),
                       QStringLiteral("NSK/21B/777"), kCreditAct});
        st().gstrLBTNo = QStringLiteral("LBT-4411");
    }

    QString outPath(const QString& module) const
    {
        return QDir(printFolder.path()).filePath(secondFiles().value(module));
    }

    // Empties the three tables whole, not just the rows of kSpId, so the challans 601 and 602 go
    // too and linkChallans can insert them again for the next case.
    void clearBills()
    {
        for (const char* table : {"SPDet", "SP", "PatInfo"})
            yr().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }

    void linkChallans()
    {
        for (const auto& [id, no, day] : {std::tuple{601, 31, 3}, {602, 44, 9}})
            TestBill(st())
                .id(id)
                .sttsId(QStringLiteral("1"))
                .docId(95)
                .pref(QStringLiteral("DC/"))
                .no(no)
                .date(QDate(2026, 11, day))
                .act1Id(kCreditAct)
                .insert();
        const QString link = QStringLiteral("UPDATE SPDet SET LnkTrnId = ?, LnkDocNo = ? WHERE SPId = ? AND SrNo = ?");
        yr().execute(QStringLiteral("UPDATE SPDet SET LnkTrnId = 0, LnkDocNo = ' ' WHERE SPId = ?"), {kSpId});
        yr().execute(link, {602, QStringLiteral("DC/44 "), kSpId, 2});
        yr().execute(link, {602, QStringLiteral("DC/44 "), kSpId, 3});
        yr().execute(link, {601, QStringLiteral("DC/31 "), kSpId, 4});
    }

    // The links are made after the lines, since they update rows that must exist. The result of
    // Run is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    QByteArray printCase(const SecondCase& c)
    {
        clearBills();
        setMargins(c.docId, c.top, c.bottom);
        addDocument(c.docId, c.actId);
        addLines(c.lines, c.longAt);
        if (c.challans)
            linkChallans();
        printReq.docId = c.docId;
        printReq.spId = kSpId;
        EXPECT_TRUE(TextLayouts::Run(st(), printReq, QString::fromLatin1(c.module), c.code));
        return bytesOf(outPath(QString::fromLatin1(c.module)));
    }

    static QStringList linesOf(const QByteArray& file)
    {
        QStringList l = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }

    static const std::vector<SecondCase>& cases();
};

// The break cases sit close to the body size. With margins 2 and 1 Tovrin has 36 - 3 - 20 = 13
// lines for 16 items, and Ravolt and Vesmor have 11 for 12. Quenlo has 12 for 12, so its break
// depends on the lines an item or a challan takes beyond one.
const std::vector<SecondCase>& SecondFamilyTest::cases()
{
    // Sales kinds break into pages of 36 lines: body = 36 - margins - 20
    // (Tovrin), 22 (Ravolt, Vesmor) or 21 (Quenlo).
    static const std::vector<SecondCase> c = {
        {"Tovrin8X6PageBreaks", "mdlTovrin8X6", 0, 93, kCreditAct, 16, 3, 2, 1, false},
        {"Tovrin8X6CashOneLine", "mdlTovrin8X6", 0, 93, kCashAct, 1, 0, 0, 0, false},
        {"Tovrin8X6Retail", "mdlTovrin8X6", 0, 210, kNoAddressAct, 2, 1, 0, 0, false},
        {"Tovrin8X6PurchaseReturn", "mdlTovrin8X6", 0, 12, kCreditAct, 2, 1, 1, 1, false},
        {"Tovrin8X6Purchase", "mdlTovrin8X6", 0, 8, kNoAddressAct, 2, 0, 0, 0, false},
        {"Tovrin8X6GoodsReceived", "mdlTovrin8X6", 0, 9, kCreditAct, 2, 0, 0, 0, false},
        {"Tovrin8X6Challan", "mdlTovrin8X6", 0, 10, kNoAddressAct, 2, 1, 0, 0, false},
        {"Tovrin8X6SalesReturn", "mdlTovrin8X6", 0, 11, kCreditAct, 2, 0, 1, 0, false},
        {"Tovrin5X6PageBreaks", "mdlTovrin5X6", 0, 93, kCreditAct, 16, 3, 2, 1, false},
        {"Tovrin5X6CashOneLine", "mdlTovrin5X6", 0, 210, kCashAct, 1, 1, 0, 0, false},
        {"Tovrin5X6PurchaseReturn", "mdlTovrin5X6", 0, 12, kNoAddressAct, 2, 0, 0, 0, false},
        {"Tovrin5X6Purchase", "mdlTovrin5X6", 0, 8, kCreditAct, 2, 0, 0, 0, false},
        {"Tovrin5X6GoodsReceived", "mdlTovrin5X6", 0, 9, kNoAddressAct, 2, 0, 0, 0, false},
        {"Tovrin5X6Challan", "mdlTovrin5X6", 0, 10, kCreditAct, 2, 0, 0, 0, false},
        {"Tovrin5X6SalesReturn", "mdlTovrin5X6", 0, 11, kCreditAct, 2, 0, 0, 0, false},
        {"RavoltMedGenPageBreaks", "mdlRavoltMedGen", 8, 93, kCreditAct, 12, 3, 2, 1, true},
        {"RavoltMedGenCashWords", "mdlRavoltMedGen", 16, 93, kCashAct, 2, 1, 0, 0, false},
        {"RavoltMedGenTwoDecimals", "mdlRavoltMedGen", 25, 210, kNoAddressAct, 3, 0, 0, 0, true},
        {"RavoltMedGenPurchaseReturn", "mdlRavoltMedGen", 8, 12, kCreditAct, 2, 1, 1, 1, false},
        {"RavoltMedGenPurchase", "mdlRavoltMedGen", 25, 8, kNoAddressAct, 2, 0, 0, 0, false},
        {"RavoltMedGenGoodsReceived", "mdlRavoltMedGen", 8, 9, kCreditAct, 2, 0, 0, 0, false},
        {"RavoltMedGenChallan", "mdlRavoltMedGen", 8, 10, kNoAddressAct, 2, 1, 0, 0, false},
        {"RavoltMedGenSalesReturn", "mdlRavoltMedGen", 12, 11, kCreditAct, 2, 0, 1, 0, false},
        {"VesmorMedicalPageBreaks", "mdlVesmorMeical", 0, 93, kCreditAct, 12, 3, 2, 1, true},
        {"VesmorMedicalCash", "mdlVesmorMeical", 0, 93, kCashAct, 2, 1, 0, 0, false},
        {"VesmorMedicalNoAddress", "mdlVesmorMeical", 0, 210, kNoAddressAct, 3, 0, 0, 0, true},
        {"VesmorMedicalPurchaseReturn", "mdlVesmorMeical", 0, 12, kCreditAct, 2, 1, 1, 1, false},
        {"VesmorMedicalPurchase", "mdlVesmorMeical", 0, 8, kNoAddressAct, 2, 0, 0, 0, false},
        {"VesmorMedicalGoodsReceived", "mdlVesmorMeical", 0, 9, kCreditAct, 2, 0, 0, 0, false},
        {"VesmorMedicalChallan", "mdlVesmorMeical", 0, 10, kNoAddressAct, 2, 1, 0, 0, false},
        {"VesmorMedicalSalesReturn", "mdlVesmorMeical", 0, 11, kCreditAct, 2, 0, 1, 0, false},
        {"QuenloPageBreaks", "mdlQuenlo", 18, 93, kCreditAct, 12, 3, 2, 1, true},
        {"QuenloCashPackPart", "mdlQuenlo", 24, 93, kCashAct, 2, 1, 0, 0, false},
        {"QuenloNoAddress", "mdlQuenlo", 18, 210, kNoAddressAct, 3, 0, 0, 0, true},
        {"QuenloPurchaseReturn", "mdlQuenlo", 18, 12, kCreditAct, 2, 1, 1, 1, false},
        {"QuenloPurchase", "mdlQuenlo", 24, 8, kNoAddressAct, 2, 0, 0, 0, false},
        {"QuenloGoodsReceived", "mdlQuenlo", 18, 9, kCreditAct, 2, 0, 0, 0, false},
        {"QuenloChallan", "mdlQuenlo", 18, 10, kNoAddressAct, 2, 1, 0, 0, false},
        {"QuenloSalesReturn", "mdlQuenlo", 18, 11, kCreditAct, 2, 0, 1, 0, false},
        {"RavoltMedDCChallan", "mdlRavoltMedDC", 9, 95, kCreditAct, 3, 1, 0, 0, false},
        {"RavoltMedDCChallanPreprinted", "mdlRavoltMedDC", 11, 95, kNoAddressAct, 2, 0, 0, 0, false},
        {"RavoltMedDCCash", "mdlRavoltMedDC", 9, 93, kCashAct, 2, 1, 0, 0, false},
        {"RavoltMedDCPurchaseReturn", "mdlRavoltMedDC", 9, 12, kCreditAct, 2, 0, 0, 0, false},
        {"RavoltMedDCPurchase", "mdlRavoltMedDC", 9, 8, kNoAddressAct, 2, 0, 0, 0, false},
        {"RavoltMedDCGoodsReceived", "mdlRavoltMedDC", 11, 9, kCreditAct, 2, 0, 0, 0, false},
        {"RavoltMedDCSalesReturn", "mdlRavoltMedDC", 11, 11, kCreditAct, 2, 0, 0, 0, false},
    };
    return c;
}

// Prints every case of the table and compares the file with its golden file. No message at all is
// accepted here, unlike in the first family, where the cash memo announces its port.
TEST_P(SecondFamilyTest, EachLayoutAndKindPrintsItsGoldenFile)
{
    for (const SecondCase& c : cases()) {
        SCOPED_TRACE(c.name);
        rec.clear();
        ports.clear();
        const QByteArray written = printCase(c);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        const QString file = QStringLiteral("TextBill") + QString::fromLatin1(c.name) + QStringLiteral(".txt");
        if (const QString out = qEnvironmentVariable("KV_WRITE_GOLDEN"); !out.isEmpty()) {
            QFile g(QDir(out).filePath(file));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(written);
        }
        EXPECT_EQ(QString::fromLatin1(written), golden(QStringLiteral("printing/") + file));
        EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});
    }
}

TEST_P(SecondFamilyTest, RavoltCodesTwelveAndEightPrintAlike)
{
    // printCase does not use the name, so it stays empty. The rest is the case
    // RavoltMedGenPageBreaks, which also brings in the page break and the challans.
    const SecondCase eight{"", "mdlRavoltMedGen", 8, 93, kCreditAct, 12, 3, 2, 1, true};
    SecondCase twelve = eight;
    twelve.code = 12;
    const QByteArray first = printCase(eight);
    // 1520.50 is the opening balance from SetUp on its own: the amount of the bill being printed
    // is not added to it. A positive amount is shown as owed by the party, "Dr".
    EXPECT_TRUE(first.contains(" Total bal: 1520.50 Dr")) << first.toStdString();
    EXPECT_EQ(printCase(twelve), first);
}

TEST_P(SecondFamilyTest, NullFieldsPrintEmptyAndTheCopyIsStillSent)
{
    // Tovrin: the doctor's account, a quantity and a batch left Null.
    for (const char* module : {"mdlTovrin8X6", "mdlTovrin5X6", "mdlRavoltMedGen", "mdlVesmorMeical", "mdlQuenlo"}) {
        SCOPED_TRACE(module);
        rec.clear();
        ports.clear();
        clearBills();
        setMargins(93, 0, 0);
        addDocument(93, kCreditAct);
        addLines(2);
        yr().execute(QStringLiteral("UPDATE SP SET IssTime = NULL, TPTName = NULL, STaxType = NULL"));
        yr().execute(QStringLiteral("UPDATE SPDet SET Qty = NULL, RgEntNo = NULL, Disc3Val = NULL WHERE SrNo = 1"));
        printReq.docId = 93;
        printReq.spId = kSpId;
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, QString::fromLatin1(module), 18));
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        const QStringList lines = linesOf(bytesOf(outPath(QString::fromLatin1(module))));
        // One full form: a Null must neither drop a line nor end the print early.
        EXPECT_EQ(lines.size(), 36);
        EXPECT_EQ(ports, QStringList{QStringLiteral("LPT1")});
    }
}

TEST_P(SecondFamilyTest, SalesPagesAreThirtySixLinesAndFieldsStandUnderTheirCaptions)
{
    // A second reader of the printed pages: page lengths by the page-number
    // lines, and the quantity and amount of each item line under the captions.
    for (const SecondCase& c : cases()) {
        // Keeps the five cases whose names end in PageBreaks: kind 93 with 12 or 16 lines. The
        // others are too short to say anything about a break.
        if (c.docId != 93 || c.lines < 10)
            continue;
        SCOPED_TRACE(c.name);
        const QStringList lines = linesOf(printCase(c));
        qsizetype pageStart = 0;
        int pages = 0;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QStringLiteral("Page No "))) {
                // The page-number line is followed by the bottom margin, which still belongs to
                // the page. With a bottom margin of 1 the first page number has to stand at index
                // 34, since 34 + 1 + 1 = 36, and the next page starts after the margin.
                EXPECT_EQ(i + 1 + c.bottom - pageStart, 36) << "page " << pages + 1;
                pageStart = i + 1 + c.bottom;
                ++pages;
            }
        EXPECT_GE(pages, 1);
        const QString module = QString::fromLatin1(c.module);
        // The check of columns below looks for a caption that starts with "Sr No", so the Tovrin
        // layouts take part in the page lengths alone.
        if (module.startsWith(QLatin1String("mdlTovrin")))
            continue;
        const qsizetype caption = lines.indexOf(QRegularExpression(QStringLiteral("^\x0f Sr No .*")));
        ASSERT_GT(caption, 0);
        // The position just after the word, which has 6 letters. Amounts are right-aligned to it.
        const qsizetype amountEnd = lines[caption].indexOf(QStringLiteral("Amount")) + 6;
        // Item lines are picked by their form: one control character and 132 columns. The carried
        // totals and the caption have the same form and are left out by their text.
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral("\x0f ")) && line.size() == 133 &&
                !line.contains(QStringLiteral("/F")) && !line.contains(QStringLiteral("Amount"))) {
                // An amount with two decimals that ends under the caption has its point three
                // places before the end: in "50.10" two digits follow it. A field shifted by one
                // column fails here.
                EXPECT_TRUE(line.at(amountEnd - 3) == QLatin1Char('.')) << line.toStdString();
            }
    }
}

// Every kind a member prints keeps its pages to 36 lines: a long document
// breaks with its totals carried, and a goods-received note or challan
// continues under its own title, not the invoice's.
TEST_P(SecondFamilyTest, EveryKindBreaksIntoPagesOfThirtySixLines)
{
    // Crosses five layouts with the five kinds other than sales, each with 14 items, one long
    // name, margins of 1 and linked challans, which is more than a page holds.
    for (const char* module : {"mdlTovrin8X6", "mdlTovrin5X6", "mdlRavoltMedGen", "mdlVesmorMeical", "mdlQuenlo"})
        for (const int kind : {8, 9, 10, 11, 12}) {
            SCOPED_TRACE(std::string(module) + " kind " + std::to_string(kind));
            rec.clear();
            const QStringList lines = linesOf(printCase({"", module, 18, kind, kCreditAct, 14, 3, 1, 1, true}));
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
            qsizetype pageStart = 0;
            QStringList carried;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines[i].contains(QStringLiteral("Page No "))) {
                    // The bottom margin is 1 here, so a page ends one line after its page number:
                    // i + 1 lines up to the number and one more.
                    EXPECT_EQ(i + 2 - pageStart, 36) << "page ending at line " << i + 1;
                    pageStart = i + 2;
                }
                // The quantity carried, the first figure after C/F or B/F.
                const auto m = QRegularExpression(QStringLiteral(" [BC]/F +(\\S+)")).match(lines[i]);
                if (m.hasMatch())
                    carried << m.captured(1);
            }
            // pageStart stays 0 when no page number was found, so this fails for a document that
            // did not break. The line after it limits the last page, which has no page number of
            // its own.
            EXPECT_GE(pageStart, 36) << "no page break";
            EXPECT_LE(lines.size() - pageStart, 36);
            // The loop below reads two entries at a time, so an odd count must stop the test here.
            // Each pair is the total at the foot of one page and the one at the head of the next,
            // and the two have to be equal.
            ASSERT_EQ(carried.size() % 2, 0);
            for (qsizetype i = 0; i < carried.size(); i += 2)
                EXPECT_EQ(carried[i + 1], carried[i]);
            // Kinds 11 and 12 have no entry and give a null string, which skips the check of the
            // title.
            const QString title = kind == 9    ? QStringLiteral("GOODS RECEIVED NOTE")
                                  : kind == 10 ? QStringLiteral("DELIVERY CHALLAN")
                                  : kind == 8  ? QStringLiteral("PURCHASE VOUCHER")
                                               : QString();
            if (!title.isEmpty()) {
                const QString joined = lines.join(QLatin1Char('\n'));
                // Page numbers stand on the pages that break and not on the last one, so there is
                // one page more than there are page numbers, and the title must appear once on
                // each page.
                EXPECT_EQ(joined.count(title), joined.count(QStringLiteral("Page No ")) + 1);
                EXPECT_FALSE(joined.contains(QStringLiteral("TAX INVOICE")));
            }
        }
}

// The challan's rate is the line amount over its quantity: a line of free
// goods alone leaves the rate blank and the print goes on.
TEST_P(SecondFamilyTest, TheChallanLeavesTheRateOfAFreeLineBlank)
{
    clearBills();
    // No margins are set for kind 95 here and no message is expected, so this layout prints
    // without them.
    addDocument(95, kCreditAct);
    addLines(2);
    yr().execute(QStringLiteral("UPDATE SPDet SET Qty = 0, Qty1 = 5 WHERE SrNo = 1"));
    printReq.docId = 95;
    printReq.spId = kSpId;
    ASSERT_TRUE(TextLayouts::Run(st(), printReq, QStringLiteral("mdlRavoltMedDC"), 9));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QStringList items;
    for (const QString& line : linesOf(bytesOf(outPath(QStringLiteral("mdlRavoltMedDC")))))
        if (line.contains(QStringLiteral("  |  ")) && !line.contains(QStringLiteral("Sr.")))
            items << line;
    ASSERT_EQ(items.size(), 2);
    // Customer copy: Qty., Fr., M.R.P, Rate and Amount, each after a blank.
    EXPECT_EQ(items[0].mid(94, 29), QStringLiteral("   0   5  18.75          0.60"));
    EXPECT_EQ(items[1].mid(94, 29), QStringLiteral("   4   0  18.75  12.53  50.10"));
}

// The double-width heading of the Ravolt and Vesmor invoices stays within
// 80 columns (68 double-width condensed characters), whatever the name.
TEST_P(SecondFamilyTest, TheInvoiceHeadingFitsTheForm)
{
    struct Case {
        const char* module;
        int nameLength;
        const char* expected;
    };
    const QString b = QStringLiteral(" ");
    // The text in the last field is a label for the expected heading, compared further down; it is
    // not printed. "cut" stands for a name that is too long for the space beside the title.
    for (const Case& c : {Case{"mdlVesmorMeical", 20, "gap 22"}, Case{"mdlRavoltMedGen", 20, "gap 6"},
                          Case{"mdlVesmorMeical", 60, "cut"}, Case{"mdlRavoltMedGen", 60, "cut"}}) {
        SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.nameLength));
        st().gstrCompName = QString(c.nameLength, QLatin1Char('N'));
        const QStringList lines = linesOf(printCase({"", c.module, 8, 93, kCreditAct, 1, 0, 0, 0, false}));
        ASSERT_FALSE(lines.isEmpty());
        const QString title = QStringLiteral("TAX INVOICE (CREDIT MEMO)");
        const QString expected = QString::fromLatin1(c.expected);
        if (expected == QLatin1String("gap 22"))
            EXPECT_EQ(lines[0],
                      QStringLiteral("\x0e\x0f ") + st().gstrCompName + QString(22, QLatin1Char(' ')) + title);
        else if (expected == QLatin1String("gap 6"))
            EXPECT_EQ(lines[0], QStringLiteral("\x0e\x0f ") + st().gstrCompName + QString(6, QLatin1Char(' ')) + title);
        else
            EXPECT_EQ(lines[0], QStringLiteral("\x0e\x0f ") + QString(41, QLatin1Char('N')) + b + title);
        // The two control characters at the start take no space and are subtracted. A name of 20
        // with a gap of 22 gives 1 + 20 + 22 + 25 = 68; with the gap of 6 the heading is 16
        // shorter and ends before the edge.
        EXPECT_EQ(lines[0].size() - 2, 68 - (expected == QLatin1String("gap 6") ? 16 : 0));
    }
}

INSTANTIATE_BOTH_BACKENDS(SecondFamilyTest);

}  // namespace
