// Stock position against levels, expiry within a range, the party-wise and
// free quantity ledgers and godown-wise stock over the small year of
// support/StockReportFixture.h, with these additions worked out by hand:
//   godown 2 "Shop Counter"; main group MEDICINES over TABLETS;
//   levels of PARACIP 500: godown 1 min 10 max 30, godown 2 min 2 max 4;
//   ZINCO: godown 1 min 5 max 8; YEAST TAB none;
//   ZINCO sold to CITY CHEMIST on 1 May: 1 strip (stock 3 after it);
//   free goods: 1 box on the 10 Apr purchase, 2 strips on the 15 Apr sale,
//   2 strips on the 20 May purchase;
//   batch ZB1 of ZINCO (expiry May 2026) holds ZINCO's opening 4;
//   the 10 Apr purchase of batch PB2 is MEDI SUPPLIERS'.
#include "stock/ExpiryAgeing.h"
#include "stock/ExpiryRange.h"
#include "stock/FreeQtyLedger.h"
#include "stock/GodownStock.h"
#include "stock/PartyLedger.h"
#include "stock/StockMovement.h"
#include "stock/StockPosition.h"
#include "core/ReportRun.h"

#include "support/BooksCheck.h"
#include "support/StockReportFixture.h"
#include "support/TestRows.h"

#include <QSqlQuery>

namespace {

// Books for the tests below: the base fixture's small year plus a second godown, levels, parties,
// free goods and a batch that expires in May. The expected figures in each test are worked out by
// hand from both, so an added or changed entry here shifts several tests at once.
class StockLevelsPartyGodownTest : public StockReportTest {
protected:
    // Id of batch ZB1, known only once SetUp has inserted it; the expiry tests compare against it.
    long long batch3 = 0;

    void SetUp() override
    {
        // The base books must exist first, since the steps below update their rows and use the ids
        // it sets.
        StockReportTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be looked for here. Without this the inserts below would run on books that were never
        // set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        TestGodown(st()).id(2).locId(1).name(QStringLiteral("Shop Counter")).insert();
        // Entered in lower case with a leading blank on purpose: the free quantity ledger test
        // expects it back as MEDICINES.
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral(" medicines")).insert();
        // No WHERE clause: each sub group goes under main group 1.
        mst().exec("UPDATE PrdGrpMst SET PrdGrpMnId = 1");
        // Arguments are product, godown, minimum, maximum. PARACIP's two rows add up to 12 and 34
        // when no godown is chosen, which is what the position test expects.
        level(paracip, 1, 10, 30);
        level(paracip, 2, 2, 4);
        level(zinco, 1, 5, 8);
        // Sundry debtors and creditors (4, 5); a second sales account (group 6).
        mst().exec("UPDATE ActMst SET ActGrpId = 4, ActUsrCode1 = 'CC' WHERE ActId = ?", {kChemist});
        // The codes CC and MS are what a party is looked up by; the account group decides whether
        // an account counts as a party at all.
        mst().exec("UPDATE ActMst SET ActGrpId = 5, ActUsrCode1 = 'MS' WHERE ActId = ?", {kSupplier});
        TestAccount(mst())
            .id(103)
            .newId(newId)
            .oldId(oldId)
            .name(QStringLiteral("SALES A/C"))
            .grpId(6)
            .code(QStringLiteral("SA"))
            .insert();

        // Journalled without a rate and without a batch. So the party ledger shows this sale at
        // rate 0, and batch ZB1 still holds 4 on 31 May while the product's own stock is 3.
        const long long sf1 = journal(93, d(2026, 5, 1), zinco, STRIP, 1, 1);
        // The party is written on the header afterwards; the customer's ledger finds the ZINCO
        // sale through it.
        yr().exec("UPDATE SF1 SET PartyId = ?, DocPrefix = 'S' WHERE SF1Id = ?", {kChemist, sf1});

        // Free goods on the document lines, and the parties of the documents.
        free(d(2026, 4, 10), 1);
        // The free quantity is in the unit of the document line: 1 on the 10 April line means a
        // box, 2 here means strips.
        free(d(2026, 4, 15), 2);
        free(d(2026, 5, 20), 2);
        // The free quantity ledger expects party names on its lines, so the stock documents get
        // their accounts too: purchases the supplier, sales and sales returns the customer.
        yr().exec("UPDATE SP SET Act1Id = ? WHERE DocId = 92", {kSupplier});
        yr().exec("UPDATE SP SET Act1Id = ? WHERE DocId IN (93, 96)", {kChemist});

        batch3 = batch(zinco, QStringLiteral("ZB1"), QStringLiteral("31/May/2026"));
        // Kind 99 is the opening entry. It gives the batch stock without a purchase behind it, so
        // the expiry report has no purchase rate or supplier to show for ZB1.
        move(batch3, 99, d(2026, 4, 1), 4);
    }
};

// --- stock position against levels

struct LevelCase {
    // Shown by SCOPED_TRACE, so a failure in the loop tells which case it came from.
    const char* name;
    StockPosition::Choice choice;
    QList<StockPosition::Row> want;  // prdId, bal, min, max, deficit, over
};

