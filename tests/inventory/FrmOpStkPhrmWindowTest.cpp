#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MenuTree.h"
#include "core/ui/DocSubWindow.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmOpStkPhrm.h"
#include "inventory/ui/InventoryWindows.h"
#include "support/SearchKeys.h"
#include "support/StockFixture.h"
#include "support/WindowKeys.h"
#include "support/TestRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

class FrmOpStkPhrmWindowTest : public StockTest {
protected:
    std::unique_ptr<FrmOpStkPhrm> w;
    KVChkRgt::PasswordPrompt previous;
    long long pcm = 0, amx = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        pcm = product(QStringLiteral("PARACIP 500"));
        amx = product(QStringLiteral("AMOXY 250"));
        Rate r;
        r.date = st().gdtFrDate.addDays(-10);
        r.purRate = 2.5;
        r.taxRate = 12;
        rate(pcm, r);
        KVChkRgt::SetEditPassword(st(), QStringLiteral("pw"));
        previous = KVChkRgt::SetEditPasswordPrompt([] { return std::optional<QString>(QStringLiteral("pw")); });
        open();
    }
    void TearDown() override
    {
        w.reset();
        KVChkRgt::SetEditPasswordPrompt(previous);
        StockTest::TearDown();
    }
    void open()
    {
        w = std::make_unique<FrmOpStkPhrm>(st());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void at(int row, int col)
    {
        w->Fg->setFocus();
        w->Fg->setCurrentIndex(w->Fg->model()->index(row, col));
        QCoreApplication::processEvents();
    }
    // Types the text into the cell and presses Enter.
    void enter(int row, int col, const QString& text)
    {
        at(row, col);
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    // Godown and cost centre again after a save emptied them.
    void pickHeader()
    {
        WindowKeys::type(*w, w->cboCost, QStringLiteral("main cost centre"));
        WindowKeys::type(*w, w->CboGdn, QStringLiteral("Main Godown"));
    }
    QString cell(int row, int col) const { return w->Fg->model()->index(row, col).data().toString(); }
    QString code(long long prdId) { return QStringLiteral("C%1").arg(prdId); }
    int count(const QString& sql, const QVariantList& params = {}) { return yr().value(sql, params).toInt(); }
    QString header(int col) const { return w->Fg->model()->headerData(col, Qt::Horizontal).toString(); }
    // Stored opening stock of the main godown and cost centre, one line per product.
    void saveLines(const QList<long long>& prdIds)
    {
        OpeningStockSave::Input in;
        in.gdnId = 1;
        in.costId = 1;
        for (long long id : prdIds) {
            OpStkLines::Line l;
            l.prdId = id;
            l.unitId = STRIP;
            l.batchNo = QStringLiteral("B%1").arg(in.lines.size());
            l.qty = 1;
            l.rate = 2;
            in.lines << l;
        }
        OpeningStockSave::SaveOpeningStock(st(), in);
    }
};

TEST_P(FrmOpStkPhrmWindowTest, LinesTypedByKeysAreSavedThenShownEditedAndSavedAgain)
{
    EXPECT_EQ(w->windowTitle(), "Opening Stock");
    enter(0, OpStkLines::ColCode, code(pcm).toLower());
    EXPECT_EQ(cell(0, OpStkLines::ColName), "PARACIP 500");
    EXPECT_EQ(cell(0, OpStkLines::ColUnit), "STRIP");
    EXPECT_EQ(cell(0, OpStkLines::ColRate), "2.50");
    EXPECT_EQ(cell(0, OpStkLines::ColQty), "1.00");
    EXPECT_EQ(cell(0, OpStkLines::ColTaxRate), "12.00");
    EXPECT_EQ(w->Fg->model()->rowCount(), 2);  // a new entry line
    enter(0, OpStkLines::ColBatch, QStringLiteral("b1"));
    enter(0, OpStkLines::ColQty, QStringLiteral("12"));
    EXPECT_EQ(cell(0, OpStkLines::ColValue), "33.60");  // 12 x 2.50 + 12%
    enter(1, OpStkLines::ColCode, code(amx));
    enter(1, OpStkLines::ColBatch, QStringLiteral("A7"));
    enter(1, OpStkLines::ColQty, QStringLiteral("3"));
    enter(1, OpStkLines::ColRate, QStringLiteral("10"));
    EXPECT_EQ(w->lblTotQty->text(), "15.00");
    EXPECT_EQ(w->LblTotAmt->text(), "63.60");

    // A letter never reaches a number cell.
    enter(1, OpStkLines::ColRate1, QStringLiteral("x4"));
    EXPECT_EQ(cell(1, OpStkLines::ColRate1), "4.00");

    ASSERT_TRUE(w->SaveOpeningStock());
    EXPECT_TRUE(rec.texts().contains("Records Saved."));
    EXPECT_EQ(w->Fg->model()->rowCount(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE GdnId = 1 AND CostId = 1 AND DocId = 99"), 2);
    EXPECT_DOUBLE_EQ(yr().value("SELECT BasQty FROM PrdEntDet WHERE DocId = 99 AND PrdEntId = (SELECT PrdEntId FROM "
                                "PrdEnt WHERE RgEntNo = 'b1')")
                         .toDouble(),
                     12);

    pickHeader();
    w->CmdShow_Click();
    ASSERT_TRUE(w->blnShown());
    ASSERT_EQ(w->lines().size(), 2);
    EXPECT_EQ(w->lblTotQty->text(), "15.00");
    // Read-only until Edit.
    enter(0, OpStkLines::ColQty, QStringLiteral("5"));
    EXPECT_EQ(cell(0, OpStkLines::ColQty), "12.00");
    w->CmdEdit_Click();
    EXPECT_FALSE(w->blnViewOnly());
    enter(0, OpStkLines::ColQty, QStringLiteral("5"));
    EXPECT_EQ(cell(0, OpStkLines::ColQty), "5.00");
    ASSERT_TRUE(w->SaveOpeningStock());
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 2);
    EXPECT_DOUBLE_EQ(yr().value("SELECT Qty FROM OpStk WHERE PrdId = ?", {pcm}).toDouble(), 5);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE DocId = 99"), 2);
    EXPECT_DOUBLE_EQ(set().value("SELECT OpStkValBS FROM StkSet").toDouble(), 5 * 2.5 + 30);
}

// The key that opens the picker or the date editor is the first of the
// text, and the line's value is its quantity times its rate with its tax.
TEST_P(FrmOpStkPhrmWindowTest, EveryKeyTypedOnTheNameAndExpiryCellsIsKept)
{
    QString seed;
    w->pickProduct = [&](FrmOpStkPhrm& f, const QString& s) {
        seed = s;
        f.lngSelPrdId = pcm;
        f.strselPrdName = QStringLiteral("PARACIP 500");
    };
    at(0, OpStkLines::ColName);
    WindowKeys::typeKeys(QStringLiteral("p"));
    EXPECT_EQ(seed, "P");
    ASSERT_EQ(cell(0, OpStkLines::ColName), "PARACIP 500");
    enter(0, OpStkLines::ColExpiry, QStringLiteral("31/12/2028"));
    EXPECT_EQ(cell(0, OpStkLines::ColExpiry), "31/Dec/2028");
    enter(0, OpStkLines::ColQty, QStringLiteral("100"));
    enter(0, OpStkLines::ColRate, QStringLiteral("8"));
    EXPECT_EQ(cell(0, OpStkLines::ColQty), "100.00");
    EXPECT_EQ(cell(0, OpStkLines::ColValue), "896.00");  // 800 + 12%
}

// The opening stock's first search keeps every key typed while it opens.
TEST_P(FrmOpStkPhrmWindowTest, EveryKeyTypedWhileTheFirstSearchOpensReachesIt)
{
    at(0, OpStkLines::ColName);
    EXPECT_EQ(SearchKeys::typedIntoSearch(QStringLiteral("frmSelectPrd"), QStringLiteral("txtPrdSel"),
                                          QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("ra")),
              QStringLiteral("Para"));
    EXPECT_EQ(cell(0, OpStkLines::ColName), QString());
}

// Ten at eight with 12 % in the tax and SGST columns: the value is the
// amount and both taxes.
TEST_P(FrmOpStkPhrmWindowTest, TheValueIsTheAmountWithEveryTax)
{
    enter(0, OpStkLines::ColCode, code(amx));
    enter(0, OpStkLines::ColBatch, QStringLiteral("B1"));
    enter(0, OpStkLines::ColQty, QStringLiteral("10"));
    enter(0, OpStkLines::ColRate, QStringLiteral("8"));
    enter(0, OpStkLines::ColTaxRate, QStringLiteral("12"));
    if (!w->Fg->isColumnHidden(OpStkLines::ColSgstRate))
        enter(0, OpStkLines::ColSgstRate, QStringLiteral("12"));
    EXPECT_EQ(cell(0, OpStkLines::ColTaxVal), "9.60");
    EXPECT_EQ(cell(0, OpStkLines::ColValue), w->Fg->isColumnHidden(OpStkLines::ColSgstRate) ? "89.60" : "99.20");
    EXPECT_FALSE(w->Fg->isColumnHidden(OpStkLines::ColValue));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

// The expiry cell reads a month and year as the purchase's does: the first
// of that month.
TEST_P(FrmOpStkPhrmWindowTest, TheExpiryCellTakesAMonthAndYear)
{
    enter(0, OpStkLines::ColCode, code(amx));
    enter(0, OpStkLines::ColExpiry, QStringLiteral("12/2028"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(0, OpStkLines::ColExpiry), "01/Dec/2028");
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    enter(0, OpStkLines::ColExpiry, QStringLiteral("13/2028"));
    EXPECT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(cell(0, OpStkLines::ColExpiry), "01/Dec/2028");
}

// Tab leaves a dropped list with the entry highlighted in it.
TEST_P(FrmOpStkPhrmWindowTest, TabLeavesADroppedList)
{
    for (QComboBox* box : {w->CboGdn, w->CboSrchPrd}) {
        SCOPED_TRACE(box->objectName().toStdString());
        WindowKeys::closePopups(*w);
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
        WindowKeys::press(Qt::Key_Tab);
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_FALSE(box->hasFocus());
    }
    WindowKeys::closePopups(*w);
}

// Show pressed by Enter leaves the keyboard in the product search.
TEST_P(FrmOpStkPhrmWindowTest, TypingAfterShowGoesIntoTheSearch)
{
    saveLines({pcm});
    pickHeader();
    w->CmdShow->setFocus();
    QCoreApplication::processEvents();
    // Enter on a button presses it (the main window's key filter).
    w->CmdShow->click();
    WindowKeys::closePopups(*w);
    ASSERT_TRUE(w->blnShown());
    WindowKeys::typeKeys(QStringLiteral("PARA"));
    // As typed, or completed on the server.
    EXPECT_TRUE(w->CboSrchPrd->currentText().startsWith(QStringLiteral("PARA")))
        << w->CboSrchPrd->currentText().toStdString();
}

// Close answered Yes closes the window and its frame in the main window.
TEST_P(FrmOpStkPhrmWindowTest, CloseAnsweredYesClosesTheWindow)
{
    w.reset();
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    QPointer<FrmOpStkPhrm> f = new FrmOpStkPhrm(st());
    f->setAttribute(Qt::WA_DeleteOnClose);
    DocSubWindow::open(&area, f);
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    rec.answers = {Msg::No};
    f->CmdClose->click();
    EXPECT_EQ(rec.texts(), QStringList{"Are you sure to Quit?"});
    EXPECT_EQ(area.subWindowList().size(), 1);
    // A real question runs its own event loop before it answers.
    QStringList asked;
    const Msg::Handler previous = Msg::setHandler([&asked](const Msg::Box& b) {
        asked << b.text;
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        return Msg::Yes;
    });
    f->CmdClose->click();
    Msg::setHandler(previous);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringList{"Are you sure to Quit?"});
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.isNull(); }));
}

