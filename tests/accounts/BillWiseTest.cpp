// Open items and adjustments: new documents, edits, deletes, opening items
// and the negative rewrite, on both back ends.
#include "BillWiseFixture.h"
#include "core/LibFun01.h"
#include "support/TestRows.h"

#include <QSqlQuery>

using namespace BillWise;

namespace {

// Adds nothing to the fixture; a class of its own gives these tests their own suite name. In the
// tests bill() makes a debit document S and receipt() a credit document R, the last number being
// the day in May 2026. postNew() saves a document with its pending items settled. An item keeps
// its full amount when settled; what is still owed is that amount less the adjustments against it.
class BillWiseTest : public BillWiseFixture {};

// ------------------------------------------------------------ pure rules

TEST(BillWiseRules, AutoAdjustFillsOldestFirst)
{
    // The remaining amount is handed out from the first row down, each row taking at most its own
    // amount. With 1000 the rows get 600 and 400. With 2000 they are full at 1350 and the surplus
    // is left to the caller. Zero or a negative amount leaves every row at 0, and the rest of
    // 0.015 from 600.015 is rounded to 0.02.
    struct Case {
        double remaining;
        QList<double> expected;
    };
    const Case cases[] = {
        {1000, {600, 400, 0}}, {2000, {600, 700, 50}}, {0, {0, 0, 0}},
        {-5, {0, 0, 0}},       {600, {600, 0, 0}},     {600.015, {600, 0.02, 0}},
    };
    for (const Case& c : cases) {
        // Fresh rows for each case, because AutoAdjust() writes its result into them.
        QList<AdjRow> rows(3);
        rows[0].amount = 600;
        rows[1].amount = 700;
        rows[2].amount = 50;
        rows[2].adjusted = 9;  // earlier values are cleared first
        AutoAdjust(rows, c.remaining);
        QList<double> got;
        for (const AdjRow& r : rows)
            got << r.adjusted;
        // The lists are compared by exact equality, so the 0.02 has to be stored as a rounded
        // value and not as a nearby remainder.
        EXPECT_EQ(got, c.expected) << c.remaining;
    }
}

TEST(BillWiseRules, ValidationMessages)
{
    // Settling less than the total is allowed, as the rest stays open on the document: 600 of 1000
    // passes. What later documents adjusted counts too, so 600 + 500 against 1000 is refused. A
    // row above its own amount (800 of 700) has a message of its own and is the one case that
    // reports a row.
    struct Case {
        double adj0, adj1, total, adjBy;
        QString message;
        int badRow;
    };
    const Case cases[] = {
        {600, 400, 1000, 0, QString(), -1},
        {600, 0, 1000, 0, QString(), -1},
        {600, 400, 900, 0, QStringLiteral("Amount is not adjusted properly"), -1},
        {600, 0, 1000, 500, QStringLiteral("Amount is not adjusted properly"), -1},
        {0, 800, 1000, 0, QStringLiteral("Amount is greater than Doc Amount."), 1},
        // A negative amount would lift the document's own item above its amount.
        {-100, 0, 1000, 0, QStringLiteral("Amount is not adjusted properly"), -1},
    };
    for (const Case& c : cases) {
        QList<AdjRow> rows(2);
        rows[0].amount = 600;
        rows[1].amount = 700;
        rows[0].adjusted = c.adj0;
        rows[1].adjusted = c.adj1;
        // Starts at a value no case expects, so the call must set -1 itself when no row is to
        // blame.
        int bad = 99;
        EXPECT_EQ(ValidateAdjustment(rows, c.total, c.adjBy, &bad), c.message) << c.adj0 << " " << c.adj1;
        EXPECT_EQ(bad, c.badRow);
    }
}

TEST(BillWiseRules, TypedAmountChecksInOrder)
{
    // The earliest failing check gives the message: row against its own amount, then the typed
    // amount against the total, then the sum of all rows. 700 in row 1 is refused by itself,
    // before the sum of 900 matters. 550 is fine alone but makes 750 with row 0's 200. 400 makes
    // exactly the 600 allowed.
    struct Case {
        int row;
        double typed;
        QString message;
    };
    const Case cases[] = {
        {0, 600, QString()},
        {0, 0, QString()},
        {0, 600.01, QStringLiteral("Adjusted amount can not be more than Doc Amount.")},
        {1, 700, QStringLiteral("Adjusted amount can not be more than Total Amount.")},
        {1, 550, QStringLiteral("Total Adjusted amount can not be more than Total Amount.")},
        {1, 400, QString()},
        {1, -5, QStringLiteral("Adjusted amount can not be less than zero.")},
    };
    // All cases share this object, so the check must not store what was typed: had the first case
    // left 600 in row 0, the later 400 would be refused.
    Loaded l;
    l.total = 650;
    l.adjBy = 50;  // 600 may still be settled
    l.rows.resize(2);
    l.rows[0].amount = 600;
    l.rows[1].amount = 900;
    // Typing 600 into row 0 replaces this 200 and is not added to it; otherwise the first case
    // would come to 800 and fail.
    l.rows[0].adjusted = 200;
    for (const Case& c : cases)
        EXPECT_EQ(CheckTypedAmount(l, c.row, c.typed), c.message) << c.row << " " << c.typed;
}

TEST(BillWiseRules, GridTexts)
{
    // An opening item has neither prefix nor number, so the grid shows nothing instead of a 0.
    EXPECT_EQ(DocNoText(kOpeningDocId, QString(), 0), QString());
    EXPECT_EQ(DocNoText(93, QStringLiteral("S"), 12), QStringLiteral("S12"));
    EXPECT_EQ(DrCr(QStringLiteral("1")), QStringLiteral("Dr"));
    EXPECT_EQ(DrCr(QStringLiteral("2")), QStringLiteral("Cr"));
    // Fit8() trims first, then pads or cuts to exactly eight characters, so that even a null text
    // becomes eight blanks. Stored items show the same width in AgA1Ext.
    EXPECT_EQ(Fit8(QStringLiteral("  ab")), QStringLiteral("ab      "));
    EXPECT_EQ(Fit8(QStringLiteral("abcdefghij")), QStringLiteral("abcdefgh"));
    EXPECT_EQ(Fit8(QString()), QStringLiteral("        "));
}

// ------------------------------------------------------------ new documents

TEST_P(BillWiseTest, NewDocumentSettlesPendingItemsOldestFirst)
{
    // The receipts' items stay at 700 and 600 in each case, as settling adds adjustments and
    // leaves the settled item alone. The bill gets an item of its own just for what it could not
    // settle: 1500 - 600 - 700 = 200, and none at 1000 or 300.
    struct Case {
        double amount;
        QStringList items;  // the bill's own item, after the two receipts'
        QStringList adjustments;
    };
    const Case cases[] = {
        {1000, {}, {QStringLiteral("S1>R1:600.00"), QStringLiteral("S1>R2:400.00")}},
        {1500, {QStringLiteral("S1/1:200.00")}, {QStringLiteral("S1>R1:600.00"), QStringLiteral("S1>R2:700.00")}},
        {300, {}, {QStringLiteral("S1>R1:300.00")}},
    };
    for (const Case& c : cases) {
        // The cases share one database, so both tables are emptied; a leftover item would be
        // settled by the next bill.
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(2, 700, 12));  // the later receipt is stored first
        // Stored second but dated earlier, so settling by id instead of by date would take R2
        // first.
        postNew(receipt(1, 600, 5));
        postNew(bill(1, c.amount));
        EXPECT_EQ(items(), QStringList({QStringLiteral("R2/2:700.00"), QStringLiteral("R1/2:600.00")}) + c.items)
            << c.amount;
        EXPECT_EQ(adjustments(), c.adjustments) << c.amount;
    }
}

