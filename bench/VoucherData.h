// A synthetic year of vouchers for the balance and voucher benchmarks: party
// accounts with their opening balances, and bills, purchases, receipts,
// payments and journals spread over the year, each with debits equal to
// credits. The same seed gives the same data.
#pragma once

#include "core/AppState.h"

#include <QTemporaryDir>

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

// The voucher year of the default recipe (KV_BENCH_VOUCHERS sets the number
// of vouchers) in a company of its own, made once a process in a temporary
// folder and dropped when the program ends.
struct Year {
    QTemporaryDir dir;
    AppState st;
    Counts counts;
};
Year& KeptYear();

}  // namespace VoucherData
