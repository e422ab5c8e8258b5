// The older pharmacy sales bills without the window, over the four kinds of
// the kind table: save, load, edit and delete with their stock, batches,
// balanced voucher, open item and links; a bill of the main sales window
// edited here; the challan read-in; the faults mended (unknown batch, no
// sales account, one batch balance for all kinds, a failing save rolled back).
#include "PharmaFixture.h"
#include "SavedRows.h"
#include "core/LibFun01.h"
#include "challan/ChallanDoc.h"
#include "support/BooksCheck.h"
#include "sales/PharmaSalesDoc.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"

namespace pharma_sales_doc_test {

namespace P = PharmaSalesDoc;

class PharmaSalesDocTest : public PharmaFixture {
protected:
    using SalesSaveFixture::bill;

    // RAMA's own sales rate of the product from 1 April: 25 a strip, MRP 32.
    void ramaRate(long long id, long long prdId)
    {
        TestPartyRate(st())
            .id(id)
            .prdId(prdId)
            .actId(rama)
            .rateType(QStringLiteral("2"))
            .date(QDate(2026, 4, 1))
            .unitId(2)
            .purRate(0)
            .salRate(25)
            .mrp(32)
            .rateA(0)
            .insert();
    }

    // A line of paracetamol from a batch: qty strips at rate.
    P::Line line(const P::Bill& b, int sr, const QString& batch, double qty, double rate, double free = 0)
    {
        P::Line l;
        l.sr = sr;
        l.productId = 101LL;
        l.unitId = 2;
        l.batchControl = true;
        l.batch = batch;
        l.expiry = QStringLiteral("31/Mar/2028");
        l.rate = rate;
        l.mrp = 30.0;
        l.taxCode = 1;
        if (P::KindOf(b.variant).freeQty)
            l.freeQty = free;
        if (b.variant == P::Variant::GodownPerLine)
            l.gdnId = 1;
        if (P::KindOf(b.variant).lineAccount) {
            l.actId = sr == 1 ? 2LL : kExportSales;
        }
        EXPECT_TRUE(P::TakeQty(l, qty, b.variant, b.taxPos));
        return l;
    }

    // A credit bill of RAMA in godown 1: 10 strips of batch B1 at 20 (2 free
    // where the kind has free goods) and 3 of batch B2 at 10, 5% discount.
    P::Bill bill(P::Variant v)
    {
        P::Bill b;
        b.variant = v;
        b.taxPos = P::TaxInFooter;
        b.docPref = QStringLiteral("PH");
        b.docNo = QStringLiteral("1");
        b.docDate = QDate(2026, 5, 10);
        b.partyId = rama;
        b.dueDays = QStringLiteral("15");
        b.gdnId = 1;
        b.costId = 1;
        b.freightType = QStringLiteral("Paid");
        if (P::KindOf(v).billAccount)
            b.salesActId = kExportSales;
        b.lines = {line(b, 1, QStringLiteral("B1"), 10, 20, 2), line(b, 2, QStringLiteral("B2"), 3, 10)};
        b.footer.discRate = 5;
        recompute(b);
        return b;
    }
    void recompute(P::Bill& b)
    {
        b.totals = P::CalNet(st(), b.variant, b.lines, b.footer, TradeFooter::None, b.taxPos, b.taxOnRate);
        b.footer = b.totals.fields;
    }
    double one(const QString& sql, const QVariantList& p = {}) { return yr().value(sql, p).toDouble(); }
    // The debits and credits of a voucher.
    std::pair<double, double> sides(long long file1Id)
    {
        const double dr =
            one(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = ? AND ActEffect = '1'"), {file1Id}) +
            one(QStringLiteral("SELECT coalesce(sum(Amt), 0) FROM File2 WHERE File1Id = ? AND ActEffect = '1'"),
                {file1Id});
        const double cr = one(
            QStringLiteral("SELECT coalesce(sum(Amt), 0) FROM File2 WHERE File1Id = ? AND ActEffect = '2'"), {file1Id});
        return {dr, cr};
    }
    void expectBalanced(long long file1Id, double net, const char* at)
    {
        const auto [dr, cr] = sides(file1Id);
        EXPECT_NEAR(one(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = ?"), {file1Id}), net, 0.005) << at;
        EXPECT_NEAR(cr, dr, 0.005) << at;
    }
    // A delivery challan of RAMA dated 2 May that took 4 strips of B1.
    long long challan()
    {
        const long long id = yr().nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        TestBill(st())
            .id(id)
            .docId(P::KindChallan)
            .pref(QStringLiteral("dc"))
            .no(12)
            .date(QDate(2026, 5, 2))
            .set(QStringLiteral("Grp1Id"), 4)
            .act1Id(rama)
            .cntId(rama)
            .gdnId(1)
            .set(QStringLiteral("CostId"), 1)
            .set(QStringLiteral("UpStk"), QStringLiteral("1"))
            .set(QStringLiteral("Destination"), QStringLiteral("Pune"))
            .insert();
        TestBillLine(st())
            .id(id * 10)
            .spId(id)
            .srNo(1)
            .prdId(101)
            .qty(4)
            .unitId(2)
            .rate(15)
            .set(QStringLiteral("RgEntNo"), QStringLiteral("B1"))
            .set(QStringLiteral("RgPgNo"), QStringLiteral("31/Mar/2028"))
            .basQty(4)
            .gdnId(1)
            .insert();
        TestBatchMove(st())
            .batchId(b1)
            .gdnId(1)
            .locId(st().gintLocId)
            .spId(id)
            .spDetId(id * 10)
            .docId(95)
            .date(QDate(2026, 5, 2))
            .qty(4)
            .unitId(2)
            .basQty(4)
            .insert();
        return id;
    }
};

TEST_P(PharmaSalesDocTest, EachKindSavesLoadsEditsAndDeletesWithItsStockBatchesVoucherOpenItemAndLinks)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        const double bal1 = balance(b1), bal2 = balance(b2);
        P::Bill b = bill(k.variant);
        const P::Result r = P::Save(st(), b);
        ASSERT_TRUE(r.saved());
        const long long sp = r.spId;
        const double out1 = k.freeQty ? 12 : 10;
        EXPECT_EQ(one(QStringLiteral("SELECT DocId FROM SP WHERE SPId = ?"), {sp}), k.docId);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SPDet WHERE SPId = ?"), {sp}), 2);
        EXPECT_EQ(one(QStringLiteral("SELECT sum(Qty) FROM SF2 WHERE SF1Id = ?"), {r.links.sf1Id}), out1 + 3);
        // One balance for every kind, in base units: the batches go down by what left.
        EXPECT_DOUBLE_EQ(balance(b1), bal1 - out1);
        EXPECT_DOUBLE_EQ(balance(b2), bal2 - 3);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE SPId = ? AND PrdEntId IN (?, ?) AND "
                                     "GdnId = 1 AND DocId = ?"),
                      {sp, b1, b2, k.docId}),
                  2);
        expectBalanced(r.links.file1Id, b.totals.roundedNet, "new");
        if (k.lineAccount) {
            const QList<double> shares = P::Shares(b.lines, b.totals.fields, b.totals.roundedNet);
            EXPECT_EQ(one(QStringLiteral("SELECT Amt FROM File2 WHERE File1Id = ? AND ActId = ?"),
                          {r.links.file1Id, kExportSales}),
                      shares[1]);
        }
        if (k.billAccount) {
            EXPECT_EQ(one(QStringLiteral("SELECT ActId FROM File2 WHERE File1Id = ?"), {r.links.file1Id}),
                      kExportSales);
        }
        EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT DocAmt FROM AgA1 WHERE ActId = ? AND DocId = ?"), {rama, k.docId}),
                         b.totals.roundedNet);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM MdlsDefM WHERE MdlId = 20 AND MdlFrTrnId = ?"), {sp}), 2);

        std::optional<P::Bill> l = P::Load(st(), sp, k.variant, P::TaxInFooter);
        ASSERT_TRUE(l.has_value());
        ASSERT_EQ(l->lines.size(), 2);
        EXPECT_EQ(l->lines[0].prdEntId.value_or(0), b1);
        EXPECT_EQ(l->lines[1].batch, QStringLiteral("B2"));
        EXPECT_DOUBLE_EQ(l->totals.roundedNet, b.totals.roundedNet);
        EXPECT_EQ(l->links.file1Id, r.links.file1Id);
        if (k.lineAccount) {
            EXPECT_EQ(l->lines[1].actId.toLongLong(), kExportSales);
        }
        if (k.billAccount) {
            EXPECT_EQ(l->salesActId, kExportSales);
        }
        EXPECT_FALSE(
            P::Load(st(), sp,
                    k.variant == P::Variant::ChosenAccount ? P::Variant::AccountPerLine : P::Variant::ChosenAccount,
                    P::TaxInFooter)
                .has_value());

        // The edit takes back what the bill took before it counts the balance.
        ASSERT_TRUE(P::TakeQty(l->lines[0], 99, k.variant, P::TaxInFooter));
        if (k.freeQty)
            l->lines[0].freeQty = 1.0;
        recompute(*l);
        const P::Result e = P::Save(st(), *l);
        ASSERT_TRUE(e.saved());
        EXPECT_EQ(e.spId, sp);
        EXPECT_EQ(e.links.file1Id, r.links.file1Id);
        EXPECT_DOUBLE_EQ(balance(b1), bal1 - (k.freeQty ? 100 : 99));
        expectBalanced(r.links.file1Id, l->totals.roundedNet, "edited");
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM File2 WHERE File1Id = ?"), {r.links.file1Id}),
                  k.lineAccount ? 2 : 1);

        P::Delete(st(), *l);
        EXPECT_DOUBLE_EQ(balance(b1), bal1);
        for (const char* sql :
             {"SELECT count(*) FROM SP WHERE SPId = ?", "SELECT count(*) FROM SPDet WHERE SPId = ?",
              "SELECT count(*) FROM PrdEntDet WHERE SPId = ?", "SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?"})
            EXPECT_EQ(one(QString::fromLatin1(sql), {sp}), 0) << sql;
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM File2 WHERE File1Id = ?"), {r.links.file1Id}), 0);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF1 WHERE SF1Id = ?"), {r.links.sf1Id}), 0);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM AgA1 WHERE DocId = ?"), {k.docId}), 0);
    }
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char(' ')).toStdString();
}