TEST_P(BillWiseTest, NewDocumentWithoutPendingItemsBecomesItsOwnItem)
{
    const BillDoc b = bill(7, 1000);
    // Loading finds nothing to settle but still fills in the party's name. hasAdjBy stays false,
    // since no other document has adjusted a new bill.
    const Loaded l = LoadPendingItems(mst(), cn(), b);
    EXPECT_TRUE(l.rows.isEmpty());
    EXPECT_EQ(l.actName, QStringLiteral("RAMA MEDICALS"));
    EXPECT_FALSE(l.hasAdjBy);
    // With no rows to settle, the whole 1000 becomes the bill's own item.
    SaveAdjustments(mst(), cn(), b, Mode::New, l.rows, l.preAmt, l.total, l.adjBy);
    EXPECT_EQ(items(), QStringList{QStringLiteral("S7/1:1000.00")});

    QSqlQuery q = cn().exec(QStringLiteral("SELECT NewId, OldId, LocId, DocId, File1Id, DocDate, DueDate, GrpId, "
                                           "AgA1Ext, DocRmk FROM AgA1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), env->st.gintNewId);
    EXPECT_EQ(q.value(1).toInt(), env->st.gintOldId);
    EXPECT_EQ(q.value(3).toInt(), 93);
    EXPECT_EQ(q.value(4).toLongLong(), 70);
    EXPECT_EQ(toDate(q.value(5)), QDate(2026, 5, 10));
    EXPECT_EQ(q.value(7).toLongLong(), 4);  // the party's group
    // An empty extension is stored padded to eight blanks, neither null nor empty.
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("        "));
}

TEST_P(BillWiseTest, PendingItemsOfOtherPartiesSidesAndSettledOnesAreNotListed)
{
    // The same kind and side as the items looked for, so that the party alone keeps it out of the
    // list.
    const long long other = addParty(QStringLiteral("OTHER"));
    postNew(doc(67, QStringLiteral("R"), 9, 500, QDate(2026, 5, 1), other));
    postNew(bill(1, 300));         // debit: not a credit item
    postNew(receipt(1, 300, 11));  // settles the bill wholly
    postNew(receipt(2, 250, 12));
    // Side "2" asks for credit items. R1 was used up by the bill and has no item, S1 is a debit
    // and R9 belongs to the other party, so R2 is left.
    const QList<PendingItem> p = PendingItems(cn(), env->st.gintNewId, party, QStringLiteral("2"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].docNo, 2);
    EXPECT_DOUBLE_EQ(p[0].outstanding, 250);
    // The single look-up must agree with the list, as both work out the same outstanding amount.
    EXPECT_DOUBLE_EQ(Outstanding(cn(), env->st.gintNewId, p[0].agA1Id), 250);
}

// ------------------------------------------------------------ edits

TEST_P(BillWiseTest, EditWithLargerOrSmallerAmount)
{
    // The bill starts with 600 settled on R1 and 400 as its own item. Each edit keeps the 600
    // while it fits and lets the own item take the difference: 1200 gives 600, 800 gives 200, and
    // 600 gives no item at all. At 500 the 600 no longer fits, so that case settles anew with
    // autoAdjust.
    struct Case {
        double newAmount;
        bool autoAdjust;
        QStringList items;
        QStringList adjustments;
    };
    const Case cases[] = {
        {1200, false, {QStringLiteral("R1/2:600.00"), QStringLiteral("S1/1:600.00")}, {QStringLiteral("S1>R1:600.00")}},
        {800, false, {QStringLiteral("R1/2:600.00"), QStringLiteral("S1/1:200.00")}, {QStringLiteral("S1>R1:600.00")}},
        {600, false, {QStringLiteral("R1/2:600.00")}, {QStringLiteral("S1>R1:600.00")}},
        {500, true, {QStringLiteral("R1/2:600.00")}, {QStringLiteral("S1>R1:500.00")}},
    };
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(1, 600, 5));
        postNew(bill(1, 1000));
        ASSERT_EQ(items(), QStringList({QStringLiteral("R1/2:600.00"), QStringLiteral("S1/1:400.00")}));
        const Loaded l = postEdit(bill(1, c.newAmount), c.autoAdjust);
        // preAmt is the amount before the edit, so it stays 1000 whatever the new amount is.
        EXPECT_DOUBLE_EQ(l.preAmt, 1000) << c.newAmount;
        ASSERT_EQ(l.rows.size(), 1);
        // The receipt has nothing outstanding, but the bill may reuse what it took itself: 0 + 600
        // are offered.
        EXPECT_DOUBLE_EQ(l.rows[0].amount, 600);
        // A filled agA2Id marks a row that stands for a stored adjustment.
        EXPECT_GT(l.rows[0].agA2Id, 0);
        EXPECT_EQ(items(), c.items) << c.newAmount;
        EXPECT_EQ(adjustments(), c.adjustments) << c.newAmount;
    }
}