// Rows are compared by position, so the name order PARACIP, YEAST TAB, ZINCO is checked too.
// Deficit is the minimum less the stock, excess the stock less the maximum: 40 against a maximum
// of 34 is 6 over, 3 against a minimum of 5 is 2 short.
TEST_P(StockLevelsPartyGodownTest, PositionAgainstLevels)
{
    using F = StockPosition::Filter;
    using C = StockPosition::Compare;
    const QDate may = d(2026, 5, 31);
    // Sub group 1 holds PARACIP, sub group 2 YEAST TAB and ZINCO. Choosing none gives no rows
    // rather than all of them, as the last case shows.
    const QList<long long> both{1, 2};
    // Each case sets only the fields it is about and leaves the rest at their defaults. In the
    // boxes case 40 strips become 4 boxes while the minimum stays 12, so the row is 8 short
    // although the same stock in strips is 6 over.
    const LevelCase cases[] = {
        // All godowns: the levels summed; YEAST TAB has none and no stock.
        {"all",
         {.date = may, .subGroups = both},
         {{paracip, 40, 12, 34, 0, 6}, {yeast, 0, 0, 0, 0, 0}, {zinco, 3, 5, 8, 2, 0}}},
        // Godown 2: its own levels; ZINCO has no row there.
        {"godown 2",
         {.date = may, .subGroups = both, .gdnId = 2},
         {{paracip, 5, 2, 4, 0, 1}, {yeast, 0, 0, 0, 0, 0}, {zinco, 0, 0, 0, 0, 0}}},
        // Boxes change the stock, not the levels.
        {"boxes", {.date = may, .subGroups = {1}, .unitChoice = 1}, {{paracip, 4, 12, 34, 8, 0}}},
        // Before the 1 May sale ZINCO holds 4; 15 Apr: PARACIP 38.
        {"15 Apr", {.date = d(2026, 4, 15), .subGroups = {2}}, {{yeast, 0, 0, 0, 0, 0}, {zinco, 4, 5, 8, 1, 0}}},
        {"zero stock", {.date = may, .subGroups = both, .filter = F::Zero}, {{yeast, 0, 0, 0, 0, 0}}},
        {"non-zero",
         {.date = may, .subGroups = both, .filter = F::NonZero},
         {{paracip, 40, 12, 34, 0, 6}, {zinco, 3, 5, 8, 2, 0}}},
        {"less than 4",
         {.date = may, .subGroups = both, .filter = F::Quantity, .compare = C::Less, .qty = 4},
         {{yeast, 0, 0, 0, 0, 0}, {zinco, 3, 5, 8, 2, 0}}},
        {"equal to 40",
         {.date = may, .subGroups = both, .filter = F::Quantity, .compare = C::Equal, .qty = 40},
         {{paracip, 40, 12, 34, 0, 6}}},
        {"greater than 40",
         {.date = may, .subGroups = both, .filter = F::Quantity, .compare = C::Greater, .qty = 40},
         {}},
        {"no sub group", {.date = may}, {}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<StockPosition::Row> got = StockPosition::Build(st(), c.choice);
        // Fatal, because the loop below indexes both lists by the same number and would run past
        // the end of the shorter one.
        ASSERT_EQ(got.size(), c.want.size());
        for (int i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].prdId, c.want[i].prdId);
            EXPECT_DOUBLE_EQ(got[i].balStk, c.want[i].balStk);
            EXPECT_DOUBLE_EQ(got[i].minLevel, c.want[i].minLevel);
            EXPECT_DOUBLE_EQ(got[i].maxLevel, c.want[i].maxLevel);
            EXPECT_DOUBLE_EQ(got[i].dificit, c.want[i].dificit);
            EXPECT_DOUBLE_EQ(got[i].overStk, c.want[i].overStk);
        }
    }
}

// A plain TEST: Against and Keep are given their figures directly and need no books, so this runs
// once and not per back end. Against takes product, stock, minimum and maximum.
TEST(StockPositionRules, PositionEdgesOfTheLevels)
{
    // At the minimum or the maximum: neither; without levels a negative stock is all deficit.
    const StockPosition::Row atMin = StockPosition::Against(1, 10, 10, 30);
    const StockPosition::Row atMax = StockPosition::Against(1, 30, 10, 30);
    // With both levels at 0 the stock of -3 lies 3 below the minimum, hence a deficit of 3 and no
    // excess.
    const StockPosition::Row negative = StockPosition::Against(1, -3, 0, 0);
    EXPECT_DOUBLE_EQ(atMin.dificit + atMin.overStk, 0);
    EXPECT_DOUBLE_EQ(atMax.dificit + atMax.overStk, 0);
    EXPECT_DOUBLE_EQ(negative.dificit, 3);
    EXPECT_DOUBLE_EQ(negative.overStk, 0);
    // "Zero" keeps negative stock; "Less Than" 0 keeps only negative stock.
    EXPECT_TRUE(StockPosition::Keep({.filter = StockPosition::Filter::Zero}, -1));
    // The comparison is strict, so a stock of exactly 0 is not less than 0.
    EXPECT_FALSE(StockPosition::Keep(
        {.filter = StockPosition::Filter::Quantity, .compare = StockPosition::Compare::Less, .qty = 0}, 0));
}

