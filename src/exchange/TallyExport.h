// The export of the open company to a Tally import file: the envelope, the
// masters, then the ticked kinds of vouchers of a date range. The file is
// written under a temporary name and takes its own name only when whole, so
// a failed run leaves the last export as it was.
#pragma once

#include "core/AppState.h"
#include "exchange/TallyXml.h"

#include <QDate>
#include <functional>

namespace TallyExport {

inline const QString FileName = QStringLiteral("Lumetra_Amber_ExportTally.xml");
inline const QString AccountMasterFileName = QStringLiteral("Lumetra_Retail_AccountMaster.xml");

struct Choice {
    bool masters = false;
    bool retailSales = false;     // kind 210
    bool wholesaleSales = false;  // kind 93
    bool purchases = false;       // kind 92
    bool receipts = false;        // kind 67
    bool payments = false;        // kind 68
    QDate from, to;
    bool any() const { return masters || retailSales || wholesaleSales || purchases || receipts || payments; }
};

using Progress = TallyProgress;

// The 13 lines before the first TALLYMESSAGE element and the 4 after the last.
void Header(TallyXml& x, const QString& company);
void Footer(TallyXml& x);
// One TALLYMESSAGE element of two currency blocks.
void Currency(TallyXml& x);

// The whole export into folder/FileName; gives the notes of the run (the
// ledgers whose names were made distinct). Throws DbError on a failed read
// and std::runtime_error, with the sentence to show, on a file that cannot
// be written.
QStringList Run(AppState& st, const Choice& c, const QString& folder, const Progress& p = {});
// The account groups and their ledgers alone, into folder/AccountMasterFileName.
void AccountMasters(AppState& st, const QString& folder);

}  // namespace TallyExport
