// The stock movement and the date-wise movement over the small year of
// support/StockMovementFixture.h, figures worked out by hand.
#include "stock/DateWiseMovement.h"
#include "stock/LibStk01.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockMovement.h"
#include "stock/StockQuery.h"
#include "stock/StockSql.h"
#include "core/ReportRun.h"

#include "support/StockMovementFixture.h"

#include <QSqlQuery>

namespace {

using SM = StockMovement::Choice;

// Expected figures of one product, in the order opening, receipts, issues, closing. The closing is
// stated apart because it need not equal opening plus receipts less issues once types or godowns
// are restricted.
struct MovementWant {
    long long prdId;
    double op, rct, isu, cl;
};

// Each test starts from year(), changes the fields it is about and compares the built rows with
// figures from the fixture's journal. Tests that need more movements add them first, so their
// expected numbers are the fixture's plus their own.
class StockMovementReportTest : public StockMovementTest {
protected:
    // Covers 1 Apr 2026 to 31 Mar 2027 and both sub-groups unless told otherwise. Fields not set
    // here keep the defaults of Choice, so a changed default shows up in these tests.
    SM year(QList<long long> groups = {1, 2})
    {
        SM c;
        c.frDate = d(2026, 4, 1);
        c.toDate = d(2027, 3, 31);
        c.subGroups = std::move(groups);
        return c;
    }
    QList<StockMovement::Row> build(const SM& c) { return StockMovement::Build(st(), c); }

    static void expectRows(const QList<StockMovement::Row>& got, const QList<MovementWant>& want)
    {
        // The rows are indexed below, so a wrong count must stop here. ASSERT returns from this
        // helper alone, not from the calling test, and it needs a function returning void.
        ASSERT_EQ(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].prdId, want[i].prdId);
            EXPECT_DOUBLE_EQ(got[i].opQty, want[i].op);
            EXPECT_DOUBLE_EQ(got[i].rctQty, want[i].rct);
            EXPECT_DOUBLE_EQ(got[i].isuQty, want[i].isu);
            EXPECT_DOUBLE_EQ(got[i].clStk, want[i].cl);
        }
    }
    // Keeps the order of the rows, so comparing ids also checks the sorting.
    static QList<long long> ids(const QList<StockMovement::Row>& rows)
    {
        QList<long long> out;
        for (const StockMovement::Row& r : rows)
            out << r.prdId;
        return out;
    }
};

