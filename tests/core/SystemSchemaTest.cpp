// Fixed rows of the shared databases: document kinds, GST states, print
// formats, company-wide settings, the working-file list and the server row.
#include "core/Databases.h"
#include "core/FurModTemp.h"
#include "support/TestSupport.h"

#include <set>

// Only the last test here writes; the others read the rows as they find them.
class SystemSchemaTest : public CompanyTest {
protected:
    // The kinds of one direction, as the start-up builds its lists.
    std::set<int> kindsOf(const QString& direction)
    {
        std::set<int> out;
        // The column is trimmed and upper-cased but the argument is not, so a stored " in "
        // matches "IN", while passing "in" would match nothing and return an empty set. An empty
        // set makes the checks that a kind is absent pass without proving anything.
        QSqlQuery q = env->st.gcnDatSet->exec(
            QStringLiteral("select DocId from DocIdDef where upper(trim(DocStkType)) = ?"), {direction});
        while (q.next())
            out.insert(q.value(0).toInt());
        return out;
    }

    int count(Connection& cn, const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is put into the SQL text; callers
        // pass fixed names.
        return cn.value(QStringLiteral("select count(*) from %1").arg(table)).toInt();
    }
};

TEST_P(SystemSchemaTest, StockDirectionListsFollowTheDocumentKinds)
{
    const std::set<int> in = kindsOf("IN");
    const std::set<int> out = kindsOf("OUT");
    // The batch movements count these kinds inward and outward; the stock lists must agree.
    for (int k : {92, 94, 96, 101, 117, 119, 192, 99, 83, 11, 8})
        EXPECT_TRUE(in.count(k)) << "kind " << k << " should count IN";
    for (int k : {93, 95, 97, 100, 118, 120, 191, 210, 82, 7, 10, 12})
        EXPECT_TRUE(out.count(k)) << "kind " << k << " should count OUT";
    // Vouchers, quotations, purchase orders and the opening balance move no stock;
    // 147 is added by the stock position on its own.
    for (int k : {-1, 62, 63, 67, 68, 69, 70, 71, 77, 284, 147}) {
        // Absence from both sets is also what a kind without a row would give, so the next check
        // asks for the row itself. Kind 147 passes only when its row exists and carries neither IN
        // nor OUT.
        EXPECT_FALSE(in.count(k) || out.count(k)) << "kind " << k << " should be NOT";
        EXPECT_TRUE(env->st.gcnDatSet->exists(QStringLiteral("select 1 from DocIdDef where DocId = ?"), {k}))
            << "kind " << k << " has no row";
    }

    // The filter names the other fixed columns, so the name can only come from a row that matches
    // them all.
    const QVariant opening = env->st.gcnDatSet->value(
        QStringLiteral("select DocName from DocIdDef where DocId = -1 and MdlId = 8 and DocType = 'OPBL' "
                       "and DocCode = 'OPBL' and MdlName = 'Ferno'"));
    EXPECT_EQ(opening.toString(), "Opening Balance");
}

TEST_P(SystemSchemaTest, EveryTradeKindOfTheTypeCodesHasItsRowAndDirection)
{
    // Trade type codes and the direction they move stock.
    const QHash<QString, QString> direction{{"SALE", "OUT"}, {"DLCH", "OUT"}, {"PRRT", "OUT"},
                                            {"PURC", "IN"},  {"MRNS", "IN"},  {"SLRT", "IN"}};
    for (int k = -1; k <= 300; ++k) {
        // The code comes from the program and the row from the table, so the two are held against
        // each other. Kinds whose code is not among the six above are skipped, and kinds over 300
        // are not looked at.
        const QString code = FurModTemp::DocTypeCode(k);
        if (!direction.contains(code))
            continue;
        QSqlQuery q =
            env->st.gcnDatSet->exec(QStringLiteral("select DocType, DocStkType from DocIdDef where DocId = ?"), {k});
        // This has to stop the test: without a row the reads below would have nothing to stand on.
        ASSERT_TRUE(q.next()) << "kind " << k << " (" << code.toStdString() << ") has no row";
        EXPECT_EQ(q.value(0).toString(), code) << "kind " << k;
        // The comparison is exact, unlike the trimmed one in kindsOf: a stored "out" would count
        // as OUT there but fail here.
        EXPECT_EQ(q.value(1).toString(), direction.value(code)) << "kind " << k;
    }
}

