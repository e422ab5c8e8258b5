/*
 * Checks that Schema::update brings a database to the shape its definition text asks for while
 * keeping what users stored. The tests share one path: Schema::parse or Schema::definition gives
 * the steps, update applies them to a scratch connection, and queries then read back the result.
 * Several first build an older database, by raw SQL or from a shorter definition, so that the
 * update finds something to add or drop. MissingOnly adds what is absent and runs repairs just
 * when something was; a full update runs fills and repairs each time. The parameterised suites run
 * on both back ends, and GetParam picks the expectation where they differ.
 */
#include "core/Databases.h"
#include "core/Schema.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <tuple>

namespace {

// Fixed dates keep results independent of the day the tests run: a fill of $Today gives 15 June
// 2026, which lies inside the year from 1 April 2026 to 31 March 2027.
Schema::Context companyContext()
{
    Schema::Context ctx;
    ctx.newId = 1;
    ctx.oldId = 1;
    ctx.frDate = QDate(2026, 4, 1);
    ctx.toDate = QDate(2027, 3, 31);
    ctx.today = QDate(2026, 6, 15);
    return ctx;
}

}  // namespace

class SchemaTest : public BackEndTest {};

// Updates without a mode run fills, seeds and repairs again over their own results, so a step that
// is not repeatable shows up as a difference from the first dump.
TEST_P(SchemaTest, EveryDatabaseUpdatedTwiceEqualsCreatedOnce)
{
    const Schema::Context ctx = companyContext();
    for (const QString& kind : Schema::kinds()) {
        SCOPED_TRACE(kind.toStdString());
        // The kind in the name gives each definition a database of its own, so one kind's tables
        // cannot stand in for another's.
        ConnectionPtr cn = env->scratch("K" + kind + ".db");
        Schema::update(*cn, Schema::definition(kind), ctx);
        const QStringList once = dumpDatabase(*cn);
        Schema::update(*cn, Schema::definition(kind), ctx);
        Schema::update(*cn, Schema::definition(kind), ctx);
        EXPECT_EQ(dumpDatabase(*cn), once);
        // Equal dumps would also come from an update that made nothing; this shows that the tables
        // are really there.
        for (const QString& t : Schema::definition(kind).tableNames())
            EXPECT_TRUE(cn->tableExists(t)) << t.toStdString();
    }
}

