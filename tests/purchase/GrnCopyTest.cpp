#include "purchase/GrnCopy.h"

#include "PurLineTest.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace PurchaseDoc;
using namespace PurLineTest;

namespace GrnCopyTests {

using GrnCopy::Result;
using GrnCopy::UpStk;
using PurLineContext::Context;

// Holds two products, two parties and the question log shared by the tests. GoogleTest builds a
// fresh object per test, so questions and answers never leak from one test to the next, though
// they do carry over between calls inside one test.
class GrnCopyTest : public StockTest {
protected:
    long long prd = 0;
    long long prdB = 0;
    // Upper date limit for notes: those of 10 and 11 June can be copied, while one of 20 June is
    // too late.
    const QDate docDate{2026, 6, 15};
    static constexpr long long kParty = 900;
    static constexpr long long kOther = 901;
    // Questions in the order they were asked. The list is not cleared between calls, so a second
    // ByNumber in the same test adds to it.
    QList<Msg::Box> asked;
    // Replies used up from the front, one per question. Once the list is empty the reply is Yes,
    // so a test that expects agreement need not fill it.
    QList<Msg::Button> answers;

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the databases are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The notes are inserted with this same location id.
        st().gintLocId = 1;
        prd = product();
        prdB = product(QStringLiteral("AMOXY 250"), 1, false);
        // Turns batch control off for the second product, so that its lines can be expected to
        // carry batch id 0.
        mst().exec("UPDATE PrdMst SET PrdNoCtrl = '0' WHERE PrdId = ?", {prdB});
        // Only the first element spells out std::tuple; the type is deduced from it and the second
        // braced list converts to that type.
        for (auto [id, code, name] : {std::tuple{kParty, "P900", "RAMA PHARMA"}, {kOther, "P901", "SHIVA DRUGS"}})
            TestAccount(st()).id(id).newId(newId).grpId(40).name(QString(name)).code(QString(code)).insert();
    }

    // A taxPos of 2 puts the tax in the lines and 1 puts it in the footer. A party of 0 means that
    // none is selected.
    Context context(int taxPos = 2, long long party = kParty)
    {
        Context c(st());
        c.settings = settings(taxPos, 2);
        c.docKind = KindPurchase;
        c.docDate = docDate;
        c.stockDate = docDate;
        c.partyId = party;
        // Differs on purpose from the 2 stored in the note, so a header godown of 2 can only have
        // come from the note.
        c.gdnId = 1;
        // The callback captures the fixture, so the context must not outlive the test. Copies of
        // it share the same log and reply queue.
        c.ask = [this](const Msg::Box& b) {
            asked << b;
            return answers.isEmpty() ? Msg::Yes : answers.takeFirst();
        };
        return c;
    }

    // A goods received note with its header values.
    long long note(long long docNo, const QDate& date, long long party = kParty, const QString& prefix = "G")
    {
        return TestBill(st())
            .newId(newId)
            .oldId(oldId)
            .sttsId(QStringLiteral("1"))
            .locId(1)
            .gdnId(2)
            .docId(94)
            .pref(prefix)
            .no(docNo)
            .date(date)
            .act1Id(party)
            .set(QStringLiteral("PONo"), QStringLiteral("PO-7"))
            .set(QStringLiteral("PODate"), date.addDays(-3))
            .set(QStringLiteral("BillNo"), QStringLiteral("B-44"))
            .set(QStringLiteral("BillDate"), date.addDays(-1))
            .set(QStringLiteral("CostId"), 3)
            .set(QStringLiteral("DiscRate"), 1.5)
            .set(QStringLiteral("STaxRate"), 5)
            .set(QStringLiteral("AddOthRate"), 2)
            .set(QStringLiteral("LessOthRate"), 1)
            .set(QStringLiteral("STaxType"), QStringLiteral("4"))
            .linkId(0)
            .set(QStringLiteral("DCGRN"), 0)
            .upStk(QStringLiteral("1"))
            .insert();
    }

