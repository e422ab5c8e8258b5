/*
 * Turns stored challan lines into sales lines for a new bill. ReadChallans fetches each challan's
 * rows, then fills a line from the row itself and from look-ups of product, unit, rate, stock and
 * profit. Those look-ups run through guarded, so a database error shows a box and the reading goes
 * on. ChallanByNumber finds a challan id from typed text and lets its errors reach the caller.
 */
#include "sales/ChallanInvoice.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "sales/BillTotals.h"
#include "sales/SalesLineStock.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace SalesDoc;

namespace ChallanInvoice {

namespace {

const QString kStep = QStringLiteral("Reading D.C.");

// Runs a look-up; a failure shows the read-in's box and the caller keeps the
// value it had.
template <class F>
void guarded(F&& f)
{
    // Only DbError is caught. Whatever the callable assigned before the throw stays, so callers
    // set their fallback values beforehand.
    try {
        f();
    } catch (const DbError& e) {
        Msg::show(
            {TitleErrorBox, e.userText(StepLabel, DbError::Form::Numbered), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    }
}

struct Product {
    QString code, name, noCtrl;
    bool found = false;
};

// An unknown product gives empty texts and leaves found false, so its line still comes in, with a
// blank code and name.
Product productOf(AppState& st, long long prdId)
{
    Product p;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT PrdCode, PrdName, PrdNoCtrl FROM PrdMst WHERE PrdId = ?"),
                                  {prdId}, kStep);
    if (q.next())
        p = {SqlText::text(q.value(0)), SqlText::text(q.value(1)), SqlText::text(q.value(2)).trimmed(), true};
    return p;
}

QString unitName(AppState& st, long long unitId)
{
    return SqlText::text(
        st.gcnMst->value(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, kStep));
}

}  // namespace

// A rate of 0 counts as not found at each step, and the closing 1 keeps a line from coming in
// without a rate.
double RateWithoutChallanRate(AppState& st, long long prdId, int unitId, const Bill& b)
{
    double rate =
        mdlPhrmTmp::GetPrtyLstRate(*st.gcnSys, *st.gcnMst, *st.gcnYear, st.gintNewId, st.gintOldId, b.billDate, prdId,
                                   QStringLiteral("92"), b.partyId, b.gdnId, st.gintLocId, unitId, 1);
    if (rate == 0)
        rate = mdlRptFun::GetPrdRate(*st.gcnMst, b.billDate, prdId, unitId, b.partyId, b.gdnId, mdlRptFun::SalesRate,
                                     st.gintNewId);
    return rate == 0 ? 1.0 : rate;
}

QList<SalesLine> ReadChallans(AppState& st, const QList<long long>& challanIds, const Bill& b)
{
    QList<SalesLine> out;
    for (const long long challanId : challanIds) {
        // The rows are collected before any line is built, so the look-ups below start only after
        // this query has ended. If reading one challan fails, the rows fetched so far are used and
        // the next challan follows.
        QList<QSqlRecord> rows;
        guarded([&] {
            QSqlQuery q = st.gcnYear->exec(
                QStringLiteral("SELECT SP.SPId AS ChallanId, SP.DocPref AS ChallanPref, SP.DocNo AS ChallanNo, "
                               "SP.DocDate AS ChallanDate, SPDet.* FROM SP INNER JOIN SPDet ON SP.SPId = SPDet.SPId "
                               "WHERE SP.NewId = ? AND SP.OldId = ? AND SP.SPId = ? ORDER BY SPDet.SrNo, "
                               "SPDet.SPDetId"),
                {st.gintNewId, st.gintOldId, challanId}, kStep);
            while (q.next())
                rows.append(q.record());
        });
        for (const QSqlRecord& r : rows) {
            auto n = [&r](const char* name) { return LibFun01::Val(r.value(QLatin1String(name))); };
            auto t = [&r](const char* name) { return SqlText::text(r.value(QLatin1String(name))); };
            SalesLine line;
            const long long prdId = static_cast<long long>(n("PrdId"));
            const int unitId = static_cast<int>(n("UnitId"));
            // Counted from the lines already gathered, so the numbers run on from one challan to
            // the next.
            line.sr = int(out.size()) + 1;
            Product p;
            guarded([&] { p = productOf(st, prdId); });
            line.code = p.code;
            line.name = p.name;
            line.batch = t("RgEntNo");
            line.expiry = DocRows::StoredExpiry(t("RgPgNo"));
            guarded([&] { line.unit = unitName(st, unitId); });
            line.qty = n("Qty");
            line.freeQty = n("Qty1");

            // Qty4, when filled, goes before Rate, but only if Rate is not 0: Rate 50 with Qty4 45
            // gives 45, while Rate 0 with Qty4 45 goes to the look-up.
            double rate = n("Rate") != 0 ? (n("Qty4") != 0 ? n("Qty4") : n("Rate")) : 0;
            if (rate == 0) {
                // Set before the guarded call so that a failed look-up leaves 1 and not 0.
                rate = 1;
                guarded([&] { rate = RateWithoutChallanRate(st, prdId, unitId, b); });
            }
            rate = LibFun01::RoundAmount(rate, 0);
            line.rate = rate;
            line.discRate = LibFun01::RoundAmount(n("Disc1Rate"), 0);
            // Only the first character of PrdExt5 is the tax code. An empty code, or one that
            // matches no tax type, leaves the default LineTaxKind.
            const QString taxCode = t("PrdExt5").left(1);
            line.taxCode = TradeLines::CodeOf(taxCode);
            line.taxType = LineTaxKind();
            for (const Item& tt : TaxTypes())
                if (!taxCode.isEmpty() && tt.id == static_cast<long long>(LibFun01::Val(taxCode)))
                    line.taxType = LineTaxKind::Of(tt.name);
            // With the tax in the footer the line's first tax is set to 0 and the other tax rates
            // stay unset. Otherwise only the rates are copied; the tax amounts are left to the
            // later recomputation.
            if (b.taxInFooter) {
                line.taxRate = 0.0;
                line.taxVal = 0.0;
            } else {
                line.taxRate = LibFun01::RoundAmount(n("ExRate"), 0);
                line.sgstRate = LibFun01::RoundAmount(n("SGSTRate"), 0);
                line.igstRate = LibFun01::RoundAmount(n("IGSTRate"), 0);
                line.cessRate = LibFun01::RoundAmount(n("CESSRate"), 0);
            }
            line.productId = prdId;
            line.unitId = unitId;
            line.batchControl = TradeLines::KeepsBatches(p.noCtrl);
            // The totals work on the actual rate, as on a line typed in.
            line.actualRate = BillTotals::ActualRate(line, b.taxInFooter ? 1 : b.taxOnWhat, b.decRate);
            // The actual rate comes after the quantity, rate, tax rate and tax code because
            // BillTotals::ActualRate reads them. With footer tax it is asked for with basis 1, so
            // no tax is taken out of the rate.
            line.amount = LibFun01::RoundAmount(n("Qty") * line.actualRate.value_or(0), 2);

            // Declared outside the guard, so a failed look-up leaves the defaults of Facts for the
            // stock, batch id and purchase rate below.
            SalesLineStock::Facts f;
            guarded([&] {
                f = SalesLineStock::Of(st, prdId, p.noCtrl == QLatin1String("1"), t("RgEntNo"), t("RgPgNo"), unitId,
                                       b.billDate, b.gdnId);
            });
            line.available = f.stock;
            line.prdEntId = f.prdEntId;
            line.purRate = LibFun01::RoundAmount(f.purRate, 0);
            // These four share one guard: when one look-up fails, the values after it are not set
            // either, the MRP included.
            guarded([&] {
                line.basRate = LibStk01::ConvertRate(st, st.gintNewId, prdId, unitId, 0, 1, rate, b.decRate);
                line.mrp = LibFun01::RoundAmount(n("MRPRate"), 0);
                line.mrpPerBase = SalesLineStock::MrpPerBase(st, prdId, unitId, n("MRPRate"), b.decRate);
                line.profit = SalesLineStock::LineProfit(st, prdId, unitId, rate, f.purRate, n("Qty"), b.decRate);
            });
            // Prefix and number are joined without a separator, the form ChallanByNumber takes
            // apart again: DC and 7 give DC7.
            line.dcNo = t("ChallanPref") + QString::number(static_cast<long long>(n("ChallanNo")));
            line.dcId = static_cast<long long>(n("ChallanId"));
            const QVariant dcDate = r.value(QStringLiteral("ChallanDate"));
            // A missing or invalid challan date becomes today's date.
            line.dcDate = dcDate.isNull() || !dcDate.toDate().isValid() ? QDate::currentDate() : dcDate.toDate();
            out.append(line);
        }
    }
    return out;
}

long long ChallanByNumber(AppState& st, const QString& typed, const QDate& billDate)
{
    const QString t = typed.trimmed();
    // Walks back over the trailing digits to split prefix from number: "A1-12" gives "A1-" and 12,
    // as the dash ends the walk.
    qsizetype digits = t.size();
    while (digits > 0 && t[digits - 1].isDigit())
        --digits;
    bool ok = false;
    const long long no = t.mid(digits).toLongLong(&ok);
    // Text without trailing digits, or with a number too large for a long long, finds no challan
    // and runs no query.
    if (!ok)
        return 0;
    // Both prefixes are compared trimmed and in upper case, so "dc 7" finds DC 7. Should several
    // challans match, the order puts the lowest SPId first.
    return st.gcnYear
        ->value(QStringLiteral("SELECT SPId FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? AND "
                               "upper(trim(DocPref)) = ? AND DocNo = ? AND DocDate <= ? ORDER BY SPId"),
                {st.gintNewId, st.gintOldId, KindChallan, t.left(digits).trimmed().toUpper(), no,
                 st.gcnYear->bindable(billDate)})
        .toLongLong();
}

}  // namespace ChallanInvoice
