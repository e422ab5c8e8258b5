// The bill-wise check of "Update Database" and the removal of open items
// dated outside the year, over bill-wise rows broken by hand.
#include "accounts/BillWise.h"
#include "admin/LXUtil04.h"
#include "admin/ui/frmUpDatPhrm.h"
#include "core/DbError.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Sets up bill-wise rows that disagree with their documents, then runs the check or the removal
// and compares what is left. AgA1 holds the open items and AgA2 the adjustments made against them,
// tied by AgA1Id; the trade documents in SP, the vouchers in File1 and File2 and the balances in
// OpBal are what they have to agree with. The fixture's helpers write these rows one at a time, so
// that a test can leave out or alter just one of them. Short listings show each result, and
// listings of whole rows prove that a second, failed or cancelled run changes nothing.
constexpr long long P = 101;  // a party
constexpr long long Q = 102;  // another party

// Helpers that write one row or one document each and do not check it against the others, which is
// what lets a test build books that disagree. Groups differ by table, 5 for items, 9 for
// adjustments and 7 for voucher lines, so a new item's group tells where it was taken from.
class BillWiseCheckTest : public CompanyTest {
protected:
    const QDate day{2026, 6, 1};

    long long item(int docId, const QString& pref, long long no, long long act, const QString& eff, double amt,
                   const QDate& date, long long file1Id = 0, const QString& ext = QString())
    {
        const long long id = yr().nextKey(QStringLiteral("AgA1"), QStringLiteral("AgA1Id"));
        // Both dates are the same here, and a missing text is stored as an empty string, because a
        // null QString would be bound as NULL.
        insertRow(yr(), QStringLiteral("AgA1"),
                  {{"AgA1Id", id},
                   {"NewId", st().gintNewId},
                   {"OldId", st().gintOldId},
                   {"LocId", st().gintLocId},
                   {"DocId", docId},
                   {"File1Id", file1Id},
                   {"DocPref", pref},
                   {"DocNo", no},
                   {"DocDate", date},
                   {"DueDate", date},
                   {"DocAmt", amt},
                   {"GrpId", 5},
                   {"ActId", act},
                   {"ActEffect", eff},
                   {"DocRmk", QString("")},
                   {"AgA1Ext", ext.isNull() ? QString("") : ext}});
        return id;
    }
    long long item(int docId, const QString& pref, long long no, long long act, const QString& eff, double amt)
    {
        return item(docId, pref, no, act, eff, amt, day);
    }
    // An adjustment made by a document (docAmt its whole amount) against an item.
    long long adj(long long agA1Id, int docId, const QString& pref, long long no, long long act, const QString& eff,
                  double adjAmt, double docAmt, long long file1Id = 0, const QDate& date = {})
    {
        const long long id = yr().nextKey(QStringLiteral("AgA2"), QStringLiteral("AgA2Id"));
        // Without a date the fixture's day is used. The due date is ten days later, unlike an
        // item's, so that a test can see an adjustment's dates carried into a new item.
        const QDate on = date.isValid() ? date : day;
        insertRow(yr(), QStringLiteral("AgA2"),
                  {{"AgA2Id", id},
                   {"AgA1Id", agA1Id},
                   {"NewId", st().gintNewId},
                   {"OldId", st().gintOldId},
                   {"LocId", st().gintLocId},
                   {"DocId", docId},
                   {"DocPref", pref},
                   {"DocNo", no},
                   {"DocDate", on},
                   {"DueDate", on.addDays(10)},
                   {"File1Id", file1Id},
                   {"GrpId", 9},
                   {"ActId", act},
                   {"ActEffect", eff},
                   {"DocAmt", docAmt},
                   {"AdjAmt", adjAmt},
                   {"AgA2Ext", QString("X")}});
        return id;
    }
    // Writes the trade document itself, with the party as its first account. No id is returned; a
    // test that needs it reads the highest SPId.
    void sp(int docId, const QString& pref, long long no, long long party, int dueDays = 0)
    {
        TestBill(st()).docId(docId).pref(pref).no(no).date(day).act1Id(party).dueDays(dueDays).insert();
    }
    struct Line {
        long long act;
        double amt;
    };
    // Writes a header and its lines on the opposite side: a receipt with the header on side 1 puts
    // the party's line on side 2. docAmt is not compared with the lines, so the two can differ on
    // purpose, as in the case of step 12.
    long long voucher(const QString& kind, const QString& pref, long long no, long long headAct, const QString& eff,
                      double docAmt, const QList<Line>& lines)
    {
        const long long id = yr().nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"));
        insertRow(yr(), QStringLiteral("File1"),
                  {{"File1Id", id},
                   {"NewId", st().gintNewId},
                   {"OldId", st().gintOldId},
                   {"DocId", kind},
                   {"DocPref", pref},
                   {"DocNo", no},
                   {"DocDate", day},
                   {"ActId", headAct},
                   {"ActEffect", eff},
                   {"DocAmt", docAmt}});
        for (const Line& l : lines)
            insertRow(yr(), QStringLiteral("File2"),
                      {{"File2Id", yr().nextKey(QStringLiteral("File2"), QStringLiteral("File2Id"))},
                       {"File1Id", id},
                       {"ActId", l.act},
                       {"GrpId", 7},
                       {"ActEffect", eff == QLatin1String("1") ? QString("2") : QString("1")},
                       {"Amt", l.amt}});
        return id;
    }
    void opBal(long long act)
    {
        insertRow(yr(), QStringLiteral("OpBal"),
                  {{"OpBalId", yr().nextKey(QStringLiteral("OpBal"), QStringLiteral("OpBalId"))},
                   {"NewId", st().gintNewId},
                   {"OldId", st().gintOldId},
                   {"ActId", act},
                   {"OpAmt", 100.0}});
    }
    void clear()
    {
        // The cases share one database, so all that a build may write has to go. MdlsDefM is in
        // the list because one case inserts a row with the fixed id 1.
        for (const char* t : {"AgA1", "AgA2", "SP", "File1", "File2", "OpBal", "MdlsDefM"})
            yr().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    QStringList items()
    {
        // Sorted by kind and number, not by the order of writing, so the expected lists start with
        // the opening items of kind -1.
        return queryRows(yr(), QStringLiteral("SELECT DocId, DocPref, DocNo, ActId, ActEffect, DocAmt FROM AgA1 "
                                              "ORDER BY DocId, DocNo, ActId, AgA1Id"));
    }
    QStringList adjustments()
    {
        // The left join keeps an adjustment in the list when its item is gone, where an inner join
        // would hide it.
        return queryRows(yr(), QStringLiteral("SELECT b.DocId, b.DocPref, b.DocNo, b.ActId, a.DocPref, a.DocNo, "
                                              "b.AdjAmt FROM AgA2 b LEFT JOIN AgA1 a ON a.AgA1Id = b.AgA1Id ORDER BY "
                                              "b.AgA2Id"));
    }
    // Every column of every row of the tables the check rewrites.
    QStringList billWise()
    {
        return queryRows(yr(), QStringLiteral("SELECT * FROM AgA1 ORDER BY AgA1Id")) +
               queryRows(yr(), QStringLiteral("SELECT * FROM AgA2 ORDER BY AgA2Id"));
    }
    // A sale of P settled by two receipts; the second keeps 700 open.
    void consistentYear()
    {
        sp(93, "S", 1, P);
        const long long bill = item(93, "S", 1, P, "1", 1000);
        const long long r1 = voucher("67", "R", 1, 1, "1", 600, {{P, 600}});
        adj(bill, 67, "R", 1, P, "2", 600, 600, r1);
        const long long r2 = voucher("67", "R", 2, 1, "1", 1000, {{P, 1000}});
        // The second receipt comes out even: 300 adjusted here and the 700 item below make up its
        // line of 1000. The bill itself still has 1000 - 600 - 300 = 100 to be paid.
        adj(bill, 67, "R", 2, P, "2", 300, 1000, r2);
        item(67, "R", 2, P, "2", 700, day, r2);
        // An opening item of Q with its balance, and a purchase of Q.
        opBal(Q);
        item(-1, "", 0, Q, "2", 500);
        sp(92, "P", 1, Q);
        item(92, "P", 1, Q, "2", 2000);
    }
};

TEST_P(BillWiseCheckTest, EachStepRepairsItsCaseAndASecondRunChangesNothing)
{
    struct Case {
        const char* name;
        std::function<void()> build;
        QStringList items;
        QStringList adjustments;
    };
    // Each build is a function because it has to run after clear() and not when the list is made.
    // The leading numbers name the steps of the check that the case is meant for.
    const QList<Case> cases = {
        {"1: the adjusting document is gone, or is another party's",
         [&] {
             sp(93, "S", 1, P);
             const long long bill = item(93, "S", 1, P, "1", 1000);
             // No document SR 2 is ever written, so this adjustment goes. The one of SR 3 goes
             // because that document belongs to Q while the adjustment names P. The bill keeps its
             // 1000.
             adj(bill, 96, "SR", 2, P, "2", 300, 300);
             sp(96, "SR", 3, Q);
             adj(bill, 96, "SR", 3, P, "2", 200, 200);
         },
         {"93|S|1|101|1|1000.00"},
         {}},
        {"2: the item's document is another party's: released to the receipt",
         [&] {
             // The prefix with blanks and in lower case still matches S, so the document is found,
             // but its party is Q and P's item has to go.
             sp(93, " s ", 1, Q);
             const long long bill = item(93, "S", 1, P, "1", 1000);
             const long long r = voucher("67", "R", 1, 1, "1", 500, {{P, 500}});
             adj(bill, 67, "R", 1, P, "2", 400, 500, r);
             // The 400 released from the removed item join the 100 the receipt already had open,
             // which gives a single item of 500.
             item(67, "R", 1, P, "2", 100, day, r);
         },
         {"67|R|1|101|2|500.00"},
         {}},
        {"3, 4: the account is not on the receipt, nor on either side of the journal",
         [&] {
             sp(93, "S", 1, P);
             const long long bill = item(93, "S", 1, P, "1", 1000);
             // P is on this receipt's header and Q on its line. For a receipt the line decides, so
             // P's adjustment goes.
             const long long r = voucher("67", "R", 2, P, "1", 300, {{Q, 300}});
             adj(bill, 67, "R", 2, P, "2", 300, 300, r);
             const long long j = voucher("69", "J", 1, Q, "1", 50, {{Q, 50}});
             item(69, "J", 1, P, "1", 50, day, j);
             // Also P on the header and Q on the line, but for a journal either side will do, so
             // this item stays while that of journal 1, which has Q on both, goes.
             const long long k = voucher("69", "J", 2, P, "1", 70, {{Q, 70}});
             item(69, "J", 2, P, "1", 70, day, k);  // on the header: stays
         },
         {"69|J|2|101|1|70.00", "93|S|1|101|1|1000.00"},
         {}},
        {"5: the voucher has the account on the other side; an item of no kind",
         [&] {
             // The header has P on side 1 and the item stands on side 2. That is enough to remove
             // the item, although the voucher's line has P on side 2 as well.
             const long long r = voucher("67", "R", 3, P, "1", 400, {{P, 400}});
             item(67, "R", 3, P, "2", 400, day, r);
             const long long none = item(0, "", 0, P, "1", 900);
             const long long back = voucher("67", "R", 4, 1, "1", 250, {{Q, 250}});
             // When the item of kind 0 goes, this adjustment of 250 comes back as an open item of
             // receipt 4, on the adjustment's own side.
             adj(none, 67, "R", 4, Q, "2", 250, 250, back);
         },
         {"67|R|4|102|2|250.00"},
         {}},
        {"6: the receipt keeps open more than it has left; the closing pass puts it right",
         [&] {
             sp(93, "S", 1, P);
             const long long bill = item(93, "S", 1, P, "1", 1000);
             const long long r = voucher("67", "R", 4, 1, "1", 1000, {{P, 1000}});
             adj(bill, 67, "R", 4, P, "2", 600, 1000, r);
             // The receipt's line is 1000 and 600 of it is adjusted, so 400 can be open. The 500
             // written here is brought down to that.
             item(67, "R", 4, P, "2", 500, day, r);
         },
         {"67|R|4|101|2|400.00", "93|S|1|101|1|1000.00"},
         {"67|R|4|101|S|1|600.00"}},
        {"7: another account's document adjusted the bill: its amount goes back to it",
         [&] {
             sp(93, "S", 5, P);
             const long long bill = item(93, "S", 5, P, "1", 1000);
             const long long r = voucher("67", "R", 5, 1, "1", 200, {{Q, 200}});
             // The receipt is Q's and the bill P's. The adjustment goes and its 200 becomes an
             // open item of Q, while the bill keeps its full amount.
             adj(bill, 67, "R", 5, Q, "2", 200, 200, r);
         },
         {"67|R|5|102|2|200.00", "93|S|5|101|1|1000.00"},
         {}},
        {"8, 9: opening rows of an account without an opening balance",
         [&] {
             const long long opening = item(-1, "", 0, P, "1", 700);
             const long long r = voucher("67", "R", 6, 1, "1", 300, {{P, 300}});
             // The opening item of P goes as P has no balance in OpBal, and the receipt gets back
             // its 300 as an open item.
             adj(opening, 67, "R", 6, P, "2", 300, 300, r);
             opBal(Q);
             const long long kept = item(-1, "", 0, Q, "1", 800);
             // Here the item's account has a balance but the adjusting opening row's account has
             // none. The adjustment goes, the item stays at 800, and no new item is made for the
             // 50.
             adj(kept, -1, "", 0, P, "2", 50, 50);
         },
         {"-1||0|102|1|800.00", "67|R|6|101|2|300.00"},
         {}},
        {"10, 11: adjustments beyond the line go; the shortfall becomes the item",
         [&] {
             sp(93, "S", 9, P);
             sp(90, "V", 1, P);
             const long long bill = item(93, "S", 9, P, "1", 3000);
             voucher("90", "V", 1, 1, "1", 1000, {{P, 1000}});
             // The line is 1000 and the three amounts come to 1100. 600 and 300 fit, the 200 would
             // pass the line and goes, and the missing 1000 - 900 = 100 becomes the voucher's
             // item.
             for (const double a : {600.0, 300.0, 200.0})
                 adj(bill, 90, "V", 1, P, "2", a, 1000);
         },
         {"90|V|1|101|2|100.00", "93|S|9|101|1|3000.00"},
         {"90|V|1|101|S|9|600.00", "90|V|1|101|S|9|300.00"}},
        {"11: an item short of the line is raised",
         [&] {
             sp(90, "V", 2, P);
             voucher("90", "V", 2, 1, "1", 500, {{P, 500}});
             // The line is 500 and 100 of it is adjusted below, so the item has to be 400 and is
             // raised from 200. It keeps its own side.
             item(90, "V", 2, P, "1", 200);
             const long long other = item(93, "S", 8, P, "1", 100);
             sp(93, "S", 8, P);
             adj(other, 90, "V", 2, P, "1", 100, 500);
         },
         {"90|V|2|101|1|400.00", "93|S|8|101|1|100.00"},
         {"90|V|2|101|S|8|100.00"}},
        {"12: a line without item or adjustment gets an item of its own amount",
         [&] {
             sp(90, " v ", 3, P, 30);
             const long long v = voucher("90", "V ", 3, 1, "1", 800, {{P, 500}});
             // This row ties the voucher to its trade document, whose 30 days of credit then set
             // the new item's due date.
             insertRow(yr(), QStringLiteral("MdlsDefM"),
                       {{"MdlDefMId", 1},
                        {"MdlId", 20},
                        {"EngnId", 1},
                        {"EngnFrTrnId", v},
                        {"EngnToTrnId", v},
                        {"MdlFrTrnId", yr().value(QStringLiteral("SELECT max(SPId) FROM SP")).toLongLong()}});
             voucher("90", "V ", 4, 1, "1", 300, {{Q, 300}});
             item(90, "v", 4, Q, "2", 300);  // the prefix differs in blanks and case only
         },
         {"90|V |3|101|2|500.00", "90|v|4|102|2|300.00"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left by the case before would be repaired along with this one and appear in its
        // lists.
        clear();
        c.build();
        LXUtil04::CheckBillWiseAdjustment(st());
        EXPECT_EQ(items(), c.items);
        EXPECT_EQ(adjustments(), c.adjustments);
        // The second run is compared on all columns, ids included, so even removing a row and
        // writing it again under a new id would show.
        const QStringList once = billWise();
        LXUtil04::CheckBillWiseAdjustment(st());
        EXPECT_EQ(billWise(), once);
    }
    // The new item of step 12: no voucher id, due when its trade document is.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT File1Id, DocDate, DueDate FROM AgA1 WHERE ActId = 101")),
              QStringList{QStringLiteral("0|2026-06-01|2026-07-01")});
}

TEST_P(BillWiseCheckTest, AnUntouchedYearKeepsEveryRow)
{
    consistentYear();
    // No trade document S 7 is written, and the item still stays: step 1 takes out an adjustment
    // whose document is gone, not an item.
    item(93, "S", 7, P, "1", 800, st().gdtFrDate);  // on the first day: inside the year
    const QStringList before = billWise();
    LXUtil04::CheckBillWiseAdjustment(st());
    EXPECT_EQ(LXUtil04::RemoveLastYearAdjustments(st()), 0);
    EXPECT_EQ(billWise(), before);
}

TEST_P(BillWiseCheckTest, AFailureOrACancelKeepsNothing)
{
    consistentYear();
    // Something for steps 1 and 12 to change.
    adj(yr().value(QStringLiteral("SELECT min(AgA1Id) FROM AgA1")).toLongLong(), 96, "SR", 9, P, "2", 10, 10);
    // A line of 100 with neither item nor adjustment, for which step 12 would write an item.
    voucher("90", "V", 1, 1, "1", 100, {{P, 100}});
    const QStringList before = billWise();

    // Cancelled in step 12, after steps 1 and 12 wrote.
    QStringList steps;
    LXUtil04::Progress cancelLate;
    cancelLate.step = [&](const QString& s) { steps << s; };
    // The steps are counted as they are announced, so the first call of advance within step 12
    // returns false and stops the run.
    cancelLate.advance = [&](int, int) { return steps.size() < 12; };
    EXPECT_THROW(LXUtil04::CheckBillWiseAdjustment(st(), cancelLate), LXUtil04::Cancelled);
    // The adjustment that step 1 took out is back, so all twelve steps are kept or dropped
    // together.
    EXPECT_EQ(billWise(), before);
    EXPECT_EQ(steps.first(), QStringLiteral("Checking step 1 of 12..."));
    EXPECT_EQ(steps.last(), QStringLiteral("Checking step 12 of 12..."));

    // This comes last in the test because the table is not put back.
    yr().execRaw(QStringLiteral("DROP TABLE OpBal"));  // step 8 fails after step 1 wrote
    EXPECT_THROW(LXUtil04::CheckBillWiseAdjustment(st()), DbError);
    EXPECT_EQ(billWise(), before);
}

TEST_P(BillWiseCheckTest, ItemsOutsideTheYearGoBackToTheirSettlingDocuments)
{
    const QDate before(2026, 3, 15), after(2027, 4, 2);
    // Last year's bill settled by this year's receipt, which keeps 100 open.
    const long long old1 = item(93, "S", 1, P, "1", 1000, before);
    // 400 of the receipt's 500 settled the old bill, and the other 100 is the item below.
    adj(old1, 67, "R", 1, P, "2", 400, 500, 0, day);
    // The prefix is written with a blank and in lower case. It must still be found as the
    // receipt's item and raised to 100 + 400 = 500, keeping its own spelling.
    item(67, " r", 1, P, "2", 100);
    // A bill dated after the year, settled by a receipt without an item.
    const long long old2 = item(92, "P", 2, Q, "2", 900, after, 0, QStringLiteral("0123456789"));
    // Settles 300 of the 900 for a document that has no item, so one of 300 is written for it. The
    // 600 nobody settled goes with the bill.
    adj(old2, 68, "Y", 2, Q, "1", 300, 300, 77, day);
    // Another year's id in this database, outside the year: removed too.
    const long long other = item(93, "S", 3, P, "1", 50, before);
    // The item is found by its date alone; the year id does not protect it.
    yr().execute(QStringLiteral("UPDATE AgA1 SET OldId = OldId + 1 WHERE AgA1Id = ?"), {other});
    // Kinds outside the list, and the year's first and last day, stay.
    item(210, "C", 4, P, "1", 60, before);
    // Kind 67 is dated before the year too and stays, so being outside the year is not enough
    // without a listed kind.
    item(67, "R", 5, P, "2", 70, before);
    item(93, "S", 6, P, "1", 80, st().gdtFrDate);
    item(93, "S", 7, P, "1", 90, st().gdtToDate);

    // Both start at -1, so the checks on them fail if the progress function is never called.
    int maximum = -1, last = -1;
    EXPECT_EQ(LXUtil04::RemoveLastYearAdjustments(st(),
                                                  [&](int v, int m) {
                                                      last = v;
                                                      maximum = m;
                                                      return true;
                                                  }),
              3);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(last, 3);
    // Kept are the raised receipt, the new item of Y, two items of kinds not in the list, and
    // those dated on the first and last day of the year.
    EXPECT_EQ(items(), (QStringList{"67| r|1|101|2|500.00", "67|R|5|101|2|70.00", "68|Y|2|102|1|300.00",
                                    "93|S|6|101|1|80.00", "93|S|7|101|1|90.00", "210|C|4|101|1|60.00"}));
    EXPECT_TRUE(adjustments().isEmpty());
    // The new item carries the adjustment's dates, voucher, group and side,
    // and the removed item's first eight columns before the adjustment's text.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT DocDate, DueDate, File1Id, GrpId, AgA1Ext FROM AgA1 WHERE "
                                             "DocId = 68")),
              QStringList{QStringLiteral("2026-06-01|2026-06-11|77|9|01234567X")});

    const QStringList once = billWise();
    // The second run finds nothing outside the year, so the released amounts are not added again.
    EXPECT_EQ(LXUtil04::RemoveLastYearAdjustments(st()), 0);
    EXPECT_EQ(billWise(), once);
}

