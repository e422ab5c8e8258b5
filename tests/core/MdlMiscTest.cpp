/*
 * Tests two helpers that read their settings from a database: rounding a net amount by a company's
 * setting or by a code from the caller, and testing whether an account belongs to given group
 * types. Each fixture or test builds small scratch tables holding just the columns needed. The
 * recorded message boxes are checked along with the results, since bad settings and failed queries
 * must be reported while an unknown company or account passes silently.
 */
#include "core/MdlMisc.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

class RoundNetAmtTest : public BackEndTest {
protected:
    // Stays open for the whole test, so companies can be added one by one between calls.
    ConnectionPtr sys;
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sys = env->scratch(QStringLiteral("RoundSys.sdb"));
        sys->execRaw("CREATE TABLE NewMst (NewId INTEGER PRIMARY KEY, NewRes1 VARCHAR(50))");
    }
    // A company whose NewRes1 is res1 (Null for a null QString).
    int company(const QString& res1)
    {
        const int id = ++m_last;
        // A null QString is bound as a typed Null, so a missing setting can be told apart from an
        // empty text.
        sys->exec("insert into NewMst (NewId, NewRes1) values (?, ?)",
                  {id, res1.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(res1)});
        return id;
    }

private:
    int m_last = 0;
};

// Passing -1 as the last argument makes the function use the company's own NewRes1.
TEST_P(RoundNetAmtTest, CompanyStepAndStyle)
{
    struct Case {
        const char* res1;
        double amount;
        double expected;
    };
    // The fourth character picks the step and the fifth the style. With "00011" the step is 0.05
    // upwards, so 10.01 gives 10.05; with "00012" it is to the nearest, so 10.02 gives 10.00 and
    // the midpoint 10.025 gives 10.05. Negative amounts round away from zero under "00011". The
    // sum 0.1 + 0.2 is slightly above 0.30 in binary and must not climb to 0.35.
    const Case cases[] = {
        {"00011", 10.01, 10.05}, {"00011", 10.05, 10.05},   {"00011", 10.06, 10.10},    {"00011", 10.96, 11.00},
        {"00010", 10.01, 10.05}, {"00012", 10.02, 10.00},   {"00012", 10.03, 10.05},    {"00012", 10.025, 10.05},
        {"00021", 10.01, 10.10}, {"00021", 10.10, 10.10},   {"00032", 10.09, 10.00},    {"00032", 10.10, 10.20},
        {"00042", 10.12, 10.00}, {"00042", 10.13, 10.25},   {"00042", 10.88, 11.00},    {"00052", 10.24, 10.00},
        {"00052", 10.25, 10.50}, {"00052", 10.75, 11.00},   {"00061", 10.01, 11.00},    {"00061", 10.00, 10.00},
        {"00062", 10.49, 10.00}, {"00062", 10.50, 11.00},   {"00013", 10.99, 10.00},    {"0000", 10.037, 10.037},
        {"000A1", 10.37, 10.37}, {"00011", -10.01, -10.05}, {"00011", 0.1 + 0.2, 0.30}, {"00051", 99.999, 100.00},
    };
    for (const Case& c : cases) {
        const int id = company(QString::fromLatin1(c.res1));
        EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, id, c.amount, -1), c.expected) << c.res1 << " amount " << c.amount;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RoundNetAmtTest, CodeOfTheCallerUsesFullRounding)
{
    const int id = company("00062");  // the company's own setting is not read
    // Code 2 means a step of 0.10 and rounds up: 10.01 gives 10.10, where rounding to the nearest
    // would give 10.00. Code 0 leaves the amount alone.
    EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, id, 10.01, 2), 10.10);
    EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, id, 10.31, 5), 10.50);
    EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, id, 10.311, 0), 10.311);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(RoundNetAmtTest, MissingOrWrongSettingKeepsTheAmountAndSaysWhy)
{
    const QString inDatabase = "Rounding value is not given in database";
    const QString properly = "Rounding value is not given properly";
    // The first three have no usable fourth character: too short, blank or Null. The last two have
    // a digit there, but one beyond the steps that exist, hence the other message.
    const std::pair<QString, QString> cases[] = {
        {"000", inDatabase}, {"000 1", inDatabase}, {QString(), inDatabase}, {"00071", properly}, {"00091", properly},
    };
    for (const auto& [res1, message] : cases) {
        rec.clear();
        const int id = company(res1);
        EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, id, 10.37, -1), 10.37) << res1.toStdString();
        ASSERT_EQ(rec.boxes.size(), 1u) << res1.toStdString();
        EXPECT_EQ(rec.boxes[0].text, message);
        EXPECT_EQ(rec.boxes[0].title, "");
    }
    rec.clear();
    // A bad code from the caller gets the same message as a bad digit in the company's setting.
    EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, 0, 10.37, 8), 10.37);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, properly);

    rec.clear();  // no company row: unchanged, no message
    EXPECT_DOUBLE_EQ(MdlMisc::RoundNetAmt(*sys, 999, 10.37, -1), 10.37);
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(RoundNetAmtTest);

// Needs no shared setup, as its only test creates its own tables.
class AccountGroupTypeTest : public BackEndTest {};

TEST_P(AccountGroupTypeTest, GroupTypeOfTheAccount)
{
    ConnectionPtr mst = env->scratch(QStringLiteral("GrpMst.sdb"));
    mst->execRaw("CREATE TABLE ActGrpMst (ActGrpId INTEGER PRIMARY KEY, ActGrpType VARCHAR(4))");
    mst->execRaw("CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY, ActGrpId INTEGER)");
    mst->exec("insert into ActGrpMst values (?, ?)", {3, "CASH"});
    mst->exec("insert into ActGrpMst values (?, ?)", {7, "PRTY"});
    TestAccount(*mst).id(101).grpId(3).insert();
    TestAccount(*mst).id(102).grpId(7).insert();

    // Account 101 is in a CASH group and 102 in a PRTY group, so the constant must cover the first
    // type and not the second. The types can be passed as quoted text or as a list.
    EXPECT_TRUE(MdlMisc::IsAccountOfGroupType(*mst, 101, MdlMisc::kNoBillWiseGroupTypes));
    EXPECT_TRUE(MdlMisc::IsAccountOfGroupType(*mst, 101, "'CASH'"));
    EXPECT_FALSE(MdlMisc::IsAccountOfGroupType(*mst, 102, MdlMisc::kNoBillWiseGroupTypes));
    EXPECT_TRUE(MdlMisc::IsAccountOfGroupType(*mst, 102, QStringList{"PRTY", "LIAB"}));
    EXPECT_FALSE(MdlMisc::IsAccountOfGroupType(*mst, 555, "'CASH'"));
    // The quotes in this text don't balance. It must count as no match, and the check of the boxes
    // below shows that it raises no error either.
    EXPECT_FALSE(MdlMisc::IsAccountOfGroupType(*mst, 101, "'CASH'') or (1=1"));
    EXPECT_TRUE(rec.boxes.empty());

    ConnectionPtr empty = env->scratch(QStringLiteral("NoTables.sdb"));
    // Without the tables the query itself fails, which gives false as well but, unlike an unknown
    // account, also shows a message.
    EXPECT_FALSE(MdlMisc::IsAccountOfGroupType(*empty, 101, "'CASH'"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Korvane information message");
}

INSTANTIATE_BOTH_BACKENDS(AccountGroupTypeTest);
