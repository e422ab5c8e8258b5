// The merge's copiers of challans, goods received notes, quotations, excess
// and shortage of stock and opening stock: what they copy from a small source
// year, figure by figure, what they leave out, and the stock afterwards.
#include "exchange/MergeRun.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include "core/Databases.h"
#include "stock/LibStk01.h"

#include <QSqlQuery>
#include <QSqlRecord>

// Named, apart from the other merge tests of the unity batch.
namespace MergeStockDocsTests {

using namespace CompanyMerge;

// The source's own keys. The copies have to carry the open company's keys instead, so these two
// differ from what the tests expect to find.
constexpr int SrcId = 7;
constexpr int SrcYear = 70;
using Lines = std::vector<std::string>;

// Document kinds used by name below. GRN and EXCESS are in the fixture's stock-in list, DC and
// SHORT in its stock-out list, which decides the sign in the final stock.
constexpr int GRN = 94, DC = 95, SHORT = 100, EXCESS = 101;

// Builds an open company and a small source company whose masters share names but not ids, then
// runs the copiers and compares the resulting rows as text. SetUp gives both sides the rows that
// decide each case: dates at the edges of the year, documents already present, names that differ
// in case or blanks, and names without a match. A test makes a Run, passes it to the copiers in
// order and reads the open year back through rows or stock.
class MergeStockDocsTest : public CompanyTest {
protected:
    ConnectionPtr srcMst, srcYear;
    Source src;
    Progress progress;
    int newId = 0;

