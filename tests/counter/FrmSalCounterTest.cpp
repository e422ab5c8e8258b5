// The counter window driven by keys: a customer started with F3, a slip of
// two lines entered by code (one through the batch pop-up), stored as the
// cursor leaves each line, and finalised into a bill.
#include "CounterFixture.h"
#include "counter/CounterBill.h"
#include "sales/ui/FrmPatInfo.h"
#include "counter/ui/FrmSalCounter.h"
#include "counter/ui/frmSalCntBalQty.h"
#include "core/ui/DateField.h"
#include "core/ui/KeyFilter.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class FrmSalCounterTest : public CounterFixture {
protected:
    void SetUp() override
    {
        CounterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gdtDocDate = day;
        rate(loose, Rate{.date = d(2026, 4, 1), .unitId = STRIP, .salRate = 25});
    }
    std::unique_ptr<FrmSalCounter> open()
    {
        auto w = std::make_unique<FrmSalCounter>(st());
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    void start(FrmSalCounter& w)
    {
        QTest::mouseClick(w.CmdStart, Qt::LeftButton);
        ModalScript dialogs;
        dialogs.next(QStringLiteral("FrmPatInfo"), [](QDialog& d) {
            auto& p = static_cast<FrmPatInfo&>(d);
            EXPECT_EQ(p.LblSrNo->text(), QStringLiteral("1"));
            EXPECT_EQ(p.CboPatName->currentText(), QStringLiteral("Walk In"));
            p.CboDrName->setEditText(QStringLiteral("DR RAO"));
            QTest::mouseClick(p.cmdSave, Qt::LeftButton);
        });
        QTest::keyClick(w.Fg, Qt::Key_F3);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The dropped list closed by hand, the window active again with the
    // list's focus.
    void closeDropped(FrmSalCounter& w, QComboBox* list)
    {
        list->hidePopup();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), list);
    }
    // The first line: customer 1, then the loose product by its code.
    void looseLineByCode(FrmSalCounter& w)
    {
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(0, FrmSalCounter::ColCustNo));
        QTest::keyClicks(w.Fg, QStringLiteral("1"));
        QTest::keyClick(w.txtGrid, Qt::Key_Return);
        QTest::keyClicks(w.Fg, QStringLiteral("C"));
        QTest::keyClicks(w.txtGrid, code(loose).mid(1));
        QTest::keyClick(w.txtGrid, Qt::Key_Return);
    }
    QString cell(FrmSalCounter& w, int row, int col) { return w.Fg->model()->index(row, col).data().toString(); }
    QString code(long long prdId) { return QStringLiteral("C%1").arg(prdId); }
};

// The cell entered is pale cyan while the grid has the focus; the cell left
// and the grid without the focus show none. A row is as high as the product
// list that covers its cell.
TEST_P(FrmSalCounterTest, TheCurrentCellIsPaleCyanAndARowFitsTheProductList)
{
    auto w = open();
    start(*w);
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColCustNo));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Fg->palette().color(QPalette::Active, QPalette::Highlight), QColor(192, 255, 255));
    QTest::keyClick(w->Fg, Qt::Key_Return);
    EXPECT_TRUE(w->Fg->selectionModel()->isSelected(w->Fg->model()->index(0, FrmSalCounter::ColCode)));
    EXPECT_FALSE(w->Fg->selectionModel()->isSelected(w->Fg->model()->index(0, FrmSalCounter::ColCustNo)));
    w->txtRmk->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Fg->palette().color(QPalette::Active, QPalette::Highlight),
              w->Fg->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(w->Fg->rowHeight(0), w->cmbPrd->sizeHint().height());
}

