// "Location" window driven by keys, on both back ends.
#include "masters/ui/frmLocAdd.h"
#include "core/ui/KeyFilter.h"
#include "masters/LocationRegistry.h"
#include "masters/OwnLocation.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class frmLocAddTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        Connection& m = *env->st.gcnMst;
        m.execute("INSERT INTO CityMst (CityId, CityName) VALUES (3, 'Pune')");
        m.execute("INSERT INTO CityMst (CityId, CityName) VALUES (4, 'Nashik')");
        m.execute("INSERT INTO StateMst (StateId, StateName) VALUES (9, 'Maharashtra')");
        m.execute("INSERT INTO CountryMst (CountryId, CountryName) VALUES (1, 'India')");
    }
    static void activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Types into the field with the focus and presses Enter.
    static void enter(const QString& text)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Each key goes where the focus is then: a dropped list closes at the first.
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The field, or the dropped list of a place list, has the keyboard.
    static bool focusIn(QWidget* w)
    {
        QWidget* f = QApplication::focusWidget();
        auto* list = qobject_cast<QComboBox*>(w);
        return f && (f == w || w->isAncestorOf(f) || (list && f == list->view()));
    }
    void addOwnRow(int locId)
    {
        mst().execute("INSERT INTO LocMst (LocPk, LocId, NewId, LocCode, LocName, "
                      "LocAdd1, LocCityId, LocStateId, "
                      "LocCountryId, LocRmk) VALUES (1, ?, ?, 'HO', 'Head Office', "
                      "'12 MG Road', 3, 9, 77, 'r')",
                      {locId, st().gintNewId});
    }
};

TEST_P(frmLocAddTest, EmptyCompanyIsEnteredByKeysAndTheFirstSaveMakesTheOwnRow)
{
    frmLocAdd w(st());
    activate(&w);
    EXPECT_EQ(w.windowTitle(), "Location");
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
    enter("");
    enter("");
    ASSERT_TRUE(focusIn(w.CboCity));
    EXPECT_TRUE(w.CboCity->view()->isVisible()) << "entering a place list drops it down";
    enter("pune");  // typing closes it and goes into its text
    ASSERT_TRUE(focusIn(w.CboState)) << rec.texts().join('|').toStdString();
    EXPECT_TRUE(w.CboState->view()->isVisible());
    EXPECT_EQ(w.placeId(w.CboCity), 3);
    enter("Maharashtra");
    enter("India");
    ASSERT_TRUE(focusIn(w.TxtPincode));
    enter("411001");
    for (int i = 0; i < 6; ++i)
        enter("");
    ASSERT_TRUE(focusIn(w.TxtRemarks));
    enter("Near the station");
    ASSERT_TRUE(focusIn(w.cmdSave));
    QTest::keyClick(w.cmdSave, Qt::Key_Return);

    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
    EXPECT_EQ(rec.boxes[0].text, "Location Saved.");
    EXPECT_EQ(rec.boxes[0].title, "Message");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    const auto own = OwnLocation::Load(mst(), st().gintNewId);
    ASSERT_TRUE(own.has_value());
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
    w.CboCity->lineEdit()->selectAll();
    enter("Mumbai");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "City Name not found in the master.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_TRUE(focusIn(w.CboCity));

    // Save with the bad name still there writes nothing.
    rec.clear();
    w.cmdSave->click();
    EXPECT_TRUE(rec.boxes.empty());  // the box came when the list was left
    EXPECT_EQ(mst().value("SELECT LocCityId FROM LocMst WHERE LocPk = 1").toInt(), 3);

    // Emptied, the list lets the focus go and the save stores 0.
    rec.clear();
    w.CboCity->setFocus();
    w.CboCity->clearEditText();
    enter("");
    EXPECT_TRUE(focusIn(w.CboState));
    EXPECT_TRUE(rec.boxes.empty());
    w.cmdSave->click();
    EXPECT_EQ(rec.texts(), QStringList{"Location Saved."});
    EXPECT_EQ(mst().value("SELECT LocCityId FROM LocMst WHERE LocPk = 1").toInt(), 0);
    EXPECT_EQ(mst().value("SELECT LocStateId FROM LocMst WHERE LocPk = 1").toInt(), 9);
    // A list the user did not touch keeps the id it was shown with.
    EXPECT_EQ(mst().value("SELECT LocCountryId FROM LocMst WHERE LocPk = 1").toInt(), 77);
}

TEST_P(frmLocAddTest, RefusedNamesAndCodesKeepTheWindowOpenAndWriteNothing)
{
    mst().execute("INSERT INTO LocMst (LocPk, LocId, NewId, LocCode, LocName) "
                  "VALUES (2, 3, ?, 'BR1 ', 'Nashik Branch ')",
                  {st().gintNewId});
    struct Case {
        const char* name;
        const char* code;
        const char* message;
        bool codeFocused;
    };
    const Case cases[] = {
        {"   ", "HO", "Enter name of the Location", false},
        {"Head Office", "br1", "Location Code already exist.", true},
        {"nashik branch", "HO", "Location Name already exist.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        rec.clear();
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
        EXPECT_TRUE(focusIn(c.codeFocused ? static_cast<QWidget*>(w.txtCode) : w.TxtName));
        EXPECT_TRUE(w.isVisible());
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
    w.cmdReg->click();
    EXPECT_EQ(rec.texts(), QStringList{"Please provide location information then proceed."});
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    EXPECT_EQ(w.registeredNo(), 0);
    w.TxtName->setText("Head Office");
    w.cmdClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(OwnLocation::Load(mst()).has_value());
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(frmLocAddTest);
