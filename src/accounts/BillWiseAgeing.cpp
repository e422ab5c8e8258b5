/*
 * Checks the three ageing limits, writes them as formula text, and collects one account's open
 * items as rows. ProsRpt reads the items of one side from the year database into memory, then asks
 * for the adjustments of each on the same connection and keeps those with a balance left.
 * DetailSelection does not use these rows: it builds a filter text on AgA1 and AgA2 for the detail
 * report. The functions share no state, so a caller has to run FormValid itself before it relies
 * on the limits.
 */
#include "accounts/BillWiseAgeing.h"

#include "accounts/BillWise.h"
#include "accounts/BillWiseRun.h"
#include "core/LibFun01.h"

#include <QSqlQuery>

namespace BillWiseAgeing {

namespace {
const QString kStep = QStringLiteral("ProsRpt");

// A number as the report formulas always got it: a leading blank for zero
// and above.
QString numberText(double v)
{
    // Up to 15 significant digits and no trailing zeros: 30 gives " 30", 7.5 gives " 7.5", -5
    // gives "-5".
    const QString t = QString::number(v, 'g', 15);
    return v >= 0 ? QLatin1Char(' ') + t : t;
}

QString datePiece(int v) { return v < 10 ? QStringLiteral("0%1").arg(v) : QStringLiteral(" %1").arg(v); }
}  // namespace

// The first failing check decides the message. A limit of 0 is not compared with the next one, so
// 0, 30, 60 passes, while 30, 30, 60 fails on the second limit and 30, 60, 60 on the third. After
// a positive limit the next must be larger, so 30, 0, 0 fails too.
Check FormValid(const QString& age1, const QString& age2, const QString& age3)
{
    if (age1.isEmpty() && age2.isEmpty() && age3.isEmpty())
        return {QStringLiteral("Please enter the ageing days."), false};
    const double d1 = LibFun01::Val(age1);
    const double d2 = LibFun01::Val(age2);
    const double d3 = LibFun01::Val(age3);
    // A negative limit can only be pasted; no column could hold its bills.
    if (d1 < 0 || d2 < 0 || d3 < 0)
        return {QStringLiteral("Ageing days should not be less than zero"), true};
    if (d1 > 0 && d1 >= d2)
        return {QStringLiteral("Second ageing days sould be more than first."), false};
    if (d2 > 0 && d2 >= d3)
        return {QStringLiteral("Third ageing days sould be more than second."), false};
    return {};
}

QString LimitText(const QString& box) { return numberText(LibFun01::Val(box)); }

BillWiseReports::Collected ProsRpt(Connection& year, Connection& datSet, const Selection& s,
                                   const BillWiseReports::Progress& progress)
{
    QSqlQuery q = year.exec(QStringLiteral("Select AgA1Id, NewId, DocId, DocPref, DocNo, DocDate, DueDate, DocAmt "
                                           "from AgA1 Where ActId = ? and NewId = ? and OldId = ? and LocId = ? and "
                                           "ActEffect = ? and DocDate <= ? order by AgA1Id"),
                            {s.actId, s.books.newId, s.books.oldId, s.books.locId,
                             s.receivable ? QStringLiteral("1") : QStringLiteral("2"), s.asOn},
                            kStep);
    struct Item {
        long long agA1Id;
        int newId;
        int docId;
        QVariant docPref, docNo, docDate, dueDate;
        double docAmt;
    };
    QList<Item> items;
    while (q.next())
        items.append({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3), q.value(4),
                      q.value(5), q.value(6), q.value(7).toDouble()});
    BillWiseReports::Collected out;
    out.found = int(items.size());
    // Leaves before the document types are read; found stays 0.
    if (items.isEmpty())
        return out;

    const QHash<int, QString> types = BillWiseRun::DocTypes(datSet);
    int done = 0;
    for (const Item& it : items) {
        if (progress)
            progress(++done, out.found);
        // Stored amounts have two decimals; a sum of them may not, and a bill
        // settled in full must not show as 0.00 pending.
        const double balance = LibFun01::RoundAmount(it.docAmt - BillWise::AdjustedSum(year, it.newId, it.agA1Id));
        // An exact comparison will do because the balance is already rounded: 0.3 less 0.1 and 0.2
        // leaves a tiny binary remainder, which rounds to 0. An item adjusted beyond its amount
        // has a negative balance and is kept.
        if (balance == 0)
            continue;
        BillWiseRun::Row r;
        r.DocPref = it.docPref;
        r.DocNo = it.docNo;
        r.DocDate = it.docDate;
        // An id without a known type gives an empty text.
        r.DocType = types.value(it.docId);
        r.DueDate = it.dueDate;
        r.DocAmt = it.docAmt;
        r.BalAmt = balance;
        r.Ext = QString();
        r.CurDate = s.asOn;
        out.rows << r;
    }
    return out;
}

QString DetailSelection(const QDate& asOn, int newId, int oldId, long long actId)
{
    // 5 October 2018 becomes "date( 2018, 10,05) ": the year and a two-digit piece carry a blank,
    // a one-digit piece a zero.
    const QString date =
        QStringLiteral("date(%1,%2,%3) ").arg(numberText(asOn.year()), datePiece(asOn.month()), datePiece(asOn.day()));
    // The date limits both tables here, whereas ProsRpt passes no date to AdjustedSum.
    return QStringLiteral("{AgA1.DocDate} <= ") + date + QStringLiteral(" and {AgA2.DocDate} <= ") + date +
           QStringLiteral(" and {AgA1.NewId} = ") + QString::number(newId) + QStringLiteral(" and {AgA1.OldId} = ") +
           QString::number(oldId) + QStringLiteral(" and {AgA1.ActId} = ") + numberText(double(actId));
}

}  // namespace BillWiseAgeing
