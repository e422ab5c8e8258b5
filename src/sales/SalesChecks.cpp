/*
 * Checks a sales document before its save and stops at the first failure, returning the field and
 * line to go back to. ValidateSalesDoc brings the date into the year, then tests the header
 * fields, each line, the stock of all lines together, the net and the due date. Lines that keep
 * batches are compared with BatchBalance, on the year end and on the bill date. Those reads run
 * inside guarded, so a failed read refuses the document instead of passing as a balance of 0.
 * Going on despite short stock at the year end is the user's choice and is logged; short stock on
 * the bill date is refused outright.
 */
#include "sales/SalesChecks.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "sales/SalesStockCheck.h"
#include "stock/MdlStkLog.h"
#include "stock/mdlPhrmTmp.h"

using namespace SalesDoc;

namespace SalesChecks {
namespace {

const QString kValidation = QStringLiteral("Validation message");
// Differs from kValidation only in its capital M; the quantity and total checks of a line use it.
const QString kValidationCap = QStringLiteral("Validation Message");
const QString kMessage = QStringLiteral("Message");

double num(const QVariant& v) { return LibFun01::Val(v); }
// Gives at most six significant digits without trailing zeros, so 12.50 reads 12.5. It serves the
// messages only; the comparisons use the numbers themselves.
QString plain(double v) { return QString::number(v); }

void say(const QString& title, const QString& text, Msg::Icon icon = Msg::Icon::Information)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
}

// A step that fails on the database says so, and the checks stop there: a
// balance that could not be read is no reason to ask about short stock.
// Another workstation in the way or a database at fault gets the save's own
// box, which says what to do.
template <class F>
bool guarded(F&& f)
{
    // Catches DbError only; another exception passes through to the caller.
    try {
        f();
        return true;
    } catch (const DbError& e) {
        if (e.isConcurrency() || e.problem())
            Msg::show(SaveFailureBox(QStringLiteral("Validating"), e));
        else
            say(SalesDoc::TitleErrorBox, e.userText(QStringLiteral("Validating "), DbError::Form::Numbered));
        // The message has been shown by now. The caller must test this result before using what f
        // was to fill in.
        return false;
    }
}

// Works on a copy that keeps docDate and dueDays, so the caller gets the adjusted date with a
// refusal too.
Result refuse(Result r, Focus focus, int row = -1)
{
    r.ok = false;
    r.focus = focus;
    r.row = row;
    return r;
}

}  // namespace

double BatchBalance(AppState& st, int docId, long long spId, long long prdEntId, long long gdnId, const QDate& date,
                    const QDate& billDate)
{
    // This balance already lacks what the stored document took. If a batch of 10 gave 4 to this
    // bill, it reads 6; adding the 4 back gives 10, the amount the edited bill may draw on.
    const double stored = mdlPhrmTmp::BalanceOfBatch(*st.gcnYear, st.gintNewId, st.gintOldId, prdEntId, date,
                                                     static_cast<int>(gdnId), st.gintLocId, QStringLiteral("CL"))
                              .balance();
    // Bounded by billDate, not by date. When the two are equal, a row the bill stored under a
    // later day is neither in the balance nor added back.
    const double own = num(st.gcnYear->value(
        QStringLiteral("Select sum(BasQty) from PrdEntDet where DocId = ? and PrdEntId = ? and GdnId = ? and "
                       "LocId = ? and DocDate <= ? and SPId = ?"),
        {docId, prdEntId, gdnId, st.gintLocId, billDate, spId}, QStringLiteral("Validating")));
    // Rounding clears floating-point residue, which could otherwise make a balance equal to the
    // issue compare as smaller.
    return LibFun01::RoundAmount(stored + own, 2);
}

