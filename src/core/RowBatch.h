// Rows written inside a save: a row as column = value pairs; rows of one
// table added together, sent through the bulk insert when enough have
// gathered and when flushed; rows rewritten by their key together.
#pragma once

#include "core/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A row written as column = value pairs: inserted whole, or updated in place.
struct ColumnRow {
    QStringList cols;
    QVariantList vals;
    void set(const QString& col, const QVariant& v);
    void set(const char* col, const QVariant& v) { set(QString::fromLatin1(col), v); }
    void insert(Connection& cn, const QString& table, const QString& step = QStringLiteral("Saving")) const;
    // The rows changed.
    int update(Connection& cn, const QString& table, const QString& key, long long id,
               const QString& step = QStringLiteral("Saving")) const;
};

class RowBatch {
public:
    static constexpr qsizetype kRowsPerStatement = 100;
    // Up to this many rows go to the server as one insert of bound values.
    static constexpr qsizetype kFewServerRows = 16;
    // rows: how many gather before they are sent.
    RowBatch(Connection& cn, QString table, QString step, qsizetype rows = kRowsPerStatement);
    // A row with other columns than the rows gathered sends those first.
    void add(const ColumnRow& r);
    void flush();

private:
    Connection& m_cn;
    QString m_table;
    QString m_step;
    qsizetype m_perStatement;
    QStringList m_cols;
    QVariantList m_vals;
    qsizetype m_rows = 0;
};

struct RowUpdateOptions {
    // On the server a row that already holds its values is left alone: its
    // rewrite would still write a new version of the row and its indexes.
    bool skipUnchanged = false;
    // The rows the save adds to the same table, sent before any rewrite so
    // that a row added and then rewritten is found.
    RowBatch* added = nullptr;
    // On the embedded file each row is rewritten at once, by a statement of
    // its own: for thousands of wide rows a prepared statement a row costs
    // less than binding them many to a statement.
    bool fileRowByRow = false;
};

// Rows of one table rewritten by their key inside a save, sent together when
// flushed: on the server each column as a bound array the statement unnests,
// on the embedded file many rows to a statement. A row named again before the
// flush replaces what it had gathered.
class RowUpdates {
public:
    RowUpdates(Connection& cn, QString table, QString key, QString step, RowUpdateOptions options = {});
    // The row of the key takes the row's columns. A row with other columns
    // than the rows gathered sends those first.
    void add(long long id, const ColumnRow& r);
    void flush();

private:
    static constexpr int kFileRowsPerStatement = 100;
    void send(qsizetype from, qsizetype count);
    Connection& m_cn;
    QString m_table;
    QString m_key;
    QString m_step;
    RowUpdateOptions m_options;
    QStringList m_cols;
    QList<QVariantList> m_rows;  // the key first, then the columns' values
    QHash<long long, qsizetype> m_index;
};