// A new bill of every kind takes the next key of each table it writes, its
// header carrying its voucher, and the voucher posts the party under the
// group the header names. Before the save each table holds a row above all
// the others' keys, each at its own height, so a key taken from another
// table's sequence, or counted before those rows, shows.
TEST_P(PharmaSalesDocTest, EachKindsNewBillTakesTheNextKeyOfEveryTableItWrites)
{
    const struct {
        const char* table;
        const char* key;
        const char* mine;  // the new bill's rows
        long long (*above)(Connection&, long long);
    } tables[] = {
        {"SP", "SPId", "SPId = :sp", [](Connection& cn, long long id) { return TestBill(cn).id(id).insert(); }},
        {"SPDet", "SPDetId", "SPId = :sp",
         [](Connection& cn, long long id) { return TestBillLine(cn).id(id).insert(); }},
        {"SF1", "SF1Id", "SF1Id = :sf1",
         [](Connection& cn, long long id) { return TestStockHeader(cn).id(id).insert(); }},
        {"SF2", "SF2Id", "SF1Id = :sf1",
         [](Connection& cn, long long id) { return TestStockLine(cn).id(id).insert(); }},
        {"PrdEntDet", "PrdEntDetId", "SPId = :sp",
         [](Connection& cn, long long id) { return TestBatchMove(cn).id(id).insert(); }},
        {"File1", "File1Id", "File1Id = :file1",
         [](Connection& cn, long long id) { return TestVoucher(cn).id(id).insert(); }},
        {"File2", "File2Id", "File1Id = :file1",
         [](Connection& cn, long long id) { return TestVoucherLine(cn).id(id).insert(); }},
        {"MdlsDefM", "MdlDefMId", "MdlFrTrnId = :sp",
         [](Connection& cn, long long id) { return TestDocLink(cn).id(id).insert(); }},
    };
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        long long top = 0;
        for (const auto& t : tables)
            top = std::max(top, static_cast<long long>(one(QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2")
                                                               .arg(QLatin1String(t.key), QLatin1String(t.table)))));
        QList<long long> above;
        QList<double> next;
        for (qsizetype i = 0; i < std::size(tables); ++i) {
            above << tables[i].above(yr(), top + 10 * (i + 1));
            next << static_cast<double>(above.last() + 1);
        }
        P::Bill b = bill(k.variant);
        const P::Result r = P::Save(st(), b);
        ASSERT_TRUE(r.saved());
        for (qsizetype i = 0; i < std::size(tables); ++i) {
            const auto& t = tables[i];
            SCOPED_TRACE(t.table);
            const QString mine = QString::fromLatin1(t.mine)
                                     .replace(QLatin1String(":sp"), QString::number(r.spId))
                                     .replace(QLatin1String(":sf1"), QString::number(r.links.sf1Id))
                                     .replace(QLatin1String(":file1"), QString::number(r.links.file1Id));
            EXPECT_EQ(one(QStringLiteral("SELECT min(%1) FROM %2 WHERE %3")
                              .arg(QLatin1String(t.key), QLatin1String(t.table), mine)),
                      next[i]);
        }
        for (qsizetype i = 0; i < std::size(tables); ++i)
            yr().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(QLatin1String(tables[i].table), QLatin1String(tables[i].key)),
                         {above[i]});
        EXPECT_EQ(one(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {r.spId}), r.links.file1Id);
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM File1 WHERE File1Id = ? AND GrpId = (SELECT Grp1Id FROM SP "
                                     "WHERE SPId = ?) AND ActId = (SELECT Act1Id FROM SP WHERE SPId = ?)"),
                      {r.links.file1Id, r.spId, r.spId}),
                  1);
        expectBalanced(r.links.file1Id, b.totals.roundedNet, "new");
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        // Gone again, so that the next kind finds the batches' stock.
        const std::optional<P::Bill> saved = P::Load(st(), r.spId, k.variant, P::TaxInFooter);
        ASSERT_TRUE(saved.has_value());
        P::Delete(st(), *saved);
    }
}

