/*
 * Lists documents of the open company and year as DocRow entries. Most searches only build a
 * condition and pass it to readSp, which reads SP or SPOrd and then has addPartyNames fill in the
 * names from the masters database. StockDocuments reads SF1 itself, because its columns differ,
 * and leaves the names unset.
 */
#include "masters/DocSearch.h"

#include "core/SqlText.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace DocSearch {

namespace {

// Fills partyName from ActMst, a few hundred ids per query.
void addPartyNames(AppState& st, QList<DocRow>& rows)
{
    // Without the masters the rows are still returned, just with no party names.
    if (!st.gcnMst || !st.gcnMst->isOpen())
        return;
    // A set, so that a party with many documents is looked up once.
    QSet<long long> idSet;
    for (const DocRow& r : rows) {
        if (r.partyId > 0)
            idSet.insert(r.partyId);
    }
    const QList<long long> ids(idSet.cbegin(), idSet.cend());
    QHash<long long, QString> names;
    // Bounds the number of parameters per query: 1,200 parties are read as 500, 500 and 200.
    constexpr qsizetype chunk = 500;
    for (qsizetype i = 0; i < ids.size(); i += chunk) {
        const QList<long long> part = ids.mid(i, chunk);
        SqlText::Where w;
        w.addIn(QStringLiteral("ActId"), part);
        QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT ActId, ActName FROM ActMst") + w.sql(), w.params,
                                      QStringLiteral("Party names"));
        while (q.next())
            names.insert(q.value(0).toLongLong(), q.value(1).toString().trimmed());
    }
    // A party that was not found gets an empty name.
    for (DocRow& r : rows)
        r.partyName = names.value(r.partyId);
}

// The table must have the columns selected here. The question marks in where must match params in
// number and order.
QList<DocRow> readSp(AppState& st, const QString& table, const QString& where, const QVariantList& params)
{
    QList<DocRow> rows;
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("SELECT SPId, DocPref, DocNo, DocDate, Act1Id, TPTName, BillNo FROM %1 "
                                        "WHERE %2 ORDER BY SPId")
                             .arg(table, where),
                         params, QStringLiteral("Search for Voucher"));
    while (q.next()) {
        DocRow r;
        r.id = q.value(0).toLongLong();
        r.docNo = DocNoText(q.value(1).toString(), q.value(2));
        r.date = toDate(q.value(3));
        r.partyId = q.value(4).toLongLong();
        r.patientName = q.value(5).toString().trimmed();
        r.billNo = q.value(6).toString().trimmed();
        rows.append(r);
    }
    addPartyNames(st, rows);
    return rows;
}

}  // namespace

// Prefix " S " with number 12 gives "S12"; a null number leaves the prefix alone.
QString DocNoText(const QString& prefix, const QVariant& number)
{
    const QString n = number.isNull() ? QString() : QString::number(number.toLongLong());
    return prefix.trimmed() + n;
}

QList<DocRow> Documents(AppState& st, int docId)
{
    return readSp(st, QStringLiteral("SP"), QStringLiteral("DocId = ? AND NewId = ? AND OldId = ?"),
                  {docId, st.gintNewId, st.gintOldId});
}

// An invalid date leaves that end of the period open.
QList<DocRow> DocumentsBetween(AppState& st, int docId, const QDate& from, const QDate& to)
{
    SqlText::Where w;
    w.add(QStringLiteral("DocId = ?"), docId)
        .add(QStringLiteral("NewId = ?"), st.gintNewId)
        .add(QStringLiteral("OldId = ?"), st.gintOldId);
    if (from.isValid())
        w.add(QStringLiteral("DocDate >= ?"), from);
    // Comparing with the day after keeps documents of the last day that carry a time.
    if (to.isValid())
        w.add(QStringLiteral("DocDate < ?"), to.addDays(1));
    return readSp(st, QStringLiteral("SP"), w.conditions(), w.params);
}

QList<DocRow> Orders(AppState& st, int docId)
{
    return readSp(st, QStringLiteral("SPOrd"), QStringLiteral("DocId = ? AND NewId = ? AND OldId = ?"),
                  {docId, st.gintNewId, st.gintOldId});
}

// A document counts as open when its LinkId is 0 or names an SP row that no longer exists, so
// deleting the linked document opens it again.
QList<DocRow> OpenPartyDocuments(AppState& st, int docId, long long partyId, const QDate& upTo)
{
    return readSp(
        st, QStringLiteral("SP"),
        QStringLiteral("DocId = ? AND NewId = ? AND OldId = ? AND Act1Id = ? AND (LinkId = 0 OR LinkId NOT IN "
                       "(SELECT b.SPId FROM SP b)) AND DocDate < ?"),
        {docId, st.gintNewId, st.gintOldId, partyId, upTo.addDays(1)});
}

QList<DocRow> StockDocuments(AppState& st, int docId)
{
    QList<DocRow> rows;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT SF1Id, DocPrefix, DocNo, DocDate, PartyId FROM SF1 "
                                                  "WHERE DocId = ? AND NewId = ? AND OldId = ? ORDER BY SF1Id"),
                                   {docId, st.gintNewId, st.gintOldId}, QStringLiteral("Search for Stock"));
    while (q.next()) {
        DocRow r;
        r.id = q.value(0).toLongLong();
        // Two blanks separate prefix and number here, "S  12", unlike in DocNoText.
        r.docNo = q.value(1).toString().trimmed() + QStringLiteral("  ") +
                  (q.value(2).isNull() ? QString() : QString::number(q.value(2).toLongLong()));
        r.date = toDate(q.value(3));
        r.partyId = q.value(4).toLongLong();
        rows.append(r);
    }
    return rows;
}

// The DocId values that SalesBills treats as sales bills; a kind missing here does not appear in
// that search.
const QList<int>& SalesBillKinds()
{
    static const QList<int> kinds = {2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120,
                                     122, 124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224};
    return kinds;
}

// Unlike in DocumentsBetween, both dates are always applied, so both must be valid.
QList<DocRow> SalesBills(AppState& st, const QDate& from, const QDate& to, long long smanId, long long areaId)
{
    SqlText::Where w;
    w.addIn(QStringLiteral("DocId"), SalesBillKinds())
        .add(QStringLiteral("NewId = ?"), st.gintNewId)
        .add(QStringLiteral("OldId = ?"), st.gintOldId)
        .add(QStringLiteral("DocDate >= ?"), from)
        .add(QStringLiteral("DocDate < ?"), to.addDays(1));
    // smanId takes precedence: areaId is used only when smanId is not above 0. The area is
    // compared as text with the trimmed RemvTime, so area 7 matches "7 ".
    if (smanId > 0)
        w.add(QStringLiteral("SManId = ?"), smanId);
    else if (areaId > 0)
        w.add(QStringLiteral("trim(RemvTime) = ?"), QString::number(areaId));
    return readSp(st, QStringLiteral("SP"), w.conditions(), w.params);
}

}  // namespace DocSearch
