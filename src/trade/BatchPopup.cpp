/*
 * Builds the list of a product's batches in stock and applies the user's choice to the calling
 * window's lines. Load reads the stored batches, sorts them by expiry, joins each to its balance
 * and its latest inward movement, and returns a Data with typed values and display texts side by
 * side. That Data then serves LimitQty while a quantity is typed and Ok when the pop-up is
 * confirmed, so neither reads the batches again. Ok writes the selected batch into the current
 * line when no quantity was typed, and otherwise hands the quantity to
 * BatchLines::BatchWseRowSplit. The SQL builders return the text and fill params with its bound
 * values, so the two must be run together.
 */
#include "trade/BatchPopup.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/TradeDoc.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

using BatchLines::BatchRow;
using SqlText::Where;
using TradeDoc::KindPurchaseReturn;
using TradeDoc::KindRetail;

namespace BatchPopup {

namespace {

const QString kStep = QStringLiteral("Showing Qty");
// The document kinds whose own batch issues count as available again.
const QList<int> kOwnKinds{93, 95, 97, 118, 120, 191, 210};

double money(double v, int decimals = 0) { return LibFun01::RoundAmount(v, decimals); }
QString fmt(double v, int decimals = 0) { return LibFun01::FormatAmount(v, decimals); }

// A null or unreadable date gives an empty text, which is how BatchRow marks a missing
// manufacturing date.
QString dateText(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
}

// The expiry as the list shows it, from its stored text read as a date.
QString expiryText(const QString& stored, const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : stored;
}

// Rates brought into the product's first unit; one conversion per unit.
class FirstUnitRates {
public:
    FirstUnitRates(AppState& st, long long prdId, int firstUnit) : m_st(st), m_prdId(prdId), m_first(firstUnit) {}
    // The factor is how many first units one fromUnit holds, so a rate per fromUnit is divided by
    // it. With 10 first units to the fromUnit, a rate of 250 becomes 25.
    double operator()(double rate, int fromUnit, int decimals)
    {
        // Without two different, known units there is nothing to convert, and the rate is just
        // rounded.
        if (fromUnit <= 0 || fromUnit == m_first || m_first <= 0)
            return money(rate, decimals);
        auto it = m_cnv.find(fromUnit);
        if (it == m_cnv.end())
            it = m_cnv.insert(fromUnit, LibStk01::GetCnvQty(m_st, m_st.gintNewId, m_prdId, fromUnit, m_first, 1));
        // A factor of 0 means there is no usable conversion: the rate goes back as it came,
        // neither divided nor rounded, which also avoids a division by zero.
        return *it == 0 ? rate : money(rate / *it, decimals);
    }

private:
    // Held by reference, so the converter must not outlive the AppState it was built with.
    AppState& m_st;
    long long m_prdId;
    int m_first;
    // Keyed by the from-unit alone, which is enough because product and first unit are fixed for
    // the life of the object.
    QHash<int, double> m_cnv;
};

// Landing rates of the movements, by (kind 99 or not, id).
struct LandRates {
    QHash<long long, Inward> opening;  // OpStkId -> qty, rate, tax in basQty, basRate, rate1
    QHash<long long, Inward> lines;    // SPDetId -> qty, rate, discounts and ex-per-unit
};

// Cost per unit from the stored value of the movement's source row, then brought to the first
// unit. Kind 99 looks in the opening stock by spId, other kinds in the document lines by spDetId,
// matching the keys latestInward fills.
double landRate(const LandRates& lr, const Inward& mv, FirstUnitRates& toFirst, int decRate)
{
    if (mv.docId == 99) {
        const auto it = lr.opening.constFind(mv.spId);
        // A source row that was not found, or has no quantity, gives 0 and keeps the division
        // below from a zero divisor.
        if (it == lr.opening.cend() || it->basQty <= 0)
            return 0;
        // Tax is a total for the row, so it is added before dividing: 10 at 50 with tax 25 gives
        // (500 + 25) / 10 = 52.5.
        const double rate = (it->basQty * it->basRate + it->rate1) / it->basQty;
        return toFirst(rate, it->unitId, decRate);
    }
    const auto it = lr.lines.constFind(mv.spDetId);
    if (it == lr.lines.cend() || it->basQty <= 0)
        return 0;
    // Discounts are totals of the line too: 10 at 50 with discounts of 20 and nothing in rate2
    // gives 480 / 10 = 48.
    const double rate = (it->basQty * it->basRate - it->rate1 + it->rate2) / it->basQty;
    return toFirst(rate, it->unitId, 2);
}

// Column 8's value for the party.
double partyRate(int partyType, int compType, const Inward& mv, FirstUnitRates& toFirst, int dec)
{
    // The order of the tests decides: types 0 and 4 get the MRP even when they equal compType, and
    // types 2 and 3 reach their own rates only when they differ from it. Columns tests in the same
    // order, so a change here must be made there too or the header will not fit the value.
    if (partyType == 0 || partyType == 4)
        return toFirst(mv.mrp, mv.unitId, dec);
    // basRate is rounded without a unit conversion, just as Load does for purRate; the other rates
    // are taken as per mv.unitId and go through toFirst.
    if (partyType == compType || partyType == 1)
        return money(mv.basRate, dec);
    if (partyType == 2)
        return toFirst(mv.rate1, mv.unitId, dec);
    if (partyType == 3)
        return toFirst(mv.rate2, mv.unitId, dec);
    return 0;
}

QString plain(double v) { return BatchLines::Plain(v); }

}  // namespace

// The server and the file get different statements with the same select list. latestInward reads
// that list by position: 0 to 10 are the movement, 11 to 22 the landing columns when land is set.
// Adding or moving a column means changing the indexes there.
QString LatestInwardText(const Params& p, const QList<long long>& batches, bool server, bool land, QVariantList& params)
{
    const QString landCols =
        land ? QStringLiteral(", o.OpStkId, o.Qty, o.Rate, o.TaxVal, o.UnitId, s.SPDetId, s.Qty, s.Rate, s.Disc1Val, "
                              "s.Disc3Val, s.ExPUnit, s.UnitId")
             : QString();
    // The kind is tested in the join condition rather than in WHERE, so a movement without its
    // opening row or document line still comes back, with nulls in those columns.
    const QString landFrom = land ? QStringLiteral(" LEFT JOIN OpStk o ON d.DocId = 99 AND o.OpStkId = d.SPId "
                                                   "LEFT JOIN SPDet s ON d.DocId <> 99 AND s.SPDetId = d.SPDetId")
                                  : QString();
    const QString columns = QStringLiteral("d.PrdEntId, d.Qty1, d.BasQty, d.BasRate, d.Rate1, d.Rate2, d.MRPRate, "
                                           "d.UnitId, d.SPDetId, d.SPId, d.DocId");
    const QString order = mdlPhrmTmp::LatestMoveOrder(QStringLiteral("d."));
    params.clear();
    if (server) {
        // A kind at a time, each by the index BatchKind: a busy batch's sales
        // are never read. Each batch's latest row is kept before the opening
        // and the line are joined: a batch bought many times joins only the
        // one it shows.
        Where rest;
        rest.add(QStringLiteral("NewId = ?"), p.newId);
        rest.add(QStringLiteral("OldId = ?"), p.oldId);
        rest.addIfPositive(QStringLiteral("GdnId"), p.gdnId);
        rest.addIfPositive(QStringLiteral("LocId"), p.locId);
        // Testing for before the following day keeps movements of p.date itself, even if the
        // stored value carries a time.
        rest.add(QStringLiteral("DocDate < ?"), StockSql::dayAfter(p.date));
        const QString moves = mdlPhrmTmp::MovesByKindText(
            QStringLiteral("PrdEntId, Qty1, BasQty, BasRate, Rate1, Rate2, MRPRate, UnitId, SPDetId, SPId, DocId, "
                           "DocDate, PrdEntDetId"),
            batches, mdlPhrmTmp::kBatchRateKinds, rest, true, params);
        // DISTINCT ON keeps the first row of each PrdEntId in the inner sort, so that sort must
        // begin with PrdEntId and go on with the latest-move order. The outer query reuses the
        // alias d, which lets columns and landFrom serve both branches.
        return QStringLiteral("SELECT ") + columns + landCols +
               QStringLiteral(" FROM (SELECT DISTINCT ON (d.PrdEntId) d.* FROM (") + moves +
               QStringLiteral(") AS d ORDER BY d.PrdEntId, ") + order + QStringLiteral(") AS d") + landFrom +
               QStringLiteral(" ORDER BY d.PrdEntId");
    }
    // The file steps through the kinds in its index by itself and takes the
    // first row of each batch as it comes.
    Where w;
    // This branch finds the batches through the product and does not use the batches argument.
    w.add(QStringLiteral("PrdEnt.PrdId = ?"), p.prdId);
    w.add(QStringLiteral("d.NewId = ?"), p.newId);
    w.add(QStringLiteral("d.OldId = ?"), p.oldId);
    w.addIfPositive(QStringLiteral("d.GdnId"), p.gdnId);
    w.addIfPositive(QStringLiteral("d.LocId"), p.locId);
    w.addIn(QStringLiteral("d.DocId"), mdlPhrmTmp::kBatchRateKinds);
    w.add(QStringLiteral("d.DocDate < ?"), StockSql::dayAfter(p.date));
    params = w.params;
    return QStringLiteral("SELECT ") + columns + landCols +
           QStringLiteral(" FROM PrdEntDet d INNER JOIN PrdEnt ON PrdEnt.PrdEntId = d.PrdEntId") + landFrom + w.sql() +
           QStringLiteral(" ORDER BY d.PrdEntId, ") + order;
}

namespace {

// The latest inward movement of each batch of the product (its batches
// listed); with lr, also what its landing rate is made of (its opening row
// or its document line), taken in the same statement.
QHash<long long, Inward> latestInward(Connection& cnYear, const Params& p, const QList<long long>& batches,
                                      LandRates* lr)
{
    // The server statement is built from the batch list, so an empty list has nothing to ask for;
    // the file statement goes by product and can run without it.
    if (cnYear.isServer() && batches.isEmpty())
        return {};
    QVariantList params;
    const QString sql = LatestInwardText(p, batches, cnYear.isServer(), lr != nullptr, params);
    QSqlQuery& q = cnYear.execKept(sql, params, kStep, Connection::Plan::Once);
    QHash<long long, Inward> out;
    using StockSql::num;
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        // Rows arrive latest first within a batch, so the first is kept and older ones are passed
        // over. On the server there is one row a batch already.
        if (out.contains(id))
            continue;
        // The values follow the field order of Inward, which is also the column order of the
        // statement; reordering the struct would silently mix up rates.
        const Inward& mv = *out.insert(id, {num(q.value(1)), num(q.value(2)), num(q.value(3)), num(q.value(4)),
                                            num(q.value(5)), num(q.value(6)), q.value(7).toInt(),
                                            q.value(8).toLongLong(), q.value(9).toLongLong(), q.value(10).toInt()});
        if (!lr)
            continue;
        // Inward serves here as a plain carrier for the source row, and its fields hold what
        // landRate expects of them, not movement values.
        Inward m;
        // A null id means the left join found no opening row; no entry is stored then, and
        // landRate answers 0.
        if (mv.docId == 99 && !q.value(11).isNull()) {
            m.basQty = num(q.value(12));
            m.basRate = num(q.value(13));
            m.rate1 = num(q.value(14));
            m.unitId = q.value(15).toInt();
            lr->opening.insert(q.value(11).toLongLong(), m);
        } else if (mv.docId != 99 && !q.value(16).isNull()) {
            m.basQty = num(q.value(17));
            m.basRate = num(q.value(18));
            m.rate1 = num(q.value(19)) + num(q.value(20));  // discounts
            m.rate2 = num(q.value(21));                     // ex per unit
            m.unitId = q.value(22).toInt();
            lr->lines.insert(q.value(16).toLongLong(), m);
        }
    }
    return out;
}

}  // namespace

