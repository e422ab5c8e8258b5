// The rows of the bill-wise outstanding reports and the run of their work
// table, on a small set of items and adjustments.
#include "accounts/BillWiseReports.h"
#include "accounts/BillWiseRun.h"
#include "core/Databases.h"
#include "accounts/BillWiseReportsData.h"

#include <QSqlQuery>

using namespace BillWiseReports;

namespace {
// Fixes two decimals so that the expected texts do not depend on binary rounding of the doubles. A
// null variant comes out as 0.00, so tests that must tell null from zero ask isNull() themselves.
QString amt(const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); }
}  // namespace

// Each test starts from the books of addBooks(). The static helpers turn result rows into one
// short text per row, so a failing comparison shows whole rows, their order and their count at
// once.
class BillWiseReportsTest : public BillWiseReportsData {
protected:
    void SetUp() override
    {
        BillWiseReportsData::SetUp();
        // A skip raised in the base SetUp() ends just that function, not this one. Without this
        // check addBooks() would go on to write into databases that were not set up.
        if (IsSkipped())
            return;
        addBooks();
    }

    // Query with the defaults the expected figures rest on: as on 1 July 2026 at 12%. That date
    // lies between receipt R1 (10 June) and receipt R2 (20 July), so tests can see which dates a
    // report respects.
    AccountQuery account(long long actId, BillWiseRun::Kinds kinds = BillWiseRun::Kinds::All, double rate = 12)
    {
        AccountQuery q;
        q.books = {st().gintNewId, st().gintOldId, 1};
        q.actId = actId;
        q.asOn = d(7, 1);
        q.kinds = kinds;
        q.rate = rate;
        // A fixed day instead of the clock, and different from asOn, so that a row showing the one
        // in place of the other is noticed.
        q.today = d(12, 15);
        return q;
    }
    // Same books and as-on date as account(), for a whole group. Interest plays no part in this
    // report, so there is no rate to set.
    GroupQuery group(long long grpId, Side side, bool salesPurchase)
    {
        GroupQuery q;
        q.books = {st().gintNewId, st().gintOldId, 1};
        q.grpId = grpId;
        q.asOn = d(7, 1);
        q.side = side;
        q.salesPurchase = salesPurchase;
        return q;
    }
    // "SALE S1 05-31 1000.00/600.00 i6.12" per pending row.
    static QStringList pending(const QList<BillWiseRun::Row>& rows)
    {
        // One text per row in the order received, so comparing the lists also checks the sorting.
        QStringList out;
        for (const BillWiseRun::Row& r : rows)
            out << QStringLiteral("%1 %2%3 %4 %5/%6 i%7")
                       .arg(r.DocType.toString(), r.DocPref.toString(), r.DocNo.toString(),
                            r.DueDate.toDate().toString(QStringLiteral("MM-dd")), amt(r.DocAmt), amt(r.BalAmt),
                            amt(r.Interest));
        return out;
    }
    // "S1 1000.00/600.00 < RVWP R1 06-10 300.00" per adjusted row.
    static QStringList adjusted(const QList<BillWiseRun::Row>& rows)
    {
        // The bill stands left of "<" with its amount and balance, the adjusting document right of
        // it. A bill with two adjustments therefore gives two texts with the same left part.
        QStringList out;
        for (const BillWiseRun::Row& r : rows)
            out << QStringLiteral("%1%2 %3/%4 < %5 %6%7 %8 %9")
                       .arg(r.DocPref.toString(), r.DocNo.toString(), amt(r.DocAmt), amt(r.BalAmt),
                            r.DocTypeA.toString(), r.DocPrefA.toString(), r.DocNoA.toString(),
                            r.DocDateA.toDate().toString(QStringLiteral("MM-dd")), amt(r.AdjAmt));
        return out;
    }
    // "RAMA MEDICALS S1 1000.00/600.00" per group row.
    static QStringList grouped(const QList<BillWiseRun::Row>& rows)
    {
        // The account's name leads because a group report mixes the rows of several parties, whose
        // document numbers alone would not tell them apart.
        QStringList out;
        for (const BillWiseRun::Row& r : rows)
            out << QStringLiteral("%1 %2%3 %4/%5")
                       .arg(r.Account.toString(), r.DocPref.toString(), r.DocNo.toString(), amt(r.DocAmt),
                            amt(r.BalAmt));
        return out;
    }
    long long runRows(long long runId)
    {
        // Counts through the fixture's own connection, also for runs that another connection
        // wrote.
        return datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW WHERE TmpBWId = ?"), {runId}).toLongLong();
    }
};

