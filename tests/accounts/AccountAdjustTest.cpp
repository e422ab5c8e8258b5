// Account-wise settlement of a party's bill-wise items: the lists, settling
// against an anchor, removing adjustments and the reset of the party's items.
#include "AccountAdjustFixture.h"
#include "accounts/BillWise.h"

using AccountAdjust::State;

namespace {

// Runs the settlement functions on items stored by the fixture and compares what the database
// holds afterwards. The helpers fill in company and location, so a test names just the lists and
// ticks it is about.
class AccountAdjustTest : public AccountAdjustFixture {
protected:
    // Gives each case of a looped test an empty start inside one database. Both tables must be
    // emptied, since an adjustment left behind would still show up in the adjustments compared for
    // the next case.
    void clearItems()
    {
        yr().execute(QStringLiteral("DELETE FROM AgA1"));
        yr().execute(QStringLiteral("DELETE FROM AgA2"));
    }
    // Company and location are read at the moment of the call, so a test can change gintLocId
    // after creating its items and see which location the posting uses.
    void post(const State& s) { AccountAdjust::PostSettlement(yr(), st().gintNewId, st().gintLocId, s); }
    void remove(const State& s) { AccountAdjust::RemoveAdjustments(yr(), st().gintNewId, st().gintLocId, s); }

    // Today is fixed at 15 June 2026 because the reset writes it into EDT and MDT, and the
    // expected rows also carry it as the due date of receipt items.
    AccountAdjust::ResetArgs resetArgs(long long actId)
    {
        AccountAdjust::ResetArgs a;
        a.newId = st().gintNewId;
        a.oldId = st().gintOldId;
        a.locId = st().gintLocId;
        a.yearStart = st().gdtFrDate;
        a.actId = actId;
        a.today = QDate(2026, 6, 15);
        return a;
    }
    // Every written column of the party's items, by id.
    QStringList itemColumns(long long actId)
    {
        QStringList out;
        QSqlQuery q = yr().exec(
            QStringLiteral("SELECT DocId, DocPref, DocNo, DocDate, DueDate, File1Id, GrpId, ActEffect, DocAmt, "
                           "DocRmk, AgA1Ext, NewId, OldId, LocId, MOut, WID, EDT, MDT, LocIdD, LocIdS FROM AgA1 "
                           "WHERE ActId = ? ORDER BY AgA1Id"),
            {actId});
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 20; ++i) {
                const QVariant v = q.value(i);
                // Columns 3, 4, 16 and 17 are dates and 8 is the amount; they are formatted here
                // so that the text does not depend on how a backend returns them. A column added
                // to the SELECT shifts these positions and the loop's limit of 20.
                f << (i == 3 || i == 4 || i == 16 || i == 17 ? toDate(v).toString(Qt::ISODate)
                      : i == 8                               ? QString::number(v.toDouble(), 'f', 2)
                                                             : v.toString());
            }
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
};

// S1 has 600 of its 1000 adjusted, so it appears twice: 400 among the debits and 600 among the
// adjusted bills. S3 is fully adjusted and appears as a bill only. S9 has 150 adjusted against
// 100, so it enters no list and is reported as a negative. S7 belongs to the other party and must
// not appear at all.
TEST_P(AccountAdjustTest, LoadListsPendingItemsBySideAndAdjustedBills)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600);
    item(QString(), 0, 300, 1, party, BillWise::kOpeningDocId, QStringLiteral("1"));
    item(QStringLiteral("S"), 2, 500, 8);
    item(QStringLiteral("R"), 2, 400, 6);
    const long long full = item(QStringLiteral("S"), 3, 200, 9);
    adjust(full, QStringLiteral("R"), 3, 200);
    const long long neg = item(QStringLiteral("S"), 9, 100, 10);
    adjust(neg, QStringLiteral("R"), 4, 150);
    item(QStringLiteral("S"), 7, 50, 3, other);

    QStringList negatives;
    const State s = load(&negatives);
    // Rows come by date, not by insertion: the opening item of 1 May was added after S1 of 5 May
    // but is listed first.
    EXPECT_EQ(rows(s.debits),
              QStringList({"01-05-2026||OPBL|300.00", "05-05-2026|S1|SALE|400.00", "08-05-2026|S2|SALE|500.00"}));
    EXPECT_EQ(rows(s.credits), QStringList({"06-05-2026|R2|RCPT|400.00"}));
    EXPECT_EQ(rows(s.bills), QStringList({"05-05-2026|S1|SALE|600.00", "09-05-2026|S3|SALE|200.00"}));
    // oriAmt differs by list: for a bill it is the document's full 1000, for a pending item it is
    // the outstanding 400, the ceiling for a typed amount.
    EXPECT_DOUBLE_EQ(s.bills[0].oriAmt, 1000);
    EXPECT_DOUBLE_EQ(s.debits[1].oriAmt, 400);
    EXPECT_EQ(s.bills[0].id, s1);
    EXPECT_EQ(negatives, QStringList({"Negative differnce found for S9"}));
    EXPECT_TRUE(s.debitsEnabled && s.creditsEnabled && s.billsEnabled);
    EXPECT_FALSE(s.detailEnabled || s.adjustEnabled || s.removeEnabled || s.debitAnchor || s.creditAnchor);
    // The outstanding amounts are added, not the document amounts: 300 + 400 + 500.
    EXPECT_DOUBLE_EQ(AccountAdjust::Total(s.debits), 1200);

    const QList<AccountAdjust::ListRow> detail = AccountAdjust::AdjustmentDetail(yr(), st().gintNewId, s1);
    EXPECT_EQ(rows(detail), QStringList({"20-05-2026|R1|RCPT|600.00"}));
}

