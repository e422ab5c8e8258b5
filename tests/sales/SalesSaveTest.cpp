/*
 * Saves sales documents on both database backends and compares the stored rows with expected text,
 * column by column. A test builds a SalesSave::Input with bill() or smallBill(), changes a few
 * fields, saves it and reads the tables back through rows(). Edits pass the SPId and the links of
 * the first result into a second input, so the order of the saves matters within a test. Failures
 * and other workstations are played through the input's probe, which the save calls at named
 * points. Message boxes are collected in rec, and BooksCheck::Faults and orphans() look for damage
 * that the compared columns would not show.
 */
#include "SalesSaveFixture.h"

#include "accounts/BillWise.h"
#include "core/LibFun01.h"
#include "core/Databases.h"
#include "sales/BillTotals.h"
#include "sales/SalesAfterSave.h"
#include "returns/PhrmReturnDoc.h"
#include "sales/SalesDelete.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Read at each use: the test processes fork from one started earlier, maybe
// the day before.
QString savedOn() { return QDate::currentDate().toString(Qt::ISODate); }

// Joins parts in the form rows() gives a record, so a long expected row can be written one column
// to a line.
QString spaced(const QStringList& parts) { return parts.join(QLatin1Char(' ')); }

// Adds a bill with many fields filled, a save that expects success and a snapshot of the document
// tables. The snapshot is what lets a refused or failed save be shown to have changed nothing.
class SalesSaveTest : public SalesSaveFixture {
protected:
    // A wholesale bill: 10 strips of B1 with 2 free and tax in the line, 2
    // boxes of amoxycillin (20 strips), a footer discount of 10.
    SalesSave::Input smallBill()
    {
        LineSpec pcm;
        pcm.free = 2;
        const LineSpec amx = twoBoxes();
        SalesSave::Input in = bill({pcm, amx});
        in.lines[0].taxRate = 6;
        // The third decimals are there to test rounding: 12.345 is expected in the row as 12.35,
        // and the discount 2.004 as 2.
        in.lines[0].taxVal = 12.345;
        in.lines[0].discRate = 1;
        in.lines[0].discVal = 2.004;
        in.lines[0].purRate = 8.5;
        in.lines[0].retailRate = 3;
        in.lines[0].landRate = 11;
        // With 2 the tax belongs to the lines, so their rate and value are expected in SPDet and
        // the header's tax columns stay 0.
        in.options.taxPos = 2;
        SalesSave::Header& h = in.header;
        h.salesmanId = salesman;
        h.areaId = 2;
        h.doctorId = 7;
        h.doctorName = QStringLiteral("Dr. Rao");
        h.patientName = QStringLiteral("Anil");
        h.dcDate = QDate(2026, 5, 1);
        h.orderNo = QStringLiteral("PO-9");
        h.orderDate = QDate(2026, 5, 3);
        h.dispThrough = QStringLiteral("Courier");
        h.dispDocNo = QStringLiteral("LR-1");
        h.dispDocDate = QDate(2026, 5, 11);
        h.destination = QStringLiteral("Pune");
        h.termsDelivery = QStringLiteral("Net 15");
        h.freightVal = 50;
        h.narration = QStringLiteral("first");
        h.distKm = 12;
        // The blanks and the length are deliberate. The number is expected trimmed and cut to 20
        // characters, which drops the final 56.
        h.vehicleNo = QStringLiteral(" MH12AB1234567890123456 ");
        h.transportMode = QStringLiteral("Road");
        in.footer.discVal = 10;
        in.footer.discRate = 3.4;
        // 200 for the strips and 100 for the boxes less the discount of 10. The line tax is left
        // out of this net, so the voucher has only sales and discount to balance.
        in.footer.net = 290;
        in.footer.roundedNet = 290;
        return in;
    }

    // Takes the input by reference because SaveSalesDoc writes the number it really used back into
    // the header, and tests read it there.
    SalesSave::Result save(SalesSave::Input& in)
    {
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        // An ASSERT macro returns without a value and cannot stand in a function with a result. A
        // failed save is therefore reported here and the test goes on.
        EXPECT_TRUE(r.saved());
        return r;
    }

    // The document's rows by table, for comparing two states.
    QStringList everything()
    {
        QStringList out;
        // The open items in AgA1 and the rate history in the master database are not in this list;
        // tests that care about them query them apart.
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "PrdEntDet", "File1", "File2", "MdlsDefM"}) {
            const QString table = QString::fromLatin1(t);
            const QString key = table == QLatin1String("MdlsDefM") ? QStringLiteral("MdlDefMId") : table + "Id";
            // Ordering by key makes two snapshots equal whenever the rows are, whatever order the
            // database would return them in.
            for (const QString& r : rows(yr(), QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key)))
                out << table + QLatin1Char(':') + r;
        }
        return out;
    }
};

