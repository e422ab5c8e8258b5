// The own location's checks and save, on both back ends.
#include "masters/OwnLocation.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"
#include "MastersTexts.h"

namespace {

// The tests are parameterised by back end through CompanyTest; mst() is the connection they read
// and write, and st() supplies the current company's number.
class OwnLocationTest : public CompanyTest {
protected:
    // Inserts the row directly instead of through OwnLocation::Save, so a test can set up states a
    // save might not produce: a trailing blank, another company's number, or a location number of
    // 0.
    void addLocation(long long pk, int locId, int newId, const QString& code, const QString& name)
    {
        TestLocation(mst()).pk(pk).locId(locId).newId(newId).code(code).name(name).insert();
    }
};

TEST_P(OwnLocationTest, NameAndCodeChecks)
{
    // Keys start at 2 here because key 1 is where the first save puts the own row, as the next
    // test shows.
    addLocation(2, 3, st().gintNewId, "BR1 ",
                "Pune Branch ");  // a copied location keeps a trailing blank
    // The next company number makes this row foreign, so the same code and name typed in the
    // current company must be accepted.
    addLocation(3, 4, st().gintNewId + 1, "XC", "Other Company Branch");
    // Location number 0 marks the row as not registered, which keeps it from being a rival
    // although the company matches.
    addLocation(4, 0, st().gintNewId, "UNREG", "Unregistered");
    struct Case {
        const char* code;
        const char* name;
        QString message;  // empty: accepted
    };
    // Rivals are matched without regard to case or outer blanks: " br1" meets the stored "BR1 ",
    // and "pune branch" meets "Pune Branch ". Where code and name both clash, the expected message
    // is the one for the code.
    const Case cases[] = {
        {"HO", "   ", Shown::OwnLocation::MsgEnterName},
        {"HO", "", Shown::OwnLocation::MsgEnterName},
        {" br1", "Head Office", Shown::OwnLocation::MsgCodeExists},
        {"HO", "pune branch", Shown::OwnLocation::MsgNameExists},
        {"BR1", "PUNE BRANCH", Shown::OwnLocation::MsgCodeExists},  // the code is tested first
        {"xc", "Other Company Branch", {}},                         // another company's location
        {"UNREG", "Unregistered", {}},                              // not registered: no rival
        {"", "Head Office", {}},                                    // an empty code is tested and passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        OwnLocation::Location loc;
        loc.LocCode = c.code;
        loc.LocName = c.name;
        // The result is an optional: no value means accepted, otherwise it carries the message and
        // the field to correct.
        const auto refusal = OwnLocation::Validate(mst(), st().gintNewId, loc);
        // An accepted location is turned into an empty string, so one comparison covers both
        // outcomes and also catches a refusal that was not expected.
        EXPECT_EQ(refusal ? refusal->message : QString(), c.message);
        if (refusal) {
            // Both name messages must point to the name field; only the message about the code
            // points to the code field.
            EXPECT_EQ(refusal->field, c.message == Shown::OwnLocation::MsgCodeExists ? OwnLocation::Field::Code
                                                                                     : OwnLocation::Field::Name);
        }
    }
}

TEST_P(OwnLocationTest, FirstSaveMakesTheOwnRowAndLaterSavesKeepItsNumber)
{
    EXPECT_FALSE(OwnLocation::Load(mst()).has_value());
    OwnLocation::Location loc;
    loc.LocCode = "HO";
    loc.LocName = "Head Office";
    loc.LocAdd1 = "12 MG Road";
    loc.LocCityId = 7;
    loc.LocRmk = "first";
    OwnLocation::Save(mst(), st().gintNewId, loc);
    EXPECT_EQ(mst().value("SELECT count(*) FROM LocMst").toInt(), 1);
    // The location number stays NULL until registration, and Load reports that as 0, which is
    // checked further down.
    EXPECT_TRUE(mst().value("SELECT LocId FROM LocMst WHERE LocPk = 1").isNull());
    auto own = OwnLocation::Load(mst(), st().gintNewId);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->NewId, st().gintNewId);
    EXPECT_EQ(own->LocName, "Head Office");
    EXPECT_EQ(own->LocAdd1, "12 MG Road");
    EXPECT_EQ(own->LocCityId, 7);
    EXPECT_EQ(own->LocId, 0);