TEST_P(StockMovementReportTest, YearOfEveryProductWithItsGroups)
{
    const QList<StockMovement::Row> rows = build(year());
    // PARACIP 500: 20 + (30 + 2 + 5 + 10) - (12 + 5 + 10) = 40.
    expectRows(rows, {{paracip, 20, 47, 27, 40}, {yeast, 0, 0, 0, 0}, {zinco, 4, 0, 0, 4}});
    EXPECT_EQ(rows[0].prdName, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(rows[0].subGroup, QStringLiteral("TABLETS"));
    EXPECT_EQ(rows[0].mainGroup, QStringLiteral("MEDICINES"));
    EXPECT_EQ(rows[2].mainGroup, QStringLiteral("LIQUIDS"));
    EXPECT_EQ(rows[0].unit, QStringLiteral("STRIP"));
    // Neither withRate nor salesQty was set, so the rate and the sales quantity stay 0 although
    // PARACIP 500 has both a purchase rate and sales.
    EXPECT_DOUBLE_EQ(rows[0].rate, 0);
    EXPECT_DOUBLE_EQ(rows[0].salQty, 0);

    // An empty list of sub-groups selects no product; it does not mean all of them.
    EXPECT_TRUE(build(year({})).isEmpty());
    expectRows(build(year({2})), {{yeast, 0, 0, 0, 0}, {zinco, 4, 0, 0, 4}});
}

TEST_P(StockMovementReportTest, PeriodOfOneGodownAndInBoxes)
{
    SM c = year({1});
    c.frDate = d(2026, 4, 16);
    c.toDate = d(2026, 4, 30);
    c.gdnId = 1;
    // Before 16 Apr: 20 + 30 - 12; then the return in, the transfer out.
    expectRows(build(c), {{paracip, 38, 2, 5, 35}});
    // Godown 2 had nothing before the period and received the 5 strips of the transfer. The same
    // transfer is an issue of 5 at godown 1, so the two sides appear only when a godown is chosen.
    c.gdnId = 2;
    expectRows(build(c), {{paracip, 0, 5, 0, 5}});

    SM boxes = year({1});
    // A box holds 10 strips, and lines in either unit are brought to boxes: receipts 3 + 17 / 10 =
    // 4.7, issues 17 / 10 + 1 = 2.7, closing 2 + 4.7 - 2.7 = 4.
    boxes.unitChoice = 1;
    // Receipts 3 boxes + 2, 5 and 10 strips; issues 12 and 5 strips + 1 box.
    const QList<StockMovement::Row> rows = build(boxes);
    expectRows(rows, {{paracip, 2, 4.7, 2.7, 4}});
    EXPECT_EQ(rows[0].unit, QStringLiteral("BOX"));
}

TEST_P(StockMovementReportTest, TransactionTypesAndMovementFilter)
{
    // With both sides empty the answer is every inward and every outward type. As soon as one side
    // is given, the empty side stays empty and contributes nothing.
    EXPECT_EQ(StockMovement::TransactionTypes({}, {}), std::pair(QStringLiteral("IN"), QStringLiteral("OUT")));
    EXPECT_EQ(StockMovement::TransactionTypes({}, QStringLiteral("'SALE'")),
              std::pair(QString(), QStringLiteral("'SALE'")));

    SM c = year();
    // The types restrict the receipts and issues columns, not the opening or closing stock. The
    // row therefore reads 20, 0, 22 and still 40, and must not be checked by adding across.
    c.inTypes = QString();
    c.outTypes = QStringLiteral("'SALE'");
    // Only outward types: no receipts, the issues of the two sales only.
    expectRows(build(c), {{paracip, 20, 0, 22, 40}, {yeast, 0, 0, 0, 0}, {zinco, 4, 0, 0, 4}});
    c.moves = StockMovement::MoveFilter::Moved;
    EXPECT_EQ(ids(build(c)), QList<long long>{paracip});
    c.moves = StockMovement::MoveFilter::NonMoving;
    EXPECT_EQ(ids(build(c)), (QList<long long>{yeast, zinco}));

    // Sales returns and purchases give 30 + 2 + 10 = 42; the 5 strips of the transfer into godown
    // 2 are of another type and fall out of the 47.
    SM in = year({1});
    in.inTypes = QStringLiteral("'SLRT','PURC'");
    in.outTypes = QString();
    expectRows(build(in), {{paracip, 20, 42, 0, 40}});
}

TEST_P(StockMovementReportTest, ClosingStockFilters)
{
    using F = StockMovement::StockFilter;
    using C = StockMovement::Compare;
    // Compare and qty matter for the Quantity filter. The other filters carry Equal and 0 as
    // fillers, and NonZero still keeps 40 and 4 despite them.
    struct Case {
        const char* name;
        F filter;
        C compare;
        double qty;
        QList<long long> want;  // closing: PARACIP 40, YEAST 0, ZINCO 4
    };
    const Case cases[] = {
        {"zero", F::Zero, C::Equal, 0, {yeast}},
        {"non-zero", F::NonZero, C::Equal, 0, {paracip, zinco}},
        {"all", F::All, C::Equal, 0, {paracip, yeast, zinco}},
        {"equal to 4", F::Quantity, C::Equal, 4, {zinco}},
        {"less than 5", F::Quantity, C::Less, 5, {yeast, zinco}},
        {"greater than 4", F::Quantity, C::Greater, 4, {paracip}},
        {"empty quantity", F::Quantity, C::Equal, 0, {yeast}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SM c = year();
        c.stock = k.filter;
        c.compare = k.compare;
        c.quantity = k.qty;
        EXPECT_EQ(ids(build(c)), k.want);
    }
    // A negative closing stock counts as zero stock.
    SM c = year();
    // No product of the fixture closes below zero, so the rule is tested on PassesStock directly.
    // Otherwise an oversold product would be listed as having stock.
    c.stock = F::Zero;
    EXPECT_TRUE(StockMovement::PassesStock(c, -2));
    c.stock = F::NonZero;
    EXPECT_FALSE(StockMovement::PassesStock(c, -2));
}

TEST_P(StockMovementReportTest, BilledAndFreeQuantities)
{
    // A sale of 6 strips, 1 of them free.
    journal(93, d(2026, 6, 1), paracip, STRIP, 6, 6, 1);
    // Columns are mode, issues, closing. Mode 0 takes all 6 strips: 27 + 6 = 33 and 40 - 6 = 34.
    // Mode 1 takes the 5 billed ones: 32 and 35. Mode 2 sees just the free strip, and as nothing
    // free ever came in, the closing is -1.
    const std::tuple<int, double, double> cases[] = {{0, 33, 34}, {1, 32, 35}, {2, 1, -1}};
    for (const auto& [mode, isu, cl] : cases) {
        SCOPED_TRACE(mode);
        SM c = year({1});
        c.mode = mode;
        const QList<StockMovement::Row> rows = build(c);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_DOUBLE_EQ(rows[0].isuQty, isu);
        EXPECT_DOUBLE_EQ(rows[0].clStk, cl);
    }
}

TEST_P(StockMovementReportTest, RatesValuesAndSales)
{
    // A retail bill's line at 9 a strip: the latest sales rate.
    line(doc(210, d(2026, 5, 10)), {.prdId = paracip, .unitId = STRIP, .qty = 1, .rate = 9, .basRate = 9});
    using B = StockValuation::Basis;
    struct Case {
        B basis;
        double paracip, yeast, zinco;
    };
    // YEAST TAB has only a line of kind 147, which gives this report no rate.
    const Case cases[] = {{B::LastPurchase, 7, 0, 3},
                          {B::LastSales, 9, 0, 0},
                          {B::MasterPurchase, 5.5, 0, 3},
                          {B::MasterSales, 9, 0, 0},
                          {B::LastRevisedPurchase, 5.4, 0, 3}};
    // Each basis is built over the same data, so a differing rate comes from the basis alone. A
    // product without a matching rate gets 0 and still keeps its row.
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.basis));
        SM c = year();
        c.withRate = true;
        c.basis = k.basis;
        const QList<StockMovement::Row> rows = build(c);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_DOUBLE_EQ(rows[0].rate, k.paracip);
        EXPECT_DOUBLE_EQ(rows[1].rate, k.yeast);
        EXPECT_DOUBLE_EQ(rows[2].rate, k.zinco);
    }

    // No basis is set, and the value of 280 is 40 strips at the last purchase rate of 7. The sales
    // quantity is 12 + 10 = 22: the strip on the bill of kind 210 supplies the sales rate of 9 but
    // is not counted as sold.
    SM c = year({1});
    c.withRate = true;
    c.salesQty = true;
    const QList<StockMovement::Row> rows = build(c);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].salQty, 22);
    EXPECT_DOUBLE_EQ(rows[0].salRate, 9);
    EXPECT_DOUBLE_EQ(StockMovement::Value(rows[0]), 280);
    // A copy with a negative closing stock is worth 0, so an oversold product does not reduce a
    // total of the values.
    StockMovement::Row negative = rows[0];
    negative.clStk = -3;
    EXPECT_DOUBLE_EQ(StockMovement::Value(negative), 0);
}