TEST_P(BillWiseTest, EditKeepsWhatLaterDocumentsAdjusted)
{
    // The bill's item is settled by a later receipt, the opposite direction of the previous test:
    // the adjustment belongs to R1, and the bill's edit has to leave it as it is.
    postNew(bill(1, 1000));
    postNew(receipt(1, 300, 20));
    const Loaded l = postEdit(bill(1, 1200), false);
    EXPECT_TRUE(l.hasAdjBy);
    // adjBy holds what others adjusted against the bill. That part is taken: of the new 1200, 900
    // remains open.
    EXPECT_DOUBLE_EQ(l.adjBy, 300);
    EXPECT_DOUBLE_EQ(l.total, 1200);
    EXPECT_EQ(items(), QStringList{QStringLiteral("S1/1:1200.00")});
    EXPECT_EQ(adjustments(), QStringList{QStringLiteral("R1>S1:300.00")});
    // The amount takes no part in finding a document's own item, so a bill of 0 will do as the
    // key.
    const long long own = OwnItemId(cn(), bill(1, 0));
    EXPECT_DOUBLE_EQ(Outstanding(cn(), env->st.gintNewId, own), 900);
}

TEST_P(BillWiseTest, EditListsOwnAdjustmentsBeforeOtherPendingItems)
{
    // R1 is dated the 5th and R2 the 3rd. A list purely by date would put R2 first, so the order
    // checked below shows that the bill's own adjustments come before anything else.
    postNew(receipt(1, 600, 5));
    postNew(bill(1, 400));        // settles 400 of the receipt
    postNew(receipt(2, 100, 3));  // older, but pending only now
    // Loads the rows of an edit: the document's stored adjustments first, then other pending items
    // with 0 adjusted.
    const Loaded l = UpdateAgA(mst(), cn(), bill(1, 400));
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0].docNo, 1);
    EXPECT_DOUBLE_EQ(l.rows[0].amount, 600);  // outstanding 200 plus its own 400
    EXPECT_DOUBLE_EQ(l.rows[0].adjusted, 400);
    EXPECT_EQ(l.rows[1].docNo, 2);
    EXPECT_DOUBLE_EQ(l.rows[1].amount, 100);
    EXPECT_DOUBLE_EQ(l.rows[1].adjusted, 0);
}

// The step after an edited document's save reads only the document's own
// rows, and decides as the dialog's whole load would: on its own
// adjustments, what others adjusted against it, and the new amount.
TEST_P(BillWiseTest, TheStepAfterAnEditDecidesOnTheFiguresOfTheWholeLoad)
{
    // Bill 2 finds R2's 100 and the 200 left of R1, settles both and keeps 200 as its own item, of
    // which receipt 3 takes 150.
    postNew(receipt(1, 600, 5));
    postNew(bill(1, 400));         // settles 400 of the receipt
    postNew(receipt(2, 100, 3));   // pending, not the bill's
    postNew(bill(2, 500));         // settles the receipts' 200 and 100
    postNew(receipt(3, 150, 20));  // settles 150 of bill 2
    struct Case {
        BillWise::BillDoc doc;
        double unAdjusted;
        bool negative;
    };
    // The unadjusted figure is the new amount less what the document settled and less what others
    // adjusted on it: 500 - 300 - 150 = 50, and 120 - 300 - 150 = -330. A negative figure alone
    // does not call for the rewrite: bill 1 at 350 gives -50, but no one adjusted against it. Bill
    // 2 at 120 is below receipt 3's 150 and needs it.
    const Case cases[] = {
        {bill(1, 400), 0, false},    // its own 400 settled
        {bill(1, 350), -50, false},  // less than it settled
        {bill(2, 500), 50, false},   // 300 own, 150 by receipt 3
        {bill(2, 120), -330, true},  // below what receipt 3 adjusted
        {bill(7, 80), 80, false},    // no rows at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.amt);
        // The short read and the full load are taken from the same state, and every figure used
        // for the decision must match. A change to one of the two has to be made in the other as
        // well.
        const Settled s = SettledOf(cn(), c.doc);
        const Loaded l = UpdateAgA(mst(), cn(), c.doc);
        // Errors are handed back in the result, so they are checked first; figures from a failed
        // read would mean nothing.
        EXPECT_TRUE(s.errors.isEmpty()) << s.errors.join('\n').toStdString();
        EXPECT_DOUBLE_EQ(UnAdjusted(s), c.unAdjusted);
        EXPECT_DOUBLE_EQ(UnAdjusted(s), UnAdjusted(l));
        EXPECT_EQ(NeedsNegativeRewrite(s), c.negative);
        EXPECT_EQ(NeedsNegativeRewrite(s), NeedsNegativeRewrite(l));
        EXPECT_DOUBLE_EQ(s.adjBy, l.adjBy);
    }
}