TEST_P(AccountAdjustTest, PartiesAreAccountsOutsideCashBankIncomeExpenseSalesAndPurchaseGroups)
{
    QStringList names;
    for (const AccountAdjust::Party& p : AccountAdjust::Parties(mst(), st().gintNewId))
        names << p.name;
    EXPECT_TRUE(names.contains(QStringLiteral("RAMA MEDICALS")));
    EXPECT_TRUE(names.contains(QStringLiteral("SHYAM AGENCIES")));
    for (const char* notParty : {"Cash Account", "Sales Account", "Purchase Account", "Rounding"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(notParty))) << notParty;
    EXPECT_TRUE(std::is_sorted(names.cbegin(), names.cend()));
    // IsParty answers for a single account and has to agree with the list, so it is tried on an
    // account that belongs there and on two that do not.
    EXPECT_TRUE(AccountAdjust::IsParty(mst(), party));
    EXPECT_FALSE(AccountAdjust::IsParty(mst(), 1));
    EXPECT_FALSE(AccountAdjust::IsParty(mst(), 2));
}

// Settling ticked rows against an anchor, in full or in part.
TEST_P(AccountAdjustTest, SettlingAgainstAnAnchorMovesAmountsIntoAdjustments)
{
    struct Tick {
        int row;
        double amount;  // 0: the row's outstanding
    };
    struct Item {
        const char* pref;
        long long no;
        double amt;
        int day;
    };
    // The anchor's item keeps its stored amount and the adjustments count against it, while a
    // settled item shrinks by what was taken and disappears at zero. In the first case S1 (600)
    // goes, S2 falls from 500 to 100, and R1 still reads 1000 although 600 + 400 leave nothing
    // outstanding. In the second the anchor S1 also reads 1000, with 1000 - 300 - 200 = 500
    // outstanding.
    const struct {
        const char* name;
        QList<Item> items;
        AccountAdjust::Side anchorSide;
        int anchorRow;
        QList<Tick> ticks;
        QStringList itemsAfter;
        QStringList adjustmentsAfter;
        double anchorOutstanding;
    } cases[] = {
        {"credit anchor settles one debit whole and one in part",
         {{"S", 1, 600, 5}, {"S", 2, 500, 6}, {"R", 1, 1000, 7}},
         AccountAdjust::Side::Credit,
         0,
         {{0, 0}, {1, 400}},
         {"S2/1:100.00", "R1/2:1000.00"},
         {"S1>R1/1:600.00", "S2>R1/1:400.00"},
         0},
        {"debit anchor settles two credits whole",
         {{"S", 1, 1000, 5}, {"R", 1, 300, 6}, {"R", 2, 200, 7}},
         AccountAdjust::Side::Debit,
         0,
         {{0, 0}, {1, 0}},
         {"S1/1:1000.00"},
         {"R1>S1/2:300.00", "R2>S1/2:200.00"},
         500},
        {"part of a credit settles a debit",
         {{"S", 1, 500, 5}, {"R", 1, 800, 6}},
         AccountAdjust::Side::Debit,
         0,
         {{0, 500}},
         {"S1/1:500.00", "R1/2:300.00"},
         {"R1>S1/2:500.00"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearItems();
        for (const Item& i : c.items)
            item(QString::fromLatin1(i.pref), i.no, i.amt, i.day);
        State s = load();
        // The anchor has to be ticked first, because the first tick decides which side is the
        // anchor and which side is settled.
        AccountAdjust::TickUnadjusted(s, c.anchorSide, c.anchorRow, true);
        const AccountAdjust::Side settled =
            c.anchorSide == AccountAdjust::Side::Debit ? AccountAdjust::Side::Credit : AccountAdjust::Side::Debit;
        for (const Tick& t : c.ticks) {
            // Ticking comes before typing: an amount can be edited only on a ticked row of the
            // side being settled.
            AccountAdjust::TickUnadjusted(s, settled, t.row, true);
            if (t.amount > 0) {
                // An empty message means the amount is accepted. The check and the change are
                // separate calls, so SetAmount follows only after the check has passed.
                ASSERT_EQ(AccountAdjust::CheckTypedAmount(s, settled, t.row, t.amount), QString());
                AccountAdjust::SetAmount(s, settled, t.row, t.amount);
            }
        }
        ASSERT_EQ(AccountAdjust::CheckSettlement(s), QString());
        const long long anchorId = AccountAdjust::ListOf(s, c.anchorSide)[c.anchorRow].id;
        post(s);
        EXPECT_EQ(items(), c.itemsAfter);
        EXPECT_EQ(adjustments(), c.adjustmentsAfter);
        EXPECT_DOUBLE_EQ(BillWise::Outstanding(yr(), st().gintNewId, anchorId), c.anchorOutstanding);
    }
}

// The adjustment row mixes two documents: AgA1Id and DocAmt (1000) come from the anchor R1, while
// the document number, dates, File1Id and side come from the settled S1, and AdjAmt is the 600
// settled.
TEST_P(AccountAdjustTest, AnAdjustmentRecordsTheSettledDocumentAndTheAnchorsAmount)
{
    item(QStringLiteral("S"), 1, 600, 5);
    const long long r1 = item(QStringLiteral("R"), 1, 1000, 7);
    // The items were stored at location 1; the 3 expected in the adjustment shows that it takes
    // the location of the posting.
    st().gintLocId = 3;
    State s = load();
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Credit, 0, true);
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Debit, 0, true);
    post(s);
    QSqlQuery q = yr().exec(QStringLiteral("SELECT AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, DocDate, "
                                           "DueDate, File1Id, GrpId, ActId, ActEffect, DocAmt, AdjAmt, AgA2Ext "
                                           "FROM AgA2"));
    ASSERT_TRUE(q.next());
    QStringList f;
    for (int i = 0; i < 16; ++i)
        f << (i == 7 || i == 8     ? toDate(q.value(i)).toString(Qt::ISODate)
              : i == 13 || i == 14 ? QString::number(q.value(i).toDouble(), 'f', 2)
                                   : q.value(i).toString());
    EXPECT_EQ(f, QStringList({QString::number(r1), QString::number(st().gintNewId), QString::number(st().gintOldId),
                              "3", "93", "S", "1", "2026-05-05", "2026-05-05", "10", "4", QString::number(party), "1",
                              "1000.00", "600.00", ""}));
    // One settled document gives exactly one adjustment row.
    EXPECT_FALSE(q.next());
}

