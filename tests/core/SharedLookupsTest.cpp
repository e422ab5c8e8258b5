/*
 * Tests the lookups that several windows share, against a company's year, master and settings
 * databases on both backends. Most tests follow one path: the row builders insert a few documents,
 * vouchers or settings, the lookup is called with the open company's ids, and the result is
 * compared with a table of cases. Rows of another company, kind, product or party are mixed in to
 * show that they are filtered out. Many tests end by checking that rec.boxes is empty, meaning
 * that the lookup showed no message box. Some helpers keep state between calls, which their tests
 * reset explicitly.
 */
#include "core/LXUtil05.h"
#include "core/LXUtil6.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "core/MdlMisc.h"
#include "core/PubRec.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "support/ShownTexts.h"
#include "support/StockFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <limits>
#include <tuple>

class SharedLookupsTest : public CompanyTest {
protected:
    // A document of the open company and year with one line of the product.
    void line(long long spId, int docId, const QDate& date, long long prdId, const QString& ext5, double exRate,
              long long party = 0, int srNo = 1)
    {
        // The document is inserted only on the first call for its id. A second call with the same
        // spId adds a line to it, and the kind, date and party passed then are ignored.
        if (!yr().exists(QStringLiteral("SELECT 1 FROM SP WHERE SPId = ?"), {spId}))
            TestBill(st())
                .id(spId)
                .docId(docId)
                .date(date)
                .pref(QStringLiteral("WB/"))
                .no(spId * 10)
                .cntId(party)
                .insert();
        // The id packs document, serial and product: document 6, serial 2, product 6 gives 626. It
        // stays unambiguous only while serial and product are below 10.
        TestBillLine(st())
            .id(spId * 100 + srNo * 10 + prdId)
            .spId(spId)
            .srNo(srNo)
            .prdId(prdId)
            .set(QStringLiteral("PrdExt5"), ext5)
            .set(QStringLiteral("ExRate"), exRate)
            .qty(4)
            .rate(12.5)
            .insert();
    }
};

