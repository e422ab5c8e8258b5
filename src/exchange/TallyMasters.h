// The chart of accounts in the Tally import file: a GROUP block per account
// group, a LEDGER block per account, and the fixed set of GST, cess and bill
// add and less ledgers under "Duties and Taxes".
#pragma once

#include "core/AppState.h"
#include "exchange/TallyXml.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <functional>

namespace TallyMasters {

// One GROUP block; the stored name is made safe here.
void GroupBlock(TallyXml& x, const QString& storedName, const QString& type);

struct Ledger {
    QString name;    // as written
    QString parent;  // as written
    QString groupType;
    QString taxType = QStringLiteral("Others");
    QString dutyHead = QStringLiteral("Others");
};
// One LEDGER block; startingFrom is the first day of the year, holder the
// company's name as written.
void LedgerBlock(TallyXml& x, const Ledger& l, const QDate& startingFrom, const QString& holder);

// The whole TALLYMESSAGE element of the GST ledger set, and after it the
// book ledgers given (BookLedgersMissing).
void GstLedgers(TallyXml& x, const QDate& startingFrom, const QString& holder, const QStringList& books = {});

// The GST ledger of a tax kind ("CGST", "SGST", "IGST", "CESS"), a rate and
// a document type ("SALE", "PURC"): "ERROR" for a rate without a ledger,
// empty for another document type (the cess's "ERROR").
QString GstLedgerName(const QString& taxKind, double rate, const QString& docType);

// The ledger name of every account of the company, as written: its stored
// name made safe, and, for an account whose safe name an account of a lower
// id already has (ignoring case, as Tally does), that name with " (2)", " (3)"
// ... so that no two accounts become one ledger. Each such change is a note.
struct LedgerNames {
    QHash<long long, QString> byId;
    QStringList notes;
    bool has(const QString& name) const;
};
LedgerNames ReadLedgerNames(AppState& st);

// The ledgers the bills' inventory lines name ("Sales Account", "Purchase
// Account"), each in the GST ledger set's element unless an account's
// ledger has that name already.
QStringList BookLedgersMissing(const LedgerNames& names);

// Every account group of the company in name order, each in its own
// TALLYMESSAGE element with its accounts' ledgers; progress gets the
// number of groups, then a step per group (either may be empty). Throws
// DbError.
using Progress = TallyProgress;
void AccountGroups(AppState& st, TallyXml& x, const LedgerNames& names, const Progress& p = {});

}  // namespace TallyMasters