TEST_P(BillWiseReportsTest, PendingBillsOfAnAccount)
{
    // found counts the items read before settled ones are dropped: S1, S2, R1, the opening item,
    // P7 and S4 make six. S3 is dated after 1 July and S5 belongs to location 2.
    const Collected c = PendingBills(yr(), datSet(), account(31));
    // Nine items of the account at this location up to the as-on date; the
    // bills paid in full (also to the paisa) are left out, the receipt after
    // the as-on date still lowers S1, credit items are negative, the receipt's
    // row shows the receipt's whole amount, and only sales and purchase kinds
    // bear interest (31 days on 600 at 12%; 20 days on -400, negated).
    EXPECT_EQ(c.found, 6);
    // Four rows remain once S2 and S4 drop out with nothing owed; for S4, 100.10 - 60.05 - 40.05
    // must count as zero despite binary remainders. S1 owes 1000 - 300 - 100 = 600. The rows
    // follow the order in which the items were entered, not their dates: the opening item of 1
    // April comes third.
    EXPECT_EQ(pending(c.rows), (QStringList{QStringLiteral("SALE S1 05-31 1000.00/600.00 i6.12"),
                                            QStringLiteral("RVWP R1 06-10 -1000.00/-200.00 i0.00"),
                                            QStringLiteral("OPBL 0 04-01 250.00/250.00 i0.00"),
                                            QStringLiteral("PURC P7 06-11 -400.00/-400.00 i2.63")}));
    const BillWiseRun::Row& s1 = c.rows.at(0);
    // The row keeps the unrounded interest, about 6.11507; the 6.12 above comes from the text
    // helper.
    EXPECT_NEAR(s1.Interest.toDouble(), 31 * (600 * 12.0 / 100 / 365), 1e-9);
    EXPECT_EQ(s1.CurDate.toDate(), d(7, 1));
    // In this report the adjustment's date column carries the query's today, while CurDate carries
    // the as-on date.
    EXPECT_EQ(s1.DocDateA.toDate(), d(12, 15));
    EXPECT_EQ(s1.Account.toString(), QString());
    EXPECT_EQ(s1.DocNoA.toInt(), 0);
    EXPECT_EQ(s1.AdjAmt.toDouble(), 0.0);
    EXPECT_TRUE(s1.AgId.isNull());
}

TEST_P(BillWiseReportsTest, PendingBillsByKindAndDate)
{
    // The as-on date is compared with the document date and includes that day: S3 of 15 July is
    // listed on 15 July though due on 14 August. On 30 April just the opening item exists. S1 is
    // then 45 days overdue, 600 * 12% / 365 * 45 = 8.88, and S3 has 30 days to go, 900 * 12% / 365
    // * -30 = -8.88.
    struct Case {
        BillWiseRun::Kinds kinds;
        QDate asOn;
        QStringList rows;
    } cases[] = {
        {BillWiseRun::Kinds::Sales, d(7, 1), {QStringLiteral("SALE S1 05-31 1000.00/600.00 i6.12")}},
        {BillWiseRun::Kinds::Purchase, d(7, 1), {QStringLiteral("PURC P7 06-11 -400.00/-400.00 i2.63")}},
        // The bill of 15 July is due later: negative days, negative interest.
        {BillWiseRun::Kinds::Sales,
         d(7, 15),
         {QStringLiteral("SALE S1 05-31 1000.00/600.00 i8.88"), QStringLiteral("SALE S3 08-14 900.00/900.00 i-8.88")}},
        {BillWiseRun::Kinds::All, d(4, 30), {QStringLiteral("OPBL 0 04-01 250.00/250.00 i0.00")}},
    };
    // Each case builds a fresh query, so an as-on date set for one case cannot leak into the next.
    for (const Case& k : cases) {
        AccountQuery q = account(31, k.kinds);
        q.asOn = k.asOn;
        EXPECT_EQ(pending(PendingBills(yr(), datSet(), q).rows), k.rows) << k.asOn.toString().toStdString();
    }
}

