/*
 * Derives a purchase line's batch terms as its boxes are left, and keeps them as a work row in
 * TempBatchDetail. The scheme amount, first scheme rate and second scheme rate steps hand a
 * falling rate along in Work, and the tax rate step turns the last one into the net and landing
 * rates, so they count on running in that order. The margin steps work back from the MRP or up
 * from the taxed purchase rate. SaveRow and ReadRow share one column list, whose order both must
 * follow. Stored movements are read into the same Terms, so the boxes can be filled from either
 * source.
 */
#include "purchase/BatchDetail.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"

#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <cmath>

namespace BatchDetail {
namespace {

const QString kStep = QStringLiteral("Batch details");
// Expiry goes into the work row as text, month first. SaveRow writes this form and ReadRow parses
// it, so both must change together, and rows already written under another form would no longer
// read back as the same date.
const QString kExpiryForm = QStringLiteral("MM/dd/yyyy");

// The from and to arguments are unit ids taken from Product::units, not the box indexes 0 to 2
// used elsewhere here.
double conv(AppState& st, const Product& p, double rate, int from, int to)
{
    return LibStk01::ConvertRate(st, st.gintNewId, p.prdId, from, to, 1, rate, 0);
}

// The rates of the other units from the one of `unit`, over a frame's boxes.
void spread(AppState& st, const Product& p, std::array<QString, 3>& boxes, int unit, const std::array<int, 3>& order)
{
    // The typed rate is read once and each other unit is converted from it, not from a neighbour
    // already rounded to five decimals. Rounding therefore does not build up, and the order of the
    // units does not affect the result.
    const double typed = Val(boxes[unit]);
    for (int u : order) {
        if (u == unit)
            continue;
        // A unit the product lacks gets an empty box, so a rate left from earlier does not linger
        // there.
        boxes[u] = p.units[u] > 0 ? Format5(conv(st, p, typed, p.units[unit], p.units[u])) : QString();
    }
}

// The columns of a row in the order SaveRow binds them, after the key.
const QStringList& termColumns()
{
    // SaveRow builds its INSERT and ReadRow its SELECT from this list. termValues must yield its
    // values, and ReadRow must read them, in exactly this order: four texts, 28 numbers, then the
    // tax type's name, rate, value and id. A column added here needs a matching entry in both.
    static const QStringList cols{QStringLiteral("PrdCode"),
                                  QStringLiteral("PrdName"),
                                  QStringLiteral("BatchNo"),
                                  QStringLiteral("ExpDate"),
                                  QStringLiteral("MRP"),
                                  QStringLiteral("QtyPur"),
                                  QStringLiteral("QtyFreePur"),
                                  QStringLiteral("RateUnit1Pur"),
                                  QStringLiteral("RateUnit2Pur"),
                                  QStringLiteral("RateUnit3Pur"),
                                  QStringLiteral("SchemeDiscAmt"),
                                  QStringLiteral("SchemeDiscRate1"),
                                  QStringLiteral("SchemeDiscRate2"),
                                  QStringLiteral("CDDisc"),
                                  QStringLiteral("NetWCD"),
                                  QStringLiteral("LRate"),
                                  QStringLiteral("RateUnit1Sal"),
                                  QStringLiteral("RateUnit2Sal"),
                                  QStringLiteral("RateUnit3Sal"),
                                  QStringLiteral("SchemeQtySal"),
                                  QStringLiteral("SchemeFreeSal"),
                                  QStringLiteral("SchemeDisc1Sal"),
                                  QStringLiteral("SchemeDisc2Sal"),
                                  QStringLiteral("RateUnit1SalWS"),
                                  QStringLiteral("RateUnit2SalWS"),
                                  QStringLiteral("RateUnit3SalWS"),
                                  QStringLiteral("SchemeQtySalWS"),
                                  QStringLiteral("SchemeFreeWS"),
                                  QStringLiteral("Scheme1DiscWS"),
                                  QStringLiteral("Scheme2DiscWS"),
                                  QStringLiteral("RMargine"),
                                  QStringLiteral("WMargine"),
                                  QStringLiteral("TaxType"),
                                  QStringLiteral("TaxRAte"),
                                  QStringLiteral("TaxVal"),
                                  QStringLiteral("TaxId")};
    return cols;
}

// An id outside the list, such as 0 for none chosen, gives an empty name.
QString taxName(int id)
{
    for (const TaxType& t : TaxTypes())
        if (t.id == id)
            return t.name;
    return QString();
}

// Boxes are stored as numbers through Val, so the way a figure was typed is not kept: "12.50"
// comes back from ReadRow as "12.5".
QVariantList termValues(const Terms& t)
{
    // Whatever accepted form the expiry was typed in, it is stored in the one fixed form. Text
    // that is no date is stored as an empty string object rather than as typed.
    const std::optional<QDate> expiry = ExpiryOf(t.expDate);
    QVariantList v{t.prdCode.trimmed(), t.prdName.trimmed(), t.batchNo.trimmed(),
                   expiry ? expiry->toString(kExpiryForm) : QString()};
    // The box order matches termColumns from MRP to WMargine. The retail margin comes before the
    // wholesale one here, the reverse of the order in movementOf.
    for (const QString* box :
         {&t.mrp,           &t.qtyPur,        &t.qtyFreePur,      &t.ratePur[0],      &t.ratePur[1],
          &t.ratePur[2],    &t.schemeDiscAmt, &t.schemeDiscRate1, &t.schemeDiscRate2, &t.cdDisc,
          &t.netWCD,        &t.lRate,         &t.rateSal[0],      &t.rateSal[1],      &t.rateSal[2],
          &t.schemeQtySal,  &t.schemeFreeSal, &t.schemeDisc1Sal,  &t.schemeDisc2Sal,  &t.rateSalWS[0],
          &t.rateSalWS[1],  &t.rateSalWS[2],  &t.schemeQtySalWS,  &t.schemeFreeWS,    &t.scheme1DiscWS,
          &t.scheme2DiscWS, &t.rMargine,      &t.wMargine})
        v << Val(*box);
    // The tax type is stored twice, as name and as id. ReadRow goes by the id alone.
    v << taxName(t.taxId) << Val(t.taxRate) << Val(t.taxVal) << t.taxId;
    return v;
}

// A stored number as its box shows it: its plain text.
QString shown(const QVariant& v) { return PlainText(LibFun01::Val(v)); }

}  // namespace

// The first entry, VATE, doubles as the default that MovementTaxId returns, so the order of the
// list matters as well as its ids.
const std::array<TaxType, 5>& TaxTypes()
{
    static const std::array<TaxType, 5> types{{{1, QStringLiteral("VATE")},
                                               {2, QStringLiteral("CST")},
                                               {3, QStringLiteral("LST")},
                                               {4, QStringLiteral("RST")},
                                               {6, QStringLiteral("VATI")}}};
    return types;
}

Product ReadProduct(AppState& st, long long prdId)
{
    // A product that is not found keeps all three units at 0. The rate steps then clear its boxes
    // instead of converting.
    Product p;
    p.prdId = prdId;
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst WHERE PrdId = ?"), {prdId}, kStep);
    // Negative ids are raised to 0, so the one test for a unit above 0 covers both kinds of absent
    // unit.
    if (q.next())
        for (int i = 0; i < 3; ++i)
            p.units[i] = std::max(0, q.value(i).toInt());
    return p;
}

double Val(const QString& text) { return LibFun01::Val(text); }
QString Format2(double v) { return LibFun01::FormatAmount(v); }
QString Format5(double v) { return LibFun01::FormatAmount(v, 5); }
QString PlainText(double v) { return QString::number(v, 'g', 15); }

QString ShortRate(double v)
{
    // A minus sign counts as one of the characters before the point, so -1234.5 has five there and
    // takes the two-decimal form.
    const QString plain = PlainText(v);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? plain.size() : point;
    // Five characters keep every digit before the point only up to four of them.
    if (plain.contains(QLatin1Char('e')) || whole > 4)
        return Format2(v);
    // The text is cut, not rounded: 85.4786 shows as 85.47. A number in exponent form must not get
    // here, since cutting 1.23456e-05 to 1.234 would lose its exponent.
    return plain.left(5);
}

void PurRateLeft(AppState& st, const Product& p, Terms& t, int unit)
{
    // The rate of a unit the product lacks is wiped, and the other units' rates stay as they are.
    if (p.units[unit] <= 0) {
        t.ratePur[unit].clear();
        return;
    }
    // Row n lists the units to fill when unit n was typed. The typed unit stands last and spread
    // skips it.
    static const std::array<std::array<int, 3>, 3> order{{{1, 2, 0}, {2, 0, 1}, {0, 1, 2}}};
    spread(st, p, t.ratePur, unit, order[unit]);
    // The typed box is rounded only after the others are derived, so 12.345 is converted at full
    // precision even though the box itself then shows two decimals.
    t.ratePur[unit] = Format2(Val(t.ratePur[unit]));
}

// Starts the chain of working rates. With a rate of 100, an amount of 60, 10 billed and 2 free,
// the amount is spread over 12 and rateAftAmt becomes 100 - 60 / 12 = 95.
void SchemeAmtLeft(Terms& t, Work& w)
{
    // An empty box leaves rateAftAmt as it was, while a typed 0 sets it to the purchase rate.
    if (t.schemeDiscAmt.isEmpty())
        return;
    const double qty = Val(t.qtyPur) + Val(t.qtyFreePur);
    // With no quantity there is nothing to spread the amount over.
    w.rateAftAmt = Val(t.ratePur[0]) - (qty > 0 ? Val(t.schemeDiscAmt) / qty : 0);
    t.schemeDiscAmt = Format2(Val(t.schemeDiscAmt));
}

// Takes a percentage off what SchemeAmtLeft left: 95 less 5% gives 90.25. It reads rateAftAmt as
// it stands, so a changed amount has to pass through SchemeAmtLeft first.
void SchemeRate1Left(Terms& t, Work& w)
{
    w.rateAftSch1 = w.rateAftAmt - w.rateAftAmt * Val(t.schemeDiscRate1) / 100;
    t.schemeDiscRate1 = Format2(Val(t.schemeDiscRate1));
}

// The second percentage applies to the rate already reduced by the first, not to the purchase
// rate. 10% and then 10% on 100 leaves 81, not 80.
void SchemeRate2Left(Terms& t, Work& w)
{
    w.rateAftSch2 = w.rateAftSch1 - w.rateAftSch1 * Val(t.schemeDiscRate2) / 100;
    t.schemeDiscRate2 = Format2(Val(t.schemeDiscRate2));
}

// Two calculations run side by side. The net and landing rates are per unit and start from
// rateAftSch2, so the scheme steps must have run. The tax value is for the whole line and is
// worked out afresh from the boxes. For instance, rate 100, 10 billed, 2 free, amount 60, first
// scheme 5%, no second scheme, cash discount 2% and tax 12% leave rateAftSch2 at 90.25.
void TaxRateLeft(Terms& t, Work& w)
{
    const double tax = Val(t.taxRate), q = Val(t.qtyPur), f = Val(t.qtyFreePur), r = Val(t.ratePur[0]);
    const double a = Val(t.schemeDiscAmt), s1 = Val(t.schemeDiscRate1), s2 = Val(t.schemeDiscRate2);
    const double c = Val(t.cdDisc);
    // The taxed rate is rounded to five decimals before it is spread. In the example, 90.25 plus
    // 12% is 101.08, and 10 * 101.08 / 12 = 84.2333, shown as 84.23.
    const double g = Val(Format5(w.rateAftSch2 + w.rateAftSch2 * tax / 100));
    // The net rate spreads the billed quantity's cost over billed and free;
    // with neither there is no spreading, and none is made.
    const double n = q + f > 0 ? q * g / (q + f) : 0;
    t.netWCD = ShortRate(n);
    // Each discount is taken on what the one before it left. In the example d1 is 5% of 940 = 47,
    // d2 is 0, and dc is 2% of 893 = 17.86, so the tax value is 12% of 875.14 = 105.0168.
    const double d1 = (r * q - a) * s1 / 100;
    const double d2 = (r * q - a - d1) * s2 / 100;
    const double dc = (r * q - a - d1 - d2) * c / 100;
    t.taxVal = PlainText((r * q - a - d1 - d2 - dc) * tax / 100);
    // The cash discount is taken on the net rate as shown, after its cut to five characters, so
    // the landing rate agrees with the box the user sees: 84.23 less 1.6846 is 82.5454, shown as
    // 82.54.
    w.cdPerUnit = Val(t.netWCD) * c / 100;
    t.lRate = ShortRate(Val(Format5(Val(t.netWCD) - w.cdPerUnit)));
    t.taxRate = Format2(tax);
}

// The margin is taken out of the MRP by division, so that adding it to the result gives the MRP
// again: an MRP of 120 at 20% gives 120 / 1.2 = 100.
bool RetailMarginLeft(AppState& st, const Product& p, Terms& t)
{
    const double m = Val(t.rMargine);
    // The first test is on the text, so "0" is refused while "0.00", the value a fresh Terms
    // starts with, goes through. The second keeps -100 from dividing by zero.
    if (t.rMargine == QLatin1String("0") || 1 + m / 100 == 0)
        return false;
    if (p.units[0] > 0) {
        t.rateSal[0] = Format5(Val(t.mrp) / (1 + m / 100));
        spread(st, p, t.rateSal, 0, {1, 2, 0});
    } else {
        t.rateSal[0].clear();
    }
    // spread already clears missing units, but it runs only when there is a first unit. This loop
    // covers the other branch too.
    for (int u : {1, 2})
        if (p.units[u] <= 0)
            t.rateSal[u].clear();
    t.rMargine = Format2(m);
    return true;
}

// Here the margin is added on top: a purchase rate of 100 with 12% tax makes a base of 112, and a
// margin of 10% gives 123.2. Unlike the retail step, no margin is refused, and 0 simply gives the
// base.
void WholesaleMarginLeft(AppState& st, const Product& p, Terms& t)
{
    const double r = Val(t.ratePur[0]);
    // The base is the purchase rate box plus tax. Schemes and the cash discount do not lower it.
    const double b = r + r * Val(t.taxRate) / 100;
    if (p.units[0] > 0) {
        t.rateSalWS[0] = Format5(b + b * Val(t.wMargine) / 100);
        spread(st, p, t.rateSalWS, 0, {1, 2, 0});
    } else {
        t.rateSalWS[0].clear();
    }
    for (int u : {1, 2})
        if (p.units[u] <= 0)
            t.rateSalWS[u].clear();
    t.wMargine = Format2(Val(t.wMargine));
}

// Forms are tried in turn and the first valid one wins, so day-first beats month-first: 05/06/2025
// is 5 June, while 12/25/2025 fails as day-first and is read as 25 December. Changing the order
// changes what such dates mean.
std::optional<QDate> ExpiryOf(const QString& text)
{
    const QString s = text.trimmed();
    for (const QString& form :
         {QStringLiteral("dd/MMM/yyyy"), QStringLiteral("dd/MM/yyyy"), kExpiryForm, QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(s, form);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// Delete and insert share one transaction, so if the insert fails the line's former row survives.
// A line without a row needs no special case, as the delete then removes nothing.
void SaveRow(AppState& st, const RowKey& key, const Terms& t)
{
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    const QVariantList keyVals{key.workstation, key.docKey, key.srNo};
    yr.execute(QStringLiteral("DELETE FROM TempBatchDetail WHERE CompName = ? AND TempId = ? AND SrNo = ?"), keyVals,
               kStep);
    const QStringList& cols = termColumns();
    // The three extra placeholders are for the key columns, which is why keyVals is put before the
    // terms.
    yr.execute(QStringLiteral("INSERT INTO TempBatchDetail (CompName, TempId, SrNo, %1) VALUES (%2)")
                   .arg(cols.join(QStringLiteral(", ")), SqlText::placeholders(cols.size() + 3)),
               keyVals + termValues(t), kStep);
    tr.commit();
}

std::optional<Terms> ReadRow(AppState& st, const RowKey& key)
{
    const QStringList& cols = termColumns();
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT %1 FROM TempBatchDetail WHERE CompName = ? AND TempId = ? AND SrNo = ?")
                             .arg(cols.join(QStringLiteral(", "))),
                         {key.workstation, key.docKey, key.srNo}, kStep);
    if (!q.next())
        return std::nullopt;
    Terms t;
    int i = 0;
    // Both readers move the shared index on, so the assignments below must stay in column order.
    // Swapping two of them would swap their values without an error.
    auto text = [&] { return SqlText::text(q.value(i++)); };
    auto number = [&] { return shown(q.value(i++)); };
    t.prdCode = text();
    t.prdName = text();
    t.batchNo = text();
    // The stored form is parsed directly rather than through ExpiryOf, which tries day-first
    // before it and would turn a stored 05/06/2025 (6 May) into 5 June.
    const QDate expiry = QDate::fromString(text(), kExpiryForm);
    t.expDate = expiry.isValid() ? expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
    for (QString* box : {&t.mrp,           &t.qtyPur,        &t.qtyFreePur,      &t.ratePur[0],      &t.ratePur[1],
                         &t.ratePur[2],    &t.schemeDiscAmt, &t.schemeDiscRate1, &t.schemeDiscRate2, &t.cdDisc,
                         &t.netWCD,        &t.lRate,         &t.rateSal[0],      &t.rateSal[1],      &t.rateSal[2],
                         &t.schemeQtySal,  &t.schemeFreeSal, &t.schemeDisc1Sal,  &t.schemeDisc2Sal,  &t.rateSalWS[0],
                         &t.rateSalWS[1],  &t.rateSalWS[2],  &t.schemeQtySalWS,  &t.schemeFreeWS,    &t.scheme1DiscWS,
                         &t.scheme2DiscWS, &t.rMargine,      &t.wMargine})
        *box = number();
    ++i;  // the tax type's name follows from its id
    t.taxRate = number();
    t.taxVal = number();
    t.taxId = q.value(i).toInt();
    return t;
}

// Removes the rows of all the document's lines at once, since the line number is not part of the
// condition.
void DropRows(AppState& st, const QString& workstation, int docKey)
{
    st.gcnYear->execute(QStringLiteral("DELETE FROM TempBatchDetail WHERE CompName = ? AND TempId = ?"),
                        {workstation, docKey}, kStep);
}

int NextDocKey()
{
    // The count begins at 1 in each process, so two processes can give the same number. The
    // workstation name in the key is what tells rows of different machines apart. Being atomic, it
    // gives no number twice within a process.
    static std::atomic<int> next{0};
    return ++next;
}

namespace {

// The movement's columns that fill the boxes, in the order movementOf reads them.
const QString kMovementColumns = QStringLiteral(
    "PrdEntDet.DocId, PrdEnt.RgEntNo, PrdEnt.RgPgNo, PrdEnt.PrdExt5, PrdEntDet.MRPRate, PrdEntDet.PrdQty, "
    "PrdEntDet.Qty1, PrdEntDet.BasRate, PrdEntDet.RateUnit2, PrdEntDet.RateUnit3, PrdEntDet.DiscVal, "
    "PrdEntDet.Disc1Rate, PrdEntDet.Disc2Rate, PrdEntDet.Disc3Rate, PrdEntDet.LandRate1, PrdEntDet.LandRate2, "
    "PrdEntDet.SalRate, PrdEntDet.SaleRateUnit2, PrdEntDet.SaleRateUnit3, PrdEntDet.SchmQty, PrdEntDet.SchmFreeQty, "
    "PrdEntDet.SchmRate1, PrdEntDet.SchmRate2, PrdEntDet.SaleRateUnit1WS, PrdEntDet.SaleRateUnit2WS, "
    "PrdEntDet.SaleRateUnit3WS, PrdEntDet.SchmQtyWS, PrdEntDet.SchmFreeQtyWS, PrdEntDet.SchmRate1WS, "
    "PrdEntDet.SchmRate2WS, PrdEntDet.WMargine, PrdEntDet.RMargine");

// Takes only the first row of the result, so the caller's ORDER BY decides which movement that is.
std::optional<Movement> movementOf(QSqlQuery& q)
{
    if (!q.next())
        return std::nullopt;
    Movement m;
    int i = 0;
    m.docId = q.value(i++).toInt();
    Terms& t = m.terms;
    t.batchNo = SqlText::text(q.value(i++)).trimmed();
    const QVariant expiry = q.value(i++);
    // The expiry column may arrive as a date or as text, depending on the type reported for the
    // value. Text goes through LibPrdEnt::ExpiryDate, and a value that yields no valid date leaves
    // the box empty.
    const QDate d = expiry.typeId() == QMetaType::QDate || expiry.typeId() == QMetaType::QDateTime
                        ? expiry.toDate()
                        : LibPrdEnt::ExpiryDate(SqlText::text(expiry));
    t.expDate = d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
    m.batchTaxKind = SqlText::text(q.value(i++));
    // A column left empty shows nothing, not a failure.
    auto number = [&] {
        // The index moves on even for a null value, which keeps the remaining boxes in step with
        // kMovementColumns.
        const QVariant v = q.value(i++);
        return v.isNull() ? QString() : PlainText(LibFun01::Val(v));
    };
    for (QString* box : {&t.mrp,          &t.qtyPur,        &t.qtyFreePur,      &t.ratePur[0],      &t.ratePur[1],
                         &t.ratePur[2],   &t.schemeDiscAmt, &t.schemeDiscRate1, &t.schemeDiscRate2, &t.cdDisc,
                         &t.netWCD,       &t.lRate,         &t.rateSal[0],      &t.rateSal[1],      &t.rateSal[2],
                         &t.schemeQtySal, &t.schemeFreeSal, &t.schemeDisc1Sal,  &t.schemeDisc2Sal,  &t.rateSalWS[0],
                         &t.rateSalWS[1], &t.rateSalWS[2],  &t.schemeQtySalWS,  &t.schemeFreeWS,    &t.scheme1DiscWS,
                         &t.scheme2DiscWS})
        *box = number();
    // The margins show 0 where none is stored.
    for (QString* box : {&t.wMargine, &t.rMargine}) {
        const QVariant v = q.value(i++);
        *box = PlainText(v.isNull() ? 0.0 : LibFun01::Val(v));
    }
    return m;
}

}  // namespace

// Ordering by PrdEntDetId makes the first movement the one with the lowest id, so repeated
// searches give the same answer.
std::optional<Movement> FindMovement(AppState& st, long long prdId, const QString& batchNo)
{
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT %1 FROM PrdEnt, PrdEntDet WHERE PrdEnt.PrdEntId = "
                                                  "PrdEntDet.PrdEntId AND PrdEnt.RgEntNo = ? AND PrdEnt.PrdId = ? "
                                                  "ORDER BY PrdEntDet.PrdEntDetId")
                                       .arg(kMovementColumns),
                                   {batchNo.trimmed(), prdId}, kStep);
    return movementOf(q);
}

std::optional<Movement> MovementOf(AppState& st, long long prdEntId, int docId)
{
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT %1 FROM PrdEnt, PrdEntDet WHERE PrdEnt.PrdEntId = "
                                                  "PrdEntDet.PrdEntId AND PrdEntDet.DocId = ? AND PrdEnt.PrdEntId = ? "
                                                  "ORDER BY PrdEntDet.PrdEntDetId")
                                       .arg(kMovementColumns),
                                   {docId, prdEntId}, kStep);
    return movementOf(q);
}

// The batch's kind only decides whether the line's own id counts; its digit is not itself the
// result. With a line id of 3, a kind of "2" gives 3, and "", "0" or "X" gives 1.
int MovementTaxId(const QString& batchTaxKind, int lineTaxId)
{
    const QString k = batchTaxKind.trimmed();
    if (k.isEmpty() || !k.at(0).isDigit() || k.at(0) == QLatin1Char('0'))
        return TaxTypes()[0].id;
    return lineTaxId;
}

}  // namespace BatchDetail
