// The bill amounts of BillAmount.h over the rows of one read, each column
// found once by its place among the read's columns and read from the row in
// hand: a long read spares a search by name and a copy of the row per value.
// A row is anything that gives a column's value by its place (QSqlQuery,
// FileStatement, ServerStatement).
#pragma once

#include "core/LibFun01.h"

#include <span>

namespace BillAmount {

class Columns {
public:
    // The read's columns in order, each named as "Column" or "Table.Column".
    explicit Columns(std::span<const char* const> names);
    template <class Row>
    double lineTax(const Row& line) const
    {
        return sum(line, m_tax);
    }
    template <class Row>
    double lineTaxable(const Row& line) const
    {
        return valueAt(line, m_qty) * valueAt(line, m_rate) + sum(line, m_less);
    }
    template <class Row>
    double lineAmount(const Row& line) const
    {
        return lineTaxable(line) + lineTax(line);
    }
    template <class Row>
    double footer(const Row& head) const
    {
        return sum(head, m_footer);
    }

private:
    struct At {
        int sign;
        int at;  // -1: not read, which counts 0
    };
    template <class Row>
    static double valueAt(const Row& r, int i)
    {
        return i < 0 ? 0.0 : LibFun01::Val(r.value(i));
    }
    template <class Row, std::size_t N>
    static double sum(const Row& r, const At (&terms)[N])
    {
        double total = 0;
        for (const At& t : terms)
            total += t.sign * valueAt(r, t.at);
        return total;
    }

    int m_qty, m_rate;
    At m_less[2], m_tax[4], m_footer[6];
};

}  // namespace BillAmount