// Enter walks a new line cell by cell as a user types it: code, name,
// batch, expiry, quantity and on; the value is the quantity times the rate.
TEST_P(FrmOpStkPhrmWindowTest, EnterWalksTheLineAndTheValueIsQuantityTimesRate)
{
    // Keys landing on the name cell would open the product picker.
    int picked = 0;
    w->pickProduct = [&](FrmOpStkPhrm&, const QString&) { ++picked; };
    at(0, OpStkLines::ColCode);
    const auto typed = [](const QString& text) {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    };
    typed(code(amx));
    EXPECT_EQ(w->Fg->currentIndex().column(), int(OpStkLines::ColName));
    WindowKeys::press(Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(OpStkLines::ColBatch));
    typed(QStringLiteral("B1"));
    EXPECT_EQ(w->Fg->currentIndex().column(), int(OpStkLines::ColExpiry));
    typed(QStringLiteral("31/12/2028"));
    EXPECT_EQ(w->Fg->currentIndex().column(), int(OpStkLines::ColQty));
    typed(QStringLiteral("100"));
    // On to the next column shown (the server hides some).
    int next = OpStkLines::ColQty + 1;
    while (w->Fg->isColumnHidden(next))
        ++next;
    EXPECT_EQ(w->Fg->currentIndex().column(), next);
    at(0, OpStkLines::ColRate);
    typed(QStringLiteral("8"));
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cell(0, OpStkLines::ColBatch), "B1");
    EXPECT_EQ(cell(0, OpStkLines::ColExpiry), "31/Dec/2028");
    EXPECT_EQ(cell(0, OpStkLines::ColQty), "100.00");
    EXPECT_EQ(cell(0, OpStkLines::ColRate), "8.00");
    EXPECT_EQ(cell(0, OpStkLines::ColValue), "800.00");
    EXPECT_EQ(w->LblTotAmt->text(), "800.00");
}