QHash<long long, Inward> LatestInward(Connection& cnYear, const Params& p, const QList<long long>& batches)
{
    return latestInward(cnYear, p, batches, nullptr);
}

QString OwnIssuesText(const Params& p, const QList<int>& kinds, QVariantList& params)
{
    params.clear();
    if (p.spId <= 0)
        return {};
    // Found from the document's few rows (index PrdEntDet SPKind), never from
    // the batches' (unary plus): a busy batch's sales are not read.
    Where w;
    w.add(QStringLiteral("+d.PrdEntId IN (SELECT PrdEntId FROM PrdEnt WHERE PrdId = ?)"), p.prdId);
    w.add(QStringLiteral("d.SPId = ?"), p.spId);
    w.addIn(QStringLiteral("d.DocId"), kinds);
    w.add(QStringLiteral("d.DocDate < ?"), StockSql::dayAfter(p.date));
    w.addIfPositive(QStringLiteral("d.GdnId"), p.gdnId);
    w.addIfPositive(QStringLiteral("d.LocId"), p.locId);
    params = w.params;
    // The five columns match the arguments of the row callback in Load; the zeros fill places that
    // callback ignores.
    return QStringLiteral("SELECT d.PrdEntId, 0, sum(coalesce(d.BasQty, 0)), 0, 0 FROM PrdEntDet d") + w.sql() +
           QStringLiteral(" GROUP BY d.PrdEntId");
}

