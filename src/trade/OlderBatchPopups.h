// The batch pop-ups of the older entry windows (transfer, purchase return,
// the older invoices, the godown-per-line windows): the product's batches
// with stock, and the chosen batch written into the calling window's line
// at the fields that window keeps it in. No quantity box, no spread,
// no ledger stock. Only reads the databases.
#pragma once

#include "core/AppState.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/BatchPopup.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace OlderBatchPopups {

// frmPhrmQtyNew (party rate column), frmPhrmQty (invoices with an account
// picker), frmPhrmQtyDG (godown per line).
enum class Family { New, Plain, Godown };
QString WindowName(Family f);

// The party is read by frmPhrmQtyNew only.
using Params = BatchPopup::Scope;

using Column = BatchPopup::Column;

struct Row {
    QString batchNo;
    QString expiry;  // as stored
    double available = 0;
    long long prdEntId = 0;
    double purRate = 0;    // frmPhrmQtyNew
    double partyRate = 0;  // frmPhrmQtyNew
    double mrp = 0;        // frmPhrmQtyNew
    double rate = 0;       // frmPhrmQty, frmPhrmQtyDG
    QStringList texts;     // as the list shows them
};

struct Data {
    QString prdName;
    int unitId = 0;  // the product's first unit
    QString unitName;
    QList<Column> columns;
    QList<Row> rows;
};

QList<Column> Columns(Family f, int partyType, int compType);
// The kinds whose issues of the document itself count as available again.
QList<int> OwnKinds(Family f);

// What the listed batches hold, in base units: opening plus inward less
// outward up to the date in the godown and location (each when above 0),
// with what the document spId itself took from them (its rows of the
// family's own kinds) back in. The one balance the pop-ups list (converted
// to the line's unit) and the older bills check a save against. Failures
// reach the caller. A bill's load and save read the year's kept sums (see
// mdlPhrmTmp::Read).
QHash<long long, double> Available(Connection& cnYear, Family f, int newId, int oldId,
                                   const QList<long long>& prdEntIds, const QDate& date, int gdnId, int locId,
                                   long long spId, mdlPhrmTmp::Read read = mdlPhrmTmp::Read::Fresh);

// Failures reach the caller.
Data Load(AppState& st, Family f, const Params& p);

using Field = TradeLines::Field;

// The fields of the caller's line a batch's values go to; none where it
// keeps none.
struct Target {
    Field batchNo = nullptr, expiry = nullptr, unitName = nullptr;
    QList<Field> qty;  // the available quantity goes here (Qty and TotQty)
    Field totQty = nullptr;
    Field unitId = nullptr, prdEntId = nullptr;
    QList<Field> purRate, partyRate, mrp;
    Field mrp2 = nullptr;       // the MRP with two decimals
    QList<Field> rate;          // frmPhrmQty and frmPhrmQtyDG: the list's rate
    Field duplicate = nullptr;  // the batch id the duplicate test compares
    bool expiryTest = false;
    // The line keeps its quantity (else 1) and, when the batch has no rate,
    // its own rate, instead of the batch's whole stock and a rate of 0.
    bool lineStands = false;
    bool valid() const { return totQty != nullptr; }
};
// The caller's fields by pop-up and the caller's document kind; invalid for
// a kind the pop-up does not serve.
Target TargetOf(Family f, int docKind);

inline const QString MsgDuplicate = QStringLiteral("Product with same Batch No & expiry date already selected.");

// OK with the selected row: the expiry test (frmPhrmQtyNew for kind 93,
// against docDate), the duplicate test, then the write. true: the window closes.
bool Ok(const Data& d, Family f, int docKind, const QDate& docDate, QList<TradeLine>& lines, int current, int selected);
// Cancel: the line's TotQty becomes "0".
void Cancel(Family f, int docKind, QList<TradeLine>& lines, int current);

// Available quantity of the batch of that number and expiry (frmPhrmQty's
// GetQty), in base units: its inward movements less its outward ones other
// than the document's own, up to the date.
double GetQty(AppState& st, long long prdId, const QString& batchNo, const QString& expiry, int newId, int oldId,
              const QDate& date, long long spId);

}  // namespace OlderBatchPopups
