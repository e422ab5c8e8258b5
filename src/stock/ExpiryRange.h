// Expiry within a date range: the batches with stock whose expiry falls in
// the month of one date, or within a range of months (either end may be
// open), with their purchase rate, sales rate and supplier. Balances, rates
// and suppliers of all batches come from one query each; the run is written
// to the work table TmpMedExp that the expiry ageing also fills.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace ExpiryRange {

struct Choice {
    QDate date;          // stock and rates are taken on it; its month under onDate
    bool onDate = true;  // false: the range below
    QDate first;         // first month of the range; invalid: open
    QDate last;          // last month of the range; invalid: open
};

// "Please enter date range." when a range has neither end; else empty.
QString Check(const Choice& c);

// Whether a batch of this expiry is listed.
bool Listed(const QDate& expiry, const Choice& c);

struct Row {
    long long prdEntId = 0;
    long long prdId = 0;
    QDate expiry;
    double stock = 0;
    double purRate = 0;
    double salRate = 0;
    long long purActId = 0;
};

// One row per listed batch with stock above 0 at the date (location
// gintLocId, every godown): by product for one month, by expiry then product
// for a range. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

// Rows of TmpMedExp (ExpiryAgeing::Table()), the ageing columns 0.
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace ExpiryRange
