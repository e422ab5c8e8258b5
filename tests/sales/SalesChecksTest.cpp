/*
 * Exercises the validation of a sales bill and the stock balance it relies on. Most tests take a
 * passing bill from good(), change it, hand it to SalesChecks::ValidateSalesDoc and compare the
 * returned result with the message boxes recorded in rec. Questions are answered from rec.answers,
 * so an answer has to be queued before the call that asks. Balances come from the batches, bills
 * and challans in the test database, and one test also reads the StkLog table.
 */
#include "SalesSaveFixture.h"

#include "sales/SalesChecks.h"

#include <gtest/gtest.h>

namespace {

class SalesChecksTest : public SalesSaveFixture {
protected:
    // A new wholesale bill that passes every check.
    SalesChecks::Input good(const QList<LineSpec>& specs = {LineSpec{}})
    {
        SalesChecks::Input in;
        in.docId = 93;
        in.docDate = QDate(2026, 5, 10);
        // Equal to docDate, so the date does not count as changed. EditedBillChecksOnlyWhatChanged
        // sets it a day earlier to get the opposite.
        in.loadedDate = in.docDate;
        in.dueDate = QDate(2026, 5, 25);
        in.partyId = rama;
        in.partyName = QStringLiteral("RAMA MEDICALS");
        in.docPref = QStringLiteral("WS");
        in.docNo = QStringLiteral("3");
        in.gdnId = 1;
        // The net is set by hand and not summed from the lines, so a test that alters the lines
        // keeps 200 and does not run into the zero net refusal.
        in.net = 200;
        for (int i = 0; i < specs.size(); ++i)
            in.lines << line(i + 1, specs[i]);
        return in;
    }
    long long stockLogRows()
    {
        // Counts the whole table, so the expected 0 and 1 rely on StkLog being empty when the test
        // begins.
        return st().gcnStkLog->value(QStringLiteral("SELECT count(*) FROM StkLog")).toLongLong();
    }
};

TEST_P(SalesChecksTest, EachCheckRefusesWithItsMessageAndField)
{
    // One way to spoil a good bill and the refusal it must bring. A row of -1 stands for a refusal
    // that points at no particular line.
    struct Case {
        const char* name;
        std::function<void(SalesChecks::Input&)> change;
        QString title;
        QString text;
        SalesChecks::Focus focus;
        int row;
    };
    const QString vm = QStringLiteral("Validation message");
    // Differs from vm only in the capital M. QString compares case-sensitively, so the two cannot
    // be merged; the cases that report a row expect this one.
    const QString vM = QStringLiteral("Validation Message");
    const Case cases[] = {
        {"vehicle", [](SalesChecks::Input& in) { in.vehicleNo = QStringLiteral("MH 12"); }, vm,
         QStringLiteral("The vehicle number should not contain spaces. Plesae remove spaces from vehicle number."),
         SalesChecks::Focus::VehicleNo, -1},
        {"party", [](SalesChecks::Input& in) { in.partyId = 0; }, vm, QStringLiteral("Please select the party."),
         SalesChecks::Focus::Party, -1},
        {"number", [](SalesChecks::Input& in) { in.docNo.clear(); }, vm,
         QStringLiteral("Please enter the document number."), SalesChecks::Focus::DocNo, -1},
        {"godown", [](SalesChecks::Input& in) { in.gdnId = 0; }, QStringLiteral("Message"),
         QStringLiteral("Please select Godown."), SalesChecks::Focus::Godown, -1},
        {"no line", [](SalesChecks::Input& in) { in.lines.clear(); }, vm,
         QStringLiteral("Please select at least one product."), SalesChecks::Focus::Grid, -1},
        {"zero quantities",
         [](SalesChecks::Input& in) {
             // Both quantities have to be 0 for this refusal. A line with qty 0 and 2 free passes,
             // as the free goods case of the next test shows.
             in.lines[1].qty = 0;
             in.lines[1].freeQty = 0;
         },
         vM, QStringLiteral("Qty and Free Qty can not be zero."), SalesChecks::Focus::Grid, 1},
        {"zero total", [](SalesChecks::Input& in) { in.lines[1].totAmount = 0.0; }, vM,
         QStringLiteral("Total Amount can not be zero."), SalesChecks::Focus::Grid, 1},
        {"net", [](SalesChecks::Input& in) { in.net = 0; }, vm, QStringLiteral("The net value is zero."),
         SalesChecks::Focus::Grid, -1},
        {"net below 0", [](SalesChecks::Input& in) { in.net = -5; }, vm, QStringLiteral("The net value is zero."),
         SalesChecks::Focus::Grid, -1},
        {"due date", [](SalesChecks::Input& in) { in.dueDate = QDate(2026, 5, 9); }, vm,
         QStringLiteral("The due date should be greather than or equal to document date"), SalesChecks::Focus::DueDate,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves the whole loop; a box left from the case before would break the
        // count of exactly one.
        rec.clear();
        // The second line carries another product, and the line cases spoil lines[1], so the
        // expected row 1 proves that the offending line is reported and not simply the first.
        LineSpec amx;
        amx.prdId = 102;
        SalesChecks::Input in = good({LineSpec{}, amx});
        c.change(in);
        const SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.row, c.row);
        // An ASSERT, because boxes[0] is read next and must exist. It ends the whole test, so
        // later cases do not run after a failure here.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, c.title);
        EXPECT_EQ(rec.boxes[0].text, c.text);
    }
}

TEST_P(SalesChecksTest, AGoodBillPassesAndGetsItsDueDays)
{
    struct Case {
        const char* name;
        std::function<void(SalesChecks::Input&)> change;
    };
    const Case cases[] = {
        {"plain", [](SalesChecks::Input&) {}},
        {"free goods only",
         [](SalesChecks::Input& in) {
             // A total of 0 is accepted when only free goods are issued: qty 0 with 2 free. The
             // zero total case above leaves the quantities alone and is refused.
             in.lines[0].qty = 0;
             in.lines[0].freeQty = 2;
             in.lines[0].totAmount = 0;
         }},
        {"due date on the bill date", [](SalesChecks::Input& in) { in.dueDate = in.docDate; }},
        {"hidden due date",
         [](SalesChecks::Input& in) {
             // Nine days before the bill date. The due date case above is refused at one day
             // before, but with datesShown false the date is not checked.
             in.dueDate = QDate(2026, 5, 1);
             in.datesShown = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        SalesChecks::Input in = good();
        c.change(in);
        const SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), in);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(rec.boxes.empty());
        // The days are still worked out when the due date is hidden, and may be negative: 15 for
        // the plain bill, 0 for a due date on the bill date, -9 for the hidden one.
        EXPECT_EQ(r.dueDays, QString::number(in.docDate.daysTo(in.dueDate)));
    }
}

TEST_P(SalesChecksTest, DateOutsideTheYearIsMovedIntoIt)
{
    SalesChecks::Input in = good();
    in.docDate = QDate(2027, 5, 1);
    in.dueDate = QDate(2027, 5, 1);
    const SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), in);
    EXPECT_EQ(r.docDate, QDate(2027, 3, 31));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Date is after the selected financial year. ")));
    // Due days count from the moved date: 31 March to 1 May is 31 days. From the typed date they
    // would be 0.
    EXPECT_EQ(r.dueDays, QStringLiteral("31"));
}

