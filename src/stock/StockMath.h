// The arithmetic of stock, batch balances and rate look-ups, apart from the
// database: what the library's queries feed and what its tests pin down.
#pragma once

#include <QDate>
#include <cmath>
#include <optional>
#include <vector>

namespace StockMath {

// --- quantities

// Which products a report keeps by their closing stock: nil or less, above
// nil, all, or compared with a quantity.
enum class StockFilter { Zero = 0, NonZero, All, Quantity };
enum class Compare { Equal = 0, Less, Greater };
bool PassesStock(StockFilter filter, Compare compare, double quantity, double closing);

// Billed-plus-free and free quantity of a set of stock rows, in one unit.
struct Quantity {
    double total = 0;
    double free = 0;
    Quantity& operator+=(const Quantity& o)
    {
        total += o.total;
        free += o.free;
        return *this;
    }
    Quantity& operator-=(const Quantity& o)
    {
        total -= o.total;
        free -= o.free;
        return *this;
    }
};

// Quantity modes of the stock position: 0 billed plus free, 1 billed only,
// 2 free only; any other mode gives 0.
double positionByMode(const Quantity& q, int mode);
// The movement routines answer the total for any mode other than 1 and 2.
double movementByMode(const Quantity& q, int mode);

// Document kinds counted inward whatever their date.
inline constexpr int kAlwaysInwardDocId = 147;

// --- batches

// The three parts of a batch balance, in base units.
struct BatchBalance {
    double opening = 0;  // part 1: opening rows (kind 99)
    double inward = 0;   // part 2
    double outward = 0;  // part 3
    double balance() const { return opening + inward - outward; }
};

// The batch's movements of one day (documents that move stock only).
struct BatchDay {
    QDate date;
    double inward = 0;
    double outward = 0;
};

// First outward date (of outDates, taken from `from` on, in date order) on
// which the closing balance, less the documents' present quantity plus the
// new one, would be below 0. Nothing when none is.
std::optional<QDate> firstNegativeDate(double opening, std::vector<BatchDay> days, std::vector<QDate> outDates,
                                       const QDate& from, double present, double newQty);

// Whether a document's batch quantity may move from oldDate to newDate: an
// earlier date always may; otherwise every outward date from oldDate up to
// (not including) newDate must keep the balance less the document's own
// quantity at 0 or above.
bool dateChangeAllowed(double opening, std::vector<BatchDay> days, std::vector<QDate> outDates, const QDate& oldDate,
                       const QDate& newDate, double ownQty);

// --- rates

// Where a dated rate comes from, in the order the look-up asks them.
enum class RateSource { Party = 0, Godown = 1, General = 2 };

struct RateRow {
    RateSource source = RateSource::General;
    long long id = 0;
    QDate date;
    int unitId = 0;
    double value = 0;
};

// The row that answers a dated rate look-up: rows dated after the date and
// rows whose rate is not above 0 never count; the first source (party, then
// godown, then general) that has a row wins; within it, rows in the asked
// unit come before rows of any unit; then the latest date, and on one date
// the highest row id (the rate recorded last).
std::optional<RateRow> pickRate(const std::vector<RateRow>& rows, const QDate& date, int unitId);

// Landing rate: less the first discount, less the footer discount, plus tax,
// plus add-other and less less-other, each percentage of the amount reached so far.
double landingRate(double rate, double disc1Rate, double discRate, double sTaxRate, double addOthRate,
                   double lessOthRate);

// A sum the year keeps by trigger, read: added and taken away row by row, it
// differs from a fresh sum in the last bits, so it is rounded to 9 decimals
// (quantities are entered with far fewer) and a stock that is truly 0 reads 0.
inline double keptRounded(double v)
{
    const double r = std::round(v * 1e9) / 1e9;
    return r == 0 ? 0.0 : r;
}

}  // namespace StockMath
