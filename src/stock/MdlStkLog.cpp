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

void SaveStkLog(const AppState& st, const QString& docType, const QString& docPref, long long docNo,
                const QDate& docDate, const QString& partyName, const QString& prdName, double qty1, double qty2)
{
    try {
        Connection& cn = StockSql::stockLog(st);
        const QString user = userName(st);
        const QDateTime now = QDateTime::currentDateTime();
        Transaction tr(cn);
        const long long id =
            cn.value(QStringLiteral("SELECT max(StkLogId) FROM StkLog"), {}, QStringLiteral("SaveStkLog"))
                .toLongLong() +
            1;
        // The product is kept too: a log of issues beyond the balance says
        // little without the product that went short.
        cn.exec(QStringLiteral("INSERT INTO StkLog (StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, "
                               "PartyName, PrdName, BalQty, IssQty, EntryDate, EntryTime, UserName) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, st.gintNewId, st.gstrCompName, docType, docPref, docNo,
                 docDate.toString(QStringLiteral("dd-MM-yyyy")), partyName, prdName, qty1, qty2,
                 now.date().toString(QStringLiteral("dd-MM-yyyy")), now.time().toString(QStringLiteral("HH:mm")), user},
                QStringLiteral("SaveStkLog"));
        tr.commit();
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Information"),
                   QStringLiteral("(SaveStkLog) ") + QString::number(e.number()) + QLatin1Char('-') + e.description(),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    }
}

}  // namespace MdlStkLog
