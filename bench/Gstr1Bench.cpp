// The GSTR-1 workbook and the HSN summary of a quarter of 25,000 sales bills
// of eight lines (2,000 parties, a third of them registered, in five states;
// 5,000 products under 400 HSN codes) on the embedded back end.
#include "SyntheticData.h"
#include "YearData.h"
#include "core/GstCodes.h"
#include "tax/Gstr1Worksheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Quarter {
    QTemporaryDir dir;
    QTemporaryDir out;
    AppState st;
};

constexpr int kBills = 25000;
constexpr int kLines = 8;
constexpr int kParties = 2000;
constexpr int kProducts = 5000;

std::unique_ptr<Quarter>& keptQuarter()
{
    static std::unique_ptr<Quarter> q;
    return q;
}

void dropQuarter() { keptQuarter().reset(); }

void generate(AppState& st)
{
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    const int co = st.gintNewId;
    const QStringList states{QStringLiteral("27"), QStringLiteral("27"), QStringLiteral("07"), QStringLiteral("29"),
                             QStringLiteral("24")};
    {
        Transaction tr(mst);
        for (int i = 1; i <= kParties; ++i) {
            const long long id = 50000 + i;
            const QString state = states[i % states.size()];
            mst.execute(QStringLiteral("Insert into ActMst (ActId, NewId, ActName, ActGrpId, GSTStateCode) "
                                       "values (?, ?, ?, 4, ?)"),
                        {id, co, QStringLiteral("Party %1").arg(i), state});
            // A GSTIN the portal takes, its check character computed.
            const QString first14 = state + QStringLiteral("AAAPR%1A1Z").arg(i, 4, 10, QLatin1Char('0'));
            mst.execute(QStringLiteral("Insert into ActDet (ActId, Ext6) values (?, ?)"),
                        {id, i % 3 == 0 ? first14 + GstCodes::GstinCheck(first14) : QString()});
        }
        for (int i = 1; i <= kProducts; ++i)
            mst.execute(QStringLiteral("Insert into PrdMst (PrdId, NewId, PrdName, PrdIdMark) values (?, ?, ?, ?)"),
                        {90000 + i, co, QStringLiteral("Product %1").arg(i), QString::number(30040000 + i % 400)});
        tr.commit();
    }
    Transaction tr(yr);
    long long lineId = 0;
    for (int b = 1; b <= kBills; ++b) {
        const long long party = 50000 + 1 + b % kParties;
        const bool inter = states[(b % kParties + 1) % states.size()] != QLatin1String("27");
        yr.execute(QStringLiteral("Insert into SP (SPId, NewId, OldId, SttsId, DocId, DocPref, DocNo, DocDate, "
                                  "Act1Id, CNTId, RoundUp) values (?, ?, ?, '1', ?, 'WS', ?, ?, ?, ?, 0.25)"),
                   {b, co, st.gintOldId, b % 4 ? 93 : 210, b, yr.bindable(st.gdtFrDate.addDays(b * 91 / kBills)), party,
                    party});
        for (int l = 1; l <= kLines; ++l) {
            const double qty = 1 + (b + l) % 9, rate = 10 + (b * l) % 300;
            const double half = (l % 2 ? 6 : 9), value = qty * rate * half / 100;
            yr.execute(QStringLiteral("Insert into SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, "
                                      "Disc1Val, Disc3Val, ExRate, ExPUnit, SGSTRate, SGSTVal, IGSTRate, IGSTVal, "
                                      "CESSVal) values (?, ?, ?, ?, 1, ?, 0, ?, 0, 0, ?, ?, ?, ?, ?, ?, 0)"),
                       {++lineId, b, l, 90000 + 1 + (b * 7 + l) % kProducts, qty, rate, inter ? 0.0 : half,
                        inter ? 0.0 : value, inter ? 0.0 : half, inter ? 0.0 : value, inter ? half * 2 : 0.0,
                        inter ? value * 2 : 0.0});
        }
    }
    tr.commit();
    yr.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

Quarter& quarter()
{
    std::unique_ptr<Quarter>& q = keptQuarter();
    if (!q) {
        q = std::make_unique<Quarter>();
        qAddPostRoutine(dropQuarter);
        SyntheticData::MakeCompany(q->st, q->dir.path());
        q->st.gstrGSTStateCode = QStringLiteral("27");
        generate(q->st);
    }
    return *q;
}

// The first quarter of the year, model AMBER, the workbook into folder.
Gstr1Worksheet::Params params(AppState& st, const QString& folder)
{
    Gstr1Worksheet::Params p;
    p.from = st.gdtFrDate;
    p.to = st.gdtFrDate.addMonths(3).addDays(-1);
    p.modelCode = QStringLiteral("AMBER");
    p.outputFolder = folder;
    return p;
}

// KV_BENCH_GSTR1_KEEP names a folder to keep the last workbook of each
// benchmark in, to compare builds byte for byte.
void keepWorkbook(const QString& written, const QString& name)
{
    const QString keep = qEnvironmentVariable("KV_BENCH_GSTR1_KEEP");
    if (keep.isEmpty() || written.isEmpty())
        return;
    const QString to = QDir(keep).filePath(name + QStringLiteral(".xlsx"));
    QFile::remove(to);
    QFile::copy(written, to);
}

// Times the whole export and keeps its last workbook as name.
void timeExport(benchmark::State& state, AppState& st, const Gstr1Worksheet::Params& p, const QString& name)
{
    QString written;
    for (auto _ : state) {
        const Gstr1Worksheet::Result r = Gstr1Worksheet::Exporting_GST_Offline_Sheet(st, p);
        if (!r.ok)
            state.SkipWithError(r.reason.toStdString().c_str());
        written = r.path;
    }
    keepWorkbook(written, name);
}

}  // namespace

