// The standard sales bill on paper: the print dialog's own receipt (text
// code 4) and the invoice-cum-challan (text code 26) of a saved bill, each
// against its golden file and read back column by column by a second reader
// whose figures must add up to the bill's.
#include "SalesSaveFixture.h"
#include "printing/PrintRequest.h"
#include "core/LibFun01.h"
#include "printing/BillPrint.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "printing/mdlTextPrint.h"
#include "sales/SalesBillDoc.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace stdbill_print_test {

using namespace SalesBillDoc;

// 45 characters: two lines of the receipt's 30.
const QString kLongName = QStringLiteral("COUGH SYRUP WITH HONEY AND TULSI EXTRACT 100ML");

class StdBillPrintTest : public SalesSaveFixture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(printFolder.isValid());
        ASSERT_TRUE(devices.isValid());
        AppState& s = st();
        s.gstrCompName = QStringLiteral("Sai Traders");
        s.gstrCompAdd1 = QStringLiteral("14 Station Road");
        s.gstrCompAdd2 = QStringLiteral("Near Bus Stand");
        s.gstrCompCity = QStringLiteral("Nashik");
        s.gstrCompPin = QStringLiteral("422001");
        s.gstrCompState = QStringLiteral("Maharashtra");
        s.gstrCompExtra1 = QStringLiteral("India");
        s.gstrCompPhone = QStringLiteral("0253-2575757");
        s.gstrCompExtra2 = QStringLiteral("Fax 2575758");
        s.gstrSSTNo = QStringLiteral("27150000123V");
        s.gstrCSTNo = QStringLiteral("27150000123C");
        set().execute(QStringLiteral("DELETE FROM PrintSet WHERE NewId = ?"), {s.gintNewId});
        TestPrinter(s).name(QStringLiteral("LPT1")).folder(printFolder.path()).insert();
        previousMap =
            TextPrintFile::setDeviceMap([this](const QString& port) { return QDir(devices.path()).filePath(port); });
        TextLayouts::RegisterAll();
        // Rounded up to the rupee, so the bill carries a round-off.
        s.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                          {QStringLiteral("00061"), s.gintNewId});
        mst().execute(QStringLiteral("UPDATE ActDet SET MAdd1 = '12 MG Road', MAdd2 = 'Camp', MCity = 'Pune', MPin = "
                                     "'411001' WHERE ActId = ?"),
                      {rama});
        addProduct(103, QStringLiteral("CSY"), kLongName, QStringLiteral("3004"));
    }
    void TearDown() override
    {
        TextPrintFile::setDeviceMap(previousMap);
        SalesSaveFixture::TearDown();
    }

    static TradeLine product(int sr, long long prdId, double qty, double rate, double discRate = 0)
    {
        TradeLine l;
        l.sr = sr;
        l.productId = prdId;
        l.unitId = 2;
        l.rate = rate;
        EXPECT_TRUE(TakeQty(l, qty, Variant::OneGodown, TaxInFooter));
        if (discRate != 0)
            TakeDiscRate(l, discRate, Variant::OneGodown, TaxInFooter);
        return l;
    }

    // A credit bill of RAMA with the tax in the footer: 3 strips of PCM at
    // 12.50 less 10%, 2 of AMX at 50, 4 bottles of the long-named syrup at
    // 36.40, 20 added as transport; rounded up to the rupee.
    // A footer tax rate and less-other value may be given (each a box the
    // user typed last, in that order).
    long long saveBill(double taxRate = 0, double loVal = 0)
    {
        SalesBillDoc::Bill b;
        b.taxPos = TaxInFooter;
        b.docPref = QStringLiteral("SB");
        b.docNo = QStringLiteral("7");
        b.docDate = QDate(2026, 5, 10);
        b.partyId = rama;
        b.dueDays = QStringLiteral("8");
        b.gdnId = 1;
        b.orderNo = QStringLiteral("PO-41");
        b.orderDate = QDate(2026, 5, 2);
        b.dcNo = QStringLiteral("D12");
        b.dcDate = QDate(2026, 5, 4);
        b.destination = QStringLiteral("Pune");
        b.dispThrough = QStringLiteral("Shree Transport");
        b.freightType = QStringLiteral("Paid");
        b.lines = {product(1, 101, 3, 12.5, 10), product(2, 102, 2, 50), product(3, 103, 4, 36.4)};
        b.footer.aoVal = 20;
        b.totals = CalNet(st(), b.lines, b.footer, TradeFooter::AOVal, b.variant, b.taxPos);
        b.footer = b.totals.fields;
        if (taxRate != 0) {
            b.footer.taxRate = taxRate;
            b.totals = CalNet(st(), b.lines, b.footer, TradeFooter::TaxRate, b.variant, b.taxPos);
            b.footer = b.totals.fields;
        }
        if (loVal != 0) {
            b.footer.loVal = loVal;
            b.totals = CalNet(st(), b.lines, b.footer, TradeFooter::LOVal, b.variant, b.taxPos);
            b.footer = b.totals.fields;
        }
        const Result r = Save(st(), b);
        EXPECT_TRUE(r.saved());
        return r.spId;
    }

    // The company's code for the standard bill, run as the print dialog runs it.
    QByteArray printCode(const QString& code, const QString& file)
    {
        printReq.docId = Kind;
        BillPrint::RunTextCode(st(), printReq, BillPrint::SalesCodes(), code);
        QFile f(QDir(printFolder.path()).filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    }
    QByteArray sent() const
    {
        QFile f(QDir(devices.path()).filePath(QStringLiteral("LPT1")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("nothing sent");
    }

    // The figure printed after a caption on the first line that has it; -1 for none.
    static double figureAfter(const QStringList& lines, const QString& caption)
    {
        for (const QString& l : lines)
            if (const int at = l.indexOf(caption); at >= 0)
                return LibFun01::Val(l.mid(at + caption.size()).trimmed());
        return -1.0;
    }
    // The lines of a print file without the printer's control bytes.
    static QStringList plainLines(const QByteArray& bytes)
    {
        QString text = QString::fromLatin1(bytes);
        text.remove(QRegularExpression(QStringLiteral("[\\x0e\\x0f\\x12]")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static double field(const QString& line, int from, int width) { return LibFun01::Val(line.mid(from, width)); }

    QTemporaryDir printFolder;
    QTemporaryDir devices;
    TextPrintFile::DeviceMap previousMap;
};

TEST_P(StdBillPrintTest, TheReceiptPrintsTheSavedBillAndItsFiguresAddUp)
{
    printReq.spId = saveBill();
    const QByteArray out = printCode(QStringLiteral("4"), QStringLiteral("SalesBill99.txt"));
    EXPECT_EQ(QString::fromLatin1(out), golden(QStringLiteral("sales/TextBillRetlReceipt.txt")));
    EXPECT_EQ(sent(), out);

    // Second reader: the item rows by their columns (serial 3, name 30 after
    // a blank, quantity, rate, MRP and amount 10 each), the closing totals by
    // their captions.
    const QStringList lines = plainLines(out);
    ASSERT_GE(lines.size(), 12);
    double qty = 0, amount = 0;
    int items = 0;
    QStringList names;
    for (int i = 10; i < lines.size() && !lines[i].startsWith(QLatin1Char('-')); ++i) {
        const QString& l = lines[i];
        if (l.left(4).trimmed().isEmpty()) {
            names.last() += l.mid(4, 30).trimmed();  // the rest of a long name
            continue;
        }
        ++items;
        EXPECT_EQ(l.left(3).trimmed().toInt(), items);
        names << l.mid(4, 30).trimmed();
        qty += field(l, 34, 10);
        EXPECT_TRUE(l.mid(54, 10).trimmed().isEmpty()) << "the MRP stays blank";
        amount += field(l, 64, 10);
    }
    EXPECT_EQ(items, 3);
    EXPECT_EQ(names, (QStringList{QStringLiteral("PARACETAMOL 500"), QStringLiteral("AMOXYCILLIN 250"), kLongName}));
    // 33.75 + 100 + 145.60 = 279.35; + 20 transport = 299.35, rounded up to 300.
    EXPECT_DOUBLE_EQ(qty, 9);
    EXPECT_NEAR(amount, 279.35, 1e-9);
    const QRegularExpression totals(QStringLiteral("ITEMS: (\\d+)   Total Qty: ([\\d.]+)   Total Amt: ([\\d.]+)$"));
    const QRegularExpression received(QStringLiteral("Amount Received: ([\\d.]+)$"));
    QRegularExpressionMatch t, r;
    for (const QString& l : lines) {
        if (const auto m = totals.match(l); m.hasMatch())
            t = m;
        if (const auto m = received.match(l); m.hasMatch())
            r = m;
    }
    ASSERT_TRUE(t.hasMatch());
    ASSERT_TRUE(r.hasMatch());
    EXPECT_EQ(t.captured(1).toInt(), items);
    EXPECT_DOUBLE_EQ(t.captured(2).toDouble(), qty);
    const double net = yr().value(QStringLiteral("SELECT DocAmt FROM File1, SP WHERE File1.File1Id = SP.File1Id AND "
                                                 "SP.SPId = ?"),
                                  {printReq.spId})
                           .toDouble();
    EXPECT_DOUBLE_EQ(net, 300);
    EXPECT_DOUBLE_EQ(t.captured(3).toDouble(), net);
    EXPECT_DOUBLE_EQ(r.captured(1).toDouble(), net);
}

TEST_P(StdBillPrintTest, TheInvoiceCumChallanPrintsOnePageWhoseFiguresAddUpToTheNet)
{
    printReq.spId = saveBill();
    const QByteArray out = printCode(QStringLiteral("26"), QStringLiteral("SalesBillWemble.txt"));
    EXPECT_EQ(QString::fromLatin1(out), golden(QStringLiteral("sales/TextBillWemble.txt")));
    EXPECT_EQ(sent(), out);

    // Second reader: 66 lines; the bill lines between the third and fourth
    // rules by their columns (serial 2 after a blank, name 36 after another,
    // quantity 4, rate 9, discount 9, amount 12), the totals by their captions.
    const QStringList lines = plainLines(out);
    ASSERT_EQ(lines.size(), 66);
    QList<int> rules;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("-----")))
            rules << i;
    ASSERT_GE(rules.size(), 4);
    EXPECT_EQ(rules[3] - rules[2] - 1, 33) << "the body is 33 lines";
    double amounts = 0;
    int items = 0;
    for (int i = rules[2] + 1; i < rules[3]; ++i) {
        const QString& l = lines[i];
        if (l.trimmed().isEmpty())
            continue;
        ++items;
        EXPECT_EQ(l.mid(1, 2).trimmed().toInt(), items);
        const double qty = field(l, 40, 4), rate = field(l, 44, 9), disc = field(l, 53, 9), amount = field(l, 62, 12);
        EXPECT_NEAR(amount, LibFun01::RoundAmount(qty * rate - disc, 2), 1e-9) << l.toStdString();
        amounts += amount;
    }
    EXPECT_EQ(items, 3);
    EXPECT_TRUE(lines[rules[2] + 3].mid(4, 36).startsWith(kLongName.left(36)));
    const auto after = [&lines](const QString& caption) { return figureAfter(lines, caption); };
    const double gross = after(QStringLiteral("Gross     :"));
    EXPECT_NEAR(gross, amounts, 1e-9);
    EXPECT_NEAR(gross, 279.35, 1e-9);
    const double disc = after(QStringLiteral("Discount  :"));  // printed with its minus
    const double transport = after(QStringLiteral("Transport :"));
    const double roundOff = after(QStringLiteral("Round Off :"));
    const double net = after(QStringLiteral("Net Amt :"));
    EXPECT_DOUBLE_EQ(transport, 20);
    EXPECT_NEAR(roundOff, 0.65, 1e-9);
    EXPECT_NEAR(gross + disc + transport + roundOff, net, 1e-9);
    EXPECT_DOUBLE_EQ(net, 300);
    // The words of the net, split after the 45th character.
    const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords);
    int w = 0;
    while (w < lines.size() && !lines[w].startsWith(QStringLiteral(" Rs. ")))
        ++w;
    ASSERT_LT(w + 1, lines.size());
    EXPECT_EQ((lines[w].mid(5, 45) + lines[w + 1].mid(5, 45)).trimmed(), words);
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral(" M/s. RAMA MEDICALS")));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral("Bill No. :SB 7")));
}

