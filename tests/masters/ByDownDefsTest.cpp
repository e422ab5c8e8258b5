// By-down account definitions: the saves and the look-ups the window uses.
#include "masters/ByDownDefs.h"
#include "ByDownTestData.h"
#include "MastersFixture.h"

namespace {

// Each test starts from the groups and accounts that ByDownTestData::make adds, and d holds their
// ids. Expected values are written in terms of d because the account ids are assigned on insert.
class ByDownDefsTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        d = ByDownTestData::make(env->st);
    }
    int co() { return env->st.gintNewId; }
    // Counts the definitions of one type over all companies: ByDnType "1" marks the own account
    // and "2" the suppliers' accounts, as the tests below use them.
    int rows(const QString& type)
    {
        return mst().value(QStringLiteral("SELECT count(*) FROM ActDef1 WHERE ByDnType = ?"), {type}).toInt();
    }
    ByDownTestData::Data d;
};

TEST_P(ByDownDefsTest, OwnAccountIsOneRowPerCompany)
{
    // 0 stands for "no definition", so it can't be told apart from a stored account id of 0.
    EXPECT_EQ(ByDownDefs::OwnAccount(mst(), co()), 0);
    ByDownDefs::SaveOwn(mst(), co(), d.expense);
    ByDownDefs::SaveOwn(mst(), co(), 24);
    // The second save must update the first row. One row, still with ActDef1Id 1 and now holding
    // account 24, rules out both a second insert and a delete followed by an insert under a new
    // id.
    EXPECT_EQ(rows(QStringLiteral("1")), 1);
    EXPECT_EQ(ByDownDefs::OwnAccount(mst(), co()), 24);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT SupActId FROM ActDef1")).toLongLong(), 0);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT ActDef1Id FROM ActDef1")).toLongLong(), 1);
}

TEST_P(ByDownDefsTest, SupplierAccountsAreOneRowPerSupplier)
{
    ByDownDefs::SaveSupplier(mst(), co(), d.beta, d.income);
    ByDownDefs::SaveSupplier(mst(), co(), d.alpha, d.income);
    ByDownDefs::SaveSupplier(mst(), co(), d.beta,
                             d.expense);  // the same supplier again: updated
    EXPECT_EQ(rows(QStringLiteral("2")), 2);
    EXPECT_EQ(ByDownDefs::SupplierAccount(mst(), co(), d.beta), d.expense);
    EXPECT_EQ(ByDownDefs::SupplierAccount(mst(), co(), d.alpha), d.income);
    // Account 1 has no supplier row, and the look-up answers 0, as it does for a missing own
    // account.
    EXPECT_EQ(ByDownDefs::SupplierAccount(mst(), co(), 1), 0);
    // The most recently added row, not the most recently saved.
    const auto last = ByDownDefs::LastSupplierDefinition(mst(), co());
    // The result may be empty, so the test must stop here before it is dereferenced.
    ASSERT_TRUE(last);
    // Beta was added first, alpha second, and beta was then saved again. Alpha is still the last
    // one, because updating a row does not move it to the end.
    EXPECT_EQ(last->first, d.alpha);
    // The own account is apart from the suppliers'.
    ByDownDefs::SaveOwn(mst(), co(), d.expense);
    EXPECT_EQ(rows(QStringLiteral("1")), 1);
    // Both types draw on one sequence of ids: beta has 1, alpha 2 and the own account 3. The
    // repeated save of beta used up no number.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT max(ActDef1Id) FROM ActDef1")).toLongLong(), 3);
}

