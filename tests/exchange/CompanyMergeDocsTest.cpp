// The document step of the merge and the import: bills of the open year
// copied with their lines, stock, batches, voucher, open item and links, the
// opening balances with their items, masters carried by name, a second run
// adding nothing, and the masters and documents committed together or not
// at all.
#include "MergeSourceCompany.h"
#include "exchange/AccessSource.h"
#include "exchange/CompanyMerge.h"
#include "exchange/ui/frmMergePhrm.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include "core/ActBal.h"
#include "core/Databases.h"
#include "stock/LibStk01.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>

namespace merge_docs_test {

using MergeSourceCompany::SrcId;
using MergeSourceCompany::SrcYear;
using MergeSourceCompany::YearFile;

// Families by their place in the window's order.
enum Family { Sale = 2, Purchase = 3, SaleReturn = 4, PurchaseReturn = 5, OpeningBalance = 6, CashDeposit = 11 };

// Builds a choice with only the given families on. The list first gets FamilyCount false entries,
// because assigning by index needs the entry to exist; ticked values must therefore lie between 0
// and FamilyCount - 1.
CompanyMerge::Choice choiceOf(std::initializer_list<int> ticked, bool masters = true)
{
    CompanyMerge::Choice c;
    c.masters = masters;
    for (int i = 0; i < CompanyMerge::FamilyCount; ++i)
        c.families << false;
    for (int i : ticked)
        c.families[i] = true;
    return c;
}

// What the families' part of the log reads.
QStringList familyLines(const QStringList& lines)
{
    // The masters' part ends with this line and a blank one, so the families begin two entries
    // after the match. A run without masters has no such line and comes back whole.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QStringLiteral("Cost Entry Merged : ")))
            return lines.mid(i + 2);
    return lines;
}

// Rows as one text, so that a failure shows them.
std::string rows(Connection& cn, const QString& sql) { return queryRows(cn, sql).join('\n').toStdString(); }
std::string joined(const QStringList& l) { return l.join('\n').toStdString(); }

// Holds an open company and a source company that share some names under different master ids, so
// a copied row is right only if its account, product and group ids were translated by name. Tests
// open the source through source(), run copyRun into mst() and yr(), then compare the tables as
// text with rows(). The seeded bills and lines are picked for the rules they exercise, so changing
// one shifts several expected lists.
class CompanyMergeDocsTest : public CompanyTest {
protected:
    ConnectionPtr srcMst, srcYear;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The source year gets the open year's own dates, which the opening balances depend on: a
        // year starting even one day earlier brings none, as a test below shows.
        srcMst = MergeSourceCompany::Add(st(), st().gdtFrDate, st().gdtToDate);
        srcYear = Databases::openUpdated(st(), YearFile, MergeSourceCompany::Context(), true);

        // The open company: a batch product with a batch, a debtor with an
        // opening balance, a purchase the source also holds.
        TestProduct(st()).id(1).name("Paracetamol 500").grpId(0).unit1(0).noCtrl("1").insert();
        // Batch 5 is what the source line with " b1 " and "31/dec/2027" must find; a match that
        // minded blanks or case would make a second batch instead.
        insertRow(yr(), "PrdEnt", {"PrdEntId", "NewId", "PrdId", "RgEntNo", "RgPgNo"},
                  {5, st().gintNewId, 1, "B1", "31/Dec/2027"});
        insertRow(mst(), "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {12, st().gintNewId, "Old Debtor", 4});
        // This balance has no cost centre, while the source's 10.00 for the same account lies in
        // Branch, so the two must end as separate rows.
        insertRow(yr(), "OpBal", {"OpBalId", "NewId", "OldId", "ActId", "OpAmt", "CostId"},
                  {1, st().gintNewId, st().gintOldId, 12, 75.0, 0});
        // The source's purchase "p" 8 must be taken as this bill. Their parties differ (Old Debtor
        // here, Rama Agencies there), so the match cannot rest on the party.
        TestBill(st()).id(1).docId(92).pref("P ").no(8).date(QDate(2026, 5, 2)).act1Id(12).insert();

        Connection& m = *srcMst;
        // The group type steers the open items: a bill on a PRTY account gets one, the bill on the
        // CASH account does not.
        insertRow(m, "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType", "ActGrpCode"},
                  {40, SrcId, "Debtors", "PRTY", "DB"});
        insertRow(m, "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType", "ActGrpCode"},
                  {41, SrcId, "Cash Counters", "CASH", "CC"});
        insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {40, SrcId, "Rama Agencies", 40});
        insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {41, SrcId, "Counter Cash", 41});
        // Account 42 serves twice: as the salesman of sale 2 and as an account with an opening
        // balance.
        insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {42, SrcId, "Ravi", 40});
        // In capitals and with a trailing blank this is still Old Debtor, so its balance must land
        // on account 12 of the open company.
        insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {43, SrcId, "OLD DEBTOR ", 40});
        insertRow(m, "GdnMst", {"GdnId", "NewId", "GdnName", "LocId"}, {5, SrcId, "Back Store", 1});
        insertRow(m, "CostMst", {"CostId", "NewId", "CostName", "LocId"}, {6, SrcId, "Branch", 1});
        insertRow(m, "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {8, "Strip", "Stp"});
        // Control "1" makes this the batch product, and its name matches the open company's
        // product 1 apart from case; Cotton Roll below has "0" and is to get no batch rows.
        insertRow(m, "PrdMst", {"PrdId", "NewId", "PrdName", "PrdGrpId", "PrdUnit1Id", "PrdNoCtrl"},
                  {20, SrcId, "PARACETAMOL 500", 0, 8, "1"});
        insertRow(m, "PrdMst", {"PrdId", "NewId", "PrdName", "PrdGrpId", "PrdUnit1Id", "PrdNoCtrl"},
                  {21, SrcId, "Cotton Roll", 0, 8, "0"});

        Connection& y = *srcYear;
        const auto bill = [&](int spId, int docId, const char* pref, int no, const QDate& d, int party) {
            return TestBill(y).id(spId).newId(SrcId).oldId(SrcYear).docId(docId).pref(pref).no(no).date(d).act1Id(
                party);
        };
        // Sales: one the day before the open year, one in it, one on its last day.
        bill(1, 93, "WS", 1, QDate(2026, 3, 31), 40).upStk("1").insert();
        // The lines give 120 - 5 (Disc1Val) and 2 x 50, so 215; the footer makes it 215 - 10 + 5 +
        // 2 - 1 + 0.4 = 211.40, the figure expected in the voucher and the open item. Disc2Val's
        // 1.00 takes no part in it and goes to the batch row instead. With 15 due days the item
        // falls due on 25 April.
        bill(2, 93, "WS", 2, QDate(2026, 4, 10), 40)
            .upStk("1")
            .dueDays("15")
            .gdnId(5)
            .set("SManId", 42)
            .set("CostId", 6)
            .set("DiscVal", 10.0)
            .set("STaxVal", 5.0)
            .set("AddOthVal", 2.0)
            .set("LessOthVal", 1.0)
            .set("RoundUp", 0.4)
            .set("LinkId", 77)
            .set("DocRmk", "first")
            .insert();
        // UpStk 2 keeps this sale out of the stock journal: its stock link and batch row carry 0
        // where a journal id would be. Its party is a cash account, so no open item is made
        // either.
        bill(3, 93, "WS", 3, QDate(2026 + 1, 3, 31), 41).upStk("2").insert();
        // A purchase, and one the open year holds already (prefix in another case and blanks).
        bill(4, 92, "", 7, QDate(2026, 5, 1), 40).upStk("1").dueDays("30").insert();
        bill(5, 92, "p", 8, QDate(2026, 5, 2), 40).upStk("1").insert();
        // A sales return without lines; purchase returns to an unknown party
        // and with a value below zero.
        bill(6, 96, "", 1, QDate(2026, 6, 1), 40).upStk("1").set("AddOthVal", 30.0).insert();
        // Account 99 is not in the source's masters; the bill is still copied, with party and
        // group 0.
        bill(7, 97, "", 1, QDate(2026, 7, 1), 99).upStk("1").insert();
        // Without lines the amount is 0 - 50 = -50.00: the voucher takes it as it is, the open
        // item is refused and the log says so.
        bill(8, 97, "", 2, QDate(2026, 7, 2), 40).upStk("1").set("LessOthVal", 50.0).insert();
        // A document of an older kind the merge leaves alone.
        bill(9, 7, "", 1, QDate(2026, 7, 3), 40).upStk("1").insert();

        const QStringList cols = {"SPDetId",   "SPId",     "SrNo",    "PrdId",  "UnitId",  "PGdnId",
                                  "Qty",       "Qty1",     "Rate",    "BasQty", "BasRate", "Disc1Val",
                                  "Disc2Rate", "Disc2Val", "RgEntNo", "RgPgNo", "MRPRate"};
        insertRow(y, "SPDet", cols, {1, 1, 1, 20, 8, 5, 1.0, 0.0, 9.0, 1.0, 9.0, 0.0, 0.0, 0.0, "B1", "x", 20.0});
        // Stored first but numbered 7, while the next row of the same bill is numbered 3. The copy
        // goes by SrNo, so the paracetamol line becomes 1 and this one 2.
        insertRow(y, "SPDet", cols,
                  {2, 2, 7, 21, 8, 5, 2.0, 0.0, 50.0, 2.0, 50.0, 0.0, 0.0, 0.0, QVariant(), QVariant(), 60.0});
        insertRow(y, "SPDet", cols,
                  {3, 2, 3, 20, 8, 5, 10.0, 2.0, 12.0, 12.0, 10.0, 5.0, 9.5, 1.0, " b1 ", "31/dec/2027", 25.0});
        // B2 here and b2 in the purchase below name one new batch. Sales are copied before
        // purchases, so it is made with this spelling, as batch 6, and the purchase reuses it.
        insertRow(y, "SPDet", cols, {4, 3, 1, 20, 8, 5, 1.0, 0.0, 20.0, 1.0, 20.0, 0.0, 0.0, 0.0, "B2", "", 25.0});
        insertRow(y, "SPDet", cols, {5, 4, 1, 20, 8, 5, 100.0, 0.0, 8.0, 100.0, 8.0, 0.0, 0.0, 0.0, "b2", "", 25.0});
        insertRow(y, "SPDet", cols, {6, 7, 1, 21, 8, 5, 1.0, 0.0, 10.0, 1.0, 10.0, 0.0, 0.0, 0.0, "", "", 12.0});

        const QStringList op = {"OpBalId", "NewId", "OldId", "ActId", "OpAmt", "CostId", "DocNo", "OpRmk"};
        insertRow(y, "OpBal", op, {1, SrcId, SrcYear, 40, 1000.0, 6, 0, "b/f"});
        // A second row of the same account in cost centre 0 stays a row of its own; its negative
        // amount gives an open item of the opposite side, 200.00 with effect 2.
        insertRow(y, "OpBal", op, {2, SrcId, SrcYear, 40, -200.0, 0, 0, QVariant()});
        insertRow(y, "OpBal", op, {3, SrcId, SrcYear, 41, 300.0, 6, 0, QVariant()});
        insertRow(y, "OpBal", op, {4, SrcId, SrcYear, 42, -500.0, 6, 0, QVariant()});
        insertRow(y, "OpBal", op, {5, SrcId, SrcYear, 43, 10.0, 6, 0, QVariant()});
        insertRow(y, "OpBal", op, {6, SrcId, SrcYear, 99, 10.0, 6, 0, QVariant()});
    }

    void TearDown() override
    {
        srcMst.reset();
        srcYear.reset();
        CompanyTest::TearDown();
    }

    // Finds the source from a folder and its ids, and not through the connections above. A failed
    // placeOf is reported but does not stop the test, because ASSERT cannot be used in a function
    // that returns a value.
    CompanyMerge::Source source()
    {
        CompanyMerge::Place place;
        EXPECT_TRUE(CompanyMerge::placeOf(st(), st().dataFolder, place));
        return CompanyMerge::open(place, SrcId, SrcYear);
    }

    // New ids depend on what was inserted before, so expected rows look them up by name. A name
    // that is absent gives an empty string.
    QString id(const char* sql) { return mst().value(QString::fromLatin1(sql)).toString(); }
};

