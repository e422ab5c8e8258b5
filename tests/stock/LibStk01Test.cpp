#include "core/DocNo.h"
#include "core/Schema.h"
#include "stock/LibStk01.h"
#include "stock/PartyLedger.h"
#include "stock/StockQuery.h"

#include "support/BooksCheck.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QElapsedTimer>
#include <QMap>
#include <QScopeGuard>
#include <QThread>
#include <QSqlRecord>
#include <array>
#include <atomic>
#include <thread>
#include <tuple>

namespace {

class LibStk01Test : public StockTest {
protected:
    long long prd = 0;

    // Base unit STRIP; a box is 10 strips. Base-unit movements:
    //   opening 20 (2 boxes, godown 1) and 5 (godown 2)
    //   10 Apr 2026 purchase +30 (3 boxes, 1 of them free)
    //   15 Apr sale -12 (2 free) and challan -10 (godown 2)
    //   20 Apr sales return +2 (location 2)
    //   30 Mar 2027 kind 147 +4, counted whatever the date
    // and rows that never count: a purchase order (no stock direction),
    // another year's and another company's lines.
    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
        opening(prd, BOX, 2, 20);
        opening(prd, STRIP, 5, 5, 0, 2);
        journal(92, d(2026, 4, 10), prd, BOX, 3, 30, 1);
        journal(93, d(2026, 4, 15), prd, STRIP, 12, 12, 2);
        journal(95, d(2026, 4, 15), prd, BOX, 1, 10, 0, 2);
        journal(96, d(2026, 4, 20), prd, STRIP, 2, 2, 0, 1, 2);
        journal(147, d(2027, 3, 30), prd, STRIP, 4, 4);
        journal(284, d(2026, 4, 12), prd, STRIP, 100, 100);
        const long long other = journal(92, d(2026, 4, 12), prd, STRIP, 1000, 1000);
        yr().exec("UPDATE SF1 SET OldId = ? WHERE SF1Id = ?", {oldId + 1, other});
        const long long foreign = journal(92, d(2026, 4, 12), prd, STRIP, 1000, 1000);
        yr().exec("UPDATE SF1 SET NewId = ? WHERE SF1Id = ?", {newId + 1, foreign});
    }

    // prd's base quantity in every product's sums, over its units.
    double basOf(const std::vector<StockQuery::UnitSums>& rows) const
    {
        double t = 0;
        for (const StockQuery::UnitSums& u : rows)
            if (u.prdId == prd)
                t += u.bas;
        return t;
    }
    // Every product's closing stock of 30 September, the always-inward kind with it.
    StockQuery::Journal midYearClosing() const
    {
        return {.newId = newId,
                .oldId = oldId,
                .inward = {92, 96},
                .outward = {93, 95},
                .withAlwaysInward = true,
                .before = d(2026, 10, 1)};
    }
    double pos(const QDate& fr, const QDate& to, const QString& kind, int gdn = 0, int loc = 0, int unit = 0,
               int mode = 0)
    {
        return posOf(prd, fr, to, kind, gdn, loc, unit, mode);
    }
    LibStk01::Position position(long long p, const QDate& fr, const QDate& to, const QString& kind, int gdn, int loc,
                                int unit, int mode)
    {
        return {.prdId = p,
                .kind = kind,
                .frDate = fr,
                .toDate = to,
                .newId = newId,
                .oldId = oldId,
                .gdnId = gdn,
                .locId = loc,
                .unitId = unit,
                .mode = mode};
    }
    double posOf(long long p, const QDate& fr, const QDate& to, const QString& kind, int gdn, int loc, int unit,
                 int mode)
    {
        return LibStk01::GetPos(st(), yr(), position(p, fr, to, kind, gdn, loc, unit, mode));
    }
    // The server's day removes, as this program writes them and as an older
    // one did (the emptied rows of every day of the products): the body and
    // the statement that makes the older function, put in place here. Both
    // empty when the body is not found.
    static constexpr const char* kDayRemoveBody = "SELECT prosrc FROM pg_proc WHERE proname = 'sf2_prdday_remove'";
    struct DayRemove {
        QString current, older;
    };
    DayRemove olderDayRemoveInPlace()
    {
        const QString current = yr().value(kDayRemoveBody).toString();
        const qsizetype cleared = current.indexOf("DELETE FROM PrdDay");
        if (cleared <= 0)
            return {};
        const QString older =
            "CREATE OR REPLACE FUNCTION sf2_prdday_remove() RETURNS trigger LANGUAGE plpgsql AS $$" +
            current.left(cleared) +
            "DELETE FROM PrdDay WHERE Lines <= 0 AND PrdId IN (SELECT PrdId FROM OldRows); RETURN NULL; END $$";
        yr().execRaw(older);
        return {current, older};
    }
    // prd's kept row of a day, or of a month (table, its date column), of
    // kind 92 in strips in godown 1 at location 1, altered by a quantity.
    void alterKept(const char* table, const char* date, const QDate& day, double by)
    {
        yr().exec(QString("INSERT INTO %1 (PrdId, NewId, OldId, %2, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, "
                          "Lines) VALUES (?, ?, ?, ?, ?, 1, 1, 92, ?, 0, 0, 1) ON CONFLICT (PrdId, NewId, OldId, %2, "
                          "UnitId, PGdnId, LocId, DocId) DO UPDATE SET BasQty = %1.BasQty + excluded.BasQty")
                      .arg(table, date),
                  {prd, newId, oldId, day, STRIP, by});
    }
    // GetPos of prd from the year's start to each date, in godowns 0-2,
    // locations 0 and 2, base units and boxes and the modes, against its
    // lines summed afresh (GetPositions).
    void expectAsSummed(const char* when, const QList<QDate>& dates, const QList<int>& modes)
    {
        for (const QDate& to : dates)
            for (int gdn : {0, 1, 2})
                for (int loc : {0, 2})
                    for (int unit : {0, int(BOX)})
                        for (int mode : modes) {
                            SCOPED_TRACE(QString("%1, to %2, godown %3, location %4, unit %5, mode %6")
                                             .arg(when, to.toString(Qt::ISODate))
                                             .arg(gdn)
                                             .arg(loc)
                                             .arg(unit)
                                             .arg(mode)
                                             .toStdString());
                            const LibStk01::Position p = position(prd, d(2026, 4, 1), to, "CL", gdn, loc, unit, mode);
                            const double fresh = LibStk01::GetPositions(st(), yr(), p, {prd}).value(prd);
                            EXPECT_NEAR(LibStk01::GetPos(st(), yr(), p), fresh, 1e-9);
                        }
    }
};

struct PosCase {
    const char* name;
    QDate fr, to;
    const char* kind;
    int gdn, loc, unit, mode;
    double expected;
};

}  // namespace

// The table runs inside one test per back end, over one set of rows.
TEST_P(LibStk01Test, PositionTable)
{
    const QDate yStart(2026, 4, 1), yEnd(2027, 3, 31);
    const std::vector<PosCase> cases{
        {"ClosingOfTheYear", yStart, yEnd, "CL", 0, 0, 0, 0, 39},
        {"OpeningBeforeTheFirstPurchase", d(2026, 4, 10), yEnd, "OP", 0, 0, 0, 0, 29},
        {"OpeningTheDayAfterIt", d(2026, 4, 11), yEnd, "OP", 0, 0, 0, 0, 59},
        {"ClosingOnThePurchaseDayCountsIt", yStart, d(2026, 4, 10), "CL", 0, 0, 0, 0, 59},
        {"ClosingTheDayBeforeDoesNot", yStart, d(2026, 4, 9), "CL", 0, 0, 0, 0, 29},
        {"ClosingAfterTheIssues", yStart, d(2026, 4, 15), "CL", 0, 0, 0, 0, 37},
        {"OpeningOnTheIssueDay", d(2026, 4, 15), yEnd, "OP", 0, 0, 0, 0, 59},
        {"KindIsCaseBlind", yStart, yEnd, "Cl", 0, 0, 0, 0, 39},
        {"OtherKindGivesNothing", yStart, yEnd, "XX", 0, 0, 0, 0, 0},
        {"Godown1", yStart, yEnd, "CL", 1, 0, 0, 0, 44},
        {"Godown2", yStart, yEnd, "CL", 2, 0, 0, 0, -5},
        {"Location1", yStart, yEnd, "CL", 0, 1, 0, 0, 37},
        {"Location2", yStart, yEnd, "CL", 0, 2, 0, 0, 2},
        {"InBoxes", yStart, yEnd, "CL", 0, 0, BOX, 0, 3.9},
        {"InTablets", yStart, yEnd, "CL", 0, 0, TABLET, 0, 390},
        {"InCartons", yStart, yEnd, "CL", 0, 0, CARTON, 0, 0.78},
        // Free quantities: 1 box on the purchase, 2 strips on the sale.
        {"FreeInBaseUnits", yStart, yEnd, "CL", 0, 0, 0, 2, 8},
        {"BilledInBaseUnits", yStart, yEnd, "CL", 0, 0, 0, 1, 31},
        {"FreeInBoxes", yStart, yEnd, "CL", 0, 0, BOX, 2, 0.8},
        {"BilledInBoxes", yStart, yEnd, "CL", 0, 0, BOX, 1, 3.1},
        {"UnknownModeGivesNothing", yStart, yEnd, "CL", 0, 0, 0, 3, 0},
    };
    for (const PosCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(pos(c.fr, c.to, c.kind, c.gdn, c.loc, c.unit, c.mode), c.expected, 1e-9);
    }
    EXPECT_TRUE(rec.boxes.empty());

    // The stock hook of the saves changes nothing.
    const double before = pos(d(2026, 4, 1), d(2027, 3, 31), "CL");
    LibStk01::UpdateStock(prd, d(2026, 4, 15), newId, oldId, 1, 1, 1, "1", yr(), 50, "O");
    EXPECT_DOUBLE_EQ(pos(d(2026, 4, 1), d(2027, 3, 31), "CL"), before);

    // Kind 147 named among the inward kinds counts once.
    st().gstrStkInDocIds += QStringLiteral(",147");
    EXPECT_DOUBLE_EQ(pos(d(2026, 4, 1), d(2027, 3, 31), "CL"), 39);
    // Named among the outward kinds it still counts inward.
    st().gstrStkOutDocIds += QStringLiteral(",147");
    EXPECT_DOUBLE_EQ(pos(d(2026, 4, 1), d(2027, 3, 31), "CL"), 39);

    // Without kind lists only the opening stock and kind 147 remain.
    st().gstrStkInDocIds.clear();
    st().gstrStkOutDocIds.clear();
    EXPECT_DOUBLE_EQ(pos(d(2026, 4, 1), d(2027, 3, 31), "CL"), 29);
}

TEST_P(LibStk01Test, PositionsOfManyProductsMatchTheSingleLookUp)
{
    const long long p2 = product("SECOND");
    opening(p2, CARTON, 1, 50);
    journal(93, d(2026, 5, 1), p2, BOX, 2, 20, 1);
    journal(147, d(2026, 6, 1), p2, TABLET, 30, 3);
    const long long p3 = product("NO SECOND UNIT", 1, false);
    mst().exec("UPDATE PrdMst SET PrdUnit1Id2 = 0, PrdUnit1Id3 = NULL WHERE PrdId = ?", {p3});
    journal(92, d(2026, 5, 1), p3, STRIP, 7, 7, 1);
    const long long untouched = product("NO ROWS");

    if (GetParam() == BackEnd::Files) {
        // First as in a year database made before the covering index.
        yr().execRaw("DROP INDEX IF EXISTS SF2_PrdUnit");
        EXPECT_FALSE(StockQuery::hasStockIndex(yr()));
    }
    auto compare = [&] {
        for (const char* kind : {"CL", "OP"}) {
            for (int unitKind : {0, 1, 2}) {
                for (int mode : {0, 1, 2}) {
                    SCOPED_TRACE(QString("%1 unit kind %2 mode %3").arg(kind).arg(unitKind).arg(mode).toStdString());
                    const QDate fr(2026, 5, 1), to(2026, 5, 31);
                    const QHash<long long, double> all =
                        LibStk01::StockPositions(st(), fr, to, yr(), kind, newId, oldId, 0, 0, unitKind, mode);
                    for (long long p : {prd, p2, p3}) {
                        int unit = 0;
                        if (unitKind > 0) {
                            unit = mst()
                                       .value(unitKind == 1 ? "SELECT PrdUnit1Id2 FROM PrdMst WHERE PrdId = ?"
                                                            : "SELECT PrdUnit1Id3 FROM PrdMst WHERE PrdId = ?",
                                              {p})
                                       .toInt();
                        }
                        EXPECT_NEAR(all.value(p), posOf(p, fr, to, kind, 0, 0, unit, mode), 1e-9) << "product " << p;
                    }
                    EXPECT_FALSE(all.contains(untouched));
                }
            }
        }
        // Godown and location reach every product alike.
        EXPECT_NEAR(LibStk01::StockPositions(st(), d(2026, 4, 1), d(2027, 3, 31), yr(), "CL", newId, oldId, 2, 0, 0, 0)
                        .value(prd),
                    -5, 1e-9);
        EXPECT_NEAR(LibStk01::StockPositions(st(), d(2026, 4, 1), d(2027, 3, 31), yr(), "CL", newId, oldId, 0, 2, 0, 0)
                        .value(prd),
                    2, 1e-9);
    };
    compare();
    // The same answers when the pass runs in the order of the covering index.
    yr().execRaw("CREATE INDEX SF2_StockTest ON SF2 (PrdId, UnitId, SF1Id, PGdnId, BasQty, Qty, Qty1)");
    EXPECT_TRUE(StockQuery::hasStockIndex(yr()));
    compare();
    EXPECT_TRUE(rec.boxes.empty());
}