TEST_P(SchemaTest, MissingColumnIsAddedAndFilledAndSeedsKeepUserChanges)
{
    // The three fills cover a variable, a number and a quoted text. The quotes in the second seed
    // row keep its blanks, which are read back below as two spaces on either side of the name.
    const Schema::Definition def = Schema::parse("test", R"(
table Party key PartyId
  PartyId    long
  PartyName  text(50)
  EDT        date fill $Today
  MOut       int fill 0
  Note       text(10) fill "none"
index Party PartyName (PartyName)
seed Party (PartyId, PartyName, MOut)
  1 | Cash | 0
  2 | "  Spaced  " | 0
sql UPDATE Party SET MOut = 0 WHERE MOut < 0
)");
    ConnectionPtr cn = env->scratch();
    // An older database: the table without its later columns, one user row.
    cn->execRaw("CREATE TABLE Party (PartyId INTEGER PRIMARY KEY, PartyName VARCHAR(50))");
    // This row has the key of the first seed, so the update must choose between the seed's name
    // and the user's.
    cn->exec("INSERT INTO Party (PartyId, PartyName) VALUES (?, ?)", {1, "Cash in hand"});
    // Key 5 is in no seed row, so its values in the new columns can come from the fills alone.
    cn->exec("INSERT INTO Party (PartyId, PartyName) VALUES (?, ?)", {5, "Ramesh"});

    Schema::Context ctx = companyContext();
    Schema::update(*cn, def, ctx);

    EXPECT_TRUE(cn->columnExists("Party", "EDT"));
    EXPECT_EQ(toDate(cn->value("SELECT EDT FROM Party WHERE PartyId = 5")), ctx.today);
    EXPECT_EQ(cn->value("SELECT MOut FROM Party WHERE PartyId = 5").toInt(), 0);
    EXPECT_EQ(cn->value("SELECT Note FROM Party WHERE PartyId = 5").toString(), "none");
    // The reserved row the user renamed keeps its name; the missing one is added.
    EXPECT_EQ(cn->value("SELECT PartyName FROM Party WHERE PartyId = 1").toString(), "Cash in hand");
    EXPECT_EQ(cn->value("SELECT PartyName FROM Party WHERE PartyId = 2").toString(), "  Spaced  ");
    EXPECT_TRUE(cn->indexExists("Party", "PartyName"));

    // Opening only adds what is missing: no whole-table fills or repairs.
    cn->exec("UPDATE Party SET MOut = -3, Note = NULL WHERE PartyId = 5");
    // All columns, the index and both seed rows exist by now, so nothing counts as missing, and -3
    // and NULL are left alone even though the repair and the fill would change them.
    Schema::update(*cn, def, ctx, Schema::Mode::MissingOnly);
    EXPECT_EQ(cn->value("SELECT MOut FROM Party WHERE PartyId = 5").toInt(), -3);
    EXPECT_TRUE(cn->value("SELECT Note FROM Party WHERE PartyId = 5").isNull());
    // The full update changes both: the NULL note is filled with none, and -3 meets MOut < 0 and
    // becomes 0.
    Schema::update(*cn, def, ctx);
    EXPECT_EQ(cn->value("SELECT Note FROM Party WHERE PartyId = 5").toString(), "none");
    EXPECT_EQ(cn->value("SELECT MOut FROM Party WHERE PartyId = 5").toInt(), 0);
    // Keys 1 and 5 were there from the start and 2 came from the seeds; the later updates added no
    // second copy.
    EXPECT_EQ(cn->value("SELECT count(*) FROM Party").toInt(), 3);
}

TEST_P(SchemaTest, AnIndexOnAnExpressionIsMadeOnBothBackEndsAndServesItsQuery)
{
    // The expression stands in parentheses of its own within the column list. The parser refuses a
    // bare call such as upper(AId) as an index column, and the comma inside coalesce must not
    // split the list.
    const Schema::Definition def = Schema::parse("test", R"(
table Bill key BillId
  BillId   long
  DocId    int
  DocPref  text(20)
  DocNo    long
index Bill PrefNo (DocId, (upper(trim(coalesce(DocPref, '')))), DocNo)
)");
    ConnectionPtr cn = env->scratch();
    Schema::update(*cn, def, companyContext());
    // The second update must recognise the expression index as present; otherwise it would try to
    // create the same name again.
    Schema::update(*cn, def, companyContext(), Schema::Mode::MissingOnly);
    EXPECT_TRUE(cn->indexExists("Bill", "PrefNo"));
    int id = 0;
    // The first two prefixes both normalise to CS, with numbers 4 and 9. CT holds the higher 12,
    // which a query for CS must leave out, and the row without a prefix tests the coalesce.
    for (const auto& [pref, no] : {std::pair<QVariant, int>{"cs", 4}, {" CS ", 9}, {"CT", 12}, {QVariant(), 3}})
        cn->exec("INSERT INTO Bill (BillId, DocId, DocPref, DocNo) VALUES (?, ?, ?, ?)", {++id, 93, pref, no});
    // The condition repeats the index's expression in the same form, because a planner uses an
    // expression index only for an expression that matches it.
    const QString highest = "SELECT max(DocNo) FROM Bill WHERE DocId = ? AND upper(trim(coalesce(DocPref, ''))) = ?";
    EXPECT_EQ(cn->value(highest, {93, "CS"}).toInt(), 9);
    EXPECT_EQ(cn->value(highest, {93, ""}).toInt(), 3);
    if (GetParam() == BackEnd::Files) {
        // SQLite's plan puts its readable detail in the fourth column. The index appears there
        // under its stored name, the table's name and its own joined by an underscore.
        QSqlQuery plan = cn->exec("EXPLAIN QUERY PLAN " + highest, {93, "CS"});
        ASSERT_TRUE(plan.next());
        EXPECT_TRUE(plan.value(3).toString().contains("USING INDEX Bill_PrefNo"))
            << plan.value(3).toString().toStdString();
    }
}