TEST_P(StockLevelsPartyGodownTest, PositionRunAndProductSources)
{
    const QList<StockPosition::Row> rows = StockPosition::Build(st(), {.date = d(2026, 5, 31), .subGroups = {1, 2}});
    // The third argument is the run to replace; 0 replaces none. The returned id is the key under
    // which this run's rows are read back.
    const long long run = ReportRun::Replace(datWk(), StockPosition::Table(), 0, StockPosition::Rows(rows));
    // Ordered by product id, not by name as Build returns them, so ZINCO comes before YEAST TAB in
    // the expected rows.
    QSqlQuery q =
        datWk().exec("SELECT PrdId, BalStk, Dificit, OverStk FROM StkPos WHERE StkPosId = ? ORDER BY PrdId", {run});
    QList<QVariantList> got;
    while (q.next())
        got.append({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
    EXPECT_EQ(got, (QList<QVariantList>{{paracip, 40.0, 0.0, 6.0}, {zinco, 3.0, 2.0, 0.0}, {yeast, 0.0, 0.0, 0.0}}));

    // Links PARACIP to the supplier. Until this row exists no product has a source, so it is
    // inserted only after the unfiltered run above.
    TestProductSource(st()).id(1).prdId(paracip).actId(kSupplier).insert();
    const auto sources = StockMovement::Sources(st());
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].second, QStringLiteral("MEDI SUPPLIERS"));
    // The name is matched without regard to case or outer blanks. An account that is no product's
    // source gives 0, even when it exists, like the customer below.
    EXPECT_EQ(StockMovement::SourceByName(st(), QStringLiteral(" medi suppliers ")), kSupplier);
    EXPECT_EQ(StockMovement::SourceByName(st(), QStringLiteral("CITY CHEMIST")), 0);  // supplies nothing
    // Both sub groups are still chosen, so it is the source alone that drops YEAST TAB and ZINCO.
    const QList<StockPosition::Row> supplied =
        StockPosition::Build(st(), {.date = d(2026, 5, 31), .subGroups = {1, 2}, .sourceId = kSupplier});
    ASSERT_EQ(supplied.size(), 1);
    EXPECT_EQ(supplied[0].prdId, paracip);
}

// --- expiry within a range

TEST_P(StockLevelsPartyGodownTest, ExpiryInOneMonthOrARange)
{
    // Fills in 31 May when a case names no date, so each call states only what it varies. The
    // choice is taken by value because it is changed here.
    auto build = [&](ExpiryRange::Choice c) {
        if (!c.date.isValid())
            c.date = d(2026, 5, 31);
        return ExpiryRange::Build(st(), c);
    };
    // May: ZB1 only, from opening stock: no purchase, sale or supplier.
    const QList<ExpiryRange::Row> may = build({});
    // By default the report takes the batches that expire in the month of the date, here May 2026.
    ASSERT_EQ(may.size(), 1);
    EXPECT_EQ(may[0].prdEntId, batch3);
    EXPECT_DOUBLE_EQ(may[0].stock, 4);
    // Both rates are expected to be 0; the sum tests them in one line.
    EXPECT_DOUBLE_EQ(may[0].purRate + may[0].salRate, 0);
    EXPECT_EQ(may[0].purActId, 0);

    // From June on, by expiry: PB2 (Jun 2026) then PB1 (Mar 2028).
    const QList<ExpiryRange::Row> later = build({.onDate = false, .first = d(2026, 6, 1)});
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later[0].prdEntId, batch2);
    // The 10 strips here and the 30 of PB1 below make up the 40 that the position report shows for
    // PARACIP on the same day.
    EXPECT_DOUBLE_EQ(later[0].stock, 10);
    EXPECT_DOUBLE_EQ(later[0].purRate, 6);
    EXPECT_DOUBLE_EQ(later[0].salRate, 8);  // the first sale, 15 Apr
    EXPECT_EQ(later[0].purActId, kSupplier);
    EXPECT_EQ(later[1].prdEntId, batch1);
    EXPECT_DOUBLE_EQ(later[1].stock, 30);
    EXPECT_DOUBLE_EQ(later[1].purRate, 7);
    EXPECT_DOUBLE_EQ(later[1].salRate, 0);
    EXPECT_EQ(later[1].purActId, kSupplier);

    // Up to June: ZB1 then PB2; stock and rates are taken on the date even so.
    const QList<ExpiryRange::Row> upTo = build({.date = d(2026, 4, 12), .onDate = false, .last = d(2026, 6, 30)});
    ASSERT_EQ(upTo.size(), 2);
    EXPECT_EQ(upTo[0].prdEntId, batch3);
    EXPECT_EQ(upTo[1].prdEntId, batch2);
    EXPECT_DOUBLE_EQ(upTo[1].stock, 30);
    EXPECT_DOUBLE_EQ(upTo[1].salRate, 0);

    // One open end is allowed, as above, but not both: Check returns the message and Build returns
    // no rows. An empty string from Check means the choice can be run.
    EXPECT_EQ(ExpiryRange::Check({.onDate = false}), QStringLiteral("Please enter date range."));
    EXPECT_TRUE(build({.onDate = false}).isEmpty());
    EXPECT_TRUE(ExpiryRange::Check({}).isEmpty());
}

