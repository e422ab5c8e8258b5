// The older pharmacy sales bill (kind 93, one godown): saving a new 100-line
// bill with its checks (each line's batch found and its balance read for the
// whole bill at once), stock journal, batch movements, voucher, open item and
// links; and loading the 100-line bill of the year (see YearData.h). Back end
// 0 embedded, 1 the server of KV_TEST_PGHOST; target 50 ms each embedded.
#include "YearData.h"
#include "core/Msg.h"
#include "sales/PharmaSalesDoc.h"

#include <benchmark/benchmark.h>

namespace PharmaSalesBench {

namespace P = PharmaSalesDoc;

P::Bill BillOf(AppState& st, const SyntheticData::Bill& s)
{
    P::Bill b;
    b.variant = P::Variant::Plain;
    b.taxPos = P::TaxInFooter;
    b.docPref = QStringLiteral("PH");
    b.docDate = s.date;
    b.partyId = s.partyId;
    b.gdnId = 1;
    b.costId = 1;
    b.dueDays = QStringLiteral("0");
    int sr = 0;
    for (const SyntheticData::BillLine& l : s.lines) {
        P::Line x;
        x.sr = ++sr;
        x.productId = l.prdId;
        x.batchControl = true;
        x.batch = l.batchNo;
        x.expiry = l.expiry;
        x.prdEntId = l.prdEntId;
        x.unitId = l.unitId;
        x.rate = l.rate;
        x.mrp = l.mrp;
        P::TakeQty(x, l.qty, b.variant, b.taxPos);
        b.lines << x;
    }
    b.totals = P::CalNet(st, b.variant, b.lines, b.footer, TradeFooter::None, b.taxPos, true);
    b.footer = b.totals.fields;
    return b;
}

void BM_PharmaSaveBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const SyntheticData::Bill sample = YearData::SampleBill(y, YearData::kBillLines, QDate(2026, 9, 30));
        if (sample.lines.size() < YearData::kBillLines) {
            state.SkipWithError("not enough batches");
            return;
        }
        QList<long long> batches;
        for (const SyntheticData::BillLine& l : sample.lines)
            batches << l.prdEntId;
        YearData::GiveStock(y, batches);
        const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& b) {
            state.SkipWithError(qPrintable(b.text));
            return b.defaultButton;
        });
        const P::Bill bill = BillOf(y.st, sample);
        static long long docNo = 700000;
        // The first save of a connection prepares its statements.
        P::Bill first = bill;
        first.docNo = QString::number(++docNo);
        if (!P::Save(y.st, first).saved()) {
            state.SkipWithError("the bill was not saved");
            Msg::setHandler(previous);
            return;
        }
        for (auto _ : state) {
            P::Bill b = bill;
            b.docNo = QString::number(++docNo);
            const P::Result r = P::Save(y.st, b);
            if (!r.saved()) {
                state.SkipWithError("the bill was not saved");
                break;
            }
            benchmark::DoNotOptimize(r.spId);
        }
        Msg::setHandler(previous);
    });
}

void BM_PharmaLoadBill100Lines(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        const long long spId = YearData::SavedBill(y);
        for (auto _ : state) {
            const std::optional<P::Bill> b = P::Load(y.st, spId, P::Variant::Plain, P::TaxInFooter);
            if (!b || b->lines.size() != YearData::kBillLines) {
                state.SkipWithError("the bill was not loaded");
                break;
            }
            benchmark::DoNotOptimize(b->totals.net);
        }
    });
}

// One product picked into the plain window: its master row, stock, the
// party's rate and MRP from the last purchase and the last inward purchase
// rate, each one bound and indexed look-up.
void BM_PharmaProductFill(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long prdId = 0;
        for (auto _ : state) {
            P::Line l;
            prdId = prdId % 1000 + 1;
            if (!P::FillProduct(y.st, l, prdId, QDate(2026, 9, 30), SyntheticData::kFirstParty + 1, 1,
                                P::Variant::Plain, P::TaxInFooter, true)) {
                state.SkipWithError("no such product");
                break;
            }
            benchmark::DoNotOptimize(l.rate);
        }
    });
}

}  // namespace PharmaSalesBench

BENCHMARK(PharmaSalesBench::BM_PharmaSaveBill100Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PharmaSalesBench::BM_PharmaLoadBill100Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PharmaSalesBench::BM_PharmaProductFill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
