// Pieces the saves of trade documents share: a row written as column = value
// pairs, reading the date cells of a line grid, the batch register's key of
// a batch number.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "core/RowBatch.h"
#include "core/SaveKeys.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace DocRows {

// A row written as column = value pairs: inserted whole, or updated in place.
using Row = ColumnRow;

// A date cell: a date, or a date written as dd/MMM/yyyy, dd/MM/yyyy or yyyy-MM-dd.
QDate CellDate(const QVariant& v);
// An expiry as the batch register keeps it (dd/MMM/yyyy); the text as typed
// when it is no date; empty when the cell is.
QString ExpiryText(const QVariant& v);
// A line's expiry as the batch register keeps it, as above: the day
// (dd/MMM/yyyy), or the text kept, trimmed.
QString ExpiryText(const LineExpiry& e);
// A batch row's stored expiry (RgPgNo) on a line: a day in any form the rows
// keep it (LibPrdEnt::ExpiryDate), else the text as stored.
LineExpiry StoredExpiry(const QString& stored);
// A line's expiry as a day: its date, or the text kept read as the batch
// rows keep it ("11/2028" is 1 November 2028); invalid for none.
QDate ExpiryDay(const LineExpiry& e);
// A product's batch number as the register finds it: trimmed, without regard to case.
QString BatchKey(long long prdId, const QString& batchNo);

// The products kept by batch (PrdNoCtrl '1'): only their lines have batch rows.
QSet<long long> BatchProducts(Connection& mst, const QString& step);

// Each product's code and name, and each unit's short name, as the masters
// keep them, read at once.
QHash<long long, std::pair<QString, QString>> ProductCodesAndNames(Connection& mst, const QList<long long>& prdIds,
                                                                   const QString& step);
QHash<long long, QString> UnitNames(Connection& mst, const QList<long long>& unitIds, const QString& step);

// Each product's first unit (PrdUnit1Id), read at once.
QHash<long long, int> BaseUnits(Connection& mst, const QVariantList& prdIds, const QString& step);

// A line's quantity and rate in its product's first unit: as they stand when
// the line is in that unit, else converted (the rate to `decimals`).
struct Base {
    double qty = 0;
    double rate = 0;
};
Base InBaseUnit(AppState& st, long long prdId, int unitId, int baseUnit, double qty, double rate, int decimals);
// The first batch of each batch number of the products, whatever its
// expiry, by BatchKey.
QHash<QString, long long> FirstBatches(Connection& yr, long long newId, const QVariantList& prdIds,
                                       const QString& step);

}  // namespace DocRows
