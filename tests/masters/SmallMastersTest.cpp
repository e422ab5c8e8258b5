// Godowns, cost centres, areas and terms without their windows: checks,
// saves, usage in the open year and deletes, on both back ends.
#include "SmallMastersSupport.h"

#include "core/Databases.h"
#include "support/TestRows.h"

using SmallMasters::Kind;

namespace {

// Every test starts with the four master tables empty, so the first row saved in a table gets id
// 1. Several tests count on that and use literal ids.
class SmallMastersLogic : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip inside the base set-up only leaves that function and control comes back here, so
        // the rest has to be stopped by hand before it touches the state.
        if (IsSkipped())
            return;
        // User and location get different numbers so that a test reading both columns back notices
        // if they are swapped.
        st().gintUserId = 7;
        st().gintLocId = 3;
        SmallMastersTest::clearAll(st());
    }
};

const Kind AllKinds[] = {Kind::Godown, Kind::CostCentre, Kind::Area, Kind::Term};
// Terms are left out because their checks differ: they have no code here, and a name made of
// blanks counts as entered.
const Kind CodedKinds[] = {Kind::Godown, Kind::CostCentre, Kind::Area};

}  // namespace

// Ids are numbered over the whole table, not per company. The first save gives 1, the foreign row
// brings 40, and the next save gives 40 + 1 = 41; numbering within the company would give 2.
TEST_P(SmallMastersLogic, NewRowsTakeTheHighestIdOfTheWholeTablePlusOne)
{
    for (Kind k : AllKinds) {
        SCOPED_TRACE(SmallMastersTest::kindName(k));
        EXPECT_EQ(SmallMasters::save(st(), k, 0, QString(), QStringLiteral("First")), 1);
        // A row of another company counts too.
        SmallMastersTest::insertForeignRow(st(), k, 40, QStringLiteral("Elsewhere"));
        EXPECT_EQ(SmallMasters::save(st(), k, 0, QString(), QStringLiteral("Second")), 41);
    }
}

TEST_P(SmallMastersLogic, GodownAndCostCentreRowsCarryCompanyLocationAndUser)
{
    for (Kind k : {Kind::Godown, Kind::CostCentre}) {
        const SmallMasters::Def& d = SmallMasters::def(k);
        const QString code = QStringLiteral(" c-1234567890123456789XYZ");  // 25 characters
        // The name has 6 + 60 = 66 characters, so the cut at 50 keeps " Main " and 44 of the x.
        // The leading blank in code and name shows that neither is trimmed before the cut.
        const QString name = QStringLiteral(" Main ") + QString(60, QLatin1Char('x'));
        const long long id = SmallMasters::save(st(), k, 0, code, name);
        // The column names are built from the table name less its last three characters, the way
        // AreaMst gives Area. The query holds only while a master's columns share that stem.
        const QString stem = d.table.left(d.table.size() - 3);
        QSqlQuery q = st().gcnMst->exec(QStringLiteral("SELECT NewId, LocId, %1Code, %1Name, %1Rmk, %1Ext, UserId "
                                                       "FROM %2 WHERE %3 = ?")
                                            .arg(stem, d.table, d.keyColumn),
                                        {id});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), st().gintNewId);
        EXPECT_EQ(q.value(1).toInt(), 3);
        EXPECT_EQ(q.value(2).toString(), code.left(20));  // cut, not trimmed
        EXPECT_EQ(q.value(3).toString(), name.left(50));
        // These two checks accept NULL as well as empty text, because both read back as an empty
        // string.
        EXPECT_EQ(q.value(4).toString(), QString());
        EXPECT_EQ(q.value(5).toString(), QString());
        EXPECT_EQ(q.value(6).toInt(), 7);
    }
}