Product ProductOf(Connection& cnMst, long long prdId)
{
    // An unknown product leaves the defaults: empty name, unit 0. FirstUnitRates then skips
    // conversion because its first unit is 0.
    Product out;
    QSqlQuery& q =
        cnMst.execKept(QStringLiteral("SELECT PrdMst.PrdName, PrdMst.PrdUnit1Id, UnitMst.UnitSName FROM PrdMst "
                                      "LEFT JOIN UnitMst ON UnitMst.UnitId = PrdMst.PrdUnit1Id "
                                      "WHERE PrdMst.PrdId = ?"),
                       {prdId}, kStep);
    if (q.next())
        out = {SqlText::text(q.value(0)), q.value(1).toInt(), SqlText::text(q.value(2))};
    // At most one row is read from the kept statement, so it is ended here instead of being left
    // open.
    q.finish();
    return out;
}

// Keeps the order of rows, so an index into the displayed list is valid in this one as well; Ok
// relies on that for the selected row.
QList<BatchRow> Data::batches() const
{
    QList<BatchRow> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out << r.batch;
    return out;
}

// The header of column 8 follows the same order of tests as partyRate. The positions of the
// columns must match the texts Load puts into each row.
QList<Column> Columns(int partyType, int compType)
{
    Column rate;
    if (partyType == 0 || partyType == 4)
        rate = {QStringLiteral("MRP"), 0, true};
    else if (partyType == compType || partyType == 1)
        rate = {QStringLiteral("Pur Rate"), 0, true};
    else if (partyType == 2)
        rate = {QStringLiteral("Stockist Rate"), 1400, true};
    else if (partyType == 3)
        rate = {QStringLiteral("Retail Rate"), 1400, true};
    else
        rate = {QString(), 0, true};
    return {{QStringLiteral("Batch No"), 1600, false},
            {QStringLiteral("MfgDate"), 1600, false},
            {QStringLiteral("BF"), 800, true},
            {QStringLiteral("Expiry Date"), 1600, false},
            {QStringLiteral("Quantity"), 1400, true},
            {QStringLiteral("Free Qty %"), 1400, true},
            {QStringLiteral("Pur. Rate"), 1400, true},
            {QStringLiteral("PrdEntId"), 0, false},
            rate,
            {QStringLiteral("MRP"), 1400, true},
            {QStringLiteral("Retail Rate"), 0, true},
            {QStringLiteral("LandRate"), 0, true}};
}

