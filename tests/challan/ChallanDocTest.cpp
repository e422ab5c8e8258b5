/*
 * Drives the challan document code through its public calls (check, save, load, edit, delete,
 * print) and compares what reaches the database with fixed figures. A test builds an input from
 * one or two stock lines, saves it, then reads the rows back with SQL or through LoadDoc. An edit
 * or a deletion has to pass on the document id and the links that an earlier save or load
 * returned. Message boxes are captured in rec, which also gives the queued answers, so rec is
 * cleared before a step whose boxes are counted. Failures are injected through a probe callback
 * that the save calls at named steps.
 */
#include "challan/ChallanDoc.h"
#include "printing/PrintRequest.h"

#include "sales/ChallanData.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "printing/BillPrint.h"
#include "printing/layouts/TextLayouts.h"
#include "support/BooksCheck.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace CD = ChallanDoc;

// Adds to the sales fixture one batch with 20 pieces in stock and builders for valid input. The
// tests start from that input and change just the part they are about, so a new required field
// belongs in the builders.
class ChallanDocTest : public ChallanData {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        // The base has to run first, because it opens the books that batch() and move() write to.
        ChallanData::SetUp();
        // A skip raised in the base SetUp returns from that function alone. Without this test the
        // lines below would go on to write to books that were not set up.
        if (IsSkipped())
            return;
        b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        // Twenty pieces come in under document kind 99, at a rate of 5. The balance figures in the
        // tests start from this 20: an issue of 25 is short, and one of 10 with 2 free leaves 8.
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
    }

    // Names the batch twice over, by its id and by number and expiry, and both agree with the row
    // made in SetUp. A test that wants the batch looked up by its text has to set prdEntId to 0
    // itself.
    TradeLine batchLine(double qty, double free = 0)
    {
        TradeLine l;
        l.sr = 1;
        l.productId = 103;
        l.code = QStringLiteral("CRO");
        l.name = QStringLiteral("CROCIN 650");
        l.batchControl = true;
        l.unitId = 2;
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("30/Jun/2028");
        l.prdEntId = b1;
        l.qty = qty;
        l.freeQty = free;
        l.rate = 10.0;
        l.actualRate = 10.0;
        l.mrp = 15.0;
        return l;
    }
    // A product without batch control, so saving it writes no batch movement. Its serial number is
    // 2 because it usually follows batchLine() in a challan.
    TradeLine plainLine()
    {
        TradeLine l;
        l.sr = 2;
        l.productId = 101;
        l.name = QStringLiteral("PARACETAMOL 500");
        l.batchControl = false;
        l.unitId = 2;
        l.qty = 3.0;
        l.rate = 4.0;
        l.actualRate = 4.0;
        return l;
    }
    // A new document that passes the checks when its lines do. The header's party, number, godown
    // and dates are the fields that the refusal tests spoil one at a time; newDoc is left at its
    // default, and edits set it to false.
    CD::Input challan(QList<TradeLine> lines)
    {
        CD::Input in;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = QDate(2026, 6, 1);
        in.header.partyId = rama;
        in.header.partyName = QStringLiteral("RAMA MEDICALS");
        in.header.gdnId = 2;
        in.header.costId = 2;
        in.lines = std::move(lines);
        // A fixed figure that is not worked out from the lines, so it must not be taken for the
        // sum of their amounts.
        in.footer.net = 42;
        return in;
    }
    // A NULL result converts to 0, so a count and an unset id read alike here.
    long long count(const QString& sql, const QVariantList& args = {}) { return yr().value(sql, args).toLongLong(); }
    // The stock log has its own connection, apart from the year's books. Its rows are therefore
    // not covered by written() or by a dump of yr(), and tests have to count them separately.
    long long stockLogRows()
    {
        return st().gcnStkLog->value(QStringLiteral("SELECT count(*) FROM StkLog")).toLongLong();
    }
    // Every row a challan's save writes, counted.
    QList<long long> written()
    {
        // The order is header, lines, SF1, SF2, batch movements, links, and the expected lists
        // rely on it. SP and PrdEntDet are narrowed to kind 95 because the fixture's stock and the
        // bills made by tests are of other kinds; the remaining tables are counted whole, so a
        // test must not leave other documents in them.
        return {count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 95")),
                count(QStringLiteral("SELECT count(*) FROM SPDet")),
                count(QStringLiteral("SELECT count(*) FROM SF1")),
                count(QStringLiteral("SELECT count(*) FROM SF2")),
                count(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")),
                count(QStringLiteral("SELECT count(*) FROM MdlsDefM"))};
    }

    // Id of batch B1, set afresh in SetUp for every test and used by batchLine().
    long long b1 = 0;
};

