// The partners' shares of the profit: each capital account's share per cost
// centre in ActExt, which the balance sheet reads for each partner's "Add
// profit" or "Deduct loss" line.
#pragma once

#include "core/AppState.h"

#include <QHash>
#include <QList>
#include <QString>

namespace ProfitShare {

struct Partner {
    long long actId = 0;
    QString name;
    double share = 0;  // the sum over the cost centres
};
// The capital accounts (group 1) of the company with their total shares, in
// one query. Throws DbError.
QList<Partner> Partners(AppState& st);

struct CostCentre {
    long long costId = 0;
    QString name;
};
QList<CostCentre> CostCentres(AppState& st);

// The account's share in each cost centre that has a row.
QHash<long long, double> CostShares(AppState& st, long long actId);

// Replaces the account's rows with one per cost centre given (a share of 0
// too), in one transaction. Throws DbError (nothing is changed).
void SaveCostShares(AppState& st, long long actId, const QList<QPair<long long, double>>& shares);

// The message of a total that is not 100; empty when it is.
QString TotalCheck(double total);
// The message of cost-centre shares that do not add up to the partner's.
QString CostTotalCheck(double costTotal, double partnerShare);

}  // namespace ProfitShare
