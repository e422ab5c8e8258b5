/*
 * Checks a trade document's head, lines and totals, and words its save and delete failures.
 * HeadCheck and TotalsCheck show the first problem and return where the focus belongs, with
 * Focus::None meaning go on. FirstLineFault shows nothing and returns the fault with its line
 * index, leaving the message to the caller.
 */
#include "trade/DocChecks.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "trade/DocRows.h"

namespace DocChecks {

void Say(const QString& title, const QString& text, Msg::Icon icon)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
}

LineFaultAt FirstLineFault(Connection& mst, const QList<TradeLine>& lines, bool freeAlone, const QString& step)
{
    // Base units are fetched once for the distinct products; an id absent from the answer marks an
    // unknown product.
    const QHash<long long, int> known = DocRows::BaseUnits(mst, ProductIds(lines), step);
    for (int i = 0; i < lines.size(); ++i) {
        const TradeLine& l = lines[i];
        const double qty = LibFun01::Val(l.qty);
        const double free = LibFun01::Val(l.freeQty);
        // Negative quantities are refused in both modes. A line with quantity 0 and 2 free passes
        // only with freeAlone.
        if (qty < 0 || free < 0 || (freeAlone ? qty + free <= 0 : qty <= 0))
            return {LineFault::Quantity, i};
        if (!known.contains(l.prdId()))
            return {LineFault::Product, i};
    }
    return {};
}

bool IsBatchLine(const TradeLine& l) { return l.keepsBatches(); }

// The tests run in a fixed order and stop at the first failure, so one message appears at a time.
Focus HeadCheck(long long partyId, const QString& docNo, bool godownNeeded, long long gdnId, bool noLines)
{
    if (partyId <= 0) {
        Say(TitleValidation, MsgNoParty);
        return Focus::Party;
    }
    if (docNo.trimmed().isEmpty()) {
        Say(TitleValidation, MsgNoDocNo);
        return Focus::DocNo;
    }
    if (godownNeeded && gdnId <= 0) {
        Say(TitleMessage, MsgNoGodown);
        return Focus::Godown;
    }
    if (noLines) {
        Say(TitleValidation, MsgNoProduct);
        return Focus::Grid;
    }
    return Focus::None;
}

Focus TotalsCheck(double gross, double net)
{
    // Rounded first, so a gross of 0.004 counts as zero.
    if (LibFun01::RoundAmount(gross, 2) <= 0) {
        Say(TitleValidation, MsgZeroGross);
        return Focus::Grid;
    }
    if (LibFun01::RoundAmount(net, 2) <= 0) {
        Say(TitleValidation, MsgZeroNet);
        return Focus::Grid;
    }
    return Focus::None;
}

QVariantList ProductIds(const QList<TradeLine>& lines)
{
    QVariantList ids;
    for (const TradeLine& l : lines)
        if (!ids.contains(l.prdId()))
            ids << l.prdId();
    return ids;
}

SavePolicy::Boxes SaveBoxes(const QString& busy)
{
    // Copies busy, because the box is built after this function has returned.
    return {[busy](const DbError&) {
                return Msg::Box{TitleBusy, busy, Msg::Icon::Information, Msg::Ok, Msg::Ok};
            },
            [](const DbError& e) {
                return Msg::Box{QStringLiteral("Informative message"),
                                QStringLiteral("(Saving): ") + e.description() + QLatin1Char(' ') +
                                    QString::number(e.number()) + QLatin1Char(' ') + e.step() + QStringLiteral("\r\r") +
                                    QStringLiteral("Please save this bill after some time."),
                                Msg::Icon::Warning, Msg::Ok, Msg::Ok};
            }};
}

void DeleteFailed(const DbError& e, const QString& what)
{
    Msg::show({QStringLiteral("Informative message"),
               e.userText(QStringLiteral("Deleting "), DbError::Form::Numbered) + QStringLiteral("\rThe ") + what +
                   QStringLiteral(" was not deleted."),
               Msg::Icon::Warning, Msg::Ok, Msg::Ok});
}

}  // namespace DocChecks
