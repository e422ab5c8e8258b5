// The product purchase-rate report: every purchase line of the open year,
// product by product, with its invoice rate and the net cost per unit after
// the document's discounts, tax and charges, as a run of TmpPurRate. The run
// belongs to its window, so two workstations never print each other's rows.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>

namespace PurchaseRates {

struct Row {
    QDate docDate;
    QString docNo;  // prefix + " " + number
    long long prdId = 0;
    QString product;  // name, product details, colour or batch and expiry
    double purRate = 0;
    double finalRate = 0;
};

// The purchase kinds read.
const QList<int>& PurchaseKinds();

// The product's text on a line of a document of kind docId.
QString ProductText(const AppState& st, const QString& name, const QString& spec, int docId, const QString& batch,
                    const QString& expiry);

// The rows of every product of the company's groups, group by group, each
// product's lines by date and line number. Throws DbError.
QList<Row> Build(const AppState& st);

// TmpPurRate and its columns after the run and row ids.
const ReportRun::Table& Table();

// Replaces run lastRunId by the rows of the open year; returns the new run id.
// Throws DbError.
long long Fill(const AppState& st, Connection& datWk, long long lastRunId);

// Deletes a run's rows. Throws DbError.
void DeleteRun(Connection& datWk, long long runId);

}  // namespace PurchaseRates
