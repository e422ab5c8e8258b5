#include "accounts/BillWiseRun.h"

#include "core/BulkInsert.h"
#include "core/LibFun01.h"
#include "printing/ReportFormulas.h"
#include "core/ReportRun.h"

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

// A new run takes the highest remaining id plus one.
const ReportRun::Table& table()
{
    static const ReportRun::Table t{
        .name = QStringLiteral("TmpBW"),
        .runColumn = QStringLiteral("TmpBWId"),
        .columns =
            ReportRun::Names({"AgId", "DocPref", "DocNo", "DocDate", "DocType", "DueDate", "DocAmt", "AdjAmt", "BalAmt",
                              "CurDate", "Interest", "Account", "DocPrefA", "DocNoA", "DocDateA", "DocTypeA", "Ext"}),
        .idAfterDelete = true};
    return t;
}

void rowValues(const Row& r, QVariantList& params)
{
    params << r.AgId << r.DocPref << r.DocNo << r.DocDate << r.DocType << r.DueDate << r.DocAmt << r.AdjAmt << r.BalAmt
           << r.CurDate << r.Interest << r.Account << r.DocPrefA << r.DocNoA << r.DocDateA << r.DocTypeA << r.Ext;
}
}  // namespace

long long NewRun(Connection& datWk, long long lastRunId)
{
    return ReportRun::Replace(datWk, table(), lastRunId, QList<QVariantList>{});
}

void DeleteRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, table(), runId); }

long long WriteRun(Connection& datWk, const QList<Row>& rows)
{
    // Run 0 is never taken, so nothing is deleted; a run without rows holds
    // run 0 (an id without rows is free for another desk's rows).
    if (rows.isEmpty())
        return 0;
    return ReportRun::Replace(datWk, table(), 0, rows.size(),
                              [&](qsizetype i, QVariantList& params) { rowValues(rows.at(i), params); });
}

void WriteRows(Connection& datWk, long long runId, const QList<Row>& rows)
{
    Transaction t(datWk);
    BulkInsert::InsertValues(
        datWk, table().name, QStringList{table().runColumn} + table().columns, rows.size(),
        [&](qsizetype i, QVariantList& params) {
            params << runId;
            rowValues(rows.at(i), params);
        },
        kStep);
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
    ReportFormulas::setCompany(r, st);
    r.setFormula(6, QStringLiteral("CompPhone='") +
                        ReportFormulas::quoted(st.gstrCompPhone + QStringLiteral(" / ") + st.gstrCompExtra2) +
                        QLatin1Char('\''));
}

QString RunSelection(long long runId) { return QStringLiteral("{TmpBW.TmpBWId} = ") + QString::number(runId); }

}  // namespace BillWiseRun
