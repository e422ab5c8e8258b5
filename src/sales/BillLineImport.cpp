/*
 * Turns worksheet rows into priced sales lines in the caller's list. ImportLines drives the work:
 * RowOf reads and checks a row, byCode looks up its product, and ProductForRow finds or creates
 * one by name when the code gives none. The fill functions then run in the order MRP, rate,
 * discount, tax, because each reads what the earlier ones left on the same line. A looked-up
 * figure wins, and the sheet's figure steps in when the line's own is not above zero. Working
 * carries the tax type and rate from row to row, and database errors end up in onError.
 */
#include "sales/BillLineImport.h"

#include "core/DbError.h"
#include "core/ImportCheck.h"
#include "core/LXUtil01.h"
#include "core/LibFun01.h"
#include "core/Schema.h"
#include "masters/ProductLists.h"
#include "sales/BatchLineRules.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <cmath>
#include <limits>

using namespace SalesDoc;
using BatchLines::Num;

namespace BillLineImport {

namespace {

const QString kStep = QStringLiteral("Importing bill lines");
// Zero-based, so a row reaches column M only when it holds at least 13 cells.
constexpr int kQuantityColumn = 12;  // M

double money(double v) { return LibFun01::RoundAmount(v, 2); }

QString cut(const QString& text, int length) { return text.left(length); }

// The id of the company's row whose name column equals the name (trimmed,
// any case); 0 when none.
long long findByName(Connection& cn, const QString& table, const QString& key, const QString& column, int newId,
                     const QString& name)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be fixed names from the code; only the id and the searched name are bound. With duplicate
    // names the lowest key wins.
    return cn
        .value(QStringLiteral("SELECT %1 FROM %2 WHERE NewId = ? AND upper(trim(%3)) = upper(trim(?)) ORDER BY %1")
                   .arg(key, table, column),
               {newId, name}, kStep)
        .toLongLong();
}

// The latest account-group definition of the party's group for the product,
// dated on or before the bill date; invalid when none.
QSqlRecord groupDefinition(AppState& st, const LinePrices::Context& c, long long prdId)
{
    Connection& cn = StockSql::masters(st);
    const QVariant grp = cn.value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {c.partyId}, kStep);
    // A party without an account group has no definition; callers get an empty record and must
    // cope with fields that are not there.
    if (!grp.isValid() || grp.isNull())
        return {};
    // Comparing with the day after the bill date keeps definitions that carry a time of day on the
    // bill date itself. Of two definitions with the same date, the one with the higher AGDId wins.
    QSqlQuery q = cn.exec(QStringLiteral("SELECT MRPRate, DiscRate1, TaxType, TaxRate FROM ActGrpDisc WHERE NewId = ? "
                                         "AND PrdId = ? AND ActGrpId = ? AND AGDDate < ? "
                                         "ORDER BY AGDDate DESC, AGDId DESC LIMIT 1"),
                          {st.gintNewId, prdId, grp, StockSql::dayAfter(c.billDate)}, kStep);
    return q.next() ? q.record() : QSqlRecord();
}

// The kind picks the figure wanted: fillRate asks with 1 for the rate, fillMrp with 2 for the MRP.
double lastRate(AppState& st, const LinePrices::Context& c, long long prdId, int unitId, int kind)
{
    return mdlPhrmTmp::GetPrtyLstRate(StockSql::system(st), StockSql::masters(st), StockSql::year(st), st.gintNewId,
                                      st.gintOldId, c.billDate, prdId, QStringLiteral("92"), c.partyId, c.gdnId,
                                      c.locId, unitId, kind);
}

// Kind of the general rate a party type buys at.
int generalKind(int partyType)
{
    switch (partyType) {
    case 1: return 1;   // purchase rate
    case 3: return 3;   // rate A
    case 4: return 4;   // MRP
    default: return 2;  // sales rate
    }
}

