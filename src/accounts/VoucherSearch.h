// The lists of the voucher search dialogs: the live vouchers of one kind in
// the open company and year, and what the dialogs say when there are none.
#pragma once

#include "core/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

namespace VoucherSearch {

inline const QString Title = QStringLiteral("Search for Voucher");

struct Row {
    long long file1Id = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    // "prefix  number", as the list shows it.
    QString text() const;
};

enum class Order { DateAndNo, PrefixAndNo };

// The live File1 rows of the kind in the company and year. Throws DbError.
QList<Row> Rows(Connection& yr, int newId, int oldId, int docId, Order order);

// The message of a kind without vouchers; empty for a kind no dialog serves.
QString NoneText(int docId);

}  // namespace VoucherSearch
