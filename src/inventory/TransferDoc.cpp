#include "inventory/TransferDoc.h"

#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"
#include "stock/mdlRptFun.h"
#include "stock/LibPrdEnt.h"
#include "trade/DocRows.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace TransferDoc {
namespace {

const QString kStep = QStringLiteral("Displaying");
namespace TR = TradeRecords;

QString key(const QString& s) { return s.trimmed().toUpper(); }

QVariantList idList(const QSet<long long>& ids)
{
    QVariantList out;
    for (long long id : ids)
        out << id;
    return out;
}

}  // namespace

namespace {
// The grid's columns, in order, as fields of the line.
constexpr TradeLines::Field kColumnFields[ColCount] = {
    &TradeLine::sr,         &TradeLine::code,         &TradeLine::name,      &TradeLine::batch,
    &TradeLine::expiry,     &TradeLine::unit,         &TradeLine::qty,       &TradeLine::rate,
    &TradeLine::amount,     &TradeLine::discRate,     &TradeLine::discVal,   &TradeLine::taxType,
    &TradeLine::taxRate,    &TradeLine::taxVal,       &TradeLine::totAmount, &TradeLine::stockistRate,
    &TradeLine::retailRate, &TradeLine::mrp,          &TradeLine::productId, &TradeLine::available,
    &TradeLine::unitId,     &TradeLine::batchControl, &TradeLine::basRate,   &TradeLine::prdEntId,
    &TradeLine::taxCode,    &TradeLine::mrpPerBase};
}  // namespace

QVariant Cell(const Line& line, int col) { return kColumnFields[col].get(line); }
void SetCell(Line& line, int col, const QVariant& v) { kColumnFields[col].set(line, v); }
TradeLines::Field ColumnField(int col) { return kColumnFields[col]; }

Line EmptyLine(int srNo)
{
    Line c;
    c.sr = srNo;
    return c;
}

bool IsBatchLine(const Line& c) { return c.keepsBatches(); }

const QList<TaxType>& TaxTypes()
{
    static const QList<TaxType> types{{QStringLiteral("VATE"), 1},
                                      {QStringLiteral("CST"), 2},
                                      {QStringLiteral("LST"), 3},
                                      {QStringLiteral("RST"), 4},
                                      {QStringLiteral("VATI"), 6}};
    return types;
}

QString TaxTypeText(int code)
{
    for (const TaxType& t : TaxTypes())
        if (t.code == (code <= 0 ? 1 : code))
            return t.text;
    return QString();
}

Options ReadOptions(AppState& st)
{
    const QString ext1 =
        ::Options::ReadFormString(*st.gcnSet, QStringLiteral("FrmPurPhrmI"), st.gintNewId, st.gintOldId);
    return {::Options::OptNum(ext1, 4), ::Options::OptNum(ext1, 6)};
}

void LineAmounts(Line& c, const Options& o)
{
    const double qty = c.qty.value_or(0);
    const double amount = LibFun01::FormatAmount(qty * c.rate.value_or(0)).toDouble();
    const double discVal = LibFun01::FormatAmount(amount * c.discRate.value_or(0) / 100).toDouble();
    const double base = o.taxOnWhat == 2 ? qty * c.rate.value_or(0) - discVal : qty * c.mrp.value_or(0);
    const double taxVal = LibFun01::FormatAmount(mdlPhrmTmp::CalTaxAmt(base, c.taxRate.value_or(0), 0,
                                                                       static_cast<int>(c.taxCode.value_or(0))))
                              .toDouble();
    c.amount = amount;
    c.discVal = discVal;
    c.taxVal = taxVal;
    c.totAmount = o.taxPos == 1 ? amount - discVal : amount - discVal + taxVal;
}

double Net(const QList<Line>& lines)
{
    double net = 0;
    for (const Line& c : lines)
        net += c.totAmount.value_or(0);
    return net;
}

long long ProductByName(AppState& st, const QString& name)
{
    return st.gcnMst
        ->value(QStringLiteral("SELECT PrdId FROM PrdMst WHERE NewId = ? AND upper(trim(PrdName)) = ? ORDER BY PrdId"),
                {st.gintNewId, key(name)}, QStringLiteral("Validating"))
        .toLongLong();
}