// Two products sold on the same two bills of their last day: each takes the
// last line of its own of the later bill (of the godown asked for), not a
// back-dated bill of a higher number nor the other product's line.
TEST_P(StockMovementReportTest, EachProductsSalesRateIsItsOwnLastLineOfTheLastDaysLastBill)
{
    // The order in which the bills are created matters: two share 10 Jun, and the one made second
    // has to win. Its lines are interleaved and spread over two godowns, so taking the bill's last
    // line for every product would give a wrong rate.
    const long long earlier = doc(93, d(2026, 6, 10));
    line(earlier, {.prdId = zinco, .rate = 21, .basRate = 21});
    line(earlier, {.prdId = paracip, .rate = 11, .basRate = 11});
    const long long later = doc(93, d(2026, 6, 10));
    line(later, {.prdId = paracip, .rate = 12, .basRate = 12});
    line(later, {.prdId = zinco, .rate = 22, .basRate = 22, .gdnId = 2});
    line(later, {.prdId = paracip, .rate = 13, .basRate = 13, .gdnId = 2});
    // Created last but dated 1 Jun. Its rates of 99 and 98 would come out if the highest number
    // were preferred to the latest date.
    const long long backDated = doc(93, d(2026, 6, 1));
    line(backDated, {.prdId = paracip, .rate = 99, .basRate = 99});
    line(backDated, {.prdId = zinco, .rate = 98, .basRate = 98});
    // Godown 0 means all of them. At godown 1 the later bill has no line of ZINCO, so its rate
    // falls back to 21 of the earlier bill, while PARACIP 500 takes 12, as its line at 13 belongs
    // to godown 2.
    const struct {
        int gdn;
        double paracip, zinco;
    } cases[] = {{0, 13, 22}, {1, 12, 21}, {2, 13, 22}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.gdn);
        SM c = year();
        c.withRate = true;
        c.salesQty = true;
        c.basis = StockValuation::Basis::LastSales;
        c.gdnId = k.gdn;
        const QList<StockMovement::Row> rows = build(c);
        ASSERT_EQ(ids(rows), (QList<long long>{paracip, yeast, zinco}));
        EXPECT_DOUBLE_EQ(rows[0].salRate, k.paracip);
        EXPECT_DOUBLE_EQ(rows[0].rate, k.paracip);
        EXPECT_DOUBLE_EQ(rows[2].salRate, k.zinco);
        EXPECT_DOUBLE_EQ(rows[1].salRate, 0);
    }
}

