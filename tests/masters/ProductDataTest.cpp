// Saving and removing products: the checks, what a save writes, the parts,
// groups and units the product windows may type, and use in any year.
#include "MastersFixture.h"
#include "core/Databases.h"
#include "masters/ProductData.h"
#include "masters/ProductLists.h"
#include "MastersTexts.h"
#include "support/TestRows.h"

#include <QSqlQuery>

// Supplies a second unit and a sub group on top of the base company, since a product cannot be
// saved without a sub group and the unit checks need two different units.
class ProductDataTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // A skip in the base set-up returns only from the base function, so this one would carry
        // on without a company if it did not check.
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        st().gintUserId = -1;
        strip = MastersData::addUnit(st(), QStringLiteral("Strip"));
        grp = MastersData::addGroups(st(), QStringLiteral("Medicines"), QStringLiteral("Tablets"));
    }
    // The least a product needs to be accepted: a name, a sub group and the seeded unit 1. Tests
    // then change one thing and know that a refusal comes from that change.
    Product valid(const QString& name)
    {
        Product p;
        p.PrdName = name;
        p.PrdGrpId = grp;
        p.PrdUnit1Id = 1;
        return p;
    }
    int strip = 0;
    long long grp = 0;
};

TEST_P(ProductDataTest, RefusesWhatCannotBeSaved)
{
    // The rival whose name and code the cases below try to take; it is also the single row
    // expected at the end.
    MastersData::addProduct(st(), QStringLiteral("Dolo 650"), QStringLiteral("D650"), 1, grp);
    // Each change spoils one property of a valid product. The functions take the product by
    // reference, and the one that needs the Strip unit captures the fixture.
    struct Case {
        const char* name;
        std::function<void(Product&)> change;
        QString message;
    } cases[] = {
        {"empty name", [](Product& p) { p.PrdName = QStringLiteral("  "); }, Shown::ProductData::MsgNameEmpty},
        {"name of another product, other case and blanks", [](Product& p) { p.PrdName = QStringLiteral(" DOLO 650 "); },
         Shown::ProductData::MsgNameExists},
        {"code of another product", [](Product& p) { p.PrdCode = QStringLiteral("d650"); },
         Shown::ProductData::MsgCodeExists},
        {"no sub group", [](Product& p) { p.PrdGrpId = 0; }, Shown::ProductData::MsgGroupEmpty},
        {"no first unit", [](Product& p) { p.PrdUnit1Id = 0; }, Shown::ProductData::MsgUnitEmpty},
        {"third unit without second", [this](Product& p) { p.PrdUnit1Id3 = strip; },
         Shown::ProductData::MsgSecondUnitFirst},
        {"second unit repeats first", [](Product& p) { p.PrdUnit1Id2 = 1; }, Shown::ProductData::MsgUnitRepeated},
        {"minimum above maximum",
         [](Product& p) {
             p.PrdMinLevel = 10;
             p.PrdMaxLevel = 5;
         },
         Shown::ProductData::MsgLevels},
        // The server refuses these; the embedded files must refuse them as well.
        {"code longer than its column", [](Product& p) { p.PrdCode = QString(51, QLatin1Char('C')); },
         QStringLiteral("The product code may have at most 50 characters; it has 51.")},
        {"description longer than its column", [](Product& p) { p.PrdSpec = QString(201, QLatin1Char('d')); },
         QStringLiteral("The description may have at most 200 characters; it has 201.")},
        {"HSN code longer than its column", [](Product& p) { p.PrdIdMark = QStringLiteral("300490991234567890123"); },
         QStringLiteral("The HSN code may have at most 20 characters; it has 21.")},
        {"bar code longer than its column", [](Product& p) { p.UPCBar = QString(31, QLatin1Char('8')); },
         QStringLiteral("The bar code may have at most 30 characters; it has 31.")},
    };
    // The over-long values are each one character past the limit. The HSN code consists of 21
    // digits, so it is refused for its length and not for its characters.
    for (const Case& c : cases) {
        Product p = valid(QStringLiteral("Crocin"));
        c.change(p);
        EXPECT_EQ(ProductData::Save(st(), p), c.message) << c.name;
        // Save fills in the id only when it succeeds; a refused product must stay "new", or a
        // second try would be taken for a change to an existing row.
        EXPECT_EQ(p.PrdId, 0) << c.name;
    }
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM PrdMst")).toInt(), 1);
}

