/*
 * Describes the purchase window's grid and reads a saved document back into its lines.
 * kColumnFields ties a column number to a field of the line; Cell, SetCell and CellText reach the
 * values through it, and HiddenColumns picks the columns to leave out by settings and variant.
 * LoadDoc takes the header first, then gathers names and batches of all lines into maps, and last
 * builds the lines, working out amounts and discounts again from the stored rates. The tax-type
 * lists give the names that belong to the stored codes.
 */
#include "purchase/PurchaseDoc.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace PurchaseDoc {

namespace TR = TradeRecords;

namespace {
// The purchase grid's columns, in order, as fields of the line.
constexpr TradeLines::Field kColumnFields[ColCount] = {
    &TradeLine::sr,         &TradeLine::code,       &TradeLine::name,         &TradeLine::hsn,
    &TradeLine::batch,      &TradeLine::mfgDate,    &TradeLine::bestBefore,   &TradeLine::expiry,
    &TradeLine::stock,      &TradeLine::qty,        &TradeLine::freeQty,      &TradeLine::unit,
    &TradeLine::rate,       &TradeLine::actualRate, &TradeLine::mrp,          &TradeLine::amount,
    &TradeLine::discRate,   &TradeLine::discVal,    &TradeLine::disc2Rate,    &TradeLine::disc2Val,
    &TradeLine::addLess,    &TradeLine::taxType,    &TradeLine::taxRate,      &TradeLine::taxVal,
    &TradeLine::sgstRate,   &TradeLine::sgstVal,    &TradeLine::igstRate,     &TradeLine::igstVal,
    &TradeLine::cessRate,   &TradeLine::cessVal,    &TradeLine::totAmount,    &TradeLine::stockistRate,
    &TradeLine::retailRate, &TradeLine::productId,  &TradeLine::unitId,       &TradeLine::prdEntId,
    &TradeLine::taxCode,    &TradeLine::spDetId,    &TradeLine::batchControl, &TradeLine::grnNo,
    &TradeLine::grnId,      &TradeLine::godown,     &TradeLine::gdnId};

}  // namespace

// This function and the two after it index the table without a test, so col must lie from 0 to
// ColCount - 1. CellText checks the range itself before it calls Cell.
QVariant Cell(const PurLine& line, int col) { return kColumnFields[col].get(line); }
void SetCell(PurLine& line, int col, const QVariant& v) { kColumnFields[col].set(line, v); }
TradeLines::Field ColumnField(int col) { return kColumnFields[col]; }

namespace {

const QString kStep = QStringLiteral("Purchase document");

// NULL counts as 0, and the cast cuts decimals off instead of rounding: 12.7 becomes 12.
long long num(const QVariant& v) { return v.isNull() ? 0 : static_cast<long long>(LibFun01::Val(v)); }

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Columns shown with the window's rate decimals, and those shown as amounts.
bool rateColumn(int col) { return col == ColRate || col == ColActualRate || col == ColDiscRate || col == ColDisc2Rate; }

// The range from Add to Retail Rate covers the tax, SGST, IGST, CESS and total columns; Tax Type
// lies inside it but holds a text, so it is taken out. A column moved into or out of this range
// changes its format.
bool amountColumn(int col)
{
    return col == ColMrp || col == ColAmount || col == ColDiscVal || col == ColDisc2Val ||
           (col >= ColAdd && col <= ColRetailRate && col != ColTaxType);
}

}  // namespace

const Kind& KindOf(Variant v)
{
    // The return picks an entry by its place, so GodownPerLine must stay second; any other variant
    // gets the first. The table is static, so the reference stays valid after the call.
    static const Kind kinds[] = {
        {Variant::OneGodown, "FrmPurPhrmI", false, false, false, false, true},
        {Variant::GodownPerLine, "FrmPurPhrmDG", true, true, true, true, false},
    };
    return kinds[v == Variant::GodownPerLine ? 1 : 0];
}

QString KindCaption(int docId)
{
    switch (docId) {
    case KindPurchase: return QStringLiteral("Purchase");
    case KindGrn: return QStringLiteral("GRN");
    case KindSalesReturn: return QStringLiteral("Sales Return");
    case KindOrder: return QStringLiteral("Purchase Order");
    default: return QString();
    }
}