// Delete takes a shown line out of what is saved and out of the totals.
TEST_P(FrmOpStkPhrmWindowTest, DeleteRemovesAShownLineFromTheSaveAndTheTotals)
{
    enter(0, OpStkLines::ColCode, code(pcm));
    enter(0, OpStkLines::ColBatch, QStringLiteral("B1"));
    enter(1, OpStkLines::ColCode, code(amx));
    enter(1, OpStkLines::ColBatch, QStringLiteral("A7"));
    enter(1, OpStkLines::ColQty, QStringLiteral("4"));
    ASSERT_TRUE(w->SaveOpeningStock());
    pickHeader();
    w->CmdShow_Click();
    w->CmdEdit_Click();
    rec.clear();
    rec.answers.push_back(Msg::No);
    at(1, OpStkLines::ColName);
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_EQ(w->lines().size(), 2);
    rec.answers.push_back(Msg::Yes);
    at(1, OpStkLines::ColName);
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_EQ(rec.texts().count("Are you sure to delete the product?"), 2);
    ASSERT_EQ(w->lines().size(), 1);
    EXPECT_EQ(w->lblTotQty->text(), "1.00");
    // Delete in another column does nothing.
    at(0, OpStkLines::ColBatch);
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_EQ(w->lines().size(), 1);
    ASSERT_TRUE(w->SaveOpeningStock());
    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE PrdId = ?", {amx}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM OpStk WHERE PrdId = ?", {pcm}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE DocId = 99"), 1);
}

