/*
 * Exercises the deletion of sales bills, returns and challans. written() inserts a document's rows
 * in every table involved with ids counted from a base, doc() describes that document for
 * SalesDelete::DeleteSalesDoc, and present() then names the tables whose rows are still there. The
 * tests compare that list with what should survive, and look at the LinkId by which a challan
 * points to its bill. The messages that refuse to delete an invoiced challan are checked
 * separately.
 */
#include "sales/SalesDelete.h"

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

constexpr long long kDelParty = 40;
constexpr long long kDelCashParty = 41;

class SalesDeleteTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this test the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // Apart from id and name the two accounts differ only in their group. A bill of the first
        // loses its AgA1 row on deletion, a bill of the second keeps it.
        TestAccount(st()).id(kDelParty).grpId(4).name(QStringLiteral("Party")).insert();
        TestAccount(st()).id(kDelCashParty).grpId(2).name(QStringLiteral("Till")).insert();
    }

    // A challan of the company made from (linked to) the bill in linkId.
    void challan(long long spId, long long linkId)
    {
        TestBill(yr()).id(spId).docId(95).newId(st().gintNewId).linkId(linkId).insert();
    }
    // A table that is gone counts as holding nothing.
    bool has(const QString& table, const QString& key, long long id)
    {
        try {
            // Table and key are put into the text because a placeholder cannot stand for a name;
            // only the id is bound. AFailureDeletesNothing needs the catch below, as it drops
            // PatInfo before calling present().
            return yr().exists(QStringLiteral("Select 1 from %1 where %2 = ?").arg(table, key), {id});
        } catch (const DbError&) {
            return false;
        }
    }

    // A document with everything its save writes, ids counted from base.
    SalesDelete::Linked written(long long base, int docId, long long party, const QString& pref, long long no)
    {
        // Filled by position: the document is base, sf1Id base + 1, file1Id base + 2, and the two
        // links take the last two. A document from base 10 uses ids 10 to 14, so bases must lie at
        // least 5 apart, and present() repeats the same offsets.
        SalesDelete::Linked l{base, base + 1, base + 2, base + 3, base + 4};
        TestBill(yr())
            .id(base)
            .docId(docId)
            .newId(st().gintNewId)
            .pref(pref)
            .no(no)
            .date(QDate(2026, 6, 1))
            .set(QStringLiteral("File1Id"), l.file1Id)
            .insert();
        TestBillLine(yr()).id(base).spId(base).prdId(7).qty(2).insert();
        TestBatchMove(yr()).id(base).batchId(1).spId(base).insert();
        TestStockHeader(yr()).id(l.sf1Id).insert();
        TestStockLine(yr()).id(base).sf1Id(l.sf1Id).insert();
        TestVoucher(yr()).id(l.file1Id).docId(docId).actId(party).insert();
        TestVoucherLine(yr()).id(base).file1Id(l.file1Id).actId(2).insert();
        TestDocLink(yr()).id(l.vchLinkId).insert();
        TestDocLink(yr()).id(l.stkLinkId).insert();
        TestPatient(yr()).id(base).spId(base).insert();
        TestBillWiseItem(yr())
            .id(base)
            .newId(st().gintNewId)
            .locId(st().gintLocId)
            .docId(docId)
            .pref(pref)
            .no(no)
            .actId(party)
            .effect(QStringLiteral("1"))
            .amount(100)
            .insert();
        return l;
    }
    // Every row `written` made, and whether it is there.
    QStringList present(long long base)
    {
        const struct {
            const char* table;
            const char* key;
            // Added to base to get the row's id; it must agree with the ids written() gives out.
            // MdlsDefM is listed twice because a document has two link rows there.
            long long offset;
        } rows[] = {{"SP", "SPId", 0},           {"SPDet", "SPDetId", 0},      {"PrdEntDet", "PrdEntDetId", 0},
                    {"SF1", "SF1Id", 1},         {"SF2", "SF2Id", 0},          {"File1", "File1Id", 2},
                    {"File2", "File2Id", 0},     {"MdlsDefM", "MdlDefMId", 3}, {"MdlsDefM", "MdlDefMId", 4},
                    {"PatInfo", "PatInfoId", 0}, {"AgA1", "AgA1Id", 0}};
        QStringList out;
        // Names come out in the order of the array, and QStringList compares in order, so expected
        // lists have to follow it.
        for (const auto& r : rows)
            if (has(QString::fromLatin1(r.table), QString::fromLatin1(r.key), base + r.offset))
                out << QString::fromLatin1(r.table);
        return out;
    }

    SalesDelete::Doc doc(const SalesDelete::Linked& own, int docId, long long party)
    {
        SalesDelete::Doc d;
        d.docId = docId;
        d.own = own;
        d.partyId = party;
        // Prefix, number, date and net repeat what written() stores for a document WS 5: 1 June
        // 2026 and an amount of 100. A test that writes another number has to change them here
        // too.
        d.docPref = QStringLiteral("WS");
        d.docNo = 5;
        d.docDate = QDate(2026, 6, 1);
        d.roundedNet = 100;
        return d;
    }
};