// A partial index holds only the rows of its condition, on both back ends,
// and a database made without it gets it from the update.
TEST_P(SchemaTest, APartialIndexHoldsOnlyItsRowsAndServesAQueryOfItsCondition)
{
    const QString table = R"(
table Move key MoveId
  MoveId   long
  BatchId  long
  DocId    int
  DocDate  date
)";
    ConnectionPtr cn = env->scratch();
    // Updating from the table alone makes the older database, so that the index is later added
    // over existing rows.
    Schema::update(*cn, Schema::parse("test", table), companyContext());
    int id = 0;
    // Braced values are evaluated left to right, so the date uses the id just raised: MoveId 1 to
    // 5 fall on 1 to 5 April. Only MoveId 1 (kind 92) and 4 (kind 99) belong in the index.
    for (int kind : {92, 93, 93, 99, 93})
        cn->exec("INSERT INTO Move (MoveId, BatchId, DocId, DocDate) VALUES (?, 7, ?, ?)",
                 {++id, kind, QDate(2026, 4, id)});
    const Schema::Definition def =
        Schema::parse("test", table + "index Move Inward (BatchId, DocDate) unique where DocId IN (92, 99)\n");
    // The table is step 0 and the index step 1. The count is asserted because the next line reads
    // the second step.
    ASSERT_EQ(def.steps.size(), 2);
    const auto* ix = std::get_if<Schema::Index>(&def.steps[1]);
    ASSERT_NE(ix, nullptr);
    EXPECT_EQ(ix->columns, (QStringList{"BatchId", "DocDate"}));
    EXPECT_TRUE(ix->unique);
    EXPECT_EQ(ix->where, "DocId IN (92, 99)");
    Schema::update(*cn, def, companyContext(), Schema::Mode::MissingOnly);
    EXPECT_TRUE(cn->indexExists("Move", "Inward"));
    // Unique over its own rows alone: the sales on one day repeat freely.
    cn->exec("INSERT INTO Move (MoveId, BatchId, DocId, DocDate) VALUES (6, 7, 93, ?)", {QDate(2026, 4, 2)});
    // The new row has batch 7 and 1 April like MoveId 1. Its kind 99 puts it in the index beside
    // that row's 92, and since DocId is not an indexed column the pair is a duplicate.
    EXPECT_THROW(
        cn->exec("INSERT INTO Move (MoveId, BatchId, DocId, DocDate) VALUES (7, 7, 99, ?)", {QDate(2026, 4, 1)}),
        DbError);
    // The query states the index's own condition, without which a partial index cannot serve it.
    // With BatchId fixed, the index also yields the rows in DocDate order.
    const QString latest = "SELECT MoveId FROM Move WHERE BatchId = ? AND DocId IN (92, 99) ORDER BY DocDate DESC";
    // The first row is the latest inward one: MoveId 4 of 4 April comes before MoveId 1 of 1
    // April, and MoveId 5 is left out by its kind 93.
    EXPECT_EQ(cn->value(latest, {7}).toInt(), 4);
    if (GetParam() == BackEnd::Files) {
        QSqlQuery plan = cn->exec("EXPLAIN QUERY PLAN " + latest, {7});
        ASSERT_TRUE(plan.next());
        EXPECT_TRUE(plan.value(3).toString().contains("USING INDEX Move_Inward"))
            << plan.value(3).toString().toStdString();
    } else {
        // With six rows the planner would rather read the whole table, so sequential scans are
        // discouraged for the length of the EXPLAIN. This shows that the index can serve the
        // query, not that it would be chosen at this size.
        cn->execRaw("SET enable_seqscan = off");
        QStringList lines;
        QSqlQuery plan = cn->exec("EXPLAIN " + QString(latest).replace("?", "7"));
        // PostgreSQL returns a plan one line per row, and the index may be named below the first,
        // so the lines are joined before the search.
        while (plan.next())
            lines << plan.value(0).toString();
        cn->execRaw("RESET enable_seqscan");
        // PostgreSQL folds unquoted names to lower case, hence move_inward here and Move_Inward in
        // the file's plan.
        EXPECT_TRUE(lines.join('\n').contains("move_inward")) << lines.join('\n').toStdString();
    }
}

