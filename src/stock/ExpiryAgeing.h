// Expiry ageing as on a date: every batch of the company with stock whose
// expiry month is the date's month or later (expiring) or earlier (expired),
// its stock in one of four columns by the months between its expiry and the
// date. Balances and purchase rates of all batches come from one query
// each; the run is written to the work table TmpMedExp.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace ExpiryAgeing {

enum class Kind { Expiring = 1, Expired = 2 };

struct Choice {
    QDate date;
    Kind kind = Kind::Expiring;
    int a1 = 0, a2 = 0, a3 = 0;  // month limits between the four columns
};

// The limits' message and the box (1 to 3) to go back to; an empty message
// when 0 <= a1 < a2 < a3 and they are not all 0.
QPair<QString, int> CheckAgeingMonths(int a1, int a2, int a3);

// The column (1 to 4) of an expiry for the date, comparing year and month
// only; 0 when the expiry lies on the other side of the date's month.
int Column(const QDate& expiry, const Choice& c);

struct Row {
    long long prdEntId = 0;
    long long prdId = 0;
    double stock = 0;
    double purRate = 0;
    int column = 0;
};

// One row per batch with stock above 0 at the date (location gintLocId,
// every godown), in product then batch order. A batch whose expiry is no
// date is left out. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);

// The base-unit rate of each batch's first movement of the kinds dated up
// to the date, in stored order, every godown and location. Throws DbError.
QHash<long long, double> FirstRates(const AppState& st, const QList<int>& kinds, const QDate& date);

const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace ExpiryAgeing
