// The standard sales bill without the window: its line rules and totals, the
// checks, the save of a new and an edited bill with its stock journal,
// two-sided voucher, open item and links, the read, the delete, the challan
// read-in, and the faults mended (a failing save rolled back and said, a
// challan tested again inside the save, totals without the tax position, the
// edit and delete check on the bill's date).
#include "SalesSaveFixture.h"
#include "SavedRows.h"
#include "core/KVChkRgt.h"
#include "sales/SalesBillDoc.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"

namespace salesbill_doc_test {

using namespace SalesBillDoc;

// Works on the Bill value that the window would otherwise fill. bill() builds a good one, the Take
// functions change its lines, recompute() brings footer and totals up to date, and Save writes it
// and puts the new ids into the same object. Totals do not follow a changed line by themselves, so
// recompute() comes between a change and a Save. Messages to the user collect in rec.boxes, which
// a test clears before the call whose message it checks.
class SalesBillDocTest : public SalesSaveFixture {
protected:
    // The rate is set before TakeQty, which works the amount from both: 10 at 20 gives 200. The
    // line is totalled for one godown with tax in the lines, so a caller using another variant
    // must total it again.
    static TradeLine product(int sr, long long prdId, int unitId, double qty, double rate)
    {
        TradeLine l;
        l.sr = sr;
        l.productId = prdId;
        l.unitId = unitId;
        l.rate = rate;
        EXPECT_TRUE(TakeQty(l, qty, Variant::OneGodown, TaxInLines));
        return l;
    }

    // A credit bill of RAMA in godown 1 with the tax in the lines: 10 strips
    // of PCM at 20 with 2 free and 5% tax, and 2 boxes of AMX at 50.
    SalesBillDoc::Bill bill(Variant v = Variant::OneGodown)
    {
        SalesBillDoc::Bill b;
        b.variant = v;
        b.taxPos = TaxInLines;
        b.docPref = QStringLiteral("SB");
        b.docNo = QStringLiteral("1");
        b.docDate = QDate(2026, 5, 10);
        b.partyId = rama;
        // Counted from the bill's date: 10 May and 15 days make the due date 25 May.
        b.dueDays = QStringLiteral("15");
        // The bill has a header godown in the one-godown variant; in the other variant the lines
        // carry their own, set below.
        b.gdnId = v == Variant::OneGodown ? 1 : 0;
        b.costId = 2;
        b.freightType = QStringLiteral("Paid");
        b.sTaxType = 2;
        TradeLine pcm = product(1, 101, 2, 10, 20);
        TradeLine amx = product(2, 102, kBox, 2, 50);
        if (v == Variant::OneGodown) {
            pcm.freeQty = 2.0;
            // The code comes before the rate, because TakeTaxRate refuses a line without one. 5%
            // of 200 is 10, so this line totals 210 and the bill's gross is 310 with the 100 of
            // AMX.
            pcm.taxCode = 1;
            EXPECT_TRUE(TakeTaxRate(pcm, 5));
        } else {
            pcm.gdnId = 1;
            amx.gdnId = 2;
            // product() totalled the lines under the one-godown rules, so they are worked again
            // under those of v.
            TotalLine(pcm, v, TaxInLines);
            TotalLine(amx, v, TaxInLines);
        }
        b.lines = {pcm, amx};
        recompute(b);
        return b;
    }
    // code names the footer field just typed, and None means that the rates lead. The worked
    // fields are copied back into the footer, so that its rates and values agree when the bill is
    // saved or worked again.
    void recompute(SalesBillDoc::Bill& b, int code = TradeFooter::None)
    {
        b.totals = CalNet(st(), b.lines, b.footer, code, b.variant, b.taxPos);
        b.footer = b.totals.fields;
    }
    double one(const QString& sql, const QVariantList& p = {}) { return yr().value(sql, p).toDouble(); }
    // The debits and credits of the bill's voucher.
    std::pair<double, double> sides(long long file1Id)
    {
        // The party's side stands on the File1 row itself and the other accounts in File2, so the
        // debits are added from both tables. The coalesce is needed because a sum over no rows is
        // null.
        const double dr =
            one(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = ? AND ActEffect = '1'"), {file1Id}) +
            one(QStringLiteral("SELECT coalesce(sum(Amt), 0) FROM File2 WHERE File1Id = ? AND "
                               "ActEffect = '1'"),
                {file1Id});
        const double cr = one(QStringLiteral("SELECT coalesce(sum(Amt), 0) FROM File2 WHERE File1Id = ? AND "
                                             "ActEffect = '2'"),
                              {file1Id});
        return {dr, cr};
    }
    // Writes the rows directly instead of going through ChallanDoc, so the challan has no stock
    // journal. Its second line has neither unit nor rate, which leaves ReadChallan to fill them
    // in. Returns the new SPId.
    long long challan(long long act1Id, int grp1Id)
    {
        const long long id = yr().nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        TestBill(st())
            .id(id)
            .docId(KindChallan)
            .pref(QStringLiteral("D"))
            .no(12)
            .date(QDate(2026, 5, 2))
            .set(QStringLiteral("Grp1Id"), grp1Id)
            .act1Id(act1Id)
            .cntId(act1Id)
            .gdnId(2)
            .set(QStringLiteral("CostId"), 1)
            .set(QStringLiteral("Destination"), QStringLiteral("Pune"))
            .set(QStringLiteral("FreightType"), QStringLiteral("1"))
            .insert();
        // Line ids are made from the header's id, ten apart, so two challans' lines cannot
        // collide.
        TestBillLine(st()).id(id * 10).spId(id).srNo(1).prdId(101).qty(4).unitId(2).rate(15).insert();
        TestBillLine(st()).id(id * 10 + 1).spId(id).srNo(2).prdId(102).qty(3).unitId(0).rate(0).insert();
        return id;
    }
};

TEST_P(SalesBillDocTest, TheLineRulesWorkEachAmountToTwoDecimals)
{
    struct Case {
        const char* name;
        int taxPos;
        double taxVal, total;
    };
    // Quantity 3 at 12.50 with 10% discount and a 5% line tax.
    for (const Case& c :
         {Case{"tax in the lines", TaxInLines, 1.69, 35.44}, Case{"tax in the footer", TaxInFooter, 0, 33.75},
          Case{"tax position not set: totalled without tax", 0, 0, 33.75}}) {
        TradeLine l;
        l.rate = 12.5;
        // Set on the field directly, since TakeTaxRate would refuse a line that has no tax code.
        l.taxRate = 5.0;
        ASSERT_TRUE(TakeQty(l, 3, Variant::OneGodown, c.taxPos)) << c.name;
        // 3 at 12.50 is 37.50, and 10% off takes 3.75 and leaves 33.75. 5% of that is 1.6875,
        // rounded to 1.69, which gives 35.44 with the tax in the lines. In the other two positions
        // the line tax is 0 and the total stays 33.75.
        TakeDiscRate(l, 10, Variant::OneGodown, c.taxPos);
        EXPECT_DOUBLE_EQ(l.amount.value_or(0), 37.5) << c.name;
        EXPECT_DOUBLE_EQ(l.discVal.value_or(0), 3.75) << c.name;
        EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), c.taxVal) << c.name;
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), c.total) << c.name;
    }
    TradeLine l;
    l.rate = 10.0;
    ASSERT_TRUE(TakeQty(l, 3, Variant::GodownPerLine, 0));
    // A refused entry must leave the line as it was: the rate worked out below still rests on the
    // quantity 3.
    EXPECT_FALSE(TakeQty(l, 0, Variant::GodownPerLine, 0));
    EXPECT_FALSE(TakeRate(l, -1, Variant::GodownPerLine, 0));
    ASSERT_TRUE(TakeAmount(l, 100, Variant::GodownPerLine, 0));
    // 100 / 3 is rounded to 33.33, but the amount typed stays. Working it again from the rate
    // would turn it into 99.99.
    EXPECT_DOUBLE_EQ(l.rate.value_or(0), 33.33);
    EXPECT_DOUBLE_EQ(l.amount.value_or(0), 100);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 100);

    TradeLine d;
    d.amount = 40.0;
    // A value typed sets the rate: 5 of 40 is 12.5%.
    TakeDiscVal(d, 5, Variant::OneGodown, TaxInLines);
    EXPECT_DOUBLE_EQ(d.discRate.value_or(0), 12.5);
    rec.clear();
    // The line has no tax code yet, so the rate is refused with a message.
    EXPECT_FALSE(TakeTaxRate(d, 5));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, MsgSelectTaxType);
    EXPECT_EQ(rec.boxes[0].title, TitleValidation);
    d.taxCode = 3;
    // The tax is taken on what the discount leaves: 40 less 5 is 35, so 7 is 20% and the total is
    // 42.
    TakeTaxVal(d, 7);
    EXPECT_DOUBLE_EQ(d.taxRate.value_or(0), 20);
    EXPECT_DOUBLE_EQ(d.totAmount.value_or(0), 42);
}

