/*
 * Helpers for saving trade documents: they normalise dates and batch numbers, hand out row ids and
 * write the SF1 header. WriteStockHeader tries an update first and otherwise takes an id from
 * SaveKeys and inserts through InsertKeyed.
 */
#include "sales/DocRows.h"

#include "core/LibFun01.h"

namespace DocRows {

QDate CellDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString().trimmed();
    // The first format that fits wins, and the day always comes before the month: 05/06/2025 is 5
    // June. Text that fits none gives an invalid date.
    for (const char* f : {"dd/MMM/yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "dd-MM-yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QString ExpiryText(const QVariant& v)
{
    const QDate d = CellDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : v.toString().trimmed();
}

QString BatchKey(long long prdId, const QString& batchNo)
{
    // The separator keeps product 1 with batch 23 apart from product 12 with batch 3.
    return QString::number(prdId) + QLatin1Char('\x1f') + batchNo.trimmed().toUpper();
}

long long SaveKeys::take(const QString& table, const QString& key)
{
    auto it = m_next.find(table);
    if (it == m_next.end())
        it = m_next.insert(table, m_cn.nextKey(table, key, m_step));
    return it.value()++;
}

void InsertKeyed(Connection& cn, const QString& table, SalesSave::Row key, const SalesSave::Row& row)
{
    // Columns and values are appended in the same order, so they stay paired; key is a copy, and
    // the caller's row is unchanged.
    key.cols += row.cols;
    key.vals += row.vals;
    key.insert(cn, table);
}

long long WriteStockHeader(AppState& st, Connection& yr, SaveKeys& keys, const StockHeader& s)
{
    SalesSave::Row row;
    row.set("NewId", st.gintNewId);
    row.set("OldId", st.gintOldId);
    row.set("DocId", s.docId);
    row.set("DocDate", s.docDate);
    row.set("PartyId", s.partyId);
    row.set("LinkId", 0);
    row.set("SttsId", static_cast<int>(LibFun01::Val(st.gstrSttsId)));
    row.set("SManId", 0);
    row.set("LocId", st.gintLocId);
    row.set("UserId", st.gintUserId);
    row.set("GdnId", s.gdnId);
    row.set("CostId", s.costId);
    row.set("SF1Ext", QString());
    // An id whose row no longer exists updates nothing and falls through to the insert. An update
    // leaves the stored prefix and number alone, as they are set only for a new row.
    if (s.sf1Id > 0 && row.update(yr, QStringLiteral("SF1"), QStringLiteral("SF1Id"), s.sf1Id) > 0)
        return s.sf1Id;
    SalesSave::Row key;
    key.set("SF1Id", keys.take(QStringLiteral("SF1"), QStringLiteral("SF1Id")));
    key.set("DocPrefix", s.docPref);
    key.set("DocNo", s.docNo);
    InsertKeyed(yr, QStringLiteral("SF1"), key, row);
    // Relies on SF1Id being the first column set in key.
    return key.vals.first().toLongLong();
}

}  // namespace DocRows