// The year holds no documents yet, so the bill, voucher and journal all start at 1; only the batch
// movement starts later, after the two opening rows. The sections below follow the save from
// header to lines, stock journal, batch movement, voucher and links.
TEST_P(SalesSaveTest, NewBillWritesEveryRowWithItsColumns)
{
    discountDefinition(93);
    SalesSave::Input in = smallBill();
    const SalesSave::Result r = save(in);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(r.spId, 1);
    EXPECT_EQ(in.header.docNo, QStringLiteral("1"));
    EXPECT_EQ(st().gdtDocDate, QDate(2026, 5, 10));

    const QString sp = QStringLiteral(
        "SELECT SPId, DocPref, DocNo, NewId, OldId, SttsId, LocId, GdnId, SManId, DocId, DocDate, Grp1Id, Act1Id, "
        "Grp2Id, Act2Id, CNTId, DueDays, DcNo, DcDate, PONo, PODate, DispThrough, DispDocNo, DispDocDate, "
        "Destination, TermsDelevary, BillNo, BillDate, DiscRate, DiscVal, STaxRate, STaxVal, SurRate, SurVal, TOTRate, "
        "TOTVal, AddOthRate, AddOthVal, LessOthRate, LessOthVal, AmtRct, LinkId, RoundUp, IssDate, IssTime, RemvDate, "
        "RemvTime, DocRmk, File1Id, VehNo, LRNo, LRDate, FreightType, FreightVal, TPTName, UpStk, DCGRN, UserId, "
        "CostId, SPExt, MOut, EDT, DistKM, VehNo1, TrptMode FROM SP");
    // Several fields land in columns whose names say something else: the doctor's name in VehNo,
    // the patient in TPTName and the vehicle number in VehNo1. Dates the bill does not give take
    // the day of saving. LinkId is NULL for a bill, while a challan gets 0.
    EXPECT_EQ(rows(yr(), sp), QStringList{spaced({"spid=1",
                                                  "docpref=WS",
                                                  "docno=1",
                                                  QStringLiteral("newid=%1").arg(st().gintNewId),
                                                  QStringLiteral("oldid=%1").arg(st().gintOldId),
                                                  "sttsid=1",
                                                  "locid=1",
                                                  "gdnid=1",
                                                  QStringLiteral("smanid=%1").arg(salesman),
                                                  "docid=93",
                                                  "docdate=2026-05-10",
                                                  "grp1id=4",
                                                  QStringLiteral("act1id=%1").arg(rama),
                                                  "grp2id=6",
                                                  "act2id=2",
                                                  QStringLiteral("cntid=%1").arg(rama),
                                                  "duedays=15",
                                                  "dcno=",
                                                  "dcdate=2026-05-01",
                                                  "pono=PO-9",
                                                  "podate=2026-05-03",
                                                  "dispthrough=Courier",
                                                  "dispdocno=LR-1",
                                                  "dispdocdate=2026-05-11",
                                                  "destination=Pune",
                                                  "termsdelevary=Net 15",
                                                  "billno=",
                                                  "billdate=" + savedOn(),
                                                  "discrate=3.4",
                                                  "discval=10",
                                                  "staxrate=0",
                                                  "staxval=0",
                                                  "surrate=0",
                                                  "surval=0",
                                                  "totrate=0",
                                                  "totval=0",
                                                  "addothrate=0",
                                                  "addothval=0",
                                                  "lessothrate=0",
                                                  "lessothval=0",
                                                  "amtrct=0",
                                                  "linkid=NULL",
                                                  "roundup=0",
                                                  "issdate=" + savedOn(),
                                                  "isstime=7",
                                                  "remvdate=" + savedOn(),
                                                  "remvtime=2",
                                                  "docrmk=first",
                                                  "file1id=1",
                                                  "vehno=Dr. Rao",
                                                  "lrno=",
                                                  "lrdate=" + savedOn(),
                                                  "freighttype=1",
                                                  "freightval=50",
                                                  "tptname=Anil",
                                                  "upstk=1",
                                                  "dcgrn=0",
                                                  "userid=-1",
                                                  "costid=1",
                                                  "spext=",
                                                  "mout=0",
                                                  "edt=" + savedOn(),
                                                  "distkm=12",
                                                  "vehno1=MH12AB12345678901234",
                                                  "trptmode=Road"})});

    const QString det = QStringLiteral(
        "SELECT SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, RetlCode, Disc1Rate, "
        "Disc1Val, Disc2Rate, Disc2Val, ExRate, ExPUnit, RgEntNo, RgPgNo, PrdExt3, PrdExt4, PrdExt5, Qty1, Qty2, Qty3, "
        "Qty4, Qty5, SPDetExt, PGdnId, ExumRate, SalRate, LnkDocNo, DCDateNew, LnkTrnId, AddOnFG, AddOth, LessOth, "
        "DateMfg, BestBefore, Disc3Rate, Disc3Val, LandRate, SGSTRate, SGSTVal, IGSTRate, IGSTVal, CESSRate, CESSVal "
        "FROM SPDet ORDER BY SPDetId");
    // These columns are the same on both lines, because neither line carries a manufacturing date,
    // a challan or other charges. LnkDocNo is a single blank, not an empty text.
    const QString tail =
        spaced({"spdetext=", "pgdnid=1", "exumrate=0", "salrate=0", "lnkdocno= ", "dcdatenew=" + savedOn(),
                "lnktrnid=0", "addonfg=0", "addoth=0", "lessoth=0", "datemfg=" + savedOn(), "bestbefore=0"});
    // BasQty counts free goods and converts units: 10 + 2 free gives 12 strips, and 2 boxes of 10
    // give 20. BasRate is the rate for one base unit, so 50 a box becomes 5 a strip. The purchase
    // rate 8.5 and the retail rate 3 are expected in Disc2Rate and Disc2Val.
    EXPECT_EQ(
        rows(yr(), det),
        (QStringList{
            spaced({"spdetid=1",
                    "spid=1",
                    "srno=1",
                    "prdid=101",
                    "qty=10",
                    "unitid=2",
                    "rate=20",
                    "basqty=12",
                    "basrate=20",
                    "mrprate=30",
                    "retlcode=",
                    "disc1rate=1",
                    "disc1val=2",
                    "disc2rate=8.5",
                    "disc2val=3",
                    "exrate=6",
                    "expunit=12.35",
                    "rgentno=B1",
                    "rgpgno=31/Mar/2028",
                    "prdext3=",
                    "prdext4=",
                    "prdext5=4",
                    "qty1=2",
                    "qty2=0",
                    "qty3=0",
                    "qty4=20",
                    "qty5=0",
                    tail,
                    "disc3rate=0",
                    "disc3val=0",
                    "landrate=11",
                    "sgstrate=0",
                    "sgstval=0",
                    "igstrate=0",
                    "igstval=0",
                    "cessrate=0",
                    "cessval=0"}),
            spaced({"spdetid=2",   "spid=1",     "srno=2",     "prdid=102",  "qty=2",       "unitid=3",   "rate=50",
                    "basqty=20",   "basrate=5",  "mrprate=30", "retlcode=",  "disc1rate=0", "disc1val=0", "disc2rate=0",
                    "disc2val=0",  "exrate=0",   "expunit=0",  "rgentno=",   "rgpgno=",     "prdext3=",   "prdext4=",
                    "prdext5=4",   "qty1=0",     "qty2=0",     "qty3=0",     "qty4=50",     "qty5=0",     tail,
                    "disc3rate=0", "disc3val=0", "landrate=0", "sgstrate=0", "sgstval=0",   "igstrate=0", "igstval=0",
                    "cessrate=0",  "cessval=0"})}));

    // The journal header repeats the bill's number, date and party but keeps 0 for the salesman,
    // although the bill has one.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, DocPrefix, DocNo, NewId, OldId, SManId, LocId, UserId, GdnId, "
                                        "CostId, DocId, DocDate, PartyId, LinkId, SttsId, SF1Ext FROM SF1")),
              QStringList{spaced({"sf1id=1", "docprefix=WS", "docno=1", QStringLiteral("newid=%1").arg(st().gintNewId),
                                  QStringLiteral("oldid=%1").arg(st().gintOldId), "smanid=0", "locid=1", "userid=-1",
                                  "gdnid=1", "costid=1", "docid=93", "docdate=2026-05-10",
                                  QStringLiteral("partyid=%1").arg(rama), "linkid=0", "sttsid=1", "sf1ext="})});
    // Here Qty already includes the free goods, 12 with 2 of them in Qty1, whereas SPDet keeps 10
    // and 2 apart. The quantity of the second line stays in boxes and only BasQty is in strips.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, SF2Ext, BasQty, "
                                        "BasRate, PGdnId, Qty1 FROM SF2 ORDER BY SF2Id")),
              (QStringList{"sf2id=1 sf1id=1 srno=1 prdid=101 qty=12 unitid=2 rate=20 sf2ext= basqty=12 basrate=20 "
                           "pgdnid=1 qty1=2",
                           "sf2id=2 sf1id=1 srno=2 prdid=102 qty=2 unitid=3 rate=50 sf2ext= basqty=20 basrate=5 "
                           "pgdnid=1 qty1=0"}));
    // Only the batch line moves a batch; its rates come from the batch's opening row.
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, SPDetId, SF1Id, "
                                  "SF2Id, DocId, DocDate, DocPref, DocNo, PrdQty, PrdRate, UnitId, BasQty, BasRate, "
                                  "Qty1, Qty2, Qty3, Rate1, Rate2, MRPRate, CostId, UserId, Ext FROM PrdEntDet WHERE "
                                  "DocId = 93")),
        QStringList{spaced({"prdentdetid=3",
                            QStringLiteral("prdentid=%1").arg(b1),
                            QStringLiteral("newid=%1").arg(st().gintNewId),
                            QStringLiteral("oldid=%1").arg(st().gintOldId),
                            "gdnid=1",
                            "locid=1",
                            "spid=1",
                            "spdetid=1",
                            "sf1id=1",
                            "sf2id=1",
                            "docid=93",
                            "docdate=2026-05-10",
                            "docpref=WS",
                            "docno=1",
                            "prdqty=12",
                            "prdrate=20",
                            "unitid=2",
                            "basqty=12",
                            "basrate=20",
                            "qty1=0",
                            "qty2=0",
                            "qty3=0",
                            "rate1=14.5",
                            "rate2=15.25",
                            "mrprate=30",
                            "costid=1",
                            "userid=-1",
                            "ext="})});
    // The party is debited with the rounded net of 290, not with the 300 of the lines.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT File1Id, DocPref, DocNo, DocId, GrpId, ActId, ActEffect, DocAmt, "
                                        "DocDate, CostId FROM File1")),
              QStringList{spaced({"file1id=1", "docpref=WS", "docno=1", "docid=93", "grpid=4",
                                  QStringLiteral("actid=%1").arg(rama), "acteffect=1", "docamt=290",
                                  "docdate=2026-05-10", "costid=1"})});
    // The two effects are the two sides of the voucher. Sales of 300 on side 2 equal the party's
    // 290 and the discount's 10 on side 1, so the voucher balances.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT File1Id, ActId, ActEffect, Amt, ChqNo FROM File2 ORDER BY File2Id")),
              (QStringList{"file1id=1 actid=2 acteffect=2 amt=300 chqno=",
                           QStringLiteral("file1id=1 actid=%1 acteffect=1 amt=10 chqno=6").arg(kDiscAct)}));
    // The bill has one link row for its voucher and one for its stock journal, alike but for
    // EngnId and the row key. That allows one text with a single place to fill.
    const QString link = QStringLiteral(
        "mdlid=20 mdlenttype=1 mdlfrdate=2026-05-10 mdltodate=2026-05-10 mdlfrtrnid=1 mdltotrnid=1 engnid=%1 "
        "engndat=FY042003.MDB engnenttype=1 engnfrtrnid=1 engntotrnid=1");
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT MdlDefMId, MdlId, MdlEntType, MdlFrDate, MdlToDate, MdlFrTrnId, "
                                        "MdlToTrnId, EngnId, EngnDat, EngnEntType, EngnFrTrnId, EngnToTrnId FROM "
                                        "MdlsDefM ORDER BY MdlDefMId")),
              (QStringList{"mdldefmid=1 " + link.arg(1), "mdldefmid=2 " + link.arg(2)}));
    // These ids are what an edit must hand back in header.links, so the result has to name the
    // rows that were written.
    EXPECT_EQ(r.links.file1Id, 1);
    EXPECT_EQ(r.links.sf1Id, 1);
    EXPECT_EQ(r.links.vchLinkId, 1);
    EXPECT_EQ(r.links.stkLinkId, 2);
}