// Follows one challan through its whole life. Every stage uses the ids returned by the one before
// it, so a fault in an early stage shows up in the later ones too.
TEST_P(ChallanDocTest, SavedLoadedEditedAndDeleted)
{
    CD::Input in = challan({batchLine(10, 2), plainLine()});
    const CD::Result r = CD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    // Two lines give two rows in SPDet and two in SF2, but one batch movement, since the plain
    // line has no batch.
    EXPECT_EQ(written(), (QList<long long>{1, 2, 1, 2, 1, 1}));
    // The pattern holds %1 twice and a single arg() fills both, so the party is expected in Act1Id
    // and in CNTId alike.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT DocPref, DocNo, Act1Id, CNTId, Grp2Id, Act2Id, GdnId, LinkId, "
                                             "DCGRN, UpStk FROM SP")),
              QStringList{QStringLiteral("DC|1|%1|%1|6|2|2|0|0|1").arg(rama)});
    // BasQty is the quantity plus the free quantity, 10 + 2 = 12, while Qty keeps the 10 alone.
    // Rate and actualRate are equal in both lines, so Qty4 matches either of them.
    EXPECT_EQ(
        queryRows(yr(), QStringLiteral("SELECT Qty, Qty1, BasQty, Rate, Qty4, PGdnId FROM SPDet ORDER BY SrNo")),
        (QStringList{QStringLiteral("10.00|2.00|12.00|10.00|10.00|2"), QStringLiteral("3.00|0.00|3.00|4.00|4.00|2")}));
    // Here Qty already includes the free pieces, 12.00, unlike in SPDet, where it is 10.00. Code
    // that reads both tables must not add Qty1 a second time.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT Qty, Qty1, BasQty FROM SF2 ORDER BY SrNo")),
              (QStringList{QStringLiteral("12.00|2.00|12.00"), QStringLiteral("3.00|0.00|3.00")}));
    // The batch gives up the free pieces as well, 12 in all.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PrdEntId, PrdQty, BasQty, GdnId FROM PrdEntDet WHERE DocId = 95")),
              QStringList{QStringLiteral("%1|12.00|12.00|2").arg(b1)});
    // The saved document is in the result; AppState is left alone.
    EXPECT_EQ(st().gdtDocDate, QDate(2026, 6, 1));

    // After the save the batch holds 20 - 12 = 8. The loaded line has to offer 8 + 12 = 20, or the
    // user could not keep the quantity already on the challan.
    CD::Loaded d = CD::LoadDoc(st(), r.spId, {});
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.docNo, 1);
    EXPECT_EQ(d.partyId, rama);
    EXPECT_EQ(d.links.sf1Id, r.links.sf1Id);
    ASSERT_EQ(d.lines.size(), 2);
    EXPECT_EQ(d.lines[0].name, QStringLiteral("CROCIN 650"));
    EXPECT_EQ(d.lines[0].prdEntId.value_or(0), b1);
    // The challan's own issue is given back to the balance it may issue.
    EXPECT_DOUBLE_EQ(d.lines[0].available.value_or(0), 20.0);
    EXPECT_EQ(d.lines[1].batchControl, false);

    // The ids are taken before the edit, because the edit replaces the line rows and the old ids
    // can't be read afterwards.
    const QList<long long> oldDetIds = [&] {
        QList<long long> ids;
        for (const QString& s : queryRows(yr(), QStringLiteral("SELECT SPDetId FROM SPDet")))
            ids << s.toLongLong();
        return ids;
    }();
    // Fifteen is more than the 8 left in the batch after the first save. The edit goes through
    // with no answer queued because the challan's own earlier 12 are not counted against it.
    CD::Input edit = challan({batchLine(15)});
    edit.header.newDoc = false;
    edit.header.spId = r.spId;
    // The links tell the save which SF1 row and stock link to use again; the ids compared below
    // must stay the same across an edit.
    edit.header.links = d.links;
    const CD::Result e = CD::SaveDoc(st(), edit);
    ASSERT_TRUE(e.saved()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(e.spId, r.spId);
    EXPECT_EQ(e.links.sf1Id, r.links.sf1Id);
    EXPECT_EQ(e.links.stkLinkId, r.links.stkLinkId);
    // The plain line was left out of the edit, so its SPDet and SF2 rows have to be gone while the
    // header, SF1 and link rows remain single.
    EXPECT_EQ(written(), (QList<long long>{1, 1, 1, 1, 1, 1}));
    // The lines are written again under new ids.
    EXPECT_FALSE(oldDetIds.contains(count(QStringLiteral("SELECT SPDetId FROM SPDet"))));

    EXPECT_EQ(CD::DeleteDoc(st(), r.spId, e.links), CD::Status::Deleted);
    EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0}));
}

