/*
 * Supplies the sales entry window with its settings, grid layout, pick lists, header lookups and
 * the loading of a stored document. The grid rests on one shared column order: the table in
 * GridColumns, kColumnFields and the Col constants must agree position by position, since Cell,
 * SetCell and CellText go by the column number alone. LoadDoc brings the parts together: it reads
 * the header and rows, looks up names in the master database, asks SalesLineStock for batch facts
 * and builds one SalesLine per row. Master data comes from gcnMst, documents from gcnYear and
 * settings from gcnSet and gcnSys.
 */
#include "sales/SalesDoc.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "sales/SalesLineStock.h"
#include "stock/LibPrdEnt.h"
#include "trade/DocRows.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace SalesDoc {

namespace TR = TradeRecords;

namespace {

const QString kSettingsStep = QStringLiteral("Sales settings");
const QString kListStep = QStringLiteral("Sales lists");
const QString kCheckStep = QStringLiteral("Sales header");
const QString kDocStep = QStringLiteral("Sales document");

// Puts typed text into the form that the upper(trim(...)) comparisons in SQL expect, so " Ravi "
// and "RAVI" match the same account.
QString key(const QString& s) { return s.trimmed().toUpper(); }

// A database null counts as 0, and a fraction is cut off by the cast, not rounded: 4.9 gives 4.
long long num(const QVariant& v) { return v.isNull() ? 0 : static_cast<long long>(LibFun01::Val(v)); }

// The query must select the id first and the name second. The order of the list is whatever ORDER
// BY the caller's SQL has.
QList<Item> items(Connection& cn, const QString& sql, const QVariantList& params)
{
    QList<Item> out;
    QSqlQuery q = cn.exec(sql, params, kListStep);
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1))});
    return out;
}

// The where text is joined into the SQL as it stands, so callers pass fixed text with one
// placeholder and their own ORDER BY; the typed value is bound after NewId. Only accounts of group
// 23 qualify, the same group Salesmen lists. With several matches the first row wins, and with
// none the result stays at its defaults.
Salesman salesman(AppState& st, const QString& where, const QVariant& value)
{
    Salesman s;
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT ActId, ActUsrCode1, ActName FROM ActMst WHERE NewId = ? AND ActGrpId = 23 AND ") + where,
        {st.gintNewId, value}, kCheckStep);
    if (q.next())
        s = {q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2))};
    return s;
}

}  // namespace

// --- settings

Settings ReadFormSettings(AppState& st, int docId)
{
    // Form options belong to this window, company options to the whole company. Each is addressed
    // by its position number, so the numbers below have to match the stored options.
    Settings s;
    const Options::FormOptions form = Options::ReadFormOptions(*st.gcnSet, WindowName, st.gintNewId, st.gintOldId);
    const Options::CompanyOptions co = Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId);
    s.iTaxPos = form.num(4);
    s.iMRPRate = form.num(6);
    s.intDecRate = form.num(17);
    s.intAddOthOpt = form.num(20);
    // Retail takes its print mode from a different option string and position than the other
    // document kinds do.
    s.intPrintMode = docId == KindRetail ? co.res2Num(26) : co.res1Num(35);
    s.intNegStock = co.res1Num(8);
    s.strNoCtrlRate = Options::OptChar(co.res1, 11);
    s.strRateSys = Options::OptChar(co.res1, 18);
    s.intAutoUpGenRate = co.res1Num(23);
    s.intAutoUpPrtyRate = co.res1Num(24);
    s.intDiscPickUp = co.res1Num(27);
    s.intProtectSalRate = co.res1Num(36);
    s.strCtrlSalRate = Options::OptChar(co.res2, 39);
    s.intDefQtyOne = co.res2Num(47);
    s.intBillFromDC = co.res3Num(4);

    Connection& set = *st.gcnSet;
    // This row and the CharitySet row below are not chosen by company: the one with the lowest id
    // is used for all.
    s.strPrdColor = SqlText::text(
        set.value(QStringLiteral("SELECT PrdColor FROM PrdColor ORDER BY PrdColorId"), {}, kSettingsStep));
    QSqlQuery charity = set.exec(
        QStringLiteral("SELECT DiscReq, SerChargeCard, SerChargeOth FROM CharitySet ORDER BY CSId"), {}, kSettingsStep);
    // Without a CharitySet row the three fields keep the defaults of Settings.
    if (charity.next()) {
        s.strDiscReq = SqlText::text(charity.value(0));
        s.dblSerChargeCard = LibFun01::Val(charity.value(1));
        s.dblSerChargeOth = LibFun01::Val(charity.value(2));
    }
    // SMS settings are kept per company and document kind, so docId decides here as well as in the
    // print mode.
    QSqlQuery sms = set.exec(QStringLiteral("SELECT SSId, schPeriodHH, schPeriodMM, SMSMatter FROM SMSSet "
                                            "WHERE NewId = ? AND DocId = ? ORDER BY SSId"),
                             {st.gintNewId, docId}, kSettingsStep);
    // The existence of a row is what switches SMS on; there is no separate flag in the query. If
    // there are several rows, the lowest SSId is taken.
    if (sms.next()) {
        s.blnSMS = true;
        s.intSSID = num(sms.value(0));
        s.intSchPeriodHH = static_cast<int>(num(sms.value(1)));
        s.intSchPeriodMM = static_cast<int>(num(sms.value(2)));
        s.strSMSMatter = SqlText::text(sms.value(3));
    }
    return s;
}

