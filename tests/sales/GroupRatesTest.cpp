// Account-group definitions as stored by their window's logic and as a new
// bill line of a party reads them.
#include "sales/BatchLineRules.h"
#include "trade/GroupRates.h"
#include "sales/LinePrices.h"
#include "SalesFixture.h"
#include "support/TestRows.h"

#include <QSqlQuery>

using namespace SalesDoc;
using BatchLines::Num;

namespace {

// Stores rate definitions per account group and date through GroupRates, then checks them either
// by reading them back or by pricing a new wholesale bill line through LinePrices. The fixture
// gives each of two groups one party, so a test can show that rates reach one party and not the
// other. SetUp must have run before a test uses hospital or clinic, since both stay 0 until then.
// Definitions are written through mst(), while priced() works through st().
class GroupRatesTest : public SalesFixture {
protected:
    static constexpr long long kHospitals = 501;
    static constexpr long long kClinics = 502;
    long long hospital = 0, clinic = 0;

    void SetUp() override
    {
        SalesFixture::SetUp();
        // A return or fatal failure inside the base SetUp ends only that function, so the outcome
        // is checked here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        TestAccountGroup(st()).id(kHospitals).oldId(st().gintOldId).name(QStringLiteral("HOSPITALS")).insert();
        TestAccountGroup(st()).id(kClinics).oldId(st().gintOldId).name(QStringLiteral("CLINICS")).insert();
        hospital = addAccount(QStringLiteral("CITY HOSPITAL"), QStringLiteral("HOS"), kHospitals, 2, QString());
        clinic = addAccount(QStringLiteral("CARE CLINIC"), QStringLiteral("CLN"), kClinics, 2, QString());
    }

    // The argument order is purchase rate, discount, MRP, stockist rate, retail rate. agdId is
    // left unset, which makes Save insert the line as a new row.
    static GroupRates::Line line(long long prdId, double pur, double disc1, double mrp, double stk, double retail,
                                 int taxType, double taxRate)
    {
        GroupRates::Line l;
        l.prdId = prdId;
        l.purRate = pur;
        l.disc1 = disc1;
        l.disc2 = 1;
        l.mrp = mrp;
        l.stkRate = stk;
        l.retailRate = retail;
        l.taxType = taxType;
        l.taxRate = taxRate;
        return l;
    }

    // Save writes row ids back into the list it is given. Here that list is a copy, so the caller
    // never sees the ids; a test that needs them calls GroupRates::Save directly.
    void save(long long grp, const QDate& date, QList<GroupRates::Line> lines, const QList<long long>& removed = {})
    {
        GroupRates::Save(mst(), st().gintNewId, grp, date, lines, removed);
    }

    // A new wholesale line of the product for the party, priced by account group.
    SalesLine priced(long long party, const QDate& billDate, int partyType = 2, long long prdId = 101)
    {
        SalesLine l = EmptyLine(1);
        l.productId = prdId;
        l.unitId = 2;
        l.batchControl = false;
        LinePrices::Context c;
        c.docKind = KindWholesale;
        c.rateSys = QStringLiteral("C");
        c.discPickUp = 3;
        c.taxPos = 2;
        c.billDate = billDate;
        c.partyId = party;
        c.partyType = partyType;
        c.gdnId = 1;
        c.locId = 1;
        // Fills the line in place. Fields without a matching definition may stay unset, which is
        // why the tests read them with value_or(0).
        LinePrices::FillPrices(st(), c, l);
        return l;
    }
};

// The party type selects which of the three rates becomes the line's rate: from one row holding
// 30, 45 and 50, type 1 gets 30, type 2 gets 45 and type 3 gets 50. MRP 60 and discount 5 are the
// same for all three.
TEST_P(GroupRatesTest, AGroupsDefinitionPricesTheLinesOfItsPartiesOnly)
{
    save(kHospitals, QDate(2026, 5, 1), {line(101, 30, 5, 60, 45, 50, 1, 5)});
    struct Case {
        const char* name;
        long long party;
        int partyType;
        double mrp, rate, disc;
        int taxId;
    };
    const Case cases[] = {
        {"stockist of the group: its sales rate", hospital, 2, 60, 45, 5, 1},
        {"retail shop of the group: its retail rate", hospital, 3, 60, 50, 5, 1},
        {"super stockist of the group: its purchase rate", hospital, 1, 60, 30, 5, 1},
        {"party of another group: nothing of it", clinic, 2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const SalesLine l = priced(c.party, QDate(2026, 6, 15), c.partyType);
        EXPECT_DOUBLE_EQ(l.mrp.value_or(0), c.mrp) << c.name;
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate) << c.name;
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), c.disc) << c.name;
        EXPECT_EQ(int(l.taxCode.value_or(0)), c.taxId) << c.name;
    }
    // Another product of the same party has no definition.
    EXPECT_DOUBLE_EQ(Num(priced(hospital, QDate(2026, 6, 15), 2, 102), ColRate), 0);
}

