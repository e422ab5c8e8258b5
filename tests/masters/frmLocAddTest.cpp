// "Location" window driven by keys, on both back ends.
#include "masters/ui/frmLocAdd.h"
#include "core/ui/KeyFilter.h"
#include "masters/LocationRegistry.h"
#include "masters/OwnLocation.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using WindowKeys::activate;

// Gives each test a company with two cities, a state and a country but no location of its own.
// Tests that need that row add it with addOwnRow before opening the window, which reads it on
// opening.
class frmLocAddTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        Connection& m = *env->st.gcnMst;
        // The ids are fixed because the tests compare them with what is stored. Pune goes in
        // before Nashik, so a city list that starts with Nashik shows sorting by name.
        TestPlace(m, TestPlace::Kind::City).id(3).name(QStringLiteral("Pune")).insert();
        TestPlace(m, TestPlace::Kind::City).id(4).name(QStringLiteral("Nashik")).insert();
        TestPlace(m, TestPlace::Kind::State).id(9).name(QStringLiteral("Maharashtra")).insert();
        TestPlace(m, TestPlace::Kind::Country).id(1).name(QStringLiteral("India")).insert();
    }
    // Types into the field with the focus and presses Enter.
    static void enter(const QString& text)
    {
        // A failure here ends only this helper, and the calling test goes on to its next check.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Each key goes where the focus is then: a dropped list closes at the first.
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        // The focus is asked for again, since the typed keys may have moved it from the dropped
        // list to the text. With empty text this Enter is the only key sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The field, or the dropped list of a place list, has the keyboard.
    static bool focusIn(QWidget* w)
    {
        // The text part of a place list is a child of the box, but its dropped list lives in a
        // popup window of its own, which isAncestorOf does not count. Hence the separate test for
        // the view.
        QWidget* f = QApplication::focusWidget();
        auto* list = qobject_cast<QComboBox*>(w);
        return f && (f == w || w->isAncestorOf(f) || (list && f == list->view()));
    }
    // LocPk 1 is the company's own row. A locId of 0 shows as not registered, another as the
    // registered number. Country 77 is deliberately absent from the master, to see what happens to
    // an id that cannot be shown.
    void addOwnRow(int locId)
    {
        TestLocation(st())
            .pk(1)
            .locId(locId)
            .code("HO")
            .name("Head Office")
            .add1("12 MG Road")
            .cityId(3)
            .stateId(9)
            .countryId(77)
            .remark("r")
            .insert();
    }
};

TEST_P(frmLocAddTest, EmptyCompanyIsEnteredByKeysAndTheFirstSaveMakesTheOwnRow)
{
    frmLocAdd w(st());
    activate(&w);
    EXPECT_EQ(w.windowTitle(), "Location");
    // Without an own row the label stays empty; "Not registered." appears only once the row
    // exists.
    EXPECT_EQ(w.lblInfo->text(), "");
    EXPECT_EQ(w.registeredNo(), 0);
    EXPECT_EQ(w.CboCity->count(), 2);
    EXPECT_EQ(w.CboCity->itemText(0), "Nashik");
    EXPECT_EQ(w.txtCode->maxLength(), 20);
    EXPECT_EQ(w.TxtEmail->maxLength(), 35);
    ASSERT_TRUE(focusIn(w.TxtName));

    enter("Pune Branch");
    ASSERT_TRUE(focusIn(w.txtCode));
    enter("P'N1");  // the apostrophe is dropped
    EXPECT_EQ(w.txtCode->text(), "PN1");
    enter("12 MG Road");
    // The second and third address lines are passed empty to reach the city.
    enter("");
    enter("");
    ASSERT_TRUE(focusIn(w.CboCity));
    EXPECT_TRUE(w.CboCity->view()->isVisible()) << "entering a place list drops it down";
    enter("pune");  // typing closes it and goes into its text
    ASSERT_TRUE(focusIn(w.CboState)) << rec.texts().join('|').toStdString();
    EXPECT_TRUE(w.CboState->view()->isVisible());
    // The lower-case text was matched to Pune without regard to case, and the box now stands for
    // its id, 3.
    EXPECT_EQ(w.placeId(w.CboCity), 3);
    enter("Maharashtra");
    enter("India");
    ASSERT_TRUE(focusIn(w.TxtPincode));
    enter("411001");
    // Passes the six fields between the pincode and the remarks, leaving them empty.
    for (int i = 0; i < 6; ++i)
        enter("");
    ASSERT_TRUE(focusIn(w.TxtRemarks));
    enter("Near the station");
    ASSERT_TRUE(focusIn(w.cmdSave));
    QTest::keyClick(w.cmdSave, Qt::Key_Return);

    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
    EXPECT_EQ(rec.boxes[0].text, "Location Saved.");
    EXPECT_EQ(rec.boxes[0].title, "Message");
    // A successful save closes the window, whereas a refused one leaves it open, as a later test
    // checks.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    const auto own = OwnLocation::Load(mst(), st().gintNewId);
    ASSERT_TRUE(own.has_value());
    // The first save leaves the registered number NULL; entering a location does not register it.
    EXPECT_TRUE(mst().value("SELECT LocId FROM LocMst WHERE LocPk = 1").isNull());
    EXPECT_EQ(own->LocName, "Pune Branch");
    EXPECT_EQ(own->LocCode, "PN1");
    EXPECT_EQ(own->LocAdd1, "12 MG Road");
    EXPECT_EQ(own->LocCityId, 3);
    EXPECT_EQ(own->LocStateId, 9);
    EXPECT_EQ(own->LocCountryId, 1);
    EXPECT_EQ(own->LocPin, "411001");
    EXPECT_EQ(own->LocRmk, "Near the station");
}

