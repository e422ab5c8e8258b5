#include "accounts/ActTally.h"

#include "accounts/FinalAccounts.h"
#include "core/ActBal.h"
#include "core/FurModTemp.h"
#include "core/LibFun01.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>

namespace ActTally {
namespace {

const QString kStep = QStringLiteral("Drill down");

double round2(double v) { return LibFun01::RoundAmount(v, 2); }

// The last day of the twelfth month from the one the year starts in.
QDate lastOfTwelfthMonth(const QDate& yearStart)
{
    const QDate first(yearStart.year(), yearStart.month(), 1);
    return first.addMonths(12).addDays(-1);
}

// The account's movements by day over the year's twelve months, openings on
// the first day.
QList<ActBal::Movement> yearDays(AppState& st, long long actId, long long costId)
{
    return ActBal::Movements(*st.gcnYear, {actId}, st.gdtFrDate, lastOfTwelfthMonth(st.gdtFrDate), true,
                             FinalAccounts::YearBooks(st, costId));
}

}  // namespace

AccountsLevel Accounts(AppState& st, long long grpId, long long costId)
{
    AccountsLevel out;
    out.groupName =
        LibFun01::GetScalar(*st.gcnMst, QStringLiteral("SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = ?"), {grpId})
            .toString();
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE ActGrpId = ? AND NewId = ? ORDER BY ActName"),
        {grpId, st.gintNewId}, kStep);
    QList<long long> ids;
    QList<QString> names;
    while (q.next()) {
        ids << q.value(0).toLongLong();
        names << q.value(1).toString();
    }
    out.read = int(ids.size());
    QHash<long long, ActBal::Movement> moved;
    for (const ActBal::Movement& m :
         ActBal::Movements(*st.gcnYear, ids, st.gdtFrDate, st.gdtToDate, false, FinalAccounts::YearBooks(st, costId)))
        moved.insert(m.actId, m);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const ActBal::Movement m = moved.value(ids.at(i));
        AccountRow r{ids.at(i), names.at(i), round2(m.debit), round2(m.credit), round2(m.debit - m.credit)};
        if (r.debit != 0 || r.credit != 0 || r.balance != 0)
            out.rows.append(r);
    }
    return out;
}

QList<MonthRow> Months(AppState& st, long long actId, long long costId)
{
    const QList<ActBal::Movement> days = yearDays(st, actId, costId);
    QList<MonthRow> out;
    const QDate first(st.gdtFrDate.year(), st.gdtFrDate.month(), 1);
    double running = 0;
    qsizetype d = 0;
    for (int i = 0; i < 12; ++i) {
        const QDate start = first.addMonths(i);
        const QDate end = start.addMonths(1).addDays(-1);
        MonthRow r;
        r.month = start.month();
        r.year = start.year();
        r.monthName = QLocale::c().standaloneMonthName(r.month, QLocale::LongFormat);
        for (; d < days.size() && days.at(d).date <= end; ++d) {
            r.debit += days.at(d).debit;
            r.credit += days.at(d).credit;
        }
        running += r.debit - r.credit;
        r.debit = round2(r.debit);
        r.credit = round2(r.credit);
        r.balance = round2(running);
        out.append(r);
    }
    return out;
}

QList<DayRow> Days(AppState& st, long long actId, int month, int year, long long costId)
{
    const QDate start(year, month, 1);
    const QDate end = start.addMonths(1).addDays(-1);
    QList<DayRow> out;
    double running = 0;
    for (const ActBal::Movement& m : yearDays(st, actId, costId)) {
        running += m.debit - m.credit;
        if (m.date < start || m.date > end)
            continue;
        const DayRow r{m.date, round2(m.debit), round2(m.credit), round2(running)};
        if (r.debit != 0 || r.credit != 0)
            out.append(r);
    }
    return out;
}

QList<VoucherRow> Vouchers(AppState& st, long long actId, const QDate& day, long long costId)
{
    const QList<ActBal::Posting> lines =
        ActBal::Postings(*st.gcnYear, actId, day, day, FinalAccounts::YearBooks(st, costId));
    const QHash<long long, QString> names = FinalAccounts::AccountNames(st).accounts;
    QList<VoucherRow> out;
    for (const ActBal::Posting& p : lines) {
        if (!p.hasLine)
            continue;
        const bool header = p.headerAct == actId;
        const bool debited = (header ? p.headerEffect : p.lineEffect) == QLatin1String("1");
        VoucherRow r;
        r.date = p.docDate;
        r.docNo = p.docPref + QString::number(p.docNo);
        r.type = FurModTemp::DocTypeCode(p.docId);
        r.account = names.value(header ? p.lineAct : p.headerAct);
        (debited ? r.debit : r.credit) = p.amt;
        r.file1Id = p.file1Id;
        r.file2Id = p.file2Id;
        out.append(r);
    }
    return out;
}

}  // namespace ActTally
