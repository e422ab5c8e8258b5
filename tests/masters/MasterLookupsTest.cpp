// The names and lists the windows show beside an id: by id, by name typed
// in any case, and lists of the open company only, in name order.
#include "masters/MasterLookups.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <functional>

namespace {

// Company id for the rows that company-bound lookups must leave out. It has to differ from
// st().gintNewId, or rows 73, 83 and 903 would count as the open company's own.
constexpr int kOtherCompany = 99;

// The ids of a list that are among those given, in the list's order.
QList<long long> idsAmong(const MasterLookups::Items& items, const QList<long long>& ids)
{
    // Rows outside the given ids are dropped, so a test can compare exact lists even if the tables
    // hold other data. Order and repeats are kept, so the comparison also catches wrong sorting or
    // a row listed twice.
    QList<long long> out;
    for (const auto& item : items)
        if (ids.contains(item.first))
            out << item.first;
    return out;
}

}  // namespace

class MasterLookupsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // Must run first: the rows below take the open company's id from st().
        CompanyTest::SetUp();
        const int newId = st().gintNewId;
        // Ids run against name order on purpose: EAST STORE is 72 and WEST STORE 71, so a list
        // sorted by name gives 72, 71 and one sorted by id fails. The cost centres below follow
        // the same pattern.
        insertRow(mst(), QStringLiteral("GdnMst"), {"GdnId", "NewId", "GdnName"}, {71, newId, "WEST STORE"});
        insertRow(mst(), QStringLiteral("GdnMst"), {"GdnId", "NewId", "GdnName"}, {72, newId, "EAST STORE"});
        insertRow(mst(), QStringLiteral("GdnMst"), {"GdnId", "NewId", "GdnName"}, {73, kOtherCompany, "ABROAD"});
        insertRow(mst(), QStringLiteral("CostMst"), {"CostId", "NewId", "CostName"}, {81, newId, "Shop"});
        insertRow(mst(), QStringLiteral("CostMst"), {"CostId", "NewId", "CostName"}, {82, newId, "Branch"});
        insertRow(mst(), QStringLiteral("CostMst"), {"CostId", "NewId", "CostName"}, {83, kOtherCompany, "Away"});
        // Products 901 and 903 share the code CRO in different companies, so a search by code has
        // to tell them apart by company. The PrdExt2 value is what ProductColourMark returns for
        // 901.
        TestProduct(st()).id(901).code("CRO").name("CROCIN").set("PrdExt2", "3").insert();
        TestProduct(st()).id(902).code("ASP").name("ASPIRIN").insert();
        TestProduct(st()).id(903).code("CRO").name("OTHER CROCIN").newId(kOtherCompany).insert();
        // The group decides where an account shows up: group 23 puts SURESH among the salesmen,
        // while RAMA TRADERS in group 4 must stay out of that list.
        party = TestAccount(st()).name("RAMA TRADERS").grpId(4).insert();
        salesman = TestAccount(st()).name("SURESH").grpId(23).insert();
    }
    long long party = 0;
    long long salesman = 0;
};

