// Groups, name parts, units and unit conversions of the product master.
#include "MastersFixture.h"
#include "support/TestRows.h"
#include "masters/ProductLists.h"
#include "MastersTexts.h"

// Each test starts from the company set up by CompanyTest and calls ProductLists through st(). The
// save and delete calls answer with a message, an empty QString meaning accepted, while the
// GetOrAdd calls answer with an id. Some tests then query the tables through gcnMst to see what
// was really stored.
class ProductListsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp ends that function alone, so this one has to look for it before
        // it touches st().
        if (IsSkipped())
            return;
        st().gintUserId = -1;
    }
};

// The cases run in order on one database: Syrups is stored under OTC first, so looking it up with
// the Prescription id shows that a group found by name ignores the main group passed in.
TEST_P(ProductListsTest, SubGroupsAreFoundByNameOrAdded)
{
    const long long otc = ProductLists::GetOrAddMainGroup(st(), QStringLiteral("OTC"));
    const long long rx = ProductLists::GetOrAddMainGroup(st(), QStringLiteral("Prescription"));
    const long long syrups = ProductLists::GetOrAddSubGroup(st(), QStringLiteral("Syrups"), otc);
    struct Case {
        const char* name;
        QString subName;
        long long mainId;
        long long expectSub;  // -1: a new one
        QString expectMain;
    } cases[] = {
        {"found by name keeps its main group", QStringLiteral(" SYRUPS "), rx, syrups, QStringLiteral("OTC")},
        {"new under the main group given", QStringLiteral("Drops"), rx, -1, QStringLiteral("Prescription")},
        {"empty takes the undefined group", QString(), rx, -1, Shown::ProductLists::UndefinedMainGroup},
    };
    for (const Case& c : cases) {
        const long long id = ProductLists::GetOrAddSubGroup(st(), c.subName, c.mainId);
        // The id of a new group is not known beforehand. It just has to lie above Syrups, the last
        // sub group added before the loop.
        if (c.expectSub > 0)
            EXPECT_EQ(id, c.expectSub) << c.name;
        else
            EXPECT_GT(id, syrups) << c.name;
        // Goes from the sub group's stored row to its main group, so the link in the table is
        // checked and not the mainId passed in.
        EXPECT_EQ(st().gcnMst
                      ->value(QStringLiteral("SELECT PrdGrpMnName FROM PrdGrpMn, PrdGrpMst WHERE "
                                             "PrdGrpMn.PrdGrpMnId = PrdGrpMst.PrdGrpMnId AND PrdGrpId = ?"),
                              {id})
                      .toString(),
                  c.expectMain)
            << c.name;
    }
    // The undefined groups are made once.
    ProductLists::GetOrAddSubGroup(st(), QString(), 0);
    // The loop's third case made the undefined sub group under Prescription. The call with main
    // group 0 has to reuse it; a second row would make the count 2.
    EXPECT_EQ(st().gcnMst
                  ->value(QStringLiteral("SELECT count(*) FROM PrdGrpMst WHERE PrdGrpName = ?"),
                          {Shown::ProductLists::UndefinedSubGroup})
                  .toInt(),
              1);
}

TEST_P(ProductListsTest, GroupNamesAreUniqueAndUsedGroupsStay)
{
    NamedRow mn{0, QStringLiteral("Surgicals"), QStringLiteral("SG"), {}, 0};
    ASSERT_EQ(ProductLists::SaveMainGroup(st(), mn), QString());
    // The leading blank and the small s must still clash with Surgicals, so names are compared
    // trimmed and without regard to case.
    NamedRow dup{0, QStringLiteral(" surgicals"), {}, {}, 0};
    EXPECT_EQ(ProductLists::SaveMainGroup(st(), dup), Shown::ProductLists::MsgNameExists);
    NamedRow sub{0, QStringLiteral("Bandages"), {}, {}, 0};
    EXPECT_EQ(ProductLists::SaveSubGroup(st(), sub), Shown::ProductLists::MsgMainGroupEmpty);
    // Relies on SaveMainGroup having put the new id into mn. With 0 left there, the sub group
    // would be refused again for lack of a main group.
    sub.parentId = mn.id;
    ASSERT_EQ(ProductLists::SaveSubGroup(st(), sub), QString());
    EXPECT_EQ(ProductLists::DeleteMainGroup(st(), mn.id), Shown::ProductLists::MsgMainGroupInUse);
    // Puts a product into the sub group, which is what makes the delete below refuse.
    MastersData::addProduct(st(), QStringLiteral("Crepe Bandage"), {}, 1, sub.id);
    EXPECT_EQ(ProductLists::DeleteSubGroup(st(), sub.id), Shown::ProductLists::MsgSubGroupInUse);
    // Renaming to its own name is no clash.
    mn.name = QStringLiteral("SURGICALS");
    EXPECT_EQ(ProductLists::SaveMainGroup(st(), mn), QString());
}