// A definition holds from its own date until the day before the next one. A bill of 31 May still
// takes April's 40, and one of 1 June takes 48. Before the first definition, on 31 March, nothing
// is filled in.
TEST_P(GroupRatesTest, TheLatestDefinitionOnOrBeforeTheBillDateCounts)
{
    save(kHospitals, QDate(2026, 4, 1), {line(101, 30, 2, 60, 40, 50, 1, 5)});
    save(kHospitals, QDate(2026, 6, 1), {line(101, 30, 3, 62, 48, 50, 1, 5)});
    save(kHospitals, QDate(2026, 8, 1), {line(101, 30, 4, 64, 55, 50, 1, 5)});
    const struct {
        QDate billDate;
        double rate, disc, mrp;
    } cases[] = {
        {QDate(2026, 3, 31), 0, 0, 0},  {QDate(2026, 4, 1), 40, 2, 60},  {QDate(2026, 5, 31), 40, 2, 60},
        {QDate(2026, 6, 1), 48, 3, 62}, {QDate(2026, 7, 31), 48, 3, 62}, {QDate(2026, 8, 1), 55, 4, 64},
    };
    for (const auto& c : cases) {
        const SalesLine l = priced(hospital, c.billDate);
        const std::string at = c.billDate.toString(Qt::ISODate).toStdString();
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate) << at;
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), c.disc) << at;
        EXPECT_DOUBLE_EQ(l.mrp.value_or(0), c.mrp) << at;
    }
}

