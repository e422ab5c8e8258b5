// Structure of each database, read from the definitions shipped in
// resources/schema, and the update that brings a database to it. The update
// only creates what is missing, so it can run any number of times.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace Schema {

struct Column {
    QString name;
    QString type;   // text, memo, int, long, smallint, byte, bool, double, single, currency, decimal, date, datetime
    int width = 0;  // text(n)
    QString fill;   // value set where the column is Null; empty = none
    bool hasFill = false;
};

struct Table {
    QString name;
    QStringList key;
    // Rows only rebuilt at will (report runs): on the server the table is
    // kept out of the write-ahead log ("table X unlogged"), which makes long
    // writes cheaper; a server crash empties it.
    bool unlogged = false;
    QList<Column> columns;
    const Column* column(const QString& name) const;
};

// The back ends a step is for: most are for both; an index may be made (or
// dropped) on one alone where the other's own indexes serve it better.
enum class On { Both, Server, File };
bool onBackEnd(On on, bool server);

struct Index {
    QString table;
    QString name;
    QStringList columns;
    bool unique = false;
    QString where;  // a partial index's condition ("" for every row)
    On on = On::Both;
};

struct DropColumn {
    QString table;
    QString column;
};

// An index of ours that an older program made and this one no longer wants.
struct DropIndex {
    QString table;
    QString name;
    On on = On::Both;
};

struct Sql {
    QString text;
};

// Fixed rows: each is inserted when no row with the same match values exists
// (or, with ifEmpty, only into an empty table); rows present are never changed.
struct Seed {
    QString table;
    QStringList columns;
    QStringList match;
    bool ifEmpty = false;
    QList<QStringList> rows;
};

// Kept figures the database itself keeps right: statements run for every
// row written to a table, whoever writes it. The removes run with OLD for a
// deleted row, the adds with NEW for an inserted one; an update of one of the
// update columns runs the removes, then the adds. The fills run once, when
// the trigger is made (a new database or an older one), to build the kept
// rows from those already present. The server runs the row statements' set
// forms (addRows over the inserted rows as NewRows, removeRows over the
// deleted ones as OldRows) once a statement where they are given: a save's
// hundred lines then cost one grouped write, not a hundred.
struct Trigger {
    QString table;
    QString name;
    QStringList updateColumns;
    QStringList fill;
    QStringList add;
    QStringList remove;
    QStringList addRows;
    QStringList removeRows;
};

using Step = std::variant<Table, Index, DropColumn, DropIndex, Sql, Seed, Trigger>;

struct Definition {
    QString name;
    QList<Step> steps;
    const Table* table(const QString& name) const;
    QStringList tableNames() const;
};

// Values the definitions may name: $NewId, $OldId, $Today, $FrDate, $ToDate.
struct Context {
    int newId = 0;
    int oldId = 0;
    QDate today = QDate::currentDate();
    QDate frDate;
    QDate toDate;

    // A company's year from its first to its last day.
    static Context of(int newId, int oldId, const QDate& fr, const QDate& to)
    {
        Context c;
        c.newId = newId;
        c.oldId = oldId;
        c.frDate = fr;
        c.toDate = to;
        return c;
    }
};

// A trigger statement in the back end's own words: $Month(date) is the
// first day of that date's month.
QString dialected(const Connection& cn, QString sql);

// Parses definition text; throws std::runtime_error naming the line on a fault.
Definition parse(const QString& name, const QString& text);
// The shipped definition of one database kind (":/schema/<kind>.schema").
const Definition& definition(const QString& kind);
QStringList kinds();

// How much of the update to run. Opening a company only adds what is missing
// (tables, columns with their fills, indexes, fixed rows); the full run also
// fills Nulls in every column and runs the repairs, which scan whole tables.
// An opening that finds a table or column missing runs the full run; one that
// finds only indexes missing runs the repairs as well, not the fills.
enum class Mode { Full, MissingOnly };

// Brings the database to the definition.
void update(Connection& cn, const Definition& def, const Context& ctx, Mode mode = Mode::Full);

// A bulk writer (a rebuild of the whole journal) pauses the triggers on the
// tables it rewrites, so that each row written costs no kept-table update,
// and resumes them when done: they are made again and their kept tables
// filled afresh from the rows. Both in the writer's transaction, so a
// failure in between rolls the pause back with the rest.
void pauseTriggers(Connection& cn, const QString& kind, const QStringList& tables);
void resumeTriggers(Connection& cn, const QString& kind, const QStringList& tables);

// SQL type of a column on a back end.
QString sqlType(const Column& c, BackEnd backEnd);

// The most characters a text column of a database kind's table holds (its
// text(n)); 0 for a column without a limit or not in the definition.
int columnSize(const QString& kind, const QString& table, const QString& column);

// A text about to be written, and the name the user knows its field by.
struct TextField {
    QString column;
    QString caption;
    QString value;
};
// The embedded files keep a text of any length where the server refuses it,
// so every writer of outside text checks here first: the message refusing the
// first text longer than its column ("" when all fit), naming the field and
// its limit. Lengths count characters, as the server does.
QString textTooLong(const QString& kind, const QString& table, const QList<TextField>& fields);
// The same check for writers that report failures as DbError: throws one
// (kind Other, the given step) carrying that message.
void requireTextLengths(const QString& kind, const QString& table, const QList<TextField>& fields, const QString& step);

}  // namespace Schema