// The codes are compared as text because one of them is a letter. Any other code gives a null
// string, so the caller has no caption to show.
QString RateSysCaption(const QString& rateSys)
{
    if (rateSys == QLatin1String("0"))
        return QStringLiteral("Pick rate from purchase");
    if (rateSys == QLatin1String("9"))
        return QStringLiteral("Pick rate from general rate definition");
    if (rateSys == QLatin1String("A"))
        return QStringLiteral("Pick rate from party's rate definition");
    return QString();
}

// Purchase returns share the wholesale customisation; other kinds use their own id unchanged.
int CustomisationKind(int docId) { return docId == KindPurchaseReturn ? KindWholesale : docId; }

// --- grid

QList<GridColumn> GridColumns(const AppState& st)
{
    // One row per grid column. A null header marks a column whose caption comes from AppState
    // instead, and such a column needs its own case in the loop below, because d.header is not
    // meant to be read for it.
    struct Def {
        const char* header;
        int width;
        bool right;
        int kind;
        bool hidden;
        bool retail;
    };
    // The position in this table is the column number, so a column added, removed or moved here
    // needs the same change in kColumnFields and in the Col constants. A row left out would not
    // stop the build: the last entries would be filled with zeros and every later column would
    // shift.
    static const Def defs[ColCount] = {
        {"Sr.", 3, false, KindNone, false, false},
        {"Prod.Code", 17, false, KindText, false, false},
        {"Product Name", 65, false, KindList, false, false},
        {"HSN Code", 20, false, KindText, false, false},
        {nullptr, 17, false, KindText, false, false},
        {"Mfg Date", 13, false, KindDate, false, false},
        {"Best Before", 16, false, KindNumber, false, false},
        {nullptr, 20, false, KindDate, false, false},
        {"Stock", 16, false, KindReadOnly, false, false},
        {"Unit", 16, false, KindList, false, false},
        {"Qty", 16, true, KindNumber, false, false},
        {"Free Qty", 15, true, KindNumber, false, true},
        {"Qty2", 17, true, KindReadOnly, false, false},
        {"Qty3", 16, true, KindReadOnly, false, false},
        {"Pack", 14, true, KindNone, false, false},
        {"Rate", 12, true, KindNumber, false, false},
        {"Actual Rate", 14, true, KindReadOnly, false, true},
        {"Amount", 17, true, KindNumber, false, false},
        {"Disc Rate", 14, true, KindNumber, false, false},
        {"Disc value", 13, true, KindNumber, false, false},
        {"Disc Rate 2", 15, true, KindNumber, false, false},
        {"Disc value 2", 17, true, KindNumber, false, false},
        {"TaxType", 15, true, KindList, false, false},
        {"STax Rate", 15, true, KindNumber, false, false},
        {"STax value", 14, true, KindNumber, false, false},
        {"SGST %", 13, true, KindNumber, false, false},
        {"SGST Val", 16, true, KindNumber, false, false},
        {"IGST %", 14, true, KindNumber, false, false},
        {"IGST Val", 18, true, KindNumber, false, false},
        {"CESS %", 14, true, KindNumber, false, false},
        {"CESS Val", 18, true, KindNumber, false, false},
        {"Add On FG", 12, true, KindNumber, false, true},
        {"Add Other", 13, true, KindNone, true, true},
        {"Less Other", 13, true, KindNone, true, true},
        {"Tot Amount", 17, true, KindNone, false, false},
        {"PrdId", 5, false, KindReadOnly, true, false},
        {"TotQty", 6, false, KindReadOnly, true, true},
        {"UnitId", 6, false, KindReadOnly, true, false},
        {"gPrdNoCtrl", 10, false, KindReadOnly, true, true},
        {"gBasRate", 8, false, KindReadOnly, true, true},
        {"gPrdEntId", 9, false, KindReadOnly, true, true},
        {"MRP", 10, true, KindNumber, false, false},
        {"gTaxId", 6, false, KindReadOnly, true, true},
        {"gMRPBas", 7, false, KindReadOnly, true, true},
        {"Profit", 12, true, KindReadOnly, true, true},
        {"PurRate", 7, false, KindReadOnly, true, true},
        {"DC No", 8, false, KindReadOnly, false, true},
        {"DCId", 7, false, KindReadOnly, true, true},
        {"1", 2, false, KindNone, true, false},
        {"2", 2, false, KindReadOnly, true, false},
        {"3", 2, false, KindReadOnly, true, false},
        {"4", 1, false, KindReadOnly, true, false},
        {"DC Date", 9, false, KindReadOnly, false, false},
        {"6", 1, false, KindReadOnly, true, false},
        {"BasUnitId", 9, false, KindReadOnly, true, false},
        {"Edited", 6, false, KindReadOnly, true, false},
    };
    QList<GridColumn> out;
    out.reserve(ColCount);
    for (int c = 0; c < ColCount; ++c) {
        const Def& d = defs[c];
        // Batch and expiry captions are set by the company's wording and get 3 and 6 extra spaces
        // before the general padding is applied.
        QString caption = c == ColBatch    ? st.gstrCapBatch + LibFun01::Spaces(3)
                          : c == ColExpiry ? st.gstrCapExpiry + LibFun01::Spaces(6)
                                           : QString::fromLatin1(d.header);
        // The padding brings a caption up to its width and never shortens one. "Best Before" has
        // 11 characters and width 16, so it gets 5 spaces; "Sr." already has its 3 and gets none.
        if (caption.size() < d.width)
            caption += LibFun01::Spaces(d.width - int(caption.size()));
        out.append({caption, d.right, d.kind, d.hidden, d.retail});
    }
    return out;
}