// Each new bill reads the highest keys of every table it writes in one
// statement, on the server kept and planned once for all the saves, and
// takes the next of each.
TEST_P(SalesSaveTest, EachNewBillReadsTheHighestKeysInOneStatementPlannedOnce)
{
    for (long long n = 1; n <= 3; ++n) {
        SalesSave::Input in = smallBill();
        // Three bills of one series need three numbers; with the default they would all ask for 1.
        in.header.docNo = QString::number(n);
        const SalesSave::Result r = save(in);
        EXPECT_EQ(r.spId, n);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT min(SPDetId) FROM SPDet WHERE SPId = ?"), {r.spId}).toLongLong(),
                  2 * n - 1);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {r.spId}).toLongLong(),
                  r.links.file1Id);
    }
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    // The view read below exists only in PostgreSQL, so on the other backend the test ends with
    // the key checks above.
    if (!yr().isServer())
        return;
    QStringList plans;
    // pg_prepared_statements shows the statements of the session that asks. The query must
    // therefore run on yr(), the connection on which the bills were saved.
    QSqlQuery q = yr().exec(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements WHERE "
                                           "statement LIKE '%SELECT (SELECT max(SPId) FROM SP)%'"));
    while (q.next())
        plans << QStringLiteral("%1 generic, %2 custom").arg(q.value(0).toInt()).arg(q.value(1).toInt());
    // One entry means that one statement served all three saves. A generic plan is made once and
    // used again, while a custom plan is made for the run at hand, hence the 0.
    EXPECT_EQ(plans, QStringList{QStringLiteral("3 generic, 0 custom")});
}

// A bill's reads that come again at every save (its posting definition, its
// accounts' groups, a line's unit conversions, the party's group, open items
// and the bill's own item for the bill-wise dialog) are kept prepared on the
// server's connections: each one statement run at every bill.
TEST_P(SalesSaveTest, EveryBillsRepeatedReadsAreKeptPreparedOnTheServer)
{
    discountDefinition(93);
    for (long long n = 1; n <= 3; ++n) {
        SalesSave::Input in = smallBill();
        in.header.docNo = QString::number(n);
        const SalesSave::Result r = save(in);
        // The steps after the save work from this record of the saved bill, with the due date 15
        // days after its date as in the header.
        const SalesAfterSave::Saved s = SalesAfterSave::SavedOf(in, r, in.header.docDate.addDays(15));
        SalesAfterSave::Steps steps;
        // Stands in for the bill-wise dialog: the pending items are loaded and saved back at once,
        // so the dialog's reads run without a window.
        steps.billWise = [this](const BillWise::BillDoc& d, const QString&) {
            BillWise::SaveAdjustments(mst(), yr(), d, BillWise::LoadPendingItems(mst(), yr(), d));
        };
        EXPECT_TRUE(SalesAfterSave::Run(st(), s, {}, steps).saved);
    }
    // The save writes a bill's open item and the step above saves adjustments for the same bill.
    // Three rows for three bills show that neither added a second one.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM AgA1")).toInt(), 3);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    if (!yr().isServer())
        return;
    // A read to look for: the connection it runs on, a piece of its text and the least number of
    // runs expected.
    struct Case {
        Connection* cn;
        const char* text;
        int runs;  // at least, for a read of each line
    };
    // The placeholders are written as $1 and $2 because the text is compared with the form the
    // statement has on PostgreSQL. Changing the wording of one of these queries in the program
    // means changing its piece here.
    for (const Case& c :
         {Case{&set(), "FROM TaxSet1 t1 LEFT JOIN TaxSet2", 3},
          Case{&mst(), "ActGrpMst.ActGrpId from ActMst left join ActGrpMst", 3},
          Case{&mst(), "FROM UnitCnv WHERE NewId = $1 AND PrdId = $2", 3},
          Case{&mst(), "CASE WHEN ActGrpMst.ActGrpType IN", 3}, Case{&yr(), "FROM AgA1 a WHERE a.ActId = $1", 3},
          Case{&yr(), "SELECT DocAmt, AgA1Ext FROM AgA1 WHERE AgA1Id", 3}}) {
        SCOPED_TRACE(c.text);
        const QList<int> runs = KeptRuns(*c.cn, QString::fromLatin1(c.text));
        // Exactly one kept statement may contain the text; two would mean the same read was
        // prepared twice. It is an ASSERT because the next line reads the first element.
        ASSERT_EQ(runs.size(), 1);
        // A lower bound, since a read made for each line runs more than once for a bill of two
        // lines.
        EXPECT_GE(runs[0], c.runs);
    }
}

// A line keeps the manufacturing date and best-before of its batch as the
// batch pop-up put them (text) or as a loaded bill holds them (a date); a
// line without them gets the date of saving and 0.
TEST_P(SalesSaveTest, LinesStoreTheBatchManufacturingDate)
{
    LineSpec fromPopup;
    LineSpec loaded;
    loaded.batch = QStringLiteral("B2");
    LineSpec without;
    SalesSave::Input in = bill({fromPopup, loaded, without});
    // A day and a shelf life that differ from the next line's show whether each line keeps its
    // own.
    in.lines[0].mfgDate = QDate(2026, 6, 1);
    in.lines[0].bestBefore = 24;
    in.lines[1].mfgDate = QDate(2025, 11, 30);
    in.lines[1].bestBefore = 18;
    save(in);
    // The third line is of B1 like the first, yet it gets the date of saving and 0. The save takes
    // both values from the line it is given and does not fill them in from another line of the
    // batch.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, DateMfg, BestBefore FROM SPDet ORDER BY SrNo")),
              (QStringList{QStringLiteral("srno=1 datemfg=2026-06-01 bestbefore=24"),
                           QStringLiteral("srno=2 datemfg=2025-11-30 bestbefore=18"),
                           QStringLiteral("srno=3 datemfg=") + savedOn() + QStringLiteral(" bestbefore=0")}));
}

// The bill's voucher takes its footer from the recomputation, as the window
// does: every tax of the lines goes to the tax account and the sales account
// keeps the taxable value.
TEST_P(SalesSaveTest, EveryTaxOfTheLinesPostsToTheTaxAccount)
{
    constexpr long long kTaxAct = 61;
    TestAccount(st()).id(kTaxAct).grpId(12).name(QStringLiteral("Output Tax")).insert();
    discountDefinition(93);
    // The line joins the definition that discountDefinition() made under id 93, and its own id 200
    // keeps clear of the line there.
    TestPostingLine(st()).id(200).definitionId(93).valType(2).taxType(QStringLiteral("1")).actId(kTaxAct).insert();
    const LineSpec amx = twoBoxes();
    SalesSave::Input in = bill({LineSpec{}, amx});
    // 10 x 20 with CGST and SGST 6 %, 2 x 50 with IGST 12 % and cess 1 %.
    in.lines[0].taxRate = 6;
    // The rates add up on each line: 6 + 6 on 200 gives 24, and 12 + 1 on 100 gives 13, together
    // 37.
    in.lines[0].sgstRate = 6;
    in.lines[1].igstRate = 12;
    in.lines[1].cessRate = 1;
    BillTotals::Options o;
    o.taxPos = 2;
    o.taxOnWhat = 2;
    // The footer comes from the same calculation the window uses, not from figures typed here, so
    // the voucher is tested against totals that can really occur.
    const SalesFooter::Totals t = BillTotals::Compute(in.lines, {}, SalesFooter::None, o, 0, {});
    // Must agree with o.taxPos above. Otherwise the totals would place the tax in the lines and
    // the save would look for it elsewhere.
    in.options.taxPos = 2;
    in.footer.net = t.net;
    in.footer.roundedNet = t.roundedNet;
    in.footer.roundOff = t.roundOff;
    in.footer.lineTax = t.tax;
    // Stops the test if the calculation itself is off: 300 + 37 = 337. The voucher amounts below
    // would say nothing without it.
    ASSERT_DOUBLE_EQ(t.roundedNet, 337);
    save(in);
    // Sales keep the taxable 300 and the four taxes arrive as one line of 37. Both are on side 2,
    // against the party's 337.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT ActId, ActEffect, Amt, ChqNo FROM File2 ORDER BY File2Id")),
              (QStringList{"actid=2 acteffect=2 amt=300 chqno=",
                           QStringLiteral("actid=%1 acteffect=2 amt=37 chqno=7").arg(kTaxAct)}));
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1")).toDouble(), 337);
}

// Tax in the footer keeps the line's tax out of the line and the footer's in
// the header; "Paid" and an unknown freight type.
TEST_P(SalesSaveTest, TaxPositionAndFreightTypeChooseTheirColumns)
{
    // The expected texts name only the columns that the tax position and the freight type decide.
    struct Case {
        int taxPos;
        const char* freight;
        const char* header;
        const char* line;
    };
    // Position 1 fills the header's tax and leaves the line's at 0; position 2 does the opposite.
    // "Paid" is stored as 2, where "To Pay" gives 1 in the first test, and an empty text gives
    // NULL.
    const Case cases[] = {
        {1, "Paid", "staxrate=5 staxval=14.5 freighttype=2", "exrate=0 expunit=0 prdext5="},
        {2, "", "staxrate=0 staxval=0 freighttype=NULL", "exrate=6 expunit=1.2 prdext5=4"},
    };
    for (const Case& c : cases) {
        // The queries below have no condition, so the rows of the case before must go first.
        // Deleting the header also frees number 1 again.
        yr().execute(QStringLiteral("DELETE FROM SP"));
        yr().execute(QStringLiteral("DELETE FROM SPDet"));
        SalesSave::Input in = bill({LineSpec{}});
        in.options.taxPos = c.taxPos;
        // Both the footer and the line get a tax in both cases, so only taxPos can decide which
        // one is stored.
        in.footer.sTaxRate = 5;
        in.footer.sTaxVal = 14.5;
        in.header.freightType = QString::fromLatin1(c.freight);
        in.lines[0].taxRate = 6;
        in.lines[0].taxVal = 1.2;
        save(in);
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT STaxRate, STaxVal, FreightType FROM SP")),
                  QStringList{QString::fromLatin1(c.header)})
            << c.taxPos;
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT ExRate, ExPUnit, PrdExt5 FROM SPDet")),
                  QStringList{QString::fromLatin1(c.line)})
            << c.taxPos;
    }
}

