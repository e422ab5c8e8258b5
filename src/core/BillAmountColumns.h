// The bill amounts of BillAmount.h over the rows of one query, each column
// found once in its shape and read from the query's current row: a long
// read spares a search by name and a copy of the row per value.
#pragma once

#include <QSqlQuery>
#include <QSqlRecord>

namespace BillAmount {

class Columns {
public:
    explicit Columns(const QSqlRecord& shape);
    double lineTax(const QSqlQuery& line) const;
    double lineTaxable(const QSqlQuery& line) const;
    double lineAmount(const QSqlQuery& line) const { return lineTaxable(line) + lineTax(line); }
    double footer(const QSqlQuery& head) const;

private:
    int m_qty, m_rate;
    int m_less[2], m_tax[4], m_footer[6];
};

}  // namespace BillAmount
