// Local body tax: the company's LBT rates by date and VAT rate (LBTSet), and
// the LBT report of a period's lines of one kind of document.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace LocalBodyTax {

struct Rate {
    QDate date;  // first day the rate applies
    double vatRate = 0;
    double lbtRate = 0;
};

// Every stored rate, by date (saving order within a date).
QList<Rate> ReadRates(Connection& set);
// Replaces the whole table by rates, numbered 1, 2, 3 ... in their order, in
// one transaction.
void SaveRates(Connection& set, int newId, const QList<Rate>& rates);
// The LBT rate of the latest row for exactly vatRate dated on or before
// onDate (among rows of one date, the first saved); 0 without one.
double GETLBTRate(const QList<Rate>& rates, const QDate& onDate, double vatRate);

// The document kinds of the report's options.
enum class Kind { Sales = 93, SalesReturn = 96, Purchase = 92, PurchaseReturn = 97 };
QString KindWord(Kind kind);

struct Line {
    QDate docDate;
    QString billNo;
    QString party;
    QString product;
    double qty = 0;
    double rate = 0;
    double amount = 0;  // Qty x Rate less the discounts, to two decimals
    double vatRate = 0;
    double lbtRate = 0;  // 0 for a party that is no LBT party
    double lbtAmount = 0;
};

struct Report {
    QList<Line> lines;
    double amountTotal = 0;
    double lbtTotal = 0;
};

// The lines of the kind's bills of the company and year dated from..to, by
// date and number; each line's LBT rate is the one of its bill's date.
Report Run(Connection& year, Connection& mst, Connection& set, int newId, int oldId, Kind kind, const QDate& from,
           const QDate& to);

// The list's rows as they are shown, printed and exported: a row per line,
// then the totals row.
QList<QStringList> ListRows(const Report& r);
QStringList ListHeadings();
// "LBT Sales Report from 01-Apr-2026 to 31-Mar-2027".
QString Heading(Kind kind, const QDate& from, const QDate& to);

}  // namespace LocalBodyTax
