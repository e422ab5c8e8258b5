/*
 * Runs whole saves through PurchaseSave::SavePurDoc and compares the rows they leave: the bill in
 * SP and SPDet, the stock journal in SF1 and SF2, the batches in PrdEnt and PrdEntDet, the voucher
 * in File1 and File2 and the links in MdlsDefM. Tests build an input with doc(), save it, and for
 * an edit pass it through toEdit() before changing it. Refused and failed saves are judged by
 * comparing everything() before and after. A probe in the input lets a test break into a save at a
 * chosen stage, and a second fixture adds lines that share batches and triggers that make writes
 * fail.
 */
#include "PurchaseSaveFixture.h"
#include "PurchaseTexts.h"

#include "sales/SalesSave.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

// Read when the rows are compared, just after the save: a run that starts
// before midnight saves the next day.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// Lets an expected row be put together from fixed text and values known only at run time, such as
// the party's id or today's date.
QString joined(const QStringList& parts) { return parts.join(QLatin1Char(' ')); }

class PurchaseSaveTest : public PurchaseSaveFixture {
protected:
    // 10 strips of a new batch N1 with 2 free and 5 % tax in the line, 2
    // boxes of amoxycillin (20 strips), a footer discount of 10.
    PurchaseSave::Input smallPurchase()
    {
        // The lines are 10 x 20 and 2 x 50, together 300, from smallSpecs(). The taxes and
        // discounts are typed in rather than calculated, so changing a rate here does not change
        // its value.
        PurchaseSave::Input in = doc(smallSpecs());
        in.options.taxPos = 2;
        // 5 % of the line's 200 is the 10 below, and 1 % discount is the 2.
        in.lines[0].taxRate = 5;
        in.lines[0].taxVal = 10;
        in.lines[0].discRate = 1;
        in.lines[0].discVal = 2;
        in.lines[1].taxCode = 4;
        in.lines[1].sgstRate = 6;
        in.lines[1].sgstVal = 3;
        PurchaseSave::Header& h = in.header;
        h.orderNo = QStringLiteral("PO-3");
        h.orderDate = QDate(2026, 5, 1);
        h.narration = QStringLiteral("first");
        in.footer.discRate = 2;
        in.footer.discVal = 10;
        in.footer.sTaxType = 4;
        // Equal to the tax value of the first line. With no account defined for tax it gets no
        // voucher line of its own.
        in.footer.lineTax = 10;
        // Gross, net and rounded net are all set to 300, so no rounding line is due; the goods
        // line becomes 300 + 10 discount = 310.
        in.footer.gross = 300;
        in.footer.net = 300;
        in.footer.roundedNet = 300;
        return in;
    }

    // A bill of 20 May that took 6 strips of the batch.
    void sellOn20May(long long prdEntId)
    {
        // The rows are inserted directly instead of saving a sale, so the test decides the exact
        // date and quantity. With 10 strips bought on 10 May, the 6 sold leave 4 from 20 May on.
        TestBill(st()).id(50).docId(93).date(QDate(2026, 5, 20)).upStk(QStringLiteral("1")).insert();
        TestBatchMove(st())
            .id(50)
            .batchId(prdEntId)
            .gdnId(1)
            .locId(1)
            .spId(50)
            .docId(93)
            .date(QDate(2026, 5, 20))
            .qty(6)
            .unitId(2)
            .basQty(6)
            .insert();
    }

    QStringList docRows(const QString& table, const QString& where = QString())
    {
        // The key column is the table's name followed by Id, except in MdlsDefM.
        const QString key = table == QLatin1String("MdlsDefM") ? QStringLiteral("MdlDefMId") : table + "Id";
        // Sorting by the key gives the same order on each read, without which two equal states
        // could compare as different.
        return rows(yr(), QStringLiteral("SELECT * FROM %1 %2 ORDER BY %3").arg(table, where, key));
    }

    // Every row a document can leave, by table, for comparing two states.
    QStringList everything()
    {
        QStringList out;
        // Each row is prefixed with its table, so a difference shows where it arose.
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PrdEnt", "PrdEntDet", "File1", "File2", "MdlsDefM"})
            for (const QString& r : docRows(QString::fromLatin1(t)))
                out << QString::fromLatin1(t) + QLatin1Char(':') + r;
        return out;
    }
};

