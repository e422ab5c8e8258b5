/*
 * Builds and reads the typed rows of a trade document, and carries values between them and the
 * windows' structs. On loading, ReadDoc joins ReadHeader and ReadLines, and LoadedLine turns a
 * stored line into a grid line with the masters that ReadLineMasters fetched. On saving, the
 * builders fill records whose empty columns are left out of the write, so an unset column keeps
 * what its row holds. The journal header comes first in a save, as its lines and the batch
 * movements carry the id that WriteStockHeader gives.
 */
#include "trade/TradeRecords.h"

#include "core/LibFun01.h"

namespace TradeRecords {

namespace detail {

void assign(Col<int>& c, const QVariant& v)
{
    // Null stays an empty column and not 0, so a record read and written back does not turn Null
    // into a figure. A fraction is cut, 7.9 giving 7.
    c = v.isNull() ? Col<int>() : Col<int>(static_cast<int>(LibFun01::Val(v)));
}

void assign(Col<long long>& c, const QVariant& v)
{
    c = v.isNull() ? Col<long long>() : Col<long long>(static_cast<long long>(LibFun01::Val(v)));
}

void assign(Col<double>& c, const QVariant& v) { c = v.isNull() ? Col<double>() : Col<double>(LibFun01::Val(v)); }

void assign(Col<QString>& c, const QVariant& v) { c = v.isNull() ? Col<QString>() : Col<QString>(v.toString()); }

void assign(Col<QDate>& c, const QVariant& v) { c = v.isNull() ? Col<QDate>() : Col<QDate>(toDate(v)); }

}  // namespace detail

namespace {

// The workstation's year, location and user, as every record it writes carries them.
template <class R>
void stamp(R& r, const AppState& st)
{
    // Any record with these four columns can be stamped; Batch, which has only newId, would not
    // compile here.
    r.newId = st.gintNewId;
    r.oldId = st.gintOldId;
    r.locId = st.gintLocId;
    r.userId = st.gintUserId;
}

}  // namespace

void TakeIdentity(TradeDoc::StoredIdentity& d, const Header& h)
{
    // Set without a check, so the caller must already hold a header that was read.
    d.found = true;
    d.spId = Value(h.spId);
    d.docId = Value(h.docId);
    d.docPref = Value(h.docPref);
    d.docNo = Value(h.docNo);
    d.docDate = Value(h.docDate);
    d.dueDays = Value(h.dueDays);
}

void PutDispatch(Header& h, const TradeDoc::Dispatch& d)
{
    h.poNo = d.orderNo;
    h.poDate = d.orderDate;
    h.dispThrough = d.dispThrough;
    h.dispDocNo = d.dispDocNo;
    h.dispDocDate = d.dispDocDate;
    h.destination = d.destination;
    h.termsDelevary = d.termsDelivery;
    // Another value, such as 0, leaves the column empty: a new row gets Null, and a rewritten row
    // keeps the freight type it had.
    if (d.freightType == 1 || d.freightType == 2)
        h.freightType = QString::number(d.freightType);
    h.freightVal = d.freightVal;
}

void TakeDispatch(TradeDoc::Dispatch& d, const Header& h)
{
    d.orderNo = Value(h.poNo);
    d.orderDate = Value(h.poDate);
    d.dispThrough = Value(h.dispThrough);
    d.dispDocNo = Value(h.dispDocNo);
    d.dispDocDate = Value(h.dispDocDate);
    d.destination = Value(h.destination);
    d.termsDelivery = Value(h.termsDelevary);
    d.freightType = static_cast<int>(LibFun01::Val(Value(h.freightType)));
    d.freightVal = Value(h.freightVal);
}

LineMasters ReadLineMasters(AppState& st, const QString& step)
{
    LineMasters m;
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("Select PrdId, PrdCode, PrdName, PrdNoCtrl from PrdMst where NewId = ?"), {st.gintNewId}, step);
    // The values are taken by position, so their order must follow the Select's column list.
    while (q.next())
        m.products.insert(q.value(0).toLongLong(),
                          {q.value(1).toString(), q.value(2).toString(), q.value(3).toString().trimmed()});
    QSqlQuery u = st.gcnMst->exec(QStringLiteral("Select UnitId, UnitSName from UnitMst"), {}, step);
    while (u.next())
        m.units.insert(u.value(0).toLongLong(), u.value(1).toString());
    return m;
}

