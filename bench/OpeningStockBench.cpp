// The opening-stock window over a godown of 5,000 products: its first page
// after S&how, and saving the godown's 5,000 lines (new ones, and the shown
// ones again after an edit), each save with its batches, opening movements
// and stock value; on the embedded back end (argument 0) and on the
// PostgreSQL server of KV_TEST_PGHOST (argument 1).
#include "SyntheticData.h"
#include "inventory/OpeningStockLoad.h"
#include "inventory/OpeningStockSave.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace OpeningStockBench {

constexpr int kProducts = 5000;
constexpr long long kGodown = 7;

struct Year {
    QTemporaryDir dir;
    AppState st;
    QList<OpStkLines::Line> lines;
    std::string error;
};

OpeningStockSave::Input input(const Year& y)
{
    OpeningStockSave::Input in;
    in.gdnId = kGodown;
    in.costId = 1;
    in.lines = y.lines;
    return in;
}

Year* year(int backEnd)
{
    auto& c = SyntheticData::YearCache<Year>();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    auto y = std::make_unique<Year>();
    AppState& st = y->st;
    if (backEnd == 1 && !SyntheticData::UseTestServer(st, QStringLiteral("opstkbench"))) {
        y->error = "no PostgreSQL server (KV_TEST_PGHOST)";
        return c.emplace(backEnd, std::move(y)).first->second.get();
    }
    SyntheticData::MakeCompany(st, y->dir.path());
    SyntheticData::Recipe recipe;
    recipe.products = kProducts;
    recipe.journalLines = 20000;
    SyntheticData::Generate(st, recipe);
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdUnit1Id FROM PrdMst ORDER BY PrdId"));
    while (q.next()) {
        OpStkLines::Line l;
        l.prdId = q.value(0).toLongLong();
        l.unitId = q.value(1).toLongLong();
        l.batchNo = QStringLiteral("OS-%1").arg(l.prdId);
        l.expiry = QStringLiteral("31/Mar/2028");
        l.qty = 10;
        l.rate = 12.5;
        l.rate1 = 13;
        l.rate2 = 14;
        l.mrp = 20;
        l.taxType = 1;
        l.taxRate = 5;
        l.taxVal = 6.25;
        OpStkLines::CalTax(l);
        y->lines << l;
    }
    OpeningStockSave::SaveOpeningStock(st, input(*y));
    return c.emplace(backEnd, std::move(y)).first->second.get();
}

void BM_OpeningStockFirstPage(benchmark::State& state)
{
    Year* y = year(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return;
    }
    for (auto _ : state) {
        OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(y->st, kGodown, 1, 0);
        const QList<OpStkLines::Line> page = OpeningStockLoad::NextPage(y->st, sel);
        if (page.size() != OpeningStockLoad::kPageRows || sel.ids.size() != kProducts) {
            state.SkipWithError("the godown did not show its rows");
            break;
        }
        benchmark::DoNotOptimize(page.size());
    }
}

// Argument 1: 0 saves the lines as new entry (matched by product and
// batch), 1 as a shown selection rewriting its rows, 2 as new entry of
// batches not stored yet (every row, batch and movement added; each run
// adds 5,000 of each).
void BM_OpeningStockSave(benchmark::State& state)
{
    Year* y = year(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return;
    }
    OpeningStockSave::Input in = input(*y);
    if (state.range(1) == 1) {
        OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(y->st, kGodown, 1, 0);
        QList<OpStkLines::Line> lines;
        while (!sel.exhausted())
            lines += OpeningStockLoad::NextPage(y->st, sel, 500);
        in.lines = lines;
        in.shown = true;
        in.shownIds = QSet<long long>(sel.ids.begin(), sel.ids.end());
    }
    static int run = 0;
    for (auto _ : state) {
        if (state.range(1) == 2) {
            state.PauseTiming();
            ++run;
            for (int i = 0; i < in.lines.size(); ++i)
                in.lines[i].batchNo = QStringLiteral("N%1-%2").arg(run).arg(y->lines[i].prdId);
            state.ResumeTiming();
        }
        OpeningStockSave::SaveOpeningStock(y->st, in);
        benchmark::ClobberMemory();
    }
}

}  // namespace OpeningStockBench

BENCHMARK(OpeningStockBench::BM_OpeningStockFirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpeningStockBench::BM_OpeningStockSave)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