TEST_P(BillWiseReportsTest, RetailBillIsNoSalesKindAndEarnsNoInterest)
{
    // Kind 210 is shown with the type text SALE and yet bears no interest, though C12 is 11 days
    // overdue. S11 is 42 days overdue: 1500 * 12% / 365 * 42 = 20.71.
    EXPECT_EQ(pending(PendingBills(yr(), datSet(), account(32)).rows),
              (QStringList{QStringLiteral("SALE S11 05-20 1500.00/1500.00 i20.71"),
                           QStringLiteral("SALE C12 06-20 80.00/80.00 i0.00"),
                           QStringLiteral("PVWP Y13 06-25 -120.00/-120.00 i0.00")}));
    // The sales filter goes by the list of kinds and not by the type text, so C12 is left out
    // here.
    EXPECT_EQ(pending(PendingBills(yr(), datSet(), account(32, BillWiseRun::Kinds::Sales)).rows),
              QStringList{QStringLiteral("SALE S11 05-20 1500.00/1500.00 i20.71")});
}

TEST_P(BillWiseReportsTest, NoItemsFoundAndNoInterestWithoutRate)
{
    // Account id 0 stands for no account chosen. It has to give an empty result, not the items of
    // all accounts.
    const Collected none = PendingBills(yr(), datSet(), account(0));
    EXPECT_EQ(none.found, 0);
    EXPECT_TRUE(none.rows.isEmpty());
    // A rate of 0 changes the interest column alone; the bill stays listed with its balance.
    const Collected free = PendingBills(yr(), datSet(), account(31, BillWiseRun::Kinds::Sales, 0));
    EXPECT_EQ(pending(free.rows), QStringList{QStringLiteral("SALE S1 05-31 1000.00/600.00 i0.00")});
}

TEST_P(BillWiseReportsTest, WholeDocumentAmountIsThisAccountsOnly)
{
    // Another party's opening item settled older items of its own: its whole
    // amount must not show on this party's opening row.
    addAccount(34, QStringLiteral("OM AGENCIES"), QStringLiteral("OM"), 4);
    // A credit item, because adjust() gives the adjustment the opposite side. The opening document
    // settling it thus has the debit side, like account 31's own opening item.
    const long long old = item(34, 93, QStringLiteral("S"), 40, d(4, 1), d(4, 1), 300, QStringLiteral("2"));
    // Opening items share kind -1, a blank prefix and number 0, so this row differs from account
    // 31's opening document by its party alone. A look-up of the whole amount without the party
    // would bring the 5000 into a row that must show 250.
    adjust(old, -1, QStringLiteral(""), 0, d(4, 1), 5000, 300);
    const Collected c = PendingBills(yr(), datSet(), account(31, BillWiseRun::Kinds::All));
    EXPECT_TRUE(pending(c.rows).contains(QStringLiteral("OPBL 0 04-01 250.00/250.00 i0.00")));
}