TEST_P(StockMovementReportTest, SourceOfTheProducts)
{
    const auto sources = StockMovement::Sources(st());
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].first, kSupplier);
    EXPECT_EQ(sources[0].second, QStringLiteral("MEDI SUPPLIERS"));
    // The name matches in any case and with blanks around it. A party that supplies no product is
    // answered with 0, just as if it had not been found.
    EXPECT_EQ(StockMovement::SourceByName(st(), QStringLiteral(" medi suppliers ")), kSupplier);
    EXPECT_EQ(StockMovement::SourceByName(st(), QStringLiteral("CITY CHEMIST")), 0);  // supplies nothing

    SM c = year();
    // Source and sub-groups both have to match. The supplier delivers PARACIP 500 of sub-group 1,
    // so asking for sub-group 2 leaves nothing.
    c.sourceId = kSupplier;
    EXPECT_EQ(ids(build(c)), QList<long long>{paracip});
    c.subGroups = {2};
    EXPECT_TRUE(build(c).isEmpty());
}

TEST_P(StockMovementReportTest, DiagnosticCentreCountsAtItsTwoGodowns)
{
    SM c = year({1});
    // The figures of this row do not chain: 0 + 5 - 27 is not 40, because the columns look at
    // different godowns. Godown 1 issued 12 + 5 + 10 = 27, and godown 2 received the 5 of the
    // transfer.
    c.diagnostic = true;
    c.mainGdnId = 2;
    c.labGdnId = 1;
    c.gdnId = 2;  // the rates' and sales' godown only
    // Receipts and opening at godown 2, issues at godown 1, closing everywhere.
    expectRows(build(c), {{paracip, 0, 5, 27, 40}});
}

