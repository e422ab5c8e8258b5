/*
 * Fills the rate, tax and discount cells of a purchase line from dated rows in the year and master
 * databases. DefaultRates runs one source; two of the sources go on to the opening stock and then
 * the master rate when they find no row, while the rate history only zeroes the rates. PickTax
 * works apart from them and sets the tax percentages, then settles which of them suit the supply.
 * The product must already be on the line, and the master rate also uses its unit. A DbError in a
 * source becomes a message box, so the line can come back partly filled.
 */
#include "purchase/PurLineRates.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "masters/GstStates.h"
#include "stock/StockSql.h"
#include "stock/mdlRptFun.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace PurchaseDoc;
using PurLineAmounts::Money;
using PurLineAmounts::Num;
using PurLineContext::Context;

namespace PurLineRates {
namespace {

const QString kStep = QStringLiteral("Purchase line rates");

// The first row of a query as column name -> value; empty when none.
QVariantMap firstRow(Connection& cn, const QString& sql, const QVariantList& params)
{
    // Only the first row is read, so the ORDER BY of the caller's statement decides which row
    // counts.
    QSqlQuery q = cn.exec(sql, params, kStep);
    QVariantMap row;
    if (q.next()) {
        const QSqlRecord rec = q.record();
        // Keys are stored in lower case and field() lowers its name too, so the case in which the
        // driver reports a column does not matter. A direct row.value() has to use the lower-case
        // name, as "taxtype" and "prdext5" do.
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i).toLower(), q.value(i));
    }
    return row;
}

double field(const QVariantMap& row, const char* name)
{
    return StockSql::num(row.value(QString::fromLatin1(name).toLower()));
}

void money(TradeLine::Number& cell, double v) { cell = Money(v); }

// Columns 13, 12, 14, 31 and 32 when the source has nothing.
void zeroRates(PurLine& l)
{
    // Discount rates and the tax type are not in this list and keep what the line had.
    for (TradeLine::Number* cell : {&l.actualRate, &l.rate, &l.mrp, &l.stockistRate, &l.retailRate})
        *cell = 0.0;
}

// The tax type code of the line and its name from the grid's list; a code
// that no entry carries leaves the name.
void setTaxType(PurLine& l, int code)
{
    // The code is stored even when no name is found for it; a code of 0 or below empties the name.
    l.taxCode = code;
    if (code <= 0)
        l.taxType = LineTaxKind();
    else if (const QString name = PurLineContext::TaxTypeName(code); !name.isEmpty())
        l.taxType = LineTaxKind::Of(name);
}

// The master's purchase rate of the product in the line's unit.
void masterRate(const Context& c, PurLine& l)
{
    // The price depends on the unit, so the unit has to be set first; a line without one asks with
    // unit 0.
    money(l.actualRate, mdlRptFun::GetPrdRate(StockSql::masters(c.st), c.docDate, l.prdId(), int(l.unitId.value_or(0)),
                                              c.partyId, c.gdnId, mdlRptFun::PurchaseRate, c.st.gintNewId, 0));
    money(l.rate, l.actualRate.value_or(0));
}

// What a source without a row falls back to: columns 13, 12, 14, 31 and 32
// to 0, then the product's latest opening-stock row (its rate, the entered
// rate and the MRP; with all also its tax type and stockist and retail
// rates, the entered rate in the rate decimals), else the master rate.
void openingOrMaster(const Context& c, PurLine& l, bool all)
{
    // Zeroing comes first because the steps below write only some of the five cells: the master
    // rate sets just the two rates, and without all the stockist and retail rates are not read.
    zeroRates(l);
    // The highest OpStkId wins; the document date plays no part in this choice.
    const QVariantMap op = firstRow(
        StockSql::year(c.st),
        QStringLiteral("SELECT * FROM OpStk WHERE NewId = ? AND OldId = ? AND PrdId = ? ORDER BY OpStkId DESC"),
        {c.st.gintNewId, c.st.gintOldId, l.prdId()});
    if (op.isEmpty()) {
        masterRate(c, l);
        return;
    }
    money(l.actualRate, field(op, "Rate"));
    l.rate = PurLineAmounts::RateForm(l.actualRate.value_or(0), all ? c.settings.decInRate : 0);
    money(l.mrp, field(op, "Rate3"));
    if (!all)
        return;
    setTaxType(l, int(LibFun01::Val(op.value(QStringLiteral("taxtype")).toString())));
    money(l.stockistRate, field(op, "Rate1"));
    money(l.retailRate, field(op, "Rate2"));
}