ColKinds InitialColKinds()
{
    // The kinds do not depend on the AppState, which only feeds two captions, so an empty one will
    // do and the list is built once for all calls.
    static const QList<GridColumn> cols = GridColumns(AppState{});
    ColKinds k;
    for (int c = 0; c < ColCount; ++c) {
        // A column of KindNone gets -1 in both arrays. Column 0, "Sr.", is therefore -1 and -1,
        // while column 1, "Prod.Code", has index 1 and KindText.
        const bool has = cols[c].kind != KindNone;
        k.index[c] = has ? c : -1;
        k.kind[c] = has ? cols[c].kind : -1;
    }
    return k;
}

namespace {
// The sales grid's columns, in order, as fields of the line.
constexpr TradeLines::Field kColumnFields[ColCount] = {
    &TradeLine::sr,         &TradeLine::code,       &TradeLine::name,         &TradeLine::hsn,
    &TradeLine::batch,      &TradeLine::mfgDate,    &TradeLine::bestBefore,   &TradeLine::expiry,
    &TradeLine::stock,      &TradeLine::unit,       &TradeLine::qty,          &TradeLine::freeQty,
    &TradeLine::qty2,       &TradeLine::qty3,       &TradeLine::pack,         &TradeLine::rate,
    &TradeLine::actualRate, &TradeLine::amount,     &TradeLine::discRate,     &TradeLine::discVal,
    &TradeLine::disc2Rate,  &TradeLine::disc2Val,   &TradeLine::taxType,      &TradeLine::taxRate,
    &TradeLine::taxVal,     &TradeLine::sgstRate,   &TradeLine::sgstVal,      &TradeLine::igstRate,
    &TradeLine::igstVal,    &TradeLine::cessRate,   &TradeLine::cessVal,      &TradeLine::addOnFree,
    &TradeLine::addOther,   &TradeLine::lessOther,  &TradeLine::totAmount,    &TradeLine::productId,
    &TradeLine::available,  &TradeLine::unitId,     &TradeLine::batchControl, &TradeLine::basRate,
    &TradeLine::prdEntId,   &TradeLine::mrp,        &TradeLine::taxCode,      &TradeLine::mrpPerBase,
    &TradeLine::profit,     &TradeLine::purRate,    &TradeLine::dcNo,         &TradeLine::dcId,
    &TradeLine::savedQty,   &TradeLine::retailRate, &TradeLine::unit2,        &TradeLine::unit3,
    &TradeLine::dcDate,     &TradeLine::landRate,   &TradeLine::baseUnitId,   &TradeLine::edited,
};
}  // namespace