// Every product's sums read from a few headers' lines, or from the kept
// positions less the lines of the few headers the dates leave out, are
// the pass's: over more headers than a few, fractions that do not add up
// exactly, an undated header, a line without a unit, godowns, a location,
// a kind counted both ways, the always-inward kind, several journals at
// once. A line without a product is the pass's product 0, which the kept
// positions do not hold and no report lists.
TEST_P(LibStk01Test, EveryProductsSumsSpareThePassAndAreThePasss)
{
    const long long p2 = product("SECOND");
    const auto movements = [&] {
        for (int i = 0; i < 40; ++i)
            journal(std::array{92, 93, 95, 96}[i % 4], d(2026, 4, 2).addDays(i * 9), i % 3 ? prd : p2,
                    i % 5 ? STRIP : BOX, 0.1 * (i + 1), 0.7 * (i + 1), i % 7 ? 0 : 0.3, 1 + i % 2, 1 + i % 3 / 2);
    };
    // The server chooses by its estimates of the tables' rows.
    const auto estimate = [&] {
        if (GetParam() != BackEnd::Files)
            yr().execRaw("ANALYZE PrdDay, PrdMon, SF2");
    };
    movements();
    estimate();
    // Kept by day about a row a line, the year's lines are summed afresh:
    // an altered day row moves nothing.
    const QList<StockQuery::Journal> midYear{midYearClosing()};
    const auto alterDay = [&](const QDate& day, double by) { alterKept("PrdDay", "DocDate", day, by); };
    const auto alterMonth = [&](const QDate& first, double by) { alterKept("PrdMon", "MonDate", first, by); };
    {
        const double passed = basOf(StockQuery::journalSumsOfAll(yr(), midYear, false)[0]);
        alterDay(d(2026, 9, 30), 1000);
        alterMonth(d(2026, 9, 1), 1000);
        EXPECT_DOUBLE_EQ(basOf(StockQuery::journalSumsOfAll(yr(), midYear)[0]), passed);
        alterDay(d(2026, 9, 30), -1000);
        alterMonth(d(2026, 9, 1), -1000);
    }
    // Two more movements on each day: the days keep a row for three lines.
    movements();
    movements();
    estimate();
    const long long undated = journal(92, d(2026, 6, 1), p2, STRIP, 1.1, 1.1);
    yr().exec("UPDATE SF1 SET DocDate = NULL WHERE SF1Id = ?", {undated});
    const long long noUnit = journal(93, d(2027, 3, 25), prd, STRIP, 0.3, 0.3);
    yr().exec("UPDATE SF2 SET UnitId = NULL WHERE SF1Id = ?", {noUnit});
    const long long noProduct = journal(93, d(2027, 3, 26), prd, STRIP, 0.3, 0.3);
    yr().exec("UPDATE SF2 SET PrdId = NULL WHERE SF1Id = ?", {noProduct});
    journal(92, d(2027, 3, 28), p2, STRIP, 0.2, 0.2, 0, 2, 2);
    journal(147, d(2026, 6, 3), p2, STRIP, 0.4, 0.4, 0.1, 2);

    enum class Read { FewHeaders, Kept, ByDay };
    struct Case {
        const char* name;
        QDate from, before;
        bool always;
        int gdn, loc;
        QList<int> in, out;
        Read read;
    };
    const QList<int> in{92, 96}, out{93, 95};
    const std::vector<Case> cases{
        {"closing at the year's end", {}, d(2027, 4, 1), true, 0, 0, in, out, Read::Kept},
        {"closing a week before it", {}, d(2027, 3, 24), true, 0, 0, in, out, Read::Kept},
        {"closing of godown 2 at location 2", {}, d(2027, 3, 27), true, 2, 2, in, out, Read::Kept},
        {"kind 147 named both ways", {}, d(2027, 3, 27), true, 0, 0, {92, 96, 147}, {93, 95, 147}, Read::Kept},
        {"opening at the year's start", {}, d(2026, 4, 1), true, 0, 0, in, out, Read::FewHeaders},
        {"receipts of the year", d(2026, 4, 1), d(2027, 4, 1), false, 0, 0, {92, 96}, {}, Read::Kept},
        {"issues of a fortnight", d(2026, 4, 10), d(2026, 4, 24), false, 1, 0, {93, 95}, {}, Read::FewHeaders},
        {"every movement, undated headers too", {}, {}, true, 0, 0, in, out, Read::Kept},
        {"closing before the year", {}, d(2026, 3, 1), true, 0, 0, in, out, Read::FewHeaders},
        {"closing in mid-year", {}, d(2026, 10, 1), true, 0, 0, in, out, Read::ByDay},
        {"closing on a day without movement", {}, d(2026, 9, 16), true, 0, 0, in, out, Read::ByDay},
        {"closing of godown 2 at location 2 in mid-year", {}, d(2026, 10, 1), true, 2, 2, in, out, Read::ByDay},
        {"kind 147 named both ways in mid-year",
         {},
         d(2026, 10, 1),
         true,
         0,
         0,
         {92, 96, 147},
         {93, 95, 147},
         Read::ByDay},
        {"movement from before the year to mid-year", d(2026, 1, 1), d(2026, 10, 1), false, 0, 0, in, out, Read::ByDay},
        {"issues of godown 1 from mid-year to the year's last day",
         d(2026, 10, 1),
         d(2027, 4, 1),
         false,
         1,
         0,
         {93, 95},
         {},
         Read::ByDay},
    };
    const auto journalOf = [&](const Case& c) {
        return StockQuery::Journal{.newId = newId,
                                   .oldId = oldId,
                                   .gdnId = c.gdn,
                                   .locId = c.loc,
                                   .inward = c.in,
                                   .outward = c.out,
                                   .withAlwaysInward = c.always,
                                   .from = c.from,
                                   .before = c.before};
    };
    using Sums = QMap<std::pair<long long, int>, std::array<double, 3>>;
    const auto byUnit = [](const std::vector<StockQuery::UnitSums>& rows, bool withoutProduct) {
        Sums out;
        for (const StockQuery::UnitSums& u : rows) {
            if (u.prdId == 0 && !withoutProduct)
                continue;
            std::array<double, 3>& s = out[{u.prdId, u.unitId}];
            s[0] += u.bas;
            s[1] += u.qty;
            s[2] += u.free;
        }
        return out;
    };
    const auto count = [&](const QString& sql, const QVariantList& params) {
        QSqlQuery q = yr().exec(sql, params);
        int n = 0;
        while (q.next())
            ++n;
        return n;
    };
    const auto compare = [&](const QList<const Case*>& group) {
        QList<StockQuery::Journal> js;
        for (const Case* c : group)
            js << journalOf(*c);
        // One journal read by day takes the others with it.
        const bool byDay =
            std::any_of(group.begin(), group.end(), [](const Case* c) { return c->read == Read::ByDay; });
        const auto few = StockQuery::journalSumsOfAll(yr(), js);
        const auto pass = StockQuery::journalSumsOfAll(yr(), js, false);
        ASSERT_EQ(few.size(), pass.size());
        for (qsizetype k = 0; k < group.size(); ++k) {
            const Case& c = *group[k];
            SCOPED_TRACE(c.name);
            // The table's cases reach the read they name.
            QList<QVariantList> params;
            const QStringList texts = StockQuery::fewHeadersText(js[k], {1}, false, params);
            const Read read = !c.from.isValid() && !c.before.isValid() ? Read::Kept
                              : count(texts[0], params[0]) <= 16       ? Read::FewHeaders
                              : count(texts[1], params[1]) <= 16       ? Read::Kept
                                                                       : Read::ByDay;
            EXPECT_EQ(read, c.read);
            const bool kept = byDay || c.read == Read::Kept;
            const Sums got = byUnit(few[size_t(k)], !kept), want = byUnit(pass[size_t(k)], !kept);
            EXPECT_EQ(got.keys(), want.keys());
            EXPECT_FALSE(want.isEmpty());
            for (auto it = want.cbegin(); it != want.cend(); ++it)
                for (int i = 0; i < 3; ++i) {
                    // A few headers' lines add as the pass adds them.
                    if (kept)
                        EXPECT_NEAR(got.value(it.key())[i], it.value()[i], 1e-9) << it.key().first;
                    else
                        EXPECT_EQ(got.value(it.key())[i], it.value()[i]) << it.key().first;
                }
        }
    };
    for (const Case& c : cases)
        compare({&c});
    // Several journals of one company and location in one call, each as alone.
    QList<const Case*> together;
    for (const Case& c : cases)
        if (c.loc == 0 && c.read != Read::ByDay)
            together << &c;
    compare(together);
    for (const Case& c : cases)
        if (c.loc == 0 && c.read == Read::ByDay)
            together << &c;
    compare(together);
    // The kept road reads the kept positions: altered, its closing moves
    // while the pass's stays.
    const QList<StockQuery::Journal> closing{journalOf(cases.front())};
    const double passed = basOf(StockQuery::journalSumsOfAll(yr(), closing, false)[0]);
    yr().exec("UPDATE PrdPos SET BasQty = BasQty + 1000 WHERE PrdId = ? AND DocId = 92", {prd});
    EXPECT_GE(basOf(StockQuery::journalSumsOfAll(yr(), closing)[0]) - passed, 999);
    EXPECT_DOUBLE_EQ(basOf(StockQuery::journalSumsOfAll(yr(), closing, false)[0]), passed);
    yr().exec("UPDATE PrdPos SET BasQty = BasQty - 1000 WHERE PrdId = ? AND DocId = 92", {prd});
    // The kept road reads whole months by month: the month before the date
    // altered moves its closing, a day of it or the month of the date does not.
    const double midPassed = basOf(StockQuery::journalSumsOfAll(yr(), midYear, false)[0]);
    alterMonth(d(2026, 9, 1), 1000);
    EXPECT_NEAR(basOf(StockQuery::journalSumsOfAll(yr(), midYear)[0]) - midPassed, 1000, 1e-6);
    EXPECT_DOUBLE_EQ(basOf(StockQuery::journalSumsOfAll(yr(), midYear, false)[0]), midPassed);
    alterMonth(d(2026, 9, 1), -1000);
    alterDay(d(2026, 9, 30), 1000);
    alterMonth(d(2026, 10, 1), 1000);
    EXPECT_NEAR(basOf(StockQuery::journalSumsOfAll(yr(), midYear)[0]), midPassed, 1e-9);
    alterDay(d(2026, 9, 30), -1000);
    alterMonth(d(2026, 10, 1), -1000);
    yr().exec("DELETE FROM PrdDay WHERE PrdId = ? AND DocDate = ? AND Lines = 1 AND BasQty = 0 AND Qty = 0",
              {prd, d(2026, 9, 30)});
    yr().exec("DELETE FROM PrdMon WHERE PrdId = ? AND MonDate IN (?, ?) AND Lines = 1 AND BasQty = 0 AND Qty = 0",
              {prd, d(2026, 9, 1), d(2026, 10, 1)});
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    EXPECT_TRUE(rec.boxes.empty());
}