    void SetUp() override
    {
        CompanyTest::SetUp();
        // The base class may have skipped or failed without opening the databases, and the code
        // below writes to them at once.
        if (IsSkipped() || HasFatalFailure())
            return;
        newId = st().gintNewId;
        // The copies are stamped with this user, which is the 3 in the expected UserId columns.
        st().gintUserId = 3;
        // These lists tell the stock which kinds come in and which go out. Kind 99, the opening,
        // and 192, the receiving half of a transfer, count as incoming; 191, the issuing half, as
        // outgoing.
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210");
        Schema::Context ctx;
        ctx.newId = SrcId;
        ctx.oldId = SrcYear;
        srcMst = Databases::openUpdated(st(), Databases::masterDb(SrcId), ctx, true);
        srcYear = Databases::openUpdated(st(), Databases::yearDb(SrcId, SrcYear), ctx, true);
        // The source year runs over the open year's dates, so a document is left out for its own
        // date and not for its year.
        src.company = {SrcId, SrcYear, QStringLiteral("Source Traders"), QDate(2026, 4, 1), QDate(2027, 3, 31)};
        src.mst = srcMst;

        // The open company: its masters, a batch and an opening row of CROCIN,
        // a challan and an excess document the source also has.
        for (auto [id, name, grp] :
             {std::tuple{31, "Rama Agencies", 20}, {32, "Ravi", 21}, {33, "D'Souza Medicals", 22}})
            insertRow(mst(), "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {id, newId, name, grp});
        // Another company's godown of the same name comes first by its id.
        mst().execute("Delete from GdnMst where GdnId = 1");
        // Copies have to land in godown 2. A lookup by name without the company would find this
        // row and give 1.
        insertRow(mst(), "GdnMst", {"GdnId", "NewId", "GdnName"}, {1, newId + 50, "MAIN"});
        insertRow(mst(), "GdnMst", {"GdnId", "NewId", "GdnName"}, {2, newId, "Main"});
        insertRow(mst(), "CostMst", {"CostId", "NewId", "CostName"}, {3, newId, "Shop"});
        insertRow(mst(), "UnitMst", {"UnitId", "UnitName"}, {5, "Strip"});
        insertRow(mst(), "TermMst", {"TermId", "TermName"}, {4, "Cash only"});
        insertRow(mst(), "PrdMst", {"PrdId", "NewId", "PrdName", "PrdNoCtrl", "PrdUnit1Id"},
                  {1, newId, "CROCIN", "1", 5});
        insertRow(mst(), "PrdMst", {"PrdId", "NewId", "PrdName", "PrdNoCtrl", "PrdUnit1Id"},
                  {2, newId, "DOLO 650", "0", 5});
        // The one batch the open year knows at the start. New batches therefore get ids from 501
        // on.
        insertRow(yr(), "PrdEnt", {"PrdEntId", "NewId", "PrdId", "RgEntNo", "RgPgNo"},
                  {500, newId, 1, "B1", "31/Dec/2027"});
        insertRow(yr(), "OpStk",
                  {"OpStkId", "NewId", "OldId", "GdnId", "CostId", "DocId", "RefId", "SrNo", "PrdId", "PrdExt1",
                   "PrdExt2", "Qty", "UnitId", "BasQty"},
                  {1, newId, st().gintOldId, 2, 3, 99, "1", 40, 1, "B1", "31/Dec/2027", 100.0, 5, 100.0});
        // Belongs to another company but has the highest serial number, 90, so a copied opening
        // row gets 91 and not 41.
        insertRow(yr(), "OpStk", {"OpStkId", "NewId", "OldId", "DocId", "RefId", "SrNo", "PrdId"},
                  {2, newId + 50, 1, 99, "1", 90, 1});
        // Same document as the source's " dc" 3, though its date is another one. Its id 900 also
        // makes the first copied header 901.
        insertRow(yr(), "SP", {"SPId", "NewId", "OldId", "DocId", "DocPref", "DocNo", "DocDate"},
                  {900, newId, st().gintOldId, DC, "DC", 3, QDate(2026, 4, 20)});
        // Matches the source's "EX " 2 once case and blanks are set aside.
        insertRow(yr(), "SF1", {"SF1Id", "NewId", "OldId", "DocId", "DocPrefix", "DocNo", "DocDate"},
                  {900, newId, st().gintOldId, EXCESS, "ex", 2, QDate(2026, 4, 20)});

        // Names are written with other case and stray blanks and have other ids, so an id carried
        // over unresolved would show in the results. Account 43 and product 22 have no partner in
        // the open company.
        Connection& m = *srcMst;
        for (auto [id, name] :
             {std::pair{40, "RAMA AGENCIES "}, {41, "ravi"}, {42, "d'souza medicals"}, {43, "Nobody Here"}})
            insertRow(m, "ActMst", {"ActId", "NewId", "ActName"}, {id, SrcId, name});
        insertRow(m, "GdnMst", {"GdnId", "NewId", "GdnName"}, {8, SrcId, "main "});
        insertRow(m, "CostMst", {"CostId", "NewId", "CostName"}, {9, SrcId, " SHOP"});
        insertRow(m, "UnitMst", {"UnitId", "UnitName"}, {6, "STRIP"});
        insertRow(m, "TermMst", {"TermId", "TermName"}, {7, "CASH ONLY"});
        // This term is unknown to the open company: its line is still copied, with term 0 and its
        // text kept.
        insertRow(m, "TermMst", {"TermId", "TermName"}, {8, "Unknown term"});
        for (auto [id, name] : {std::pair{20, "Crocin"}, {21, "dolo 650"}, {22, "Missing Product"}})
            insertRow(m, "PrdMst", {"PrdId", "NewId", "PrdName"}, {id, SrcId, name});

        Connection& y = *srcYear;
        const QStringList sp = {"SPId",   "NewId",  "OldId",  "DocId",  "DocPref", "DocNo",  "DocDate",
                                "Act1Id", "Act2Id", "CNTId",  "SManId", "GdnId",   "CostId", "LinkId",
                                "DCGRN",  "UpStk",  "BillNo", "DocRmk", "DiscVal", "RoundUp"};
        const QVariant none;
        // Challans 2 and 5, note 4 and quotation 6 are the ones to copy. Headers 1 and 7 are dated
        // the day before the year opens, 3 is already present, and 8 is of a kind that none of the
        // families asks for. Challan 5 has UpStk "2", which means it moves no stock.
        for (const QVariantList& v : QList<QVariantList>{
                 {1, DC, "DC", 1, QDate(2026, 3, 31), 40, 0, 0, 0, 8, 9, 0, 0, "1", none, none, 0.0, 0.0},
                 {2, DC, "DC", 2, QDate(2027, 3, 31), 40, 42, 43, 41, 8, 9, 77, 5, "1", "B-9", none, 2.5, 0.25},
                 {3, DC, " dc", 3, QDate(2026, 5, 1), 40, 0, 0, 0, 8, 9, 0, 0, "1", none, none, 0.0, 0.0},
                 {4, GRN, "GR", 1, QDate(2026, 5, 10), 40, 0, 0, 0, 8, 9, 0, 0, "1", none, none, 0.0, 0.0},
                 {5, DC, "DC", 5, QDate(2026, 6, 1), 40, 0, 0, 0, 8, 9, 0, 0, "2", none, none, 0.0, 0.0},
                 {6, 77, "Q", 1, QDate(2026, 6, 1), 40, 0, 40, 41, 8, 9, 0, 0, "1", none, "valid 7 days", 0.0, 0.0},
                 {7, 77, "Q", 2, QDate(2026, 3, 31), 40, 0, 0, 0, 8, 9, 0, 0, "1", none, none, 0.0, 0.0},
                 {8, 93, "S", 1, QDate(2026, 6, 1), 40, 0, 0, 0, 8, 9, 0, 0, "1", none, none, 0.0, 0.0}}) {
            QVariantList row = v;
            // The rows above leave out company and year; these go in at places 1 and 2, in this
            // order, to line up with the column list.
            row.insert(1, SrcId);
            row.insert(2, SrcYear);
            insertRow(y, "SP", sp, row);
        }
        const QStringList det = {"SPDetId",  "SPId",    "SrNo",   "PrdId",   "UnitId",  "Qty",
                                 "Qty1",     "Rate",    "BasQty", "BasRate", "MRPRate", "Disc2Rate",
                                 "Disc2Val", "RgEntNo", "RgPgNo", "PGdnId",  "Qty2",    "SGSTRate"};
        for (const QVariantList& v : QList<QVariantList>{
                 {10, 2, 3, 20, 6, 5.0, 1.0, 10.0, 6.0, 10.0, 15.0, 8.0, 9.0, "b1 ", "31/DEC/2027", 8, 2.0, 6.0},
                 {11, 2, 7, 20, 6, 4.0, 0.0, 10.0, 4.0, 10.0, 15.0, 8.0, 9.0, "B2", "30/06/2028", 8, 0.0, 6.0},
                 {12, 2, 9, 21, 6, 2.0, 0.0, 5.0, 2.0, 5.0, 7.0, 0.0, 0.0, "", "", 8, 0.0, 0.0},
                 {13, 2, 12, 20, 6, 2.0, 0.0, 10.0, 2.0, 10.0, 15.0, 8.0, 9.0, "b2", "30/Jun/2028", 8, 0.0, 6.0},
                 {14, 4, 1, 20, 6, 7.0, 0.0, 9.0, 7.0, 9.0, 15.0, 8.0, 9.0, "B3", "NA", 8, 0.0, 0.0},
                 {15, 5, 1, 21, 6, 1.0, 0.0, 5.0, 1.0, 5.0, 7.0, 0.0, 0.0, "", "", 8, 0.0, 0.0},
                 {16, 6, 1, 20, 6, 3.0, 0.0, 12.0, 3.0, 12.0, 15.0, 0.0, 0.0, "B1", "31/Dec/2027", 8, 0.0, 0.0},
                 {17, 1, 1, 20, 6, 50.0, 0.0, 10.0, 50.0, 10.0, 15.0, 0.0, 0.0, "B1", "31/Dec/2027", 8, 0.0, 0.0}})
            insertRow(y, "SPDet", det, v);
        // The third term hangs on quotation 7, which is out of the year, and so must not appear.
        for (const QVariantList& v :
             QList<QVariantList>{{1, 6, 7, "50% advance"}, {2, 6, 8, "Freight extra"}, {3, 7, 7, "x"}})
            insertRow(y, "SPTerm", {"SPTermId", "SPId", "TermId", "TermVal"}, v);

        // Document 2 falls on the day after the year ends and 3 is already present, which leaves 1
        // and 4. The party of 4 is unknown and becomes 0 without stopping the copy.
        for (const QVariantList& v : QList<QVariantList>{{1, EXCESS, "EX", 1, QDate(2026, 7, 1), 40, 41, 0},
                                                         {2, SHORT, "SH", 1, QDate(2027, 4, 1), 40, 0, 0},
                                                         {3, EXCESS, "EX ", 2, QDate(2026, 7, 2), 40, 0, 0},
                                                         {4, SHORT, "SH", 2, QDate(2026, 8, 1), 43, 0, 4}})
            insertRow(y, "SF1",
                      {"SF1Id", "DocId", "DocPrefix", "DocNo", "DocDate", "PartyId", "SManId", "LinkId", "NewId",
                       "OldId", "GdnId", "CostId"},
                      QVariantList(v) << SrcId << SrcYear << 8 << 9);
        for (const QVariantList& v : QList<QVariantList>{{1, 1, 5, 20, 3.0, 10.0, 3.0, 10.0, 1.0},
                                                         {2, 1, 9, 22, 1.0, 4.0, 1.0, 4.0, 0.0},
                                                         {3, 4, 1, 20, 2.0, 10.0, 2.0, 10.0, 0.0},
                                                         {4, 2, 1, 20, 99.0, 10.0, 99.0, 10.0, 0.0}})
            insertRow(
                y, "SF2",
                {"SF2Id", "SF1Id", "SrNo", "PrdId", "Qty", "Rate", "BasQty", "BasRate", "Qty1", "UnitId", "PGdnId"},
                QVariantList(v) << 6 << 8);

        const QStringList op = {"OpStkId", "DocId", "RefId",   "PrdId",  "PrdExt1", "PrdExt2", "Qty",
                                "BasQty",  "Rate",  "BasRate", "Rate1",  "TaxType", "TaxRate", "Qty1",
                                "NewId",   "OldId", "GdnId",   "CostId", "UnitId",  "SrNo"};
        // Row 1 meets the open year's B1 and row 2 brings the new batch B9. Row 3 has an unknown
        // product, row 4 is of kind 85, row 5 has another RefId, and row 6 repeats B9; a merge
        // leaves these four out.
        for (const QVariantList& v :
             QList<QVariantList>{{1, 99, "1", 20, "B1", "31/Dec/2027", 5.0, 5.0, 9.0, 9.0, 8.0, "1", 12.0, 0.0},
                                 {2, 99, "1", 20, "B9", "01/Jan/2029", 10.0, 10.0, 9.0, 9.0, 8.0, "1", 12.0, 1.0},
                                 {3, 99, "1", 22, "X", "", 4.0, 4.0, 9.0, 9.0, 0.0, "1", 0.0, 0.0},
                                 {4, 85, "1", 20, "B8", "", 4.0, 4.0, 9.0, 9.0, 0.0, "1", 0.0, 0.0},
                                 {5, 99, "2", 20, "B7", "", 4.0, 4.0, 9.0, 9.0, 0.0, "1", 0.0, 0.0},
                                 {6, 99, "1", 20, "B9", "01/Jan/2029", 3.0, 3.0, 9.0, 9.0, 0.0, "1", 0.0, 0.0}})
            insertRow(y, "OpStk", op, QVariantList(v) << SrcId << SrcYear << 8 << 9 << 6 << v[0]);
    }

    void TearDown() override
    {
        // src.mst and srcMst hold the same connection, so both have to let go before the base
        // class takes down its databases.
        src.mst.reset();
        srcMst.reset();
        srcYear.reset();
        CompanyTest::TearDown();
    }

    // Gives a fresh Run on the shared source. The copiers read the year's connection and start
    // date from it, so both are set here; a test may change srcFrDate afterwards.
    CompanyMerge::Run run(Kind kind)
    {
        CompanyMerge::Run r(st(), src, kind, progress);
        r.srcYear = srcYear;
        r.srcFrDate = src.company.frDate;
        return r;
    }

    // Just the kinds matter to these tests. Quotations and opening stock are called with an empty
    // list and still find their rows, so they do not depend on it.
    static DocFamily family(QList<int> docIds) { return {QStringLiteral("Family"), QString(), docIds, QString()}; }

    // The rows a query gives, each as its values joined by "|" (plain strings,
    // so that a failure prints them).
    Lines rows(const QString& sql, const QVariantList& params = {})
    {
        QSqlQuery q = yr().exec(sql, params);
        Lines out;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant x = q.value(i);
                // Doubles and dates are put in one form so that both backends give the same text:
                // 5.0 becomes "5" and a date its ISO form. A null becomes an empty field, as in
                // "B-9||2.5".
                v << (x.typeId() == QMetaType::Double  ? QString::number(x.toDouble())
                      : x.typeId() == QMetaType::QDate ? x.toDate().toString(Qt::ISODate)
                                                       : x.toString());
            }
            out.push_back(v.join(QLatin1Char('|')).toStdString());
        }
        return out;
    }