TEST_P(PurchaseSaveTest, NewPurchaseWritesEveryRowWithItsColumns)
{
    // Defines an account for the discount but none for tax, which decides the two voucher lines
    // expected below.
    discountDefinition(PurchaseDoc::KindPurchase);
    PurchaseSave::Input in = smallPurchase();
    const PurchaseSave::Result r = savePur(in);
    // A save without trouble must not show a box.
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(r.spId, 1);
    EXPECT_EQ(r.docNo, QStringLiteral("1"));
    // The save leaves its document date as the session's date.
    EXPECT_EQ(st().gdtDocDate, QDate(2026, 5, 10));
    // These two ids belong to the session, so they are read from it and not written into the
    // expected text.
    const QString n = QString::number(st().gintNewId);
    const QString o = QString::number(st().gintOldId);
    const QString party = QString::number(rama);

    // The columns are listed one by one, so the expected text depends neither on the table's
    // column order nor on columns left out here.
    const QString sp = QStringLiteral(
        "SELECT SPId, DocPref, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, CostId, DocId, DocDate, Grp1Id, "
        "Act1Id, Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, PONo, PODate, BillNo, BillDate, DispThrough, "
        "DispDocNo, DispDocDate, Destination, TermsDelevary, DiscRate, DiscVal, STaxRate, STaxVal, SurRate, SurVal, "
        "TOTRate, TOTVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal, STaxType, AmtRct, LinkId, RoundUp, IssDate, "
        "IssTime, RemvDate, RemvTime, DocRmk, File1Id, VehNo, LRNo, LRDate, FreightType, FreightVal, TPTName, UpStk, "
        "SttsId, DCGRN, SPExt, MOut, EDT FROM SP");
    // The due days are counted from the dates, 10 to 25 May = 15. Dates that the input does not
    // give, such as those of dispatch, issue and removal, come out as today.
    EXPECT_EQ(rows(yr(), sp),
              QStringList{joined({"spid=1 docpref=PB docno=1", "newid=" + n, "oldid=" + o,
                                  "smanid=0 locid=1 userid=-1 gdnid=1 costid=1 docid=92 docdate=2026-05-10 grp1id=4",
                                  "act1id=" + party, "grp2id=7 act2id=3", "cntid=" + party,
                                  "duedays=15 dcno= dcdate=2026-05-10 pono=PO-3 podate=2026-05-01 billno=INV-7 "
                                  "billdate=2026-05-08 dispthrough= dispdocno=",
                                  "dispdocdate=" + today(),
                                  "destination= termsdelevary= discrate=2 discval=10 staxrate=0 staxval=0 surrate=0 "
                                  "surval=0 totrate=0 totval=0 addothrate=0 addothval=0 lessothrate=0 lessothval=0 "
                                  "staxtype=4 amtrct=0 linkid=0 roundup=0",
                                  "issdate=" + today(), "isstime=00:00", "remvdate=" + today(),
                                  "remvtime=00:00 docrmk=first file1id=1 vehno= lrno=", "lrdate=" + today(),
                                  "freighttype= freightval=0 tptname= upstk=1 sttsid=1 dcgrn=0 spext= mout=0",
                                  "edt=" + today()})});

    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, DocPrefix, DocNo, NewId, OldId, DocId, DocDate, PartyId, "
                                        "LinkId, SttsId, SManId, LocId, UserId, GdnId, CostId, SF1Ext FROM SF1")),
              QStringList{joined({"sf1id=1 docprefix=PB docno=1", "newid=" + n, "oldid=" + o,
                                  "docid=92 docdate=2026-05-10", "partyid=" + party,
                                  "linkid=0 sttsid=1 smanid=0 locid=1 userid=-1 gdnid=1 costid=1 sf1ext="})});

    const QString det = QStringLiteral(
        "SELECT SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Rate, Disc1Val, Disc3Rate, Disc3Val, Disc2Rate, "
        "Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5, MRPRate, RetlCode, Qty1, Qty2, Qty3, "
        "Qty4, DateMfg, BestBefore, SPDetExt, BasQty, BasRate, PGdnId, LnkDocNo, LnkTrnId, ExVal, SGSTRate, SGSTVal, "
        "IGSTRate, IGSTVal, CESSRate, CESSVal FROM SPDet ORDER BY SPDetId");
    // BasQty counts strips including free ones: 10 + 2 = 12 for the first line, 2 boxes of ten =
    // 20 for the second, whose rate of 50 a box becomes a BasRate of 5. Several columns hold
    // something their name does not tell: Disc2Rate and Disc2Val the stockist and retail rates,
    // ExRate and ExPUnit the tax rate and value, Qty1 the free quantity.
    EXPECT_EQ(
        rows(yr(), det),
        (QStringList{joined({"spdetid=1 spid=1 srno=1 prdid=101 qty=10 unitid=2 rate=20 disc1rate=1 disc1val=2 "
                             "disc3rate=0 disc3val=0 disc2rate=22 disc2val=25 exrate=5 expunit=10 rgentno=N1 "
                             "rgpgno=31/Mar/2028 prdext3= prdext4=000001 prdext5=1 mrprate=30 retlcode= qty1=2 qty2=0 "
                             "qty3=0 qty4=20 datemfg=2026-04-15 bestbefore=24 spdetext= basqty=12 basrate=20 pgdnid=1 "
                             "lnkdocno= lnktrnid=0 exval=0 sgstrate=0 sgstval=0 igstrate=0 igstval=0 cessrate=0 "
                             "cessval=0"}),
                     joined({"spdetid=2 spid=1 srno=2 prdid=102 qty=2 unitid=3 rate=50 disc1rate=0 disc1val=0 "
                             "disc3rate=0 disc3val=0 disc2rate=22 disc2val=25 exrate=0 expunit=0 rgentno= rgpgno= "
                             "prdext3= prdext4=000002 prdext5=4 mrprate=30 retlcode= qty1=0 qty2=0 qty3=0 qty4=50",
                             "datemfg=" + today(),
                             "bestbefore=0 spdetext= basqty=20 basrate=5 pgdnid=1 lnkdocno= lnktrnid=0 exval=0 "
                             "sgstrate=6 sgstval=3 igstrate=0 igstval=0 cessrate=0 cessval=0"})}));

    // Here Qty includes the free goods, 12 for the first line, while SPDet keeps the 10 that were
    // billed; Qty1 repeats the 2 free strips.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, "
                                        "BasRate, PGdnId, Qty1 FROM SF2 ORDER BY SF2Id")),
              (QStringList{QStringLiteral("sf2id=1 sf1id=1 srno=1 prdid=101 qty=12 unitid=2 rate=20 sf2ext= basqty=12 "
                                          "basrate=20 pgdnid=1 qty1=2"),
                           QStringLiteral("sf2id=2 sf1id=1 srno=2 prdid=102 qty=2 unitid=3 rate=50 sf2ext= basqty=20 "
                                          "basrate=5 pgdnid=1 qty1=0")}));

    // The new batch gets the id 3, after the two batches already in stock.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, MfgDate, PrdExt3, PrdExt4, "
                                        "PrdExt5, BestBfr FROM PrdEnt WHERE RgEntNo = 'N1'")),
              QStringList{joined({"prdentid=3", "newid=" + n,
                                  "prdid=101 rgentno=N1 rgpgno=31/Mar/2028 mfgdate=2026-04-15 prdext3= prdext4= "
                                  "prdext5= bestbfr=24"})});

    // One row is expected for two lines, because amoxycillin is not kept in batches and so leaves
    // no batch movement.
    const QString movement = QStringLiteral(
        "SELECT PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, DocId, SPId, SPDetId, SF1Id, SF2Id, DocDate, "
        "DocPref, DocNo, PrdQty, UnitId, PrdRate, BasQty, BasRate, Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, "
        "UserId, Ext FROM PrdEntDet WHERE SPId = 1");
    EXPECT_EQ(rows(yr(), movement),
              QStringList{joined({"prdentdetid=3 prdentid=3", "newid=" + n, "oldid=" + o,
                                  "gdnid=1 locid=1 docid=92 spid=1 spdetid=1 sf1id=1 sf2id=1 docdate=2026-05-10 "
                                  "docpref=PB docno=1 prdqty=12 unitid=2 prdrate=20 basqty=12 basrate=20 qty1=2 qty2=0 "
                                  "qty3=0 rate1=22 rate2=25 mrprate=30 costid=1 userid=-1 ext="})});

    // Goods 310 debited (the discount account takes the 10 back; the tax has
    // no account and stays in the goods); the party credited with 300.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT File1Id, DocPref, DocNo, DocId, DocDate, GrpId, ActId, ActEffect, "
                                        "DocAmt, CostId FROM File1")),
              QStringList{joined({"file1id=1 docpref=PB docno=1 docid=92 docdate=2026-05-10 grpid=4", "actid=" + party,
                                  "acteffect=2 docamt=300 costid=1"})});
    // The 310 on the goods account less the 10 on the discount account equals the 300 credited in
    // the header.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank, "
                                        "DocRmk FROM File2 ORDER BY File2Id")),
              (QStringList{joined({"file1id=1 grpid=7 actid=3 acteffect=1 amt=310 chqno=", "chqdate=" + today(),
                                   "drawnbank=0 docrmk="}),
                           joined({"file1id=1 grpid=11 actid=60 acteffect=2 amt=10 chqno=6", "chqdate=" + today(),
                                   "drawnbank=0 docrmk="})}));
    EXPECT_DOUBLE_EQ(voucherBalance(1), 0);

    // The bill is linked twice, with EngnId 1 to its voucher and with EngnId 2 to its stock
    // journal. The transaction ids are all 1 because each table was empty before.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                                        "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId FROM "
                                        "MdlsDefM ORDER BY MdlDefMId")),
              (QStringList{QStringLiteral("mdldefmid=1 mdlid=20 mdlenttype=1 mdlfrdate=2026-05-10 mdltodate=2026-05-10 "
                                          "mdlfrtrnid=1 mdltotrnid=1 engnid=1 engndat=FY042003.MDB engnenttype=1 "
                                          "engnfrtrnid=1 engntotrnid=1"),
                           QStringLiteral("mdldefmid=2 mdlid=20 mdlenttype=1 mdlfrdate=2026-05-10 mdltodate=2026-05-10 "
                                          "mdlfrtrnid=1 mdltotrnid=1 engnid=2 engndat=FY042003.MDB engnenttype=1 "
                                          "engnfrtrnid=1 engntotrnid=1")}));
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