TEST_P(StockMovementReportTest, OneJournalPassAnswersEachFigureAsItsOwnPass)
{
    // A sale of 6 strips, 1 of them free, and one in boxes at godown 2; a
    // line without base quantity, a line of kind 147 without a date and one
    // of another year, which no figure counts.
    journal(93, d(2026, 6, 1), paracip, STRIP, 6, 6, 1);
    journal(93, d(2026, 6, 2), paracip, BOX, 1, 10, 0, 2);
    const long long noBase = journal(92, d(2026, 6, 3), paracip, STRIP, 4, 4);
    yr().exec("UPDATE SF2 SET BasQty = NULL WHERE SF1Id = ?", {noBase});
    const long long undated = journal(147, d(2026, 6, 4), zinco, STRIP, 3, 3);
    yr().exec("UPDATE SF1 SET DocDate = NULL WHERE SF1Id = ?", {undated});
    // The header is moved to another old year after the journal is written. Its 100 strips would
    // stand out in a figure that forgot to compare the year.
    const long long other = journal(92, d(2026, 6, 5), paracip, STRIP, 100, 100);
    yr().exec("UPDATE SF1 SET OldId = ? WHERE SF1Id = ?", {oldId + 1, other});

    const QList<int> in = LibStk01::MovementKinds(st(), QStringLiteral("IN"));
    const QList<int> out = LibStk01::MovementKinds(st(), QStringLiteral("OUT"));
    const QList<int> sales = LibStk01::MovementKinds(st(), QStringLiteral("'SALE'"));
    struct Figure {
        QString kind;  // "OP" or "CL" a position (or a kind that names none), else movements of kinds
        QList<int> kinds;
        int gdnId;
    };
    struct Case {
        const char* name;
        QDate fr, to;
        int unitKind, mode;
        QList<Figure> figures;
    };
    // The sets differ in how godowns are mixed. The second asks for another godown per figure, as
    // the diagnostic centre does, so one pass must keep the godown of each figure apart.
    const QList<Figure> oneGodown{{"CL", {}, 1}, {"OP", {}, 1}, {"", in, 1}, {"", out, 1}, {"", sales, 1}};
    const QList<Figure> godowns{{"CL", {}, 0}, {"OP", {}, 2}, {"", in, 2}, {"", out, 1}, {"", sales, 0}};
    // An unknown position and an empty list of kinds must answer like their own passes do, and
    // must not disturb the figures registered beside them.
    const QList<Figure> some{{"XX", {}, 0}, {"", {}, 0}, {"CL", {}, 0}, {"", sales, 2}};
    const Case cases[] = {
        {"year, every godown", d(2026, 4, 1), d(2027, 3, 31), 0, 0, godowns},
        {"part, godown 1", d(2026, 4, 16), d(2026, 5, 31), 0, 0, oneGodown},
        {"boxes", d(2026, 4, 16), d(2026, 6, 30), 1, 0, godowns},
        {"billed only", d(2026, 4, 16), d(2026, 6, 30), 0, 1, godowns},
        {"free only in boxes", d(2026, 4, 1), d(2026, 6, 30), 1, 2, godowns},
        {"figures that take nothing", d(2026, 4, 1), d(2026, 6, 30), 0, 0, some},
        {"a mode that names no position", d(2026, 4, 1), d(2026, 6, 30), 0, 3, godowns},
    };
    Connection& cn = yr();
    // Every case's figures from one pass each, checked against the figures
    // of their own passes.
    auto answers = [&] {
        QList<QHash<long long, double>> all;
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            LibStk01::Figures figures(st(), cn, k.fr, k.to, newId, oldId, 0, k.unitKind, k.mode);
            // Figures are registered first and answered afterwards, since one pass has to know
            // everything it is to collect. The number returned at registration is the key to the
            // answer.
            QList<int> at;
            for (const Figure& f : k.figures)
                at << (f.kind.isEmpty() ? figures.movements(f.kinds, f.gdnId) : figures.position(f.kind, f.gdnId));
            for (qsizetype i = 0; i < k.figures.size(); ++i) {
                SCOPED_TRACE(i);
                const Figure& f = k.figures[i];
                const QHash<long long, double> alone =
                    f.kind.isEmpty() ? LibStk01::StockMovements(st(), k.fr, k.to, cn, newId, oldId, f.kinds, f.gdnId, 0,
                                                                k.unitKind, k.mode)
                                     : LibStk01::StockPositions(st(), k.fr, k.to, cn, f.kind, newId, oldId, f.gdnId, 0,
                                                                k.unitKind, k.mode);
                all << figures.answer(at[i]);
                // Two hashes are equal only with the same keys, so a product listed with 0 on one
                // side and missing on the other fails here too.
                EXPECT_EQ(all.last(), alone);
            }
        }
        return all;
    };
    // The embedded file folds its lines apart from the statement, which
    // answers where the covering index is missing: both alike, whether the
    // headers' keys are dense or one lies far from the others.
    auto bothWays = [&] {
        // Run while the index is still in place; the same cases are then repeated without it and
        // must give identical hashes.
        const QList<QHash<long long, double>> folded = answers();
        if (GetParam() == BackEnd::Files) {
            cn.execRaw("DROP INDEX SF2_PrdUnit");
            // Makes sure that the check notices the dropped index. If it did not, the next line
            // would repeat the first way and prove nothing.
            EXPECT_FALSE(StockQuery::hasStockIndex(cn));
            EXPECT_EQ(answers(), folded);
            // The index has to come back, because this lambda is called again below and its first
            // half needs it.
            cn.execRaw("CREATE INDEX SF2_PrdUnit ON SF2 (PrdId, UnitId, SF1Id, PGdnId, BasQty, Qty, Qty1)");
        }
        return folded;
    };
    const QList<QHash<long long, double>> dense = bothWays();
    // A header with a key far beyond the others, carrying a sale of 2 strips on 6 Jun. It makes
    // the keys sparse for the second round.
    TestStockHeader(st())
        .id(2000000000)
        .pref(QStringLiteral(""))
        .no(1)
        .newId(newId)
        .oldId(oldId)
        .locId(1)
        .gdnId(1)
        .docId(93)
        .date(d(2026, 6, 6))
        .partyId(0)
        .linkId(0)
        .sttsId(1)
        .insert();
    TestStockLine(st())
        .sf1Id(2000000000)
        .srNo(1)
        .prdId(paracip)
        .qty(2)
        .unitId(STRIP)
        .rate(0)
        .basQty(2)
        .basRate(0)
        .gdnId(1)
        .qty1(0)
        .insert();

    // Both ways could agree by both missing the distant header. The answers must therefore also
    // differ from the round before it was added.
    EXPECT_NE(bothWays(), dense);

    // The pass itself, against figures worked out by hand: PARACIP 500 over
    // the year with the three June sales, every godown.
    LibStk01::Figures year(st(), cn, d(2026, 4, 1), d(2027, 3, 31), newId, oldId, 0, 0, 0);
    const int cl = year.position(QStringLiteral("CL"), 0);
    const int rct = year.movements(in, 0);
    const int isu2 = year.movements(out, 2);
    const int sal = year.movements(sales, 0);
    const int zincoCl = year.position(QStringLiteral("CL"), 1);
    // Closing is 20 + 47 - (27 + 6 + 10 + 2) = 22. Neither the line without base quantity nor the
    // 100 strips of the other year take part.
    EXPECT_DOUBLE_EQ(year.answer(cl).value(paracip), 22);
    EXPECT_DOUBLE_EQ(year.answer(rct).value(paracip), 47);  // the line without base quantity adds nothing
    EXPECT_DOUBLE_EQ(year.answer(isu2).value(paracip), 10);
    // All sales at every godown: 12 + 10 of the fixture, then 6, 10 and 2 of June. At godown 2 the
    // issues above are the one box, or 10 strips.
    EXPECT_DOUBLE_EQ(year.answer(sal).value(paracip), 40);
    // The opening 4 plus the 3 of the line whose header lost its date.
    EXPECT_DOUBLE_EQ(year.answer(zincoCl).value(zinco), 7);  // kind 147 counts whatever its date
}

