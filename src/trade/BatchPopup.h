// What the trade windows' batch pop-up (and the Quick Stock view) lists of a
// product: its batches with stock, their dates, available quantity, free
// goods and rates, the ledger stock; and what its quantity box, OK and Cancel
// do to the calling window's lines. Only reads the databases.
#pragma once

#include "core/AppState.h"
#include "trade/BatchLines.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace BatchPopup {

inline const QString Caption = QStringLiteral("Quantity of Selected Product");

// Whose batches a pop-up reads: every batch pop-up is given these.
struct Scope {
    long long prdId = 0;
    QDate date;          // balances and movements up to this day
    long long spId = 0;  // the document being edited, 0 for a new one
    int newId = 0;
    int oldId = 0;
    int gdnId = 0;
    int locId = 0;
    int unitId = 0;  // unit of the balances; 0 base units
    long long partyId = 0;
};

// What showPhrmQty is given: the scope and what the sales pop-up needs beyond it.
struct Params : Scope {
    int costId = 0;
    int docKind = 0;  // the kind the pop-up serves; 0 Quick Stock
    QDate docDate;    // the caller's document date, for the expiry tests
    int decRate = 0;  // 0: two decimals
};

// A width the lists give in twips, in pixels (15 twips to the pixel).
inline int TwipsToPixels(int twips) { return twips / 15; }

// Header, width in twips and alignment of a list column.
struct Column {
    QString header;
    int width = 0;
    bool right = false;
};

// One list row: the batch and the twelve texts the list shows.
struct Row {
    BatchLines::BatchRow batch;
    QStringList texts;
};

struct Data {
    long long prdId = 0;
    QString prdName;
    int unitId = 0;  // the product's first unit
    QString unitName;
    QString location;  // the product's field 1, or "Not defined"
    double ledgerStock = 0;
    double totalAvailable = 0;  // of the listed batches, expired ones left out
    int partyType = 0;
    int compType = 0;
    QList<Column> columns;
    QList<Row> rows;  // in expiry order
    bool hasRows() const { return !rows.isEmpty(); }
    QList<BatchLines::BatchRow> batches() const;
};

// The product's name and first unit (id and short name).
struct Product {
    QString name;
    int unitId = 0;
    QString unitName;
};
Product ProductOf(Connection& cnMst, long long prdId);

// The latest inward movement of every batch of the product (by date, then
// Rate1 and Rate2 highest), inside the godown and location when above 0;
// batches: the product's batches, which the server reads by this list.
struct Inward {
    double qty1 = 0, basQty = 0, basRate = 0, rate1 = 0, rate2 = 0, mrp = 0;
    int unitId = 0;
    long long spDetId = 0, spId = 0;
    int docId = 0;
};
QHash<long long, Inward> LatestInward(Connection& cnYear, const Params& p, const QList<long long>& batches);
// Its statement and values (with land, the opening's and the line's columns
// for the landing rate too), for a look at its plan.
QString LatestInwardText(const Params& p, const QList<long long>& batches, bool server, bool land,
                         QVariantList& params);

// What the edited document (p.spId) already takes from each batch of the
// product in movements of those kinds, its rows a batch, 0, the quantity, 0,
// 0: the form a read along with the batch balances takes; with its values.
// Empty without a document.
QString OwnIssuesText(const Params& p, const QList<int>& kinds, QVariantList& params);

// The twelve list columns; column 8 by the party and company type.
QList<Column> Columns(int partyType, int compType);

// Fills the pop-up for one product. Failures reach the caller.
Data Load(AppState& st, const Params& p);

// --- the quantity box

inline const QString TitleInfo = QStringLiteral("Information Message");

// The value the box keeps after a change to `typed`: not above the total
// available and not above the ledger stock (0 when that is negative); each
// cut shows its message.
double LimitQty(const Data& d, double typed);

// --- OK and Cancel

inline const QString MsgExpired = QStringLiteral("This Product is expird.");
inline const QString MsgExpiringThisMonth = QStringLiteral("This product is expiring this month");
inline const QString MsgDuplicate = QStringLiteral("Product with same Batch No & expiry date already selected.");

// The window's values the OK reads.
struct Caller {
    int localDocId = 0;
    QString rateSys;
    QDate docDate;
    long long partyId = 0;
    int decRate = 0;
};

struct OkResult {
    bool close = true;
    int rowsWritten = 0;  // lines from `current` on written by a spread
};

// OK with the selected list row and the typed quantity: the ledger test, the
// expiry and duplicate tests by document kind, then one batch written into
// the current line or the quantity spread from it. quickStock: only the
// ledger test.
OkResult Ok(const Data& d, QList<TradeLine>& lines, int current, int selected, double typedQty, int docKind,
            const Caller& caller, const BatchLines::Services& sv, bool quickStock = false);

// Cancel: the line's stock becomes 0 so that the caller removes it.
void Cancel(QList<TradeLine>& lines, int current, int docKind);

// The selected batch into one line.
void WriteBatch(TradeLine& line, const Data& d, const BatchLines::BatchRow& b, int decRate);

}  // namespace BatchPopup