// There is no range check here, nor in SetCell and ColumnField: col must be from 0 to ColCount -
// 1. CellText checks it before calling.
QVariant Cell(const SalesLine& line, int col) { return kColumnFields[col].get(line); }
void SetCell(SalesLine& line, int col, const QVariant& v)
{
    // The field is set first because the Pack step below reads the new text back from the line. A
    // null Pack leaves packQty unset instead of 0, so "no pack" and "pack of 0" stay apart.
    kColumnFields[col].set(line, v);
    // The Pack cell keeps its text for the grid; the line keeps its figure.
    if (col == ColPack)
        line.packQty = line.pack.isNull() ? TradeLine::Number() : TradeLine::Number(LibFun01::Val(line.pack));
}
TradeLines::Field ColumnField(int col) { return kColumnFields[col]; }

// Only the serial number is filled; the other fields keep the defaults of SalesLine.
SalesLine EmptyLine(int sr)
{
    SalesLine l;
    l.sr = sr;
    return l;
}

// Sets the three figures to 0 and not to unset, so they count as entered values and CellText shows
// them as numbers instead of blanks.
void ClearCashFields(SalesLine& l)
{
    for (TradeLine::Number* f : {&l.freeQty, &l.addOther, &l.lessOther})
        *f = 0.0;
}

// GST in India began on 1 July 2017, and the captions change on that day: 30 June 2017 still gives
// "TAX %", 1 July gives "CGST %". An invalid date falls to the older captions. The flag in the
// third place is true for the older form only.
TaxCaptions TaxCaptionsFor(const QDate& date)
{
    if (date.isValid() && date >= QDate(2017, 7, 1))
        return {QStringLiteral("CGST %"), QStringLiteral("CGST Val"), false};
    return {QStringLiteral("TAX %"), QStringLiteral("TAX Val"), true};
}

// Marks the columns of line amounts. Add Other, Less Other and Tot Amount are not among them
// though CellText formats them alike, so adding them here would change the answer for other
// callers.
bool LineAmountColumn(int col)
{
    switch (col) {
    case ColAmount:
    case ColDiscVal:
    case ColDisc2Val:
    case ColTaxVal:
    case ColSgstVal:
    case ColIgstVal:
    case ColCessVal:
    case ColAddOnFG: return true;
    default: return false;
    }
}

