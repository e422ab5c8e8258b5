// What the stock viewers hand the report engine: opening stock and the stock
// adjustments of a document kind, and the stock log of the open company.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <optional>

namespace StockReports {

// The viewer a report belongs to; each reports its failures in its own box.
enum class Viewer {
    Batches,  // opening stock and the adjustments with batches (99, 100, 101)
    Plain,    // the adjustments without batches (82, 83)
    Log,      // the stock log
};

// The document a stock viewer prints: the SF1Id that the adjustment window
// last saved (its lngTemp), 0 until it has saved. Opening stock needs none.
struct Document {
    long long sf1Id = 0;
    int docId = 0;  // its kind; 0 none
};

struct Kind {
    int docId = 0;
    QString caption;     // "Opening Stock", "Excess Of Stock", "Shortage Of Stock"
    QString reportFile;  // in the program folder, "\RptPhrmOpStk.rpt"
    QString heading;     // value of formula 6 (RptHdng); empty: not set
    // Data files by slot: 'M' the company masters, 'Y' the open year.
    QString dataFiles;
};

// The kind a viewer prints for a document kind; nullopt for a kind it does not.
std::optional<Kind> kindOf(Viewer viewer, int docId);
// The caption of a document kind of the viewer; empty for any other kind.
QString captionOf(Viewer viewer, int docId);

// Everything after the destination: report file, selection, password,
// company formulas, formula 6 and data files. A kind the viewer does not
// print sets no report file, so the run says so.
void setUpDocument(ReportRequest& r, const AppState& st, Viewer viewer, int docId, const Document& doc);
// The stock log of the open company, with formulas 1 to 7 and the log's file.
void setUpLog(ReportRequest& r, const AppState& st);

// Runs the report; a failure is shown in the viewer's own box.
void run(ReportRequest& r, Viewer viewer);

}  // namespace StockReports
