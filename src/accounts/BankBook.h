// The bank book's own pieces beside the ledger's: its window-mode print, the
// run's rows drawn at fixed positions with page, period and grand totals.
#pragma once

#include "accounts/LedgerBook.h"
#include "accounts/TwipsSheet.h"
#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace BankBook {

struct Heading {
    QString accountName;
    QDate from;
    QDate to;
};

// The sheets of the print from the first page to the last page the rows
// name; a first page after the last gives none. Amounts as plain numbers.
QList<TwipsSheet::Sheet> WindowPrint(const AppState& st, const QList<LedgerBook::Row>& rows, const Heading& heading,
                                     int firstPage = 1);

}  // namespace BankBook