// The account-per-line bill's voucher lines are its lines' credits alone, each
// on its account and group for its share, keyed on from the table's highest
// in the lines' order, as new and as edited.
TEST_P(PharmaSalesDocTest, TheAccountPerLineBillsCreditsAreKeyedInTheLinesOrder)
{
    batch(101, QStringLiteral("B3"), 10, 9, 9.5);
    P::Bill b = bill(P::Variant::AccountPerLine);
    b.lines << line(b, 3, QStringLiteral("B3"), 2, 10);
    recompute(b);
    const long long next =
        static_cast<long long>(one(QStringLiteral("SELECT coalesce(max(File2Id), 0) + 1 FROM File2")));
    const auto expectCredits = [&](const P::Bill& saved, long long file1Id, const char* at) {
        SCOPED_TRACE(at);
        const QList<double> shares = P::Shares(saved.lines, saved.totals.fields, saved.totals.roundedNet);
        QSqlQuery q = yr().exec(QStringLiteral("SELECT File2Id, GrpId, ActId, ActEffect, Amt, ChqNo, DrawnBank, DocRmk "
                                               "FROM File2 WHERE File1Id = ? ORDER BY File2Id"),
                                {file1Id});
        const long long acts[] = {2, kExportSales, kExportSales};
        int i = 0;
        for (; q.next(); ++i) {
            ASSERT_LT(i, 3);
            EXPECT_EQ(q.value(0).toLongLong(), next + i);
            EXPECT_EQ(q.value(1).toLongLong(), 6);
            EXPECT_EQ(q.value(2).toLongLong(), acts[i]);
            EXPECT_EQ(q.value(3).toString(), QStringLiteral("2"));
            EXPECT_DOUBLE_EQ(q.value(4).toDouble(), shares[i]);
            EXPECT_FALSE(q.value(5).isNull());
            EXPECT_EQ(q.value(5).toString(), QString());
            EXPECT_EQ(q.value(6).toLongLong(), 0);
            EXPECT_FALSE(q.value(7).isNull());
            EXPECT_EQ(q.value(7).toString(), QString());
        }
        EXPECT_EQ(i, 3);
        expectBalanced(file1Id, saved.totals.roundedNet, at);
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    };
    const P::Result r = P::Save(st(), b);
    ASSERT_TRUE(r.saved());
    expectCredits(b, r.links.file1Id, "new");

    std::optional<P::Bill> l = P::Load(st(), r.spId, P::Variant::AccountPerLine, P::TaxInFooter);
    ASSERT_TRUE(l.has_value());
    ASSERT_TRUE(P::TakeQty(l->lines[1], 1, P::Variant::AccountPerLine, P::TaxInFooter));
    recompute(*l);
    ASSERT_TRUE(P::Save(st(), *l).saved());
    expectCredits(*l, r.links.file1Id, "edited");
}

TEST_P(PharmaSalesDocTest, TheSharesOfTheAccountPerLineBillAddUpToTheNet)
{
    P::Line a, b;
    a.totAmount = 100.0;
    b.totAmount = 50.0;
    TradeFooter::Fields f;
    f.discRate = 10;
    f.taxRate = 5;
    const TradeFooter::Totals t =
        P::CalNet(st(), P::Variant::AccountPerLine, {a, b}, f, TradeFooter::None, P::TaxInFooter, true);
    EXPECT_DOUBLE_EQ(t.net, 141.75);
    EXPECT_DOUBLE_EQ(t.roundedNet, 141.75);
    EXPECT_EQ(P::Shares({a, b}, t.fields, t.net), (QList<double>{95.0, 46.75}));
    // Each line's own MRP counts in the MRP total, not the current row's.
    P::Line m1 = a, m2 = b;
    m1.qty = 1.0;
    m1.mrp = 10.0;
    m2.qty = 2.0;
    m2.mrp = 30.0;
    EXPECT_DOUBLE_EQ(P::CalNet(st(), P::Variant::Plain, {m1, m2}, {}, TradeFooter::None, P::TaxInFooter, false).totMRP,
                     70);
}

TEST_P(PharmaSalesDocTest, EachFaultRefusesTheSaveWithItsMessageAndWritesNothing)
{
    struct Case {
        const char* name;
        P::Variant v;
        std::function<void(P::Bill&)> spoil;
        QString msg;
    };
    const Case cases[] = {
        {"a batch that is not found", P::Variant::Plain, [](P::Bill& b) { b.lines[1].batch = QStringLiteral("NOPE"); },
         P::MsgUnknownBatch},
        {"a batch of another expiry", P::Variant::AccountPerLine,
         [](P::Bill& b) { b.lines[0].expiry = QStringLiteral("30/Apr/2028"); }, P::MsgUnknownBatch},
        {"kind 120 without its sales account", P::Variant::ChosenAccount, [](P::Bill& b) { b.salesActId = 0; },
         P::MsgNoSalesAccount},
        {"kind 118 with a line without account", P::Variant::AccountPerLine,
         [](P::Bill& b) { b.lines[1].actId = QVariant(); }, P::MsgNoAccount},
        {"more than the batch holds", P::Variant::ChosenAccount,
         [this](P::Bill& b) {
             P::TakeQty(b.lines[1], 6, b.variant, b.taxPos);
             recompute(b);
         },
         P::MsgOverBalance},
        {"one batch on two lines", P::Variant::GodownPerLine,
         [](P::Bill& b) { b.lines[1].batch = QStringLiteral("b1 "); }, P::MsgSameBatch},
        {"no godown", P::Variant::Plain, [](P::Bill& b) { b.gdnId = 0; }, P::MsgNoGodown},
    };
    const QString before = savedRows(yr());
    for (const Case& c : cases) {
        rec.clear();
        P::Bill b = bill(c.v);
        c.spoil(b);
        const P::Result r = P::Save(st(), b);
        EXPECT_EQ(r.status, P::Status::Refused) << c.name;
        ASSERT_FALSE(rec.boxes.empty()) << c.name;
        EXPECT_EQ(rec.boxes[0].text, c.msg) << c.name;
        EXPECT_EQ(savedRows(yr()), before) << c.name;
    }
}

// A bill in boxes of a batch kept in strips: the pop-up of every kind lists
// the balance the save checks against, the bill's own issue back in and both
// converted alike, and the batch's quantity is counted in base units.
TEST_P(PharmaSalesDocTest, ADueDateBeyondWhatTheDueDaysHoldIsRefused)
{
    P::Bill b = bill(P::Variant::Plain);
    b.dueDays = QStringLiteral("10000");
    const QString before = savedRows(yr());
    const P::Result r = P::Save(st(), b);
    EXPECT_FALSE(r.saved());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, LibFun01::MsgDueDaysTooFar);
    EXPECT_EQ(savedRows(yr()), before);
    b.dueDays = QStringLiteral("9999");
    EXPECT_TRUE(P::Save(st(), b).saved());
}

TEST_P(PharmaSalesDocTest, ThePopUpAndTheSaveCountOneBatchBalanceInBaseUnits)
{
    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdNoCtrl = '1' WHERE PrdId = 102"));
    const long long a1 = batch(102, QStringLiteral("A1"), 50, 4, 5);
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        P::Bill b = bill(k.variant);
        P::Line& l = b.lines[1];
        l.productId = 102LL;
        l.batch = QStringLiteral("A1");
        l.unitId = kBox;
        l.freeQty.reset();
        ASSERT_TRUE(P::TakeQty(l, 2, b.variant, b.taxPos));
        recompute(b);
        const P::Result r = P::Save(st(), b);
        ASSERT_TRUE(r.saved());
        EXPECT_EQ(one(QStringLiteral("SELECT BasQty FROM PrdEntDet WHERE SPId = ? AND PrdEntId = ?"), {r.spId, a1}),
                  20);

        OlderBatchPopups::Params p;
        p.prdId = 102;
        p.date = st().gdtToDate;
        p.spId = r.spId;
        p.newId = st().gintNewId;
        p.oldId = st().gintOldId;
        p.gdnId = 1;
        p.locId = st().gintLocId;
        p.unitId = kBox;
        const OlderBatchPopups::Data d = OlderBatchPopups::Load(st(), k.popup, p);
        ASSERT_EQ(d.rows.size(), 1);
        EXPECT_DOUBLE_EQ(d.rows[0].available, 5) << "50 strips less 20 taken, the bill's 20 back in: 5 boxes";
        p.unitId = 0;
        EXPECT_DOUBLE_EQ(OlderBatchPopups::Load(st(), k.popup, p).rows[0].available, 50);
        EXPECT_DOUBLE_EQ(OlderBatchPopups::GetQty(st(), 102, QStringLiteral("A1"), QStringLiteral("31/Mar/2028"),
                                                  st().gintNewId, st().gintOldId, st().gdtToDate, 0),
                         30);

        // The save's check takes the same 5 boxes and refuses more.
        std::optional<P::Bill> e = P::Load(st(), r.spId, k.variant, P::TaxInFooter);
        ASSERT_TRUE(e.has_value());
        EXPECT_DOUBLE_EQ(e->lines[1].available.value_or(0), 50) << "the loaded line may take the batch's 50 strips";
        EXPECT_TRUE(P::WithinBalance(st(), e->lines[1], 5));
        EXPECT_FALSE(P::WithinBalance(st(), e->lines[1], 5.1));
        for (const auto& [qty, ok] : {std::pair{5.0, true}, std::pair{5.1, false}}) {
            rec.clear();
            ASSERT_TRUE(P::TakeQty(e->lines[1], qty, k.variant, P::TaxInFooter));
            recompute(*e);
            EXPECT_EQ(P::Check(st(), *e).ok, ok) << qty;
            if (!ok) {
                ASSERT_FALSE(rec.boxes.empty());
                EXPECT_EQ(rec.boxes[0].text, P::MsgOverBalance);
            }
        }
        P::Delete(st(), *e);
    }
}