    double stock(long long prdId)
    {
        // Asks for the last day of the open year, so that the challan dated 2027-03-31 is counted.
        return LibStk01::GetPos(st(), yr(), LibStk01::Position::of(st(), prdId, QDate(2027, 3, 31)));
    }
};

TEST_P(MergeStockDocsTest, MergeCopiesEachFamilyByNameOnceWithItsStock)
{
    // One Run serves the five calls, so its report lines pile up in call order. New ids follow
    // that order too: challans get 901 and 902, the note 903, the quotation 904.
    CompanyMerge::Run r = run(Kind::Merge);
    EXPECT_EQ(copyChallans(r, family({DC})), 2);
    EXPECT_EQ(copyChallans(r, family({GRN})), 1);
    EXPECT_EQ(copyQuotations(r, family({})), 1);
    EXPECT_EQ(copyStockAdjustments(r, family({EXCESS, SHORT})), 2);
    EXPECT_EQ(copyOpeningStock(r, family({})), 2);
    // The challan copier adds no line here, and the adjustments report their godown transfers even
    // when there are none.
    EXPECT_EQ(r.lines, QStringList({"Quotation Stock Merged : 1", "Godown Transfer Merged : 0",
                                    "Opening Stock: 1 rows left out: their products are not in the open company.",
                                    "Opening Stock Merged : 2"}));

    // Headers: the day before the open year and the one present are left
    // out, the open year's last day is in; masters by name within the company.
    EXPECT_EQ(rows("Select SPId, DocId, DocPref, DocNo, DocDate, Act1Id, Grp1Id, Act2Id, Grp2Id, CNTId, SManId, "
                   "GdnId, CostId, LinkId, DCGRN, UpStk, BillNo, DocRmk, DiscVal, RoundUp, UserId, SttsId, LocId "
                   "from SP where SPId > 900 order by SPId"),
              Lines({"901|95|DC|2|2027-03-31|31|20|33|22|0|32|2|3|77|5|1|B-9||2.5|0.25|3|1|1",
                     "902|95|DC|5|2026-06-01|31|20|0|0|0|0|2|3|0|0|2|||0|0|3|1|1",
                     "903|94|GR|1|2026-05-10|31|20|0|0|0|0|2|3|0|0|1|||0|0|3|1|1",
                     "904|77|Q|1|2026-06-01|31|20|0|0|31|32|2|3|0|0|1||valid 7 days|0|0|3|1|1"}));
    // Lines renumbered in their order, with every figure of the source line.
    EXPECT_EQ(rows("Select SPId, SrNo, PrdId, UnitId, Qty, Qty1, BasQty, Rate, RgEntNo, RgPgNo, PGdnId, SGSTRate "
                   "from SPDet order by SPDetId"),
              Lines({"901|1|1|5|5|1|6|10|b1 |31/DEC/2027|2|6", "901|2|1|5|4|0|4|10|B2|30/06/2028|2|6",
                     "901|3|2|5|2|0|2|5|||2|0", "901|4|1|5|2|0|2|10|b2|30/Jun/2028|2|6", "902|1|2|5|1|0|1|5|||2|0",
                     "903|1|1|5|7|0|7|9|B3|NA|2|0", "904|1|1|5|3|0|3|12|B1|31/Dec/2027|2|0"}));
    // Both terms of quotation 6 hang on its new id, 904, in their old order.
    EXPECT_EQ(rows("Select SPId, TermId, TermVal from SPTerm order by SPTermId"),
              Lines({"904|4|50% advance", "904|0|Freight extra"}));

    // The journal: none for the challan that moves no stock; the free
    // quantity moves with the billed.
    EXPECT_EQ(rows("Select SF1Id, DocId, DocPrefix, DocNo, PartyId, SManId, GdnId, CostId, LinkId from SF1 "
                   "where SF1Id > 900 order by SF1Id"),
              Lines({"901|95|DC|2|31|32|2|3|77", "902|94|GR|1|31|0|2|3|0", "903|101|EX|1|31|32|2|3|0",
                     "904|100|SH|2|0|0|2|3|4"}));
    // The first line shows the free quantity joining the billed: 5 + 1 gives a Qty of 6, with the
    // 1 still in Qty1. The line without a known product keeps its place with product 0.
    EXPECT_EQ(rows("Select SF1Id, SrNo, PrdId, UnitId, Qty, Qty1, BasQty, PGdnId from SF2 order by SF2Id"),
              Lines({"901|1|1|5|6|1|6|2", "901|2|1|5|4|0|4|2", "901|3|2|5|2|0|2|2", "901|4|1|5|2|0|2|2",
                     "902|1|1|5|7|0|7|2", "903|1|1|5|3|1|3|2", "903|2|0|5|1|0|1|2", "904|1|1|5|2|0|2|2"}));
    // Ties each stock document to its journal. The two id series drift apart, since challan 902
    // has no journal: note 903 goes with journal 902, so neither id can be taken for the other.
    EXPECT_EQ(rows("Select MdlId, MdlFrTrnId, EngnId, EngnFrTrnId, MdlFrDate from MdlsDefM order by MdlDefMId"),
              Lines({"20|901|2|901|2027-03-31", "20|903|2|902|2026-05-10"}));

    // Batches: B1 found whatever its case and blanks, B2 added once for both
    // of its lines, B3's expiry that is no date taken as the day of the copy.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy"));
    EXPECT_EQ(rows("Select PrdEntId, PrdId, RgEntNo, RgPgNo from PrdEnt order by PrdEntId"),
              Lines({"500|1|B1|31/Dec/2027", "501|1|B2|30/Jun/2028", "502|1|B3|" + today.toStdString(),
                     "503|1|B9|01/Jan/2029"}));
    EXPECT_EQ(rows("Select PrdEntId, SPId, SPDetId, SF1Id, SF2Id, DocId, PrdQty, Qty1, BasQty, Qty2, Rate1, Rate2, "
                   "GdnId, CostId from PrdEntDet order by PrdEntDetId"),
              Lines({"500|901|1|901|1|95|6|1|6|2|8|9|2|3", "501|901|2|901|2|95|4|0|4|0|8|9|2|3",
                     "501|901|4|901|4|95|2|0|2|0|8|9|2|3", "502|903|6|902|5|94|7|0|7|0|8|9|2|3",
                     // the copied opening of B9: its movement of kind 99 on its opening row
                     "503|3|0|0|0|99|10|0|10|0|8|0|2|3"}));

    // Opening stock: the batch the open year holds in that godown has the
    // source's 5 added to its row, with the source's mark; the repeated one
    // is left out; the serial number goes on from the whole table's highest.
    EXPECT_EQ(rows("Select Qty, BasQty, Rmk from OpStk where OpStkId = 1"), Lines({"105|105|M7-70"}));
    // Just one new row, since B1 was added to row 1. Its number, 91, follows the 90 of the other
    // company, and its godown, cost centre and unit are the open company's ids.
    EXPECT_EQ(rows("Select OpStkId, DocId, SrNo, PrdId, PrdExt1, PrdExt2, GdnId, CostId, UnitId, Qty, Qty1, BasQty, "
                   "Rate1, TaxType, TaxRate, RefId, UserId from OpStk where OpStkId > 2"),
              Lines({"3|99|91|1|B9|01/Jan/2029|2|3|5|10|1|10|8|1|12|1|3"}));

    // CROCIN: 100 opening + 5 added to it + 10 copied, 7 received and 3 in excess, 12
    // delivered and 2 short. DOLO: the challan that moves no stock does not count.
    EXPECT_DOUBLE_EQ(stock(1), 111.0);
    // DOLO had no opening, so the 2 delivered on challan 901 leave it below zero.
    EXPECT_DOUBLE_EQ(stock(2), -2.0);

    // A second run finds everything present and writes nothing.
    const QStringList before = dumpDatabase(yr());
    // A fresh Run has no memory of the first, so what is skipped is recognised from the open
    // year's rows alone. Comparing the whole dump also catches stray batches, links or changed
    // quantities that the counts of 0 would not show.
    CompanyMerge::Run again = run(Kind::Merge);
    EXPECT_EQ(copyChallans(again, family({DC, GRN})), 0);
    EXPECT_EQ(copyQuotations(again, family({})), 0);
    EXPECT_EQ(copyStockAdjustments(again, family({EXCESS, SHORT})), 0);
    EXPECT_EQ(copyOpeningStock(again, family({})), 0);
    EXPECT_EQ(dumpDatabase(yr()), before);
}