// What present() returns for an untouched document, in the same order as its table of rows.
const QStringList kEveryWrittenRow{"SP",    "SPDet",    "PrdEntDet", "SF1",     "SF2", "File1",
                                   "File2", "MdlsDefM", "MdlsDefM",  "PatInfo", "AgA1"};

TEST_P(SalesDeleteTest, BillGoesWithItsReturnAndFreesItsChallans)
{
    const auto bill = written(10, 93, kDelParty, QStringLiteral("WS"), 5);
    const auto ret = written(30, 96, kDelParty, QStringLiteral("SR"), 1);
    // A second bill of the same party, differing in number only, which must come through the
    // deletion whole.
    written(50, 93, kDelParty, QStringLiteral("WS"), 6);
    // Ids 20 and 21 lie between the bill's 10 to 14 and the return's 30 to 34, so they clash with
    // neither in SP.
    for (long long id : {20, 21})
        challan(id, 10);
    auto d = doc(bill, 93, kDelParty);
    d.salesReturn = ret;
    // The last value of each line is the challan it was read from; both challans are to be freed.
    d.lines = {{7, 2, QStringLiteral("B1"), QStringLiteral("01/12/2027"), 20},
               {7, 1, QStringLiteral("B1"), QStringLiteral("01/12/2027"), 21}};

    SalesDelete::DeleteSalesDoc(st(), d);
    EXPECT_EQ(present(10), QStringList());
    // The return's patient row and bill-wise item are not the bill's.
    EXPECT_EQ(present(30), (QStringList{"PatInfo", "AgA1"}));
    EXPECT_EQ(present(50), kEveryWrittenRow);
    // Freed means that LinkId is back to 0, the value challan() is given for one without a bill.
    for (long long challan : {20, 21})
        EXPECT_EQ(yr().value(QStringLiteral("Select LinkId from SP where SPId = ?"), {challan}).toLongLong(), 0);
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_P(SalesDeleteTest, CashBillAndChallanKeepTheirBillWiseRows)
{
    // A cash party's items are not the bill-wise dialog's; a challan has no voucher.
    const auto cash = written(10, 93, kDelCashParty, QStringLiteral("WS"), 5);
    SalesDelete::DeleteSalesDoc(st(), doc(cash, 93, kDelCashParty));
    EXPECT_EQ(present(10), QStringList{"AgA1"});

    // The party is not a cash party this time, so it is the document type, 95 and not 93, that
    // keeps the AgA1 row.
    const auto challan = written(60, 95, kDelParty, QStringLiteral("WS"), 5);
    SalesDelete::DeleteSalesDoc(st(), doc(challan, 95, kDelParty));
    EXPECT_EQ(present(60), QStringList{"AgA1"});
}

TEST_P(SalesDeleteTest, InvoicedChallanIsRefused)
{
    TestBill(yr())
        .id(70)
        .docId(93)
        .newId(st().gintNewId)
        .pref(QStringLiteral("WS"))
        .no(44)
        .date(QDate(2026, 6, 3))
        .insert();
    // 71 is linked to bill 70, and 72, with link 0, has not been invoiced.
    challan(71, 70);
    challan(72, 0);
    EXPECT_EQ(
        SalesDelete::InvoicedChallanMessage(st(), 95, 71),
        QStringLiteral("Invoice No. WS44  is already prepared from this DC, therefore this DC can not be deleted."));
    EXPECT_EQ(SalesDelete::CheckChallanFree(st(), 95, 71),
              QStringLiteral("Can't Delete. Sales bill 'WS44 Dated 03-06-2026' is prepared using this challan."));
    // An empty string means that nothing stands in the way. The next call gets one too, as 93 is a
    // bill and not a challan.
    EXPECT_EQ(SalesDelete::CheckChallanFree(st(), 95, 72), QString());
    EXPECT_EQ(SalesDelete::CheckChallanFree(st(), 93, 70), QString());
}

TEST_P(SalesDeleteTest, AFailureDeletesNothing)
{
    const auto bill = written(10, 93, kDelParty, QStringLiteral("WS"), 5);
    challan(20, 10);
    auto d = doc(bill, 93, kDelParty);
    d.lines = {{7, 2, QStringLiteral("B1"), QStringLiteral("01/12/2027"), 20}};
    // With the table gone the deletion must fail with a DbError, and whatever it did before that
    // point has to be undone.
    yr().execRaw(QStringLiteral("DROP TABLE PatInfo"));
    EXPECT_THROW(SalesDelete::DeleteSalesDoc(st(), d), DbError);
    QStringList without = kEveryWrittenRow;
    // The PatInfo row went with its table and not through the deletion, so it alone is taken off
    // the expected list.
    without.removeAll(QStringLiteral("PatInfo"));
    EXPECT_EQ(present(10), without);
    // The challan still points to bill 10, so freeing it belongs to the same all-or-nothing step
    // as the deletes.
    EXPECT_EQ(yr().value(QStringLiteral("Select LinkId from SP where SPId = 20")).toLongLong(), 10);
}

INSTANTIATE_BOTH_BACKENDS(SalesDeleteTest);

}  // namespace
