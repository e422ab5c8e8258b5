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

// Opens the shared databases into the state. With create (first start) any
// that is missing is made; otherwise each must be there and sound.
void openShared(AppState& st, bool create = false);
// Opens the company's and year's databases, each of which must be there and
// sound, and sets the open company and year. On a failure nothing of the
// company stays open.
void openCompany(AppState& st, int newId, int oldId);
// Creates a company with one financial year and all its databases. Returns the company id.
int createCompany(AppState& st, const QString& name, const QDate& frDate, const QDate& toDate, int companyType = 3);
// First day of the Indian financial year (1 April) that holds the date.
QDate financialYearStart(const QDate& d);

// First start: makes the shared databases and, when no company exists, one
// company with the current financial year. Leaves the shared databases open.
void ensureInstallation(AppState& st);

}  // namespace Databases
