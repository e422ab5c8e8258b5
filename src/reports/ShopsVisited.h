// Shops visited: for one account group and a period, how many sales bills
// each account of the group received (from every salesman or one) and the
// date of the first, then the bills and the shops that had any. The bills are
// counted in one grouped query.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace ShopsVisited {

struct Choice {
    long long groupId = 0;
    long long salesmanId = 0;  // 0: every salesman
    QDate from, to;
};

struct Result {
    // "Name", "No of Bills", "First Bill Date" of each account in name
    // order, then "Total ", a blank row, "Numbers of shops visited" and a
    // blank row.
    QList<QStringList> rows;
    int accounts = 0;
    long long bills = 0;
    int shops = 0;
};

// The sales kinds counted.
const QList<int>& SalesKinds();

// Throws DbError.
Result Run(const AppState& st, const Choice& c);

}  // namespace ShopsVisited