// Both fields come from the one line the mode picks: by date, then the
// document's id, then the line's serial, then its id.
TEST_P(SharedLookupsTest, GetLstTrnTaxTakesBothFieldsOfTheLineTheModeAsksFor)
{
    // Document ids and dates deliberately run in different orders: document 2 has the latest date
    // of kind 92 for product 7, while document 3 has the higher id. Picking by id alone would give
    // 4 and 18 where 3 and 12 are expected.
    line(1, 92, QDate(2026, 5, 1), 7, QStringLiteral("2"), 5);
    // The type is text and only its leading number counts, so "3x" is expected back as 3.
    line(2, 92, QDate(2026, 9, 1), 7, QStringLiteral("3x"), 12);
    line(3, 92, QDate(2026, 7, 1), 7, QStringLiteral("4"), 18);   // a higher id, an earlier date
    line(4, 93, QDate(2026, 10, 1), 7, QStringLiteral("9"), 28);  // another kind
    line(5, 92, QDate(2026, 11, 1), 8, QStringLiteral("6"), 40);  // another product
    // One date: the higher document id, then the higher serial, is the later.
    line(6, 92, QDate(2026, 8, 1), 6, QStringLiteral("1"), 3);
    line(6, 92, QDate(2026, 8, 1), 6, QStringLiteral("2"), 6, 0, 2);
    line(7, 92, QDate(2026, 8, 1), 6, QStringLiteral("5"), 9);
    line(7, 92, QDate(2026, 8, 1), 6, QStringLiteral("7"), 11, 0, 2);
    line(8, 92, QDate(2026, 6, 1), 5, QString(), 0);  // a line without tax
    // Three lines of one serial in one document: the line's id settles them,
    // not the order of their batches (none, A1, B1), nor another line's rate.
    line(9, 92, QDate(2026, 8, 1), 4, QStringLiteral("8"), 0);  // id 914
    for (const auto& [id, batch, type, rate] : {std::tuple{913, "B1", "3", 5.0}, std::tuple{912, "A1", "2", 7.0}})
        TestBillLine(st())
            .id(id)
            .spId(9)
            .srNo(1)
            .prdId(4)
            .batchNo(QString::fromLatin1(batch))
            .set(QStringLiteral("PrdExt5"), QString::fromLatin1(type))
            .set(QStringLiteral("ExRate"), rate)
            .qty(4)
            .rate(12.5)
            .insert();
    // Product 7 has two opening rows, 1 and 3. Even mode 1, which picks the latest document line,
    // is expected to give row 1 with 5 and 14.5.
    TestOpeningStock(st()).id(1).docId(99).prdId(7).taxType(QStringLiteral("5")).taxRate(14.5).insert();
    TestOpeningStock(st()).id(3).docId(99).prdId(7).taxType(QStringLiteral("6")).taxRate(20).insert();
    TestOpeningStock(st()).id(2).docId(99).prdId(8).taxType(QVariant()).taxRate(QVariant()).insert();
    TestOpeningStock(st()).id(4).docId(99).prdId(6).taxType(QStringLiteral(".5")).taxRate(1).insert();
    struct Case {
        long long prd;
        int docId, mode;
        QDate date;
        double type, rate;
    };
    // For product 7 up to 15 August, document 2 of 1 September is out, which leaves documents 1
    // (May) and 3 (July). The later of them gives 4 and 18. Where nothing matches, both fields are
    // 0 and no message appears.
    const Case cases[] = {
        {7, 92, 1, QDate(2026, 6, 1), 3, 12},   // latest by date, whatever the date given
        {7, 92, 2, QDate(), 2, 5},              // earliest
        {7, 92, 3, QDate(2026, 8, 15), 4, 18},  // latest up to the date
        {7, 92, 3, QDate(2026, 4, 2), 0, 0},    // none up to the date
        {6, 92, 1, QDate(), 7, 11},             // same date: higher id, higher serial
        {6, 92, 2, QDate(), 1, 3},              // same date: lower id, lower serial
        {6, 92, 3, QDate(2026, 8, 1), 7, 11},   // up to the date itself
        {6, 92, 3, QDate(2026, 7, 31), 0, 0},   //
        {5, 92, 1, QDate(), 0, 0},              // Null type, no rate
        {4, 92, 1, QDate(), 8, 0},              // one serial: the highest id
        {4, 92, 3, QDate(2026, 8, 1), 8, 0},    //
        {4, 92, 2, QDate(), 2, 7},              // one serial: the lowest id
        {7, 93, 1, QDate(), 9, 28},             // the kind asked for
        {7, 99, 1, QDate(), 5, 14.5},           // opening stock: its first row
        {8, 99, 1, QDate(), 0, 0},              // Null tax type and rate
        {6, 99, 1, QDate(), 0.5, 1},            // the opening's type read as a number
        {9, 92, 1, QDate(), 0, 0},              // no line
        {7, 92, 4, QDate(), 0, 0},              // a mode it does not know
    };
    for (const Case& c : cases) {
        const LibFun01::LstTrnTax t =
            LibFun01::GetLstTrnTax(yr(), c.prd, c.docId, st().gintNewId, st().gintOldId, c.mode, c.date);
        EXPECT_DOUBLE_EQ(t.type, c.type) << "product " << c.prd << " kind " << c.docId << " mode " << c.mode;
        EXPECT_DOUBLE_EQ(t.rate, c.rate) << "product " << c.prd << " kind " << c.docId << " mode " << c.mode;
    }
    // Another company's lines are not read.
    const LibFun01::LstTrnTax other = LibFun01::GetLstTrnTax(yr(), 7, 92, st().gintNewId + 1, st().gintOldId, 1);
    EXPECT_DOUBLE_EQ(other.type, 0);
    EXPECT_DOUBLE_EQ(other.rate, 0);
    EXPECT_TRUE(rec.boxes.empty());
}