// Batch B2 holds 5; 8 are issued.
TEST_P(SalesChecksTest, IssueBeyondTheYearEndBalanceAsksAndLogs)
{
    LineSpec over;
    over.batch = QStringLiteral("B2");
    over.qty = 8;
    // The line claims 50 available, well above 8, so only the balance of 5 held in the database is
    // exceeded.
    over.avail = 50;
    const QString question = QStringLiteral(
        "Issuing quantity is more than balance quantity\rProduct Name : PARACETAMOL 500\rBalance quantity : 5\r"
        "Issuing quantity : 8\rDo you want to continue");

    // No stops the validation at the question: one box, the second line reported and nothing
    // logged.
    rec.answers.push_back(Msg::No);
    SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), good({LineSpec{}, over}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.row, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_EQ(rec.boxes[0].text, question);
    EXPECT_EQ(rec.boxes[0].buttons, Msg::Yes | Msg::No);
    EXPECT_EQ(stockLogRows(), 0);

    // Yes goes on, logs the issue, and the bill date's balance still refuses.
    rec.clear();
    rec.answers.push_back(Msg::Yes);
    r = SalesChecks::ValidateSalesDoc(st(), good({LineSpec{}, over}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.row, 1);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Message"));
    EXPECT_EQ(rec.boxes[1].icon, Msg::Icon::Critical);
    EXPECT_EQ(rec.boxes[1].text,
              QStringLiteral("Product Quantity on Date 10-May-2026 is more than balance quantity. Batch No: B2 "
                             "Product: PARACETAMOL 500 Balance Qty: 5 Invoice Qty: 8"));
    // The count was still 0 after No, so this row comes from the Yes run. It stays although the
    // bill is refused afterwards.
    EXPECT_EQ(stockLogRows(), 1);
    EXPECT_EQ(rows(*st().gcnStkLog, QStringLiteral("SELECT DocType, DocPref, DocNo, PartyName, PrdName, BalQty, "
                                                   "IssQty FROM StkLog")),
              QStringList{"doctype=SALES docpref=WS docno=3 partyname=RAMA MEDICALS prdname=PARACETAMOL 500 "
                          "balqty=8 issqty=8"});
}

// On a saved bill only what was changed is checked against the year end; a
// changed date checks every batch line on the new date.
TEST_P(SalesChecksTest, EditedBillChecksOnlyWhatChanged)
{
    LineSpec over;
    over.batch = QStringLiteral("B2");
    over.qty = 8;
    over.avail = 50;
    SalesChecks::Input in = good({over});
    in.addMode = false;
    in.spId = 40;
    in.lines[0].savedQty = 2;
    SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), in);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(rec.boxes.empty());

    // The loaded date now differs from the bill's 10 May, so the full 8 is held against the
    // balance of 5. No question comes first; the only box is the critical one.
    in.loadedDate = QDate(2026, 5, 9);
    r = SalesChecks::ValidateSalesDoc(st(), in);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Product Quantity is more than balance quantity. Product: "
                                                "PARACETAMOL 500 Balance Qty: 5 Invoice Qty: 8"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);

    // Don't Update Stock runs no stock check at all.
    rec.clear();
    in.dontUpdateStock = true;
    // Less than the line's quantity of 8, and the date still counts as changed from the step
    // before, so a stock check that ran here would have grounds to refuse.
    in.lines[0].available = 1;
    EXPECT_TRUE(SalesChecks::ValidateSalesDoc(st(), in).ok);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(SalesChecksTest, LinesOfOneBatchTogetherMayNotExceedItsStock)
{
    LineSpec a;
    // Each line alone fits into the 10 available; only the sum, 6 + 6 = 12, goes over. The
    // quantities must be added up per batch before they are compared.
    a.qty = 6;
    a.avail = 10;
    SalesChecks::Input in = good({a, a});
    const SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.focus, SalesChecks::Focus::Grid);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Available stock for Batch B1 in 10 and you are issue 12"));
}