// Every product's sums from the kept rows take a range's whole months from
// the months kept and the days of the months it takes in part from the days
// kept: each case's figures are the pass's, and a kept row altered moves them
// only where that road reads it.
TEST_P(LibStk01Test, EveryProductsSumsTakeWholeMonthsByMonthAndTheirEdgesByDay)
{
    const long long p2 = product("SECOND");
    // Nine movements on the 1st, 10th, 20th and last day of each month of the
    // year and of a leap February: a month keeps a row for many lines.
    QList<QDate> months;
    for (int m = 0; m < 12; ++m)
        months << d(2026, 4, 1).addMonths(m);
    months << d(2028, 2, 1);
    for (qsizetype mi = 0; mi < months.size(); ++mi)
        for (const int day : {1, 10, 20, months[mi].daysInMonth()})
            for (int i = 0; i < 9; ++i) {
                const double q = 0.1 * double(mi + 1) + 0.01 * day + i;
                journal(std::array{92, 93, 96}[i % 3], d(months[mi].year(), months[mi].month(), day),
                        i % 4 == 1 ? p2 : prd, i % 3 == 2 ? BOX : STRIP, q, i % 3 == 2 ? 10 * q : q, i % 3 ? 0 : 0.3,
                        1 + i % 2, 1 + (i / 3) % 2);
            }
    if (GetParam() != BackEnd::Files)
        yr().execRaw("ANALYZE PrdMon, PrdDay, SF2");

    struct Case {
        const char* name;
        QDate from, before;
        int gdn, loc;
        bool always;
        QDate wholeMonth;  // the first of a month read whole, if any
        QDate edgeDay;     // a day of a month read in part, if any
    };
    const std::vector<Case> cases{
        {"closing at a month's end", {}, d(2026, 10, 1), 0, 0, true, d(2026, 9, 1), {}},
        {"closing mid-month", {}, d(2026, 12, 16), 0, 0, true, d(2026, 11, 1), d(2026, 12, 10)},
        {"from the 1st to mid-month", d(2026, 6, 1), d(2026, 9, 16), 0, 0, false, d(2026, 6, 1), d(2026, 9, 10)},
        {"from a month's last day", d(2026, 8, 31), d(2026, 11, 1), 0, 0, false, d(2026, 10, 1), d(2026, 8, 31)},
        {"inside one month", d(2026, 7, 2), d(2026, 7, 31), 0, 0, false, {}, d(2026, 7, 20)},
        {"a later start in godown 2 at location 2", d(2026, 10, 15), d(2027, 1, 21), 2, 2, false, d(2026, 11, 1),
         d(2027, 1, 20)},
        {"a whole calendar year", d(2026, 1, 1), d(2027, 1, 1), 0, 0, false, d(2026, 4, 1), {}},
        {"February of a leap year", d(2028, 2, 1), d(2028, 3, 1), 0, 0, false, d(2028, 2, 1), {}},
        {"the last days of a leap February", d(2028, 2, 15), d(2028, 3, 1), 1, 0, false, {}, d(2028, 2, 29)},
    };
    const auto journalOf = [&](const Case& c) {
        return StockQuery::Journal{.newId = newId,
                                   .oldId = oldId,
                                   .gdnId = c.gdn,
                                   .locId = c.loc,
                                   .inward = {92, 96},
                                   .outward = {93},
                                   .withAlwaysInward = c.always,
                                   .from = c.from,
                                   .before = c.before};
    };
    using Sums = QMap<std::pair<long long, int>, std::array<double, 3>>;
    const auto byUnit = [](const std::vector<StockQuery::UnitSums>& rows) {
        Sums out;
        for (const StockQuery::UnitSums& u : rows)
            out[{u.prdId, u.unitId}] = {u.bas, u.qty, u.free};
        return out;
    };
    const auto expectSame = [](const Sums& got, const Sums& want) {
        EXPECT_EQ(got.keys(), want.keys());
        EXPECT_FALSE(want.isEmpty());
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got.value(it.key())[i], it.value()[i], 1e-9) << it.key().first;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<StockQuery::Journal> js{journalOf(c)};
        const Sums pass = byUnit(StockQuery::journalSumsOfAll(yr(), js, false)[0]);
        expectSame(byUnit(StockQuery::journalSumsOfAll(yr(), js)[0]), pass);
        // A kept row of the product in the case's godown and location, inward.
        const auto altered = [&](const char* table, const char* date, const QDate& on) {
            const QString sql = QString("UPDATE %1 SET BasQty = BasQty + ? WHERE PrdId = ? AND %2 = ? AND UnitId = ? "
                                        "AND PGdnId = ? AND LocId = ? AND DocId = 92")
                                    .arg(table, date);
            const QVariantList at{prd, on, STRIP, c.gdn > 0 ? c.gdn : 1, c.loc > 0 ? c.loc : 1};
            yr().exec(sql, QVariantList{1000} + at);
            const double bas = byUnit(StockQuery::journalSumsOfAll(yr(), js)[0]).value({prd, int(STRIP)})[0];
            yr().exec(sql, QVariantList{-1000} + at);
            return bas - pass.value({prd, int(STRIP)})[0];
        };
        if (c.wholeMonth.isValid()) {
            EXPECT_NEAR(altered("PrdMon", "MonDate", c.wholeMonth), 1000, 1e-6);
            EXPECT_NEAR(altered("PrdDay", "DocDate", c.wholeMonth.addDays(9)), 0, 1e-9);
        }
        if (c.edgeDay.isValid()) {
            EXPECT_NEAR(altered("PrdDay", "DocDate", c.edgeDay), 1000, 1e-6);
            EXPECT_NEAR(altered("PrdMon", "MonDate", d(c.edgeDay.year(), c.edgeDay.month(), 1)), 0, 1e-9);
        }
    }
    // All of them in one call, each as alone.
    QList<StockQuery::Journal> all;
    for (const Case& c : cases)
        all << journalOf(c);
    const auto together = StockQuery::journalSumsOfAll(yr(), all);
    const auto passes = StockQuery::journalSumsOfAll(yr(), all, false);
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        expectSame(byUnit(together[k]), byUnit(passes[k]));
    }
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    EXPECT_TRUE(rec.boxes.empty());
}

// The months kept are read once for each piece the journals' ranges cut
// them into, each piece a read of them all: two lines a month row, every
// product's sums come from the months for one range, and from the pass for
// two closings of other months, whose two pieces read the months twice.
TEST_P(LibStk01Test, TheMonthsKeptCostAReadForEachPieceOfTheRanges)
{
    for (int m = 0; m < 12; ++m)
        for (int i = 0; i < 9; ++i)
            for (const int day : {1 + i, 15 + i})
                journal(92, d(2026, 4, day).addMonths(m), prd, STRIP, 1, 1, 0, 1, 1 + i);
    if (GetParam() != BackEnd::Files)
        yr().execRaw("ANALYZE PrdMon, PrdDay, SF2");
    const auto closing = [&](const QDate& before) {
        return StockQuery::Journal{
            .newId = newId, .oldId = oldId, .inward = {92, 96}, .outward = {93, 95}, .before = before};
    };
    struct Case {
        const char* name;
        QList<StockQuery::Journal> js;
        double moved;  // by a month row altered: read from the months, or the pass's
    };
    const Case cases[] = {
        {"one closing", {closing(d(2026, 10, 1))}, 1000},
        {"closings of two months", {closing(d(2026, 10, 1)), closing(d(2026, 7, 1))}, 0},
    };
    const QString alter = "UPDATE PrdMon SET BasQty = BasQty + ? WHERE PrdId = ? AND MonDate = ? AND UnitId = ? AND "
                          "PGdnId = 1 AND LocId = 1 AND DocId = 92";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double passed = basOf(StockQuery::journalSumsOfAll(yr(), c.js, false)[0]);
        EXPECT_DOUBLE_EQ(basOf(StockQuery::journalSumsOfAll(yr(), c.js)[0]), passed);
        yr().exec(alter, {1000, prd, d(2026, 5, 1), STRIP});
        EXPECT_NEAR(basOf(StockQuery::journalSumsOfAll(yr(), c.js)[0]) - passed, c.moved, 1e-6);
        yr().exec(alter, {-1000, prd, d(2026, 5, 1), STRIP});
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// The look-ups of the headers a journal's dates take or leave out go by the
// headers' date index, and the read of their lines takes each header by its
// key and its lines by their header, never every header or line of the
// year. The server's look-ups stop one past the few whatever their plan,
// which over a few test rows is the table whole.
TEST_P(LibStk01Test, AFewHeadersAreFoundByTheirDates)
{
    const bool server = GetParam() != BackEnd::Files;
    if (server)
        yr().execRaw(QStringLiteral("SET enable_seqscan = off"));
    const auto plan = [&](const QString& sql, const QVariantList& params) { return PlanOf(yr(), sql, params); };
    for (const bool period : {false, true}) {
        const StockQuery::Journal j{.newId = newId,
                                    .oldId = oldId,
                                    .inward = {92, 96},
                                    .outward = {93, 95},
                                    .withAlwaysInward = !period,
                                    .from = period ? d(2026, 5, 1) : QDate(),
                                    .before = d(2027, 3, 1)};
        QList<QVariantList> params;
        const QStringList texts = StockQuery::fewHeadersText(j, {1, 2}, server, params);
        ASSERT_EQ(texts.size(), 3);
        const QString lines = plan(texts[2], params[2]);
        if (server) {
            EXPECT_TRUE(lines.contains("sf1id = ANY")) << lines.toStdString();
            EXPECT_TRUE(lines.contains("sf2_sf1id")) << lines.toStdString();
            EXPECT_FALSE(lines.contains("Seq Scan")) << lines.toStdString();
            continue;
        }
        EXPECT_TRUE(lines.contains("SEARCH SF1 USING INTEGER PRIMARY KEY")) << lines.toStdString();
        EXPECT_TRUE(lines.contains("SEARCH SF2 USING INDEX SF2_SF1Id (SF1Id=?)")) << lines.toStdString();
        EXPECT_FALSE(lines.contains("SCAN SF")) << lines.toStdString();
        for (int i : {0, 1}) {
            const QString headers = plan(texts[i], params[i]);
            EXPECT_TRUE(headers.contains("INDEX SF1_DocDate (DocDate")) << headers.toStdString();
            EXPECT_FALSE(headers.contains("SCAN SF")) << headers.toStdString();
        }
    }
    if (server)
        yr().execRaw(QStringLiteral("RESET enable_seqscan"));
}

// Every product's sums from the kept rows read them alone, never a line or
// a header, and on the file without sorting them (they are summed as read):
// the months by month, the days of the months taken in part by their key.
TEST_P(LibStk01Test, EveryProductsSumsByDayReadTheKeptRowsAlone)
{
    const bool server = GetParam() != BackEnd::Files;
    const QList<StockQuery::Journal> js{
        {.newId = newId,
         .oldId = oldId,
         .inward = {92, 96},
         .outward = {93, 95},
         .withAlwaysInward = true,
         .before = d(2026, 10, 1)},
        {.newId = newId, .oldId = oldId, .gdnId = 1, .inward = {93}, .from = d(2026, 5, 1), .before = d(2026, 6, 1)},
        {.newId = newId, .oldId = oldId, .inward = {92}, .from = d(2026, 5, 10), .before = d(2026, 9, 20)},
    };
    QVariantList params;
    const QString text = StockQuery::keptRowsText(js, server, params);
    const QString plan = PlanOf(yr(), text, params);
    SCOPED_TRACE(plan.toStdString());
    EXPECT_TRUE(plan.contains("prdmon", Qt::CaseInsensitive));
    EXPECT_TRUE(plan.contains("prdday", Qt::CaseInsensitive));
    EXPECT_TRUE(plan.contains("prdpos", Qt::CaseInsensitive));
    EXPECT_FALSE(plan.contains("sf1", Qt::CaseInsensitive));
    EXPECT_FALSE(plan.contains("sf2", Qt::CaseInsensitive));
    if (!server) {
        EXPECT_TRUE(plan.contains("SCAN PrdMon"));
        EXPECT_TRUE(plan.contains("SEARCH PrdDay USING INDEX sqlite_autoindex_PrdDay_1 (PrdId=? AND NewId=? AND "
                                  "OldId=? AND DocDate>? AND DocDate<?)"));
        EXPECT_FALSE(plan.contains("SCAN PrdDay"));
        EXPECT_FALSE(plan.contains("TEMP B-TREE"));
    }
}

// Without statistics SQLite takes an equality on the leading columns of an
// index as selective. The company and year are the same on every row of a
// year, so an index led by them must not win over the date or the key.
TEST_P(LibStk01Test, TheYearsQueriesReadByTheirOwnIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    auto plan = [&](const QString& sql, const QVariantList& params) {
        QStringList lines;
        QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql, params);
        while (q.next())
            lines << q.value(3).toString();
        return lines.join('\n');
    };
    StockQuery::Journal j;
    j.newId = newId;
    j.oldId = oldId;
    j.inward = {92, 96};
    j.outward = {93, 95};
    j.before = d(2027, 4, 1);
    j.bas = j.qty = true;
    j.withAlwaysInward = true;
    QVariantList params;
    const QString all = plan(StockQuery::journalOfAllText(yr(), j, params), params);
    EXPECT_TRUE(all.contains("SEARCH SF1 USING INTEGER PRIMARY KEY")) << all.toStdString();
    EXPECT_FALSE(all.contains("SCAN SF1")) << all.toStdString();

    // A position finds each line's header in the narrow header index.
    j.prdIds = {prd, prd + 1};
    const QString position = plan(StockQuery::positionText(yr(), j, params), params);
    EXPECT_TRUE(position.contains("SEARCH SF2 USING COVERING INDEX SF2_PrdUnit (PrdId=?)")) << position.toStdString();
    EXPECT_TRUE(position.contains("SEARCH SF1 USING COVERING INDEX SF1_Stock (SF1Id=?")) << position.toStdString();
    EXPECT_FALSE(position.contains("SCAN")) << position.toStdString();
    EXPECT_FALSE(position.contains("TEMP B-TREE")) << position.toStdString();

    for (const char* table : {"SF1", "File1"}) {
        const QString period =
            plan(QString("SELECT * FROM %1 WHERE NewId = ? AND OldId = ? AND DocDate >= ? AND DocDate <= ?").arg(table),
                 {newId, oldId, d(2026, 10, 1), d(2026, 10, 1)});
        EXPECT_TRUE(period.contains("DocDate>")) << table << ": " << period.toStdString();
    }
    // The next number of a series is one step of the prefix index, even
    // where another index of the kind holds every column the look-up reads.
    for (const DocNo::DocTable table : {DocNo::DocTable::SP, DocNo::DocTable::SF1, DocNo::DocTable::File1}) {
        const DocNo::Series series{table, newId, oldId, " ab ", 93};
        QVariantList p;
        const QString next = plan(DocNo::NextDocNoText(series, p), p);
        EXPECT_TRUE(next.contains("_DocPrefKey (DocId=?")) << next.toStdString();
    }
}

