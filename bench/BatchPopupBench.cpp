// The sales window's batch pop-up for a product with 500 batches, in a year
// of 200,000 journal lines with their batch movements: everything the list
// shows (balances, the document's own issues, the latest inward movement and
// its rates, the landing rates, the ledger stock). The list must be ready
// within 100 ms (the run fails above that on average) and reports the
// slowest fill it saw, which the shared machine's load can stretch.
#include "SyntheticData.h"
#include "core/Connection.h"
#include "sales/BatchPopup.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBatches = 500;
constexpr long long kProduct = 1;

struct BatchYear {
    QTemporaryDir tmp;
    AppState st;
    long long billId = 0;
};

BatchYear& batchYear()
{
    static BatchYear* y = [] {
        auto* y = new BatchYear;
        QElapsedTimer t;
        t.start();
        SyntheticData::MakeCompany(y->st, y->tmp.path());
        SyntheticData::Recipe recipe;
        recipe.journalLines = 200000;
        SyntheticData::Generate(y->st, recipe);
        Connection& yr = *y->st.gcnYear;
        const int newId = y->st.gintNewId, oldId = y->st.gintOldId;
        // Each batch: bought on a purchase line (the landing rate reads it),
        // partly sold on a bill, and the bill being edited takes from every
        // tenth batch.
        Transaction tr(yr);
        long long spId = yr.nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        long long detId = yr.nextKey(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        long long entId = yr.nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        long long moveId = yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
        const long long purchase = spId++;
        const long long sale = spId++;
        y->billId = spId++;
        for (auto [id, kind] : {std::pair{purchase, 92}, {sale, 93}, {y->billId, 93}})
            yr.execute(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, SttsId, LocId, GdnId, DocId, DocPref, "
                                      "DocNo, DocDate, UpStk) VALUES (?, ?, ?, '1', 1, 1, ?, 'BP', ?, ?, '1')"),
                       {id, newId, oldId, kind, id, QDate(2026, 5, 1)});
        auto movement = [&](long long ent, long long doc, long long det, int kind, const QDate& date, double qty) {
            yr.execute(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, "
                                      "SPDetId, DocId, DocDate, PrdQty, PrdRate, UnitId, BasQty, BasRate, Qty1, Rate1, "
                                      "Rate2, MRPRate) VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?, 50, ?, ?, 5, 1, 60, "
                                      "70, 100)"),
                       {moveId++, ent, newId, oldId, doc, det, kind, date, qty, SyntheticData::kBox, qty * 10});
        };
        for (int i = 0; i < kBatches; ++i, ++entId, ++detId) {
            yr.execute(QStringLiteral("INSERT INTO PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo, BestBfr) "
                                      "VALUES (?, ?, ?, ?, ?, 0)"),
                       {entId, newId, kProduct, QStringLiteral("BP%1").arg(i),
                        QDate(2027, 1, 1).addDays(i).toString(QStringLiteral("dd/MMM/yyyy"))});
            yr.execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val, "
                                      "Disc3Val, ExPUnit) VALUES (?, ?, ?, ?, 10, ?, 50, 5, 0, 1)"),
                       {detId, purchase, i + 1, kProduct, SyntheticData::kBox});
            movement(entId, purchase, detId, 92, QDate(2026, 5, 1).addDays(i % 100), 10);
            movement(entId, sale, 0, 93, QDate(2026, 8, 1).addDays(i % 100), 3);
            if (i % 10 == 0)
                movement(entId, y->billId, 0, 93, QDate(2026, 9, 1), 2);
        }
        tr.commit();
        std::fprintf(stderr, "batch pop-up year: %d batches of product %lld in %.1f s\n", kBatches, kProduct,
                     t.elapsed() / 1000.0);
        return y;
    }();
    return *y;
}

BatchPopup::Params popupParams(const BatchYear& y)
{
    BatchPopup::Params p;
    p.prdId = kProduct;
    p.date = y.st.gdtToDate;
    p.spId = y.billId;
    p.newId = y.st.gintNewId;
    p.oldId = y.st.gintOldId;
    p.gdnId = 1;
    p.locId = 1;
    p.docKind = 93;
    p.docDate = QDate(2026, 9, 30);
    p.decRate = 2;
    return p;
}

void BM_BatchPopupFill500Batches(benchmark::State& state)
{
    BatchYear& y = batchYear();
    const BatchPopup::Params p = popupParams(y);
    qint64 slowestNs = 0, totalNs = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const BatchPopup::Data d = BatchPopup::Load(y.st, p);
        const qint64 ns = t.nsecsElapsed();
        slowestNs = std::max(slowestNs, ns);
        totalNs += ns;
        listed = d.rows.size();
        benchmark::DoNotOptimize(d.totalAvailable);
    }
    state.counters["batches"] = double(listed);
    state.counters["slowest_ms"] = double(slowestNs) / 1e6;
    const double meanMs = state.iterations() ? double(totalNs) / 1e6 / double(state.iterations()) : 0;
    if (listed < kBatches)
        state.SkipWithError("the list does not hold every batch");
    else if (meanMs > 100)
        state.SkipWithError("the list took longer than 100 ms to fill");
}
BENCHMARK(BM_BatchPopupFill500Batches)->Unit(benchmark::kMillisecond);

}  // namespace
