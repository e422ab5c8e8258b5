// Posting definitions: the definition in force on a date, saving, and the
// look-up's use of its index.
#include "masters/PostingDefs.h"
#include "MastersFixture.h"

using PostingDefs::Component;

namespace {

// The helpers fix the company and year to the current ones, so most calls in the tests vary just
// the kind, the date and the accounts. Tests about other companies or years call PostingDefs
// directly.
class PostingDefsTest : public CompanyTest {
protected:
    // Accounts in window order; components not given have none.
    static QList<long long> accounts(std::initializer_list<std::pair<Component, long long>> chosen)
    {
        // Save takes one account id per component, placed by the enumerator's value. The list
        // starts as zeros, and 0 means "none": {{Vat, 27}} gives 27 at Vat's position and 0
        // elsewhere.
        QList<long long> v(PostingDefs::ComponentCount, 0);
        for (const auto& [c, id] : chosen)
            v[static_cast<int>(c)] = id;
        return v;
    }
    // Returns the id of the definition written, which the tests use to tell a rewrite from a new
    // definition.
    int save(int docId, const QDate& d, std::initializer_list<std::pair<Component, long long>> chosen)
    {
        return PostingDefs::Save(set(), st().gintNewId, st().gintOldId, docId, d, accounts(chosen));
    }
    // Keeps two cases apart that would otherwise both look like "no account": -1 when no
    // definition applies, 0 when one applies but has no VAT account.
    long long vatOn(int docId, const QDate& d)
    {
        const auto def = PostingDefs::InForce(set(), st().gintNewId, st().gintOldId, docId, d);
        return def ? def->account(Component::Vat) : -1;  // -1: no definition at all
    }
    // Counts the whole table, whatever the kind, year or company, so the expected numbers hold
    // only for what the test itself has saved. The table name is joined into the SQL because a
    // name cannot be bound as a value.
    int rows(const QString& table) { return set().value(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
};

TEST_P(PostingDefsTest, TheDefinitionInForceIsTheLatestNotAfterTheDate)
{
    save(93, QDate(2026, 4, 10), {{Component::Vat, 27}});
    save(93, QDate(2026, 10, 1), {{Component::Vat, 28}});
    // Dated before the first definition of kind 93. If the look-up mixed the kinds, 1 April would
    // give 29 for kind 93 instead of -1.
    save(210, QDate(2026, 4, 1), {{Component::Vat, 29}});  // another kind

    // The dates sit on both sides of each change. With 27 from 10 April and 28 from 1 October, 30
    // September must still give 27 and 1 October already 28, so a definition applies from its own
    // date onwards.
    const struct {
        QDate date;
        long long vat;
    } cases[] = {
        {QDate(2026, 4, 1), -1},                             // before the first definition of the kind
        {QDate(2026, 4, 9), -1},  {QDate(2026, 4, 10), 27},  // the first's own date
        {QDate(2026, 9, 30), 27},                            // the day before the second
        {QDate(2026, 10, 1), 28},                            // the second's own date
        {QDate(2026, 10, 2), 28},                            // the day after
        {QDate(2027, 3, 31), 28},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vatOn(93, c.date), c.vat) << c.date.toString(Qt::ISODate).toStdString();

    EXPECT_EQ(vatOn(210, QDate(2026, 4, 1)), 29);
    EXPECT_EQ(vatOn(95, QDate(2026, 12, 1)), -1);  // a kind without definitions
    // Definitions belong to their year and company.
    EXPECT_FALSE(PostingDefs::InForce(set(), st().gintNewId, st().gintOldId + 1, 93, QDate(2026, 12, 1)));
    // The same kind and date are asked for under another company number; the definition of 1
    // October would apply if the company were not part of the search.
    EXPECT_FALSE(PostingDefs::InForce(set(), st().gintNewId + 1, st().gintOldId, 93, QDate(2026, 12, 1)));
    // A null date finds nothing, although definitions of this kind exist.
    EXPECT_FALSE(PostingDefs::InForce(set(), st().gintNewId, st().gintOldId, 93, QDate()));
}

TEST_P(PostingDefsTest, AnEmptyDefinitionStopsAnOlderOneFromApplying)
{
    save(92, QDate(2026, 4, 1), {{Component::Vat, 27}, {Component::Discount, 26}});
    // No components at all, yet the save must still leave a definition behind; otherwise the one
    // of 1 April would go on applying in August.
    save(92, QDate(2026, 7, 1), {});
    // TaxSet1 holds one row per definition and TaxSet2 one per component, so the empty definition
    // counts here although it has no lines.
    EXPECT_EQ(rows(QStringLiteral("TaxSet1")), 2);
    const auto def = PostingDefs::InForce(set(), st().gintNewId, st().gintOldId, 92, QDate(2026, 8, 1));
    ASSERT_TRUE(def);
    EXPECT_TRUE(def->lines.isEmpty());
    // A component without a line reads as account 0, the same value that means "none" when saving.
    EXPECT_EQ(def->account(Component::Vat), 0);
    EXPECT_EQ(def->account(Component::Discount), 0);
    // The older definition is not changed by the newer one: on 30 June, the day before the empty
    // one starts, account 27 is still in force.
    EXPECT_EQ(vatOn(92, QDate(2026, 6, 30)), 27);
}

TEST_P(PostingDefsTest, SavingTheSameKindAndDateAgainRewritesItsComponents)
{
    const int id =
        save(93, QDate(2026, 4, 1),
             {{Component::Vat, 27}, {Component::Discount, 26}, {Component::AddOther, 24}, {Component::Hamali, 29}});
    EXPECT_EQ(id, 1);
    // One row for each of the four chosen components; those left at 0 are not stored.
    EXPECT_EQ(rows(QStringLiteral("TaxSet2")), 4);
    // Vat changes, LessOther is new, and Discount, AddOther and Hamali are left at 0. The rewrite
    // must therefore take three rows away as well as add one, which brings TaxSet2 from 4 rows to
    // 2 under the same id.
    const int again = save(93, QDate(2026, 4, 1), {{Component::Vat, 28}, {Component::LessOther, 24}});
    EXPECT_EQ(again, id);
    EXPECT_EQ(rows(QStringLiteral("TaxSet1")), 1);

    const auto def = PostingDefs::OfDate(set(), st().gintNewId, st().gintOldId, 93, QDate(2026, 4, 1));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->account(Component::Vat), 28);
    EXPECT_EQ(def->account(Component::LessOther), 24);
    // "None" removes a component, the tax and amount ones included.
    EXPECT_EQ(def->account(Component::Discount), 0);
    EXPECT_EQ(def->account(Component::AddOther), 0);
    EXPECT_EQ(def->account(Component::Hamali), 0);
    EXPECT_EQ(rows(QStringLiteral("TaxSet2")), 2);

    // Stored as readers find them: tax kind in STaxType for VAT, empty otherwise.
    EXPECT_EQ(set()
                  .value(QStringLiteral("SELECT ValActId FROM TaxSet2 WHERE "
                                        "TaxSet1Id = ? AND ValType = 2 AND "
                                        "STaxType = '1'"),
                         {id})
                  .toLongLong(),
              28);
    // toString turns NULL into a null QString, and that equals an empty one, so this accepts
    // either form in the column.
    EXPECT_EQ(set()
                  .value(QStringLiteral("SELECT STaxType FROM TaxSet2 WHERE "
                                        "TaxSet1Id = ? AND ValType = 6"),
                         {id})
                  .toString(),
              QString());
    // A new definition takes the next id.
    EXPECT_EQ(save(93, QDate(2026, 5, 1), {{Component::Vat, 27}}), 2);
}

TEST_P(PostingDefsTest, ComponentsAreToldApartByTaxKind)
{
    // These four share value type 2 and differ only in the tax kind, so a look-up by value type
    // alone could not tell their accounts apart.
    save(97, QDate(2026, 4, 1),
         {{Component::Vat, 27}, {Component::Cst, 28}, {Component::ServiceTax, 29}, {Component::ExciseDuty, 24}});
    const auto def = PostingDefs::InForce(set(), st().gintNewId, st().gintOldId, 97, QDate(2026, 4, 2));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->account(2, QStringLiteral("1")), 27);
    EXPECT_EQ(def->account(2, QStringLiteral("2")), 28);
    // "10" and "12" begin with the "1" of VAT, so the kind has to be compared as a whole text.
    EXPECT_EQ(def->account(2, QStringLiteral("10")), 29);
    EXPECT_EQ(def->account(2, QStringLiteral("12")), 24);
    EXPECT_EQ(def->account(2, QStringLiteral("5")),
              0);  // asked by re-posting, never written
    EXPECT_EQ(def->account(7), 0);
    // An account id below 1 names no account.
    set().execute(QStringLiteral("UPDATE TaxSet2 SET ValActId = 0 WHERE ValType = 2 AND STaxType = '2'"));
    // The definition is looked up again because def was loaded before the update.
    EXPECT_EQ(
        PostingDefs::InForce(set(), st().gintNewId, st().gintOldId, 97, QDate(2026, 4, 2))->account(Component::Cst), 0);
}

TEST_P(PostingDefsTest, ListAndKindOfDefinitions)
{
    // Saved first but dated later, so its place at the end of the list shows that the order does
    // not follow the ids.
    const int a = save(93, QDate(2026, 10, 1), {{Component::Vat, 27}});
    const int b = save(92, QDate(2026, 4, 1), {});
    const QList<PostingDefs::ListRow> list = PostingDefs::List(set(), st().gintNewId, st().gintOldId);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, b);
    EXPECT_EQ(list[0].date, QDate(2026, 4, 1));
    EXPECT_EQ(list[1].id, a);
    EXPECT_EQ(PostingDefs::DocIdOf(set(), a), 93);
    // An unknown id gives 0 as its kind.
    EXPECT_EQ(PostingDefs::DocIdOf(set(), 99), 0);
    EXPECT_TRUE(PostingDefs::ById(set(), st().gintNewId, st().gintOldId, 93, a));
    // The id exists, but ById also wants the kind to match; a definition cannot be opened under
    // the wrong one.
    EXPECT_FALSE(PostingDefs::ById(set(), st().gintNewId, st().gintOldId, 92, a));
}

INSTANTIATE_BOTH_BACKENDS(PostingDefsTest);

// The look-up every bill save runs seeks its index; it neither scans nor sorts.
TEST(PostingDefsPlan, TheLookUpSeeksTheIndex)
{
    // EXPLAIN QUERY PLAN and its wording belong to SQLite, so this test is tied to the embedded
    // files and stands outside the suite that runs on both back ends.
    TestEnv env(BackEnd::Files);
    env.installCompany();
    // The values stand for company, year, kind and date. No definition is saved first, since the
    // plan is examined and not the result.
    QSqlQuery q = env.st.gcnSet->exec(QStringLiteral("EXPLAIN QUERY PLAN ") + PostingDefs::InForceSql(),
                                      {1, 1, 93, QDate(2026, 5, 1)});
    QStringList plan;
    while (q.next())
        plan << q.value(3).toString();
    const QString text = plan.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("SCAN"))) << text.toStdString();
    // SQLite reports this when it has to sort the rows itself. Its absence means the index already
    // delivers them in the wanted order.
    EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << text.toStdString();
    // Ties the plan to the index by a part of its name, so renaming that index means changing this
    // text too.
    EXPECT_TRUE(text.contains(QStringLiteral("InForce"), Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