TEST_P(BillWiseReportsTest, AdjustedBillsOfAnAccount)
{
    // The options are chosen to clash with the data: the purchase filter although the bills are
    // sales, and an as-on date before receipt R2. found counts adjustments here, not items: two
    // each for S1 and S4 and one for S2.
    const Collected c = AdjustedBills(yr(), datSet(), account(31, BillWiseRun::Kinds::Purchase, 0));
    // Every adjustment of any date, whatever the bills options; balances
    // unsigned and repeated on each row of the item; paid bills with 0.
    EXPECT_EQ(c.found, 5);
    // As S1's balance of 600 stands on both of its rows, adding up the balance column would count
    // it twice.
    EXPECT_EQ(adjusted(c.rows), (QStringList{QStringLiteral("S1 1000.00/600.00 < RVWP R1 06-10 300.00"),
                                             QStringLiteral("S1 1000.00/600.00 < RVWP R2 07-20 100.00"),
                                             QStringLiteral("S2 500.00/0.00 < RVWP R1 06-10 500.00"),
                                             QStringLiteral("S4 100.10/0.00 < RVWP R3 06-03 60.05"),
                                             QStringLiteral("S4 100.10/0.00 < RVWP R4 06-04 40.05")}));
    EXPECT_EQ(c.rows.at(0).DocType.toString(), QStringLiteral("SALE"));
    // This report has no as-on date and no interest, and leaves both columns null instead of
    // filling in a zero.
    EXPECT_TRUE(c.rows.at(0).CurDate.isNull());
    EXPECT_TRUE(c.rows.at(0).Interest.isNull());
    // Account 32 has items but no adjustments, which gives an empty report.
    EXPECT_EQ(AdjustedBills(yr(), datSet(), account(32)).found, 0);
}

TEST(BillWiseRules, InterestByKind)
{
    // The kinds cover the three outcomes: sales kinds add interest, purchase kinds negate it, and
    // the rest (retail bill, opening item, receipt) give 0.
    struct Case {
        int docId;
        double expected;
    } cases[] = {{93, 10}, {2, 10}, {1, -10}, {170, -10}, {210, 0}, {-1, 0}, {67, 0}};
    // 3650 at 10% makes 365 a year, exactly 1 a day, so the expected figures are simply the number
    // of days.
    const QDate june1(2026, 6, 1);
    const QDate june11(2026, 6, 11);
    // Ten days on 3650 at 10% a year.
    for (const Case& k : cases)
        EXPECT_NEAR(Interest(k.docId, june1, june11, 3650, 10), k.expected, 1e-9) << k.docId;
    // With the dates swapped the days turn negative and so does the interest; it is not held at
    // zero.
    EXPECT_NEAR(Interest(93, june11, june1, 3650, 10), -10, 1e-9);
}

TEST(BillWiseRules, RateCheck)
{
    // One message serves an empty, a negative and a non-numeric rate. An empty string as result
    // means the rate may be used. A percent sign after the number does no harm, and nothing is
    // checked when interest is not asked for.
    const QString message =
        QStringLiteral("You have asked to calculate interest but you have not given rate interest.");
    EXPECT_EQ(CheckIntRate(true, QString()), message);
    EXPECT_EQ(CheckIntRate(true, QStringLiteral("-2")), message);
    EXPECT_EQ(CheckIntRate(true, QStringLiteral("abc")), message);
    EXPECT_EQ(CheckIntRate(true, QStringLiteral("12.5%")), QString());
    EXPECT_EQ(CheckIntRate(false, QString()), QString());
}