// A bill made from the challan, by either link, keeps it from being edited
// or deleted, and the guard is read again inside the save and the deletion.
TEST_P(ChallanDocTest, InvoicedChallanIsRefused)
{
    // The two cases set the link from opposite ends. The edit message is the same for both, but
    // the deletion's text and title differ.
    struct Case {
        const char* name;
        bool byDcgrn;
        QString deleteText;
        QString deleteTitle;
    };
    const Case cases[] = {
        {"bill's DCGRN", true, CD::MsgSalesMade, QStringLiteral("Message")},
        {"challan's LinkId", false,
         QStringLiteral("Can't Delete. Sales bill 'S7 Dated 05-06-2026' is prepared using this challan."), QString()},
    };
    // Prefix S and number 7 make the 'S7' of the messages, and the date is shown there as
    // day-month-year.
    const long long bill = header(93, QDate(2026, 6, 5), rama, QStringLiteral("S"), 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        CD::Input in = challan({plainLine()});
        // The challan of the first pass is not deleted, so the second one needs the next free
        // number. With no challan yet, coalesce gives 0 and the number is 1; in the second pass it
        // is 2.
        in.header.docNo = QString::number(count(QStringLiteral("SELECT coalesce(max(DocNo), 0) FROM SP WHERE DocId = "
                                                               "95")) +
                                          1);
        const CD::Result r = CD::SaveDoc(st(), in);
        ASSERT_TRUE(r.saved());
        if (c.byDcgrn)
            yr().execute(QStringLiteral("UPDATE SP SET DCGRN = ? WHERE SPId = ?"), {r.spId, bill});
        else
            yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {bill, r.spId});

        const QString editText = QStringLiteral("Can't Edit/Update. Sales bill 'S7 Dated 05-06-2026' is prepared "
                                                "using this challan.");
        EXPECT_EQ(CD::EditRefusal(st(), r.spId), editText);
        const CD::Refusal del = CD::DeleteRefusal(st(), r.spId);
        EXPECT_EQ(del.text, c.deleteText);
        EXPECT_EQ(del.title, c.deleteTitle);

        // The whole database is compared before and after, so a refused save or deletion that
        // changed a row in a table these tests do not otherwise read would still be noticed.
        const QStringList before = dumpDatabase(yr());
        CD::Input edit = challan({plainLine()});
        edit.header.newDoc = false;
        edit.header.spId = r.spId;
        edit.header.links = r.links;
        EXPECT_EQ(CD::SaveDoc(st(), edit).status, CD::Status::Invoiced);
        EXPECT_EQ(CD::DeleteDoc(st(), r.spId, r.links), CD::Status::Invoiced);
        EXPECT_EQ(dumpDatabase(yr()), before);
        // The last box is still the edit refusal although the deletion came after the save.
        // DeleteDoc reports through its status here, and the caller gets the wording from
        // DeleteRefusal.
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.back().text, editText);
        // Once the link is taken off, the refusal has to go, which shows that it is read from the
        // rows on every call. It also frees the one bill for the second case.
        if (c.byDcgrn)
            yr().execute(QStringLiteral("UPDATE SP SET DCGRN = 0 WHERE SPId = ?"), {bill});
        else
            yr().execute(QStringLiteral("UPDATE SP SET LinkId = 0 WHERE SPId = ?"), {r.spId});
        EXPECT_TRUE(CD::EditRefusal(st(), r.spId).isEmpty());
    }
}

// The save's balance check counts what the line issues: its quantity and
// its free quantity.
TEST_P(ChallanDocTest, TheFreeQuantityCountsInTheSavesBalanceCheck)
{
    struct Case {
        double qty, free;
        bool asked;
    };
    // 15 + 5 = 20 just meets the balance and is not asked about; 15 + 6 = 21 is one over and is.
    // Testing the quantity of 15 alone would let both through.
    for (const Case& c : {Case{15, 5, false}, Case{15, 6, true}}) {
        SCOPED_TRACE(c.free);
        rec.clear();
        // The No is used in the second case alone. In the first no box appears, so the answer
        // stays in the queue until it is replaced.
        rec.answers = {Msg::No};
        CD::Input in = challan({batchLine(c.qty, c.free)});
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_EQ(r.saved(), !c.asked);
        EXPECT_EQ(rec.boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Issuing quantity is more than balance quantity\rProduct "
                                                        "Name : CROCIN 650\rBalance quantity : 20\rIssuing quantity "
                                                        ": 21\rDo you want to continue"));
        }
        // Gives the 20 pieces back. Otherwise the second case would start from an empty batch and
        // its message would not say 20.
        if (r.saved()) {
            ASSERT_EQ(CD::DeleteDoc(st(), r.spId, r.links), CD::Status::Deleted);
        }
    }
}

// A batch line's godown list shows in each godown what the save's check
// would allow there: the kept sums (made here to differ from the movements).
TEST_P(ChallanDocTest, TheLinesGodownListShowsTheBalanceTheSavesCheckCounts)
{
    const QString more = QStringLiteral("UPDATE BatchBal SET BasQty = BasQty + ? WHERE PrdEntId = ? AND DocId = 99");
    // The kept sum becomes 27 while the movements still add up to 20, so a list worked out from
    // the movements would show a different figure from the save's check.
    yr().execute(more, {7, b1});
    // Read while the sum is raised, as the save below is, so that both look at the same 27.
    const QList<CD::GodownBalance> list = CD::LineGodowns(st(), batchLine(1), QDate(2026, 6, 1));
    rec.clear();
    rec.answers = {Msg::No};
    // Thirty is above both 20 and 27, so the question is asked either way and the figure in its
    // text shows which balance was used.
    CD::Input in = challan({batchLine(30)});
    EXPECT_FALSE(CD::SaveDoc(st(), in).saved());
    // The sum is put back before the assertions: one of them may end the test early, and the
    // closing books check would report a sum that differs from its movements.
    yr().execute(more, {-7, b1});
    const auto in2 = std::find_if(list.cbegin(), list.cend(), [](const CD::GodownBalance& g) { return g.id == 2; });
    ASSERT_NE(in2, list.cend());
    // The balance is text, an amount followed by a blank and more. Including the blank in the
    // comparison keeps a longer number that begins with the same digits from matching.
    EXPECT_TRUE(in2->balance.startsWith(LibFun01::FormatAmount(27.0) + QLatin1Char(' '))) << in2->balance.toStdString();
    for (const CD::GodownBalance& g : list)
        if (g.id != 2)
            EXPECT_TRUE(g.balance.startsWith(LibFun01::FormatAmount(0.0) + QLatin1Char(' ')))
                << g.balance.toStdString();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("Balance quantity : 27\r")))
        << rec.boxes[0].text.toStdString();
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// A due date further off than the four characters of its due days hold is
// refused on both back ends, with its message and nothing written.
TEST_P(ChallanDocTest, ADueDateBeyondWhatTheDueDaysHoldIsRefused)
{
    struct Case {
        int docId;
        qint64 days;
        bool saved;
    };
    // The saving case comes last because the refused ones expect SP to be completely empty. 9999
    // is the largest number of days that four characters hold, and 10000 is the first that needs
    // five.
    for (const Case& c :
         {Case{CD::KindPharma, 10000, false}, Case{CD::KindGeneral, 10000, false}, Case{CD::KindPharma, 9999, true}}) {
        // Packs kind and days into one number for the trace: kind 10 with 10000 days shows as
        // 1010000.
        SCOPED_TRACE(c.docId * 100000 + c.days);
        rec.clear();
        CD::Input in = challan({plainLine()});
        in.header.docId = c.docId;
        in.header.dueDate = in.header.docDate.addDays(c.days);
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_EQ(r.saved(), c.saved);
        if (!c.saved) {
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, LibFun01::MsgDueDaysTooFar);
            EXPECT_EQ(r.check.focus, CD::Focus::DueDate);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP")), 0);
        } else {
            // Trimmed because a fixed-width character column may come back padded with blanks.
            EXPECT_EQ(
                yr().value(QStringLiteral("SELECT DueDays FROM SP WHERE SPId = ?"), {r.spId}).toString().trimmed(),
                QStringLiteral("9999"));
        }
    }
}

