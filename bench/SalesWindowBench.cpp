// The sales window's reads in a year of 100,000 documents: what its opening
// reads (settings, lists, the default prefix and the next number) and a saved
// 100-line bill found by its number and read back with its links and lines;
// and the recomputation of a 200-line bill after an edit (target: well under
// 20 ms).
#include "SyntheticData.h"
#include "core/ComputerSettings.h"
#include "core/Connection.h"
#include "core/LibFun01.h"
#include "sales/BillTotals.h"
#include "sales/SalesDoc.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Year {
    QTemporaryDir tmp;
    AppState st;
};

constexpr long long kBillNo = 900001;

Year& year()
{
    static Year* y = [] {
        auto* y = new Year;
        QElapsedTimer t;
        t.start();
        SyntheticData::MakeCompany(y->st, y->tmp.path());
        SyntheticData::Recipe recipe;
        recipe.journalLines = 1000000;
        recipe.linesPerDocument = 10;  // 100,000 documents
        recipe.batchMovements = false;
        const SyntheticData::Counts n = SyntheticData::Generate(y->st, recipe);
        Connection& yr = *y->st.gcnYear;
        // The bill to read: 100 lines, a voucher and its two links.
        Transaction tr(yr);
        const long long spId = yr.nextKey(QStringLiteral("SP"), QStringLiteral("SPId"));
        const long long detId = yr.nextKey(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        const long long linkId = yr.nextKey(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"));
        yr.execute(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, SttsId, LocId, GdnId, DocId, DocPref, DocNo, "
                                  "DocDate, Grp1Id, Act1Id, CostId, UpStk) VALUES (?, ?, ?, '1', 1, 1, 93, 'WS', ?, ?, "
                                  "4, 1, 1, '1')"),
                   {spId, y->st.gintNewId, y->st.gintOldId, kBillNo, QDate(2026, 9, 30)});
        for (int i = 0; i < 100; ++i)
            yr.execute(
                QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, MRPRate, "
                               "RgEntNo, RgPgNo, PrdExt5) VALUES (?, ?, ?, ?, 2, ?, 10.5, 15, ?, '31/Mar/2028', "
                               "'4')"),
                {detId + i, spId, i + 1, 1 + (i * 97) % 10000, SyntheticData::kStrip, QStringLiteral("B%1").arg(i)});
        yr.execute(QStringLiteral("INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES "
                                  "(?, 20, ?, 1, 1), (?, 20, ?, 2, ?)"),
                   {linkId, spId, linkId + 1, spId, spId});
        tr.commit();
        std::fprintf(stderr, "sales year: %lld documents in %.1f s\n", n.journalHeaders, t.elapsed() / 1000.0);
        return y;
    }();
    return *y;
}

void BM_SalesWindowOpenReads(benchmark::State& state)
{
    AppState& st = year().st;
    for (auto _ : state) {
        const SalesDoc::Settings s = SalesDoc::ReadFormSettings(st, 93);
        const QList<SalesDoc::Item> parties = SalesDoc::Parties(st, true);
        benchmark::DoNotOptimize(SalesDoc::CashAccountId(parties));
        benchmark::DoNotOptimize(SalesDoc::Godowns(st).size() + SalesDoc::CostCentres(st).size() +
                                 SalesDoc::Areas(st).size() + SalesDoc::Salesmen(st).size() +
                                 SalesDoc::Parties(st, false).size());
        benchmark::DoNotOptimize(SalesDoc::ComputerCostGdn(st, ComputerSettings::ComputerName()).found);
        const QString prefix = SalesDoc::DefaultPrefix(st, 93);
        benchmark::DoNotOptimize(SalesDoc::NextDocNo(st, 93, prefix));
        benchmark::DoNotOptimize(s.iTaxPos);
    }
}
BENCHMARK(BM_SalesWindowOpenReads)->Unit(benchmark::kMillisecond);

void BM_SalesLoadBill100Lines(benchmark::State& state)
{
    AppState& st = year().st;
    for (auto _ : state) {
        const long long spId = SalesDoc::FindDoc(st, 93, QStringLiteral("ws"), kBillNo);
        const SalesDoc::LoadedDoc d = SalesDoc::LoadDoc(st, spId, 93, true);
        if (d.lines.size() != 100)
            state.SkipWithError("the bill was not read back");
        benchmark::DoNotOptimize(d.links.file1Id);
    }
}
BENCHMARK(BM_SalesLoadBill100Lines)->Unit(benchmark::kMillisecond);

// A bill of 200 mixed lines (tax in the lines on the rate, GST split, some
// free goods and discounts), recomputed from a footer discount rate.
void BM_SalesRecompute200Lines(benchmark::State& state)
{
    using namespace SalesDoc;
    QList<SalesLine> lines;
    for (int i = 0; i < 200; ++i) {
        SalesLine l = EmptyLine(i + 1);
        l.cell[ColPrdId] = 1 + i;
        l.cell[ColQty] = 1.0 + i % 7;
        l.cell[ColFreeQty] = double(i % 3 == 0);
        l.cell[ColRate] = 10.5 + i % 13;
        l.cell[ColActualRate] = 10.5 + i % 13;
        l.cell[ColMrp] = 15.0 + i % 13;
        l.cell[ColDiscRate] = double(i % 5);
        l.cell[ColTaxRate] = 6.0;
        l.cell[ColSgstRate] = 6.0;
        l.cell[ColTaxId] = 4;
        l.cell[ColProfit] = 1.25;
        lines << l;
    }
    lines << EmptyLine(201);
    BillTotals::Options o;
    o.taxPos = 2;
    o.taxOnWhat = 2;
    o.docKind = KindRetail;
    const SalesFooter::Fields footer{2, 0, 0, 0, 1, 0, 0.5, 0, 0, 0};
    const BillTotals::RoundNet round = [](double a) { return LibFun01::RoundAmount(a, 0); };
    for (auto _ : state) {
        const SalesFooter::Totals t = BillTotals::Compute(lines, footer, SalesFooter::DiscRate, o, 0, round);
        benchmark::DoNotOptimize(t.roundedNet);
    }
}
BENCHMARK(BM_SalesRecompute200Lines)->Unit(benchmark::kMillisecond);

}  // namespace