Data Load(AppState& st, const Params& p)
{
    Data d;
    d.prdId = p.prdId;
    Connection& cnYear = StockSql::year(st);
    Connection& cnMst = StockSql::masters(st);
    const int dec = p.decRate;

    // The ledger stock covers the period gdtFrDate to gdtToDate of the AppState, not the time up
    // to p.date, so it can differ from the sum of the batch balances. LimitQty and Ok test against
    // both figures for that reason or against the ledger alone.
    LibStk01::Position pos;
    pos.prdId = p.prdId;
    pos.kind = QStringLiteral("Cl");
    pos.frDate = st.gdtFrDate;
    pos.toDate = st.gdtToDate;
    pos.newId = p.newId;
    pos.oldId = p.oldId;
    pos.gdnId = p.gdnId;
    pos.locId = p.locId;
    pos.unitId = p.unitId;
    d.ledgerStock = LibStk01::GetPos(st, cnYear, pos);

    d.partyType = mdlPhrmTmp::GetPartyType(cnMst, p.partyId);
    d.compType = mdlPhrmTmp::GetCompType(StockSql::system(st), p.newId);
    d.columns = Columns(d.partyType, d.compType);

    const BatchPopup::Product prd = BatchPopup::ProductOf(cnMst, p.prdId);
    d.prdName = prd.name;
    d.unitId = prd.unitId;
    d.unitName = prd.unitName;
    d.location = LibFun01::GetPrdFldVal(cnMst, p.prdId);
    if (d.location.trimmed().isEmpty())
        d.location = QStringLiteral("Not defined");

    struct Master {
        long long id;
        QString no, expiry, mfg;
        double bestBefore;
        QDate expiryDate;
    };
    QList<Master> masters;
    QSqlQuery q =
        cnYear.exec(QStringLiteral("SELECT PrdEntId, RgEntNo, RgPgNo, MfgDate, BestBfr FROM PrdEnt WHERE PrdId = ?"),
                    {p.prdId}, kStep);
    while (q.next()) {
        // Read once a batch: reading a date text is most of a long list's time.
        const QString stored = SqlText::text(q.value(2));
        const QDate expiry = LibPrdEnt::ExpiryDate(stored);
        masters.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), expiryText(stored, expiry),
                        dateText(q.value(3)), StockSql::num(q.value(4)), expiry});
    }
    // The product, location, ledger stock and columns are already filled, so a product without
    // batches still gives a usable Data with no rows.
    if (masters.isEmpty())
        return d;
    // Expiry order by date, whatever form the expiry was stored in; texts
    // that are no date come last.
    std::stable_sort(masters.begin(), masters.end(), [](const Master& a, const Master& b) {
        // Dated batches go before undated ones. Two invalid dates compare equal and fall through
        // to the id, which keeps the order the same from one load to the next.
        if (a.expiryDate.isValid() != b.expiryDate.isValid())
            return a.expiryDate.isValid();
        if (a.expiryDate != b.expiryDate)
            return a.expiryDate < b.expiryDate;
        return a.id < b.id;
    });

    // The document's own issues come with the balances: one statement on the server.
    QHash<long long, double> own;
    mdlPhrmTmp::AlongRead ownIssues;
    ownIssues.sql = OwnIssuesText(p, kOwnKinds, ownIssues.params);
    // Captures own by reference; the map has to stay alive until the balances call below has run
    // the callback.
    ownIssues.row = [&own](long long prdEntId, int, double qty, double, double) { own.insert(prdEntId, qty); };
    const auto balances = mdlPhrmTmp::KeptBalancesOfProduct(cnYear, p.newId, p.oldId, p.prdId, p.date, p.gdnId, p.locId,
                                                            QStringLiteral("CL"), ownIssues);
    LandRates lr;
    QList<long long> ids;
    ids.reserve(masters.size());
    for (const Master& m : masters)
        ids << m.id;
    const auto inward = latestInward(cnYear, p, ids, &lr);
    FirstUnitRates toFirst(st, p.prdId, d.unitId);
    // Number of p.unitId in one first unit, used to multiply balances. If a first unit holds 10 of
    // them, a balance of 3 becomes 30. The factor stays 1 when either unit is unset or both are
    // the same.
    double unitCnv = 1;
    if (p.unitId > 0 && d.unitId > 0 && p.unitId != d.unitId)
        unitCnv = LibStk01::GetCnvQty(st, p.newId, p.prdId, d.unitId, p.unitId, 1);

    for (const Master& m : masters) {
        const double bal = balances.value(m.id).balance() * unitCnv;
        // While a saved document is edited, its own issues have already lowered the balance, so
        // they are added back: a balance of 5 with 3 issued by this document leaves 8 to choose
        // from.
        const double avail = money(bal, 2) + own.value(m.id);
        // Compared after rounding, so a remainder such as 0.004 does not list an empty batch.
        if (money(avail, 2) <= 0)
            continue;
        Row row;
        BatchRow& b = row.batch;
        b.batchNo = m.no;
        b.mfgDate = m.mfg;
        b.bestBefore = m.bestBefore;
        b.expiry = m.expiry;
        b.available = avail;
        b.prdEntId = m.id;
        const auto months = BatchLines::MonthsToExpiry(m.expiryDate, p.docDate);
        // An expired batch stays visible in the list but does not count towards the total that
        // LimitQty allows. Batches whose expiry is no date do count.
        if (!(BatchLines::TestsExpiry(p.docKind) && months && *months < 0))
            d.totalAvailable += avail;

        QString free = QStringLiteral("0.00");
        const auto mv = inward.constFind(m.id);
        if (mv != inward.cend()) {
            b.hasMovement = true;
            // basQty includes the free goods in qty1. For basQty 110 and qty1 10, 100 were paid
            // and the free share is 10 percent; a wholly free receipt has nothing to divide by and
            // is set to 100.
            const double paid = mv->basQty - mv->qty1;
            b.freePct = paid <= 0 ? 100 : money(mv->qty1 * 100 / paid, 2);
            free = paid <= 0 ? QStringLiteral("100") : fmt(b.freePct);
            b.purRate = money(mv->basRate, dec);
            b.partyRate = partyRate(d.partyType, d.compType, *mv, toFirst, dec);
            b.mrp = money(toFirst(mv->mrp, mv->unitId, dec), 2);
            b.retailRate = toFirst(mv->rate2, mv->unitId, dec);
            b.landRate = landRate(lr, *mv, toFirst, dec);
        }
        // Twelve texts in the order of Columns. A batch without an inward movement shows 0 for the
        // purchase and party rates and blanks for the MRP, retail and landing rates.
        row.texts = {b.batchNo,
                     b.mfgDate,
                     plain(b.bestBefore),
                     b.expiry,
                     plain(b.available),
                     free,
                     b.hasMovement ? fmt(b.purRate, dec) : QStringLiteral("0"),
                     QString::number(b.prdEntId),
                     b.hasMovement ? fmt(b.partyRate, dec) : QStringLiteral("0"),
                     b.hasMovement ? fmt(b.mrp) : QString(),
                     b.hasMovement ? fmt(b.retailRate, dec) : QString(),
                     b.hasMovement ? fmt(b.landRate) : QString()};
        d.rows << row;
    }
    return d;
}