TEST_P(StockLevelsPartyGodownTest, ExpiryRangeRunSharesTheAgeingTable)
{
    const QList<ExpiryRange::Row> rows =
        ExpiryRange::Build(st(), {.date = d(2026, 5, 31), .onDate = false, .first = d(2026, 6, 1)});
    // The rows go into the ageing report's table, so they must fit its columns although this
    // report has no month buckets.
    const long long run = ReportRun::Replace(datWk(), ExpiryAgeing::Table(), 0, ExpiryRange::Rows(rows));
    // SrNo keeps the order in which Build returned the batches, by expiry. The four month columns
    // are added up because all of them must read as 0.
    QSqlQuery q = datWk().exec("SELECT PrdEntId, Stock, SalRate, PurActId, Mnth1Stk + Mnth2Stk + Mnth3Stk + Mnth4Stk, "
                               "GdnId FROM TmpMedExp WHERE MedExpId = ? ORDER BY SrNo",
                               {run});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), batch2);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 8);
    EXPECT_EQ(q.value(3).toLongLong(), kSupplier);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 0);
    EXPECT_EQ(q.value(5).toInt(), 0);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), batch1);
    EXPECT_FALSE(q.next());
}

// --- party-wise ledger

struct PartyLine {
    // One expected ledger line: document type, quantity in, quantity out, running balance and
    // rate, in the unit the ledger was asked for.
    const char* type;
    double rct, isu, bal, rate;
};

// Compares one product's ledger with the expected lines, and checks that each line repeats the
// ledger's opening and the party's name. It returns void because ASSERT_EQ requires that; a failed
// size check leaves only this function and the calling test goes on.
void expectPartyLedger(const StockLedger::Ledger& led, long long prdId, double opening, const QString& party,
                       const QList<PartyLine>& want)
{
    EXPECT_EQ(led.prdId, prdId);
    EXPECT_DOUBLE_EQ(led.opQty, opening);
    ASSERT_EQ(led.lines.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const StockLedger::Line& l = led.lines.at(i);
        EXPECT_EQ(l.docType, QString::fromLatin1(want[i].type));
        EXPECT_EQ(l.partyName, party);
        EXPECT_DOUBLE_EQ(l.opQty, opening);
        EXPECT_DOUBLE_EQ(l.rctQty.toDouble(), want[i].rct);
        EXPECT_DOUBLE_EQ(l.isuQty.toDouble(), want[i].isu);
        EXPECT_DOUBLE_EQ(l.clStk.toDouble(), want[i].bal);
        EXPECT_DOUBLE_EQ(l.rate, want[i].rate);
    }
}

// The balance runs from the stock side: what the customer buys is an issue and lowers it, what he
// returns is a receipt. From the opening -12 the return of 2 gives -10 and the sale of 10 gives
// -20.
TEST_P(StockLevelsPartyGodownTest, PartyLedgerOfACustomerFromMidApril)
{
    const QString name = QStringLiteral("City Chemist");
    const QList<StockLedger::Ledger> all = PartyLedger::Build(
        st(), {.partyId = kChemist, .partyName = name, .frDate = d(2026, 4, 16), .toDate = d(2027, 3, 31)});
    // The 15 Apr sale makes the opening -12; products in name order.
    ASSERT_EQ(all.size(), 2);
    expectPartyLedger(all[0], paracip, -12, name,
                      {{"OPST", 0, 0, -12, 5}, {"SLRT", 2, 0, -10, 8}, {"SALE", 0, 10, -20, 8}});
    // The opening row stands for no document and so has no number. A sale's number starts with its
    // prefix and a blank.
    EXPECT_EQ(all[0].lines[0].docNo, QString());
    EXPECT_EQ(all[0].lines[2].docNo.left(2), QStringLiteral("S "));
    // No OPST row: the opening is 0, and only an opening other than 0 gets a row of its own.
    expectPartyLedger(all[1], zinco, 0, name, {{"SALE", 0, 1, -1, 0}});

    // In boxes.
    const QList<StockLedger::Ledger> boxes = PartyLedger::Build(st(), {.partyId = kChemist,
                                                                       .partyName = name,
                                                                       .prdId = paracip,
                                                                       .frDate = d(2026, 4, 16),
                                                                       .toDate = d(2027, 3, 31),
                                                                       .unitChoice = 1});
    // Ten strips make a box, so quantities are divided by 10 and rates multiplied: -12 strips at 5
    // become -1.2 boxes at 50.
    ASSERT_EQ(boxes.size(), 1);
    expectPartyLedger(boxes[0], paracip, -1.2, name,
                      {{"OPST", 0, 0, -1.2, 50}, {"SLRT", 0.2, 0, -1, 80}, {"SALE", 0, 1, -2, 80}});

    // After every line: an opening row only, for the product chosen.
    const QList<StockLedger::Ledger> late = PartyLedger::Build(
        st(),
        {.partyId = kChemist, .partyName = name, .prdId = paracip, .frDate = d(2026, 6, 1), .toDate = d(2026, 6, 30)});
    // A period without movements still gives a ledger as long as something is carried into it,
    // here the -20 left by the last sale.
    ASSERT_EQ(late.size(), 1);
    expectPartyLedger(late[0], paracip, -20, name, {{"OPST", 0, 0, -20, 5}});
}