TEST_P(PharmaSalesDocTest, ASaveThatFailsHalfWayLeavesNothingAndSaysSo)
{
    for (P::Probe at : {P::Probe::HeaderWritten, P::Probe::LinesWritten, P::Probe::BeforeCommit}) {
        rec.clear();
        P::Bill b = bill(P::Variant::AccountPerLine);
        const QString before = savedRows(yr());
        const P::Result r = P::Save(st(), b, [at](P::Probe p) {
            if (p == at)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("1"),
                              QStringLiteral("disk full"));
        });
        EXPECT_EQ(r.status, P::Status::Failed);
        EXPECT_EQ(savedRows(yr()), before);
        EXPECT_EQ(rec.boxes.size(), 1u);
        EXPECT_TRUE(b.newDoc);
    }
}

TEST_P(PharmaSalesDocTest, ABillOfTheMainSalesWindowEditedHereKeepsABalancedVoucher)
{
    discountDefinition(93);
    SalesSave::Input in = bill({LineSpec{}});
    in.footer.discRate = 10;
    in.footer.discVal = 20;
    in.footer.net = 180;
    in.footer.roundedNet = 180;
    const SalesSave::Result saved = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(saved.saved());
    ASSERT_GT(one(QStringLiteral("SELECT count(*) FROM File2 WHERE File1Id = ?"), {saved.links.file1Id}), 1);

    // The batch came in by a purchase at 12 a strip: the loaded line's profit.
    TestBatchMove(st())
        .batchId(b1)
        .gdnId(1)
        .locId(1)
        .spId(0)
        .docId(92)
        .date(QDate(2026, 4, 2))
        .qty(0)
        .unitId(2)
        .basQty(0)
        .basRate(12)
        .insert();
    std::optional<P::Bill> l = P::Load(st(), saved.spId, P::Variant::Plain, P::TaxInFooter);
    ASSERT_TRUE(l.has_value());
    ASSERT_EQ(l->lines.size(), 1);
    EXPECT_EQ(l->lines[0].prdEntId.value_or(0), b1);
    EXPECT_DOUBLE_EQ(l->lines[0].profit.value_or(0), 80);
    EXPECT_DOUBLE_EQ(l->totals.net, 180);
    ASSERT_TRUE(P::TakeQty(l->lines[0], 5, l->variant, l->taxPos));
    l->footer = l->totals.fields;
    l->totals = P::CalNet(st(), l->variant, l->lines, l->footer, TradeFooter::None, l->taxPos, true);
    ASSERT_TRUE(P::Save(st(), *l).saved());
    expectBalanced(saved.links.file1Id, 90, "edited here");
    EXPECT_EQ(
        one(QStringLiteral("SELECT Amt FROM File2 WHERE File1Id = ? AND ActId = ?"), {saved.links.file1Id, kDiscAct}),
        10);
    EXPECT_DOUBLE_EQ(balance(b1), 95);
}

TEST_P(PharmaSalesDocTest, AChallanReadInMovesNoStockAgainMarksTheChallanBilledAndCannotBeBilledTwice)
{
    const long long dc = challan();
    EXPECT_EQ(P::ChallanByNumber(st(), QStringLiteral(" DC12"), QDate(2026, 5, 10)), dc);
    EXPECT_EQ(P::ChallanByNumber(st(), QStringLiteral("DC 12"), QDate(2026, 5, 10)), 0);
    EXPECT_EQ(P::ChallanByNumber(st(), QStringLiteral("DC12"), QDate(2026, 5, 1)), 0);
    const double bal = balance(b1);
    EXPECT_DOUBLE_EQ(bal, 96);

    P::Bill b = bill(P::Variant::Plain);
    b.partyId = 0;
    ASSERT_TRUE(P::ReadChallan(st(), b, dc));
    EXPECT_EQ(b.partyId, rama);
    EXPECT_FALSE(b.dontUpdateStock);
    ASSERT_EQ(b.lines.size(), 1);
    EXPECT_EQ(b.lines[0].prdEntId.value_or(0), b1);
    EXPECT_DOUBLE_EQ(b.totals.gross, 60);  // 4 at 15, the challan's footer rates
    P::Bill second = b;
    const P::Result r = P::Save(st(), b);
    ASSERT_TRUE(r.saved());
    EXPECT_DOUBLE_EQ(balance(b1), bal);
    EXPECT_EQ(one(QStringLiteral("SELECT coalesce(sum(abs(BasQty)), 0) FROM SF2")), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {dc}), r.spId);
    EXPECT_EQ(one(QStringLiteral("SELECT DCGRN FROM SP WHERE SPId = ?"), {r.spId}), dc);
    EXPECT_EQ(P::BillOfChallan(st(), dc, 0), r.spId);
    EXPECT_EQ(P::BillOfChallan(st(), dc, r.spId), 0);

    // Another workstation had read the same challan in: its save is refused.
    rec.clear();
    second.docNo = QStringLiteral("2");
    const QString before = savedRows(yr());
    EXPECT_EQ(P::Save(st(), second).status, P::Status::Refused);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, P::MsgDcUsed);
    EXPECT_EQ(savedRows(yr()), before);

    // The bill deleted, the challan is free again.
    P::Delete(st(), *P::Load(st(), r.spId, P::Variant::Plain, P::TaxInFooter));
    EXPECT_EQ(one(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {dc}), 0);
    EXPECT_EQ(P::BillOfChallan(st(), dc, 0), 0);
}