// The walk-in bill with the Cash option: the cash account in the header and
// the voucher, and no free goods stored.
TEST_P(SalesSaveTest, CashSaleStoresNoFreeGoodsAndPostsToCash)
{
    LineSpec l;
    l.free = 3;
    SalesSave::Input in = bill({l}, SalesDoc::KindRetail);
    // The two flags go together here. The cash account is expected on the bill and its voucher,
    // and the three free strips are expected nowhere.
    in.header.cashSale = true;
    in.header.cashOption = true;
    in.lines[0].addOther = 4;
    save(in);
    // Only the posting account changes to cash. CNTId still names the customer the bill was made
    // for.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Grp1Id, Act1Id, CNTId FROM SP")),
              QStringList{QStringLiteral("grp1id=2 act1id=1 cntid=%1").arg(rama)});
    // The base quantity is 10 and not 13: the free strips are dropped before the conversion, so
    // the line, the journal and the batch movement all agree.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Qty, Qty1, BasQty FROM SPDet")),
              QStringList{"qty=10 qty1=0 basqty=10"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Qty, Qty1, BasQty FROM SF2")), QStringList{"qty=10 qty1=0 basqty=10"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdQty, BasQty FROM PrdEntDet WHERE DocId = 210")),
              QStringList{"prdqty=10 basqty=10"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId FROM File1")), QStringList{"grpid=2 actid=1"});
}

// A challan makes no voucher and is free again after every save; a purchase
// return posts to purchases.
TEST_P(SalesSaveTest, ChallanHasNoVoucherAndReturnPostsToPurchases)
{
    SalesSave::Input dc = bill({LineSpec{}}, SalesDoc::KindChallan);
    const SalesSave::Result r = save(dc);
    EXPECT_EQ(count(QStringLiteral("File1")), 0);
    EXPECT_EQ(count(QStringLiteral("File2")), 0);
    // The single link is the one to the stock journal. A bill has a second one, with EngnId 1, for
    // its voucher.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT EngnId, EngnFrTrnId FROM MdlsDefM")),
              QStringList{"engnid=2 engnfrtrnid=1"});
    // A LinkId of 0 marks the challan as not billed yet. A bill that takes it over writes its own
    // SPId here, as the edit test shows.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT LinkId FROM SP")), QStringList{"linkid=0"});
    EXPECT_EQ(r.links.file1Id, 0);

    SalesSave::Input ret = bill({LineSpec{}}, SalesDoc::KindPurchaseReturn);
    save(ret);
    // The query needs no filter, since the challan saved before it wrote no voucher line. The
    // return goes to account 3 in group 7, where a sale goes to account 2.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect FROM File2")),
              QStringList{"grpid=7 actid=3 acteffect=2"});
}

TEST_P(SalesSaveTest, DontUpdateStockWritesNoJournalAndFreeMovements)
{
    // The first save updates stock as usual, so that there is a journal for the edit to remove.
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result first = save(in);
    ASSERT_EQ(count(QStringLiteral("SF1")), 1);
    // The same bill edited with the box ticked loses its journal.
    SalesSave::Input edit = bill({LineSpec{}});
    // An edit is known by addMode being false together with the SPId and links of the first save.
    // Without the links the save could not find the journal it has to delete.
    edit.header.addMode = false;
    edit.header.spId = first.spId;
    edit.header.links = first.links;
    edit.header.docNo = in.header.docNo;
    edit.header.dontUpdateStock = true;
    const SalesSave::Result r = save(edit);
    EXPECT_EQ(count(QStringLiteral("SF1")), 0);
    EXPECT_EQ(count(QStringLiteral("SF2")), 0);
    // The batch movement survives without its journal and points to 0 in both columns. Batch stock
    // therefore still goes down when the bill does not update the stock journal.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, SF2Id FROM PrdEntDet WHERE DocId = 93")),
              QStringList{"sf1id=0 sf2id=0"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT UpStk FROM SP")), QStringList{"upstk=2"});
    // The stock link row stays and only its target becomes 0, so the link keeps its key through
    // the edit.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = 2")),
              QStringList{"engnfrtrnid=0"});
    EXPECT_EQ(r.links.sf1Id, 0);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// Editing rewrites the lines under new ids, keeps the headers and links in
// place, relinks the challans still on the bill and leaves nothing behind.
TEST_P(SalesSaveTest, EditRewritesLinesAndLeavesNoOrphan)
{
    discountDefinition(93);
    // The two challans are bare header rows with LinkId 0. They have no lines or stock, as this
    // test looks only at how they are linked.
    const long long dcA = 500, dcB = 501;
    for (long long id : {dcA, dcB})
        TestBill(st()).id(id).docId(95).pref(QStringLiteral("DC")).no(id).linkId(0).insert();
    LineSpec a;
    a.dcId = dcA;
    LineSpec b;
    b.prdId = 102;
    b.dcId = dcB;
    SalesSave::Input in = bill({a, b});
    in.footer.discVal = 10;
    in.footer.roundedNet = 290;
    const SalesSave::Result first = save(in);
    // The challans already hold 500 and 501, so the bill takes a higher SPId. Its id is therefore
    // read from the result and not written as a number.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, LinkId FROM SP WHERE DocId = 95 ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=500 linkid=%1").arg(first.spId),
                           QStringLiteral("spid=501 linkid=%1").arg(first.spId)}));

    // B's line is removed, A's quantity changes and the discount goes.
    LineSpec a2 = a;
    // bill() makes a new footer without a discount, so this edit changes the lines, the challans
    // and the voucher at once: 4 strips at 20 give 80.
    a2.qty = 4;
    SalesSave::Input edit = bill({a2});
    edit.header.addMode = false;
    edit.header.spId = first.spId;
    edit.header.links = first.links;
    edit.header.docNo = in.header.docNo;
    const SalesSave::Result r = save(edit);
    // Other rows refer to the header, journal, voucher and link ids, so an edit must keep them.
    // Only the rows below these are deleted and written again.
    EXPECT_EQ(r.spId, first.spId);
    EXPECT_EQ(r.links.sf1Id, first.links.sf1Id);
    EXPECT_EQ(r.links.file1Id, first.links.file1Id);
    EXPECT_EQ(r.links.vchLinkId, first.links.vchLinkId);
    EXPECT_EQ(r.links.stkLinkId, first.links.stkLinkId);
    // The challan whose line was removed gets 0 back and can be billed again, while the other
    // stays linked.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, LinkId FROM SP WHERE DocId = 95 ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=500 linkid=%1").arg(first.spId), "spid=501 linkid=0"}));
    // The old lines went first, so the new line takes the highest id left plus one.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPDetId, Qty, LnkTrnId FROM SPDet")),
              QStringList{"spdetid=1 qty=4 lnktrnid=500"});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SF1Id, Qty FROM SF2")),
              QStringList{QStringLiteral("sf1id=%1 qty=4").arg(first.links.sf1Id)});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPDetId, PrdQty FROM PrdEntDet WHERE DocId = 93")),
              QStringList{"spdetid=1 prdqty=4"});
    // The discount line of 10 is gone and the sales line follows the new quantity. A leftover line
    // would put the voucher out of balance.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT ActId, Amt, ChqNo FROM File2")), QStringList{"actid=2 amt=80 chqno="});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 93")).toLongLong(), 1);
    EXPECT_EQ(count(QStringLiteral("SF1")), 1);
    EXPECT_EQ(count(QStringLiteral("File1")), 1);
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 2);
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

