// The batch-wise stock summary: for every batch of the company that matches
// the filters, its opening before a date, its receipts and issues up to an
// as-on date, the balance, its latest purchase, sales and MRP rates and the
// product's tax. Quantities come from two grouped queries over the batch
// movements, rates and taxes from one query each; the run is written to the
// year database's work table TempTbl under its own run id.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>

namespace BatchStockSummary {

struct Choice {
    long long prdId = 0;  // 0: every product
    QString batchNo;      // empty: every batch
    QDate expiry;         // only with a batch number; invalid: any
    QDate frDate;
    QDate asOnDate;
    int gdnId = 0;  // 0: every godown
    QString gdnName;
    int unitChoice = 0;
    bool zeroStock = false;  // keep batches whose balance is 0
};

struct Row {
    long long prdEntId = 0;
    long long prdId = 0;
    double opening = 0;
    double received = 0;
    double issued = 0;
    double balance = 0;
    double purRate = 0;
    double salRate = 0;
    double mrpRate = 0;
    QString taxType;
    double taxRate = 0;
    double value = 0;  // base balance x the latest purchase's rate per base unit
};

struct Batch {
    long long id = 0;
    long long prdId = 0;
};
// The company's batches of the product (0: every product) and batch number
// (trimmed, any case; empty: every batch), of the expiry when one is given
// with a batch number, in product then batch order. Throws DbError.
QList<Batch> Batches(const AppState& st, long long prdId, const QString& batchNo, const QDate& expiry);

// The rows in product then batch order. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

// The heading of the run: "Batch Number Wise Stock Summary of ..." with the
// godown, the dates and the unit's text.
QString Heading(const Choice& c, const QString& unitText);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const Choice& c, const QList<Row>& rows);

}  // namespace BatchStockSummary