// The bill and its challan move what the bill sells, once, whatever is done
// to either: the challan's own lines move nothing again, a line or quantity
// beyond them moves as any bill line, one lowered or dropped comes back, and
// freeing or deleting either keeps the stock right.
TEST_P(PharmaSalesDocTest, ABillAndItsChallanMoveExactlyWhatTheBillSellsOnEveryRoad)
{
    // A challan saved by its own window: 2 strips of B2 from godown 1.
    const ChallanDoc::Result dc = savedChallan(QStringLiteral("B2"), b2, 2);
    ASSERT_TRUE(dc.saved());
    const auto product = [&] { return billedFromGodown1(); };
    const double start = product() + 2;
    // After each step: B1 and B2 and the product's stock in godown 1, and the books.
    const auto expect = [&](const char* step, double inB1, double inB2) {
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(balance(b1), inB1);
        EXPECT_DOUBLE_EQ(balance(b2), inB2);
        EXPECT_DOUBLE_EQ(product(), start - (100 - inB1) - (5 - inB2));
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    };
    expect("challan", 100, 3);

    // Read into a bill, with 7 strips of B1 added on the entry row.
    P::Bill b = bill(P::Variant::Plain);
    ASSERT_TRUE(P::ReadChallan(st(), b, dc.spId));
    b.lines << line(b, 2, QStringLiteral("B1"), 7, 20);
    recompute(b);
    const P::Result r = P::Save(st(), b);
    ASSERT_TRUE(r.saved());
    expect("line added", 93, 3);

    const auto edit = [&](const std::function<void(P::Bill&)>& change) {
        std::optional<P::Bill> e = P::Load(st(), r.spId, P::Variant::Plain, P::TaxInFooter);
        ASSERT_TRUE(e.has_value());
        change(*e);
        recompute(*e);
        ASSERT_TRUE(P::Save(st(), *e).saved());
    };
    const auto qtyOfB2 = [&](double q) {
        return [&, q](P::Bill& e) {
            for (P::Line& l : e.lines)
                if (l.batch == QLatin1String("B2")) {
                    ASSERT_TRUE(P::TakeQty(l, q, e.variant, e.taxPos));
                }
        };
    };
    edit(qtyOfB2(5));
    expect("quantity raised", 93, 0);
    edit(qtyOfB2(1));
    expect("quantity lowered", 93, 4);
    edit([](P::Bill& e) { e.lines.removeFirst(); });
    expect("challan's line dropped", 93, 5);
    edit([&](P::Bill& e) { e.lines.prepend(line(e, 1, QStringLiteral("B2"), 1, 10)); });
    expect("challan's line back", 93, 4);

    // The DC number emptied: the challan is pending again with its goods out,
    // and the bill moves all it sells.
    edit([](P::Bill& e) { e.dcSpId = 0; });
    EXPECT_EQ(one(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {dc.spId}), 0);
    expect("DC number emptied", 93, 2);
    ASSERT_EQ(ChallanDoc::DeleteDoc(st(), dc.spId, dc.links), ChallanDoc::Status::Deleted);
    expect("challan deleted after its bill", 93, 4);
    P::Delete(st(), *P::Load(st(), r.spId, P::Variant::Plain, P::TaxInFooter));
    expect("bill deleted", 100, 5);
}

// A bill of a challan deleted: the challan is free, its own goods still out
// until it goes too.
TEST_P(PharmaSalesDocTest, ABillOfAChallanDeletedLeavesTheChallansGoodsOutUntilItGoesToo)
{
    const ChallanDoc::Result dc = savedChallan(QStringLiteral("B1"), b1, 4, 1);
    ASSERT_TRUE(dc.saved());
    EXPECT_DOUBLE_EQ(balance(b1), 95);
    P::Bill b = bill(P::Variant::Plain);
    ASSERT_TRUE(P::ReadChallan(st(), b, dc.spId));
    ASSERT_TRUE(P::TakeQty(b.lines[0], 6, b.variant, b.taxPos));
    recompute(b);
    const P::Result r = P::Save(st(), b);
    ASSERT_TRUE(r.saved());
    EXPECT_DOUBLE_EQ(balance(b1), 93);  // 4 + 1 free with the challan, 2 more with the bill
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    P::Delete(st(), *P::Load(st(), r.spId, P::Variant::Plain, P::TaxInFooter));
    EXPECT_DOUBLE_EQ(balance(b1), 95);
    EXPECT_EQ(ChallanDoc::BillOf(st(), dc.spId), 0);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    ASSERT_EQ(ChallanDoc::DeleteDoc(st(), dc.spId, dc.links), ChallanDoc::Status::Deleted);
    EXPECT_DOUBLE_EQ(balance(b1), 100);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PharmaSalesDocTest, ACashBillDebitsCashWithoutAnOpenItemAndTheGodownPerLineBillKeepsEachLinesGodown)
{
    // Both kind-93 forms take cash bills, and load them as cash bills.
    for (const P::Variant v : {P::Variant::Plain, P::Variant::GodownPerLine}) {
        SCOPED_TRACE(P::KindOf(v).window);
        P::Bill cash = bill(v);
        cash.docNo = v == P::Variant::Plain ? QStringLiteral("1") : QStringLiteral("7");
        cash.cash = true;
        const P::Result c = P::Save(st(), cash);
        ASSERT_TRUE(c.saved());
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Grp1Id, Act1Id, CNTId FROM SP WHERE SPId = ?"), {c.spId}),
                  QStringList({QStringLiteral("grp1id=2 act1id=1 cntid=%1").arg(rama)}));
        EXPECT_EQ(one(QStringLiteral("SELECT ActId FROM File1 WHERE File1Id = ?"), {c.links.file1Id}), 1);
        expectBalanced(c.links.file1Id, cash.totals.roundedNet, "cash");
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM AgA1")), 0);
        const std::optional<P::Bill> got = P::Load(st(), c.spId, v, P::TaxInFooter);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->cash);
        EXPECT_EQ(got->partyId, rama);
        P::Delete(st(), *got);
    }

    yr().execute(QStringLiteral("UPDATE PrdEntDet SET GdnId = 2 WHERE PrdEntId = ? AND DocId = 99"), {b2});
    P::Bill dg = bill(P::Variant::GodownPerLine);
    dg.docNo = QStringLiteral("2");
    dg.lines[1].gdnId = 2;
    const P::Result r = P::Save(st(), dg);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT SPDet.PGdnId, PrdEntDet.GdnId FROM SPDet, PrdEntDet WHERE "
                                  "SPDet.SPDetId = PrdEntDet.SPDetId AND SPDet.SPId = ? ORDER BY SPDet.SrNo"),
                   {r.spId}),
              QStringList({QStringLiteral("pgdnid=1 gdnid=1"), QStringLiteral("pgdnid=2 gdnid=2")}));
    EXPECT_EQ(one(QStringLiteral("SELECT GdnId FROM SF1 WHERE SF1Id = ?"), {r.links.sf1Id}), 1);

    // Ticked "Don't Update Stock" on an edit drops the stock journal; the batches count nothing then.
    P::Bill l = *P::Load(st(), r.spId, P::Variant::GodownPerLine, P::TaxInFooter);
    EXPECT_EQ(l.lines[1].gdnId.value_or(0), 2);
    l.dontUpdateStock = true;
    const double before = balance(b1);
    ASSERT_TRUE(P::Save(st(), l).saved());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF1 WHERE SF1Id = ?"), {r.links.sf1Id}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF2 WHERE SF1Id = ?"), {r.links.sf1Id}), 0);
    EXPECT_DOUBLE_EQ(balance(b1), before + 10);
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char(' ')).toStdString();
}