// Runs the merge three times on one seed: once broken off by a callback, once in full, once again.
// The first must leave both databases unchanged, the second is compared table by table, the third
// must change nothing.
TEST_P(CompanyMergeDocsTest, CopiesTheBillsAndBalancesOfTheOpenYearWithTheirRowsOnce)
{
    const CompanyMerge::Source s = source();
    CompanyMerge::Choice all = choiceOf({Sale, Purchase, SaleReturn, PurchaseReturn, OpeningBalance});
    all.documentsAtOnce = 1;  // every bill read in a batch of its own, with its lines
    // A second opening row of Rama Agencies in the same cost centre as its first.
    insertRow(*srcYear, "OpBal", {"OpBalId", "NewId", "OldId", "ActId", "OpAmt", "CostId"},
              {8, SrcId, SrcYear, 40, 250.0, 6});

    // A failure half-way leaves both databases as they were.
    const QStringList masters = dumpDatabase(mst()), year = dumpDatabase(yr());
    CompanyMerge::Progress failing;
    // Thrown at the end of the sales return step, when sales and purchases have been through their
    // steps too, so the rollback has more than one family to undo.
    failing.stepDone = [](const QString& title) {
        if (title == "Sales Return")
            throw DbError(DbError::Kind::Other, title, "1", "disk gone");
    };
    EXPECT_THROW(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all, failing), DbError);
    EXPECT_EQ(dumpDatabase(mst()), masters);
    EXPECT_EQ(dumpDatabase(yr()), year);
    // A depth above 0 would mean the failed run left a transaction open, and the full run below
    // would then work inside it.
    EXPECT_EQ(mst().transactionDepth(), 0);
    EXPECT_EQ(yr().transactionDepth(), 0);

    QStringList titles;
    CompanyMerge::Progress p;
    p.title = [&](const QString& t) { titles << t; };
    const QStringList lines = CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all, p);
    // Counts follow the seed: sale 1 lies outside the year, purchase 8 is already here, and six of
    // the seven opening rows have a known account. Rows 1 and 8 are counted separately although
    // they end as one row of 1250.00.
    EXPECT_EQ(familyLines(lines),
              QStringList({"Sales Invoice Merged : 2", "Purchase Voucher Merged : 1", "Sales Return Merged : 1",
                           "Purchase Return 2: its amount -50.00 is below zero; no open item was made for it.",
                           "Purchase Return Merged : 2", "Opening Balance Merged : 6", "", "Accounts"}));
    EXPECT_EQ(titles.mid(titles.indexOf("Sales Bill")),
              QStringList({"Sales Bill", "Purchase Voucher", "Sales Return", "Purchase Return", "Opening Balance"}));

    const QString rama = id("SELECT ActId FROM ActMst WHERE ActName = 'Rama Agencies'");
    const QString cash = id("SELECT ActId FROM ActMst WHERE ActName = 'Counter Cash'");
    const QString ravi = id("SELECT ActId FROM ActMst WHERE ActName = 'Ravi'");
    const QString debtors = id("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpName = 'Debtors'");
    const QString cashGrp = id("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpName = 'Cash Counters'");
    const QString gdn = id("SELECT GdnId FROM GdnMst WHERE GdnName = 'Back Store'");
    const QString cost = id("SELECT CostId FROM CostMst WHERE CostName = 'Branch'");
    const QString strip = id("SELECT UnitId FROM UnitMst WHERE UnitName = 'Strip'");
    const QString cotton = id("SELECT PrdId FROM PrdMst WHERE PrdName = 'Cotton Roll'");
    ASSERT_FALSE(rama.isEmpty());
    ASSERT_FALSE(cost.isEmpty());
    ASSERT_FALSE(cotton.isEmpty());
    const QString co = QString::number(st().gintNewId), yrId = QString::number(st().gintOldId);

    // Headers: numbers and prefixes kept, masters by name, the open year's own columns.
    EXPECT_EQ(
        rows(yr(), "SELECT SPId, DocId, DocPref, DocNo, DocDate, NewId, OldId, SManId, GdnId, CostId, "
                   "Act1Id, Grp1Id, Act2Id, CNTId, UpStk, SttsId, UserId, DueDays, coalesce(DiscVal, 0.0), "
                   "coalesce(RoundUp, 0.0), coalesce(LinkId, 0), DocRmk, SPExt FROM SP WHERE SPId > 1 ORDER BY SPId"),
        joined(
            {"2|93|WS|2|2026-04-10|" + co + "|" + yrId + "|" + ravi + "|" + gdn + "|" + cost + "|" + rama + "|" +
                 debtors + "|0|0|1|1|3|15|10.00|0.40|77|first|",
             "3|93|WS|3|2027-03-31|" + co + "|" + yrId + "|0|0|0|" + cash + "|" + cashGrp + "|0|0|2|1|3||0.00|0.00|0||",
             "4|92||7|2026-05-01|" + co + "|" + yrId + "|0|0|0|" + rama + "|" + debtors + "|0|0|1|1|3|30|0.00|0.00|0||",
             "5|96||1|2026-06-01|" + co + "|" + yrId + "|0|0|0|" + rama + "|" + debtors + "|0|0|1|1|3||0.00|0.00|0||",
             "6|97||1|2026-07-01|" + co + "|" + yrId + "|0|0|0|0|0|0|0|1|1|3||0.00|0.00|0||",
             "7|97||2|2026-07-02|" + co + "|" + yrId + "|0|0|0|" + rama + "|" + debtors +
                 "|0|0|1|1|3||0.00|0.00|0||"}));

    // Lines renumbered from 1, in their order; batch rows only for the batch product.
    EXPECT_EQ(rows(yr(), "SELECT SPId, SrNo, PrdId, UnitId, PGdnId, Qty, Qty1, Rate, BasQty, BasRate, "
                         "Disc2Val, RgEntNo, RgPgNo FROM SPDet ORDER BY SPDetId"),
              joined({"2|1|1|" + strip + "|" + gdn + "|10.00|2.00|12.00|12.00|10.00|1.00| b1 |31/dec/2027",
                      "2|2|" + cotton + "|" + strip + "|" + gdn + "|2.00|0.00|50.00|2.00|50.00|0.00||",
                      "3|1|1|" + strip + "|" + gdn + "|1.00|0.00|20.00|1.00|20.00|0.00|B2|",
                      "4|1|1|" + strip + "|" + gdn + "|100.00|0.00|8.00|100.00|8.00|0.00|b2|",
                      "6|1|" + cotton + "|" + strip + "|" + gdn + "|1.00|0.00|10.00|1.00|10.00|0.00||"}));
    // Stock only for documents that move it, billed and free quantity, as the saves write it.
    EXPECT_EQ(rows(yr(),
                   "SELECT f.DocId, f.DocNo, f.DocPrefix, f.PartyId, coalesce(f.GdnId, 0), coalesce(f.SManId, 0), "
                   "f.UserId, coalesce(s.SrNo, 0), coalesce(s.PrdId, 0), coalesce(s.Qty, 0.0) FROM SF1 f LEFT JOIN SF2 "
                   "s ON s.SF1Id = f.SF1Id ORDER BY f.SF1Id, "
                   "s.SF2Id"),
              joined({"93|2|WS|" + rama + "|" + gdn + "|" + ravi + "|3|1|1|12.00",
                      "93|2|WS|" + rama + "|" + gdn + "|" + ravi + "|3|2|" + cotton + "|2.00",
                      "92|7||" + rama + "|0|0|3|1|1|100.00", "96|1||" + rama + "|0|0|3|0|0|0.00",
                      "97|1||0|0|0|3|1|" + cotton + "|1.00", "97|2||" + rama + "|0|0|3|0|0|0.00"}));
    // The open year's batch found by number and expiry in any case; a new
    // one made once and shared.
    EXPECT_EQ(rows(yr(), "SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt ORDER BY PrdEntId"),
              joined({"5|1|B1|31/Dec/2027", "6|1|B2|"}));
    // Sale 2 on batch 5 shows the mapping: PrdQty 12 is billed and free together, Qty1 the 2 free,
    // Rate1 and Rate2 the line's Disc2Rate 9.50 and Disc2Val 1.00. Cotton Roll has no rows. The
    // last two columns tie each row to its stock line without naming ids.
    EXPECT_EQ(rows(yr(), "SELECT d.PrdEntId, d.SPId, d.DocId, d.DocNo, d.GdnId, d.CostId, d.PrdQty, d.PrdRate, "
                         "d.Qty1, d.Rate1, d.Rate2, d.MRPRate, coalesce(s.SrNo, 0), CASE WHEN d.SF1Id = "
                         "coalesce(s.SF1Id, 0) THEN 1 ELSE 0 END FROM "
                         "PrdEntDet d LEFT JOIN SF2 s ON s.SF2Id = d.SF2Id ORDER BY d.PrdEntDetId"),
              joined({"5|2|93|2|" + gdn + "|" + cost + "|12.00|12.00|2.00|9.50|1.00|25.00|1|1",
                      "6|3|93|3|0|0|1.00|20.00|0.00|0.00|0.00|25.00|0|1",
                      "6|4|92|7|0|0|100.00|8.00|0.00|0.00|0.00|25.00|1|1"}));
    // The CASE above reads 1 for both a real match and a plain 0, so the zeros of the bill without
    // stock are checked by themselves.
    EXPECT_EQ(rows(yr(), "SELECT SF1Id, SF2Id FROM PrdEntDet WHERE SPId = 3"), joined({"0|0"}));

    // One voucher line each: a bill without a voucher of its own in the
    // source takes its amount from its lines, taxes, footer and round-off.
    EXPECT_EQ(rows(yr(), "SELECT f.DocId, f.DocNo, f.ActId, f.GrpId, f.ActEffect, f.DocAmt, f.CostId, f.DocTime, "
                         "l.ActId, l.GrpId, l.ActEffect, l.Amt, l.ACostId FROM File1 f JOIN File2 l ON l.File1Id "
                         "= f.File1Id ORDER BY f.File1Id"),
              joined({"93|2|" + rama + "|" + debtors + "|1|211.40|" + cost + "|00:00|2|6|2|211.40|" + cost,
                      "93|3|" + cash + "|" + cashGrp + "|1|20.00|0|00:00|2|6|2|20.00|0",
                      "92|7|" + rama + "|" + debtors + "|2|800.00|0|00:00|3|7|1|800.00|0",
                      "96|1|" + rama + "|" + debtors + "|2|30.00|0|00:00|2|6|1|30.00|0",
                      "97|1|0|0|1|10.00|0|00:00|3|7|2|10.00|0",
                      "97|2|" + rama + "|" + debtors + "|1|-50.00|0|00:00|3|7|2|-50.00|0"}));
    // Links: the voucher (engine 1) and the stock journal (engine 2, 0 when none).
    EXPECT_EQ(rows(yr(),
                   "SELECT m.MdlFrTrnId, m.EngnId, m.MdlId, CASE WHEN m.EngnFrTrnId = coalesce(f.File1Id, s.SF1Id, 0) "
                   "THEN 1 ELSE 0 END "
                   "FROM MdlsDefM m LEFT JOIN File1 f ON m.EngnId = 1 AND f.File1Id = m.EngnFrTrnId LEFT "
                   "JOIN SF1 s ON m.EngnId = 2 AND s.SF1Id = m.EngnFrTrnId WHERE m.MdlFrTrnId = 3 OR "
                   "m.MdlFrTrnId = 4 ORDER BY m.MdlDefMId"),
              joined({"3|1|20|1", "3|2|20|1", "4|1|20|1", "4|2|20|1"}));
    // For the same reason the link of the stockless sale is read directly: the row is still
    // written, with 0 as its target.
    EXPECT_EQ(rows(yr(), "SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlFrTrnId = 3 AND EngnId = 2"), joined({"0"}));
    // Each copied bill names its own new voucher.
    EXPECT_EQ(rows(yr(),
                   "SELECT count(*) FROM SP s JOIN File1 f ON f.File1Id = s.File1Id AND f.DocDate = s.DocDate AND "
                   "f.DocNo = s.DocNo WHERE s.SPId > 1"),
              joined({"6"}));

    // Open items: a party's bill at its net, due after its days; none for a
    // cash party or a value below zero; opening items for party balances.
    EXPECT_EQ(
        rows(yr(), "SELECT a.ActId, a.GrpId, a.DocId, a.DocPref, a.DocNo, a.DocDate, a.DueDate, a.DocAmt, "
                   "a.ActEffect, CASE WHEN a.File1Id = coalesce(f.File1Id, 0) THEN 1 ELSE 0 END FROM AgA1 a LEFT "
                   "JOIN File1 f ON "
                   "f.File1Id = a.File1Id AND a.DocId > 0 ORDER BY a.AgA1Id"),
        joined(
            {"" + rama + "|" + debtors + "|93|WS|2|2026-04-10|2026-04-25|211.40|1|1",
             rama + "|" + debtors + "|92||7|2026-05-01|2026-05-31|800.00|2|1",
             rama + "|" + debtors + "|96||1|2026-06-01|2026-06-01|30.00|2|1",
             "0|0|97||1|2026-07-01|2026-07-01|10.00|1|1",
             rama + "|" + debtors + "|-1||0|2026-04-01|" + QDate::currentDate().toString(Qt::ISODate) + "|1000.00|1|1",
             rama + "|" + debtors + "|-1||0|2026-04-01|" + QDate::currentDate().toString(Qt::ISODate) + "|200.00|2|1",
             ravi + "|" + debtors + "|-1||0|2026-04-01|" + QDate::currentDate().toString(Qt::ISODate) + "|500.00|2|1",
             "12|4|-1||0|2026-04-01|" + QDate::currentDate().toString(Qt::ISODate) + "|10.00|1|1",
             rama + "|" + debtors + "|-1||0|2026-04-01|" + QDate::currentDate().toString(Qt::ISODate) +
                 "|250.00|1|1"}));
    // Balances: every row of an account, signed, those of one cost centre in
    // one row of their sum; an account that has one already in another cost
    // centre gets a row beside it; an unknown one is passed over.
    EXPECT_EQ(rows(yr(),
                   "SELECT ActId, OpAmt, CostId, OpRmk, coalesce(SttsId, ''), coalesce(UserId, -1) FROM OpBal ORDER BY "
                   "OpBalId"),
              joined({"12|75.00|0|||-1", rama + "|1250.00|" + cost + "|b/f|1|3", rama + "|-200.00|0||1|3",
                      cash + "|300.00|" + cost + "||1|3", ravi + "|-500.00|" + cost + "||1|3",
                      "12|10.00|" + cost + "||1|3"}));

    // A second run finds every document and balance and adds nothing.
    const QStringList m2 = dumpDatabase(mst()), y2 = dumpDatabase(yr());
    // A bill that is not copied again also gives no second message about its amount below zero.
    EXPECT_EQ(familyLines(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all)),
              QStringList({"Sales Invoice Merged : 0", "Purchase Voucher Merged : 0", "Sales Return Merged : 0",
                           "Purchase Return Merged : 0", "Opening Balance Merged : 0", "", "Accounts"}));
    EXPECT_EQ(dumpDatabase(mst()), m2);
    EXPECT_EQ(dumpDatabase(yr()), y2);
}