TEST_P(StockLevelsPartyGodownTest, PartyLedgerOfASupplierAndOfOneGodown)
{
    const QString name = QStringLiteral("MEDI SUPPLIERS");
    // The year starts with nothing from this supplier, so there is no opening row: 3 boxes count
    // as 30 strips at 6, then 10 strips at 7 bring the balance to 40.
    const QList<StockLedger::Ledger> year = PartyLedger::Build(
        st(), {.partyId = kSupplier, .partyName = name, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)});
    ASSERT_EQ(year.size(), 1);
    expectPartyLedger(year[0], paracip, 0, name, {{"PURC", 30, 0, 30, 6}, {"PURC", 10, 0, 40, 7}});

    // Godown 2 saw nothing of the supplier; a party with no lines gives nothing.
    EXPECT_TRUE(
        PartyLedger::Build(
            st(),
            {.partyId = kSupplier, .partyName = name, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31), .gdnId = 2})
            .isEmpty());
    // Account 103 is the second sales account, which no stock document names as its party.
    EXPECT_TRUE(
        PartyLedger::Build(st(), {.partyId = 103, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)}).isEmpty());

    // The run: every row under the run id, the opening repeated.
    const long long run = ReportRun::Replace(datWk(), StockLedger::Table(), 0, PartyLedger::Rows(year));
    // Two rows, one for each purchase, since a zero opening adds none.
    EXPECT_EQ(datWk().value("SELECT count(*) FROM StkLdgr WHERE SLId = ? AND PartyName = ?", {run, name}).toInt(), 2);
}

// Customers, suppliers and the cash account count as parties; sales accounts do not and must stay
// out of both the list and the lookups.
TEST_P(StockLevelsPartyGodownTest, PartiesByNameAndCode)
{
    QStringList names;
    for (const auto& p : PartyLedger::Parties(st()))
        names << p.second;
    EXPECT_TRUE(names.contains(QStringLiteral("CITY CHEMIST")));
    EXPECT_TRUE(names.contains(QStringLiteral("Cash Account")));
    EXPECT_FALSE(names.contains(QStringLiteral("SALES A/C")));
    EXPECT_FALSE(names.contains(QStringLiteral("Sales Account")));
    EXPECT_EQ(PartyLedger::PartyByName(st(), QStringLiteral(" city chemist")), kChemist);
    EXPECT_EQ(PartyLedger::PartyByName(st(), QStringLiteral("SALES A/C")), 0);
    EXPECT_EQ(PartyLedger::PartyByCode(st(), QStringLiteral("ms ")), kSupplier);
    // The code lookup tells two failures apart: -1 when the code belongs to an account that is not
    // a party, 0 when no account has it. The name lookup gives 0 for both.
    EXPECT_EQ(PartyLedger::PartyByCode(st(), QStringLiteral("SA")), -1);
    EXPECT_EQ(PartyLedger::PartyByCode(st(), QStringLiteral("XX")), 0);
    EXPECT_EQ(PartyLedger::PartyCode(st(), kSupplier), QStringLiteral("MS"));
}

// --- free quantity ledger