    // Defaults describe one complete line, and a test names only what it changes. Designated
    // initializers must follow the declaration order, so srNo comes last in the calls and a
    // reordered field would break them.
    struct NoteLine {
        long long prdId = 0;
        double qty = 10, free = 1, rate = 90, entered = 100, tax = 12, mrp = 150;
        QString ext5 = QStringLiteral("4");
        QString batch = QStringLiteral("B1");
        QString expiry = QStringLiteral("31/Mar/2028");
        int srNo = 1;
    };
    // Several columns hold something other than their names suggest. Qty4 takes the rate as
    // entered, ExRate the tax rate, Disc3Rate the second discount, Disc2Rate and Disc2Val the
    // stockist and retail rates, and RgEntNo and RgPgNo the batch and its expiry text. The
    // expectations on the copied lines depend on this mapping.
    long long noteLine(long long spId, const NoteLine& n)
    {
        return TestBillLine(st())
            .spId(spId)
            .srNo(n.srNo)
            .prdId(n.prdId)
            .unitId(STRIP)
            .qty(n.qty)
            .set(QStringLiteral("Qty1"), n.free)
            .gdnId(1)
            .rate(n.rate)
            .set(QStringLiteral("Qty4"), n.entered)
            .set(QStringLiteral("ExRate"), n.tax)
            .set(QStringLiteral("PrdExt5"), n.ext5)
            .mrp(n.mrp)
            .set(QStringLiteral("Disc1Rate"), 10)
            .set(QStringLiteral("Disc3Rate"), 5)
            .set(QStringLiteral("Disc2Rate"), 110)
            .set(QStringLiteral("Disc2Val"), 120)
            .set(QStringLiteral("SGSTRate"), 6)
            .set(QStringLiteral("IGSTRate"), 0)
            .set(QStringLiteral("CESSRate"), 1)
            .set(QStringLiteral("RgEntNo"), n.batch)
            .set(QStringLiteral("RgPgNo"), n.expiry)
            .insert();
    }
};