// The line check before the cursor leaves a line: a total of 0 or less in
// every kind, no godown on the godown-per-line form's line, no account on the
// account-per-line form's; a line without a product always passes.
TEST_P(PharmaSalesDocTest, ALineLeftWithoutItsAmountGodownOrAccountIsHeld)
{
    struct Case {
        const char* name;
        P::Variant v;
        std::function<void(P::Line&)> spoil;
        QString text, title;
    };
    const Case cases[] = {
        {"a whole line", P::Variant::Plain, [](P::Line&) {}, {}, {}},
        {"a total of 0", P::Variant::Plain, [](P::Line& l) { l.totAmount = 0.0; }, P::MsgLineAmount,
         QStringLiteral("Validation message")},
        {"a total below 0", P::Variant::ChosenAccount, [](P::Line& l) { l.totAmount = -1.0; }, P::MsgLineAmount,
         QStringLiteral("Validation message")},
        {"no godown", P::Variant::GodownPerLine, [](P::Line& l) { l.gdnId = 0; }, P::MsgLineGodown,
         QStringLiteral("Message")},
        {"no godown where the bill has one", P::Variant::Plain, [](P::Line& l) { l.gdnId = 0; }, {}, {}},
        {"no account", P::Variant::AccountPerLine, [](P::Line& l) { l.actId = QVariant(); }, P::MsgNoAccount,
         QStringLiteral("Validation message")},
        {"no product",
         P::Variant::AccountPerLine,
         [](P::Line& l) {
             l = P::Line{};
             l.totAmount = 0.0;
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const P::Bill b = bill(c.v);
        P::Line l = b.lines[0];
        c.spoil(l);
        const std::optional<P::LineFault> f = P::CheckLine(l, c.v);
        EXPECT_EQ(f.has_value(), !c.text.isEmpty());
        if (f) {
            EXPECT_EQ(f->text, c.text);
            EXPECT_EQ(f->title, c.title);
        }
    }
}

// An amount typed gives the rate (refused at 0), a discount value typed gives
// its per cent; the line's total and profit follow.
TEST_P(PharmaSalesDocTest, AnAmountOrADiscountValueTypedGivesTheRateOrThePerCent)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        P::Bill b = bill(k.variant);
        P::Line l = b.lines[0];  // 10 strips at 20
        l.purRate = 12.0;
        const P::Line before = l;
        EXPECT_FALSE(P::TakeAmount(l, 0, b.variant, b.taxPos));
        EXPECT_EQ(l, before);
        ASSERT_TRUE(P::TakeAmount(l, 300, b.variant, b.taxPos));
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), 30);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), 300);
        EXPECT_DOUBLE_EQ(l.profit.value_or(0), 180);
        P::TakeDiscVal(l, 30, b.variant, b.taxPos);
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), 10);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 270);
    }
}

// The plain bill's doctor and patient come back with it: the doctor by his
// account where the bill names one, else by the name it kept.
TEST_P(PharmaSalesDocTest, ThePlainBillKeepsItsDoctorAndPatient)
{
    P::Bill b = bill(P::Variant::Plain);
    b.doctorId = salesman;
    b.doctorName = QStringLiteral("DR ROY");
    b.patientName = QStringLiteral("ANIL");
    b.salesmanId = salesman;
    b.areaId = 2;
    const auto saved = P::Save(st(), b);
    ASSERT_TRUE(saved.saved());
    const std::optional<P::Bill> got = P::Load(st(), saved.spId, P::Variant::Plain, P::TaxInFooter);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->doctorId, salesman);
    EXPECT_EQ(got->doctorName, QStringLiteral("DR ROY"));
    EXPECT_EQ(got->patientName, QStringLiteral("ANIL"));
    EXPECT_EQ(got->salesmanId, salesman);
    EXPECT_EQ(got->areaId, 2);
}

// A tax value typed into a line gives the per cent that makes it on the
// line's base (amount less discount, or quantity at MRP) by its tax type
// (VATI contained in the base); a per cent typed gives the value. Either way
// the total adds the tax.
TEST_P(PharmaSalesDocTest, ATaxValueOrPerCentTypedIntoALineGivesTheOtherByTheLinesTaxType)
{
    struct Case {
        const char* name;
        int code;
        bool onRate;
        double discRate;
        bool typedValue;  // else a per cent typed
        double typed;
        double taxRate, taxVal, tot;
    };
    // 10 strips at 20 (amount 200), MRP 30 (300 at MRP).
    const std::vector<Case> cases{
        {"VATE value on the rate", 1, true, 0, true, 24, 12, 24, 224},
        {"VATI value on the rate", 6, true, 0, true, 24, 13.64, 24, 224},
        {"VATE value on the MRP", 1, false, 0, true, 24, 8, 24, 224},
        {"VATI value on the MRP", 6, false, 0, true, 30, 11.11, 30, 230},
        {"value after a 10% discount", 1, true, 10, true, 18, 10, 18, 198},
        {"a value of 0", 1, true, 0, true, 0, 0, 0, 200},
        {"VATE per cent on the rate", 1, true, 0, false, 12, 12, 24, 224},
        {"VATI per cent on the rate", 6, true, 0, false, 12, 12, 21.43, 221.43},
        {"CST per cent on the MRP", 2, false, 0, false, 4, 4, 12, 212},
        {"per cent after a 10% discount", 3, true, 10, false, 5, 5, 9, 189},
    };
    P::Bill b = bill(P::Variant::Plain);
    b.taxPos = P::TaxInLines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P::Line l = line(b, 1, QStringLiteral("B1"), 10, 20);
        l.taxCode = c.code;
        P::TakeDiscRate(l, c.discRate, b.variant, b.taxPos, c.onRate);
        if (c.typedValue)
            P::TakeTaxVal(l, c.typed, c.onRate);
        else
            P::TakeTaxRate(l, c.typed, c.onRate);
        EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), c.taxRate);
        EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), c.taxVal);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), c.tot);
    }
    EXPECT_TRUE(rec.boxes.empty());

    // The per cent stays with the line: a new quantity takes the tax again by
    // its type, while with the tax in the footer the line carries none.
    P::Line l = line(b, 1, QStringLiteral("B1"), 10, 20);
    l.taxCode = 6;
    P::TakeTaxRate(l, 12, true);
    ASSERT_TRUE(P::TakeQty(l, 5, b.variant, b.taxPos, true));
    EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), 10.71);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 110.71);
    ASSERT_TRUE(P::TakeQty(l, 5, b.variant, P::TaxInFooter, true));
    EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), 0);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 100);
}