TEST_P(SalesBillDocTest, TheFooterIsTakenOnTheGrossLessDiscountAndTheNetCountsTheTaxWhereItIsEntered)
{
    TradeLine l;
    l.totAmount = 1000.0;
    TradeFooter::Fields f;
    f.discRate = 10;
    f.taxRate = 5;
    f.aoRate = 2;
    f.loRate = 1;
    struct Case {
        Variant v;
        int taxPos;
        double net;
    };
    // 10% off 1000 leaves 900, and the other rates are taken on that: tax 45, the ao value 18, the
    // lo value 9. 900 + 45 + 18 - 9 is 954. With the tax in the lines the 45 is still worked but
    // left out of the net, which gives 909. The per-line variant counts it even with position 0.
    for (const Case& c : {Case{Variant::OneGodown, TaxInFooter, 954}, Case{Variant::OneGodown, TaxInLines, 909},
                          Case{Variant::GodownPerLine, 0, 954}}) {
        const Totals t = CalNet(st(), {l}, f, TradeFooter::None, c.v, c.taxPos);
        EXPECT_DOUBLE_EQ(t.gross, 1000);
        EXPECT_DOUBLE_EQ(t.fields.discVal, 100);
        EXPECT_DOUBLE_EQ(t.fields.taxVal, 45);
        EXPECT_DOUBLE_EQ(t.fields.aoVal, 18);
        EXPECT_DOUBLE_EQ(t.fields.loVal, 9);
        EXPECT_DOUBLE_EQ(t.net, c.net);
        // The sign matters: positive when the net was rounded up, negative when it was rounded
        // down.
        EXPECT_DOUBLE_EQ(t.roundOff, t.roundedNet - t.net);
    }
    // A discount value typed makes the rate the lasting truth.
    TradeFooter::Fields typed;
    typed.discVal = 150;
    // 150 of 1000 becomes a rate of 15%.
    Totals t = CalNet(st(), {l}, typed, TradeFooter::DiscVal, Variant::OneGodown, TaxInFooter);
    EXPECT_DOUBLE_EQ(t.fields.discRate, 15);
    l.totAmount = 2000.0;
    // The fields just worked go in again with no field marked as typed, so the 15% leads and the
    // discount grows with the gross to 300.
    t = CalNet(st(), {l}, t.fields, TradeFooter::None, Variant::OneGodown, TaxInFooter);
    EXPECT_DOUBLE_EQ(t.fields.discVal, 300);
}

