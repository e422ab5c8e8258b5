/*
 * Gives vouchers or trade documents consecutive numbers and carries each new number into the rows
 * that repeat the old one. A list entry leads through KindOf to its document types, DocIdsOf turns
 * these into DocIds, and Prefixes supplies the prefixes to choose from. Renumber then works
 * through the DocIds: readDocs first collects the documents with the ids of their linked rows, and
 * the updates that follow address rows by those ids. The whole run is one transaction, so an error
 * leaves the old numbers in place.
 */
#include "accounts/VoucherRenumber.h"

#include "core/SqlText.h"

#include <QSqlQuery>

namespace VoucherRenumber {
namespace {

const QString kRenumberStep = QStringLiteral("Renumbering");

// The counterpart of upper(trim(...)) in the statements below: " ab " becomes "AB", so bound and
// stored text are compared in the same form.
QString upperTrim(const QString& s) { return SqlText::notNull(s.trimmed().toUpper()); }

// One renumbered header and the rows found under its old number.
struct Doc {
    // SPId for a trade document, File1Id for a voucher.
    long long id = 0;
    // The prefix as stored in the row, not the one of the run: a run also takes in rows that
    // already carry the new prefix, and their bill-wise rows must be sought under that one.
    QString oldPref;
    long long oldNo = 0;
    long long file1Id = 0;  // a trade document's own posting voucher
    // Target of the link with EngnId 2; stays 0 for vouchers and for documents without such a
    // link, and Renumber then skips SF1.
    long long sf1Id = 0;
    QList<long long> agA1Ids, agA2Ids;
};

// Collects the first column of the result to its end, so the caller can start another query on the
// same connection at once.
QList<long long> ids(Connection& yr, const QString& sql, const QVariantList& params)
{
    QList<long long> out;
    QSqlQuery q = yr.exec(sql, params, kRenumberStep);
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// The bill-wise rows that name the document by its kind, voucher, prefix
// and number.
void findBillWise(Connection& yr, const Run& r, int docId, Doc& d)
{
    // The number alone does not identify a document, so company, year, kind and posting voucher
    // are compared too. A trade document without a posting voucher is looked up with File1Id 0.
    const QString where = QStringLiteral(" where NewId = ? and OldId = ? and DocId = ? and File1Id = ? and DocNo = ? "
                                         "and upper(trim(coalesce(DocPref, ''))) = ?");
    const QVariantList params{r.newId, r.oldId, docId, d.file1Id, d.oldNo, upperTrim(d.oldPref)};
    d.agA1Ids = ids(yr, QStringLiteral("Select AgA1Id from AgA1") + where, params);
    d.agA2Ids = ids(yr, QStringLiteral("Select AgA2Id from AgA2") + where, params);
}

QList<Doc> readDocs(Connection& yr, const Run& r, int docId)
{
    const QString table = r.trade ? QStringLiteral("SP") : QStringLiteral("File1");
    const QString key = r.trade ? QStringLiteral("SPId") : QStringLiteral("File1Id");
    // DocId is bound as a number for SP and as text for File1; Prefixes makes the same choice.
    const QVariant kind = r.trade ? QVariant(docId) : QVariant(QString::number(docId));
    // Documents under the new prefix are taken along, or the new numbers could collide with
    // theirs. With old prefix A, new prefix B and rows A/1, A/2 and B/1, all three share one
    // sequence under B. The key settles the order within a day.
    QSqlQuery q = yr.exec(QStringLiteral("Select %1, DocPref, DocNo from %2 where NewId = ? and OldId = ? and DocId = "
                                         "? and (upper(trim(coalesce(DocPref, ''))) = ? or "
                                         "upper(trim(coalesce(DocPref, ''))) = ?) order by DocDate, %1")
                              .arg(key, table),
                          {r.newId, r.oldId, kind, upperTrim(r.oldPrefix), upperTrim(r.newPrefix)}, kRenumberStep);
    QList<Doc> docs;
    while (q.next()) {
        Doc d;
        d.id = q.value(0).toLongLong();
        d.oldPref = SqlText::text(q.value(1));
        d.oldNo = q.value(2).toLongLong();
        docs.append(d);
    }
    for (Doc& d : docs) {
        if (r.trade) {
            // Read whole before the next query: the server hands rows over one
            // at a time, and another query would cut the list short.
            QList<QPair<int, long long>> links;
            QSqlQuery l = yr.exec(QStringLiteral("Select EngnId, EngnFrTrnId from MdlsDefM where MdlFrTrnId = ? and "
                                                 "EngnId in (1, 2) order by MdlDefMId"),
                                  {d.id}, kRenumberStep);
            while (l.next())
                links.append({l.value(0).toInt(), l.value(1).toLongLong()});
            // Links come in MdlDefMId order, so if several fit the same field the last one stays.
            for (const auto& [engine, target] : links) {
                if (engine == 2)
                    d.sf1Id = target;
                // Only the document's own posting voucher: a receipt made
                // from the bill keeps its number.
                else if (yr.value(QStringLiteral("Select DocId from File1 where File1Id = ?"), {target}, kRenumberStep)
                             .toString()
                             .trimmed()
                             .toInt() == docId)
                    d.file1Id = target;
            }
        } else {
            d.file1Id = d.id;
        }
        // Has to follow the search for the posting voucher, because file1Id is one of the values
        // the bill-wise rows are matched on.
        findBillWise(yr, r, docId, d);
    }
    return docs;
}

}  // namespace

// The item data 1 to 6 must not overlap the 7 to 13 of VoucherKinds, as KindOf searches both lists
// and returns the first match.
const QList<Kind>& TradeKinds()
{
    static const QList<Kind> kinds = {
        {QStringLiteral("Sales Invoice"), 1, {QStringLiteral("SALE")}, true},
        {QStringLiteral("Purchase Voucher"), 2, {QStringLiteral("PURC")}, true},
        {QStringLiteral("Delivery Challan"), 3, {QStringLiteral("DLCH")}, true},
        {QStringLiteral("GRN"), 4, {QStringLiteral("MRNS")}, true},
        {QStringLiteral("Sales Return"), 5, {QStringLiteral("SLRT")}, true},
        {QStringLiteral("Purchase Return"), 6, {QStringLiteral("PRRT")}, true},
    };
    return kinds;
}

const QList<Kind>& VoucherKinds()
{
    static const QList<Kind> kinds = {
        {QStringLiteral("Payment Voucher"), 7, {QStringLiteral("PMNT"), QStringLiteral("PVWP")}, false},
        {QStringLiteral("Receipt Voucher"), 8, {QStringLiteral("RCPT"), QStringLiteral("RVWP")}, false},
        {QStringLiteral("Cash Withdrawal"), 9, {QStringLiteral("CSWT")}, false},
        {QStringLiteral("Cash Deposit"), 10, {QStringLiteral("CSDP")}, false},
        {QStringLiteral("Debit Note"), 11, {QStringLiteral("DRNT"), QStringLiteral("DNWP")}, false},
        {QStringLiteral("Credit Note"), 12, {QStringLiteral("CRNT"), QStringLiteral("CNWP")}, false},
        {QStringLiteral("Journal Voucher"), 13, {QStringLiteral("JRVH"), QStringLiteral("JVWP")}, false},
    };
    return kinds;
}

// The pointer leads into the static lists, so it stays valid after the call and must not be
// deleted.
const Kind* KindOf(int itemData)
{
    for (const QList<Kind>* list : {&TradeKinds(), &VoucherKinds()})
        for (const Kind& k : *list)
            if (k.itemData == itemData)
                return &k;
    return nullptr;
}

QList<int> DocIdsOf(Connection& datSet, const QStringList& types)
{
    QList<int> out;
    // Without types the statement would end in an empty "in ()", which is not valid SQL.
    if (types.isEmpty())
        return out;
    QVariantList params;
    for (const QString& t : types)
        params << upperTrim(t);
    QSqlQuery q =
        datSet.exec(QStringLiteral("Select DocId from DocIdDef where upper(trim(DocType)) in (%1) order by DocId")
                        .arg(SqlText::placeholders(params.size())),
                    params, kRenumberStep);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

QStringList Prefixes(Connection& yr, const QList<int>& docIds, bool trade)
{
    QStringList out;
    if (docIds.isEmpty())
        return out;
    QVariantList params;
    for (int id : docIds)
        params << (trade ? QVariant(id) : QVariant(QString::number(id)));
    // Not limited to a company or year, while Renumber is, so a listed prefix may have no
    // documents in the chosen year.
    QSqlQuery q =
        yr.exec(QStringLiteral("Select distinct coalesce(DocPref, '') from %1 where DocId in (%2) order by 1")
                    .arg(trade ? QStringLiteral("SP") : QStringLiteral("File1"), SqlText::placeholders(params.size())),
                params, kRenumberStep);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The result counts documents, not the linked rows updated along with them, and adds up all DocIds
// of the run.
int Renumber(Connection& yr, const Run& r, const std::function<void(int, int)>& progress)
{
    int done = 0;
    Transaction t(yr);
    const QString pref = SqlText::notNull(r.newPrefix);
    for (int docId : r.docIds) {
        // Every row is found under its old number before any is changed, so
        // a new number that equals another document's old one finds nothing
        // twice.
        const QList<Doc> docs = readDocs(yr, r, docId);
        // Numbering starts afresh for each DocId. From 100, a kind with three documents gets 100
        // to 102, the next with two gets 100 and 101, and the result is 5.
        long long no = r.startNo;
        int n = 0;
        for (const Doc& d : docs) {
            // For a voucher this is the document itself; for a trade document it is its posting
            // voucher, if one was found.
            if (d.file1Id > 0)
                yr.execute(QStringLiteral("Update File1 set DocPref = ?, DocNo = ? where File1Id = ?"),
                           {pref, no, d.file1Id}, kRenumberStep);
            if (r.trade) {
                if (d.sf1Id > 0)
                    yr.execute(QStringLiteral("Update SF1 set DocPrefix = ?, DocNo = ? where SF1Id = ?"),
                               {pref, no, d.sf1Id}, kRenumberStep);
                yr.execute(QStringLiteral("Update PrdEntDet set DocPref = ?, DocNo = ? where NewId = ? and OldId = ? "
                                          "and SPId = ?"),
                           {pref, no, r.newId, r.oldId, d.id}, kRenumberStep);
                yr.execute(QStringLiteral("Update SP set DocPref = ?, DocNo = ? where SPId = ?"), {pref, no, d.id},
                           kRenumberStep);
            }
            // The rows are addressed by the ids collected beforehand, since their old number may
            // by now have been given to another document.
            for (long long id : d.agA1Ids)
                yr.execute(QStringLiteral("Update AgA1 set DocPref = ?, DocNo = ? where AgA1Id = ?"), {pref, no, id},
                           kRenumberStep);
            for (long long id : d.agA2Ids)
                yr.execute(QStringLiteral("Update AgA2 set DocPref = ?, DocNo = ? where AgA2Id = ?"), {pref, no, id},
                           kRenumberStep);
            ++no;
            ++done;
            // n and the total both belong to the current DocId, so the progress begins again at 1
            // with the next one.
            if (progress)
                progress(++n, int(docs.size()));
        }
    }
    t.commit();
    return done;
}

}  // namespace VoucherRenumber