// A kept total by trigger, written once for both back ends: an older
// database gets it made and filled from its rows, every insert, update and
// delete keeps it right, and a later update leaves it as it is.
TEST_P(SchemaTest, ATriggerKeepsItsTotalsFromTheRowsWhoeverWritesThem)
{
    const QString tables = "table Line key LineId\n  LineId long\n  Grp int\n  Qty double\n"
                           "table Tot key Grp\n  Grp int\n  Qty double\n  N long\n";
    // The fill lines rebuild the totals from all rows; add and remove apply one row's difference,
    // and an update of Grp or Qty does both. ON CONFLICT (Grp) relies on Grp being the key of Tot.
    // A line without a group is kept out by the NOT NULL condition.
    const QString trigger =
        "trigger Line Tot update (Grp, Qty)\n"
        "  fill DELETE FROM Tot\n"
        "  fill INSERT INTO Tot (Grp, Qty, N) SELECT Grp, sum(Qty), count(*) FROM Line GROUP BY Grp\n"
        "  add INSERT INTO Tot (Grp, Qty, N) SELECT NEW.Grp, NEW.Qty, 1 WHERE NEW.Grp IS NOT NULL ON CONFLICT (Grp) "
        "DO UPDATE SET Qty = Tot.Qty + excluded.Qty, N = Tot.N + 1\n"
        "  remove UPDATE Tot SET Qty = Qty - OLD.Qty, N = N - 1 WHERE Grp = OLD.Grp\n";
    ConnectionPtr cn = env->scratch();
    Schema::update(*cn, Schema::parse("test", tables), companyContext());
    // Group 1 gets 2.5 + 4.0 = 6.5 over two lines and group 2 gets 7 over one, all written before
    // the trigger exists.
    for (const auto& [id, grp, qty] : {std::tuple{1, 1, 2.5}, {2, 1, 4.0}, {3, 2, 7.0}})
        cn->exec("INSERT INTO Line (LineId, Grp, Qty) VALUES (?, ?, ?)", {id, grp, qty});
    const Schema::Definition def = Schema::parse("test", tables + trigger);
    // The missing trigger is made in this mode too, and its fill runs with it; without the fill,
    // the three earlier lines would never be counted.
    Schema::update(*cn, def, companyContext(), Schema::Mode::MissingOnly);
    const auto totals = [&] {
        QStringList out;
        QSqlQuery q = cn->exec("SELECT Grp, Qty, N FROM Tot ORDER BY Grp");
        while (q.next())
            out << QString("%1|%2|%3").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toInt());
        return out;
    };
    EXPECT_EQ(totals(), (QStringList{"1|6.5|2", "2|7|1"}));
    // Group 3 has no total yet, so this takes the insert branch of add and not its conflict
    // branch.
    cn->exec("INSERT INTO Line (LineId, Grp, Qty) VALUES (4, 3, 1)");
    cn->exec("UPDATE Line SET Grp = 2, Qty = 3 WHERE LineId = 1");
    // Removing the line of 7 brings group 2 from 10 to 3 and its count from 2 to 1.
    cn->exec("DELETE FROM Line WHERE LineId = 3");
    EXPECT_EQ(totals(), (QStringList{"1|4|1", "2|3|1", "3|1|1"}));
    // Present: not made again, so not filled again.
    cn->exec("UPDATE Tot SET N = 9 WHERE Grp = 3");
    // The false count 9 is a marker: even in a full update, a fill run again would recount group 3
    // as 1.
    Schema::update(*cn, def, companyContext());
    EXPECT_EQ(totals(), (QStringList{"1|4|1", "2|3|1", "3|1|9"}));
}