// Turns a cell into display text by testing in a fixed order: unset first, then dates, then amount
// columns, then plain numbers. Amount columns must come before the general test for double, or
// they would lose their amount format.
QString CellText(const SalesLine& line, int col)
{
    if (col < 0 || col >= ColCount)
        return QString();
    const QVariant v = Cell(line, col);
    if (v.isNull() || !v.isValid())
        return QString();
    // The type of the value decides, not the column, so any field holding a QDate is shown as
    // 05/Jan/2024.
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd/MMM/yyyy"));
    if (LineAmountColumn(col) || col == ColAddOther || col == ColLessOther || col == ColTotAmount)
        return LibFun01::FormatAmount(v.toDouble());
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is shown as 0.3,
    // not as 0.30000000000000004.
    if (v.metaType() == QMetaType::fromType<double>())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// --- lists

const QList<Item>& TaxTypes()
{
    // The ids are the digits stored with a line: LoadDoc compares them with the first character of
    // its tax code. An id of two digits could therefore never match. The order here is the order
    // of the returned list, with GST first.
    static const QList<Item> types{{4, QStringLiteral("GST")},
                                   {1, QStringLiteral("VAT")},
                                   {2, QStringLiteral("CST")},
                                   {3, QStringLiteral("LST")},
                                   {9, QStringLiteral("S.Tax")}};
    return types;
}

QList<Item> Godowns(AppState& st)
{
    return items(*st.gcnMst, QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? ORDER BY GdnName"),
                 {st.gintNewId});
}

QList<Item> CostCentres(AppState& st)
{
    return items(*st.gcnMst, QStringLiteral("SELECT CostId, CostName FROM CostMst WHERE NewId = ? ORDER BY CostName"),
                 {st.gintNewId});
}

// Unlike Godowns, which covers the whole company, this keeps to the current location.
// LocationCostCentres differs from CostCentres in the same way.
QList<Item> LocationGodowns(AppState& st)
{
    return items(*st.gcnMst,
                 QStringLiteral("SELECT GdnId, GdnName FROM GdnMst WHERE NewId = ? AND LocId = ? ORDER BY GdnName"),
                 {st.gintNewId, st.gintLocId});
}

QList<Item> LocationCostCentres(AppState& st)
{
    return items(*st.gcnMst,
                 QStringLiteral("SELECT CostId, CostName FROM CostMst WHERE NewId = ? AND LocId = ? ORDER BY CostName"),
                 {st.gintNewId, st.gintLocId});
}

QList<Item> Areas(AppState& st)
{
    return items(*st.gcnMst, QStringLiteral("SELECT AreaId, AreaName FROM AreaMst WHERE NewId = ? ORDER BY AreaName"),
                 {st.gintNewId});
}

QList<Item> Salesmen(AppState& st)
{
    return items(*st.gcnMst,
                 QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE NewId = ? AND ActGrpId = 23 ORDER BY ActName"),
                 {st.gintNewId});
}

// The lists offer the types as the original did ("EMPLY"), so salesmen
// (group type "EMPY") are not listed though they are accepted when typed.
QList<Item> Parties(AppState& st, bool cash)
{
    // Account 13 is left out of both lists. Account 14 and the CASH group appear only in the cash
    // list, so a cash sale can choose from more accounts than a credit sale.
    return items(*st.gcnMst,
                 QStringLiteral("SELECT ActId, ActName FROM ActMst, ActGrpMst WHERE ActMst.NewId = ? AND "
                                "ActMst.ActGrpId = ActGrpMst.ActGrpId AND ActId <> 13 ") +
                     (cash ? QStringLiteral("AND ActGrpType IN ('ASST', 'LIAB', 'EMPLY', 'PRTY', 'CASH') ")
                           : QStringLiteral("AND ActId <> 14 AND ActGrpType IN ('ASST', 'LIAB', 'EMPLY', 'PRTY') ")) +
                     QStringLiteral("ORDER BY ActName"),
                 {st.gintNewId});
}

// Expects the list made by Parties for cash. Account 14 is passed over even if it bears the name,
// so this finds another account called "Cash Account"; case and outer spaces do not matter.
long long CashAccountId(const QList<Item>& cashParties)
{
    long long id = 0;
    for (const Item& i : cashParties)
        if (i.id != 14 && key(i.name) == QLatin1String("CASH ACCOUNT"))
            id = i.id;
    return id;
}

// --- header checks

int GrpRateKind(int partyType)
{
    // The two numberings differ, so the party type cannot be used as the rate kind directly: 1
    // becomes 3, 2 becomes 1 and 3 becomes 2. Any other type gives 6.
    switch (partyType) {
    case 1: return 3;
    case 2: return 1;
    case 3: return 2;
    default: return 6;
    }
}

QString CardHolderText(const QString& mType)
{
    return mType == QLatin1String("5") ? QStringLiteral("CARD HOLDER") : QStringLiteral("GENERAL");
}

Salesman SalesmanByName(AppState& st, const QString& name)
{
    // Names need not be unique; the order by ActId makes the oldest id win each time instead of
    // leaving the choice to the database.
    return salesman(st, QStringLiteral("upper(trim(ActName)) = ? ORDER BY ActId"), key(name));
}

Salesman SalesmanByCode(AppState& st, const QString& code)
{
    return salesman(st, QStringLiteral("upper(trim(ActUsrCode1)) = ? ORDER BY ActId"), key(code));
}

// Used for stored documents, so it filters neither by company nor by group 23: a salesman moved to
// another group still shows on old bills. An id of 0 or less means none and costs no query.
Salesman SalesmanById(AppState& st, long long actId)
{
    Salesman s;
    if (actId <= 0)
        return s;
    QSqlQuery q =
        st.gcnMst->exec(QStringLiteral("SELECT ActUsrCode1, ActName FROM ActMst WHERE ActId = ?"), {actId}, kCheckStep);
    if (q.next())
        s = {actId, SqlText::text(q.value(0)), SqlText::text(q.value(1))};
    return s;
}

// --- numbers

// The last entry of the kind in the index SP (NewId, OldId, DocId, DocDate,
// SPId): one row read, whatever the size of the year.
QString DefaultPrefixText(AppState& st, int docId, QVariantList& params)
{
    // The values must stay in the order of the placeholders in the SQL below. Anything the caller
    // had in params is replaced.
    params = {st.gintNewId, st.gintOldId, docId};
    // On the latest date the highest SPId decides: of entries 40 and 41 made for the same day, the
    // prefix of 41 is offered.
    return QStringLiteral("SELECT DocPref FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? "
                          "ORDER BY DocDate DESC, SPId DESC LIMIT 1");
}

QString DefaultPrefix(AppState& st, int docId)
{
    QVariantList params;
    const QString sql = DefaultPrefixText(st, docId, params);
    return SqlText::text(st.gcnYear->value(sql, params, kDocStep));
}

// --- loading

QString FreightTypeText(const QString& stored)
{
    // Codes 1 and 2 are translated; any other stored text is passed through unchanged, so wording
    // saved as plain text still shows.
    if (stored == QLatin1String("1"))
        return QStringLiteral("To Pay");
    if (stored == QLatin1String("2"))
        return QStringLiteral("Paid");
    return stored;
}

// Builds the document in three stages: header fields, then lookups made once for all rows, then
// one SalesLine per row from those lookups. taxInFooter tells whether tax belongs to the footer or
// to the lines under the present settings, which need not be those the bill was saved with.
LoadedDoc LoadDoc(AppState& st, long long spId, int docId, bool taxInFooter)
{
    using TR::Value;
    LoadedDoc d;
    const std::optional<TR::Doc> doc = TR::ReadDoc(*st.gcnYear, spId, docId, kDocStep);
    // When the document is not found, the caller gets a LoadedDoc still at its defaults.
    if (!doc)
        return d;
    const TR::Header& h = doc->header;
    const QList<TR::Line>& rows = doc->lines;
    TR::TakeIdentity(d, h);
    d.linkId = Value(h.linkId);
    d.cash = Value(h.grp1Id) == 2;
    d.act1Id = Value(h.act1Id);
    d.cntId = Value(h.cntId);
    // The party shown is the one in cntId when that is set, otherwise the account in act1Id. Both
    // ids stay available in the result.
    d.party = PartyById(st, d.cntId > 0 ? d.cntId : d.act1Id);
    d.salesman = SalesmanById(st, Value(h.sManId));
    // The area id is kept as text in the remvTime field, so it goes through Val. With 0 no name is
    // looked up.
    d.areaId = static_cast<long long>(LibFun01::Val(Value(h.remvTime)));
    if (d.areaId > 0)
        d.areaName = SqlText::text(
            st.gcnMst->value(QStringLiteral("SELECT AreaName FROM AreaMst WHERE AreaId = ?"), {d.areaId}, kDocStep));
    d.dcNo = Value(h.dcNo);
    d.dcgrn = Value(h.dcgrn);
    d.destination = Value(h.destination);
    d.dcDate = Value(h.dcDate);
    d.dispDocNo = Value(h.dispDocNo);
    d.dispThrough = Value(h.dispThrough);
    d.dispDocDate = Value(h.dispDocDate);
    d.freightVal = Value(h.freightVal);
    d.poNo = Value(h.poNo);
    d.poDate = Value(h.poDate);
    d.terms = Value(h.termsDelevary);
    d.freightType = FreightTypeText(Value(h.freightType));
    TR::TakeFooter(d, h);
    d.costId = Value(h.costId);
    d.gdnId = Value(h.gdnId);
    d.docRmk = Value(h.docRmk);
    d.vehNo1 = Value(h.vehNo1);
    d.distKm = Value(h.distKm);
    d.trptMode = Value(h.trptMode);
    // Stock is left alone only for the stored value "2"; an empty or different value means it is
    // updated. DeleteSalesDoc has a flag of the same name that skips its stock step.
    d.dontUpdateStock = Value(h.upStk) == QLatin1String("2");
    d.transferText = TransferText(Value(h.mOut), Value(h.mdt));
    // The doctor is stored in one of two ways: as an account id in issTime, or, when that is 0, as
    // a typed name in vehNo. Only the first way needs a lookup.
    d.doctorId = static_cast<long long>(LibFun01::Val(Value(h.issTime)));
    d.doctorName = d.doctorId != 0
                       ? SqlText::text(st.gcnMst->value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"),
                                                        {d.doctorId}, kDocStep))
                       : Value(h.vehNo);
    d.patientName = Value(h.tptName);
    d.links = LinksOf(st, d.spId);
    // The linked document's own links are read only when there is one; otherwise rtnLinks keeps
    // its defaults.
    if (d.linkId > 0)
        d.rtnLinks = LinksOf(st, d.linkId);

    // Products and units of the lines, one query each.
    QList<long long> prdIds, unitIds;
    for (const TR::Line& l : rows) {
        prdIds.append(Value(l.prdId));
        unitIds.append(Value(l.unitId));
    }
    struct Product {
        QString code, name, hsn, noCtrl;
        long long unit1 = 0, unit2 = 0, unit3 = 0;
    };
    // Keyed by product id. A product no longer in PrdMst is simply absent, and value() then yields
    // an empty Product, so the line loads with blank names and zero unit ids.
    QHash<long long, Product> products;
    {
        SqlText::Where pw;
        // The set removes repeats: a bill with ten lines of two products asks for two ids.
        pw.addIn(QStringLiteral("PrdId"), QList<long long>(QSet<long long>(prdIds.begin(), prdIds.end()).values()));
        QSqlQuery pq =
            st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdCode, PrdName, PrdIdMark, PrdNoCtrl, PrdUnit1Id, "
                                           "PrdUnit1Id2, PrdUnit1Id3 FROM PrdMst") +
                                pw.sql(),
                            pw.params, kDocStep);
        while (pq.next())
            products.insert(pq.value(0).toLongLong(),
                            {SqlText::text(pq.value(1)), SqlText::text(pq.value(2)), SqlText::text(pq.value(3)),
                             SqlText::text(pq.value(4)), num(pq.value(5)), num(pq.value(6)), num(pq.value(7))});
    }
    const QHash<long long, QString> units = DocRows::UnitNames(
        *st.gcnMst, QList<long long>(QSet<long long>(unitIds.begin(), unitIds.end()).values()), kDocStep);

    // Rates show the decimals of the window's entry form.
    const int decRate = Options::ReadFormOptions(*st.gcnSet, WindowName, st.gintNewId, st.gintOldId).num(17);

    // The batches' stock without this bill; the window adds the bill's own
    // quantities back (PopBalQty) so that an edit sees them as available.
    // Read for all lines at once: line by line it was several round trips a
    // line on the server.
    QList<SalesLineStock::Line> stockLines;
    // Each row is added, even one whose product is unknown, because the results are matched to the
    // rows by position. Skipping one would give the later lines another batch's stock.
    for (const TR::Line& l : rows) {
        const long long prdId = Value(l.prdId);
        stockLines.append({prdId, products.value(prdId).noCtrl == QLatin1String("1"), Value(l.rgEntNo), Value(l.rgPgNo),
                           static_cast<int>(Value(l.unitId))});
    }
    // Sized before the read so that a failure still leaves one default entry per row. The user
    // then sees the message and the document loads without stock facts, where an empty list would
    // break the indexing below.
    QList<SalesLineStock::Facts> facts(rows.size());
    try {
        facts = SalesLineStock::OfLines(st, stockLines, d.docDate, static_cast<int>(d.gdnId));
    } catch (const DbError& e) {
        Msg::show({TitleErrorBox, e.userText(QStringLiteral("Displaying "), DbError::Form::Numbered),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    }

    int sr = 0;
    for (const TR::Line& l : rows) {
        // Here sr is still the zero-based row position; it becomes the one-based serial number a
        // few lines down. Moving the increment above this line would pair each row with the next
        // one's facts.
        const SalesLineStock::Facts& f = facts[sr];
        SalesLine line;
        const long long prdId = Value(l.prdId);
        const Product p = products.value(prdId);
        line.sr = ++sr;
        line.code = p.code;
        line.name = p.name;
        line.hsn = p.hsn;
        line.batch = Value(l.rgEntNo);
        // An invalid date leaves the cell unset, so it shows blank. Best Before below is treated
        // likewise: a null stays unset and does not turn into 0.
        if (QDate mfg = Value(l.dateMfg); mfg.isValid())
            line.mfgDate = mfg;
        if (l.bestBefore)
            line.bestBefore = Value(l.bestBefore);
        line.expiry = DocRows::StoredExpiry(Value(l.rgPgNo));
        const long long unitId = Value(l.unitId);
        line.unit = units.value(unitId);
        line.qty = Value(l.qty);
        line.freeQty = Value(l.qty1);
        line.qty2 = Value(l.qty3);
        line.qty3 = Value(l.qty5);
        line.packQty = Value(l.qty2);
        // Pack is held twice, as text for the grid and as a figure for calculation. SetCell
        // derives the figure from the text; loading goes the other way, so both agree from the
        // start.
        line.pack = QString::number(*line.packQty, 'g', 15);
        const double rate = Value(l.rate);
        // The Rate column shows qty4 when it holds a value and falls back to the stored rate when
        // it is 0. Actual Rate below is the stored rate in either case.
        line.rate = LibFun01::RoundAmount(Value(l.qty4) == 0 ? rate : Value(l.qty4), decRate);
        line.actualRate = LibFun01::RoundAmount(rate, decRate);
        // Uses the stored rate before rounding: 3 at 10.456 gives 31.368, even if the rate column
        // shows 10.46.
        line.amount = Value(l.qty) * rate;
        line.discRate = Value(l.disc1Rate);
        line.discVal = Value(l.disc1Val);
        line.disc2Rate = Value(l.disc3Rate);
        line.disc2Val = Value(l.disc3Val);
        if (taxInFooter) {
            // The bill's tax is in the footer now: the lines carry none, and a
            // line saved with tax or add-on free goods says the settings changed.
            line.taxType = LineTaxKind();
            for (TradeLine::Number* f : {&line.taxRate, &line.taxVal, &line.addOnFree})
                *f = 0.0;
            line.taxCode = 0;
            // One such line is enough to set the flag for the whole document, and it is not
            // cleared again by later lines.
            if (Value(l.addOnFG) > 0 || Value(l.exPUnit) > 0)
                d.otherSettings = true;
        } else {
            // Only the first character counts as the tax code: "4" selects the GST entry of
            // TaxTypes. An empty or unknown code leaves taxType at its default.
            const QString taxCode = Value(l.prdExt5).left(1);
            line.taxCode = TradeLines::CodeOf(taxCode);
            for (const Item& tt : TaxTypes())
                if (tt.id == static_cast<long long>(LibFun01::Val(taxCode)) && !taxCode.isEmpty())
                    line.taxType = LineTaxKind::Of(tt.name);
            line.taxRate = Value(l.exRate);
            line.taxVal = Value(l.exPUnit);
            line.sgstRate = Value(l.sgstRate);
            line.sgstVal = Value(l.sgstVal);
            line.igstRate = Value(l.igstRate);
            line.igstVal = Value(l.igstVal);
            line.cessRate = Value(l.cessRate);
            line.cessVal = Value(l.cessVal);
            line.addOnFree = Value(l.addOnFG);
        }
        line.addOther = Value(l.addOth);
        line.lessOther = Value(l.lessOth);
        line.productId = prdId;
        line.unitId = unitId;
        line.batchControl = TradeLines::KeepsBatches(p.noCtrl);
        line.basRate = Value(l.basRate);
        line.prdEntId = f.prdEntId;
        line.available = f.stock;
        line.purRate = LibFun01::RoundAmount(f.purRate, 0);
        line.mrp = Value(l.mrpRate);
        line.mrpPerBase = SalesLineStock::MrpPerBase(st, prdId, static_cast<int>(unitId), Value(l.mrpRate), 0);
        // Works from the rounded rates set above, not the stored ones, so the profit agrees with
        // the figures in the line.
        line.profit = SalesLineStock::LineProfit(st, prdId, static_cast<int>(unitId), line.rate.value_or(0),
                                                 line.purRate.value_or(0), l.qty.value_or(0), decRate);
        line.dcNo = Value(l.lnkDocNo).trimmed();
        line.dcId = Value(l.lnkTrnId);
        // Free goods leave the stock too, so they count: 10 sold and 2 free give 12. This is the
        // bill's own quantity, which the batch stock read above does not include.
        line.savedQty = Value(l.qty) + Value(l.qty1);
        line.retailRate = Value(l.disc2Val);
        line.unit2 = p.unit2;
        line.unit3 = p.unit3;
        const QDate dc = Value(l.dcDateNew);
        // A row without a valid challan date gets today's date, so this field is never blank after
        // loading.
        line.dcDate = dc.isValid() ? dc : QDate::currentDate();
        line.landRate = Value(l.landRate);
        line.baseUnitId = p.unit1;
        // A single line that came from a challan marks the whole document as made from one.
        if (line.dcId.value_or(0) > 0)
            d.fromDC = true;
        // Quantity times stored rate, less both discounts, plus the line's taxes. With 10 at 5.00,
        // discounts of 2 and 1 and two taxes of 2.35 each, that is 50 - 3 + 4.70 = 51.70. Add
        // Other and Less Other do not enter, and when the tax is in the footer the tax terms are
        // 0.
        line.totAmount = l.qty.value_or(0) * rate - Value(l.disc1Val) - Value(l.disc3Val) + line.taxVal.value_or(0) +
                         line.sgstVal.value_or(0) + line.igstVal.value_or(0) + line.cessVal.value_or(0);
        d.lines.append(line);
    }
    return d;
}

}  // namespace SalesDoc