TEST_P(GrnCopyTest, ByNumberCopiesTheNotesHeaderAndLines)
{
    opening(prd, STRIP, 25, 25);
    const long long bt = batch(prd, "B1", "31/Mar/2028");
    const long long g = note(5, d(2026, 6, 10));
    // Serials start at 3 so that the test can tell kept serials from renumbered ones.
    noteLine(g, {.prdId = prd, .srNo = 3});
    noteLine(g, {.prdId = prdB, .ext5 = "", .batch = "", .expiry = "", .srNo = 4});
    Context c = context();
    // Typed in lower case with blanks around it, yet it must find prefix G and number 5.
    const Result r = GrnCopy::ByNumber(c, true, QStringLiteral(" g5 "));

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QStringLiteral("Do you want to copy contents of GRN."));
    EXPECT_EQ(asked[0].title, QStringLiteral("Message"));
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.grnTag, QString::number(g));
    EXPECT_EQ(r.upStk, UpStk::TickedAndLocked);
    EXPECT_TRUE(r.recompute);
    ASSERT_TRUE(r.header.has_value());
    EXPECT_EQ(r.header->grnDate, d(2026, 6, 10));
    EXPECT_EQ(r.header->partyId, kParty);
    EXPECT_EQ(r.header->partyCode, QStringLiteral("P900"));
    EXPECT_EQ(r.header->partyName, QStringLiteral("RAMA PHARMA"));
    EXPECT_EQ(r.header->orderNo, QStringLiteral("PO-7"));
    EXPECT_EQ(r.header->billNo, QStringLiteral("B-44"));
    EXPECT_EQ(r.header->billDate, d(2026, 6, 9));
    EXPECT_EQ(r.header->costId, 3);
    // Comes from the note's header; the note's lines are stored with 1, and so is the context.
    EXPECT_EQ(r.header->gdnId, 2);
    EXPECT_DOUBLE_EQ(r.header->discRate, 1.5);
    EXPECT_DOUBLE_EQ(r.header->sTaxRate, 5);
    EXPECT_EQ(r.header->sTaxType, 4);

    ASSERT_TRUE(r.lines.has_value());
    const QList<PurLine>& ls = *r.lines;
    // Two copied lines plus the blank entry row at the end.
    ASSERT_EQ(ls.size(), 3);
    const PurLine& a = ls[0];
    EXPECT_EQ(a.sr.value_or(0), 3);
    EXPECT_EQ(a.code, QString("C%1").arg(prd));
    EXPECT_EQ(a.name, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(a.unit, QStringLiteral("STRIP"));
    EXPECT_EQ(a.stock, QStringLiteral("25.00 STRIP"));
    EXPECT_DOUBLE_EQ(num(a, ColQty), 10);
    EXPECT_DOUBLE_EQ(num(a, ColFreeQty), 1);
    EXPECT_DOUBLE_EQ(num(a, ColRate), 100);  // the rate as entered
    EXPECT_DOUBLE_EQ(num(a, ColActualRate), 90);
    EXPECT_DOUBLE_EQ(num(a, ColMrp), 150);
    EXPECT_DOUBLE_EQ(num(a, ColDiscRate), 10);
    EXPECT_DOUBLE_EQ(num(a, ColDisc2Rate), 5);
    EXPECT_EQ(a.taxType.text(), QStringLiteral("GST"));
    EXPECT_DOUBLE_EQ(num(a, ColTaxRate), 12);
    EXPECT_DOUBLE_EQ(num(a, ColSgstRate), 6);
    EXPECT_DOUBLE_EQ(num(a, ColCessRate), 1);
    EXPECT_DOUBLE_EQ(num(a, ColStockistRate), 110);
    EXPECT_DOUBLE_EQ(num(a, ColRetailRate), 120);
    EXPECT_EQ(a.batch, QStringLiteral("B1"));
    EXPECT_EQ(a.expiry.date, d(2028, 3, 31));
    // The note line stores only batch text and expiry, so the id has to be found by matching them
    // to the batch created above.
    EXPECT_EQ(a.prdEntId.value_or(0), bt);
    EXPECT_TRUE(a.grnNo.isEmpty());
    // Amount 900, discounts 90 and 40.50, taxes on 769.50.
    EXPECT_DOUBLE_EQ(num(a, ColAmount), 900);
    // The discounts cascade: 10% of 900 is 90, then 5% of the remaining 810 is 40.50.
    EXPECT_DOUBLE_EQ(num(a, ColDiscVal), 90);
    EXPECT_DOUBLE_EQ(num(a, ColDisc2Val), 40.5);
    EXPECT_DOUBLE_EQ(num(a, ColTaxVal), 92.34);
    EXPECT_DOUBLE_EQ(num(a, ColSgstVal), 46.17);
    // 1% of 769.50 is 7.695, rounded to two decimals.
    EXPECT_DOUBLE_EQ(num(a, ColCessVal), 7.70);
    EXPECT_DOUBLE_EQ(num(a, ColTotAmount), 769.5 + 92.34 + 46.17 + 7.70);
    // A product without batch control keeps batch id 0; no tax type code, no name.
    EXPECT_EQ(ls[1].sr.value_or(0), 4);
    EXPECT_EQ(ls[1].prdEntId.value_or(0), 0);
    EXPECT_TRUE(ls[1].taxType.text().isEmpty());
    EXPECT_FALSE(ls[2].isProduct());
    // The entry row is numbered by row count, 2 + 1 = 3, not by the last serial, which would give
    // 5.
    EXPECT_EQ(ls[2].sr.value_or(0), 3);
}

