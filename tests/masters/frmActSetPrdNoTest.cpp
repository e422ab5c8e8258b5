// "Account Posting Definition" and its search dialog, driven by keys.
#include "masters/ui/frmActSetPrdNo.h"
#include "MastersFixture.h"
#include "masters/PostingDefs.h"
#include "masters/ui/frmSrchActSet.h"
#include "core/ui/DateField.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using PostingDefs::Component;

namespace {

using WindowKeys::activate;

::testing::AssertionResult droppedDown(QComboBox* cb)
{
    // qWaitFor keeps handling events while it polls, so a list that drops from a queued event is
    // seen as well as one already open. After one second the failure names the list by its
    // objectName.
    if (QTest::qWaitFor([cb] { return cb->view()->isVisible(); }, 1000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cb->objectName().toStdString() << " did not drop down";
}

// The helpers store and read definitions through PostingDefs itself, with the same connection and
// ids the window is given in st(). A test can so prepare data behind the window's back and check
// what was stored rather than what the window displays.
class frmActSetPrdNoTest : public MastersWindowTest {
protected:
    // Makes the full-length list, one slot per Component and 0 for each one not named: {Vat, 27}
    // gives 27 in Vat's slot and 0 in the rest. If a component is named twice, the later id wins.
    QList<long long> accounts(std::initializer_list<std::pair<Component, long long>> chosen)
    {
        QList<long long> v(PostingDefs::ComponentCount, 0);
        for (const auto& [c, id] : chosen)
            v[static_cast<int>(c)] = id;
        return v;
    }
    int save(int docId, const QDate& d, std::initializer_list<std::pair<Component, long long>> chosen)
    {
        return PostingDefs::Save(*st().gcnSet, st().gintNewId, st().gintOldId, docId, d, accounts(chosen));
    }
    // Asks for the definition of exactly this kind and date. PostingDefs::InForce, used further
    // down, also finds one dated earlier.
    std::optional<PostingDefs::Definition> ofDate(int docId, const QDate& d)
    {
        return PostingDefs::OfDate(*st().gcnSet, st().gintNewId, st().gintOldId, docId, d);
    }
    // Only sets the two fields; the caller still has to click Show. findData gives -1 for an id
    // not in the list, which would leave the window with no kind chosen.
    static void choose(frmActSetPrdNo& w, int docId, const QDate& d)
    {
        w.cboDocId->setCurrentIndex(w.cboDocId->findData(docId));
        w.DTPDate->setDate(d);
    }
};

TEST_P(frmActSetPrdNoTest, OpensWithEveryAccountAndNoChoice)
{
    // The year must contain today, or opening the window would correct the date and raise a box,
    // as the next test shows. Counting from the current date keeps this true on whatever day the
    // test runs.
    st().gdtFrDate = QDate::currentDate().addDays(-10);
    st().gdtToDate = QDate::currentDate().addDays(10);
    frmActSetPrdNo w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Account Posting Definition"));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w.DTPDate->date(), QDate::currentDate());
    for (QPushButton* b : {w.cmdShow, w.cmdSearch, w.cmdSave, w.cmdClose})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(w.cboDocId->count(), 21);
    EXPECT_EQ(w.cboDocId->itemText(5), QStringLiteral("Sales invoice - Pharma(Wholesale)"));
    EXPECT_EQ(w.cboDocId->itemData(20).toInt(), 220);
    EXPECT_EQ(w.cboDocId->currentIndex(), -1);
    // The expected count is read from the master, so accounts added to the fixture do not break
    // the test. The extra entry is "None" at index 0, which is not the same as no choice, index
    // -1.
    const int accountsInCompany = st().gcnMst->value(QStringLiteral("SELECT count(*) FROM ActMst")).toInt();
    for (QComboBox* cb : w.lists) {
        EXPECT_EQ(cb->count(), accountsInCompany + 1) << cb->objectName().toStdString();
        EXPECT_EQ(cb->itemText(0), QStringLiteral("None"));
        EXPECT_EQ(cb->currentIndex(), -1);
    }
    EXPECT_EQ(w.list(Component::Hamali)->objectName(), QStringLiteral("cmbHamali"));
    // By name: "Cash Account" before "Closing Stock Value" before "Excise".
    QComboBox* vat = w.list(Component::Vat);
    EXPECT_LT(vat->findText(QStringLiteral("Cash Account")), vat->findText(QStringLiteral("Closing Stock Value")));
    EXPECT_LT(vat->findText(QStringLiteral("Closing Stock Value")), vat->findText(QStringLiteral("Excise")));
}

TEST_P(frmActSetPrdNoTest, TodayOutsideTheYearTakesTheYearsLastDay)
{
    // This year is long over, so today falls after its end on any run and the window has to
    // replace the date.
    st().gdtFrDate = QDate(2020, 4, 1);
    st().gdtToDate = QDate(2021, 3, 31);
    frmActSetPrdNo w(st());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Date is after the selected financial "
                                                      "year. 31-03-2021 will be assigned.")});
    EXPECT_EQ(w.DTPDate->date(), QDate(2021, 3, 31));
}

