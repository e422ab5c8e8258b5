/*
 * Tests the "masters" schema definition against three starting points: a newly installed company,
 * a company whose reserved rows were edited or deleted, and a scratch database with older,
 * narrower tables. The first test compares the stored rows with the two expected tables below. The
 * other two change the data first, run the schema update through the fixture and then check what
 * was kept, restored or filled in. The array sizes also serve as expected row counts, so those
 * tables must match the full set of reserved groups and accounts. The tests are parameterised and
 * instantiated for both back ends.
 */
#include "core/Schema.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

class MastersSchemaTest : public BackEndTest {
protected:
    // Takes just the company ids from the application state. The context's date stays at its
    // default, so a test that checks date fills has to build its own context.
    static Schema::Context contextOf(const AppState& st)
    {
        Schema::Context ctx;
        ctx.newId = st.gintNewId;
        ctx.oldId = st.gintOldId;
        return ctx;
    }
    // Applies the definition found under "masters" to the given connection. Tests call it on a
    // full company and on a partly built database alike, so it must cope with tables that already
    // exist and with those that don't.
    static void update(Connection& cn, const Schema::Context& ctx)
    {
        Schema::update(cn, Schema::definition(QStringLiteral("masters")), ctx);
    }
};

namespace {

// Expected content of one reserved ActGrpMst row; id is matched against ActGrpId.
struct GroupRow {
    int id;
    const char* name;
    const char* type;
    const char* code;
};

// Expected content of one reserved ActMst row. A group of 0 means the account belongs to no group,
// as with account 25.
struct AccountRow {
    int id;
    const char* name;
    int group;
    const char* code;
};

// The ids have gaps, so rows are looked up by id and not by position. The update test also expects
// the whole group table to hold exactly this many rows, so a group added to the definition needs a
// row here too.
const GroupRow kGroups[] = {
    {1, "Capital Account", "LIAB", "CAP"}, {2, "Cash-in-Hand", "CASH", "CASH"},
    {4, "Sundry Debtors", "PRTY", "SD"},   {5, "Sundry Creditors", "PRTY", "SC"},
    {6, "Sales Accounts", "SALE", "SALE"}, {7, "Purchase Accounts", "PURC", "PUR"},
    {8, "Direct Expenses", "EXPN", "DE"},  {19, "Current Assets", "ASST", "CA"},
    {23, "Salesmen", "EMPY", "SM01"},      {24, "Duties & Taxes", "LIAB", "DT"},
};

// The ids stay at or below 30 because the count checks select ActId <= 30 and compare the result
// with this array's size. A reserved account with a higher id would need those queries changed as
// well.
const AccountRow kAccounts[] = {
    {1, "Cash Account", 2, "CASH"},
    {2, "Sales Account", 6, "SALES"},
    {3, "Purchase Account", 7, "PUR"},
    {13, "Opening Balance Difference", 19, "OPBDIF"},
    {14, "Closing Stock Value", 19, "CLSTK"},
    {24, "Interest on Excise", 8, "INT"},
    {25, "Profit & Loss Account", 0, "PNL"},
    {26, "Rounding", 8, "RND"},
    {27, "VAT", 24, "VAT"},
    {28, "Excise", 24, "EX"},
    {29, "TDS", 8, "TDS"},
    {30, "Patti Account", 7, "PATTI"},
};

}  // namespace