// The log depends on three things tried here in turn: which boxes are ticked, when the source year
// begins and whether the system database still names a usable year file. The later steps alter
// OldMst one after the other, so their order matters.
TEST_P(CompanyMergeDocsTest, FamiliesAndLogLinesFollowTheTickBoxes)
{
    const CompanyMerge::Source s = source();
    // Nothing ticked: the empty line and "Accounts" only.
    EXPECT_EQ(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, choiceOf({}, false)),
              QStringList({"", "Accounts"}));
    // A voucher family is called with its fixed kinds and logs its count.
    const QStringList cashOnly =
        CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, choiceOf({CashDeposit}, false));
    // Bill families log before "Accounts", voucher families after it; here the blank line and the
    // heading therefore come first and the deposit's count last.
    EXPECT_EQ(cashOnly.mid(0, 2), QStringList({"", "Accounts"}));
    EXPECT_EQ(cashOnly.last(), "Cash Deposit Merged : 0");

    // A source year that begins before the open year brings no balances.
    st().gcnSys->execute("UPDATE OldMst SET OldFrDt = ? WHERE OldId = ?", {QDate(2026, 3, 31), SrcYear});
    // 31 March is one day before the open year's start on 1 April 2026, which is enough for the
    // balances to stay behind, with a count of 0.
    EXPECT_EQ(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, choiceOf({OpeningBalance}, false)),
              QStringList({"Opening Balance Merged : 0", "", "Accounts"}));

    // A year the system database names by a path is not opened; the run
    // stops whole.
    st().gcnSys->execute("UPDATE OldMst SET DbName = ? WHERE OldId = ?", {"../T770.sdb", SrcYear});
    EXPECT_THROW(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, choiceOf({Sale})), DbError);
    EXPECT_EQ(yr().value("SELECT count(*) FROM SP").toInt(), 1);
    // No year row: no document line at all.
    st().gcnSys->execute("DELETE FROM OldMst WHERE OldId = ?", {SrcYear});
    // Even the blank line and "Accounts" are gone, unlike in the run with nothing ticked above;
    // masters are off, so the log is empty.
    EXPECT_EQ(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, choiceOf({Sale}, false)), QStringList());
}