TEST_P(SalesBillDocTest, ATaxPositionNotSetIsSaidAtOpeningAndTheBillStillAddsUp)
{
    // From this setting ReadSettings gets neither a tax position nor a free quantity option. It
    // returns 0 for the position and adds one box for each, the tax position first.
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("000  "));
    QList<Msg::Box> missing;
    const Settings s = ReadSettings(st(), Variant::OneGodown, &missing);
    EXPECT_EQ(s.taxPos, 0);
    ASSERT_EQ(missing.size(), 2);
    EXPECT_EQ(missing[0].text, MsgNoTaxPos);
    EXPECT_EQ(missing[0].title, TitleInformative);
    EXPECT_EQ(missing[1].text, MsgNoFreeQtyOpt);
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00021"));
    // ReadSettings adds to the list it is given, so it is emptied before the second reading.
    missing.clear();
    EXPECT_EQ(ReadSettings(st(), Variant::OneGodown, &missing).taxPos, TaxInLines);
    EXPECT_TRUE(missing.isEmpty());

    SalesBillDoc::Bill b = bill();
    b.taxPos = 0;
    // bill() totalled the lines with the tax in them, so they must be worked again after the
    // position changes, before the footer is. PCM falls from 210 to 200.
    for (TradeLine& l : b.lines)
        TotalLine(l, b.variant, b.taxPos);
    recompute(b);
    EXPECT_DOUBLE_EQ(b.totals.gross, 300);  // 200 + 100, without the line tax
    ASSERT_TRUE(Save(st(), b).saved());
}

TEST_P(SalesBillDocTest, EachCheckRefusesWithItsMessageAndWritesNothing)
{
    // spoil breaks one thing in a bill that is otherwise good, so that the message can come from
    // no other check. text, title and focus are what the user should see and where the cursor
    // should go.
    struct Case {
        const char* name;
        std::function<void(SalesBillDoc::Bill&)> spoil;
        QString text, title;
        Focus focus;
    };
    // Nothing is worked again after spoil, so Save sees the spoiled value as it stands. That is
    // how gross and net can be set to 0 while the lines are still good. With -1 due days the due
    // date is 9 May, a day before the bill.
    const QList<Case> cases = {
        {"no party", [](SalesBillDoc::Bill& b) { b.partyId = 0; }, MsgNoParty, TitleValidation, Focus::Party},
        {"no number", [](SalesBillDoc::Bill& b) { b.docNo = QStringLiteral("0"); }, MsgNoDocNo, TitleValidation,
         Focus::DocNo},
        {"no line", [](SalesBillDoc::Bill& b) { b.lines.clear(); }, MsgNoProduct, TitleValidation, Focus::Grid},
        {"a line of no total", [](SalesBillDoc::Bill& b) { b.lines[1].totAmount = 0.0; }, MsgZeroTotal,
         TitleValidationCap, Focus::Grid},
        // Lines that never passed the grid: an import, a copy.
        {"a line of no quantity", [](SalesBillDoc::Bill& b) { b.lines[1].qty = 0.0; }, DocChecks::MsgZeroQty,
         TitleValidationCap, Focus::Grid},
        {"a line of less than none", [](SalesBillDoc::Bill& b) { b.lines[0].qty = -4.0; }, DocChecks::MsgZeroQty,
         TitleValidationCap, Focus::Grid},
        {"a product not in the master", [](SalesBillDoc::Bill& b) { b.lines[1].productId = 999; },
         DocChecks::MsgUnknownProduct, TitleValidation, Focus::Grid},
        {"no gross", [](SalesBillDoc::Bill& b) { b.totals.gross = 0; }, MsgZeroGross, TitleValidation, Focus::Grid},
        {"no net", [](SalesBillDoc::Bill& b) { b.totals.roundedNet = 0; }, MsgZeroNet, TitleValidation, Focus::Grid},
        {"due before the date", [](SalesBillDoc::Bill& b) { b.dueDays = QStringLiteral("-1"); }, MsgDueDate,
         TitleValidation, Focus::DueDate},
    };
    for (const Case& c : cases) {
        // A fresh bill for each case, so one case's damage cannot reach the next.
        SalesBillDoc::Bill b = bill();
        c.spoil(b);
        rec.clear();
        const Result r = Save(st(), b);
        EXPECT_EQ(r.status, Status::Refused) << c.name;
        // One box exactly: the first check that fails ends the checking, and the user is not shown
        // a row of messages.
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name;
        EXPECT_EQ(rec.boxes[0].text, c.text) << c.name;
        EXPECT_EQ(rec.boxes[0].title, c.title) << c.name;
        EXPECT_EQ(r.check.focus, c.focus) << c.name;
    }
    // Counted once after the loop, which covers the refusals of all the cases together.
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
}

