/*
 * Checks how a product gets into a purchase line and which stored figures come with it, against a
 * real test database. ValidPrdCode starts from a typed code and SelectPrd from the picker hook;
 * both fill the line, work out its money and keep one empty entry row at the end. DefaultRates and
 * PickTax are also called alone, to show which source wins for rates and taxes. The last tests
 * cover the HSN code, which may be written back to the product master, and the choice of a unit.
 * Windows and questions are replaced by hooks and the ask callback.
 */
#include "purchase/PurLineFill.h"
#include "purchase/PurLineRates.h"
#include "purchase/PurLineValidators.h"

#include "PurLineTest.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace PurchaseDoc;
using namespace PurLineTest;
using PurLineContext::Context;
using PurLineContext::Cursor;
using PurLineContext::Result;

namespace {

// Gives each test a fresh product, a party with an account group and a grid that holds just the
// entry row. The helpers below add the stored rows from which rates and taxes are taken.
class PurLineFillTest : public StockTest {
protected:
    long long prd = 0;
    // The stored rows are dated around this day: those after it must be ignored.
    const QDate docDate{2026, 6, 15};
    static constexpr long long kParty = 900;
    static constexpr long long kGroup = 40;
    QList<PurLine> lines;
    QList<long long> delIds;
    // The grid works on the two lists above, so the tests read its results from them. Both must
    // stay declared before it, as members are built in the order of declaration.
    PurLineFill::Lines grid{lines, delIds};
    // Records the row and product id of each colour request, so that a test can see which row was
    // coloured last.
    QList<std::pair<int, long long>> coloured;
    PurLineFill::Hooks hooks;

    void SetUp() override
    {
        StockTest::SetUp();
        // A skip or fatal failure in the base SetUp ends just that function. Without this check
        // the lines below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gintLocId = 1;
        prd = product();
        // The HSN code of the line comes from PrdIdMark; the tests expect this value back.
        mst().exec("UPDATE PrdMst SET PrdIdMark = '3004' WHERE PrdId = ?", {prd});
        // The group id matters to the account-group rates, which are looked up by the group of the
        // party and not by the party itself.
        TestAccount(st()).id(kParty).newId(newId).grpId(kGroup).name(QStringLiteral("RAMA PHARMA")).insert();
        hooks.prdSetColor = [this](int row, long long id) { coloured << std::pair{row, id}; };
        lines = {entryRow(1)};
    }

    Context context(int purRateSys = 0, int taxPos = 2, int docKind = KindPurchase)
    {
        // The document date is 15 June and today is 20 June, so a test can tell which of the two a
        // value was taken from. The tax basis is the rate unless a test changes it afterwards.
        Context c(st());
        c.settings = settings(taxPos, 2);
        c.settings.purRateSys = purRateSys;
        c.docKind = docKind;
        c.docDate = docDate;
        c.stockDate = docDate;
        c.partyId = kParty;
        c.gdnId = 1;
        c.today = QDate(2026, 6, 20);
        return c;
    }

    // An earlier document's line of the product, as the purchase save keeps it.
    void earlierLine(int docId, const QDate& date, double rate, double enteredRate, double mrp, const QString& ext5)
    {
        // Some columns hold something other than their name says: the purchase fill reads
        // disc2Rate as the stockist rate and disc2Val as the retail rate. The figure in rate is
        // the actual rate, after any included tax was taken out.
        const long long det = StockTest::line(doc(docId, date), {.prdId = prd,
                                                                 .unitId = BOX,
                                                                 .qty = 5,
                                                                 .rate = rate,
                                                                 .mrp = mrp,
                                                                 .disc2Rate = 110,
                                                                 .disc2Val = 120,
                                                                 .disc1Rate = 4});
        // Qty4 keeps the rate as it was entered, Disc3Rate the second discount rate and PrdExt5
        // the tax type code as text. A fill from this line therefore brings discounts of 4 and 2.
        yr().exec("UPDATE SPDet SET Qty4 = ?, Disc3Rate = 2, PrdExt5 = ? WHERE SPDetId = ?", {enteredRate, ext5, det});
    }