// The party-wise stock ledger starts from the party's documents of the
// period (one product's lines may come by the product), never from every
// journal line of the year.
TEST_P(LibStk01Test, ThePartyLedgerReadsByTheParty)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    for (long long product : {0LL, prd}) {
        const PartyLedger::Choice c{.partyId = 7, .prdId = product, .frDate = d(2026, 5, 1), .toDate = d(2026, 9, 30)};
        for (const auto& text : {&PartyLedger::OpeningText, &PartyLedger::LinesText}) {
            QVariantList params;
            const QString sql = text(st(), c, params);
            QStringList lines;
            QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql, params);
            while (q.next())
                lines << q.value(3).toString();
            const QString plan = lines.join('\n');
            EXPECT_TRUE(plan.contains("SEARCH SF1 USING INDEX SF1_PartyDate (PartyId=? AND DocDate") ||
                        (product > 0 && plan.contains("SEARCH SF2 USING COVERING INDEX SF2_PrdUnit (PrdId=?)")))
                << plan.toStdString();
            EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
        }
    }
}

// The position's sums, read on the file line by line through the header
// index, are those of the grouped join of every line and its header, signed
// by kind: over godowns (a line without one), locations, kinds, dates,
// opening rows and a product with none.
// The positions a save's check reads from the kept sums are those summed
// afresh, whatever order the headers and lines were written, changed and
// deleted in, and the kept table equals the journal.
TEST_P(LibStk01Test, KeptPositionsFollowEveryOrderOfWrites)
{
    const long long p2 = product("SECOND");
    journal(93, d(2026, 5, 1), p2, BOX, 2, 20, 1);
    journal(92, d(2026, 6, 1), p2, STRIP, 7, 7, 0, 2, 2);
    using Sums = QMap<std::pair<long long, int>, std::array<double, 3>>;
    const auto sums = [&](StockQuery::Journal j, bool kept) {
        j.kept = kept;
        Sums out;
        for (const StockQuery::UnitSums& u : StockQuery::positionSums(yr(), j)) {
            auto& g = out[{u.prdId, u.unitId}];
            g = {g[0] + u.bas, g[1] + u.qty, g[2] + u.free};
        }
        return out;
    };
    const auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
        for (const QDate& before : {d(2026, 6, 2), d(2027, 4, 1)})
            for (int gdn : {0, 1, 2})
                for (int loc : {0, 1, 2}) {
                    SCOPED_TRACE(QString("before %1 godown %2 location %3")
                                     .arg(before.toString(Qt::ISODate))
                                     .arg(gdn)
                                     .arg(loc)
                                     .toStdString());
                    const StockQuery::Journal j{.newId = newId,
                                                .oldId = oldId,
                                                .prdIds = {prd, p2},
                                                .gdnId = gdn,
                                                .locId = loc,
                                                .inward = {92, 96},
                                                .outward = {93, 95},
                                                .withAlwaysInward = true,
                                                .before = before};
                    const Sums fresh = sums(j, false), kept = sums(j, true);
                    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
                        for (size_t c = 0; c < 3; ++c)
                            EXPECT_NEAR(kept.value(it.key())[c], it.value()[c], 1e-9)
                                << "product " << it.key().first << " unit " << it.key().second << " sum " << c;
                    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                        for (size_t c = 0; c < 3; ++c)
                            EXPECT_NEAR(fresh.value(it.key())[c], it.value()[c], 1e-9)
                                << "product " << it.key().first << " unit " << it.key().second << " sum " << c;
                }
    };
    expectFresh("as written");

    // Lines before their header.
    const long long sf1 = nextId(yr(), "SF1", "SF1Id");
    const long long line = nextId(yr(), "SF2", "SF2Id");
    TestStockLine(st()).id(line).sf1Id(sf1).srNo(1).prdId(prd).qty(3).unitId(BOX).basQty(30).gdnId(1).qty1(1).insert();
    TestStockLine(st())
        .id(line + 1)
        .sf1Id(sf1)
        .srNo(2)
        .prdId(p2)
        .qty(4)
        .unitId(STRIP)
        .basQty(4)
        .gdnId(2)
        .qty1(0)
        .insert();
    expectFresh("lines without their header");
    TestStockHeader(yr())
        .id(sf1)
        .pref(QStringLiteral(""))
        .no(sf1)
        .newId(newId)
        .oldId(oldId)
        .locId(1)
        .gdnId(1)
        .docId(93)
        .date(d(2026, 5, 20))
        .insert();
    expectFresh("header after its lines");

    struct Write {
        const char* name;
        const char* sql;
    };
    const Write writes[] = {
        {"header's kind changed", "UPDATE SF1 SET DocId = 92 WHERE SF1Id = ?"},
        {"header's location changed", "UPDATE SF1 SET LocId = 2 WHERE SF1Id = ?"},
        {"header's godown changed", "UPDATE SF1 SET GdnId = 2 WHERE SF1Id = ?"},
        {"header dated after the bound", "UPDATE SF1 SET DocDate = '2027-04-03' WHERE SF1Id = ?"},
        {"header undated", "UPDATE SF1 SET DocDate = NULL WHERE SF1Id = ?"},
        {"header dated again", "UPDATE SF1 SET DocDate = '2026-05-21' WHERE SF1Id = ?"},
        {"line's product changed", "UPDATE SF2 SET PrdId = (SELECT min(PrdId) FROM SF2) WHERE SF2Id = "
                                   "(SELECT max(SF2Id) FROM SF2 WHERE SF1Id = ?)"},
        {"line's quantity changed", "UPDATE SF2 SET Qty = Qty + 0.5, BasQty = BasQty + 5, Qty1 = 2 WHERE SF1Id = ?"},
        {"line's godown changed", "UPDATE SF2 SET PGdnId = 2 WHERE SF1Id = ?"},
        {"line's unit changed", "UPDATE SF2 SET UnitId = NULL WHERE SF1Id = ?"},
        {"another company's header", "UPDATE SF1 SET NewId = NewId + 1 WHERE SF1Id = ?"},
        {"the company's again", "UPDATE SF1 SET NewId = NewId - 1 WHERE SF1Id = ?"},
        {"header deleted before its lines", "DELETE FROM SF1 WHERE SF1Id = ?"},
        {"its lines deleted after", "DELETE FROM SF2 WHERE SF1Id = ?"},
    };
    for (const Write& w : writes) {
        yr().exec(w.sql, {sf1});
        expectFresh(w.name);
    }
    EXPECT_FALSE(
        yr().exists("SELECT 1 FROM PrdPos WHERE Lines <> 0 AND PrdId = ? AND DocId = 92 AND BasQty = 35", {prd}));
    // A line moved to another header, then every line of one product deleted.
    yr().exec("UPDATE SF2 SET SF1Id = (SELECT min(SF1Id) FROM SF1) WHERE SF2Id = (SELECT max(SF2Id) FROM SF2)");
    expectFresh("line moved to another header");
    yr().exec("DELETE FROM SF2 WHERE PrdId = ?", {p2});
    expectFresh("a product's lines deleted");
    EXPECT_FALSE(yr().exists("SELECT 1 FROM PrdPos WHERE PrdId = ?", {p2}));
    EXPECT_TRUE(rec.boxes.empty());
}

// A year an older program made gets its kept positions made and filled on
// opening, once; from then on the triggers keep them.
TEST_P(LibStk01Test, AnOlderYearGetsItsKeptPositionsFilled)
{
    dropKept("PrdPos", {"SF1", "SF2"});
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_TRUE(yr().exists("SELECT 1 FROM PrdPos WHERE PrdId = ?", {prd}));
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    journal(93, d(2026, 8, 1), prd, STRIP, 3, 3);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    LibStk01::Position p = position(0, d(2026, 4, 1), d(2027, 3, 31), "CL", 1, 0, 0, 0);
    const double fresh = LibStk01::GetPositions(st(), yr(), p, {prd}).value(prd);
    p.kept = true;
    EXPECT_NEAR(LibStk01::GetPositions(st(), yr(), p, {prd}).value(prd), fresh, 1e-9);
    // Godown 1: opening 20, +30, -12, the return +2, kind 147 +4, the new sale -3.
    EXPECT_NEAR(fresh, 20 + 30 - 12 + 2 + 4 - 3, 1e-9);
}

// A kept table gone while its triggers stand is made and filled again, not
// left empty under triggers that would only keep what comes after.
TEST_P(LibStk01Test, AKeptTableGoneUnderItsTriggersIsFilledAgain)
{
    for (int i = 0; i < 12; ++i)
        journal(i % 2 ? 92 : 93, d(2026, 5, 1).addDays(i * 20), prd, STRIP, 1 + i, 1 + i);
    yr().execRaw("DROP TABLE PrdMon");
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_TRUE(yr().exists("SELECT 1 FROM PrdMon WHERE PrdId = ? AND MonDate = ?", {prd, d(2026, 6, 1)}));
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    journal(93, d(2026, 8, 1), prd, STRIP, 3, 3);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    EXPECT_TRUE(rec.boxes.empty());
}

// A year of the older program, without the months kept, gets them filled
// by the update, and the months then serve a closing in mid-year.
TEST_P(LibStk01Test, AnOlderYearGetsItsMonthsKeptFilled)
{
    for (int i = 0; i < 60; ++i)
        journal(i % 2 ? 92 : 93, d(2026, 5, 1).addDays(i % 6 * 40), prd, STRIP, 1 + i, 1 + i);
    dropKept("PrdMon", {"SF1", "SF2"});
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_TRUE(yr().exists("SELECT 1 FROM PrdMon WHERE PrdId = ? AND MonDate = ?", {prd, d(2026, 6, 1)}));
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    journal(93, d(2026, 8, 1), prd, STRIP, 3, 3);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    if (GetParam() != BackEnd::Files)
        yr().execRaw("ANALYZE PrdMon, PrdDay, SF2");
    const QList<StockQuery::Journal> js{midYearClosing()};
    const auto basOf = [&](bool fewFirst) {
        double t = 0;
        const auto sums = StockQuery::journalSumsOfAll(yr(), js, fewFirst);
        for (const StockQuery::UnitSums& u : sums[0])
            t += u.bas;
        return t;
    };
    EXPECT_NEAR(basOf(true), basOf(false), 1e-9);
    // Read from the months: a month altered moves the closing, and the books
    // check names it.
    yr().exec("UPDATE PrdMon SET BasQty = BasQty + 1000 WHERE PrdId = ? AND MonDate = ? AND DocId = 92",
              {prd, d(2026, 6, 1)});
    EXPECT_NEAR(basOf(true) - basOf(false), 1000, 1e-6);
    const QStringList faults = BooksCheck::KeptFaults(yr());
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains("PrdMon")) << faults[0].toStdString();
}

// A bulk rebuild pauses the triggers of the journal and resumes them when
// done: the kept positions are then filled afresh, in the same transaction.
TEST_P(LibStk01Test, ARebuildsPausedTriggersRefillTheKeptPositions)
{
    {
        Transaction tr(yr());
        Schema::pauseTriggers(yr(), "year", {"SF1", "SF2"});
        journal(93, d(2026, 8, 1), prd, STRIP, 3, 3);
        yr().exec("DELETE FROM SF1 WHERE SF1Id = (SELECT min(SF1Id) FROM SF1)");
        EXPECT_NE(BooksCheck::KeptFaults(yr()), QStringList{});
        Schema::resumeTriggers(yr(), "year", {"SF1", "SF2"});
        tr.commit();
    }
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    // Resumed: the next write is kept again.
    journal(92, d(2026, 8, 2), prd, STRIP, 5, 5);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
}

