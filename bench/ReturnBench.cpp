// The stand-alone sales return in the company year (see YearData.h), on the
// embedded back end (argument 0) and the PostgreSQL server of KV_TEST_PGHOST
// (argument 1): the batch-use check that runs on every key in a loaded line,
// on the year's busiest batch (the one with the most movements), must take
// under 5 ms; a 50-line return must save (number, header, lines, stock
// journal, batches, voucher, open item, links) in under 30 ms.
// BM_SaveReturnDG50 saves a 50-line purchase return with a godown on each
// line (the odd lines from a second godown): the balance check reads each
// godown's batches in one query, then the same rows as above are written.
// BM_ReturnLineFill fills a return grid's line with the year's busiest
// product (the most lines), chosen by name, tax on the lines.
#include "YearData.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "returns/PhrmReturnDoc.h"
#include "returns/ReturnDoc.h"
#include "stock/mdlPhrmTmp.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace ReturnBench {

namespace RD = PhrmReturnDoc;

constexpr int kLines = 50;
const QDate kDate(2026, 9, 30);

// A sales return of the sample bill's lines, kLines long.
RD::Input returnOf(YearData::Year& y, int lines)
{
    const SyntheticData::Bill b = YearData::SampleBill(y, lines, kDate);
    RD::Input in;
    in.header.docId = RD::KindSalesReturn;
    in.header.docPref = QStringLiteral("SR");
    in.header.docDate = kDate;
    in.header.dueDate = kDate;
    in.header.partyId = b.partyId;
    in.header.gdnId = 1;
    in.header.costId = 1;
    double gross = 0;
    int sr = 0;
    for (const SyntheticData::BillLine& l : b.lines) {
        TradeLine t;
        t.sr = ++sr;
        t.productId = l.prdId;
        t.batchControl = true;
        t.unitId = l.unitId;
        t.batch = l.batchNo;
        t.expiry = l.expiry;
        t.prdEntId = l.prdEntId;
        t.qty = l.qty;
        t.rate = l.rate;
        t.amount = l.qty * l.rate;
        t.totAmount = l.qty * l.rate;
        t.mrp = l.mrp;
        gross += l.qty * l.rate;
        in.lines << t;
    }
    in.footer.net = in.footer.roundedNet = gross;
    return in;
}

// Boxes stop the run: a benchmark answers no questions.
struct QuietBoxes {
    explicit QuietBoxes(benchmark::State& state)
        : previous(Msg::setHandler([&state](const Msg::Box& b) {
              state.SkipWithError(qPrintable(b.text));
              return b.defaultButton;
          }))
    {
    }
    ~QuietBoxes() { Msg::setHandler(previous); }
    Msg::Handler previous;
};

long long nextNo()
{
    static long long docNo = 700000;  // above the year's and other runs' numbers
    return ++docNo;
}

void BM_ReturnBatchUseCheck(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const QuietBoxes quiet(state);
        Connection& yr = *y.st.gcnYear;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT d.PrdEntId, e.PrdId, count(*) FROM PrdEntDet d, PrdEnt e WHERE "
                                             "e.PrdEntId = d.PrdEntId GROUP BY d.PrdEntId, e.PrdId ORDER BY 3 DESC"));
        if (!q.next()) {
            state.SkipWithError("no batch");
            return;
        }
        const long long prdEntId = q.value(0).toLongLong();
        const long long prdId = q.value(1).toLongLong();
        const long long moves = q.value(2).toLongLong();
        q.finish();
        // The bigger years sell the busiest batch below nothing; taking the
        // return back must not be what runs it short.
        YearData::GiveStock(y, {prdEntId});
        // A return of the batch early in the year, so every later issue is tested.
        RD::Input in = returnOf(y, 1);
        in.header.docNo = QString::number(nextNo());
        in.header.docDate = QDate(2026, 4, 2);
        in.header.dueDate = in.header.docDate;
        in.lines[0].productId = prdId;
        in.lines[0].prdEntId = prdEntId;
        in.lines[0].batch =
            yr.value(QStringLiteral("SELECT RgEntNo FROM PrdEnt WHERE PrdEntId = ?"), {prdEntId}).toString();
        in.lines[0].expiry =
            LineExpiry::Of(yr.value(QStringLiteral("SELECT RgPgNo FROM PrdEnt WHERE PrdEntId = ?"), {prdEntId}));
        const RD::Result r = RD::Write(y.st, in, {true});
        if (!r.saved()) {
            state.SkipWithError("the return was not saved");
            return;
        }
        const QString own = QString::number(r.spId);
        const int unitId = static_cast<int>(in.lines[0].unitId.value_or(0));
        for (auto _ : state) {
            const bool ok =
                mdlPhrmTmp::AllowEditDel(y.st, yr, y.st.gintNewId, y.st.gintOldId, in.header.docDate, 1, y.st.gintLocId,
                                         unitId, prdId, prdEntId, own, RD::KindSalesReturn, 1);
            benchmark::DoNotOptimize(ok);
        }
        state.counters["movements"] = double(moves);
    });
}

