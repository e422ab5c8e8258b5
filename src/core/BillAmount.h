// What a sales bill amounts to, from its stored lines and header: one
// definition for the bill-amount queries and the printed bills, so a print
// always shows the figures the bill was saved with.
#pragma once

#include <QSqlRecord>
#include <QString>

namespace BillAmount {

// SQL expressions over SPDet and SP, with the columns bare (a caller that
// meets Null columns wraps them itself).
QString LineSql();    // (Qty * Rate) - Disc1Val - Disc3Val + every tax of the line
QString FooterSql();  // -DiscVal + STaxVal + TOTVal + AddOthVal - LessOthVal + RoundUp

// The same over a read row, Null counting as 0.
double LineTax(const QSqlRecord& line);      // ExPUnit + SGSTVal + IGSTVal + CESSVal
double LineTaxable(const QSqlRecord& line);  // Qty * Rate - Disc1Val - Disc3Val
double LineAmount(const QSqlRecord& line);   // taxable plus tax
double Footer(const QSqlRecord& head);

}  // namespace BillAmount