TEST_P(GrnCopyTest, NumbersThatFindNoNoteAreIgnoredSilently)
{
    note(5, d(2026, 6, 10));
    note(6, d(2026, 6, 20));  // after the purchase's date
    const long long sale = doc(93, d(2026, 6, 1));
    // Gives the sale a matching prefix and number and an early enough date, so that only its
    // document kind rules it out.
    yr().exec("UPDATE SP SET DocPref = 'G', DocNo = 7 WHERE SPId = ?", {sale});
    // In turn: no such number, dated too late, wrong kind of document, and a number without its
    // prefix.
    for (const QString typed : {"G9", "G6", "G7", "5"}) {
        Context c = context();
        const Result r = GrnCopy::ByNumber(c, true, typed);
        // A failed search sets the tag to the text 0, whereas a blank box or a declined copy sets
        // it to an empty string.
        EXPECT_EQ(r.grnTag, QStringLiteral("0")) << typed.toStdString();
        EXPECT_TRUE(r.accepted);
        EXPECT_FALSE(r.lines.has_value());
        EXPECT_TRUE(r.messages.isEmpty());
    }
    // The note is looked up before the question, so a number that finds nothing never prompts.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_P(GrnCopyTest, OutsideANewDocumentAndWithAnEmptyBoxNothingIsCopied)
{
    const long long g = note(5, d(2026, 6, 10));
    noteLine(g, {.prdId = prd});
    Context c = context();
    const Result shown = GrnCopy::ByNumber(c, false, QStringLiteral("G5"));
    // No value at all means the tag is left alone. The blank box below does set one, since an
    // unset optional would not equal an empty QString.
    EXPECT_FALSE(shown.grnTag.has_value());
    EXPECT_FALSE(shown.lines.has_value());
    const Result empty = GrnCopy::ByNumber(c, true, QStringLiteral("  "));
    EXPECT_EQ(empty.grnTag, QString());
    EXPECT_FALSE(empty.lines.has_value());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_P(GrnCopyTest, AnsweringNoEmptiesTheGridAndReleasesTheStockBox)
{
    const long long g = note(5, d(2026, 6, 10));
    noteLine(g, {.prdId = prd});
    answers = {Msg::No};
    Context c = context();
    const Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.grnTag, QString());
    EXPECT_EQ(r.upStk, UpStk::Released);
    EXPECT_TRUE(r.recompute);
    ASSERT_TRUE(r.lines.has_value());
    // The grid is replaced by a single blank entry row, which differs from absent lines, where
    // there is nothing to replace.
    ASSERT_EQ(r.lines->size(), 1);
    EXPECT_FALSE(r.lines->first().isProduct());
    EXPECT_FALSE(r.header.has_value());
}

TEST_P(GrnCopyTest, ANoteAlreadyMadeIntoAPurchaseIsRefused)
{
    const long long g = note(5, d(2026, 6, 10));
    noteLine(g, {.prdId = prd});
    const long long pur = doc(KindPurchase, d(2026, 6, 12));
    // DCGRN on the purchase holds the id of the note it was made from, and this link is what
    // causes the refusal.
    yr().exec("UPDATE SP SET DCGRN = ? WHERE SPId = ?", {g, pur});
    Context c = context();
    Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    EXPECT_FALSE(r.accepted);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, QStringLiteral("Purchase Voucher is already prepared from this GRN."));
    EXPECT_EQ(r.messages[0].title, QStringLiteral("Validation Message"));
    EXPECT_FALSE(r.lines.has_value());
    // The purchase that holds the link may take it again.
    c.spId = pur;
    r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.lines.has_value());
}

TEST_P(GrnCopyTest, ANoteOfAnotherPartyIsCopiedOnlyWhenTheUserAgrees)
{
    const long long g = note(5, d(2026, 6, 10), kOther);
    noteLine(g, {.prdId = prd});
    // The first reply is for the copy question, the second for the change of party.
    answers = {Msg::Yes, Msg::No};
    Context c = context();
    Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].text,
              QStringLiteral("This GRN no. is not of selected party. Do you want to copy and change the party name."));
    EXPECT_EQ(asked[1].title, QCoreApplication::applicationName());
    EXPECT_EQ(r.grnTag, QString());
    // Declining the party change leaves the lines absent, unlike declining the copy itself, which
    // returns a blank grid.
    EXPECT_FALSE(r.lines.has_value());
    EXPECT_FALSE(r.header.has_value());
    EXPECT_TRUE(r.accepted);

    // The queue was emptied by the first call, so it is filled again.
    answers = {Msg::Yes, Msg::Yes};
    r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    ASSERT_TRUE(r.header.has_value());
    EXPECT_EQ(r.header->partyId, kOther);
    EXPECT_EQ(r.header->partyName, QStringLiteral("SHIVA DRUGS"));
    EXPECT_TRUE(r.lines.has_value());
}

