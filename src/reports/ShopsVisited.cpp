/*
 * Joins two queries in memory. The first groups the year's sales bills by account and keeps each
 * account's count and earliest date in a hash. The second walks the accounts of the chosen group
 * in name order and looks each one up there. An account without bills therefore still gets a row,
 * and bills of accounts outside the group are read but never counted.
 */
#include "reports/ShopsVisited.h"

#include "core/SqlText.h"
#include "stock/StockSql.h"
#include "reports/YearDocs.h"

#include <QHash>
#include <QSqlQuery>

using SqlText::Where;

namespace ShopsVisited {

namespace {

const QString kStep = QStringLiteral("(Loding) ");

// A default Bills, with count 0 and an invalid date, stands for an account that had no bill.
struct Bills {
    long long count = 0;
    QDate first;
};

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<int>& SalesKinds()
{
    static const QList<int> kinds{2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120, 122,
                                  124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224, 228, 263};
    return kinds;
}

Result Run(const AppState& st, const Choice& c)
{
    Where w;
    YearDocs::addPeriod(w, st, QString(), c.from, c.to);
    // A salesmanId of 0 adds no condition, so the bills of every salesman are counted.
    w.addIfPositive(QStringLiteral("SManId"), c.salesmanId);
    w.addIn(QStringLiteral("DocId"), SalesKinds());
    QSqlQuery q = StockSql::year(st).exec(QStringLiteral("SELECT Act1Id, count(SPId), min(DocDate) FROM SP") + w.sql() +
                                              QStringLiteral(" GROUP BY Act1Id"),
                                          w.params, kStep);
    QHash<long long, Bills> bills;
    while (q.next())
        bills.insert(q.value(0).toLongLong(), {q.value(1).toLongLong(), ::toDate(q.value(2))});

    Result r;
    QSqlQuery a = StockSql::masters(st).exec(
        QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE NewId = ? AND ActGrpId = ? ORDER BY ActName, ActId"),
        {st.gintNewId, c.groupId}, kStep);
    while (a.next()) {
        // An account missing from the hash gets the default Bills, which prints as two empty
        // cells. Accounts with 3, 0 and 2 bills give accounts 3, bills 5 and shops 2.
        const Bills b = bills.value(a.value(0).toLongLong());
        ++r.accounts;
        r.bills += b.count;
        if (b.count > 0)
            ++r.shops;
        r.rows.append({SqlText::text(a.value(1)) + QLatin1Char(' '), b.count > 0 ? QString::number(b.count) : QString(),
                       b.first.isValid() ? b.first.toString(QStringLiteral("dd-MMM-yyyy")) : QString()});
    }
    // Four closing rows follow the accounts, so rows holds accounts + 4 entries: 7 for three
    // accounts.
    r.rows.append({QStringLiteral("Total "), QString::number(r.bills), QString()});
    r.rows.append({QStringLiteral(" "), QString(), QString()});
    r.rows.append({QStringLiteral("Numbers of shops visited"), QString::number(r.shops), QString()});
    r.rows.append({QStringLiteral(" "), QString(), QString()});
    return r;
}

}  // namespace ShopsVisited