// A batch the open year holds in one godown still brings its opening in
// another: the rows are told apart by godown too (the one in the held
// godown is added to the held row).
TEST_P(MergeStockDocsTest, ABatchOpensInASecondGodownBesideTheOpenYearsRow)
{
    insertRow(mst(), "GdnMst", {"GdnId", "NewId", "GdnName"}, {3, st().gintNewId, "Back Store"});
    // Named as the open company's godown 3 but with id 7, so the copy must go through the name.
    insertRow(*srcMst, "GdnMst", {"GdnId", "NewId", "GdnName"}, {7, SrcId, "BACK STORE"});
    insertRow(*srcYear, "OpStk",
              {"OpStkId", "NewId", "OldId", "DocId", "RefId", "SrNo", "PrdId", "PrdExt1", "PrdExt2", "Qty", "BasQty",
               "GdnId", "CostId", "UnitId"},
              {7, SrcId, SrcYear, 99, "1", 7, 20, "B1", "31/Dec/2027", 25.0, 25.0, 7, 9, 6});
    CompanyMerge::Run r = run(Kind::Merge);
    // B1 added in the main godown, B9 new there, and B1 new in the second godown make three. The
    // first changes row 1, so it is missing from the rows read next.
    EXPECT_EQ(copyOpeningStock(r, family({})), 3);
    EXPECT_EQ(rows("Select PrdId, PrdExt1, GdnId, Qty from OpStk where OpStkId > 2 order by OpStkId"),
              Lines({"1|B9|2|10", "1|B1|3|25"}));
}

