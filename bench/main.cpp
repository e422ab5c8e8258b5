// Benchmark entry: a GUI application (offscreen) so report pages can be painted
// and windows filled.
#include "YearData.h"
#include "core/Allocator.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Allocator::keepFreedMemory();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    YearData::Release();
    return 0;
}