// A link to a bill that is gone holds nothing: the challan may be edited and
// deleted, and its next save clears the link.
TEST_P(ChallanDocTest, ALinkToABillThatIsGoneHoldsNothing)
{
    CD::Input in = challan({plainLine()});
    const CD::Result r = CD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved());
    // No header has this id, so the link is set but leads nowhere.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = 999999 WHERE SPId = ?"), {r.spId});
    EXPECT_EQ(CD::BillOf(st(), r.spId), 0);
    EXPECT_TRUE(CD::EditRefusal(st(), r.spId).isEmpty());
    EXPECT_TRUE(CD::DeleteRefusal(st(), r.spId).text.isEmpty());
    CD::Input edit = challan({plainLine()});
    edit.header.newDoc = false;
    edit.header.spId = r.spId;
    edit.header.links = r.links;
    ASSERT_TRUE(CD::SaveDoc(st(), edit).saved());
    EXPECT_EQ(count(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {r.spId}), 0);
    // The save has just cleared the link, so it is set again to try the deletion against a dead
    // link too.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = 999999 WHERE SPId = ?"), {r.spId});
    EXPECT_EQ(CD::DeleteDoc(st(), r.spId, r.links), CD::Status::Deleted);
    EXPECT_EQ(written()[0], 0);
}

// An issue beyond the batch's balance is asked about; its stock log row is
// there only when the challan's save stands.
TEST_P(ChallanDocTest, OverBalanceIssueAskedAndLoggedOnlyWhenSaved)
{
    struct Case {
        const char* name;
        Msg::Button answer;
        bool failAtCommit;
        bool saved;
    };
    // The case that saves comes last: the ones before it must leave nothing behind, and the query
    // after the loop expects its single log row.
    const Case cases[] = {
        {"refused", Msg::No, false, false},
        {"accepted, save fails", Msg::Yes, true, false},
        {"accepted", Msg::Yes, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        rec.answers = {c.answer};
        CD::Input in = challan({batchLine(25)});
        // The probe throws after the question has been accepted and the rows written, but before
        // the commit, so the whole save has to be undone, along with the log row of the accepted
        // line.
        if (c.failAtCommit)
            in.probe = [](CD::Probe p) {
                if (p == CD::Probe::BeforeCommit)
                    throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                                  QStringLiteral("disk I/O error"));
            };
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_EQ(r.saved(), c.saved);
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Issuing quantity is more than balance quantity\rProduct Name : "
                                                    "CROCIN 650\rBalance quantity : 20\rIssuing quantity : 25\rDo "
                                                    "you want to continue"));
        EXPECT_EQ(written()[0], c.saved ? 1 : 0);
        EXPECT_EQ(stockLogRows(), c.saved ? 1 : 0);
    }
    EXPECT_EQ(
        queryRows(*st().gcnStkLog,
                  QStringLiteral("SELECT DocType, DocPref, DocNo, PartyName, PrdName, BalQty, IssQty FROM StkLog")),
        QStringList{QStringLiteral("DC|DC|1|RAMA MEDICALS|CROCIN 650|20.00|25.00")});
}

// The stock log of an accepted line is committed before the challan, so no
// end of the process between the two commits can lose it; a commit that
// fails after it takes the log rows away again.
TEST_P(ChallanDocTest, StockLogIsCommittedBeforeTheChallanAndDroppedWhenItFails)
{
    struct Case {
        const char* name;
        bool failAtCommit;
    };
    for (const Case c : {Case{"commit fails", true}, Case{"commit stands", false}}) {
        SCOPED_TRACE(c.name);
        rec.clear();
        rec.answers = {Msg::Yes};
        CD::Input in = challan({batchLine(25)});
        // Starts at -1 so that a probe that was never called can be told from one that found no
        // rows.
        long long loggedBeforeCommit = -1;
        // The lambda writes to a local by reference, which holds because SaveDoc calls the probe
        // before it returns.
        in.probe = [&](CD::Probe p) {
            if (p != CD::Probe::StockLogged)
                return;
            loggedBeforeCommit = stockLogRows();
            if (c.failAtCommit)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                              QStringLiteral("disk I/O error"));
        };
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_EQ(r.saved(), !c.failAtCommit);
        // One row in both passes: the second would count 2 if the failed first commit had left its
        // row in the log.
        EXPECT_EQ(loggedBeforeCommit, 1);
        EXPECT_EQ(written()[0], c.failAtCommit ? 0 : 1);
        EXPECT_EQ(stockLogRows(), c.failAtCommit ? 0 : 1);
    }
}

