// A new company's challan, purchase and sales return print with the factory
// text format as their bills do: each writes its own header, its lines and
// its totals (the layout had no text for them and wrote an empty file).
#include "PurchaseSaveFixture.h"
#include "printing/PrintRequest.h"
#include "core/MdlMisc.h"
#include "printing/BillPrint.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRequest.h"
#include "printing/ui/PrintingWindows.h"
#include "printing/ui/RptPhrmBill.h"
#include "support/BooksCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FactoryPrintTest : public PurchaseSaveFixture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // As the program starts: the layouts and the built-in reports.
        PrintingWindows::registerAll();
    }

    // Prints the document with the company's factory text code for its kind
    // into a printer file; gives the file's bytes.
    QByteArray print(int kind, long long spId)
    {
        const QString target = QDir(folder.path()).filePath(QStringLiteral("printed-%1.txt").arg(kind));
        MdlMisc::SavePrintSet(set(), st().gintNewId, {target, folder.path()});
        rec.clear();
        printReq.docId = kind;
        printReq.spId = spId;
        EXPECT_EQ(BillPrint::TextCode(st(), kind), QStringLiteral("2"));
        BillPrint::RunTextCode(st(), printReq, BillPrint::PhrmBillCodes(), BillPrint::TextCode(st(), kind));
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Printed to the file ") + QDir::toNativeSeparators(target)});
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What Python reads from the print: the document number and each item
    // line's serial number, quantity, free quantity, rate and amount.
    static QStringList readByPython(const QByteArray& bytes)
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("print.txt"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {QStringLiteral("unwritable")};
        out.write(bytes);
        out.close();
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                {QStringLiteral("-c"),
                 QStringLiteral("import re, sys\n"
                                "text = open(sys.argv[1], encoding='latin-1', newline='').read()\n"
                                "assert text.endswith('\\r\\n')\n"
                                "for line in re.sub('[\\x0e\\x0f\\x12]', '', text).split('\\r\\n'):\n"
                                "    m = re.search(r'DocNo\\s*: (.+?)\\s*$', line)\n"
                                "    if m:\n"
                                "        print('doc', m.group(1))\n"
                                "    words = line.split()\n"
                                "    if len(words) > 6 and words[0].isdigit():\n"
                                "        qty, free, rate, amount = (float(w) for w in words[-4:])\n"
                                "        print('line', words[0], qty, free, rate, amount, sep='|')\n"),
                 file});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Saves challan DC 1 from the sales save, purchase PB 1 and sales return
    // SR 1 from the inward save: 10 strips at 20 (2 free inward) and 2 boxes
    // at 50. Gives their ids.
    struct Saved {
        long long challan = 0, purchase = 0, salesReturn = 0;
    };
    Saved saveThree()
    {
        Saved s;
        SalesSave::Input dc = bill({LineSpec{}, twoBoxes()}, 95);
        dc.header.docPref = QStringLiteral("DC");
        const SalesSave::Result dcSaved = SalesSave::SaveSalesDoc(st(), dc);
        EXPECT_TRUE(dcSaved.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        s.challan = dcSaved.spId;
        PurchaseSave::Input pur = doc(smallSpecs());
        s.purchase = savePur(pur).spId;
        PurchaseSave::Input ret = doc(smallSpecs(), 96);
        ret.header.docPref = QStringLiteral("SR");
        s.salesReturn = savePur(ret).spId;
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        return s;
    }

    QTemporaryDir folder;
};

TEST_P(FactoryPrintTest, TheChallanPurchaseAndSalesReturnPrintTheirHeaderLinesAndTotals)
{
    const Saved saved = saveThree();
    ASSERT_FALSE(HasFailure());
    struct Case {
        const char* name;
        int kind;
        long long spId;
        const char* docNo;
        const char* firstLine;  // serial, quantity, free, rate, amount
    };
    for (const Case& c : {Case{"Challan", 95, saved.challan, "DC 1", "line|1|10.0|0.0|20.0|200.0"},
                          Case{"Purchase", 92, saved.purchase, "PB 1", "line|1|10.0|2.0|20.0|200.0"},
                          Case{"SalesReturn", 96, saved.salesReturn, "SR 1", "line|1|10.0|2.0|20.0|200.0"}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = print(c.kind, c.spId);
        ASSERT_FALSE(bytes.isEmpty());
        const QString name = QStringLiteral("TextBillBill8X6First") + QString::fromLatin1(c.name) + ".txt";
        // KV_WRITE_GOLDEN=<folder> writes the files there for review.
        if (const QString outDir = qEnvironmentVariable("KV_WRITE_GOLDEN"); !outDir.isEmpty()) {
            QFile g(QDir(outDir).filePath(name));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(bytes);
        }
        EXPECT_EQ(QString::fromLatin1(bytes), golden(QStringLiteral("purchase/") + name));
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            continue;
        EXPECT_EQ(readByPython(bytes),
                  (QStringList{QStringLiteral("doc ") + QString::fromLatin1(c.docNo), QString::fromLatin1(c.firstLine),
                               QStringLiteral("line|2|2.0|0.0|50.0|100.0")}));
    }
}

// On the screen each prints its factory report under its own title, with its
// number and its lines (the purchase had no report and said "Report file Name
// not found.").
TEST_P(FactoryPrintTest, TheChallanPurchaseAndSalesReturnShowTheirOwnReportsOnTheScreen)
{
    const Saved saved = saveThree();
    ASSERT_FALSE(HasFailure());
    struct Shown {
        QString title, text;
    };
    std::vector<Shown> shown;
    auto previous = ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) {
        shown.push_back({doc->title, doc->text()});
    });
    struct Case {
        int kind;
        long long spId;
        const char* caption;
        const char* title;
        const char* group;
        const char* free;
    };
    for (const Case& c : {Case{95, saved.challan, "DC Report", "Delivery Challan",
                               "Delivery Challan  No. DC 1  Date 10-05-2026", "0.00"},
                          Case{92, saved.purchase, "Purchase Bill Printing", "Purchase Voucher",
                               "Purchase Voucher  No. PB 1  Date 10-05-2026", "2.00"},
                          Case{96, saved.salesReturn, "Sales Return Report", "Sales Return",
                               "Sales Return  No. SR 1  Date 10-05-2026", "2.00"}}) {
        SCOPED_TRACE(c.title);
        shown.clear();
        rec.clear();
        printReq.docId = c.kind;
        printReq.spId = c.spId;
        RptPhrmBill dlg(st(), printReq);
        dlg.setWindowTitle(QString::fromLatin1(c.caption));
        dlg.optScreen->setChecked(true);
        dlg.cmdOk_Click();
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, QString::fromLatin1(c.title));
        const QString& text = shown[0].text;
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.group))) << text.toStdString();
        // Each line's quantity, free quantity, rate and amount, and the total.
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        const QString flat = QString(text).replace(spaces, QStringLiteral(" "));
        EXPECT_TRUE(flat.contains(QStringLiteral("PARACETAMOL 500 ")) &&
                    flat.contains(QStringLiteral(" 10.00 ") + QString::fromLatin1(c.free) +
                                  QStringLiteral(" 20.00 30.00 200.00")))
            << text.toStdString();
        EXPECT_TRUE(flat.contains(QStringLiteral("AMOXYCILLIN 250 2.00 0.00 50.00 30.00 100.00")))
            << text.toStdString();
        EXPECT_TRUE(flat.contains(QStringLiteral("300.00"))) << text.toStdString();
    }
    ReportRequest::setPresenter(std::move(previous));
}

INSTANTIATE_BOTH_BACKENDS(FactoryPrintTest);

}  // namespace
