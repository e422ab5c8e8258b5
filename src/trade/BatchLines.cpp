/*
 * Spreads a typed quantity over a product's stock batches, one document line per batch, and holds
 * the rounding and expiry rules this needs. BatchWseRowSplit() walks the batches in the order
 * given, skips expired ones where the document kind asks for it, and has PutData() fill each line.
 * Rates and unit conversions come through a Services table of functions, which DbServices() binds
 * to the database, so the spread itself makes no direct query.
 */
#include "trade/BatchLines.h"

#include "core/LibFun01.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "trade/TradeDoc.h"

#include <cmath>

using TradeDoc::KindChallan;
using TradeDoc::KindRetail;
using TradeDoc::KindWholesale;

namespace BatchLines {

namespace {

double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }

}  // namespace

double Num(const QVariant& cell) { return LibFun01::Val(cell); }

// Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3, and 12.0 as 12.
QString Plain(double v) { return QString::number(v, 'g', 15); }

std::optional<int> MonthsToExpiry(const QString& expiry, const QDate& docDate)
{
    return MonthsToExpiry(LibPrdEnt::ExpiryDate(expiry), docDate);
}

std::optional<int> MonthsToExpiry(const QDate& e, const QDate& docDate)
{
    if (!e.isValid() || !docDate.isValid())
        return std::nullopt;
    // Counts calendar months and ignores the day: January 2025 against December 2024 is 24301 -
    // 24300 = 1, even from the 31st to the 1st. 0 is the expiry month itself and a negative result
    // means it has passed. No result means that a date could not be used.
    return (e.year() * 12 + e.month()) - (docDate.year() * 12 + docDate.month());
}

bool TestsExpiry(int docKind) { return docKind == KindWholesale || docKind == KindRetail || docKind == KindChallan; }

double RoundHalfEven(double v)
{
    double r = std::round(v);
    // std::round takes halves away from zero, so an exact half is redone on v / 2: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(v - std::trunc(v)) == 0.5)
        r = 2.0 * std::round(v / 2.0);
    return r == 0 ? 0.0 : r;  // no negative zero
}

Services DbServices(AppState& st, int gdnId, int locId)
{
    Services sv;
    // The functions keep this pointer, so the AppState must outlive the Services. They read the
    // company id and connections at each call, while gdnId and locId stay as given here.
    AppState* s = &st;
    sv.cnvQty = [s](long long prdId, int fr, int to, double qty) {
        return LibStk01::GetCnvQty(*s, s->gintNewId, prdId, fr, to, qty);
    };
    sv.convertRate = [s](long long prdId, int fr, int to, double rate, int decimals) {
        return LibStk01::ConvertRate(*s, s->gintNewId, prdId, fr, to, 1, rate, decimals);
    };
    sv.genSalRate = [s](long long prdId, const QDate& date, int unitId) {
        return mdlRptFun::GetGenSalRate(prdId, date, s->gintNewId, *s->gcnMst, unitId, 0);
    };
    sv.prtySalRate = [s](long long partyId, long long prdId, const QDate& date) {
        return mdlRptFun::GetPrtySalRate(partyId, prdId, date, s->gintNewId, *s->gcnMst);
    };
    sv.grpSalRate = [s](long long partyId, long long prdId, const QDate& date, int kind) {
        return mdlRptFun::GetGrpSalRate(partyId, prdId, date, s->gintNewId, *s->gcnMst, kind);
    };
    sv.mrpFromPurchase = [s, gdnId, locId](long long prdId, const QDate& date, int unitId) {
        return mdlPhrmTmp::GetMRPfrPur(*s->gcnSys, *s->gcnMst, *s->gcnYear, s->gintNewId, s->gintOldId, date, prdId, 0,
                                       gdnId, locId, unitId);
    };
    return sv;
}

// --- spread