TEST_P(SalesBillDocTest, ANewBillIsSavedWithItsStockVoucherOpenItemAndLinksAndReadBack)
{
    // The later steps compare the stored rows with this object, so b keeps the totals worked
    // before the save.
    SalesBillDoc::Bill b = bill();
    ASSERT_DOUBLE_EQ(b.totals.gross, 310);  // 200 + 10 tax, 100
    const Result r = Save(st(), b);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.docNo, 1);
    const long long sp = r.spId;
    // The window's words are stored as codes: freight "Paid" as 2, and a bill that moves its stock
    // as upstk=1. The party stands on side 1 and in CNTId, the sales account 2 on the other side,
    // and dcgrn=0 means no challan. File1Id points to the voucher.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocId, DocPref, DocNo, Grp1Id, Act1Id, Grp2Id, Act2Id, CNTId, GdnId, "
                                        "CostId, STaxType, UpStk, DCGRN, FreightType, File1Id FROM SP")),
              QStringList({QStringLiteral("docid=7 docpref=SB docno=1 grp1id=4 act1id=%1 grp2id=6 act2id=2 cntid=%1 "
                                          "gdnid=1 costid=2 staxtype=2 upstk=1 dcgrn=0 freighttype=2 file1id=%2")
                               .arg(rama)
                               .arg(r.links.file1Id)}));
    // The line tax is kept in Disc2Rate and Disc2Val, its code in PrdExt5 and the free quantity in
    // Qty3. BasQty is in the basic unit with the free goods: 10 + 2 is 12 for PCM, and 2 boxes of
    // 10 are 20 for AMX, whose rate of 50 a box becomes 5. The journal below keeps the unit
    // entered, so AMX is 2 there. Both lines take the header's godown.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, PrdId, Qty, UnitId, Rate, Disc2Rate, Disc2Val, PrdExt5, Qty1, "
                                        "Qty3, BasQty, BasRate, PGdnId FROM SPDet ORDER BY SrNo")),
              QStringList({QStringLiteral("srno=1 prdid=101 qty=10 unitid=2 rate=20 disc2rate=5 disc2val=10 prdext5=1 "
                                          "qty1=0 qty3=2 basqty=12 basrate=20 pgdnid=1"),
                           QStringLiteral("srno=2 prdid=102 qty=2 unitid=3 rate=50 disc2rate=0 disc2val=0 prdext5= "
                                          "qty1=0 qty3=0 basqty=20 basrate=5 pgdnid=1")}));
    // The stock goes out with the free quantity.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1.DocId, SF1.GdnId, SF1.PartyId, SF2.PrdId, SF2.Qty, SF2.PGdnId "
                                        "FROM SF1, SF2 WHERE SF1.SF1Id = SF2.SF1Id ORDER BY SF2.SrNo")),
              QStringList({QStringLiteral("docid=7 gdnid=1 partyid=%1 prdid=101 qty=12 pgdnid=1").arg(rama),
                           QStringLiteral("docid=7 gdnid=1 partyid=%1 prdid=102 qty=2 pgdnid=1").arg(rama)}));
    // Two sides only, debits equal to credits.
    EXPECT_EQ(count(QStringLiteral("File2")), 1);
    // The party's debit is on the File1 row, so the single File2 row is the sales credit. With one
    // amount on each side, both must equal the rounded net.
    const auto [dr, cr] = sides(r.links.file1Id);
    EXPECT_DOUBLE_EQ(dr, b.totals.roundedNet);
    EXPECT_DOUBLE_EQ(cr, dr);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT ActId FROM File2")), 2);
    // The bill stands open for the party from its commit on.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT ActId, DocId, DocNo, DueDate, DocAmt FROM AgA1")),
              QStringList({QStringLiteral("actid=%1 docid=7 docno=1 duedate=2026-05-25 docamt=%2")
                               .arg(rama)
                               .arg(b.totals.roundedNet)}));
    // Two link rows tie the bill to what it made: engine 1 to the voucher and engine 2 to the
    // stock journal. Load finds both ids again, and an edit or a delete works through them.
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT MdlId, EngnId, MdlFrTrnId, EngnFrTrnId FROM MdlsDefM ORDER BY EngnId")),
        QStringList({QStringLiteral("mdlid=2 engnid=1 mdlfrtrnid=%1 engnfrtrnid=%2").arg(sp).arg(r.links.file1Id),
                     QStringLiteral("mdlid=2 engnid=2 mdlfrtrnid=%1 engnfrtrnid=%2").arg(sp).arg(r.links.sf1Id)}));

    const std::optional<SalesBillDoc::Bill> l = Load(st(), sp, Variant::OneGodown, TaxInLines);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->links.file1Id, r.links.file1Id);
    EXPECT_EQ(l->links.sf1Id, r.links.sf1Id);
    EXPECT_EQ(l->partyId, rama);
    EXPECT_EQ(l->freightType, QStringLiteral("Paid"));
    ASSERT_EQ(l->lines.size(), 2);
    EXPECT_EQ(l->lines[0].code, QStringLiteral("PCM"));
    EXPECT_EQ(l->lines[1].unit, QStringLiteral("Box"));
    EXPECT_DOUBLE_EQ(l->lines[0].freeQty.value_or(0), 2);
    EXPECT_DOUBLE_EQ(l->lines[0].taxVal.value_or(0), 10);
    EXPECT_DOUBLE_EQ(l->totals.gross, b.totals.gross);
    EXPECT_DOUBLE_EQ(l->totals.roundedNet, b.totals.roundedNet);
    // The same stored line read with the tax in the footer shows no line tax, so the position
    // passed to Load changes what comes back.
    EXPECT_FALSE(Load(st(), sp, Variant::OneGodown, TaxInFooter)->lines[0].taxVal.value_or(0) > 0);
}