TEST_P(SmallMastersLogic, AreaRowsFillTheirSpareColumns)
{
    const long long id = SmallMasters::save(st(), Kind::Area, 0, QStringLiteral("N1"), QStringLiteral("North"));
    QSqlQuery q = st().gcnMst->exec(QStringLiteral("SELECT NewId, AreaCode, AreaName, AreaExt1, AreaExt2, "
                                                   "AreaExt3, AreaExt4 FROM AreaMst "
                                                   "WHERE AreaId = ?"),
                                    {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), st().gintNewId);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("N1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("North"));
    EXPECT_EQ(q.value(3).toString(), QString());
    EXPECT_EQ(q.value(4).toString(), QString());
    EXPECT_FALSE(q.value(5).isNull());
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_FALSE(q.value(6).isNull());
    EXPECT_EQ(q.value(6).toDouble(), 0.0);
}

TEST_P(SmallMastersLogic, TermsAreStoredExactlyAsTypedAndUncut)
{
    // The text is longer than the 50 characters at which a godown name is cut, has blanks at both
    // ends and contains an apostrophe. Trimming, cutting or pasting it unescaped into the SQL
    // would each show in the comparison.
    const QString text = QStringLiteral("  Delivery within 7 days of the order; payment 30 days from the date of "
                                        "the bill, interest at 18% after that. It's final.  ");
    const long long id = SmallMasters::save(st(), Kind::Term, 0, QString(), text);
    EXPECT_EQ(SmallMasters::read(st(), Kind::Term, id).name, text);
    // A save with a nonzero id updates that row and returns the same id; the count below confirms
    // that no second row was added.
    EXPECT_EQ(SmallMasters::save(st(), Kind::Term, id, QString(), QStringLiteral("Changed")), id);
    EXPECT_EQ(SmallMasters::read(st(), Kind::Term, id).name, QStringLiteral("Changed"));
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM TermMst")).toInt(), 1);
}

TEST_P(SmallMastersLogic, ChecksBeforeASave)
{
    struct Case {
        Kind kind;
        long long id;  // 0 new, else the row being edited
        QString code;
        QString name;
        SmallMasters::Refusal::Field field;
        QString message;
    };
    // Existing in every master: id 1 "MAIN" (code "G1"), id 2 "Store" (blank
    // code).
    for (Kind k : AllKinds) {
        // The order of the two saves matters: with empty tables it fixes MAIN as id 1 and Store as
        // id 2, which the cases below use as the row being edited.
        SmallMasters::save(st(), k, 0, QStringLiteral("G1"), QStringLiteral("MAIN"));
        SmallMasters::save(st(), k, 0, QString(), QStringLiteral("Store"));
    }
    const SmallMasters::Refusal::Field None = SmallMasters::Refusal::None;
    const SmallMasters::Refusal::Field Code = SmallMasters::Refusal::Code;
    const SmallMasters::Refusal::Field Name = SmallMasters::Refusal::Name;
    QList<Case> cases;
    for (Kind k : CodedKinds) {
        const SmallMastersTest::Texts d = SmallMastersTest::texts(k);
        // Comparison ignores case and surrounding blanks: " g1 " meets the code G1 and " main "
        // meets the name MAIN. The row being edited is left out of the search, so id 1 may keep
        // its own code and name, while id 2 is refused "main" because that belongs to id 1.
        cases
            << Case{k, 0, QStringLiteral(" g1 "), QStringLiteral("Other"), Code, QStringLiteral("Code already exist.")}
            << Case{k, 0, QString(), QStringLiteral("   "), Name, d.msgEnterName}
            << Case{k, 0, QString(), QString(), Name, d.msgEnterName}
            << Case{k, 0, QStringLiteral("G2"), QStringLiteral(" main "), Name, d.msgNameExists}
            << Case{k, 0, QStringLiteral("  "), QStringLiteral("Other"), None, {}}  // blank codes repeat
            << Case{k, 1, QStringLiteral("G1"), QStringLiteral("MAIN"), None, {}}   // the row itself
            << Case{k, 2, QString(), QStringLiteral("main"), Name, d.msgNameExists};
    }
    const SmallMasters::Def& t = SmallMasters::def(Kind::Term);
    // A term is refused as missing only if its text has no characters at all, yet the search for
    // duplicates still ignores outer blanks and case. So " store " meets Store, row 2 may become
    // "Store ", and "Stores" passes because whole texts are compared.
    cases << Case{Kind::Term, 0, {}, QString(), Name, SmallMastersTest::texts(Kind::Term).msgEnterName}
          << Case{Kind::Term, 0, {}, QStringLiteral("   "), None, {}}  // blanks are not empty
          << Case{Kind::Term, 0, {}, QStringLiteral(" store "), Name, SmallMastersTest::texts(Kind::Term).msgNameExists}
          << Case{Kind::Term, 2, {}, QStringLiteral("Store "), None, {}}
          << Case{Kind::Term, 0, {}, QStringLiteral("Stores"), None, {}};
    EXPECT_EQ(t.msgNameExists, SmallMastersTest::texts(Kind::Term).msgNameExists);
    for (const Case& c : cases) {
        SCOPED_TRACE(SmallMastersTest::kindName(c.kind) + " id " + std::to_string(c.id) + " code '" +
                     c.code.toStdString() + "' name '" + c.name.toStdString() + "'");
        const SmallMasters::Refusal r = SmallMasters::validate(st(), c.kind, c.id, c.code, c.name);
        EXPECT_EQ(r.field, c.field);
        EXPECT_EQ(r.message, c.message);
    }
}

TEST_P(SmallMastersLogic, NamesAreUniquePerCompanyButTermsOverTheWholeTable)
{
    for (Kind k : AllKinds) {
        SCOPED_TRACE(SmallMastersTest::kindName(k));
        // The foreign row is the only one in the table, so any hit must come from it. For the
        // three kinds with a company it must not count; terms share one table, so there " main "
        // meets MAIN.
        SmallMastersTest::insertForeignRow(st(), k, 50, QStringLiteral("MAIN"), QStringLiteral("G1"));
        const bool refused = k == Kind::Term;
        EXPECT_EQ(SmallMasters::nameTaken(st(), k, 0, QStringLiteral(" main ")), refused);
        // This holds for terms as well, since insertForeignRow stores no code for them.
        EXPECT_FALSE(SmallMasters::codeTaken(st(), k, 0, QStringLiteral("g1")));
    }
}

TEST_P(SmallMastersLogic, TwoTermsOfBlanksCannotBothBeKept)
{
    SmallMasters::save(st(), Kind::Term, 0, QString(), QStringLiteral("   "));
    EXPECT_EQ(SmallMasters::read(st(), Kind::Term, 1).name, QStringLiteral("   "));
    // One blank is refused against the stored three because both are equal once trimmed. The
    // message is the one for a duplicate, not the one for a missing name.
    EXPECT_EQ(SmallMasters::validate(st(), Kind::Term, 0, QString(), QStringLiteral(" ")).message,
              SmallMastersTest::texts(Kind::Term).msgNameExists);
}

TEST_P(SmallMastersLogic, ListsByNameForTheCompanyAndTermsById)
{
    for (Kind k : AllKinds) {
        SCOPED_TRACE(SmallMastersTest::kindName(k));
        SmallMasters::save(st(), k, 0, QStringLiteral("Z"), QStringLiteral("zeta"));
        SmallMasters::save(st(), k, 0, QStringLiteral("A"), QStringLiteral("Beta"));
        SmallMasters::save(st(), k, 0, QString(), QStringLiteral("alpha"));
        // Id 9 puts the foreign row after ids 1 to 3, so in the term list it comes last although
        // its name sorts first.
        SmallMastersTest::insertForeignRow(st(), k, 9, QStringLiteral("Aardvark"));
        QStringList names;
        for (const SmallMasters::Row& r : SmallMasters::list(st(), k))
            names << r.name;
        // Sorting by name ignores case; by character code "Beta" would come before "alpha". The
        // other company's row is missing from these lists, while terms show every row in id order.
        if (k == Kind::Term)
            EXPECT_EQ(names, (QStringList{QStringLiteral("zeta"), QStringLiteral("Beta"), QStringLiteral("alpha"),
                                          QStringLiteral("Aardvark")}));
        else
            EXPECT_EQ(names, (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("zeta")}));
    }
}

