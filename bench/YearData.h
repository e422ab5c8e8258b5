// The company year of SyntheticData::GenerateYear for the benchmarks. Saving
// a year of bills takes minutes, so it is made once per recipe and back end
// and kept: on the embedded back end as files in KV_BENCH_DATA (default
// bench-data beside kvbench), on the PostgreSQL server of KV_TEST_PGHOST as
// template catalogues kept while that server runs. Each run works on a copy.
// KV_BENCH_BILLS sets the number of bills (default 100,000), and
// KV_BENCH_PG_BILLS that of the server's year (default the same).
#pragma once

#include "SyntheticData.h"
#include "core/DbError.h"
#include "printing/ReportRequest.h"

#include <QFile>
#include <QTemporaryDir>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace YearData {

struct Year {
    QTemporaryDir dir;
    AppState st;
    SyntheticData::YearRecipe recipe;
    std::string error;  // why the back end is not measured
    long long billSpId = 0;
    std::set<std::pair<long long, int>> stocked;  // batches and godowns GiveStock filled
    bool busy = false;                            // BusyBills saved
    int serial = 0;  // which copy of the process this is, for what a benchmark adds to it once
};

SyntheticData::YearRecipe RecipeFor(int backEnd);

// The year on back end 0 (embedded) or 1 (server): a copy of its own for
// each benchmark (all its repetitions), made when the benchmark first asks,
// so that no benchmark's figures depend on what ran before it in the
// process (the bills an earlier one saved, the server's statistics of them).
Year* Get(int backEnd);
// Points st (set to the server, its catalogue prefix its own) at a copy of
// the server's year of key, and copies that year's local files into the
// folder into. The year is made once with generate (which writes the open,
// empty company and says what it made) and kept as template catalogues while
// that server runs; label names it in the progress lines.
void CopyServerYear(AppState& st, const QString& into, const QString& key, const QString& label,
                    const std::function<QString(AppState& gen)>& generate);

// Points st at the server of KV_TEST_PGHOST under catalogues named by
// prefix when backEnd is 1, then runs make; gives why the back end cannot be
// measured (no server, a database error), or nothing.
std::string Make(AppState& st, int backEnd, const QString& prefix, const std::function<void()>& make);

// Closes the years and drops the server's copy; main calls it after each
// benchmark and at the end, while the application and its database drivers
// still stand.
void Release();

// Every batch of the year's first products, in product and batch order, as
// bill lines of one strip at the sample rates.
QList<SyntheticData::BillLine> BatchLines(Year& y, int products);
// The product with the most lines in the year (of a tie, the lowest id).
long long BusiestProduct(Year& y);
// A bill of the year's first products, lines lines long, in each product's
// first batch, for the benchmarks to save, load and print.
SyntheticData::Bill SampleBill(Year& y, int lines, const QDate& date);

// An opening of a million strips at the year's start for each batch in each
// godown, once a copy: the bigger years sell more than their openings held,
// and a benchmark that saves or checks issues must not run a batch short.
void GiveStock(Year& y, const QList<long long>& prdEntIds, const QList<int>& gdns = {1});

// A busy shop's fast movers: 2,400 bills of the year's first ten products
// (their three batches in turn, one strip a line, 800 movements a batch),
// dated April to September and saved after the year's others, once a copy.
void BusyBills(Year& y);

// The SPId of a 100-line bill (number kBillNo) saved into the year through
// the save once a copy, for the benchmarks that load and print a bill.
inline constexpr long long kBillNo = 900001;
inline constexpr int kBillLines = 100;
long long SavedBill(Year& y);

// The report file laid out to its first page over the selection, sorted on
// sortField when one is given.
std::shared_ptr<const ReportDocument> FirstPage(AppState& st, const QString& file, const QString& selection,
                                                const QString& sortField = QString());

// Runs a benchmark body on the year of state.range(0), or skips it with the
// reason the back end cannot be measured.
template <typename State, typename Body>
void OnYear(State& state, Body&& body)
{
    Year* y = Get(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return;
    }
    try {
        body(*y);
    } catch (const DbError& e) {
        state.SkipWithError(e.description().toStdString().c_str());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The file the environment variable names, to keep a run's last rows in and
// compare builds byte for byte, opened empty; false when none is named or it
// does not open.
bool openKeep(QFile& f, const char* variable);

}  // namespace YearData
