#include "core/AppStart.h"
#include "core/Databases.h"
#include "core/Schema.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

// Opening a company brings databases an older program left behind up to
// today's structure, each in one transaction.
class StructureUpdateTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        newId = st().gintNewId;
        oldId = st().gintOldId;
    }
    // The databases as a newer program finds them: closed, then opened again.
    void reopen()
    {
        st().closeAll();
        Databases::openShared(st());
        Databases::openCompany(st(), newId, oldId);
    }
    int newId = 0;
    int oldId = 0;
};

TEST_P(StructureUpdateTest, OlderDatabasesAreBroughtUpToDateWithTheirDataIntact)
{
    // Data of the older program.
    TestBill(yr()).id(1).docId(0).no(7).amtRct(120.5).insert();
    TestBill(yr()).id(2).docId(95).no(8).linkId(1).insert();
    yr().execRaw("ALTER TABLE SPDet ADD COLUMN DiscRate DOUBLE PRECISION");
    insertRow(yr(), "SPDet", {"SPDetId", "SPId", "DiscRate"}, {1, 1, 5.0});
    TestAccount(mst()).id(40).newId(5).name("Ramesh").asEntered().grpId(4).insert();
    mst().exec("UPDATE ActMst SET ActName = ? WHERE ActId = 26", {"Round Off"});

    // What that program never had: tables, columns, indexes and fixed rows.
    yr().execRaw("ALTER TABLE SP DROP COLUMN MOut");
    yr().execRaw("ALTER TABLE SP DROP COLUMN Posted");
    yr().execRaw("DROP TABLE PatInfo");
    yr().execRaw("DROP INDEX SP_DocDate");
    mst().execRaw("DROP INDEX ActMst_GSTStateCode");
    mst().execRaw("ALTER TABLE ActMst DROP COLUMN GSTStateCode");
    mst().execRaw("DELETE FROM ActMst WHERE ActId = 27");
    mst().execRaw("DELETE FROM ActGrpMst WHERE ActGrpId = 24");
    set().execRaw("DROP TABLE LclCostSet");
    st().gcnCnt->execRaw("DROP TABLE SMSToGrp");
    st().gcnCnt->execRaw("DELETE FROM SMSSetting");
    st().gcnSys->execRaw("ALTER TABLE NewMst DROP COLUMN NewRes3");

    reopen();

    // Year: the columns are back and filled, the repairs ran, the data stays.
    ASSERT_TRUE(yr().columnExists("SP", "MOut"));
    EXPECT_EQ(yr().value("SELECT MOut FROM SP WHERE SPId = 1").toInt(), 0);
    EXPECT_FALSE(yr().value("SELECT MOut FROM SP WHERE SPId = 2").isNull());
    EXPECT_EQ(yr().value("SELECT Posted FROM SP WHERE SPId = 1").toString(), "");
    EXPECT_FALSE(yr().value("SELECT Posted FROM SP WHERE SPId = 1").isNull());
    EXPECT_EQ(yr().value("SELECT DocId FROM SP WHERE SPId = 1").toInt(), 93);
    EXPECT_EQ(yr().value("SELECT DocNo FROM SP WHERE SPId = 1").toInt(), 7);
    EXPECT_DOUBLE_EQ(yr().value("SELECT AmtRct FROM SP WHERE SPId = 1").toDouble(), 120.5);
    EXPECT_EQ(yr().value("SELECT LinkId FROM SP WHERE SPId = 2").toInt(), 1);
    EXPECT_TRUE(yr().tableExists("PatInfo"));
    EXPECT_TRUE(yr().indexExists("SP", "DocDate"));
    // The rate column an older line was saved with is kept with its value.
    ASSERT_TRUE(yr().columnExists("SPDet", "DiscRate"));
    EXPECT_DOUBLE_EQ(yr().value("SELECT DiscRate FROM SPDet WHERE SPDetId = 1").toDouble(), 5.0);

    // Masters: the missing reserved rows are added, a renamed one is kept, and
    // every row carries the open company.
    ASSERT_TRUE(mst().columnExists("ActMst", "GSTStateCode"));
    EXPECT_TRUE(mst().indexExists("ActMst", "GSTStateCode"));
    const QVariant stateCode = mst().value("SELECT GSTStateCode FROM ActMst WHERE ActId = 40");
    EXPECT_FALSE(stateCode.isNull());
    EXPECT_EQ(stateCode.toString(), "");
    EXPECT_EQ(mst().value("SELECT ActName FROM ActMst WHERE ActId = 27").toString(), "VAT");
    EXPECT_EQ(mst().value("SELECT ActGrpId FROM ActMst WHERE ActId = 27").toInt(), 24);
    EXPECT_EQ(mst().value("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = 24").toString(), "Duties & Taxes");
    EXPECT_EQ(mst().value("SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = 24").toString(), "LIAB");
    EXPECT_EQ(mst().value("SELECT ActName FROM ActMst WHERE ActId = 26").toString(), "Round Off");
    EXPECT_EQ(mst().value("SELECT ActName FROM ActMst WHERE ActId = 40").toString(), "Ramesh");
    EXPECT_EQ(mst().value("SELECT NewId FROM ActMst WHERE ActId = 40").toInt(), newId);

    // Settings, contacts and system.
    EXPECT_TRUE(set().tableExists("LclCostSet"));
    EXPECT_TRUE(st().gcnCnt->tableExists("SMSToGrp"));
    EXPECT_EQ(st().gcnCnt->value("SELECT count(*) FROM SMSSetting").toInt(), 1);
    EXPECT_EQ(st().gcnCnt->value("SELECT Providerid FROM SMSSetting WHERE SetId = 1").toInt(), 1);
    EXPECT_FALSE(st().gcnSys->value("SELECT NewRes3 FROM NewMst WHERE NewId = ?", {newId}).isNull());

    // A second run, the whole of it, changes nothing.
    Schema::Context ctx;
    ctx.newId = newId;
    ctx.oldId = oldId;
    ctx.frDate = st().gdtFrDate;
    ctx.toDate = st().gdtToDate;
    const std::pair<Connection*, const char*> dbs[] = {
        {st().gcnYear.get(), "year"},    {st().gcnMst.get(), "masters"}, {st().gcnSet.get(), "settings"},
        {st().gcnCnt.get(), "contacts"}, {st().gcnSys.get(), "system"},
    };
    for (const auto& [cn, kind] : dbs) {
        SCOPED_TRACE(kind);
        const QStringList once = dumpDatabase(*cn);
        Schema::update(*cn, Schema::definition(kind), ctx);
        EXPECT_EQ(dumpDatabase(*cn), once);
    }
}

