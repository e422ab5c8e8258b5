// The ledger's report files (rptLedger, rptLedgDlyBal) over the rows of a
// ledger in hand, as they would read them from its run of ActLedg: nothing
// is written for them. On the screen the first page shows at once and the
// rest is laid out a slice at a time from the event loop; the printer and a
// file get the whole report.
#pragma once

#include "accounts/LedgerBook.h"
#include "printing/ReportRequest.h"

#include <QStringList>
#include <functional>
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
    // The rows of a ledger made as they are asked for.
    Rows(std::shared_ptr<LedgerBook::Growing> ledger, bool datedOnly);
    qsizetype size() const override { return m_shown; }
    QVariant value(qsizetype row, int field) const override;
    // Brings up to n more rows into sight, making the ledger's next part
    // when its rows are all in sight; false once all are. Throws DbError.
    bool show(qsizetype n);

private:
    const QList<LedgerBook::Row>& all() const { return m_ledger ? m_ledger->rows() : m_rows; }
    // The rows made since, placed.
    void place();

    QList<LedgerBook::Row> m_rows;
    std::shared_ptr<LedgerBook::Growing> m_ledger;
    QList<qsizetype> m_places;  // with datedOnly, the dated rows' places
    qsizetype m_placed = 0;     // rows looked at for them
    bool m_datedOnly = false;
    qsizetype m_shown = 0;
};

// Sends the request's report (its file, formulas and destination set) over
// the rows, slice rows laid out at a time on the screen. Gives the document
// sent. Throws ReportError.
std::shared_ptr<const ReportDocument> Run(ReportRequest& r, QList<LedgerBook::Row> rows, bool datedOnly,
                                          qsizetype slice = ReportRequest::kTableSlice);
// The same over a ledger made as the report asks for its rows: on the
// screen the first page shows once the ledger's first days are made. A
// database error goes to failed, before the first page as after it (the
// reading then ends there). False after a failure before the report was
// shown or sent.
bool Run(ReportRequest& r, std::shared_ptr<LedgerBook::Growing> ledger, bool datedOnly,
         const std::function<void(const DbError&)>& failed, qsizetype slice = ReportRequest::kTableSlice);

}  // namespace LedgerReport