// Goes through the window from folder to log file: choose the company in the dialog, tick masters
// and sales, run, then read the file back.
TEST_P(CompanyMergeDocsTest, TheWindowRunsMastersAndDocumentsAndLogsThem)
{
    auto* w = new frmMergePhrm(st());
    w->show();
    ModalScript dialogs;
    // Queued before CmdSelComp is clicked, because the modal dialog then holds up the click until
    // something closes it.
    dialogs.next("frmSelCmpPhrm", [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>("lvComp");
        list->setCurrentItem(list->topLevelItem(0));
        d.findChild<QPushButton*>("cmdOk")->click();
    });
    w->setFolder(st().dataFolder);
    w->CmdSelComp->click();
    w->ChMaster->setChecked(true);
    w->findChild<QCheckBox*>("ChSale")->setChecked(true);
    w->CmdOk->click();
    EXPECT_TRUE(rec.boxes.empty());
    QFile f(CompanyMerge::logPath(st(), CompanyMerge::Kind::Merge));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.endsWith("Cost Entry Merged : 1\r\n\r\nSales Invoice Merged : 2\r\n\r\nAccounts\r\n"))
        << text.toStdString();
    EXPECT_EQ(yr().value("SELECT count(*) FROM SP WHERE DocId = 93").toInt(), 2);
}