void FillProduct(AppState& st, Line& c, long long prdId, const Fill& f)
{
    const QString step = QStringLiteral("Validating");
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT PrdCode, PrdName, PrdUnit1Id, PrdNoCtrl FROM PrdMst WHERE PrdId = ?"), {prdId}, step);
    const bool found = q.next();
    const long long unitId = found ? static_cast<long long>(LibFun01::Val(q.value(2))) : 0;
    c.productId = prdId;
    c.code = found ? SqlText::text(q.value(0)) : QString();
    c.name = found ? SqlText::text(q.value(1)) : QString();
    c.unitId = unitId;
    c.unit = SqlText::text(
        st.gcnMst->value(QStringLiteral("SELECT UnitSName FROM UnitMst WHERE UnitId = ?"), {unitId}, step));
    c.batchControl = found && TradeLines::KeepsBatches(q.value(3));
    c.qty = IsBatchLine(c) ? 0.0 : 1.0;
    if (f.lookUpTax) {
        // The rate is the last issue's alone; the type falls back to the
        // last purchase's, then the opening stock's.
        const LibFun01::LstTrnTax issue =
            LibFun01::GetLstTrnTax(*st.gcnYear, prdId, KindIssue, st.gintNewId, st.gintOldId, 1);
        const double code =
            issue.type >= 1
                ? issue.type
                : LibFun01::GetLatestTax(*st.gcnYear, prdId, {92, 99}, st.gintNewId, st.gintOldId, 1, false).type;
        c.taxCode = static_cast<int>(code);
        c.taxType = LineTaxKind::Of(code >= 1 ? TaxTypeText(static_cast<int>(code)) : QString());
        c.taxRate = issue.rate;
    }
    c.rate = mdlRptFun::GetPrdRate(*st.gcnMst, f.docDate, prdId, static_cast<int>(unitId), 0,
                                   static_cast<int>(f.rateGdnId), mdlRptFun::SalesRate, st.gintNewId, 0);
    LineAmounts(c, f.options);
}

void StockRates(AppState& st, Line& c, const QDate& date)
{
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT SPDet.UnitId, SPDet.Disc2Rate, SPDet.Disc2Val FROM SP, SPDet WHERE SP.NewId = ? AND "
                       "SP.OldId = ? AND SPDet.PrdId = ? AND SP.SPId = SPDet.SPId AND "
                       "upper(trim(coalesce(SPDet.RgEntNo, ''))) = ? AND upper(trim(coalesce(SPDet.RgPgNo, ''))) = ? "
                       "AND SP.DocDate <= ? AND SP.DocId = 92 ORDER BY SP.DocDate DESC, SP.SPId DESC"),
        {st.gintNewId, st.gintOldId, c.prdId(), key(c.batch), key(DocRows::ExpiryText(c.expiry)), date},
        QStringLiteral("GetStkRate"));
    if (!q.next()) {
        c.stockistRate = 0.0;
        c.retailRate = 0.0;
        return;
    }
    const int from = static_cast<int>(LibFun01::Val(q.value(0)));
    const int to = static_cast<int>(c.unitId.value_or(0));
    const long long prdId = c.prdId();
    auto rate = [&](double v) {
        return from == to ? v : LibStk01::ConvertRate(st, st.gintNewId, prdId, from, to, 1, v, 0);
    };
    c.stockistRate = rate(LibFun01::Val(q.value(1)));
    c.retailRate = rate(LibFun01::Val(q.value(2)));
}