// What each kind writes: the tables it leaves rows in and the voucher's sides.
struct KindCase {
    int docId;
    // Row counts expected after one document; movements leave out the opening stock.
    long long sf1, sf2, movements, file1, file2, links;
    const char* grp2Act2;
    const char* mainLine;  // the goods line of the voucher, "" when none
};

TEST_P(PurchaseSaveTest, EachKindWritesItsOwnRows)
{
    // A goods received note moves stock without a voucher and so has one link, and an order leaves
    // nothing beyond SP and SPDet. A sales return is posted like a purchase but to the group 6 and
    // account 2.
    const KindCase cases[] = {
        {PurchaseDoc::KindPurchase, 1, 2, 1, 1, 1, 2, "grp2id=7 act2id=3", "grpid=7 actid=3 acteffect=1 amt=300"},
        {PurchaseDoc::KindGrn, 1, 2, 1, 0, 0, 1, "grp2id=7 act2id=3", ""},
        {PurchaseDoc::KindSalesReturn, 1, 2, 1, 1, 1, 2, "grp2id=6 act2id=2", "grpid=6 actid=2 acteffect=1 amt=300"},
        {PurchaseDoc::KindOrder, 0, 0, 0, 0, 0, 0, "grp2id=7 act2id=3", ""},
    };
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.docId);
        // Each kind starts from empty tables, so the counts are those of its own document.
        clearDocuments();
        // 5 strips at the default rate of 20 make 100, which with the 200 of the first line gives
        // the 300 of the voucher.
        PurSpec amx;
        amx.prdId = 102;
        amx.qty = 5;
        PurchaseSave::Input in = doc({PurSpec{}, amx}, k.docId);
        const PurchaseSave::Result r = savePur(in);
        EXPECT_EQ(count(QStringLiteral("SP")), 1);
        EXPECT_EQ(count(QStringLiteral("SPDet")), 2);
        EXPECT_EQ(count(QStringLiteral("SF1")), k.sf1);
        EXPECT_EQ(count(QStringLiteral("SF2")), k.sf2);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId <> 99")).toLongLong(),
                  k.movements);
        EXPECT_EQ(count(QStringLiteral("File1")), k.file1);
        EXPECT_EQ(count(QStringLiteral("File2")), k.file2);
        EXPECT_EQ(count(QStringLiteral("MdlsDefM")), k.links);
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Grp2Id, Act2Id FROM SP")),
                  QStringList{QString::fromLatin1(k.grp2Act2)});
        if (k.file1 > 0) {
            // Without a definition or a discount the goods line is the one line of the voucher.
            EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect, Amt FROM File2")),
                      QStringList{QString::fromLatin1(k.mainLine)});
            // The header is on side 2, the credit, for a purchase and for a sales return alike.
            EXPECT_EQ(yr().value(QStringLiteral("SELECT ActEffect FROM File1")).toString(), QStringLiteral("2"));
            EXPECT_DOUBLE_EQ(voucherBalance(r.links.file1Id), 0);
        }
        // The note's single link must be the stock one and lead to the journal just written.
        if (k.docId == PurchaseDoc::KindGrn) {
            EXPECT_EQ(rows(yr(), QStringLiteral("SELECT EngnId, EngnFrTrnId FROM MdlsDefM")),
                      QStringList{QStringLiteral("engnid=2 engnfrtrnid=%1").arg(r.links.sf1Id)});
        }
        EXPECT_TRUE(orphans().isEmpty());
    }
}

TEST_P(PurchaseSaveTest, DontUpdateStockKeepsBatchesButNoJournal)
{
    // The position runs to 31 May, past the document date of 10 May, so a movement that counted
    // would show in it.
    const LibStk01::Position pos = LibStk01::Position::of(st(), 101, QDate(2026, 5, 31));
    const double stock = LibStk01::GetPos(st(), yr(), pos);
    PurchaseSave::Input in = doc({PurSpec{}});
    in.header.dontUpdateStock = true;
    const PurchaseSave::Result r = savePur(in);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT UpStk FROM SP")).toString(), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(count(QStringLiteral("SF2")), 0);
    // The batch movement is still written, with its quantity of 10, but both journal ids are 0.
    // That is how it is known as one that moves no stock.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, SF2Id, PrdQty FROM PrdEntDet WHERE SPId = ?"), {r.spId}),
              QStringList{QStringLiteral("sf1id=0 sf2id=0 prdqty=10")});
    // The stock link is kept too, leading to no journal; an edit can then find it.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT EngnFrTrnId, EngnToTrnId FROM MdlsDefM WHERE EngnId = 2")),
              QStringList{QStringLiteral("engnfrtrnid=0 engntotrnid=0")});
    // The stock of the batch does not move.
    EXPECT_DOUBLE_EQ(LibStk01::GetPos(st(), yr(), pos), stock);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PurchaseSaveTest, CashPurchaseStoresTheCashAccountAndKeepsTheParty)
{
    PurchaseSave::Input in = doc({PurSpec{}});
    in.header.cash = true;
    savePur(in);
    // The account side of the bill turns to cash, group 2 and account 1, while CNTId still
    // remembers who supplied the goods.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Grp1Id, Act1Id, CNTId FROM SP")),
              QStringList{QStringLiteral("grp1id=2 act1id=1 cntid=%1").arg(rama)});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect FROM File1")),
              QStringList{QStringLiteral("grpid=2 actid=1 acteffect=2")});
}

TEST_P(PurchaseSaveTest, SecondPurchaseOfABatchNumberReusesItsBatch)
{
    PurchaseSave::Input first = doc({PurSpec{}});
    savePur(first);
    PurSpec again;
    // Lower case and a trailing blank must still find the batch N1.
    again.batch = QStringLiteral("n1 ");
    PurchaseSave::Input second = doc({again});
    // Expiry and best-before differ from the first purchase, to show that the later document's
    // values replace those of the batch.
    second.lines[0].expiry = QDate(2029, 1, 31);
    second.lines[0].bestBefore = 30;
    const PurchaseSave::Result r = savePur(second);
    // doc() offered the number 1 again, so the 2 was found by the save.
    EXPECT_EQ(r.docNo, QStringLiteral("2"));
    // The ids 1 and 2 are the opening batches; anything above 3 would mean that a second batch had
    // been made.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, RgPgNo, BestBfr FROM PrdEnt WHERE PrdEntId > 2")),
              QStringList{QStringLiteral("prdentid=3 rgpgno=31/Jan/2029 bestbfr=30")});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE DocId = 92 ORDER BY PrdEntDetId")),
              (QStringList{QStringLiteral("prdentid=3"), QStringLiteral("prdentid=3")}));
    // The serials run on over the year's lines.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdExt4 FROM SPDet ORDER BY SPDetId")),
              (QStringList{QStringLiteral("prdext4=000001"), QStringLiteral("prdext4=000002")}));
}

