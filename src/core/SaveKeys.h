// The keys one save takes: the highest plus one of each table, read once
// and counted on, so a clash with another workstation still fails on insert.
#pragma once

#include "core/Connection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class SaveKeys {
public:
    using TableKeys = QList<QPair<QString, QString>>;  // (table, key column)

    SaveKeys(Connection& cn, QString step) : m_cn(cn), m_step(std::move(step)) {}
    long long take(const QString& table, const QString& key);
    // The highest keys of these tables read in one statement, for a save that
    // takes from each; a table already counted on keeps its count.
    void readAll(const TableKeys& tableKeys);
    // The same with one value more (a read of one value, its values bound)
    // in the statement: a save that numbers its document as it keys its
    // rows, in one round trip. An invalid QVariant when the read has no row.
    QVariant readAll(const TableKeys& tableKeys, const QString& along, const QVariantList& params);

private:
    Connection& m_cn;
    QString m_step;
    QHash<QString, long long> m_next;
};