TEST_P(SalesBillDocTest, AnEditKeepsItsIdsAndAnotherNumberIsTakenWhenTheShownOneWasUsed)
{
    SalesBillDoc::Bill a = bill();
    ASSERT_TRUE(Save(st(), a).saved());
    SalesBillDoc::Bill second = bill();  // still numbered 1
    // Number 1 was used by the first bill, so Save takes the next one instead of refusing; the
    // caller must show r2.docNo, not the number it sent.
    const Result r2 = Save(st(), second);
    ASSERT_TRUE(r2.saved());
    EXPECT_EQ(r2.docNo, 2);

    // Save put the new SPId into a, which makes it possible to read the bill back.
    SalesBillDoc::Bill e = *Load(st(), a.spId, Variant::OneGodown, TaxInLines);
    const TradeDoc::Links before = e.links;
    // Kept to show that an edit replaces the lines: the header, voucher and journal keep their
    // ids, while the SPDet rows are written again under higher ones.
    const long long oldDet = one(QStringLiteral("SELECT min(SPDetId) FROM SPDet WHERE SPId = ?"), {a.spId});
    // Changed before the first line is dropped, because AMX moves to index 0 then. 4 boxes at 50
    // make the 200 expected below.
    ASSERT_TRUE(TakeQty(e.lines[1], 4, e.variant, e.taxPos));
    e.lines.removeFirst();
    recompute(e);
    ASSERT_TRUE(Save(st(), e).saved());
    EXPECT_EQ(e.links.file1Id, before.file1Id);
    EXPECT_EQ(e.links.sf1Id, before.sf1Id);
    EXPECT_EQ(e.links.vchLinkId, before.vchLinkId);
    EXPECT_EQ(e.links.stkLinkId, before.stkLinkId);
    EXPECT_GT(one(QStringLiteral("SELECT min(SPDetId) FROM SPDet WHERE SPId = ?"), {a.spId}), oldDet);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT sum(Qty) FROM SF2 WHERE SF1Id = ?"), {before.sf1Id}), 4);
    const auto [dr, cr] = sides(before.file1Id);
    EXPECT_DOUBLE_EQ(dr, 200);
    EXPECT_DOUBLE_EQ(cr, 200);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT DocAmt FROM AgA1 WHERE DocNo = 1")), 200);
    // Two bills, two open items: the edit changed the amount of the existing item and did not add
    // another.
    EXPECT_EQ(count(QStringLiteral("AgA1")), 2);

    // Not moving stock drops the stock journal; moving it again makes a new one.
    e.dontUpdateStock = true;
    ASSERT_TRUE(Save(st(), e).saved());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF1 WHERE SF1Id = ?"), {before.sf1Id}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF2 WHERE SF1Id = ?"), {before.sf1Id}), 0);
    // The link no longer points to the dropped journal; left as it was, it would lead a later edit
    // or delete to an id that is gone.
    EXPECT_EQ(one(QStringLiteral("SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlDefMId = ?"), {before.stkLinkId}), 0);
    // 2 is the stored mark of a bill that does not move stock, against 1 for one that does.
    EXPECT_EQ(one(QStringLiteral("SELECT UpStk FROM SP WHERE SPId = ?"), {a.spId}), 2);
    e.dontUpdateStock = false;
    // Save keeps e up to date, so it can be saved again without a new Load, and links.sf1Id now
    // holds the new journal.
    ASSERT_TRUE(Save(st(), e).saved());
    EXPECT_GT(e.links.sf1Id, 0);
    EXPECT_DOUBLE_EQ(one(QStringLiteral("SELECT sum(Qty) FROM SF2 WHERE SF1Id = ?"), {e.links.sf1Id}), 4);
}

TEST_P(SalesBillDocTest, TheGodownPerLineWindowStoresEachLinesGodownAndNoneOnTheBill)
{
    SalesBillDoc::Bill b = bill(Variant::GodownPerLine);
    b.gdnId = 1;  // not the window's: it has no header godown
    // This variant stores no free quantity either: Qty3 stays 0 and the stock goes out as 10, not
    // 12.
    b.lines[0].freeQty = 2.0;
    const Result r = Save(st(), b);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GdnId, STaxType FROM SP")),
              QStringList({QStringLiteral("gdnid=0 staxtype=")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PGdnId, Qty3, PrdExt5, Disc2Val FROM SPDet ORDER BY SrNo")),
              QStringList({QStringLiteral("pgdnid=1 qty3=0 prdext5= disc2val=0"),
                           QStringLiteral("pgdnid=2 qty3=0 prdext5= disc2val=0")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1.GdnId, SF2.PGdnId, SF2.Qty FROM SF1, SF2 WHERE SF1.SF1Id = "
                                        "SF2.SF1Id ORDER BY SF2.SrNo")),
              QStringList({QStringLiteral("gdnid=0 pgdnid=1 qty=10"), QStringLiteral("gdnid=0 pgdnid=2 qty=2")}));
    const std::optional<SalesBillDoc::Bill> l = Load(st(), r.spId, Variant::GodownPerLine, 0);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->lines[1].godown, QStringLiteral("Back Store"));
    // 200 + 100: the per-line variant has no line tax.
    EXPECT_DOUBLE_EQ(l->totals.gross, 300);
}

TEST_P(SalesBillDocTest, ADeleteRemovesEverythingTheSaveWroteAndAFailureRemovesNothing)
{
    // A second bill that must survive, to show that the delete goes by the ids of the bill it is
    // given.
    SalesBillDoc::Bill keep = bill();
    ASSERT_TRUE(Save(st(), keep).saved());
    SalesBillDoc::Bill b = bill();
    b.docNo = QStringLiteral("2");
    ASSERT_TRUE(Save(st(), b).saved());
    SalesBillDoc::Bill l = *Load(st(), b.spId, Variant::OneGodown, TaxInLines);
    const QString before = savedRows(yr());
    // The hook throws inside Delete, after work has begun. Delete lets the error out to its
    // caller, unlike Save, which turns it into Status::Failed, so the caller has to catch it.
    EXPECT_THROW(Delete(st(), l,
                        [] {
                            throw DbError(DbError::Kind::Other, QStringLiteral("Deleting"), QStringLiteral("1"),
                                          QStringLiteral("x"));
                        }),
                 DbError);
    EXPECT_EQ(savedRows(yr()), before);
    // The same object is used again: a failed delete must leave it fit for another try.
    Delete(st(), l);
    for (const char* sql : {"SELECT count(*) FROM SP WHERE SPId = ?", "SELECT count(*) FROM SPDet WHERE SPId = ?",
                            "SELECT count(*) FROM MdlsDefM WHERE MdlFrTrnId = ?"})
        EXPECT_EQ(one(QString::fromLatin1(sql), {b.spId}), 0) << sql;
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF1 WHERE SF1Id = ?"), {l.links.sf1Id}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SF2 WHERE SF1Id = ?"), {l.links.sf1Id}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM File1 WHERE File1Id = ?"), {l.links.file1Id}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM File2 WHERE File1Id = ?"), {l.links.file1Id}), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM AgA1 WHERE DocNo = 2")), 0);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM AgA1 WHERE DocNo = 1")), 1);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM SP WHERE SPId = ?"), {keep.spId}), 1);
}