TEST_P(PurchaseSaveTest, NumberTakenMeanwhileIsReplacedSilently)
{
    PurchaseSave::Input first = doc({PurSpec{}});
    // The blank and the lower case show that prefixes are compared without regard to either; ab
    // and AB share one run of numbers.
    first.header.docPref = QStringLiteral("ab ");
    savePur(first);
    PurchaseSave::Input second = doc({PurSpec{}});
    second.header.docPref = QStringLiteral("AB");
    const PurchaseSave::Result r = savePur(second);
    EXPECT_EQ(r.docNo, QStringLiteral("2"));
    // The new number is written back into the input as well as into the result.
    EXPECT_EQ(second.header.docNo, QStringLiteral("2"));
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(PurchaseSaveTest, EditRewritesLinesInPlaceAndKeepsHeaderIds)
{
    discountDefinition(PurchaseDoc::KindPurchase);
    PurchaseSave::Input in = smallPurchase();
    const PurchaseSave::Result first = savePur(in);
    // Has to come before the line is removed, since the ids are given out by position.
    toEdit(in, first);
    // The amoxycillin line goes, the paracetamol line doubles, a new line comes.
    in.header.delDetIds = {first.spDetIds[1]};
    in.lines.removeAt(1);
    in.lines[0].qty = 20;
    PurSpec extra;
    extra.batch = QStringLiteral("N2");
    extra.qty = 4;
    in.lines << pline(2, extra);
    in.footer.discVal = 0;
    // 20 x 20 for the doubled line and 4 x 20 for the new one make 400 + 80 = 480, with no
    // discount left.
    in.footer.gross = in.footer.net = in.footer.roundedNet = 480;
    const PurchaseSave::Result r = savePur(in);
    // The bill, its voucher, its journal and both links keep their ids, so whatever refers to them
    // stays valid after an edit.
    EXPECT_EQ(r.spId, first.spId);
    EXPECT_EQ(r.links.file1Id, first.links.file1Id);
    EXPECT_EQ(r.links.sf1Id, first.links.sf1Id);
    EXPECT_EQ(r.links.vchLinkId, first.links.vchLinkId);
    EXPECT_EQ(r.links.stkLinkId, first.links.stkLinkId);
    // The removed line's id is free again when the new line takes the highest plus one.
    EXPECT_EQ(r.spDetIds, (QList<long long>{first.spDetIds[0], 2}));
    EXPECT_EQ(count(QStringLiteral("SP")), 1);
    EXPECT_EQ(count(QStringLiteral("SF1")), 1);
    EXPECT_EQ(count(QStringLiteral("File1")), 1);
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 2);
    // The first line still has its 2 free strips, hence 22. Its serial changes as well: with the
    // second line deleted, 000001 is the highest one left, so the rewritten line gets 000002 and
    // the new one 000003.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPDetId, Qty, BasQty, PrdExt4 FROM SPDet ORDER BY SPDetId")),
              (QStringList{QStringLiteral("spdetid=1 qty=20 basqty=22 prdext4=000002"),
                           QStringLiteral("spdetid=2 qty=4 basqty=4 prdext4=000003")}));
    // The amoxycillin row is gone from the journal, and the quantities include the free goods
    // again.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId, Qty FROM SF2 ORDER BY SF2Id")),
              (QStringList{QStringLiteral("prdid=101 qty=22"), QStringLiteral("prdid=101 qty=4")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPDetId, PrdQty FROM PrdEntDet WHERE SPId = 1 ORDER BY PrdEntDetId")),
              (QStringList{QStringLiteral("spdetid=1 prdqty=22"), QStringLiteral("spdetid=2 prdqty=4")}));
    // The discount line is gone with the discount.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect, Amt FROM File2")),
              QStringList{QStringLiteral("grpid=7 actid=3 acteffect=1 amt=480")});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1")).toDouble(), 480);
    EXPECT_TRUE(orphans().isEmpty());
}