// Two postings of the same pair must end in one row of 100 + 200 = 300, not in two rows. R1's item
// falls from 300 to 200 and then disappears, while the anchor S1 keeps its 1000.
TEST_P(AccountAdjustTest, SettlingTheSameDocumentAgainstTheSameAnchorAddsToItsAdjustment)
{
    item(QStringLiteral("S"), 1, 1000, 5);
    item(QStringLiteral("R"), 1, 300, 6);
    for (double amount : {100.0, 200.0}) {
        // The state is loaded anew for each round: the first posting changes R1's outstanding
        // amount, and a posting from an outdated state is refused.
        State s = load();
        AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Debit, 0, true);
        AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Credit, 0, true);
        AccountAdjust::SetAmount(s, AccountAdjust::Side::Credit, 0, amount);
        post(s);
    }
    EXPECT_EQ(adjustments(), QStringList({"R1>S1/2:300.00"}));
    EXPECT_EQ(items(), QStringList({"S1/1:1000.00"}));
}

// Debits are S1 (600) and S2 (500). With R1 as anchor, both ticked make 1100 against 1000 and are
// refused; typing 400 for S2 gives exactly 1000 and passes, 450 gives 1050 and does not. With S2
// as anchor the limit is 500, so beside R2's 100 an amount of 400 for R1 passes and 401 fails.
TEST_P(AccountAdjustTest, ChecksBeforeSettlingAndOfTypedAmounts)
{
    item(QStringLiteral("S"), 1, 600, 5);
    item(QStringLiteral("S"), 2, 500, 6);
    item(QStringLiteral("R"), 1, 1000, 7);
    item(QStringLiteral("R"), 2, 100, 4);
    // Credits are listed by date: R2 (100) then R1 (1000).
    const struct {
        AccountAdjust::Side anchorSide;
        int anchorRow;
        QList<int> ticks;
        int editRow;  // -1: the check before settling
        double typed;
        const char* expected;
    } cases[] = {
        {AccountAdjust::Side::Credit, 1, {}, -1, 0, "You have not selected any record for adjustment."},
        {AccountAdjust::Side::Credit, 1, {0, 1}, -1, 0, "Total of Dr amount is more than Adjusted Cr Amount."},
        {AccountAdjust::Side::Debit, 0, {1}, -1, 0, "Total of Cr amount is more than Adjusted Dr Amount."},
        {AccountAdjust::Side::Debit, 0, {0}, -1, 0, ""},
        {AccountAdjust::Side::Credit, 1, {0, 1}, 1, 400, ""},
        {AccountAdjust::Side::Credit, 1, {0, 1}, 1, 0, "Amount can not be zero."},
        {AccountAdjust::Side::Credit, 1, {0, 1}, 1, 500.01, "Amount can not be more than original amount."},
        {AccountAdjust::Side::Credit,
         1,
         {0, 1},
         1,
         450,
         "Total Amount can not be more than selected Adjusted Cr amount."},
        {AccountAdjust::Side::Debit,
         1,
         {0, 1},
         1,
         401,
         "Total Amount can not be more than selected Adjusted Dr amount."},
        {AccountAdjust::Side::Debit, 1, {0, 1}, 1, 400, ""},
    };
    for (const auto& c : cases) {
        // Nothing is posted in this test, so the same four items serve each case; loading again
        // just clears the ticks and typed amounts.
        State s = load();
        AccountAdjust::TickUnadjusted(s, c.anchorSide, c.anchorRow, true);
        const AccountAdjust::Side settled =
            c.anchorSide == AccountAdjust::Side::Debit ? AccountAdjust::Side::Credit : AccountAdjust::Side::Debit;
        for (int r : c.ticks)
            AccountAdjust::TickUnadjusted(s, settled, r, true);
        const QString got = c.editRow < 0 ? AccountAdjust::CheckSettlement(s)
                                          : AccountAdjust::CheckTypedAmount(s, settled, c.editRow, c.typed);
        // QString compares null and empty as equal, so the expected "" matches either form of no
        // message.
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST_P(AccountAdjustTest, TheFirstTickChoosesTheAnchorAndTicksOfTheOtherSideMarkItemsToSettle)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 100);
    item(QStringLiteral("S"), 2, 500, 6);
    item(QStringLiteral("R"), 2, 300, 7);
    State s = load();
    AccountAdjust::ShowDetail(s, 0, AccountAdjust::AdjustmentDetail(yr(), st().gintNewId, s1));
    EXPECT_TRUE(s.detailEnabled);

    // Row 1 is S2. The tick makes it the anchor, closes its own list, the bills and the detail,
    // and opens the credits and the adjust button, so a second anchor cannot be picked.
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Debit, 1, true);
    // Left unset on purpose of the call: AnchorSide fills it, and its value counts only when the
    // function returns true.
    AccountAdjust::Side side;
    ASSERT_TRUE(AccountAdjust::AnchorSide(s, &side));
    EXPECT_EQ(side, AccountAdjust::Side::Debit);
    EXPECT_EQ(s.anchor, 1);
    EXPECT_FALSE(s.debitsEnabled || s.billsEnabled || s.detailEnabled);
    EXPECT_TRUE(s.creditsEnabled && s.adjustEnabled);
    EXPECT_FALSE(AccountAdjust::CanEditAmount(s, AccountAdjust::Side::Credit, 0));  // not ticked yet

    // With an anchor chosen, a tick on the other side marks an item to settle: the anchor stays at
    // row 1 and that row's amount becomes editable until it is unticked.
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Credit, 0, true);
    EXPECT_EQ(s.anchor, 1);
    EXPECT_FALSE(s.creditAnchor);
    EXPECT_TRUE(AccountAdjust::CanEditAmount(s, AccountAdjust::Side::Credit, 0));
    EXPECT_FALSE(AccountAdjust::CanEditAmount(s, AccountAdjust::Side::Debit, 1));  // the anchor's own side
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Credit, 0, false);
    EXPECT_FALSE(AccountAdjust::CanEditAmount(s, AccountAdjust::Side::Credit, 0));

    // Clearing the edit state drops the anchor, so the next tick can choose one again.
    AccountAdjust::ClearEditState(s);
    EXPECT_FALSE(AccountAdjust::AnchorSide(s, &side));
}