TEST_P(BillWiseTest, OnAccountEditRemovesEarlierAdjustments)
{
    // The bill settles 600 and keeps 400. When the rows are saved with 0, the stored adjustment
    // has to go and the bill's own item must grow to the full 1000.
    postNew(receipt(1, 600, 5));
    postNew(bill(1, 1000));
    Loaded l = UpdateAgA(mst(), cn(), bill(1, 1000));
    // Zeroed rows stay in the list, since the save needs them to know which stored adjustments to
    // remove.
    for (AdjRow& r : l.rows)
        r.adjusted = 0;
    SaveAdjustments(mst(), cn(), bill(1, 1000), Mode::Edit, l.rows, l.preAmt, l.total, l.adjBy);
    EXPECT_EQ(items(), QStringList({QStringLiteral("R1/2:600.00"), QStringLiteral("S1/1:1000.00")}));
    EXPECT_TRUE(adjustments().isEmpty());
}

// ------------------------------------------------------------ deletes

TEST_P(BillWiseTest, DeleteHandsLaterAdjustmentsBack)
{
    // Deleting the bill must not lose the receipt's 300. A receipt of exactly 300 was used up and
    // had no item, so one is made; a receipt of 400 had an item of 100, which grows to 400 and is
    // not joined by a second one.
    struct Case {
        double receiptAmount;  // the receipt settles 300 of the bill
        QStringList items;
    };
    const Case cases[] = {
        {300, {QStringLiteral("R1/2:300.00")}},  // the receipt had no item: one is made
        {400, {QStringLiteral("R1/2:400.00")}},  // its item of 100 gets the 300 back
    };
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(bill(1, 300));
        postNew(receipt(1, c.receiptAmount, 20));
        // The delete takes part in the caller's transaction, so the changes last only if commit()
        // is reached.
        Transaction tx(cn());
        DeleteDocumentItems(cn(), bill(1, 300));
        tx.commit();
        EXPECT_EQ(items(), c.items) << c.receiptAmount;
        EXPECT_TRUE(adjustments().isEmpty());
    }
    // Reads what the last case left: the item must carry the receipt's kind and date, not those of
    // the deleted bill.
    QSqlQuery q = cn().exec(QStringLiteral("SELECT DocId, File1Id, DocDate, AgA1Ext FROM AgA1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 67);
    EXPECT_EQ(toDate(q.value(2)), QDate(2026, 5, 20));
}

TEST_P(BillWiseTest, DeletingTheAdjustingDocumentReopensTheItem)
{
    // The receipt is wholly used up by the bill and has no item of its own, so its delete removes
    // just the adjustment.
    postNew(bill(1, 1000));
    postNew(receipt(1, 250, 20));
    DeleteDocumentItems(cn(), receipt(1, 250));
    EXPECT_EQ(items(), QStringList{QStringLiteral("S1/1:1000.00")});
    EXPECT_TRUE(adjustments().isEmpty());
    // The bill's item was not touched by the settlement, so dropping the adjustment is enough to
    // make the full 1000 outstanding again.
    EXPECT_DOUBLE_EQ(Outstanding(cn(), env->st.gintNewId, OwnItemId(cn(), bill(1, 0))), 1000);
}

TEST_P(BillWiseTest, DeleteIsUndoneWithTheCallersTransaction)
{
    postNew(bill(1, 1000));
    postNew(receipt(1, 250, 20));
    {
        // This scope ends without commit(), and the transaction's destructor undoes the work. A
        // commit inside DeleteDocumentItems() would make the checks after the block fail.
        Transaction tx(cn());
        DeleteDocumentItems(cn(), bill(1, 1000));
        // Within the transaction the receipt already has its 250 back as a new item.
        EXPECT_EQ(items(), QStringList{QStringLiteral("R1/2:250.00")});
    }  // rolled back
    EXPECT_EQ(items(), QStringList{QStringLiteral("S1/1:1000.00")});
    EXPECT_EQ(adjustments(), QStringList{QStringLiteral("R1>S1:250.00")});
}

// ------------------------------------------------------------ opening items

TEST_P(BillWiseTest, OpeningItemsAreIdentifiedByKindMinusOne)
{
    // An opening item has no document behind it: kind -1, blank prefix, number 0, file id 0 and
    // the first day of the year as its date.
    const QDate fr = env->st.gdtFrDate;
    BillDoc op = doc(kOpeningDocId, QString(), 0, 500, fr);
    op.file1Id = 0;
    op.dueDate = QDate(2026, 6, 1);
    postNew(op);
    QSqlQuery q = cn().exec(QStringLiteral("SELECT DocId, DocPref, DocNo, File1Id, DocDate, DueDate, ActEffect "
                                           "FROM AgA1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), -1);
    EXPECT_EQ(q.value(1).toString(), QString());
    // The blank prefix has to be stored as an empty text. In SQL a null equals nothing, not even
    // another null, so a plain comparison would miss it.
    EXPECT_FALSE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toLongLong(), 0);
    EXPECT_EQ(q.value(3).toLongLong(), 0);
    EXPECT_EQ(toDate(q.value(4)), fr);
    EXPECT_EQ(toDate(q.value(5)), QDate(2026, 6, 1));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("1"));

    // The receipt settles the opening item like any bill, leaving 500 - 200 = 300.
    postNew(receipt(1, 200, 20));
    const QList<PendingItem> p = PendingItems(cn(), env->st.gintNewId, party, QStringLiteral("1"));
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].docId, -1);
    EXPECT_DOUBLE_EQ(p[0].outstanding, 300);

    // The opening balances' save removes the item (status "3") and makes it
    // again.
    BillDoc removed = op;
    // The delete is called with another due date and file id than were stored, so neither may take
    // part in finding the item.
    removed.dueDate = QDate::currentDate();
    removed.file1Id = -1;
    DeleteDocumentItems(cn(), removed);
    EXPECT_EQ(items(), QStringList{QStringLiteral("R1/2:200.00")});
    // The receipt's 200 is open again after the delete, and the new opening item of 500 settles it
    // at once, keeping 300.
    postNew(op);
    // Made again, it settles the receipt's amount that came back.
    EXPECT_EQ(items(), QStringList({QStringLiteral("R1/2:200.00"), QStringLiteral("0/1:300.00")}));
    EXPECT_EQ(adjustments(), QStringList{QStringLiteral("0>R1:200.00")});
}