TEST_P(MasterLookupsTest, NamesById)
{
    // Each lookup is held as a callable, so it runs inside the loop below and a mismatch is
    // reported under its own label.
    struct Case {
        const char* what;
        std::function<QString()> look;
        QString expected;
    };
    // An id that matches no account gives an empty name. The expected group name is read from
    // ActGrpMst instead of being written here, so the case holds whatever group 23 is called.
    const std::vector<Case> cases{
        {"account", [&] { return MasterLookups::AccountName(st(), party); }, "RAMA TRADERS"},
        {"no account", [&] { return MasterLookups::AccountName(st(), 999999); }, ""},
        {"godown", [&] { return MasterLookups::GodownName(st(), 72); }, "EAST STORE"},
        {"cost centre", [&] { return MasterLookups::CostCentreName(st(), 81); }, "Shop"},
        {"product", [&] { return MasterLookups::ProductName(st(), 901); }, "CROCIN"},
        {"product code", [&] { return MasterLookups::ProductCode(st(), 902); }, "ASP"},
        {"colour mark", [&] { return MasterLookups::ProductColourMark(st(), 901).toString(); }, "3"},
        {"colour mark of another company", [&] { return MasterLookups::ProductColourMark(st(), 903).toString(); }, ""},
        {"group of the account",
         [&] { return MasterLookups::AccountGroupName(st(), MasterLookups::AccountGroupOf(st(), salesman)); },
         st().gcnMst->value("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = 23").toString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.look(), c.expected) << c.what;
    EXPECT_EQ(MasterLookups::AccountGroupOf(st(), 999999), 0);
}

TEST_P(MasterLookupsTest, IdsByNameTypedInAnyCase)
{
    // Blanks around the typed name and its case are ignored, but the whole name must match: "RAMA"
    // alone finds nothing and gives 0.
    EXPECT_EQ(MasterLookups::AccountByName(st(), "  rama traders "), party);
    EXPECT_EQ(MasterLookups::AccountByName(st(), "RAMA"), 0);
    EXPECT_EQ(MasterLookups::CostCentreByName(st(), "branch"), 82);
    // Cost centre 83 is named Away but belongs to the other company, so the result is 0, the same
    // as for an unknown name.
    EXPECT_EQ(MasterLookups::CostCentreByName(st(), "away"), 0);
    // Both 901 and 903 carry this code; the open company decides for 901. The LL suffix makes the
    // expected pair hold a long long id, like the one returned.
    EXPECT_EQ(MasterLookups::ProductByCode(st(), " cro"), qMakePair(901LL, QStringLiteral("CROCIN")));
    EXPECT_EQ(MasterLookups::ProductByCode(st(), "XYZ").first, 0);
    EXPECT_EQ(MasterLookups::ProductByName(st(), " aspirin  "), 902);
    EXPECT_EQ(MasterLookups::ProductByName(st(), "other crocin"), 0) << "another company's product";
    // ASP is the code of product 902, not its name, so the search by name must not fall back to
    // codes.
    EXPECT_EQ(MasterLookups::ProductByName(st(), "ASP"), 0);
}

TEST_P(MasterLookupsTest, CodesAndNamesOfManyProductsAndTheUnitsAtOnce)
{
    // Four ids give two entries: the repeated 901 counts once and 999999 is dropped. Product 903
    // stays although it belongs to the other company, since this lookup goes by id alone.
    const auto found = MasterLookups::ProductCodesNames(st(), {901, 903, 999999, 901});
    EXPECT_EQ(found.size(), 2) << "an id that is no product is left out";
    EXPECT_EQ(found.value(901).code, QStringLiteral("CRO"));
    EXPECT_EQ(found.value(901).name, QStringLiteral("CROCIN"));
    EXPECT_EQ(found.value(903).name, QStringLiteral("OTHER CROCIN"));
    EXPECT_TRUE(MasterLookups::ProductCodesNames(st(), {}).isEmpty());

    // Again the lower id has the later name, so the sorted list must put 9102 (AASTRIP) before
    // 9101 (ZZBOX).
    insertRow(mst(), QStringLiteral("UnitMst"), {"UnitId", "UnitSName"}, {9101, "ZZBOX"});
    insertRow(mst(), QStringLiteral("UnitMst"), {"UnitId", "UnitSName"}, {9102, "AASTRIP"});
    EXPECT_EQ(MasterLookups::UnitShortNames(st()).value(9101), QStringLiteral("ZZBOX"));
    EXPECT_EQ(MasterLookups::UnitShortName(st(), 9102), QStringLiteral("AASTRIP"));
    EXPECT_EQ(MasterLookups::UnitShortName(st(), 999999), QString());
    const MasterLookups::Items units = MasterLookups::Units(st());
    EXPECT_EQ(idsAmong(units, {9101, 9102}), (QList<long long>{9102, 9101})) << "by short name";
    // The ordered list and the map by id must cover the same number of units, whatever other units
    // the table holds.
    EXPECT_EQ(units.size(), MasterLookups::UnitShortNames(st()).size());
}

TEST_P(MasterLookupsTest, ListsOfTheCompanyByName)
{
    // Godowns keeps to the open company and drops 73. AllGodowns takes in both companies in one
    // name order: ABROAD, EAST STORE, WEST STORE, hence 73, 72, 71.
    EXPECT_EQ(idsAmong(MasterLookups::Godowns(st()), {71, 72, 73}), (QList<long long>{72, 71}));
    EXPECT_EQ(idsAmong(MasterLookups::AllGodowns(st()), {71, 72, 73}), (QList<long long>{73, 72, 71}));
    EXPECT_EQ(idsAmong(MasterLookups::CostCentres(st()), {81, 82, 83}), (QList<long long>{82, 81}));
    EXPECT_EQ(idsAmong(MasterLookups::Products(st()), {901, 902, 903}), (QList<long long>{902, 901}));
    EXPECT_EQ(idsAmong(MasterLookups::Salesmen(st()), {party, salesman}), (QList<long long>{salesman}));
    // The type is read from the row of group 4, so the checks below ask for the type the party
    // really has; the SALE and PURC checks rely on it being neither of those.
    const QString partyType = st().gcnMst->value("SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = 4").toString();
    EXPECT_EQ(idsAmong(MasterLookups::AccountsOfTypes(st(), {partyType}), {party}), (QList<long long>{party}));
    EXPECT_TRUE(idsAmong(MasterLookups::AccountsOfTypes(st(), {"SALE", "PURC"}), {party}).isEmpty());
    EXPECT_TRUE(MasterLookups::AccountNamesOfType(st(), partyType).contains("RAMA TRADERS"));
    EXPECT_FALSE(MasterLookups::AccountNamesOfType(st(), "SALE").contains("RAMA TRADERS"));
}
// TEST_P bodies run only through an instantiation; without this line none of the tests above would
// be executed.
INSTANTIATE_BOTH_BACKENDS(MasterLookupsTest);
