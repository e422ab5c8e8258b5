// The 72-line tax invoice: whole print files against golden files (control
// characters and CR LF line ends included), the page model with its page
// breaks, the account summary from the vouchers, the refusals that write
// nothing, and the hand-over of the file to the printer.
#include "printing/layouts/TaxInvPrint.h"
#include "printing/PrintRequest.h"
#include "printing/TaxInvFixture.h"

namespace {

using namespace TaxInvTest;

class TaxInvPrint : public TaxInvFixture {
protected:
    void print(int docId, long long spId)
    {
        printReq.docId = docId;
        printReq.spId = spId;
        mdlPrintTaxInv::Printing(st(), printReq, 13);
    }
};

Bill oneLineBill()
{
    Bill b{1, kWholesale, kParty, -1, {}};
    b.lines = {{1, 10, 2, 25.5, 5, 12.75, kVat, 4, 9.69, QStringLiteral("PCM2291"), QStringLiteral("2027-08-31")}};
    b.discVal = 2.5;
    b.addOthVal = 10;
    b.roundUp = 0.06;
    b.remark = QStringLiteral("Deliver before noon\r\nCall on arrival");
    return b;
}

// 27 lines at VAT 0%: exactly one page with zero margins and no tax summary.
Bill fullPageBill()
{
    Bill b{2, kRetail, kParty, 3, {}};
    for (int i = 1; i <= 27; ++i)
        b.lines.append(vat(1 + i % 4, i, 10 + i, 0));
    return b;
}

// 31 lines over two pages, every tax kind, a party without master row and
// receipts, an amount in words longer than 100 characters.
Bill twoPageBill()
{
    Bill b{3, kWholesale, kNoSuchParty, 42, {}};
    for (int i = 1; i <= 27; ++i)
        b.lines.append(vat(1 + i % 4, 1, 100 + i, i % 2 ? 0 : 12.5));
    b.lines.append({2, 2.5, 0, 40, 0, 0, QStringLiteral("2"), 2, 2, QStringLiteral("CST1"), QStringLiteral("06/27")});
    b.lines.append({3, 1, 0, 77777777.77, 0, 0, QStringLiteral("9"), 10.3, 80, QStringLiteral("SRV"), QString()});
    b.lines.append({4, 4, 1, 50, 0, 0, kVat, 7, 14, QStringLiteral("V7"), QStringLiteral("2028-01-31")});
    b.lines.append({4, 1, 0, 60, 0, 0, kVat, 9, 0, QStringLiteral("V9"), QStringLiteral("2028-01-31")});
    b.discVal = 100;
    b.lessOthVal = 11.11;
    // Texts that fill their fields to the page's last column.
    b.terms = QStringLiteral("Door delivery at the godown, unloaded by buyer");
    b.remark = QStringLiteral("Goods sent in three cases by the morning transport; the buyer counts the cases on "
                              "arrival and reports a shortage or breakage within eight days of the delivery");
    return b;
}

TEST_P(TaxInvPrint, PrintsMatchTheirGoldenFiles)
{
    struct Case {
        const char* golden;
        Bill bill;
        int top, bottom;
        QString company;
    };
    const QString longName = QStringLiteral("Shree Medico Distributors and Surgical Suppliers Pvt Ltd");
    const QList<Case> cases{{"TaxInvOneLine.txt", oneLineBill(), 2, 1, st().gstrCompName},
                            {"TaxInvOnePage.txt", fullPageBill(), 0, 0, st().gstrCompName},
                            {"TaxInvTwoPages.txt", twoPageBill(), 0, 0, longName}};
    vouchers(1000, 250.19, 400, QDate(2026, 5, 2));
    margins(kWholesale, 2, 1);
    margins(kRetail, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        margins(c.bill.docId, c.top, c.bottom);
        st().gstrCompName = c.company;
        insert(c.bill);
        rec.clear();
        print(c.bill.docId, c.bill.spId);
        // KV_WRITE_GOLDEN=<folder> writes the print there for review.
        if (const QString out = qEnvironmentVariable("KV_WRITE_GOLDEN"); !out.isEmpty()) {
            QFile::remove(QDir(out).filePath(QLatin1String(c.golden)));
            QFile::copy(printFile(), QDir(out).filePath(QLatin1String(c.golden)));
        }
        const QString expected = golden(QStringLiteral("printing/") + QLatin1String(c.golden));
        EXPECT_EQ(read(printFile()), expected);
        EXPECT_EQ(read(device()), expected);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Now printing on LPT1")});
        EXPECT_EQ(read(printFile()).count(QStringLiteral("\r\n")) % 72, 0) << "whole pages of 72 lines";
    }
}

TEST_P(TaxInvPrint, EveryPageShowsTheSameBalanceBeforeTheBill)
{
    // Page 1 carries the running totals of its lines; the balance before the
    // bill does not depend on how far the lines have come.
    margins(kWholesale, 0, 0);
    insert(twoPageBill());
    print(kWholesale, 3);
    const QStringList lines = read(printFile()).split(QStringLiteral("\r\n"));
    QStringList previous, totals;
    for (const QString& l : lines) {
        if (l.contains(QStringLiteral("Previous Balance: ")))
            previous.append(l);
        if (l.contains(QStringLiteral("Total No. of Product")))
            totals.append(l);
    }
    ASSERT_EQ(previous.size(), 2);
    EXPECT_EQ(previous[0], previous[1]);
    ASSERT_EQ(totals.size(), 2);
    EXPECT_TRUE(totals[0].contains(QStringLiteral("27.00")));
    EXPECT_TRUE(totals[1].contains(QStringLiteral("31.00")));
}

TEST_P(TaxInvPrint, WithoutMarginsItSaysSoAndPrintsWithNone)
{
    vouchers(1000, 250.19, 400, QDate(2026, 5, 2));
    insert(fullPageBill());
    print(kRetail, 2);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Mesasge"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("You have not define Print format for this document."));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Now printing on LPT1"));
    // The same 27 lines a page as with both margins 0.
    const QString expected = golden(QStringLiteral("printing/TaxInvOnePage.txt"));
    EXPECT_EQ(read(printFile()), expected);
    EXPECT_EQ(read(device()), expected);
}