// A bill read from two challans and the challans together move what the bill
// sells, once: the challans' lines move nothing again, a line or quantity
// beyond them moves as any bill line, one lowered or dropped comes back, and
// deleting the bill or a challan after it keeps the stock right.
TEST_P(SalesSaveTest, ABillOfTwoChallansMovesExactlyWhatItSellsOnEveryRoad)
{
    // 2 strips of B2 on DC1 and 4 of B1 on DC2, both from godown 1.
    const ChallanDoc::Result dc1 = savedChallan(QStringLiteral("B2"), b2, 2);
    const ChallanDoc::Result dc2 = savedChallan(QStringLiteral("B1"), b1, 4, 0, QStringLiteral("2"));
    ASSERT_TRUE(dc1.saved());
    ASSERT_TRUE(dc2.saved());
    // Reads the stock journal, while balance() reads the batch movements. The test holds the two
    // records against each other after every step.
    const auto product = [&] { return billedFromGodown1(); };
    const auto linkOf = [&](long long dc) {
        return yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {dc}).toLongLong();
    };
    // After the challans the journal stands at minus 6, so adding 6 gives the level before
    // anything was sold.
    const double start = product() + 6;
    // Takes the closing balances expected in B1 and B2 and works out the journal from them. With
    // 96 and 3 left, 4 and 2 strips are out, so the journal must stand at start - 6.
    const auto expect = [&](const char* step, double inB1, double inB2) {
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(balance(b1), inB1);
        EXPECT_DOUBLE_EQ(balance(b2), inB2);
        EXPECT_DOUBLE_EQ(product(), start - (100 - inB1) - (5 - inB2));
        const QStringList faults = BooksCheck::Faults(st());
        EXPECT_EQ(faults, QStringList{}) << faults.join(u'|').toStdString();
        EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char(' ')).toStdString();
    };
    expect("challans", 96, 3);

    LineSpec fromDc1;
    fromDc1.batch = QStringLiteral("B2");
    fromDc1.qty = 2;
    fromDc1.dcId = dc1.spId;
    LineSpec fromDc2;
    fromDc2.qty = 4;
    fromDc2.dcId = dc2.spId;
    LineSpec typed;  // 7 strips of B1 typed on the entry row
    typed.qty = 7;
    // The bill sells 13 strips, but 6 of them left with the challans.
    SalesSave::Input in = bill({fromDc1, fromDc2, typed});
    const SalesSave::Result first = save(in);
    ASSERT_TRUE(first.saved());
    EXPECT_EQ(linkOf(dc1.spId), first.spId);
    EXPECT_EQ(linkOf(dc2.spId), first.spId);
    // Only the 7 typed strips move now: B1 goes from 96 to 89 and B2 stays at 3. Moving the
    // challans' lines again would give 85 and 1.
    expect("two challans read, a line added", 89, 3);

    // Declared outside the lambda because the delete further down needs the lines and the footer
    // of the last edit.
    SalesSave::Input now = in;
    const auto edit = [&](const QList<LineSpec>& specs) {
        now = bill(specs);
        now.header.addMode = false;
        now.header.spId = first.spId;
        // The links of the first save serve every edit, since an edit keeps those ids.
        now.header.links = first.links;
        now.header.docNo = first.docNo;
        save(now);
        // The bill keeps what it sells and its worth, whatever it moves.
        double worth = 0;
        // Value is checked apart from stock: a line that moves nothing because its challan already
        // did must still be stored and charged in full.
        for (const LineSpec& l : specs)
            worth += l.qty * l.rate;
        EXPECT_DOUBLE_EQ(
            yr().value(QStringLiteral("SELECT sum(Qty * Rate) FROM SPDet WHERE SPId = ?"), {first.spId}).toDouble(),
            worth);
        EXPECT_DOUBLE_EQ(
            yr().value(QStringLiteral("SELECT DocAmt FROM File1 WHERE File1Id = ?"), {first.links.file1Id}).toDouble(),
            worth);
    };
    LineSpec raised = fromDc1;
    raised.qty = 5;
    edit({raised, fromDc2, typed});
    // The line sells 5 of B2 where the challan gave 2, so 3 more strips leave and the 3 in stock
    // become 0.
    expect("quantity raised", 89, 0);
    LineSpec lowered = fromDc1;
    lowered.qty = 1;
    edit({lowered, fromDc2, typed});
    // Now 1 strip is sold against the 2 on the challan. One comes back, and of the opening 5 there
    // are 4 in stock.
    expect("quantity lowered", 89, 4);
    // DC2's line dropped: DC2 is pending again with its goods out.
    edit({lowered, typed});
    EXPECT_EQ(linkOf(dc1.spId), first.spId);
    EXPECT_EQ(linkOf(dc2.spId), 0);
    // B1 stays at 89: the 4 strips are still out on the second challan and the 7 typed ones on the
    // bill. Only the link to the bill is gone.
    expect("one challan's line dropped", 89, 4);

    // A challan of a bill cannot be deleted.
    EXPECT_EQ(ChallanDoc::DeleteDoc(st(), dc1.spId, dc1.links), ChallanDoc::Status::Invoiced);
    expect("challan kept while billed", 89, 4);

    SalesDelete::Doc d;
    // The delete needs the bill's own ids, in the order SPId, journal, voucher and the two links.
    d.own = {first.spId, first.links.sf1Id, first.links.file1Id, first.links.vchLinkId, first.links.stkLinkId};
    d.partyId = rama;
    d.docPref = now.header.docPref;
    d.docNo = first.docNo.toLongLong();
    d.docDate = now.header.docDate;
    d.dueDate = now.header.docDate.addDays(15);
    d.costId = 1;
    d.gdnId = 1;
    d.net = d.roundedNet = now.footer.roundedNet;
    // The lines come from the last edit and not from the first bill, because they describe what is
    // stored now. Free goods are added to the quantity, and the challan id says which lines came
    // from a challan.
    for (const SalesDoc::SalesLine& l : now.lines)
        d.lines << SalesDelete::Line{l.prdId(), l.qty.value_or(0) + l.freeQty.value_or(0), l.batch,
                                     QStringLiteral("31/Mar/2028"), l.dcId.value_or(0)};
    SalesDelete::DeleteSalesDoc(st(), d);
    EXPECT_EQ(linkOf(dc1.spId), 0);
    // The challans count in full again: B1 is 100 - 4 and B2 is 5 - 2. The strip that came back
    // when the line was lowered has to go out once more.
    expect("bill deleted", 96, 3);
    // The same call was refused while the bill stood. It succeeds now because deleting the bill
    // set the challan's LinkId back to 0.
    ASSERT_EQ(ChallanDoc::DeleteDoc(st(), dc1.spId, dc1.links), ChallanDoc::Status::Deleted);
    expect("challan deleted after its bill", 96, 5);
}

// A bill 6 of whose 10 strips came back can be edited down to 6, not below.
TEST_P(SalesSaveTest, AnEditBelowWhatTheReturnsTookBackIsRefused)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result first = save(in);
    PhrmReturnDoc::Input ret;
    ret.header.docId = PhrmReturnDoc::KindSalesReturn;
    ret.header.docPref = QStringLiteral("R");
    ret.header.docNo = QStringLiteral("1");
    ret.header.docDate = QDate(2026, 5, 20);
    ret.header.dueDate = QDate(2026, 5, 20);
    ret.header.partyId = rama;
    ret.header.gdnId = 1;
    ret.header.costId = 1;
    // The prefix and number of the bill written together; they tie the return to the bill saved
    // above.
    ret.header.billNo = QStringLiteral("WS1");
    // Built with line() so that product, batch, unit and rate match the bill's line; only the
    // quantities and amounts are changed.
    TradeLine back = line(1, LineSpec{});
    back.qty = 4.0;
    // Free goods count as returned too: 4 + 2 makes the 6 strips that the edit may not go below.
    back.freeQty = 2.0;
    back.amount = back.totAmount = 80.0;
    ret.lines = {back};
    ret.footer.net = ret.footer.roundedNet = 80;
    ASSERT_TRUE(PhrmReturnDoc::SaveDoc(st(), ret).saved()) << rec.texts().join(u'|').toStdString();

    // Gives the loaded bill with another quantity. loadedPartyId and loadedDate say what the bill
    // held when it was opened, here the same party and date as it is saved with.
    const auto edited = [&](double qty) {
        LineSpec s;
        s.qty = qty;
        SalesSave::Input e = bill({s});
        e.header.addMode = false;
        e.header.spId = first.spId;
        e.header.links = first.links;
        e.header.loadedPartyId = rama;
        e.header.loadedDate = e.header.docDate;
        return e;
    };
    // Taken after the return was saved, so the comparison covers its rows as well as the bill's.
    const QStringList before = everything();
    rec.clear();
    SalesSave::Input down = edited(3);
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), down);
    EXPECT_EQ(r.status, SalesSave::Status::Refused);
    // Rows count from 0, so this is the first line of the grid.
    EXPECT_EQ(r.row, 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The text names the product and the quantity that came back, which is the least the line may
    // hold.
    EXPECT_EQ(rec.boxes[0].text, PhrmReturnDoc::MsgBelowReturned + QStringLiteral("PARACETAMOL 500 (6.00)"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(everything(), before);
    // Exactly 6 is allowed, so the limit itself passes and only a smaller quantity is refused.
    SalesSave::Input six = edited(6);
    EXPECT_TRUE(SalesSave::SaveSalesDoc(st(), six).saved());
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(SalesSaveTest, EditOfABillDeletedMeanwhileWritesNothing)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result first = save(in);
    // Removes the header behind the save's back, as another user's delete would. The lines and the
    // voucher stay, and the snapshot is taken with them in place.
    yr().execute(QStringLiteral("DELETE FROM SP"));
    const QStringList before = everything();
    SalesSave::Input edit = bill({LineSpec{}});
    edit.header.addMode = false;
    edit.header.spId = first.spId;
    edit.header.links = first.links;
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), edit);
    // An edit must find its header before it writes. Going on without it would leave lines under a
    // bill that no longer exists.
    EXPECT_EQ(r.status, SalesSave::Status::Deleted);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can't save. Somebody else has deleted this record."));
    EXPECT_EQ(rec.boxes[0].title, QString());
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Warning);
    EXPECT_EQ(everything(), before);
}