// The import: the older files as the Access reader leaves them (dates as
// the reader stores them, a time of day on the year's last day), the kinds
// of the older modules, no batches and the older edition's fixed ids.
TEST_P(CompanyMergeDocsTest, ImportReadsTheOlderYearAsTheAccessReaderCopiesIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    using AccessSource::Writer;
    // ASSERT_TRUE returns only from this lambda, so a file that could not be written is reported
    // and the test goes on. The writer callback returns true because filling has no failure of its
    // own to report.
    const auto file = [&](const QString& name, const std::function<void(Writer&)>& fill) {
        QString error;
        ASSERT_TRUE(AccessSource::writeSqlite(
            QDir(folder.path()).filePath(name),
            [&](Writer& w, QString&) {
                fill(w);
                return true;
            },
            &error))
            << error.toStdString();
    };
    // The ids 7 and 70 here and in the files below have to be those of SrcId and SrcYear, which
    // the source is opened with.
    file(CompanyMerge::SysFile, [](Writer& w) {
        w.table("NewMst", {{"NewId", AccessSource::LongInt}, {"NewName", AccessSource::Text}});
        w.row({"7", "Older Traders"});
        w.table("OldMst", {{"OldId", AccessSource::LongInt},
                           {"NewId", AccessSource::LongInt},
                           {"OldFrDt", AccessSource::DateTime},
                           {"OldToDt", AccessSource::DateTime},
                           {"DbName", AccessSource::Text}});
        // Dates are text with the month first: 1 April 2026 to 31 March 2027, the open year's own
        // span, so that the opening balance comes along.
        w.row({"70", "7", "04/01/26 00:00:00", "03/31/27 00:00:00", "T770.sdb"});
    });
    file(Databases::masterDb(SrcId), [](Writer& w) {
        w.table("ActGrpMst", {{"ActGrpId", AccessSource::LongInt},
                              {"NewId", AccessSource::LongInt},
                              {"ActGrpName", AccessSource::Text},
                              {"ActGrpType", AccessSource::Text}});
        w.row({"40", "7", "Debtors", "PRTY"});
        w.table("ActMst", {{"ActId", AccessSource::LongInt},
                           {"NewId", AccessSource::LongInt},
                           {"ActName", AccessSource::Text},
                           {"ActGrpId", AccessSource::LongInt}});
        w.row({"40", "7", "Rama Agencies", "40"});
        w.table("UnitMst", {{"UnitId", AccessSource::LongInt}, {"UnitName", AccessSource::Text}});
        w.row({"8", "Strip"});
        w.table("PrdMst", {{"PrdId", AccessSource::LongInt},
                           {"NewId", AccessSource::LongInt},
                           {"PrdName", AccessSource::Text},
                           {"PrdUnit1Id", AccessSource::LongInt},
                           {"PrdNoCtrl", AccessSource::Text}});
        // The same name as the open company's product 1, hence "Products Merged : 0" in the log
        // and product 1 on the copied lines.
        w.row({"20", "7", "Paracetamol 500", "8", "1"});
    });
    file(YearFile, [](Writer& w) {
        w.table("SP", {{"SPId", AccessSource::LongInt},
                       {"NewId", AccessSource::LongInt},
                       {"OldId", AccessSource::LongInt},
                       {"DocId", AccessSource::LongInt},
                       {"DocPref", AccessSource::Text},
                       {"DocNo", AccessSource::LongInt},
                       {"DocDate", AccessSource::DateTime},
                       {"Act1Id", AccessSource::LongInt},
                       {"SManId", AccessSource::LongInt},
                       {"GdnId", AccessSource::LongInt},
                       {"UpStk", AccessSource::Text},
                       {"DueDays", AccessSource::Text},
                       {"DiscVal", AccessSource::Money}});
        w.row({"1", "7", "70", "7", "", "1", "03/31/26 00:00:00", "40", "40", "3", "1", "", "0"});
        // 10:30 on the last day is later than that day's midnight, so a comparison with the bare
        // end date would lose the bill. Its amount is 4 x 2.50 + 1 x 1.00 - 1.50 = 9.50, and its 7
        // days run to 7 April 2027.
        w.row({"2", "7", "70", "7", "", "2", "03/31/27 10:30:00", "40", "40", "3", "1", "7", "1.5000"});
        // Kind 93 is a sale for the merge, but in the import the Sale family takes kind 7, so this
        // bill is left out.
        w.row({"3", "7", "70", "93", "", "3", "05/01/26 00:00:00", "40", "40", "3", "1", "", ""});
        w.table("SPDet", {{"SPDetId", AccessSource::LongInt},
                          {"SPId", AccessSource::LongInt},
                          {"SrNo", AccessSource::Int},
                          {"PrdId", AccessSource::LongInt},
                          {"UnitId", AccessSource::LongInt},
                          {"PGdnId", AccessSource::LongInt},
                          {"Qty", AccessSource::Double},
                          {"Rate", AccessSource::Money},
                          {"BasQty", AccessSource::Double},
                          {"RgEntNo", AccessSource::Text}});
        // Row 9 is written before row 8 and has the lower SrNo, yet row 8 comes out first: the
        // import orders lines by SPDetId. The BasQty of 40 here is not used; the copy takes the
        // line's Qty, 4.
        w.row({"9", "2", "2", "20", "8", "3", "4", "2.5000", "40", "B9"});
        w.row({"8", "2", "5", "20", "8", "3", "1", "1.0000", "", ""});
        w.table("OpBal", {{"OpBalId", AccessSource::LongInt},
                          {"NewId", AccessSource::LongInt},
                          {"OldId", AccessSource::LongInt},
                          {"ActId", AccessSource::LongInt},
                          {"OpAmt", AccessSource::Money},
                          {"CostId", AccessSource::LongInt}});
        w.row({"1", "7", "70", "40", "-250.0000", "9"});
    });

    const CompanyMerge::Source s =
        CompanyMerge::open(CompanyMerge::Place{BackEnd::Files, {}, folder.path()}, SrcId, SrcYear);
    const QStringList lines =
        CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Import, choiceOf({Sale, OpeningBalance}));
    EXPECT_EQ(lines.mid(lines.indexOf("Products Merged : 0") + 2),
              QStringList({"Sales Invoice Merged : 1", "Opening Balance Merged : 1", "", "Accounts"}));
    const QString rama = id("SELECT ActId FROM ActMst WHERE ActName = 'Rama Agencies'");
    const QString strip = id("SELECT UnitId FROM UnitMst WHERE UnitName = 'Strip'");
    // Salesman 40 becomes 0, while godown 3 and the cost centre, which the source bill lacks,
    // become 1: fixed ids in place of translated ones.
    EXPECT_EQ(rows(yr(), "SELECT DocId, DocNo, DocDate, SManId, GdnId, CostId, Act1Id FROM SP WHERE SPId > 1"),
              joined({"7|2|2027-03-31|0|1|1|" + rama}));
    // Lines in the order the source holds them; the base figures are the line's own.
    EXPECT_EQ(rows(yr(), "SELECT SrNo, PrdId, UnitId, PGdnId, Qty, Rate, BasQty, BasRate FROM SPDet ORDER BY "
                         "SPDetId"),
              joined({"1|1|" + strip + "|1|1.00|1.00|1.00|1.00", "2|1|" + strip + "|1|4.00|2.50|4.00|2.50"}));
    // coalesce to -1 tells an unset UserId from a stored 0; the import leaves the column empty,
    // where the merge writes 3.
    EXPECT_EQ(rows(yr(), "SELECT f.SManId, f.GdnId, f.CostId, coalesce(f.UserId, -1), s.PGdnId, s.BasQty FROM "
                         "SF1 f JOIN SF2 s ON s.SF1Id = f.SF1Id ORDER BY s.SF2Id"),
              joined({"0|1|1|-1|1|1.00", "0|1|1|-1|1|4.00"}));
    // The product keeps batches and row 9 names B9, yet the import writes no batch rows.
    EXPECT_EQ(rows(yr(), "SELECT count(*) FROM PrdEntDet"), joined({"0"}));
    EXPECT_EQ(rows(yr(), "SELECT f.DocAmt, f.CostId, l.Amt, coalesce(l.ACostId, -1) FROM File1 f JOIN File2 l "
                         "ON l.File1Id = f.File1Id"),
              joined({"9.50|1|9.50|-1"}));
    EXPECT_EQ(rows(yr(), "SELECT DISTINCT MdlId FROM MdlsDefM"), joined({"2"}));
    EXPECT_EQ(rows(yr(), "SELECT ActId, OpAmt, CostId FROM OpBal WHERE ActId = " + rama),
              joined({rama + "|-250.00|1"}));
    // The balance of -250.00 turns into an item of 250.00 with effect 2, due today; the sale is
    // due seven days after its date.
    EXPECT_EQ(rows(yr(), "SELECT DocId, DocAmt, ActEffect, DueDate FROM AgA1 ORDER BY AgA1Id"),
              joined({"7|9.50|1|2027-04-07", "-1|250.00|2|" + QDate::currentDate().toString(Qt::ISODate)}));
}

