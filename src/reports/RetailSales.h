// The retail sales list: the retail bills (kind 210) of a period that carry
// patient details, one row per bill with its value ("Summary Report") or one
// per bill line ("Detail Report"), each with its total row. A bill's value is
// its lines' rate x quantity less both discounts plus excise, summed in one
// grouped query.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace RetailSales {

struct Choice {
    QDate frDate{};
    QDate toDate{};
    QString patient{};    // "" or "<ALL>": every patient
    long long actId = 0;  // 0: every account
    long long prdId = 0;  // detail only; 0: every product
    bool detail = false;
};

struct List {
    QList<QStringList> rows;  // the bills or lines, then the total row; empty without a bill
    int totalRow = -1;        // the bold total row's index, -1 without one
};

// The columns of the list for the report type.
QList<LvwColumn> Columns(bool detail);

// The list for the choice. Throws DbError.
List Build(const AppState& st, const Choice& c);

}  // namespace RetailSales