TEST_P(StockLevelsPartyGodownTest, FreeQuantityLedger)
{
    // Both sub groups over the year; unit choice 0 gives strips and 1 gives boxes.
    auto build = [&](int unitChoice, const QDate& from = QDate(2026, 4, 1)) {
        return FreeQtyLedger::Build(
            st(), {.subGroups = {1, 2}, .frDate = from, .toDate = d(2027, 3, 31), .unitChoice = unitChoice});
    };
    // In strips the free box of the 10 Apr purchase counts 10 strips.
    const QList<StockLedger::Ledger> strips = build(0);
    // Only PARACIP has free goods, so YEAST TAB and ZINCO get no ledger although their sub group
    // is chosen.
    ASSERT_EQ(strips.size(), 1);
    const StockLedger::Ledger& t = strips[0];
    EXPECT_EQ(t.prdName, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(t.subGroup, QStringLiteral("TABLETS"));
    EXPECT_EQ(t.mainGroup, QStringLiteral("MEDICINES"));
    EXPECT_EQ(t.unitName, QStringLiteral("STRIP"));
    // The unit id is the one on the document line, which may differ from the unit the quantities
    // are shown in.
    struct Want {
        const char* type;
        const char* party;
        double rct, isu, bal, rate;
        int unitId;
    };
    // Shared by the three ledgers below. The opening is checked as 0 on each line because this
    // ledger carries nothing forward.
    auto check = [](const StockLedger::Ledger& led, const QList<Want>& want) {
        ASSERT_EQ(led.lines.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            const StockLedger::Line& l = led.lines.at(i);
            EXPECT_EQ(l.docType, QString::fromLatin1(want[i].type));
            EXPECT_EQ(l.partyName, QString::fromLatin1(want[i].party));
            EXPECT_DOUBLE_EQ(l.opQty, 0);
            EXPECT_DOUBLE_EQ(l.rctQty.toDouble(), want[i].rct);
            EXPECT_DOUBLE_EQ(l.isuQty.toDouble(), want[i].isu);
            EXPECT_DOUBLE_EQ(l.clStk.toDouble(), want[i].bal);
            EXPECT_DOUBLE_EQ(l.rate, want[i].rate);
            EXPECT_EQ(l.docUnitId, want[i].unitId);
            EXPECT_GT(l.trnId, 0);
        }
    };
    // The free box gives 10 strips, the sale takes 2 and leaves 8, the May purchase adds 2 for 10
    // again. Each line shows its document's own rate, converted to the chosen unit.
    check(t, {{"PURC", "MEDI SUPPLIERS", 10, 0, 10, 6, BOX},
              {"SALE", "CITY CHEMIST", 0, 2, 8, 8, STRIP},
              {"PURC", "MEDI SUPPLIERS", 2, 0, 10, 7, STRIP}});
    // The same three lines divided by 10: 1 box, then 0.8, then 1. The document units stay as
    // entered.
    const QList<StockLedger::Ledger> boxes = build(1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].unitName, QStringLiteral("BOX"));
    check(boxes[0], {{"PURC", "MEDI SUPPLIERS", 1, 0, 1, 60, BOX},
                     {"SALE", "CITY CHEMIST", 0, 0.2, 0.8, 80, STRIP},
                     {"PURC", "MEDI SUPPLIERS", 0.2, 0, 1, 70, STRIP}});

    // No opening: from 16 Apr the balance starts at 0 and may go below it.
    const QList<StockLedger::Ledger> none =
        FreeQtyLedger::Build(st(), {.subGroups = {1}, .frDate = d(2026, 4, 15), .toDate = d(2026, 4, 30)});
    // The free box of 10 April lies before the range that starts on 15 April and is not brought
    // in, so the 2 strips given away that day take the balance from 0 to -2.
    ASSERT_EQ(none.size(), 1);
    check(none[0], {{"SALE", "CITY CHEMIST", 0, 2, -2, 8, STRIP}});
    EXPECT_TRUE(
        FreeQtyLedger::Build(st(), {.subGroups = {2}, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)}).isEmpty());
    EXPECT_TRUE(FreeQtyLedger::Build(st(), {.frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)}).isEmpty());

    // The run carries every column of the tree ledgers.
    const long long run = ReportRun::Replace(datWk(), StockLedger::GroupedTable(), 0, StockLedger::GroupedRows(strips));
    QSqlQuery q = datWk().exec("SELECT PrdMnGrp, PrdSubGrp, Unit, DocId, MdlId, DocNo FROM StkLdgr WHERE SLId = ? "
                               "ORDER BY TempId",
                               {run});
    // The first row by TempId is the purchase of 10 April, document kind 92.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("MEDICINES"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("TABLETS"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("STRIP"));
    EXPECT_EQ(q.value(3).toInt(), 92);
    EXPECT_EQ(q.value(4).toInt(), 0);
    // Here the document number contains no blank, unlike the party ledger's, where one follows the
    // prefix.
    EXPECT_FALSE(q.value(5).toString().contains(QLatin1Char(' ')));
}

// --- godown-wise stock

TEST_P(StockLevelsPartyGodownTest, GodownWiseStock)
{
    // One expected row. For PARACIP in godown 1 in April: opening 20, in 30 bought and 2 returned,
    // out 12 sold and 5 moved to godown 2, closing 20 + 32 - 17 = 35. The 5 moved on 25 April are
    // godown 2's only receipt.
    struct Want {
        long long prdId;
        int gdnId;
        double op, rct, isu, cl, rate;
    };
    // Compares by position, so the order of products and godowns is part of what is tested: by
    // product first as a rule, by godown first with byGodown.
    auto check = [](const QList<GodownStock::Row>& got, const QList<Want>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].prdId, want[i].prdId);
            EXPECT_EQ(got[i].gdnId, want[i].gdnId);
            EXPECT_DOUBLE_EQ(got[i].opQty, want[i].op);
            EXPECT_DOUBLE_EQ(got[i].rctQty, want[i].rct);
            EXPECT_DOUBLE_EQ(got[i].isuQty, want[i].isu);
            EXPECT_DOUBLE_EQ(got[i].clStk, want[i].cl);
            EXPECT_DOUBLE_EQ(got[i].rate, want[i].rate);
        }
    };
    // April, every product in name order in each godown ("Main Godown",
    // "Shop Counter"), valued at the last purchase rate.
    check(GodownStock::Build(st(), {.frDate = d(2026, 4, 1), .toDate = d(2026, 4, 30)}),
          {{paracip, 1, 20, 32, 17, 35, 6},
           {paracip, 2, 0, 5, 0, 5, 6},
           {yeast, 1, 0, 0, 0, 0, 4},
           {yeast, 2, 0, 0, 0, 0, 4},
           {zinco, 1, 4, 0, 0, 4, 3},
           {zinco, 2, 0, 0, 0, 0, 3}});
    // 16 Apr to 31 May in godown 1: the stock at the start of 16 Apr is the opening.
    check(GodownStock::Build(st(), {.frDate = d(2026, 4, 16), .toDate = d(2026, 5, 31), .gdnId = 1}),
          {{paracip, 1, 38, 12, 15, 35, 7}, {yeast, 1, 0, 0, 0, 0, 4}, {zinco, 1, 4, 0, 1, 3, 3}});
    // One day, one group, in boxes, at the master sales rate.
    check(GodownStock::Build(st(), {.frDate = d(2026, 4, 25),
                                    .toDate = d(2026, 4, 25),
                                    .prdGrpId = 1,
                                    .unitChoice = 1,
                                    .basis = StockValuation::Basis::MasterSales}),
          {{paracip, 1, 4, 0, 0.5, 3.5, 90}, {paracip, 2, 0, 0.5, 0, 0.5, 90}});
    // Godown by godown for the godown-wise report.
    check(GodownStock::Build(st(), {.frDate = d(2026, 4, 1), .toDate = d(2026, 4, 30), .byGodown = true}),
          {{paracip, 1, 20, 32, 17, 35, 6},
           {yeast, 1, 0, 0, 0, 0, 4},
           {zinco, 1, 4, 0, 0, 4, 3},
           {paracip, 2, 0, 5, 0, 5, 6},
           {yeast, 2, 0, 0, 0, 0, 4},
           {zinco, 2, 0, 0, 0, 0, 3}});
}

