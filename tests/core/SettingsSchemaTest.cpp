/*
 * Checks the two form-definition tables of the settings database, FormDef1 for the entry forms and
 * FormDef2 for their controls, on both database backends. The first test reads what installing a
 * company leaves there, the second runs Schema::update in its default mode over rows a user has
 * changed, and the third feeds it a hand-built table of an older shape, first with
 * Mode::MissingOnly and then in full. Throughout, the update has to add what is absent and leave
 * the user's values alone. The ids and dates it works with travel in a Schema::Context.
 */
#include "core/Databases.h"
#include "core/Schema.h"
#include "support/TestSupport.h"

namespace {

struct FactoryRow {
    int id;
    int form;
    const char* type;
    const char* name;
    const char* name2;
    const char* label;
    const char* caption;
};

// The column name is pasted into the SQL because a placeholder can bind only a value, so callers
// pass literal column names. A NULL comes back as an empty string here, so this helper cannot tell
// the two apart.
QString text(Connection& cn, const QString& column, int formDef2Id)
{
    return cn.value("SELECT " + column + " FROM FormDef2 WHERE FormDef2Id = ?", {formDef2Id}).toString();
}

Schema::Context contextOf(const AppState& st)
{
    Schema::Context ctx;
    ctx.newId = st.gintNewId;
    ctx.oldId = st.gintOldId;
    ctx.frDate = st.gdtFrDate;
    ctx.toDate = st.gdtToDate;
    return ctx;
}

}  // namespace

class SettingsSchemaTest : public BackEndTest {};

TEST_P(SettingsSchemaTest, NewCompanyHasTheFactoryEntryFormRows)
{
    env->installCompany();
    Connection& set = *env->st.gcnSet;

    struct Form {
        int id;
        const char* name;
        int docId;
        int controls;
    } forms[] = {{4, "FrmSalesPhrmI", 93, 50}, {5, "FrmPurPhrmI", 92, 35}, {6, "FrmOpStkPhrm", 99, 4}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        QSqlQuery q = set.exec("SELECT NewId, FormName, DocId, FormDef1Ext FROM FormDef1 WHERE FormDef1Id = ?", {f.id});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), env->st.gintNewId);
        EXPECT_EQ(q.value(1).toString(), f.name);
        EXPECT_EQ(q.value(2).toInt(), f.docId);
        // Blank texts are stored as one space, so an empty string would fail here and in the rows
        // below.
        EXPECT_EQ(q.value(3).toString(), " ");
        EXPECT_EQ(set.value("SELECT count(*) FROM FormDef2 WHERE FormDef1Id = ?", {f.id}).toInt(), f.controls);
    }

    const FactoryRow rows[] = {
        {193, 4, "TB", "TxtDueDays", " ", "LblDueDay", "Due Days"},
        {238, 4, "CH", "ChkUpStk", " ", " ", "Don't Update Stock"},
        {165, 5, "TB", "TxtDiscVal", "TxtDiscRate", "LblDisc", "Discount"},
        {172, 5, "FG", "FG", "1", " ", "Prod.Code"},
        {253, 6, "FG", "FG", "11", " ", "Value"},
    };
    for (const FactoryRow& r : rows) {
        SCOPED_TRACE(r.id);
        QSqlQuery q = set.exec("SELECT FormDef1Id, CtrlType, CtrlName, CtrlName2, CtrlLblname, CtrlCaption, Required, "
                               "CtrlDefault, CtrlCompulsory FROM FormDef2 WHERE FormDef2Id = ?",
                               {r.id});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), r.form);
        EXPECT_EQ(q.value(1).toString(), r.type);
        EXPECT_EQ(q.value(2).toString(), r.name);
        EXPECT_EQ(q.value(3).toString(), r.name2);
        EXPECT_EQ(q.value(4).toString(), r.label);
        EXPECT_EQ(q.value(5).toString(), r.caption);
        // The last three columns are the same for all five sample rows, so they are written here
        // and not in FactoryRow.
        EXPECT_EQ(q.value(6).toInt(), 1);
        EXPECT_EQ(q.value(7).toString(), " ");
        EXPECT_EQ(q.value(8).toString(), "0");
    }
    // Gaps in the factory ids stay free.
    for (int id : {173, 212, 254})
        EXPECT_FALSE(set.exists("SELECT 1 FROM FormDef2 WHERE FormDef2Id = ?", {id})) << id;
}

