// The bill amounts of BillAmount.h over the rows of one query, each column
// found once in its shape: a long read spares a search by name per value.
#pragma once

#include <QSqlRecord>

namespace BillAmount {

class Columns {
public:
    explicit Columns(const QSqlRecord& shape);
    double lineTax(const QSqlRecord& line) const;
    double lineTaxable(const QSqlRecord& line) const;
    double lineAmount(const QSqlRecord& line) const { return lineTaxable(line) + lineTax(line); }
    double footer(const QSqlRecord& head) const;

private:
    int m_qty, m_rate;
    int m_less[2], m_tax[4], m_footer[6];
};

}  // namespace BillAmount