TEST_P(SchemaTest, AnIndexNoLongerWantedIsDroppedOnceAndTheRestStay)
{
    const QString table = "table Bill key BillId\n  BillId long\n  DocId int\n  DocNo long\n";
    ConnectionPtr cn = env->scratch();
    Schema::update(*cn, Schema::parse("test", table + "index Bill Old (DocNo, DocId)\nindex Bill Kind (DocId)\n"),
                   companyContext());
    ASSERT_TRUE(cn->indexExists("Bill", "Old"));
    const Schema::Definition now =
        Schema::parse("test", table + "drop index Bill Old\nindex Bill Kind (DocId)\nindex Bill New (DocId, DocNo)\n");
    // The first pass drops Old and makes New. The second and third meet a drop of an index already
    // gone, which must pass without an error in either mode.
    for (Schema::Mode mode : {Schema::Mode::MissingOnly, Schema::Mode::MissingOnly, Schema::Mode::Full}) {
        Schema::update(*cn, now, companyContext(), mode);
        EXPECT_FALSE(cn->indexExists("Bill", "Old"));
        EXPECT_TRUE(cn->indexExists("Bill", "Kind"));
        EXPECT_TRUE(cn->indexExists("Bill", "New"));
    }
}

// An index for the server alone: made there, with a condition too; the
// file never gets it and is not taken for a database behind its definition
// for want of it (its repairs do not run again at each update).
TEST_P(SchemaTest, AnIndexForTheServerAloneIsMadeThereAndLeavesTheFileUpToDate)
{
    // The repair adds one to DocNo each time it runs, so the column counts the runs. The word
    // server stands after the column list and before any where.
    const Schema::Definition def = Schema::parse(
        "test", "table Bill key BillId\n  BillId long\n  DocId int\n  DocNo long\nindex Bill Ids (DocId, BillId) "
                "server\nindex Bill Sales (DocNo) server where DocId = 93\nsql UPDATE Bill SET DocNo = DocNo + 1\n");
    const auto* ids = std::get_if<Schema::Index>(&def.steps[1]);
    const auto* sales = std::get_if<Schema::Index>(&def.steps[2]);
    ASSERT_TRUE(ids && sales);
    EXPECT_TRUE(ids->on == Schema::On::Server && sales->on == Schema::On::Server);
    EXPECT_EQ(ids->columns, (QStringList{"DocId", "BillId"}));
    EXPECT_EQ(sales->where, "DocId = 93");
    ConnectionPtr cn = env->scratch();
    // The table is still empty here, so the repair changes no row and the 10 inserted next is a
    // clean start for the count.
    Schema::update(*cn, def, companyContext());
    cn->exec("INSERT INTO Bill (BillId, DocId, DocNo) VALUES (1, 93, 10)");
    const bool server = GetParam() != BackEnd::Files;
    for (int i = 0; i < 2; ++i) {
        // If the file were judged to lack the server's indexes, the repair would run in each pass
        // and DocNo would read 11, then 12.
        Schema::update(*cn, def, companyContext(), Schema::Mode::MissingOnly);
        EXPECT_EQ(cn->indexExists("Bill", "Ids"), server);
        EXPECT_EQ(cn->indexExists("Bill", "Sales"), server);
        EXPECT_EQ(cn->value("SELECT DocNo FROM Bill").toInt(), 10);
    }
}