// The balances are read once, in the save: a challan of two short lines asks
// about each, and a no to the second saves nothing and points at that line.
TEST_P(ChallanDocTest, EachShortLineIsAskedInTheSave)
{
    const long long b2 = batch(103, QStringLiteral("B2"), QStringLiteral("30/Jun/2029"));
    // The second batch has 4 pieces against the 6 of its line, so both lines are short, 25 against
    // 20 and 6 against 4.
    move(b2, 99, QDate(2026, 4, 1), 4, 5);
    TradeLine second = batchLine(6);
    second.sr = 2;
    second.batch = QStringLiteral("B2");
    second.expiry = QStringLiteral("30/Jun/2029");
    second.prdEntId = b2;
    // The refusal is tried first, since the accepted challan stays in the books and the loop does
    // not delete it.
    for (const Msg::Button last : {Msg::No, Msg::Yes}) {
        SCOPED_TRACE(last == Msg::Yes ? "both accepted" : "second refused");
        rec.clear();
        // The answers are taken in order, one per box: Yes for the first line, then the answer
        // under test for the second.
        rec.answers = {Msg::Yes, last};
        CD::Input in = challan({batchLine(25), second});
        const CD::Result r = CD::SaveDoc(st(), in);
        ASSERT_EQ(rec.boxes.size(), 2u) << rec.texts().join(u'|').toStdString();
        EXPECT_TRUE(rec.boxes[1].text.contains(QStringLiteral("Balance quantity : 4\rIssuing quantity : 6")));
        EXPECT_EQ(r.saved(), last == Msg::Yes);
        if (last == Msg::No) {
            EXPECT_EQ(r.status, CD::Status::Refused);
            EXPECT_EQ(r.check.focus, CD::Focus::Grid);
            // Rows count from 0, so 1 is the second line.
            EXPECT_EQ(r.check.row, 1);
        }
        EXPECT_EQ(written()[0], last == Msg::Yes ? 1 : 0);
        // Every accepted line has its own log row, two when both are accepted. A No to the second
        // also keeps the first line's row out of the log.
        EXPECT_EQ(stockLogRows(), last == Msg::Yes ? 2 : 0);
    }
}

// Another workstation's issue between the checks and the save is caught in
// the save, which refuses a line the user was not asked about.
TEST_P(ChallanDocTest, BalanceIsCheckedAgainInTheSave)
{
    CD::Input in = challan({batchLine(15)});
    const CD::CheckResult check = CD::ValidateDoc(st(), in);
    ASSERT_TRUE(check.ok);
    // A movement of kind 93 takes stock out, so 20 - 10 = 10 are left for a line of 15.
    move(b1, 93, QDate(2026, 5, 1), 10, 5);
    // Calls Write directly with the earlier check result, which puts the other issue between the
    // two steps; SaveDoc would leave no room for it.
    const CD::Result r = CD::Write(st(), in, check);
    EXPECT_EQ(r.status, CD::Status::Short);
    EXPECT_EQ(written()[0], 0);
    // The text gives the balance but asks nothing, because the line is refused outright and no
    // answer could let it through.
    EXPECT_EQ(r.refusal, QStringLiteral("Issuing quantity is more than balance quantity\rProduct Name : CROCIN "
                                        "650\rBalance quantity : 10"));
}

// A failure at any step of the save leaves no challan; a later save writes it whole.
TEST_P(ChallanDocTest, FailureDuringTheSaveLeavesNothing)
{
    // The steps run in the order of the save, from the number being given to just before the
    // commit, so each pass has more rows to undo than the one before.
    for (CD::Probe stop :
         {CD::Probe::Numbered, CD::Probe::HeaderWritten, CD::Probe::LinesWritten, CD::Probe::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(stop));
        rec.clear();
        CD::Input in = challan({batchLine(5), plainLine()});
        in.probe = [stop](CD::Probe p) {
            if (p == stop)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("7"),
                              QStringLiteral("disk I/O error"));
        };
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_EQ(r.status, CD::Status::Failed);
        // All six counts are 0, including the link row, so no part of the document may outlive the
        // failure.
        EXPECT_EQ(written(), (QList<long long>{0, 0, 0, 0, 0, 0}));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        EXPECT_TRUE(rec.boxes[0].text.endsWith(QStringLiteral("Please save this bill after some time.")));
    }
    // The same number is saved after four failures, which shows that the failed attempts neither
    // used it up nor left the connection inside a transaction.
    CD::Input in = challan({batchLine(5), plainLine()});
    EXPECT_TRUE(CD::SaveDoc(st(), in).saved());
    EXPECT_EQ(written(), (QList<long long>{1, 2, 1, 2, 1, 1}));
}