    // Adds a dated row that serves both as rate history and as the source of the tax rates. The
    // sale rate of 70 comes back as the stockist rate and rateA, 75, as the retail rate. Another
    // defType or rateType turns it into a row that is not a general product row.
    void generalRate(const QDate& date, double pur, double mrp, int taxType, double cgst, double sgst, double igst,
                     const QString& defType = QStringLiteral("1"), const QString& rateType = QStringLiteral("1"))
    {
        TestPartyRate(st())
            .newId(newId)
            .prdId(prd)
            .unitId(STRIP)
            .rateType(rateType)
            .date(date)
            .actId(0)
            .purRate(pur)
            .salRate(70)
            .mrp(mrp)
            .rateA(75)
            .defType(defType)
            .taxType(taxType)
            .taxRate(cgst)
            .sgst(sgst)
            .igst(igst)
            .cess(0)
            .insert();
    }

    PurLine rates(const Context& c, const PurLine& start, QStringList* boxes = nullptr)
    {
        // Works on a copy, so one starting line can be tried against several sources without an
        // earlier result leaking into the next.
        PurLine l = start;
        QList<Msg::Box> messages;
        PurLineRates::DefaultRates(c, l, messages);
        for (const Msg::Box& b : messages)
            if (boxes)
                *boxes << b.text;
        return l;
    }
};

TEST_P(PurLineFillTest, ByCodeFillsTheLineFromTheLastPurchase)
{
    opening(prd, STRIP, 25, 25);
    // The entered rate of 100 contains 5 % tax, which gives 100 / 1.05 = 95.24 as the actual rate.
    // The two differ so that the test shows which one lands in which cell.
    earlierLine(KindPurchase, d(2026, 5, 2), 95.24, 100, 130, QStringLiteral("6"));
    Context c = context();
    // Blanks around the code and small letters must not stop the lookup.
    const Result r = PurLineFill::ValidPrdCode(c, grid, 0, QString(" c%1 ").arg(prd).toLower(), hooks);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Right);
    EXPECT_TRUE(r.recompute);
    EXPECT_TRUE(r.messages.isEmpty());
    const PurLine& l = lines[0];
    EXPECT_EQ(l.code, QString(" c%1 ").arg(prd).toLower()) << "the code stays as typed";
    EXPECT_EQ(l.name, "PARACIP 500");
    EXPECT_EQ(l.hsn, "3004");
    EXPECT_EQ(l.stock, "25.00 STRIP");
    EXPECT_EQ(l.prdId(), prd);
    // A filled line starts with quantity 1, so the amount further down equals the actual rate.
    EXPECT_EQ(num(l, ColQty), 1);
    EXPECT_EQ(l.batchControl, true);
    EXPECT_FALSE(l.mfgDate.isValid()) << "the code path leaves the MFG date";
    // The last purchase's line: its unit, rates and tax type.
    EXPECT_EQ(num(l, ColUnitId), BOX);
    EXPECT_EQ(l.unit, "BOX");
    EXPECT_DOUBLE_EQ(num(l, ColRate), 100);
    EXPECT_DOUBLE_EQ(num(l, ColActualRate), 95.24);
    EXPECT_DOUBLE_EQ(num(l, ColMrp), 130);
    EXPECT_DOUBLE_EQ(num(l, ColStockistRate), 110);
    EXPECT_DOUBLE_EQ(num(l, ColRetailRate), 120);
    EXPECT_EQ(num(l, ColTaxTypeCode), 6);
    EXPECT_EQ(l.taxType.text(), "VATI");
    // The earlier line carries discounts of 4 and 2, but its type 6 makes the fill drop both.
    EXPECT_DOUBLE_EQ(num(l, ColDiscRate), 0) << "a tax-included line takes no discount";
    EXPECT_DOUBLE_EQ(num(l, ColDisc2Rate), 0);
    EXPECT_DOUBLE_EQ(num(l, ColAmount), 95.24);
    EXPECT_DOUBLE_EQ(num(l, ColTotAmount), 95.24);
    // The fill used up the entry row, so another one with the next serial number must follow it.
    ASSERT_EQ(lines.size(), 2) << "a new entry row";
    EXPECT_FALSE(lines[1].isProduct());
    EXPECT_EQ(lines[1].sr.value_or(0), 2);
    EXPECT_EQ(coloured, (QList<std::pair<int, long long>>{{0, prd}}));
}

