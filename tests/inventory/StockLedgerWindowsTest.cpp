// The stock ledger by product tree with its list window, the FIFO stock
// ledger and the batch-wise stock ledger, driven as the user does: the tree's
// checks, the messages, the list printed and written to CSV (against golden
// files and read back by a CSV reader), the reports and the runs left behind.
#include "core/MenuTree.h"
#include "core/ReportRun.h"
#include "core/ui/DateField.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/ui/InventoryWindows.h"
#include "inventory/ui/LVWStkLdg.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "inventory/ui/RptPhrmStkLedg.h"
#include "inventory/ui/RptStkLdgRate.h"
#include "inventory/ui/RptStkLdgrTree.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ReportRequest.h"
#include "stock/StockLedgerTree.h"

#include "support/SmallBatches.h"
#include "support/StockReportWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>

namespace {

class StockLedgerWindowsTest : public StockReportWindowTest {
protected:
    void SetUp() override
    {
        StockReportWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setTestCompany(st());
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral("PHARMA")).insert();
        TestProductMainGroup(st()).id(2).newId(newId).name(QStringLiteral("GENERAL")).insert();
        mst().exec("UPDATE PrdGrpMst SET PrdGrpMnId = PrdGrpId");
    }

    static void click(QTreeWidgetItem* node)
    {
        node->setCheckState(0, node->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    int rows(Connection& cn, const QString& table, const QString& run, long long id)
    {
        return cn.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, run), {id}).toInt();
    }
    // Every ledger of the year to the preview, its first page made of 20 rows.
    static void previewEveryLedger(RptStkLdgrTree& w)
    {
        w.tree->chSel->click();
        w.dtpEndDate->setDate(d(2027, 3, 31));
        w.reportSlice = 20;
        w.optPrinter->setChecked(true);
    }
    // Forty more products under both main groups, named against their id
    // order, each with a few purchases and sales out of date order.
    void manyLedgers()
    {
        QList<long long> products;
        for (int i = 0; i < 40; ++i)
            products << product(QStringLiteral("MANY %1").arg(39 - i, 2, 10, QLatin1Char('0')), 1 + i % 2);
        for (int i = 0; i < 160; ++i)
            journal(i % 3 == 0 ? 93 : 92, d(2026, 4, 1).addDays((i * 37) % 300), products[(i * 7) % products.size()],
                    STRIP, 1 + i % 5, 1 + i % 5);
    }
};

TEST_P(StockLedgerWindowsTest, TheTreeChecksSubGroupsThroughTheirMainGroup)
{
    RptStkLdgrTree w(st());
    show(w);
    ProductTreeSelector* t = w.tree;
    ASSERT_EQ(t->TvwPrd->topLevelItemCount(), 2);
    EXPECT_EQ(t->TvwPrd->topLevelItem(0)->text(0), QStringLiteral("GENERAL"));
    EXPECT_FALSE(t->chSel->isChecked());
    EXPECT_TRUE(t->selectedGroups().isEmpty());

    click(t->node(QStringLiteral("M1")));
    EXPECT_EQ(t->selectedGroups(), QList<long long>{1});
    // A sub group's box changes only itself.
    click(t->node(QStringLiteral("S1")));
    EXPECT_EQ(t->node(QStringLiteral("M1"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(t->selectedGroups().isEmpty());
    click(t->node(QStringLiteral("S2")));
    EXPECT_EQ(t->selectedGroups(), QList<long long>{2});

    t->chSel->click();
    EXPECT_EQ(t->selectedGroups(), (QList<long long>{2, 1}));
    EXPECT_EQ(t->node(QStringLiteral("M2"))->checkState(0), Qt::Checked);
    t->chSel->click();
    EXPECT_TRUE(t->selectedGroups().isEmpty());
    EXPECT_EQ(t->node(QStringLiteral("M1"))->checkState(0), Qt::Unchecked);
}

TEST_P(StockLedgerWindowsTest, TreeLedgerShowsItsListWhichPrintsAndExports)
{
    RptStkLdgrTree w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Ledger Report"));
    EXPECT_EQ(w.optPrinter->text(), QStringLiteral("Print Preview"));
    w.OptGdn1->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select Godown")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Message"));
    rec.clear();
    w.OptGdn0->setChecked(true);
    w.dtpEndDate->setDate(d(2027, 3, 31));

    // Nothing checked: an empty run, a list with its heading alone.
    QPointer<LVWStkLdg> empty = w.cmdOk_Click();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->lvwLedger->topLevelItemCount(), 0);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);
    empty->close();

    w.tree->chSel->click();
    TextPrinterCapture printer;
    printer.install(st());
    QPointer<LVWStkLdg> list = w.cmdOk_Click();
    ASSERT_TRUE(list);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Ledger"));
    EXPECT_TRUE(list->isModal());
    EXPECT_EQ(list->lblHdng->text(),
              QStringLiteral(" Stock Ledger  From : 01/04/2026 To : 31/03/2027   For All Godowns"));
    ASSERT_EQ(list->lvwLedger->topLevelItemCount(), 22);
    EXPECT_TRUE(list->lvwLedger->topLevelItem(0)->font(3).bold());
    EXPECT_EQ(list->lvwLedger->topLevelItem(10)->foreground(3).color(), QColor(Qt::blue));
    EXPECT_EQ(list->lvwLedger->topLevelItem(9)->foreground(3).color(), QColor(Qt::magenta));
    EXPECT_TRUE(list->lvwLedger->isColumnHidden(9));
    // The list on the screen writes no run; printing and the file read the list.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);

    QTest::keyClick(list->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select 'Text mode' for dot matrix printer, and, "
                                                      "'Graphics mode' for Lasor, Inkjet & other printers.")});
    EXPECT_TRUE(printer.calls.isEmpty());
    rec.clear();
    list->optText->setChecked(true);
    QTest::keyClick(list->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("inventory/LVWStkLdg.txt")).toLatin1()));
    EXPECT_EQ(printer.calls, QStringList{printer.queued(QStringLiteral("LvwPrint.txt"))});

    const QString csv = printer.path(QStringLiteral("ledger.csv"));
    list->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(list->cmdCSV, Qt::Key_Space);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("inventory/LVWStkLdg.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        // Five heading lines, a gap, the columns, then the 22 rows.
        ASSERT_EQ(cells.size(), 7 + 22);
        EXPECT_EQ(cells[6].mid(0, 9), (QStringList{"DATE", "DOC NO", "TYPE", "PARTICULARS", "REC QTY", "REC RATE",
                                                   "ISU QTY", "ISU RATE", "BAL QTY"}));
        EXPECT_EQ(cells[7 + 19].mid(3, 4), (QStringList{"PRODUCT TOTAL", "67.00", "", "27.00"}));
        EXPECT_EQ(cells[7 + 12].mid(2, 7), (QStringList{"PURC", "MEDI SUPPLIERS", "30.00", "6.00", "", "", "50.00"}));
    }
    list->close();

    w.close();
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);
}