TEST_P(BillWiseReportsTest, GroupReportBySideAndDocuments)
{
    // Rows come by due date across the parties: R1 (10 June) stands before P7, which is dated 1
    // June but due on 11 June. R1 shows the item's own 200, not the receipt's whole 1000 as in the
    // account report. With salesPurchase set, Both gives the sales kinds, and P7 appears under
    // Payable.
    struct Case {
        Side side;
        bool salesPurchase;
        QStringList rows;
    } cases[] = {
        {Side::Both,
         false,
         {QStringLiteral("RAMA MEDICALS 0 250.00/250.00"), QStringLiteral("ZEN PHARMA S11 1500.00/1500.00"),
          QStringLiteral("RAMA MEDICALS S1 1000.00/600.00"), QStringLiteral("RAMA MEDICALS R1 -200.00/-200.00"),
          QStringLiteral("RAMA MEDICALS P7 -400.00/-400.00"), QStringLiteral("ZEN PHARMA C12 80.00/80.00"),
          QStringLiteral("ZEN PHARMA Y13 -120.00/-120.00")}},
        {Side::Both,
         true,
         {QStringLiteral("ZEN PHARMA S11 1500.00/1500.00"), QStringLiteral("RAMA MEDICALS S1 1000.00/600.00")}},
        {Side::Receivable,
         false,
         {QStringLiteral("RAMA MEDICALS 0 250.00/250.00"), QStringLiteral("ZEN PHARMA S11 1500.00/1500.00"),
          QStringLiteral("RAMA MEDICALS S1 1000.00/600.00"), QStringLiteral("ZEN PHARMA C12 80.00/80.00")}},
        {Side::Payable,
         false,
         {QStringLiteral("RAMA MEDICALS R1 -200.00/-200.00"), QStringLiteral("RAMA MEDICALS P7 -400.00/-400.00"),
          QStringLiteral("ZEN PHARMA Y13 -120.00/-120.00")}},
        {Side::Payable, true, {QStringLiteral("RAMA MEDICALS P7 -400.00/-400.00")}},
    };
    for (const Case& k : cases) {
        const Collected c = GroupPendingBills(mst(), yr(), datSet(), group(4, k.side, k.salesPurchase));
        EXPECT_EQ(grouped(c.rows), k.rows) << int(k.side) << k.salesPurchase;
    }
    const Collected c = GroupPendingBills(mst(), yr(), datSet(), group(4, Side::Both, false));
    EXPECT_EQ(c.rows.at(0).DocType.toString(), QStringLiteral("OPBL"));
    EXPECT_EQ(c.rows.at(0).CurDate.toDate(), d(7, 1));
    // Interest is not worked out for a group, and null says so where 0 would read as a result.
    EXPECT_TRUE(c.rows.at(0).Interest.isNull());
    // As with the account report, id 0 finds nothing instead of everything.
    EXPECT_EQ(GroupPendingBills(mst(), yr(), datSet(), group(0, Side::Both, false)).found, 0);
}

TEST_P(BillWiseReportsTest, MovedAccountMovesItsItems)
{
    // Changes the account master alone. Items and adjustments carry a group id of their own, which
    // the group report reads.
    mst().execute(QStringLiteral("UPDATE ActMst SET ActGrpId = 5 WHERE ActId = 32"));
    // ZEN PHARMA is missing from its new group because its items still hold the old id.
    EXPECT_EQ(grouped(GroupPendingBills(mst(), yr(), datSet(), group(5, Side::Both, false)).rows),
              QStringList{QStringLiteral("SHIV DRUGS P21 -2200.00/-2200.00")});
    // Copies the accounts' present groups into the stored items and adjustments; after a move it
    // has to run before the group report.
    UpdateItemGroups(mst(), yr(), st().gintNewId);
    EXPECT_EQ(grouped(GroupPendingBills(mst(), yr(), datSet(), group(5, Side::Both, false)).rows),
              (QStringList{
                  QStringLiteral("SHIV DRUGS P21 -2200.00/-2200.00"), QStringLiteral("ZEN PHARMA S11 1500.00/1500.00"),
                  QStringLiteral("ZEN PHARMA C12 80.00/80.00"), QStringLiteral("ZEN PHARMA Y13 -120.00/-120.00")}));
    // A stored group that is empty is brought up to date too.
    yr().execute(QStringLiteral("UPDATE AgA2 SET GrpId = NULL WHERE ActId = 31"));
    // In SQL a comparison with NULL is not true, so a plain "differs from" test would pass these
    // rows by. All five adjustments of account 31 must be back in group 4.
    UpdateItemGroups(mst(), yr(), st().gintNewId);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM AgA2 WHERE GrpId = 4")).toInt(), 5);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM AgA1 WHERE ActId = 32 AND GrpId = 5")).toInt(), 3);
}