TEST_P(FrmOpStkPhrmWindowTest, TheWorkbookFillsTheGridAndABadOneLeavesItAsItWas)
{
    enter(0, OpStkLines::ColCode, code(pcm));
    rec.clear();
    w->TxtFrom->setText(QStringLiteral("2"));
    w->TxtTo->setText(QStringLiteral("4"));
    w->cmdExcel->click();
    EXPECT_EQ(rec.texts(), QStringList{"File 'OpeningStock.xls' not found in the Selected path."});
    ASSERT_EQ(w->lines().size(), 1);

    const QString book = QDir(st().dataFolder).filePath(QStringLiteral("OpeningStock.xlsx"));
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("inventory/opstock-badqty.xlsx")), book));
    w->TxtTo->setText(QStringLiteral("3"));
    rec.clear();
    w->cmdExcel->click();
    EXPECT_EQ(rec.texts(), QStringList{"Row 3: the quantity \"ten\" is not a number."});
    ASSERT_EQ(w->lines().size(), 1);
    EXPECT_EQ(w->lines()[0].prdId, pcm);

    ASSERT_TRUE(QFile::remove(book));
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("inventory/opstock.xlsx")), book));
    w->TxtTo->setText(QStringLiteral("4"));
    rec.clear();
    w->cmdExcel->click();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join('|').toStdString();
    ASSERT_EQ(w->lines().size(), 3);
    EXPECT_EQ(w->lblTotQty->text(), "16.00");
    EXPECT_EQ(w->LblTotAmt->text(), "715.00");  // 205 + 400 + 110
    ASSERT_TRUE(w->SaveOpeningStock());
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 3);
}