// Saves the return once (the first save of a connection prepares its
// statements), then once per run under a new number.
void saveRuns(benchmark::State& state, AppState& st, RD::Input& in)
{
    in.header.docNo = QString::number(nextNo());
    if (!RD::Write(st, in, {true}).saved()) {
        state.SkipWithError("the return was not saved");
        return;
    }
    for (auto _ : state) {
        in.header.docNo = QString::number(nextNo());
        const RD::Result r = RD::Write(st, in, {true});
        if (!r.saved()) {
            state.SkipWithError("the return was not saved");
            break;
        }
        benchmark::DoNotOptimize(r.spId);
    }
}

void BM_SaveReturn50(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const QuietBoxes quiet(state);
        RD::Input in = returnOf(y, kLines);
        if (in.lines.size() < kLines) {
            state.SkipWithError("not enough batches");
            return;
        }
        saveRuns(state, y.st, in);
    });
}

void BM_SaveReturnDG50(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const QuietBoxes quiet(state);
        RD::Input in = returnOf(y, kLines);
        if (in.lines.size() < kLines) {
            state.SkipWithError("not enough batches");
            return;
        }
        AppState& st = y.st;
        if (!st.gcnMst->exists(QStringLiteral("SELECT GdnId FROM GdnMst WHERE GdnId = 2")))
            st.gcnMst->execute(
                QStringLiteral("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnName) VALUES (2, ?, 1, 'BENCH STORE')"),
                {st.gintNewId});
        // Opening stock of every line's batch in both godowns, so that the
        // runs never take a batch short.
        QList<long long> batches;
        for (const TradeLine& l : in.lines)
            batches << l.prdEntId.value_or(0);
        YearData::GiveStock(y, batches, {1, 2});
        in.header.docId = RD::KindPurchaseReturn;
        in.header.docPref = QStringLiteral("PRG");
        in.header.godownPerLine = true;
        in.header.gdnId = 0;
        double gross = 0;
        for (int i = 0; i < in.lines.size(); ++i) {
            TradeLine& l = in.lines[i];
            l.gdnId = i % 2 == 0 ? 1 : 2;
            l.qty = 1;
            l.amount = l.rate;
            l.taxRate = 5.0;
            l.taxVal = LibFun01::RoundAmount(l.rate.value_or(0) * 0.05, 2);
            l.totAmount = l.rate.value_or(0) + l.taxVal.value_or(0);
            gross += l.totAmount.value_or(0);
        }
        in.footer.net = in.footer.roundedNet = gross;
        saveRuns(state, st, in);
    });
}

// The product with the most lines in the year, and its first unit.
std::pair<long long, int> busiestProduct(YearData::Year& y)
{
    const long long prdId = YearData::BusiestProduct(y);
    const int unitId =
        y.st.gcnMst->value(QStringLiteral("SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?"), {prdId}).toInt();
    return {prdId, unitId};
}

void BM_ReturnLineFill(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const QuietBoxes quiet(state);
        const auto [prdId, unitId] = busiestProduct(y);
        ReturnDoc::Settings s;
        s.taxPos = 2;
        s.salRateSys = QStringLiteral("0");
        ReturnDoc::Header h;
        h.docDate = kDate;
        h.partyId = SyntheticData::kFirstParty + 1;
        h.gdnId = 1;
        h.costId = 1;
        ReturnDoc::Ctx c{y.st, s, h};
        for (auto _ : state) {
            QList<ReturnDoc::Line> rows = {ReturnDoc::EntryLine(1)};
            ReturnDoc::ProductChosen(c, rows, 0, prdId, QStringLiteral("P"), QStringLiteral("P"), unitId);
            benchmark::DoNotOptimize(rows[0].taxRate);
        }
    });
}

}  // namespace ReturnBench

BENCHMARK(ReturnBench::BM_ReturnBatchUseCheck)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReturnBench::BM_SaveReturnDG50)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReturnBench::BM_SaveReturn50)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReturnBench::BM_ReturnLineFill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