TEST_P(PurLineFillTest, ByCodeRefusesAnUnknownCodeAndRemovesAnEmptiedLine)
{
    Context c = context();
    // A refusal leaves the grid as it was and keeps the cursor in the editor, so that the code can
    // be corrected.
    Result r = PurLineFill::ValidPrdCode(c, grid, 0, "NOSUCH", hooks);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Editor);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, "There is no product with this code!");
    EXPECT_EQ(r.messages[0].title, "Validation message");
    EXPECT_EQ(lines.size(), 1);

    // Of these lines just the first has a saved detail id, 41. Emptying its code must remove the
    // row, put 41 on the list of deleted ids and number the rest from 1 again.
    lines = {PurLineTest::line({{ColPrdId, prd}, {ColSpDetId, 41}}, 1), PurLineTest::line({{ColPrdId, prd + 100}}, 2),
             PurLineTest::line({{ColPrdId, prd + 200}}, 3), entryRow(4)};
    r = PurLineFill::ValidPrdCode(c, grid, 0, QString(), hooks);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Stay);
    EXPECT_TRUE(r.recompute);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].prdId(), prd + 100);
    EXPECT_EQ(lines[1].prdId(), prd + 200);
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].sr.value_or(0), i + 1);
    EXPECT_EQ(delIds, (QList<long long>{41}));
    // The next line has moved up into row 0, so that row must be coloured again for its new
    // product.
    EXPECT_EQ(coloured.last(), (std::pair<int, long long>{0, prd + 100}));

    // A new line records 0; the entry row is never removed.
    PurLineFill::ValidPrdCode(c, grid, 0, QString(), hooks);
    EXPECT_EQ(delIds, (QList<long long>{41, 0}));
    // Two of the three products are gone, so row 1 is now the entry row.
    r = PurLineFill::ValidPrdCode(c, grid, 1, QString(), hooks);
    EXPECT_FALSE(r.recompute);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(delIds.size(), 2);
}

TEST_P(PurLineFillTest, ByNameWithThePickerAndTheQuickAdd)
{
    generalRate(d(2026, 4, 1), 42, 60, 4, 6, 6, 0);
    Context c = context(PurLineRates::RateHistory);

    // Esc: nothing changes.
    hooks.pickProduct = [] { return ProductChoice::Chosen(); };
    // The picker gave back an empty choice, which has neither id nor name; the line must stay
    // untouched and nothing is worked out again.
    Result r = PurLineFill::SelectPrd(c, grid, 0, hooks);
    EXPECT_FALSE(r.recompute);
    EXPECT_FALSE(lines[0].isProduct());

    // This choice brings its own code and unit, and the line takes both from it instead of from an
    // earlier purchase.
    hooks.pickProduct = [&] { return ProductChoice::Chosen{prd, "PARACIP 500", "P500", STRIP}; };
    r = PurLineFill::SelectPrd(c, grid, 0, hooks);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Right);
    EXPECT_EQ(lines[0].code, "P500");
    EXPECT_EQ(lines[0].mfgDate, QDate(2026, 6, 20)) << "today";
    EXPECT_EQ(lines[0].unit, "STRIP");
    EXPECT_DOUBLE_EQ(num(lines[0], ColRate), 42);
    EXPECT_DOUBLE_EQ(num(lines[0], ColTaxRate), 6);
    EXPECT_DOUBLE_EQ(num(lines[0], ColSgstRate), 6);
    // 6 % of 42 is 2.52, charged once as CGST and once as SGST, so the total is 42 + 5.04 = 47.04.
    EXPECT_DOUBLE_EQ(num(lines[0], ColTaxVal), 2.52);
    EXPECT_DOUBLE_EQ(num(lines[0], ColTotAmount), 47.04);
    ASSERT_EQ(lines.size(), 2);

    // A name with no product, not added: the line goes (not the entry row).
    QStringList questions;
    // Records the question and answers No, which here means that the name typed is given up
    // together with its line.
    c.ask = [&](const Msg::Box& b) {
        questions << b.text;
        EXPECT_EQ(b.title, "Confirmation question");
        return Msg::No;
    };
    // An id of 0 with a name means that the product is not in the master, unlike the empty choice
    // above.
    hooks.pickProduct = [] { return ProductChoice::Chosen{0, "CROCIN-500-TAB", {}, 0}; };
    r = PurLineFill::SelectPrd(c, grid, 0, hooks);
    EXPECT_EQ(questions, QStringList{"The following product not found in master.\r\nCROCIN-500-TAB\r\n\r\n"
                                     "Do you want to add in master?"});
    EXPECT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].isProduct());

    // Added: the add window gets the parts and hands back a product without unit.
    c.ask = [](const Msg::Box&) { return Msg::Yes; };
    // The product is stored beforehand, because the hook below merely stands in for the add window
    // and creates nothing.
    const long long added = product(QStringLiteral("CROCIN-500-TAB"));
    QStringList parts;
    // The name is cut at its hyphens, so the window gets three parts as well as the whole name.
    hooks.addProduct = [&](const QStringList& p, const QString& name) {
        parts = p;
        EXPECT_EQ(name, "CROCIN-500-TAB");
        return ProductChoice::Chosen{added, "CROCIN-500-TAB", "CR5", 0};
    };
    // The picker hook still returns the unknown name, so the question comes up again; Yes now
    // leads to addProduct, and the fill goes on with the product it returns.
    r = PurLineFill::SelectPrd(c, grid, 0, hooks);
    EXPECT_EQ(parts, (QStringList{"CROCIN", "500", "TAB"}));
    EXPECT_EQ(lines[0].prdId(), added);
    EXPECT_EQ(num(lines[0], ColUnitId), 0);
    EXPECT_TRUE(lines[0].unit.isEmpty());
    EXPECT_EQ(lines.size(), 2);
}