// Removal works either on whole bills or on single adjustments of the shown bill. Bill 0 is ticked
// first, then an adjustment of bill 1; bill 0 must lose its tick, or the state would still mark a
// bill whose adjustments are not the ones being removed.
TEST_P(AccountAdjustTest, TickingAnAdjustmentKeepsOnlyTheShownBillTickedAndClearsTheOtherFlags)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    const long long s2 = item(QStringLiteral("S"), 2, 800, 6);
    adjust(s1, QStringLiteral("R"), 1, 100);
    adjust(s2, QStringLiteral("R"), 2, 200);
    State s = load();
    ASSERT_EQ(s.bills.size(), 2);
    AccountAdjust::TickBill(s, 0, true);
    EXPECT_TRUE(s.removeBills && s.removeEnabled);
    AccountAdjust::TickBill(s, 0, false);
    EXPECT_FALSE(s.removeEnabled);
    AccountAdjust::TickBill(s, 0, true);
    AccountAdjust::ShowDetail(s, 1, AccountAdjust::AdjustmentDetail(yr(), st().gintNewId, s2));
    AccountAdjust::TickAdjustment(s, 0, true);
    EXPECT_TRUE(s.removeAdjustments && s.removeEnabled);
    EXPECT_FALSE(s.removeBills || s.debitAnchor || s.creditAnchor);
    EXPECT_FALSE(s.debitsEnabled || s.creditsEnabled || s.billsEnabled);
    EXPECT_FALSE(s.bills[0].ticked);
    EXPECT_TRUE(s.bills[1].ticked);
    // Unticking the last adjustment leaves nothing to remove, so the button goes off again.
    AccountAdjust::TickAdjustment(s, 0, false);
    EXPECT_FALSE(s.removeEnabled);
}

