// Copying another company's masters into the open company: the merge from a
// company of this program and the import from the older edition, which reads
// the older files after they were copied into files of our own kind. One run
// is one transaction: it copies everything or, on a failure, nothing.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace CompanyMerge {

enum class Kind { Merge, Import };

// Where the source's databases are: a folder of files, or the open
// installation itself on its own back end.
struct Place {
    BackEnd backEnd = BackEnd::Files;
    ServerInfo server;
    QString folder;
};

inline const QString SysFile = QStringLiteral("KVSYSDB.MDB");
inline const QString MsgNoFiles = QStringLiteral("Database files not found in the Selected path.");
inline const QString MsgNoCompany = QStringLiteral("No Company to import data.");

// Whether the folder holds the system database as a file (any letter case).
bool holdsSystemFile(const QString& folder);
// The source folder as a place: a folder holding the system database as a
// file, or the open installation's own data folder. False when it is neither.
bool placeOf(const AppState& st, const QString& folder, Place& place);

struct SourceCompany {
    int newId = 0;
    int oldId = 0;
    QString name;
    QDate frDate, toDate;
};
// Every company and year of the place but the open company, by name and year.
QList<SourceCompany> companies(const Place& place, int exceptNewId);

// The picked company's databases, opened for reading.
struct Source {
    Place place;
    SourceCompany company;
    ConnectionPtr sys, mst;
};
// Throws DbError when a database of the company cannot be opened.
Source open(const Place& place, int newId, int oldId);
// "Name  \n (From dd-MMM-yyyy  To dd-MMM-yyyy)".
QString caption(const SourceCompany& c);

// What the run reports as it goes. A throw from stepDone stops the run,
// which then rolls back (the tests fail a run half-way through it).
struct Progress {
    std::function<void(const QString& title)> title;
    std::function<void(int value, int maximum)> rows;
    // Sub-steps of one new product (maximum 12 in the merge, 10 in the
    // import); maximum 0 when the product step ends.
    std::function<void(int value, int maximum)> subSteps;
    std::function<void(const QString& title)> stepDone;
    // After the masters' commit, before the year's (a test cuts the run there).
    std::function<void()> mastersCommitted;
};

// Copies the masters of the source into the open company in the fixed order
// of the steps, all in one transaction. Gives the log lines of the steps:
// their notes and count lines. Throws DbError after rolling back.
QStringList copyMasters(AppState& st, const Source& src, Kind kind, const Progress& progress = {});

// The source year of a company: its first day and its database's file name.
struct SourceYear {
    bool found = false;
    QDate frDate;
    QString dbName;
};
// The year's row of the source's system database; not found when it has none.
SourceYear yearOf(Connection& sys, int newId, int oldId);

// The document families of a run, in the order of the window's boxes.
inline constexpr int FamilyCount = 18;

// What one run copies: the masters, and the ticked document families (by
// their place in that order).
struct Choice {
    bool masters = false;
    QList<bool> families;
    // Bills are read this many at a time with their lines, so a year of
    // bills is never held whole (tests make it small).
    int documentsAtOnce = 2000;
};

// Copies the chosen masters and document families as one run: the masters go
// to the open company's masters database, the documents to its year's, and
// both commit after the last family, or both roll back. Gives the log lines
// after the header: the masters' lines and an empty line when they were
// chosen, then the families' lines. Throws DbError after rolling back.
QStringList copyRun(AppState& st, const Source& src, Kind kind, const Choice& choice, const Progress& progress = {});
// The runs of a kind that stopped between the masters' commit and the year's,
// each as a sentence that says what to do. Throws DbError.
QStringList unfinishedRuns(AppState& st, Kind kind);

// The five header lines of the log.
QStringList headerLines(const AppState& st, const QString& caption, const QDateTime& now);
// "KMerge.log" or "KImp.log" in the data folder.
QString logPath(const AppState& st, Kind kind);
// Rewrites the log: single-byte text, every line ended by CR LF.
void writeLog(const QString& path, const QStringList& lines);

}  // namespace CompanyMerge