TEST_P(StockLedgerWindowsTest, TreeLedgerPreviewAndFile)
{
    RptStkLdgrTree w(st());
    show(w);
    click(w.tree->node(QStringLiteral("M1")));
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.optPrinter->setChecked(true);
    // While the preview comes up the bar stands full, not at nothing; then it goes.
    struct Bar {
        bool visible = false;
        int value = 0, maximum = 0;
    } atShow;
    const ReportRequest::Presenter before =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) {
            atShow = {w.PrgBar->isVisible(), w.PrgBar->value(), w.PrgBar->maximum()};
            shown = std::move(doc);
        });
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    ReportRequest::setPresenter(before);
    EXPECT_TRUE(atShow.visible);
    EXPECT_GT(atShow.maximum, 0);
    EXPECT_EQ(atShow.value, atShow.maximum);
    EXPECT_TRUE(w.PrgBar->isHidden());
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptStkLdgrTree.txt")));
    // The preview lays the ledgers out as they are made: nothing is written for it.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);

    w.optFile->setChecked(true);
    w.cmdOk_Click();
    EXPECT_TRUE(w.PrgBar->isHidden());
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("StkLdgr.doc")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("PARACIP 500")));
    EXPECT_FALSE(rtf.contains(QStringLiteral("ZINCO")));
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);
}

// The preview and the file over the ledgers made a few products at a time,
// as the window sends them, are the report of the same ledgers written whole
// as a run and read back: the first page shown before the rest is made, the
// whole preview, and the file byte for byte. Products listed out of their id
// order, under both main groups, with lines out of date order.
TEST_P(StockLedgerWindowsTest, TreeLedgerReportOverItsPiecesIsTheReportOfItsRun)
{
    manyLedgers();
    RptStkLdgrTree w(st());
    show(w);
    previewEveryLedger(w);
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(shown);
    const std::shared_ptr<const ReportDocument> early = shown;
    const QString firstPage = early->pageText(0);
    const qsizetype earlyRows = early->rowCount;
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);

    // The same request over the ledgers made whole and written as a run.
    const long long run = ReportRun::Replace(
        datWk(), StockLedger::GroupedTable(), 0,
        StockLedger::GroupedRows(StockLedgerTree::Build(st(), w.choice(), w.tree->selectedGroups())));
    w.Cr.setSelectionFormula(ReportRun::Selection(StockLedger::GroupedTable(), run));
    const std::shared_ptr<const ReportDocument> whole = w.Cr.build();
    ASSERT_GT(whole->pageCount(), 2);
    EXPECT_LT(earlyRows, whole->rowCount);
    const auto uncounted = [](QString page) {
        static const QRegularExpression count(QStringLiteral(" *(Page [0-9]+) of [0-9]+"));
        return page.replace(count, QStringLiteral("\\1"));
    };
    EXPECT_EQ(uncounted(firstPage), uncounted(whole->pageText(0)));
    early->pages.finish();
    EXPECT_EQ(early->rowCount, whole->rowCount);
    EXPECT_EQ(early->text(), whole->text());
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();

    w.optFile->setChecked(true);
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    QFile mine(QDir(st().dataFolder).filePath(QStringLiteral("StkLdgr.doc")));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    const QByteArray written = mine.readAll();
    EXPECT_GT(written.size(), 5000);
    const QString theirs = QDir(st().dataFolder).filePath(QStringLiteral("theirs.doc"));
    w.Cr.setSelectionFormula(ReportRun::Selection(StockLedger::GroupedTable(), run));
    w.Cr.setPrintFileName(theirs);
    w.Cr.run();
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(written, f.readAll());
    // Nothing but the run written here is in the work table.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr WHERE SLId <> ?"), {run}).toInt(), 0);
}