// ------------------------------------------------------------ negative rewrite

TEST_P(BillWiseTest, NegativeRewriteKeepsLaterAdjustmentsWhileTheyFit)
{
    // The rewrite first drops what the bill itself settled, so O1 is open with its 50 in each
    // case, and the bill's own item takes the new amount. The later receipts' adjustments then use
    // up that amount in their order: of 100, R1 keeps 60 and R2 gets the remaining 40.
    struct Case {
        double newAmount;
        QStringList adjustments;
        QStringList items;
    };
    const Case cases[] = {
        // 60 stays, 70 is cut to 40 and 30 goes back to the second receipt.
        {100,
         {QStringLiteral("R1>S1:60.00"), QStringLiteral("R2>S1:40.00")},
         {QStringLiteral("S1/1:100.00"), QStringLiteral("R2/2:30.00"), QStringLiteral("O1/2:50.00")}},
        // An adjustment equal to what is left keeps its amount; its document
        // gets an item of 0.00; the rest goes back whole.
        {60,
         {QStringLiteral("R1>S1:60.00")},
         {QStringLiteral("S1/1:60.00"), QStringLiteral("R1/2:0.00"), QStringLiteral("R2/2:70.00"),
          QStringLiteral("O1/2:50.00")}},
        // A negative amount counts 0.
        {-10,
         {},
         {QStringLiteral("S1/1:0.00"), QStringLiteral("R1/2:60.00"), QStringLiteral("R2/2:70.00"),
          QStringLiteral("O1/2:50.00")}},
    };
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        // An older credit note that the bill settled.
        postNew(doc(70, QStringLiteral("O"), 1, 50, QDate(2026, 4, 20)));
        // Turns the note into a credit item that the bill can settle. It has no condition, so it
        // must run while O1 is the sole item in the table.
        cn().execute(QStringLiteral("UPDATE AgA1 SET ActEffect = '2'"));
        postNew(bill(1, 300));  // settles O1 50, own item 250
        postNew(receipt(1, 60, 20));
        postNew(receipt(2, 70, 21));
        // Checks the starting point first, since the expected results hold just for these three
        // adjustments.
        ASSERT_EQ(adjustments(), QStringList({QStringLiteral("S1>O1:50.00"), QStringLiteral("R1>S1:60.00"),
                                              QStringLiteral("R2>S1:70.00")}));
        SaveNegative(mst(), cn(), bill(1, c.newAmount));
        EXPECT_EQ(adjustments(), c.adjustments) << c.newAmount;
        // Items are compared without regard to order; the count makes sure that no extra one slips
        // in.
        QStringList got = items();
        EXPECT_EQ(got.size(), c.items.size()) << c.newAmount;
        for (const QString& it : c.items)
            EXPECT_TRUE(got.contains(it)) << it.toStdString() << " in " << got.join(' ').toStdString();
    }
}

TEST_P(BillWiseTest, NegativeRewriteRemovesZeroAdjustmentsOfEveryParty)
{
    // A second party, to show that the clean-up of zero adjustments does not stop at the bill's
    // own party.
    const long long other = addParty(QStringLiteral("OTHER"));
    postNew(bill(1, 1000));
    postNew(receipt(1, 300, 20));
    // An adjustment of 0 that belongs to no item and to another party; the fixed id 90 lets the
    // check below find it.
    TestBillWiseAdjustment(env->st).id(90).itemId(0).actId(other).adjusted(0).amount(0).insert();
    // The bill falls to 200, so the receipt's 300 is cut to 200 in the same call.
    SaveNegative(mst(), cn(), bill(1, 200));
    EXPECT_FALSE(cn().exists(QStringLiteral("SELECT AgA2Id FROM AgA2 WHERE AgA2Id = 90")));
    EXPECT_EQ(adjustments(), QStringList({"R1>S1:200.00"}));
}

TEST_P(BillWiseTest, NegativeRewriteGivesADocumentWithoutItemTheWholeAmount)
{
    // The bill used all of its 600 on the receipt, so there is no own item to update and the
    // rewrite has to insert one.
    postNew(receipt(1, 600, 5));
    postNew(bill(1, 600));  // used up: no item of its own
    ASSERT_EQ(items(), QStringList{QStringLiteral("R1/2:600.00")});
    SaveNegative(mst(), cn(), bill(1, 400));
    EXPECT_TRUE(adjustments().isEmpty());
    // The new item holds the whole 400, because the rewrite does not settle the receipt again; R1
    // is open in full.
    EXPECT_EQ(items(), QStringList({QStringLiteral("R1/2:600.00"), QStringLiteral("S1/1:400.00")}));
}

TEST_P(BillWiseTest, PrefixIsComparedTrimmedAndInAnyCase)
{
    postNew(doc(93, QStringLiteral("ab"), 3, 500, QDate(2026, 5, 1)));
    // Differs from the stored prefix in case and in blanks on both sides. Finding and deleting
    // must both treat it as the same document, or an edit would leave the old item behind.
    BillDoc same = doc(93, QStringLiteral(" AB "), 3, 0, QDate(2026, 5, 1));
    EXPECT_GT(OwnItemId(cn(), same), 0);
    DeleteDocumentItems(cn(), same);
    EXPECT_TRUE(items().isEmpty());
}

// ------------------------------------------------------------ settlement