// Starts from a valid one-line challan and spoils one thing per case, so the box, its title and
// the focus can be put down to a single check.
TEST_P(ChallanDocTest, ChecksRefuseWithTheirMessages)
{
    struct Case {
        const char* name;
        // Changes the valid input in place just before it is saved.
        std::function<void(CD::Input&)> spoil;
        QString text;
        // Compared exactly, and the titles do differ in case: some checks use "Validation
        // message", others "Validation Message".
        QString title;
        CD::Focus focus;
    };
    const Case cases[] = {
        {"party", [](CD::Input& in) { in.header.partyId = 0; }, CD::MsgNoParty, QStringLiteral("Validation message"),
         CD::Focus::Party},
        {"number", [](CD::Input& in) { in.header.docNo.clear(); }, CD::MsgNoDocNo, QStringLiteral("Validation message"),
         CD::Focus::DocNo},
        {"godown", [](CD::Input& in) { in.header.gdnId = 0; }, CD::MsgNoGodown, QStringLiteral("Message"),
         CD::Focus::Godown},
        {"lines", [](CD::Input& in) { in.lines.clear(); }, CD::MsgNoProduct, QStringLiteral("Validation message"),
         CD::Focus::Grid},
        {"same batch", [this](CD::Input& in) { in.lines << batchLine(1); }, CD::MsgSameBatch,
         QStringLiteral("Validation Message"), CD::Focus::Grid},
        {"due date", [](CD::Input& in) { in.header.dueDate = QDate(2026, 5, 31); }, CD::MsgDueDate,
         QStringLiteral("Validation message"), CD::Focus::DueDate},
        {"quantity 0", [](CD::Input& in) { in.lines[0].qty = 0.0; }, CD::MsgZeroQty,
         QStringLiteral("Validation Message"), CD::Focus::Grid},
        {"quantity below 0", [](CD::Input& in) { in.lines[0].qty = -2.0; }, CD::MsgZeroQty,
         QStringLiteral("Validation Message"), CD::Focus::Grid},
        {"product not in the master", [](CD::Input& in) { in.lines[0].productId = 9999LL; },
         QStringLiteral("There is no product with this code!"), QStringLiteral("Validation message"), CD::Focus::Grid},
        {"unknown batch",
         [](CD::Input& in) {
             // Both fields have to change. With the id of B1 still in place the line would name an
             // existing batch, and the unknown number would not be what is tested.
             in.lines[0].prdEntId = 0LL;
             in.lines[0].batch = QStringLiteral("B9");
         },
         CD::MsgUnknownBatch, QStringLiteral("Validation Message"), CD::Focus::Grid},
        {"another product's batch", [](CD::Input& in) { in.lines[0].productId = 101LL; }, CD::MsgUnknownBatch,
         QStringLiteral("Validation Message"), CD::Focus::Grid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        CD::Input in = challan({batchLine(1)});
        c.spoil(in);
        const CD::Result r = CD::SaveDoc(st(), in);
        EXPECT_EQ(r.status, CD::Status::Refused);
        EXPECT_EQ(r.check.focus, c.focus);
        // One box per refusal: the checks stop at the first fault and do not list several.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, c.title);
        EXPECT_EQ(written()[0], 0);
    }
}

// A line that names its batch by number and expiry alone finds it however
// the batch row keeps its expiry, as the save writes the movement: the check
// and the save take the same batch, or refuse it together.
TEST_P(ChallanDocTest, ABatchNamedByNumberAndExpiryIsFoundInEveryFormItsRowKeeps)
{
    // The first five forms are the same day in other notations, one with blanks around it and
    // capitals. The last differs in the year alone and must not match.
    const struct {
        const char* stored;
        bool found;
    } cases[] = {
        {"30/Jun/2028", true}, {"30/06/2028", true},    {"2028-06-30", true},
        {"30-Jun-2028", true}, {" 30/JUN/2028 ", true}, {"30/Jun/2029", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        rec.clear();
        // Movements go before the batch, because the subquery finds them through the batch row.
        // Removing both leaves a single B7 in the books, in the form under test.
        yr().execute(QStringLiteral("DELETE FROM PrdEntDet WHERE PrdEntId IN (SELECT PrdEntId FROM PrdEnt WHERE "
                                    "RgEntNo = 'B7')"));
        yr().execute(QStringLiteral("DELETE FROM PrdEnt WHERE RgEntNo = 'B7'"));
        const long long b7 = batch(103, QStringLiteral("B7"), QString::fromLatin1(c.stored));
        move(b7, 99, QDate(2026, 4, 1), 20, 5);
        TradeLine l = batchLine(4);
        // Lower case and a trailing blank, against the stored B7: the number is matched without
        // regard to either.
        l.batch = QStringLiteral("b7 ");
        // With no id the batch has to be found by number and expiry.
        l.prdEntId = 0LL;
        CD::Input in = challan({l});
        const CD::Result r = CD::SaveDoc(st(), in);
        if (!c.found) {
            EXPECT_EQ(r.status, CD::Status::Refused);
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, CD::MsgUnknownBatch);
            EXPECT_EQ(written()[0], 0);
            continue;
        }
        ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PrdEntId, BasQty FROM PrdEntDet WHERE SPId = %1").arg(r.spId)),
                  QStringList{QStringLiteral("%1|4.00").arg(b7)});
        // Loaded, the line knows its batch again.
        const CD::Loaded d = CD::LoadDoc(st(), r.spId, {});
        ASSERT_EQ(d.lines.size(), 1);
        EXPECT_EQ(d.lines[0].prdEntId.value_or(0), b7);
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        // Needed for the last case, which expects no challan at all in the books after its
        // refusal.
        ASSERT_EQ(CD::DeleteDoc(st(), r.spId, r.links), CD::Status::Deleted);
    }
}

