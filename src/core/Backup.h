// The backup offered at exit: every database of the installation copied into
// a folder "AutoBack-" and the date inside the data folder. Database files are
// copied as they are (the connections are closed first); server databases are
// dumped with pg_dump into the same folder.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QStringList>

namespace Backup {

// "AutoBack-05-Jan-2025"
QString FolderName(const QDate& date);
// The data folder's database files (*.mdb, *.sdb, any case), with a write-ahead
// log beside one where there is one.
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

// Copies the data folder's database files and dumps the given server
// databases (server back end) into the folder of the date.
Result TakeBackup(const AppState& st, const QStringList& serverDatabases, const QDate& date = QDate::currentDate());

}  // namespace Backup
