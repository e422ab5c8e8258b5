// Renumbering vouchers and trade documents: date order from the start number,
// one series per kind, prefixes merged, and the rows that carry a number
// following their document.
#include "accounts/VoucherRenumber.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QSqlQuery>

namespace {

// Runs VoucherRenumber::Renumber on small sets of rows and reads the resulting prefixes and
// numbers back from the tables. A test inserts documents with voucher() and trade(), ties rows to
// them with link() and billWise(), builds a request with ask() and compares numbers() with the
// expected list. The counters at the end of the class hand out ascending keys, so numbers() lists
// rows in the order they were inserted, whatever number they end up with. Links and bill-wise rows
// refer to document keys, so the documents go in first.
class VoucherRenumberTest : public CompanyTest {
protected:
    long long voucher(int docId, const QString& pref, long long no, const QDate& date)
    {
        return TestVoucher(st()).id(++m_file1Id).docId(docId).pref(pref).no(no).sttsId("1").date(date).insert();
    }
    long long trade(int docId, const QString& pref, long long no, const QDate& date)
    {
        const long long id = ++m_spId;
        TestBill(st()).id(id).docId(docId).pref(pref).no(no).date(date).insert();
        return id;
    }
    void link(long long spId, int engine, long long target)
    {
        TestDocLink(st()).id(++m_linkId).module(20).fromId(spId).engine(engine).engineFromId(target).insert();
    }
    // A bill-wise item of the document and an adjustment it made.
    void billWise(int docId, const QString& pref, long long no, long long file1Id)
    {
        // One counter value serves as the key of both rows, which lets the adjustment name its
        // item without a lookup.
        ++m_agId;
        TestBillWiseItem(st()).id(m_agId).docId(docId).file1Id(file1Id).pref(pref).no(no).insert();
        TestBillWiseAdjustment(st()).id(m_agId).itemId(m_agId).docId(docId).file1Id(file1Id).pref(pref).no(no).insert();
    }
    // "prefix:number" of the rows of a table by key order.
    QStringList numbers(const QString& table, const QString& key, const QString& prefCol = QStringLiteral("DocPref"))
    {
        QStringList out;
        QSqlQuery q = yr().exec(QStringLiteral("SELECT %1, DocNo FROM %2 ORDER BY %3").arg(prefCol, table, key));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return out;
    }
    // The start number defaults to 1, and the year ids come from the open session, the same source
    // the inserted rows rely on.
    VoucherRenumber::Run ask(bool trade, QList<int> docIds, const QString& oldPref, const QString& newPref,
                             long long start = 1)
    {
        VoucherRenumber::Run r;
        r.trade = trade;
        r.docIds = std::move(docIds);
        r.oldPrefix = oldPref;
        r.newPrefix = newPref;
        r.startNo = start;
        r.newId = st().gintNewId;
        r.oldId = st().gintOldId;
        return r;
    }