// The server keeps the sums once a statement over all the rows it wrote: a
// statement of many rows (inserted, moved to other keys, changed in columns
// no sum keeps, given new ids, deleted) leaves both kept tables equal to
// the journal and the batch movements, on both back ends.
TEST_P(LibStk01Test, KeptSumsFollowStatementsOfManyRows)
{
    const long long p2 = product("SECOND");
    journal(93, d(2026, 5, 1), p2, BOX, 2, 20, 1);
    journal(92, d(2026, 6, 1), p2, STRIP, 7, 7, 0, 2, 2);
    const long long b1 = batch(prd, "B1"), b2 = batch(p2, "B2");
    for (auto [b, docId, qty] : {std::tuple{b1, 92, 30.0}, {b1, 93, 4.0}, {b1, 93, 6.0}, {b2, 92, 9.0}, {b2, 93, 2.5}})
        move(b, docId, d(2026, 5, 2), qty);
    // Rows copied within the table, the given ids moved on by the given amount.
    const auto copied = [&](const QString& table, const QStringList& ids, int by, const QString& where) {
        QStringList cols = yr().columnNames(table), values;
        for (const QString& c : cols)
            values << (ids.contains(c, Qt::CaseInsensitive) ? QString("%1 + %2").arg(c).arg(by) : c);
        return QString("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
            .arg(table, cols.join(", "), values.join(", "), where);
    };
    struct Write {
        const char* name;
        QString sql;
        QVariantList params;
    };
    const QString swapProducts =
        "UPDATE SF2 SET PrdId = CASE WHEN PrdId = ? THEN PrdId + ? ELSE PrdId - ? END WHERE PrdId IN (?, ?)";
    const QString swapBatches = "UPDATE PrdEntDet SET PrdEntId = CASE WHEN PrdEntId = ? THEN PrdEntId + ? ELSE "
                                "PrdEntId - ? END WHERE PrdEntId IN (?, ?)";
    const Write writes[] = {
        {"lines copied into their headers", copied("SF2", {"SF2Id"}, 1000, "SF2Id < 1000"), {}},
        {"lines of headers not yet there", copied("SF2", {"SF2Id", "SF1Id"}, 2000, "SF2Id < 1000"), {}},
        {"their headers after them", copied("SF1", {"SF1Id"}, 2000, "SF1Id < 1000"), {}},
        {"products swapped", swapProducts, {prd, p2 - prd, p2 - prd, prd, p2}},
        {"quantities and godowns of many lines",
         "UPDATE SF2 SET BasQty = BasQty * 2, Qty = Qty + 1, PGdnId = 2 "
         "WHERE SF2Id > 1000",
         {}},
        {"a column no sum keeps", "UPDATE SF2 SET SrNo = SrNo + 1", {}},
        {"lines set to what they hold", "UPDATE SF2 SET PrdId = PrdId, BasQty = BasQty", {}},
        {"lines given new ids", "UPDATE SF2 SET SF2Id = SF2Id + 10000", {}},
        {"headers given new ids", "UPDATE SF1 SET SF1Id = SF1Id + 10000 WHERE SF1Id > 2000", {}},
        {"their lines following", "UPDATE SF2 SET SF1Id = SF1Id + 10000 WHERE SF1Id > 2000", {}},
        {"headers' kinds and locations",
         "UPDATE SF1 SET LocId = 2, DocId = CASE WHEN DocId = 92 THEN 93 ELSE "
         "DocId END",
         {}},
        {"early headers moved onto a day there is",
         "UPDATE SF1 SET DocDate = ? WHERE SF1Id > 12000 AND DocDate < ?",
         {d(2026, 4, 20), d(2026, 4, 13)}},
        {"the other days' headers onto a new day",
         "UPDATE SF1 SET DocDate = ? WHERE SF1Id > 12000 AND DocDate <> ?",
         {d(2026, 7, 7), d(2026, 4, 20)}},
        {"lines of several days moved under one header",
         "UPDATE SF2 SET SF1Id = (SELECT min(SF1Id) FROM SF1) WHERE SF1Id > 12000",
         {}},
        {"many headers deleted", "DELETE FROM SF1 WHERE SF1Id > 12000", {}},
        {"a product's lines deleted", "DELETE FROM SF2 WHERE PrdId = ?", {p2}},
        {"movements copied", copied("PrdEntDet", {"PrdEntDetId"}, 1000, "PrdEntDetId < 1000"), {}},
        {"batches swapped", swapBatches, {b1, b2 - b1, b2 - b1, b1, b2}},
        {"godowns, quantities and documents of many",
         "UPDATE PrdEntDet SET GdnId = 2, BasQty = BasQty + 0.5, "
         "SPId = 0 WHERE PrdEntDetId > 1000",
         {}},
        {"many undated", "UPDATE PrdEntDet SET DocDate = NULL WHERE DocId = 93", {}},
        {"movements given new ids", "UPDATE PrdEntDet SET PrdEntDetId = PrdEntDetId + 5000", {}},
        {"a column no balance keeps", "UPDATE PrdEntDet SET PrdQty = 3", {}},
        {"a batch's movements deleted", "DELETE FROM PrdEntDet WHERE PrdEntId = ?", {b1}},
        {"every movement deleted", "DELETE FROM PrdEntDet", {}},
        {"every line deleted", "DELETE FROM SF2", {}},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        yr().exec(w.sql, w.params);
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    }
    EXPECT_FALSE(yr().exists("SELECT 1 FROM PrdPos"));
    EXPECT_FALSE(yr().exists("SELECT 1 FROM PrdDay"));
    EXPECT_FALSE(yr().exists("SELECT 1 FROM PrdMon"));
    EXPECT_FALSE(yr().exists("SELECT 1 FROM BatchBal"));
    EXPECT_TRUE(rec.boxes.empty());
}

// A year whose kept sums an older program kept by the server's row triggers
// gets the statement triggers on opening, the row triggers and their
// functions gone, and the same kept rows; the file keeps its row triggers.
TEST_P(LibStk01Test, AYearOfTheOlderRowTriggersGetsTheStatementTriggers)
{
    const QStringList tables{"SF1", "SF2", "PrdEntDet"};
    Schema::Definition older = Schema::definition("year");
    for (Schema::Step& s : older.steps)
        if (auto* t = std::get_if<Schema::Trigger>(&s)) {
            t->addRows.clear();
            t->removeRows.clear();
        }
    {
        Transaction tr(yr());
        Schema::pauseTriggers(yr(), "year", tables);
        Schema::update(yr(), older, Schema::Context(), Schema::Mode::MissingOnly);
        tr.commit();
    }
    const bool server = GetParam() != BackEnd::Files;
    // Each trigger's name, with whether it runs once a row.
    const auto triggers = [&] {
        QStringList out;
        QSqlQuery q = yr().exec(server ? "SELECT lower(t.tgname), (t.tgtype & 1) = 1 FROM pg_trigger t JOIN pg_class c "
                                         "ON c.oid = t.tgrelid WHERE NOT t.tgisinternal ORDER BY 1"
                                       : "SELECT lower(name), 1 FROM sqlite_master WHERE type = 'trigger' ORDER BY 1");
        while (q.next())
            out << q.value(0).toString() + (q.value(1).toBool() ? " row" : " statement");
        return out;
    };
    const QStringList fileNames{
        "prdentdet_batchbal_add row", "prdentdet_batchbal_move row", "prdentdet_batchbal_remove row",
        "prdentdet_batchmon_add row", "prdentdet_batchmon_move row", "prdentdet_batchmon_remove row",
        "sf1_prdday_add row",         "sf1_prdday_move row",         "sf1_prdday_remove row",
        "sf1_prdmon_add row",         "sf1_prdmon_move row",         "sf1_prdmon_remove row",
        "sf1_prdpos_add row",         "sf1_prdpos_move row",         "sf1_prdpos_remove row",
        "sf2_prdday_add row",         "sf2_prdday_move row",         "sf2_prdday_remove row",
        "sf2_prdmon_add row",         "sf2_prdmon_move row",         "sf2_prdmon_remove row",
        "sf2_prdpos_add row",         "sf2_prdpos_move row",         "sf2_prdpos_remove row"};
    const QStringList rowNames{"prdentdet_batchbal row", "prdentdet_batchmon row", "sf1_prdday row", "sf1_prdmon row",
                               "sf1_prdpos row",         "sf2_prdday row",         "sf2_prdmon row", "sf2_prdpos row"};
    EXPECT_EQ(triggers(), server ? rowNames : fileNames);
    // Kept by the older triggers.
    const long long b1 = batch(prd, "B1");
    move(b1, 92, d(2026, 5, 2), 30);
    move(b1, 93, d(2026, 5, 3), 4.5);
    journal(93, d(2026, 8, 1), prd, STRIP, 3, 3);
    yr().exec("UPDATE SF2 SET PGdnId = 2 WHERE SF1Id = (SELECT max(SF1Id) FROM SF1)");
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    const auto kept = [&] {
        QStringList out;
        for (const char* sql : {"SELECT PrdId, NewId, OldId, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, Lines "
                                "FROM PrdPos ORDER BY 1, 2, 3, 4, 5, 6, 7",
                                "SELECT PrdId, NewId, OldId, DocDate, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, "
                                "Lines FROM PrdDay ORDER BY 1, 2, 3, 4, 5, 6, 7, 8",
                                "SELECT PrdId, NewId, OldId, MonDate, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, "
                                "Lines FROM PrdMon ORDER BY 1, 2, 3, 4, 5, 6, 7, 8",
                                "SELECT PrdEntId, NewId, OldId, GdnId, LocId, DocId, NoDoc, BasQty, Lines FROM "
                                "BatchBal ORDER BY 1, 2, 3, 4, 5, 6, 7",
                                "SELECT PrdEntId, NewId, OldId, GdnId, LocId, DocId, NoDoc, MonDate, BasQty, Lines "
                                "FROM BatchMon ORDER BY 1, 2, 3, 4, 5, 6, 7, 8"}) {
            QSqlQuery q = yr().exec(sql);
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << QString::number(q.value(i).toDouble());
                out << row.join(' ');
            }
        }
        return out;
    };
    const QStringList before = kept();
    ASSERT_GT(before.size(), 3);

    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    QStringList setNames;
    for (const QString& n : fileNames)
        setNames << QString(n).replace(" row", " statement");
    EXPECT_EQ(triggers(), server ? setNames : fileNames);
    if (server) {
        EXPECT_FALSE(yr().exists("SELECT 1 FROM pg_proc WHERE lower(proname) IN ('sf1_prdpos', 'sf2_prdpos', "
                                 "'sf1_prdday', 'sf2_prdday', 'sf1_prdmon', 'sf2_prdmon', 'prdentdet_batchbal', "
                                 "'prdentdet_batchmon')"));
    }
    EXPECT_EQ(kept(), before);
    // Made once; the new triggers keep the next writes.
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_EQ(triggers(), server ? setNames : fileNames);
    move(b1, 93, d(2026, 5, 4), 2);
    journal(92, d(2026, 8, 2), prd, STRIP, 5, 5);
    yr().exec("DELETE FROM SF1 WHERE SF1Id = (SELECT min(SF1Id) FROM SF1)");
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    EXPECT_TRUE(rec.boxes.empty());
}

// On the server, a remove that empties a day's or a month's kept row clears
// that day's or month's rows alone: the product's other days and months (a
// year of them late in a big year) are not read. Lines removed, headers
// removed, a header moved onto another's day and location, lines moved to
// another product. Each header of its own location, so that each is a month
// row of its own too.
TEST_P(LibStk01Test, AnEmptiedDayOrMonthIsClearedWithoutReadingTheProductsOthers)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the rows read are the server's statistics";
    const long long first = nextId(yr(), "SF1", "SF1Id");
    constexpr int kDays = 300;
    yr().exec("INSERT INTO SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, DocId, DocDate) "
              "SELECT ? + g, '', ? + g, ?, ?, 1 + g, 1, 93, CAST(? AS date) + g FROM generate_series(0, ?) g",
              {first, first, newId, oldId, d(2026, 4, 2), kDays - 1});
    yr().exec("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, BasQty, PGdnId, Qty1) "
              "SELECT ? + g, ? + g, 1, ?, 1, ?, 1, 1, 0 FROM generate_series(0, ?) g",
              {nextId(yr(), "SF2", "SF2Id"), first, prd, STRIP, kDays - 1});
    struct Kept {
        const char* table;
        int mostRead;  // a touched day's rows, or a touched month's, and a few
    };
    const Kept kept[] = {{"prdday", 20}, {"prdmon", 31 + 20}};
    const auto rows = [&](const Kept& k) {
        return yr().value(QString("SELECT count(*) FROM %1 WHERE PrdId = ?").arg(k.table), {prd}).toInt();
    };
    for (const Kept& k : kept)
        ASSERT_GE(rows(k), kDays) << k.table;
    ASSERT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    struct Write {
        const char* name;
        const char* sql;
        QVariantList params;
    };
    const Write writes[] = {
        {"a day's line deleted", "DELETE FROM SF2 WHERE SF1Id = ?", {first + 100}},
        {"a day's header deleted", "DELETE FROM SF1 WHERE SF1Id = ?", {first + 120}},
        {"a header moved onto the next header's day and location",
         "UPDATE SF1 SET DocDate = ?, LocId = ? WHERE SF1Id = ?",
         {d(2026, 4, 2).addDays(141), 1 + 141, first + 140}},
        {"lines of two days moved to another product",
         "UPDATE SF2 SET PrdId = ? WHERE SF1Id IN (?, ?)",
         {product("OTHER"), first + 160, first + 161}},
    };
    const auto read = [&](const Kept& k) {
        return yr()
            .value(QString("SELECT coalesce(sum(seq_tup_read + coalesce(idx_tup_fetch, 0)), 0) FROM "
                           "pg_stat_xact_user_tables WHERE relname = '%1'")
                       .arg(k.table))
            .toLongLong();
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        std::vector<int> before;
        for (const Kept& k : kept)
            before.push_back(rows(k));
        Transaction tr(yr());
        std::vector<long long> readBefore;
        for (const Kept& k : kept)
            readBefore.push_back(read(k));
        yr().exec(w.sql, w.params);
        for (size_t i = 0; i < std::size(kept); ++i)
            EXPECT_LT(read(kept[i]) - readBefore[i], kept[i].mostRead) << kept[i].table;
        tr.commit();
        for (size_t i = 0; i < std::size(kept); ++i)
            EXPECT_LT(rows(kept[i]), before[i]) << kept[i].table;
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// A deleted document leaves no kept row, not even an emptied one: the books
// check names a kept row that no movement holds, whatever its figures.
TEST_P(LibStk01Test, TheBooksCheckNamesAKeptRowNoMovementHolds)
{
    const long long p = product("EMPTIED");
    const long long sf1 = journal(93, d(2026, 5, 3), p, STRIP, 2, 2);
    struct Kept {
        const char* table;
        const char* key;  // the product's row without its figures
        QVariantList values;
    };
    const Kept kept[] = {
        {"PrdPos", "PrdId, NewId, OldId, UnitId, PGdnId, LocId, DocId", {p, newId, oldId, STRIP, 1, 1, 93}},
        {"PrdDay",
         "PrdId, NewId, OldId, DocDate, UnitId, PGdnId, LocId, DocId",
         {p, newId, oldId, d(2026, 5, 3), STRIP, 1, 1, 93}},
        {"PrdMon",
         "PrdId, NewId, OldId, MonDate, UnitId, PGdnId, LocId, DocId",
         {p, newId, oldId, d(2026, 5, 1), STRIP, 1, 1, 93}},
    };
    for (const Kept& k : kept)
        ASSERT_TRUE(yr().exists(QString("SELECT 1 FROM %1 WHERE PrdId = ?").arg(k.table), {p})) << k.table;
    ASSERT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    yr().exec("DELETE FROM SF2 WHERE SF1Id = ?", {sf1});
    yr().exec("DELETE FROM SF1 WHERE SF1Id = ?", {sf1});
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.table);
        EXPECT_FALSE(yr().exists(QString("SELECT 1 FROM %1 WHERE PrdId = ?").arg(k.table), {p}));
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
        QStringList marks;
        for (qsizetype i = 0; i < k.values.size(); ++i)
            marks << "?";
        yr().exec(QString("INSERT INTO %1 (%2, BasQty, Qty, Qty1, Lines) VALUES (%3, 0, 0, 0, 0)")
                      .arg(k.table, k.key, marks.join(", ")),
                  k.values);
        const QStringList faults = BooksCheck::KeptFaults(yr());
        ASSERT_EQ(faults.size(), 1);
        EXPECT_TRUE(faults[0].startsWith(QString("%1 %2/").arg(k.table).arg(p))) << faults[0].toStdString();
        EXPECT_TRUE(faults[0].endsWith(": kept, no movements")) << faults[0].toStdString();
        yr().exec(QString("DELETE FROM %1 WHERE PrdId = ?").arg(k.table), {p});
    }
    EXPECT_TRUE(rec.boxes.empty());
}