Result ValidateSalesDoc(AppState& st, const Input& in)
{
    Result r;
    r.docDate = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, in.docDate);
    // Counted from the adjusted date, so it can differ from the days typed. A bill of the 5th due
    // on the 3rd gives -2, which the due date check further down refuses when the dates are shown.
    r.dueDays = QString::number(r.docDate.daysTo(in.dueDate));

    if (in.vehicleNo.contains(QLatin1Char(' '))) {
        say(kValidation, MsgVehicleSpaces);
        return refuse(r, Focus::VehicleNo);
    }
    if (in.partyId == 0) {
        say(kValidation, MsgNoParty);
        return refuse(r, Focus::Party);
    }
    if (in.docNo.isEmpty()) {
        say(kValidation, MsgNoDocNo);
        return refuse(r, Focus::DocNo);
    }
    if (in.gdnId == 0) {
        say(kMessage, MsgNoGodown);
        return refuse(r, Focus::Godown);
    }
    if (in.lines.isEmpty()) {
        say(kValidation, MsgNoProduct);
        return refuse(r, Focus::Grid);
    }

    const QDate billDate = r.docDate;
    // Compares whole days as text. An invalid loadedDate formats as empty text and so counts as
    // changed.
    const bool dateChanged =
        billDate.toString(QStringLiteral("yyyyMMdd")) != in.loadedDate.toString(QStringLiteral("yyyyMMdd"));
    for (int i = 0; i < in.lines.size(); ++i) {
        const auto& c = in.lines[i];
        const double q = c.qty.value_or(0);
        const double f = c.freeQty.value_or(0);
        // A line of free goods alone passes: quantity 0 with 5 free is a valid issue.
        if (q == 0 && f == 0) {
            say(kValidationCap, MsgZeroQty);
            return refuse(r, Focus::Grid, i);
        }
        // Only a charged quantity needs a total, so free-only lines skip this. Written as a
        // negated comparison, it also refuses a total that is not a number.
        if (q > 0 && !(c.totAmount.value_or(0) > 0)) {
            say(kValidationCap, MsgZeroTotal);
            return refuse(r, Focus::Grid, i);
        }
        // Lines without batches skip the balance reads but still take part in the stock check
        // after the loop.
        if (!c.keepsBatches())
            continue;
        const long long prdEntId = c.prdEntId.value_or(0);
        const QString prdName = c.name;
        const double issue = q + f;
        bool read = true;
        // A line read from a challan sells the challan's goods too: what the
        // challan took of the batch counts as there, as the save moves only
        // what goes beyond it.
        const long long dcId = c.dcId.value_or(0);
        // Sets read as a side effect, and returns 0 when the read fails, so read must be tested
        // after each call before the balance is compared.
        auto balanceOn = [&](const QDate& d) {
            double b = 0;
            read = guarded([&] {
                b = BatchBalance(st, in.docId, in.spId, prdEntId, in.gdnId, d, billDate);
                // The challan's rows are bounded by d, as the balance is, so goods it took after d
                // are not added to a balance that still holds them. If a challan took the last 8,
                // the balance is 0 and billing those 8 compares with 8.
                if (dcId > 0)
                    b = LibFun01::RoundAmount(
                        b + num(st.gcnYear->value(
                                QStringLiteral("Select sum(BasQty) from PrdEntDet where DocId = ? and SPId = ? and "
                                               "PrdEntId = ? and GdnId = ? and LocId = ? and DocDate <= ?"),
                                {SalesDoc::KindChallan, dcId, prdEntId, in.gdnId, st.gintLocId, d},
                                QStringLiteral("Validating"))),
                        2);
            });
            return b;
        };
        // On an edited document, lines left untouched are not tested again here; a changed bill
        // date is handled separately below.
        const bool checkable = in.addMode || c.edited;
        // Only an issue above the saved one is tested. A line raised from 10 to 12 is compared as
        // the full 12, because BatchBalance has put the saved 10 back.
        if (checkable && issue > c.savedQty.value_or(0) && !in.dontUpdateStock) {
            // The year-end balance counts receipts dated after the bill too, so a shortage here is
            // put as a question.
            double b = balanceOn(st.gdtToDate);
            if (!read)
                return refuse(r, Focus::Grid, i);
            if (b < issue) {
                const QString text = QStringList{QStringLiteral("Issuing quantity is more than balance quantity"),
                                                 QStringLiteral("Product Name : ") + prdName,
                                                 QStringLiteral("Balance quantity : ") + plain(b),
                                                 QStringLiteral("Issuing quantity : ") + plain(q),
                                                 QStringLiteral("Do you want to continue")}
                                         .join(QLatin1Char('\r'));
                if (Msg::show({kMessage, text, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
                    return refuse(r, Focus::Grid, i);
                // Logged as soon as the user agrees, before the remaining checks run.
                MdlStkLog::SaveStkLog(st, QStringLiteral("SALES"), in.docPref, static_cast<long long>(num(in.docNo)),
                                      billDate, in.partyName, prdName, issue, q);
            }
            // The second test leaves out receipts after the bill date. With 5 in stock that day,
            // 20 received later and an issue of 8, the year end shows 25 and passes, but the 5
            // refuses the line.
            b = balanceOn(billDate);
            if (!read)
                return refuse(r, Focus::Grid, i);
            if (b < issue) {
                say(kMessage,
                    QStringLiteral("Product Quantity on Date ") + billDate.toString(QStringLiteral("dd-MMM-yyyy")) +
                        QStringLiteral(" is more than balance quantity. Batch No: ") + c.batch +
                        QStringLiteral(" Product: ") + prdName + QStringLiteral(" Balance Qty: ") + plain(b) +
                        QStringLiteral(" Invoice Qty: ") + plain(q),
                    Msg::Icon::Critical);
                return refuse(r, Focus::Grid, i);
            }
        }
        // Covers every batch line, edited or not, because moving the date alone can break a bill.
        // Goods received on the 10th and billed on the 12th are missing from the balance if the
        // bill moves to the 8th.
        if (dateChanged && !in.dontUpdateStock) {
            const double b = balanceOn(billDate);
            if (!read)
                return refuse(r, Focus::Grid, i);
            if (b < issue) {
                say(kMessage,
                    QStringLiteral("Product Quantity is more than balance quantity. Product: ") + prdName +
                        QStringLiteral(" Balance Qty: ") + plain(b) + QStringLiteral(" Invoice Qty: ") + plain(q),
                    Msg::Icon::Critical);
                return refuse(r, Focus::Grid, i);
            }
        }
    }

    if (!in.dontUpdateStock) {
        QList<SalesStockCheck::Row> rows;
        for (const SalesLine& l : in.lines)
            rows << SalesStockCheck::RowOf(l);
        // All lines go in together, and the refusal comes back as text without a line, so the row
        // stays -1. Empty text means no objection.
        const QString refusal = SalesStockCheck::CheckBatchStock(rows, !in.addMode);
        if (!refusal.isEmpty()) {
            say(kValidation, refusal);
            return refuse(r, Focus::Grid);
        }
    }
    // This also stops a bill of free goods alone when its net is 0, which the line checks let
    // through.
    if (!(in.net > 0)) {
        say(kValidation, MsgZeroNet);
        return refuse(r, Focus::Grid);
    }
    // Year-first text sorts in date order. Equal dates pass, and an invalid due date becomes empty
    // text, which sorts first and is refused.
    if (in.datesShown &&
        in.dueDate.toString(QStringLiteral("yyyyMMdd")) < billDate.toString(QStringLiteral("yyyyMMdd"))) {
        say(kValidation, MsgDueDate);
        return refuse(r, Focus::DueDate);
    }
    if (in.datesShown && !LibFun01::DueDaysFit(billDate, in.dueDate)) {
        say(kValidation, LibFun01::MsgDueDaysTooFar);
        return refuse(r, Focus::DueDate);
    }
    // The only place that sets ok; a return before this one leaves it false.
    r.ok = true;
    return r;
}

}  // namespace SalesChecks