// A save that fails says so, keeps nothing and leaves the grid to save again.
TEST_P(FrmOpStkPhrmWindowTest, AFailedSaveSaysSoAndKeepsTheGrid)
{
    enter(0, OpStkLines::ColCode, code(pcm));
    enter(0, OpStkLines::ColBatch, QStringLiteral("B1"));
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntDet RENAME TO PrdEntDetAway"));
    rec.clear();
    EXPECT_FALSE(w->SaveOpeningStock());
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntDetAway RENAME TO PrdEntDet"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Informative message");
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Saving): ")) << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(rec.boxes[0].text.endsWith("\n\nPlease save this bill after some time."));
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM PrdEnt"), 0);
    ASSERT_EQ(w->lines().size(), 1);
    EXPECT_EQ(w->lines()[0].batchNo, "B1");
    ASSERT_TRUE(w->SaveOpeningStock());
    EXPECT_EQ(count("SELECT count(*) FROM OpStk"), 1);
}

// A shown godown comes page by page; a search loads the pages it needs and
// wraps to the top.
TEST_P(FrmOpStkPhrmWindowTest, ShowPagesAndSearchFindsAProductInAPageNotLoaded)
{
    const long long last = product(QStringLiteral("ZINC TABS"));
    for (int i = 0; i < 21; ++i) {
        enter(i, OpStkLines::ColCode, code(i == 20 ? last : pcm));
        enter(i, OpStkLines::ColBatch, QStringLiteral("B%1").arg(i));
    }
    rec.clear();
    ASSERT_TRUE(w->SaveOpeningStock()) << rec.texts().join('|').toStdString();
    pickHeader();
    w->CmdShow_Click();
    ASSERT_EQ(w->lines().size(), 20);
    EXPECT_EQ(w->lblTotQty->text(), "21.00");

    rec.clear();
    w->CboSrchPrd->setEditText(QStringLiteral("zinc tab"));
    w->CmdSearch->click();
    EXPECT_EQ(rec.texts(), QStringList{"Product Name not found."});
    w->CboSrchPrd->setEditText(QStringLiteral(" zinc tabs "));
    w->CmdSearch->click();
    EXPECT_EQ(w->lines().size(), 21);
    EXPECT_EQ(w->Fg->currentIndex().row(), 20);
    w->CboSrchPrd->setEditText(QStringLiteral("PARACIP 500"));
    w->CmdSearch->click();
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
}

TEST_P(FrmOpStkPhrmWindowTest, TheCompanyMayRefuseAProductOnTwoLines)
{
    for (const char* flag : {"1", "0"}) {
        SCOPED_TRACE(flag);
        env->st.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                                {QStringLiteral("000000%1000").arg(QLatin1String(flag)), newId});
        w->CmdCancel_Click();
        enter(0, OpStkLines::ColCode, code(pcm));
        rec.clear();
        enter(1, OpStkLines::ColCode, code(pcm));
        if (QLatin1String(flag) == QLatin1String("1")) {
            EXPECT_EQ(rec.texts(), QStringList{"This product is already selected!"});
            EXPECT_EQ(w->lines().size(), 1);
            WindowKeys::press(Qt::Key_Escape);
        } else {
            EXPECT_TRUE(rec.texts().isEmpty());
            EXPECT_EQ(w->lines().size(), 2);
        }
    }
}

// A name the picker does not know may be added in the master, in parts.
TEST_P(FrmOpStkPhrmWindowTest, ANameNotInTheMasterIsAddedOnTheSpot)
{
    QStringList parts;
    w->pickProduct = [](FrmOpStkPhrm& f, const QString&) {
        f.lngSelPrdId = 0;
        f.strselPrdName = QStringLiteral("ZINC-TAB-10");
    };
    w->addProduct = [&](const QStringList& p, const QString& name) {
        parts = p;
        ProductChoice::Chosen c;
        c.prdId = product(name);
        c.name = name;
        return c;
    };
    rec.answers.push_back(Msg::Yes);
    at(0, OpStkLines::ColName);
    WindowKeys::typeKeys(QStringLiteral("z"));
    EXPECT_EQ(rec.texts(), QStringList{"The following product not found in master.\r\nZINC-TAB-10\r\n\r\nDo you "
                                       "want to add in master?"});
    EXPECT_EQ(parts, (QStringList{"ZINC", "TAB", "10"}));
    ASSERT_EQ(w->lines().size(), 1);
    EXPECT_EQ(cell(0, OpStkLines::ColName), "ZINC-TAB-10");
    EXPECT_EQ(cell(0, OpStkLines::ColQty), "1.00");
    // No in the question leaves the line as it was.
    rec.answers.push_back(Msg::No);
    at(1, OpStkLines::ColName);
    WindowKeys::typeKeys(QStringLiteral("z"));
    EXPECT_EQ(w->lines().size(), 1);
}