// A server year whose set forms an older program made with other statements
// gets this program's statements in place on opening: the triggers stay,
// their kept rows are not filled again, and the next writes are kept.
TEST_P(LibStk01Test, OlderStatementsOfTheServersSetFormsAreReplacedInPlace)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the file keeps its row triggers";
    const auto [current, older] = olderDayRemoveInPlace();
    ASSERT_FALSE(current.isEmpty());
    const auto triggers = [&] {
        QStringList out;
        QSqlQuery q = yr().exec("SELECT lower(tgname) FROM pg_trigger WHERE NOT tgisinternal ORDER BY 1");
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    const QStringList made = triggers();
    // A row no fill would keep: it stays while the update leaves the kept rows.
    yr().exec("INSERT INTO PrdDay (PrdId, NewId, OldId, DocDate, UnitId, PGdnId, LocId, DocId, BasQty, Qty, Qty1, "
              "Lines) VALUES (?, ?, ?, ?, ?, 1, 1, 93, 5, 5, 0, 1)",
              {prd + 1000, newId, oldId, d(2026, 7, 1), STRIP});
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_EQ(yr().value(kDayRemoveBody).toString().toStdString(), current.toStdString());
    EXPECT_EQ(triggers(), made);
    EXPECT_TRUE(yr().exists("SELECT 1 FROM PrdDay WHERE PrdId = ?", {prd + 1000}));
    yr().exec("DELETE FROM PrdDay WHERE PrdId = ?", {prd + 1000});
    yr().exec("DELETE FROM SF2 WHERE SF1Id = (SELECT min(SF1Id) FROM SF1)");
    journal(93, d(2026, 8, 1), prd, STRIP, 3, 3);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    EXPECT_TRUE(rec.boxes.empty());
}

// Two workstations opening one older server year at once: both open, and
// the older function is replaced once. A third session holds the function's
// row until both openings have read the older body and wait, so that they
// meet at its replacing whatever the timing.
TEST_P(LibStk01Test, TwoOpeningsOfAnOlderServerYearAtOnceReplaceItsSetFormsOnce)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the file keeps its row triggers";
    const auto [current, older] = olderDayRemoveInPlace();
    ASSERT_FALSE(current.isEmpty());
    // Each function made or replaced, as the server names it, kept by the transaction that did it.
    yr().execRaw("CREATE TABLE FnMade (Name text)");
    yr().execRaw("CREATE FUNCTION fn_made() RETURNS event_trigger LANGUAGE plpgsql AS $$ BEGIN INSERT INTO FnMade "
                 "SELECT object_identity FROM pg_event_trigger_ddl_commands(); END $$");
    yr().execRaw("CREATE EVENT TRIGGER fn_made ON ddl_command_end WHEN TAG IN ('CREATE FUNCTION') EXECUTE FUNCTION "
                 "fn_made()");
    const auto dropLog = qScopeGuard([&] {
        yr().execRaw("DROP EVENT TRIGGER IF EXISTS fn_made");
        yr().execRaw("DROP FUNCTION IF EXISTS fn_made()");
        yr().execRaw("DROP TABLE IF EXISTS FnMade");
    });
    const Schema::Definition& def = Schema::definition("year");
    const ConnectionPtr holder = Connection::openPostgres(st().server, yr().name(), false);
    const ConnectionPtr watch = Connection::openPostgres(st().server, yr().name(), false);
    Transaction held(*holder);
    holder->execRaw(older);
    std::array<std::string, 2> failed;
    std::atomic<int> ended = 0;
    // The first to wait on the holder waits until the second waits too,
    // however late a busy machine starts it: not the tests' short lock
    // timeout, which would end that wait first.
    ServerInfo patient = st().server;
    patient.lockTimeoutMs = 60000;
    const auto opening = [&](size_t i) {
        try {
            const ConnectionPtr cn = Connection::openPostgres(patient, yr().name(), false);
            Schema::update(*cn, def, Schema::Context(), Schema::Mode::MissingOnly);
            cn->close();
        } catch (const std::exception& e) {
            failed[i] = e.what();
        }
        ++ended;
    };
    std::thread a(opening, 0), b(opening, 1);
    const auto waiting = [&] {
        return watch
            ->value("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                    "wait_event_type = 'Lock'")
            .toInt();
    };
    QElapsedTimer waited;
    waited.start();
    while (waiting() < 2 && ended == 0 && waited.elapsed() < 60000)
        QThread::msleep(10);
    const int met = waiting();
    held.rollback();
    a.join();
    b.join();
    EXPECT_EQ(met, 2);
    EXPECT_EQ(failed[0], "");
    EXPECT_EQ(failed[1], "");
    EXPECT_EQ(yr().value(kDayRemoveBody).toString().toStdString(), current.toStdString());
    EXPECT_EQ(yr().value("SELECT count(*) FROM FnMade WHERE Name LIKE '%sf2_prdday_remove%'").toInt(), 1);
    // The replaced removes keep the days.
    yr().exec("DELETE FROM SF2 WHERE SF1Id = (SELECT min(SF1Id) FROM SF1)");
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    watch->close();
    holder->close();
    EXPECT_TRUE(rec.boxes.empty());
}

// The kept position reads the kept rows of the products by their key, and
// the lines after the bound from the headers by their date, each header's
// lines by the header (for one product too, whose own index would read all
// its lines again for every header): none of the year's other lines.
TEST_P(LibStk01Test, KeptPositionsReadByTheirIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    for (const QList<long long>& products : {QList<long long>{prd, prd + 1}, QList<long long>{prd}}) {
        SCOPED_TRACE(products.size());
        const StockQuery::Journal j{.newId = newId,
                                    .oldId = oldId,
                                    .prdIds = products,
                                    .gdnId = 1,
                                    .inward = {92, 96},
                                    .outward = {93, 95},
                                    .withAlwaysInward = true,
                                    .before = d(2027, 4, 1),
                                    .kept = true};
        QList<QVariantList> params;
        const QStringList sql = StockQuery::keptPositionText(j, params);
        ASSERT_EQ(sql.size(), 3);
        const QStringList plans = plansOf(sql, params);
        EXPECT_TRUE(plans[0].contains("OpStk USING INDEX OpStk_")) << plans[0].toStdString();
        EXPECT_TRUE(plans[1].contains("SEARCH PrdPos USING INDEX sqlite_autoindex_PrdPos_1 (PrdId=? AND NewId=? AND "
                                      "OldId=?)"))
            << plans[1].toStdString();
        EXPECT_TRUE(plans[2].contains("SF1 USING INDEX SF1_DocDate (DocDate>?)")) << plans[2].toStdString();
        EXPECT_TRUE(plans[2].contains("SF1 USING INDEX SF1_DocDate (DocDate=?)")) << plans[2].toStdString();
        EXPECT_TRUE(plans[2].contains("SEARCH SF2 USING INDEX SF2_SF1Id (SF1Id=?)")) << plans[2].toStdString();
        EXPECT_FALSE(plans[2].contains("SF2_PrdUnit")) << plans[2].toStdString();
        for (const QString& plan : plans)
            EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
    }
}

// A position read by day reads the opening rows, the always-inward kind's
// kept rows, the product's months and the days of the date's month (before
// the date, or from it to the month's end), each by its key: no journal line
// and nothing of another product; no day row on a month's first day.
TEST_P(LibStk01Test, APositionByDayReadsTheKeptRowsByTheirKeys)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    for (const QDate& before : {d(2026, 10, 1), d(2026, 10, 16), d(2026, 10, 25)})
        for (int gdn : {0, 1}) {
            SCOPED_TRACE(QString("%1, godown %2").arg(before.toString(Qt::ISODate)).arg(gdn).toStdString());
            const StockQuery::Journal j{.newId = newId,
                                        .oldId = oldId,
                                        .prdId = prd,
                                        .gdnId = gdn,
                                        .locId = gdn,
                                        .inward = {92, 96},
                                        .outward = {93, 95},
                                        .withAlwaysInward = true,
                                        .before = before,
                                        .byDay = true};
            QVariantList params;
            const QString sql = StockQuery::positionByDayText(j, params);
            QList<QVariantList> all;
            all.push_back(params);
            const QString plan = plansOf({sql}, all).value(0);
            EXPECT_TRUE(plan.contains("OpStk USING INDEX OpStk_")) << plan.toStdString();
            EXPECT_TRUE(plan.contains("SEARCH PrdPos USING INDEX sqlite_autoindex_PrdPos_1 (PrdId=? AND NewId=? AND "
                                      "OldId=?)"))
                << plan.toStdString();
            EXPECT_TRUE(plan.contains("SEARCH PrdMon USING INDEX sqlite_autoindex_PrdMon_1 (PrdId=? AND NewId=? AND "
                                      "OldId=? AND MonDate<?)"))
                << plan.toStdString();
            if (before.day() == 1)
                EXPECT_FALSE(plan.contains("PrdDay")) << plan.toStdString();
            else
                EXPECT_TRUE(plan.contains("SEARCH PrdDay USING INDEX sqlite_autoindex_PrdDay_1 (PrdId=? AND NewId=? "
                                          "AND OldId=? AND DocDate>? AND DocDate<?)"))
                    << plan.toStdString();
            EXPECT_FALSE(plan.contains("SF2")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        }
}

// One product's position up to a date after which the year holds a few
// headers, none, or many, undated ones among them: whichever way it is
// read, the figure is that of its lines summed afresh.
TEST_P(LibStk01Test, OneProductsPositionNearTheYearsEndIsThatOfItsLinesSummed)
{
    const auto expectFresh = [&](const char* when) {
        expectAsSummed(when, {d(2027, 3, 31), d(2027, 3, 29), d(2026, 4, 15), d(2026, 4, 9)}, {0, 1, 2});
    };
    expectFresh("a few headers after");
    const long long undated = journal(93, d(2026, 5, 1), prd, STRIP, 1, 1);
    yr().exec("UPDATE SF1 SET DocDate = NULL WHERE SF1Id = ?", {undated});
    expectFresh("an undated header");
    for (int i = 0; i < 20; ++i)
        journal(i % 2 ? 93 : 92, d(2026, 10, 1).addDays(i), prd, STRIP, 1 + i, 1 + i, i % 3, 1 + i % 2, 1 + i % 2);
    expectFresh("many headers after");
    EXPECT_TRUE(rec.boxes.empty());
}