TEST_P(SystemSchemaTest, GstStatesByCode)
{
    Connection& ds = *env->st.gcnDatSet;
    const QList<QPair<QString, QString>> cases{
        {"01", "Jammu and Kashmir"}, {"07", "Delhi"},  {"27", "Maharashtra"},    {"33", "Tamil Nadu"},
        {"37", "Andhra Pradesh"},    {"38", "Ladakh"}, {"97", "Other Territory"}};
    for (const auto& c : cases)
        EXPECT_EQ(ds.value("select GSTStateName from GSTState where GSTStateCode = ?", {c.first}).toString(), c.second);
    // The company window picks a state by its name: no name twice.
    EXPECT_EQ(ds.value("select count(*) from GSTState").toInt(),
              ds.value("select count(distinct GSTStateName) from GSTState").toInt());
}

// The order matters: the first-start values are read, then changed as a user would, then the rows
// are counted, the update is run again, and both counts and changes are compared.
TEST_P(SystemSchemaTest, SecondUpdateAddsNoRowAndKeepsWhatTheUserChanged)
{
    AppState& st = env->st;
    Connection& ds = *st.gcnDatSet;
    Connection& sys = *st.gcnSys;
    ConnectionPtr files = Databases::open(st, Databases::SettingsDb);
    ConnectionPtr det = Databases::open(st, Databases::DatDetDb);

    // First start: lock dates mean "no lock", passwords wait for the first login.
    EXPECT_EQ(toDate(sys.value("select LockFrDt from KVCompSettings")), QDate(1900, 1, 1));
    EXPECT_TRUE(sys.value("select usPass from KVCompSettings").isNull());
    EXPECT_GT(files->value("select count(*) from Files where MdlId = 16 and FileType = '1'").toInt(), 0);
    EXPECT_EQ(files->value("select ToFile from Files where MdlId = 16 and FrFile = 'KVDATWK.MDB'").toString(),
              "DataWork.mdb");
    // The value 4 is checked here because the edit below sets 1; finding 1 at the end then shows
    // that the update did not put the first value back.
    EXPECT_EQ(det->value("select BackEnd from DataDet where DataDetId = 1").toInt(), 4);

    // The user renames a format, sets the passwords and points at a server.
    ds.exec("update FrmtList set FrmtUsrName = ? where DocId = 210 and FrmtName = '15'", {"Our 6 x 4 bill"});
    ds.exec("update DocIdDef set DocName = ? where DocId = 93", {"Wholesale"});
    // The new values differ from those of the first start. Had LockToDt been set to its starting
    // value, the test could not tell a kept date from one written again.
    sys.exec("update KVCompSettings set EditPass = ?, LockToDt = ?", {"$argon2id$x", QDate(2026, 6, 30)});
    det->exec("update DataDet set ServerName = ?, BackEnd = 1", {"shopserver"});

    // The connection is borrowed: files and det own theirs and must outlive the list. The kind is
    // the name under which Schema::definition finds the tables and rows.
    struct Db {
        Connection* cn;
        QString kind;
        QStringList tables;
    };
    const QList<Db> dbs{{&ds, "datset", {"DocIdDef", "FrmtList", "FormList", "GSTState", "TaxMst"}},
                        {&sys, "system", {"KVCompSettings"}},
                        {files.get(), "files", {"Files"}},
                        {det.get(), "datdet", {"DataDet"}}};
    // Keyed by table name alone, so a name listed under two databases would overwrite its own
    // count. The names in the list are all different.
    QHash<QString, int> before;
    for (const Db& d : dbs)
        for (const QString& t : d.tables)
            before[t] = count(*d.cn, t);
    // All counts are taken before the first update, so a row that the update of one database added
    // to another would show as well.
    for (const Db& d : dbs)
        Schema::update(*d.cn, Schema::definition(d.kind), Schema::Context{});
    // Equal counts rule out fixed rows added a second time beside those the user changed; the
    // reads below then check the changed values themselves.
    for (const Db& d : dbs)
        for (const QString& t : d.tables)
            EXPECT_EQ(count(*d.cn, t), before[t]) << t.toStdString();

    EXPECT_EQ(ds.value("select FrmtUsrName from FrmtList where DocId = 210 and FrmtName = '15'").toString(),
              "Our 6 x 4 bill");
    EXPECT_EQ(ds.value("select DocName from DocIdDef where DocId = 93").toString(), "Wholesale");
    EXPECT_EQ(sys.value("select EditPass from KVCompSettings").toString(), "$argon2id$x");
    EXPECT_EQ(toDate(sys.value("select LockToDt from KVCompSettings")), QDate(2026, 6, 30));
    EXPECT_EQ(det->value("select ServerName from DataDet").toString(), "shopserver");
    EXPECT_EQ(det->value("select BackEnd from DataDet").toInt(), 1);
}

INSTANTIATE_BOTH_BACKENDS(SystemSchemaTest);
