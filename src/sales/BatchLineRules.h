// The sales bill's rules for the lines its batch pop-up fills: the
// quantity checks of a line against batch and ledger stock, the line's
// figures after a quantity is stored, and the completion of the lines one
// product took from several batches. They read the bill's columns and its
// totals, so they stay with the sales line; the pop-up's own spread is in
// trade/BatchLines.
#pragma once

#include "sales/SalesDoc.h"
#include "trade/BatchLines.h"
#include "trade/DocChecks.h"

#include <QList>
#include <QString>

namespace BatchLines {

// --- quantity checks of column 10 (Qty) and 11 (Free Qty)

struct QtyOptions {
    bool freeQty = false;  // the Free Qty cell, else Qty
    bool newDoc = true;    // false: a loaded document
    int negStock = 0;      // 1 refuse, 2 ask, other allow
    bool dontUpdateStock = false;
};

enum class Verdict { RefuseSilently, Refuse, Ask, Accept };
struct QtyCheck {
    Verdict verdict = Verdict::Accept;
    QString text;
    QString title;
};

using DocChecks::TitleValidation;
inline const QString TitleConfirm = QStringLiteral("Confirmation question");
inline const QString MsgBatchBalance = QStringLiteral("This is more than balance quantity!");
inline const QString MsgBatchBalanceFree = QStringLiteral("This is more than balance quantity of batch  ");
inline const QString MsgLedgerStock = QStringLiteral("Qty + Free Qty is more than ledger stock quantity ");

// May the current line's Qty (or Free Qty) become v? Ask: the caller puts
// the text as a Yes/No question with No as default; Yes accepts. Quantities
// are brought to the line's base unit (column 54) before they are compared
// with the stock of column 36, which is kept in base units.
QtyCheck CheckQty(const QList<SalesDoc::SalesLine>& lines, int current, double v, const QtyOptions& o,
                  const Services& sv);

// The window's settings the line arithmetic reads.
struct LineOptions {
    int docKind = 0;
    int taxPos = 2;     // 1 tax in the footer, 2 on the lines
    int taxOnWhat = 2;  // 2 on the rate, other on the MRP
    int addOthOpt = 0;  // 2 add-on free goods
    int decRate = 0;
    int footerTaxId = 0;
};

// Stores an accepted quantity and works out the line's figures again; the
// caller then recomputes the bill.
void StoreQty(SalesDoc::SalesLine& line, bool freeQty, double v, const LineOptions& o, const Services& sv);

// --- completing the lines of a spread

inline const QString TitleComplete = QStringLiteral("Information Message");

// Copies the product's and the terms' columns of line `first` to the lines
// first + 1 .. first + count - 1 and works out every one's own figures;
// lines outside that range are left alone.
void SetBatchWseRwos(QList<SalesDoc::SalesLine>& lines, int first, int count, const LineOptions& o, const Services& sv);

// A column's field as a number (empty or not numeric reads 0).
double Num(const SalesDoc::SalesLine& line, int col);

}  // namespace BatchLines