TEST_P(frmActSetPrdNoTest, ADefinitionIsEnteredAndSavedByKeys)
{
    frmActSetPrdNo w(st());
    activate(w);
    w.cboDocId->setFocus();
    // The list starts at index -1, so the first Down reaches index 0 and the sixth index 5, whose
    // id is 93.
    for (int i = 0; i < 6; ++i)  // the sixth kind
        QTest::keyClick(w.cboDocId, Qt::Key_Down);
    ASSERT_EQ(w.cboDocId->currentData().toInt(), 93);
    // Enter carries the focus from the kind to the date and from there to the VAT list, which
    // drops down as it gets the focus.
    QTest::keyClick(w.cboDocId, Qt::Key_Return);
    ASSERT_TRUE(w.DTPDate->hasFocus());
    w.DTPDate->setDate(QDate(2026, 10, 1));
    QTest::keyClick(w.DTPDate, Qt::Key_Return);
    QComboBox* vat = w.list(Component::Vat);
    ASSERT_TRUE(vat->hasFocus());
    ASSERT_TRUE(droppedDown(vat));
    // While the list is dropped the keys belong to its view, where typed letters search the
    // entries.
    QTest::keyClicks(vat->view(), QStringLiteral("VAT"));
    QTest::keyClick(vat->view(), Qt::Key_Return);
    EXPECT_FALSE(vat->view()->isVisible());
    EXPECT_EQ(vat->currentText(), QStringLiteral("VAT"));
    // The Enter before this one only took the entry and closed the list. It takes a second one,
    // sent to the closed box, to move on to CST.
    QTest::keyClick(vat, Qt::Key_Return);
    QComboBox* cst = w.list(Component::Cst);
    ASSERT_TRUE(cst->hasFocus());
    ASSERT_TRUE(droppedDown(cst));
    // Escape closes the list without choosing, so CST stays without an account and must not appear
    // among the saved lines.
    QTest::keyClick(cst->view(), Qt::Key_Escape);
    w.cmdSave->setFocus();
    QTest::keyClick(w.cmdSave, Qt::Key_Return);

    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Definition saved."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    const auto d = ofDate(93, QDate(2026, 10, 1));
    ASSERT_TRUE(d);
    // Of all the components only VAT was given an account. The others, never chosen, leave no
    // line, so the definition has one line and not one per component.
    EXPECT_EQ(d->lines.size(), 1);
    EXPECT_EQ(d->account(Component::Vat), 27);
    // The window keeps its selections after saving.
    EXPECT_EQ(vat->currentText(), QStringLiteral("VAT"));
}