// Released amounts go back to the documents that made the adjustments. R1 still has an item with
// 100, which grows by 600 to 700. R2 has none left, so a new item of 300 is written and comes last
// by id. S1's stored 1000 does not change, since the adjustments were only counted against it.
TEST_P(AccountAdjustTest, RemovingAWholeBillReleasesEveryAdjustmentToItsDocument)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    item(QStringLiteral("R"), 1, 100, 6);  // R1's own rest
    adjust(s1, QStringLiteral("R"), 1, 600);
    adjust(s1, QStringLiteral("R"), 2, 300, 21, QStringLiteral("X"));  // R2 was used up
    State s = load();
    ASSERT_EQ(rows(s.bills), QStringList({"05-05-2026|S1|SALE|900.00"}));
    AccountAdjust::TickBill(s, 0, true);
    remove(s);
    EXPECT_EQ(adjustments(), QStringList());
    EXPECT_EQ(items(), QStringList({"S1/1:1000.00", "R1/2:700.00", "R2/2:300.00"}));
    // The new item is built from the adjustment: its document, dates and side, with the
    // adjustment's X placed after eight blanks in AgA1Ext. EDT and MDT carry the current date; %3
    // stands twice and one arg call fills both.
    EXPECT_EQ(itemColumns(party).last(),
              QStringLiteral("67|R|2|2026-05-21|2026-05-21|20|4|2|300.00||        X|%1|%2|1|0|0|%3|%3|0|0")
                  .arg(st().gintNewId)
                  .arg(st().gintOldId)
                  .arg(QDate::currentDate().toString(Qt::ISODate)));

    // Loaded again, S1 has moved from the bills back to the debits with its full amount, and both
    // receipts are open credits.
    const State after = load();
    EXPECT_EQ(rows(after.debits), QStringList({"05-05-2026|S1|SALE|1000.00"}));
    EXPECT_EQ(rows(after.credits), QStringList({"06-05-2026|R1|RCPT|700.00", "21-05-2026|R2|RCPT|300.00"}));
    EXPECT_TRUE(after.bills.isEmpty());
}