// The books of a company by master name: balances through the balance
// engine, stock through the stock queries, open items per party (signed,
// less what was adjusted).
struct Books {
    // Keyed by the trimmed name in capitals, since the ids of two companies cannot be compared.
    QMap<QString, double> balance, stock, open;
};

// Reads one company's figures from its year connection y and master connection m. It is called for
// the open company before the merge, for the source, and for the open company after it, so that
// the third can be held against the sum of the first two.
Books booksOf(AppState& st, Connection& y, Connection& m, int newId, int oldId)
{
    Books b;
    const auto name = [&](const char* sql, long long id) {
        return m.value(QString::fromLatin1(sql), {id}).toString().trimmed().toUpper();
    };
    ActBal::Books books;
    books.newId = newId;
    books.oldId = oldId;
    // Adding with += joins accounts that share a name after trimming and capitals; a plain
    // assignment would keep just the last one.
    for (const ActBal::AccountBalance& a : ActBal::Balances(y, QDate(2027, 3, 31), ActBal::Upto::Through, books))
        if (a.balance != 0.0)
            b.balance[name("SELECT ActName FROM ActMst WHERE ActId = ?", a.actId)] += a.balance;
    const QHash<long long, double> stk =
        LibStk01::StockPositions(st, QDate(2026, 4, 1), QDate(2027, 3, 31), y, "CL", newId, oldId, 0, 0, 0, 0);
    for (auto it = stk.cbegin(); it != stk.cend(); ++it)
        if (it.value() != 0.0)
            b.stock[name("SELECT PrdName FROM PrdMst WHERE PrdId = ?", it.key())] += it.value();
    // Adjustments are summed per item before the join. Joined row by row, an item with two
    // adjustments would have its DocAmt counted twice.
    QSqlQuery q = y.exec("SELECT a.ActId, sum(CASE WHEN a.ActEffect = '1' THEN 1 ELSE -1 END * (a.DocAmt - "
                         "coalesce(d.Adj, 0))) FROM AgA1 a LEFT JOIN (SELECT AgA1Id, sum(AdjAmt) AS Adj FROM AgA2 "
                         "GROUP BY AgA1Id) d ON d.AgA1Id = a.AgA1Id WHERE a.NewId = ? GROUP BY a.ActId",
                         {newId});
    while (q.next())
        b.open[name("SELECT ActName FROM ActMst WHERE ActId = ?", q.value(0).toLongLong())] += q.value(1).toDouble();
    return b;
}

// Figures of both as "name=value" lines, summed by name.
std::string sum(const QMap<QString, double>& a, const QMap<QString, double>& b)
{
    // Works on a copy, which Qt detaches at the first change, so the caller's map stays as it was.
    // A name found only in b starts from 0.
    QMap<QString, double> s = a;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        s[it.key()] += it.value();
    QStringList out;
    // Drops rests up to 0.004, so that a party settled to nothing equals one that is absent and no
    // -0.00 is printed for a tiny negative. QMap goes by key, so both sides list names in the same
    // order.
    for (auto it = s.cbegin(); it != s.cend(); ++it)
        if (std::abs(it.value()) > 0.004)
            out << it.key() + "=" + QString::number(it.value(), 'f', 2);
    return out.join('\n').toStdString();
}
std::string figures(const QMap<QString, double>& a) { return sum(a, {}); }