// Needs the product and unit already on the line, and must run before fillRate, which copies the
// MRP as the rate of a retail bill. A rate system not named here looks nothing up, so the sheet's
// MRP is used unless the line already has one above zero.
void fillMrp(AppState& st, const Context& ctx, SalesLine& line, const Row& r)
{
    const LinePrices::Context& c = ctx.prices;
    const long long prdId = line.prdId();
    const int unitId = int(line.unitId.value_or(0));
    const QString& sys = c.rateSys;
    if (sys == QLatin1String("9") || sys == QLatin1String("A"))
        line.mrp = money(lastRate(st, c, prdId, unitId, 2));
    else if (sys == QLatin1String("0"))
        line.mrp =
            money(mdlPhrmTmp::GetMRPfrPur(StockSql::system(st), StockSql::masters(st), StockSql::year(st), st.gintNewId,
                                          st.gintOldId, c.billDate, prdId, c.partyId, c.gdnId, c.locId, unitId));
    else if (sys == QLatin1String("C"))
        line.mrp = money(StockSql::num(groupDefinition(st, c, prdId).value(QStringLiteral("MRPRate"))));
    // Taken before the fallback below, so mrpPerBase holds the looked-up figure and not the
    // sheet's MRP.
    line.mrpPerBase = line.mrp;
    if (line.mrp.value_or(0) <= 0)
        line.mrp = r.mrp;
}

void fillRate(AppState& st, const Context& ctx, SalesLine& line, const Row& r)
{
    const LinePrices::Context& c = ctx.prices;
    const long long prdId = line.prdId();
    const int unitId = int(line.unitId.value_or(0));
    const QString& sys = c.rateSys;
    // Retail bills sell at the MRP, which may by now be the sheet's own. Other bills go by the
    // rate system; for example, system 9 with party type 3 asks for the general rate of kind 3,
    // rate A.
    if (c.docKind == KindRetail) {
        line.rate = line.mrp;
    } else {
        std::optional<double> rate;
        if (sys == QLatin1String("9"))
            rate = mdlRptFun::GetGenSalRate(prdId, c.billDate, st.gintNewId, StockSql::masters(st), unitId,
                                            generalKind(c.partyType));
        else if (sys == QLatin1String("A"))
            rate = mdlRptFun::GetPrtySalRate(c.partyId, prdId, c.billDate, st.gintNewId, StockSql::masters(st));
        else if (sys == QLatin1String("C"))
            rate = mdlRptFun::GetGrpSalRate(c.partyId, prdId, c.billDate, st.gintNewId, StockSql::masters(st), 1);
        else if (sys == QLatin1String("0"))
            rate = lastRate(st, c, prdId, unitId, 1);
        // Without a rate from one of the branches above, the line keeps what it had and the
        // sheet's rate can step in below.
        if (rate)
            line.rate = money(*rate);
    }
    // As with mrpPerBase, the base rate is fixed before the sheet's rate can replace the looked-up
    // one.
    line.basRate = line.rate;
    if (line.rate.value_or(0) <= 0)
        line.rate = r.rate;
    // Comes after the fallback so that the actual rate also gets the sheet's figure; fillTax
    // multiplies by it in its first calculation.
    if (line.actualRate.value_or(0) <= 0)
        line.actualRate = line.rate;
}

void fillDiscount(AppState& st, const Context& ctx, SalesLine& line, const Row& r)
{
    const LinePrices::Context& c = ctx.prices;
    double disc = 0;
    // The query passes over rows with a zero discount, so a newer zero does not hide an older
    // discount. A pick-up setting other than 1 or 3 leaves 0, and the sheet's discount applies.
    if (c.discPickUp == 1)
        disc = StockSql::num(StockSql::masters(st).value(
            QStringLiteral("SELECT DiscRate FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateDate < ? "
                           "AND DiscRate > 0 ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1"),
            {st.gintNewId, line.prdId(), StockSql::dayAfter(c.billDate)}, kStep));
    else if (c.discPickUp == 3)
        disc = StockSql::num(groupDefinition(st, c, line.prdId()).value(QStringLiteral("DiscRate1")));
    line.discRate = disc;
    if (disc <= 0)
        line.discRate = r.disc;
}

// Under system C the tax comes from the group definition alone: when there is none, w keeps the
// values of the line before, and the general tax is not asked for. Under the other systems both
// values are replaced on each call.
void lookUpTax(AppState& st, const Context& ctx, long long prdId, Working& w)
{
    const LinePrices::Context& c = ctx.prices;
    if (c.rateSys == QLatin1String("C")) {
        const QSqlRecord def = groupDefinition(st, c, prdId);
        if (!def.isEmpty()) {
            w.taxId = int(StockSql::num(def.value(QStringLiteral("TaxType"))));
            w.taxRate = StockSql::num(def.value(QStringLiteral("TaxRate")));
        }
        return;
    }
    // Each of the two from the first of the kinds that gives it above 0
    // (no number lies between 0 and the least one above it).
    const LibFun01::LstTrnTax t = LibFun01::GetLatestTax(StockSql::year(st), prdId, {c.docKind, 92, 99}, st.gintNewId,
                                                         st.gintOldId, std::numeric_limits<double>::denorm_min());
    w.taxId = int(t.type);
    w.taxRate = t.rate;
}