TEST_P(FrmSalCounterTest, ASlipEnteredByKeysIsStoredAndBilled)
{
    auto w = open();
    // Before Start the grid takes no keys.
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    EXPECT_FALSE(w->txtGrid->isVisible());
    start(*w);
    ASSERT_EQ(w->LVWCust->topLevelItemCount(), 1);
    EXPECT_EQ(w->LVWCust->topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_EQ(w->LVWCust->topLevelItem(0)->text(2), QStringLiteral("Walk In"));

    // A line not bound to a customer takes no product.
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColName));
    QTest::keyClicks(w->Fg, QStringLiteral("P"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter Customer No.")});
    rec.clear();

    // Line 1: the customer, then a product without batches by its code.
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColCustNo));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    ASSERT_TRUE(w->txtGrid->isVisible());
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColCode);
    // Typed in lower case with blanks around it.
    QTest::keyClick(w->Fg, Qt::Key_Space);
    QTest::keyClicks(w->txtGrid, code(loose).toLower() + QStringLiteral(" "));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColUnit);
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColQty), QStringLiteral("1"));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColRate), QStringLiteral("25.00"));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("25.00"));

    // Line 2: a batch product; the pop-up offers its batches and OK takes
    // the first, for one strip at its MRP; the quantity is then raised.
    QTest::keyClick(w->Fg, Qt::Key_Down);
    EXPECT_EQ(CounterSlips::DayLines(datWk(), day).size(), 1);
    w->Fg->setCurrentIndex(w->Fg->model()->index(1, FrmSalCounter::ColCustNo));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmSalCntBalQty"), [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwClrQty"));
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("100.00"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("CmdOk")), Qt::LeftButton);
    });
    QTest::keyClicks(w->Fg, code(prd).left(1));
    QTest::keyClicks(w->txtGrid, code(prd).mid(1));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(cell(*w, 1, FrmSalCounter::ColBatch), QStringLiteral("A1"));
    EXPECT_EQ(cell(*w, 1, FrmSalCounter::ColQty), QStringLiteral("1"));
    EXPECT_EQ(cell(*w, 1, FrmSalCounter::ColRate), QStringLiteral("12.00"));
    EXPECT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColUnit);
    QTest::keyClick(w->Fg, Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColQty);
    // More than the batch holds is refused.
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    QTest::keyClicks(w->txtGrid, QStringLiteral("01"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity!")});
    w->txtGrid->setText(QStringLiteral("5"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(cell(*w, 1, FrmSalCounter::ColTotal), QStringLiteral("60.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("85.00"));
    EXPECT_EQ(w->LVWCust->topLevelItem(0)->text(3), QStringLiteral("85.00"));
    QTest::keyClick(w->Fg, Qt::Key_Up);
    const QList<CounterSlips::Line> stored = CounterSlips::DayLines(datWk(), day);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_DOUBLE_EQ(stored[1].qty, 5);
    EXPECT_EQ(stored[1].prdEntId, b1);

    // Billing: the customer's slip is shown and saved as a cash bill.
    rec.clear();
    WindowKeys::type(*w, w->TxtCustNo, QStringLiteral("1"));
    QTest::mouseClick(w->CmdFinBil, Qt::LeftButton);
    ASSERT_TRUE(w->billing());
    EXPECT_EQ(w->LblDrName->text(), QStringLiteral("DR RAO"));
    QTest::mouseClick(w->CmdSave, Qt::LeftButton);
    EXPECT_TRUE(w->finalised()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->billing());
    EXPECT_EQ(yr().value(QStringLiteral("Select DocAmt from File1")).toDouble(), 85);
    EXPECT_DOUBLE_EQ(batchBalance(b1), 95);
    EXPECT_EQ(w->LVWCust->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblToDayAmt->text(), QStringLiteral("85"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

// The day's first sale by keys alone: Start, F3 and the patient dialog, a
// line of a batch that has no MRP (the product's sales rate stands, and the
// quantity typed), Finalise Bill before a customer number is typed (the
// line is stored all the same), the number and Enter, and Save. The bill
// leaves the open customers and its net goes into the day's total.
TEST_P(FrmSalCounterTest, TheFirstSaleIsFinishedByKeysAlone)
{
    KeyFilter::install();
    const long long p1 = product(QStringLiteral("P1"));
    const long long n1 = batch(p1, QStringLiteral("N1"), QStringLiteral("31/Dec/2027"));
    move(n1, 99, d(2026, 4, 1), 90);
    rate(p1, Rate{.date = d(2026, 4, 1), .unitId = STRIP, .salRate = 10});
    auto w = open();
    pressAlt(w.get(), Qt::Key_S);
    ASSERT_TRUE(w->started());
    ModalScript dialogs;
    dialogs.next(QStringLiteral("FrmPatInfo"), [](QDialog& d) {
        WindowKeys::closePopups(d);
        WindowKeys::typeKeys(QStringLiteral("DR RAO"));
        pressAlt(&d, Qt::Key_S);
        EXPECT_FALSE(d.isVisible());
    });
    WindowKeys::press(Qt::Key_F3);
    ASSERT_EQ(w->LVWCust->topLevelItemCount(), 1);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->Fg);

    WindowKeys::typeKeys(QStringLiteral("1"));
    WindowKeys::press(Qt::Key_Return);
    dialogs.next(QStringLiteral("frmSalCntBalQty"), [](QDialog&) { WindowKeys::press(Qt::Key_Return); });
    WindowKeys::typeKeys(code(p1));
    WindowKeys::press(Qt::Key_Return);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColBatch), QStringLiteral("N1"));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColQty), QStringLiteral("1"));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColRate), QStringLiteral("10.00"));
    WindowKeys::press(Qt::Key_Return);
    ASSERT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColQty);
    WindowKeys::typeKeys(QStringLiteral("5"));
    WindowKeys::press(Qt::Key_Return);
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("50.00"));
    EXPECT_TRUE(CounterSlips::DayLines(datWk(), day).isEmpty());

    // Finalise Bill with no number: the box, and the line stored first.
    pressAlt(w.get(), Qt::Key_F);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter Customer No.")});
    ASSERT_EQ(CounterSlips::DayLines(datWk(), day).size(), 1);
    EXPECT_DOUBLE_EQ(CounterSlips::DayLines(datWk(), day)[0].qty, 5);
    EXPECT_EQ(QApplication::focusWidget(), w->TxtCustNo);
    rec.clear();
    WindowKeys::typeKeys(QStringLiteral("1"));
    WindowKeys::press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->CmdFinBil);
    WindowKeys::press(Qt::Key_Return);
    ASSERT_TRUE(w->billing());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("50.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("50.00"));
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_TRUE(w->finalised()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(queryRows(yr(), QStringLiteral("Select d.Qty, d.Rate, h.DocNo from SPDet d join SP h on h.SPId = "
                                             "d.SPId")),
              QStringList{QStringLiteral("5.00|10.00|1")});
    EXPECT_EQ(w->LVWCust->topLevelItemCount(), 0);
    EXPECT_EQ(w->LblToDayAmt->text(), QStringLiteral("50"));
}

// A quantity typed into the open cell and a line not yet stored are kept
// when a command reloads the grid before Enter or leaving the line.
TEST_P(FrmSalCounterTest, FinaliseBillKeepsTheOpenCellAndTheLineNotYetStored)
{
    auto w = open();
    start(*w);
    looseLineByCode(*w);
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColQty));
    QTest::keyClicks(w->Fg, QStringLiteral("3"));
    ASSERT_TRUE(w->txtGrid->isVisible());
    w->TxtCustNo->setText(QStringLiteral("1"));
    pressAlt(w.get(), Qt::Key_F);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(w->billing());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColQty), QStringLiteral("3"));
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("75.00"));
    ASSERT_EQ(CounterSlips::DayLines(datWk(), day).size(), 1);

    // A line that may not be stored stops the command where it stands.
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColDiscRate));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    QTest::keyClicks(w->txtGrid, QStringLiteral("00"));
    pressAlt(w.get(), Qt::Key_C);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Amount should not be less than or zero.")});
    EXPECT_TRUE(w->billing());
    EXPECT_EQ(QApplication::focusWidget(), w->Fg);
    EXPECT_DOUBLE_EQ(CounterSlips::DayLines(datWk(), day)[0].disc1Rate, 0);
}