// An index for the file alone, and indexes dropped on one back end alone:
// each back end gets or loses only its own, and an update brings a database
// that still holds the other's index up to date once.
TEST_P(SchemaTest, AnIndexMadeOrDroppedOnOneBackEndAloneLeavesTheOthersAsTheyWere)
{
    // Narrow is dropped from the file and wanted on the server, while Old is dropped on the server
    // alone, so each back end must skip the steps marked for the other.
    const Schema::Definition def = Schema::parse(
        "test", "table Bill key BillId\n  BillId long\n  DocId int\n  DocNo long\nindex Bill Wide (DocId, DocNo, "
                "BillId) file\ndrop index Bill Narrow file\ndrop index Bill Old server\nindex Bill Narrow (DocId) "
                "server\nsql UPDATE Bill SET DocNo = DocNo + 1\n");
    const auto* wide = std::get_if<Schema::Index>(&def.steps[1]);
    const auto* narrowGoes = std::get_if<Schema::DropIndex>(&def.steps[2]);
    const auto* oldGoes = std::get_if<Schema::DropIndex>(&def.steps[3]);
    ASSERT_TRUE(wide && narrowGoes && oldGoes);
    EXPECT_EQ(wide->on, Schema::On::File);
    EXPECT_EQ(narrowGoes->on, Schema::On::File);
    EXPECT_EQ(oldGoes->on, Schema::On::Server);
    EXPECT_EQ(wide->columns, (QStringList{"DocId", "DocNo", "BillId"}));
    ConnectionPtr cn = env->scratch();
    // Both back ends start alike, with Narrow and Old present and Wide absent. The raw names carry
    // the table's prefix, which is how indexExists finds them.
    cn->execRaw("CREATE TABLE Bill (BillId integer primary key, DocId integer, DocNo integer)");
    cn->execRaw("CREATE INDEX Bill_Narrow ON Bill (DocId)");
    cn->execRaw("CREATE INDEX Bill_Old ON Bill (DocNo)");
    cn->exec("INSERT INTO Bill (BillId, DocId, DocNo) VALUES (1, 93, 10)");
    const bool server = GetParam() != BackEnd::Files;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // On the server, dropping Old does not count as something missing, so the repair stays
        // unrun. On the file, the first pass makes Wide and turns 10 into 11, and the second finds
        // nothing to do.
        Schema::update(*cn, def, companyContext(), Schema::Mode::MissingOnly);
        EXPECT_EQ(cn->indexExists("Bill", "Wide"), !server);
        EXPECT_EQ(cn->indexExists("Bill", "Narrow"), server);
        EXPECT_EQ(cn->indexExists("Bill", "Old"), !server);
        // The file lacked its wide index: its repair ran once; the server
        // lacked nothing of its own.
        EXPECT_EQ(cn->value("SELECT DocNo FROM Bill").toInt(), server ? 10 : 11);
    }
}

TEST_P(SchemaTest, DroppedColumnGoesOnlyWhenNoRowHoldsAValue)
{
    // A zero counts as a value, so LineZero keeps its column just as 5.5 does; only the column
    // holding nothing but NULL may go.
    struct Case {
        const char* table;
        QVariant oldRate;
        bool kept;
    } cases[] = {{"LineValue", 5.5, true}, {"LineZero", 0.0, true}, {"LineNull", QVariant(), false}};
    QString text;
    ConnectionPtr cn = env->scratch();
    for (const Case& c : cases) {
        // Each table's text leaves OldRate out of the columns and names it in a drop line; the
        // three are joined so that one update handles them all.
        text += QStringLiteral("table %1 key LineId\n  LineId long\n  Qty double\ndrop %1 OldRate\n").arg(c.table);
        cn->execRaw(QStringLiteral("CREATE TABLE %1 (LineId INTEGER PRIMARY KEY, Qty DOUBLE PRECISION, "
                                   "OldRate DOUBLE PRECISION)")
                        .arg(c.table));
        cn->exec(QStringLiteral("INSERT INTO %1 (LineId, Qty, OldRate) VALUES (?, ?, ?)").arg(c.table),
                 {1, 2.0, c.oldRate});
    }
    Schema::update(*cn, Schema::parse("test", text), companyContext());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(cn->columnExists(c.table, "OldRate"), c.kept);
        if (c.kept) {
            EXPECT_EQ(cn->value(QStringLiteral("SELECT OldRate FROM %1").arg(c.table)).toDouble(),
                      c.oldRate.toDouble());
        }
        // The other column must survive whether OldRate was dropped or kept.
        EXPECT_EQ(cn->value(QStringLiteral("SELECT Qty FROM %1").arg(c.table)).toDouble(), 2.0);
    }
}