Settings ReadSettings(AppState& st)
{
    Settings s;
    const Options::FormOptions form = Options::ReadFormOptions(*st.gcnSet, WindowName, st.gintNewId, st.gintOldId);
    const Options::CompanyOptions co = Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId);
    s.TaxPos = form.num(4);
    s.TaxOnWhat = form.num(6);
    s.DecInRate = form.num(17);
    s.AutoUpPurRate = co.res1Num(3);
    s.CompType = co.res1Num(10);
    s.AutoUpGenRate = co.res1Num(23);
    s.AutoUpPrtyRate = co.res1Num(24);
    s.PurRateSys = co.res3Num(2);
    s.strPrdColor =
        SqlText::text(st.gcnSet->value(QStringLiteral("SELECT PrdColor FROM PrdColor ORDER BY PrdColorId"), {}, kStep));
    return s;
}

QList<GridColumn> GridColumns(const AppState& st)
{
    // Caption, trailing blanks, right-aligned, entry kind.
    struct C {
        QString caption;
        int pad;
        bool right;
        int kind;
    };
    // A row's place in this list, counted from 0, is its column number, so a row put in or taken
    // out renumbers all that follow.
    const QList<C> cols{
        {QStringLiteral("Sr."), 4, false, EntryNone},
        {QStringLiteral("Prod.Code"), 6, false, EntryText},
        {QStringLiteral("Product Name"), 67, false, EntryList},
        {QStringLiteral("HSN Code"), 8, false, EntryText},
        {st.gstrCapBatch, 3, false, EntryText},
        {QStringLiteral("MFG Date"), 7, false, EntryDate},
        {QStringLiteral("Best Before"), 0, false, EntryText},
        {st.gstrCapExpiry, 12, false, EntryText},
        {QStringLiteral("Bal. Stk."), 8, false, EntryReadOnly},
        {QStringLiteral("Qty"), 13, true, EntryNumber},
        {QStringLiteral("Free Qty"), 2, true, EntryNumber},
        {QStringLiteral("Unit"), 8, false, EntryList},
        {QStringLiteral("Rate"), 16, true, EntryNumber},
        {QStringLiteral("Actual Rate"), 7, true, EntryReadOnly},
        {QStringLiteral("MRP"), 11, true, EntryNumber},
        {QStringLiteral("Amount"), 11, true, EntryNumber},
        {QStringLiteral("Disc Rate"), 6, true, EntryNumber},
        {QStringLiteral("Disc Val"), 10, true, EntryNumber},
        {QStringLiteral("Disc Rate2"), 4, true, EntryNumber},
        {QStringLiteral("Disc Val2"), 10, true, EntryNumber},
        {QStringLiteral("Add"), 12, true, EntryNumber},
        {QStringLiteral("Tax Type"), 3, false, EntryList},
        {QStringLiteral("Tax %"), 4, true, EntryNumber},
        {QStringLiteral("Tax Val"), 10, true, EntryNumber},
        {QStringLiteral("SGST %"), 7, true, EntryNumber},
        {QStringLiteral("SGST Val"), 9, true, EntryNumber},
        {QStringLiteral("IGST %"), 6, true, EntryNumber},
        {QStringLiteral("IGST Val"), 8, true, EntryNumber},
        {QStringLiteral("CESS %"), 8, true, EntryNumber},
        {QStringLiteral("CESS Val"), 9, true, EntryNumber},
        {QStringLiteral("Total Amount"), 5, true, EntryReadOnly},
        {QStringLiteral("Stockist Rate"), 3, true, EntryNumber},
        {QStringLiteral("Retail Rate"), 4, true, EntryNumber},
        {QStringLiteral("PrdId"), 0, false, EntryReadOnly},
        {QStringLiteral("UnitId"), 0, false, EntryReadOnly},
        {QStringLiteral("PrdEntId"), 0, false, EntryReadOnly},
        {QStringLiteral("DetId"), 0, false, EntryReadOnly},
        {QStringLiteral("PrdNoCtrl"), 0, false, EntryReadOnly},
        {QStringLiteral("TaxId"), 0, false, EntryReadOnly},
        {QStringLiteral("GRN No"), 4, false, EntryReadOnly},
        {QStringLiteral("GRN Id"), 0, false, EntryReadOnly},
        {QStringLiteral("Godown"), 22, false, EntryList},
        {QStringLiteral("GdnId"), 0, false, EntryReadOnly},
    };
    // The blanks become part of the caption, so code comparing captions has to trim them: "Unit"
    // with its 8 blanks is 12 characters long.
    QList<GridColumn> out;
    for (const C& c : cols)
        out.append({c.caption + blanks(c.pad), c.right, c.kind});
    return out;
}

