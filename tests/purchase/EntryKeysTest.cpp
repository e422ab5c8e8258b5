// The keys of a new user's first day on the document windows: Esc and the
// title bar's close ask only when typed work would be lost, F6 saves as
// Alt+S does, the sales header leads to the grid, a read-in of no challan
// moves on, and the grid opens on its first columns and shows its cursor only
// while it has the focus.
#include "FrmPurPhrmIFixture.h"
#include "core/ui/DocSubWindow.h"
#include "core/ui/FocusStyle.h"
#include "sales/ui/FrmSalesPhrmI.h"

#include <QApplication>
#include "core/ui/DateField.h"
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class EntryKeysTest : public PurWindowFixture {
protected:
    bool factoryRows() const override { return true; }

    // A new purchase in a frame of the area, active, the focus on its date.
    QPointer<FrmPurPhrmI> newPurchaseIn(QMdiArea& area)
    {
        area.resize(1200, 800);
        area.show();
        auto* w = open("mnuPurch1").release();
        newDocIn(area, w);
        QApplication::setActiveWindow(&area);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        w->DTPDate->setFocus();
        return w;
    }

    // A new wholesale bill, shown and active.
    std::unique_ptr<FrmSalesPhrmI> newSale()
    {
        auto w = openWindow("mnuSalesW1");
        w->resize(1200, 800);
        rec.answers.push_back(Msg::Yes);
        w->CmdNew->click();
        WindowKeys::closePopups(*w);
        rec.answers.clear();
        rec.clear();
        return w;
    }
};

TEST_P(EntryKeysTest, EscAsksBeforeTypedWorkIsLostAndNotBefore)
{
    {
        QMdiArea area;
        QPointer<FrmPurPhrmI> w = newPurchaseIn(area);
        ASSERT_TRUE(w);
        // Nothing typed: Esc closes at once.
        WindowKeys::press(Qt::Key_Escape);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    {
        QMdiArea area;
        QPointer<FrmPurPhrmI> w = newPurchaseIn(area);
        ASSERT_TRUE(w);
        w->TxtBillNo->setFocus();
        QCoreApplication::processEvents();
        WindowKeys::typeKeys(QStringLiteral("INV-77"));
        rec.answers.push_back(Msg::No);
        WindowKeys::press(Qt::Key_Escape);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are uou sure to exit?"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
        EXPECT_EQ(rec.boxes[0].buttons, Msg::Yes | Msg::No);
        EXPECT_EQ(rec.boxes[0].defaultButton, Msg::Yes);
        ASSERT_TRUE(w);
        EXPECT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(w->TxtBillNo->text(), QStringLiteral("INV-77"));

        // The title bar's close asks the same.
        rec.clear();
        rec.answers.push_back(Msg::No);
        area.subWindowList().first()->close();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are uou sure to exit?")});
        EXPECT_EQ(area.subWindowList().size(), 1);

        // Cancel drops the work: nothing is left to ask about.
        rec.clear();
        w->CmdCancel->click();
        rec.clear();
        WindowKeys::press(Qt::Key_Escape);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
}

TEST_P(EntryKeysTest, FunctionKeysPressTheCommandsAsTheirAltLettersDo)
{
    auto w = newPurchase();
    w->DTPDate->setFocus();
    WindowKeys::press(Qt::Key_F6);
    const QStringList byF6 = rec.texts();
    rec.clear();
    w->DTPDate->setFocus();
    pressAlt(w.get(), Qt::Key_S);
    const QStringList byAlt = rec.texts();
    EXPECT_FALSE(byF6.isEmpty());
    EXPECT_EQ(byF6, byAlt);

    // F7 cancels: the window is back on an empty document.
    rec.clear();
    WindowKeys::press(Qt::Key_F7);
    EXPECT_FALSE(w->CmdSave->isEnabled());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    // A key whose command is off does nothing.
    WindowKeys::press(Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(EntryKeysTest, TheSalesHeaderLeadsToTheGrid)
{
    auto w = newSale();
    int offered = 0;
    w->chooseChallans = [&offered](long long, const QDate&) {
        ++offered;
        return QList<long long>{};
    };
    // A control's name; a dropped list's is its box's, with " list".
    const auto stopOf = [](QWidget* f) {
        for (QWidget* p = f; p; p = p->parentWidget())
            if (auto* cb = qobject_cast<QComboBox*>(p))
                return cb->objectName() + (f->window() != cb->window() ? QStringLiteral(" list") : QString());
        return f ? f->objectName() : QStringLiteral("(none)");
    };
    w->DTPDate->setFocus();
    QStringList stops;
    while (QApplication::focusWidget() != w->Fg && stops.size() < 40) {
        QWidget* at = WindowKeys::focused();
        stops << stopOf(at);
        if (at == w->TxtParty)
            WindowKeys::typeKeys(QStringLiteral("RAMA"));
        WindowKeys::press(Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), w->Fg)
        << "Enter went round in the header: " << stops.join(u',').toStdString();
    // The party, godown, cost centre, salesman and freight lists drop down on
    // entry and take an Enter of their own; Enter on Read D.C. offers the
    // party's challans and goes on.
    EXPECT_EQ(stops, QStringList({"DTPDate",         "optCash",         "TxtParty",
                                  "CmbParty list",   "CmbParty",        "CboGdn list",
                                  "CboGdn",          "cboCost list",    "cboCost",
                                  "CboArea",         "TxtSalCode",      "CboSalName list",
                                  "CboSalName",      "TxtDueDays",      "DTPDueDate",
                                  "txtOrderNo",      "DTPOrderDate",    "txtDispDocNo",
                                  "DTPDispDocDate",  "TxtDispTrue",     "txtDestination",
                                  "TxtTermDelevary", "CmdDC",           "cmbTrptMode",
                                  "TextVehNO",       "txtKM",           "CmbFrieghtType list",
                                  "CmbFrieghtType",  "TxtFrieghtValue", "ChkUpStk"}));
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(w->state.ids.partyId, rama);
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();

    // Page Down from any header field jumps to the code of the grid's first line.
    w->TxtParty->setFocus();
    WindowKeys::press(Qt::Key_PageDown);
    EXPECT_EQ(QApplication::focusWidget(), w->Fg);
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_EQ(w->Fg->currentIndex().column(), int(SalesDoc::ColCode));
}

TEST_P(EntryKeysTest, ReadingNoChallanSaysSoAndMovesOn)
{
    auto w = newSale();
    w->TxtParty->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::typeKeys(QStringLiteral("RAMA"));
    WindowKeys::press(Qt::Key_Return);
    ASSERT_EQ(w->state.ids.partyId, rama);
    WindowKeys::closePopups(*w);
    rec.clear();
    bool dialogOpened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            dialogOpened = true;
            m->close();
        }
    });
    w->CmdDC->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::press(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no Voucher.")});
    EXPECT_NE(QApplication::focusWidget(), w->CmdDC);
    EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
}

TEST_P(EntryKeysTest, ANewBillOpensOnTheGridsFirstColumns)
{
    auto w = newSale();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Fg->horizontalScrollBar()->value(), 0);
    const QRect code = w->Fg->visualRect(w->Fg->model()->index(0, SalesDoc::ColCode));
    EXPECT_GE(code.left(), 0);
    EXPECT_TRUE(w->Fg->viewport()->rect().contains(code.center()));
}

// The grid's cursor is painted while the grid has the focus, and not while
// a field off the grid has it.
void ExpectCursorOnlyWithFocus(QTableView* grid, QWidget* other)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, SalesDoc::ColCode));
    QCoreApplication::processEvents();
    const QPoint corner = grid->visualRect(grid->currentIndex()).topLeft() + QPoint(3, 3);
    // The cursor's colour, not the grid's white (drawn slightly blended).
    const auto cursorShown = [&] {
        const QColor c = grid->viewport()->grab().toImage().pixelColor(corner);
        return c.red() < 224 && c.green() > 240 && c.blue() > 240;
    };
    EXPECT_TRUE(cursorShown());
    other->setEnabled(true);
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cursorShown());
    grid->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cursorShown());
}