TEST_P(SalesBillDocTest, ASaveThatFailsHalfWayLeavesNothingAndSaysSo)
{
    for (Probe at : {Probe::HeaderWritten, Probe::LinesWritten, Probe::BeforeCommit}) {
        rec.clear();
        SalesBillDoc::Bill b = bill();
        const QString before = savedRows(yr());
        // The probe is called at several points of the save and throws at the chosen one, so the
        // loop tries a stop after the header, after the lines and just before the commit.
        const Result r = Save(st(), b, [at](Probe p) {
            if (p == at)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("1"),
                              QStringLiteral("disk full"));
        });
        EXPECT_EQ(r.status, Status::Failed);
        // The whole content is compared, not counts alone, so that a changed counter or an altered
        // row would show too.
        EXPECT_EQ(savedRows(yr()), before);
        EXPECT_EQ(rec.boxes.size(), 1u);
        // The bill must still count as new after a failure. Otherwise the next try would be taken
        // for an edit of a bill that was never stored.
        EXPECT_TRUE(b.newDoc);
    }
    SalesBillDoc::Bill a = bill();
    ASSERT_TRUE(Save(st(), a).saved());
    SalesBillDoc::Bill e = *Load(st(), a.spId, Variant::OneGodown, TaxInLines);
    Delete(st(), e);
    rec.clear();
    // The bill was deleted after it was loaded, as could happen from a second window. Save says so
    // and does not write it anew.
    EXPECT_EQ(Save(st(), e).status, Status::Deleted);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, MsgDeleted);
    // Covers both halves: no lines are left by the failed saves or by the save of the deleted
    // bill.
    EXPECT_EQ(count(QStringLiteral("SPDet")), 0);
}

// The challan here moved no stock of its own (no journal): the bill moves what it sells.
TEST_P(SalesBillDocTest, AChallanReadInFillsTheBillAndASecondBillFromItIsRefused)
{
    const long long dc = challan(rama, 4);
    // Spaces and letter case do not matter in the number typed: " d12 " finds prefix D, number 12.
    // A number that does not exist gives 0.
    EXPECT_EQ(ChallanByNumber(st(), QStringLiteral(" d12 ")), dc);
    EXPECT_EQ(ChallanByNumber(st(), QStringLiteral("D13")), 0);

    SalesBillDoc::Bill b;
    b.docPref = QStringLiteral("SB");
    b.docNo = QStringLiteral("1");
    b.docDate = QDate(2026, 5, 10);
    b.taxPos = TaxInFooter;
    b.dcNo = QStringLiteral("d12");
    // The caller sets number, date, tax position and the DC number typed; ReadChallan adds party,
    // godown, freight and lines and works the totals.
    ASSERT_TRUE(ReadChallan(st(), b, dc));
    EXPECT_EQ(b.partyId, rama);
    EXPECT_EQ(b.gdnId, 2);
    // The challan's stored freight code 1 comes back as the window's word.
    EXPECT_EQ(b.freightType, QStringLiteral("To Pay"));
    EXPECT_FALSE(b.dontUpdateStock);
    ASSERT_EQ(b.lines.size(), 2);
    EXPECT_DOUBLE_EQ(b.lines[0].rate.value_or(0), 15);
    EXPECT_EQ(b.lines[1].unitId.value_or(0), 2);  // the product's first unit
    EXPECT_GT(b.lines[1].rate.value_or(0), 0);    // its sales rate, or 1
    // The first line is 4 at 15, which is 60. The second depends on the rate found for the
    // product, so its own total is added instead of a fixed figure.
    EXPECT_DOUBLE_EQ(b.totals.gross, 60 + b.lines[1].totAmount.value_or(0));
    const long long stockRows = count(QStringLiteral("SF2"));
    const Result r = Save(st(), b);
    ASSERT_TRUE(r.saved());
    // The challan has no journal, so both lines go out with the bill: one SF2 row each.
    EXPECT_EQ(count(QStringLiteral("SF2")), stockRows + 2);
    EXPECT_EQ(one(QStringLiteral("SELECT DCGRN FROM SP WHERE SPId = ?"), {r.spId}), dc);
    EXPECT_EQ(one(QStringLiteral("SELECT UpStk FROM SP WHERE SPId = ?"), {r.spId}), 1);
    // The third argument is the bill to leave out of the search. Without it, editing this bill
    // would find the bill itself and be refused.
    EXPECT_EQ(BillOfChallan(st(), dc, r.spId), 0);  // the bill edited keeps its challan
    EXPECT_EQ(BillOfChallan(st(), dc, 0), r.spId);

    // A second bill that read the challan before the first was saved is
    // refused inside its save.
    SalesBillDoc::Bill c;
    c.docPref = QStringLiteral("SB");
    c.docNo = QStringLiteral("2");
    c.docDate = QDate(2026, 5, 10);
    c.taxPos = TaxInFooter;
    // ReadChallan still fills the bill from a challan already taken, so the refusal has to come
    // from Save.
    ASSERT_TRUE(ReadChallan(st(), c, dc));
    const QString before = savedRows(yr());
    rec.clear();
    EXPECT_EQ(Save(st(), c).status, Status::Refused);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, MsgDcUsed);
    EXPECT_EQ(rec.boxes[0].title, TitleValidationCap);
    EXPECT_EQ(savedRows(yr()), before);

    // The party must stay the challan's.
    SalesBillDoc::Bill other = *Load(st(), r.spId, Variant::OneGodown, TaxInFooter);
    // The goods went out to the challan's party, so the bill cannot be turned over to another
    // while it holds the challan.
    other.partyId = shop;
    rec.clear();
    EXPECT_EQ(Save(st(), other).status, Status::Refused);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, MsgDcParty);
}