// Going from a typed line straight to "Customer No." to bill it stores the
// line first, so the bill finds it.
TEST_P(FrmSalCounterTest, TheLineIsStoredWhenTheGridGivesUpTheFocus)
{
    auto w = open();
    start(*w);
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColCustNo));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    QTest::keyClicks(w->Fg, code(loose).left(1));
    QTest::keyClicks(w->txtGrid, code(loose).mid(1));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    ASSERT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("25.00"));
    EXPECT_TRUE(CounterSlips::DayLines(datWk(), day).isEmpty());
    QTest::mouseClick(w->TxtCustNo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(CounterSlips::DayLines(datWk(), day).size(), 1);
    QTest::keyClicks(w->TxtCustNo, QStringLiteral("1"));
    QTest::mouseClick(w->CmdFinBil, Qt::LeftButton);
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("25.00"));
    EXPECT_TRUE(w->CmdSave->isEnabled());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmSalCounterTest, ALineWithoutAmountIsNotLeftAndDeleteAsksFirst)
{
    auto w = open();
    start(*w);
    looseLineByCode(*w);
    // The rate made 0: the line may not be left.
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColRate));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    w->txtGrid->setText(QStringLiteral("0"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColRate), QStringLiteral("25.00"));  // refused without a word
    EXPECT_TRUE(rec.boxes.empty());
    QTest::keyClick(w->txtGrid, Qt::Key_Escape);
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColDiscRate));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    w->txtGrid->setText(QStringLiteral("100"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("0.00"));
    QTest::keyClick(w->Fg, Qt::Key_Down);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Amount should not be less than or zero.")});
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_TRUE(CounterSlips::DayLines(datWk(), day).isEmpty());
    rec.clear();

    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColName));
    rec.answers.push_back(Msg::No);
    QTest::keyClick(w->Fg, Qt::Key_Delete);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the product?")});
    EXPECT_EQ(w->lines().size(), 2);
    rec.answers.push_back(Msg::Yes);
    QTest::keyClick(w->Fg, Qt::Key_Delete);
    EXPECT_EQ(w->lines().size(), 1);
    EXPECT_TRUE(CounterSlips::DayLines(datWk(), day).isEmpty());
}