// What a saved bill took from a batch counts as available when it is edited.
TEST_P(SalesChecksTest, TheEditedBillsOwnIssueCountsAsAvailable)
{
    LineSpec four;
    four.batch = QStringLiteral("B2");
    four.qty = 4;
    SalesSave::Input in = bill({four});
    const SalesSave::Result saved = SalesSave::SaveSalesDoc(st(), in);
    // The balances below need the id of a bill that really exists, so the test stops if saving
    // failed.
    ASSERT_TRUE(saved.saved());
    const QDate end = st().gdtToDate;
    // B2 held 5 and the bill took 4, which leaves 1. Given the bill's own id, its 4 are added
    // back, 1 + 4 = 5; with id 0, as in the next call, nothing is.
    EXPECT_EQ(SalesChecks::BatchBalance(st(), 93, saved.spId, b2, 1, end, in.header.docDate), 5);
    EXPECT_EQ(SalesChecks::BatchBalance(st(), 93, 0, b2, 1, end, in.header.docDate), 1);
    // Dated after the bill date, the bill's own issue is not added back.
    EXPECT_EQ(SalesChecks::BatchBalance(st(), 93, saved.spId, b2, 1, end, QDate(2026, 5, 9)), 1);
}

TEST_P(SalesChecksTest, ALineReadFromAChallanCountsTheChallansGoodsAsThere)
{
    // The challan takes all 5 strips of B2: billing them is no over-issue,
    // one strip beyond them is.
    const ChallanDoc::Result dc = savedChallan(QStringLiteral("B2"), b2, 5);
    ASSERT_TRUE(dc.saved());
    LineSpec fromDc;
    fromDc.batch = QStringLiteral("B2");
    fromDc.qty = 5;
    // Ties the line to its challan. The batch itself is down to 0, and the 5 the challan took are
    // what allows 5 to be billed.
    fromDc.dcId = dc.spId;
    SalesChecks::Result r = SalesChecks::ValidateSalesDoc(st(), good({LineSpec{}, fromDc}));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(rec.boxes.empty());

    fromDc.qty = 6;
    rec.clear();
    rec.answers.push_back(Msg::No);
    r = SalesChecks::ValidateSalesDoc(st(), good({LineSpec{}, fromDc}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.row, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The balance shown is the challan's 5, not the 0 left in the batch.
    EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("Balance quantity : 5\rIssuing quantity : 6")))
        << rec.boxes[0].text.toStdString();

    // A line typed beside the challan, of the same batch, has nothing left.
    LineSpec typed;
    // dcId is not set here, so the challan's 5 are not added: 1 is asked for against a balance of
    // 0, and the queued No refuses the bill.
    typed.batch = QStringLiteral("B2");
    typed.qty = 1;
    rec.clear();
    rec.answers.push_back(Msg::No);
    r = SalesChecks::ValidateSalesDoc(st(), good({LineSpec{}, typed}));
    EXPECT_FALSE(r.ok);
}

// TEST_P bodies run only through an instantiation of their suite; a new TEST_P of this class is
// picked up here as well.
INSTANTIATE_BOTH_BACKENDS(SalesChecksTest);

}  // namespace