TradeLine LoadedLine(const Line& l, const LineMasters& m)
{
    TradeLine t;
    const long long prdId = Value(l.prdId);
    // A product missing from the masters gives an empty entry: the line still loads, with no code
    // or name and batch control off.
    const LineMasters::Product p = m.products.value(prdId);
    const double qty = Value(l.qty);
    const double rate = Value(l.rate);
    // Value turns Null into 0, so an id or figure taken through it is 0 on a loaded line, where a
    // new line has none.
    t.sr = Value(l.srNo);
    t.productId = prdId;
    t.code = p.code;
    t.name = p.name;
    t.batchControl = TradeLines::KeepsBatches(p.noCtrl);
    t.unitId = Value(l.unitId);
    t.unit = m.units.value(Value(l.unitId));
    t.gdnId = Value(l.pGdnId);
    t.qty = qty;
    t.freeQty = Value(l.qty1);
    t.rate = rate;
    t.amount = LibFun01::RoundAmount(rate * qty, 2);
    t.discRate = Value(l.disc1Rate);
    t.discVal = Value(l.disc1Val);
    t.taxRate = Value(l.exRate);
    t.taxVal = Value(l.exPUnit);
    // Worked from the unrounded product, with the tax added once for the whole line: rate 12.50,
    // quantity 3, discount 2.50 and tax 4.20 give 39.20.
    t.totAmount = LibFun01::RoundAmount(rate * qty - Value(l.disc1Val) + Value(l.exPUnit), 2);
    t.mrp = Value(l.mrpRate);
    // Only the first character is the code: "4" gives 4, and blank text gives none, not 0.
    t.taxCode = TradeLines::CodeOf(Value(l.prdExt5).left(1));
    t.batch = Value(l.rgEntNo);
    // The text converts to a LineExpiry: "31/Dec/2027" becomes a day, while "NA" is kept as text.
    t.expiry = Value(l.rgPgNo);
    t.available = 0.0;
    t.stock = QStringLiteral("0");
    return t;
}

std::optional<Header> ReadHeader(Connection& cn, const QString& table, long long spId, const QString& step)
{
    const QList<Header> h = Read<Header>(cn, table, QStringLiteral("SPId"), spId, QString(), step);
    return h.isEmpty() ? std::nullopt : std::optional<Header>(h.first());
}

QList<Line> ReadLines(Connection& cn, const QString& table, long long spId, const QString& step)
{
    // SPDetId settles the order of lines that share a SrNo.
    return Read<Line>(cn, table, QStringLiteral("SPId"), spId, QStringLiteral("SrNo, SPDetId"), step);
}

std::optional<Doc> ReadDoc(Connection& cn, long long spId, int docId, const QString& step)
{
    std::optional<Header> h = ReadHeader(cn, QStringLiteral("SP"), spId, step);
    // An empty DocId compares unequal to every number, so a header with Null there is refused when
    // a kind is asked for; docId 0 takes any kind.
    if (!h || (docId > 0 && h->docId != docId))
        return std::nullopt;
    QList<Line> lines = ReadLines(cn, QStringLiteral("SPDet"), spId, step);
    if (lines.isEmpty())
        return std::nullopt;
    return Doc{*h, lines};
}

int TaxTypeOf(const Header& h) { return static_cast<int>(LibFun01::Val(Value(h.sTaxType))); }

