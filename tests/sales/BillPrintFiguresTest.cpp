// A bill saved by the sales save and printed with each text layout: the
// printed net and the amount in words are the bill's saved amount, whatever
// the layout adds up (taxes of the lines in their own columns, a footer
// discount, the round-off).
#include "SalesSaveFixture.h"
#include "printing/PrintRequest.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "sales/BillTotals.h"
#include "sales/LXLibBillAmount.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class BillPrintFiguresTest : public SalesSaveFixture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(printFolder.isValid());
        ASSERT_TRUE(devices.isValid());
        set().execute(QStringLiteral("DELETE FROM PrintSet WHERE NewId = ?"), {st().gintNewId});
        TestPrinter(st()).name(QStringLiteral("LPT1")).folder(printFolder.path()).insert();
        previousMap = TextPrintFile::setDeviceMap(
            [this](const QString& port) { return QDir(devices.path()).filePath(port.trimmed()); });
        PrintFormatSettings::SaveMargins(*st().gcnFrmt, 93, QStringLiteral("Text"), 0, 0);
        TextLayouts::RegisterAll();
    }
    void TearDown() override
    {
        TextPrintFile::setDeviceMap(previousMap);
        SalesSaveFixture::TearDown();
    }

    // 10 strips at 20 and 2 boxes at 50, each with central and state tax of
    // 6 %, a footer discount of 7.35 and the net rounded to the rupee.
    long long saveBill()
    {
        const LineSpec amx = twoBoxes();
        SalesSave::Input in = bill({LineSpec{}, amx});
        for (SalesDoc::SalesLine& l : in.lines) {
            l.taxRate = 6;
            l.sgstRate = 6;
        }
        BillTotals::Options o;
        o.taxPos = 2;
        o.taxOnWhat = 2;
        SalesFooter::Fields footer;
        footer.discVal = 7.35;
        const SalesFooter::Totals t = BillTotals::Compute(in.lines, footer, SalesFooter::DiscVal, o, 0,
                                                          [](double amount) { return std::round(amount); });
        in.options.taxPos = 2;
        in.footer.discVal = t.fields.discVal;
        in.footer.net = t.net;
        in.footer.roundedNet = t.roundedNet;
        in.footer.roundOff = t.roundOff;
        in.footer.lineTax = t.tax;
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_TRUE(r.saved());
        return r.spId;
    }

    // The file's lines, printer control bytes taken out.
    QStringList printed(const QString& file) const
    {
        QFile f(QDir(printFolder.path()).filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no file ") + file};
        QString text = QString::fromLatin1(f.readAll());
        text.remove(QRegularExpression(QStringLiteral("[\\x0E\\x0F\\x12]")));
        return text.split(QStringLiteral("\r\n"));
    }

    // The amount at the end of the line that names the net amount.
    static double netOf(const QStringList& lines)
    {
        static const QRegularExpression net(QStringLiteral("Net Amount\\s*:?\\s+(-?[0-9]+\\.[0-9]{2})\\s*$"));
        for (const QString& line : lines)
            if (const auto m = net.match(line); m.hasMatch())
                return m.captured(1).toDouble();
        return -1;
    }

    QTemporaryDir printFolder;
    QTemporaryDir devices;
    TextPrintFile::DeviceMap previousMap;
};

TEST_P(BillPrintFiguresTest, EachLayoutPrintsTheSavedBillsNetAndItsWords)
{
    const long long spId = saveBill();
    ASSERT_GT(spId, 0);
    // 200 + 12 + 12 and 100 + 6 + 6, less 7.35, rounded up by 0.35.
    const double saved = yr().value(QStringLiteral("SELECT DocAmt FROM File1")).toDouble();
    ASSERT_DOUBLE_EQ(saved, 329);
    ASSERT_DOUBLE_EQ(LXLibBillAmount::LXGetBillAmtAmberRetail(yr(), spId), saved);

    struct Layout {
        const char* module;
        const char* file;
    };
    const Layout layouts[] = {
        {"mdlBill8X6", "Bill8X6.txt"}, {"mdlBillPrintDb", "pur.txt"}, {"mdlPrintTaxInv", "TaxInv.txt"}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.module);
        printReq.docId = 93;
        printReq.spId = spId;
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, QString::fromLatin1(l.module), 13));
        const QStringList lines = printed(QString::fromLatin1(l.file));
        EXPECT_DOUBLE_EQ(netOf(lines), saved) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(
            lines.join(QLatin1Char(' ')).simplified().contains(QStringLiteral("Rupees Three Hundred Twenty- Nine")))
            << lines.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_BOTH_BACKENDS(BillPrintFiguresTest);

}  // namespace
