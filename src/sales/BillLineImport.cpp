#include "sales/BillLineImport.h"

#include "core/DbError.h"
#include "core/LXUtil01.h"
#include "core/LibFun01.h"
#include "masters/ProductLists.h"
#include "sales/BatchLines.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"

#include <cmath>

using namespace SalesDoc;
using BatchLines::Num;

namespace BillLineImport {

namespace {

const QString kStep = QStringLiteral("Importing bill lines");
constexpr int kQuantityColumn = 12;  // M

double money(double v) { return LibFun01::RoundAmount(v, 2); }
double number(const QString& text) { return LibFun01::Val(text); }

QString cut(const QString& text, int length) { return text.left(length); }

// The id of the company's row whose name column equals the name (trimmed,
// any case); 0 when none.
long long findByName(Connection& cn, const QString& table, const QString& key, const QString& column, int newId,
                     const QString& name)
{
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
    if (!grp.isValid() || grp.isNull())
        return {};
    QSqlQuery q = cn.exec(QStringLiteral("SELECT MRPRate, DiscRate1, TaxType, TaxRate FROM ActGrpDisc WHERE NewId = ? "
                                         "AND PrdId = ? AND ActGrpId = ? AND AGDDate < ? "
                                         "ORDER BY AGDDate DESC, AGDId DESC LIMIT 1"),
                          {st.gintNewId, prdId, grp, StockSql::dayAfter(c.billDate)}, kStep);
    return q.next() ? q.record() : QSqlRecord();
}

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

void fillMrp(AppState& st, const Context& ctx, SalesLine& line, const Row& r)
{
    const LinePrices::Context& c = ctx.prices;
    const long long prdId = line.prdId();
    const int unitId = int(Num(line, ColUnitId));
    const QString& sys = c.rateSys;
    if (sys == QLatin1String("9") || sys == QLatin1String("A"))
        line.cell[ColMrp] = money(lastRate(st, c, prdId, unitId, 2));
    else if (sys == QLatin1String("0"))
        line.cell[ColMrp] =
            money(mdlPhrmTmp::GetMRPfrPur(StockSql::system(st), StockSql::masters(st), StockSql::year(st), st.gintNewId,
                                          st.gintOldId, c.billDate, prdId, c.partyId, c.gdnId, c.locId, unitId));
    else if (sys == QLatin1String("C"))
        line.cell[ColMrp] = money(StockSql::num(groupDefinition(st, c, prdId).value(QStringLiteral("MRPRate"))));
    line.cell[ColMrpBas] = line.cell[ColMrp];
    if (Num(line, ColMrp) <= 0)
        line.cell[ColMrp] = r.mrp;
}

void fillRate(AppState& st, const Context& ctx, SalesLine& line, const Row& r)
{
    const LinePrices::Context& c = ctx.prices;
    const long long prdId = line.prdId();
    const int unitId = int(Num(line, ColUnitId));
    const QString& sys = c.rateSys;
    if (c.docKind == KindRetail) {
        line.cell[ColRate] = CellText(line, ColMrp);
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
        if (rate)
            line.cell[ColRate] = money(*rate);
    }
    line.cell[ColBasRate] = line.cell[ColRate];
    if (Num(line, ColRate) <= 0)
        line.cell[ColRate] = r.rate;
    if (Num(line, ColActualRate) <= 0)
        line.cell[ColActualRate] = line.cell[ColRate];
}

void fillDiscount(AppState& st, const Context& ctx, SalesLine& line, const Row& r)
{
    const LinePrices::Context& c = ctx.prices;
    double disc = 0;
    if (c.discPickUp == 1)
        disc = StockSql::num(StockSql::masters(st).value(
            QStringLiteral("SELECT DiscRate FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateDate < ? "
                           "AND DiscRate > 0 ORDER BY RateDate DESC, PrtyWRateId DESC LIMIT 1"),
            {st.gintNewId, line.prdId(), StockSql::dayAfter(c.billDate)}, kStep));
    else if (c.discPickUp == 3)
        disc = StockSql::num(groupDefinition(st, c, line.prdId()).value(QStringLiteral("DiscRate1")));
    line.cell[ColDiscRate] = disc;
    if (disc <= 0)
        line.cell[ColDiscRate] = r.disc;
}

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
    Connection& yr = StockSql::year(st);
    auto latest = [&](int field) {
        double v = LibFun01::GetLstTrnVal(yr, prdId, c.docKind, st.gintNewId, st.gintOldId, 1, field, c.billDate);
        if (v <= 0)
            v = LibFun01::GetLstTrnVal(yr, prdId, 92, st.gintNewId, st.gintOldId, 1, field, c.billDate);
        if (v <= 0)
            v = LibFun01::GetLstTrnVal(yr, prdId, 99, st.gintNewId, st.gintOldId, 1, field, st.gdtToDate);
        return v;
    };
    w.taxId = int(latest(LibFun01::kLstTrnTaxType));
    w.taxRate = latest(LibFun01::kLstTrnTaxRate);
}

void fillTax(AppState& st, const Context& ctx, SalesLine& line, const Row& r, Working& w,
             const std::function<void(const QString&)>& onError)
{
    try {
        lookUpTax(st, ctx, line.prdId(), w);
    } catch (const DbError& e) {
        onError(e.userText(ErrorLabel, DbError::Form::Numbered));
    }
    line.cell[ColTaxId] = w.taxId;
    line.cell[ColTaxRate] = w.taxRate;
    if (w.taxId > 0)
        for (const Item& it : TaxTypes())
            if (it.id == w.taxId)
                line.cell[ColTaxType] = it.name;
    if (w.taxId == 6) {
        line.cell[ColDiscRate] = 0;
        line.cell[ColDiscVal] = 0;
    }

    const double qty = Num(line, ColQty);
    const double actual = Num(line, ColActualRate);
    line.cell[ColAmount] = money(qty * actual);
    line.cell[ColDiscVal] = money(Num(line, ColAmount) * Num(line, ColDiscRate) / 100);
    const int taxType = int(Num(line, ColTaxId));
    const double taxRate = Num(line, ColTaxRate);
    const bool addOnFG = ctx.addOthOpt == 2;
    if (ctx.prices.taxPos == 1) {
        line.cell[ColTaxRate] = 0.0;
        line.cell[ColTaxVal] = 0.0;
    } else if (ctx.taxOnWhat == 2) {
        const double base = qty * actual - Num(line, ColDiscVal) - Num(line, ColDisc2Val);
        line.cell[ColTaxVal] = money(mdlPhrmTmp::CalTaxAmt(base, taxRate, 0, taxType));
        if (addOnFG)
            line.cell[ColAddOnFG] = money(mdlPhrmTmp::CalTaxAmt(Num(line, ColFreeQty) * actual, taxRate, 0, taxType));
    } else {
        const double mrp = Num(line, ColMrp);
        line.cell[ColTaxVal] = money(mdlPhrmTmp::CalTaxAmt(qty * mrp, taxRate, 0, taxType));
        if (addOnFG)
            line.cell[ColAddOnFG] = money(mdlPhrmTmp::CalTaxAmt(Num(line, ColFreeQty) * mrp, taxRate, 0, taxType));
    }
    if (ctx.prices.docKind == KindRetail && Num(line, ColTaxRate) > 0 && qty > 0) {
        const double share = LibFun01::RoundAmount(100 - 100 / (1 + Num(line, ColTaxRate) / 100), 3);
        line.cell[ColDisc2Rate] = share;
        line.cell[ColDisc2Val] = money(share * (Num(line, ColRate) * qty - Num(line, ColDiscVal)) / 100);
    }

    if (CellText(line, ColTaxType).trimmed().isEmpty())
        line.cell[ColTaxType] = r.taxType;
    if (Num(line, ColTaxRate) <= 0)
        line.cell[ColTaxRate] = r.taxRate;
    if (Num(line, ColTaxId) <= 0)
        line.cell[ColTaxId] = 1;
    line.cell[ColPrdNoCtrl] = QStringLiteral("1");

    line.cell[ColAmount] = money(qty * Num(line, ColRate));
    line.cell[ColDiscVal] = money(Num(line, ColAmount) * Num(line, ColDiscRate) / 100);
    const double net = Num(line, ColAmount) - Num(line, ColDiscVal);
    line.cell[ColTaxVal] = money(net * Num(line, ColTaxRate) / 100);
    line.cell[ColTotAmount] = money(net + Num(line, ColTaxVal));
}

struct Found {
    long long prdId = 0;
    QString name;
    int unitId = 0;
};

Found byCode(AppState& st, const QString& code)
{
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
    for (const QStringList& row : sheet.rows)
        if (row.size() > kQuantityColumn)
            return true;
    return false;
}

}  // namespace

