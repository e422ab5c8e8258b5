// Price labels of a document's lines: the lines offered, the work table
// TblPrintLbl (one row per label) that the label reports read, and the hand
// over to the report engine, which the windows library installs.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>
#include <functional>

struct LabelLine {
    long long spDetId = 0;
    long long prdId = 0;
    int quantity = 0;  // labels wanted
    QString retlCode;
    QString prdName;
    QString batchNo;
    QString expiry;
    double mrpRate = 0;
};

namespace LabelPrint {

// Report files of the three label sheets.
inline const QString Report3x10 = QStringLiteral("\\RptPrdLbl310.rpt");
inline const QString Report3x12 = QStringLiteral("\\RptPrdLbl.rpt");
inline const QString Report3x7 = QStringLiteral("\\RptPrdLblLsr.rpt");

// The document's lines in line order; the quantity is the line's whole quantity.
QList<LabelLine> Lines(AppState& st, long long spId);

// Empties TblPrintLbl and writes one row per label: `quantity` rows for each
// line (PrintId highest plus one, PrdId, MrpRate, RetlCode, PrdName). Returns the rows written.
int WriteLabels(AppState& st, const QList<LabelLine>& lines);

// Runs a report file on the work table; the report library installs it.
using Runner = std::function<bool(AppState& st, const QString& reportFile)>;
Runner SetRunner(Runner runner);
bool HasRunner();
// False when no runner is installed or the run failed.
bool Run(AppState& st, const QString& reportFile);

}  // namespace LabelPrint