TEST_P(PurLineFillTest, DefaultRatesBySource)
{
    // The discounts of 3 and 1 are already in the line. They show which sources bring discounts of
    // their own and which leave these alone.
    const PurLine start =
        PurLineTest::line({{ColPrdId, prd}, {ColUnitId, STRIP}, {ColDiscRate, 3.0}, {ColDisc2Rate, 1.0}});
    struct Want {
        double rate, actual, mrp, stockist, retail, disc1, disc2;
        int taxType;
        int unitId;
    };
    // Compares the nine cells that DefaultRates may set. The order of the blocks below matters:
    // each adds to the stored rows of the one before, so a new source has to win over those
    // already there.
    const auto expect = [](const PurLine& l, const Want& w, const char* name) {
        EXPECT_DOUBLE_EQ(num(l, ColRate), w.rate) << name;
        EXPECT_DOUBLE_EQ(num(l, ColActualRate), w.actual) << name;
        EXPECT_DOUBLE_EQ(num(l, ColMrp), w.mrp) << name;
        EXPECT_DOUBLE_EQ(num(l, ColStockistRate), w.stockist) << name;
        EXPECT_DOUBLE_EQ(num(l, ColRetailRate), w.retail) << name;
        EXPECT_DOUBLE_EQ(num(l, ColDiscRate), w.disc1) << name;
        EXPECT_DOUBLE_EQ(num(l, ColDisc2Rate), w.disc2) << name;
        EXPECT_EQ(int(num(l, ColTaxTypeCode)), w.taxType) << name;
        EXPECT_EQ(int(num(l, ColUnitId)), w.unitId) << name;
    };

    // Nothing anywhere: the master rate of the unit (none: 0).
    expect(rates(context(0), start), {0, 0, 0, 0, 0, 3, 1, 0, STRIP}, "no source at all");
    // The master rate.
    rate(prd, {.date = d(2026, 1, 1), .purRate = 33});
    expect(rates(context(0), start), {33, 33, 0, 0, 0, 3, 1, 0, STRIP}, "master rate");
    // The opening stock.
    const long long op = opening(prd, STRIP, 10, 10, 0, 1, 1, 40, 60);
    // Rate1 becomes the stockist rate, Rate2 the retail rate, and the tax type is stored as text.
    yr().exec("UPDATE OpStk SET Rate1 = 45, Rate2 = 50, TaxType = '4' WHERE OpStkId = ?", {op});
    expect(rates(context(0), start), {40, 40, 60, 45, 50, 3, 1, 4, STRIP}, "opening stock");
    // The latest earlier document of the kind, on or before the date.
    earlierLine(KindPurchase, d(2026, 5, 2), 80, 84, 110, QStringLiteral("4"));
    // This line is one day after the document. Its figures are all 1, so they would stand out if
    // the date limit were lost.
    earlierLine(KindPurchase, d(2026, 6, 16), 1, 1, 1, QStringLiteral("4"));
    // The earlier purchase also replaces the unit, STRIP by BOX, and both discounts, 3 and 1 by 4
    // and 2.
    expect(rates(context(0), start), {84, 80, 110, 110, 120, 4, 2, 4, BOX}, "last purchase");
    // A purchase order looks at orders only.
    expect(rates(context(0, 2, KindOrder), start), {40, 40, 60, 45, 50, 3, 1, 4, STRIP}, "order: no earlier order");

    // Account-group rates of the party's group; without them the opening
    // stock's rate and MRP only.
    expect(rates(context(PurLineRates::AccountGroup), start), {40, 40, 60, 0, 0, 3, 1, 0, STRIP}, "group: none");
    TestGroupRate(mst())
        .id(1)
        .newId(newId)
        .date(d(2026, 6, 1))
        .grpId(kGroup)
        .prdId(prd)
        .disc1(7)
        .disc2(2.5)
        .mrp(99)
        .stkRate(66)
        .retailRate(77)
        .taxType(6)
        .taxRate(0)
        .purRate(55)
        .insert();
    // The discounts of 7 and 2.5 stay although the type is 6: DefaultRates does not drop them
    // here, whereas the whole fill cleared those of a type 6 line in the test by code.
    expect(rates(context(PurLineRates::AccountGroup), start), {55, 55, 99, 66, 77, 7, 2.5, 6, STRIP}, "group");

    // The rate history: the latest row of any kind on or before the date;
    // the discounts stay.
    expect(rates(context(PurLineRates::RateHistory), start), {33, 33, 0, 0, 0, 3, 1, 0, STRIP}, "history");
    // This row is newer than the master rate and of another kind, yet the history takes it. Its
    // 36.555 comes out as 36.56, as the settings ask for no extra rate decimals.
    generalRate(d(2026, 6, 10), 36.555, 52, 1, 0, 0, 0, QStringLiteral("2"), QStringLiteral("2"));
    expect(rates(context(PurLineRates::RateHistory), start), {36.56, 36.56, 52, 70, 75, 3, 1, 1, STRIP},
           "history, a party row");
    // The master rate lived in the same table, so after this the history has nothing left and the
    // rates fall to 0.
    mst().exec("DELETE FROM PrtyWRate");
    expect(rates(context(PurLineRates::RateHistory), start), {0, 0, 0, 0, 0, 3, 1, 0, STRIP}, "history: none");
}