// The whole export: rows, HSN summary and the workbook written.
static void BM_Gstr1Quarter(benchmark::State& state)
{
    Quarter& q = quarter();
    const Gstr1Worksheet::Params p = params(q.st, q.out.path());
    timeExport(state, q.st, p, QStringLiteral("quarter"));
    const Gstr1Worksheet::Rows rows = Gstr1Worksheet::Collect(q.st, p);
    state.counters["b2b"] = double(rows.b2b.size());
    state.counters["b2cs"] = double(rows.b2cs.size());
}
BENCHMARK(BM_Gstr1Quarter)->Unit(benchmark::kMillisecond);

static void BM_HsnSummaryQuarter(benchmark::State& state)
{
    Quarter& q = quarter();
    const Gstr1Worksheet::Params p = params(q.st, q.out.path());
    qsizetype rows = 0;
    for (auto _ : state)
        rows = Gstr1Worksheet::HSN_Summary(q.st, p).size();
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_HsnSummaryQuarter)->Unit(benchmark::kMillisecond);

// The same export of the first quarter of the company year (YearData.h;
// 25,000 of its 100,000 bills): argument 0 embedded, 1 the PostgreSQL server
// of KV_TEST_PGHOST. Run it apart from BM_Gstr3BMonth, which gives the
// year's lines other tax rates.
static void BM_Gstr1QuarterYear(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        QTemporaryDir out;
        timeExport(state, y.st, params(y.st, out.path()), QStringLiteral("year%1").arg(state.range(0)));
    });
}
BENCHMARK(BM_Gstr1QuarterYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same quarter after a busy shop's 2,400 bills of April to September
// were entered after the year's others (YearData::BusyBills): the quarter's
// bills no longer lie in one run of ids.
static void BM_Gstr1QuarterYearLateBills(benchmark::State& state)
{
    YearData::OnYear(state, [&](YearData::Year& y) {
        YearData::BusyBills(y);
        QTemporaryDir out;
        timeExport(state, y.st, params(y.st, out.path()), QStringLiteral("late%1").arg(state.range(0)));
    });
}
BENCHMARK(BM_Gstr1QuarterYearLateBills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