TEST_P(FrmOpStkPhrmWindowTest, ShowAsksForACostCentreThenAGodown)
{
    w->CmdCancel_Click();
    rec.clear();
    w->CmdShow_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Enter Cost Center."});
    EXPECT_FALSE(w->SaveOpeningStock());
    EXPECT_EQ(rec.texts().last(), "Select Godown of the product.");
}

// "Ope&ning Stock" opens the one window; the server's shows no free
// quantity, GST columns or product groups.
TEST_P(FrmOpStkPhrmWindowTest, TheMenuOpensTheWindowOfTheBackEnd)
{
    InventoryWindows::registerAll();
    const MenuTree::Item* item = MenuTree::find(QStringLiteral("mnuOpStk1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption, "Ope&ning Stock");
    ASSERT_TRUE(WindowRegistry::itemAvailable(*item, GetParam()));
    std::unique_ptr<QWidget> opened(
        WindowRegistry::create(WindowRegistry::windowOf(*item, GetParam()), st(), OpenRequest{}));
    auto* win = qobject_cast<FrmOpStkPhrm*>(opened.get());
    ASSERT_NE(win, nullptr);
    const bool server = GetParam() == BackEnd::Server;
    EXPECT_EQ(win->serverForm(), server);
    EXPECT_EQ(win->objectName(), server ? "FrmOpStkPhrmSQL" : "FrmOpStkPhrm");
    for (int col : {int(OpStkLines::ColFree), int(OpStkLines::ColSgstRate), int(OpStkLines::ColCessVal)})
        EXPECT_EQ(win->Fg->isColumnHidden(col), server) << col;
    EXPECT_FALSE(win->Fg->isColumnHidden(OpStkLines::ColTaxVal));
    EXPECT_TRUE(win->Fg->isColumnHidden(OpStkLines::ColPrdId));
    EXPECT_EQ(win->cmbSubGrp->isVisibleTo(win), !server);
}

// Position 10 of the company's first option string: a stockist does not see
// the stockist rate, a retail shop neither that nor the retailer rate.
TEST_P(FrmOpStkPhrmWindowTest, TheCompanyTypeHidesTheRatesItDoesNotUse)
{
    struct Case {
        const char* options;
        bool stockistHidden, retailerHidden;
    } cases[] = {{"0000000003", true, true},
                 {"0000000002", true, false},
                 {"0000000001", false, false},
                 {"", false, false},
                 {"00000", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        env->st.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                                {QString::fromLatin1(c.options), newId});
        open();
        EXPECT_EQ(w->Fg->isColumnHidden(OpStkLines::ColRate1), c.stockistHidden);
        EXPECT_EQ(w->Fg->isColumnHidden(OpStkLines::ColRate2), c.retailerHidden);
        EXPECT_FALSE(w->Fg->isColumnHidden(OpStkLines::ColRate));
        EXPECT_FALSE(w->Fg->isColumnHidden(OpStkLines::ColMrp));
        // Enter walks past what is hidden.
        at(0, OpStkLines::ColRate);
        WindowKeys::press(Qt::Key_Return);
        EXPECT_EQ(w->Fg->currentIndex().column(), c.retailerHidden   ? int(OpStkLines::ColMrp)
                                                  : c.stockistHidden ? int(OpStkLines::ColRate2)
                                                                     : int(OpStkLines::ColRate1));
    }
}

// The company's customisation of the window: a grid column not required is
// hidden whatever the company type, one with a caption is renamed, and other
// rows show or hide controls and rename their labels.
TEST_P(FrmOpStkPhrmWindowTest, TheCompanyCustomisationHidesAndRenames)
{
    env->st.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                            {QStringLiteral("0000000001"), newId});
    set().execute(QStringLiteral("DELETE FROM FormDef2 WHERE FormDef1Id = 6"));
    open();
    EXPECT_EQ(header(OpStkLines::ColMrp), "MRP");
    EXPECT_FALSE(w->Fg->isColumnHidden(OpStkLines::ColRate1));
    insertFormControls(set(), {{1, 6, "FG", "FG", "9", " ", "Stockist Rate", 0},
                               {2, 6, "FG", "FG", "11", " ", "M.R.P.", 1},
                               {3, 6, "TB", "TxtFrom", "TxtTo", "LblPrty", "From", 0},
                               {4, 6, "LB", "lblTot", " ", "lblTot", "Quantity :", 1}});
    // Another kind's rows do not reach this window.
    insertFormControls(set(), {{5, 4, "FG", "FG", "8", " ", "Cost", 1}});
    open();
    EXPECT_TRUE(w->Fg->isColumnHidden(OpStkLines::ColRate1));
    EXPECT_EQ(header(OpStkLines::ColMrp), "M.R.P.");
    EXPECT_EQ(header(OpStkLines::ColRate), "Rate");
    EXPECT_FALSE(w->TxtFrom->isVisible());
    EXPECT_FALSE(w->TxtTo->isVisible());
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("LblPrty"))->isVisible());
    EXPECT_EQ(w->lblTot->text(), "Quantity :");
    EXPECT_TRUE(w->lblTot->isVisible());
}