// --- the quantity box

double LimitQty(const Data& d, double typed)
{
    double v = typed;
    if (v > d.totalAvailable) {
        Msg::show({TitleInfo,
                   QStringLiteral("Total quantity of product ") + d.prdName +
                       QStringLiteral(" available for sale is ") + plain(d.totalAvailable) + QStringLiteral("."),
                   Msg::Icon::Information});
        v = d.totalAvailable;
    }
    // Tests the value already cut to the total, so both messages can appear in turn: 50 typed, 40
    // available and a ledger stock of 30 gives 40 first, then 30.
    if (v > d.ledgerStock) {
        Msg::show({TitleInfo,
                   QStringLiteral("Ledger stock of product ") + d.prdName + QStringLiteral(" is ") +
                       plain(d.ledgerStock) + QStringLiteral("."),
                   Msg::Icon::Information});
        v = d.ledgerStock < 0 ? 0 : d.ledgerStock;
    }
    return v;
}

// --- OK and Cancel

namespace {

// The kinds for which Ok and Cancel change lines. Purchase returns are among them without being
// subject to the expiry test.
bool entryKind(int k) { return BatchLines::TestsExpiry(k) || k == KindPurchaseReturn; }

// false: the batch is expired and the line is given up.
bool expiryTest(const BatchRow& b, const QDate& docDate, const QString& expiredTitle)
{
    const auto months = BatchLines::MonthsToExpiry(b.expiry, docDate);
    // An expiry that cannot be read as a date is let through without a message.
    if (!months)
        return true;
    if (*months < 0) {
        Msg::show({expiredTitle, MsgExpired, Msg::Icon::Critical});
        return false;
    }
    // From here on the messages only inform and the batch is accepted. Days do not count: a
    // document of 20 January and an expiry of 5 January of the same year give 0, not expired.
    if (*months == 0)
        Msg::show({QStringLiteral("Message"), MsgExpiringThisMonth, Msg::Icon::Information});
    else if (*months <= 3)
        Msg::show(
            {QStringLiteral("Message"),
             QStringLiteral("This product is expiring in next ") + QString::number(*months) + QStringLiteral(" month"),
             Msg::Icon::Information});
    return true;
}

// Compares batch ids only. The current line is left out so that its own batch can be chosen again,
// and a line without a batch reads as 0.
bool duplicate(const QList<TradeLine>& lines, int current, long long prdEntId)
{
    for (int i = 0; i < lines.size(); ++i)
        if (i != current && lines.at(i).prdEntId.value_or(0) == prdEntId) {
            Msg::show({QStringLiteral("Message"), MsgDuplicate, Msg::Icon::Information});
            return true;
        }
    return false;
}

}  // namespace

