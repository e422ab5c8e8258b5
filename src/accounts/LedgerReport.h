// The ledger's report files (rptLedger, rptLedgDlyBal) over the rows of a
// ledger in hand, as they would read them from its run of ActLedg: nothing
// is written for them. On the screen the first page shows at once and the
// rest is laid out a slice at a time from the event loop; the printer and a
// file get the whole report.
#pragma once

#include "accounts/LedgerBook.h"
#include "printing/ReportRequest.h"

#include <QStringList>
#include <memory>

namespace LedgerReport {

// The run's columns as the report files name them ("ActLedg.DocDate", ...).
const QStringList& Fields();

// The rows as a report reads them from the run: every row, or only the
// dated ones (the daily balances' filter leaves the inner rows out). Rows
// come into sight as show() is asked for them.
class Rows : public ReportBuilder::RowSource {
public:
    Rows(QList<LedgerBook::Row> rows, bool datedOnly);
    qsizetype size() const override { return m_shown; }
    QVariant value(qsizetype row, int field) const override;
    // Brings up to n more rows into sight; false once all are.
    bool show(qsizetype n);

private:
    QList<LedgerBook::Row> m_rows;
    QList<qsizetype> m_places;  // with datedOnly, the dated rows' places
    bool m_datedOnly = false;
    qsizetype m_shown = 0;
};

// Sends the request's report (its file, formulas and destination set) over
// the rows, slice rows laid out at a time on the screen. Gives the document
// sent. Throws ReportError.
std::shared_ptr<const ReportDocument> Run(ReportRequest& r, QList<LedgerBook::Row> rows, bool datedOnly,
                                          qsizetype slice = ReportRequest::kTableSlice);

}  // namespace LedgerReport
