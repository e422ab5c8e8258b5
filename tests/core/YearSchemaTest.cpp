/*
 * Checks what a newly made year database holds and what the schema update changes in an older one.
 * The first test reads the new year as it stands. The others write rows or a table in an older
 * shape through yr(), call updateYear, and read the result back over the same connection. Values
 * that were already set must come through unchanged, while gaps are filled, so most tests put both
 * kinds side by side.
 */
#include "core/ActBal.h"
#include "core/DbError.h"
#include "core/Schema.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

namespace {

// Builds the update's context from the ids and dates of the open year, so the update works on the
// same year the tests write to.
Schema::Context yearContext(const AppState& st)
{
    Schema::Context ctx;
    ctx.newId = st.gintNewId;
    ctx.oldId = st.gintOldId;
    ctx.frDate = st.gdtFrDate;
    ctx.toDate = st.gdtToDate;
    // A fixed day keeps the update's result independent of the date on which the tests run.
    ctx.today = QDate(2026, 6, 15);
    return ctx;
}

}  // namespace

class YearSchemaTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this check the
        // lines below would still run for a skipped test.
        if (IsSkipped())
            return;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use yr()
        // without checking it again.
        ASSERT_TRUE(env->st.gcnYear);
    }
    void updateYear() { Schema::update(yr(), Schema::definition("year"), yearContext(env->st)); }
};

TEST_P(YearSchemaTest, NewYearHasTheMainTablesWithTheirKeys)
{
    struct Case {
        const char* table;
        const char* key;
    } cases[] = {
        {"SP", "SPId"},         {"SPDet", "SPDetId"},         {"SF1", "SF1Id"},
        {"SF2", "SF2Id"},       {"File1", "File1Id"},         {"File2", "File2Id"},
        {"AgA1", "AgA1Id"},     {"AgA2", "AgA2Id"},           {"MdlsDefM", "MdlDefMId"},
        {"PrdEnt", "PrdEntId"}, {"PrdEntDet", "PrdEntDetId"}, {"OpStk", "OpStkId"},
        {"OpBal", "OpBalId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, c.key);
        // Only the key is given, so this also fails if the table is missing or has another column
        // that must be filled. It stands outside the try: an error here ends the test instead of
        // passing for the expected refusal.
        yr().exec(insert, {7});
        try {
            yr().exec(insert, {7});
            ADD_FAILURE() << "a second row with the same key was stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isIntegrity()) << e.description().toStdString();
        }
    }
    // A new year has no DiscRate; a year that already has the column keeps it, as the older-lines
    // test below shows.
    EXPECT_FALSE(yr().columnExists("SPDet", "DiscRate"));
    EXPECT_TRUE(yr().indexExists("SP", "DocNo"));
    EXPECT_TRUE(yr().indexExists("SF2", "PrdId"));
}

TEST_P(YearSchemaTest, RepairsGiveKindlessDocumentsKind93AndClearDanglingLinks)
{
    TestBill(yr()).id(1).docId(0).linkId(999).insert();  // links to nothing
    TestBill(yr()).id(2).docId(95).linkId(1).insert();   // links to a bill
    TestBill(yr()).id(3).docId(93).linkId(QVariant()).insert();
    // File1 takes its DocId as text and SF1 as a number; both forms of zero must become 93.
    yr().exec("INSERT INTO File1 (File1Id, DocId) VALUES (?, ?)", {1, "0"});
    yr().exec("INSERT INTO File1 (File1Id, DocId) VALUES (?, ?)", {2, "67"});
    yr().exec("INSERT INTO SF1 (SF1Id, DocId) VALUES (?, ?)", {1, 0});

    // The second run must find nothing more to repair and leave the results of the first as they
    // are.
    updateYear();
    updateYear();

    EXPECT_EQ(yr().value("SELECT DocId FROM SP WHERE SPId = 1").toInt(), 93);
    EXPECT_EQ(yr().value("SELECT LinkId FROM SP WHERE SPId = 1").toInt(), 0);
    EXPECT_EQ(yr().value("SELECT DocId FROM SP WHERE SPId = 2").toInt(), 95);
    EXPECT_EQ(yr().value("SELECT LinkId FROM SP WHERE SPId = 2").toInt(), 1);
    // toInt gives 0 for Null as well, so isNull is needed to tell an untouched Null link from one
    // cleared to 0.
    EXPECT_TRUE(yr().value("SELECT LinkId FROM SP WHERE SPId = 3").isNull());
    EXPECT_EQ(yr().value("SELECT DocId FROM File1 WHERE File1Id = 1").toString(), "93");
    EXPECT_EQ(yr().value("SELECT DocId FROM File1 WHERE File1Id = 2").toString(), "67");
    EXPECT_EQ(yr().value("SELECT DocId FROM SF1 WHERE SF1Id = 1").toInt(), 93);
}

// A line with a tax rate but no tax type becomes a VAT line; a typed line, a
// line without a rate and a Null type are left as they are.
TEST_P(YearSchemaTest, LinesWithATaxRateAndNoTaxTypeBecomeVatLines)
{
    // Both an empty type and "0" count as no type: row 1 with rate 5 and row 2 with rate 12.5
    // become "1". Rows 3 and 6 already have a type, rows 4 and 7 have no rate, and row 5 has a
    // Null type, so these five keep what they had.
    struct Case {
        int id;
        QVariant rate;
        QVariant type;
        QVariant after;
    } cases[] = {
        {1, 5.0, "", "1"},
        {2, 12.5, "0", "1"},
        {3, 5.0, "2", "2"},
        {4, 0.0, "", ""},
        {5, 5.0, QVariant(), QVariant()},
        {6, 2.5, "11", "11"},
        {7, QVariant(), "0", "0"},
    };
    for (const Case& c : cases)
        yr().exec("INSERT INTO SPDet (SPDetId, SPId, Disc2Rate, PrdExt5) VALUES (?, ?, ?, ?)",
                  {c.id, 1, c.rate, c.type});
    updateYear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QVariant v = yr().value("SELECT PrdExt5 FROM SPDet WHERE SPDetId = ?", {c.id});
        // An empty text and Null both read as an empty string. This comparison keeps row 4, which
        // stays empty, apart from row 5, which stays Null.
        EXPECT_EQ(v.isNull(), c.after.isNull());
        EXPECT_EQ(v.toString(), c.after.toString());
    }
}