TEST_P(MastersSchemaTest, NewCompanyHasTheReservedGroupsAccountsAndFixedRows)
{
    env->installCompany();
    Connection& cn = *env->st.gcnMst;
    const int newId = env->st.gintNewId;
    const int oldId = env->st.gintOldId;

    for (const GroupRow& g : kGroups) {
        // Adds the row's id to a failure message, since the assertions in the loop are the same
        // for all rows.
        SCOPED_TRACE(g.id);
        QSqlQuery q = cn.exec("SELECT ActGrpName, ActGrpType, ActGrpCode, NewId, OldId, MOut FROM ActGrpMst "
                              "WHERE ActGrpId = ?",
                              {g.id});
        // Stops here when the row is missing; reading values from a query that has no current row
        // would only add misleading failures.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), g.name);
        EXPECT_EQ(q.value(1).toString(), g.type);
        EXPECT_EQ(q.value(2).toString(), g.code);
        EXPECT_EQ(q.value(3).toInt(), newId);
        EXPECT_EQ(q.value(4).toInt(), oldId);
        // Only the presence of a value is checked here, not which one it is.
        EXPECT_FALSE(q.value(5).isNull());
    }
    for (const AccountRow& a : kAccounts) {
        SCOPED_TRACE(a.id);
        QSqlQuery q =
            cn.exec("SELECT ActName, ActGrpId, ActUsrCode1, NewId, OldId, EDT FROM ActMst WHERE ActId = ?", {a.id});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), a.name);
        EXPECT_EQ(q.value(1).toInt(), a.group);
        EXPECT_EQ(q.value(2).toString(), a.code);
        EXPECT_EQ(q.value(3).toInt(), newId);
        EXPECT_EQ(q.value(4).toInt(), oldId);
        // The installed rows carry the current day as EDT, because installation was given no fixed
        // date by this test.
        EXPECT_EQ(toDate(q.value(5)), QDate::currentDate());
    }
    // Every reserved account with a group points at one that exists.
    EXPECT_EQ(cn.value("SELECT count(*) FROM ActMst a WHERE a.ActGrpId <> 0 AND NOT EXISTS "
                       "(SELECT 1 FROM ActGrpMst g WHERE g.ActGrpId = a.ActGrpId)")
                  .toInt(),
              0);
    // The cash party list finds the cash account by name and group type.
    EXPECT_EQ(cn.value("SELECT a.ActId FROM ActMst a, ActGrpMst g WHERE a.ActGrpId = g.ActGrpId AND "
                       "g.ActGrpType = 'CASH' AND upper(trim(a.ActName)) = 'CASH ACCOUNT'")
                  .toInt(),
              1);
    // Empty texts are stored as empty, not Null.
    EXPECT_EQ(cn.value("SELECT count(*) FROM ActGrpMst WHERE ActGrpId IN (23, 24) AND ActGrpExt = ''").toInt(), 2);
    // Account 25 is a useful sample because it also has no group, so its texts must be empty
    // strings even where nothing else classifies it. A Null would fail the = '' comparison and
    // lower the count.
    EXPECT_EQ(cn.value("SELECT count(*) FROM ActMst WHERE ActId = 25 AND ActType = '' AND GSTStateCode = ''").toInt(),
              1);

    EXPECT_EQ(cn.value("SELECT PrdUpd1 FROM PrdUpd WHERE PrdUpdId = 1").toInt(), 0);
    EXPECT_EQ(cn.value("SELECT GdnName FROM GdnMst WHERE GdnId = 1").toString(), "Main Godown");
    EXPECT_EQ(cn.value("SELECT LocId FROM CostMst WHERE CostId = 1").toInt(), 1);
    EXPECT_EQ(cn.value("SELECT UnitSName FROM UnitMst WHERE UnitId = 1").toString(), "Nos");
    // Sorting downwards fixes the order for the list comparison and puts -1 last. Comparing whole
    // lists also catches an extra or a repeated note.
    QSqlQuery notes = cn.exec("SELECT Note FROM NoteMst ORDER BY Note DESC");
    QList<int> got;
    while (notes.next())
        got << notes.value(0).toInt();
    EXPECT_EQ(got, (QList<int>{500, 200, 100, 50, 20, 10, -1}));
}

