// The rate history's tax replacement and rate-date picker, through their
// logic and their windows.
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ui/frmPrdRate.h"
#include "sales/RateHistory.h"
#include "sales/SalesTestWindows.h"
#include "sales/ui/frmChngRate.h"
#include "sales/ui/frmSearchRate.h"
#include "SalesFixture.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

namespace {

class RateHistoryTest : public SalesFixture {
protected:
    const QDate eff{2026, 7, 1};

    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        addProduct(103, QStringLiteral("CET"), QStringLiteral("CETIRIZINE 10"), QStringLiteral("3004"));
        addProduct(104, QStringLiteral("DOL"), QStringLiteral("DOLO 650"), QStringLiteral("3004"));
    }

    // Stores one rate row and returns its id for later lookups. In these tests type "1" with
    // account 0 is a general rate, and type "2" with a party is a rate for that party alone.
    long long rate(long long prdId, int unitId, const QString& type, const QDate& date, int taxType, double taxRate,
                   long long actId = 0, double salRate = 10)
    {
        const long long id = mst().nextKey(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"));
        TestPartyRate(st())
            .id(id)
            .prdId(prdId)
            .unitId(unitId)
            .rateType(type)
            .date(date)
            .actId(actId)
            .salRate(salRate)
            .defType(QStringLiteral("1"))
            .taxType(taxType)
            .taxRate(taxRate)
            .insert();

        return id;
    }
    double taxOf(long long id)
    {
        return mst().value(QStringLiteral("SELECT TaxRate FROM PrtyWRate WHERE PrtyWRateId = ?"), {id}).toDouble();
    }
    // "prd date type rate sal" of every row of the effective date, by id.
    QStringList effectiveRows()
    {
        // The half-open range from the date up to the next day also catches rows stored with a
        // time of day, which an equality test would miss.
        QSqlQuery q = mst().exec(QStringLiteral("SELECT PrdId, RateType, TaxType, TaxRate, SalRate, UnitId, UserId "
                                                "FROM PrtyWRate WHERE RateDate >= ? AND RateDate < ? "
                                                "ORDER BY PrtyWRateId"),
                                 {eff, eff.addDays(1)});
        QStringList out;
        while (q.next()) {
            QStringList f;
            // Fields follow the SELECT: PrdId, RateType, TaxType, TaxRate, SalRate, UnitId,
            // UserId, with NULL written as "-". So "102 1 1 6 0 - 7" is a general row of product
            // 102 with tax type 1 at 6 percent, sale rate 0, no unit, made by user 7.
            for (int i = 0; i < 7; ++i)
                f << (q.value(i).isNull() ? QStringLiteral("-") : QString::number(q.value(i).toDouble()));
            out << f.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_P(RateHistoryTest, TheNewPercentReachesEveryProductWithTheOldOneFromTheEffectiveDate)
{
    // Products 101 and 102 hold tax type 1 at 5 percent and must change. Product 103 differs in
    // the percent and 104 in the tax type, so each condition is shown to exclude a product by
    // itself.
    const long long before = rate(101, 2, "1", QDate(2026, 4, 1), 1, 5);
    const long long onDay = rate(101, 2, "1", eff, 1, 5);
    const long long onDaySecond = rate(101, 1, "1", eff, 1, 5);
    rate(102, 2, "2", QDate(2026, 4, 1), 1, 5, rama);  // party-wise only
    const long long otherRate = rate(103, 2, "1", QDate(2026, 4, 1), 1, 12);
    const long long otherType = rate(104, 2, "1", QDate(2026, 4, 1), 2, 5);
    st().gintUserId = 7;
    QList<std::pair<int, int>> progress;
    RateHistory::TaxReplacement r{eff, 1, 5, 6};
    // The result counts products, not rows: 101 has its first row of the day updated, 102 gets a
    // new row, which makes 2.
    EXPECT_EQ(RateHistory::ReplaceTaxRate(mst(), st().gintNewId, st().gintUserId, r,
                                          [&](int done, int total) {
                                              progress.append({done, total});
                                          }),
              2);
    EXPECT_DOUBLE_EQ(taxOf(before), 5) << "rows before the date keep the old percent";
    EXPECT_DOUBLE_EQ(taxOf(onDay), 6);
    EXPECT_DOUBLE_EQ(taxOf(onDaySecond), 5) << "only the first row of the day is changed";
    EXPECT_DOUBLE_EQ(taxOf(otherRate), 12);
    EXPECT_DOUBLE_EQ(taxOf(otherType), 5);
    EXPECT_EQ(effectiveRows(), (QStringList{"101 1 1 6 10 2 -", "101 1 1 5 10 1 -", "102 1 1 6 0 - 7"}))
        << "a product without a row of the day gets a tax-only general row";
    // Progress is reported once before the work starts and once after each product, with the total
    // known from the beginning.
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

    // No tax type chosen changes nothing.
    EXPECT_EQ(RateHistory::ReplaceTaxRate(mst(), st().gintNewId, 7, {eff, 0, 6, 7}), 0);
    EXPECT_DOUBLE_EQ(taxOf(onDay), 6);
}

TEST_P(RateHistoryTest, ChangeRateWindowReplacesAfterTheQuestion)
{
    const long long onDay = rate(101, 2, "1", eff, 1, 5);
    rate(102, 2, "1", eff, 1, 12.5);
    frmChngRate w(st());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Change Rate"));
    EXPECT_EQ(w.cmbTaxType->currentIndex(), -1);
    EXPECT_EQ(w.DTPEffDt->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    w.DTPEffDt->setDate(eff);
    w.cmbTaxType->setFocus();
    // The type is chosen from the keyboard, as a user would, and starts from no selection at all
    // (index -1).
    QTest::keyClicks(w.cmbTaxType, QStringLiteral("VATE"));
    const QString question = QStringLiteral("This will change the given rates from the effective date of all products "
                                            "whose old value is as you entered. Do you want to proceed?");
    const QString done = QStringLiteral("Completed changing Tax values.");
    struct Case {
        const char* name;
        QString oldValue, newValue;
        Msg::Button answer;
        QStringList texts;
        double pcm, amx;
    };
    // The cases share one window and one set of rows, so their order matters. Product 101 goes
    // from 5 to 6 in the fourth case and must still be 6 in the fifth, which moves product 102
    // from 12.5 to 18. The completion message appears after every Yes, even when an empty box
    // means that nothing was changed.
    const Case cases[] = {
        {"No changes nothing", "5", "6", Msg::No, {question}, 5, 12.5},
        {"an empty new value changes nothing", "5", "", Msg::Yes, {question, done}, 5, 12.5},
        {"an empty old value changes nothing", "", "6", Msg::Yes, {question, done}, 5, 12.5},
        {"Yes replaces", "5", "6", Msg::Yes, {question, done}, 6, 12.5},
        {"a fraction", "12.5", "18", Msg::Yes, {question, done}, 6, 18},
    };
    for (const Case& c : cases) {
        rec.clear();
        rec.answers.push_back(c.answer);
        for (auto [box, text] : {std::pair{w.txtTaxOPer, c.oldValue}, std::pair{w.txtTaxNPer, c.newValue}}) {
            box->setFocus();
            box->selectAll();
            // Backspace on the selected text empties the box even when the case types nothing, so
            // no value is left over from the case before.
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        }
        QTest::mouseClick(w.cmdReplace, Qt::LeftButton);
        EXPECT_EQ(rec.texts(), c.texts) << c.name;
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation question")) << c.name;
        EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No) << c.name;
        if (rec.boxes.size() > 1) {
            EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Information message")) << c.name;
        }
        EXPECT_DOUBLE_EQ(taxOf(onDay), c.pcm) << c.name;
        EXPECT_DOUBLE_EQ(mst().value(QStringLiteral("SELECT TaxRate FROM PrtyWRate WHERE PrdId = 102")).toDouble(),
                         c.amx)
            << c.name;
    }
    // Both products already had a row on the effective date, so the replacements updated those
    // rows and added none.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrtyWRate")).toInt(), 2);
}

class RateDatePickerTest : public RateHistoryTest {
protected:
    void SetUp() override
    {
        RateHistoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The window registry is shared by the whole process, so it is emptied before this test's
        // windows are registered.
        WindowRegistry::clear();
        SalesTestWindows::registerAll();
    }
    void TearDown() override
    {
        // The hook is a static member and would outlive the test, so it is reset before the base
        // fixture takes the company down.
        frmPrdRate::searchRate = nullptr;
        RateHistoryTest::TearDown();
    }
};

TEST_P(RateDatePickerTest, OkHandsTheChosenRowBackToTheProductRateWindow)
{
    // The rows are stored out of date order to show that the list sorts them: April comes first,
    // then the two July rows in the order they were saved. The May row belongs to unit 1 and must
    // not be listed while the window shows unit 2.
    const long long july = rate(101, 2, "1", QDate(2026, 7, 1), 1, 5, 0, 11);
    const long long april = rate(101, 2, "1", QDate(2026, 4, 1), 1, 5, 0, 9);
    const long long julyParty = rate(101, 2, "2", QDate(2026, 7, 1), 1, 5, rama, 10);
    rate(101, 1, "1", QDate(2026, 5, 1), 1, 5);  // another unit
    frmPrdRate w(st());
    w.SetProduct(101);
    ASSERT_EQ(w.cboUnit->currentData().toInt(), 2);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    struct Case {
        const char* name;
        int downs;
        bool ok;
        long long id;
        QDate date;
    };
    // The number of Down keys is the index of the chosen row: 0 is April, 1 the general July row,
    // 2 the party's July row. The cases run on one window, so Cancel after two Downs must leave
    // the row chosen by the third case.
    const Case cases[] = {
        {"Ok untouched: the earliest", 0, true, april, QDate(2026, 4, 1)},
        {"the same date twice: each its own row", 2, true, julyParty, QDate(2026, 7, 1)},
        {"the other row of that date", 1, true, july, QDate(2026, 7, 1)},
        {"Cancel leaves the window as it was", 2, false, july, QDate(2026, 7, 1)},
    };
    for (const Case& c : cases) {
        QStringList listed;
        ModalScript dialogs;
        // The script is set up before the click, because the picker is modal and the click returns
        // only after it has closed. The listed dates are therefore complete when they are compared
        // below.
        dialogs.next(QStringLiteral("frmSearchRate"), [&](QDialog& d) {
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwDoc"));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                listed << list->topLevelItem(i)->text(0);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Search Rate"));
            list->setFocus();
            for (int i = 0; i < c.downs; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, c.ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        QTest::mouseClick(w.cmdSearch, Qt::LeftButton);
        EXPECT_EQ(listed, (QStringList{"01/04/2026", "01/07/2026", "01/07/2026"})) << c.name;
        EXPECT_EQ(w.lngPrtyWRateId, c.id) << c.name;
        EXPECT_EQ(w.DTPDate->date(), c.date) << c.name;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RateDatePickerTest, AProductWithoutRatesInTheUnitCanOnlyBeCancelled)
{
    // The product has a rate, but in unit 1, while the dialog is asked for unit 2. The list stays
    // empty, the message is shown, and Ok and the list are disabled, which leaves Escape as the
    // way out tried here.
    rate(104, 1, "1", QDate(2026, 4, 1), 1, 5);
    frmSearchRate dlg(st(), nullptr);
    dlg.PopListView(104, 2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Rate Entries for this Product with selected unit."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Search for Voucher"));
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    EXPECT_FALSE(dlg.lvwDoc->isEnabled());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

INSTANTIATE_BOTH_BACKENDS(RateHistoryTest);
// The derived fixture needs its own instantiation; the tests declared on RateHistoryTest are not
// repeated for it.
INSTANTIATE_BOTH_BACKENDS(RateDatePickerTest);

}  // namespace