// S1 has 600 + 300 adjusted and 100 outstanding. Removing R2's 300 brings that to 400 and gives R2
// an item again, while R1's adjustment stays.
TEST_P(AccountAdjustTest, RemovingOneAdjustmentRestoresTheBillsOutstandingByItsAmount)
{
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600, 20);
    adjust(s1, QStringLiteral("R"), 2, 300, 21);
    State s = load();
    AccountAdjust::TickBill(s, 0, true);  // cleared by ticking an adjustment
    AccountAdjust::ShowDetail(s, 0, AccountAdjust::AdjustmentDetail(yr(), st().gintNewId, s1));
    ASSERT_EQ(rows(s.detail), QStringList({"20-05-2026|R1|RCPT|600.00", "21-05-2026|R2|RCPT|300.00"}));
    // Row 1 of the detail is R2. This tick replaces the earlier tick on the whole bill, which
    // would otherwise have released R1's 600 as well.
    AccountAdjust::TickAdjustment(s, 1, true);
    remove(s);
    EXPECT_EQ(adjustments(), QStringList({"R1>S1/2:600.00"}));
    EXPECT_EQ(items(), QStringList({"S1/1:1000.00", "R2/2:300.00"}));
    EXPECT_DOUBLE_EQ(BillWise::Outstanding(yr(), st().gintNewId, s1), 400);
}

// The state still holds S1 with 600 outstanding when a further adjustment of 500 leaves it 100.
// Posting must notice the difference and refuse, or S1 would be settled for more than it is worth.
TEST_P(AccountAdjustTest, SettlingItemsChangedMeanwhileWritesNothing)
{
    const long long s1 = item(QStringLiteral("S"), 1, 600, 5);
    item(QStringLiteral("R"), 1, 1000, 7);
    State s = load();
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Credit, 0, true);
    AccountAdjust::TickUnadjusted(s, AccountAdjust::Side::Debit, 0, true);
    adjust(s1, QStringLiteral("R"), 9, 500);  // another workstation
    // Taken after the other adjustment was stored, so the comparison at the end covers just what
    // the refused posting might have written.
    const QStringList before = items() + adjustments();
    // Caught by hand instead of with EXPECT_THROW, because the exception must also say that it is
    // a concurrency error.
    try {
        post(s);
        FAIL() << "settled items that had changed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConcurrency());
    }
    EXPECT_EQ(items() + adjustments(), before);
}