// The shown number was saved meanwhile (prefix compared trimmed and without
// case): the bill takes the next one and nobody is told.
TEST_P(SalesSaveTest, NumberTakenMeanwhileIsReplacedSilently)
{
    // Only the first two rows belong to the series: " ws" 1 takes the shown number and "WS" 4 is
    // its highest. The row with 9 is of another kind and the one with 11 has another prefix, so
    // the next number is 5 and not 10 or 12.
    for (const auto& [id, docId, pref, no] :
         {std::tuple{7, 93, " ws", 1}, {8, 93, "WS", 4}, {9, 95, "WS", 9}, {10, 93, "XS", 11}})
        TestBill(st()).id(id).docId(docId).pref(QString::fromLatin1(pref)).no(no).insert();
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result r = save(in);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(in.header.docNo, QStringLiteral("5"));
    EXPECT_EQ(r.docNo, QStringLiteral("5"));
    // The key ignores kind and prefix. It follows the highest SPId in the table, which is 10.
    EXPECT_EQ(r.spId, 11);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocNo FROM SP WHERE SPId = 11")), QStringList{"docno=5"});
    // A free number stays as shown.
    SalesSave::Input free = bill({LineSpec{}});
    // A number above the highest is kept as typed even though it leaves a gap from 5 to 20. The
    // cases below then go on from 20.
    free.header.docNo = QStringLiteral("20");
    save(free);
    EXPECT_EQ(free.header.docNo, QStringLiteral("20"));
    // No number shown is no number to keep: the next of the series.
    const std::pair<QString, QString> cases[] = {{QString(), QStringLiteral("21")},
                                                 {QStringLiteral("0"), QStringLiteral("22")}};
    for (const auto& [shown, saved] : cases) {
        SCOPED_TRACE(shown.toStdString());
        SalesSave::Input none = bill({LineSpec{}});
        // An empty text and "0" are both treated as no number, and the number chosen is written
        // back to the header.
        none.header.docNo = shown;
        EXPECT_EQ(save(none).docNo, saved);
        EXPECT_EQ(none.header.docNo, saved);
    }
}

// Two workstations show the same number and press Save one just before the
// other: the second numbers its bill under the year's write lock after the
// first has committed, so it takes the next number and fresh ids without a
// clash to tell.
TEST_P(SalesSaveTest, TwoWorkstationsSavingAtOnceBothSave)
{
    // A copy of the state with connections of its own plays the second workstation. On a shared
    // connection both saves would run in one transaction and could not compete.
    AppState other = st();
    other.gcnYear = Databases::open(st(), Databases::yearDb(st().gintNewId, st().gintOldId));
    other.gcnMst = Databases::open(st(), Databases::masterDb(st().gintNewId));
    other.gcnSet = Databases::open(st(), Databases::settingsDb(st().gintNewId));
    SalesSave::Input mine = bill({LineSpec{}});
    SalesSave::Result theirs;
    // Lets the other save run only once, even if the point is reached again by a new attempt.
    bool once = true;
    // The other bill is saved whole, commit included, when this save has just started. This save
    // must choose its number after that, or both would take 1.
    mine.probe = [&](SalesSave::Probe p) {
        if (p != SalesSave::Probe::Started || !once)
            return;
        once = false;
        // Two lines here and one in the other bill, so the three rows counted below show that
        // neither save wrote over the other's lines.
        SalesSave::Input in = bill({LineSpec{}, LineSpec{}});
        theirs = SalesSave::SaveSalesDoc(other, in);
    };
    const SalesSave::Result r = save(mine);
    ASSERT_TRUE(theirs.saved());
    EXPECT_EQ(theirs.docNo, QStringLiteral("1"));
    EXPECT_EQ(r.docNo, QStringLiteral("2"));
    EXPECT_NE(r.spId, theirs.spId);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, DocNo FROM SP ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=%1 docno=1").arg(theirs.spId),
                           QStringLiteral("spid=%1 docno=2").arg(r.spId)}));
    EXPECT_EQ(count(QStringLiteral("SPDet")), 3);
    // Each bill brings a voucher link and a stock link.
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 4);
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

// A failure half-way leaves no row of the bill in any database: the year's
// rows roll back and the rate history is written only after the commit. A
// busy database is tried again in a fresh transaction, three times at most;
// a clashing key once, after its box; anything else is said once.
TEST_P(SalesSaveTest, FailureHalfWayLeavesNoRowBehind)
{
    // One kind of failure at one point of the save, with the outcome, the number of attempts and
    // the box titles it must lead to.
    struct Case {
        const char* name;
        SalesSave::Probe at;
        DbError::Kind kind;
        int failures;  // how often the point fails
        SalesSave::Status status;
        int runs;  // how often the save reached the point
        QStringList titles;
    };
    const QString busy = QStringLiteral("Help message - Save bill after some time");
    const QString other = QStringLiteral("Informative message");
    const QString key = QStringLiteral("Information message");
    // A busy database allows the first attempt and three more, so three failures still end in a
    // saved bill and a fourth gives Busy. A key clash allows one more attempt: its own box comes
    // first, and the second clash adds the busy box. Any other error ends the save at once.
    const Case cases[] = {
        {"busy once", SalesSave::Probe::LinesWritten, DbError::Kind::Concurrency, 1, SalesSave::Status::Saved, 2, {}},
        {"busy thrice", SalesSave::Probe::BeforeCommit, DbError::Kind::Concurrency, 3, SalesSave::Status::Saved, 4, {}},
        {"busy keeps failing",
         SalesSave::Probe::LinesWritten,
         DbError::Kind::Concurrency,
         99,
         SalesSave::Status::Busy,
         4,
         {busy}},
        {"key clash twice",
         SalesSave::Probe::HeaderWritten,
         DbError::Kind::Integrity,
         2,
         SalesSave::Status::Busy,
         2,
         {key, busy}},
        {"other once", SalesSave::Probe::LinesWritten, DbError::Kind::Other, 1, SalesSave::Status::Failed, 1, {other}},
    };
    setCompanyString(1, options({{23, '1'}, {24, '1'}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        // A rate history row of the same day is rewritten, not added.
        mst().execute(QStringLiteral("DELETE FROM PrtyWRate"));
        // Taken anew for each case, since the cases that succeed leave their bills behind.
        const QStringList before = everything();
        const long long rates = 0;
        SalesSave::Input in = bill({LineSpec{}, LineSpec{}});
        // Both rate options are on, and a saved case must leave exactly two history rows for its
        // two equal lines, however many attempts it took.
        in.options.autoUpPrtyRate = 1;
        in.options.autoUpGenRate = 1;
        int left = c.failures;
        int runs = 0;
        // Counts the run before it throws, so failed attempts are included. With one failure the
        // first run throws and the second finds the counter at 0 and passes.
        in.probe = [&](SalesSave::Probe p) {
            if (p != c.at)
                return;
            ++runs;
            if (left-- > 0)
                throw DbError(c.kind, QStringLiteral("Saving"), QStringLiteral("5"), QStringLiteral("disk said no"));
        };
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(runs, c.runs);
        QStringList titles;
        for (const Msg::Box& b : rec.boxes)
            titles << b.title;
        EXPECT_EQ(titles, c.titles);
        // A transaction left open would swallow the next case's writes, so the depth must be back
        // at 0 after success and failure alike.
        EXPECT_EQ(yr().transactionDepth(), 0);
        if (c.status == SalesSave::Status::Saved) {
            EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrtyWRate")).toLongLong(), rates + 2);
            continue;
        }
        EXPECT_EQ(everything(), before);
        // The history lives in the master database, which a rollback of the year does not touch.
        // It stays empty only because it is written after the year's commit.
        EXPECT_EQ(mst().value(QStringLiteral("SELECT count(*) FROM PrtyWRate")).toLongLong(), rates);
    }
    // The boxes are cleared for each case, so this is the box of the last one. It shows the place,
    // the message and the code that the probe threw.
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("(Saving): disk said no 5 Saving\n\nPlease save this bill after some time."));
}

TEST_P(SalesSaveTest, ConcurrentUseNamesTheBillIdAndKeepsNothing)
{
    SalesSave::Input in = bill({LineSpec{}});
    // Throws at every attempt, just before the commit, so the attempts run out after all rows of
    // the bill have been written.
    in.probe = [](SalesSave::Probe p) {
        if (p == SalesSave::Probe::BeforeCommit)
            throw DbError(DbError::Kind::Concurrency, QStringLiteral("Saving"), QStringLiteral("5"),
                          QStringLiteral("database is locked"));
    };
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
    EXPECT_EQ(r.status, SalesSave::Status::Busy);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The id at the end is the one the bill would have had. No row carries it after the rollback.
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("(database is locked) Someone else on network is working on same bill OR same data. "
                             "Please save this bill after some time. Id:\r\n1"));
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
}

