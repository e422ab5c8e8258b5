// Taxable amount and tax of one kind at one rate, over the documents of a
// period or over one document, for each data model's tax columns. The GSTR-3B
// summary and the e-way bill file ask these sums.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace LXUtilTax {

// Model codes: "STD", "RETAIL", "AMBER", "DALVINE" (the WIP model's columns).
// Tax kinds: "CGST" (or "VAT"), "SGST", "IGST", "CESS". spId above 0 asks for
// that document (of a listed kind and the open company) and ignores the dates;
// otherwise the documents dated from..to (inclusive) of the listed kinds.
// taxPosition "E" or "I" (rates exclude or include tax) matters only to the
// RETAIL taxable amount. A Null amount or rate column counts as 0. An unknown
// model gives 0; a failed read is shown and gives 0.
struct Query {
    QString taxKind;
    double rate = 0;
    QDate from;
    QDate to;
    QList<int> docIds;
    long long spId = 0;
    QString taxPosition = QStringLiteral("E");
    // SumsByRate only: above 0, a rate is listed only from lines of that section (SPDet.GdnId).
    long long listGdnId = 0;
};

double LXBasic(AppState& st, const QString& modelCode, const Query& q);
// allRates "YES" sums the STD tax at the rate; any other text over all rates.
double LXTax(AppState& st, const QString& modelCode, const Query& q, const QString& allRates);

double BasicRetail(AppState& st, const Query& q);
double BasicAmber(AppState& st, const Query& q);
double BasicStd(AppState& st, const Query& q);
double BasicDalvine(AppState& st, const Query& q);

double TaxRetail(AppState& st, const Query& q);
double TaxAmber(AppState& st, const Query& q);
double TaxStd(AppState& st, const Query& q, const QString& allRates);
double TaxDalvine(AppState& st, const Query& q);

// A period's sums of one tax kind, by rate. Central: lines at the central rate,
// the taxable amount of those without integrated tax; listed when a line at
// the rate has neither integrated tax nor cess. State: lines at the state rate,
// the taxable amount of those without integrated tax. Integrated and cess:
// lines at that rate.
struct RateSum {
    double basic = 0;
    double tax = 0;
    bool listed = false;
};
struct PeriodSums {
    QMap<double, RateSum> central;
    QMap<double, RateSum> state;
    QMap<double, RateSum> integrated;
    QMap<double, RateSum> cess;
};
// The four kinds' sums of the live documents of the open company and year,
// dated from..to, of the listed kinds, in one grouped query; q.taxKind, q.rate
// and q.spId are not read. Throws DbError; an unknown model gives no sums.
PeriodSums SumsByRate(AppState& st, const QString& modelCode, const Query& q);

// The columns a line's taxable amount adds to Qty x Rate, each with its sign
// ("-Disc1Val"), by model code and tax position; empty for an unknown model.
QStringList TaxableTerms(const QString& modelCode, const QString& taxPosition = QStringLiteral("E"));
// Qty x Rate plus the signed columns of a line row; a Null counts as 0.
double LineAmount(const QStringList& terms, const QSqlRecord& line);

}  // namespace LXUtilTax
