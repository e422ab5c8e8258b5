// The purchase window with a godown on each line, driven with keys: the
// godown column after the expiry, its list with each godown's stock, the
// check of a line without a godown, the save with each line's godown; and
// the batch details window opened from a line, its terms handed back.
#include "FrmPurPhrmIFixture.h"
#include "core/ComputerSettings.h"
#include "purchase/PurLineAmounts.h"
#include "purchase/ui/FrmBatchdetal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using namespace PurchaseDoc;

namespace {

class FrmPurPhrmDGTest : public PurWindowFixture {
protected:
    void SetUp() override
    {
        PurWindowFixture::SetUp();
        if (IsSkipped())
            return;
        setPurForm(options({{4, '2'}, {6, '2'}}));
    }

    std::unique_ptr<FrmPurPhrmI> openDG()
    {
        WindowRegistry::clear();
        PurchaseWindows::registerAll();
        auto* w = qobject_cast<FrmPurPhrmI*>(WindowRegistry::create(QStringLiteral("FrmPurPhrmDG"), st(), {}));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        w->showBillWise = [](const BillWise::BillDoc&, const QString&) {};
        rec.answers.push_back(Msg::Yes);
        pressAlt(w, Qt::Key_N);
        WindowKeys::closePopups(*w);
        rec.clear();
        rec.answers.clear();
        return std::unique_ptr<FrmPurPhrmI>(w);
    }
    static void goTo(FrmPurPhrmI& w, int row, int col)
    {
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
    }
    static void typeCell(FrmPurPhrmI& w, const QString& text)
    {
        QTest::keyClicks(w.Fg, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        if (text.size() > 1)
            QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    static int col(const FrmPurPhrmI& w) { return w.Fg->currentIndex().column(); }
    // The rows as "column=value" texts (numbers in their plain form).
    QStringList rows(Connection& cn, const QString& sql)
    {
        QStringList out;
        QSqlQuery q = cn.exec(sql);
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.record().fieldName(i).toLower() + u'=' + QString::number(q.value(i).toDouble(), 'g', 15);
            out << cols.join(u' ');
        }
        return out;
    }

    // Types a line of paracetamol: code, batch, expiry, godown (by its place
    // in the list), quantity and rate.
    void typeLine(FrmPurPhrmI& w, int row, const QString& batch, int godownItem, const QString& qty)
    {
        goTo(w, row, ColCode);
        typeCell(w, QStringLiteral("pcm"));
        goTo(w, row, ColBatch);
        typeCell(w, batch);
        goTo(w, row, ColExpiry);
        typeCell(w, QStringLiteral("03/2028"));
        ASSERT_EQ(col(w), ColGodown);
        QTest::keyClick(w.Fg, Qt::Key_Space);
        ASSERT_TRUE(w.cboGdnLine->isVisible());
        w.cboGdnLine->setCurrentIndex(godownItem);
        w.cboGdnLine->hidePopup();
        QTest::keyClick(w.cboGdnLine, Qt::Key_Return);
        EXPECT_EQ(col(w), ColStock);
        goTo(w, row, ColQty);
        typeCell(w, qty);
        goTo(w, row, ColRate);
        typeCell(w, QStringLiteral("20"));
        goTo(w, row, ColMrp);
        typeCell(w, QStringLiteral("30"));
    }
};

TEST_P(FrmPurPhrmDGTest, EachLineTakesItsGodownAndTheSaveMovesStockThere)
{
    auto w = openDG();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmPurPhrmDG"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase"));
    EXPECT_FALSE(w->CboGdn->isVisible());
    // The godown column stands after the expiry.
    EXPECT_EQ(w->Fg->horizontalHeader()->visualIndex(ColGodown), ColExpiry + 1);
    EXPECT_GT(w->columnWidth(ColGodown), 0);
    EXPECT_EQ(w->columnWidth(ColGdnId), 0);

