// Reading a seller's purchase exchange file (the file the sales window's
// export writes) into the purchase window: the header, cash or credit, and
// the lines, each line's money worked out again. Whatever the file names and
// the company's masters lack (the party and its account group, units,
// products with their groups and name parts) is created in one transaction;
// a file that cannot be read, is no exchange file, or holds a row that cannot
// be taken adds nothing.
#pragma once

#include "core/DbError.h"
#include "purchase/PurLineContext.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace PurchaseImport {

using PurLineContext::Context;

inline const QString MsgDone = QStringLiteral("Import sucessfully...");
inline const QString LabelImport = QStringLiteral("(ImportData) ");
// A file whose table of lines is empty.
inline const QString MsgNoLines =
    QStringLiteral("The file holds no purchase lines (its ExportDetails table is empty). Nothing was imported.");
inline const QString TitleError = QStringLiteral("Information Message");
// A file that cannot be opened or read as a database (the seller's file is at
// fault, so nothing here is about the company's own backups).
QString FileUnreadable(const QString& file, std::optional<FileProblem> problem);
// The box of a file whose rows are refused: every problem, naming row and field.
QString RowsRefused(const QStringList& problems);
// The file dialog's filter.
inline const QString FileFilter = QStringLiteral("Access Databases(*.mdb *.mde);;All Files(*.*)");
// A readable database without the exchange tables or their columns.
QString NotExchangeFile(const QString& missing);

// The header as the window shows it.
struct Header {
    bool present = false;   // ExportPur had a row
    QString docPrefix;      // TxtDocPrefix
    QString docNo;          // TxtDocNo
    QDate docDate;          // DTPDate
    QString dueDays;        // TxtDueDays
    QDate dueDate;          // DTPDueDate: the date plus the due days
    QString partyCode;      // TxtParty
    QString partyName;      // CmbParty
    long long partyId = 0;  // tag of TxtParty: 0 for a party created now
    bool cash = false;      // optCash, else optCredit
};

struct Result {
    bool imported = false;  // false: the window keeps what it shows
    Header header;
    QList<PurchaseDoc::PurLine> lines;  // with the empty entry row last
    QList<Msg::Box> messages;           // to show after the window took the result
};

// Told the lines done and the lines in all while the lines are written.
using Progress = std::function<void(int done, int total)>;

// cmdImport_Click once the file is chosen (empty: nothing happens). Every row
// is checked first (numbers, required names, text lengths); a file with a
// refused row writes nothing. The window then runs the footer.
Result Import(Context& c, const QString& file, const Progress& progress = {});

}  // namespace PurchaseImport