TEST_P(SmallMastersLogic, ListsOfOneLocationForOtherWindows)
{
    for (Kind k : {Kind::Godown, Kind::CostCentre}) {
        SCOPED_TRACE(SmallMastersTest::kindName(k));
        // A saved row takes the location from the state, so changing gintLocId between the saves
        // puts the two rows in different locations.
        st().gintLocId = 1;
        SmallMasters::save(st(), k, 0, QString(), QStringLiteral("Here"));
        st().gintLocId = 2;
        const long long there = SmallMasters::save(st(), k, 0, QStringLiteral("T"), QStringLiteral("There"));
        // The state still says location 2 here, yet both rows come back: without a third argument
        // the list is not narrowed by location.
        EXPECT_EQ(SmallMasters::list(st(), k).size(), 2);
        const QList<SmallMasters::Row> rows = SmallMasters::list(st(), k, 2);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).id, there);
        EXPECT_EQ(rows.at(0).code, QStringLiteral("T"));
    }
}

TEST_P(SmallMastersLogic, EveryTableOfTheOpenYearThatUsesAMasterStopsItsDelete)
{
    for (const SmallMastersTest::UsageCase& u : SmallMastersTest::usageCases()) {
        SCOPED_TRACE(SmallMastersTest::kindName(u.kind) + " " + u.table.toStdString());
        const long long id = SmallMasters::save(st(), u.kind, 0, QString(), QStringLiteral("Used ") + u.table);
        // The second row stays unused, so a usedBy that reports a table for whichever id it is
        // given would fail.
        const long long other = SmallMasters::save(st(), u.kind, 0, QString(), QStringLiteral("Free ") + u.table);
        SmallMastersTest::use(*st().gcnYear, u, id);
        EXPECT_EQ(SmallMasters::usedBy(st(), u.kind, id), u.table);
        EXPECT_EQ(SmallMasters::usedBy(st(), u.kind, other), QString());
        // usedBy only names the first table found and deletes nothing; remove is called here just
        // for the unused row, and the used one must survive it.
        SmallMasters::remove(st(), u.kind, other);
        EXPECT_EQ(SmallMasters::read(st(), u.kind, other).id, 0);
        EXPECT_EQ(SmallMasters::read(st(), u.kind, id).id, id);
        // Godowns and cost centres each start at id 1, so both would add key 901 to SP. Emptying
        // the table also keeps an earlier case's row from answering for a later one.
        st().gcnYear->execute(QStringLiteral("DELETE FROM %1").arg(u.table));
    }
}