void WriteBatch(TradeLine& l, const Data& d, const BatchRow& b, int dec)
{
    // A party rate of 0 stands for none, and the MRP takes its place.
    const double rate = b.partyRate == 0 ? b.mrp : b.partyRate;
    l.batch = b.batchNo;
    TradeLines::FromCell(l.mfgDate, b.mfgDate);
    l.bestBefore = b.bestBefore;
    l.expiry = b.expiry;
    l.unit = d.unitName;
    l.qty2 = 0;
    // The MRP as fallback is rounded to two decimals here, while basRate follows dec: with an MRP
    // of 12.348 and dec 3, rate is 12.35 and basRate 12.348.
    l.rate = b.partyRate == 0 ? money(b.mrp, 2) : money(b.partyRate, dec);
    l.basRate = money(rate, dec);
    l.available = b.available;
    l.unitId = d.unitId;
    l.prdEntId = b.prdEntId;
    l.mrp = money(b.mrp, 2);
    l.mrpPerBase = money(b.mrp, 2);
    l.purRate = b.purRate;
    l.retailRate = b.retailRate;
    l.landRate = b.landRate;
}

void Cancel(QList<TradeLine>& lines, int current, int docKind)
{
    // Other kinds and an index outside the list leave the lines alone. Setting the stock to 0 is
    // the signal; removing the line is left to the caller.
    if (entryKind(docKind) && current >= 0 && current < lines.size())
        lines[current].available = 0;
}

