// The detail and summary registers: the lines (detail) or the bills (summary)
// of one kind of documents in a period, grouped by product, party, customer,
// salesman or section, with a total row after each group and a grand total.
// Computed from one query over the lines joined to their headers, with the
// masters read once per run; the columns come from TaxDetails.
#pragma once

#include "tax/LineTaxRegister.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace DetailSummaryRegister {

// What the register selection hands over.
struct Params {
    int intOptType = 1;  // destination: 1 sales retail ... 10 material received for job work
    int intopt = 1;      // bill series: 1 A, 2 B, 3 A and B
    int intGrpType = 0;  // 1 product, 2 party, 3 counter customer, 4 salesman, 5 section
    long long lngGrpId = 0;
    int intSalM = 1;  // 1 the bill's salesman, 2 the line's
    int OptDet = 1;   // 1 detail, 2 summary
    QDate DocDate;
    QDate ToDate;
    int intCash = 0;      // summary: 1 cash bills, 2 credit bills, 0 both
    int paid = 0;         // summary of wholesale sales: 1 paid bills, 2 unpaid, 0 both
    bool payAll = false;  // "Both" of the payment options, for the summary's title
};

// The document kinds of a destination and series; empty for any other pair.
QList<int> DocKinds(int intOptType, int intopt);

// " Sales Cash", " Sales Credit" ... by destination; "" for any other.
QString KindText(int intOptType);
QString DetailHeading(const Params& p);
QString SummaryHeading(const Params& p);

// Said in the window when the salesman of the lines is asked for: the lines
// keep none, so the bills' salesmen group them.
extern const QString kNoLineSalesman;

struct Result {
    bool hasColumns = false;  // false: TaxDetails has no row, nothing else was read
    LineTaxRegister::Layout layout;
    QList<LineTaxRegister::Row> rows;  // the sub-heading row, then the rows and totals
    QString note;                      // what could not be grouped as asked
};

using Progress = std::function<void(int done, int total)>;

// One row per line, a total row after each group, a grand total row when all
// members are listed. Throws DbError.
Result RunDetail(AppState& st, const Params& p, const Progress& progress = {});
// One row per bill (per run of its lines within a group), a total row after
// each group, a grand total row when all members are listed. Throws DbError.
Result RunSummary(AppState& st, const Params& p, const Progress& progress = {});

}  // namespace DetailSummaryRegister