TEST_P(ProductDataTest, SavesANewProductAndItsChanges)
{
    // Takes id 1, so that the new product's expected id of 2 shows the numbering.
    MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
    Product p = valid(QStringLiteral("Crocin's Advance"));
    // The outer blanks must be gone when the product is loaded again.
    p.PrdCode = QStringLiteral(" CR1 ");
    p.PrdUnit1Id2 = strip;
    p.PrdExt2 = QStringLiteral("1");
    // Maps a field's id to its value; each entry ends up as a row of PrdDetFld.
    const QMap<int, QString> fields{{1, QStringLiteral("Schedule H")}};
    ASSERT_EQ(ProductData::Save(st(), p, &fields), QString());
    EXPECT_EQ(p.PrdId, 2);  // the highest id plus one
    std::optional<Product> back = ProductData::Load(*st().gcnMst, st().gintNewId, p.PrdId);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PrdName, QStringLiteral("Crocins Advance"));  // apostrophes are not kept in names
    EXPECT_EQ(back->PrdCode, QStringLiteral("CR1"));
    EXPECT_EQ(back->PrdUnit1Id2, strip);
    EXPECT_EQ(back->PrdExt2, QStringLiteral("1"));
    EXPECT_EQ(st().gcnMst
                  ->value(QStringLiteral("SELECT PrdFldVal FROM PrdDetFld WHERE PrdId = ? AND PrdFldId = 1"), {p.PrdId})
                  .toString(),
              QStringLiteral("Schedule H"));
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd")).toInt(), 1);

    back->PrdName = QStringLiteral("Crocin Advance 500");
    const QMap<int, QString> none;
    // back carries id 2, so this is an update. Its unchanged code "CR1" is already stored in its
    // own row, which must not count as another product's code.
    ASSERT_EQ(ProductData::Save(st(), *back, &none), QString());
    EXPECT_EQ(back->PrdId, 2);
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = 2")).toString(),
              QStringLiteral("Crocin Advance 500"));
    // An empty map that is passed in means "no values", so the "Schedule H" row has to be deleted.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM PrdDetFld WHERE PrdId = 2")).toInt(), 0);
}

// The GST files take an HSN code as its digits: dots and blanks are left
// out, any other character refuses the product.
TEST_P(ProductDataTest, TheHsnCodeIsKeptAsItsDigits)
{
    // An empty code and a refused one are different results: "" is accepted and kept empty,
    // nullptr marks a refusal. For example, " 3004.90.99 " is kept as "30049099", while the slash
    // in "3004/90" refuses it.
    const struct {
        const char* typed;
        const char* kept;  // nullptr: refused
    } cases[] = {
        {" 3004.90.99 ", "30049099"}, {"3004 90", "300490"}, {"", ""}, {"3004/90", nullptr}, {"HSN3004", nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The counter gives each product its own name; otherwise a later case would be refused for
        // a name already saved.
        Product p = valid(QStringLiteral("Hsn product %1").arg(++n));
        p.PrdIdMark = QString::fromLatin1(c.typed);
        if (!c.kept) {
            EXPECT_EQ(ProductData::Save(st(), p), ProductData::MsgHsnDigits);
            EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdMst WHERE PrdName = ?"), {p.PrdName}).toInt(),
                      0);
            continue;
        }
        ASSERT_EQ(ProductData::Save(st(), p), QString());
        EXPECT_EQ(ProductData::Load(*st().gcnMst, st().gintNewId, p.PrdId)->PrdIdMark, QString::fromLatin1(c.kept));
    }
}

TEST_P(ProductDataTest, TypedPartsGroupsAndUnitsAreFoundOrAdded)
{
    // Part kind 4 corresponds to the fourth entry of the typed parts, index 3, and to PrdId4 in
    // the product.
    const long long existingPart = ProductLists::GetOrAddPart(st(), 4, QStringLiteral("Cipla"));
    Product p;
    ProductTexts t;
    // Five places, two of them empty. " CIPLA " differs from the stored "Cipla" in case and
    // blanks, so it tests finding; the other two texts test adding.
    t.parts = {QStringLiteral("Azee"), QStringLiteral("500 mg"), {}, QStringLiteral(" CIPLA "), {}};
    t.mainGroup = QStringLiteral("Antibiotics");
    t.subGroup = QStringLiteral("Macrolides");
    t.units = {QStringLiteral("strip"), QStringLiteral("Box"), {}};
    p.PrdName = ProductData::JoinParts(t.parts);
    ASSERT_EQ(ProductData::SaveWithTexts(st(), p, t), QString());
    // Empty parts leave no double hyphen, and the name keeps the case as typed although the part
    // itself is matched to "Cipla".
    EXPECT_EQ(p.PrdName, QStringLiteral("Azee-500 mg-CIPLA"));
    EXPECT_EQ(p.PrdId4, existingPart);  // found whatever its case and blanks
    EXPECT_GT(p.PrdId1, 0);
    // A part left empty is stored as 0 and adds no row to the part list.
    EXPECT_EQ(p.PrdId3, 0);
    EXPECT_EQ(p.PrdUnit1Id, strip);
    // "strip" finds the fixture's unit, while "Box" does not exist yet and gets a new, higher id.
    EXPECT_GT(p.PrdUnit1Id2, strip);
    EXPECT_EQ(st().gcnMst
                  ->value(QStringLiteral("SELECT PrdGrpMnName FROM PrdGrpMn, PrdGrpMst WHERE "
                                         "PrdGrpMn.PrdGrpMnId = PrdGrpMst.PrdGrpMnId AND PrdGrpId = ?"),
                          {p.PrdGrpId})
                  .toString(),
              QStringLiteral("Antibiotics"));

    // A refused product leaves no part, group or unit behind.
    const int parts = st().gcnMst->value(QStringLiteral("SELECT count(*) FROM PrdMst1")).toInt();
    Product dup;
    ProductTexts t2 = t;
    t2.parts[0] = QStringLiteral("Brand New Part");
    t2.subGroup = QStringLiteral("Brand New Group");
    // Differs from the saved name in case alone, so the refusal comes from the name while the new
    // part and sub group in t2 are still to be added. Whatever is added before the refusal has to
    // be undone.
    dup.PrdName = QStringLiteral("azee-500 mg-cipla");
    EXPECT_EQ(ProductData::SaveWithTexts(st(), dup, t2), Shown::ProductData::MsgNameExists);
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM PrdMst1")).toInt(), parts);
    EXPECT_FALSE(st().gcnMst->exists(QStringLiteral("SELECT 1 FROM PrdGrpMst WHERE PrdGrpName = 'Brand New Group'")));
}