// The grid's lists drop down as they open; Enter in the dropped list takes
// the entry moved to. Leaving the name list other than by Enter checks the
// name: a known one fills the line, an unknown one keeps the list, an emptied
// one drops the line.
TEST_P(FrmSalCounterTest, TheNameListDropsDownAndIsCheckedWhenLeft)
{
    auto w = open();
    start(*w);
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColCustNo));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColName));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    ASSERT_TRUE(w->cmbPrd->isVisible());
    EXPECT_TRUE(w->cmbPrd->view()->isVisible());
    // Moved to the first name in the dropped list, Enter takes it.
    QTest::keyClick(w->cmbPrd->view(), Qt::Key_Home);
    QTest::keyClick(w->cmbPrd->view(), Qt::Key_Return);
    EXPECT_FALSE(w->cmbPrd->isVisible());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColName), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(w->lines()[0].line.prdId, loose);
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColTotal), QStringLiteral("25.00"));

    // Line 2: a known name typed and the list left for the customer box.
    QTest::keyClick(w->Fg, Qt::Key_Down);
    w->Fg->setCurrentIndex(w->Fg->model()->index(1, FrmSalCounter::ColCustNo));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    w->Fg->setCurrentIndex(w->Fg->model()->index(1, FrmSalCounter::ColName));
    QTest::keyClicks(w->Fg, QStringLiteral("c"));
    QTest::keyClicks(w->cmbPrd->view(), QStringLiteral("otton roll"));
    EXPECT_EQ(w->cmbPrd->currentText(), QStringLiteral("cotton roll"));
    closeDropped(*w, w->cmbPrd);
    w->TxtCustNo->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->cmbPrd->isVisible());
    EXPECT_EQ(cell(*w, 1, FrmSalCounter::ColName), QStringLiteral("cotton roll"));
    EXPECT_EQ(w->lines()[1].line.prdId, loose);
    EXPECT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColName);
    EXPECT_EQ(CounterSlips::DayLines(datWk(), day).size(), 2);

    // An unknown name keeps the list and says so.
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(1, FrmSalCounter::ColName));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    closeDropped(*w, w->cmbPrd);
    w->cmbPrd->setEditText(QStringLiteral("NO SUCH"));
    w->TxtCustNo->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("The following product not found in master.\nNO SUCH")});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Informative message"));
    EXPECT_TRUE(w->cmbPrd->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->cmbPrd);
    rec.clear();

    // Emptied and left: the line goes, and its stored row with it.
    w->cmbPrd->setEditText(QString());
    w->TxtCustNo->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->cmbPrd->isVisible());
    EXPECT_EQ(w->lines().size(), 2);
    EXPECT_EQ(CounterSlips::DayLines(datWk(), day).size(), 1);
}

