/*
 * Keeps the four caption texts of one company and document kind in a single CapSet row. Read
 * fetches the row into the Captions array, and Save looks up the row's key first, then updates
 * that row or inserts a new one, all inside one transaction.
 */
#include "printing/CapSet.h"

#include "core/LibFun01.h"

#include <QSqlQuery>

namespace CapSet {

Captions Read(Connection& set, int newId, int docId)
{
    QSqlQuery q =
        set.exec(QStringLiteral("Select FldCap2, FldCap3, FldCap4, FldCap5 from CapSet where NewId = ? And DocId = ?"),
                 {newId, docId});
    // Index i holds column FldCap(i+2), so c[0] is FldCap2 and c[3] is FldCap5; Save must keep the
    // same shift. Without a row all four stay empty.
    Captions c;
    if (q.next())
        for (int i = 0; i < 4; ++i)
            c[i] = q.value(i).toString();
    return c;
}

void Save(Connection& set, int newId, int docId, const Captions& captions)
{
    Transaction tx(set);
    const QVariant id =
        set.value(QStringLiteral("Select CapSetId from CapSet where NewId = ? And DocId = ?"), {newId, docId});
    if (id.isValid() && !id.isNull()) {
        set.execute(QStringLiteral("Update CapSet set FldCap1 = ?, FldCap2 = ?, FldCap3 = ?, FldCap4 = ?, FldCap5 = ? "
                                   "where CapSetId = ?"),
                    {QString(), captions[0], captions[1], captions[2], captions[3], id});
    } else {
        const long long next =
            static_cast<long long>(LibFun01::GetNextId(set, QStringLiteral("Select max(CapSetId) from CapSet")));
        set.execute(QStringLiteral("Insert into CapSet (CapSetId, NewId, DocId, FldCap1, FldCap2, FldCap3, FldCap4, "
                                   "FldCap5) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {next, newId, docId, QString(), captions[0], captions[1], captions[2], captions[3]});
    }
    tx.commit();
}

}  // namespace CapSet