TEST_P(frmActSetPrdNoTest, ShowAndSaveRefuseWithoutAKindAndTellWhenNothingIsFound)
{
    frmActSetPrdNo w(st());
    w.cmdShow->click();
    w.cmdSave->click();
    // One box from Show and one from Save, both with the same text. The empty table checked below
    // shows that the refused Save wrote nothing.
    ASSERT_EQ(rec.boxes.size(), 2u);
    for (const Msg::Box& b : rec.boxes) {
        EXPECT_EQ(b.text, QStringLiteral("Please select any of the document."));
        EXPECT_EQ(b.title, QStringLiteral("Validation message"));
    }
    EXPECT_EQ(st().gcnSet->value(QStringLiteral("SELECT count(*) FROM TaxSet1")).toInt(), 0);

    // Stored while the window is already open, so the later Show has to read the database at the
    // click and cannot rely on what was there at opening.
    save(93, QDate(2026, 4, 1), {{Component::Vat, 27}, {Component::Hamali, 29}});
    rec.clear();
    choose(w, 93, QDate(2026, 4, 2));  // a day with no definition of its own
    // These two choices are there to be wiped: without them the lists would stand at -1 anyway and
    // the loop below would prove nothing.
    w.list(Component::Vat)->setCurrentIndex(3);
    w.list(Component::Advance)->setCurrentIndex(2);
    w.cmdShow->click();
    // Show wants the exact date. The definition of 1 April is not carried over to 2 April.
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Definition Not found for this date.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    for (QComboBox* cb : w.lists)
        EXPECT_EQ(cb->currentIndex(), -1) << cb->objectName().toStdString();

    rec.clear();
    w.DTPDate->setDate(QDate(2026, 4, 1));
    w.cmdShow->click();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w.list(Component::Vat)->currentText(), QStringLiteral("VAT"));
    EXPECT_EQ(w.list(Component::Hamali)->currentText(), QStringLiteral("TDS"));
    // A component the definition lacks is shown as no choice, -1, and not as "None".
    EXPECT_EQ(w.list(Component::Discount)->currentIndex(), -1);
}

TEST_P(frmActSetPrdNoTest, ChangingOnlyTheDateSavesANewDefinitionWithTheComponentsShown)
{
    save(92, QDate(2026, 4, 1), {{Component::Vat, 27}, {Component::Discount, 26}});
    frmActSetPrdNo w(st());
    choose(w, 92, QDate(2026, 4, 1));
    w.cmdShow->click();
    // Show has filled the lists from the April definition. With the kind unchanged, the new date
    // alone makes Save add a second definition, so the count goes from 1 to 2.
    w.DTPDate->setDate(QDate(2026, 10, 1));
    w.list(Component::Discount)->setCurrentIndex(0);  // "None"
    ASSERT_TRUE(w.cmdSave_Click());
    EXPECT_EQ(st().gcnSet->value(QStringLiteral("SELECT count(*) FROM TaxSet1")).toInt(), 2);
    const auto d = ofDate(92, QDate(2026, 10, 1));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->account(Component::Vat), 27);
    // account() gives 0 for a component without a line, which is what choosing "None" leads to.
    EXPECT_EQ(d->account(Component::Discount), 0);
    EXPECT_EQ(ofDate(92, QDate(2026, 4, 1))->account(Component::Discount),
              26);  // the older one untouched

    // Every component at "None": the definition stays and Show finds nothing in
    // it.
    for (QComboBox* cb : w.lists)
        cb->setCurrentIndex(0);
    // The kind and date are still 92 and 1 October, so this save concerns the definition just
    // written, now with no account at all.
    ASSERT_TRUE(w.cmdSave_Click());
    // Asked for a day one month later, the lookup must land on the October definition with its
    // lines gone. Had that definition been removed, the April one would be found instead, and its
    // lines with it.
    const auto empty = PostingDefs::InForce(*st().gcnSet, st().gintNewId, st().gintOldId, 92, QDate(2026, 11, 1));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->lines.isEmpty());
    // Drops the boxes of the two saves, so that only Show's answer is compared.
    rec.clear();
    w.cmdShow->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Definition Not found for this date.")});
}

