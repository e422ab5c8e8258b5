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
#include <functional>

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
// The same into any folder (made when missing): the backup window's copy.
Result CopyInto(const AppState& st, const QString& folder, const QStringList& serverDatabases);

// "NewAutoBack-05-Jan-2025": the copy of the data folder a restore takes first.
QString SafetyFolderName(const QDate& date);
// The server databases of this installation dumped into the folder
// ("<database>.dump"), on the server back end.
QStringList ServerDumps(const AppState& st, const QString& from);
// The database files and server dumps of the folder that would replace a
// database the program has open.
QStringList HeldOpen(const AppState& st, const QString& from);
struct Restored {
    QStringList refused;  // open in this program: nothing was restored
    QStringList inUse;    // "name: why", used by another workstation: nothing was restored
    Result safety;        // the copy taken first; when it failed nothing was restored
    Result restored;      // a failure ("name: step: why") left every database as it was
    QStringList left;     // "name: why", not put back as it was after a failure
    bool ok() const { return refused.isEmpty() && inUse.isEmpty() && safety.ok() && restored.ok() && left.isEmpty(); }
};
// Copies the folder's database files into the data folder and restores its
// server dumps into their databases after a safety copy of what they
// replace: all of them or none. Refuses when one would replace a database
// the program has open, or one that another workstation uses (a file it has
// open, a server database with other sessions). Every data file it writes is
// held alone, and every server database it replaces refuses all new
// connections, from before the check for other workstations until the end;
// the dumps go into new databases that take the old names only when all are
// restored. A failure at any step puts back what was done and names the
// database and the step.
Restored Restore(const AppState& st, const QString& from, const QDate& date = QDate::currentDate());
// Called as a restore reaches each step: "hold <file>" before it locks that
// file, "held" once it holds every file and database, "safety copied",
// "restored" before it opens them again. Tests hold a restore there.
void SetRestoreStep(std::function<void(const QString& step)> hook);
// The box that tells how the backup went, naming each database not copied.
Msg::Box ResultBox(const Result& r);

}  // namespace Backup