// A product picked into the plain window is priced from the party's rate list
// when the company takes its rates from there, else from the product's last
// purchase in the bill's godown by the party's type, with that purchase's MRP
// and the last inward line's purchase rate; the other windows take the
// standard sales rate.
TEST_P(PharmaSalesDocTest, APickedProductTakesItsRateFromTheRateListTheLastPurchaseOrTheSalesRate)
{
    auto inward = [&](int docId, const QDate& date, int gdn, double rate, double mrp, double disc2Rate,
                      double disc2Val) {
        const long long spId = yr().nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        TestBill(st())
            .id(spId)
            .docId(docId)
            .pref(QStringLiteral("PU"))
            .no(spId)
            .date(date)
            .locId(1)
            .gdnId(gdn)
            .insert();
        TestBillLine(st())
            .id(spId * 10)
            .spId(spId)
            .srNo(1)
            .prdId(102)
            .qty(10)
            .unitId(2)
            .rate(rate)
            .basRate(rate)
            .mrp(mrp)
            .set(QStringLiteral("Disc2Rate"), disc2Rate)
            .set(QStringLiteral("Disc2Val"), disc2Val)
            .gdnId(gdn)
            .insert();
    };
    inward(92, QDate(2026, 5, 1), 1, 21, 30, 18, 19);
    inward(92, QDate(2026, 5, 3), 2, 99, 99, 99, 99);  // another godown's
    inward(94, QDate(2026, 5, 5), 1, 22, 35, 0, 0);    // not a purchase bill, but inward
    ramaRate(1, 102);
    struct Case {
        const char* name;
        P::Variant v;
        const char* res1;  // company type at 10, the rate option at 11
        long long prdId;
        double rate, mrp, purRate;
    };
    const std::vector<Case> cases{
        {"retail party of a retail company: the purchase rate", P::Variant::Plain, "00000000030", 102, 21, 30, 22},
        {"retail party of a stockist: the purchase's second discount value", P::Variant::Plain, "00000000020", 102, 19,
         30, 22},
        {"rates from the rate list: the party's", P::Variant::Plain, "00000000032", 102, 25, 32, 22},
        {"never bought: nothing", P::Variant::Plain, "00000000030", 101, 0, 0, 0},
        {"godown per line: the sales rate", P::Variant::GodownPerLine, "00000000030", 102, 25, 0, 0},
        {"account per line: the sales rate", P::Variant::AccountPerLine, "00000000030", 102, 25, 0, 0},
        {"chosen account: the sales rate", P::Variant::ChosenAccount, "00000000030", 102, 25, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                             {QString::fromLatin1(c.res1), st().gintNewId});
        P::Line l;
        l.discRate = 10.0;  // kept from the line's product before
        ASSERT_TRUE(P::FillProduct(st(), l, c.prdId, QDate(2026, 5, 10), rama, c.v == P::Variant::GodownPerLine ? 0 : 1,
                                   c.v, P::TaxInFooter, true));
        EXPECT_EQ(l.prdId(), c.prdId);
        EXPECT_EQ(l.batchControl, c.prdId == 101);
        if (c.prdId != 101) {  // a batch product's quantity is its batch's
            EXPECT_DOUBLE_EQ(l.qty.value_or(0), 1);
        }
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate);
        EXPECT_DOUBLE_EQ(l.mrp.value_or(0), c.mrp);
        EXPECT_DOUBLE_EQ(l.purRate.value_or(0), c.purRate);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), c.rate);
        EXPECT_DOUBLE_EQ(l.discRate.value_or(0), 10);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), LibFun01::RoundAmount(c.rate * 0.9, 2));
    }
    P::Line none;
    EXPECT_FALSE(P::FillProduct(st(), none, 999, QDate(2026, 5, 10), rama, 1, P::Variant::Plain, P::TaxInFooter, true));
    EXPECT_FALSE(none.isProduct());
    EXPECT_TRUE(rec.boxes.empty());
    if (!yr().isServer())
        return;
    // The fill's reads are prepared once on their connection and run again
    // for every product picked.
    struct Kept {
        Connection* cn;
        const char* text;
        int runs;  // at least
    };
    for (const Kept& k :
         {Kept{&mst(), "FROM PrdMst LEFT JOIN UnitMst ON PrdMst.PrdUnit1Id", 8},
          Kept{&mst(), "SalRate FROM PrtyWRate WHERE PrdId = $1 AND NewId = $2 AND trim(RateType) = $3 AND ActId", 2},
          Kept{&yr(), "SPDet.Disc2Val, SPDet.UnitId FROM SP INNER JOIN SPDet", 3},
          Kept{&yr(), "SELECT SPDet.Rate, SPDet.BasRate, SPDet.UnitId FROM SP", 4}}) {
        SCOPED_TRACE(k.text);
        const QList<int> runs = KeptRuns(*k.cn, QString::fromLatin1(k.text));
        ASSERT_EQ(runs.size(), 1);
        EXPECT_GE(runs[0], k.runs);
    }
    // The party's rate and the MRP: one read of the last purchase line a fill.
    const QString last = QStringLiteral("SPDet.Disc2Val, SPDet.UnitId FROM SP INNER JOIN SPDet");
    const QList<int> before = KeptRuns(yr(), last);
    P::Line again;
    ASSERT_TRUE(P::FillProduct(st(), again, 102, QDate(2026, 5, 10), rama, 1, P::Variant::Plain, P::TaxInFooter, true));
    EXPECT_EQ(KeptRuns(yr(), last), QList<int>{before.value(0) + 1});
}

// The godown-per-line bill's lines carry a plain per cent of tax on their
// amount less discount, kept through a new discount or quantity, with the
// footer's tax on top; both are saved, posted to a balanced voucher and read
// back.
TEST_P(PharmaSalesDocTest, TheGodownPerLineBillsLineTaxIsKeptSavedAndReadBack)
{
    const P::Variant v = P::Variant::GodownPerLine;
    P::Bill b = bill(v);
    P::Line& l = b.lines[0];  // 10 strips at 20
    P::TakeTaxRate(l, 5, b.taxOnRate);
    EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), 10);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 210);
    P::TakeDiscRate(l, 10, v, b.taxPos, b.taxOnRate);
    EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), 9);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 189);
    ASSERT_TRUE(P::TakeQty(l, 5, v, b.taxPos, b.taxOnRate));
    EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), 4.5);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 94.5);
    P::TakeTaxVal(l, 9, b.taxOnRate);
    EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), 10);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 99);
    b.footer.taxRate = 2;
    recompute(b);
    const TradeFooter::Totals t = b.totals;
    EXPECT_DOUBLE_EQ(t.gross, 129);  // 99 and the untaxed 3 strips at 10
    EXPECT_DOUBLE_EQ(t.tax, 9);
    EXPECT_GT(t.fields.taxVal, 0);
    EXPECT_NEAR(t.net, 129 - t.fields.discVal + t.fields.taxVal, 0.005);

    const P::Result r = P::Save(st(), b);
    ASSERT_TRUE(r.saved());
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ExRate FROM SPDet WHERE SPId = ? AND SrNo = 1"), {r.spId}), 10);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ExPUnit FROM SPDet WHERE SPId = ? AND SrNo = 1"), {r.spId}), 9);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ExPUnit FROM SPDet WHERE SPId = ? AND SrNo = 2"), {r.spId}), 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT STaxVal FROM SP WHERE SPId = ?"), {r.spId}), t.fields.taxVal);
    expectBalanced(r.links.file1Id, t.roundedNet, "saved");

    const std::optional<P::Bill> loaded = P::Load(st(), r.spId, v, b.taxPos, b.taxOnRate);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 2);
    EXPECT_DOUBLE_EQ(loaded->lines[0].taxRate.value_or(0), 10);
    EXPECT_DOUBLE_EQ(loaded->lines[0].taxVal.value_or(0), 9);
    EXPECT_DOUBLE_EQ(loaded->lines[0].totAmount.value_or(0), 99);
    EXPECT_DOUBLE_EQ(loaded->footer.taxVal, t.fields.taxVal);
    EXPECT_NEAR(loaded->totals.net, t.net, 0.005);
    EXPECT_TRUE(rec.boxes.empty());
}

// A batch product enters the plain and godown-per-line windows with quantity
// 0 and amount 0, the batch pop-up giving the quantity; the account windows
// and every product without batches take 1 at the rate.
TEST_P(PharmaSalesDocTest, ABatchProductWaitsForItsBatchForItsQuantityWhereTheKindSaysSo)
{
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                         {QStringLiteral("00000000032"), st().gintNewId});
    for (int prd : {101, 102})
        ramaRate(prd, prd);
    struct Case {
        const char* name;
        P::Variant v;
        long long prdId;
        double qty;
    };
    const std::vector<Case> cases{
        {"plain, batch product", P::Variant::Plain, 101, 0},
        {"plain, no batches", P::Variant::Plain, 102, 1},
        {"godown per line, batch product", P::Variant::GodownPerLine, 101, 0},
        {"godown per line, no batches", P::Variant::GodownPerLine, 102, 1},
        {"account per line, batch product", P::Variant::AccountPerLine, 101, 1},
        {"account per line, no batches", P::Variant::AccountPerLine, 102, 1},
        {"chosen account, batch product", P::Variant::ChosenAccount, 101, 1},
        {"chosen account, no batches", P::Variant::ChosenAccount, 102, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P::Line l;
        ASSERT_TRUE(P::FillProduct(st(), l, c.prdId, QDate(2026, 5, 10), rama, c.v == P::Variant::GodownPerLine ? 0 : 1,
                                   c.v, P::TaxInFooter, true));
        EXPECT_DOUBLE_EQ(l.qty.value_or(0), c.qty);
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), 25);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), 25 * c.qty);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 25 * c.qty);
        // Without its batch the line cannot be left or saved.
        if (c.qty == 0) {
            const std::optional<P::LineFault> fault = P::CheckLine(l, c.v);
            ASSERT_TRUE(fault.has_value());
            EXPECT_EQ(fault->text, P::MsgLineAmount);
        }
    }
}