// What each repair mends, in a year and masters that lack only an index (as
// the program before left them) or a column as well: both get the index and
// every repair on opening; only the one that lacked a column gets the fills
// of the columns it already had, which scan every table.
TEST_P(StructureUpdateTest, AnOlderYearGetsEveryRepairAndTheFillsOnlyWhenItLacksAColumn)
{
    struct Case {
        const char* name;
        QStringList yearLacks;
        bool lacksKeptMonths;
        bool fillsAll;
    } cases[] = {
        {"an index", {"DROP INDEX PrdEntDet_SPKind"}, false, false},
        {"a kept table", {"DROP INDEX PrdEntDet_SPKind"}, true, false},
        {"a column", {"DROP INDEX PrdEntDet_SPKind", "ALTER TABLE SP DROP COLUMN Posted"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"SP", "SPDet", "File1", "SF1", "SF2", "OpStk"})
            yr().execRaw(QStringLiteral("DELETE FROM %1").arg(t));
        mst().execRaw("DELETE FROM CostMst WHERE CostId = 9");
        TestBill(yr()).id(1).docId(0).no(7).insert();
        TestBill(yr()).id(2).docId(93).no(8).linkId(77).insert();
        TestBill(yr()).id(3).docId(93).no(9).linkId(1).insert();
        yr().execRaw("UPDATE SP SET MOut = NULL WHERE SPId = 3");
        insertRow(yr(), "SPDet", {"SPDetId", "SPId", "Disc2Rate", "PrdExt5"}, {1, 1, 5.0, ""});
        insertRow(yr(), "SPDet", {"SPDetId", "SPId", "Disc2Rate", "PrdExt5"}, {2, 1, 0.0, ""});
        insertRow(yr(), "File1", {"File1Id", "DocId"}, {1, "0"});
        insertRow(yr(), "SF1", {"SF1Id", "DocId"}, {1, 0});
        insertRow(yr(), "OpStk", {"OpStkId", "TaxRate", "TaxVal"}, {1, -2.0, 0.0});
        insertRow(yr(), "OpStk", {"OpStkId", "TaxRate", "TaxVal"}, {2, 5.0, QVariant()});
        insertRow(yr(), "OpStk", {"OpStkId", "TaxRate", "TaxVal"}, {3, 5.0, 10.0});
        insertRow(mst(), "CostMst", {"CostId", "NewId", "LocId"}, {9, newId, 0});
        for (const QString& lack : c.yearLacks)
            yr().execRaw(lack);
        if (c.lacksKeptMonths) {
            insertRow(yr(), "SF1", {"SF1Id", "DocId", "NewId", "OldId", "DocDate"},
                      {2, 93, newId, oldId, QDate(2026, 6, 9)});
            insertRow(yr(), "SF2", {"SF2Id", "SF1Id", "PrdId", "UnitId", "BasQty", "Qty"}, {1, 2, 5, 1, 3.0, 3.0});
            dropKeptTable(yr(), "PrdMon", {"SF1", "SF2"});
        }
        mst().execRaw("DROP INDEX ActMst_GSTStateCode");

        reopen();

        EXPECT_TRUE(yr().indexExists("PrdEntDet", "SPKind"));
        // The kept months are made and filled from the lines there are.
        if (c.lacksKeptMonths)
            EXPECT_NEAR(
                yr().value("SELECT sum(BasQty) FROM PrdMon WHERE PrdId = 5 AND MonDate = ?", {QDate(2026, 6, 1)})
                    .toDouble(),
                3.0, 1e-9);
        EXPECT_TRUE(yr().columnExists("SP", "Posted"));
        EXPECT_TRUE(mst().indexExists("ActMst", "GSTStateCode"));
        EXPECT_EQ(yr().value("SELECT DocId FROM SP WHERE SPId = 1").toInt(), 93);
        EXPECT_EQ(yr().value("SELECT LinkId FROM SP WHERE SPId = 2").toInt(), 0);
        EXPECT_EQ(yr().value("SELECT LinkId FROM SP WHERE SPId = 3").toInt(), 1);
        EXPECT_EQ(yr().value("SELECT PrdExt5 FROM SPDet WHERE SPDetId = 1").toString(), "1");
        EXPECT_EQ(yr().value("SELECT PrdExt5 FROM SPDet WHERE SPDetId = 2").toString(), "");
        EXPECT_EQ(yr().value("SELECT DocId FROM File1 WHERE File1Id = 1").toString(), "93");
        EXPECT_EQ(yr().value("SELECT DocId FROM SF1 WHERE SF1Id = 1").toInt(), 93);
        EXPECT_EQ(yr().value("SELECT TaxRate FROM OpStk WHERE OpStkId = 1").toDouble(), 0.0);
        EXPECT_EQ(yr().value("SELECT TaxRate FROM OpStk WHERE OpStkId = 2").toDouble(), 0.0);
        EXPECT_EQ(yr().value("SELECT TaxRate FROM OpStk WHERE OpStkId = 3").toDouble(), 5.0);
        EXPECT_EQ(mst().value("SELECT LocId FROM CostMst WHERE CostId = 9").toInt(), 1);
        // The column the older program had keeps its Null unless the year lacked a column.
        const QVariant mOut = yr().value("SELECT MOut FROM SP WHERE SPId = 3");
        EXPECT_EQ(mOut.isNull(), !c.fillsAll);
        if (c.fillsAll) {
            EXPECT_EQ(mOut.toInt(), 0);
            EXPECT_FALSE(yr().value("SELECT Posted FROM SP WHERE SPId = 1").isNull());
        }
        EXPECT_TRUE(rec.boxes.empty());
    }
}