TEST_P(SchemaTest, FailureNamesTheDatabaseAndStatementAndKeepsTheAdvice)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "a file removed under an open connection";
    ConnectionPtr cn = env->scratch("Gone.sdb");
    // The connection is already open when its file goes, so the failure comes from the update's
    // first statement, the start of its transaction, and not from opening.
    ASSERT_TRUE(QFile::remove(cn->name()));
    try {
        Schema::update(*cn, Schema::definition("contacts"), companyContext());
        ADD_FAILURE() << "the update of a removed file succeeded";
    } catch (const DbError& e) {
        EXPECT_EQ(e.problem(), FileProblem::Missing);
        ASSERT_FALSE(e.advice().isEmpty());
        EXPECT_TRUE(e.description().startsWith("The structure of the database Gone.sdb could not be brought up to "
                                               "date; nothing in it was changed. Failed: Begin transaction."))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().endsWith(e.advice()));
        // The advice must appear once only: adding the database and statement to the error must
        // not append it a second time.
        EXPECT_EQ(e.description().count(e.advice()), 1);
    }
}

TEST_P(SchemaTest, FirstStartMakesAnInstallationWithOneCompanyAndYear)
{
    env->installCompany();
    EXPECT_EQ(env->st.gcnSys->value("SELECT count(*) FROM NewMst").toInt(), 1);
    EXPECT_EQ(env->st.gintOldId, 1);
    EXPECT_EQ(env->st.gdtFrDate, QDate(2026, 4, 1));
    for (const QString& f :
         {Databases::SysDb, Databases::DatSetDb, Databases::DatWkDb, Databases::CntDb, Databases::StkLogDb,
          Databases::ChangesDb, Databases::masterDb(1), Databases::settingsDb(1), Databases::formatDb(1),
          Databases::usersDb(1), Databases::yearDb(1, 1)})
        EXPECT_TRUE(Databases::exists(env->st, f)) << f.toStdString();
    // A second start finds the company and makes no other.
    env->st.closeAll();
    // Closing first makes this call open the installation afresh, as a new start of the program
    // would.
    Databases::ensureInstallation(env->st);
    EXPECT_EQ(env->st.gcnSys->value("SELECT count(*) FROM NewMst").toInt(), 1);
}

INSTANTIATE_BOTH_BACKENDS(SchemaTest);

