// Pieces the saves of trade documents share: reading the date cells of a
// line grid, the batch register's key of a batch number, the ids a save
// takes, and the stock-journal header (SF1) of a document.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "sales/SalesSave.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

namespace DocRows {

// A date cell: a date, or a date written as dd/MMM/yyyy, dd/MM/yyyy or yyyy-MM-dd.
QDate CellDate(const QVariant& v);
// An expiry as the batch register keeps it (dd/MMM/yyyy); the text as typed
// when it is no date; empty when the cell is.
QString ExpiryText(const QVariant& v);
// A product's batch number as the register finds it: trimmed, without regard to case.
QString BatchKey(long long prdId, const QString& batchNo);

// Keys of one transaction: the highest plus one, read once per table and
// counted on, so a clash with another workstation still fails on insert.
class SaveKeys {
public:
    SaveKeys(Connection& cn, QString step) : m_cn(cn), m_step(std::move(step)) {}
    long long take(const QString& table, const QString& key);

private:
    Connection& m_cn;
    QString m_step;
    QHash<QString, long long> m_next;
};

// Inserts the row after the key columns.
void InsertKeyed(Connection& cn, const QString& table, SalesSave::Row key, const SalesSave::Row& row);

// The stock-journal header of a document: updated in place when sf1Id names
// one, else added under the next id with the document's prefix and number;
// gives its id.
struct StockHeader {
    long long sf1Id = 0;
    int docId = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    long long partyId = 0;
    long long gdnId = 0;
    long long costId = 0;
};
long long WriteStockHeader(AppState& st, Connection& yr, SaveKeys& keys, const StockHeader& s);

}  // namespace DocRows