// Works in two passes. The first uses the looked-up tax, the actual rate and the company's
// settings, and yields the add-on for free goods and the retail second discount. Then the sheet's
// tax fills the gaps, and amount, discount, tax and total are worked out again from the line's
// rate. Quantity, prices and discount rate must be on the line beforehand.
void fillTax(AppState& st, const Context& ctx, SalesLine& line, const Row& r, Working& w,
             const std::function<void(const QString&)>& onError)
{
    try {
        lookUpTax(st, ctx, line.prdId(), w);
    } catch (const DbError& e) {
        // The lookup assigns w only after its queries succeed, so after an error the line is
        // calculated with the tax kept from the row before.
        onError(e.userText(ErrorLabel, DbError::Form::Numbered));
    }
    line.taxCode = w.taxId;
    line.taxRate = w.taxRate;
    if (w.taxId > 0)
        for (const Item& it : TaxTypes())
            if (it.id == w.taxId)
                line.taxType = LineTaxKind::Of(it.name);
    // Tax type 6 allows no discount. Clearing the rate here, after fillDiscount, also drops a
    // discount taken from the sheet and makes both later discount calculations give 0.
    if (w.taxId == 6) {
        line.discRate = 0;
        line.discVal = 0;
    }

    const double qty = line.qty.value_or(0);
    const double actual = line.actualRate.value_or(0);
    line.amount = money(qty * actual);
    line.discVal = money(line.amount.value_or(0) * line.discRate.value_or(0) / 100);
    const int taxType = int(line.taxCode.value_or(0));
    const double taxRate = line.taxRate.value_or(0);
    const bool addOnFG = ctx.addOthOpt == 2;
    if (ctx.prices.taxPos == 1) {
        line.taxRate = 0.0;
        line.taxVal = 0.0;
    } else if (ctx.taxOnWhat == 2) {
        // With tax on the rate, discounts come off before the tax is worked out; with tax on the
        // MRP, in the branch below, the full quantity times MRP is taxed. Free goods are taxed on
        // the same price basis, but only when addOthOpt is 2.
        const double base = qty * actual - line.discVal.value_or(0) - line.disc2Val.value_or(0);
        line.taxVal = money(mdlPhrmTmp::CalTaxAmt(base, taxRate, 0, taxType));
        if (addOnFG)
            line.addOnFree = money(mdlPhrmTmp::CalTaxAmt(line.freeQty.value_or(0) * actual, taxRate, 0, taxType));
    } else {
        const double mrp = line.mrp.value_or(0);
        line.taxVal = money(mdlPhrmTmp::CalTaxAmt(qty * mrp, taxRate, 0, taxType));
        if (addOnFG)
            line.addOnFree = money(mdlPhrmTmp::CalTaxAmt(line.freeQty.value_or(0) * mrp, taxRate, 0, taxType));
    }
    if (ctx.prices.docKind == KindRetail && line.taxRate.value_or(0) > 0 && qty > 0) {
        // The share of a tax-inclusive price that is tax. At 12 percent it is 100 - 100 / 1.12 =
        // 10.714, so one piece at 112 without discount gives a second discount of 12.00. Runs
        // before the sheet's tax rate is filled in, so a rate known only from the sheet gives no
        // such discount.
        const double share = LibFun01::RoundAmount(100 - 100 / (1 + line.taxRate.value_or(0) / 100), 3);
        line.disc2Rate = share;
        line.disc2Val = money(share * (line.rate.value_or(0) * qty - line.discVal.value_or(0)) / 100);
    }

    if (CellText(line, ColTaxType).trimmed().isEmpty())
        line.taxType = LineTaxKind::Of(r.taxType);
    if (line.taxRate.value_or(0) <= 0)
        line.taxRate = r.taxRate;
    if (line.taxCode.value_or(0) <= 0)
        line.taxCode = 1;
    line.batchControl = true;

    // Quantity 10 at rate 25 with 10 percent discount and 12 percent tax gives amount 250,
    // discount 25, net 225, tax 27 and total 252. Each step is rounded to two decimals before the
    // next uses it, so the stored figures add up.
    line.amount = money(qty * line.rate.value_or(0));
    line.discVal = money(line.amount.value_or(0) * line.discRate.value_or(0) / 100);
    const double net = line.amount.value_or(0) - line.discVal.value_or(0);
    line.taxVal = money(net * line.taxRate.value_or(0) / 100);
    line.totAmount = money(net + line.taxVal.value_or(0));
}