// An excess and a shortage bring their batches' movements: the batch the
// open year holds is found, a new one is added.
TEST_P(MergeStockDocsTest, AdjustmentsBringTheirBatchMovements)
{
    Connection& y = *srcYear;
    // Both batches belong to product 20, CROCIN. B1 is known to the open year as 500, while B5 is
    // new to it.
    insertRow(y, "PrdEnt", {"PrdEntId", "NewId", "PrdId", "RgEntNo", "RgPgNo"}, {70, SrcId, 20, "B1", "31/Dec/2027"});
    insertRow(y, "PrdEnt", {"PrdEntId", "NewId", "PrdId", "RgEntNo", "RgPgNo"}, {71, SrcId, 20, "B5", "31/Jan/2028"});
    const QStringList mv = {"PrdEntDetId", "PrdEntId", "NewId",  "OldId",  "GdnId",  "SPId",    "SF1Id",
                            "SF2Id",       "DocId",    "PrdQty", "BasQty", "UnitId", "PrdRate", "BasRate"};
    insertRow(y, "PrdEntDet", mv, {1, 71, SrcId, SrcYear, 8, 0, 1, 1, EXCESS, 3.0, 3.0, 6, 10.0, 10.0});
    insertRow(y, "PrdEntDet", mv, {2, 70, SrcId, SrcYear, 8, 0, 4, 3, SHORT, 2.0, 2.0, 6, 10.0, 10.0});
    CompanyMerge::Run r = run(Kind::Merge);
    EXPECT_EQ(copyStockAdjustments(r, family({EXCESS, SHORT})), 2);
    // Joining the movement to its line and the line to its header proves that the new ids fit
    // together; the CASE gives 1 when the movement names the same header as its line.
    EXPECT_EQ(rows("Select e.RgEntNo, d.DocId, d.GdnId, d.SPId, d.BasQty, d.UnitId, CASE WHEN s.SF1Id = d.SF1Id THEN 1 "
                   "ELSE 0 END, f.DocId from PrdEntDet d join PrdEnt e on e.PrdEntId = d.PrdEntId join SF2 s on "
                   "s.SF2Id = d.SF2Id join SF1 f on f.SF1Id = s.SF1Id order by d.PrdEntDetId"),
              Lines({"B5|101|2|0|3|5|1|101", "B1|100|2|0|2|5|1|100"}));
    // The source's own B1, id 70, must not have been added beside the one already there.
    EXPECT_EQ(rows("Select PrdEntId from PrdEnt where RgEntNo = 'B1'"), Lines({"500"}));
}