namespace {

// One batch into one line.
void PutData(TradeLine& l, int sr, double remaining, int unit2, int unit3, long long prdId, const BatchRow& row,
             const BatchRow& sel, const SpreadInput& in, const Services& sv)
{
    const int dec = in.decRate;
    l.sr = sr;
    l.name = in.prdName;
    l.batch = row.batchNo;
    TradeLines::FromCell(l.mfgDate, row.mfgDate);
    l.bestBefore = row.bestBefore;
    l.expiry = row.expiry;
    l.unit = in.unitName;
    l.unitId = in.unitId;
    l.qty = remaining <= row.available ? remaining : row.available;
    // The free quantity already on the line counts towards the second and third units, though not
    // towards qty.
    const double both = l.qty.value_or(0) + l.freeQty.value_or(0);
    l.qty2 = money(sv.cnvQty(prdId, in.unitId, unit2, both), 2);
    l.qty3 = money(sv.cnvQty(prdId, in.unitId, unit3, both), 2);

    // The rate starts from the selected batch, not the batch being issued, so the lines of one
    // spread share it. basRate keeps this value when the rate system replaces the rate below.
    const double selRate = (sel.partyRate == 0 || in.callerKind == KindRetail) ? sel.mrp : sel.partyRate;
    l.rate = money(selRate, dec);
    l.basRate = money(selRate, dec);
    if (in.rateSys == QLatin1String("9"))
        l.rate = money(sv.genSalRate(prdId, in.docDate, in.unitId), dec);
    else if (in.rateSys == QLatin1String("A"))
        l.rate = money(sv.prtySalRate(in.partyId, prdId, in.docDate), dec);
    else if (in.rateSys == QLatin1String("C"))
        l.rate = money(sv.grpSalRate(in.partyId, prdId, in.docDate, 1), dec);

    l.available = row.available;
    TradeLines::FromCell(l.prdEntId, row.prdEntId);
    // This comes after the rate system on purpose: on a retail document the batch's own MRP has
    // the last word on the rate.
    if (in.docKind == KindRetail) {
        l.mrp = row.mrp;
        l.rate = money(row.mrp, dec);
    } else if (in.rateSys == QLatin1String("C")) {
        l.mrp = money(sv.grpSalRate(in.partyId, prdId, in.docDate, 6), dec);
    } else if (in.rateSys == QLatin1String("0")) {
        l.mrp = money(sv.mrpFromPurchase(prdId, in.docDate, in.unitId), 2);
    } else if (row.hasMovement) {
        // The MRP the batch was bought at, as a chosen batch gives it; an
        // added line has no other.
        l.mrp = money(row.mrp, 2);
    }
    l.retailRate = money(row.retailRate, dec);
    l.purRate = money(row.purRate, dec);
    l.landRate = money(row.landRate, dec);
}

}  // namespace

SpreadResult BatchWseRowSplit(QList<TradeLine>& lines, int current, const QList<BatchRow>& rows, int selected,
                              const SpreadInput& in, const Services& sv)
{
    SpreadResult res;
    if (current < 0 || current >= lines.size() || rows.isEmpty())
        return res;
    const BatchRow& sel = rows.value(selected < 0 || selected >= rows.size() ? 0 : selected);
    double remaining = RoundHalfEven(in.typedQty);
    const TradeLine& cur = lines.at(current);
    // The units and product id are copied out before the loop, because inserting into the list can
    // move its items and leave cur dangling.
    const int unit2 = int(cur.unit2.value_or(0));
    const int unit3 = int(cur.unit3.value_or(0));
    const long long prdId = cur.prdId() > 0 ? cur.prdId() : in.prdId;

    int target = current;
    // With 10 typed and batches of 4, 3 and 5, the current line gets 4 and two new lines get 3 and
    // 3; remaining runs 6, 3, -2 and the loop ends.
    for (int i = 0; i < rows.size() && remaining > 0; ++i) {
        const BatchRow& row = rows.at(i);
        if (TestsExpiry(in.docKind)) {
            const auto months = MonthsToExpiry(row.expiry, in.docDate);
            // A batch is still issued during its expiry month, and so is one without a usable
            // expiry date.
            if (months && *months < 0)
                continue;
        }
        // The first accepted batch overwrites the current line; each later one gets a new line
        // directly below the last written.
        if (target != current)
            lines.insert(target, TradeLine{});
        PutData(lines[target], target + 1, remaining, unit2, unit3, prdId, row, sel, in, sv);
        ++target;
        ++res.rowsWritten;
        remaining = RoundHalfEven(remaining - row.available);
    }
    // Lines below the inserted ones keep their order under new numbers.
    for (int i = target; i < lines.size(); ++i)
        lines[i].sr = i + 1;
    // Some quantity found no batch: 10 typed against 4 and 3 leaves 3, so the message reports 7.
    // The lines already written stay.
    if (remaining > 0)
        res.message = QStringLiteral("Qty avalable for issue are ") + Plain(in.typedQty - remaining);
    return res;
}

}  // namespace BatchLines
