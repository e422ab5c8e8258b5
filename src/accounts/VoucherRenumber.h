// Renumbering of vouchers or trade documents of one kind and prefix: new
// numbers in date order from a start number, optionally under a new prefix,
// in one transaction on the year connection. The rows that carry a renumbered
// document's prefix and number follow it (its posting voucher, stock journal,
// batch movements and bill-wise items; for a voucher its bill-wise items), so
// no link is broken.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace VoucherRenumber {

inline const QString MsgDone = QStringLiteral("Vouchers Renumbered.");
inline const QString MsgNoStart = QStringLiteral("Enter Number To Start From.");
inline const QString TitleMessage = QStringLiteral("Message");

// An entry of a kind list: its text, item data and the document types it
// stands for.
struct Kind {
    QString text;
    int itemData = 0;
    QStringList types;
    bool trade = false;  // SP documents; else File1 vouchers
};
// "Sales Invoice" (1) to "Purchase Return" (6).
const QList<Kind>& TradeKinds();
// "Payment Voucher" (7) to "Journal Voucher" (13).
const QList<Kind>& VoucherKinds();
// The kind of an item data; nothing for an unknown one.
const Kind* KindOf(int itemData);

// The DocIds of the types (DocIdDef, types compared trimmed and upper-cased),
// ascending.
QList<int> DocIdsOf(Connection& datSet, const QStringList& types);
// The distinct prefixes of the rows of those kinds in the year database (a
// missing prefix as the empty text), in order.
QStringList Prefixes(Connection& yr, const QList<int>& docIds, bool trade);

struct Run {
    bool trade = false;
    QList<int> docIds;
    QString oldPrefix;  // the listed prefix chosen
    QString newPrefix;  // as typed; written as typed
    long long startNo = 0;
    int newId = 0;
    int oldId = 0;
};

// Renumbers each kind from the start number, the documents of the old or
// the new prefix (both trimmed, without regard to case) of the company and
// year in date order, then key order. Gives the rows renumbered; progress
// gets (done, total) per kind. Throws DbError after rolling back.
int Renumber(Connection& yr, const Run& run, const std::function<void(int, int)>& progress = {});

}  // namespace VoucherRenumber