TEST_P(EntryKeysTest, TheGridShowsItsCursorOnlyWithTheFocus)
{
    {
        auto w = newSale();
        ExpectCursorOnlyWithFocus(w->Fg, w->TxtDiscRate);
    }
    QMdiArea area;
    QPointer<FrmPurPhrmI> w = newPurchaseIn(area);
    ASSERT_TRUE(w);
    ExpectCursorOnlyWithFocus(w->Fg, w->TxtDiscRate);
}

TEST_P(EntryKeysTest, PageDownInThePurchaseHeaderGoesToTheFirstFreeLine)
{
    QMdiArea area;
    QPointer<FrmPurPhrmI> w = newPurchaseIn(area);
    ASSERT_TRUE(w);
    w->Fg->horizontalScrollBar()->setValue(w->Fg->horizontalScrollBar()->maximum());
    for (QWidget* f : std::initializer_list<QWidget*>{w->TxtBillNo, w->CmbParty->lineEdit()}) {
        w->DTPDate->setFocus();
        f->setFocus();
        QCoreApplication::processEvents();
        WindowKeys::press(Qt::Key_PageDown);
        EXPECT_EQ(QApplication::focusWidget(), w->Fg);
        EXPECT_EQ(w->Fg->currentIndex().row(), 0);
        EXPECT_EQ(w->Fg->currentIndex().column(), int(PurchaseDoc::ColCode));
        EXPECT_EQ(w->Fg->horizontalScrollBar()->value(), 0);
    }
}

}  // namespace

// Tab walks the dispatch boxes in the order they stand on the bill, and
// leaves them into the next field of the header.
TEST_P(EntryKeysTest, TabWalksTheDispatchBoxesOfTheSaleAndThePurchase)
{
    auto sale = newSale();
    EXPECT_EQ(WindowKeys::tabStops(*sale, sale->CboSalName, 18),
              QStringList({"CboSalName", "TxtDueDays", "DTPDueDate", "txtOrderNo", "DTPOrderDate", "txtDispDocNo",
                           "DTPDispDocDate", "TxtDispTrue", "txtDestination", "TxtTermDelevary", "CmdDC", "cmbTrptMode",
                           "TextVehNO", "txtKM", "CmbFrieghtType", "TxtFrieghtValue", "ChkUpStk", "Fg"}));
    sale.reset();
    QMdiArea area;
    QPointer<FrmPurPhrmI> purchase = newPurchaseIn(area);
    ASSERT_TRUE(purchase);
    EXPECT_EQ(WindowKeys::tabStops(*purchase, purchase->TxtParty, 5),
              QStringList({"TxtParty", "CmbParty", "txtOrderNo", "DTPOrderDate", "CboGdn"}));
}

INSTANTIATE_BOTH_BACKENDS(EntryKeysTest);