// A godown transfer comes with the shortages: its issue and receipt, each
// with its journal and its batch's movement in its own godown.
TEST_P(MergeStockDocsTest, GodownTransfersComeWithTheShortages)
{
    insertRow(mst(), "GdnMst", {"GdnId", "NewId", "GdnName"}, {3, st().gintNewId, "Back Store"});
    insertRow(*srcMst, "GdnMst", {"GdnId", "NewId", "GdnName"}, {7, SrcId, "BACK STORE"});
    Connection& y = *srcYear;
    // The two halves of one transfer: kind 191 issues from godown 8 and kind 192 receives into
    // godown 7, both under the same number and date.
    for (auto [spId, docId, gdn] : {std::tuple{30, 191, 8}, {31, 192, 7}}) {
        insertRow(y, "SP",
                  {"SPId", "NewId", "OldId", "DocId", "DocPref", "DocNo", "DocDate", "GdnId", "CostId", "UpStk"},
                  {spId, SrcId, SrcYear, docId, "GT", 1, QDate(2026, 9, 5), gdn, 9, "1"});
        // The line's godown is its header's, so a copier that used one godown for both halves
        // would show below.
        insertRow(y, "SPDet",
                  {"SPDetId", "SPId", "SrNo", "PrdId", "UnitId", "Qty", "Rate", "BasQty", "BasRate", "RgEntNo",
                   "RgPgNo", "PGdnId"},
                  {spId * 10, spId, 1, 20, 6, 4.0, 10.0, 4.0, 10.0, "B1", "31/Dec/2027", gdn});
    }
    CompanyMerge::Run r = run(Kind::Merge);
    copyStockAdjustments(r, family({SHORT}));
    // Issue and receipt are counted one by one, hence 2 for a single transfer. The family names
    // just the shortages, so the transfers come along unasked.
    EXPECT_EQ(r.lines.filter("Godown Transfer"), QStringList{"Godown Transfer Merged : 2"});
    // Both halves find batch 500, and the header, line, journal and movement agree on the godown:
    // 2 for the issue and 3 for the receipt.
    EXPECT_EQ(
        rows("Select s.DocId, s.GdnId, d.PGdnId, f.GdnId, m.PrdEntId, m.GdnId, m.BasQty from SP s join SPDet d on "
             "d.SPId = s.SPId join PrdEntDet m on m.SPDetId = d.SPDetId join SF1 f on f.SF1Id = m.SF1Id where "
             "s.DocId in (191, 192) order by s.DocId"),
        Lines({"191|2|2|2|500|2|4", "192|3|3|3|500|3|4"}));
    EXPECT_EQ(BooksCheck::LinkFaults(yr()), QStringList{});
}