// Receipts against bills: a part, the whole, more than the bills (the rest on
// account), first in first out across several bills.
TEST_P(BillWiseTest, ReceiptSettlesBillsOldestFirst)
{
    // The bills are dated the 3rd, 1st and 8th, so a receipt settles S2, then S1, then S3. 1000
    // covers 500 and 300 and puts 200 on S3, which leaves 200 owed there. 1500 covers all 1200,
    // and the remaining 300 becomes the receipt's own credit item.
    struct Case {
        const char* name;
        double receipt;
        QStringList adjustments;
        QStringList items;    // after the three bills' own items
        QStringList pending;  // debit items still owed: number and outstanding
    };
    const Case cases[] = {
        {"partial", 400, {"R1>S2:400.00"}, {}, {"S2:100.00", "S1:300.00", "S3:400.00"}},
        {"full", 1200, {"R1>S2:500.00", "R1>S1:300.00", "R1>S3:400.00"}, {}, {}},
        {"over-payment", 1500, {"R1>S2:500.00", "R1>S1:300.00", "R1>S3:400.00"}, {"R1/2:300.00"}, {}},
        {"several", 1000, {"R1>S2:500.00", "R1>S1:300.00", "R1>S3:200.00"}, {}, {"S3:200.00"}},
    };
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(bill(1, 300, 3));
        postNew(bill(2, 500, 1));
        postNew(bill(3, 400, 8));
        postNew(receipt(1, c.receipt, 20));
        EXPECT_EQ(adjustments(), c.adjustments) << c.name;
        // The bills' items keep their full amounts and the order in which they were stored,
        // whatever the receipt paid.
        EXPECT_EQ(items(), QStringList({"S1/1:300.00", "S2/1:500.00", "S3/1:400.00"}) + c.items) << c.name;
        QStringList pending;
        for (const PendingItem& p : PendingItems(cn(), env->st.gintNewId, party, QStringLiteral("1")))
            pending << QStringLiteral("%1%2:%3").arg(p.docPref).arg(p.docNo).arg(p.outstanding, 0, 'f', 2);
        // The pending list comes by date, not by id: S2 stands before S1.
        EXPECT_EQ(pending, c.pending) << c.name;
    }
}

// A bill cut below what it settled gives the rest back to the receipt.
TEST_P(BillWiseTest, ReducedBillReleasesItsAdjustments)
{
    // The bill began with 600 on the receipt and 400 of its own. At 400 it settles just 400 and
    // frees 200 of the receipt, at 0 it leaves no rows at all, and at 700 it keeps the 600 and an
    // own item of 100.
    struct Case {
        double newAmount;
        QStringList adjustments;
        QStringList items;
        double receiptOutstanding;
    };
    const Case cases[] = {
        {400, {"S1>R1:400.00"}, {"R1/2:600.00"}, 200},
        {0, {}, {"R1/2:600.00"}, 600},
        {700, {"S1>R1:600.00"}, {"R1/2:600.00", "S1/1:100.00"}, 0},
    };
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(1, 600, 5));
        postNew(bill(1, 1000));
        // With autoAdjust the settlement is worked out anew for the lower amount; the earlier 600
        // would be more than a bill of 400 can hold.
        postEdit(bill(1, c.newAmount), true);
        EXPECT_EQ(adjustments(), c.adjustments) << c.newAmount;
        EXPECT_EQ(items(), c.items) << c.newAmount;
        const long long r1 = OwnItemId(cn(), receipt(1, 0));
        EXPECT_DOUBLE_EQ(Outstanding(cn(), env->st.gintNewId, r1), c.receiptOutstanding) << c.newAmount;
    }
}

TEST_P(BillWiseTest, DeletedReceiptRestoresItsBills)
{
    // The receipt of 1000 covers S1 and S2 exactly, and S3 stays untouched. After the delete all
    // three must be owed in full, without a leftover item for the receipt.
    postNew(bill(1, 600, 3));
    postNew(bill(2, 400, 4));
    postNew(bill(3, 250, 6));
    postNew(receipt(1, 1000, 20));
    ASSERT_EQ(adjustments(), QStringList({"R1>S1:600.00", "R1>S2:400.00"}));
    Transaction tx(cn());
    DeleteDocumentItems(cn(), receipt(1, 1000));
    tx.commit();
    EXPECT_TRUE(adjustments().isEmpty());
    EXPECT_EQ(items(), QStringList({"S1/1:600.00", "S2/1:400.00", "S3/1:250.00"}));
    QList<double> owed;
    for (const PendingItem& p : PendingItems(cn(), env->st.gintNewId, party, QStringLiteral("1")))
        owed << p.outstanding;
    EXPECT_EQ(owed, QList<double>({600, 400, 250}));
}

// A journal that posts the party on both sides: what a deleted bill hands
// back goes to the journal's item of the adjustment's side only.
TEST_P(BillWiseTest, DeleteHandsBackToTheAdjustingDocumentsSameSide)
{
    // The journal has the same kind, prefix, number and party on both lines, so the side alone
    // tells its two items apart.
    postNew(bill(1, 300, 3));
    BillDoc jDr = doc(68, QStringLiteral("J"), 1, 50, QDate(2026, 5, 20));
    postNew(jDr);  // nothing of the credit side to settle: an item of 50
    BillDoc jCr = jDr;
    // Both side fields change together: this line's own item is a credit, and the items it settles
    // are debits.
    jCr.svActEff = QStringLiteral("2");
    jCr.actEff = QStringLiteral("1");
    jCr.amt = 500;
    // The credit line settles the bill only, not the journal's own debit line.
    Loaded l = LoadPendingItems(mst(), cn(), jCr);
    // The pending debits also include the journal's own item of 50, so the amounts are set by
    // hand. The line settles S1's 300 and keeps 500 - 300 = 200 as its item.
    for (AdjRow& r : l.rows)
        r.adjusted = r.docNo == 1 && r.docPref == QLatin1String("S") ? r.amount : 0;
    SaveAdjustments(mst(), cn(), jCr, l);
    ASSERT_EQ(items(), QStringList({"S1/1:300.00", "J1/1:50.00", "J1/2:200.00"}));
    ASSERT_EQ(adjustments(), QStringList({"J1>S1:300.00"}));

    // The 300 goes to the credit item, 200 + 300 = 500. Matching without the side could raise the
    // debit item of 50 instead.
    DeleteDocumentItems(cn(), bill(1, 300));
    EXPECT_EQ(items(), QStringList({"J1/1:50.00", "J1/2:500.00"}));
    EXPECT_TRUE(adjustments().isEmpty());
}