TEST_P(BillWiseReportsTest, GroupsAndTheirLookUps)
{
    // The pick list is narrower than the look-ups: Sundry Debtors and Sundry Creditors are not in
    // it, though they are found below as 4 and 5. Codes and names are matched in any case, codes
    // also without surrounding blanks, and 0 means not found.
    QStringList names;
    for (const Group& g : ListedGroups(mst(), st().gintNewId))
        names << g.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Capital Account"), QStringLiteral("Current Assets"),
                                  QStringLiteral("Duties & Taxes"), QStringLiteral("Salesmen")}));
    // A group of another type is found by its code or name all the same.
    EXPECT_EQ(FindGroupByCode(mst(), st().gintNewId, QStringLiteral(" sd ")), 4);
    EXPECT_EQ(FindGroupByName(mst(), st().gintNewId, QStringLiteral("sundry creditors")), 5);
    EXPECT_EQ(FindGroupByCode(mst(), st().gintNewId, QStringLiteral("XX")), 0);
    EXPECT_EQ(GroupCode(mst(), 4), QStringLiteral("SD"));
    EXPECT_EQ(GroupName(mst(), 5), QStringLiteral("Sundry Creditors"));
}

TEST_P(BillWiseReportsTest, AccountPicker)
{
    // Look-ups trim the code, ignore case and return 0 when nothing may be chosen. The Profit &
    // Loss Account gives 0 by its name.
    EXPECT_EQ(BillWiseRun::FindAccountByCode(mst(), st().gintNewId, QStringLiteral(" rm ")), 31);
    EXPECT_EQ(BillWiseRun::FindAccountByName(mst(), st().gintNewId, QStringLiteral("zen pharma")), 32);
    EXPECT_EQ(BillWiseRun::FindAccountByName(mst(), st().gintNewId, QStringLiteral("Profit & Loss Account")), 0);
    EXPECT_EQ(BillWiseRun::FindAccountByCode(mst(), st().gintNewId, QStringLiteral("CASH")), 1);
    // The last argument narrows the choice: CASH, found as account 1 without it, is refused, while
    // the party RM is still found.
    EXPECT_EQ(BillWiseRun::FindAccountByCode(mst(), st().gintNewId, QStringLiteral("CASH"), true), 0);
    EXPECT_EQ(BillWiseRun::FindAccountByCode(mst(), st().gintNewId, QStringLiteral("RM"), true), 31);
    QStringList names;
    // The same flag applied to the list, which comes sorted by name and, like the look-up, leaves
    // out the cash account.
    for (const BillWiseRun::Account& a : BillWiseRun::Accounts(mst(), st().gintNewId, true))
        names << a.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Closing Stock Value"), QStringLiteral("Excise"),
                                  QStringLiteral("Opening Balance Difference"), QStringLiteral("RAMA MEDICALS"),
                                  QStringLiteral("SHIV DRUGS"), QStringLiteral("VAT"), QStringLiteral("ZEN PHARMA")}));
    // addBooks() stored a null third line for this account; it arrives as an empty text.
    const BillWiseReports::Address a = AccountAddress(mst(), 31);
    EXPECT_EQ(QStringList({a.add1, a.add2, a.add3, a.city, a.phone}),
              (QStringList{QStringLiteral("4, Tilak Road"), QStringLiteral("Sadashiv Peth"), QString(),
                           QStringLiteral("Pune"), QStringLiteral("020-2444")}));
    // An account without a detail row gives an empty address and no error.
    EXPECT_EQ(AccountAddress(mst(), 32).add1, QString());
}

TEST_P(BillWiseReportsTest, RunLifecycle)
{
    // The ids follow from the rows present: one above the highest id in use, or 1 for an empty
    // table. The second argument names the caller's previous run, whose rows are deleted first; 0
    // means there was none.
    EXPECT_EQ(BillWiseRun::NewRun(datWk(), 0), 1);
    BillWiseRun::Row r;
    r.DocPref = QStringLiteral("S");
    r.DocDate = d(5, 1);
    r.BalAmt = 10.5;
    // 10.5 has an exact binary form, so the sum of 120 rows can be compared with 1260.0 exactly.
    QList<BillWiseRun::Row> rows(120, r);
    BillWiseRun::WriteRows(datWk(), 1, rows);
    EXPECT_EQ(runRows(1), 120);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT sum(BalAmt) FROM TmpBW WHERE TmpBWId = 1")).toDouble(), 1260.0);
    // Another window's run stays while this one starts anew.
    EXPECT_EQ(BillWiseRun::NewRun(datWk(), 0), 2);
    BillWiseRun::WriteRows(datWk(), 2, {r});
    // Run 1 is deleted but run 2 still has its row, so the next id is 3.
    EXPECT_EQ(BillWiseRun::NewRun(datWk(), 1), 3);
    EXPECT_EQ(runRows(1), 0);
    EXPECT_EQ(runRows(2), 1);
    BillWiseRun::DeleteRun(datWk(), 2);
    EXPECT_EQ(runRows(2), 0);
    // Run 3 never got any rows and run 2 is gone, so the table is empty and counting starts again
    // at 1.
    EXPECT_EQ(BillWiseRun::NewRun(datWk(), 3), 1);
}