TEST_P(ProductDataTest, AnEmptySubGroupTakesTheUndefinedOne)
{
    Product p;
    ProductTexts t;
    // One part, one unit and no group texts: what is not given counts as empty.
    t.parts = {QStringLiteral("Gauze")};
    t.units = {QStringLiteral("Nos")};
    p.PrdName = QStringLiteral("Gauze");
    ASSERT_EQ(ProductData::SaveWithTexts(st(), p, t), QString());
    EXPECT_EQ(p.PrdUnit1Id, 1);  // the seeded unit, found by its name
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT PrdGrpName FROM PrdGrpMst WHERE PrdGrpId = ?"), {p.PrdGrpId})
                  .toString(),
              Shown::ProductLists::UndefinedSubGroup);
}

TEST_P(ProductDataTest, RemovesOnlyAProductNoDocumentUses)
{
    const long long used = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
    const long long free = MastersData::addProduct(st(), QStringLiteral("Crocin"));
    const long long doc = MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 5, 1), 0);
    MastersData::addLine(st(), doc, 1, used, 2);
    // Gives the deletable product a dependent row. A conversion must not stop the delete, but has
    // to go with the product.
    ASSERT_EQ(ProductLists::AddConversion(st(), free, strip, 10, 1), QString());
    Connection& m = *st().gcnMst;
    TestPartyRate(m).id(1).newId(st().gintNewId).prdId(free).unitId(1).rateType("1").defType("1").salRate(5).insert();
    // Carries the same number in prdId as the first rate and differs in defType, so a delete by
    // prdId alone would remove this row too.
    TestPartyRate(m).id(2).newId(st().gintNewId).prdId(free).unitId(1).rateType("1").defType("2").salRate(7).insert();

    // The refused delete comes first, and the product on the bill must not be affected by the
    // successful one after it.
    EXPECT_EQ(ProductData::Delete(st(), used), Shown::ProductData::MsgInUse);
    EXPECT_EQ(ProductData::Delete(st(), free), QString());
    EXPECT_FALSE(m.exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE PrdId = ?"), {free}));
    EXPECT_FALSE(m.exists(QStringLiteral("SELECT 1 FROM UnitCnv WHERE PrdId = ?"), {free}));
    // Row 2 is the rate of a sub group that happens to share the id.
    EXPECT_EQ(m.value(QStringLiteral("SELECT count(*) FROM PrtyWRate")).toInt(), 1);
    EXPECT_TRUE(m.exists(QStringLiteral("SELECT 1 FROM PrtyWRate WHERE PrtyWRateId = 2")));
}

TEST_P(ProductDataTest, AProductUsedInAnotherYearIsKept)
{
    // No document of the current year names this product, so only a look into the other year can
    // find its use.
    const long long prd = MastersData::addProduct(st(), QStringLiteral("Dolo 650"));
    // An earlier year of the company whose opening stock names the product.
    const int oldYear = st().gintOldId + 100;
    const QString file = Databases::yearDb(st().gintNewId, oldYear);
    // Registers the year with its file name. IsUsed receives just the state and the product, so it
    // depends on such registered years to know which databases to look into.
    TestYear(st()).id(oldYear).from(QDate(2025, 4, 1)).to(QDate(2026, 3, 31)).dbName(file).insert();
    Schema::Context ctx;
    ctx.newId = st().gintNewId;
    ctx.oldId = oldYear;
    // The year's database must have its tables before the opening stock row can be inserted; the
    // context tells the call which company and year the file belongs to.
    ConnectionPtr year = Databases::openUpdated(st(), file, ctx, true);
    TestOpeningStock(*year).id(1).newId(st().gintNewId).oldId(oldYear).prdId(prd).qty(5).insert();

    // Closed first, so the check cannot rely on this connection and has to reach the stored row by
    // itself.
    year->close();
    EXPECT_TRUE(ProductData::IsUsed(st(), prd));
    EXPECT_EQ(ProductData::Delete(st(), prd), Shown::ProductData::MsgInUse);
}

INSTANTIATE_BOTH_BACKENDS(ProductDataTest);