// A bill settling several receipts checks them all at once under its lock:
// one settled meanwhile elsewhere refuses the save by its name and nothing is
// written; an edit that keeps its adjustments rewrites them in place.
TEST_P(BillWiseTest, ASaveOfManyItemsChecksEachOnceAndRewritesItsOwn)
{
    postNew(receipt(1, 100, 2));
    postNew(receipt(2, 200, 3));
    postNew(receipt(3, 300, 4));
    // Loaded with all three receipts free and already filled in for 600, then held back while
    // another bill is saved. This is how a dialog left open falls out of date.
    const Loaded mine = LoadPendingItems(mst(), cn(), bill(1, 600));
    ASSERT_EQ(mine.rows.size(), 3);
    postNew(bill(2, 150, 12));  // another workstation takes R1 whole and half of R2
    const QStringList before = items() + adjustments();
    try {
        SaveAdjustments(mst(), cn(), bill(1, 600), mine);
        // Reached just when the save did not throw; without it a save that wrongly went through
        // would pass unnoticed.
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConcurrency());
        // Names the first row that no longer fits. R1 has nothing left, while R2 still has 150 of
        // the 200 wanted.
        EXPECT_EQ(e.description(), QStringLiteral("Only 0.00 is left to adjust on R1 of 02-05-2026."));
    }
    EXPECT_EQ(items() + adjustments(), before) << "nothing written";

    // A new load sees what is left, 150 on R2 and 300 on R3. The bill settles these 450 and keeps
    // 150 as its own item.
    Loaded fresh = LoadPendingItems(mst(), cn(), bill(1, 600));
    ASSERT_EQ(fresh.rows.size(), 2);
    SaveAdjustments(mst(), cn(), bill(1, 600), fresh);
    EXPECT_EQ(adjustments(), QStringList({"S2>R1:100.00", "S2>R2:50.00", "S1>R2:150.00", "S1>R3:300.00"}));
    EXPECT_EQ(items(), QStringList({"R1/2:100.00", "R2/2:200.00", "R3/2:300.00", "S1/1:150.00"}));
    // Saving an unchanged edit must leave the same rows behind, neither doubled nor dropped.
    postEdit(bill(1, 600), false);
    EXPECT_EQ(adjustments(), QStringList({"S2>R1:100.00", "S2>R2:50.00", "S1>R2:150.00", "S1>R3:300.00"}));
    EXPECT_EQ(items(), QStringList({"R1/2:100.00", "R2/2:200.00", "R3/2:300.00", "S1/1:150.00"}));

    // A document's own item is found by its party and number, not among all
    // the party's items.
    if (!cn().isServer()) {
        // EXPLAIN QUERY PLAN is SQLite's own syntax, hence the check for a server. SQLite uses an
        // index on an expression only when the query spells the expression the same way, so the
        // prefix comparison has to match the index definition.
        QSqlQuery q = cn().exec(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT AgA1Id FROM AgA1 WHERE NewId = ? AND LocId = ? AND DocId = ? AND "
                           "upper(trim(coalesce(DocPref, ''))) = ? AND DocNo = ? AND ActId = ? AND ActEffect = ? "
                           "ORDER BY AgA1Id"),
            {1, 1, 93, QStringLiteral("S"), 1, party, QStringLiteral("1")});
        QString plan;
        // Column 3 of the plan is its readable text, which names the index used.
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("AgA1_ActDocNo"), Qt::CaseInsensitive)) << plan.toStdString();
    }
}

// Two workstations settle the same receipt: the second save finds it used up
// and writes nothing.
TEST_P(BillWiseTest, AnItemSettledMeanwhileIsNotSettledTwice)
{
    // The receipt holds 600. After 400 for the first bill, 200 is left: a second bill wanting 300
    // is refused, one wanting exactly 200 goes through.
    struct Case {
        double first, second;
        bool refused;
    };
    const Case cases[] = {{600, 600, true}, {400, 300, true}, {400, 200, false}};
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(1, 600, 5));
        // Both loads happen before either save, so each one believes that the full 600 is free.
        const Loaded one = LoadPendingItems(mst(), cn(), bill(1, c.first));
        const Loaded two = LoadPendingItems(mst(), cn(), bill(2, c.second));
        SaveAdjustments(mst(), cn(), bill(1, c.first), one);
        const QStringList before = items() + adjustments();
        if (c.refused) {
            try {
                SaveAdjustments(mst(), cn(), bill(2, c.second), two);
                ADD_FAILURE() << c.first << " " << c.second;
            } catch (const DbError& e) {
                EXPECT_TRUE(e.isConcurrency());
                // The message gives the amount really left, 600 less what the first bill took, so
                // that the user knows what can still be settled.
                EXPECT_EQ(e.description(), QStringLiteral("Only %1 is left to adjust on R1 of 05-05-2026.")
                                               .arg(LibFun01::FormatAmount(600 - c.first)));
            }
            EXPECT_EQ(items() + adjustments(), before) << "nothing written";
        } else {
            SaveAdjustments(mst(), cn(), bill(2, c.second), two);
            EXPECT_EQ(adjustments(), QStringList({"S1>R1:400.00", "S2>R1:200.00"}));
        }
    }
}

