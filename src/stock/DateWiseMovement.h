// Day-by-day stock movement of chosen products: for every day of the period
// on which a product was received or issued, its stock before the day, the
// day's receipts and issues and the stock after it; a product that did not
// move gets one row at the start date with its stock then, when it has any.
// The stock before the start comes from one pass over the journal and the
// days from one grouped query, each day's opening carried from the last, so
// the rows of a product always chain. Written as a run of StkMntDtPrd.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QList>
#include <QString>

namespace DateWiseMovement {

struct Product {
    long long prdId = 0;
    QString code;
    QString name;
};
// The company's products by name, as the window lists them. Throws DbError.
QList<Product> Products(const AppState& st);

struct Choice {
    QDate frDate;
    QDate toDate;
    QList<Product> products;  // the ticked ones, in list order
    int gdnId = 0;            // 0: every godown
    int unitChoice = 0;       // 0 base, 1 second, 2 third unit
};

struct Row {
    long long prdId = 0;
    QString prdName;
    QDate docDate;
    double opQty = 0;
    double rctQty = 0;
    double isuQty = 0;
    double clStk = 0;
};

// The rows, product by product in the order given, each product's days in
// date order. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace DateWiseMovement
