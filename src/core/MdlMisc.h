// Rounding of a bill's net amount by the company's rule, and the group-type
// test of an account.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "core/PubRec.h"

#include <functional>

#include <QString>
#include <QStringList>

namespace MdlMisc {

// The group types for which no bill-wise settlement is asked.
inline const QString kNoBillWiseGroupTypes = QStringLiteral("'CASH', 'BANK', 'INCO', 'EXPN', 'SALE', 'PURC'");

// The amount with its paise rounded to the company's step. Code -1 takes the
// step (position 4) and style (position 5) of the company's NewRes1 on the
// system connection; another code is used as given with full rounding.
double RoundNetAmt(Connection& sys, int newId, double amount, int code = -1);

// An account's group as a document reads it once for its header and its
// open item: the group of the masters (0 when the account or its group is
// missing), the account's own group id, and whether that group keeps no
// bill-wise items (kNoBillWiseGroupTypes). actId 0: none read.
struct AccountGroup {
    long long actId = 0;
    bool found = false;  // the account is there
    long long grpId = 0;
    long long ownGrpId = 0;
    bool noBillWise = false;
};
// Throws DbError.
AccountGroup ReadAccountGroup(Connection& mst, long long actId, const QString& step);
// True when the account's group has one of the types, given as a quoted list
// ("'CASH', 'BANK'") or as plain codes. A missing account or a failed read is
// false.
bool IsAccountOfGroupType(Connection& mst, long long actId, const QString& quotedTypes);
bool IsAccountOfGroupType(Connection& mst, long long actId, const QStringList& types);
// The group types of a quoted list such as kNoBillWiseGroupTypes.
QStringList GroupTypes(const QString& quotedTypes);

// --- print settings (implemented in MdlMiscPrint.cpp)
struct PrnFrmt {
    QString FrmtName;
    QString RptHdng;
};
// The company's print format of a document kind: kind of row 1 a report
// file, 2 a text layout (PrnFrmt.OldId). Both "" without a row; for a report
// file the name is "" when that file is neither in the program folder nor
// built into the program. A failure is shown and gives both "".
PrnFrmt GetPrnFrmt(AppState& st, int docId, int kindOfRow);
// The report engine says which report files it has built in.
void SetBuiltInReports(std::function<bool(const QString& fileName)> known);
// Sets gstrPrnFldr to the company's print folder (PrintSet.LocFldr), or to
// the data folder when none is set, making the folder (one level) when it is
// missing. False when the folder cannot be made or the setting not read
// (shown); gstrPrnFldr then keeps the value it had.
bool GetPrintFolder(AppState& st, int newId);
// The company's text printer: PrintSet.PrintName as stored when, trimmed and
// in capitals, it is LPT1 to LPT15, USB001 to USB020, the name of an
// installed printer or a full file path; "LPT1" in every other case. Never
// empty.
QString GetPrinterPort(AppState& st, int newId);
QString GetPrinterPort(AppState& st, int newId, const QStringList& installedPrinters);
// True when a text printer setting names a file (a full path) rather than a
// port or a printer.
bool IsPrintFilePath(const QString& printName);
// The company's PrintSet row as stored ("" without a row).
struct PrintSet {
    QString printName;
    QString folder;
};
PrintSet ReadPrintSet(Connection& set, int newId);
// Writes the company's row in one transaction, adding it when missing.
void SavePrintSet(Connection& set, int newId, const PrintSet& value);
// Where the installed printers' names come from (the program installs a
// lister of the system's printers; none lists no printer).
void SetPrinterLister(std::function<QStringList()> lister);
// The installed printers' names, as the lister gives them.
QStringList InstalledPrinters();
// Where the system's default printer's name comes from (the program installs
// it; none: no default printer).
void SetDefaultPrinter(std::function<QString()> defaultPrinter);
// The system's default printer; "" when there is none.
QString DefaultPrinter();

// --- lists kept in memory (implemented in MdlMiscLists.cpp)
// The named field of the first row that matches the criteria "<column> <op>
// <value>" (op =, <>, <, >, <=, >= or Like with a trailing *; a text value in
// single quotes), as text; "" when the list is empty or nothing matches. A
// criteria or field the list does not have is shown and gives "".
QString FindFldVal(const RecordList& rs, const QString& criteria, const QString& fieldName);
// Incremental search of a product list by the start of PrdName (without
// regard to case): from the position found last (one remembered position for
// every caller) forward, then from the first row; the first row when nothing
// matches or the text is empty. Sets pos and remembers it.
void SrchPrdName(const QString& text, const RecordList& rs, int& pos);
// Forgets the remembered position (a new list).
void ResetSrchPrdName();

}  // namespace MdlMisc