TEST_P(PurchaseSaveTest, EditThatRemovesASoldBatchIsRefused)
{
    PurchaseSave::Input in = doc({PurSpec{}});
    const PurchaseSave::Result first = savePur(in);
    // 6 of the 10 strips of N1 are sold on 20 May.
    const long long n1 = batchId(QStringLiteral("N1"));
    sellOn20May(n1);
    toEdit(in, first);
    // Taken after the sale and before any edit, as the state each refused save must leave behind.
    const QStringList before = everything();

    struct Case {
        const char* what;
        std::function<void(PurchaseSave::Input&)> change;
    };
    // Each change leaves less of N1 than the 6 strips sold: none when the line goes, 5 - 6 = -1
    // for the smaller quantity, and none when the document no longer moves stock.
    const Case cases[] = {
        {"line removed",
         [&](PurchaseSave::Input& e) {
             // Another line takes the place of the removed one; an empty document would be refused
             // for having no product before the stock came into question.
             PurSpec amx;
             amx.prdId = 102;
             e.header.delDetIds = {first.spDetIds[0]};
             e.lines = {pline(1, amx)};
         }},
        {"quantity below what was sold", [](PurchaseSave::Input& e) { e.lines[0].qty = 5; }},
        {"stock no longer moved", [](PurchaseSave::Input& e) { e.header.dontUpdateStock = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        // Each case works on its own copy, so one change does not carry over into the next.
        PurchaseSave::Input edit = in;
        c.change(edit);
        // Called directly, since savePur() would report the expected refusal as a failure.
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), edit);
        EXPECT_EQ(r.status, PurchaseSave::Status::Refused);
        EXPECT_EQ(r.check.focus, PurchaseSave::Focus::Grid);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Stock of batch No. N1 31/Mar/2028 will go negative.")});
        EXPECT_EQ(everything(), before);
    }
    // Keeping what was sold is allowed.
    rec.clear();
    PurchaseSave::Input fine = in;
    // Exactly the 6 strips sold: the balance falls to 0, which is allowed, and not below it.
    fine.lines[0].qty = 6;
    savePur(fine);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(PurchaseSaveTest, EditOfADocumentDeletedMeanwhileWritesNothing)
{
    PurchaseSave::Input in = doc({PurSpec{}});
    const PurchaseSave::Result first = savePur(in);
    toEdit(in, first);
    // Stands for another user deleting the document while this window still holds it. The input
    // keeps ids that no longer lead to a row.
    for (const char* t : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM"})
        yr().execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    yr().execute(QStringLiteral("DELETE FROM PrdEntDet WHERE DocId <> 99"));
    // The batch N1 is still stored, so this state is not empty; the save must leave that batch
    // alone too.
    const QStringList before = everything();
    const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
    EXPECT_EQ(r.status, PurchaseSave::Status::Deleted);
    EXPECT_EQ(rec.texts(), QStringList{Shown::PurchaseSave::MsgDeleted});
    EXPECT_EQ(everything(), before);
}

TEST_P(PurchaseSaveTest, FailureAtAnyPointWritesNothing)
{
    discountDefinition(PurchaseDoc::KindPurchase);
    // From the first stage after numbering to the last one before the commit, so that each group
    // of writes is tried once with a failure behind it.
    for (PurchaseSave::Probe stop : {PurchaseSave::Probe::Numbered, PurchaseSave::Probe::HeaderWritten,
                                     PurchaseSave::Probe::LinesWritten, PurchaseSave::Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(stop));
        rec.clear();
        const QStringList before = everything();
        PurchaseSave::Input in = smallPurchase();
        // Makes the save write PrdSource in the master database as well, so the check below covers
        // more than the year's tables.
        in.options.autoUpPurRate = 1;
        // Fails at each run, so the repeated attempts are used up and the save ends as Busy.
        in.probe = [stop](PurchaseSave::Probe p) {
            if (p == stop)
                throw DbError(DbError::Kind::Concurrency, QStringLiteral("Saving"), QStringLiteral("5"),
                              QStringLiteral("database is locked"));
        };
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
        EXPECT_EQ(r.status, PurchaseSave::Status::Busy);
        EXPECT_EQ(everything(), before);
        // The year's rows say nothing about the master database, which has to be rolled back as
        // well.
        EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdSource")).toLongLong(), 0);
        // One box although the save was tried several times.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, Shown::PurchaseSave::TitleConcurrent);
        EXPECT_EQ(rec.boxes[0].text,
                  QStringLiteral("database is locked - Someone else on network is working on same bill OR same data. "
                                 "Please save this bill after some time. Id:\r\n1"));
    }
}

// A busy database is tried again in a fresh transaction, three times at
// most, without a word; any other failure is said once and not run again.
TEST_P(PurchaseSaveTest, BusyRunsAgainOtherFailuresAreToldOnce)
{
    struct Case {
        const char* name;
        DbError::Kind kind;
        // 99 is simply more than the save will ever try.
        int failures;
        PurchaseSave::Status status;
        int runs;
        QStringList titles;
    };
    const QString busy = QStringLiteral("Help message - Save bill after some time");
    // The third figure is the number of failures, the fifth the number of runs expected. Two
    // failures lead to success on the third run; a lasting lock ends after the first run and three
    // more, 4 in all; a disk fault is not repeated.
    const Case cases[] = {
        {"busy twice", DbError::Kind::Concurrency, 2, PurchaseSave::Status::Saved, 3, {}},
        {"busy throughout", DbError::Kind::Concurrency, 99, PurchaseSave::Status::Busy, 4, {busy}},
        {"disk fault", DbError::Kind::Other, 99, PurchaseSave::Status::Failed, 1, {"Informative message"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        // Bills saved by earlier cases stay, so the count is compared with the one before the
        // save.
        const long long before = count(QStringLiteral("SP"));
        int runs = 0;
        PurchaseSave::Input in = doc({PurSpec{}});
        in.probe = [&](PurchaseSave::Probe p) {
            // The stage is tested first, so runs goes up once for each attempt and not at the
            // other stages. With 2 failures allowed, the runs 1 and 2 throw and the third passes.
            if (p == PurchaseSave::Probe::LinesWritten && ++runs <= c.failures)
                throw DbError(c.kind, QStringLiteral("Saving"), QStringLiteral("7"), QStringLiteral("disk I/O error"));
        };
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(runs, c.runs);
        QStringList titles;
        for (const Msg::Box& b : rec.boxes)
            titles << b.title;
        EXPECT_EQ(titles, c.titles);
        // One bill more for a saved document, even after failed attempts, and none otherwise.
        EXPECT_EQ(count(QStringLiteral("SP")), before + (r.saved() ? 1 : 0));
        // Each failed attempt must have closed its transaction, or the next save would run inside
        // it.
        EXPECT_EQ(yr().transactionDepth(), 0);
    }
}

TEST_P(PurchaseSaveTest, ClashingKeyIsTakenAgainOnce)
{
    // Makes the clash happen in the first run alone; the repeat must find nothing in its way.
    bool clashed = false;
    PurchaseSave::Input in = doc({PurSpec{}});
    // Another workstation takes the number and the SPId just read.
    in.probe = [&](PurchaseSave::Probe p) {
        // Numbered is the moment when the number and key have been read but the bill is not yet
        // written, which is when a clash can arise.
        if (p != PurchaseSave::Probe::Numbered || clashed)
            return;
        clashed = true;
        PurchaseSave::Input other = doc({PurSpec{}});
        other.header.docPref = QStringLiteral("X");
        Connection& cn = yr();
        // The same id 1, prefix and number that the save is about to use.
        TestBill(st()).id(1).docId(92).pref(QStringLiteral("PB")).no(1).insertInto(cn);
    };
    const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
    // The row inserted inside the save's own transaction rolls back with it;
    // the second run finds the number free again.
    EXPECT_TRUE(r.saved());
    EXPECT_TRUE(clashed);
    // One row, not two: the clashing one was rolled back and the save's own was written once.
    EXPECT_EQ(count(QStringLiteral("SP")), 1);
}

TEST_P(PurchaseSaveTest, ChecksRefuseWithTheirMessages)
{
    struct Case {
        const char* what;
        std::function<void(PurchaseSave::Input&)> change;
        QString text;
        PurchaseSave::Focus focus;
    };
    // Each case spoils one thing in a document that is otherwise complete, so the message can come
    // from that check alone. A cash purchase still needs a party, and a godown that does not exist
    // is treated like none chosen.
    const Case cases[] = {
        {"no party", [](PurchaseSave::Input& in) { in.header.partyId = 0; }, Shown::PurchaseSave::MsgNoParty,
         PurchaseSave::Focus::Party},
        {"cash without party",
         [](PurchaseSave::Input& in) {
             in.header.cash = true;
             in.header.partyId = 0;
         },
         Shown::PurchaseSave::MsgNoParty, PurchaseSave::Focus::Party},
        {"no number", [](PurchaseSave::Input& in) { in.header.docNo = QStringLiteral(" "); },
         Shown::PurchaseSave::MsgNoDocNo, PurchaseSave::Focus::DocNo},
        {"no godown", [](PurchaseSave::Input& in) { in.header.gdnId = 0; }, Shown::PurchaseSave::MsgNoGodown,
         PurchaseSave::Focus::Godown},
        {"godown gone", [](PurchaseSave::Input& in) { in.header.gdnId = 9; }, Shown::PurchaseSave::MsgNoGodown,
         PurchaseSave::Focus::Godown},
        {"no line", [](PurchaseSave::Input& in) { in.lines.clear(); }, Shown::PurchaseSave::MsgNoProduct,
         PurchaseSave::Focus::Grid},
        {"no unit", [](PurchaseSave::Input& in) { in.lines[0].unitId = std::nullopt; },
         QStringLiteral("Please select unit for Product PARACETAMOL 500"), PurchaseSave::Focus::Grid},
        {"zero gross", [](PurchaseSave::Input& in) { in.footer.gross = 0; }, Shown::PurchaseSave::MsgZeroGross,
         PurchaseSave::Focus::Grid},
        {"zero net", [](PurchaseSave::Input& in) { in.footer.net = 0; }, Shown::PurchaseSave::MsgZeroNet,
         PurchaseSave::Focus::Grid},
        {"due before date", [](PurchaseSave::Input& in) { in.header.dueDate = QDate(2026, 5, 9); },
         Shown::PurchaseSave::MsgDueDate, PurchaseSave::Focus::DueDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.clear();
        PurchaseSave::Input in = doc({PurSpec{}});
        c.change(in);
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
        EXPECT_EQ(r.status, PurchaseSave::Status::Refused);
        // The focus tells the window where to put the cursor, so it is checked together with the
        // text.
        EXPECT_EQ(r.check.focus, c.focus);
        EXPECT_EQ(rec.texts(), QStringList{c.text});
        // A refusal must come before anything is written.
        EXPECT_EQ(count(QStringLiteral("SP")), 0);
    }
    // The due date on the document date passes; a date after the year is moved to its last day.
    rec.clear();
    PurchaseSave::Input in = doc({PurSpec{}});
    // The financial year ends on 31 March 2027, five days before this date.
    in.header.docDate = QDate(2027, 4, 5);
    in.header.dueDate = QDate(2027, 4, 5);
    const PurchaseSave::Result r = savePur(in);
    EXPECT_EQ(in.header.docDate, QDate(2027, 3, 31));
    // The due days are counted from the corrected date: 31 March to 5 April is 5, although both
    // dates were the same when entered.
    EXPECT_EQ(r.check.dueDays, QStringLiteral("5"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Date is after the selected financial year.")));
}

TEST_P(PurchaseSaveTest, DateMovedLaterPastASaleIsRefused)
{
    PurchaseSave::Input in = doc({PurSpec{}});
    const PurchaseSave::Result first = savePur(in);
    const long long n1 = batchId(QStringLiteral("N1"));
    sellOn20May(n1);
    toEdit(in, first);
    // Five days after the sale. On 20 May the 6 strips would then be sold from a batch not yet
    // received.
    in.header.docDate = QDate(2026, 5, 25);
    in.header.dueDate = QDate(2026, 5, 25);
    const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
    EXPECT_EQ(r.status, PurchaseSave::Status::Refused);
    // The row counts from 0, so this is the first line.
    EXPECT_EQ(r.check.row, 0);
    ASSERT_FALSE(rec.boxes.empty());
    // The last box is the one checked, which leaves room for others shown before it.
    EXPECT_EQ(rec.boxes.back().text, Shown::PurchaseSave::MsgDateChange);
    EXPECT_EQ(rec.boxes.back().icon, Msg::Icon::Critical);
    // Earlier is never refused.
    rec.clear();
    // An earlier purchase date only makes the goods available sooner, so no sale can run short.
    in.header.docDate = QDate(2026, 5, 2);
    savePur(in);
}

TEST_P(PurchaseSaveTest, StockAndSalesSeeThePurchaseAtOnce)
{
    PurSpec pcm;
    pcm.free = 2;
    PurchaseSave::Input in = doc({pcm});
    // The position ends on the day of the purchase itself, so the document's own date must be
    // counted in.
    LibStk01::Position p = LibStk01::Position::of(st(), 101, QDate(2026, 5, 10));
    const double stock = LibStk01::GetPos(st(), yr(), p);
    const PurchaseSave::Result r = savePur(in);
    // 12 strips bought on the 10th, none the day before.
    EXPECT_DOUBLE_EQ(LibStk01::GetPos(st(), yr(), p), stock + 12);
    // The same position a day earlier must not see the purchase.
    p.toDate = QDate(2026, 5, 9);
    EXPECT_DOUBLE_EQ(LibStk01::GetPos(st(), yr(), p), stock);
    const long long n1 = batchId(QStringLiteral("N1"));
    // The balance of the batch alone is 12, 10 bought and 2 free, as nothing else has touched N1.
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, n1, QDate(2026, 5, 10), 1, 1,
                                                QStringLiteral("CL"))
                         .balance(),
                     12);

    // A bill right after it sells 8 of the new batch.
    LineSpec sale;
    sale.batch = QStringLiteral("N1");
    sale.prdEntId = n1;
    sale.qty = 8;
    // What the sales grid would show as available, in agreement with the balance just read.
    sale.avail = 12;
    SalesSave::Input sold = bill({sale});
    sold.header.docDate = QDate(2026, 5, 12);
    ASSERT_TRUE(SalesSave::SaveSalesDoc(st(), sold).saved());
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, BasQty FROM PrdEntDet WHERE DocId = 93")),
              QStringList{QStringLiteral("prdentid=%1 basqty=8").arg(n1)});
    // 12 bought less 8 sold leaves 4.
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, n1, QDate(2026, 5, 31), 1, 1,
                                                QStringLiteral("CL"))
                         .balance(),
                     4);
    EXPECT_GT(r.spId, 0);
}

TEST_P(PurchaseSaveTest, GoodsReceivedNotesAreLinkedAndReleased)
{
    PurchaseSave::Input grn = doc({PurSpec{}}, PurchaseDoc::KindGrn);
    const PurchaseSave::Result g = savePur(grn);
    PurSpec copied;
    // The line names the note it was copied from, and this is what makes the save link the two.
    copied.grnId = g.spId;
    copied.batch = QStringLiteral("N1");
    PurchaseSave::Input pur = doc({copied});
    // The note has already brought the goods into stock; the purchase must not add them a second
    // time.
    pur.header.dontUpdateStock = true;
    const PurchaseSave::Result p = savePur(pur);
    // The link is kept on the note and holds the id of the purchase that took it, 0 while it is
    // free.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {g.spId}).toLongLong(), p.spId);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT LnkDocNo, LnkTrnId FROM SPDet WHERE SPId = ?"), {p.spId}),
              QStringList{QStringLiteral("lnkdocno=G%1 lnktrnid=%1").arg(g.spId)});
    // The note moved the goods; the purchase keeps its stock link to no journal.
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 2 AND MdlFrTrnId = ?"), {p.spId}),
        QStringList{QStringLiteral("engnfrtrnid=0")});
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    // The purchase edited without the note's line lets the note go.
    toEdit(pur, p);
    // The document keeps its line but no longer refers to the note, so the note's LinkId has to go
    // back to 0 for another purchase to use it.
    pur.lines[0].grnId = 0;
    savePur(pur);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {g.spId}).toLongLong(), 0);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PurchaseSaveTest, SupplierAndRatesFollowTheCompanyOptions)
{
    PurchaseSave::Input in = doc({PurSpec{}});
    in.options.autoUpPurRate = 1;
    in.options.autoUpGenRate = 1;
    savePur(in);
    // A second purchase from the same supplier, to show that the supplier's row is not written
    // twice.
    PurchaseSave::Input again = doc({PurSpec{}});
    again.options.autoUpPurRate = 1;
    savePur(again);
    // Still one row after two purchases.
    EXPECT_EQ(
        rows(mst(), QStringLiteral("SELECT PrdSourceDt, PrdId, ActId, SupplCode, PrdSourceExt FROM PrdSource")),
        QStringList{QStringLiteral("prdsourcedt=2026-05-10 prdid=101 actid=%1 supplcode= prdsourceext=").arg(rama)});
    // The rates are those of the line: 20 paid, 22 stockist as SalRate, 30 MRP and 25 retail as
    // RateA.
    EXPECT_EQ(rows(mst(), QStringLiteral("SELECT PurRate, SalRate, MRP, RateA FROM PrtyWRate WHERE PrdId = 101 AND "
                                         "RateType = '1'")),
              QStringList{QStringLiteral("purrate=20 salrate=22 mrp=30 ratea=25")});

    // A purchase order touches neither.
    PurchaseSave::Input order = doc({PurSpec{}}, PurchaseDoc::KindOrder);
    // Another product than before, so that a row written by the order could not be mistaken for
    // one of the purchases.
    order.lines[0].productId = 102;
    order.options.autoUpPurRate = 1;
    order.options.autoUpGenRate = 1;
    savePur(order);
    // The 1 is the row of the purchases; the order has added none.
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrdSource")).toLongLong(), 1);
    EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrtyWRate WHERE PrdId = 102")).toLongLong(), 0);
}

