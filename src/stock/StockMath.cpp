#include "stock/StockMath.h"

#include <algorithm>

namespace StockMath {

bool PassesStock(StockFilter filter, Compare compare, double quantity, double closing)
{
    switch (filter) {
    case StockFilter::Zero: return closing <= 0;
    case StockFilter::NonZero: return closing > 0;
    case StockFilter::All: return true;
    case StockFilter::Quantity:
        switch (compare) {
        case Compare::Equal: return closing == quantity;
        case Compare::Less: return closing < quantity;
        case Compare::Greater: return closing > quantity;
        }
    }
    return true;
}

namespace {

// Sums of two-decimal quantities leave dust; a balance is negative only
// beyond it.
constexpr double kDust = 1e-9;

void sortDays(std::vector<BatchDay>& days)
{
    std::stable_sort(days.begin(), days.end(), [](const BatchDay& a, const BatchDay& b) { return a.date < b.date; });
}

void sortUnique(std::vector<QDate>& dates)
{
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
}

// Closing balances walked forward: balanceAt(d) for non-decreasing d.
class RunningBalance {
public:
    RunningBalance(double opening, const std::vector<BatchDay>& days) : m_balance(opening), m_days(days) {}
    double at(const QDate& d)
    {
        while (m_next < m_days.size() && m_days[m_next].date <= d) {
            m_balance += m_days[m_next].inward - m_days[m_next].outward;
            ++m_next;
        }
        return m_balance;
    }

private:
    double m_balance;
    const std::vector<BatchDay>& m_days;
    size_t m_next = 0;
};

}  // namespace

double positionByMode(const Quantity& q, int mode)
{
    switch (mode) {
    case 0: return q.total;
    case 1: return q.total - q.free;
    case 2: return q.free;
    default: return 0;
    }
}

double movementByMode(const Quantity& q, int mode)
{
    if (mode == 1)
        return q.total - q.free;
    if (mode == 2)
        return q.free;
    return q.total;
}

std::optional<QDate> firstNegativeDate(double opening, std::vector<BatchDay> days, std::vector<QDate> outDates,
                                       const QDate& from, double present, double newQty)
{
    sortDays(days);
    sortUnique(outDates);
    RunningBalance bal(opening, days);
    for (const QDate& d : outDates) {
        if (d < from)
            continue;
        if (bal.at(d) - present + newQty < -kDust)
            return d;
    }
    return std::nullopt;
}

bool dateChangeAllowed(double opening, std::vector<BatchDay> days, std::vector<QDate> outDates, const QDate& oldDate,
                       const QDate& newDate, double ownQty)
{
    if (newDate < oldDate)
        return true;
    sortDays(days);
    sortUnique(outDates);
    RunningBalance bal(opening, days);
    for (const QDate& d : outDates) {
        if (d < oldDate)
            continue;
        if (d >= newDate)
            return true;
        if (bal.at(d) - ownQty < -kDust)
            return false;
    }
    return true;
}

std::optional<RateRow> pickRate(const std::vector<RateRow>& rows, const QDate& date, int unitId)
{
    // Later in this order is better: source first (lower wins), then the
    // asked unit, then date, then id.
    auto better = [unitId](const RateRow& a, const RateRow& b) {
        if (a.source != b.source)
            return a.source < b.source;
        const bool aUnit = a.unitId == unitId, bUnit = b.unitId == unitId;
        if (aUnit != bUnit)
            return aUnit;
        if (a.date != b.date)
            return a.date > b.date;
        return a.id > b.id;
    };
    std::optional<RateRow> best;
    for (const RateRow& r : rows) {
        if (!r.date.isValid() || r.date > date || !(r.value > 0))
            continue;
        if (!best || better(r, *best))
            best = r;
    }
    return best;
}

double landingRate(double rate, double disc1Rate, double discRate, double sTaxRate, double addOthRate,
                   double lessOthRate)
{
    double r = rate;
    r -= r * disc1Rate / 100;
    r -= r * discRate / 100;
    r += r * sTaxRate / 100;
    r += r * addOthRate / 100;
    r -= r * lessOthRate / 100;
    return r;
}

}  // namespace StockMath