std::array<int, ColCount> ColumnKinds()
{
    // The kinds do not depend on the captions.
    AppState st;
    const QList<GridColumn> cols = GridColumns(st);
    std::array<int, ColCount> out{};
    // cols is read without a size check, so GridColumns must return at least ColCount entries.
    for (int c = 0; c < ColCount; ++c)
        out[c] = cols[c].kind;
    return out;
}

QList<int> HiddenColumns(const Settings& s, Variant v)
{
    // The eight columns listed here carry ids and codes and are hidden whatever the settings. With
    // no godown per line, TaxPos 1 and CompType 3, the list grows by 1, 3 and 2 columns to 14.
    QList<int> out{ColPrdId, ColUnitId, ColPrdEntId, ColTaxTypeCode, ColSpDetId, ColPrdNoCtrl, ColGrnId, ColGdnId};
    if (!KindOf(v).lineGodown)
        out << ColGodown;
    // Only the Tax Type, Tax % and Tax Val columns depend on TaxPos; the SGST, IGST and CESS
    // columns stay visible.
    if (s.TaxPos != 2)
        out << ColTaxType << ColTaxRate << ColTaxVal;
    // CompType 2 hides the stockist rate, 3 hides the retail rate as well, and any other value
    // leaves both visible.
    if (s.CompType == 2)
        out << ColStockistRate;
    else if (s.CompType == 3)
        out << ColStockistRate << ColRetailRate;
    return out;
}

TaxCaptions TaxCaptionsFor(const QDate& date)
{
    // 1 July 2017 is the day GST came into force in India. A document of 30 June 2017 still gets
    // the plain tax captions, and so does an invalid date.
    if (date.isValid() && date >= QDate(2017, 7, 1))
        return {QStringLiteral("CGST %"), QStringLiteral("CGST Val"), false};
    return {QStringLiteral("Tax %"), QStringLiteral("Tax Val"), true};
}