// What the tools do without the dialog.
TEST_P(BillWiseTest, SettleWithoutDialogFollowsTheToolsProtocol)
{
    // The status decides what is done: "1" settles a new document, "2" settles an edited one
    // again, "3" removes it, and another value leaves the tables alone. The edit to 200 drops the
    // own item of 300 and cuts the adjustment on R1 from 600 to 200.
    struct Case {
        const char* name;
        double billAmount;  // the bill is then posted with this amount
        QString stts;
        bool autoAdjust;
        QStringList adjustments;
        QStringList items;
    };
    const Case cases[] = {
        // New: Auto Adjust, Save & Close.
        {"new", 1000, "1", true, {"S1>R1:600.00", "S1>R2:400.00"}, {"R1/2:600.00", "R2/2:700.00"}},
        // Merge and import: Save & Close on the pre-fill.
        {"new as loaded",
         2000,
         "1",
         false,
         {"S1>R1:600.00", "S1>R2:700.00"},
         {"R1/2:600.00", "R2/2:700.00", "S1/1:700.00"}},
        // Edit: cut to 200, re-settled oldest first.
        {"edit", 200, "2", true, {"S1>R1:200.00"}, {"R1/2:600.00", "R2/2:700.00"}},
        // Delete.
        {"delete", 0, "3", true, {}, {"R1/2:600.00", "R2/2:700.00"}},
        // Any other status writes nothing.
        {"other", 1000, "0", true, {"S1>R1:600.00"}, {"R1/2:600.00", "S1/1:300.00", "R2/2:700.00"}},
    };
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(1, 600, 5));
        // All cases but the new ones need a bill stored earlier, which the call then edits,
        // deletes or leaves.
        if (c.stts != QLatin1String("1"))
            postNew(bill(1, 900));  // settles R1 600, own item 300
        // A later receipt kept on account.
        Loaded r2 = LoadPendingItems(mst(), cn(), receipt(2, 700, 12));
        // Without clearing, R2 would settle the bill's open 300 at once, and its item would no
        // longer be the 700 that the cases expect.
        ClearAdjusted(r2);
        SaveAdjustments(mst(), cn(), receipt(2, 700, 12), r2);
        Transaction tx(cn());
        // An empty text means success; a message would be returned here.
        EXPECT_EQ(SettleWithoutDialog(mst(), cn(), bill(1, c.billAmount), c.stts, c.autoAdjust), QString()) << c.name;
        tx.commit();
        EXPECT_EQ(adjustments(), c.adjustments) << c.name;
        EXPECT_EQ(items(), c.items) << c.name;
    }
}

// A later receipt adjusted more than the edited bill now holds: the tools
// rewrite instead of settling.
TEST_P(BillWiseTest, SettleWithoutDialogRewritesWhenLaterAdjustmentsNoLongerFit)
{
    // The receipt has 800 on the bill, which is cut to 500. Settling again cannot help, as the
    // excess belongs to the receipt's adjustment: it is lowered to 500 and the other 300 becomes
    // an item of the receipt.
    postNew(bill(1, 1000));
    postNew(receipt(1, 800, 20));
    EXPECT_EQ(SettleWithoutDialog(mst(), cn(), bill(1, 500), QStringLiteral("2")), QString());
    EXPECT_EQ(adjustments(), QStringList({"R1>S1:500.00"}));
    EXPECT_EQ(items(), QStringList({"S1/1:500.00", "R1/2:300.00"}));
}

// An adjustment handed back goes to its document's own item of its side at
// the location the caller names, or to a new item there dated and numbered
// like the adjustment.
TEST_P(BillWiseTest, HandBackGoesToTheDocumentsItemAtTheLocationGiven)
{
    // The bill has an own item of 400 at location 1. Handing back 100 there raises it to 500. At
    // location 2 the bill has no item, so a separate one of 100 is made and the 400 stays as it
    // was.
    struct Case {
        const char* name;
        bool ownLocation;  // the adjustment's location (1), else location 2
        QStringList items;
        int newItemLoc;  // 0 for no new item
    };
    const Case cases[] = {
        {"own location", true, {"R1/2:600.00", "S1/1:500.00"}, 0},
        {"other location", false, {"R1/2:600.00", "S1/1:400.00", "S1/1:100.00"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(1, 600));
        postNew(bill(1, 1000));
        const long long r1 = OwnItemId(cn(), receipt(1, 600));
        // Reads the adjustments made against the receipt's item. The document in them is the bill
        // that settled it, so the amount goes back to S1 and not to R1.
        const QList<Adjustment> against = ReadAdjustments(cn(), AdjustmentsOf::Item, r1);
        ASSERT_EQ(against.size(), 1);
        const Adjustment& a = against[0];
        EXPECT_EQ(a.agA1Id, r1);
        EXPECT_EQ(a.docPref, QStringLiteral("S"));
        EXPECT_EQ(a.actEffect, QStringLiteral("1"));
        EXPECT_EQ(a.adjAmt, 600);
        // Reading by the adjustment's own id must lead to the same item as reading by the item.
        const QList<Adjustment> byId = ReadAdjustments(cn(), AdjustmentsOf::Id, a.agA2Id);
        ASSERT_EQ(byId.size(), 1);
        EXPECT_EQ(byId[0].agA1Id, r1);

        // The extension text is for an item newly made; location 2 forces that, while a.locId
        // finds the existing one.
        HandBack(cn(), a, 100, QStringLiteral("EXT"), a.newId, c.ownLocation ? a.locId : 2, QStringLiteral("Test"));
        EXPECT_EQ(items(), c.items);
        // The highest id is the item added last, which is the one handed back when the location
        // differs.
        const QString newest = QStringLiteral("SELECT LocId, AgA1Ext, DocDate FROM AgA1 WHERE AgA1Id = "
                                              "(SELECT max(AgA1Id) FROM AgA1)");
        QSqlQuery q = cn().exec(newest, {});
        ASSERT_TRUE(q.next());
        if (c.newItemLoc) {
            EXPECT_EQ(q.value(0).toInt(), c.newItemLoc);
            EXPECT_EQ(q.value(1).toString(), QStringLiteral("EXT"));
            // The new item is dated like the adjustment and not with the current day, so it keeps
            // its place when items are settled oldest first.
            EXPECT_EQ(toDate(q.value(2)), a.docDate);
        }
    }
}

// Each TEST_P of this file runs once per back end, so SQL used in them has to work on both unless
// a test asks isServer() first.
INSTANTIATE_BOTH_BACKENDS(BillWiseTest);

}  // namespace
