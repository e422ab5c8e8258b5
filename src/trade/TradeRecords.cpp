#include "trade/TradeRecords.h"

#include "core/LibFun01.h"

namespace TradeRecords {

namespace detail {

void assign(Col<int>& c, const QVariant& v)
{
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

std::optional<Header> ReadHeader(Connection& cn, const QString& table, long long spId, const QString& step)
{
    const QList<Header> h = Read<Header>(cn, table, QStringLiteral("SPId"), spId, QString(), step);
    return h.isEmpty() ? std::nullopt : std::optional<Header>(h.first());
}

QList<Line> ReadLines(Connection& cn, const QString& table, long long spId, const QString& step)
{
    return Read<Line>(cn, table, QStringLiteral("SPId"), spId, QStringLiteral("SrNo, SPDetId"), step);
}

StockHeader StockHeaderOf(AppState& st, int docId, const QDate& docDate, long long partyId, long long gdnId,
                          long long costId)
{
    StockHeader h;
    h.newId = st.gintNewId;
    h.oldId = st.gintOldId;
    h.docId = docId;
    h.docDate = docDate;
    h.partyId = partyId;
    h.linkId = 0;
    h.sttsId = static_cast<int>(LibFun01::Val(st.gstrSttsId));
    h.sManId = 0;
    h.locId = st.gintLocId;
    h.userId = st.gintUserId;
    h.gdnId = gdnId;
    h.costId = costId;
    h.sf1Ext = QString();
    return h;
}

long long WriteStockHeader(Connection& yr, DocRows::SaveKeys& keys, StockHeader h, const QString& docPref,
                           long long docNo)
{
    if (h.sf1Id.value_or(0) > 0 && Update(yr, QStringLiteral("SF1"), h))
        return *h.sf1Id;
    h.sf1Id = keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id"));
    h.docPrefix = docPref;
    h.docNo = docNo;
    Insert(yr, QStringLiteral("SF1"), h);
    return *h.sf1Id;
}

}  // namespace TradeRecords
