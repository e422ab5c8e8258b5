// The run of a report's work table: the rows of one build, under a run id
// that no other window or workstation holds. Every report run is written
// here. Deleting the window's last
// run, taking the id and writing the rows happen in one transaction that
// holds the work database's write lock, so two workstations never take the
// same id nor mix their rows, and a failed build leaves nothing behind.
#pragma once

#include "core/BulkInsert.h"
#include "core/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <initializer_list>

namespace ReportRun {

// A table's column names from plain ASCII literals, in order.
QStringList Names(std::initializer_list<const char*> names);

// Rows from which a run's write holds its pages in memory (LargePageCache).
inline constexpr qsizetype kLargeRun = 50000;

struct Table {
    QString name;         // "StkLdgr"
    QString runColumn;    // "SLId"
    QString rowColumn;    // a row id unique over the table ("TempId"); empty: none
    QStringList columns;  // the columns each row gives, in order
    bool inYear = false;  // kept in the year database, not the work database
    // Tables whose rows hang on the run by the same run column: they go with
    // the run (the follow-up work writes them).
    QStringList companions = {};
    // The id is taken after the last run goes (the highest remaining plus
    // one), not before it.
    bool idAfterDelete = false;
    // The type (a QMetaType id) of each column's values, when every row puts
    // them so: the server then takes a column's values as one array
    // (BulkInsert::Insert), many thousand rows to a statement.
    QList<int> types = {};
};

// Work of the run's own transaction after its rows are written, such as rows
// of a second table that hang on them; firstRowId is the row id of the run's
// first row (the others follow in order).
using Follow = std::function<void(Connection& datWk, long long runId, long long firstRowId)>;

// Replaces run lastRunId by a new run of the rows; returns its id (the
// highest of the table plus one), taken under the work database's write lock. Row ids, where the table has them, follow
// the highest of the table in the order of the rows. Throws DbError.
long long Replace(Connection& datWk, const Table& table, long long lastRunId, const QList<QVariantList>& rows,
                  const Follow& follow = {});
// The same for count rows that row(i, params) appends, called for each i in
// order, so that long runs are written without a copy of their rows.
long long Replace(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                  const std::function<void(qsizetype i, QVariantList& params)>& row, const Follow& follow = {});
// The same with row i's values put typed, one a column, straight to the
// embedded file's statement.
long long ReplaceTyped(Connection& datWk, const Table& table, long long lastRunId, qsizetype count,
                       const BulkInsert::TypedRowValues& row, const Follow& follow = {});

// Deletes the rows of runId (and of its companions) in one transaction.
// Throws DbError.
void Delete(Connection& datWk, const Table& table, long long runId);

// "{Table.Run} = id", the selection formula of a run.
QString Selection(const Table& table, long long runId);

}  // namespace ReportRun
