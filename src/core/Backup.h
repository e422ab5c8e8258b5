// The backup offered at exit: every database of the installation copied into
// a folder "AutoBack-" and the date inside the data folder. Each database file
// is checked by SQLite and copied through SQLite, so the copy is consistent; a
// damaged file is not copied and never replaces the earlier copy of the day.
// Server databases are dumped with pg_dump into the same folder.
#pragma once

#include "core/AppState.h"
#include "core/Msg.h"

#include <QDate>
#include <QStringList>

namespace Backup {

// "AutoBack-05-Jan-2025"
QString FolderName(const QDate& date);
// The data folder's database files (*.mdb, *.sdb, any case).
QStringList DatabaseFiles(const QString& dataFolder);
// Server databases of the installation: the shared ones and those of every
// company and year. Needs the system connection open.
QStringList ServerDatabases(AppState& st);

struct Result {
    QString folder;
    QStringList copied;  // file names copied or databases dumped
    QStringList failed;  // "name: reason"
    bool ok() const { return failed.isEmpty(); }
};

// Copies one database file through SQLite after its check; the copy replaces
// an earlier one at `to` only when it is complete. Empty when copied, else
// why not.
QString CopyDatabase(const QString& from, const QString& to);

// Copies the data folder's database files and dumps the given server
// databases (server back end) into the folder of the date.
Result TakeBackup(const AppState& st, const QStringList& serverDatabases, const QDate& date = QDate::currentDate());
// The box that tells how the backup went, naming each database not copied.
Msg::Box ResultBox(const Result& r);

}  // namespace Backup