TEST_P(StructureUpdateTest, FailingStatementLeavesItsDatabaseAsItWasAndIsReported)
{
    TestBill(yr()).id(1).docId(0).no(7).insert();
    yr().execRaw("ALTER TABLE SP DROP COLUMN MOut");
    // A view in the way of a table the update creates.
    yr().execRaw("DROP TABLE PatInfo");
    yr().execRaw("CREATE VIEW PatInfo AS SELECT SPId AS PatInfoId FROM SP");
    st().closeAll();
    Databases::openShared(st());

    EXPECT_FALSE(AppStart::OpenCompanyYear(st(), newId, oldId));
    EXPECT_FALSE(st().gcnYear);
    EXPECT_EQ(st().gintNewId, 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    const QString text = rec.boxes[0].text;
    EXPECT_TRUE(text.contains("Create PatInfo")) << text.toStdString();
    EXPECT_TRUE(text.contains(Databases::yearDb(newId, oldId).chopped(4))) << text.toStdString();
    EXPECT_TRUE(text.contains("nothing in it was changed")) << text.toStdString();

    // Nothing of the run stayed: the column added before the failure is gone
    // again and the repairs did not run.
    {
        ConnectionPtr year = Databases::openExisting(st(), Databases::yearDb(newId, oldId));
        EXPECT_FALSE(year->columnExists("SP", "MOut"));
        EXPECT_EQ(year->value("SELECT DocId FROM SP WHERE SPId = 1").toInt(), 0);
        year->execRaw("DROP VIEW PatInfo");
    }

    // With the obstacle gone the next opening completes it.
    rec.clear();
    EXPECT_TRUE(AppStart::OpenCompanyYear(st(), newId, oldId));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(yr().columnExists("SP", "MOut"));
    EXPECT_TRUE(yr().tableExists("PatInfo"));
    EXPECT_EQ(yr().value("SELECT DocId FROM SP WHERE SPId = 1").toInt(), 93);
}

INSTANTIATE_BOTH_BACKENDS(StructureUpdateTest);