// A party's purchase is open from its commit on, before any bill-wise
// dialog; an edit brings its item up to date; an order, which posts
// nothing, and a cash purchase have none.
TEST_P(PurchaseSaveTest, APartyPurchaseIsOpenFromItsCommit)
{
    // Reads the open items as text, one for each AgA1 row, so each stage of the test can compare
    // the whole table.
    const auto items = [this] {
        QStringList out;
        QSqlQuery q = yr().exec(QStringLiteral("SELECT ActId, ActEffect, DocId, DocPref, DocNo, DueDate, File1Id, "
                                               "DocAmt FROM AgA1 ORDER BY AgA1Id"));
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4/%5 %6 %7 %8")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                            toDate(q.value(5)).toString(Qt::ISODate))
                       .arg(q.value(6).toLongLong())
                       .arg(q.value(7).toDouble());
        return out;
    };
    PurchaseSave::Input in = doc({PurSpec{}});
    const PurchaseSave::Result first = savePur(in);
    // The marker %3 is left in place here and filled with the voucher's id at each comparison; the
    // amount is added after it.
    const QString open = QStringLiteral("%1 2 %2 PB/1 2026-05-25 %3 ").arg(rama).arg(PurchaseDoc::KindPurchase);
    EXPECT_EQ(items(), QStringList{open.arg(first.links.file1Id) + QStringLiteral("200")});

    PurchaseSave::Input edit = doc({PurSpec{}});
    toEdit(edit, first);
    edit.lines[0].qty = 12;
    // 12 x 20 = 240. The footer is not recalculated by the change of quantity, so it has to be set
    // along with it.
    edit.footer.gross = edit.footer.net = edit.footer.roundedNet = 240;
    savePur(edit);
    // Still one item, with the same voucher and the new amount: the edit changes the row and does
    // not add another.
    EXPECT_EQ(items(), QStringList{open.arg(first.links.file1Id) + QStringLiteral("240")});

    // Removes the open item as well, so that an empty list at the end speaks for the order and the
    // cash purchase.
    clearDocuments();
    PurchaseSave::Input order = doc({PurSpec{}}, PurchaseDoc::KindOrder);
    savePur(order);
    PurchaseSave::Input cash = doc({PurSpec{}});
    cash.header.cash = true;
    savePur(cash);
    EXPECT_EQ(items(), QStringList{});
}