// Over a year whose months keep many lines each, the godown-wise stock read
// from the kept month and day sums is the one its lines give: ranges of
// whole months and of months taken in part, both godowns, a location,
// boxes, fractions, a back-dated bill, undated headers, the always-inward
// kind in and after the range, and kinds named both ways.
TEST_P(StockLevelsPartyGodownTest, GodownStockFromTheKeptMonthsIsTheLinesOwn)
{
    // One line to be journalled over and over: document kind, product, unit, godown and location.
    struct Move {
        int kind;
        long long prd;
        int unit, gdn, loc;
    };
    // A mix of kinds, products, units, godowns and locations, so that a sum kept under the wrong
    // one of these shows up as a difference.
    const Move moves[] = {{92, paracip, BOX, 1, 2},    {93, paracip, STRIP, 1, 1},  {96, zinco, STRIP, 2, 1},
                          {191, paracip, STRIP, 1, 2}, {192, paracip, STRIP, 2, 2}, {93, zinco, STRIP, 2, 1},
                          {147, paracip, STRIP, 2, 1}, {95, paracip, BOX, 2, 1}};
    // Twelve months of 7 days with 16 lines each, 1344 lines. The first and last day of each month
    // are included because that is where whole months meet months taken in part.
    for (int m = 0; m < 12; ++m) {
        const QDate month = d(2026, 4, 1).addMonths(m);
        for (const int day : {1, 5, 10, 15, 20, 25, month.daysInMonth()})
            for (int i = 0; i < 16; ++i) {
                const Move& mv = moves[i % 8];
                // The quantity differs by month, day and line, so swapped or lost lines cannot
                // cancel out: in April on day 5 with i = 2 it is 0.1 + 0.05 + 2 = 2.15.
                const double qty = 0.1 * (m + 1) + 0.01 * day + i;
                // The base quantity is always in strips, ten times the quantity for a box line.
                journal(mv.kind, d(month.year(), month.month(), day), mv.prd, mv.unit, qty,
                        mv.unit == BOX ? 10 * qty : qty, 0, mv.gdn, mv.loc);
            }
    }
    // Entered last, dated early; and two headers without a date.
    journal(92, d(2026, 4, 3), paracip, STRIP, 7.25, 7.25, 0, 2);
    // Journalled with a July date that is then cleared, so the kept sums have to follow a change
    // of the header and not just new lines.
    for (const int kind : {92, 147})
        yr().exec("UPDATE SF1 SET DocDate = NULL WHERE SF1Id = ?",
                  {journal(kind, d(2026, 7, 7), paracip, STRIP, 3.5, 3.5, 0, 1)});
    // After so many inserts the server's planner needs fresh statistics to choose sensible plans;
    // the file back end has no such step.
    if (GetParam() != BackEnd::Files)
        yr().execRaw("ANALYZE PrdDay, PrdMon, SF2");

    struct Case {
        const char* name;
        GodownStock::Choice choice;
        int locId = 1;              // 0: every location
        // Each string begins with a comma because it is appended to the session's comma-separated
        // list of document kinds.
        QString in = {}, out = {};  // added to the kinds counted each way
    };
    // Each range ends after June, so June's sums count in each case, within the range or in its
    // opening. The altered-month check in the loop relies on this.
    const Case cases[] = {
        {"the year at every location", {.frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)}, 0},
        {"mid-month to mid-month, godown by godown",
         {.frDate = d(2026, 5, 12), .toDate = d(2026, 11, 17), .byGodown = true}},
        {"godown 2 in boxes at every location",
         {.frDate = d(2026, 6, 1), .toDate = d(2026, 9, 30), .gdnId = 2, .unitChoice = 1},
         0},
        {"one day", {.frDate = d(2026, 8, 15), .toDate = d(2026, 8, 15)}},
        {"from before the year, at location 2", {.frDate = d(2026, 1, 1), .toDate = d(2027, 2, 20)}, 2},
        {"kinds named both ways, the always-inward one inward",
         {.frDate = d(2026, 7, 10), .toDate = d(2026, 12, 31)},
         1,
         ",147",
         ",147,96"},
    };
    // The cases change these three session settings, which Build works from, so they are kept here
    // and put back after the loop.
    const QString in = st().gstrStkInDocIds, out = st().gstrStkOutDocIds;
    const int locId = st().gintLocId;
    // True when one of the four quantities differs by more than the given amount. It serves both
    // for equality within rounding and, with 50, to show that the stock has clearly moved.
    const auto differs = [](const GodownStock::Row& a, const GodownStock::Row& b, double by) {
        return std::abs(a.opQty - b.opQty) > by || std::abs(a.rctQty - b.rctQty) > by ||
               std::abs(a.isuQty - b.isuQty) > by || std::abs(a.clStk - b.clStk) > by;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st().gintLocId = c.locId;
        st().gstrStkInDocIds = in + c.in;
        st().gstrStkOutDocIds = out + c.out;
        // With false the stock is added up from the document lines themselves and serves as the
        // reference; the default reads the kept month and day sums.
        const QList<GodownStock::Row> lines = GodownStock::Build(st(), c.choice, false);
        const QList<GodownStock::Row> kept = GodownStock::Build(st(), c.choice);
        ASSERT_EQ(kept.size(), lines.size());
        bool received = false, issued = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(kept[i].prdId, lines[i].prdId);
            EXPECT_EQ(kept[i].gdnId, lines[i].gdnId);
            // The two ways add the same fractions in different order, so the results may differ in
            // the last digits.
            EXPECT_FALSE(differs(kept[i], lines[i], 1e-9));
            EXPECT_DOUBLE_EQ(kept[i].rate, lines[i].rate);
            received = received || lines[i].rctQty > 0;
            issued = issued || lines[i].isuQty > 0;
        }
        // Two lists of zeros would agree as well, so each case must show some receipt and some
        // issue.
        EXPECT_TRUE(received && issued);
        // The kept months are what was read: June's altered, the stock moves.
        const QString alter = "UPDATE PrdMon SET BasQty = BasQty + ?, Qty = Qty + ? WHERE MonDate = ?";
        // If Build read the lines instead of the kept months, this change would go unnoticed and
        // the comparison below would fail.
        yr().exec(alter, {1000, 1000, d(2026, 6, 1)});
        const QList<GodownStock::Row> altered = GodownStock::Build(st(), c.choice);
        // Undone before the assertions, so that a failing one does not leave June altered.
        yr().exec(alter, {-1000, -1000, d(2026, 6, 1)});
        ASSERT_EQ(altered.size(), lines.size());
        // The row's index comes from its address within the list, so the lambda must take it by
        // reference. The limit of 50 also holds in boxes, where the 1000 strips added come to 100.
        EXPECT_TRUE(std::any_of(altered.begin(), altered.end(), [&](const GodownStock::Row& r) {
            return differs(r, lines[qsizetype(&r - altered.data())], 50);
        }));
    }
    st().gintLocId = locId;
    st().gstrStkInDocIds = in;
    st().gstrStkOutDocIds = out;
    // The late bill, the cleared dates and June altered and restored must leave no kept sum at
    // odds with the books.
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
}