// Each field from the first kind that gives it, each kind read once for
// both, none read once both are found.
TEST_P(SharedLookupsTest, GetLatestTaxTakesEachFieldFromTheFirstKindThatGivesIt)
{
    // For product 7, kind 96 has only a rate, kind 92 only a type and kind 93 both. The order of
    // the kinds in a case therefore decides where each field comes from.
    line(1, 96, QDate(2026, 5, 1), 7, QStringLiteral("0"), 5);   // a rate, no type
    line(2, 92, QDate(2026, 6, 1), 7, QStringLiteral("4"), 0);   // a type, no rate
    line(3, 93, QDate(2026, 7, 1), 7, QStringLiteral("3"), 8);   // both
    line(4, 92, QDate(2026, 6, 1), 8, QStringLiteral("2"), 12);  // another product
    TestOpeningStock(st()).id(1).docId(99).prdId(7).taxType(QStringLiteral("6")).taxRate(7).insert();
    TestOpeningStock(st()).id(2).docId(99).prdId(9).taxType(QStringLiteral(".5")).taxRate(0).insert();
    // This is the smallest double above 0. As the lowest accepted type it lets 0.5 through and
    // still refuses 0.
    const double aboveZero = std::numeric_limits<double>::denorm_min();
    struct Case {
        const char* name;
        long long prd;
        std::initializer_list<long long> kinds;
        // The lowest type that counts as found. Anything below it sends the search on to the next
        // kind.
        double typeFrom;
        bool withRate;
        double type, rate;
        int reads;  // on the server
    };
    // In the first case kind 96 gives the rate 5 but type 0, then kind 92 gives type 4. Both
    // fields are now found, so kind 99 is not read and the count is 2. In the fourth case the rate
    // 5 of kind 96 is kept although the opening stock offers 7. In the seventh, 0.5 is below 1, so
    // the search goes on to kind 96, which has no line for product 9, and ends with 0.
    const Case cases[] = {
        {"type from the second kind, rate from the first", 7, {96, 92, 99}, 1, true, 4, 5, 2},
        {"the first kind gives both", 7, {93, 96, 99}, 1, true, 3, 8, 1},
        {"rate from the second kind", 7, {92, 96, 99}, 1, true, 4, 5, 2},
        {"to the opening stock", 7, {96, 99}, 1, true, 6, 5, 2},
        {"no rate asked for", 7, {92, 96}, 1, false, 4, 0, 1},
        {"nothing found: the last kind's", 8, {96, 93, 99}, 1, true, 0, 0, 3},
        {"a type under 1 goes on", 9, {99, 96}, 1, false, 0, 0, 2},
        {"a type above 0 is one", 9, {99, 96}, aboveZero, false, 0.5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter keeps running from case to case, so only the difference belongs to this
        // call.
        const int before = LastLineReads(yr());
        const LibFun01::LstTrnTax t =
            LibFun01::GetLatestTax(yr(), c.prd, c.kinds, st().gintNewId, st().gintOldId, c.typeFrom, c.withRate);
        EXPECT_DOUBLE_EQ(t.type, c.type);
        EXPECT_DOUBLE_EQ(t.rate, c.rate);
        // The number of reads is compared on the server only. The file backend is checked for its
        // results alone.
        if (yr().isServer())
            EXPECT_EQ(LastLineReads(yr()) - before, c.reads);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// The line a mode asks for is the first the indexes give in its order: the
// kind's documents newest (or oldest) first, each one's lines by the
// document, only the document's lines of the product sorted for the
// serial's tie-break; the server sends one row.
TEST_P(SharedLookupsTest, TheLineOfAKindIsReadByTheIndexes)
{
    // Builds the same statement for a given kind and mode and returns the database's plan for it.
    // The product and the date are fixed, because only the shape of the plan matters here.
    const auto plan = [&](int docId, int mode) {
        QVariantList params;
        const QString sql =
            LibFun01::LstTrnTaxText(yr(), 7, docId, st().gintNewId, st().gintOldId, mode, QDate(2026, 8, 1), params);
        if (!yr().isServer())
            return PlanOf(yr(), sql, params);
        // The test's few rows would be read whole; what matters is the order
        // the indexes can give and the one row sent.
        yr().execRaw(QStringLiteral("SET enable_seqscan = off"));
        const QString p = PlanOf(yr(), sql, params);
        yr().execRaw(QStringLiteral("RESET enable_seqscan"));
        return p;
    };
    struct Case {
        int mode;
        const char* kindIndex;  // on the file
    };
    // Modes 1 and 2 share one plan text because SQLite does not say in which direction it walks an
    // index. Mode 3 adds the date as an upper bound. SQLite prints "<?" for both < and <=, so this
    // text does not contradict the earlier test, where a line of the given date itself counts.
    const Case cases[] = {
        {1, "SEARCH SP USING COVERING INDEX SP_KindLatest (NewId=? AND OldId=? AND DocId=?)"},
        {2, "SEARCH SP USING COVERING INDEX SP_KindLatest (NewId=? AND OldId=? AND DocId=?)"},
        {3, "SEARCH SP USING COVERING INDEX SP_KindLatest (NewId=? AND OldId=? AND DocId=? AND DocDate<?)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const QString p = plan(92, c.mode);
        if (yr().isServer()) {
            // "Limit" as the topmost step means the server stops after the wanted row and does not
            // send the whole set.
            EXPECT_TRUE(p.startsWith("Limit")) << p.toStdString();
            // PostgreSQL folds unquoted names to lower case, hence the spelling that differs from
            // the SQLite plans.
            EXPECT_TRUE(p.contains("using sp_kindlatest on sp")) << p.toStdString();
            EXPECT_FALSE(p.contains("Seq Scan")) << p.toStdString();
            continue;
        }
        // Sorted beyond the first steps' order: the lines of one serial alone.
        EXPECT_EQ(p.toStdString(), std::string(c.kindIndex) +
                                       "\nSEARCH SPDet USING COVERING INDEX SPDet_BillLines (SPId=?)"
                                       "\nUSE TEMP B-TREE FOR RIGHT PART OF ORDER BY");
    }
    // Opening stock is reached by product through its own index. The SQLite plan is a single step
    // without a temporary B-tree, so no separate sort takes place.
    const QString o = plan(99, 1);
    if (yr().isServer()) {
        EXPECT_TRUE(o.startsWith("Limit")) << o.toStdString();
        EXPECT_TRUE(o.contains("opstk_prdid")) << o.toStdString();
    } else
        EXPECT_EQ(o.toStdString(), "SEARCH OpStk USING INDEX OpStk_PrdId (PrdId=?)");
}

TEST_P(SharedLookupsTest, GetDocNetRateIsTheNetCostOfOneUnit)
{
    // The document's own discount of 10 percent applies on top of the line discounts. In the
    // worked sum below it is the -18 taken from 180.
    TestBill(st()).id(1).docId(92).set(QStringLiteral("DiscRate"), 10).insert();
    // Inside this test the lambda hides the fixture's line(). It writes disc to both Disc1Val and
    // Disc2Val, so a disc of 10 takes 20 off the line: 50 x 4 = 200 becomes 180. Tax, addition and
    // deduction are percentages of that 180, not of each other's results.
    const auto line = [&](long long id, long long prdId, double rate, double qty, double disc, double tax, double add,
                          double less) {
        TestBillLine(st())
            .id(id)
            .spId(1)
            .srNo(int(id))
            .prdId(prdId)
            .rate(rate)
            .qty(qty)
            .disc1Val(disc)
            .set(QStringLiteral("Disc2Val"), disc)
            .set(QStringLiteral("STaxRate"), tax)
            .set(QStringLiteral("AddOthRate"), add)
            .set(QStringLiteral("LessOthRate"), less)
            .insert();
    };
    line(1, 7, 50, 4, 10, 5, 2, 1);
    line(2, 8, 30, 0, 0, 0, 0, 0);
    // amount 180: -18 +9 +3.6 -1.8 = 172.8, over 4 units.
    EXPECT_DOUBLE_EQ(LibFun01::GetDocNetRate(yr(), st().gintNewId, st().gintOldId, 1, 7), 43.2);
    // The line of product 8 has quantity 0. The expected result is 0, not the outcome of a
    // division by zero.
    EXPECT_DOUBLE_EQ(LibFun01::GetDocNetRate(yr(), st().gintNewId, st().gintOldId, 1, 8), 0);
    // Product 9 is not on document 1, and document 2 of the next check does not exist. Both give 0
    // without a message.
    EXPECT_DOUBLE_EQ(LibFun01::GetDocNetRate(yr(), st().gintNewId, st().gintOldId, 1, 9), 0);
    EXPECT_DOUBLE_EQ(LibFun01::GetDocNetRate(yr(), st().gintNewId, st().gintOldId, 2, 7), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(SharedLookupsTest, GetLstSalTextNamesTheLatestBillToTheParty)
{
    // Product name and party are needed for the text, and line() numbers a document spId * 10, so
    // document 2 appears as WB/20.
    TestProduct(st()).id(7).name(QStringLiteral("Crocin 500")).insert();
    line(1, 93, QDate(2026, 5, 3), 7, QString(), 0, 40);
    line(2, 93, QDate(2026, 6, 9), 7, QString(), 0, 40);
    line(3, 93, QDate(2026, 7, 1), 7, QString(), 0, 41);    // another party
    line(4, 210, QDate(2026, 6, 20), 7, QString(), 0, 40);  // a retail bill
    // Up to 30 June, document 4 of 20 June would be the latest for party 40, but it is of kind
    // 210. Document 2 of 9 June is therefore named.
    EXPECT_EQ(LibFun03::GetLstSalText(st(), 7, 40, yr(), QDate(2026, 6, 30)),
              QStringLiteral("Last sales of Crocin 500 Qty: 4, Rate: 12.5, Doc.No.WB/20, Date: 09-Jun-2026"));
    // With the limit at 1 June, document 2 drops out and document 1 of 3 May takes its place. The
    // next call, with a limit before 3 May, has nothing left to name.
    EXPECT_EQ(LibFun03::GetLstSalText(st(), 7, 40, yr(), QDate(2026, 6, 1)),
              QStringLiteral("Last sales of Crocin 500 Qty: 4, Rate: 12.5, Doc.No.WB/10, Date: 03-May-2026"));
    EXPECT_EQ(LibFun03::GetLstSalText(st(), 7, 40, yr(), QDate(2026, 5, 1)),
              QStringLiteral("Not found last sales of this product to this party."));
    EXPECT_EQ(LibFun03::GetLstSalText(st(), 7, 42, yr(), QDate(2026, 12, 1)), Shown::LibFun03::MsgNoLastSale);
}

TEST_P(SharedLookupsTest, IsActUsedLooksAtOpeningBalancesAndVouchers)
{
    const int n = st().gintNewId, o = st().gintOldId;
    // Each of the accounts 31, 32 and 33 occurs in exactly one place: an opening balance, a
    // voucher and a voucher line. A lookup that skipped one of the three tables would fail for
    // just that account. Account 34 occurs nowhere.
    TestOpeningBalance(yr()).id(1).newId(n).oldId(o).actId(31).insert();
    TestVoucher(yr()).id(1).newId(n).oldId(o).actId(32).insert();
    TestVoucherLine(yr()).id(1).file1Id(1).actId(33).insert();
    TestVoucher(yr()).id(2).newId(n + 1).oldId(o).actId(35).insert();  // another company

    for (const auto& [act, used] : std::initializer_list<std::pair<long long, bool>>{
             {31, true}, {32, true}, {33, true}, {34, false}, {35, false}})
        EXPECT_EQ(LXUtil6::IsActUsed(act, n, o, QDate(), QDate(), yr()), used) << act;
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(SharedLookupsTest, CopyMstToYrCopiesOnlyWhenTheMastersChanged)
{
    Connection& mst = *st().gcnMst;
    TestProduct(st()).id(7).name(QStringLiteral("Crocin")).insert();
    TestProduct(st()).id(8).newId(st().gintNewId + 1).name(QStringLiteral("Dolo")).insert();
    // The flag is set to 0 after the products are inserted, so it is 0 at the call whatever the
    // inserts did to it.
    mst.execute(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 0"));
    // A row that exists only in the year database. As long as the flag is 0 it must survive the
    // call, which still returns true.
    TestProduct(st()).id(99).name(QStringLiteral("Old copy")).insertInto(yr());
    ASSERT_TRUE(LXUtil05::CopyMstToYr(st()));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdName FROM PrdMst")).toString(), QStringLiteral("Old copy"));

    // With the flag at 1 the year's copy is replaced, not added to. "Old copy" disappears, and
    // product 8 stays behind because it belongs to another company, so one row is left.
    mst.execute(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 1"));
    int lastDone = -1, total = -1;
    ASSERT_TRUE(LXUtil05::CopyMstToYr(st(), [&](int done, int all) {
        lastDone = done;
        total = all;
    }));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdMst")).toInt(), 1);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = 7")).toString(),
              QStringLiteral("Crocin"));
    // The accounts are counted and not written as a number, because installing the company creates
    // some of its own.
    const int accounts =
        mst.value(QStringLiteral("SELECT count(*) FROM ActMst WHERE NewId = ?"), {st().gintNewId}).toInt();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM ActMst")).toInt(), accounts);
    // Progress runs over products and accounts together: one product plus all accounts. The last
    // report must have done equal to total.
    EXPECT_EQ(lastDone, accounts + 1);
    EXPECT_EQ(total, accounts + 1);
    // A completed copy clears the flag, so the next call has nothing to do until the masters
    // change again.
    EXPECT_EQ(mst.value(QStringLiteral("SELECT PrdUpd1 FROM PrdUpd")).toInt(), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(SharedLookupsTest, PrintSettingsOfTheCompany)
{
    Connection& set = *st().gcnSet;
    const int n = st().gintNewId;
    // No row: the data folder and the first port.
    st().gstrPrnFldr.clear();
    EXPECT_TRUE(MdlMisc::GetPrintFolder(st(), n));
    EXPECT_EQ(st().gstrPrnFldr, st().dataFolder);
    EXPECT_EQ(MdlMisc::GetPrinterPort(st(), n, {}), QStringLiteral("LPT1"));

    // Nothing has created this folder yet. The exists() check after the call shows that
    // GetPrintFolder makes it.
    const QString folder = QDir(env->dir.path()).filePath(QStringLiteral("Prints"));
    set.execute(QStringLiteral("DELETE FROM PrintSet WHERE NewId = ?"), {n});
    TestPrinter(set).newId(n).name(QStringLiteral("")).folder(folder).insert();
    EXPECT_TRUE(MdlMisc::GetPrintFolder(st(), n));
    EXPECT_EQ(st().gstrPrnFldr, folder);
    EXPECT_TRUE(QDir(folder).exists());
    // A folder whose parent folders do not exist is refused: the call returns false and
    // gstrPrnFldr keeps the last good value.
    set.execute(QStringLiteral("UPDATE PrintSet SET LocFldr = ? WHERE NewId = ?"),
                {QDir(env->dir.path()).filePath(QStringLiteral("no/such/parent")), n});
    EXPECT_FALSE(MdlMisc::GetPrintFolder(st(), n));
    EXPECT_EQ(st().gstrPrnFldr, folder);

    const QStringList printers{QStringLiteral("Epson LX-300"), QStringLiteral("HP LaserJet")};
    struct Case {
        const char* stored;
        const char* expected;
    };
    // Ports are accepted with any case and surrounding spaces and returned exactly as stored, so "
    // lpt15 " keeps its spaces. A file path, in contrast, comes back trimmed. LPT15 and USB020
    // still pass while LPT16 and USB021 do not, and USB needs its three digits. An installed
    // printer is matched without regard to case. Whatever is not recognised becomes LPT1.
    const Case cases[] = {{"LPT2", "LPT2"},
                          {" lpt15 ", " lpt15 "},
                          {"LPT16", "LPT1"},
                          {"USB001", "USB001"},
                          {"usb020", "usb020"},
                          {"USB021", "LPT1"},
                          {"USB1", "LPT1"},
                          {"epson lx-300", "epson lx-300"},
                          {"Canon", "LPT1"},
                          {"  ", "LPT1"},
                          // A full file path is a text printer too; a bare file name is not.
                          {" /home/shop/bill.txt ", "/home/shop/bill.txt"},
                          {"C:\\Bills\\bill.txt", "C:\\Bills\\bill.txt"},
                          {"bill.txt", "LPT1"}};
    for (const Case& c : cases) {
        set.execute(QStringLiteral("UPDATE PrintSet SET PrintName = ? WHERE NewId = ?"),
                    {QString::fromLatin1(c.stored), n});
        EXPECT_EQ(MdlMisc::GetPrinterPort(st(), n, printers), QString::fromLatin1(c.expected)) << c.stored;
    }
    // A NULL name behaves like a blank one and gives the first port.
    set.execute(QStringLiteral("UPDATE PrintSet SET PrintName = NULL WHERE NewId = ?"), {n});
    EXPECT_EQ(MdlMisc::GetPrinterPort(st(), n, printers), QStringLiteral("LPT1"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(SharedLookupsTest, GetPrnFrmtReadsTheCompanysFormat)
{
    Connection& set = *st().gcnSet;
    const int n = st().gintNewId;
    // All stored formats are removed first, so the three rows below are the only ones that can be
    // found.
    set.execute(QStringLiteral("DELETE FROM PrnFrmt"));
    TestPrintFormat(set).id(1).newId(n).kind(2).docId(93).name("PH01").heading("TAX INVOICE").insert();
    TestPrintFormat(set).id(2).newId(n).kind(1).docId(93).name("Bill93.rpt").heading("Invoice").insert();
    TestPrintFormat(set).id(3).newId(n).kind(1).docId(92).name("Missing.rpt").heading("Purchase").insert();
    st().installFolder = env->dir.path();
    // An empty file is enough, because only its presence in the install folder decides whether the
    // name is returned.
    QFile f(QDir(st().installFolder).filePath(QStringLiteral("Bill93.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Both fields are compared on each call because they behave differently: for an absent report
    // file the name is emptied, while the heading still comes through.
    const auto check = [&](int docId, int kind, const char* name, const char* heading) {
        const MdlMisc::PrnFrmt p = MdlMisc::GetPrnFrmt(st(), docId, kind);
        EXPECT_EQ(p.FrmtName, QString::fromLatin1(name)) << docId << "/" << kind;
        EXPECT_EQ(p.RptHdng, QString::fromLatin1(heading)) << docId << "/" << kind;
    };
    check(93, 2, "PH01", "TAX INVOICE");
    check(93, 1, "Bill93.rpt", "Invoice");
    check(92, 1, "", "Purchase");  // the report file is not there
    check(94, 2, "", "");
    // A report the program has built in counts as there.
    MdlMisc::SetBuiltInReports([](const QString& name) { return name == QLatin1String("Missing.rpt"); });
    check(92, 1, "Missing.rpt", "Purchase");
    // The callback outlives this test's calls. Left in place, it would make Missing.rpt count as
    // present for later tests in the same process.
    MdlMisc::SetBuiltInReports({});
}

TEST_P(SharedLookupsTest, FindFldValAndTheIncrementalProductSearch)
{
    for (const auto& [id, name, code] :
         {std::tuple{1, "Amlong", "A1"}, {2, "Crocin", "C1"}, {3, "Crocin Advance", "C2"}, {4, "Dolo", "D1"}})
        TestProduct(st()).id(id).name(QString::fromLatin1(name)).code(QString::fromLatin1(code)).insert();
    // Sorting by name fixes the positions used below: Amlong 0, Crocin 1, Crocin Advance 2, Dolo
    // 3.
    RecordList rs(st().gcnMst, QStringLiteral("SELECT PrdId, PrdName, PrdCode FROM PrdMst ORDER BY PrdName"));
    rs.requery();
    EXPECT_EQ(MdlMisc::FindFldVal(rs, QStringLiteral("PrdId = 3"), QStringLiteral("PrdName")),
              QStringLiteral("Crocin Advance"));
    // Text is compared without regard to case, and the pattern below takes * as its wildcard. If
    // several rows match, the first in list order wins: 'cro*' fits products 2 and 3 and gives 2.
    EXPECT_EQ(MdlMisc::FindFldVal(rs, QStringLiteral("PrdName = 'dolo'"), QStringLiteral("PrdCode")),
              QStringLiteral("D1"));
    EXPECT_EQ(MdlMisc::FindFldVal(rs, QStringLiteral("PrdName Like 'cro*'"), QStringLiteral("PrdId")),
              QStringLiteral("2"));
    EXPECT_EQ(MdlMisc::FindFldVal(rs, QStringLiteral("PrdId > 2"), QStringLiteral("PrdCode")), QStringLiteral("C2"));
    EXPECT_EQ(MdlMisc::FindFldVal(rs, QStringLiteral("PrdId = 9"), QStringLiteral("PrdName")), QString());
    EXPECT_TRUE(rec.boxes.empty());
    // An unknown column is an error and shows one box, unlike the search for product 9 above,
    // which finds nothing and stays silent. Both return an empty string.
    EXPECT_EQ(MdlMisc::FindFldVal(rs, QStringLiteral("NoSuchColumn = 1"), QStringLiteral("PrdName")), QString());
    EXPECT_EQ(rec.boxes.size(), 1u);

    // The search remembers its last find between calls, so it has to be reset before a new list is
    // searched.
    MdlMisc::ResetSrchPrdName();
    int pos = -1;
    MdlMisc::SrchPrdName(QStringLiteral("cro"), rs, pos);
    EXPECT_EQ(pos, 1);
    // Typing on moves forward from the last find: "cro" stopped at Crocin, and "crocin a" fits
    // only the row after it.
    MdlMisc::SrchPrdName(QStringLiteral("crocin a"), rs, pos);
    EXPECT_EQ(pos, 2);
    MdlMisc::SrchPrdName(QStringLiteral("Am"), rs, pos);  // behind the last find: from the top again
    EXPECT_EQ(pos, 0);
    // Nothing starts with "zz", and pos is 0 afterwards, as it was before.
    MdlMisc::SrchPrdName(QStringLiteral("zz"), rs, pos);
    EXPECT_EQ(pos, 0);
    MdlMisc::SrchPrdName(QStringLiteral("Dolo"), rs, pos);
    EXPECT_EQ(pos, 3);
    // An empty text goes back to the first row, here from position 3.
    MdlMisc::SrchPrdName(QString(), rs, pos);
    EXPECT_EQ(pos, 0);
}

INSTANTIATE_BOTH_BACKENDS(SharedLookupsTest);