// A prdId of 0 means not found and sends the row on to ProductForRow.
struct Found {
    long long prdId = 0;
    QString name;
    int unitId = 0;
};

Found byCode(AppState& st, const QString& code)
{
    // The code is compared as it stands, without the trimming and case folding of findByName. If
    // several products share a code, the lowest PrdId is taken.
    QSqlQuery q = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdId, PrdName, PrdUnit1Id FROM PrdMst WHERE NewId = ? AND PrdCode = ? ORDER BY PrdId "
                       "LIMIT 1"),
        {st.gintNewId, code}, kStep);
    if (!q.next())
        return {};
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt()};
}

bool hasQuantityColumn(const Workbook::Sheet& sheet)
{
    // Looks at the width of the rows, not at what the cells hold; one row that is wide enough,
    // even the header, will do.
    for (const QStringList& row : sheet.rows)
        if (row.size() > kQuantityColumn)
            return true;
    return false;
}

// The product's name as its parts make it.
QString joinedName(const Row& r)
{
    // Empty parts leave no doubled dash: "Amox", "" and "500" give "Amox-500".
    QString name = r.parts[0];
    for (int i = 1; i < 5; ++i)
        if (!r.parts[i].isEmpty())
            name += QLatin1Char('-') + r.parts[i];
    return name;
}

// The first text of the row that its column cannot take: longer than the
// column, or holding a NUL; empty when all fit.
QString checkTexts(const QString& where, const Row& r)
{
    struct Field {
        QString text;
        const char* what;
        const char* kind;
        const char* table;
        const char* column;
    };
    // The joined name has its own entry because five parts that each fit their column can still be
    // too long together. The order matters when several texts fail, since the first one is the
    // reason reported.
    const Field fields[] = {
        {r.code, "product code", "masters", "PrdMst", "PrdCode"},
        {r.parts[0], "name part 1", "masters", "PrdMst1", "PrdName1"},
        {r.parts[1], "name part 2", "masters", "PrdMst2", "PrdName2"},
        {r.parts[2], "name part 3", "masters", "PrdMst3", "PrdName3"},
        {r.parts[3], "name part 4", "masters", "PrdMst4", "PrdName4"},
        {r.parts[4], "name part 5", "masters", "PrdMst5", "PrdName5"},
        {joinedName(r), "product name", "masters", "PrdMst", "PrdName"},
        {r.spec, "product description", "masters", "PrdMst", "PrdSpec"},
        {r.subGroup, "sub group name", "masters", "PrdGrpMst", "PrdGrpName"},
        {r.mainGroup, "main group name", "masters", "PrdGrpMn", "PrdGrpMnName"},
        {r.batch, "batch number", "year", "PrdEnt", "RgEntNo"},
        {r.expiry, "expiry", "year", "TempBatchDetail", "ExpDate"},
        {r.unit, "unit name", "masters", "UnitMst", "UnitName"},
        {r.taxType, "tax type", "year", "SPDet", "TaxType"},
    };
    for (const Field& f : fields) {
        // When the schema gives no positive width, the length is left unlimited, but the text
        // still goes through the check.
        const int width = Schema::columnSize(QLatin1String(f.kind), QLatin1String(f.table), QLatin1String(f.column));
        const QString why = ImportCheck::Text(where, QLatin1String(f.what), f.text,
                                              width > 0 ? width : std::numeric_limits<int>::max());
        if (!why.isEmpty())
            return why;
    }
    return {};
}

}  // namespace