    PurWindowDriver::type(*w, w->TxtParty, QStringLiteral("SHREE"));
    typeLine(*w, 0, QStringLiteral("N7"), 1, QStringLiteral("10"));
    // The list names each godown with the product's stock in it, a blank last.
    ASSERT_GE(w->cboGdnLine->count(), 3);
    EXPECT_EQ(w->cboGdnLine->itemText(w->cboGdnLine->count() - 1), QStringLiteral(" "));
    EXPECT_EQ(w->state.lines[0].gdnId.value_or(0), w->cboGdnLine->itemData(1).toLongLong());
    typeLine(*w, 1, QStringLiteral("N7"), 0, QStringLiteral("4"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

    // A line left without a godown is refused with its message.
    goTo(*w, 2, ColCode);
    typeCell(*w, QStringLiteral("pcm"));
    goTo(*w, 2, ColQty);
    typeCell(*w, QStringLiteral("1"));
    EXPECT_FALSE(w->CheckLine(2));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Select Godown of the product."));
    rec.clear();
    // The third line goes.
    goTo(*w, 2, ColCode);
    rec.answers.push_back(Msg::Yes);
    QTest::keyClick(w->Fg, Qt::Key_Delete);
    rec.answers.clear();
    rec.clear();
    ASSERT_EQ(w->lineCount(), 3);

    w->CmdSave->click();
    EXPECT_TRUE(w->blnSaved) << rec.texts().join(u'|').toStdString();
    const long long first = w->cboGdnLine->itemData(1).toLongLong();
    const long long second = w->cboGdnLine->itemData(0).toLongLong();
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT SrNo, PGdnId FROM SPDet ORDER BY SrNo")),
        (QStringList{QStringLiteral("srno=1 pgdnid=%1").arg(first), QStringLiteral("srno=2 pgdnid=%1").arg(second)}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId FROM SP")), QStringList{QStringLiteral("gdnid=%1").arg(first)});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId, BasQty FROM PrdEntDet WHERE DocId = 92 ORDER BY PrdEntDetId")),
              (QStringList{QStringLiteral("gdnid=%1 basqty=10").arg(first),
                           QStringLiteral("gdnid=%1 basqty=4").arg(second)}));
}

TEST_P(FrmPurPhrmDGTest, BatchDetailsOpenFromALineAndHandTheirTermsBack)
{
    auto w = openDG();
    ASSERT_TRUE(w);
    goTo(*w, 0, ColCode);
    typeCell(*w, QStringLiteral("pcm"));
    goTo(*w, 0, ColBatch);
    int shown = 0;
    w->showBatchDetails = [&](FrmBatchdetal& dlg) {
        ++shown;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("BatchDetails"));
        EXPECT_EQ(dlg.txtItName->text(), QStringLiteral("PARACETAMOL 500"));
        EXPECT_TRUE(dlg.cmdSave->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.cmdUpdate->isVisibleTo(&dlg));
        dlg.txtBNo->setText(QStringLiteral("BD1"));
        dlg.txtExpDate->setText(QString());
        // No expiry: refused, nothing written or handed over.
        EXPECT_FALSE(dlg.cmdSave_Click());
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Please enter the expiry date of the batch."));
        rec.clear();
        dlg.txtExpDate->setText(QStringLiteral("30/Jun/2028"));
        dlg.txtMRP->setText(QStringLiteral("45"));
        dlg.txtQtyPur->setText(QStringLiteral("6"));
        dlg.txtQtyFreePur->setText(QStringLiteral("1"));
        dlg.txtRatePur[0]->setText(QStringLiteral("25"));
        dlg.txtSchemeDiscRate1->setText(QStringLiteral("2"));
        EXPECT_TRUE(dlg.cmdSave_Click());
    };
    QTest::keyClick(w->Fg, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
    const PurLine& l = w->state.lines[0];
    EXPECT_EQ(l.batch, QStringLiteral("BD1"));
    EXPECT_EQ(l.expiry.date, QDate(2028, 6, 30));
    EXPECT_DOUBLE_EQ(l.mrp.value_or(0), 45);
    EXPECT_DOUBLE_EQ(l.qty.value_or(0), 6);
    EXPECT_DOUBLE_EQ(l.freeQty.value_or(0), 1);
    EXPECT_DOUBLE_EQ(l.rate.value_or(0), 25);
    EXPECT_DOUBLE_EQ(l.discRate.value_or(0), 2);
    EXPECT_EQ(w->cellText(0, ColAmount), QStringLiteral("150.00"));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM TempBatchDetail WHERE CompName = ?"),
                         {ComputerSettings::ComputerName()})
                  .toInt(),
              1);

    // Opened again, the line's row is shown and Update replaces Save.
    w->showBatchDetails = [&](FrmBatchdetal& dlg) {
        ++shown;
        EXPECT_FALSE(dlg.cmdSave->isVisibleTo(&dlg));
        EXPECT_TRUE(dlg.cmdUpdate->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.txtMRP->text(), QStringLiteral("45"));
        dlg.txtMRP->setText(QStringLiteral("48"));
        EXPECT_TRUE(dlg.cmdUpdate_Click());
    };
    QTest::keyClick(w->Fg, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown, 2);
    EXPECT_DOUBLE_EQ(w->state.lines[0].mrp.value_or(0), 48);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM TempBatchDetail")).toInt(), 1);
    // The window's rows go with it.
    w.reset();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM TempBatchDetail")).toInt(), 0);
}

