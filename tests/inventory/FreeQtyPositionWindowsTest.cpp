// The free quantity ledger with its list window and the stock position
// against levels, driven as the user does: their checks and messages, the
// run each leaves, the list printed and written to CSV (against golden files
// and read back by a CSV reader), the reports and the run closing removes.
// Over the small year of support/StockReportFixture.h, with by hand:
//   main group MEDICINES over both sub groups;
//   levels of PARACIP 500: godown 1 min 10 max 30, godown 2 min 2 max 4;
//   ZINCO: godown 1 min 5 max 8; YEAST TAB none;
//   ZINCO sold on 1 May: 1 strip (3 left);
//   free goods of PARACIP 500: 1 box on the 10 Apr purchase (10 strips),
//   2 strips on the 15 Apr sale, 2 strips on the 20 May purchase;
//   PARACIP 500 comes from MEDI SUPPLIERS.
#include "core/ui/DateField.h"
#include "inventory/ui/LVWFrQtyLdg.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "inventory/ui/RptFrQtyLdgTree.h"
#include "inventory/ui/RptStkPosTree.h"
#include "printing/PrintingTestSupport.h"

#include "support/StockReportWindowFixture.h"
#include "support/TestRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class FreeQtyPositionWindowsTest : public StockReportWindowTest {
protected:
    void SetUp() override
    {
        StockReportWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setTestCompany(st());
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral(" medicines")).insert();
        mst().exec("UPDATE PrdGrpMst SET PrdGrpMnId = 1");
        level(paracip, 1, 10, 30);
        level(paracip, 2, 2, 4);
        level(zinco, 1, 5, 8);
        TestProductSource(st()).id(1).prdId(paracip).actId(kSupplier).insert();
        journal(93, d(2026, 5, 1), zinco, STRIP, 1, 1);
        free(d(2026, 4, 10), 1);
        free(d(2026, 4, 15), 2);
        free(d(2026, 5, 20), 2);
        yr().exec("UPDATE SP SET Act1Id = ? WHERE DocId = 92", {kSupplier});
        yr().exec("UPDATE SP SET Act1Id = ? WHERE DocId IN (93, 96)", {kChemist});
    }

    // The rows of a stock position run: product, stock, min, max, deficit, over.
    QList<QList<double>> position(long long run)
    {
        QSqlQuery q = datWk().exec(QStringLiteral("SELECT PrdId, BalStk, MinLevel, MaxLevel, Dificit, OverStk FROM "
                                                  "StkPos WHERE StkPosId = ? ORDER BY SrNo"),
                                   {run});
        QList<QList<double>> out;
        while (q.next()) {
            QList<double> r;
            for (int c = 0; c < 6; ++c)
                r << q.value(c).toDouble();
            out << r;
        }
        return out;
    }
    QStringList cells(const QTreeWidgetItem* item) const
    {
        QStringList out;
        for (int c = 0; c < 9; ++c)
            out << item->text(c);
        return out;
    }
    QString messages() const { return rec.texts().join(QLatin1Char('|')); }
};