// The expiry of a line without batch control is picked in the date editor:
// Enter writes it, leaving without Enter keeps the cell; the unit list left
// and the text box left without Enter drop what was typed.
TEST_P(FrmSalCounterTest, TheExpiryIsPickedAndEditorsLeftKeepTheCell)
{
    auto w = open();
    start(*w);
    looseLineByCode(*w);
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColExpiry));
    QTest::keyClicks(w->Fg, QStringLiteral("1"));
    ASSERT_TRUE(w->DTPFgDate->isVisible());
    EXPECT_FALSE(w->txtGrid->isVisible());
    w->DTPFgDate->setText(QStringLiteral("15/03/2027"));
    QTest::keyClick(w->DTPFgDate, Qt::Key_Return);
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColExpiry), QStringLiteral("15/Mar/2027"));
    EXPECT_EQ(w->Fg->currentIndex().column(), FrmSalCounter::ColUnit);

    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColExpiry));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    EXPECT_EQ(w->DTPFgDate->date(), QDate(2027, 3, 15));
    w->DTPFgDate->setText(QStringLiteral("01/01/2028"));
    w->txtRmk->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColExpiry), QStringLiteral("15/Mar/2027"));

    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColUnit));
    const QString unit = cell(*w, 0, FrmSalCounter::ColUnit);
    QTest::keyClicks(w->Fg, QStringLiteral("X"));
    ASSERT_TRUE(w->CboUnit1->isVisible());
    EXPECT_TRUE(w->CboUnit1->view()->isVisible());
    closeDropped(*w, w->CboUnit1);
    w->txtRmk->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->CboUnit1->isVisible());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColUnit), unit);

    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColQty));
    const QString qty = cell(*w, 0, FrmSalCounter::ColQty);
    QTest::keyClicks(w->Fg, QStringLiteral("7"));
    ASSERT_TRUE(w->txtGrid->isVisible());
    w->txtRmk->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->txtGrid->isVisible());
    EXPECT_EQ(cell(*w, 0, FrmSalCounter::ColQty), qty);
    EXPECT_EQ(w->lines().at(0).line.qty, qty.toDouble());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

