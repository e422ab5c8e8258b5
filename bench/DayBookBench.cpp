// The day book of the company year (see YearData.h) on the screen as its
// window shows it, on the embedded back end (first argument 0) or the
// PostgreSQL server of KV_TEST_PGHOST (1): to its first page (second
// argument 0), or to the whole report read on from there (1).
#include "YearData.h"

#include "accounts/ui/VoucherRegisterWindow.h"
#include "core/ui/DateField.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DayBookYearShown(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        frmDayBookRpt w(y.st);
        w.dtpfrom->setDate(y.st.gdtFrDate);
        w.dtpto->setDate(y.st.gdtToDate);
        std::shared_ptr<const ReportDocument> shown;
        const ReportRequest::Presenter old = ReportRequest::setPresenter(
            [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
        int pages = 0, rows = 0;
        for (auto _ : state) {
            w.cmdOk_Click();
            if (!shown) {
                state.SkipWithError("nothing shown");
                break;
            }
            benchmark::DoNotOptimize(shown->pages.at(0).lines.size());
            if (state.range(1) == 1)
                shown->pages.finish();
            pages = shown->pageCount();
            rows = shown->rowCount;
            shown.reset();  // the preview closes: the reading stops
        }
        ReportRequest::setPresenter(old);
        state.counters["pages"] = pages;
        state.counters["rows"] = rows;
    });
}
BENCHMARK(BM_DayBookYearShown)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