TEST_P(YearSchemaTest, TaxDetailsRowIsSeededOnceAndLaterMarksShowWhereUnset)
{
    // The row is there before any update is called here. The reads below name no key, so they need
    // exactly one row.
    ASSERT_EQ(yr().value("SELECT count(*) FROM TaxDetails").toInt(), 1);
    EXPECT_EQ(yr().value("SELECT DocDate FROM TaxDetails").toInt(), 1);
    EXPECT_EQ(yr().value("SELECT BillDate FROM TaxDetails").toInt(), 1);
    EXPECT_TRUE(yr().value("SELECT Pack FROM TaxDetails").isNull());

    // The user hides Vat5Bas; an older row never had Vat5Val set.
    yr().exec("UPDATE TaxDetails SET Vat5Bas = 0, Vat5Val = NULL");
    // A stored 0 is a choice and stays; only the Null is filled with 1. A second seeding would
    // show as a count of 2.
    updateYear();
    EXPECT_EQ(yr().value("SELECT count(*) FROM TaxDetails").toInt(), 1);
    EXPECT_EQ(yr().value("SELECT Vat5Bas FROM TaxDetails").toInt(), 0);
    EXPECT_EQ(yr().value("SELECT Vat5Val FROM TaxDetails").toInt(), 1);
}

TEST_P(YearSchemaTest, OlderLinesGetTheLaterColumnsWithTheirFills)
{
    // A year database from before GST: SPDet without the later columns, and
    // with the old DiscRate.
    yr().execRaw("DROP TABLE SPDet");
    // REAL has only four bytes on PostgreSQL but eight on SQLite, so the server is asked for
    // double precision to hold the same values.
    yr().execRaw("CREATE TABLE SPDet (SPDetId INTEGER PRIMARY KEY, SPId INTEGER, PrdId INTEGER, Qty " +
                 QString(yr().isServer() ? "double precision" : "REAL") + ", DiscRate " +
                 QString(yr().isServer() ? "double precision" : "REAL") + ")");
    yr().exec("INSERT INTO SPDet (SPDetId, SPId, PrdId, Qty, DiscRate) VALUES (?, ?, ?, ?, ?)", {1, 1, 5, 2.0, 4.0});
    // The last check needs this index: without it, that check would hold even if the update
    // dropped nothing.
    yr().execRaw("CREATE INDEX SPDet_PrdId ON SPDet (PrdId)");

    updateYear();

    // The old rate column holds what the older program saved: it stays.
    ASSERT_TRUE(yr().columnExists("SPDet", "DiscRate"));
    EXPECT_EQ(yr().value("SELECT DiscRate FROM SPDet WHERE SPDetId = 1").toDouble(), 4.0);
    EXPECT_EQ(yr().value("SELECT SGSTRate FROM SPDet WHERE SPDetId = 1").toDouble(), 0.0);
    // Later columns are treated in two ways in a row that was there before: CESSVal gets a value,
    // while LandRate is added and left Null.
    EXPECT_FALSE(yr().value("SELECT CESSVal FROM SPDet WHERE SPDetId = 1").isNull());
    EXPECT_TRUE(yr().value("SELECT LandRate FROM SPDet WHERE SPDetId = 1").isNull());
    EXPECT_EQ(yr().value("SELECT Qty FROM SPDet WHERE SPDetId = 1").toDouble(), 2.0);
    // The product's lines index replaces the older one of the product alone.
    EXPECT_TRUE(yr().indexExists("SPDet", "PrdLines"));
    EXPECT_FALSE(yr().indexExists("SPDet", "PrdId"));
}

// Balances count opening rows of status 1; the update gives that status to
// a row written without one, and the row then counts.
TEST_P(YearSchemaTest, AnOpeningBalanceWithoutAStatusCountsAfterTheUpdate)
{
    const AppState& st = env->st;
    // SttsId is left out on purpose; the row is otherwise complete, with 250 on account 40.
    yr().exec("INSERT INTO OpBal (OpBalId, NewId, OldId, CostId, ActId, OpAmt) VALUES (?, ?, ?, 1, 40, 250)",
              {1, st.gintNewId, st.gintOldId});
    const ActBal::Books books{st.gintNewId, st.gintOldId, QStringLiteral("1"), 0, {}, {}};
    // The balance of 0 shows that the row is ignored at first, so the 250 after the update comes
    // from the status alone.
    EXPECT_DOUBLE_EQ(ActBal::Balance(yr(), 40, st.gdtToDate, ActBal::Upto::Through, books), 0);

    updateYear();

    EXPECT_EQ(yr().value("SELECT SttsId FROM OpBal WHERE OpBalId = 1").toString(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(ActBal::Balance(yr(), 40, st.gdtToDate, ActBal::Upto::Through, books), 250);
}

INSTANTIATE_BOTH_BACKENDS(YearSchemaTest);