// Runs one source; a failed read is reported and the cells keep what the
// steps before it wrote.
template <typename F>
void guarded(QList<Msg::Box>& messages, F&& f)
{
    // Only DbError is caught; any other exception passes through to the caller.
    try {
        f();
    } catch (const DbError& e) {
        messages << PurLineContext::Info(e.userText(LabelRates, DbError::Form::Numbered),
                                         PurLineContext::TitleInformation);
    }
}

}  // namespace

void LastDocumentRate(const Context& c, PurLine& l, QList<Msg::Box>& messages)
{
    guarded(messages, [&] {
        const long long prdId = l.prdId();
        // The party is not in the condition, so the latest line may come from a document of
        // another party. The date test is "before the day after", which keeps documents of the
        // same day even when DocDate carries a time: for a document of 10 March, a row of 10 March
        // 15:00 still counts. SPDetId settles the order within equal dates.
        const QVariantMap row =
            firstRow(StockSql::year(c.st),
                     QStringLiteral("SELECT SPDet.UnitId, SPDet.Rate, SPDet.MRPRate, SPDet.Disc2Rate, SPDet.Disc2Val, "
                                    "SPDet.Disc1Rate, SPDet.Disc3Rate, SPDet.Qty4, SPDet.PrdExt5 FROM SP, SPDet "
                                    "WHERE SP.NewId = ? AND SP.OldId = ? AND SPDet.PrdId = ? AND SP.SPId = SPDet.SPId "
                                    "AND SP.DocDate < ? AND SP.DocId = ? ORDER BY SP.DocDate DESC, SPDet.SPDetId DESC"),
                     {c.st.gintNewId, c.st.gintOldId, prdId, StockSql::dayAfter(c.docDate), c.docKind});
        if (!row.isEmpty()) {
            // The earlier line's unit replaces the one on this line, because the rates read with
            // it were given for that unit.
            const long long unitId = (long long)field(row, "UnitId");
            l.unitId = unitId;
            l.unit = StockSql::masters(c.st)
                         .value(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, kStep)
                         .toString();
            // SPDet.Rate feeds the actual rate, while the entered rate comes from Qty4 below;
            // swapping them would mix up the two columns.
            l.actualRate = PurLineAmounts::RateForm(field(row, "Rate"), c.settings.decInRate);
            money(l.mrp, field(row, "MRPRate"));
            money(l.stockistRate, field(row, "Disc2Rate"));
            money(l.retailRate, field(row, "Disc2Val"));
            money(l.discRate, field(row, "Disc1Rate"));
            money(l.disc2Rate, field(row, "Disc3Rate"));
            money(l.rate, field(row, "Qty4"));
            // A missing tax type reads as none.
            setTaxType(l, int(LibFun01::Val(row.value(QStringLiteral("prdext5")).toString().left(1))));
            return;
        }
        openingOrMaster(c, l, true);
    });
}

void AccountGroupRate(const Context& c, PurLine& l, QList<Msg::Box>& messages)
{
    guarded(messages, [&] {
        const long long prdId = l.prdId();
        Connection& mst = StockSql::masters(c.st);
        // The rates are kept by account group and not by party, so the party's group has to be
        // found before they can be read.
        const long long group = (long long)StockSql::num(
            mst.value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {c.partyId}, kStep));
        const QVariantMap row =
            firstRow(mst,
                     QStringLiteral(
                         "SELECT PurRate, MRPRate, StkRate, RetailRate, DiscRate1, DiscRate2, TaxType FROM ActGrpDisc "
                         "WHERE NewId = ? AND PrdId = ? AND AGDDate < ? AND ActGrpId = ? "
                         "ORDER BY AGDDate DESC, AGDId DESC"),
                     {c.st.gintNewId, prdId, StockSql::dayAfter(c.docDate), group});
        if (!row.isEmpty()) {
            money(l.actualRate, field(row, "PurRate"));
            money(l.mrp, field(row, "MRPRate"));
            money(l.stockistRate, field(row, "StkRate"));
            money(l.retailRate, field(row, "RetailRate"));
            money(l.discRate, field(row, "DiscRate1"));
            money(l.disc2Rate, field(row, "DiscRate2"));
            // This source has one purchase rate, so the rate and the actual rate start out from
            // the same figure.
            money(l.rate, field(row, "PurRate"));
            setTaxType(l, int(field(row, "TaxType")));
            return;
        }
        // With false the opening stock gives only the two rates and the MRP; the stockist and
        // retail rates stay 0 and the tax type is left alone.
        openingOrMaster(c, l, false);
    });
}