// A unit conversion that cannot be read stops the save instead of writing
// a base quantity and rate of 0.
TEST_P(PurchaseSaveTest, AConversionThatCannotBeReadStopsTheSave)
{
    // A line in boxes has to be converted to strips, so the save cannot do without the conversion
    // table.
    PurSpec boxes;
    boxes.prdId = 102;
    boxes.unitId = kBox;
    const QStringList before = everything();
    // With the table renamed the read fails with an error, which is not the same as finding no
    // conversion.
    mst().execRaw(QStringLiteral("ALTER TABLE UnitCnv RENAME TO UnitCnvGone"));
    PurchaseSave::Input in = doc({boxes});
    const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
    // Put back before the first check, because an assertion that fails ends the test and would
    // leave the table renamed.
    mst().execRaw(QStringLiteral("ALTER TABLE UnitCnvGone RENAME TO UnitCnv"));
    EXPECT_EQ(r.status, PurchaseSave::Status::Failed);
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    // The text begins with the name of the step that failed, here the save.
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving): "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(everything(), before);
}

TEST_P(PurchaseSaveTest, AReadOfTheCheckThatFailsShowsTheBoxAndKeepsTheDocument)
{
    // The godowns the check reads cannot be read (as with the connection
    // gone): the save's box, the document as it was, nothing written.
    const int bills = yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt();
    // This table is needed by the checks that run ahead of any write, so the failure comes earlier
    // than in the test before.
    mst().execRaw(QStringLiteral("ALTER TABLE GdnMst RENAME TO GdnMstAway"));
    PurchaseSave::Input in = doc({PurSpec{}});
    rec.clear();
    PurchaseSave::Result r;
    // The failure has to come back as a status and a box; an exception must not reach the window.
    EXPECT_NO_THROW(r = PurchaseSave::SavePurDoc(st(), in));
    mst().execRaw(QStringLiteral("ALTER TABLE GdnMstAway RENAME TO GdnMst"));
    EXPECT_FALSE(r.saved());
    EXPECT_EQ(r.status, PurchaseSave::Status::Failed);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    // The user's line is still in the input, so the document can be saved again once the table is
    // back.
    EXPECT_EQ(in.lines.size(), 1);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), bills);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// Lines naming the same batches, an existing one (N1) and a new one (N5),
// each twice, in whatever case.
struct BatchLines {
    QString batch;
    QDate expiry;
    double bestBefore;
};
// The order matters. Both numbers come once in capitals and once in small letters, with the values
// rising, so the last line of each shows which one was kept: 12 for N1 and 13 for N5.
const BatchLines kTwiceEach[] = {
    {QStringLiteral("N1"), QDate(2028, 1, 31), 10},
    {QStringLiteral("N5"), QDate(2028, 2, 29), 11},
    {QStringLiteral("n1"), QDate(2029, 6, 30), 12},
    {QStringLiteral("n5"), QDate(2030, 7, 31), 13},
};