// The cell entered is pale cyan while the grid has the focus; a cell left,
// and the grid without the focus, show white.
TEST_P(FrmOpStkPhrmWindowTest, TheCurrentCellIsPaleCyan)
{
    at(0, OpStkLines::ColCode);
    const QColor cyan(192, 255, 255);
    EXPECT_EQ(w->Fg->palette().color(QPalette::Active, QPalette::Highlight), cyan);
    EXPECT_TRUE(w->Fg->selectionModel()->isSelected(w->Fg->model()->index(0, OpStkLines::ColCode)));
    WindowKeys::press(Qt::Key_Return);
    EXPECT_TRUE(w->Fg->selectionModel()->isSelected(w->Fg->currentIndex()));
    EXPECT_FALSE(w->Fg->selectionModel()->isSelected(w->Fg->model()->index(0, OpStkLines::ColCode)));
    w->CboGdn->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Fg->palette().color(QPalette::Active, QPalette::Highlight),
              w->Fg->palette().color(QPalette::Active, QPalette::Base));
    WindowKeys::closePopups(*w);
}

// The boxes drop their lists when the keyboard reaches them, and so do the
// unit and tax-type lists over a cell; Enter takes what was typed or moved to.
TEST_P(FrmOpStkPhrmWindowTest, ListsDropDownWhenTheKeyboardReachesThem)
{
    for (QComboBox* box : {w->cboCost, w->CboGdn, w->cmbMnGrp, w->cmbSubGrp, w->CboSrchPrd}) {
        if (!box->isVisibleTo(w.get()))
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        WindowKeys::closePopups(*w);
        w->Fg->setFocus();
        QCoreApplication::processEvents();
        box->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    }
    WindowKeys::closePopups(*w);

    enter(0, OpStkLines::ColCode, code(pcm));
    at(0, OpStkLines::ColUnit);
    WindowKeys::typeKeys(QStringLiteral("bo"));
    ASSERT_TRUE(w->CboUnit1->view()->isVisible());
    EXPECT_EQ(w->CboUnit1->currentText().toUpper(), "BO");
    WindowKeys::typeKeys(QStringLiteral("x"));
    WindowKeys::press(Qt::Key_Return);
    EXPECT_FALSE(w->CboUnit1->isVisible());
    EXPECT_EQ(cell(0, OpStkLines::ColUnit), "BOX");
    EXPECT_EQ(w->lines()[0].unitId, BOX);

    at(0, OpStkLines::ColTaxType);
    WindowKeys::press(Qt::Key_Space);
    ASSERT_TRUE(w->cboTaxType->view()->isVisible());
    const QModelIndex shown = w->cboTaxType->view()->currentIndex();
    const int next = std::min(int(OpStkLines::TaxTypes().size()) - 1, shown.isValid() ? shown.row() + 1 : 0);
    WindowKeys::press(Qt::Key_Down);
    WindowKeys::press(Qt::Key_Return);
    EXPECT_FALSE(w->cboTaxType->isVisible());
    EXPECT_EQ(cell(0, OpStkLines::ColTaxType), OpStkLines::TaxTypes()[next].name);
    EXPECT_EQ(w->lines()[0].taxType, OpStkLines::TaxTypes()[next].code);
}

