#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmOpStkPhrm.h"
#include "inventory/ui/InventoryWindows.h"
#include "support/StockFixture.h"
#include "support/WindowKeys.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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
    w->pickProduct = [](FrmOpStkPhrm& f) {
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

INSTANTIATE_BOTH_BACKENDS(FrmOpStkPhrmWindowTest);

}  // namespace