TEST_P(frmLocAddTest, UnknownPlaceIsRefusedAndAnEmptyOneStoresNothing)
{
    addOwnRow(0);
    frmLocAdd w(st());
    activate(&w);
    EXPECT_EQ(w.lblInfo->text(), "Not registered.");
    EXPECT_EQ(w.CboCity->currentText(), "Pune");
    EXPECT_EQ(w.CboCountry->currentText(), "");  // id 77 is in no master
    w.CboCity->setFocus();
    QCoreApplication::processEvents();
    // The list shows the saved city, so its text is selected for "Mumbai" to replace it.
    w.CboCity->lineEdit()->selectAll();
    enter("Mumbai");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "City Name not found in the master.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    // The refused name holds the focus in the list until it is corrected or emptied.
    EXPECT_TRUE(focusIn(w.CboCity));

    // Save with the bad name still there writes nothing.
    rec.clear();
    // The click meets the bad name but raises no second box. The city stored before, 3, has to
    // survive.
    w.cmdSave->click();
    EXPECT_TRUE(rec.boxes.empty());  // the box came when the list was left
    EXPECT_EQ(mst().value("SELECT LocCityId FROM LocMst WHERE LocPk = 1").toInt(), 3);

    // Emptied, the list lets the focus go and the save stores 0.
    rec.clear();
    w.CboCity->setFocus();
    w.CboCity->clearEditText();
    enter("");
    // An empty place is allowed, unlike an unknown one, so Enter moves on to the state without a
    // box.
    EXPECT_TRUE(focusIn(w.CboState));
    EXPECT_TRUE(rec.boxes.empty());
    w.cmdSave->click();
    EXPECT_EQ(rec.texts(), QStringList{"Location Saved."});
    EXPECT_EQ(mst().value("SELECT LocCityId FROM LocMst WHERE LocPk = 1").toInt(), 0);
    EXPECT_EQ(mst().value("SELECT LocStateId FROM LocMst WHERE LocPk = 1").toInt(), 9);
    // A list the user did not touch keeps the id it was shown with.
    EXPECT_EQ(mst().value("SELECT LocCountryId FROM LocMst WHERE LocPk = 1").toInt(), 77);
}