TEST_P(ByDownDefsTest, LookUpsTrimAndIgnoreCaseAndKeepToTheirTypes)
{
    ASSERT_TRUE(ByDownDefs::GroupByCode(mst(), co(), QStringLiteral(" cfg ")));
    EXPECT_EQ(ByDownDefs::GroupByName(mst(), co(), QStringLiteral("creditors for goods"))->id, d.suppliers);
    EXPECT_FALSE(ByDownDefs::GroupByCode(mst(), co(), QStringLiteral("SD")));  // a party group: type PRTY
    // A code has to match in full; "CFG" is not found through the longer "CFG2".
    EXPECT_FALSE(ByDownDefs::GroupByCode(mst(), co(), QStringLiteral("CFG2")));

    const QStringList own = ByDownDefs::OwnAccountGroupTypes();
    const QStringList byDn = ByDownDefs::ByDownAccountGroupTypes();
    // Without a list of types the account is found whatever its group. The type is then a separate
    // question, and the same income account fails it for the own account but passes the by-down
    // look-up below.
    EXPECT_EQ(ByDownDefs::AccountByCode(mst(), co(), QStringLiteral("disr"))->id, d.income);
    EXPECT_FALSE(ByDownDefs::IsOfGroupType(mst(), co(), d.income, own));
    EXPECT_TRUE(ByDownDefs::IsOfGroupType(mst(), co(), d.expense, own));
    EXPECT_EQ(ByDownDefs::AccountByCode(mst(), co(), QStringLiteral("DISR"), byDn)->id, d.income);
    EXPECT_FALSE(ByDownDefs::AccountByCode(mst(), co(), QStringLiteral("CASH"),
                                           byDn));  // a cash account
    EXPECT_EQ(ByDownDefs::AccountByName(mst(), co(), QStringLiteral("bye down expense"), own)->id, d.expense);
    EXPECT_FALSE(ByDownDefs::AccountByName(mst(), co(), QStringLiteral("Discount Received"), own));

    QList<long long> ids;
    for (const ByDownDefs::Named& n : ByDownDefs::AccountsOfGroup(mst(), co(), d.suppliers))
        ids << n.id;
    EXPECT_EQ(ids, (QList<long long>{d.alpha, d.beta}));
    QStringList groups;
    for (const ByDownDefs::Named& n : ByDownDefs::SupplierGroups(mst(), co()))
        groups << n.name;
    // The list comes sorted by name: Creditors For Goods stands second although its group was
    // added by the test data. Indirect Incomes, of type INCO, is left out.
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Capital Account"), QStringLiteral("Creditors For Goods"),
                                   QStringLiteral("Current Assets"), QStringLiteral("Duties & Taxes"),
                                   QStringLiteral("Salesmen")}));
}

TEST_P(ByDownDefsTest, FieldRulesFindOrRefuse)
{
    using ByDownDefs::Field;
    using Outcome = ByDownDefs::FieldCheck::Outcome;
    // The id decides the expected outcome as well: a non-zero id means Found with an empty
    // refusal, and 0 means Refused with the exact text. Each field is tried with an entry that
    // exists but has the wrong type, such as DISR for the own account.
    const struct {
        Field field;
        const char* text;
        long long id;  // 0: refused
        const char* refusal;
    } cases[] = {
        {Field::GroupCode, " cfg ", d.suppliers, ""},
        {Field::GroupCode, "SD", 0, "Account Group Code not found."},
        {Field::GroupName, "creditors for goods", d.suppliers, ""},
        {Field::GroupName, "Sundry Debtors", 0, "Account Group Name not found."},
        {Field::OwnCode, "bde", d.expense, ""},
        {Field::OwnCode, "ZZZ", 0, "Own Bye Down Account Codee not found."},
        {Field::OwnCode, "DISR", 0, "Own Bye Down Account Code not found."},
        {Field::OwnName, "Bye Down Expense", d.expense, ""},
        {Field::OwnName, "Discount Received", 0, "Own Bye Down Account Name not found."},
        {Field::ByDownCode, "DISR", d.income, ""},
        {Field::ByDownCode, "CASH", 0, "Bye Down Account Code not found."},
        {Field::ByDownName, "discount received", d.income, ""},
        {Field::ByDownName, "Cash Account", 0, "Bye Down Account Name not found."},
    };
    for (const auto& c : cases) {
        const ByDownDefs::FieldCheck r = ByDownDefs::CheckField(mst(), co(), c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(r.outcome, c.id ? Outcome::Found : Outcome::Refused) << c.text;
        EXPECT_EQ(r.id, c.id) << c.text;
        EXPECT_EQ(r.refusal, QString::fromLatin1(c.refusal)) << c.text;
    }
    // An empty field is a third outcome, neither found nor refused, so a caller has to handle it
    // apart from a failed look-up.
    EXPECT_EQ(ByDownDefs::CheckField(mst(), co(), Field::OwnCode, QString()).outcome, Outcome::Empty);
}

INSTANTIATE_BOTH_BACKENDS(ByDownDefsTest);

}  // namespace