TEST_P(BillWiseCheckTest, TheWindowRunsTheCheckWithItsStepsAndNoMessage)
{
    sp(93, "S", 1, P);
    const long long bill = item(93, "S", 1, P, "1", 1000);
    // The adjusting document SR 2 does not exist, so a run through the window has one row to
    // remove.
    adj(bill, 96, "SR", 2, P, "2", 300, 300);
    frmUpDatPhrm w(st());
    EXPECT_EQ(w.cmdBillWise->text(), QStringLiteral("&Check and Correct Bill Wise Adjustment"));
    EXPECT_EQ(w.cmdBillWise->objectName(), QStringLiteral("cmdBillWise"));
    // The window has to fit a screen 768 pixels high.
    EXPECT_LE(w.sizeHint().height(), 768);
    EXPECT_TRUE(w.cmdBillWise_Click());
    EXPECT_TRUE(adjustments().isEmpty());
    // The label keeps the text of the last step, which shows that the run went through to its end.
    EXPECT_EQ(w.lblinfo->text(), QStringLiteral("Checking step 12 of 12..."));
    // The other button must be usable again once the run is over.
    EXPECT_TRUE(w.cmdUpDat->isEnabled());
    EXPECT_TRUE(rec.boxes.empty());
    // A failure shows its box and keeps nothing.
    adj(bill, 96, "SR", 3, P, "2", 300, 300);
    // As in the failure test above, step 1 can still remove the new adjustment and step 8 then
    // fails for want of the table.
    yr().execRaw(QStringLiteral("DROP TABLE OpBal"));
    EXPECT_FALSE(w.cmdBillWise_Click());
    // The adjustment is still there, so what step 1 removed was put back when the run failed.
    EXPECT_EQ(adjustments().size(), 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The text opens with the task in brackets, so the user can tell which operation failed.
    EXPECT_TRUE(rec.texts().first().startsWith(QStringLiteral("(Checking bill wise adjustment)")))
        << rec.texts().first().toStdString();
}

INSTANTIATE_BOTH_BACKENDS(BillWiseCheckTest);

}  // namespace
