// The 80-column text print of a ledger run for dot-matrix printers: company
// heading, title, period and page, the ledger lines with their narration and
// cheque lines, page totals and, on the last page, the period and grand
// totals. The ledger window and the bank book print their runs with it.
#pragma once

#include "accounts/LedgerBook.h"
#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace LedgerText {

struct Heading {
    QString title;  // "  Ledger of " and the account's name
    QDate from;
    QDate to;
};

// The print of the rows (in the order written) from the first page to the
// last page the rows name; CR LF line ends, the printer's control
// characters 14, 15 and 18 inside lines. A first page after the last gives
// "".
QString Print(const AppState& st, const QList<LedgerBook::Row>& rows, const Heading& heading, int firstPage = 1);

// The path of a file the user named inside the folder; "" when the name is
// empty or leads outside it (an absolute path, "..").
QString FileInFolder(const QString& folder, const QString& name);

// Writes the print into the file (replacing an old one); with a port, then
// hands the file to it, a failing copy ignored. False when the file could not
// be written (shown with label).
bool WriteAndSend(const QString& fileName, const QString& text, const QString& port, const QString& label);

}  // namespace LedgerText