// The account windows price a picked product at the sales rate of no
// godown, whatever the bill's godown; the godown-per-line window at its
// line's godown's.
TEST_P(PharmaSalesDocTest, TheAccountWindowsSalesRateLooksAtNoGodown)
{
    TestPartyRate(st())
        .id(1)
        .prdId(102)
        .actId(0)
        .rateType(QStringLiteral("1"))
        .date(QDate(2026, 4, 1))
        .unitId(2)
        .purRate(0)
        .salRate(25)
        .mrp(32)
        .rateA(0)
        .insert();
    TestGodownRate(st())
        .id(1)
        .locId(1)
        .prdId(102)
        .gdnId(1)
        .unitId(2)
        .date(QDate(2026, 4, 1))
        .purRate(0)
        .salRate(40)
        .mrp(0)
        .insert();
    struct Case {
        const char* name;
        P::Variant v;
        long long gdnId;  // the bill's godown, or the line's
        double rate;
    };
    const std::vector<Case> cases{
        {"account per line in godown 1: the general rate", P::Variant::AccountPerLine, 1, 25},
        {"chosen account in godown 1: the general rate", P::Variant::ChosenAccount, 1, 25},
        {"godown per line, the line in godown 1: its rate", P::Variant::GodownPerLine, 1, 40},
        {"godown per line, no godown yet: the general rate", P::Variant::GodownPerLine, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P::Line l;
        ASSERT_TRUE(P::FillProduct(st(), l, 102, QDate(2026, 5, 10), rama, c.gdnId, c.v, P::TaxInFooter, true));
        EXPECT_DOUBLE_EQ(l.rate.value_or(0), c.rate);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), c.rate);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// A challan line without a rate is read in at the product's last purchase
// rate for the party's type, else at the party's sales rate, else at 1.
TEST_P(PharmaSalesDocTest, AChallanLineWithoutARateTakesTheLastPurchaseElseTheSalesRate)
{
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                         {QStringLiteral("00000000030"), st().gintNewId});
    const long long dc = challan();
    TestBillLine(st()).id(dc * 10 + 1).spId(dc).srNo(2).prdId(102).qty(2).unitId(2).rate(0).insert();
    auto readRate = [&] {
        P::Bill b = bill(P::Variant::Plain);
        EXPECT_TRUE(P::ReadChallan(st(), b, dc));
        for (const P::Line& l : b.lines)
            if (l.prdId() == 102)
                return std::pair{l.rate.value_or(0), l.amount.value_or(0)};
        ADD_FAILURE() << "the line is not read in";
        return std::pair{0.0, 0.0};
    };
    EXPECT_EQ(readRate(), (std::pair{1.0, 2.0}));
    ramaRate(1, 102);
    EXPECT_EQ(readRate(), (std::pair{25.0, 50.0}));
    const long long pur = yr().nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
    TestBill(st())
        .id(pur)
        .docId(92)
        .pref(QStringLiteral("PU"))
        .no(1)
        .date(QDate(2026, 5, 1))
        .locId(1)
        .gdnId(1)
        .insert();
    TestBillLine(st())
        .id(pur * 10)
        .spId(pur)
        .srNo(1)
        .prdId(102)
        .qty(10)
        .unitId(2)
        .rate(21)
        .basRate(21)
        .mrp(30)
        .gdnId(1)
        .insert();

    EXPECT_EQ(readRate(), (std::pair{21.0, 42.0}));
    EXPECT_TRUE(rec.boxes.empty());
}

// The window's lists and look-ups: the sales accounts, a name of any account,
// and the party of a saved document.
TEST_P(PharmaSalesDocTest, TheListsAndLookUpsOfTheWindowReadTheCompanysMasters)
{
    QStringList sales;
    for (const TradeDoc::Item& i : P::SalesAccounts(st()))
        sales << i.name;
    EXPECT_TRUE(sales.contains(QStringLiteral("Export Sales")));
    EXPECT_FALSE(sales.contains(QStringLiteral("RAMA MEDICALS")));
    EXPECT_FALSE(P::Godowns(st()).isEmpty());
    EXPECT_FALSE(P::CostCentres(st()).isEmpty());
    EXPECT_TRUE(P::AccountNamed(st(), QStringLiteral("  rama medicals ")));
    EXPECT_FALSE(P::AccountNamed(st(), QStringLiteral("rama' or '1'='1")));
    EXPECT_EQ(P::PartyOf(st(), challan()), rama);
    EXPECT_EQ(P::PartyOf(st(), 987654), 0);
}

TEST_P(PharmaSalesDocTest, AReadOfTheCheckThatFailsShowsTheBoxAndKeepsTheBill)
{
    // The batches the check reads cannot be read (as with the connection
    // gone): the save's box, the bill as it was, nothing written.
    const long long bills = static_cast<long long>(one(QStringLiteral("SELECT count(*) FROM SP")));
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEnt RENAME TO PrdEntAway"));
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        MessageRecorder rec;
        P::Bill b = bill(k.variant);
        P::Result r;
        EXPECT_NO_THROW(r = P::Save(st(), b));
        EXPECT_FALSE(r.saved());
        EXPECT_EQ(r.status, P::Status::Failed);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving): "))) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(b.lines.size(), 2);
        EXPECT_EQ(b.partyId, rama);
    }
    yr().execRaw(QStringLiteral("ALTER TABLE PrdEntAway RENAME TO PrdEnt"));
    EXPECT_EQ(static_cast<long long>(one(QStringLiteral("SELECT count(*) FROM SP"))), bills);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PharmaSalesDocTest, AfterTheServerCutItsConnectionsTheSaveRunsAgain)
{
    if (!yr().isServer())
        GTEST_SKIP() << "an embedded file has no connection to lose";
    // Another session ends the company's server processes, as a restarting server does.
    ConnectionPtr admin = Connection::openPostgres(st().server, yr().name(), false);
    const auto bills = [&] { return admin->value(QStringLiteral("SELECT count(*) FROM SP")).toLongLong(); };
    const long long before = bills();
    for (Connection* cn : {&yr(), &mst()}) {
        const QVariant pid = cn->value(QStringLiteral("select pg_backend_pid()"));
        ASSERT_TRUE(admin->value(QStringLiteral("select pg_terminate_backend(?, 5000)"), {pid}).toBool());
    }
    MessageRecorder rec;
    P::Bill b = bill(P::Kinds().front().variant);
    P::Result r;
    EXPECT_NO_THROW(r = P::Save(st(), b));
    EXPECT_FALSE(r.saved());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_EQ(bills(), before);
    EXPECT_EQ(b.lines.size(), 2);

    // The same bill saved again: the connections open again, said once, and it is saved whole.
    rec.clear();
    r = P::Save(st(), b);
    EXPECT_TRUE(r.saved());
    EXPECT_EQ(rec.texts(), QStringList{MsgConnectionReopened});
    EXPECT_EQ(bills(), before + 1);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

INSTANTIATE_BOTH_BACKENDS(PharmaSalesDocTest);

}  // namespace pharma_sales_doc_test
