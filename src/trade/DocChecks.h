// What the checks and saves of the batch documents (challans, stand-alone
// returns) share: the field a refused check points at, the boxes of the
// checks they have alike, and the boxes of a save that gave up.
#pragma once

#include "core/SavePolicy.h"
#include "trade/TradeLine.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace DocChecks {

// The field a refused check points at.
enum class Focus { None, Party, DocNo, Godown, Grid, DueDate };

inline const QString MsgNoParty = QStringLiteral("Please select the party.");
inline const QString MsgNoDocNo = QStringLiteral("Please enter the document number.");
inline const QString MsgNoGodown = QStringLiteral("Please select Godown.");
inline const QString MsgNoProduct = QStringLiteral("Please select at least one product.");
inline const QString MsgSameBatch = QStringLiteral("Product with same Batch no & Expiry date.");
inline const QString MsgDueDate = QStringLiteral("The due date should be greather than or equal to document date");
inline const QString MsgDeleted = QStringLiteral("Can't save. Somebody else has deleted this record.");
inline const QString MsgZeroAmount = QStringLiteral("Amount can not be zero.");
inline const QString MsgZeroTotal = QStringLiteral("Total Amount can not be zero.");
inline const QString MsgZeroGross = QStringLiteral("The gross value of voucher is zero.");
inline const QString MsgZeroNet = QStringLiteral("The net value is zero.");
inline const QString TitleBusy = QStringLiteral("Help message - Save bill after some time");

// A kind's check result (Check: ok, focus and row) refused at the field,
// and at the line of the row for the grid.
template <class Check>
Check Refuse(Check r, Focus focus, int row = -1)
{
    r.ok = false;
    r.focus = focus;
    r.row = row;
    return r;
}

// The products of the lines, each once, in line order.
QVariantList ProductIds(const QList<TradeLine>& lines);

// The boxes of a bill's save that gave up: busy says that someone else
// holds the data; any other error is shown with its step.
SavePolicy::Boxes SaveBoxes(const QString& busy);

}  // namespace DocChecks