TEST_P(SmallMastersLogic, AnAreaCountsByTheLeadingNumberOfTheBillsText)
{
    // Twelve saves into the empty table give ids 1 to 12, so the ids asked for below all exist.
    for (int i = 1; i <= 12; ++i)
        SmallMasters::save(st(), Kind::Area, 0, QString(), QStringLiteral("Area %1").arg(i));
    int spId = 0;
    // The texts read as 12, 7 and no number: blanks before the digits and letters after them are
    // passed over. Ids 1 and 2 must stay unused, as a search for digits inside the text would find
    // both in "12".
    for (const QString& remvTime : {QStringLiteral(" 12 "), QStringLiteral("7abc"), QString()})
        TestBill(yr()).id(++spId).set(QStringLiteral("RemvTime"), remvTime).insert();
    EXPECT_EQ(SmallMasters::usedBy(st(), Kind::Area, 12), QStringLiteral("SP"));
    EXPECT_EQ(SmallMasters::usedBy(st(), Kind::Area, 7), QStringLiteral("SP"));
    EXPECT_EQ(SmallMasters::usedBy(st(), Kind::Area, 1), QString());
    EXPECT_EQ(SmallMasters::usedBy(st(), Kind::Area, 2),
              QString());  // "12" is not 2
}

TEST_P(SmallMastersLogic, RowsOfAnotherYearDoNotCount)
{
    Schema::Context ctx;
    ctx.newId = st().gintNewId;
    // The context and the database name have to describe the same year, the open company's
    // gintOldId + 1.
    ctx.oldId = st().gintOldId + 1;
    ConnectionPtr other =
        Databases::openUpdated(st(), Databases::yearDb(st().gintNewId, st().gintOldId + 1), ctx, true);
    for (const SmallMastersTest::UsageCase& u : SmallMastersTest::usageCases()) {
        SCOPED_TRACE(SmallMastersTest::kindName(u.kind) + " " + u.table.toStdString());
        const long long id = SmallMasters::save(st(), u.kind, 0, QString(), QStringLiteral("Old ") + u.table);
        // This is the row that counts as usage in the open year, written to the other year's
        // database instead. usedBy has to stay empty because it reads only the open year.
        SmallMastersTest::use(*other, u, id);
        EXPECT_EQ(SmallMasters::usedBy(st(), u.kind, id), QString());
        other->execute(QStringLiteral("DELETE FROM %1").arg(u.table));
    }
}

INSTANTIATE_BOTH_BACKENDS(SmallMastersLogic);