TEST_P(MergeStockDocsTest, ImportTakesGodownOneAndNoBatches)
{
    CompanyMerge::Run r = run(Kind::Import);
    // Has no godown, and its base quantity of 1 differs from its quantity of 6, to show which of
    // the two an import takes.
    insertRow(*srcYear, "OpStk", {"OpStkId", "NewId", "OldId", "DocId", "RefId", "PrdId", "PrdExt1", "Qty", "BasQty"},
              {7, SrcId, SrcYear, 85, "1", 21, "Z", 6.0, 1.0});
    // With both kinds in one call the headers follow the source's ids, 2, 4 and 5, which gives the
    // 95, 94, 95 below.
    EXPECT_EQ(copyChallans(r, family({DC, GRN})), 3);
    EXPECT_EQ(copyQuotations(r, family({})), 1);
    EXPECT_EQ(copyStockAdjustments(r, family({EXCESS})), 1);
    EXPECT_EQ(copyOpeningStock(r, family({})), 1);

    EXPECT_EQ(rows("Select DocId, SManId, GdnId, CostId, CNTId from SP where SPId > 900 order by SPId"),
              Lines({"95|0|1|0|0", "94|0|1|0|0", "95|0|1|0|0", "77|0|1|1|31"}));
    EXPECT_EQ(rows("Select distinct PGdnId from SPDet"), Lines({"1"}));
    // In the source the first line has 5 against a base of 6, so this fails if the base figures
    // are carried over as they stand.
    EXPECT_EQ(rows("Select count(*) from SPDet where BasQty <> Qty or BasRate <> Rate"), Lines({"0"}));
    // Three journals: challan 2, note 4 and the excess. Challan 5 moves no stock in an import
    // either.
    EXPECT_EQ(rows("Select SF1Id, SManId, GdnId, CostId from SF1 where SF1Id > 900 order by SF1Id"),
              Lines({"901|0|1|1", "902|0|1|1", "903|0|1|1"}));
    // The one batch is the open year's own B1; the copied lines name batches but add none.
    EXPECT_EQ(rows("Select count(*) from PrdEnt"), Lines({"1"}));
    EXPECT_EQ(rows("Select count(*) from PrdEntDet"), Lines({"0"}));
    // An import writes its stock links under 2, where a merge writes 20.
    EXPECT_EQ(rows("Select distinct MdlId from MdlsDefM"), Lines({"2"}));
    // The older opening rows: kind 85, godown and cost centre 1, quantity as the base.
    EXPECT_EQ(rows("Select DocId, PrdId, GdnId, CostId, Qty, BasQty from OpStk where OpStkId > 2"),
              Lines({"85|2|1|1|6|6"}));
}