// Two workstations start a run at once: each one's rows go under an id of
// their own, taken with them under the write lock, and a window's next run
// deletes its own rows only.
TEST_P(BillWiseReportsTest, TwoWorkstationsStartingRunsAtOnceKeepTheirOwnRows)
{
    // A second connection to the same work database plays the other workstation.
    ConnectionPtr other = Databases::open(st(), Databases::DatWkDb);
    BillWiseRun::Row r;
    r.DocPref = QStringLiteral("A");
    r.BalAmt = 1;
    // NewRun() reserves nothing: until rows are written, a second caller gets the same id.
    EXPECT_EQ(BillWiseRun::NewRun(datWk(), 0), BillWiseRun::NewRun(*other, 0));  // both found nothing yet
    // WriteRun() picks the id and writes the rows in one step, so callers must go on with the id
    // it returns and not with one asked for earlier.
    const long long here = BillWiseRun::WriteRun(datWk(), {r, r});
    r.DocPref = QStringLiteral("B");
    const long long there = BillWiseRun::WriteRun(*other, {r});
    EXPECT_NE(here, there);
    EXPECT_EQ(runRows(here), 2);
    EXPECT_EQ(runRows(there), 1);
    EXPECT_EQ(
        datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW WHERE TmpBWId = ? AND DocPref = 'B'"), {here}).toInt(),
        0);
    // The id just freed may be given out again, so next is compared with the other run's id alone.
    const long long next = BillWiseRun::NewRun(*other, there);
    EXPECT_EQ(runRows(there), 0);
    EXPECT_EQ(runRows(here), 2);
    EXPECT_NE(next, here);
}

TEST_P(BillWiseReportsTest, KindLists)
{
    // The counts guard the lists against a kind added or lost unnoticed, which would change both
    // the filters and the interest.
    EXPECT_EQ(BillWiseRun::SalesKinds().size(), 20);
    EXPECT_EQ(BillWiseRun::PurchaseKinds().size(), 19);
    EXPECT_FALSE(BillWiseRun::IsSalesKind(210));
    EXPECT_TRUE(BillWiseRun::IsSalesKind(186));
    EXPECT_TRUE(BillWiseRun::IsPurchaseKind(170));
    QVariantList params;
    // All kinds need no condition: the text stays empty and no parameter is added.
    EXPECT_EQ(BillWiseRun::KindCondition(BillWiseRun::Kinds::All, QStringLiteral("DocId"), params), QString());
    EXPECT_TRUE(params.isEmpty());
    // The text begins with " and", so it has to follow an existing condition. It has one
    // placeholder per kind and appends the values to params, which must therefore be passed on in
    // the same order.
    EXPECT_TRUE(BillWiseRun::KindCondition(BillWiseRun::Kinds::Purchase, QStringLiteral("a.DocId"), params)
                    .startsWith(QStringLiteral(" and a.DocId in (?,?")));
    EXPECT_EQ(params.size(), 19);
    EXPECT_EQ(BillWiseRun::DocTypes(datSet()).value(-1), QStringLiteral("OPBL"));
}

// Runs every TEST_P above once per back end; the plain TEST cases need no database and run once.
INSTANTIATE_BOTH_BACKENDS(BillWiseReportsTest);