// Two runs that replace nothing stand side by side. The third names the second as its predecessor,
// so only that one's rows go and the first window's rows stay.
TEST_P(StockLevelsPartyGodownTest, GodownRunsOfTwoWindowsStayApart)
{
    const QList<QVariantList> rows =
        GodownStock::Rows(GodownStock::Build(st(), {.frDate = d(2026, 4, 1), .toDate = d(2026, 4, 30)}));
    const ReportRun::Table& t = GodownStock::Table();
    const long long theirs = ReportRun::Replace(datWk(), t, 0, rows);
    const long long mine = ReportRun::Replace(datWk(), t, 0, rows);
    const long long again = ReportRun::Replace(datWk(), t, mine, rows);
    auto count = [&](long long run) {
        return datWk().value("SELECT count(*) FROM StkMntGdn WHERE StkGdnId = ?", {run}).toInt();
    };
    // Three products in two godowns make six rows.
    EXPECT_EQ(count(theirs), 6);
    EXPECT_EQ(count(mine), 0);
    EXPECT_EQ(count(again), 6);
    // PARACIP's 35 and 5 strips at 6 plus ZINCO's 4 at 3 make 252; YEAST TAB has no stock and adds
    // nothing.
    EXPECT_DOUBLE_EQ(datWk().value("SELECT sum(ClStk * Rate) FROM StkMntGdn WHERE StkGdnId = ?", {again}).toDouble(),
                     40 * 6 + 4 * 3);
}

// Runs each TEST_P above once per back end, so both must give the same hand-worked figures.
INSTANTIATE_BOTH_BACKENDS(StockLevelsPartyGodownTest);

}  // namespace