// Builds on PurchaseSaveTest for its helpers; the tests of that suite do not run again here.
class PurchaseBatchesTest : public PurchaseSaveTest {
protected:
    // The first purchase brings N1; the input of the second, not saved.
    PurchaseSave::Input twiceEach()
    {
        // Saved first so that N1 already exists. The second document then updates one batch and
        // inserts the other.
        PurchaseSave::Input first = doc({PurSpec{}});
        savePur(first);
        QList<PurSpec> specs;
        for (const BatchLines& b : kTwiceEach) {
            PurSpec s;
            s.batch = b.batch;
            // The quantities 1, 2, 3 and 4 tell the lines apart in the movements.
            s.qty = 1 + specs.size();
            specs << s;
        }
        PurchaseSave::Input in = doc(specs);
        in.header.docNo = QStringLiteral("2");
        for (int i = 0; i < in.lines.size(); ++i) {
            in.lines[i].expiry = kTwiceEach[i].expiry;
            in.lines[i].bestBefore = kTwiceEach[i].bestBefore;
        }
        return in;
    }
    // Every write of the table fails from now on.
    void refuseWrites(const QString& table, const QString& write)
    {
        // The trigger reads a table that does not exist, so creating it succeeds and each write it
        // guards fails with an error that names RowsRefused.
        if (GetParam() == BackEnd::Files) {
            // A raised abort would read as a clash of keys, which the save runs again.
            yr().execRaw(QStringLiteral("CREATE TRIGGER Refused BEFORE %1 ON %2 BEGIN SELECT 1 FROM RowsRefused; END")
                             .arg(write, table));
        } else {
            // Here the trigger needs a function, which raises an error with the same word, so the
            // test can look for one text on both databases.
            yr().execRaw(QStringLiteral("CREATE FUNCTION refused() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                        "RAISE EXCEPTION 'RowsRefused'; END $$"));
            yr().execRaw(QStringLiteral("CREATE TRIGGER Refused BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION "
                                        "refused()")
                             .arg(write, table));
        }
    }
};

TEST_P(PurchaseBatchesTest, ABatchNamedByManyLinesIsWrittenOnceWithTheLastLinesValues)
{
    PurchaseSave::Input in = twiceEach();
    const PurchaseSave::Result r = savePur(in);
    // The batches are matched without regard to case, so four lines leave two rows. Each has the
    // spelling, expiry and best-before of its last line.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, RgEntNo, RgPgNo, BestBfr FROM PrdEnt WHERE PrdEntId > 2 "
                                        "ORDER BY PrdEntId")),
              (QStringList{QStringLiteral("prdentid=3 rgentno=n1 rgpgno=30/Jun/2029 bestbfr=12"),
                           QStringLiteral("prdentid=4 rgentno=n5 rgpgno=31/Jul/2030 bestbfr=13")}));
    // The movements are not merged: each line keeps its own, pointing to the batch it shares.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, PrdQty FROM PrdEntDet WHERE SPId = ? ORDER BY PrdEntDetId"),
                   {r.spId}),
              (QStringList{QStringLiteral("prdentid=3 prdqty=1"), QStringLiteral("prdentid=4 prdqty=2"),
                           QStringLiteral("prdentid=3 prdqty=3"), QStringLiteral("prdentid=4 prdqty=4")}));

    // Its edit rewrites each saved line with its own values, and the batches
    // with the edit's last lines.
    toEdit(in, r);
    // The lines get the quantities 10 to 40, rates 3 to 6 and best-before values 20 to 23, all
    // different, so a value written to the wrong row would show.
    for (int i = 0; i < in.lines.size(); ++i) {
        in.lines[i].qty = 10 * (i + 1);
        in.lines[i].rate = 3 + i;
        in.lines[i].actualRate = 3 + i;
        in.lines[i].bestBefore = 20 + i;
    }
    // Moves the first line to third place together with its id and serial number. Of the two lines
    // for N1 it now comes last, so its 20 must win over the 22 of the other.
    std::swap(in.lines[0], in.lines[2]);
    in.footer.gross = in.footer.net = in.footer.roundedNet = 10 * 3 + 20 * 4 + 30 * 5 + 40 * 6;
    savePur(in);
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT SPDetId, SrNo, Qty, Rate, BestBefore FROM SPDet WHERE SPId = ? "
                                  "ORDER BY SPDetId"),
                   {r.spId}),
              (QStringList{QStringLiteral("spdetid=2 srno=1 qty=10 rate=3 bestbefore=20"),
                           QStringLiteral("spdetid=3 srno=2 qty=20 rate=4 bestbefore=21"),
                           QStringLiteral("spdetid=4 srno=3 qty=30 rate=5 bestbefore=22"),
                           QStringLiteral("spdetid=5 srno=4 qty=40 rate=6 bestbefore=23")}));
    // N1 follows the swapped line, with its capital letter and 20; n5 follows the last line, with
    // 23.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdEntId, RgEntNo, BestBfr FROM PrdEnt WHERE PrdEntId > 2 "
                                        "ORDER BY PrdEntId")),
              (QStringList{QStringLiteral("prdentid=3 rgentno=N1 bestbfr=20"),
                           QStringLiteral("prdentid=4 rgentno=n5 bestbfr=23")}));
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PurchaseBatchesTest, EveryNoteTheLinesTookIsLinked)
{
    QList<long long> notes;
    for (int i = 0; i < 3; ++i) {
        PurchaseSave::Input grn = doc({PurSpec{}}, PurchaseDoc::KindGrn);
        grn.header.docNo = QString::number(i + 1);
        notes << savePur(grn).spId;
    }
    QList<PurSpec> specs;
    // The first note is named twice and the second not at all, so the save has to cope with a
    // repeated note and leave the unused one alone.
    for (long long note : {notes[0], notes[2], notes[0]}) {
        PurSpec s;
        s.grnId = note;
        specs << s;
    }
    PurchaseSave::Input pur = doc(specs);
    pur.header.docNo = QStringLiteral("4");
    const PurchaseSave::Result p = savePur(pur);
    // The first and third note hold the purchase's id, the second stays at 0.
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT SPId, LinkId FROM SP WHERE DocId = ? ORDER BY SPId"), {PurchaseDoc::KindGrn}),
        (QStringList{QStringLiteral("spid=%1 linkid=%2").arg(notes[0]).arg(p.spId),
                     QStringLiteral("spid=%1 linkid=0").arg(notes[1]),
                     QStringLiteral("spid=%1 linkid=%2").arg(notes[2]).arg(p.spId)}));
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(PurchaseBatchesTest, ABatchWriteThatFailsTakesTheWholeSaveBack)
{
    // One case for each write made for many lines: a new batch is inserted, a known one updated,
    // and an edit updates saved lines.
    const struct {
        const char* table;
        const char* write;
        bool edit;
    } cases[] = {{"PrdEnt", "INSERT", false}, {"PrdEnt", "UPDATE", false}, {"SPDet", "UPDATE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.write);
        clearDocuments();
        // clearDocuments() removes just N1, while these documents also leave n1 and N5 or n5
        // behind.
        yr().execRaw(QStringLiteral("DELETE FROM PrdEnt WHERE PrdEntId > 2"));
        PurchaseSave::Input in = twiceEach();
        // Saved lines are updated only by an edit, so this case first needs a save that succeeds.
        if (c.edit) {
            toEdit(in, savePur(in));
            in.lines[1].qty = 9;
        }
        // Taken after the preparing saves, so it holds what must still be there once the failing
        // one is undone.
        const QStringList before = everything();
        rec.clear();
        // Set up last, since the preparing saves write to the same tables.
        refuseWrites(QString::fromLatin1(c.table), QString::fromLatin1(c.write));
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
        // Removed before the checks, so that a failed assertion does not leave it behind. One of
        // the databases wants the table named as well.
        yr().execRaw(QStringLiteral("DROP TRIGGER Refused") +
                     (GetParam() == BackEnd::Files ? QString() : QStringLiteral(" ON ") + c.table));
        // The function can go only after the trigger that uses it.
        if (GetParam() != BackEnd::Files)
            yr().execRaw(QStringLiteral("DROP FUNCTION refused()"));
        // Failed and not Busy: an error of this kind is reported at once and not tried again.
        EXPECT_EQ(r.status, PurchaseSave::Status::Failed);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        // Shows that the save stopped at the trigger and not for some other reason.
        EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("RowsRefused"))) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(yr().transactionDepth(), 0);
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    }
}

// The derived suite needs an instantiation of its own; the one for PurchaseSaveTest does not cover
// it.
INSTANTIATE_BOTH_BACKENDS(PurchaseBatchesTest);

INSTANTIATE_BOTH_BACKENDS(PurchaseSaveTest);

}  // namespace