// A bill with a footer tax and a less-other value prints each on a line of
// its own, so that the printed figures still add up to the net.
TEST_P(StdBillPrintTest, TheInvoiceCumChallanPrintsTheFooterTaxAndTheLessOther)
{
    printReq.spId = saveBill(5, 12.30);
    const QStringList lines = plainLines(printCode(QStringLiteral("26"), QStringLiteral("SalesBillWemble.txt")));
    const auto after = [&lines](const QString& caption) { return figureAfter(lines, caption); };
    const double gross = after(QStringLiteral("Gross     :"));
    const double disc = after(QStringLiteral("Discount  :"));
    const double tax = after(QStringLiteral("Tax       :"));
    const double transport = after(QStringLiteral("Transport :"));
    const double less = after(QStringLiteral("Less      :"));
    const double roundOff = after(QStringLiteral("Round Off :"));
    const double net = after(QStringLiteral("Net Amt :"));
    EXPECT_NEAR(tax, LibFun01::RoundAmount((gross + disc) * 0.05, 2), 0.011);
    EXPECT_NEAR(less, -12.30, 1e-9);
    EXPECT_NEAR(gross + disc + tax + transport + less + roundOff, net, 1e-9);
}

INSTANTIATE_BOTH_BACKENDS(StdBillPrintTest);

}  // namespace stdbill_print_test