Row RowOf(const Workbook::Sheet& sheet, int row)
{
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
    r.qty = number(text(12));
    r.freeQty = number(text(13));
    r.rate = number(text(14));
    r.disc = number(text(15));
    r.taxType = text(16);
    r.taxRate = number(text(17));
    r.mrp = number(text(18));
    r.maxLevel = number(text(19));
    return r;
}

Product ProductForRow(AppState& st, const Row& row)
{
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    Product p;
    long long partIds[5] = {0, 0, 0, 0, 0};
    partIds[0] = ProductLists::GetOrAddPart(st, 1, row.parts[0]);
    p.name = row.parts[0];
    for (int i = 1; i < 5; ++i) {
        if (row.parts[i].isEmpty())
            continue;
        partIds[i] = ProductLists::GetOrAddPart(st, i + 1, row.parts[i]);
        p.name += QLatin1Char('-') + row.parts[i];
    }
    if (partIds[0] > 0)
        p.unitId = ProductLists::GetOrAddUnit(st, row.unit.isEmpty() ? QStringLiteral("Nos") : row.unit);
    p.name = LXUtil01::RemApos(p.name).trimmed();
    if (!p.name.isEmpty()) {
        const QString stored = cut(p.name, 200);
        p.prdId = findByName(cn, QStringLiteral("PrdMst"), QStringLiteral("PrdId"), QStringLiteral("PrdName"),
                             st.gintNewId, stored);
        if (p.prdId == 0) {
            const long long mainId = ProductLists::GetOrAddMainGroup(
                st, row.mainGroup.isEmpty() ? QStringLiteral("Undefined Main Group") : row.mainGroup);
            const long long grpId = ProductLists::GetOrAddSubGroup(
                st, row.subGroup.isEmpty() ? QStringLiteral("Undefined Sub Group") : row.subGroup, mainId);
            p.prdId = cn.nextKey(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), kStep);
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
    tr.commit();
    return p;
}

int ImportLines(AppState& st, const Context& c, const Workbook::Sheet& sheet, QList<SalesLine>& lines, Working& w,
                const std::function<void(const QString&)>& onError)
{
    if (sheet.rowCount() > 1 && !hasQuantityColumn(sheet))
        return -1;
    auto guarded = [&](auto step) {
        try {
            step();
            return true;
        } catch (const DbError& e) {
            onError(e.userText(ErrorLabel, DbError::Form::Numbered));
            return false;
        }
    };

    int at = 0;
    while (at < lines.size() && lines[at].prdId() > 0)
        ++at;
    if (at == lines.size())
        lines.append(EmptyLine(at + 1));

    int added = 0;
    for (int sheetRow = 1; sheetRow < sheet.rowCount(); ++sheetRow) {
        const Row r = RowOf(sheet, sheetRow);
        Found f;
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
        if (f.unitId < 1)
            guarded(
                [&] { f.unitId = ProductLists::GetOrAddUnit(st, r.unit.isEmpty() ? QStringLiteral("Nos") : r.unit); });
        if (r.qty <= 0)
            continue;

        SalesLine& line = lines[at];
        line = EmptyLine(at + 1);
        line.cell[ColPrdId] = f.prdId;
        line.cell[ColCode] = r.code;
        line.cell[ColName] = f.name.trimmed().left(200);
        line.cell[ColBatch] = r.batch;
        line.cell[ColExpiry] = r.expiry;
        guarded([&] {
            const QVariant entId = StockSql::year(st).value(
                QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE NewId = ? AND PrdId = ? AND RgEntNo = ? "
                               "ORDER BY PrdEntId LIMIT 1"),
                {st.gintNewId, f.prdId, r.batch}, kStep);
            line.cell[ColPrdEntId] = entId.isValid() ? entId : QVariant();
        });
        line.cell[ColQty] = r.qty;
        line.cell[ColUnitId] = f.unitId;
        line.cell[ColUnit] = r.unit;
        line.cell[ColBasUnitId] = f.unitId;
        line.cell[ColFreeQty] = r.freeQty;
        guarded([&] {
            LibStk01::Position p = LibStk01::Position::of(st, f.prdId, c.prices.billDate);
            p.gdnId = c.prices.gdnId;
            p.locId = 1;
            p.unitId = f.unitId;
            line.cell[ColTotQty] = LibStk01::GetPos(st, StockSql::year(st), p);
        });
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