// Checks the merge by sums instead of rows: for each name, the open company's figure afterwards
// must be its own plus the source's. That works only if the source holds nothing the merge leaves
// behind, so the set-up first removes such rows and then gives the bills their vouchers, stock
// journals and open items.
TEST_P(CompanyMergeDocsTest, AWholeRunLeavesTheSumOfBothCompaniesBooks)
{
    st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99");
    st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210");
    Connection& m = *srcMst;
    Connection& y = *srcYear;
    // The source as its own saves leave it: the documents of the open year
    // only, each bill with its voucher and stock journal.
    for (int spId : {1, 5, 7, 9})
        y.execute("DELETE FROM SP WHERE SPId = ?", {spId});
    // Bills 1, 5, 7 and 9 are a sale outside the year, a purchase already held, a return to an
    // unknown party and an older kind; their lines have to go with them or stay as orphans.
    y.execute("DELETE FROM SPDet WHERE SPId NOT IN (SELECT SPId FROM SP)");
    // Of these, row 6 belongs to the unknown account 99, which the merge passes over and which
    // would upset the sum.
    y.execute("DELETE FROM OpBal WHERE OpBalId IN (2, 5, 6)");
    y.execute("UPDATE OpBal SET SttsId = '1'");
    insertRow(m, "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType"}, {42, SrcId, "Banks", "BANK"});
    insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {44, SrcId, "City Bank", 42});
    insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {45, SrcId, "D'Souza & Co", 40});
    // The open company's own voucher on a party of the same name.
    insertRow(mst(), "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {900, st().gintNewId, "D'Souza & Co", 4});
    // Openings: the source's counter cash (300) meets the open company's own
    // -200; the source's capital comes as a balance, kept by no bills.
    insertRow(mst(), "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {902, st().gintNewId, "Counter Cash", 2});
    insertRow(mst(), "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"},
              {903, st().gintNewId, "Proprietor Capital", 1});
    insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {47, SrcId, "Proprietor Capital", 1});
    const QStringList op = {"OpBalId", "NewId", "OldId", "ActId", "OpAmt", "CostId", "SttsId"};
    insertRow(yr(), "OpBal", op, {2, st().gintNewId, st().gintOldId, 902, -200.0, 1, "1"});
    insertRow(y, "OpBal", op, {7, SrcId, SrcYear, 47, -1000.0, 6, "1"});

    const QStringList f1 = {"File1Id", "NewId",   "OldId", "SttsId",    "DocId", "DocPref",
                            "DocNo",   "DocDate", "ActId", "ActEffect", "DocAmt"};
    const QStringList f2 = {"File2Id", "File1Id", "ActId", "ActEffect", "Amt"};
    // Writes a voucher of two sides: the header with the given effect and one line on lineAct with
    // the opposite effect and the same amount, so debits equal credits. The line reuses the
    // voucher's id as its own, so extra lines need other ids, such as 60 and 61 below.
    const auto voucher = [&](Connection& cn, int newId, int oldId, int id, int docId, const char* pref, int no,
                             const QDate& d, int act, const char* eff, double amt, int lineAct) {
        insertRow(cn, "File1", f1, {id, newId, oldId, "1", docId, pref, no, d, act, eff, amt});
        insertRow(cn, "File2", f2, {id, id, lineAct, QString(eff) == "1" ? "2" : "1", amt});
    };
    const auto srcVoucher = [&](int id, int docId, const char* pref, int no, const QDate& d, int act, const char* eff,
                                double amt, int lineAct) {
        voucher(y, SrcId, SrcYear, id, docId, pref, no, d, act, eff, amt, lineAct);
    };
    // A sale with its taxes, a second discount, an addition, a free piece
    // and a round-off: 100 - 2 + 3.45 + 3.45 + 2 + 0.1 = 107, saved so.
    TestBill(y)
        .id(10)
        .newId(SrcId)
        .oldId(SrcYear)
        .docId(93)
        .pref("WS")
        .no(4)
        .date(QDate(2026, 4, 15))
        .act1Id(40)
        .upStk("1")
        .set("AddOthVal", 2.0)
        .set("RoundUp", 0.1)
        .insert();
    // In the sum above, the first 2 is Disc3Val, the two 3.45 are ExPUnit and SGSTVal, and the
    // second 2 and the 0.1 come from the bill's AddOthVal and RoundUp. BasQty is 2 because of the
    // free piece, which is not charged.
    insertRow(y, "SPDet",
              {"SPDetId", "SPId", "SrNo", "PrdId", "UnitId", "PGdnId", "Qty", "Qty1", "Rate", "BasQty", "BasRate",
               "Disc3Val", "ExRate", "ExPUnit", "SGSTRate", "SGSTVal"},
              {100, 10, 1, 21, 8, 5, 1.0, 1.0, 100.0, 2.0, 100.0, 2.0, 2.5, 3.45, 2.5, 3.45});
    // Voucher 1 of the open year shares its id with voucher 1 of the source, so copied vouchers
    // must get new ids and carry their links over.
    voucher(yr(), st().gintNewId, st().gintOldId, 1, 67, "R", 50, QDate(2026, 4, 5), 1, "1", 40.0, 900);
    insertRow(yr(), "AgA1", {"AgA1Id", "NewId", "ActId", "ActEffect", "DocAmt", "DocId", "DocNo", "DocDate"},
              {1, st().gintNewId, 900, "2", 40.0, 67, 50, QDate(2026, 4, 5)});

    // The bills' vouchers (sales account 2, purchases 3) and stock journals.
    srcVoucher(1, 93, "WS", 2, QDate(2026, 4, 10), 40, "1", 210.0, 2);
    // WS 2's voucher above is saved at 210.00 though its lines and footer come to 211.40. The sums
    // at the end agree only if the merge takes a saved voucher's amount over its own reckoning.
    srcVoucher(2, 93, "WS", 3, QDate(2027, 3, 31), 41, "1", 20.0, 2);
    srcVoucher(3, 92, "", 7, QDate(2026, 5, 1), 40, "2", 800.0, 3);
    srcVoucher(4, 96, "", 1, QDate(2026, 6, 1), 40, "2", 30.0, 2);
    srcVoucher(5, 97, "", 2, QDate(2026, 7, 2), 40, "1", -50.0, 3);
    // WS 4's voucher puts its taxes on their own accounts.
    srcVoucher(6, 93, "WS", 4, QDate(2026, 4, 15), 40, "1", 107.0, 2);
    // The line on the sales account gives up the two taxes: 100.10 + 3.45 + 3.45 = 107.00, so the
    // voucher still balances.
    y.execute("UPDATE File2 SET Amt = 100.1 WHERE File2Id = 6");
    for (auto [line, act, name] : {std::tuple{60, 21, "CGST"}, {61, 22, "SGST"}}) {
        insertRow(m, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {act, SrcId, name, 24});
        // line - 42 gives ChqNo 18 and 19, texts that a check near the end expects on the copied
        // tax lines.
        insertRow(y, "File2", f2 + QStringList{"ChqNo"}, {line, 6, act, "2", 3.45, QString::number(line - 42)});
    }
    const QStringList link = {"MdlDefMId", "MdlId", "EngnId", "EngnFrTrnId", "MdlFrTrnId"};
    int linkId = 0;
    // Pairs of voucher and bill. linkId counts on in journal() below, so that voucher and stock
    // links never share an id.
    for (auto [file1, spId] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 8}, {6, 10}})
        insertRow(y, "MdlsDefM", link, {++linkId, 20, 1, file1, spId});
    const QStringList sf1 = {"SF1Id", "NewId", "OldId", "DocId", "DocPrefix", "DocNo", "DocDate", "PartyId"};
    const QStringList sf2 = {"SF2Id", "SF1Id", "SrNo", "PrdId", "Qty", "BasQty", "Qty1", "UnitId"};
    const auto journal = [&](int id, int docId, const char* pref, int no, const QDate& d,
                             QList<std::pair<int, double>> lines, int spId = 0) {
        insertRow(y, "SF1", sf1, {id, SrcId, SrcYear, docId, pref, no, d, 40});
        int sr = 0;
        for (auto [prd, qty] : lines)
            insertRow(y, "SF2", sf2, {id * 10 + sr, id, ++sr, prd, qty, qty, 0.0, 8});
        if (spId)
            insertRow(y, "MdlsDefM", link, {++linkId, 20, 2, id, spId});
    };
    // WS 2 moves its base quantity; WS 3 moves no stock.
    journal(1, 93, "WS", 2, QDate(2026, 4, 10), {{20, 12.0}, {21, 2.0}}, 2);
    journal(3, 92, "", 7, QDate(2026, 5, 1), {{20, 100.0}}, 4);
    journal(4, 93, "WS", 4, QDate(2026, 4, 15), {{21, 2.0}}, 10);

    // A challan and a goods received note with their journals, a quotation
    // (no stock), excess and shortage, opening stock.
    const QStringList sp = {"SPId", "NewId", "OldId", "DocId", "DocPref", "DocNo", "DocDate", "Act1Id", "UpStk"};
    const QStringList det = {"SPDetId", "SPId", "SrNo", "PrdId",  "UnitId", "PGdnId",
                             "Qty",     "Qty1", "Rate", "BasQty", "BasRate"};
    for (auto [spId, docId, no] : {std::tuple{20, 95, 1}, {21, 94, 1}, {22, 77, 1}}) {
        // spId - 20 makes the three quantities 3, 4 and 5; no journal is written for 5, the
        // quotation's.
        insertRow(y, "SP", sp, {spId, SrcId, SrcYear, docId, "", no, QDate(2026, 8, 1), 40, "1"});
        insertRow(y, "SPDet", det, {spId * 10, spId, 1, 21, 8, 5, 3.0 + spId - 20, 0.0, 40.0, 3.0 + spId - 20, 40.0});
    }
    journal(20, 95, "", 1, QDate(2026, 8, 1), {{21, 3.0}}, 20);
    journal(21, 94, "", 1, QDate(2026, 8, 1), {{21, 4.0}}, 21);
    // No bill stands behind this journal and the next, so no link is written. With them Cotton
    // Roll's journals come to -2 - 2 - 3 + 4 + 6 - 1 = 2.
    journal(22, 101, "EX", 1, QDate(2026, 9, 1), {{21, 6.0}});
    journal(23, 100, "SH", 1, QDate(2026, 9, 2), {{21, 1.0}});
    insertRow(y, "OpStk",
              {"OpStkId", "NewId", "OldId", "DocId", "RefId", "SrNo", "PrdId", "Qty", "BasQty", "UnitId", "GdnId"},
              {1, SrcId, SrcYear, 99, "1", 1, 21, 25.0, 25.0, 8, 5});

    // Deposit and withdrawal, receipt, payment, journal, debit and credit notes.
    srcVoucher(11, 62, "", 1, QDate(2026, 4, 2), 44, "1", 500.0, 1);
    srcVoucher(12, 63, "", 1, QDate(2026, 4, 3), 44, "2", 200.0, 1);
    srcVoucher(13, 67, "R", 1, QDate(2026, 5, 10), 1, "1", 100.0, 40);
    srcVoucher(14, 68, "P", 1, QDate(2026, 5, 11), 42, "1", 60.0, 1);
    srcVoucher(15, 69, "J", 1, QDate(2026, 5, 12), 41, "1", 70.0, 45);
    srcVoucher(16, 70, "D", 1, QDate(2026, 5, 13), 40, "1", 25.0, 3);
    srcVoucher(17, 71, "C", 1, QDate(2026, 5, 14), 40, "2", 15.0, 2);
    // A receipt of the whole of WS 4.
    srcVoucher(18, 67, "R", 2, QDate(2026, 4, 20), 1, "1", 107.0, 40);
    // The source's open items as its saves leave them: R 1 set 60 against
    // WS 2 and keeps 40; R 2 settled WS 4 whole and keeps nothing.
    const QStringList ag = {"AgA1Id", "NewId", "ActId", "ActEffect", "DocAmt", "DocId", "DocNo", "DocDate", "File1Id"};
    int agId = 0;
    // The counter serves as both AgA1Id and DocNo, and the order of the list matters: item 3 is WS
    // 2 and item 11 is WS 4, which the adjustments below name by id. Less those, account 40 comes
    // to 1000 + 150 - 800 - 30 - 40 + 25 - 15 + 0 = 290.
    for (auto [act, eff, amt, docId, file1] : {std::tuple{40, "1", 1000.0, -1, 0},
                                               {42, "2", 500.0, -1, 0},
                                               {40, "1", 210.0, 93, 1},
                                               {40, "2", 800.0, 92, 3},
                                               {40, "2", 30.0, 96, 4},
                                               {40, "2", 40.0, 67, 13},
                                               {42, "1", 60.0, 68, 14},
                                               {45, "2", 70.0, 69, 15},
                                               {40, "1", 25.0, 70, 16},
                                               {40, "2", 15.0, 71, 17},
                                               {40, "1", 107.0, 93, 6}})
        insertRow(y, "AgA1", ag, {++agId, SrcId, act, eff, amt, docId, agId, QDate(2026, 4, 1), file1});
    const QStringList adj = {"AgA2Id",  "AgA1Id",  "NewId", "OldId",     "DocId",  "DocPref", "DocNo",
                             "DocDate", "File1Id", "ActId", "ActEffect", "DocAmt", "AdjAmt"};
    // Receipt R 1 of 100.00 puts 60.00 here and leaves 40.00 as item 6, so 150.00 of WS 2 stays
    // open.
    insertRow(y, "AgA2", adj, {1, 3, SrcId, SrcYear, 67, "R", 1, QDate(2026, 5, 10), 13, 40, "2", 100.0, 60.0});
    insertRow(y, "AgA2", adj, {2, 11, SrcId, SrcYear, 67, "R", 2, QDate(2026, 4, 20), 18, 40, "2", 107.0, 107.0});

    // Both readings must come before copyRun, which changes the open company's tables.
    const Books target = booksOf(st(), yr(), mst(), st().gintNewId, st().gintOldId);
    const Books fromSrc = booksOf(st(), y, m, SrcId, SrcYear);

    const CompanyMerge::Source s = source();
    CompanyMerge::Choice all;
    all.masters = true;
    for (int i = 0; i < CompanyMerge::FamilyCount; ++i)
        all.families << true;
    CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all);

    const Books after = booksOf(st(), yr(), mst(), st().gintNewId, st().gintOldId);
    EXPECT_EQ(figures(after.balance), sum(target.balance, fromSrc.balance));
    EXPECT_EQ(figures(after.stock), sum(target.stock, fromSrc.stock));
    // Accounts 900 and 45 share a name and show the sum at work: -40.00 here and -70.00 in the
    // source must end as one figure of -110.00.
    EXPECT_EQ(figures(after.open), sum(target.open, fromSrc.open));
    EXPECT_EQ(rows(yr(), "SELECT count(*) FROM AgA1 WHERE ActId = 903"), joined({"0"}));
    // The books balance: every voucher's debits equal its credits.
    EXPECT_EQ(BooksCheck::VoucherFaults(yr()), QStringList{});
    EXPECT_EQ(rows(yr(), "SELECT l.ActId, l.Amt, l.ChqNo FROM File1 f JOIN File2 l ON l.File1Id = f.File1Id WHERE "
                         "f.DocId = '93' AND f.DocNo = 4 AND f.DocPref = 'WS' ORDER BY l.File2Id"),
              joined({"2|100.10|", id("SELECT ActId FROM ActMst WHERE ActName = 'CGST'") + "|3.45|18",
                      id("SELECT ActId FROM ActMst WHERE ActName = 'SGST'") + "|3.45|19"}));
    // The bill keeps its saved amount, settled by the receipt that came with it.
    const QString rama = id("SELECT ActId FROM ActMst WHERE ActName = 'Rama Agencies'");
    // Walks the copied rows by their new ids, from voucher to open item to adjustment; a link
    // still holding a source id would drop the row or find another.
    EXPECT_EQ(rows(yr(), "SELECT f.DocAmt, a.DocAmt, g.AdjAmt, g.DocNo FROM File1 f JOIN AgA1 a ON a.File1Id = "
                         "f.File1Id JOIN AgA2 g ON g.AgA1Id = a.AgA1Id WHERE f.DocId = '93' AND f.DocNo = 4"),
              joined({"107.00|107.00|107.00|2"}));
    // R 2 was used up by WS 4, so it keeps no open item; making one would count the receipt twice.
    EXPECT_EQ(rows(yr(), "SELECT count(*) FROM AgA1 WHERE DocId = 67 AND DocNo = 2 AND ActId = " + rama),
              joined({"0"}));

    // A second run adds nothing.
    const QStringList m2 = dumpDatabase(mst()), y2 = dumpDatabase(yr());
    CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all);
    EXPECT_EQ(dumpDatabase(mst()), m2);
    EXPECT_EQ(dumpDatabase(yr()), y2);
}