// The saved city is the entry its list drops down on: Enter through the
// window keeps it (Nashik, the list's first entry, is not taken).
TEST_P(frmLocAddTest, EnterThroughASavedPlaceKeepsIt)
{
    addOwnRow(0);
    frmLocAdd w(st());
    activate(&w);
    // Starts one field before the city, so that the list is entered by Enter and drops down as it
    // would for a user.
    w.TxtAddress3->setFocus();
    QCoreApplication::processEvents();
    enter("");
    ASSERT_TRUE(focusIn(w.CboCity));
    ASSERT_TRUE(w.CboCity->view()->isVisible());
    EXPECT_EQ(w.CboCity->view()->currentIndex().data().toString(), "Pune");
    enter("");  // takes the entry highlighted
    EXPECT_EQ(w.CboCity->currentText(), "Pune");
    enter("");  // and goes on
    ASSERT_TRUE(focusIn(w.CboState)) << rec.texts().join('|').toStdString();
    EXPECT_EQ(w.placeId(w.CboCity), 3);
    // The state list behaves the same way: it too drops down on its saved entry.
    EXPECT_EQ(w.CboState->view()->currentIndex().data().toString(), "Maharashtra");
    w.cmdSave->click();
    EXPECT_EQ(rec.texts(), QStringList{"Location Saved."});
    EXPECT_EQ(mst().value("SELECT LocCityId FROM LocMst WHERE LocPk = 1").toInt(), 3);
    EXPECT_EQ(mst().value("SELECT LocStateId FROM LocMst WHERE LocPk = 1").toInt(), 9);
}

TEST_P(frmLocAddTest, RefusedNamesAndCodesKeepTheWindowOpenAndWriteNothing)
{
    // The trailing blanks and the capitals are intended. "br1" and "nashik branch" must still
    // count as duplicates of this row.
    TestLocation(st()).pk(2).locId(3).code("BR1 ").name("Nashik Branch ").insert();
    struct Case {
        const char* name;
        const char* code;
        const char* message;
        bool codeFocused;
    };
    // Each row has a single thing wrong: a name of blanks only counts as missing, and the other
    // two pair a free name with a taken code and the reverse.
    const Case cases[] = {
        {"   ", "HO", "Enter name of the Location", false},
        {"Head Office", "br1", "Location Code already exist.", true},
        {"nashik branch", "HO", "Location Name already exist.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        rec.clear();
        // Each case opens a new window, so neither text nor focus is left from the one before.
        frmLocAdd w(st());
        activate(&w);
        w.TxtName->setText(c.name);
        w.txtCode->setText(c.code);
        w.cmdSave->setFocus();
        QTest::keyClick(w.cmdSave, Qt::Key_Return);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.message);
        EXPECT_EQ(rec.boxes[0].title, "Validation Message");
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        // The cast gives both branches of the conditional a common type, QWidget*. The focus must
        // go to the field at fault.
        EXPECT_TRUE(focusIn(c.codeFocused ? static_cast<QWidget*>(w.txtCode) : w.TxtName));
        EXPECT_TRUE(w.isVisible());
        // The row added above is another location with LocPk 2, so Load finds no own row unless a
        // refused save wrote one.
        EXPECT_FALSE(OwnLocation::Load(mst()).has_value());
    }
}

TEST_P(frmLocAddTest, RegisteredLocationShowsItsNumberAndSavesWithoutChangingIt)
{
    addOwnRow(5);
    frmLocAdd w(st());
    activate(&w);
    EXPECT_EQ(w.lblInfo->text(), "Registered No. 5");
    EXPECT_EQ(w.registeredNo(), 5);
    EXPECT_EQ(w.TxtName->text(), "Head Office");
    EXPECT_EQ(w.TxtAddress1->text(), "12 MG Road");
    EXPECT_EQ(w.CboState->currentText(), "Maharashtra");
    EXPECT_EQ(w.TxtRemarks->text(), "r");
    // Only this field is changed. The number 5 and the city must come through the save as they
    // were.
    w.TxtAddress2->setText("Camp");
    w.cmdSave->click();
    EXPECT_EQ(rec.texts(), QStringList{"Location Saved."});
    const auto own = OwnLocation::Load(mst());
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->LocId, 5);
    EXPECT_EQ(own->LocAdd2, "Camp");
    EXPECT_EQ(own->LocCityId, 3);
}

TEST_P(frmLocAddTest, CloseLeavesWithoutSavingAndRegisteringNeedsTheOwnRow)
{
    frmLocAdd w(st());
    activate(&w);
    // Registering needs a stored own row. With none the click only tells the user to enter the
    // location, and the number stays 0.
    w.cmdReg->click();
    EXPECT_EQ(rec.texts(), QStringList{"Please provide location information then proceed."});
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    EXPECT_EQ(w.registeredNo(), 0);
    w.TxtName->setText("Head Office");
    // Close drops the typed name without writing a row.
    w.cmdClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(OwnLocation::Load(mst()).has_value());
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(frmLocAddTest);