    long long m_file1Id = 0, m_spId = 0, m_linkId = 0, m_agId = 0;
};

TEST_P(VoucherRenumberTest, VouchersTakeNumbersInDateOrderWithTheirBillWiseRows)
{
    // Key order and date order differ on purpose: by date the second row comes first, then the
    // third, then the first, so the numbers 1, 2, 3 land as 3, 1, 2 in key order.
    voucher(67, QStringLiteral("R"), 1, QDate(2026, 4, 3));
    const long long second = voucher(67, QStringLiteral("R"), 2, QDate(2026, 4, 1));
    voucher(67, QStringLiteral("R"), 5, QDate(2026, 4, 2));
    billWise(67, QStringLiteral("R"), 2, second);
    voucher(68, QStringLiteral("R"), 4, QDate(2026, 4, 1));  // another kind keeps its number
    QList<int> progress;
    // The old prefix is given as " r" while the rows hold "R", so the match has to ignore case and
    // surrounding blanks. The return value is the count of renumbered vouchers, 3, without the one
    // of kind 68.
    EXPECT_EQ(VoucherRenumber::Renumber(yr(), ask(false, {67}, QStringLiteral(" r"), QStringLiteral("R")),
                                        [&](int done, int total) { progress << done << total; }),
              3);
    EXPECT_EQ(numbers(QStringLiteral("File1"), QStringLiteral("File1Id")), (QStringList{"R:3", "R:1", "R:2", "R:4"}));
    EXPECT_EQ(numbers(QStringLiteral("AgA1"), QStringLiteral("AgA1Id")), QStringList{"R:1"});
    EXPECT_EQ(numbers(QStringLiteral("AgA2"), QStringLiteral("AgA2Id")), QStringList{"R:1"});
    EXPECT_EQ(progress, (QList<int>{1, 3, 2, 3, 3, 3}));
}

TEST_P(VoucherRenumberTest, APrefixMergesIntoTheNewOneAsTyped)
{
    voucher(70, QStringLiteral("a"), 1, QDate(2026, 5, 1));
    voucher(70, QStringLiteral("B"), 1, QDate(2026, 4, 20));
    voucher(70, QStringLiteral("A "), 2, QDate(2026, 5, 9));
    voucher(70, QStringLiteral("C"), 1, QDate(2026, 4, 1));
    // Vouchers of the old and the new prefix form one series from 10: "B" of 20 April takes 10,
    // "a" of 1 May takes 11 and "A " of 9 May takes 12. The new prefix is stored with its leading
    // blank, and "C" stays out.
    VoucherRenumber::Renumber(yr(), ask(false, {70}, QStringLiteral("A"), QStringLiteral(" b"), 10));
    EXPECT_EQ(numbers(QStringLiteral("File1"), QStringLiteral("File1Id")),
              (QStringList{" b:11", " b:10", " b:12", "C:1"}));
    // An empty new prefix takes in the vouchers without one.
    voucher(70, QString(), 7, QDate(2026, 4, 2));
    VoucherRenumber::Renumber(yr(), ask(false, {70}, QStringLiteral("C"), QString()));
    EXPECT_EQ(numbers(QStringLiteral("File1"), QStringLiteral("File1Id")),
              (QStringList{" b:11", " b:10", " b:12", ":1", ":2"}));
}

TEST_P(VoucherRenumberTest, EachKindOfAListStartsAgain)
{
    const VoucherRenumber::Kind* receipts = VoucherRenumber::KindOf(8);
    ASSERT_NE(receipts, nullptr);
    EXPECT_EQ(receipts->text, QStringLiteral("Receipt Voucher"));
    const QList<int> ids = VoucherRenumber::DocIdsOf(datSet(), receipts->types);
    EXPECT_TRUE(ids.contains(15) && ids.contains(67)) << ids.size();
    // The two X vouchers share a date but not a kind, so both take the start number 4; a series
    // running across kinds would give 4 and 5. The Y voucher shows that another prefix of a listed
    // kind is left alone.
    voucher(15, QStringLiteral("X"), 8, QDate(2026, 4, 5));
    voucher(67, QStringLiteral("X"), 9, QDate(2026, 4, 5));
    voucher(67, QStringLiteral("Y"), 3, QDate(2026, 4, 5));
    EXPECT_EQ(VoucherRenumber::Prefixes(yr(), ids, false), (QStringList{"X", "Y"}));
    VoucherRenumber::Renumber(yr(), ask(false, ids, QStringLiteral("X"), QStringLiteral("X"), 4));
    EXPECT_EQ(numbers(QStringLiteral("File1"), QStringLiteral("File1Id")), (QStringList{"X:4", "X:4", "Y:3"}));
}

TEST_P(VoucherRenumberTest, TradeDocumentsCarryTheirLinkedRows)
{
    // Bill 1 (old 9, earlier) and bill 2 (old 1): the new number of the first
    // is the old number of the second, and each keeps its own rows.
    const long long b1 = trade(93, QStringLiteral("S"), 9, QDate(2026, 4, 1));
    const long long b2 = trade(93, QStringLiteral("S"), 1, QDate(2026, 4, 2));
    const long long v1 = voucher(93, QStringLiteral("S"), 9, QDate(2026, 4, 1));
    const long long v2 = voucher(93, QStringLiteral("S"), 1, QDate(2026, 4, 2));
    const long long rct = voucher(67, QStringLiteral("R"), 6, QDate(2026, 4, 3));
    link(b1, 1, v1);
    link(b2, 1, v2);
    link(b1, 1, rct);  // a receipt made from the bill keeps its number
    link(b1, 2, 500);
    TestStockHeader(yr()).id(500).pref(QStringLiteral("S")).no(9).insert();
    TestBatchMove(st()).id(1).spId(b2).pref(QStringLiteral("S")).no(1).insert();

    billWise(93, QStringLiteral("S"), 9, v1);
    billWise(93, QStringLiteral("S"), 1, v2);
    // A challan has no voucher: its items are found with voucher 0.
    trade(95, QStringLiteral("D"), 4, QDate(2026, 4, 1));
    // The item is stored with a small "d" although the challan has "D"; finding it later therefore
    // depends on a match that ignores case.
    billWise(95, QStringLiteral("d"), 4, 0);

    // The challan's kind is in the list but its prefix is neither S nor T, so it and its bill-wise
    // rows keep number 4 in this run.
    VoucherRenumber::Renumber(yr(), ask(true, {93, 95}, QStringLiteral("s"), QStringLiteral("T")));
    EXPECT_EQ(numbers(QStringLiteral("SP"), QStringLiteral("SPId")), (QStringList{"T:1", "T:2", "D:4"}));
    EXPECT_EQ(numbers(QStringLiteral("File1"), QStringLiteral("File1Id")), (QStringList{"T:1", "T:2", "R:6"}));
    EXPECT_EQ(numbers(QStringLiteral("SF1"), QStringLiteral("SF1Id"), QStringLiteral("DocPrefix")), QStringList{"T:1"});
    EXPECT_EQ(numbers(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId")), QStringList{"T:2"});
    EXPECT_EQ(numbers(QStringLiteral("AgA1"), QStringLiteral("AgA1Id")), (QStringList{"T:1", "T:2", "d:4"}));
    EXPECT_EQ(numbers(QStringLiteral("AgA2"), QStringLiteral("AgA2Id")), (QStringList{"T:1", "T:2", "d:4"}));

    // Now the challan moves from 4 to 1, and its item follows through kind, prefix and number,
    // taking the prefix as typed.
    VoucherRenumber::Renumber(yr(), ask(true, {95}, QStringLiteral("D"), QStringLiteral("D"), 1));
    EXPECT_EQ(numbers(QStringLiteral("AgA1"), QStringLiteral("AgA1Id")), (QStringList{"T:1", "T:2", "D:1"}));
}

TEST_P(VoucherRenumberTest, AFailureLeavesEveryNumberAsItWas)
{
    // Number 5 would become 1 in a completed run, so finding S:5 afterwards proves that the change
    // was undone and not merely invisible.
    const long long bill = trade(93, QStringLiteral("S"), 5, QDate(2026, 4, 3));
    link(bill, 1, voucher(93, QStringLiteral("S"), 5, QDate(2026, 4, 3)));
    // The batch movements fail after the voucher has taken its new number.
    yr().execRaw(QStringLiteral("DROP TABLE PrdEntDet"));
    EXPECT_THROW(VoucherRenumber::Renumber(yr(), ask(true, {93}, QStringLiteral("S"), QStringLiteral("S"))), DbError);
    EXPECT_EQ(yr().transactionDepth(), 0);
    EXPECT_EQ(numbers(QStringLiteral("File1"), QStringLiteral("File1Id")), QStringList{"S:5"});
    EXPECT_EQ(numbers(QStringLiteral("SP"), QStringLiteral("SPId")), QStringList{"S:5"});
}

// The TEST_P bodies above run only through an instantiation, which has to come after the fixture
// is declared.
INSTANTIATE_BOTH_BACKENDS(VoucherRenumberTest);

}  // namespace