// The bill and its challan move what the bill sells, once, whatever is done
// to either: the challan's own lines move nothing again, a line or quantity
// beyond them moves as any bill line, one lowered or dropped comes back, and
// freeing or deleting either keeps the stock right.
TEST_P(SalesBillDocTest, ABillAndItsChallanMoveExactlyWhatTheBillSellsOnEveryRoad)
{
    // Both kept without batches: AMX on the challan, CROCIN added on the bill.
    addProduct(103, QStringLiteral("CRO"), QStringLiteral("CROCIN"), QStringLiteral("3004"));
    const ChallanDoc::Result dc = savedGeneralChallan(4);
    ASSERT_TRUE(dc.saved()) << rec.texts().join(u'|').toStdString();
    // The figures are what is out of stock after the step, challan and bill together, so goods
    // moved by both would show as too many. BooksCheck runs at every step, so the first one to
    // upset the books is named by the trace.
    const auto expect = [&](const char* step, double amx, double cro) {
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(taken(102), amx);
        EXPECT_DOUBLE_EQ(taken(103), cro);
        const QStringList faults = BooksCheck::Faults(st());
        EXPECT_EQ(faults, QStringList{}) << faults.join(u'\n').toStdString();
    };
    expect("challan", 4, 0);

    // A new bill of the number with the challan read in.
    const auto fromChallan = [&](const char* no, long long challanId) {
        // Calls EXPECT_TRUE, not ASSERT, because the lambda returns a value and an ASSERT cannot
        // be used there.
        SalesBillDoc::Bill n;
        n.docPref = QStringLiteral("SB");
        n.docNo = QString::fromLatin1(no);
        n.docDate = QDate(2026, 5, 10);
        n.taxPos = TaxInFooter;
        n.costId = 1;
        EXPECT_TRUE(ReadChallan(st(), n, challanId));
        return n;
    };
    // Read into a bill, with 3 strips of CROCIN added on the entry row.
    SalesBillDoc::Bill b = fromChallan("1", dc.spId);
    ASSERT_EQ(b.lines.size(), 1);
    EXPECT_FALSE(b.dontUpdateStock);
    // product() works with the tax in the lines, but this line has no tax, so its total of 150
    // holds for the footer position too.
    b.lines << product(2, 103, 2, 3, 50);
    recompute(b);
    const Result r = Save(st(), b);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT UpStk FROM SP WHERE SPId = ?"), {r.spId}), 1);
    expect("line added", 4, 3);

    // Loads the bill anew for each change, so a step starts from what the last one stored and not
    // from an object still in memory.
    const auto edit = [&](const std::function<void(SalesBillDoc::Bill&)>& change) {
        std::optional<SalesBillDoc::Bill> e = Load(st(), r.spId, Variant::OneGodown, TaxInFooter);
        ASSERT_TRUE(e.has_value());
        change(*e);
        recompute(*e);
        ASSERT_TRUE(Save(st(), *e).saved()) << rec.texts().join(u'|').toStdString();
    };
    const auto qtyOfAmx = [&](double q) {
        // q is captured by value, because the lambda returned runs after qtyOfAmx has ended.
        return [q](SalesBillDoc::Bill& e) {
            for (TradeLine& l : e.lines)
                if (l.prdId() == 102) {
                    ASSERT_TRUE(TakeQty(l, q, e.variant, e.taxPos));
                }
        };
    };
    // The challan has 4 out, so the bill adds 2 to reach 6.
    edit(qtyOfAmx(6));
    expect("quantity raised", 6, 3);
    // 1 sold out of the 4 sent: 3 must come back, although the challan's own rows still say 4.
    edit(qtyOfAmx(1));
    expect("quantity lowered", 1, 3);
    // A bill of a challan cannot be kept out of the stock.
    edit([](SalesBillDoc::Bill& e) { e.dontUpdateStock = true; });
    expect("marked Don't Update Stock", 1, 3);
    // AMX is the first line. With it gone the bill sells none, so the challan's 4 are all back in
    // stock while the challan still exists.
    edit([](SalesBillDoc::Bill& e) { e.lines.removeFirst(); });
    expect("challan's line dropped", 0, 3);
    // The line is built by hand and not read from the challan, yet it must be set against the
    // challan's goods: 1 out, not 5.
    edit([&](SalesBillDoc::Bill& e) { e.lines.prepend(product(1, 102, 2, 1, 15)); });
    expect("challan's line back", 1, 3);

    // The DC number emptied: the challan is pending again with its goods
    // out, and the bill moves all it sells.
    edit([](SalesBillDoc::Bill& e) {
        e.dcSpId = 0;
        e.dcNo = QString();
    });
    EXPECT_EQ(BillOfChallan(st(), dc.spId, 0), 0);
    // The two now count apart: 4 on the challan and 1 on the bill.
    expect("DC number emptied", 5, 3);
    // The challan's 4 come back and the bill's own 1 stays out, which shows that the bill no
    // longer leans on the challan.
    ASSERT_EQ(ChallanDoc::DeleteDoc(st(), dc.spId, dc.links), ChallanDoc::Status::Deleted);
    expect("challan deleted after its bill", 1, 3);
    Delete(st(), *Load(st(), r.spId, Variant::OneGodown, TaxInFooter));
    expect("bill deleted", 0, 0);

    // A bill deleted while it holds its challan: the challan is free, its
    // own goods still out until it goes too.
    const ChallanDoc::Result dc2 = savedGeneralChallan(4, QStringLiteral("13"));
    ASSERT_TRUE(dc2.saved());
    SalesBillDoc::Bill c = fromChallan("2", dc2.spId);
    ASSERT_EQ(c.lines.size(), 1);
    // Raised above the challan's 4, so that the bill has 2 of its own to give back on the delete.
    ASSERT_TRUE(TakeQty(c.lines[0], 6, c.variant, c.taxPos));
    recompute(c);
    const Result r2 = Save(st(), c);
    ASSERT_TRUE(r2.saved());
    expect("second bill", 6, 0);
    Delete(st(), *Load(st(), r2.spId, Variant::OneGodown, TaxInFooter));
    EXPECT_EQ(BillOfChallan(st(), dc2.spId, 0), 0);
    // The bill's 2 come back and the challan's 4 remain, as before the bill was made.
    expect("bill of a challan deleted", 4, 0);
    ASSERT_EQ(ChallanDoc::DeleteDoc(st(), dc2.spId, dc2.links), ChallanDoc::Status::Deleted);
    expect("its challan deleted", 0, 0);
}