void ChooseUnit(AppState& st, Line& c, long long unitId, const QString& unitName, const QDate& docDate,
                const Options& o)
{
    const long long prdId = c.prdId();
    int from = static_cast<int>(c.unitId.value_or(0));
    if (from <= 0)
        from = static_cast<int>(LibFun01::Val(st.gcnMst->value(
            QStringLiteral("SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?"), {prdId}, QStringLiteral("Key Press"))));
    const int to = static_cast<int>(unitId);
    c.unit = unitName;
    c.unitId = unitId;
    if (from != to && from > 0 && to > 0) {
        auto qty = [&](double v) { return LibStk01::GetCnvQty(st, st.gintNewId, prdId, from, to, v); };
        auto rate = [&](double v) {
            return LibFun01::FormatAmount(LibStk01::ConvertRate(st, st.gintNewId, prdId, from, to, 1, v, 0)).toDouble();
        };
        c.qty = qty(c.qty.value_or(0));
        c.available = qty(c.available.value_or(0));
        c.rate = rate(c.rate.value_or(0));
        c.mrp = rate(c.mrp.value_or(0));
    }
    // A unit chosen counts the line's tax in its total.
    LineAmounts(c, {2, o.taxOnWhat});
    StockRates(st, c, docDate);
}

void ChooseTaxType(Line& c, int code, const QString& text, const Options& o)
{
    c.taxCode = code > 0 ? std::optional<qint64>(code) : std::nullopt;
    c.taxType = LineTaxKind::Of(text);
    LineAmounts(c, o);
}

long long FindIssue(AppState& st, const QString& prefix, long long docNo)
{
    return st.gcnYear
        ->value(QStringLiteral("SELECT SP.SPId FROM SP WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocId = ? AND "
                               "upper(trim(SP.DocPref)) = ? AND SP.DocNo = ? AND EXISTS (SELECT 1 FROM SPDet WHERE "
                               "SPDet.SPId = SP.SPId) ORDER BY SP.SPId"),
                {st.gintNewId, st.gintOldId, KindIssue, key(prefix), docNo}, kStep)
        .toLongLong();
}

long long FindReceipt(AppState& st, const QString& prefix, long long docNo)
{
    return st.gcnYear
        ->value(QStringLiteral("SELECT SPId FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? AND "
                               "upper(trim(DocPref)) = ? AND DocNo = ? ORDER BY SPId"),
                {st.gintNewId, st.gintOldId, KindReceipt, key(prefix), docNo}, kStep)
        .toLongLong();
}