TEST(SchemaParse, FaultsNameTheLine)
{
    // Each expected text is only a part of the message, fixing the reason and often the line,
    // counted from 1. In the first case the unknown type is on the third line of the text.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"table A key AId\n  AId long\n  B varchar(3)\n", "line 3: unknown type"},
        {"  X int\n", "line 1: indented line outside"},
        {"table A key AId\n  AId long\nindex A Ix (Missing)\n", "unknown column"},
        {"table A key AId\n  AId long\nindex A Ix (AId, (upper(AId))\n", "line 3: unbalanced parentheses"},
        {"table A key AId\n  AId long\nindex A Ix (AId, upper(AId))\n", "line 3: bad index column"},
        {"table A key AId\n  AId long\nseed A (AId)\n  1 | 2\n", "line 4: seed row has 2 values"},
        {"table A\n  AId long\nseed A (AId)\n", "needs match or ifempty"},
        {"frobnicate\n", "line 1: cannot read"},
        {"trigger A Kept\n  add SELECT 1\n", "line 1: trigger on unknown table A"},
        {"table A key AId\n  AId long\ntrigger A Kept\n  insert SELECT 1\n", "line 4: bad trigger line"},
        {"table A key AId\n  AId long\ntrigger A Kept\n  add rows SELECT 1\n", "needs both add rows and remove rows"},
    };
    for (const Case& c : cases) {
        try {
            // The failure below is reached only if the faulty text is accepted. It does not stop
            // the loop, so the remaining cases are still tried.
            Schema::parse("t", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(SchemaFiles, NamesMapToTheirKinds)
{
    // Letter case does not matter, as KVSYSDB.MDB and kvdatset1.mdb show, and a name that fits no
    // kind gives an empty one.
    struct Case {
        QString file;
        QString kind;
    } cases[] = {{"KVSYSDB.MDB", "system"}, {"kvdatset1.mdb", "datset"}, {"M12.sdb", "masters"},
                 {"T125.sdb", "year"},      {"X3.sdb", "settings"},      {"S3.sdb", "users"},
                 {"F3.sdb", "formats"},     {"CNTDat1.mdb", "contacts"}, {"other.db", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Databases::schemaKind(c.file), c.kind) << c.file.toStdString();
    ServerInfo s;
    // With a default ServerInfo the catalog name is P followed by the file name without its
    // extension: T25.sdb becomes PT25.
    EXPECT_EQ(Databases::catalogName(s, "T25.sdb"), "PT25");
    EXPECT_EQ(Databases::catalogName(s, "KVSYSDB.MDB"), "PKVSYSDB");
}

class TextLengthTest : public CompanyTest {};

TEST_P(TextLengthTest, TheCheckRefusesWhatTheServerRefusesAndPassesWhatItStores)
{
    // Table and column names are matched without regard to case. A result of 0 means there is no
    // text limit to check, for a number as well as for an unknown table or column.
    EXPECT_EQ(Schema::columnSize("masters", "PrdMst", "PrdName"), 200);
    EXPECT_EQ(Schema::columnSize("masters", "prdmst", "prdcode"), 50);
    EXPECT_EQ(Schema::columnSize("year", "SP", "DocPref"), 20);
    EXPECT_EQ(Schema::columnSize("masters", "PrdMst", "PrdMinLevel"), 0);  // a number
    EXPECT_EQ(Schema::columnSize("masters", "PrdMst", "NoSuchColumn"), 0);
    EXPECT_EQ(Schema::columnSize("masters", "NoSuchTable", "PrdName"), 0);

    // Lengths count characters, not QString units: 199 letters and this one are 201 units but 200
    // characters and pass, while 200 letters and this one are refused as 201.
    const QString pill = QString::fromUcs4(U"\U0001F48A");  // one character, two UTF-16 units
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {QString(200, 'A'), QString()},
        {QString(199, 'A') + pill, QString()},
        {QString(201, 'A'), "The product name may have at most 200 characters; it has 201."},
        {QString(200, 'A') + pill, "The product name may have at most 200 characters; it has 201."},
        {QString(601, 'A'), "The product name may have at most 200 characters; it has 601."},
    };
    long long id = 9000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        // The code is well within its 50 characters, so the message must name the second field,
        // the one at fault.
        const QString message = Schema::textTooLong(
            "masters", "PrdMst", {{"PrdCode", "The product code", "P1"}, {"PrdName", "The product name", c.name}});
        EXPECT_EQ(message, c.message);
        bool stored = true;
        try {
            // The insert goes straight to the database without the check, so the result is the
            // back end's own judgement. The id rises even when an insert fails, so no two cases
            // share a key.
            mst().execute("INSERT INTO PrdMst (PrdId, NewId, PrdName) VALUES (?, ?, ?)",
                          {++id, st().gintNewId, c.name});
        } catch (const DbError&) {
            stored = false;
        }
        // What passes is stored on both back ends; what is refused, the server refuses too.
        if (message.isEmpty())
            EXPECT_TRUE(stored);
        else if (GetParam() == BackEnd::Server) {
            // Asked of the server alone, because SQLite does not enforce the length of a VARCHAR
            // and may store what the check refuses.
            EXPECT_FALSE(stored);
        }
    }
    try {
        // Sixteen characters against a limit of 15 must throw, with the caller's step carried in
        // the error and the same wording as textTooLong.
        Schema::requireTextLengths("masters", "ActMst", {{"ActUsrCode1", "The party code", QString(16, 'C')}},
                                   "Save party");
        ADD_FAILURE() << "no refusal";
    } catch (const DbError& e) {
        EXPECT_EQ(e.step(), "Save party");
        EXPECT_EQ(e.description(), "The party code may have at most 15 characters; it has 16.");
    }
    EXPECT_NO_THROW(Schema::requireTextLengths("masters", "ActMst", {{"ActUsrCode1", "The party code", "C15"}}, "x"));
}

INSTANTIATE_BOTH_BACKENDS(TextLengthTest);