TEST_P(GrnCopyTest, ANoteWithoutLinesOnlyLocksTheStockBox)
{
    note(5, d(2026, 6, 10));
    Context c = context();
    const Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    // The stock box is locked as soon as the copy is agreed to, even though no header or lines
    // follow.
    EXPECT_EQ(r.upStk, UpStk::TickedAndLocked);
    EXPECT_FALSE(r.lines.has_value());
    EXPECT_FALSE(r.header.has_value());
}

TEST_P(GrnCopyTest, ALineWithoutRateTakesTheNotesPartyRateOrOne)
{
    const long long g = note(5, d(2026, 6, 10));
    // Zero rate, entered rate and MRP force the fallbacks, and batch NB has no earlier entry to
    // take an MRP from.
    noteLine(g, {.prdId = prd, .rate = 0, .entered = 0, .mrp = 0, .batch = "NB", .expiry = "30/Apr/2029"});
    noteLine(g, {.prdId = prdB, .rate = 0, .entered = 0, .mrp = 0, .srNo = 2});
    // Only the first product gets a rate for this party, dated before the purchase. Its line takes
    // 80, while the second product has nothing to find and ends at 1.
    TestPartyRate(st())
        .id(1)
        .newId(newId)
        .prdId(prd)
        .unitId(STRIP)
        .rateType(QStringLiteral("2"))
        .date(d(2026, 5, 1))
        .actId(kParty)
        .purRate(80)
        .salRate(0)
        .mrp(0)
        .rateA(0)
        .insert();

    Context c = context();
    const Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    ASSERT_TRUE(r.lines.has_value());
    EXPECT_DOUBLE_EQ(num((*r.lines)[0], ColRate), 80);
    EXPECT_DOUBLE_EQ(num((*r.lines)[0], ColActualRate), 80);  // tax on top: the rate itself
    EXPECT_DOUBLE_EQ(num((*r.lines)[0], ColMrp), 1);          // no MRP and no batch history
    EXPECT_DOUBLE_EQ(num((*r.lines)[1], ColRate), 1);
    EXPECT_DOUBLE_EQ(num((*r.lines)[1], ColMrp), 1);
}

TEST_P(GrnCopyTest, WithTheTaxInTheFooterTheTaxColumnsAreZero)
{
    const long long g = note(5, d(2026, 6, 10));
    noteLine(g, {.prdId = prd});
    Context c = context(1);
    const Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    ASSERT_TRUE(r.lines.has_value());
    const PurLine& l = r.lines->first();
    // Relies on the tax columns being contiguous in the enum from ColTaxRate to ColCessVal; a
    // column inserted between them would be checked for zero too.
    for (int col = ColTaxRate; col <= ColCessVal; ++col)
        EXPECT_DOUBLE_EQ(num(l, col), 0) << col;
    // 900 less discounts of 90 and 40.50, with no tax added.
    EXPECT_DOUBLE_EQ(num(l, ColTotAmount), 769.5);
}

