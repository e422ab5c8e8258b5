// The start-up sequence without windows: working files, server information,
// system connections, the stock-direction lists, and opening the company and
// year the user picks. Each step shows its own message when it fails; the
// program then ends.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>

namespace AppStart {

inline const QString MsgSettings = QStringLiteral("Software has encountered a sever error of settings!");
inline const QString MsgServer = QStringLiteral("Please provide the server information then start.");
inline const QString MsgBackEnd = QStringLiteral("You had not defined which back end database is used.");

// Working files of module 16 listed in Settings.mdb (their ToFile names).
// An empty list says MsgSettings and gives false.
bool ReadWorkingFiles(AppState& st, QStringList& files);
// Makes each listed working file that is missing, from its structure.
void MakeWorkingFiles(AppState& st, const QStringList& files);
// Server name, port, login and back-end code from DataDet of KViDatDet.MDB.
// With storeGiven the back end and server already in the state (from the
// command line) are written into the row first. No row says MsgServer.
bool ReadServerInfo(AppState& st, bool storeGiven);
// A back-end code other than 1 (server) or 4 (files) says MsgBackEnd.
bool CheckBackEnd(AppState& st);
// Opens the system and document-kind connections and the shared databases.
// A system database made just now gets one company with the current
// financial year.
bool OpenSystem(AppState& st);
// gstrStkInDocIds / gstrStkOutDocIds from DocIdDef.DocStkType.
void BuildStockLists(AppState& st);
// The main window's load, steps above in order. False when the program must
// end; every connection is closed then.
bool MainLoad(AppState& st, bool serverGiven);

struct Year {
    int oldId = 0;
    QDate frDate, toDate;
};
struct Company {
    int newId = 0;
    QString name;
    QList<Year> years;
};
// Companies by name, each with its years by start date.
QList<Company> CompanyTree(AppState& st);

// Opens the company and year: its connections (closing the previous
// company's), missing columns, company details, location, font and shared
// lists. False, with the message shown and no company open, when it fails.
bool OpenCompanyYear(AppState& st, int newId, int oldId);

}  // namespace AppStart