// The masters commit before the year: a run cut off between the two leaves
// the masters with a mark, the window says what to do, and the next run from
// the same source brings the documents and clears the mark.
TEST_P(CompanyMergeDocsTest, ARunCutBetweenItsTwoCommitsIsCompletedByTheNextOne)
{
    const CompanyMerge::Source s = source();
    const CompanyMerge::Choice all = choiceOf({Sale, Purchase, SaleReturn, PurchaseReturn, OpeningBalance});
    const QStringList year = dumpDatabase(yr());
    CompanyMerge::Progress cut;
    // mastersCommitted is called between the two commits, so throwing from it plays the cut: the
    // masters stay, the year is left as it was.
    cut.mastersCommitted = [] { throw DbError(DbError::Kind::Other, "Merge", "1", "power cut"); };
    EXPECT_THROW(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all, cut), DbError);
    EXPECT_EQ(yr().transactionDepth(), 0);
    EXPECT_FALSE(id("SELECT ActId FROM ActMst WHERE ActName = 'Rama Agencies'").isEmpty());
    EXPECT_EQ(dumpDatabase(yr()), year);
    const QString text = "The merge from Source Traders (01/04/2026 to 31/03/2027) stopped after the masters were "
                         "saved and before the documents were. Run it again from the same company and year to "
                         "complete it.";
    EXPECT_EQ(CompanyMerge::unfinishedRuns(st(), CompanyMerge::Kind::Merge), QStringList({text}));
    EXPECT_TRUE(CompanyMerge::unfinishedRuns(st(), CompanyMerge::Kind::Import).isEmpty());
    // Building the window is enough to bring up the message; it is never shown and is deleted at
    // once.
    delete new frmMergePhrm(st());
    EXPECT_EQ(rec.texts(), QStringList({text}));

    // The documents come as in an undisturbed run although the masters are already there. Five
    // balances and not six, as this seed lacks the second Branch row of Rama Agencies.
    EXPECT_EQ(familyLines(CompanyMerge::copyRun(st(), s, CompanyMerge::Kind::Merge, all)),
              QStringList({"Sales Invoice Merged : 2", "Purchase Voucher Merged : 1", "Sales Return Merged : 1",
                           "Purchase Return 2: its amount -50.00 is below zero; no open item was made for it.",
                           "Purchase Return Merged : 2", "Opening Balance Merged : 5", "", "Accounts"}));
    EXPECT_TRUE(CompanyMerge::unfinishedRuns(st(), CompanyMerge::Kind::Merge).isEmpty());
    // The open company's own bill and the 2 + 1 + 1 + 2 copied ones.
    EXPECT_EQ(yr().value("SELECT count(*) FROM SP").toInt(), 7);
}

INSTANTIATE_BOTH_BACKENDS(CompanyMergeDocsTest);

}  // namespace merge_docs_test