// Close (and Esc) hands the terms back as Save does: a line opened without
// terms of its own gets back the rate, discounts and tax it had.
TEST_P(FrmPurPhrmDGTest, ClosingTheBatchDetailsKeepsTheLinesTerms)
{
    auto w = openDG();
    ASSERT_TRUE(w);
    goTo(*w, 0, ColCode);
    typeCell(*w, QStringLiteral("pcm"));
    for (const auto& [c, text] : {std::pair{ColQty, "10"}, {ColRate, "20"}, {ColDiscRate, "5"}}) {
        goTo(*w, 0, c);
        typeCell(*w, QString::fromLatin1(text));
    }
    // A tax type, for the window to take when a looked-up batch has a tax kind.
    w->DTPDate->setDate(QDate(2017, 6, 30));  // the tax type column shows before GST
    goTo(*w, 0, ColTaxType);
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    WindowKeys::pickInList(*w, w->cboTaxType, QStringLiteral("VATE"));
    const PurLine before = w->state.lines[0];
    ASSERT_GT(before.rate.value_or(0), 0);
    ASSERT_DOUBLE_EQ(before.discRate.value_or(0), 5);
    ASSERT_EQ(before.taxCode.value_or(0), 1);
    const QString total = w->cellText(0, ColTotAmount);
    goTo(*w, 0, ColBatch);
    int shown = 0;
    w->showBatchDetails = [&](FrmBatchdetal& dlg) {
        ++shown;
        EXPECT_EQ(dlg.lineTaxId, static_cast<int>(before.taxCode.value_or(0)));
        dlg.txtBNo->setText(QStringLiteral("BD2"));
        dlg.txtExpDate->setText(QStringLiteral("30/Jun/2028"));
        EXPECT_TRUE(dlg.cmdClose_Click());
    };
    QTest::keyClick(w->Fg, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(shown, 1);
    const PurLine& l = w->state.lines[0];
    EXPECT_EQ(l.batch, QStringLiteral("BD2"));
    for (auto f : {&PurLine::rate, &PurLine::discRate, &PurLine::disc2Rate, &PurLine::taxRate, &PurLine::stockistRate,
                   &PurLine::retailRate, &PurLine::qty, &PurLine::mrp})
        EXPECT_DOUBLE_EQ((l.*f).value_or(0), (before.*f).value_or(0));
    EXPECT_EQ(w->cellText(0, ColTotAmount), total);
}

// The main window's menu keeps Ctrl+B for the balance sheet; on the grid the
// key still opens the batch details and the menu's command stays untouched.
TEST_P(FrmPurPhrmDGTest, CtrlBOnTheGridBeatsTheMenusShortcut)
{
    auto w = openDG();
    ASSERT_TRUE(w);
    QAction menuKey(QStringLiteral("Balance Sheet"), w.get());
    menuKey.setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    w->addAction(&menuKey);
    int menuFired = 0;
    QObject::connect(&menuKey, &QAction::triggered, [&] { ++menuFired; });
    goTo(*w, 0, ColCode);
    typeCell(*w, QStringLiteral("pcm"));
    goTo(*w, 0, ColBatch);
    int shown = 0;
    w->showBatchDetails = [&](FrmBatchdetal&) { ++shown; };
    QTest::keyClick(w->Fg, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(menuFired, 0);
    // Elsewhere in the window the menu's key is the menu's.
    w->TxtBillNo->setFocus();
    QTest::keyClick(w->TxtBillNo, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(menuFired, 1);
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, FrmPurPhrmDGTest, ::testing::Values(BackEnd::Files), backEndName);

}  // namespace
