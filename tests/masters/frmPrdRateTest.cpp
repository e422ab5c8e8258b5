// The product-rate window: entering dated rates and the rate-date picker's hand-over.
#include "MastersFixture.h"
#include "masters/ProductRates.h"
#include "masters/ui/frmPrdRate.h"
#include "masters/ui/MastersUi.h"
#include "MastersTexts.h"
#include "core/ui/DateField.h"
#include "support/TypedKeys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

// Each test starts with an open window, a product sold in two units and a party. The pickProduct
// and searchRate hooks take the place of the product and rate pickers, so no second window has to
// be worked.
class frmPrdRateTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        strip = MastersData::addUnit(st(), QStringLiteral("Strip"));
        prd = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
        // Gives the product Strip as its second unit, so the unit list has two entries to choose
        // from.
        st().gcnMst->execute(QStringLiteral("UPDATE PrdMst SET PrdUnit1Id2 = ? WHERE PrdId = ?"), {strip, prd});
        party = MastersData::addParty(st(), QStringLiteral("City Hospital"));
        win = std::make_unique<frmPrdRate>(st());
        // Acts as the product picker: keeps the text it was called with and hands the product back
        // through SetProduct, whatever was typed.
        win->pickProduct = [this](frmPrdRate& self, const QString& text) {
            picked = text;
            self.SetProduct(prd);
        };
        win->show();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    void TearDown() override
    {
        // This hook is static and outlives the window. The one set in the search test refers to
        // that test's local variables, so it must be gone before the next test.
        frmPrdRate::searchRate = nullptr;
        // The window works on st(), so it has to go before the base class takes the company down.
        win.reset();
        MastersWindowTest::TearDown();
    }
    std::unique_ptr<frmPrdRate> win;
    int strip = 0;
    long long prd = 0, party = 0;
    QString picked;
};

TEST_P(frmPrdRateTest, ARateIsEnteredByKeys)
{
    win->txtPrdName->setFocus();
    QTest::keyClicks(win->txtPrdName, QStringLiteral("dolo"));
    // Enter passes the partial name to the picker, and the field then shows the full name of the
    // product picked.
    QTest::keyClick(win->txtPrdName, Qt::Key_Return);
    EXPECT_EQ(picked, QStringLiteral("dolo"));
    EXPECT_EQ(win->txtPrdName->text(), QStringLiteral("Dolo 650"));
    ASSERT_EQ(win->cboUnit->count(), 2);  // the product's units only
    // Index 1 is the second unit, Strip.
    win->cboUnit->setCurrentIndex(1);
    win->DTPDate->setDate(QDate(2026, 4, 15));
    win->optParty->setChecked(true);
    win->cboParty->setCurrentIndex(win->cboParty->findText(QStringLiteral("City Hospital")));
    win->txtSalRate->setText(QStringLiteral("28.5"));
    win->txtMRP->setText(QStringLiteral("32"));
    win->txtTaxRate->setText(QStringLiteral("12"));
    ASSERT_TRUE(win->cmdSave_Click());
    ASSERT_EQ(win->lvwRate->topLevelItemCount(), 1);
    QTreeWidgetItem* row = win->lvwRate->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("15/04/2026"));
    EXPECT_EQ(row->text(1), QStringLiteral("Strip"));
    EXPECT_EQ(row->text(2), QStringLiteral("Party"));
    EXPECT_EQ(row->text(3), QStringLiteral("City Hospital"));
    // Typed as 28.5, the rate is listed with two decimals.
    EXPECT_EQ(row->text(5), QStringLiteral("28.50"));
    // Reads the rate back from the database, to check the ids behind the names shown in the list.
    const QList<PrdRateRow> rows = ProductRates::Rates(*st().gcnMst, st().gintNewId, prd);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].ActId, party);
    EXPECT_EQ(rows[0].UnitId, strip);
    EXPECT_EQ(rows[0].TaxRate, 12);
}

TEST_P(frmPrdRateTest, APartyRateNeedsAParty)
{
    win->SetProduct(prd);
    win->optParty->setChecked(true);
    win->txtSalRate->setText(QStringLiteral("10"));
    // The party option is set but no party is chosen, so the save returns false, says why and puts
    // the focus where the party is missing.
    EXPECT_FALSE(win->cmdSave_Click());
    EXPECT_EQ(rec.texts(), QStringList{Shown::ProductRates::MsgNoParty});
    EXPECT_TRUE(win->cboParty->hasFocus());
}

