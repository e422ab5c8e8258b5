#include "accounts/CashRegisters.h"

#include "core/KindRows.h"

#include <QList>
#include <QSqlQuery>

namespace CashRegisters {

namespace {

const QList<Member>& members()
{
    static const QList<Member> all{
        {Kind::Receipt,
         QStringLiteral("frmRcptRegRpt"),
         QStringLiteral("Receipt Register"),
         {QStringLiteral("15"), QStringLiteral("67")},
         QStringLiteral("RptRcptReg.rpt"),
         QStringLiteral("RptRcptRegSQL.rpt"),
         QStringLiteral("Receipt Register for  "),
         QString(),
         true,
         QStringLiteral("Debit Account")},
        {Kind::Payment,
         QStringLiteral("frmPayRegRpt"),
         QStringLiteral("Payment Register"),
         {QStringLiteral("16"), QStringLiteral("68")},
         QStringLiteral("RptPayReg.rpt"),
         QStringLiteral("RptPayRegSQL.rpt"),
         QStringLiteral("Payment Register for  "),
         QString(),
         true,
         QStringLiteral("Credit Account")},
        {Kind::Deposit,
         QStringLiteral("frmCshDepRegRpt"),
         QStringLiteral("Cash Deposit Register"),
         {QStringLiteral("62")},
         QStringLiteral("RptCshDepReg.rpt"),
         QStringLiteral("RptCshDepRegSQL.rpt"),
         QStringLiteral("Cash Deposit Register for  "),
         QString(),
         false,
         QString()},
        {Kind::Withdrawal,
         QStringLiteral("frmCshWthRegRpt"),
         QStringLiteral("Cash Withdrawal Register"),
         {QStringLiteral("63")},
         QStringLiteral("RptWithdrawalReg.rpt"),
         QStringLiteral("RptWithdrRegSQL.rpt"),
         QStringLiteral("Cash Withdrawal Register for  "),
         QString(),
         false,
         QString()},
        {Kind::Income,
         QStringLiteral("frmIncoRpt"),
         QStringLiteral("Income Report"),
         {QStringLiteral("15"), QStringLiteral("67")},
         QStringLiteral("RptInco.rpt"),
         QStringLiteral("RptInco.rpt"),
         QStringLiteral("Income Report for  "),
         QStringLiteral("INCO"),
         true,
         QString()},
        {Kind::Expense,
         QStringLiteral("frmExpeRpt"),
         QStringLiteral("Expences Register"),
         {QStringLiteral("16"), QStringLiteral("68")},
         QStringLiteral("RptExpe.rpt"),
         QStringLiteral("RptExpe.rpt"),
         QStringLiteral("Expences Report for  "),
         QStringLiteral("EXPN"),
         true,
         QString()},
    };
    return all;
}

QString dateOf(const QDate& d) { return d.toString(QStringLiteral("yyyy,MM,dd")); }

// "({File1.DocId}='15' OR {File1.DocId}='67')", or the one kind bare.
QString kinds(const Member& m)
{
    QStringList each;
    for (const QString& id : m.docIds)
        each << QStringLiteral("{File1.DocId}='") + id + QLatin1Char('\'');
    return each.size() == 1 ? each.first() : QLatin1Char('(') + each.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace

const Member& MemberOf(Kind kind) { return KindRows::rowOf(members(), kind); }

QString SelectionFormula(const Ask& ask)
{
    const Member& m = MemberOf(ask.kind);
    const QString company = QStringLiteral("{File1.NewId}=") + QString::number(ask.newId) +
                            QStringLiteral(" and {File1.OldId}=") + QString::number(ask.oldId) +
                            QStringLiteral(" and {File1.SttsId}='") + ask.sttsId + QLatin1Char('\'');
    QString f = QStringLiteral("{File1.DocDate} >= date(") + dateOf(ask.from) +
                QStringLiteral(") and {File1.DocDate} <= date(") + dateOf(ask.to);
    if (!m.groupType.isEmpty()) {
        f += QStringLiteral(")");
        if (ask.headerAct != 0)
            f += QStringLiteral(" and {File1.ActId} = ") + QString::number(ask.headerAct);
        return f + QStringLiteral(" and ") + kinds(m) + QStringLiteral(" and ") + company +
               QStringLiteral(" and {ActGrpMst.ActGrpType}='") + m.groupType + QLatin1Char('\'');
    }
    if (ask.headerAct == 0 && m.headerAll)
        f += QStringLiteral(") and ");
    else
        f += QStringLiteral(")and {File1.ActId} = ") + QString::number(ask.headerAct) +
             (ask.kind == Kind::Receipt ? QStringLiteral(" and ") : QStringLiteral("and "));
    f += kinds(m) + QStringLiteral(" and ") + company;
    if (ask.lineSelected && !m.lineFrame.isEmpty())
        f += QStringLiteral(" and {File2.ActId}=") + QString::number(ask.lineAct);
    if (ask.kind == Kind::Receipt && ask.depositList > 0)
        f += QStringLiteral(" and Left( Trim({File1.File1Ext}),1 ) = '") + QString::number(ask.depositList) +
             QLatin1Char('\'');
    return f;
}

QString ReportFile(const Ask& ask, bool sortByNumber, bool server)
{
    const Member& m = MemberOf(ask.kind);
    if (ask.kind == Kind::Receipt) {
        if (ask.depositList > 0 && !server)
            return QStringLiteral("RptChqDep1.rpt");
        if (sortByNumber)
            return server ? QStringLiteral("RptRcptRegNoSQL.rpt") : QStringLiteral("RptRcptRegNo.rpt");
    }
    return server ? m.reportSql : m.report;
}

QString Title(const Ask& ask, const QString& accountText)
{
    const Member& m = MemberOf(ask.kind);
    if (ask.kind == Kind::Receipt && ask.depositList > 0) {
        const QString fmt = QStringLiteral("dd-MMM-yyyy");
        return QStringLiteral("Cheque deposit list - %1  ").arg(ask.depositList) + accountText +
               QStringLiteral("  From  ") + ask.from.toString(fmt) + QStringLiteral(" to ") + ask.to.toString(fmt);
    }
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    return m.title + accountText + QStringLiteral("  From  ") + ask.from.toString(fmt) + QStringLiteral(" to ") +
           ask.to.toString(fmt);
}

namespace {

// The accounts of the company of the group types, with a condition more.
QSqlQuery accounts(Connection& mst, int newId, const QStringList& groupTypes, const QString& more, QVariantList params)
{
    QString sql = QStringLiteral("Select ActMst.ActId, ActMst.ActName from ActMst");
    QString where = QStringLiteral(" where ActMst.NewId = ?");
    params.prepend(newId);
    if (!groupTypes.isEmpty()) {
        sql += QStringLiteral(", ActGrpMst");
        where += QStringLiteral(" and ActMst.ActGrpId = ActGrpMst.ActGrpId and ActGrpMst.ActGrpType in (");
        QStringList marks;
        for (qsizetype i = 0; i < groupTypes.size(); ++i) {
            marks << QStringLiteral("?");
            params.insert(1 + i, groupTypes.at(i));
        }
        where += marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return mst.exec(sql + where + more + QStringLiteral(" order by ActMst.ActId"), params,
                    QStringLiteral("Account Validating"));
}

}  // namespace

QStringList AccountNames(Connection& mst, int newId, const QStringList& groupTypes)
{
    QSqlQuery q = accounts(mst, newId, groupTypes, QString(), {});
    QStringList names;
    while (q.next())
        names << q.value(1).toString();
    return names;
}

QString NameOfCode(Connection& mst, int newId, long long actId, const QStringList& groupTypes)
{
    QSqlQuery q = accounts(mst, newId, groupTypes, QStringLiteral(" and ActMst.ActId = ?"), {actId});
    return q.next() ? q.value(1).toString() : QString();
}

}  // namespace CashRegisters