// A position at a date inside the year, with many headers after it, is read
// from the positions kept by day: whatever was written, deleted or moved,
// the figure is that of its lines summed afresh, and it is the kept rows
// that give it.
TEST_P(LibStk01Test, APositionInsideTheYearFromTheDaysKeptIsThatOfItsLinesSummed)
{
    const QDate mid(2026, 9, 30);
    // Both sides of the date and on it, two godowns, two locations, boxes and loose, free quantities.
    journal(92, d(2026, 9, 29), prd, BOX, 2, 20, 1, 1, 1);
    journal(93, mid, prd, STRIP, 7, 7, 1, 2, 1);
    journal(92, mid, prd, BOX, 1, 10, 0, 2, 2);
    journal(93, mid.addDays(1), prd, STRIP, 3, 3, 0, 1, 1);
    const long long deleted = journal(93, d(2026, 6, 1), prd, BOX, 1, 10, 0, 1, 1);
    const long long redated = journal(92, d(2026, 7, 1), prd, STRIP, 6, 6, 0, 2, 1);
    for (int i = 0; i < 20; ++i)
        journal(i % 2 ? 93 : 92, d(2026, 11, 1).addDays(i), prd, STRIP, 1 + i, 1 + i, i % 3, 1 + i % 2, 1 + i % 2);
    const auto expectFresh = [&](const char* when) {
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{}) << when;
        expectAsSummed(when, {mid, mid.addDays(-1), mid.addDays(1), d(2026, 4, 1)}, {0, 2});
    };
    expectFresh("as written");
    yr().exec("DELETE FROM SF2 WHERE SF1Id = ?", {deleted});
    yr().exec("DELETE FROM SF1 WHERE SF1Id = ?", {deleted});
    expectFresh("a bill deleted");
    yr().exec("UPDATE SF1 SET DocDate = ? WHERE SF1Id = ?", {mid.addDays(2), redated});
    expectFresh("a header dated after the date");
    yr().exec("UPDATE SF2 SET PGdnId = 1, Qty = 4, BasQty = 40, UnitId = ? WHERE SF1Id = ?", {BOX, redated});
    yr().exec("UPDATE SF1 SET DocDate = ? WHERE SF1Id = ?", {mid, redated});
    expectFresh("its line changed and dated on the date");
    yr().exec("UPDATE SF1 SET DocDate = NULL WHERE SF1Id = ?", {redated});
    expectFresh("undated");

    // The kept rows are what is read: the month of the date, its last day,
    // is whole.
    const LibStk01::Position p = position(prd, d(2026, 4, 1), mid, "CL", 0, 0, 0, 0);
    const double right = LibStk01::GetPos(st(), yr(), p);
    const QString sept = "UPDATE PrdMon SET BasQty = BasQty + ? WHERE PrdId = ? AND DocId = 92 AND MonDate = ? AND "
                         "PGdnId = 1";
    yr().exec(sept, {1000, prd, d(2026, 9, 1)});
    EXPECT_NEAR(LibStk01::GetPos(st(), yr(), p), right + 1000, 1e-9);
    yr().exec(sept, {-1000, prd, d(2026, 9, 1)});
    EXPECT_TRUE(rec.boxes.empty());
}

// A position inside the year over many months of movements takes the months
// before its date's month from the months kept and that month's days from the
// days kept: on a month's first and last day and inside it, after a
// back-dated bill, a bill moved to another month and a bill deleted, the
// figure is that of the lines summed afresh; an earlier month's kept row
// moves it, that month's day rows do not.
TEST_P(LibStk01Test, APositionInsideTheYearTakesWholeMonthsFromTheMonthsKept)
{
    // Every month of the year and one before it, godowns 1 and 2, locations 1 and 2, boxes and loose.
    for (int i = 0; i < 36; ++i)
        journal(std::array{92, 93, 95, 96}[i % 4], d(2026, 3, 20).addDays(i * 10), prd, i % 5 ? STRIP : BOX,
                0.5 * (i + 1), i % 5 ? 0.5 * (i + 1) : 5.0 * (i + 1), i % 7 ? 0 : 0.25, 1 + i % 2, 1 + i / 3 % 2);
    // Many headers after the dates asked: no few-header road.
    for (int i = 0; i < 20; ++i)
        journal(i % 2 ? 93 : 92, d(2027, 3, 1).addDays(i), prd, STRIP, 1 + i, 1 + i, i % 3, 1 + i % 2, 1 + i % 2);
    const QList<QDate> dates{d(2026, 9, 15), d(2026, 10, 1), d(2026, 10, 22), d(2026, 10, 31),
                             d(2026, 4, 1),  d(2026, 4, 30), d(2027, 2, 28)};
    const auto expectFresh = [&](const char* when) {
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{}) << when;
        expectAsSummed(when, dates, {0, 2});
    };
    expectFresh("as written");
    const long long backDated = journal(93, d(2026, 6, 10), prd, STRIP, 9, 9, 1, 1, 1);
    journal(92, d(2026, 10, 1), prd, BOX, 2, 20, 0, 2, 2);
    expectFresh("back-dated bills");
    yr().exec("UPDATE SF1 SET DocDate = ? WHERE SF1Id = ?", {d(2026, 10, 20), backDated});
    expectFresh("a bill moved to a later month");
    yr().exec("DELETE FROM SF2 WHERE SF1Id = ?", {backDated});
    yr().exec("DELETE FROM SF1 WHERE SF1Id = ?", {backDated});
    expectFresh("a bill deleted");

    // What is read: for a position of the 15th of October, June's kept month
    // and the 10th of October's kept day, not June's days nor October's
    // month; for one of the 22nd, October's month less its 26th.
    const struct {
        QDate to;
        const char* table;
        const char* column;
        QDate day;
        double moves;
    } rows[] = {{d(2026, 10, 15), "PrdMon", "MonDate", d(2026, 6, 1), 1000},
                {d(2026, 10, 15), "PrdDay", "DocDate", d(2026, 6, 10), 0},
                {d(2026, 10, 15), "PrdDay", "DocDate", d(2026, 10, 10), 1000},
                {d(2026, 10, 15), "PrdMon", "MonDate", d(2026, 10, 1), 0},
                {d(2026, 10, 22), "PrdMon", "MonDate", d(2026, 10, 1), 1000},
                {d(2026, 10, 22), "PrdDay", "DocDate", d(2026, 10, 26), -1000},
                {d(2026, 10, 22), "PrdDay", "DocDate", d(2026, 10, 10), 0},
                {d(2026, 10, 22), "PrdDay", "DocDate", d(2026, 11, 2), 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(QString("to %1: %2 %3")
                         .arg(r.to.toString(Qt::ISODate), r.table, r.day.toString(Qt::ISODate))
                         .toStdString());
        const LibStk01::Position p = position(prd, d(2026, 4, 1), r.to, "CL", 0, 0, 0, 0);
        const double right = LibStk01::GetPos(st(), yr(), p);
        alterKept(r.table, r.column, r.day, 1000);
        EXPECT_NEAR(LibStk01::GetPos(st(), yr(), p), right + r.moves, 1e-9);
        alterKept(r.table, r.column, r.day, -1000);
        EXPECT_NEAR(LibStk01::GetPos(st(), yr(), p), right, 1e-9);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(LibStk01Test, PositionSumsAreThoseOfTheGroupedJoin)
{
    const long long p2 = product("SECOND");
    opening(p2, CARTON, 1, 50, 0, 2, 2);
    journal(93, d(2026, 5, 1), p2, BOX, 2, 20, 1);
    journal(92, d(2026, 6, 1), p2, STRIP, 7, 7, 0, 2, 2);
    journal(82, d(2026, 6, 2), p2, STRIP, 3.5, 3.5, 0.5, 1, 0);
    const long long noGodown = journal(93, d(2026, 7, 1), p2, STRIP, 1.25, 1.25);
    yr().exec("UPDATE SF2 SET PGdnId = NULL WHERE SF1Id = ?", {noGodown});
    const long long none = product("NO ROWS");

    // The grouped join, each sign given here, as the reference.
    using Sums = QMap<std::pair<long long, int>, std::array<double, 3>>;
    const auto reference = [&](const StockQuery::Journal& j) {
        Sums out;
        const QList<long long> ids = j.prdIds.isEmpty() ? QList<long long>{j.prdId} : j.prdIds;
        for (long long p : ids) {
            QString open = "SELECT PrdId, UnitId, BasQty, Qty, Qty1 FROM OpStk WHERE PrdId = ? AND NewId = ? AND "
                           "OldId = ?";
            QString lines = "SELECT SF2.PrdId, SF2.UnitId, sum(coalesce(SF2.BasQty, 0)), sum(coalesce(SF2.Qty, 0)), "
                            "sum(coalesce(SF2.Qty1, 0)), SF1.DocId FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = SF2.SF1Id "
                            "WHERE SF2.PrdId = ? AND SF1.NewId = ? AND SF1.OldId = ?";
            QVariantList openParams{p, newId, oldId}, lineParams{p, newId, oldId};
            if (j.gdnId > 0) {
                open += " AND GdnId = ?";
                openParams << j.gdnId;
                lines += " AND SF2.PGdnId = ?";
                lineParams << j.gdnId;
            }
            if (j.locId > 0) {
                open += " AND LocId = ?";
                openParams << j.locId;
                lines += " AND SF1.LocId = ?";
                lineParams << j.locId;
            }
            lines += " AND (SF1.DocDate < ? OR SF1.DocId = 147) GROUP BY SF2.PrdId, SF2.UnitId, SF1.DocId";
            lineParams << j.before;
            const auto add = [&](const QSqlQuery& q, double sign) {
                auto& s = out[{q.value(0).toLongLong(), q.value(1).toInt()}];
                for (int c = 0; c < 3; ++c)
                    s[size_t(c)] += sign * q.value(2 + c).toDouble();
            };
            QSqlQuery o = yr().exec(open, openParams);
            while (o.next())
                add(o, 1);
            QSqlQuery l = yr().exec(lines, lineParams);
            while (l.next()) {
                const int kind = l.value(5).toInt();
                if (kind == 147 || j.inward.contains(kind))
                    add(l, 1);
                else if (j.outward.contains(kind))
                    add(l, -1);
            }
        }
        return out;
    };
    int compared = 0;
    for (const QDate& before : {d(2026, 4, 16), d(2026, 6, 2), d(2027, 4, 1)}) {
        for (int gdn : {0, 1, 2}) {
            for (int loc : {0, 1, 2}) {
                for (const QList<long long>& listed : {QList<long long>{}, QList<long long>{prd, p2, none}}) {
                    SCOPED_TRACE(QString("before %1 godown %2 location %3 listed %4")
                                     .arg(before.toString(Qt::ISODate))
                                     .arg(gdn)
                                     .arg(loc)
                                     .arg(listed.size())
                                     .toStdString());
                    const StockQuery::Journal j{.newId = newId,
                                                .oldId = oldId,
                                                .prdId = listed.isEmpty() ? p2 : 0,
                                                .prdIds = listed,
                                                .gdnId = gdn,
                                                .locId = loc,
                                                .inward = {92, 96},
                                                .outward = {93, 95, 82},
                                                .withAlwaysInward = true,
                                                .before = before};
                    const Sums want = reference(j);
                    Sums got;
                    for (const StockQuery::UnitSums& u : StockQuery::positionSums(yr(), j)) {
                        auto& g = got[{u.prdId, u.unitId}];
                        g = {g[0] + u.bas, g[1] + u.qty, g[2] + u.free};
                    }
                    for (auto it = want.cbegin(); it != want.cend(); ++it) {
                        for (size_t c = 0; c < 3; ++c)
                            EXPECT_NEAR(got.value(it.key())[c], it.value()[c], 1e-9)
                                << "product " << it.key().first << " unit " << it.key().second << " sum " << c;
                        ++compared;
                    }
                    for (auto it = got.cbegin(); it != got.cend(); ++it)
                        EXPECT_TRUE(want.contains(it.key()))
                            << "product " << it.key().first << " unit " << it.key().second;
                }
            }
        }
    }
    EXPECT_GT(compared, 50);
    EXPECT_TRUE(rec.boxes.empty());
}

// The pass over every product, several journals at once, reading only the
// sums they ask for, gives each product the sums its own position reads: a
// line without godown counts for no godown, a Null quantity as 0.
TEST_P(LibStk01Test, EveryProductsPassGivesTheSumsOfEachProduct)
{
    const long long p2 = product("SECOND");
    journal(93, d(2026, 5, 1), p2, BOX, 2, 20, 1);
    journal(92, d(2026, 6, 1), p2, STRIP, 7, 7, 0.5, 2, 2);
    const long long noGodown = journal(93, d(2026, 7, 1), p2, STRIP, 1.25, 1.25);
    yr().exec("UPDATE SF2 SET PGdnId = NULL WHERE SF1Id = ?", {noGodown});
    const long long noQty = journal(92, d(2026, 7, 2), prd, STRIP, 3, 3, 1);
    yr().exec("UPDATE SF2 SET BasQty = NULL, Qty1 = NULL WHERE SF1Id = ?", {noQty});

    struct Asked {
        bool bas, qty, free;
    };
    int compared = 0;
    for (const Asked& a : {Asked{true, false, false}, Asked{true, true, true}}) {
        for (const QList<int>& godowns : {QList<int>{0, 0}, QList<int>{1, 2}, QList<int>{0, 2}}) {
            SCOPED_TRACE(QString("sums %1%2%3 godowns %4 %5")
                             .arg(a.bas)
                             .arg(a.qty)
                             .arg(a.free)
                             .arg(godowns[0])
                             .arg(godowns[1])
                             .toStdString());
            QList<StockQuery::Journal> js;
            for (int k = 0; k < godowns.size(); ++k)
                js << StockQuery::Journal{.newId = newId,
                                          .oldId = oldId,
                                          .gdnId = godowns[k],
                                          .inward = {92, 96},
                                          .outward = k == 0 ? QList<int>{93, 95} : QList<int>{},
                                          .before = d(2027, 4, 1),
                                          .bas = a.bas,
                                          .qty = a.qty,
                                          .free = a.free};
            const std::vector<std::vector<StockQuery::UnitSums>> all = StockQuery::journalSumsOfAll(yr(), js);
            ASSERT_EQ(all.size(), size_t(js.size()));
            for (qsizetype k = 0; k < js.size(); ++k) {
                using Sums = QMap<std::pair<long long, int>, std::array<double, 3>>;
                Sums got, want;
                for (const StockQuery::UnitSums& u : all[size_t(k)])
                    got[{u.prdId, u.unitId}] = {u.bas, u.qty, u.free};
                for (long long p : {prd, p2}) {
                    StockQuery::Journal one = js[k];
                    one.prdId = p;
                    for (const StockQuery::UnitSums& u : StockQuery::journalSums(yr(), one))
                        want[{u.prdId, u.unitId}] = {a.bas ? u.bas : 0, a.qty ? u.qty : 0, a.free ? u.free : 0};
                }
                EXPECT_EQ(got.keys(), want.keys());
                for (auto it = want.cbegin(); it != want.cend(); ++it) {
                    EXPECT_EQ(got.value(it.key()), it.value())
                        << "journal " << k << " product " << it.key().first << " unit " << it.key().second;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 20);
}

// The positions of a list of products in one query answer as GetPos does
// for each, in any unit, mode, godown and location; a product without rows
// answers 0 and no other product is read.
TEST_P(LibStk01Test, PositionsOfAListOfProductsMatchGetPos)
{
    const long long p2 = product("SECOND");
    opening(p2, CARTON, 1, 50);
    journal(93, d(2026, 5, 1), p2, BOX, 2, 20, 1);
    const long long untouched = product("NO ROWS");
    const QList<long long> listed{prd, p2, untouched};
    const QDate fr(2026, 4, 1), to(2027, 3, 31);
    for (const char* kind : {"CL", "OP"}) {
        for (int unit : {0, STRIP}) {
            for (int mode : {0, 1}) {
                for (const auto& [gdn, loc] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{0, 2}}) {
                    SCOPED_TRACE(QString("%1 unit %2 mode %3 godown %4 location %5")
                                     .arg(kind)
                                     .arg(unit)
                                     .arg(mode)
                                     .arg(gdn)
                                     .arg(loc)
                                     .toStdString());
                    const QHash<long long, double> got =
                        LibStk01::GetPositions(st(), yr(), position(0, fr, to, kind, gdn, loc, unit, mode), listed);
                    ASSERT_EQ(got.size(), listed.size());
                    for (long long p : listed)
                        EXPECT_NEAR(got.value(p), posOf(p, fr, to, kind, gdn, loc, unit, mode), 1e-9)
                            << "product " << p;
                }
            }
        }
    }
    EXPECT_NE(LibStk01::GetPositions(st(), yr(), LibStk01::Position::of(st(), 0, to), {prd}).value(prd), 0);
    EXPECT_TRUE(LibStk01::GetPositions(st(), yr(), LibStk01::Position::of(st(), 0, to), {}).isEmpty());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(LibStk01Test, MovementByKindsAndClasses)
{
    const QDate fr(2026, 4, 10), to(2026, 4, 15);
    auto byType = [&](const QString& kinds, int unit = 0, int mode = 0) {
        return LibStk01::P_ReclssType(st(), fr, to, prd, yr(), newId, oldId, kinds, 0, 0, unit, mode);
    };
    EXPECT_DOUBLE_EQ(byType("IN"), 30);
    EXPECT_DOUBLE_EQ(byType("OUT"), 22);
    EXPECT_DOUBLE_EQ(byType("'SALE'"), 12);
    EXPECT_DOUBLE_EQ(byType("'sale', 'DLCH'"), 22);
    EXPECT_DOUBLE_EQ(byType("'NONE'"), 0);
    EXPECT_DOUBLE_EQ(byType("in"), 0);  // only the exact words name the directions
    EXPECT_DOUBLE_EQ(byType("IN", 0, 2), 10);
    EXPECT_DOUBLE_EQ(byType("IN", 0, 1), 20);
    EXPECT_DOUBLE_EQ(byType("IN", 0, 7), 30);
    EXPECT_DOUBLE_EQ(byType("OUT", BOX), 2.2);
    // Both ends of the range count; the day after does not.
    EXPECT_DOUBLE_EQ(
        LibStk01::P_ReclssType(st(), d(2026, 4, 11), d(2026, 4, 14), prd, yr(), newId, oldId, "IN", 0, 0, 0, 0), 0);

    auto byClass = [&](const QString& cls, int unit = 0) {
        return LibStk01::P_ReclssQty(st(), fr, to, prd, yr(), cls, newId, oldId, 0, 0, unit);
    };
    EXPECT_DOUBLE_EQ(byClass("rec"), 30);
    EXPECT_DOUBLE_EQ(byClass("STKIN"), 30);
    EXPECT_DOUBLE_EQ(byClass("ISS"), 22);
    EXPECT_DOUBLE_EQ(byClass("StkOut"), 22);
    EXPECT_DOUBLE_EQ(byClass("SAL"), 12);
    EXPECT_DOUBLE_EQ(byClass("DC"), 10);
    EXPECT_DOUBLE_EQ(byClass("PUR"), 30);
    EXPECT_DOUBLE_EQ(byClass("GRN"), 0);
    EXPECT_DOUBLE_EQ(byClass("XYZ"), 0);
    EXPECT_DOUBLE_EQ(byClass("ISS", BOX), 2.2);
    EXPECT_DOUBLE_EQ(LibStk01::P_ReclssQty(st(), fr, to, prd, yr(), "ISS", newId, oldId, 2, 0, 0), 10);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(LibStk01Test, UnitWithoutConversionSaysSoOnceAndCountsNothing)
{
    EXPECT_DOUBLE_EQ(pos(d(2026, 4, 1), d(2027, 3, 31), "CL", 0, 0, LOOSE), 0);
    const QStringList texts = rec.texts();
    EXPECT_EQ(
        texts.count(
            QString("GetCnvQty 0 No conversion from unit %1 to unit %2 of product %3.").arg(STRIP).arg(LOOSE).arg(prd)),
        1);
    EXPECT_EQ(
        texts.count(
            QString("GetCnvQty 0 No conversion from unit %1 to unit %2 of product %3.").arg(BOX).arg(LOOSE).arg(prd)),
        1);
    EXPECT_EQ(rec.boxes.front().title, "Information Message");

    // A failing query is tried again, then counts nothing.
    rec.clear();
    yr().execRaw("DROP TABLE OpStk");
    EXPECT_DOUBLE_EQ(pos(d(2026, 4, 1), d(2027, 3, 31), "CL"), 0);
    ASSERT_EQ(rec.boxes.size(), size_t(LibStk01::kGetPosTries));
    for (const Msg::Box& b : rec.boxes) {
        EXPECT_EQ(b.title, "Information Message");
        EXPECT_TRUE(b.text.startsWith("GetPos ")) << b.text.toStdString();
    }
}

TEST_P(LibStk01Test, QuantitiesRatesFactorsAndUnitNames)
{
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, BOX, STRIP, 2), 20);
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, STRIP, CARTON, 100), 2);
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, CARTON, TABLET, 1), 500);
    // Unit 0 is no unit: the quantity comes back as it is.
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, 0, BOX, 7), 7);
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, BOX, 0, 7), 7);
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, -1, BOX, 7), 7);
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(mst(), newId, prd, BOX, BOX, 7), 7);
    // Another company's rows are not this company's.
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId + 1, prd, BOX, STRIP, 2), 0);
    EXPECT_EQ(rec.boxes.size(), 1u);
    rec.clear();
    EXPECT_DOUBLE_EQ(LibStk01::GetCnvQty(st(), newId, prd, BOX, LOOSE, 2), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QString("GetCnvQty 0 No conversion from unit %1 to unit %2 of product %3.").arg(BOX).arg(LOOSE).arg(prd));
    rec.clear();

    EXPECT_DOUBLE_EQ(LibStk01::GetFactor(st(), newId, prd, BOX, STRIP), 10);
    EXPECT_DOUBLE_EQ(LibStk01::GetFactor(st(), newId, prd, STRIP, BOX), 10);
    EXPECT_DOUBLE_EQ(LibStk01::GetFactor(st(), newId, prd, CARTON, STRIP), 0);
    EXPECT_DOUBLE_EQ(LibStk01::GetFactor(st(), newId, prd, 0, STRIP), 0);
    EXPECT_DOUBLE_EQ(LibStk01::GetFactor(st(), newId, prd, BOX, BOX), 0);

    EXPECT_EQ(LibStk01::GetUnit(st(), prd, 1), "STRIP");
    EXPECT_EQ(LibStk01::GetUnit(st(), prd, 2), "BOX");
    EXPECT_EQ(LibStk01::GetUnit(st(), prd, 3), "CTN");
    EXPECT_EQ(LibStk01::GetUnit(st(), prd, 4), "");
    EXPECT_EQ(LibStk01::GetUnit(st(), prd + 100, 1), "");
    mst().exec("UPDATE UnitMst SET UnitSName = NULL WHERE UnitId = ?", {BOX});
    EXPECT_EQ(LibStk01::GetUnit(st(), prd, 2), "");
    EXPECT_TRUE(rec.boxes.empty());

    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, BOX, STRIP, 1, 100, 0), 10);
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, STRIP, BOX, 1, 10.123, 0), 101.23);
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, STRIP, BOX, 1, 10.123, 3), 101.23);
    // Equal units and unit 0 only round: half away from zero.
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, BOX, BOX, 1, 10.005, 0), 10.01);
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, BOX, BOX, 1, 10.0005, 3), 10.001);
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, 0, BOX, 1, 12.345, 0), 12.35);
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, BOX, 0, 1, 12.345, 0), 12.35);
    EXPECT_TRUE(rec.boxes.empty());
    // No conversion: the rate stays as it was (after the conversion's own box).
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, STRIP, LOOSE, 1, 10.123, 0), 10.123);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("GetCnvQty 0 "));
    rec.clear();
    // A failing read gives 0 under the rate's own box.
    mst().execRaw("DROP TABLE UnitCnv");
    EXPECT_DOUBLE_EQ(LibStk01::ConvertRate(st(), newId, prd, STRIP, BOX, 1, 10, 0), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Conversion rate) ")) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    rec.clear();
    mst().execRaw("DROP TABLE UnitMst");
    EXPECT_EQ(LibStk01::GetUnit(st(), prd, 1), "");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("GetUnit "));
}

