// What the checks and saves of the batch documents (challans, stand-alone
// returns) share: the field a refused check points at, the boxes of the
// checks they have alike, and the boxes of a save that gave up.
#pragma once

#include "core/Connection.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace DocChecks {

// The field a refused check points at.
enum class Focus { None, Party, DocNo, Godown, Grid, DueDate };

// What a document's checks before its save leave: passed, or refused at a
// field of the kind's Focus and a line (from 0); the document's date kept
// inside the year.
template <class KindFocus>
struct CheckedAt {
    bool ok = false;
    KindFocus focus = KindFocus::None;
    int row = -1;
    QDate docDate;
};

// How a document's save ended, in the kind's Status: saved() when Saved.
template <class Status>
struct SaveStatus {
    Status status = Status::Failed;
    bool saved() const { return status == Status::Saved; }
};

inline const QString MsgNoParty = QStringLiteral("Please select the party.");
inline const QString MsgNoDocNo = QStringLiteral("Please enter the document number.");
inline const QString MsgNoGodown = QStringLiteral("Please select Godown.");
inline const QString MsgNoProduct = QStringLiteral("Please select at least one product.");
inline const QString MsgSameBatch = QStringLiteral("Product with same Batch no & Expiry date.");
inline const QString MsgDueDate = QStringLiteral("The due date should be greather than or equal to document date");
inline const QString MsgDeleted = QStringLiteral("Can't save. Somebody else has deleted this record.");
inline const QString MsgZeroAmount = QStringLiteral("Amount can not be zero.");
inline const QString MsgZeroQty = QStringLiteral("Quantity can not be zero.");
inline const QString MsgUnknownProduct = QStringLiteral("There is no product with this code!");
// A line whose batch is not among its product's: the window's pop-up gives
// one, but the save is the last word.
inline const QString MsgUnknownBatch =
    QStringLiteral("The batch of this product is not found. Please select the batch.");
inline const QString MsgLineGodown = QStringLiteral("Enter Godown of the product.");
inline const QString MsgOverBalance = QStringLiteral("Product Quantity is more than balance quantity");
inline const QString MsgDateChange = QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'");
inline const QString MsgZeroTotal = QStringLiteral("Total Amount can not be zero.");
inline const QString MsgZeroGross = QStringLiteral("The gross value of voucher is zero.");
inline const QString MsgZeroNet = QStringLiteral("The net value is zero.");
inline const QString TitleBusy = QStringLiteral("Help message - Save bill after some time");
inline const QString TitleValidation = QStringLiteral("Validation message");
inline const QString TitleValidationCap = QStringLiteral("Validation Message");
inline const QString TitleMessage = QStringLiteral("Message");

// A check's box: its title and text, Ok only.
void Say(const QString& title, const QString& text, Msg::Icon icon = Msg::Icon::Information);

// The line's product keeps batches.
bool IsBatchLine(const TradeLine& l);

// A kind's check result (Check: ok, focus and row) refused at the field,
// and at the line of the row for the grid.
template <class Check, class KindFocus>
Check Refuse(Check r, KindFocus focus, int row = -1)
{
    r.ok = false;
    r.focus = focus;
    r.row = row;
    return r;
}

// The first of the checks every batch document starts with that fails, its
// box shown: the party, the number, the header's godown (when the document
// needs one there) and a line at least; None when all pass.
Focus HeadCheck(long long partyId, const QString& docNo, bool godownNeeded, long long gdnId, bool noLines);
// The gross and the net of the lines must be above 0; the field of the first
// that is not, its box shown, else None.
Focus TotalsCheck(double gross, double net);
// The last check of every batch document: a due date before the document's
// date, or too far after it to store, is refused, its box shown; else the
// check passes.
template <class Check>
Check DueDateChecked(Check r, const QDate& dueDate)
{
    if (dueDate.isValid() && dueDate < r.docDate) {
        Say(TitleValidation, MsgDueDate);
        return Refuse(r, Focus::DueDate);
    }
    if (!LibFun01::DueDaysFit(r.docDate, dueDate)) {
        Say(TitleValidation, LibFun01::MsgDueDaysTooFar);
        return Refuse(r, Focus::DueDate);
    }
    r.ok = true;
    return r;
}

// The same after the refusal's box: its text and title, Ok only.
template <class Check, class KindFocus>
Check Refuse(Check r, const QString& text, const QString& title, KindFocus focus, int row = -1,
             Msg::Icon icon = Msg::Icon::Information)
{
    Say(title, text, icon);
    return Refuse(r, focus, row);
}

// The first line, from 0, that no save may store, and why: a quantity or
// free quantity below 0, nothing moved (no quantity; with freeAlone, no
// quantity and no free quantity), or a product the masters do not hold.
// One read of the masters for all the lines.
enum class LineFault { None, Quantity, Product };
struct LineFaultAt {
    LineFault fault = LineFault::None;
    int row = -1;
};
LineFaultAt FirstLineFault(Connection& mst, const QList<TradeLine>& lines, bool freeAlone, const QString& step);

// The products of the lines, each once, in line order.
QVariantList ProductIds(const QList<TradeLine>& lines);

// The boxes of a bill's save that gave up: busy says that someone else
// holds the data; any other error is shown with its step.
SavePolicy::Boxes SaveBoxes(const QString& busy);
// The box of a delete that failed and was rolled back: the error with its
// step, and that the document (what) was not deleted.
void DeleteFailed(const DbError& e, const QString& what);

}  // namespace DocChecks