// Four saves give three definitions because two share group and date. HOSPITALS is listed before
// CLINICS, so the order is not by name, and dates ascend within a group although June was saved
// before April.
TEST_P(GroupRatesTest, DefinitionsAreListedOncePerGroupAndDate)
{
    save(kHospitals, QDate(2026, 6, 1), {line(101, 30, 3, 62, 48, 50, 1, 5)});
    save(kClinics, QDate(2026, 4, 1), {line(101, 30, 3, 62, 48, 50, 1, 5)});
    save(kHospitals, QDate(2026, 4, 1), {line(101, 30, 3, 62, 48, 50, 1, 5)});
    // A second definition of the same group and date joins the first.
    save(kHospitals, QDate(2026, 6, 1), {line(102, 20, 0, 30, 25, 28, 2, 12)});
    const QList<GroupRates::Definition> defs = GroupRates::Definitions(mst());
    // Stops the test on a wrong count, since defs[1] is indexed further down.
    ASSERT_EQ(defs.size(), 3);
    QStringList shown;
    for (const auto& d : defs)
        shown << d.actGrpName + QLatin1Char(' ') + d.date.toString(QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(shown, (QStringList{"HOSPITALS 01-Apr-2026", "HOSPITALS 01-Jun-2026", "CLINICS 01-Apr-2026"}));
    EXPECT_EQ(GroupRates::GroupOf(mst(), defs[1].agdId), kHospitals);
    const QList<GroupRates::Line> june = GroupRates::Lines(mst(), kHospitals, QDate(2026, 6, 1));
    ASSERT_EQ(june.size(), 2);
    // The saved lines carried only a product id; code and name are filled in when the lines are
    // read.
    EXPECT_EQ(june[0].prdCode, QStringLiteral("PCM"));
    EXPECT_EQ(june[1].prdName, QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(june[1].taxType, 2);
    EXPECT_DOUBLE_EQ(june[1].taxRate, 12);
}

TEST_P(GroupRatesTest, SaveInsertsUpdatesAndDeletesTheRemovedRows)
{
    // A tax rate with three decimals makes the difference between insert and update visible.
    QList<GroupRates::Line> lines{line(101, 30, 3, 62, 48, 50, 1, 12.345), line(102, 20, 0, 30, 25, 28, 2, 12.345)};
    GroupRates::Save(mst(), st().gintNewId, kHospitals, QDate(2026, 6, 1), lines, {});
    ASSERT_GT(lines[0].agdId, 0);
    ASSERT_GT(lines[1].agdId, lines[0].agdId);
    // Reads the table directly, so the check does not depend on GroupRates::Lines.
    const auto taxRate = [&](long long id) {
        return mst().value(QStringLiteral("SELECT TaxRate FROM ActGrpDisc WHERE AGDId = ?"), {id}).toDouble();
    };
    EXPECT_DOUBLE_EQ(taxRate(lines[0].agdId), 12.345) << "an inserted row keeps the typed tax rate";

    // The second save updates the first row (its tax rate to two decimals),
    // deletes the second and inserts a third.
    const long long removed = lines[1].agdId;
    // The id was copied first because Save is told by id which rows to delete; dropping the line
    // from the list loses it.
    lines.removeAt(1);
    lines[0].stkRate = 49;
    GroupRates::Line third = line(103, 1, 0, 2, 3, 4, 0, 0);
    TestProduct(st()).id(103).code(QStringLiteral("CET")).name(QStringLiteral("CETIRIZINE 10")).insert();
    lines << third;
    GroupRates::Save(mst(), st().gintNewId, kHospitals, QDate(2026, 6, 1), lines, {removed});
    // The update rounds 12.345 to 12.35 in the table and also in the caller's list, so the two
    // agree after saving.
    EXPECT_DOUBLE_EQ(taxRate(lines[0].agdId), 12.35);
    EXPECT_DOUBLE_EQ(lines[0].taxRate, 12.35);
    EXPECT_FALSE(mst().exists(QStringLiteral("SELECT 1 FROM ActGrpDisc WHERE AGDId = ?"), {removed}));
    EXPECT_GT(lines[1].agdId, 0);
    // No filter on group or date is needed, as this definition's rows are the only ones in the
    // table so far. Product 102 must be missing, and 49 proves the update of 101.
    QSqlQuery q = mst().exec(QStringLiteral("SELECT PrdId, StkRate, NewId FROM ActGrpDisc ORDER BY PrdId"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    const QString n = QString::number(st().gintNewId);
    EXPECT_EQ(rows, (QStringList{"101:49:" + n, "103:3:" + n}));

    // Deleting the definition removes its rows only.
    save(kHospitals, QDate(2026, 7, 1), {line(101, 30, 3, 62, 48, 50, 1, 5)});
    // Both group and date must match: the 1 June rows go, while the same group's 1 July row stays.
    GroupRates::Delete(mst(), kHospitals, QDate(2026, 6, 1));
    EXPECT_TRUE(GroupRates::Lines(mst(), kHospitals, QDate(2026, 6, 1)).isEmpty());
    EXPECT_EQ(GroupRates::Lines(mst(), kHospitals, QDate(2026, 7, 1)).size(), 1);
}

TEST_P(GroupRatesTest, ProductsAreFoundByCodeOrNameInAnyCase)
{
    // Surrounding spaces and letter case are ignored in a code.
    EXPECT_EQ(GroupRates::ProductByCode(mst(), st().gintNewId, QStringLiteral("  pcm ")), 101);
    EXPECT_EQ(GroupRates::ProductByName(mst(), st().gintNewId, QStringLiteral("amoxycillin 250")), 102);
    EXPECT_EQ(GroupRates::ProductByCode(mst(), st().gintNewId, QStringLiteral("XYZ")), 0);
    // The same code under another NewId is not found, and 0 means no product.
    EXPECT_EQ(GroupRates::ProductByCode(mst(), st().gintNewId + 1, QStringLiteral("PCM")), 0);
    QList<GroupRates::Line> lines{line(101, 0, 0, 0, 0, 0, 0, 0), line(102, 0, 0, 0, 0, 0, 0, 0)};
    // The last argument is the row to leave out of the search. From row 0, product 102 is found at
    // index 1; from row 1 its own entry does not count, giving -1.
    EXPECT_EQ(GroupRates::DuplicateRow(lines, 102, 0), 1);
    EXPECT_EQ(GroupRates::DuplicateRow(lines, 102, 1), -1);
}

// Parameterized tests run only once instantiated, so without this line none of the above would
// execute.
INSTANTIATE_BOTH_BACKENDS(GroupRatesTest);

}  // namespace