// Two batches of one product share a number and expiry but not their stock
// or rate: a loaded line keeps the batch its movement row names, and saving
// the loaded challan again issues from that batch.
TEST_P(ChallanDocTest, ALoadedLineKeepsItsOwnBatchAmongBatchesOfOneNumberAndExpiry)
{
    // Same product, number and expiry as b1, so the id is all that tells the two apart. Its stock
    // is 8 against 20, which lets the loaded balance show which batch was taken.
    const long long b2 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
    move(b2, 99, QDate(2026, 4, 1), 8, 7);
    const struct {
        const char* name;
        long long batch;
        double available;
    } cases[] = {{"the first batch", b1, 20.0}, {"the second batch", b2, 8.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        TradeLine l = batchLine(3);
        l.prdEntId = c.batch;
        CD::Input in = challan({l});
        const CD::Result r = CD::SaveDoc(st(), in);
        ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        const CD::Loaded d = CD::LoadDoc(st(), r.spId, {});
        ASSERT_EQ(d.lines.size(), 1);
        EXPECT_EQ(d.lines[0].prdEntId.value_or(0), c.batch);
        // The 3 pieces just issued are given back: 17 + 3 = 20 for the first batch and 5 + 3 = 8
        // for the second.
        EXPECT_DOUBLE_EQ(d.lines[0].available.value_or(0), c.available);

        // The loaded lines are passed on unchanged, as after opening a challan and saving it
        // again, so the batch id has to survive the load for the right batch to be issued.
        CD::Input edit = challan(d.lines);
        edit.header.newDoc = false;
        edit.header.spId = r.spId;
        edit.header.docNo = QString::number(d.docNo);
        edit.header.links = d.links;
        ASSERT_TRUE(CD::SaveDoc(st(), edit).saved()) << rec.texts().join(u'|').toStdString();
        EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PrdEntId, BasQty FROM PrdEntDet WHERE SPId = %1").arg(r.spId)),
                  QStringList{QStringLiteral("%1|3.00").arg(c.batch)});
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        ASSERT_EQ(CD::DeleteDoc(st(), r.spId, d.links), CD::Status::Deleted);
    }
}

// The general challan: no batches, a godown needed as it moves stock, the
// party not in CNTId, its own link module, and a standard invoice (kind 7)
// that names it in its DCGRN keeps it from being edited or deleted.
TEST_P(ChallanDocTest, GeneralChallanSavedEditedRefusedAndDeleted)
{
    CD::Input in = challan({plainLine()});
    in.header.docId = CD::KindGeneral;
    // Takes the godown out of input that is otherwise valid, so this refusal comes from the godown
    // alone.
    in.header.gdnId = 0;
    EXPECT_EQ(CD::SaveDoc(st(), in).status, CD::Status::Refused);
    EXPECT_EQ(rec.texts(), QStringList{CD::MsgNoGodown});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF2")), 0);
    rec.clear();
    in.header.gdnId = 2;
    in.header.dispThrough = QStringLiteral("LORRY");
    // Ten percent of the line's 3 x 4.00 = 12.00 is the 1.20 given as the value. Both have to be
    // stored, while the tax rate below has to come back as 0.00.
    in.footer.discRate = 10;
    in.footer.discVal = 1.2;
    in.footer.sTaxRate = 5;  // a footer the general challan does not keep
    const CD::Result r = CD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(
        queryRows(yr(), QStringLiteral("SELECT DocId, Act1Id, CNTId, GdnId, TPTName, DiscRate, DiscVal, STaxRate, "
                                       "LinkId, DCGRN FROM SP")),
        QStringList{QStringLiteral("10|%1|0|2|LORRY|10.00|1.20|0.00|0|0").arg(rama)});
    // The same plain line gives Qty4 4.00 in the pharmacy challan but 0.00 here, so the two kinds
    // do not fill the line row alike.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT Qty, Rate, BasQty, Qty4, MRPRate FROM SPDet")),
              QStringList{QStringLiteral("3.00|4.00|3.00|0.00|0.00")});
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT Qty FROM SF2")), QStringList{QStringLiteral("3.00")});
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT MdlId, EngnId FROM MdlsDefM")),
              QStringList{QStringLiteral("2|2")});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 10")), 0);

    CD::Input edit = challan({plainLine()});
    edit.header.docId = CD::KindGeneral;
    edit.header.newDoc = false;
    edit.header.spId = r.spId;
    edit.header.links = r.links;
    edit.lines[0].qty = 5.0;
    ASSERT_TRUE(CD::SaveDoc(st(), edit).saved());
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT Qty FROM SF2")), QStringList{QStringLiteral("5.00")});
    // The books' document check knows the pharmacy challan's stock link only.
    EXPECT_EQ(BooksCheck::VoucherFaults(yr()) + BooksCheck::LinkFaults(yr()) + BooksCheck::BatchFaults(yr()),
              QStringList{});

    const long long invoice = header(7, QDate(2026, 6, 5), rama, QStringLiteral("I"), 3);
    yr().execute(QStringLiteral("UPDATE SP SET DCGRN = ? WHERE SPId = ?"), {r.spId, invoice});
    EXPECT_EQ(CD::EditRefusal(st(), r.spId),
              QStringLiteral("Can't Edit/Update. Sales bill 'I3 Dated 05-06-2026' is prepared using this challan."));
    EXPECT_EQ(CD::DeleteRefusal(st(), r.spId).text,
              QStringLiteral("Can't Delete. Sales bill 'I3 Dated 05-06-2026' is prepared using this challan."));
    EXPECT_EQ(CD::DeleteDoc(st(), r.spId, r.links), CD::Status::Invoiced);
    // A wholesale bill naming it does not count for the general challan.
    yr().execute(QStringLiteral("UPDATE SP SET DocId = 93 WHERE SPId = ?"), {invoice});
    EXPECT_TRUE(CD::EditRefusal(st(), r.spId).isEmpty());
    EXPECT_EQ(CD::DeleteDoc(st(), r.spId, r.links), CD::Status::Deleted);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 10")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SF2")), 0);

    rec.clear();
    // The godown is filled in by challan(), so the zero quantity is the one fault and this kind
    // gives the same message for it as the pharmacy challan.
    CD::Input zero = challan({plainLine()});
    zero.header.docId = CD::KindGeneral;
    zero.lines[0].qty = 0.0;
    EXPECT_EQ(CD::SaveDoc(st(), zero).status, CD::Status::Refused);
    EXPECT_EQ(rec.texts(), QStringList{CD::MsgZeroQty});

    // With a godown per line, every line names its own.
    rec.clear();
    CD::Input perLine = challan({plainLine(), plainLine()});
    perLine.header.docId = CD::KindGeneral;
    perLine.header.godownPerLine = true;
    // No header godown this time. The first line has its own and passes, and the refusal has to
    // point at row 1, the second line, which has none.
    perLine.header.gdnId = 0;
    perLine.lines[0].gdnId = 2;
    perLine.lines[1].gdnId = 0;
    const CD::Result refused = CD::SaveDoc(st(), perLine);
    EXPECT_EQ(refused.status, CD::Status::Refused);
    EXPECT_EQ(refused.check.row, 1);
    EXPECT_EQ(rec.texts(), QStringList{CD::MsgNoLineGodown});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 10")), 0);
}