Row RowOf(const Workbook::Sheet& sheet, int row)
{
    // Trimming comes after the apostrophes are removed, so spaces that stood inside them go too.
    auto text = [&](int col) { return LXUtil01::RemApos(sheet.cell(row, col)).trimmed(); };
    Row r;
    r.code = text(0);
    for (int i = 0; i < 5; ++i)
        r.parts[i] = text(1 + i);
    r.spec = text(6);
    r.subGroup = text(7);
    r.mainGroup = text(8);
    r.batch = text(9);
    r.expiry = text(10);
    r.unit = text(11);
    r.taxType = text(16);
    // The sheet's row number, as the user sees it in the workbook.
    const QString where = ImportCheck::Row(row + 1);
    r.refused = checkTexts(where, r);
    // Numbers are read only when all texts fit; a row refused for a text keeps its figures at 0.
    // Discount and tax rate are also held between 0 and MaxPercent.
    if (r.refused.isEmpty())
        r.refused = ImportCheck::Numbers(where, {{text(12), "quantity", &r.qty},
                                                 {text(13), "free quantity", &r.freeQty},
                                                 {text(14), "rate", &r.rate},
                                                 {text(15), "discount", &r.disc, 0, ImportCheck::MaxPercent},
                                                 {text(17), "tax rate", &r.taxRate, 0, ImportCheck::MaxPercent},
                                                 {text(18), "MRP", &r.mrp},
                                                 {text(19), "maximum level", &r.maxLevel}});
    return r;
}

// Part names and the unit are looked up or added first, since a new product row refers to their
// ids. The unit returned is the one named in the sheet, also when the product already existed.
Product ProductForRow(AppState& st, const Row& row)
{
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    Product p;
    long long partIds[5] = {0, 0, 0, 0, 0};
    partIds[0] = ProductLists::GetOrAddPart(st, 1, row.parts[0]);
    for (int i = 1; i < 5; ++i) {
        if (row.parts[i].isEmpty())
            continue;
        partIds[i] = ProductLists::GetOrAddPart(st, i + 1, row.parts[i]);
    }
    if (partIds[0] > 0)
        p.unitId = ProductLists::GetOrAddUnit(st, row.unit.isEmpty() ? QStringLiteral("Nos") : row.unit);
    p.name = LXUtil01::RemApos(joinedName(row)).trimmed();
    if (!p.name.isEmpty()) {
        // The search uses the name cut to the stored length. Searching with a longer text would
        // miss the product saved by an earlier import and create it again.
        const QString stored = cut(p.name, 200);
        p.prdId = findByName(cn, QStringLiteral("PrdMst"), QStringLiteral("PrdId"), QStringLiteral("PrdName"),
                             st.gintNewId, stored);
        if (p.prdId == 0) {
            // The main group comes first because its id is needed for the sub group. Groups are
            // touched only for a product that is really new.
            const long long mainId = ProductLists::GetOrAddMainGroup(
                st, row.mainGroup.isEmpty() ? QStringLiteral("Undefined Main Group") : row.mainGroup);
            const long long grpId = ProductLists::GetOrAddSubGroup(
                st, row.subGroup.isEmpty() ? QStringLiteral("Undefined Sub Group") : row.subGroup, mainId);
            p.prdId = cn.nextKey(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), kStep);
            // The bound values must follow the order of the question marks; columns such as LocId
            // and PrdType are literals in between, so a new column has to be added to the list,
            // the VALUES text and, if bound, the values.
            cn.execute(QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, LocId, PrdName, PrdSpec, PrdCode, PrdType, "
                                      "PrdGrpId, PrdUnit1Id, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, "
                                      "PrdIdMark, PrdChaptHead, PrdExt1, PrdExt2, PrdNoCtrl, PrdId1, PrdId2, PrdId3, "
                                      "PrdId4, PrdId5, UserId, UPC, UPCBar) VALUES (?, ?, 1, ?, ?, ?, '3', ?, ?, ?, "
                                      "?, 0, '', '', '', '', '', '1', ?, ?, ?, ?, ?, ?, '', ' ')"),
                       {p.prdId, st.gintNewId, stored, cut(row.spec, 200), cut(row.code, 50), grpId, p.unitId, row.mrp,
                        row.maxLevel, partIds[0], partIds[1], partIds[2], partIds[3], partIds[4], st.gintUserId},
                       kStep);
        }
    }
    // Also reached when the product was found by name, so parts and units added on the way are
    // kept.
    tr.commit();
    return p;
}

