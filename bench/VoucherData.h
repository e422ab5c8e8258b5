// A synthetic year of vouchers for the balance and voucher benchmarks: party
// accounts with their opening balances, and bills, purchases, receipts,
// payments and journals spread over the year, each with debits equal to
// credits. The same seed gives the same data.
#pragma once

#include "core/AppState.h"

#include <QTemporaryDir>
#include <string>

namespace VoucherData {

// Accounts the generator adds besides the reserved ones (cash 1, sales 2,
// purchase 3, VAT 27, rounding 26).
inline constexpr long long kBank = 60;
inline constexpr long long kBankGroup = 40;
inline constexpr long long kExpenses[] = {61, 62, 63};
inline constexpr long long kFirstParty = 1001;

struct Recipe {
    int vouchers = 300000;
    int parties = 2000;
    int costCentres = 3;  // vouchers cycle through cost centres 1 to costCentres
    unsigned seed = 7;
};

struct Counts {
    long long vouchers = 0, lines = 0, openings = 0;
};

// Writes the accounts into the open company's masters and the openings and
// vouchers into its year database (which should hold none).
Counts Generate(AppState& st, const Recipe& recipe = {});

// The recipe of KV_BENCH_VOUCHERS vouchers (default 300,000) on back end 0
// (embedded), or of KV_BENCH_PG_VOUCHERS (default the same) on 1 (server).
Recipe RecipeFor(int backEnd);
// The name the recipe's year is kept by.
QString Key(const Recipe& r);

// The voucher year of RecipeFor(backEnd) in a company of its own, one a
// process shared by the benchmarks. On the embedded back end it is made anew
// in a temporary folder, dropped when the program ends; on the server of
// KV_TEST_PGHOST it is made once and kept as template catalogues while that
// server runs (see YearData::CopyServerYear), and each process works on a
// copy it drops at its end.
struct Year {
    QTemporaryDir dir;
    AppState st;
    Counts counts;
    std::string error;  // why the back end is not measured
};
Year* Get(int backEnd);
// The embedded year.
Year& KeptYear();

// The state of the voucher year of the benchmark's first argument (0
// embedded, 1 the server), or null with the benchmark skipped when that back
// end cannot be measured.
template <typename State>
AppState* YearOf(State& state)
{
    Year* y = Get(int(state.range(0)));
    if (!y->error.empty()) {
        state.SkipWithError(y->error.c_str());
        return nullptr;
    }
    return &y->st;
}

}  // namespace VoucherData