TEST_P(StockMovementReportTest, RunIsReadBackByGroupsWithItsValues)
{
    SM c = year();
    c.withRate = true;
    const QList<StockMovement::Row> rows = build(c);
    // Passing 0 replaces no earlier run, so the same rows are stored twice under different
    // numbers. The first copy is there to show that deleting the second leaves it alone.
    const long long other = ReportRun::Replace(datWk(), StockMovement::Table(), 0, StockMovement::Rows(rows));
    const long long run = ReportRun::Replace(datWk(), StockMovement::Table(), 0, StockMovement::Rows(rows));
    EXPECT_NE(run, other);
    const QList<StockMovement::Row> back = StockMovement::ReadRun(datWk(), run);
    // LIQUIDS before MEDICINES.
    EXPECT_EQ(ids(back), (QList<long long>{yeast, zinco, paracip}));
    EXPECT_EQ(back[2].unit, QStringLiteral("STRIP"));
    EXPECT_DOUBLE_EQ(back[2].rate, 7);
    EXPECT_DOUBLE_EQ(
        datWk().value("SELECT StkVal FROM StkMnt WHERE StkId = ? AND PrdId = ?", {run, paracip}).toDouble(), 280);
    ReportRun::Delete(datWk(), StockMovement::Table(), run);
    EXPECT_TRUE(StockMovement::ReadRun(datWk(), run).isEmpty());
    EXPECT_EQ(StockMovement::ReadRun(datWk(), other).size(), 3);
}