// Mixes edits, deletions and an ordinary account, then updates. Edited reserved rows must survive,
// deleted ones must return with their standard values, and rows outside the reserved set must
// stay.
TEST_P(MastersSchemaTest, UpdateKeepsChangedReservedRowsAndPutsBackMissingOnes)
{
    env->installCompany();
    Connection& cn = *env->st.gcnMst;
    cn.exec("UPDATE ActMst SET ActName = ? WHERE ActId = 26", {QStringLiteral("ROUND OFF")});
    cn.exec("UPDATE ActGrpMst SET ActGrpName = ?, ActGrpType = ? WHERE ActGrpId = 23",
            {QStringLiteral("Sales Staff"), QStringLiteral("LIAB")});
    cn.exec("DELETE FROM ActMst WHERE ActId IN (1, 27)");
    cn.exec("DELETE FROM ActGrpMst WHERE ActGrpId = 24");
    cn.exec("DELETE FROM NoteMst WHERE Note = 500");
    // Id 31 lies just above the reserved range, so it does not disturb the count of accounts up to
    // 30. Its company id of 99 is deliberately foreign, to show that the update replaces it.
    TestAccount(cn).id(31).newId(99).name(QStringLiteral("RAMESH MEDICALS")).grpId(4).insert();

    update(cn, contextOf(env->st));
    // The second run must change nothing: a repeated insert would break the counts below, and a
    // repeated reset would lose the edited names.
    update(cn, contextOf(env->st));

    EXPECT_EQ(cn.value("SELECT ActName FROM ActMst WHERE ActId = 26").toString(), "ROUND OFF");
    EXPECT_EQ(cn.value("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = 23").toString(), "Sales Staff");
    EXPECT_EQ(cn.value("SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = 23").toString(), "LIAB");
    EXPECT_EQ(cn.value("SELECT ActName FROM ActMst WHERE ActId = 1").toString(), "Cash Account");
    // Account 27 and its group 24 were both deleted, so both must come back for this link to be
    // valid again.
    EXPECT_EQ(cn.value("SELECT ActGrpId FROM ActMst WHERE ActId = 27").toInt(), 24);
    EXPECT_EQ(cn.value("SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = 24").toString(), "LIAB");
    // Ten reserved accounts were left after the deletion, and the two restored ones bring the
    // count back to twelve.
    EXPECT_EQ(cn.value("SELECT count(*) FROM ActMst WHERE ActId <= 30").toInt(),
              static_cast<int>(std::size(kAccounts)));
    EXPECT_EQ(cn.value("SELECT count(*) FROM ActGrpMst").toInt(), static_cast<int>(std::size(kGroups)));
    EXPECT_EQ(cn.value("SELECT count(*) FROM PrdUpd").toInt(), 1);
    // The note list is only filled when empty: a note the shop dropped stays dropped.
    EXPECT_EQ(cn.value("SELECT count(*) FROM NoteMst").toInt(), 6);
    // The masters belong to the open company.
    EXPECT_EQ(cn.value("SELECT NewId FROM ActMst WHERE ActId = 31").toInt(), env->st.gintNewId);
}