TEST_P(PurLineFillTest, TaxRatesFromTheGeneralRows)
{
    // Each tax is looked up by itself, as its latest positive rate. CGST comes from this row
    // because the May row has 0, while SGST comes from the May row with 9.
    generalRate(d(2026, 3, 1), 0, 0, 4, 6, 6, 0);
    generalRate(d(2026, 5, 1), 0, 0, 4, 0, 9, 12);                                               // SGST and IGST
    generalRate(d(2026, 6, 30), 0, 0, 4, 14, 14, 28);                                            // after the date
    // It is newer than the May row, so 2.5 would win if rows of this kind were counted.
    generalRate(d(2026, 6, 1), 0, 0, 4, 2.5, 2.5, 5, QStringLiteral("2"), QStringLiteral("1"));  // not a product row
    PurLine l = PurLineTest::line({{ColPrdId, prd}, {ColCessRate, 1.0}});
    QList<Msg::Box> messages;
    PurLineRates::PickTax(context(), l, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_DOUBLE_EQ(num(l, ColTaxRate), 6) << "the latest positive CGST";
    EXPECT_DOUBLE_EQ(num(l, ColSgstRate), 9);
    // The supplier has no state: a supply within the company's state has no IGST.
    EXPECT_DOUBLE_EQ(num(l, ColIgstRate), 0);
    EXPECT_FALSE(l.cessRate.has_value()) << "no positive CESS: the cell is emptied";

    // A supplier in another state charges IGST alone.
    st().gstrGSTStateCode = QStringLiteral("27");
    mst().exec("UPDATE ActMst SET GSTStateCode = '29' WHERE ActId = ?", {kParty});
    PurLine other = PurLineTest::line({{ColPrdId, prd}});
    PurLineRates::PickTax(context(), other, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_DOUBLE_EQ(num(other, ColTaxRate), 0);
    EXPECT_DOUBLE_EQ(num(other, ColSgstRate), 0);
    EXPECT_DOUBLE_EQ(num(other, ColIgstRate), 12);

    // With the tax in the footer the fill leaves every tax cell at 0.
    Context c = context(0, 1);
    hooks.pickProduct = [&] { return ProductChoice::Chosen{prd, "PARACIP 500", "P500", STRIP}; };
    PurLineFill::SelectPrd(c, grid, 0, hooks);
    // The loop relies on the tax columns being numbered without a gap from ColTaxRate to
    // ColCessVal. The comparison is with a number, so an empty cell would fail here.
    for (int col = ColTaxRate; col <= ColCessVal; ++col)
        EXPECT_EQ(PurchaseDoc::Cell(lines[0], col), QVariant(0.0)) << "column " << col;
}

TEST_P(PurLineFillTest, HsnCode)
{
    // Each row holds the typed text, the answer to a question, what the master must hold
    // afterwards, and the questions and messages expected on the way.
    struct Case {
        const char* name;
        const char* text;
        Msg::Button answer;
        bool accepted;
        QString idMark, chaptHead;
        QStringList questions, texts;
    };
    const QString stored = QStringLiteral("Successfully stored new HSN code in product master.");
    const QString differs =
        QStringLiteral("The HSN code you entered is = (30049099) and the HSN code stored in master is = (3004).\r"
                       "Do you want to store this new code in master?");
    const QString blank = QStringLiteral("Do you want to store HSN code = () in product master?");
    // The code of the master is recognised with blanks around it and asks nothing. Another code
    // asks first: No refuses the entry, Yes writes it to the master. Text of blanks asks as well,
    // while a really empty editor is taken without a question.
    const Case cases[] = {
        {"the master's code in other case and blanks", " 3004 ", Msg::Yes, true, "3004", "", {}, {}},
        {"another code, No", "30049099", Msg::No, false, "3004", "", {differs}, {}},
        {"another code, Yes: stored in capitals", "30049099", Msg::Yes, true, "30049099", "", {differs}, {stored}},
        {"blanks, Yes: the second code column", "  ", Msg::Yes, true, "3004", "", {blank}, {stored}},
        {"empty", "", Msg::Yes, true, "3004", "", {}, {}},
    };
    for (const Case& c : cases) {
        // A Yes changes the master, so both columns are put back before each case. The X in
        // PrdChaptHead shows whether that column was written.
        mst().exec("UPDATE PrdMst SET PrdIdMark = '3004', PrdChaptHead = 'X' WHERE PrdId = ?", {prd});
        Context ctx = context();
        QStringList questions;
        ctx.ask = [&](const Msg::Box& b) {
            questions << b.text;
            // No must be the default button, so that a quick Enter does not change the master.
            EXPECT_EQ(b.defaultButton, Msg::No) << c.name;
            return c.answer;
        };
        QList<PurLine> l{PurLineTest::line({{ColPrdId, prd}, {ColHsn, QStringLiteral("old")}}), entryRow(2)};
        const Result r = PurLineValidators::Validate(ctx, l, 0, ColHsn, QString::fromLatin1(c.text));
        EXPECT_EQ(r.accepted, c.accepted) << c.name;
        EXPECT_EQ(questions, c.questions) << c.name;
        QStringList texts;
        for (const Msg::Box& b : r.messages)
            texts << b.text;
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_EQ(mst().value("SELECT PrdIdMark FROM PrdMst WHERE PrdId = ?", {prd}).toString(), c.idMark) << c.name;
        const QString chapt = mst().value("SELECT PrdChaptHead FROM PrdMst WHERE PrdId = ?", {prd}).toString();
        // Only the case of blanks answered with Yes empties this column; the others must leave the
        // X in place.
        EXPECT_EQ(chapt, QString(c.questions == QStringList{blank} && c.answer == Msg::Yes ? "" : "X")) << c.name;
        if (c.accepted) {
            EXPECT_EQ(l[0].hsn, QString::fromLatin1(c.text)) << c.name << ": as typed";
        }
    }
}

TEST_P(PurLineFillTest, UnitList)
{
    // Gives BOX a purchase rate of its own, which the choice of that unit must bring into the
    // line.
    rate(prd, {.date = d(2026, 1, 1), .unitId = BOX, .purRate = 95});
    const QList<SalesDoc::Item> units = PurLineValidators::UnitList(st(), prd);
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[1].name, "BOX");

    Context c = context();
    c.settings.taxOnWhat = 1;  // on the MRP
    QList<PurLine> l{PurLineTest::line({{ColPrdId, prd},
                                        {ColQty, 3.0},
                                        {ColFreeQty, 1.0},
                                        {ColMrp, 20.0},
                                        {ColRate, 9.0},
                                        {ColTaxRate, 5.0},
                                        {ColTaxTypeCode, 4},
                                        {ColUnitId, STRIP}}),
                     entryRow(2)};
    // The unit name is found in spite of blanks and small letters, and the cell then shows the
    // name from the list.
    Result r = PurLineValidators::ChooseUnit(c, l, 0, units, " box ");
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Right);
    EXPECT_TRUE(r.recompute);
    EXPECT_EQ(l[0].unit, "BOX");
    EXPECT_EQ(num(l[0], ColUnitId), BOX);
    EXPECT_DOUBLE_EQ(num(l[0], ColRate), 95) << "the purchase rate of the new unit";
    EXPECT_DOUBLE_EQ(num(l[0], ColQty), 3) << "nothing converted";
    EXPECT_DOUBLE_EQ(num(l[0], ColMrp), 20);
    // 95 x 3 = 285. The free quantity of 1 adds nothing to the amount or to the tax, which is 5 %
    // of 60.
    EXPECT_DOUBLE_EQ(num(l[0], ColAmount), 285);
    EXPECT_DOUBLE_EQ(num(l[0], ColTaxVal), 3) << "5 % of 3 x MRP 20";
    EXPECT_DOUBLE_EQ(num(l[0], ColTotAmount), 288);

    r = PurLineValidators::ChooseUnit(c, l, 0, units, "TAB");
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Editor);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, "The following Unit not found in master.\r\nTAB");
    EXPECT_EQ(r.messages[0].title, "Informative message");

    // A saved batch line asks the batch stock test with the new unit.
    l[0].prdEntId = 9;
    // Refuses just CARTON with 4, the billed 3 plus the free 1. Any other unit or quantity would
    // pass, so the refusal below proves that both were handed over correctly.
    c.allowEditDel = [](const PurLine&, int unitId, double qty) { return !(unitId == CARTON && qty == 4); };
    r = PurLineValidators::ChooseUnit(c, l, 0, units, "CTN");
    EXPECT_FALSE(r.accepted);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, "New Quantity results in negative stock.");
    // A refused unit must leave the cell with the old one.
    EXPECT_EQ(l[0].unit, "BOX");

    EXPECT_EQ(PurLineValidators::UnitConversionText(st(), prd), "BOX = 10 X STRIP");
    EXPECT_EQ(PurLineValidators::UnitConversionText(st(), prd + 1), "No Conversion");

    // An emptied unit cell is accepted and loses its id, but the line is not worked out again and
    // the cursor stays.
    r = PurLineValidators::ChooseUnit(c, l, 0, units, QString());
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.cursor, Cursor::Stay);
    EXPECT_FALSE(r.recompute);
    EXPECT_FALSE(l[0].unitId.has_value());
}

// The TEST_P bodies above run just for the parameters given here; without this line they would
// have no backend to run on.
INSTANTIATE_BOTH_BACKENDS(PurLineFillTest);

}  // namespace