TEST_P(StockMovementReportTest, RunWrittenByColumnsReadsBackAsBoundRowByRow)
{
    const ReportRun::Table& t = StockMovement::Table();
    // Texts the server's arrays must quote, a Null text, whole numbers
    // beside fractions in one column; then a column of Nulls, which is bound
    // row by row.
    const QList<QVariantList> rows{
        {1LL, QStringLiteral("SAY \"AH\" {1,2}"), QStringLiteral("A\\B"), QString(), QStringLiteral("NULL"), 2, 0.1,
         1.0 / 3, -4.5, 0.25, 1e-7, 123456789.125, 12.5, 0.0},
        {2LL, QStringLiteral(""), QStringLiteral("TABLETS, 10"), QStringLiteral("MEDICINES"), QStringLiteral("STRIP"),
         2.5, 3, 4, 5, QVariant(), 6, 7, 8, 9},
    };
    QList<QVariantList> nulls = rows;
    // The second row already has Null in this column, so now the whole column is Null.
    nulls[0][9] = QVariant();
    const QString read =
        QStringLiteral("SELECT PrdId, PrdName, PrdSubGrp, PrdMnGrp, Unit, OpQty, RctQty, IsuQty, ClStk, "
                       "SalQty, SalRate, Rate, StkVal, SalVal FROM StkMnt WHERE StkId = ? ORDER BY PrdId");
    auto back = [&](long long run) {
        QList<QVariantList> out;
        QSqlQuery q = datWk().exec(read, {run});
        while (q.next()) {
            QVariantList r;
            for (int c = 0; c < 14; ++c)
                r << (c >= 5 && !q.value(c).isNull() ? QVariant(q.value(c).toDouble()) : q.value(c));
            out << r;
        }
        return out;
    };
    // The run bound row by row is the yardstick for the one written by columns. The checks on its
    // quotes and its Null text come first, so the two cannot agree on a common loss.
    const long long byRows = ReportRun::Replace(datWk(), t, 0, rows);
    const long long byColumns = StockSql::replaceRun(datWk(), t, 0, rows);
    EXPECT_NE(byColumns, byRows);
    const QList<QVariantList> want = back(byRows);
    ASSERT_EQ(want.size(), 2);
    EXPECT_EQ(want[0][1].toString(), QStringLiteral("SAY \"AH\" {1,2}"));
    EXPECT_TRUE(want[0][3].isNull());
    EXPECT_EQ(back(byColumns), want);
    // The next run takes the last one's place.
    const long long next = StockSql::replaceRun(datWk(), t, byColumns, rows);
    // Replacing by number removes the old run, so its rows must be gone while the new run holds
    // the same content.
    EXPECT_TRUE(back(byColumns).isEmpty());
    EXPECT_EQ(back(next), want);

    const long long nullsByRows = ReportRun::Replace(datWk(), t, 0, nulls);
    const QList<QVariantList> wantNulls = back(nullsByRows);
    EXPECT_TRUE(wantNulls[0][9].isNull());
    EXPECT_EQ(back(StockSql::replaceRun(datWk(), t, 0, nulls)), wantNulls);
}

TEST_P(StockMovementReportTest, GroupTreeOfMainAndSubGroups)
{
    // Main groups come by name and not by id: LIQUIDS, whose sub-group has the id 2, stands before
    // MEDICINES.
    const QList<StockLedgerTree::MainGroup> tree = StockLedgerTree::Groups(st());
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].name, QStringLiteral("LIQUIDS"));
    ASSERT_EQ(tree[0].subGroups.size(), 1);
    EXPECT_EQ(tree[0].subGroups[0].id, 2);
    EXPECT_EQ(tree[0].subGroups[0].name, QStringLiteral("SYRUPS"));
    ASSERT_EQ(tree[1].subGroups.size(), 1);
    EXPECT_EQ(tree[1].subGroups[0].id, 1);
    EXPECT_EQ(tree[1].subGroups[0].name, QStringLiteral("TABLETS"));
}

// --- date-wise movement

struct DayWant {
    long long prdId;
    QDate date;
    double op, rct, isu, cl;
};

class DateWiseMovementTest : public StockMovementTest {
protected:
    QList<DateWiseMovement::Row> build(const QDate& fr, const QDate& to, QList<long long> prds, int gdn = 0,
                                       int unit = 0)
    {
        // Products are handed over with a made-up name and no code. The rows can then show that
        // the name is taken from the choice and not looked up again.
        DateWiseMovement::Choice c{.frDate = fr, .toDate = to, .products = {}, .gdnId = gdn, .unitChoice = unit};
        for (long long id : prds)
            c.products.append({id, QString(), QStringLiteral("P%1").arg(id)});
        return DateWiseMovement::Build(st(), c);
    }
    static void expectRows(const QList<DateWiseMovement::Row>& got, const QList<DayWant>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].prdId, want[i].prdId);
            EXPECT_EQ(got[i].docDate, want[i].date);
            EXPECT_DOUBLE_EQ(got[i].opQty, want[i].op);
            EXPECT_DOUBLE_EQ(got[i].rctQty, want[i].rct);
            EXPECT_DOUBLE_EQ(got[i].isuQty, want[i].isu);
            EXPECT_DOUBLE_EQ(got[i].clStk, want[i].cl);
        }
    }
};