    // Registered elsewhere as number 5: saving again keeps the number and changes
    // the details.
    mst().execute("UPDATE LocMst SET LocId = 5 WHERE LocPk = 1");
    // loc was never given the number 5, so the number survives only if Save does not write loc's
    // own value over the stored one.
    loc.LocAdd1 = "14 MG Road";
    // Going from city 7 to 0 checks that clearing a value is written too, and not taken for
    // "unchanged".
    loc.LocCityId = 0;
    // The code "HO" and the name "Head Office" are already stored in the own row. Validate must
    // not count that row as a rival, or no location could be saved twice.
    ASSERT_FALSE(OwnLocation::Validate(mst(), st().gintNewId, loc).has_value());
    OwnLocation::Save(mst(), st().gintNewId, loc);
    own = OwnLocation::Load(mst());
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->LocId, 5);
    EXPECT_EQ(own->LocAdd1, "14 MG Road");
    EXPECT_EQ(own->LocCityId, 0);
    EXPECT_EQ(mst().value("SELECT count(*) FROM LocMst").toInt(), 1);
    // Another company's own row is not this company's.
    EXPECT_FALSE(OwnLocation::Load(mst(), st().gintNewId + 1).has_value());
}

TEST_P(OwnLocationTest, PlaceNamesAndIds)
{
    TestPlace(mst(), TestPlace::Kind::City).id(3).name(QStringLiteral("Pune")).insert();
    TestPlace(mst(), TestPlace::Kind::City).id(4).name(QStringLiteral("Ahmednagar")).insert();
    TestPlace(mst(), TestPlace::Kind::State).id(9).name(QStringLiteral("Maharashtra")).insert();
    TestPlace(mst(), TestPlace::Kind::Country).id(1).name(QStringLiteral("India")).insert();
    // Ahmednagar is inserted second and has the higher id, so finding it first shows that the list
    // is sorted by name.
    const auto cities = OwnLocation::PlaceItems(mst(), OwnLocation::Place::City);
    ASSERT_EQ(cities.size(), 2);
    EXPECT_EQ(cities[0].name, "Ahmednagar");
    // Typed names are matched without regard to case or outer blanks; 0 stands for a name that is
    // not in the master.
    EXPECT_EQ(OwnLocation::PlaceId(mst(), OwnLocation::Place::City, "  pune "), 3);
    EXPECT_EQ(OwnLocation::PlaceId(mst(), OwnLocation::Place::City, "Mumbai"), 0);
    EXPECT_EQ(OwnLocation::PlaceId(mst(), OwnLocation::Place::State, "MAHARASHTRA"), 9);
    EXPECT_EQ(OwnLocation::PlaceId(mst(), OwnLocation::Place::Country, "india"), 1);
    EXPECT_EQ(OwnLocation::PlaceName(mst(), OwnLocation::Place::State, 9), "Maharashtra");
    // An id without a row gives an empty name rather than an error.
    EXPECT_EQ(OwnLocation::PlaceName(mst(), OwnLocation::Place::Country, 2), "");
    EXPECT_EQ(OwnLocation::NotFoundMessage(OwnLocation::Place::City), "City Name not found in the master.");
    EXPECT_EQ(OwnLocation::NotFoundMessage(OwnLocation::Place::State), "State Name not found in the master.");
    EXPECT_EQ(OwnLocation::NotFoundMessage(OwnLocation::Place::Country), "Country Name not found in the master.");
}

}  // namespace

// A TEST_P suite runs only once it is instantiated; this line supplies the back ends as its
// parameter.
INSTANTIATE_BOTH_BACKENDS(OwnLocationTest);