// The rebuilt items come from three sources: each opening balance row, the voucher whose header is
// the party, and each voucher line for the party. The sign of an opening balance chooses the side:
// -5000 becomes 5000 on side 2, 200 stays on side 1.
TEST_P(AccountAdjustTest, ResetRebuildsItemsFromOpeningBalancesAndVouchersWithoutAdjustments)
{
    // 59 characters long, so that the cut to 50 shows for both an opening balance and a voucher
    // line.
    const QString longRemark = QStringLiteral("OPENING BALANCE BROUGHT FORWARD FROM THE EARLIER BOOKS 2025");
    opening(party, 1, -5000, longRemark);
    opening(party, 2, 200, QStringLiteral("B"));
    opening(other, 1, 700, QString());
    // The party's own bill: the voucher's header is the party.
    const long long bill = voucher(93, QStringLiteral("S"), 7, QDate(2026, 5, 3), party, QStringLiteral("1"), 1180,
                                   QStringLiteral("bill"));
    // Lines for accounts other than the party give no item; the bill enters once, with the
    // header's 1180 (1000 + 180).
    line(bill, 6, 2, QStringLiteral("2"), 1000);
    line(bill, 24, 27, QStringLiteral("2"), 180);
    // Supplies the due days of the bill: 3 May plus 30 days is the expected 2 June. The receipt
    // has no such document, and its items are expected to fall due on the reset's today.
    tradeDocument(93, QStringLiteral("S"), 7, QDate(2026, 5, 3), QStringLiteral("30"));
    // A receipt of two lines for the party and one for another party.
    const long long rct = voucher(67, QStringLiteral("R"), 5, QDate(2026, 5, 10), 1, QStringLiteral("1"), 1000);
    // Two lines for the same party stay two items, 500 and 400; they are not added up. The third
    // line, for the other party, must not enter.
    line(rct, 4, party, QStringLiteral("2"), 500, QStringLiteral("first line"));
    line(rct, 4, party, QStringLiteral("2"), 400, longRemark);
    line(rct, 5, other, QStringLiteral("2"), 100);
    // Items and adjustments as they stood.
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600);
    const long long o1 = item(QStringLiteral("S"), 8, 50, 5, other);
    adjust(o1, QStringLiteral("R"), 8, 20);
    // Taken after the other party's opening balance and receipt line were stored, so a reset that
    // also rebuilt that party would show as a difference.
    const QStringList otherBefore = items(other);

    AccountAdjust::ResetPartyItems(yr(), mst(), resetArgs(party));

    const QString co = QString::number(st().gintNewId);
    const QString yrId = QString::number(st().gintOldId);
    const QString start = st().gdtFrDate.toString(Qt::ISODate);
    // The columns from NewId to LocIdS, equal in all rebuilt rows. Its leading bar closes the
    // empty AgA1Ext, which is why the rows below end in a bar of their own.
    const QString tail = QStringLiteral("|%1|%2|1|0|0|2026-06-15|2026-06-15|0|0").arg(co, yrId);
    // The order by id is also checked: opening balances first, then the bill, then the receipt's
    // lines.
    EXPECT_EQ(itemColumns(party),
              QStringList({"-1||0|" + start + "|" + start + "|0|4|2|5000.00|" + longRemark.left(50) + "|" + tail,
                           "-1||0|" + start + "|" + start + "|0|4|1|200.00|B|" + tail,
                           QStringLiteral("93|S|7|2026-05-03|2026-06-02|%1|4|1|1180.00|bill|").arg(bill) + tail,
                           QStringLiteral("67|R|5|2026-05-10|2026-06-15|%1|4|2|500.00|first line|").arg(rct) + tail,
                           QStringLiteral("67|R|5|2026-05-10|2026-06-15|%1|4|2|400.00|").arg(rct) +
                               longRemark.left(50) + "|" + tail}));
    EXPECT_EQ(adjustments(), QStringList());
    EXPECT_EQ(items(other), otherBefore);
    EXPECT_EQ(adjustments(other), QStringList({"R8>S8/2:20.00"}));
}

// A party with no opening balance gets no opening item, not even one with a zero amount.
TEST_P(AccountAdjustTest, ResetOfAPartyWithoutOpeningBalanceWritesOnlyItsVoucherItems)
{
    const long long rct = voucher(67, QStringLiteral("R"), 5, QDate(2026, 5, 10), 1, QStringLiteral("1"), 100);
    line(rct, 4, party, QStringLiteral("2"), 100);
    AccountAdjust::ResetPartyItems(yr(), mst(), resetArgs(party));
    EXPECT_EQ(items(), QStringList({"R5/2:100.00"}));
}

// The old item S1 and its adjustment of 600 must survive the failure, so the reset's deletes and
// inserts have to stand or fall together.
TEST_P(AccountAdjustTest, AResetThatFailsChangesNothing)
{
    const long long rct = voucher(67, QStringLiteral("R"), 5, QDate(2026, 5, 10), 1, QStringLiteral("1"), 100);
    line(rct, 4, party, QStringLiteral("2"), 100);
    const long long s1 = item(QStringLiteral("S"), 1, 1000, 5);
    adjust(s1, QStringLiteral("R"), 1, 600);
    yr().execRaw(QStringLiteral("DROP TABLE SP"));  // the due date cannot be read
    // Read after the table is dropped, so that the failed reset is the only step between the two
    // readings.
    const QStringList before = items() + adjustments();
    EXPECT_THROW(AccountAdjust::ResetPartyItems(yr(), mst(), resetArgs(party)), DbError);
    EXPECT_EQ(items() + adjustments(), before);
}

// Cases written with TEST_P run only once they are instantiated; this line runs the whole suite on
// both database backends.
INSTANTIATE_BOTH_BACKENDS(AccountAdjustTest);

}  // namespace