TEST_P(GrnCopyTest, ByListAppendsTheTickedNotesLinesWithTheirNoteNumbers)
{
    const long long g1 = note(5, d(2026, 6, 10));
    noteLine(g1, {.prdId = prd, .qty = 2});
    const long long g2 = note(8, d(2026, 6, 11), kParty, "GR");
    noteLine(g2, {.prdId = prd, .qty = 3});
    noteLine(g2, {.prdId = prdB, .srNo = 2});
    QList<std::pair<long long, QDate>> shown;
    Context c = context();
    // The picker receives the document kind, the party and the latest date allowed, and returns
    // note ids.
    const Result r = GrnCopy::ByList(c, [&](int docId, long long party, const QDate& upTo) {
        shown << std::pair{party, upTo};
        EXPECT_EQ(docId, KindGrn);
        // The later note comes first, so the test shows that lines follow the picked order rather
        // than date or number.
        return QList<long long>{g2, g1};
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first, kParty);
    EXPECT_EQ(shown[0].second, docDate);
    EXPECT_TRUE(r.fromList);
    EXPECT_TRUE(r.footerEditNone);
    EXPECT_TRUE(r.recompute);
    EXPECT_EQ(r.upStk, UpStk::TickedAndLocked);
    EXPECT_FALSE(r.header.has_value());
    ASSERT_TRUE(r.lines.has_value());
    const QList<PurLine>& ls = *r.lines;
    ASSERT_EQ(ls.size(), 4);
    // Serial, note number, note id and quantity of each copied line. The stored serials 1, 2 and 1
    // become 1, 2 and 3, and the 10 is the NoteLine default.
    const QList<std::tuple<int, QString, long long, double>> want{
        {1, "GR8", g2, 3}, {2, "GR8", g2, 10}, {3, "G5", g1, 2}};
    for (int i = 0; i < 3; ++i) {
        const auto& [sr, no, id, qty] = want[i];
        EXPECT_EQ(ls[i].sr.value_or(0), sr);
        EXPECT_EQ(ls[i].grnNo, no);
        EXPECT_EQ(ls[i].grnId.value_or(0), id);
        EXPECT_DOUBLE_EQ(num(ls[i], ColQty), qty);
    }
    EXPECT_EQ(ls[0].prdId(), prd);
    EXPECT_EQ(ls[2].prdId(), prd);  // same product, two notes: two lines
    EXPECT_EQ(ls[3].sr.value_or(0), 4);
    EXPECT_FALSE(ls[3].isProduct());
}

TEST_P(GrnCopyTest, ByListWithoutPartyOrPickChangesNothing)
{
    Context c = context(2, 0);
    // Counts across both calls: still 0 after the one without a party, then 1 after the cancelled
    // pick.
    int dialogs = 0;
    Result r = GrnCopy::ByList(c, [&](int, long long, const QDate&) {
        ++dialogs;
        return QList<long long>{};
    });
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(r.focusParty);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, QStringLiteral("Please select party."));
    EXPECT_EQ(r.messages[0].title, QStringLiteral("Message"));

    c.partyId = kParty;
    r = GrnCopy::ByList(c, [&](int, long long, const QDate&) {
        ++dialogs;
        return QList<long long>{};
    });  // cancelled
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(r.lines.has_value());
    EXPECT_FALSE(r.fromList);
    // A cancelled pick leaves the stock box as it was, whereas a completed one locks it.
    EXPECT_EQ(r.upStk, UpStk::Unchanged);
}

TEST_P(GrnCopyTest, AFailedReadIsReportedAndTheCopyGoesOn)
{
    const long long g = note(5, d(2026, 6, 10));
    noteLine(g, {.prdId = prd});
    // Closed only after the note and its line are stored, so that the reads inside the copy are
    // what fails.
    yr().close();
    Context c = context();
    Result r = GrnCopy::ByNumber(c, true, QStringLiteral("G5"));
    ASSERT_FALSE(r.messages.isEmpty());
    // Only the start of the message is compared; the full text is printed if the check fails.
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("Validating "))) << r.messages[0].text.toStdString();
    EXPECT_EQ(r.messages[0].title, QStringLiteral("Information Message"));
    // A failed read ends like a number that was not found: tag 0, and the entry is still accepted.
    EXPECT_EQ(r.grnTag, QStringLiteral("0"));
    EXPECT_TRUE(r.accepted);

    // The picker returns the id without touching the database, so ByList gets as far as reading
    // the lines before it fails.
    r = GrnCopy::ByList(c, [&](int, long long, const QDate&) { return QList<long long>{g}; });
    ASSERT_FALSE(r.messages.isEmpty());
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("GRN Click "))) << r.messages[0].text.toStdString();
    ASSERT_TRUE(r.lines.has_value());
    EXPECT_EQ(r.lines->size(), 1);  // the note's lines could not be read: only the entry row
}

// TEST_P bodies run only for parameters supplied by an instantiation, so a new fixture of this
// kind needs its own such line.
INSTANTIATE_BOTH_BACKENDS(GrnCopyTest);

}  // namespace GrnCopyTests