TEST_P(ProductListsTest, PartsAreCutToTheirWidthAndFoundAgain)
{
    // 45 characters are stored as 40. The second lookup passes all 45 again and must return the
    // same id, so the name has to be cut before it is searched for, or a second part would be
    // added.
    const QString longName = QString(45, QLatin1Char('x'));
    const long long id = ProductLists::GetOrAddPart(st(), 2, longName);
    EXPECT_EQ(ProductLists::PartName(*st().gcnMst, 2, id).size(), 40);
    EXPECT_EQ(ProductLists::GetOrAddPart(st(), 2, longName), id);
    // 0 stands for no part: a name of blanks gives it, and so does part number 6 even with a
    // usable name.
    EXPECT_EQ(ProductLists::GetOrAddPart(st(), 2, QStringLiteral("  ")), 0);
    EXPECT_EQ(ProductLists::GetOrAddPart(st(), 6, QStringLiteral("x")), 0);
    // Part 2 is linked to a product through the column PrdId2. Once the product holds the id, the
    // part counts as in use.
    st().gcnMst->execute(QStringLiteral("UPDATE PrdMst SET PrdId2 = ? WHERE PrdId = ?"),
                         {id, MastersData::addProduct(st(), QStringLiteral("Gauze"))});
    EXPECT_EQ(ProductLists::DeletePart(st(), 2, id), Shown::ProductLists::MsgPartInUse);
}

TEST_P(ProductListsTest, UnitsInUseCannotBeRemoved)
{
    const int box = MastersData::addUnit(st(), QStringLiteral("Box"));
    const int tube = MastersData::addUnit(st(), QStringLiteral("Tube"));
    const int vial = MastersData::addUnit(st(), QStringLiteral("Vial"));
    const long long prd = MastersData::addProduct(st(), QStringLiteral("Ointment"), {}, tube);
    ASSERT_EQ(ProductLists::AddConversion(st(), prd, box, 10, tube), QString());
    const long long doc = MastersData::addDoc(st(), 93, QStringLiteral("A"), 1, QDate(2026, 5, 1), 0);
    // The line is in Vial although its product is kept in Tube, so the refusal for Vial cannot
    // come from the product's own unit.
    TestBillLine(st()).id(900).spId(doc).prdId(prd).set(QStringLiteral("UnitId"), vial).insert();
    EXPECT_EQ(ProductLists::DeleteUnit(st(), tube), Shown::ProductLists::MsgUnitInUse);  // a product's unit
    EXPECT_EQ(ProductLists::DeleteUnit(st(), box), Shown::ProductLists::MsgUnitInUse);   // a conversion's unit
    EXPECT_EQ(ProductLists::DeleteUnit(st(), vial), Shown::ProductLists::MsgUnitInUse);  // a bill line's unit
    const int free = MastersData::addUnit(st(), QStringLiteral("Jar"));
    EXPECT_EQ(ProductLists::DeleteUnit(st(), free), QString());
    // Bottle is none of the units added here; the third value, box, differs from the unit Box by
    // case alone.
    NamedRow dup{0, QStringLiteral("Bottle"), QStringLiteral("box"), {}, 0};
    EXPECT_EQ(ProductLists::SaveUnit(st(), dup), Shown::ProductLists::MsgNameExists);
}

TEST_P(ProductListsTest, ConversionChecks)
{
    const int box = MastersData::addUnit(st(), QStringLiteral("Box"));
    const long long prd = MastersData::addProduct(st(), QStringLiteral("Syringe"));
    ASSERT_EQ(ProductLists::AddConversion(st(), prd, box, 100, 1), QString());
    // The two factor rows use box and 1, a pair already stored, yet expect the factor message, so
    // the factor is checked before the pair. The last row is the stored conversion turned round:
    // 100 one way is 0.01 the other, and a pair counts as the same in both directions.
    struct Case {
        const char* name;
        int from;
        double factor;
        int to;
        QString message;
    } cases[] = {
        {"no from unit", 0, 5, 1, Shown::ProductLists::MsgUnitsMissing},
        {"same units", 1, 5, 1, Shown::ProductLists::MsgSameUnits},
        {"factor 0", box, 0, 1, Shown::ProductLists::MsgFactor},
        {"negative factor", box, -2, 1, Shown::ProductLists::MsgFactor},
        {"the same pair again", box, 50, 1, Shown::ProductLists::MsgConversionExists},
        {"the pair reversed", 1, 0.01, box, Shown::ProductLists::MsgConversionExists},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductLists::AddConversion(st(), prd, c.from, c.factor, c.to), c.message) << c.name;
    // One row with factor 100 shows that the refused entry with factor 50 neither added a row nor
    // overwrote the first.
    const QList<ProductLists::Conversion> rows = ProductLists::Conversions(*st().gcnMst, st().gintNewId, prd);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].factor, 100);
    ProductLists::DeleteConversion(st(), rows[0].id);
    EXPECT_TRUE(ProductLists::Conversions(*st().gcnMst, st().gintNewId, prd).isEmpty());
}

// The TEST_P bodies above do not run until this line supplies their backends.
INSTANTIATE_BOTH_BACKENDS(ProductListsTest);
