#include "accounts/BillWiseRun.h"

#include "core/LibFun01.h"
#include "printing/ReportFormulas.h"

#include <QSqlQuery>

namespace BillWiseRun {

namespace {
const QString kStep = QStringLiteral("BillWiseRun");

QString text(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// The party condition of the detail report's picker.
QString partyCondition(bool partiesOnly)
{
    return partiesOnly ? QStringLiteral(" And ActGrpType NOT in ('CASH','BANK','EXPN','PURC','SALE','INCO')")
                       : QString();
}

long long findAccount(Connection& mst, int newId, const QString& column, const QString& value, bool partiesOnly)
{
    const QVariant v = mst.value(QStringLiteral("Select ActId from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                                "ActMst.ActGrpId = ActGrpMst.ActGrpId") +
                                     partyCondition(partiesOnly) +
                                     QStringLiteral(" And upper(trim(%1)) = ? order by ActId").arg(column),
                                 {newId, value.trimmed().toUpper()}, kStep);
    return qRound64(LibFun01::Val(v));
}
}  // namespace

long long NewRun(Connection& datWk, long long lastRunId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("Delete from TmpBW where TmpBWId = ?"), {lastRunId}, kStep);
    const QVariant v = datWk.value(QStringLiteral("Select Max(TmpBWId) from TmpBW"), {}, kStep);
    const long long id = (v.isValid() && !v.isNull() ? qRound64(v.toDouble()) : 0) + 1;
    t.commit();
    return id;
}

void DeleteRun(Connection& datWk, long long runId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("Delete from TmpBW where TmpBWId = ?"), {runId}, kStep);
    t.commit();
}

void WriteRows(Connection& datWk, long long runId, const QList<Row>& rows)
{
    // Rows go in batches of one statement each: a run of thousands of rows
    // costs a few round trips on the server. 50 rows of 18 values stay under
    // every back end's limit of bound values.
    constexpr int kBatch = 50;
    const QString head = QStringLiteral(
        "Insert into TmpBW (TmpBWId, AgId, DocPref, DocNo, DocDate, DocType, DueDate, DocAmt, AdjAmt, BalAmt, "
        "CurDate, Interest, Account, DocPrefA, DocNoA, DocDateA, DocTypeA, Ext) values ");
    const QString marks = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Transaction t(datWk);
    for (qsizetype from = 0; from < rows.size(); from += kBatch) {
        const qsizetype n = std::min<qsizetype>(kBatch, rows.size() - from);
        QStringList values;
        QVariantList params;
        params.reserve(n * 18);
        for (qsizetype i = from; i < from + n; ++i) {
            const Row& r = rows.at(i);
            values << marks;
            params << runId << r.AgId << r.DocPref << r.DocNo << datWk.bindable(r.DocDate) << r.DocType
                   << datWk.bindable(r.DueDate) << r.DocAmt << r.AdjAmt << r.BalAmt << datWk.bindable(r.CurDate)
                   << r.Interest << r.Account << r.DocPrefA << r.DocNoA << datWk.bindable(r.DocDateA) << r.DocTypeA
                   << r.Ext;
        }
        datWk.execute(head + values.join(QLatin1Char(',')), params, kStep);
    }
    t.commit();
}

const QList<int>& SalesKinds()
{
    static const QList<int> kinds{2,   5,   7,   14,  87,  93,  108, 110, 112, 114,
                                  116, 118, 120, 122, 124, 135, 141, 146, 148, 186};
    return kinds;
}

const QList<int>& PurchaseKinds()
{
    static const QList<int> kinds{1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170};
    return kinds;
}

bool IsSalesKind(int docId) { return SalesKinds().contains(docId); }

bool IsPurchaseKind(int docId) { return PurchaseKinds().contains(docId); }

QString KindCondition(Kinds kinds, const QString& column, QVariantList& params)
{
    if (kinds == Kinds::All)
        return QString();
    const QList<int>& list = kinds == Kinds::Sales ? SalesKinds() : PurchaseKinds();
    QStringList marks;
    for (int k : list) {
        marks << QStringLiteral("?");
        params << k;
    }
    return QStringLiteral(" and %1 in (%2)").arg(column, marks.join(QLatin1Char(',')));
}

QHash<int, QString> DocTypes(Connection& datSet)
{
    QHash<int, QString> types;
    QSqlQuery q =
        datSet.exec(QStringLiteral("Select DocId, DocType from DocIdDef order by DocIdDefId desc"), {}, kStep);
    // Descending, so the first row of a kind wins as a plain look-up would.
    while (q.next())
        types.insert(q.value(0).toInt(), text(q.value(1)));
    return types;
}

QList<Account> Accounts(Connection& mst, int newId, bool partiesOnly)
{
    QList<Account> list;
    QSqlQuery q = mst.exec(QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                          "ActMst.ActGrpId = ActGrpMst.ActGrpId") +
                               partyCondition(partiesOnly) + QStringLiteral(" order by ActName"),
                           {newId}, kStep);
    while (q.next())
        list.append({q.value(0).toLongLong(), text(q.value(1))});
    return list;
}

long long FindAccountByCode(Connection& mst, int newId, const QString& code, bool partiesOnly)
{
    return findAccount(mst, newId, QStringLiteral("ActUsrCode1"), code, partiesOnly);
}

long long FindAccountByName(Connection& mst, int newId, const QString& name, bool partiesOnly)
{
    return findAccount(mst, newId, QStringLiteral("ActName"), name, partiesOnly);
}

QString AccountCode(Connection& mst, long long actId)
{
    return text(mst.value(QStringLiteral("Select ActUsrCode1 from ActMst where ActId = ?"), {actId}, kStep));
}

QString AccountName(Connection& mst, long long actId)
{
    return text(mst.value(QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId}, kStep));
}

long long AccountGroup(Connection& mst, long long actId)
{
    return qRound64(
        LibFun01::Val(mst.value(QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {actId}, kStep)));
}

void SetCompanyFormulas(ReportRequest& r, const AppState& st)
{
    const QList<QPair<const char*, QString>> values{
        {"CompName= '", st.gstrCompName},
        {"CompAdd1= '", st.gstrCompAdd1},
        {"CompAdd2= '", st.gstrCompAdd2},
        {"CompCity= '", st.gstrCompCity},
        {"CompPin= '", st.gstrCompPin},
        {"CompPhone='", st.gstrCompPhone + QStringLiteral(" / ") + st.gstrCompExtra2}};
    for (int i = 0; i < values.size(); ++i)
        r.setFormula(i + 1, QString::fromLatin1(values[i].first) + ReportFormulas::quoted(values[i].second) +
                                QLatin1Char('\''));
}

QString RunSelection(long long runId) { return QStringLiteral("{TmpBW.TmpBWId} = ") + QString::number(runId); }

}  // namespace BillWiseRun