int ImportLines(AppState& st, const Context& c, const Workbook::Sheet& sheet, QList<SalesLine>& lines, Working& w,
                const std::function<void(const QString&)>& onError)
{
    // A sheet with just a header row passes this test and returns 0. The check stands before any
    // change to the lines or the database, which is what lets -1 mean nothing happened.
    if (sheet.rowCount() > 1 && !hasQuantityColumn(sheet))
        return -1;
    // Runs one step and reports a DbError instead of passing it on, so a failed lookup costs the
    // line that value and not the whole import. Other exceptions still leave ImportLines.
    auto guarded = [&](auto step) {
        try {
            step();
            return true;
        } catch (const DbError& e) {
            onError(e.userText(ErrorLabel, DbError::Form::Numbered));
            return false;
        }
    };

    // From here on, at is a valid index into lines: an entry line is appended whenever it would
    // reach the end.
    int at = 0;
    while (at < lines.size() && lines[at].prdId() > 0)
        ++at;
    if (at == lines.size())
        lines.append(EmptyLine(at + 1));

    int added = 0;
    for (int sheetRow = 1; sheetRow < sheet.rowCount(); ++sheetRow) {
        const Row r = RowOf(sheet, sheetRow);
        if (r.code.isEmpty() && r.parts[0].isEmpty())
            break;
        // A row with a figure or text that cannot be taken adds nothing, not even its product.
        if (!r.refused.isEmpty()) {
            onError(r.refused);
            continue;
        }
        Found f;
        // A failed lookup leaves f empty, so the row is then handled like one with an unknown
        // code.
        if (!r.code.isEmpty())
            guarded([&] { f = byCode(st, r.code); });
        if (f.prdId <= 0) {
            if (r.parts[0].isEmpty())
                break;
            Product p;
            if (!guarded([&] { p = ProductForRow(st, r); }) || p.prdId <= 0)
                continue;
            f = {p.prdId, p.name, p.unitId};
        }
        // Covers a product found by code that has no unit of its own; the stock and price lookups
        // below need one.
        if (f.unitId < 1)
            guarded(
                [&] { f.unitId = ProductLists::GetOrAddUnit(st, r.unit.isEmpty() ? QStringLiteral("Nos") : r.unit); });
        // Tested after the product step on purpose of order: a row without quantity still creates
        // its product, and moving this test up would stop that.
        if (r.qty <= 0)
            continue;

        // The reference is taken afresh for each row because appending to the list further down
        // can move its elements.
        SalesLine& line = lines[at];
        line = EmptyLine(at + 1);
        line.productId = f.prdId;
        line.code = r.code;
        line.name = f.name.trimmed().left(200);
        line.batch = r.batch;
        line.expiry = r.expiry;
        guarded([&] {
            const QVariant entId = StockSql::year(st).value(
                QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE NewId = ? AND PrdId = ? AND RgEntNo = ? "
                               "ORDER BY PrdEntId LIMIT 1"),
                {st.gintNewId, f.prdId, r.batch}, kStep);
            TradeLines::FromCell(line.prdEntId, entId);
        });
        line.qty = r.qty;
        line.unitId = f.unitId;
        line.unit = r.unit;
        line.baseUnitId = f.unitId;
        line.freeQty = r.freeQty;
        guarded([&] {
            // Stock is asked for the bill's godown at location 1, the LocId that ProductForRow
            // gives new products, and in the line's unit.
            LibStk01::Position p = LibStk01::Position::of(st, f.prdId, c.prices.billDate);
            p.gdnId = c.prices.gdnId;
            p.locId = 1;
            p.unitId = f.unitId;
            line.available = LibStk01::GetPos(st, StockSql::year(st), p);
        });
        // Each step is guarded on its own, so a failed MRP lookup does not stop the rate or
        // discount. fillTax is called without the guard because it handles its own lookup error
        // and must go on to calculate the amounts.
        guarded([&] { fillMrp(st, c, line, r); });
        guarded([&] { fillRate(st, c, line, r); });
        guarded([&] { fillDiscount(st, c, line, r); });
        fillTax(st, c, line, r, w, onError);

        ++added;
        ++at;
        if (at == lines.size())
            lines.append(EmptyLine(at + 1));
    }
    return added;
}

}  // namespace BillLineImport