// The open year runs from 2026-04-01 to 2027-03-31. A source year that begins on either of these
// days is taken, one that begins a day outside is not.
TEST_P(MergeStockDocsTest, OpeningStockOnlyFromAYearBeginningInsideTheOpenYear)
{
    const struct {
        QDate srcFrDate;
        int copied;
    } cases[] = {{QDate(2026, 3, 31), 0}, {QDate(2026, 4, 1), 2}, {QDate(2027, 3, 31), 2}, {QDate(2027, 4, 1), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.srcFrDate.toString(Qt::ISODate).toStdString());
        // Undoes what the case before wrote: the copied rows go, and row 1 gets back its 100 and
        // loses the source's mark, so each case meets the same opening.
        yr().execute("Delete from OpStk where OpStkId > 2");
        yr().execute("Update OpStk set Qty = 100, BasQty = 100, Rmk = NULL where OpStkId = 1");
        CompanyMerge::Run r = run(Kind::Merge);
        r.srcFrDate = c.srcFrDate;
        EXPECT_EQ(copyOpeningStock(r, family({})), c.copied);
        // The closing line is written even when the year is refused, with 0 as its count.
        EXPECT_EQ(r.lines.last(), "Opening Stock Merged : " + QString::number(c.copied));
    }
}

TEST_P(MergeStockDocsTest, AFailedFamilyLeavesTheYearAsItWas)
{
    // The stock link of the first challan clashes, after its other rows went in.
    yr().execRaw("Create unique index MdlsDefMOnce on MdlsDefM (MdlFrTrnId)");
    // Takes the link of id 901, which is the id the first copied challan will get after the
    // existing 900.
    insertRow(yr(), "MdlsDefM", {"MdlDefMId", "MdlFrTrnId"}, {1, 901});
    // Taken after the clashing row went in, so the comparison covers just what the copier did.
    const QStringList before = dumpDatabase(yr());
    CompanyMerge::Run r = run(Kind::Merge);
    EXPECT_THROW(copyChallans(r, family({DC})), DbError);
    // The error reaches the caller, but the transaction must be closed by then; one left open
    // would swallow the work that follows on this connection.
    EXPECT_EQ(yr().transactionDepth(), 0);
    // The header, lines, batches and journal written before the clash have to be gone as well, not
    // just the link that failed.
    EXPECT_EQ(dumpDatabase(yr()), before);
}

INSTANTIATE_BOTH_BACKENDS(MergeStockDocsTest);

}  // namespace MergeStockDocsTests