// A saved challan printed in a challan text layout (format code 9): the file
// as a whole against its golden copy, and each line's columns read back
// from the text against what was saved.
TEST_P(ChallanDocTest, SavedChallanPrintsItsFiguresInTheTextLayout)
{
    // The layouts have to be registered before RunTextCode looks one up by its code.
    TextLayouts::RegisterAll();
    CD::Input in = challan({batchLine(10, 2), plainLine()});
    in.header.docPref = QStringLiteral("DCP");
    in.header.docNo = QStringLiteral("7");
    const CD::Result r = CD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = QDir(folder.path()).filePath(QStringLiteral("challan.txt"));
    // The output path goes through the stored print settings, where the print run finds it, so
    // this has to come before RunTextCode.
    MdlMisc::SavePrintSet(set(), st().gintNewId, {target, folder.path()});
    rec.clear();
    printReq.docId = CD::KindPharma;
    printReq.spId = r.spId;
    BillPrint::RunTextCode(st(), printReq, BillPrint::PhrmBillCodes(), QStringLiteral("9"));
    QFile f(target);
    // The print call's outcome is not tested directly. If nothing was printed the file does not
    // open, and the recorded boxes are shown to tell why.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rec.texts().join(u'|').toStdString();
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_EQ(text, golden(QStringLiteral("sales/ChallanRavoltMedDC.txt")));

    // The second reader: the customer copy of each line (right of the "|"),
    // split at its runs of blanks, read from its last column back.
    QList<QStringList> rows;
    QString total;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
        const int bar = line.indexOf(QStringLiteral("  |  "));
        // The separator is five characters long, and adding 5 to its position skips it, leaving
        // the right-hand copy to be split into its columns.
        if (bar >= 0)
            rows << line.mid(bar + 5).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        else if (line.contains(QStringLiteral("Received By")))
            total = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).last();
    }
    ASSERT_EQ(rows.size(), 3);  // the heading and the two lines
    struct Expect {
        QString sr, qty, free, mrp, rate, amount;
    };
    // The amount is quantity times rate without the free pieces: 10 x 10.00 = 100.00 and 3 x 4.00
    // = 12.00.
    const Expect lines[] = {{"1", "10", "2", "15.00", "10.00", "100.00"}, {"2", "3", "0", "0.00", "4.00", "12.00"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Row 0 is the heading, so line i is found at i + 1.
        const QStringList& c = rows[i + 1];
        // Keeps the indexes below in range. With at least 8 pieces, n - 6 is 2 or more, so the
        // quantity cannot fall on the serial number.
        ASSERT_GE(c.size(), 8);
        const qsizetype n = c.size();
        EXPECT_EQ(c[0], lines[i].sr);
        // Counted from the end because a product name such as CROCIN 650 splits into several
        // pieces and shifts the columns after it. The last piece, n - 1, is not compared.
        EXPECT_EQ((QStringList{c[n - 6], c[n - 5], c[n - 4], c[n - 3], c[n - 2]}),
                  (QStringList{lines[i].qty, lines[i].free, lines[i].mrp, lines[i].rate, lines[i].amount}));
    }
    EXPECT_TRUE(rows[1].contains(QStringLiteral("B1")));
    // The sum of the two amounts, 100.00 + 12.00. The 42 that challan() puts in the footer is not
    // what this layout prints here.
    EXPECT_EQ(total, QStringLiteral("112.00"));
}

// Without this the TEST_P bodies above would be compiled but never run, since a parameterised test
// needs an instantiation to supply its back ends.
INSTANTIATE_BOTH_BACKENDS(ChallanDocTest);

}  // namespace