// A database error while the report's rows are made shows the window's box
// and lets nothing escape: before the first page nothing is shown; after it
// the preview keeps the rows made and stops there. The window runs again
// once the books are whole.
TEST_P(StockLedgerWindowsTest, TreeLedgerReportFailingBeforeOrAfterItsFirstPageShowsTheBox)
{
    manyLedgers();
    RptStkLdgrTree w(st());
    show(w);
    previewEveryLedger(w);
    const auto expectBox = [&] {
        ASSERT_EQ(rec.boxes.size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Information Message"));
        EXPECT_TRUE(rec.texts().at(0).startsWith(QStringLiteral("(InsertStockRecords) ")))
            << rec.texts().at(0).toStdString();
        EXPECT_TRUE(rec.texts().at(0).contains(QStringLiteral("sf2"), Qt::CaseInsensitive))
            << rec.texts().at(0).toStdString();
        rec.clear();
    };

    yr().execRaw(QStringLiteral("ALTER TABLE SF2 RENAME TO SF2Away"));
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    expectBox();
    EXPECT_FALSE(shown);
    yr().execRaw(QStringLiteral("ALTER TABLE SF2Away RENAME TO SF2"));

    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    const qsizetype first = shown->rowCount;
    EXPECT_GT(first, 0);
    yr().execRaw(QStringLiteral("ALTER TABLE SF2 RENAME TO SF2Away"));
    shown->pages.finish();
    expectBox();
    EXPECT_GE(shown->rowCount, first);
    const qsizetype failedAt = shown->rowCount;
    yr().execRaw(QStringLiteral("ALTER TABLE SF2Away RENAME TO SF2"));

    shown.reset();
    EXPECT_EQ(w.cmdOk_Click(), nullptr);
    ASSERT_TRUE(shown);
    shown->pages.finish();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(shown->rowCount, failedAt);
}

// On the server a read failing after its first batches (a line of the
// journal the server cannot read, or the server's process ending there)
// shows the window's box, and the file is not written: the one there stays
// as it was, with nothing of the run. The window writes it once the journal
// reads again (the connection cut opened again, as it says).
TEST_P(StockLedgerWindowsTest, TreeLedgerFileWhoseReadFailsMidWayShowsTheBoxAndKeepsTheFileThere)
{
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "a line only the server fails to read";
    manyLedgers();
    const SmallBatches small(1);
    RptStkLdgrTree w(st());
    show(w);
    previewEveryLedger(w);
    w.optFile->setChecked(true);
    const QString path = QDir(st().dataFolder).filePath(QStringLiteral("StkLdgr.doc"));
    const auto file = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    };
    // The journal's lines read in order up to one late in the year, where the read fails.
    const long long late =
        yr().value(QStringLiteral("SELECT SF2Id FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id ORDER BY "
                                  "SF1.DocDate DESC, SF2Id DESC"))
            .toLongLong();
    struct Case {
        const char* name;
        QString fails;  // the view's condition, true but for the late line
        QString words;
        QStringList after;  // the boxes of the run after it
    };
    const Case cases[] = {
        {"a line it cannot read",
         QStringLiteral("1 / (CASE WHEN SF2Id = %1 THEN 0 ELSE 1 END) = 1"),
         QStringLiteral("division by zero"),
         {}},
        {"the server's process ends",
         QStringLiteral("CASE WHEN SF2Id = %1 THEN pg_terminate_backend(pg_backend_pid()) ELSE true END"),
         QStringLiteral("terminating connection"),
         {MsgConnectionReopened}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("before");
        }
        yr().execRaw(QStringLiteral("ALTER TABLE SF2 RENAME TO SF2Kept"));
        yr().execRaw(QStringLiteral("CREATE VIEW SF2 AS SELECT * FROM SF2Kept WHERE ") + c.fails.arg(late));
        rec.clear();
        EXPECT_EQ(w.cmdOk_Click(), nullptr);
        ASSERT_EQ(rec.boxes.size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();
        const QString text = rec.texts().at(0);
        EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Information Message"));
        EXPECT_TRUE(text.startsWith(QStringLiteral("(InsertStockRecords) "))) << text.toStdString();
        EXPECT_TRUE(text.contains(c.words)) << text.toStdString();
        // As the driver words a failure after the first rows.
        EXPECT_TRUE(text.endsWith(QStringLiteral("Unable to get result"))) << text.toStdString();
        EXPECT_EQ(file(), QByteArray("before"));
        EXPECT_FALSE(shown);

        rec.clear();
        yr().execRaw(QStringLiteral("DROP VIEW SF2"));
        yr().execRaw(QStringLiteral("ALTER TABLE SF2Kept RENAME TO SF2"));
        EXPECT_EQ(w.cmdOk_Click(), nullptr);
        EXPECT_EQ(rec.texts(), c.after);
        EXPECT_TRUE(file().startsWith("{\\rtf1"));
        EXPECT_TRUE(file().contains("MANY 00"));
        EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM StkLdgr")).toInt(), 0);
    }
}

TEST_P(StockLedgerWindowsTest, FifoLedgerShowsEachLineWithTheLayersLeft)
{
    RptStkLdgRate w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Stock Ledger Ratewise FIFO"));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select a product for Ledger")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Billing.."));
    rec.clear();
    w.cboProduct->setFocus();
    w.cboProduct->setEditText(QStringLiteral("paracip 500"));
    QTest::keyClick(w.cboProduct, Qt::Key_Tab);
    w.dtpEndDate->setDate(d(2027, 3, 31));
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptStkLdgrRate.txt")));
    EXPECT_EQ(rows(datWk(), QStringLiteral("TempStkRate"), QStringLiteral("SLId"), w.runId()), 22);

    w.optFile->setChecked(true);
    w.cmdOk->click();
    EXPECT_TRUE(QFile::exists(QDir(st().dataFolder).filePath(QStringLiteral("StkLdgrRate.doc"))));
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rows(datWk(), QStringLiteral("StkLdgr"), QStringLiteral("SLId"), run), 0);
    EXPECT_EQ(rows(datWk(), QStringLiteral("TempStkRate"), QStringLiteral("SLId"), run), 0);
}