TEST_P(TaxInvPrint, RefusalsSayWhyAndWriteNothing)
{
    struct Case {
        const char* what;
        bool withHeader;
        bool withLines;
    };
    const Msg::Box deleted{QStringLiteral("Message"), QStringLiteral("Bill is deleted by somebody."),
                           Msg::Icon::Warning};
    const QList<Case> cases{{"no document", false, false}, {"a header without lines", true, false}};
    long long spId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++spId;
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        margins(kWholesale, 0, 0);
        Bill b = oneLineBill();
        b.spId = spId;
        if (!c.withLines)
            b.lines.clear();
        if (c.withHeader)
            insert(b);
        rec.clear();
        print(kWholesale, spId);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, deleted.title);
        EXPECT_EQ(rec.boxes[0].text, deleted.text);
        EXPECT_EQ(rec.boxes[0].icon, deleted.icon);
        EXPECT_FALSE(QFile::exists(printFile()));
        EXPECT_FALSE(QFile::exists(device()));
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_P(TaxInvPrint, MarginsThatLeaveNoRoomBreakThePageAfterEveryLine)
{
    margins(kWholesale, 20, 20);  // 72 - 33 - 52: no line fits
    insert(oneLineBill());
    print(kWholesale, 1);
    QStringList lines = read(printFile()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());
    // Header, then the detail line and four summary lines each followed by a
    // footer and a header, then the final footer; no empty filler lines.
    EXPECT_EQ(lines.size(), 33 + 5 * (1 + 52 + 33) + 52);
    EXPECT_EQ(lines.filter(QStringLiteral("PCM2291")).size(), 1);
    EXPECT_FALSE(lines.contains(QString()));
}

TEST_P(TaxInvPrint, AFailedReadIsShownUnderTheFooterAndThePrintGoesOn)
{
    margins(kWholesale, 0, 0);
    insert(oneLineBill());
    yr().execRaw(QStringLiteral("DROP TABLE File2"));
    print(kWholesale, 1);
    const QStringList texts = rec.texts();
    ASSERT_EQ(texts.size(), 3);  // the balance, the last payment, the port
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(texts[i].startsWith(QStringLiteral("(Printing Footer) "))) << texts[i].toStdString();
        EXPECT_EQ(rec.boxes[i].title, QStringLiteral("Information message"));
    }
    EXPECT_EQ(texts[2], QStringLiteral("Now printing on LPT1"));
    const QString printed = read(printFile());
    EXPECT_TRUE(printed.contains(QStringLiteral("Total Balance:               0.00  Last Payment Date:  ")));
    EXPECT_EQ(read(device()), printed);
}

TEST_P(TaxInvPrint, ThePrinterGetsTheFileThroughTheLayoutTable)
{
    TextLayouts::RegisterAll();
    margins(kWholesale, 0, 0);
    insert(oneLineBill());
    printReq.docId = kWholesale;
    printReq.spId = 1;
    ASSERT_TRUE(TextLayouts::Run(st(), printReq, QStringLiteral("mdlPrintTaxInv"), 13));
    const QString first = read(printFile());
    EXPECT_EQ(read(device()), first);

    // A printer queue gets the file as raw text; a second print is the same file.
    set().execute(QStringLiteral("UPDATE PrintSet SET PrintName = ? WHERE NewId = ?"),
                  {QStringLiteral("Counter Epson"), st().gintNewId});
    MdlMisc::SetPrinterLister([] { return QStringList{QStringLiteral("Counter Epson")}; });
    rec.clear();
    ASSERT_TRUE(TextLayouts::Run(st(), printReq, QStringLiteral("mdlPrintTaxInv"), 13));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Now printing on Counter Epson")});
    EXPECT_EQ(calls, QStringList{QStringLiteral("lp -d|Counter Epson|-o|raw|") + printFile()});
    EXPECT_EQ(read(printFile()), first);
}

INSTANTIATE_BOTH_BACKENDS(TaxInvPrint);

}  // namespace
