#include "stock/MdlStkLog.h"

#include "stock/StockSql.h"

#include <QDateTime>

namespace MdlStkLog {

namespace {

// The logged-in user's name from UserMst; the built-in super-user has no
// row there and keeps the name it logged in with.
QString userName(const AppState& st)
{
    if (st.gcnSec && st.gcnSec->isOpen() && st.gintUserId > 0) {
        const QVariant v = st.gcnSec->value(QStringLiteral("SELECT UserName FROM UserMst WHERE UserId = ?"),
                                            {st.gintUserId}, QStringLiteral("SaveStkLog"));
        if (v.isValid() && !v.isNull())
            return v.toString();
    }
    return st.gstrUserName;
}

}  // namespace

QList<long long> WriteRows(const AppState& st, const QList<Row>& rows)
{
    QList<long long> ids;
    if (rows.isEmpty())
        return ids;
    Connection& cn = StockSql::stockLog(st);
    const QString user = userName(st);
    const QDateTime now = QDateTime::currentDateTime();
    Transaction tr(cn);
    long long id =
        cn.value(QStringLiteral("SELECT max(StkLogId) FROM StkLog"), {}, QStringLiteral("SaveStkLog")).toLongLong();
    for (const Row& r : rows) {
        ids << ++id;
        // The product is kept too: a log of issues beyond the balance says
        // little without the product that went short.
        cn.exec(QStringLiteral("INSERT INTO StkLog (StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, "
                               "PartyName, PrdName, BalQty, IssQty, EntryDate, EntryTime, UserName) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, st.gintNewId, st.gstrCompName, r.docType, r.docPref, r.docNo,
                 r.docDate.toString(QStringLiteral("dd-MM-yyyy")), r.partyName, r.prdName, r.qty1, r.qty2,
                 now.date().toString(QStringLiteral("dd-MM-yyyy")), now.time().toString(QStringLiteral("HH:mm")), user},
                QStringLiteral("SaveStkLog"));
    }
    tr.commit();
    return ids;
}

void DropRows(const AppState& st, const QList<long long>& ids) noexcept
{
    try {
        Connection& cn = StockSql::stockLog(st);
        Transaction tr(cn);
        for (const long long id : ids)
            cn.execute(QStringLiteral("DELETE FROM StkLog WHERE StkLogId = ?"), {id}, QStringLiteral("SaveStkLog"));
        tr.commit();
    } catch (...) {
    }
}

void SaveStkLog(const AppState& st, const QString& docType, const QString& docPref, long long docNo,
                const QDate& docDate, const QString& partyName, const QString& prdName, double qty1, double qty2)
{
    try {
        WriteRows(st, {{docType, docPref, docNo, docDate, partyName, prdName, qty1, qty2}});
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Information"),
                   QStringLiteral("(SaveStkLog) ") + QString::number(e.number()) + QLatin1Char('-') + e.description(),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    }
}

}  // namespace MdlStkLog