TEST_P(SettingsSchemaTest, UpdateKeepsTheUsersChoicesAndRestoresMissingFactoryRows)
{
    env->installCompany();
    Connection& set = *env->st.gcnSet;
    // Three kinds of change are set up: a flag switched off, a caption reworded and a row deleted.
    // The first two must survive the update, the third must be undone.
    set.exec("UPDATE FormDef2 SET Required = 0 WHERE FormDef2Id = 211");
    set.exec("UPDATE FormDef2 SET CtrlCaption = ? WHERE FormDef2Id = 172", {"Code"});
    set.exec("DELETE FROM FormDef2 WHERE FormDef2Id = 250");

    const Schema::Context ctx = contextOf(env->st);
    Schema::update(set, Schema::definition("settings"), ctx);
    // The second run must change nothing. If it inserted factory rows again, the counts of 89 and
    // 3 below would be exceeded.
    Schema::update(set, Schema::definition("settings"), ctx);

    EXPECT_EQ(set.value("SELECT Required FROM FormDef2 WHERE FormDef2Id = 211").toInt(), 0);
    EXPECT_EQ(text(set, "CtrlCaption", 172), "Code");
    EXPECT_EQ(text(set, "CtrlCaption", 250), "Prod.Code");
    EXPECT_EQ(set.value("SELECT Required FROM FormDef2 WHERE FormDef2Id = 250").toInt(), 1);
    // 50 + 35 + 4 controls of the three forms, with row 250 back in place.
    EXPECT_EQ(set.value("SELECT count(*) FROM FormDef2").toInt(), 89);
    EXPECT_EQ(set.value("SELECT count(*) FROM FormDef1").toInt(), 3);
}

TEST_P(SettingsSchemaTest, OlderFormDef2GetsValidationAndCompulsoryColumns)
{
    // A settings file of an older structure: no CtrlValidation, no CtrlCompulsory,
    // and the grid-column names in their older spelling.
    ConnectionPtr cn = env->scratch("X7.sdb");
    cn->execRaw("CREATE TABLE FormDef2 (FormDef2Id integer PRIMARY KEY, FormDef1Id integer, CtrlType varchar(20), "
                "CtrlName varchar(20), Ctrlname2 varchar(20), CtrlLblName varchar(20), Required integer, "
                "FontName varchar(50), CtrlCaption varchar(20), CtrlAlign integer, CtrlTop integer, "
                "CtrlLeft integer, CtrlWidth integer, CtrlTabStop integer, CtrlDefault varchar(50))");
    // Row 193 carries a factory id but the user's own values: Required 0 and the caption "Days",
    // where the factory has "Due Days".
    cn->exec("INSERT INTO FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, Ctrlname2, CtrlLblName, Required, "
             "CtrlCaption) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {193, 4, "TB", "TxtDueDays", " ", "LblDueDay", 0, "Days"});
    cn->exec("INSERT INTO FormDef2 (FormDef2Id, FormDef1Id, CtrlType, CtrlName, Ctrlname2, Required, CtrlCaption) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {300, 4, "FG", "FG", "40", 1, "Extra"});

    Schema::Context ctx;
    // The two ids differ, so the NewId of 7 read from FormDef1 further down can only have come
    // from newId.
    ctx.newId = 7;
    ctx.oldId = 9;
    // Opening the company adds only what is missing.
    Schema::update(*cn, Schema::definition("settings"), ctx, Schema::Mode::MissingOnly);

    ASSERT_TRUE(cn->columnExists("FormDef2", "CtrlValidation"));
    ASSERT_TRUE(cn->columnExists("FormDef2", "CtrlCompulsory"));
    for (int id : {193, 300}) {
        SCOPED_TRACE(id);
        const QVariant v = cn->value("SELECT CtrlValidation FROM FormDef2 WHERE FormDef2Id = ?", {id});
        // Both checks are needed: a NULL also turns into an empty string, so the comparison alone
        // would let it through.
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.toString(), "");
        EXPECT_EQ(text(*cn, "CtrlCompulsory", id), "0");
    }
    EXPECT_EQ(text(*cn, "CtrlCaption", 193), "Days");
    EXPECT_EQ(cn->value("SELECT Required FROM FormDef2 WHERE FormDef2Id = 193").toInt(), 0);
    // Row 194 was not inserted above, so its caption shows that absent factory rows are added to a
    // table that already holds others.
    EXPECT_EQ(text(*cn, "CtrlCaption", 194), "DueDate");
    EXPECT_EQ(cn->value("SELECT NewId FROM FormDef1 WHERE FormDef1Id = 5").toInt(), 7);

    // The full update gives an empty compulsory flag the default and keeps a set one.
    cn->exec("UPDATE FormDef2 SET CtrlCompulsory = ? WHERE FormDef2Id = 300", {""});
    cn->exec("UPDATE FormDef2 SET CtrlCompulsory = ? WHERE FormDef2Id = 193", {"1"});
    Schema::update(*cn, Schema::definition("settings"), ctx);
    EXPECT_EQ(text(*cn, "CtrlCompulsory", 300), "0");
    EXPECT_EQ(text(*cn, "CtrlCompulsory", 193), "1");
}

INSTANTIATE_BOTH_BACKENDS(SettingsSchemaTest);
