// Benchmark entry: a GUI application (offscreen) so report pages can be painted
// and windows filled.
#include "YearData.h"
#include "core/Allocator.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The chosen display, and after each benchmark's runs the company years
// are let go: the next benchmark works on a fresh copy, not on the rows and
// the server's statistics an earlier one left.
class FreshYears : public benchmark::BenchmarkReporter {
public:
    explicit FreshYears(benchmark::BenchmarkReporter* shown) : m_shown(shown) {}
    bool ReportContext(const Context& context) override { return m_shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        m_shown->ReportRuns(runs);
        YearData::Release();
    }
    void Finalize() override { m_shown->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_shown;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Allocator::keepFreedMemory();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    FreshYears shown(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&shown);
    benchmark::Shutdown();
    YearData::Release();
    return 0;
}