TEST_P(frmPrdRateTest, SearchShowsTheRowThePickerChose)
{
    win->SetProduct(prd);
    PrdRateRow r;
    r.PrdId = prd;
    r.UnitId = 1;
    r.RateDate = QDate(2026, 4, 2);
    r.PurRate = 7.25;
    // An empty string means that the rate was saved; anything else would be the reason it was not.
    ASSERT_EQ(ProductRates::Save(st(), r), QString());
    int unitAsked = -1;
    // Plays the rate picker, which answers by setting the row's id and date on the window that
    // called it. After the hook returns, Search shows that row.
    frmPrdRate::searchRate = [&](AppState&, frmPrdRate& caller, long long prdId, int unitId) {
        EXPECT_EQ(prdId, prd);
        unitAsked = unitId;
        caller.lngPrtyWRateId = r.PrtyWRateId;
        caller.DTPDate->setDate(QDate(2026, 4, 2));
    };
    win->cmdSearch->click();
    // The variable began at -1, so a 1 proves both that the hook ran and that the window passed on
    // its current unit.
    EXPECT_EQ(unitAsked, 1);
    EXPECT_EQ(win->txtPurRate->text(), QStringLiteral("7.25"));
    EXPECT_EQ(win->DTPDate->date(), QDate(2026, 4, 2));
    // The saved row names no party, so it comes back as a general rate.
    EXPECT_TRUE(win->optGeneral->isChecked());
}

TEST_P(frmPrdRateTest, F6SavesAsTheSaveButtonDoes)
{
    win->SetProduct(prd);
    win->optParty->setChecked(true);
    win->txtSalRate->setText(QStringLiteral("10"));
    win->txtSalRate->setFocus();
    // Pressed inside a rate field, F6 must lead to the same message and the same focus as the save
    // without a party above.
    QTest::keyClick(win->txtSalRate, Qt::Key_F6);
    EXPECT_EQ(rec.texts(), QStringList{Shown::ProductRates::MsgNoParty});
    EXPECT_TRUE(win->cboParty->hasFocus());
}

TEST_P(frmPrdRateTest, PercentagesAndRatesOutOfRangeAreRefusedKeyByKey)
{
    win->SetProduct(prd);
    // Each row gives a field, the text in it, the key typed next and the message expected, empty
    // if the key is accepted. The limits themselves are allowed: 10 and 0 make 100, but 10 and 1
    // make 101, which is refused. In the same way 9999999 and 9 make 99999999, just within the
    // limit for a rate.
    TypedKeys::check(
        {
            {win->txtTaxRate, "66", "6", "Percentage cannot be more than 100."},
            {win->txtTaxRate, "10", "0", ""},
            {win->txtSGSTRate, "10", "1", "Percentage cannot be more than 100."},
            {win->txtIGSTRate, "12", "5", "Percentage cannot be more than 100."},
            {win->txtCESSRate, "99.", "5", ""},
            {win->txtDiscRate, "100", "5", "Percentage cannot be more than 100."},
            {win->txtSalRate, "99999999", "9", "Rate cannot be more than 99999999."},
            {win->txtMRP, "9999999", "9", ""},
        },
        rec);
}

TEST_P(frmPrdRateTest, OpenedBesideAnotherWindowItStaysInsideTheDocumentAreaWithTheProductNameWhole)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1366, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    st().gfrmMain = &main;
    // Declared after main, the guard runs before main is destroyed, also when an ASSERT leaves the
    // test early. st() so never keeps a pointer to a window that is gone.
    const auto noMain = qScopeGuard([this] { st().gfrmMain = nullptr; });
    auto* other = new QWidget;
    // At 1000 wide in a main window of 1366, this leaves about 366 beside it, less than the 700
    // the rate window needs. It cannot simply be put to the right.
    other->resize(1000, 620);
    MastersUi::showWindow(st(), other);
    auto* rates = new frmPrdRate(st());
    rates->SetProduct(prd);
    MastersUi::showWindow(st(), rates);
    QCoreApplication::processEvents();
    // The area wraps each widget in a subwindow, and it is the wrapper's frame that must fit, so
    // it is looked up by the widget inside.
    QMdiSubWindow* sub = nullptr;
    for (QMdiSubWindow* s : area->subWindowList())
        if (s->widget() == rates)
            sub = s;
    ASSERT_NE(sub, nullptr);
    // A subwindow's geometry is relative to the viewport, so the two rectangles can be compared
    // directly.
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
        << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x" << sub->height();
    // Fitting inside the area must not be reached by squeezing the window.
    EXPECT_GE(rates->width(), 700);
    // The product's name spans the row, past the unit and the date beneath it.
    EXPECT_GT(rates->txtPrdName->width(), rates->cboUnit->width() + rates->DTPDate->width());
}

// Runs the tests above once on each back end.
INSTANTIATE_BOTH_BACKENDS(frmPrdRateTest);