// The bar counts the rows the paging loads after S&how, from 0 at each
// search, never past the selection's rows; it shows only while searching.
TEST_P(FrmOpStkPhrmWindowTest, TheProgressBarCountsTheRowsPagedIn)
{
    // An empty selection: a maximum of 1.
    w->CmdShow_Click();
    EXPECT_EQ(w->PrgBar1->maximum(), 1);
    EXPECT_EQ(w->lines().size(), 0);

    const long long last = product(QStringLiteral("ZINC TABS"));
    QList<long long> ids(44, pcm);
    ids << last;
    saveLines(ids);
    w->CmdShow_Click();
    ASSERT_EQ(w->lines().size(), 20);
    EXPECT_EQ(w->PrgBar1->maximum(), 45);
    EXPECT_EQ(w->PrgBar1->value(), 0);
    EXPECT_FALSE(w->PrgBar1->isVisible());
    w->PopulateFlex();
    ASSERT_EQ(w->lines().size(), 40);
    EXPECT_EQ(w->PrgBar1->value(), 20);
    w->CboSrchPrd->setEditText(QStringLiteral("ZINC TABS"));
    w->CmdSearch->click();
    EXPECT_EQ(w->Fg->currentIndex().row(), 44);
    EXPECT_EQ(w->PrgBar1->value(), 5);  // from 0: the last five rows
    EXPECT_FALSE(w->PrgBar1->isVisible());
}

// The embedded form's search box offers ten names at a time: the next ten
// when its list is scrolled to the end, and ten from the first name that
// starts with what is typed. The server form offers every product.
TEST_P(FrmOpStkPhrmWindowTest, TheSearchBoxPagesItsNames)
{
    for (int i = 1; i <= 24; ++i)
        product(QStringLiteral("MED %1").arg(i, 2, 10, QLatin1Char('0')));
    open();
    QComboBox* box = w->CboSrchPrd;
    if (GetParam() == BackEnd::Server) {
        EXPECT_EQ(box->count(), 26);
        EXPECT_EQ(box->itemText(25), "PARACIP 500");
        return;
    }
    ASSERT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(0), "AMOXY 250");
    EXPECT_EQ(box->itemText(9), "MED 09");
    box->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    QScrollBar* bar = box->view()->verticalScrollBar();
    for (int want : {20, 26, 26}) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        EXPECT_EQ(box->count(), want);
    }
    EXPECT_EQ(box->itemText(25), "PARACIP 500");
    box->hidePopup();

    box->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::closePopups(*w);
    WindowKeys::typeKeys(QStringLiteral("med 1"));
    ASSERT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(0), "MED 10");
    EXPECT_EQ(box->itemText(9), "MED 19");
    EXPECT_EQ(box->currentText(), "med 1");
    // An apostrophe is dropped; the filtered list scrolls on from where it stopped.
    WindowKeys::typeKeys(QStringLiteral("'"));
    EXPECT_EQ(box->currentText(), "med 1");
    box->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    ASSERT_EQ(box->count(), 16);
    EXPECT_EQ(box->itemText(15), "PARACIP 500");
    box->hidePopup();
    box->setFocus();
    QCoreApplication::processEvents();

    QLineEdit* le = box->lineEdit();
    le->setCursorPosition(3);
    WindowKeys::press(Qt::Key_Delete);  // the blank after the caret
    EXPECT_EQ(box->currentText(), "med1");
    EXPECT_EQ(le->cursorPosition(), 3);
    WindowKeys::press(Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "me1");
    EXPECT_EQ(le->cursorPosition(), 2);
    le->setCursorPosition(0);
    WindowKeys::press(Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "me1");
    EXPECT_EQ(le->cursorPosition(), 0);
    le->selectAll();
    WindowKeys::press(Qt::Key_Backspace);
    EXPECT_EQ(box->currentText(), "");
    // Empty: the full list from its top again.
    ASSERT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(0), "AMOXY 250");
    WindowKeys::typeKeys(QStringLiteral("par"));
    EXPECT_EQ(box->itemText(0), "PARACIP 500");
    EXPECT_EQ(box->count(), 1);

    // Leaving the box with a name that is no product's says so and stays.
    rec.clear();
    WindowKeys::press(Qt::Key_Tab);
    EXPECT_EQ(rec.texts(), QStringList{"Product Name not found."});
    EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
    le->setText(QStringLiteral(" paracip 500 "));
    rec.clear();
    WindowKeys::press(Qt::Key_Tab);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(w->searchProductId(), pcm);
}

INSTANTIATE_BOTH_BACKENDS(FrmOpStkPhrmWindowTest);

}  // namespace