OkResult Ok(const Data& d, QList<TradeLine>& lines, int current, int selected, double typedQty, int docKind,
            const Caller& caller, const BatchLines::Services& sv, bool quickStock)
{
    // Starts as close with no rows written, so each early return below closes the pop-up unless it
    // says otherwise.
    OkResult res;
    // Also catches a confirmation without a quantity when the ledger is negative, since -2 is
    // below 0.
    if (d.ledgerStock < typedQty) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Ledger stock Qty is ") + plain(d.ledgerStock) +
                       QStringLiteral(" therefore this product can not be selected."),
                   Msg::Icon::Information});
        if (!quickStock)
            Cancel(lines, current, docKind);
        return res;
    }
    // Must come before the clamp, which needs at least one row: with none, its upper bound would
    // be -1, below the lower one.
    if (quickStock || !entryKind(docKind) || !d.hasRows() || current < 0 || current >= lines.size())
        return res;
    const int sel = std::clamp(selected, 0, int(d.rows.size()) - 1);
    const BatchRow& b = d.rows.at(sel).batch;
    const bool testsExpiry = BatchLines::TestsExpiry(docKind);
    // Without a typed quantity the selected batch goes into the current line and the quantity is
    // left for the window to fill.
    if (typedQty <= 0) {
        if (testsExpiry && !expiryTest(b, caller.docDate, QStringLiteral("Validation Message"))) {
            Cancel(lines, current, docKind);
            return res;
        }
        // Retail may repeat a batch on several lines. For other kinds a repeat keeps the pop-up
        // open, the one outcome that does, so that another batch can be picked.
        if (docKind != KindRetail && duplicate(lines, current, b.prdEntId)) {
            res.close = false;
            return res;
        }
        WriteBatch(lines[current], d, b, caller.decRate);
        res.rowsWritten = 1;
        return res;
    }
    // The selected batch is tested although the spread skips expired batches by itself: choosing
    // an expired row gives up the whole entry, even if other batches have stock.
    if (testsExpiry && !expiryTest(b, caller.docDate, QStringLiteral("Message"))) {
        Cancel(lines, current, docKind);
        return res;
    }
    BatchLines::SpreadInput in;
    in.docKind = docKind;
    in.callerKind = caller.localDocId;
    in.rateSys = caller.rateSys;
    in.docDate = caller.docDate;
    in.partyId = caller.partyId;
    in.prdId = d.prdId;
    in.prdName = d.prdName;
    in.unitId = d.unitId;
    in.unitName = d.unitName;
    in.decRate = caller.decRate;
    in.typedQty = typedQty;
    // The complete list is passed, so the spread starts at the first batch in expiry order; sel
    // merely picks the row whose party rate is used.
    const BatchLines::SpreadResult r = BatchLines::BatchWseRowSplit(lines, current, d.batches(), sel, in, sv);
    // A message does not undo the spread: the number of lines written is returned in either case.
    if (!r.message.isEmpty())
        Msg::show({BatchLines::TitleSpread, r.message, Msg::Icon::Information});
    res.rowsWritten = r.rowsWritten;
    return res;
}

}  // namespace BatchPopup