TEST_P(frmActSetPrdNoTest, SearchWithNoDefinitionsOffersNothing)
{
    frmActSetPrdNo w(st());
    bool ran = false;
    // The hook receives the dialog in place of the normal run and has to be set before Search is
    // clicked. The flag proves it was called; otherwise the checks inside could be skipped
    // unnoticed.
    w.runSearch = [&](frmSrchActSet& dlg) {
        ran = true;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Search Accounts Defnition"));
        EXPECT_FALSE(dlg.lvS->isEnabled());
        EXPECT_FALSE(dlg.cmdSelect->isEnabled());
        EXPECT_TRUE(dlg.cmdClose->isEnabled());
        dlg.cmdClose->click();
    };
    w.cmdSearch->click();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(rec.boxes.empty());  // Show is not run
    EXPECT_EQ(w.heldId, 0);
}

TEST_P(frmActSetPrdNoTest, ADefinitionPickedInTheSearchIsShown)
{
    save(92, QDate(2026, 4, 1), {{Component::Discount, 26}});
    save(93, QDate(2026, 10, 1), {{Component::Vat, 28}, {Component::AddOther, 24}});
    frmActSetPrdNo w(st());
    // Kind, date and the CST choice all differ from the definition that will be picked, so each of
    // them must be seen to change.
    choose(w, 92, QDate(2026, 12, 1));
    w.list(Component::Cst)->setCurrentIndex(2);
    w.runSearch = [&](frmSrchActSet& dlg) {
        dlg.show();
        // Key presses need an active window. A failed ASSERT in here leaves only the lambda, and
        // the checks after the click still run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        ASSERT_EQ(dlg.lvS->topLevelItemCount(), 2);
        EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(0), QStringLiteral("01-Apr-2026"));
        EXPECT_EQ(dlg.lvS->topLevelItem(0)->text(1), QStringLiteral("PURC"));
        EXPECT_EQ(dlg.lvS->topLevelItem(1)->text(1), QStringLiteral("SALE"));
        EXPECT_TRUE(dlg.lvS->isColumnHidden(2));
        dlg.lvS->setFocus();
        dlg.lvS->setCurrentItem(dlg.lvS->topLevelItem(1));
        QTest::keyClick(dlg.lvS, Qt::Key_Return);  // Enter on the line picks it
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The dialog hands the kind back in lblDocId; the window then shows it as its own choice,
        // 93.
        EXPECT_EQ(dlg.lblDocId, 93);
    };
    w.cmdSearch->click();
    // No box means that Show ran for the picked definition and found it.
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(w.cboDocId->currentData().toInt(), 93);
    EXPECT_EQ(w.DTPDate->date(), QDate(2026, 10, 1));
    EXPECT_EQ(w.list(Component::Vat)->currentText(), QStringLiteral("Excise"));
    EXPECT_EQ(w.list(Component::AddOther)->currentText(), QStringLiteral("Interest on Excise"));
    EXPECT_EQ(w.list(Component::Cst)->currentIndex(), -1);
    // Held for that one Show: the next follows the kind and date chosen.
    EXPECT_EQ(w.heldId, 0);
    // If the picked id were still held, this Show would bring back the October definition with
    // "Excise" under VAT.
    choose(w, 92, QDate(2026, 4, 1));
    w.cmdShow->click();
    EXPECT_EQ(w.list(Component::Discount)->currentText(), QStringLiteral("Rounding"));
    EXPECT_EQ(w.list(Component::Vat)->currentIndex(), -1);
}

}  // namespace

// TEST_P only describes the tests; they run once this line gives the fixture its parameters, one
// set for each back end.
INSTANTIATE_BOTH_BACKENDS(frmActSetPrdNoTest);