// The rate history: under the salesman and the party, or for the cash
// account only the general rate; nothing without the party option.
TEST_P(SalesSaveTest, RateHistoryFollowsTheCompanyOptions)
{
    // gen and prty are the two rate options; the remaining fields choose who the bill is for.
    struct Case {
        const char* name;
        int gen, prty;
        bool withSalesman, cash;
        QStringList rows;  // account:RateType:SalRate
    };
    // The general option alone writes nothing, since the history hangs on the party option. With
    // that on, the salesman and the party each get a row of type 2. A cash bill gets a single row
    // of type 1 under account 0.
    const Case cases[] = {
        {"off", 1, 0, true, false, {}},
        {"salesman and party",
         0,
         1,
         true,
         false,
         {QStringLiteral("%1:2:20").arg(rama), QStringLiteral("%1:2:20").arg(salesman)}},
        {"cash, general", 1, 1, false, true, {QStringLiteral("0:1:20")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must see only its own rows, as the query below reads the whole table.
        mst().execute(QStringLiteral("DELETE FROM PrtyWRate"));
        SalesSave::Input in = bill({LineSpec{}});
        in.options.autoUpGenRate = c.gen;
        in.options.autoUpPrtyRate = c.prty;
        in.header.salesmanId = c.withSalesman ? salesman : 0;
        in.header.cashOption = c.cash;
        save(in);
        QStringList got;
        QSqlQuery q = mst().exec(QStringLiteral("SELECT ActId, RateType, SalRate FROM PrtyWRate"));
        while (q.next())
            got << QStringLiteral("%1:%2:%3").arg(plain(q.value(0)), q.value(1).toString(), plain(q.value(2)));
        // The query gives no order and the account ids vary, so both lists are sorted before they
        // are compared.
        got.sort();
        QStringList expected = c.rows;
        expected.sort();
        EXPECT_EQ(got, expected);
    }
}

// The party's group the header reads serves the bill's open item too: its
// group as the master keeps it, none where the group keeps no bill-wise
// items, the account's own group id where the group itself is gone.
TEST_P(SalesSaveTest, ThePartysGroupAsTheHeaderReadItServesTheOpenItem)
{
    // Each case names a change to the masters, the group expected in the bill's header and the
    // open items expected for it.
    const struct {
        const char* what;
        const char* change;
        const char* header;
        QStringList items;
    } cases[] = {
        {"a party's group", "", "grp1id=4", {QStringLiteral("grpid=4")}},
        {"a bank's group", "UPDATE ActGrpMst SET ActGrpType = 'BANK' WHERE ActGrpId = 4", "grp1id=4", {}},
        {"a group gone", "UPDATE ActMst SET ActGrpId = 77 WHERE ActId = ?", "grp1id=0", {QStringLiteral("grpid=77")}},
    };
    // Kept so that the end of each case can put the type back. Otherwise the bank type would carry
    // over into the case of the missing group.
    const QVariant type = mst().value(QStringLiteral("SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = 4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only one of the statements has a placeholder, and parameters are passed to that one
        // alone.
        const QVariantList args =
            QString::fromLatin1(c.change).contains(QLatin1Char('?')) ? QVariantList{rama} : QVariantList{};
        if (*c.change)
            mst().execute(QString::fromLatin1(c.change), args);
        SalesSave::Input in = bill({LineSpec{}});
        const SalesSave::Result r = save(in);
        // The header and the open item differ when the group is gone: the header stores 0, while
        // the item keeps the 77 that the account still names.
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT Grp1Id FROM SP WHERE SPId = ?"), {r.spId}),
                  QStringList{QString::fromLatin1(c.header)});
        // The earlier cases leave their items behind, so the query is limited to the voucher of
        // this bill.
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId FROM AgA1 WHERE File1Id = ?"), {r.links.file1Id}), c.items);
        // An account without its group leaves books the check rightly faults.
        if (!QString::fromLatin1(c.change).contains(QStringLiteral("77")))
            EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        // Both masters are restored whatever the case changed, which spares the loop from knowing
        // which one it was.
        mst().execute(QStringLiteral("UPDATE ActGrpMst SET ActGrpType = ? WHERE ActGrpId = 4"), {type});
        mst().execute(QStringLiteral("UPDATE ActMst SET ActGrpId = 4 WHERE ActId = ?"), {rama});
    }
}

// A party's bill is open from its commit on, before any bill-wise dialog:
// the save writes its item; the dialog then adjusts that item, and an edit
// brings it up to date, never a second item.
TEST_P(SalesSaveTest, APartyBillIsOpenFromItsCommit)
{
    const auto items = [this] {
        return rows(yr(), QStringLiteral("SELECT ActId, ActEffect, DocId, DocPref, DocNo, DocDate, DueDate, File1Id, "
                                         "DocAmt FROM AgA1 ORDER BY AgA1Id"));
    };
    // The defaults describe the bill itself; the receipt passes its own prefix, kind and number.
    // Both fall due on 25 May.
    const auto item = [&](const char* side, double amount, long long file1Id, const char* pref = "WS",
                          long long docId = 93, long long docNo = 1) {
        return QStringLiteral("actid=%1 acteffect=%2 docid=%3 docpref=%4 docno=%5 docdate=2026-05-10 "
                              "duedate=2026-05-25 file1id=%6 docamt=%7")
            .arg(rama)
            .arg(QLatin1String(side))
            .arg(docId)
            .arg(QLatin1String(pref))
            .arg(docNo)
            .arg(file1Id)
            .arg(amount);
    };
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result first = save(in);
    // Read straight after the save, with no later step run: the item of 10 x 20 already exists.
    EXPECT_EQ(items(), QStringList{item("1", 200, first.links.file1Id)});

    // A receipt on account of 50 waits for the bill; the dialog settles it
    // against the bill's item.
    BillWise::Item receipt;
    // The receipt exists only as an open item; voucher 900 is a bare number with no row behind it.
    // Its side 2 is opposite to the bill's side 1, so the one can settle the other.
    receipt.newId = st().gintNewId;
    receipt.oldId = st().gintOldId;
    receipt.locId = st().gintLocId;
    receipt.docId = 50;
    receipt.file1Id = 900;
    receipt.docPref = QStringLiteral("RC");
    receipt.docNo = 7;
    receipt.docDate = QDate(2026, 5, 10);
    receipt.dueDate = QDate(2026, 5, 25);
    receipt.docAmt = 50;
    receipt.grpId = 4;
    receipt.actId = rama;
    receipt.actEffect = QStringLiteral("2");
    BillWise::AddItem(yr(), receipt);
    const BillWise::BillDoc doc = BillWise::TradeItem(
        st(), rama, {93, QStringLiteral("WS"), 1, QDate(2026, 5, 10), QDate(2026, 5, 25), first.links.file1Id, 200},
        false);
    // An empty text is the successful answer. The 50 comes off the bill's item, which falls from
    // 200 to 150, while the receipt's row still shows 50.
    EXPECT_EQ(BillWise::SettleWithoutDialog(mst(), yr(), doc, QStringLiteral("1")), QString());
    EXPECT_EQ(items(), (QStringList{item("1", 150, first.links.file1Id), item("2", 50, 900, "RC", 50, 7)}));

    // The bill edited to 300: its item holds 300 less the 50 it settled.
    LineSpec more;
    // 15 strips at 20 make 300. The item must come to 250 and not 300, because the 50 already
    // settled stays counted.
    more.qty = 15;
    SalesSave::Input edit = bill({more});
    edit.header.addMode = false;
    edit.header.spId = first.spId;
    edit.header.links = first.links;
    // Names the party the bill was loaded with, under whom its open item stands.
    edit.header.loadedPartyId = rama;
    save(edit);
    EXPECT_EQ(items(), (QStringList{item("1", 250, first.links.file1Id), item("2", 50, 900, "RC", 50, 7)}));

    // Moved to the cash account: it leaves the party with its settlement;
    // a cash bill and a challan have no item.
    edit.header.cashOption = true;
    // The cash account keeps no open items, so the bill's item goes and so does its settlement in
    // AgA2. The receipt stays open with its 50.
    save(edit);
    EXPECT_EQ(items(), QStringList{item("2", 50, 900, "RC", 50, 7)});
    EXPECT_EQ(count(QStringLiteral("AgA2")), 0);
    SalesSave::Input challan = bill({LineSpec{}}, 95);
    save(challan);
    EXPECT_EQ(items(), QStringList{item("2", 50, 900, "RC", 50, 7)});
}

// Each table's keys follow its highest row, whatever the other tables hold:
// a new bill takes them all above the year's, an edit's new lines take them
// above the rows left once its old lines went, and a voucher line an edit
// drops frees its key for the line the edit adds.
TEST_P(SalesSaveTest, EveryKeyIsTheHighestOfItsTablePlusOne)
{
    discountDefinition(93);
    constexpr long long kAddOtherAct = 61;
    TestAccount(st()).id(kAddOtherAct).grpId(11).name(QStringLiteral("Freight Charged")).insert();
    // Value type 5 carries the charges given as aoVal in the footer, so some bills below have a
    // discount line and others a charges line in the voucher.
    TestPostingLine(st()).id(193).definitionId(93).valType(5).taxType(QString()).actId(kAddOtherAct).insert();
    const char* tables[][2] = {{"SP", "SPId"},       {"SF1", "SF1Id"},   {"File1", "File1Id"},
                               {"SPDet", "SPDetId"}, {"SF2", "SF2Id"},   {"PrdEntDet", "PrdEntDetId"},
                               {"File2", "File2Id"}, {"AgA1", "AgA1Id"}, {"MdlsDefM", "MdlDefMId"}};
    // The highest keys before the first save. The steps compare keys less these, so rows the
    // fixture wrote, such as the two opening movements, do not matter. An empty table gives NULL,
    // which becomes 0.
    QHash<QString, long long> base;
    for (const auto& t : tables)
        base.insert(QLatin1String(t[0]),
                    yr().value(QStringLiteral("SELECT max(%1) FROM %2").arg(QLatin1String(t[1]), QLatin1String(t[0])))
                        .toLongLong());
    // A document's keys above the year's at the start, table by table.
    const auto keysOf = [&](const SalesSave::Result& r) {
        // Gives the keys of one table's rows for the document as "table=1,2"; with no rows nothing
        // follows the equals sign.
        const auto list = [&](const char* table, const char* sql, long long id) {
            QStringList out;
            QSqlQuery q = yr().exec(QString::fromLatin1(sql), {id});
            while (q.next())
                out << QString::number(q.value(0).toLongLong() - base.value(QLatin1String(table)));
            return QString::fromLatin1(table).toLower() + QLatin1Char('=') + out.join(QLatin1Char(','));
        };
        return QStringList{
            QStringLiteral("sp=%1 sf1=%2 file1=%3")
                .arg(r.spId - base.value(QStringLiteral("SP")))
                .arg(r.links.sf1Id - base.value(QStringLiteral("SF1")))
                .arg(r.links.file1Id > 0 ? r.links.file1Id - base.value(QStringLiteral("File1")) : 0),
            list("SPDet", "SELECT SPDetId FROM SPDet WHERE SPId = ? ORDER BY SPDetId", r.spId),
            list("SF2", "SELECT SF2Id FROM SF2 WHERE SF1Id = ? ORDER BY SF2Id", r.links.sf1Id),
            list("PrdEntDet", "SELECT PrdEntDetId FROM PrdEntDet WHERE SPId = ? ORDER BY PrdEntDetId", r.spId),
            list("File2", "SELECT File2Id FROM File2 WHERE File1Id = ? ORDER BY File2Id", r.links.file1Id),
            list("AgA1", "SELECT AgA1Id FROM AgA1 WHERE File1Id = ? ORDER BY AgA1Id", r.links.file1Id),
            list("MdlsDefM", "SELECT MdlDefMId FROM MdlsDefM WHERE MdlFrTrnId = ? ORDER BY MdlDefMId", r.spId)}
            .join(QLatin1Char(' '));
    };
    LineSpec b2;
    // This local line hides the fixture's b2, which holds the batch id. line() still uses the
    // member, so the batch is found as usual.
    b2.batch = QStringLiteral("B2");
    b2.qty = 1;
    const auto footer = [](SalesSave::Input& in, double discVal, double aoVal) {
        in.footer.discVal = discVal;
        in.footer.aoVal = aoVal;
        // The old net on the right is read before it is replaced: 300 - 10 gives 290 for A, and
        // 100 + 5 gives 105 for B.
        in.footer.net = in.footer.roundedNet = in.footer.net - discVal + aoVal;
    };
    QHash<QString, SalesSave::Result> saved;
    // Turns a new input into an edit of the document saved under the given letter, so that step
    // must have run before.
    const auto edit = [&](const QString& of, SalesSave::Input in) {
        const SalesSave::Result& was = saved.value(of);
        in.header.addMode = false;
        in.header.spId = was.spId;
        in.header.links = was.links;
        in.header.docNo = QString::number(static_cast<long long>(LibFun01::Val(was.docNo)));
        in.header.loadedPartyId = rama;
        in.header.loadedDate = in.header.docDate;
        return in;
    };
    // The input is a function and not a value because an edit needs the ids of a save that has not
    // run yet when the table is built.
    struct Step {
        const char* name;
        std::function<SalesSave::Input()> input;
        const char* keys;
    };
    const Step steps[] = {
        {"A, a new bill of a batch line and a box line, with a discount",
         [&] {
             SalesSave::Input in = bill({LineSpec{}, twoBoxes()});
             footer(in, 10, 0);
             return in;
         },
         "sp=1 sf1=1 file1=1 spdet=1,2 sf2=1,2 prdentdet=1 file2=1,2 aga1=1 mdlsdefm=1,2"},
        {"C, a challan: no voucher", [&] { return bill({b2}, 95); },
         "sp=2 sf1=2 file1=0 spdet=3 sf2=3 prdentdet=2 file2= aga1= mdlsdefm=3"},
        {"B, a bill of a box line, with charges",
         [&] {
             SalesSave::Input in = bill({twoBoxes()});
             footer(in, 0, 5);
             return in;
         },
         "sp=3 sf1=3 file1=2 spdet=4 sf2=4 prdentdet= file2=3,4 aga1=2 mdlsdefm=4,5"},
        {"A edited: the box line goes, a batch line comes, the discount goes",
         [&] {
             LineSpec fewer;
             fewer.qty = 4;
             LineSpec more = b2;
             more.qty = 2;
             return edit(QStringLiteral("A"), bill({fewer, more}));
         },
         "sp=1 sf1=1 file1=1 spdet=5,6 sf2=5,6 prdentdet=3,4 file2=1 aga1=1 mdlsdefm=1,2"},
        {"B edited: a batch line for the box line, a discount for the charges",
         [&] {
             LineSpec one;
             one.qty = 1;
             SalesSave::Input in = bill({one});
             footer(in, 2, 0);
             return edit(QStringLiteral("B"), in);
         },
         "sp=3 sf1=3 file1=2 spdet=7 sf2=7 prdentdet=5 file2=3,4 aga1=2 mdlsdefm=4,5"},
        {"D, a new bill after them", [&] { return bill({b2}); },
         "sp=4 sf1=4 file1=3 spdet=8 sf2=8 prdentdet=6 file2=5 aga1=3 mdlsdefm=6,7"},
        {"D edited: its lines were the year's last, so the new ones take their keys again",
         [&] { return edit(QStringLiteral("D"), bill({LineSpec{}})); },
         "sp=4 sf1=4 file1=3 spdet=8 sf2=8 prdentdet=6 file2=5 aga1=3 mdlsdefm=6,7"},
    };
    int no = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Built only now, after the earlier steps have been saved.
        SalesSave::Input in = s.input();
        // New documents are numbered in the order they come, 1 to 4; an edit keeps the number it
        // was given by the lambda above.
        if (in.header.addMode)
            in.header.docNo = QString::number(++no);
        const SalesSave::Result r = save(in);
        // The first letter of the step's name is the key. An edit replaces the entry of its
        // document, so a name must start with the right letter.
        saved.insert(QString::fromLatin1(s.name).left(1), r);
        EXPECT_EQ(keysOf(r).toStdString(), std::string(s.keys));
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        // Checked after every step, because a key used twice could be covered up by a later edit.
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
    }
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

// A failed read inside the save stops it: a unit conversion or a batch's
// rate that cannot be read is never written as 0.
TEST_P(SalesSaveTest, AReadThatFailsStopsTheSave)
{
    // Each case needs the unit conversion at a different place of the save: once for the line's
    // own quantity, once for the rates of its batch.
    struct Case {
        const char* name;
        LineSpec line;
        int batchRateUnit;  // the unit of the batch's newest rates
    };
    LineSpec boxes;
    boxes.prdId = 102;
    boxes.batch.clear();
    boxes.unitId = kBox;
    // The second line is sold in strips and needs no conversion itself. Its batch's rates are set
    // to boxes instead, so the read fails only when those rates are converted.
    const Case cases[] = {{"line in boxes", boxes, 2}, {"batch rates in boxes", LineSpec{}, kBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        // Changes the unit of the opening movements, where the batch's rates come from. It is set
        // in both cases, so neither depends on the one before.
        yr().execute(QStringLiteral("UPDATE PrdEntDet SET UnitId = ? WHERE DocId = 99"), {c.batchRateUnit});
        const QStringList before = everything();
        // With the table gone by its name, the conversion query raises an error, which is not the
        // same as finding no row.
        mst().execRaw(QStringLiteral("ALTER TABLE UnitCnv RENAME TO UnitCnvGone"));
        SalesSave::Input in = bill({c.line});
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        // Renamed back before any check, because the ASSERT below may leave the test and the next
        // case needs the table.
        mst().execRaw(QStringLiteral("ALTER TABLE UnitCnvGone RENAME TO UnitCnv"));
        // Such an error is not tried again: one box is shown, and the rows written before the read
        // are rolled back.
        EXPECT_EQ(r.status, SalesSave::Status::Failed);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving): "))) << rec.boxes[0].text.toStdString();
        EXPECT_EQ(everything(), before);
    }
}

// Runs the tests above on each backend. Without an instantiation the TEST_P bodies would never
// run, and checks that need the server return early on the other backend.
INSTANTIATE_BOTH_BACKENDS(SalesSaveTest);

}  // namespace