TEST_P(SalesBillDocTest, TheEditAndDeleteCheckIsGivenTheBillsDateSoALockedPeriodRefusesIt)
{
    st().gcnSys->exec(QStringLiteral("UPDATE KVCompSettings SET LockFrDt = ?, LockToDt = ?"),
                      {QDate(2026, 4, 1), QDate(2026, 5, 31)});
    st().gintUserId = 2;
    SalesBillDoc::Bill b = bill();
    // loadedDate is the date the bill was stored under. docDate stays 10 May in both tries, so the
    // second passing the lock shows that the check goes by loadedDate; a date just typed cannot
    // carry a bill out of a locked period.
    b.loadedDate = QDate(2026, 5, 10);
    rec.clear();
    EXPECT_FALSE(MayEditOrDelete(st(), b));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Data has been lock for the period from 01-Apr-2026")));
    b.loadedDate = QDate(2026, 6, 10);
    rec.clear();
    // The answer is not tested, since it depends on the password step; what matters is that the
    // lock message does not appear.
    MayEditOrDelete(st(), b);  // past the lock: on to the password
    for (const Msg::Box& box : rec.boxes)
        EXPECT_FALSE(box.text.startsWith(QStringLiteral("Data has been lock")));
}

TEST_P(SalesBillDocTest, AProductFillsItsLineWithItsFirstUnitAndTheStockGoesOutWithTheSave)
{
    // The outward kinds, as the program reads them from the kinds' definitions at its start.
    st().gstrStkOutDocIds = QStringLiteral("7");
    // Makes a new line at each call, so the stock text is read from the database again and can be
    // compared before and after a save. 7 is the kind that the bill's stock journal carries.
    const auto fill = [this] {
        TradeLine l;
        l.discRate = 10.0;
        EXPECT_TRUE(FillProduct(st(), l, 102, QDate(2026, 5, 10), rama, 1, Variant::OneGodown, TaxInFooter));
        return l;
    };
    const TradeLine before = fill();
    EXPECT_EQ(before.code, QStringLiteral("AMX"));
    EXPECT_EQ(before.name, QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(before.unitId.value_or(0), 2);
    EXPECT_EQ(before.unit, QStringLiteral("Stp"));
    // A product just picked starts with quantity 1, so the line has an amount at once.
    EXPECT_DOUBLE_EQ(before.qty.value_or(0), 1);
    EXPECT_DOUBLE_EQ(before.totAmount.value_or(0), before.amount.value_or(0) - before.discVal.value_or(0));
    TradeLine missing;
    // An unknown product gives false and leaves the line without a product, so it cannot reach the
    // bill half filled.
    EXPECT_FALSE(FillProduct(st(), missing, 999, QDate(2026, 5, 10), rama, 1, Variant::OneGodown, TaxInFooter));
    EXPECT_FALSE(missing.isProduct());

    SalesBillDoc::Bill b = bill();
    ASSERT_TRUE(Save(st(), b).saved());
    // stock is text, a number and a unit with a space between, so the first word is taken as the
    // figure. It is compared with itself, whatever the fixture's opening stock is.
    const double was = before.stock.section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_DOUBLE_EQ(fill().stock.section(QLatin1Char(' '), 0, 0).toDouble(),
                     was - 20);  // 2 boxes of 10 strips
    SalesBillDoc::Bill l = *Load(st(), b.spId, Variant::OneGodown, TaxInLines);
    Delete(st(), l);
    // The delete brings the 20 strips back, so the figure is the first one again.
    EXPECT_DOUBLE_EQ(fill().stock.section(QLatin1Char(' '), 0, 0).toDouble(), was);

    TradeLine g = fill();
    // Changing the godown also writes the stock text anew, still in the product's first unit.
    TakeGodown(st(), g, 2, QStringLiteral("Back Store"), QDate(2026, 5, 10), rama);
    EXPECT_EQ(g.gdnId.value_or(0), 2);
    EXPECT_TRUE(g.stock.endsWith(QStringLiteral(" Stp")));
}

// Runs the TEST_P cases above, once for each backend, so the SQL in them has to be valid on both.
INSTANTIATE_BOTH_BACKENDS(SalesBillDocTest);

}  // namespace salesbill_doc_test