TEST_P(DateWiseMovementTest, DaysOfTheYearChainAndAStillProductGetsItsOpening)
{
    // A purchase order moves nothing: no row for its day.
    journal(284, d(2026, 4, 12), paracip, STRIP, 100, 100);
    // Each day's closing is the next day's opening of the same product. YEAST TAB has neither
    // stock nor movement and gets no row; ZINCO has stock without movement and gets one dated at
    // the start of the period.
    const QList<DateWiseMovement::Row> rows = build(d(2026, 4, 1), d(2027, 3, 31), {paracip, yeast, zinco});
    expectRows(rows, {{paracip, d(2026, 4, 10), 20, 30, 0, 50},
                      {paracip, d(2026, 4, 15), 50, 0, 12, 38},
                      {paracip, d(2026, 4, 20), 38, 2, 0, 40},
                      {paracip, d(2026, 4, 25), 40, 5, 5, 40},  // receipts equal issues: still a row
                      {paracip, d(2026, 5, 5), 40, 0, 10, 30},
                      {paracip, d(2026, 5, 20), 30, 10, 0, 40},
                      {zinco, d(2026, 4, 1), 4, 0, 0, 4}});
    EXPECT_EQ(rows[0].prdName, QStringLiteral("P%1").arg(paracip));
    // No products chosen means no rows, not all products.
    EXPECT_TRUE(build(d(2026, 4, 1), d(2027, 3, 31), {}).isEmpty());
}

TEST_P(DateWiseMovementTest, GodownsPeriodAndBoxes)
{
    // The opening of 38 is what godown 1 held before 16 Apr, 20 + 30 - 12. From there the days
    // chain through 40, 35 and 25 back to 35.
    expectRows(build(d(2026, 4, 16), d(2026, 5, 31), {paracip}, 1), {{paracip, d(2026, 4, 20), 38, 2, 0, 40},
                                                                     {paracip, d(2026, 4, 25), 40, 0, 5, 35},
                                                                     {paracip, d(2026, 5, 5), 35, 0, 10, 25},
                                                                     {paracip, d(2026, 5, 20), 25, 10, 0, 35}});
    expectRows(build(d(2026, 4, 1), d(2027, 3, 31), {paracip}, 2), {{paracip, d(2026, 4, 25), 0, 5, 0, 5}});
    // Still within the period: its stock at the start.
    expectRows(build(d(2026, 6, 1), d(2026, 6, 30), {paracip}), {{paracip, d(2026, 6, 1), 40, 0, 0, 40}});
    // 20 strips are 2 boxes and the purchase adds 3. The period ends on the very day of the
    // purchase, so the last day is included.
    const QList<DateWiseMovement::Row> boxes = build(d(2026, 4, 1), d(2026, 4, 10), {paracip}, 0, 1);
    expectRows(boxes, {{paracip, d(2026, 4, 10), 2, 3, 0, 5}});
}

TEST_P(DateWiseMovementTest, RunsOfTwoWorkstationsStayApart)
{
    const auto rows = DateWiseMovement::Rows(build(d(2026, 4, 1), d(2027, 3, 31), {paracip}));
    const ReportRun::Table& t = DateWiseMovement::Table();
    const long long theirs = ReportRun::Replace(datWk(), t, 0, rows);
    const long long mine = ReportRun::Replace(datWk(), t, 0, rows);
    // Writes again over the run called mine, so its old number must hold no rows afterwards. The
    // other run keeps its six days, which shows that the replacement goes by run number and does
    // not empty the table.
    ReportRun::Replace(datWk(), t, mine, rows);
    EXPECT_EQ(datWk().value("SELECT count(*) FROM StkMntDtPrd WHERE STDID = ?", {theirs}).toInt(), 6);
    EXPECT_EQ(datWk().value("SELECT count(*) FROM StkMntDtPrd WHERE STDID = ?", {mine}).toInt(), 0);
}

TEST_P(DateWiseMovementTest, ProductsByName)
{
    const QList<DateWiseMovement::Product> list = DateWiseMovement::Products(st());
    // The list is sorted by name, which puts ZINCO last; the size is asserted first because the
    // entries are then indexed.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].name, QStringLiteral("PARACIP 500"));
    EXPECT_EQ(list[0].code, QStringLiteral("C%1").arg(paracip));
    EXPECT_EQ(list[2].prdId, zinco);
}

// TEST_P bodies run only through an instantiation, so a new fixture class in this style needs its
// own line here. Each test then runs once per back end, with GetParam() telling which.
INSTANTIATE_BOTH_BACKENDS(StockMovementReportTest);
INSTANTIATE_BOTH_BACKENDS(DateWiseMovementTest);

}  // namespace