TEST_P(StockLedgerWindowsTest, BatchLedgerChecksItsChoicesThenShowsTheBatches)
{
    RptPhrmStkLedg w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Product Wise Stock Ledger Report"));
    EXPECT_FALSE(w.CmbSelected->isEnabled());
    EXPECT_FALSE(w.txtFileName->isEnabled());

    w.DTPFrDt->setDate(d(2026, 6, 1));
    w.DTPToDt->setDate(d(2026, 5, 1));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("To Date should not be smaller than from date")});
    rec.clear();
    w.DTPFrDt->setDate(d(2026, 4, 1));
    w.DTPToDt->setDate(d(2026, 5, 31));
    w.DTPDate->setDate(d(2026, 6, 30));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter Batch No.      of the Product.")});
    rec.clear();
    w.DTPDate->setDate(QDate());
    w.OptSelected->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the product name.")});
    rec.clear();
    w.CmbSelected->setEditText(QStringLiteral("NOSUCH"));
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Name does not found")});
    rec.clear();
    w.CmbSelected->setEditText(QStringLiteral("PARACIP 500"));

    w.optFile->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_FALSE(shown);
    rec.clear();
    w.optScreen->setChecked(true);
    w.cmdOk->click();
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(today(shown->text()), golden(QStringLiteral("inventory/RptPhrmStkLedg.txt")));
    EXPECT_EQ(rows(yr(), QStringLiteral("TempTblLedg"), QStringLiteral("RunId"), w.runId()), 9);
    const long long run = w.runId();
    w.close();
    EXPECT_EQ(rows(yr(), QStringLiteral("TempTblLedg"), QStringLiteral("RunId"), run), 0);
}

INSTANTIATE_BOTH_BACKENDS(StockLedgerWindowsTest);

TEST(StockLedgerMenus, TheStockReportsMenuOffersTheLedgers)
{
    InventoryWindows::registerAll();
    for (const char* win : {"RptStkLdgrTree", "RptStkLdgRate", "RptPhrmStkLedg"})
        EXPECT_TRUE(WindowRegistry::has(QString::fromLatin1(win))) << win;
    const MenuTree::Item* item = MenuTree::find(QStringLiteral("mnuStkLdgFIFO2"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->window, QStringLiteral("RptStkLdgRate"));
}

}  // namespace