// Starts from tables with only a few columns and checks that the update adds the rest, fills
// existing rows and supplies the missing reserved rows.
TEST_P(MastersSchemaTest, OlderTablesGainLaterColumnsWithTheirFills)
{
    ConnectionPtr db = env->scratch(QStringLiteral("M7.sdb"));
    Connection& cn = *db;
    // Only four of the master tables are created here. Others used below, such as LocMst, must be
    // created by the update itself.
    cn.execRaw("CREATE TABLE ActMst (ActId INTEGER PRIMARY KEY, NewId INTEGER, ActName VARCHAR(200), "
               "ActGrpId INTEGER)");
    cn.execRaw("CREATE TABLE ActDet (ActId INTEGER PRIMARY KEY, MName VARCHAR(30))");
    cn.execRaw("CREATE TABLE UnitMst (UnitId INTEGER PRIMARY KEY, UnitName VARCHAR(50), UnitSName VARCHAR(50))");
    cn.execRaw("CREATE TABLE CostMst (CostId INTEGER PRIMARY KEY, NewId INTEGER, LocId INTEGER, CostName VARCHAR(50))");
    TestAccount(cn).id(26).newId(3).name(QStringLiteral("ROUND OFF")).grpId(8).insert();
    TestAccount(cn).id(40).newId(3).name(QStringLiteral("RAMESH MEDICALS")).grpId(4).insert();
    cn.exec("INSERT INTO ActDet VALUES (40, 'RAMESH')");
    cn.exec("INSERT INTO UnitMst VALUES (2, 'Strip', 'Strip')");
    // The pair shows when LocId is replaced: the 0 in this row becomes 1, while the 5 in the next
    // row is a real choice and is kept.
    cn.exec("INSERT INTO CostMst VALUES (1, 3, 0, 'Main')");
    cn.exec("INSERT INTO CostMst VALUES (2, 3, 5, 'Branch')");

    Schema::Context ctx;
    ctx.newId = 7;
    ctx.oldId = 2;
    // A fixed date makes it visible that date fills come from the context and not from the clock.
    ctx.today = QDate(2026, 5, 1);
    update(cn, ctx);

    // The column order matters to the checks: positions 0 to 3 are filled with zero, 4 and 5 with
    // the context date, and 6 is the company id, rewritten from 3 to 7.
    QSqlQuery a = cn.exec("SELECT MOut, WID, CWId, LBTParty, EDT, MDT, NewId FROM ActMst WHERE ActId = 40");
    ASSERT_TRUE(a.next());
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(a.value(i).isNull()) << i;
        EXPECT_EQ(a.value(i).toInt(), 0) << i;
    }
    EXPECT_EQ(toDate(a.value(4)), ctx.today);
    EXPECT_EQ(toDate(a.value(5)), ctx.today);
    EXPECT_EQ(a.value(6).toInt(), 7);
    EXPECT_EQ(
        cn.value("SELECT count(*) FROM ActMst WHERE ActId = 40 AND GSTStateCode = '' AND GSTStateName = ''").toInt(),
        1);
    // The fill for this text column is a single space, not an empty string.
    EXPECT_EQ(cn.value("SELECT DLNo FROM ActDet WHERE ActId = 40").toString(), " ");
    EXPECT_EQ(cn.value("SELECT MOut FROM ActDet WHERE ActId = 40").toInt(), 0);
    // Fills are set per table: CWId becomes 0 in ActMst but stays Null in ActDet.
    EXPECT_TRUE(cn.value("SELECT CWId FROM ActDet WHERE ActId = 40").isNull());
    EXPECT_EQ(cn.value("SELECT GSTUQC FROM UnitMst WHERE UnitId = 2").toString(), "0");
    EXPECT_EQ(cn.value("SELECT LocId FROM CostMst WHERE CostId = 1").toInt(), 1);
    EXPECT_EQ(cn.value("SELECT LocId FROM CostMst WHERE CostId = 2").toInt(), 5);
    EXPECT_EQ(cn.value("SELECT CostName FROM CostMst WHERE CostId = 1").toString(), "Main");
    // The existing account 26 keeps its name; the other reserved accounts arrive.
    EXPECT_EQ(cn.value("SELECT ActName FROM ActMst WHERE ActId = 26").toString(), "ROUND OFF");
    // Account 26 was already there, so eleven accounts are added to make twelve; account 40 is
    // outside the range.
    EXPECT_EQ(cn.value("SELECT count(*) FROM ActMst WHERE ActId <= 30").toInt(),
              static_cast<int>(std::size(kAccounts)));
    EXPECT_TRUE(cn.indexExists("ActMst", "GSTStateCode"));
    EXPECT_TRUE(cn.indexExists("LocMst", "LocPk"));

    // With no company open the company ids stay as they are.
    cn.exec("UPDATE ActMst SET NewId = 3 WHERE ActId = 40");
    // A newId of 0 stands for no open company. Account 40 was just set back to 3, so a 0 or 7
    // afterwards would show that the ids had been overwritten.
    ctx.newId = 0;
    update(cn, ctx);
    EXPECT_EQ(cn.value("SELECT NewId FROM ActMst WHERE ActId = 40").toInt(), 3);
}

INSTANTIATE_BOTH_BACKENDS(MastersSchemaTest);