QString CellText(const PurLine& line, int col, int decInRate)
{
    if (col < 0 || col >= ColCount)
        return QString();
    const QVariant v = PurchaseDoc::Cell(line, col);
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd/MMM/yyyy"));
    // The type is tested as well as the column, so a text held in a money column is shown as it
    // stands instead of being formatted as a number.
    const bool number = v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<int>() ||
                        v.metaType() == QMetaType::fromType<long long>();
    if (number && rateColumn(col))
        return LibFun01::FormatAmount(v.toDouble(), decInRate);
    if (number && amountColumn(col))
        return LibFun01::FormatAmount(v.toDouble());
    // Doubles outside the rate and amount columns, such as quantities, show no padding zeros: 10.0
    // appears as 10 and 2.5 as 2.5.
    if (v.metaType() == QMetaType::fromType<double>())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

PurLine EmptyLine(int sr)
{
    PurLine l;
    l.sr = sr;
    return l;
}

const QList<Item>& FooterTaxTypes()
{
    // The entries stand in display order, not in order of their codes. Code 1 is VAT here but VATE
    // in LineTaxTypes; the other four codes have the same name in both lists, so a name must be
    // looked up in the list it came from.
    static const QList<Item> types{{4, QStringLiteral("GST")},
                                   {1, QStringLiteral("VAT")},
                                   {2, QStringLiteral("CST")},
                                   {3, QStringLiteral("LST")},
                                   {6, QStringLiteral("VATI")}};
    return types;
}

const QList<Item>& LineTaxTypes()
{
    static const QList<Item> types{{4, QStringLiteral("GST")},
                                   {1, QStringLiteral("VATE")},
                                   {2, QStringLiteral("CST")},
                                   {3, QStringLiteral("LST")},
                                   {6, QStringLiteral("VATI")}};
    return types;
}

QString LineTaxName(const QString& code)
{
    long long id = static_cast<long long>(LibFun01::Val(code));
    // A code that yields 0 or less is taken as 1, so a line stored without a tax type reads VATE.
    // A positive code not in the list, such as 5, gives an empty name.
    if (id <= 0)
        id = 1;
    for (const Item& t : LineTaxTypes())
        if (t.id == id)
            return t.name;
    return QString();
}

// Loads header, lookups and lines in that order, because the lines draw on the document date, the
// header's godown and the maps. Inside the line loop the queries left are the stock balance, the
// batch search for a line without a movement, and the godown test.
LoadedDoc LoadDoc(AppState& st, long long spId, int docId, int decInRate, Variant v)
{
    using TR::Value;
    LoadedDoc d;
    Connection& yr = *st.gcnYear;
    const std::optional<TR::Doc> doc = TR::ReadDoc(yr, spId, docId, kStep);
    // A document that is not found comes back as a default LoadedDoc with no lines, not as an
    // error.
    if (!doc)
        return d;
    const TR::Header& h = doc->header;
    const QList<TR::Line>& rows = doc->lines;
    TR::TakeIdentity(d, h);
    const long long act1Id = Value(h.act1Id);
    const long long cntId = Value(h.cntId);
    // cntId, when set, names the party in place of act1Id. With act1Id 1 and cntId 57 the window
    // shows party 57, while the cash test below still goes by act1Id.
    d.partyId = cntId != 0 ? cntId : act1Id;
    const TradeDoc::Party party = TradeDoc::PartyById(st, d.partyId);
    d.partyCode = party.code;
    d.partyName = party.name;
    d.cash = act1Id == 1 && Value(h.grp1Id) == 2;
    d.dcgrn = Value(h.dcgrn);
    d.dcNo = Value(h.dcNo);
    d.dcDate = Value(h.dcDate);
    d.poNo = Value(h.poNo);
    d.poDate = Value(h.poDate);
    d.billNo = Value(h.billNo);
    d.billDate = Value(h.billDate);
    TR::TakeFooter(d, h);
    // The header's godown; a document without one takes its first line's.
    d.gdnId = Value(h.gdnId);
    if (d.gdnId <= 0)
        d.gdnId = Value(rows.first().pGdnId);
    d.costId = Value(h.costId);
    d.docRmk = Value(h.docRmk);
    // Only the mark "2" switches stock updating off; an empty or other mark leaves it on.
    d.dontUpdateStock = Value(h.upStk) == QLatin1String("2");
    d.transferText = TradeDoc::TransferText(Value(h.mOut), Value(h.mdt));
    d.linkId = Value(h.linkId);
    d.links = TradeDoc::LinksOf(st, d.spId);
    // The other kinds have no voucher, so both ids are zeroed here and code that follows the links
    // finds nothing to touch.
    if (d.docId != KindPurchase && d.docId != KindSalesReturn) {
        d.links.vchLinkId = 0;
        d.links.file1Id = 0;
    }

    // Products and units of the lines, one query each.
    QSet<long long> prdIds, unitIds;
    // The sets hold an id once however many lines share it, which keeps the IN lists below short.
    for (const TR::Line& l : rows) {
        prdIds.insert(Value(l.prdId));
        unitIds.insert(Value(l.unitId));
    }
    struct Product {
        QString code, name, hsn, noCtrl;
    };
    QHash<long long, Product> products;
    {
        SqlText::Where pw;
        pw.addIn(QStringLiteral("PrdId"), QList<long long>(prdIds.begin(), prdIds.end()));
        QSqlQuery pq = st.gcnMst->exec(
            QStringLiteral("SELECT PrdId, PrdCode, PrdName, PrdIdMark, PrdNoCtrl FROM PrdMst") + pw.sql(), pw.params,
            kStep);
        while (pq.next())
            products.insert(pq.value(0).toLongLong(), {SqlText::text(pq.value(1)), SqlText::text(pq.value(2)),
                                                       SqlText::text(pq.value(3)), SqlText::text(pq.value(4))});
    }
    QHash<long long, QString> units;
    {
        SqlText::Where uw;
        uw.addIn(QStringLiteral("UnitId"), QList<long long>(unitIds.begin(), unitIds.end()));
        QSqlQuery uq =
            st.gcnMst->exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst") + uw.sql(), uw.params, kStep);
        while (uq.next())
            units.insert(uq.value(0).toLongLong(), SqlText::text(uq.value(1)));
    }

    // The lines' godowns by name, with a godown on each line.
    const bool perLine = KindOf(v).lineGodown;
    QHash<long long, QString> godowns;
    // The names are needed only where lines carry their own godown, so the other variant saves the
    // query.
    if (perLine) {
        QSqlQuery gq =
            st.gcnMst->exec(QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ?"), {st.gintNewId}, kStep);
        while (gq.next())
            godowns.insert(gq.value(0).toLongLong(), SqlText::text(gq.value(1)));
    }

    // Each line's batch as its first movement names it.
    QHash<long long, long long> moved;
    {
        // The rows come with the highest PrdEntDetId first and insert replaces an earlier entry,
        // so the lowest one remains. If a line has movements 10 and 14, 14 is stored first and 10
        // then overwrites it. Turning the order round would pick the latest movement instead.
        QSqlQuery mq =
            yr.exec(QStringLiteral("SELECT SPDetId, PrdEntId FROM PrdEntDet WHERE SPId = ? ORDER BY PrdEntDetId DESC"),
                    {d.spId}, kStep);
        while (mq.next())
            moved.insert(num(mq.value(0)), num(mq.value(1)));
    }

    int sr = 0;
    for (const TR::Line& l : rows) {
        PurLine line;
        auto& c = line;
        const long long prdId = Value(l.prdId);
        const long long detId = Value(l.spDetId);
        const long long unitId = Value(l.unitId);
        const long long lineGdn = Value(l.pGdnId);
        // A product missing from the master gives an empty Product: the line is kept with its id,
        // but without code, name or HSN.
        const Product p = products.value(prdId);
        ++sr;
        // sr counts every line, numbered or not, so a second line without a stored number gets 2.
        c.sr = l.srNo.value_or(sr);
        c.code = p.code;
        c.name = p.name;
        c.hsn = p.hsn;
        c.batch = Value(l.rgEntNo);
        if (const QDate mfg = Value(l.dateMfg); mfg.isValid())
            c.mfgDate = mfg;
        c.bestBefore = Value(l.bestBefore);
        c.expiry = DocRows::StoredExpiry(Value(l.rgPgNo));
        // The balance is taken at the document's date and in the line's stored godown, which may
        // differ from the header's.
        c.stock = BalanceStock(st, prdId, d.docDate, lineGdn);
        c.qty = Value(l.qty);
        c.freeQty = Value(l.qty1);
        c.unit = units.value(unitId);
        const double rate = Value(l.rate);
        const double qty = Value(l.qty);
        const double entered = Value(l.qty4);
        // qty4 holds the rate as entered and rate the actual one; an entered rate of 0 means none
        // was stored, and the actual rate is shown in both columns. With 100 entered and 95
        // actual, Rate shows 100 and Actual Rate 95. A decInRate of 0 or less rounds to two
        // decimals.
        c.rate = LibFun01::RoundAmount(entered != 0 ? entered : rate, decInRate > 0 ? decInRate : 2);
        c.actualRate = LibFun01::RoundAmount(rate, decInRate > 0 ? decInRate : 2);
        c.mrp = LibFun01::RoundAmount(Value(l.mrpRate));
        // The amount rests on the unrounded actual rate, not on the entered one: 95 times 10 gives
        // 950.
        const double amount = LibFun01::RoundAmount(rate * qty);
        c.amount = amount;
        const double discRate = LibFun01::RoundAmount(Value(l.disc1Rate), decInRate > 0 ? decInRate : 2);
        c.discRate = discRate;
        // The discount value is worked out again from the rounded rate, so 10 percent of 950 gives
        // 95.
        const double discVal = LibFun01::RoundAmount(discRate * amount / 100);
        c.discVal = discVal;
        // The second discount's rate is stored in disc3Rate; the stored disc2Rate and disc2Val
        // carry the stockist and retail rates, read further down. It applies to what the first
        // discount leaves: 5 percent of 950 - 95 = 855 gives 42.75.
        const double disc2Rate = LibFun01::RoundAmount(Value(l.disc3Rate), decInRate > 0 ? decInRate : 2);
        c.disc2Rate = disc2Rate;
        const double disc2Val = LibFun01::RoundAmount(disc2Rate * (amount - discVal) / 100);
        c.disc2Val = disc2Val;
        c.addLess = LibFun01::RoundAmount(Value(l.exVal));
        // Only the first character of prdExt5 is the tax-type code. The name comes from
        // LineTaxName, which turns an empty code into VATE.
        const QString taxCode = Value(l.prdExt5).left(1);
        c.taxType = LineTaxKind::Of(LineTaxName(taxCode));
        // The tax rate and value of the line are kept in exRate and exPUnit, whose names do not
        // show it.
        c.taxRate = LibFun01::RoundAmount(Value(l.exRate));
        c.taxVal = LibFun01::RoundAmount(Value(l.exPUnit));
        c.sgstRate = LibFun01::RoundAmount(Value(l.sgstRate));
        c.sgstVal = LibFun01::RoundAmount(Value(l.sgstVal));
        c.igstRate = LibFun01::RoundAmount(Value(l.igstRate));
        c.igstVal = LibFun01::RoundAmount(Value(l.igstVal));
        c.cessRate = LibFun01::RoundAmount(Value(l.cessRate));
        c.cessVal = LibFun01::RoundAmount(Value(l.cessVal));
        // The first discount enters with its stored value, the second as worked out above. With
        // 950, discounts of 95 and 42.75, a tax of 20 and an SGST of 20 the total is 852.25. The
        // parts are added unrounded and only the sum is rounded.
        c.totAmount = LibFun01::RoundAmount(rate * qty + Value(l.exPUnit) - (Value(l.disc1Val) + disc2Val) +
                                            Value(l.sgstVal) + Value(l.igstVal) + Value(l.cessVal));
        c.stockistRate = LibFun01::RoundAmount(Value(l.disc2Rate));
        c.retailRate = LibFun01::RoundAmount(Value(l.disc2Val));
        c.productId = prdId;
        c.unitId = unitId;
        long long prdEntId = moved.value(detId);
        // Without a movement the batch is searched by product, batch number and the expiry as
        // stored, not by the form of it that the line shows.
        if (prdEntId <= 0)
            prdEntId = LibPrdEnt::GetPrdEntId(prdId, st.gintNewId, Value(l.rgEntNo), Value(l.rgPgNo), yr);
        c.prdEntId = prdEntId;
        c.taxCode = TradeLines::CodeOf(taxCode);
        c.spDetId = detId;
        c.batchControl = TradeLines::KeepsBatches(p.noCtrl);
        c.grnNo = Value(l.lnkDocNo).trimmed();
        // grnId is set only when a link is stored, while grnLines asks for an id above 0. A stored
        // link of 0 therefore fills the cell but does not mark the document as made from goods
        // received notes.
        if (l.lnkTrnId)
            c.grnId = Value(l.lnkTrnId);
        if (Value(l.lnkTrnId) > 0)
            d.grnLines = true;
        // With a godown per line, the line keeps its stored one, and an id not in the map leaves
        // the name empty. In the other variant the test further down runs only for a line whose
        // godown differs from the document's. One refusal is enough to clear oneGdn, but the line
        // is still added and loading goes on.
        if (perLine) {
            c.gdnId = lineGdn;
            c.godown = godowns.value(lineGdn);
        }
        // A line kept in another godown must not leave its batch negative
        // there; the test shows its own box.
        if (!perLine && lineGdn != d.gdnId &&
            !mdlPhrmTmp::AllowEditDel(st, yr, st.gintNewId, st.gintOldId, d.docDate, static_cast<int>(lineGdn),
                                      st.gintLocId, static_cast<int>(unitId), prdId, prdEntId, QString::number(d.spId),
                                      d.docId, 0))
            d.oneGdn = false;
        d.lines.append(line);
    }
    return d;
}

}  // namespace PurchaseDoc
