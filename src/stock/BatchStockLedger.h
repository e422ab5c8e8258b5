// The batch-wise stock ledger: for every batch that matches the filters, an
// opening row and one row per stock movement of the batch in the period,
// with the quantity received or issued and the running balance. The openings
// come from one grouped query, the movements from one ordered query over
// every chosen batch; the run goes to the year database's work table
// TempTblLedg under its own run id.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>

namespace BatchStockLedger {

struct Choice {
    long long prdId = 0;  // 0: every product
    QString batchNo;      // empty: every batch
    QDate expiry;         // only with a batch number; invalid: any
    QDate frDate;
    QDate toDate;
    bool zeroStock = false;  // keep batches with neither an opening nor a movement
};

struct Row {
    long long prdEntId = 0;
    QDate docDate;
    int docId = 0;
    QString docNo;
    QString docType;
    QString particular;
    double reIs = 0;  // received positive, issued negative; 0 on the opening row
    double balQty = 0;
};

// The rows, batch by batch in product then batch order. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace BatchStockLedger