TEST_P(FreeQtyPositionWindowsTest, FreeQuantityLedgerChecksThenListsTheFreeGoods)
{
    RptFrQtyLdgTree w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Free Qty Ledger Report"));
    EXPECT_EQ(w.optPrinter->text(), QStringLiteral("Print Preview"));
    w.OptGdn1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select Godown")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Message"));
    rec.clear();
    w.OptGdn0->setChecked(true);
    w.dtpStartDate->setDate(d(2026, 6, 1));
    w.dtpEndDate->setDate(d(2026, 5, 31));
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Start Date should not be greater than end date")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Billing.."));
    rec.clear();
    w.dtpStartDate->setDate(d(2026, 4, 1));
    w.dtpEndDate->setDate(d(2027, 3, 31));

    // Nothing checked: an empty run, the heading alone.
    QPointer<LVWFrQtyLdg> empty = w.cmdOk_Click();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lblHdng->text(),
              QStringLiteral(" Stock Ledger  From : 01-Apr-2026 To : 31-Mar-2027   For All Godowns"));
    EXPECT_EQ(empty->lvwLedger->topLevelItemCount(), 0);
    empty->close();

    // TABLETS and SYRUPS: only PARACIP 500 has free goods.
    w.tree->chSel->click();
    TextPrinterCapture printer;
    printer.install(st());
    QPointer<LVWFrQtyLdg> list = w.cmdOk_Click();
    ASSERT_TRUE(list);
    EXPECT_TRUE(rec.texts().isEmpty()) << messages().toStdString();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Free Qty Ledger"));
    EXPECT_TRUE(list->isModal());
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), w.lSLID()), 3);
    QTreeWidget* l = list->lvwLedger;
    ASSERT_EQ(l->topLevelItemCount(), 9);
    const QString b = QStringLiteral(" ");
    const QList<QStringList> want{
        {b, b, b, "MEDICINES", b, b, b, b, b},
        {b, b, b, "  TABLETS", b, b, b, b, b},
        {b, b, b, "    PARACIP 500", " STRIP", b, b, b, b},
        {"10-Apr-2026", "1", "PURC", "MEDI SUPPLIERS", "10.00", "6.00", b, b, "10.00"},
        {"15-Apr-2026", "2", "SALE", "CITY CHEMIST", b, b, "2.00", "8.00", "8.00"},
        {"20-May-2026", "7", "PURC", "MEDI SUPPLIERS", "2.00", "7.00", b, b, "10.00"},
        {b, b, b, "Product Total", "12.00", b, "2.00", b, b},
        {b, b, b, "Sub Group Total", "12.00", b, "2.00", b, b},
        {b, b, b, "Main Group Total", "12.00", b, "2.00", b, b},
    };
    for (int i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells(l->topLevelItem(i)), want[i]);
    }
    EXPECT_TRUE(l->topLevelItem(0)->font(3).bold());
    EXPECT_EQ(l->topLevelItem(1)->foreground(3).color(), QColor(Qt::magenta));
    EXPECT_EQ(l->topLevelItem(2)->foreground(3).color(), QColor(Qt::blue));
    EXPECT_EQ(l->topLevelItem(6)->foreground(4).color(), QColor(Qt::blue));
    EXPECT_FALSE(l->topLevelItem(6)->font(3).bold());
    EXPECT_TRUE(l->isColumnHidden(9));
    EXPECT_EQ(l->columnWidth(0), 80);

    list->optText->setChecked(true);
    QTest::keyClick(list->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("inventory/LVWFrQtyLdg.txt")).toLatin1()));
    const QString csv = printer.path(QStringLiteral("free.csv"));
    list->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(list->cmdCSV, Qt::Key_Space);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("inventory/LVWFrQtyLdg.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> read = readByPython(csv);
        ASSERT_EQ(read.size(), 7 + 9);
        EXPECT_EQ(read[7 + 4].mid(0, 9),
                  (QStringList{"15-APR-2026", "2", "SALE", "CITY CHEMIST", "", "", "2.00", "8.00", "8.00"}));
        EXPECT_EQ(read[7 + 8].mid(3, 4), (QStringList{"MAIN GROUP TOTAL", "12.00", "", "2.00"}));
    }
    list->close();

    // From 16 Apr in boxes: the sale's 2 strips alone, the balance below 0.
    w.dtpStartDate->setDate(d(2026, 4, 15));
    w.dtpEndDate->setDate(d(2026, 4, 30));
    w.CboUnit->setCurrentIndex(1);
    list = w.cmdOk_Click();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->lvwLedger->topLevelItemCount(), 7);
    EXPECT_EQ(list->lvwLedger->topLevelItem(2)->text(4), QStringLiteral(" BOX"));
    EXPECT_EQ(cells(list->lvwLedger->topLevelItem(3)),
              (QStringList{"15-Apr-2026", "2", "SALE", "CITY CHEMIST", b, b, "0.20", "80.00", "-0.20"}));
    list->close();

    const long long run = w.lSLID();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkLdgr"), QStringLiteral("SLId"), run), 0);
}