TEST_P(LibStk01Test, NetAmountOfADocument)
{
    auto document = [&](double roundUp) {
        const long long sp = doc(93, d(2026, 4, 5));
        yr().exec("UPDATE SP SET DiscVal = 2, STaxVal = 1.5, TOTVal = 0.25, AddOthVal = 3, LessOthVal = 1, RoundUp = ? "
                  "WHERE SPId = ?",
                  {roundUp, sp});
        for (int i = 0; i < 2; ++i)
            TestBillLine(st())
                .spId(sp)
                .prdId(prd)
                .qty(3)
                .rate(10.5)
                .disc1Val(1)
                .disc3Val(0.5)
                .taxPerUnit(0.8)
                .set(QStringLiteral("SGSTVal"), 0.8)
                .set(QStringLiteral("IGSTVal"), 0)
                .set(QStringLiteral("CESSVal"), 0.1)
                .insert();
        return sp;
    };
    // Lines: 2 x (31.5 - 1 - 0.5 + 0.8 + 0.8 + 0.1) = 63.4; footer -2 + 1.5 + 0.25 + 3 - 1 = 1.75.
    EXPECT_DOUBLE_EQ(LibStk01::CalculateNetAmount(document(0.35), yr()), 65.5);
    EXPECT_DOUBLE_EQ(LibStk01::CalculateNetAmount(document(0), yr()), 65);
    EXPECT_DOUBLE_EQ(LibStk01::CalculateNetAmount(doc(93, d(2026, 4, 5)), yr()), 0);
    EXPECT_TRUE(rec.boxes.empty());
    yr().execRaw("DROP TABLE SPDet");
    EXPECT_DOUBLE_EQ(LibStk01::CalculateNetAmount(1, yr()), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("Calculate Net Amount "));
}

// Every product's sums read inside a save see the save's own lines; a read
// among them that fails stops the save, which is taken back whole, and the
// next save goes on.
TEST_P(LibStk01Test, EveryProductsSumsInsideASaveSeeItsLinesAndAFailedReadStopsIt)
{
    const QList<StockQuery::Journal> opening{{.newId = newId,
                                              .oldId = oldId,
                                              .inward = {92, 96},
                                              .outward = {93, 95},
                                              .withAlwaysInward = true,
                                              .before = d(2026, 4, 1)}};
    const auto bas = [&] {
        double t = 0;
        const std::vector<std::vector<StockQuery::UnitSums>> sums = StockQuery::journalSumsOfAll(yr(), opening);
        for (const StockQuery::UnitSums& u : sums[0])
            if (u.prdId == prd)
                t += u.bas;
        return t;
    };
    const double before = bas();
    {
        WriteTransaction save(yr(), QStringLiteral("Save"));
        journal(92, d(2026, 3, 20), prd, STRIP, 7, 7);
        EXPECT_DOUBLE_EQ(bas(), before + 7);
        yr().execRaw(QStringLiteral("ALTER TABLE SF1 RENAME TO SF1Gone"));
        EXPECT_THROW(bas(), DbError);
        EXPECT_EQ(yr().transactionDepth(), 1);
    }
    EXPECT_EQ(yr().transactionDepth(), 0);
    EXPECT_DOUBLE_EQ(bas(), before);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    {
        WriteTransaction save(yr(), QStringLiteral("Save"));
        journal(92, d(2026, 3, 20), prd, STRIP, 7, 7);
        save.commit();
    }
    EXPECT_DOUBLE_EQ(bas(), before + 7);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
}

INSTANTIATE_BOTH_BACKENDS(LibStk01Test);
