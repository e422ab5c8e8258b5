// The databases of an installation: their file names, which structure each
// one has, and opening them on the configured back end.
#pragma once

#include "core/AppState.h"
#include "core/Schema.h"

namespace Databases {

inline const QString SysDb = QStringLiteral("KVSYSDB.MDB");
inline const QString DatSetDb = QStringLiteral("KVDATSet1.mdb");
inline const QString DatDetDb = QStringLiteral("KViDatDet.MDB");
inline const QString SettingsDb = QStringLiteral("Settings.mdb");
inline const QString DatWkDb = QStringLiteral("DataWork.mdb");
inline const QString StkLogDb = QStringLiteral("StockLog.mdb");
inline const QString ChangesDb = QStringLiteral("Changes.mdb");
inline const QString CntDb = QStringLiteral("CNTDat1.mdb");
// The bill a seller hands a buyer; always a file, whatever the back end.
inline const QString ExportPurDb = QStringLiteral("ExportPurchase.mdb");

QString masterDb(int newId);           // M<id>.sdb
QString settingsDb(int newId);         // X<id>.sdb
QString formatDb(int newId);           // F<id>.sdb
QString usersDb(int newId);            // S<id>.sdb
QString yearDb(int newId, int oldId);  // T<company><year>.sdb, no separator
// The name a new year's database gets: yearDb, unless another year of any
// company has that name already (company 1 year 123 and company 11 year 23
// both give T1123.sdb), then "T" + company + "_" + year, which no other pair
// gives. Year ids are unique over all companies.
QString newYearDbName(Connection& sys, int newId, int oldId);

// Structure kind of a database file ("masters", "year", ...); empty if unknown.
QString schemaKind(const QString& fileName);
// Server database that stands for a file: "P" and the file's name without extension.
QString catalogName(const ServerInfo& server, const QString& fileName);
// The server information and the working-file list stay files on this machine.
bool alwaysLocal(const QString& fileName);

bool exists(const AppState& st, const QString& fileName);
ConnectionPtr open(const AppState& st, const QString& fileName, bool create = false);
// Opens a database that must be there already, checked first (SQLite's
// quick check for a file): one that is missing, empty, damaged, read-only or
// locked throws a DbError that names it, and is left as it is.
ConnectionPtr openExisting(const AppState& st, const QString& fileName);
// With create, opens (making it when missing) and adds what the structure
// lacks, a database made just now getting the full run with its fixed rows.
// Without create, the database is opened by openExisting, then updated.
ConnectionPtr openUpdated(const AppState& st, const QString& fileName, const Schema::Context& ctx, bool create = false);
// While one lives (in this thread), openUpdated without create connects to a
// server database at its first use and checks its structure then: the tests
// open a fresh installation's dozen databases and most use a few of them.
class ConnectOnFirstUse {
public:
    ConnectOnFirstUse();
    ~ConnectOnFirstUse();
    ConnectOnFirstUse(const ConnectOnFirstUse&) = delete;
    ConnectOnFirstUse& operator=(const ConnectOnFirstUse&) = delete;
};

// Opens the shared databases into the state. With create (first start) any
// that is missing is made; otherwise each must be there and sound.
void openShared(AppState& st, bool create = false);
// Opens the company's and year's databases, each of which must be there and
// sound, and sets the open company and year. On a failure nothing of the
// company stays open.
void openCompany(AppState& st, int newId, int oldId);
// Creates a company with one financial year and all its databases. Returns the company id.
int createCompany(AppState& st, const QString& name, const QDate& frDate, const QDate& toDate, int companyType = 3);

// The company and year a new database is made for.
struct NewYear {
    int newId = 0;
    int oldId = 0;
    QDate frDate, toDate;
    QString yearFile;  // OldMst.DbName
};
// Makes a year's database under yearFile from the year structure, with its
// fixed rows for the company, year and dates. A database of that name left
// behind by a removed year is renamed "Replaced-<time>-<name>" first, never
// merged into. Year generation makes its years here too.
void createYearDatabase(const AppState& st, const NewYear& y);
// Makes a company's databases (masters stamped with its id, settings, text
// layouts, users) and its first year's. With keepExisting a database that is
// there already is kept and brought up to the structure; otherwise it is set
// aside as above and made anew. Gives the databases it made, for removing
// them when the creation fails after all.
QStringList createCompanyDatabases(const AppState& st, const NewYear& y, bool keepExisting = false);
// Removes a database of the installation (file with its log, or server
// database); one that is not there is fine. Throws when it stays.
void dropDatabase(const AppState& st, const QString& fileName);
// Whether one of the program's own connections in the state has the database open.
bool heldOpen(const AppState& st, const QString& fileName);
// Renames a database that nobody uses (file or server database); throws a
// DbError saying why not when it is open or cannot be renamed.
void renameDatabase(const AppState& st, const QString& from, const QString& to);
// First day of the Indian financial year (1 April) that holds the date.
QDate financialYearStart(const QDate& d);

// First start: makes the shared databases and, when no company exists, one
// company with the current financial year. Leaves the shared databases open.
void ensureInstallation(AppState& st);

}  // namespace Databases