TEST_P(FreeQtyPositionWindowsTest, FreeQuantityLedgerPreviewAndFile)
{
    RptFrQtyLdgTree w(st());
    show(w);
    w.tree->chSel->click();
    w.dtpStartDate->setDate(d(2026, 4, 1));
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.optPrinter->setChecked(true);
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptFrQtyLdgTree.txt")));

    w.optFile->setChecked(true);
    w.cmdOk_Click();
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("StkLdgr.doc")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Free Quantity Ledger Report")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("CITY CHEMIST")));
}

TEST_P(FreeQtyPositionWindowsTest, StockPositionChecksThenReportsAgainstTheLevels)
{
    RptStkPosTree w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Position Report"));
    EXPECT_TRUE(w.tree->chSel->isChecked());
    EXPECT_EQ(w.tree->node(QStringLiteral("S2"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(w.optStk.at(2)->isChecked());
    EXPECT_EQ(w.optStk.at(0)->text(), QStringLiteral("Show Products with &Zero Stock"));
    EXPECT_FALSE(w.TxtQty->isEnabled());
    EXPECT_EQ(w.optScreen->objectName(), QStringLiteral("OptDest0"));

    w.dtpDate->setDate(d(2027, 4, 1));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Out of financial year.")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Validation Message"));
    rec.clear();
    w.dtpDate->setDate(d(2026, 5, 31));
    w.OptGdn1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select Godown")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Message.."));
    EXPECT_FALSE(shown);
    EXPECT_EQ(w.runId(), 0);
    rec.clear();
    w.OptGdn0->setChecked(true);

    // All godowns: the levels summed; YEAST TAB has none and no stock.
    w.cmdOk->click();
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_EQ(position(w.runId()), (QList<QList<double>>{{double(paracip), 40, 12, 34, 0, 6},
                                                         {double(yeast), 0, 0, 0, 0, 0},
                                                         {double(zinco), 3, 5, 8, 2, 0}}));
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptStkPos.txt")));
    EXPECT_TRUE(w.Picture1->text().isEmpty());

    // Godown 2 by name, less than 4, with the product details columns.
    shown.reset();
    w.OptGdn1->setChecked(true);
    enter(w.CboGdn, QStringLiteral("shop counter"));
    w.optStk.at(3)->setChecked(true);
    EXPECT_TRUE(w.TxtQty->isEnabled());
    w.CboComp->setCurrentIndex(1);
    w.TxtQty->setText(QStringLiteral("4"));
    EXPECT_EQ(w.chkSpec->text(), QStringLiteral("Display Report as per Specification"));
    w.chkSpec->setChecked(true);
    w.cmdOk->click();
    ASSERT_TRUE(shown) << messages().toStdString();
    EXPECT_EQ(position(w.runId()),
              (QList<QList<double>>{{double(yeast), 0, 0, 0, 0, 0}, {double(zinco), 0, 0, 0, 0, 0}}));
    EXPECT_TRUE(
        shown->text().contains(QStringLiteral("Source of the Product/Supplier : All  For Godown : Shop Counter")))
        << shown->text().toStdString();
    EXPECT_TRUE(shown->text().contains(QStringLiteral("Code")));

    // The supplier keeps its products only; a file needs a name, asked after the build.
    w.OptGdn0->setChecked(true);
    w.optStk.at(2)->setChecked(true);
    EXPECT_EQ(w.TxtQty->text(), QStringLiteral("0"));
    enter(w.cmbSource, QStringLiteral("medi suppliers"));
    EXPECT_EQ(w.cmbSource->currentText(), QStringLiteral("MEDI SUPPLIERS"));
    w.optFile->setChecked(true);
    shown.reset();
    const long long before = w.runId();
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_FALSE(shown);
    EXPECT_NE(w.runId(), before);
    EXPECT_EQ(position(w.runId()), (QList<QList<double>>{{double(paracip), 40, 12, 34, 0, 6}}));
    EXPECT_EQ(rowsOf(QStringLiteral("StkPos"), QStringLiteral("StkPosId"), before), 0);

    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rowsOf(QStringLiteral("StkPos"), QStringLiteral("StkPosId"), run), 0);
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(FreeQtyPositionWindowsTest);