Header HeaderOf(AppState& st)
{
    // Taken once, so the four dates agree even if midnight passes meanwhile.
    const QDate today = QDate::currentDate();
    Header h;
    stamp(h, st);
    h.sttsId = st.gstrSttsId;
    h.surRate = 0;
    h.surVal = 0;
    h.amtRct = 0;
    h.issDate = today;
    h.remvDate = today;
    // A null QString is still a held value, so this column is written and replaces the row's old
    // text.
    h.lrNo = QString();
    h.lrDate = today;
    h.spExt = QString();
    h.mOut = 0;
    h.edt = today;
    return h;
}

void PutSaleSides(Header& h, long long grp1Id, long long act1Id, long long cntId)
{
    h.grp1Id = grp1Id;
    h.act1Id = act1Id;
    h.grp2Id = 6;
    h.act2Id = 2;
    h.cntId = cntId;
}

StockLine StockLineOf(const Line& l, long long sf2Id, long long sf1Id)
{
    StockLine s;
    s.sf2Id = sf2Id;
    s.sf1Id = sf1Id;
    s.srNo = l.srNo;
    s.prdId = l.prdId;
    // The billed quantity alone: with 10 billed and 2 free this is 10, and a caller that moves
    // both sets 12.
    s.qty = l.qty;
    s.unitId = l.unitId;
    s.rate = l.rate;
    s.sf2Ext = QString();
    s.basQty = l.basQty;
    s.basRate = l.basRate;
    s.pGdnId = l.pGdnId;
    s.qty1 = l.qty1;
    return s;
}

BatchMove BatchMoveOf(AppState& st, const MoveStamp& doc, long long prdEntDetId, long long prdEntId, long long spDetId,
                      long long sf2Id, const MoveValues& v)
{
    BatchMove b;
    stamp(b, st);
    b.prdEntDetId = prdEntDetId;
    b.prdEntId = prdEntId;
    b.gdnId = doc.gdnId;
    b.spId = doc.spId;
    b.spDetId = spDetId;
    b.sf1Id = doc.sf1Id;
    b.sf2Id = sf2Id;
    b.docId = doc.docId;
    b.docDate = doc.docDate;
    b.docPref = doc.docPref;
    b.docNo = doc.docNo;
    b.prdQty = v.prdQty;
    b.prdRate = v.prdRate;
    b.unitId = v.unitId;
    b.basQty = v.basQty;
    b.basRate = v.basRate;
    // MoveValues starts this at 0, so it is written even when the caller leaves it alone; its
    // other fields stay unwritten until set.
    b.qty1 = v.qty1;
    b.qty2 = 0;
    b.qty3 = 0;
    b.rate1 = v.rate1;
    b.rate2 = v.rate2;
    b.mrpRate = v.mrpRate;
    b.ext = v.ext;
    b.costId = doc.costId;
    return b;
}

StockHeader StockHeaderOf(AppState& st, int docId, const QDate& docDate, long long partyId, long long gdnId,
                          long long costId)
{
    StockHeader h;
    stamp(h, st);
    h.docId = docId;
    h.docDate = docDate;
    h.partyId = partyId;
    h.linkId = 0;
    // The status is text in the document header but a number in the journal's, hence the
    // conversion.
    h.sttsId = static_cast<int>(LibFun01::Val(st.gstrSttsId));
    h.sManId = 0;
    h.gdnId = gdnId;
    h.costId = costId;
    h.sf1Ext = QString();
    return h;
}

long long WriteStockHeader(Connection& yr, SaveKeys& keys, StockHeader h, const QString& docPref, long long docNo)
{
    // An update leaves prefix and number as the row has them, since docPref and docNo are used
    // only below. If id 57 names no row, Update gives false and the header is added under a fresh
    // key.
    if (h.sf1Id.value_or(0) > 0 && Update(yr, QStringLiteral("SF1"), h))
        return *h.sf1Id;
    // The new key must be in the record before Insert, and it replaces an id whose row was not
    // found.
    h.sf1Id = keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id"));
    h.docPrefix = docPref;
    h.docNo = docNo;
    Insert(yr, QStringLiteral("SF1"), h);
    return *h.sf1Id;
}

}  // namespace TradeRecords