Loaded Load(AppState& st, long long issueId)
{
    Loaded d;
    Connection& yr = *st.gcnYear;
    const std::optional<TR::Doc> issue = TR::ReadDoc(yr, issueId, KindIssue, kStep);
    if (!issue)
        return d;
    const TR::Header& h = issue->header;
    d.found = true;
    d.issueId = issueId;
    d.docPref = TR::Value(h.docPref);
    d.docNo = TR::Value(h.docNo);
    d.docDate = TR::Value(h.docDate);
    d.from = {TR::Value(h.gdnId), TR::Value(h.costId)};
    d.issueLinks = TradeDoc::LinksOf(st, issueId);
    d.receiptId = FindReceipt(st, d.docPref, d.docNo);
    if (d.receiptId > 0) {
        if (const std::optional<TR::Header> r = TR::ReadHeader(yr, QStringLiteral("SP"), d.receiptId, kStep))
            d.to = {TR::Value(r->gdnId), TR::Value(r->costId)};
        d.receiptLinks = TradeDoc::LinksOf(st, d.receiptId);
    }

    // The masters of every line, read once.
    QSet<long long> prdIds, unitIds;
    for (const TR::Line& l : issue->lines) {
        prdIds << TR::Value(l.prdId);
        unitIds << TR::Value(l.unitId);
    }
    struct Product {
        QString code, name, noCtrl;
        int firstUnit = 0;
    };
    QHash<long long, Product> products;
    {
        const QVariantList ids = idList(prdIds);
        QSqlQuery q =
            st.gcnMst->exec(QStringLiteral("SELECT PrdId, PrdCode, PrdName, PrdNoCtrl, PrdUnit1Id FROM PrdMst "
                                           "WHERE PrdId IN (%1)")
                                .arg(SqlText::placeholders(ids.size())),
                            ids, kStep);
        while (q.next())
            products.insert(q.value(0).toLongLong(),
                            {SqlText::text(q.value(1)), SqlText::text(q.value(2)), SqlText::text(q.value(3)).trimmed(),
                             static_cast<int>(LibFun01::Val(q.value(4)))});
    }
    QHash<long long, QString> units;
    {
        const QVariantList ids = idList(unitIds);
        QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst WHERE UnitId IN (%1)")
                                          .arg(SqlText::placeholders(ids.size())),
                                      ids, kStep);
        while (q.next())
            units.insert(q.value(0).toLongLong(), SqlText::text(q.value(1)));
    }
    const LibPrdEnt::Batches batches(yr, st.gintNewId, idList(prdIds), kStep);

    QList<long long> batchIds;
    for (const TR::Line& l : issue->lines) {
        const long long prdId = TR::Value(l.prdId);
        const Product p = products.value(prdId);
        Line c = EmptyLine(TR::Value(l.srNo));
        c.code = p.code;
        c.name = p.name;
        c.batch = TR::Value(l.rgEntNo);
        c.expiry = DocRows::ExpiryText(QVariant(TR::Value(l.rgPgNo)));
        c.unit = units.value(TR::Value(l.unitId));
        c.qty = TR::Value(l.qty);
        c.rate = TR::Value(l.rate);
        c.amount = LibFun01::FormatAmount(TR::Value(l.rate) * TR::Value(l.qty)).toDouble();
        c.discRate = TR::Value(l.disc1Rate);
        c.discVal = TR::Value(l.disc1Val);
        const int code = static_cast<int>(LibFun01::Val(TR::Value(l.prdExt5).left(1)));
        c.taxCode = code;
        c.taxType = LineTaxKind::Of(TaxTypeText(code));
        c.taxRate = TR::Value(l.exRate);
        c.taxVal = TR::Value(l.exPUnit);
        c.totAmount = TR::Value(l.rate) * TR::Value(l.qty) - TR::Value(l.disc1Val) + TR::Value(l.exPUnit);
        c.stockistRate = TR::Value(l.disc2Rate);
        c.retailRate = TR::Value(l.disc2Val);
        c.mrp = TR::Value(l.mrpRate);
        c.productId = prdId;
        c.unitId = TR::Value(l.unitId);
        c.batchControl = TradeLines::KeepsBatches(p.noCtrl);
        c.basRate = TR::Value(l.basRate);
        c.mrpPerBase = LibFun01::FormatAmount(TR::Value(l.mrpRate)).toDouble();
        long long batchId = 0;
        if (p.noCtrl == QLatin1String("1"))
            batchId = batches.find(prdId, TR::Value(l.rgEntNo), TR::Value(l.rgPgNo));
        c.prdEntId = batchId;
        c.available = 0.0;
        if (batchId > 0)
            batchIds << batchId;
        d.lines << c;
    }

    // What each batch holds in the issuing godown at the year's end, with
    // what this transfer itself took from it.
    if (!batchIds.isEmpty()) {
        const auto bal = mdlPhrmTmp::BatchBalances(yr, st.gintNewId, st.gintOldId, batchIds, st.gdtToDate,
                                                   static_cast<int>(d.from.gdnId), st.gintLocId, QStringLiteral("CL"));
        QHash<long long, double> own;
        QSqlQuery q = yr.exec(QStringLiteral("SELECT d.PrdEntId, sum(d.BasQty) FROM PrdEntDet d, SP s WHERE d.SPId = ? "
                                             "AND d.NewId = ? AND d.OldId = ? AND d.DocId <> 99 AND s.SPId = d.SPId "
                                             "AND s.UpStk = '1' GROUP BY d.PrdEntId"),
                              {issueId, st.gintNewId, st.gintOldId}, kStep);
        while (q.next())
            own.insert(q.value(0).toLongLong(), LibFun01::Val(q.value(1)));
        // Counted in the product's first unit; the line checks its quantity in its own.
        for (Line& c : d.lines) {
            const long long id = c.prdEntId.value_or(0);
            if (id <= 0)
                continue;
            const long long prdId = c.prdId();
            const int unit = static_cast<int>(c.unitId.value_or(0));
            const int first = products.value(prdId).firstUnit;
            const double base = bal.value(id).balance() + own.value(id);
            c.available = unit == first ? base : LibStk01::ReadCnvQty(st, st.gintNewId, prdId, first, unit, base);
        }
    }
    d.net = LibFun01::FormatAmount(Net(d.lines)).toDouble();
    return d;
}

}  // namespace TransferDoc
