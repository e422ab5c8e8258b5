// The standard sales bill (kind 7, goods without batches) in the company
// year (see YearData.h): saving a new 100-line bill (header and lines, stock
// journal, two-sided voucher, open item and links in one transaction), and
// filling a line for a product as the grid does while the bill is typed (its
// closing stock on the date in the godown, from one look-up of the opening
// stock and the journal, and its sales rate). Embedded back end (argument
// 0) and the PostgreSQL server of KV_TEST_PGHOST (argument 1).
#include "YearData.h"
#include "core/Msg.h"
#include "sales/SalesBillDoc.h"

#include <benchmark/benchmark.h>

namespace SalesBillBench {

constexpr int kLines = 100;
const QDate kDate(2026, 9, 30);

// A credit bill of the year's first products, each in its first unit, with
// the tax in the footer and a footer discount.
SalesBillDoc::Bill Bill(YearData::Year& y)
{
    SalesBillDoc::Bill b;
    b.taxPos = SalesBillDoc::TaxInFooter;
    b.docPref = QStringLiteral("SB");
    b.docDate = kDate;
    b.partyId = SyntheticData::kFirstParty + 1;
    b.dueDays = QStringLiteral("30");
    b.gdnId = 1;
    b.freightType = QStringLiteral("Paid");
    for (long long prdId = 1; prdId <= kLines; ++prdId) {
        TradeLine l;
        l.sr = int(prdId);
        if (!SalesBillDoc::FillProduct(y.st, l, prdId, kDate, b.partyId, b.gdnId, b.variant, b.taxPos))
            break;
        l.rate = 10.5;
        SalesBillDoc::TakeQty(l, 3, b.variant, b.taxPos);
        b.lines << l;
    }
    b.footer.discRate = 2;
    b.totals = SalesBillDoc::CalNet(y.st, b.lines, b.footer, TradeFooter::None, b.variant, b.taxPos);
    b.footer = b.totals.fields;
    return b;
}

void BM_SaveStandardBill(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        SalesBillDoc::Bill b = Bill(y);
        if (b.lines.size() < kLines) {
            state.SkipWithError("not enough products");
            return;
        }
        const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& box) {
            state.SkipWithError(qPrintable(box.text));
            return box.defaultButton;
        });
        static long long docNo = 700000;
        const auto save = [&] {
            SalesBillDoc::Bill n = b;
            n.docNo = QString::number(++docNo);
            return SalesBillDoc::Save(y.st, n).saved();
        };
        // The first save of a connection prepares its statements.
        if (!save()) {
            state.SkipWithError("the bill was not saved");
            Msg::setHandler(previous);
            return;
        }
        for (auto _ : state) {
            if (!save()) {
                state.SkipWithError("the bill was not saved");
                break;
            }
        }
        Msg::setHandler(previous);
    });
}

void BM_StandardBillLineFill(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        long long prdId = 0;
        for (auto _ : state) {
            TradeLine l;
            prdId = prdId % 1000 + 1;
            const bool filled = SalesBillDoc::FillProduct(y.st, l, prdId, kDate, SyntheticData::kFirstParty + 1, 1,
                                                          SalesBillDoc::Variant::OneGodown, SalesBillDoc::TaxInFooter);
            if (!filled) {
                state.SkipWithError("no such product");
                break;
            }
            benchmark::DoNotOptimize(l.stock);
        }
    });
}

}  // namespace SalesBillBench

BENCHMARK(SalesBillBench::BM_SaveStandardBill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(SalesBillBench::BM_StandardBillLineFill)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
