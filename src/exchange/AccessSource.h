// Reads the older edition's Access files (KVSYSDB.mdb, the company and year
// files) through libmdb: each is copied into an SQLite file with the same
// tables, columns and values, which the merge and the import then open as
// any database of ours.
#pragma once

#include "core/BulkInsert.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace AccessSource {

// Column types of an Access file, by the codes the file (and libmdb) gives.
enum ColType : int {
    Bool = 0x01,
    Byte = 0x02,
    Int = 0x03,
    LongInt = 0x04,
    Money = 0x05,
    Float = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0a,
    Ole = 0x0b,
    Memo = 0x0c,
    RepId = 0x0f,
    Numeric = 0x10,
};

// Whether this build can read Access files (it was built with libmdb).
bool available();

// Copies every user table of the Access file into a new SQLite file at
// sqlitePath (replaced when the copy is complete), all in one transaction.
// On failure gives false with the reason in error and leaves no new file
// (an earlier file at sqlitePath stays as it was).
bool copyToSqlite(const QString& mdbPath, const QString& sqlitePath, QString* error);

// Tables and rows into the SQLite copy, inside the transaction of
// writeSqlite. Values come as libmdb gives them in text (an OLE object as
// its bytes) and are stored as fromMdbText takes them.
class Writer {
public:
    struct Column {
        QString name;
        int type = Text;
    };
    explicit Writer(Connection& cn);
    // Starts a table of these names and types.
    void table(const QString& name, const QList<Column>& columns);
    // A row of the table, one value a column.
    void row(const QList<QByteArray>& values);
    // Writes the rows still held.
    void finish();

private:
    Connection& m_cn;
    QString m_table;
    QString m_step;
    QList<int> m_types;
    QList<BulkInsert::Column> m_columns;
    QList<QVariantList> m_rows;
};

// Writes a new SQLite file at sqlitePath from what fill gives the writer, all
// in one transaction; fill gives false with its reason to stop. The file
// replaces an earlier one only when whole; on failure there is none and
// error says why. copyToSqlite fills it from the Access file.
bool writeSqlite(const QString& sqlitePath, const std::function<bool(Writer&, QString& why)>& fill, QString* error);

// One value of a column of type mdbColType as libmdb gives it in text, in
// the type the copy stores: texts, whole numbers, doubles (currency too),
// QDate (QDateTime when it has a time of day), booleans as 0/1, bytes for
// binary columns. An empty value is Null, as libmdb gives a Null and an
// empty text alike (the copiers take a Null text as empty); a boolean is
// never Null. A value that does not read as its type stays text.
QVariant fromMdbText(int mdbColType, const QByteArray& text);

// The SQLite column type of the copy for a libmdb column type.
QString sqliteType(int mdbColType);

}  // namespace AccessSource