// A line that may not be stored keeps the grid when the focus goes from it
// to another control; a line that may is stored and the focus goes there.
TEST_P(FrmSalCounterTest, LeavingTheGridForTheFooterChecksTheLine)
{
    auto w = open();
    start(*w);
    looseLineByCode(*w);
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColDiscRate));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    w->txtGrid->setText(QStringLiteral("100"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    w->txtRmk->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Amount should not be less than or zero.")});
    EXPECT_EQ(QApplication::focusWidget(), w->Fg);
    EXPECT_TRUE(CounterSlips::DayLines(datWk(), day).isEmpty());
    rec.clear();

    w->Fg->setCurrentIndex(w->Fg->model()->index(0, FrmSalCounter::ColDiscRate));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    w->txtGrid->setText(QStringLiteral("10"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    w->txtRmk->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->txtRmk);
    ASSERT_EQ(CounterSlips::DayLines(datWk(), day).size(), 1);
    EXPECT_DOUBLE_EQ(CounterSlips::DayLines(datWk(), day)[0].disc1Rate, 10);
}

// Close asks first: No keeps the window and its ticker, Yes closes it and
// stops the ticker.
TEST_P(FrmSalCounterTest, CloseAsksAndYesStopsTheTicker)
{
    auto w = open();
    for (const auto& [answer, open] : {std::pair{Msg::No, true}, std::pair{Msg::Yes, false}}) {
        rec.clear();
        rec.answers.push_back(answer);
        QTest::mouseClick(w->CmdClose, Qt::LeftButton);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure to exit?"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
        EXPECT_EQ(w->isVisible(), open);
        EXPECT_EQ(w->Timer1->isActive(), open);
    }
}

// A counter that stopped after a bill's commit and before its slip's: the
// next Start closes the slip and says which bill it had.
TEST_P(FrmSalCounterTest, StartClosesASlipWhoseBillStoodAndSaysSo)
{
    const auto s = slip(st());
    CounterSlips::Line l = looseLine(s.salCntId, 2, 25);
    CounterSlips::SaveLine(st(), l);
    CounterBill::Input in;
    in.date = day;
    in.salCntId = s.salCntId;
    in.custNo = 1;
    in.lines = CounterSlips::SlipLines(datWk(), s.salCntId);
    struct Killed {};
    in.probe = [](CounterBill::Input::Probe p) {
        if (p == CounterBill::Input::Probe::BillCommitted)
            throw Killed{};
    };
    EXPECT_THROW(CounterBill::Finalise(st(), in), Killed);
    ASSERT_EQ(CounterSlips::OpenSlips(datWk(), day).size(), 1);

    auto w = open();
    QTest::mouseClick(w->CmdStart, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Customer No. 1 had already been billed as bill No. 1 before the "
                                                      "counter stopped; its slip is now closed.")});
    EXPECT_EQ(w->LVWCust->topLevelItemCount(), 0);
    EXPECT_EQ(w->lines().size(), 1);
    EXPECT_EQ(w->LblToDayAmt->text(), QStringLiteral("50"));
    EXPECT_EQ(count(yr(), QStringLiteral("SP")), 1);
}

TEST_P(FrmSalCounterTest, ThePatientDialogRefusesAnEmptyDoctorAndCancelMakesNothing)
{
    FrmPatInfo dlg(st(), day);
    dlg.CboDrName->setEditText(QString());
    QTest::mouseClick(dlg.cmdSave, Qt::LeftButton);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Massage"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Enter Doctor Name."));
    dlg.CboPatName->setEditText(QStringLiteral("  "));
    QTest::mouseClick(dlg.cmdSave, Qt::LeftButton);
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Enter Patient Name."));
    QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.blnAddNew);
    EXPECT_EQ(count(datWk(), QStringLiteral("SalCnt")), 0);
    EXPECT_EQ(count(yr(), QStringLiteral("PatInfo")), 0);
}

INSTANTIATE_BOTH_BACKENDS(FrmSalCounterTest);

// With the window-wide Enter-moves-on rule, one Enter on the batch list takes
// the highlighted batch; Esc takes none.
TEST(CounterBatchPopup, OneEnterTakesTheHighlightedBatch)
{
    KeyFilter::install();
    CounterSlips::Batches batches;
    batches.prdName = QStringLiteral("PARACETAMOL 500");
    batches.rows = {{1, QStringLiteral("A1"), QStringLiteral("01/Dec/2028"), 10, 4, 6, 6, 1, 6},
                    {2, QStringLiteral("B2"), QStringLiteral("01/Jan/2029"), 5, 4, 6, 6, 1, 6}};
    for (const auto& [key, batch] : {std::pair{Qt::Key_Return, "B2"}, {Qt::Key_Escape, ""}}) {
        frmSalCntBalQty d(batches);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.lvwClrQty->setFocus();
        QTest::keyClick(d.lvwClrQty, Qt::Key_Down);
        QTest::keyClick(d.lvwClrQty, key);
        EXPECT_FALSE(d.isVisible()) << "one key closes the pop-up";
        EXPECT_EQ(d.chosen ? d.chosen->batchNo : QString(), QString::fromLatin1(batch));
    }
}

}  // namespace