void RateHistoryRate(const Context& c, PurLine& l, QList<Msg::Box>& messages)
{
    guarded(messages, [&] {
        const QVariantMap row = firstRow(StockSql::masters(c.st),
                                         QStringLiteral("SELECT PurRate, MRP, SalRate, RateA, TaxType FROM PrtyWRate "
                                                        "WHERE NewId = ? AND PrdId = ? AND RateDate < ? "
                                                        "ORDER BY RateDate DESC, PrtyWRateId DESC"),
                                         {c.st.gintNewId, l.prdId(), StockSql::dayAfter(c.docDate)});
        // There is no fallback here: without a row the five rates become 0 and the tax type stays
        // as it was.
        if (row.isEmpty()) {
            zeroRates(l);
            return;
        }
        l.actualRate = PurLineAmounts::RateForm(field(row, "PurRate"), c.settings.decInRate);
        money(l.mrp, field(row, "MRP"));
        money(l.stockistRate, field(row, "SalRate"));
        money(l.retailRate, field(row, "RateA"));
        setTaxType(l, int(field(row, "TaxType")));
        // Copying the formatted value keeps both columns equal to the last decimal.
        l.rate = l.actualRate;
    });
}

void DefaultRates(const Context& c, PurLine& l, QList<Msg::Box>& messages)
{
    switch (c.settings.purRateSys) {
    case AccountGroup: AccountGroupRate(c, l, messages); break;
    case RateHistory: RateHistoryRate(c, l, messages); break;
    default: LastDocumentRate(c, l, messages); break;
    }
}

void PickTax(const Context& c, PurLine& l, QList<Msg::Box>& messages)
{
    const std::pair<TradeLines::Money, const char*> rates[] = {{&PurLine::taxRate, "TaxRate"},
                                                               {&PurLine::sgstRate, "SGSTRate"},
                                                               {&PurLine::igstRate, "IGSTRate"},
                                                               {&PurLine::cessRate, "CESSRate"}};
    // Each tax is read by its own statement, because its latest positive rate may stand in a
    // different row. If the newest row has TaxRate 9, SGSTRate 9 and IGSTRate 0 and an older one
    // has IGSTRate 18, the line gets 9, 9 and 18 before the supply is looked at.
    for (auto [field, name] : rates) {
        // The try is inside the loop, so one failed read leaves that cell as it was and the other
        // taxes are still fetched.
        try {
            // A column name cannot be a bound parameter, so it is put into the text; it comes only
            // from the fixed table above. The single arg() replaces both places of %1.
            const QVariant v = StockSql::masters(c.st).value(
                QStringLiteral(
                    "SELECT %1 FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateDate < ? "
                    "AND RateType = '1' AND DefType = '1' AND %1 > 0 ORDER BY RateDate DESC, PrtyWRateId DESC")
                    .arg(QLatin1String(name)),
                {c.st.gintNewId, l.prdId(), StockSql::dayAfter(c.docDate)}, kStep);
            // No matching row empties the cell instead of writing 0.
            l.*field = v.isValid() && !v.isNull() ? TradeLine::Number(v.toDouble()) : std::nullopt;
        } catch (const DbError& e) {
            messages << PurLineContext::Info(e.userText(LabelPickTax, DbError::Form::Described),
                                             QStringLiteral("Information message"));
        }
    }
    // This has to follow the loop, since it works on the rates just read. If the party's state
    // cannot be read, they all stay on the line. CESS is not passed in, so the kind of supply does
    // not affect it.
    guarded(messages, [&] {
        const bool interstate = GstStates::Interstate(GstStates::Number(c.st.gstrGSTStateCode),
                                                      GstStates::AccountState(StockSql::masters(c.st), c.partyId));
        GstStates::KeepSupplyTaxes(interstate, l.taxRate, l.sgstRate, l.igstRate);
    });
}

}  // namespace PurLineRates
