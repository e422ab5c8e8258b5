// Stock valuation as on a date: every product of the company (or of one sub
// group) with its closing quantity and a rate by one of five bases, in the
// unit chosen for it. The quantities come from one pass over the journal and
// each rate source from one query over all products, so the run costs the
// same few queries whatever the number of products; it is written as a run
// of the work table TempTbl1.
#pragma once

#include "core/AppState.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QHash>
#include <QList>

#include <functional>

namespace StockValuation {

// LastRevisedPurchase takes the landing rate of the earliest purchase line up
// to the date; LatestLandingPurchase (the bank stock statement's) that of the
// latest line, its discounts taken as amounts when the line is in the unit.
// LandedPurchase (the year-end carry's) takes the latest line's base rate
// after both discounts and duty, less the bill discount plus tax and
// charges; a line without base quantity gives no rate. ClosingStock (the
// final accounts') takes the latest purchase or goods received line (kinds
// 92 and 94) of any location, else the product's first opening-stock row
// with a rate, else the latest master purchase rate; the first rate above 0
// counts, else the master's as it stands.
enum class Basis {
    LastPurchase = 0,
    LastSales,
    MasterPurchase,
    MasterSales,
    LastRevisedPurchase,
    LatestLandingPurchase,
    LandedPurchase,
    ClosingStock
};

struct Choice {
    QDate date;
    long long prdGrpId = 0;  // 0: every product
    int gdnId = 0;           // 0: every godown
    int unitChoice = 0;      // 0 base, 1 second, 2 third unit
    Basis basis = Basis::LastPurchase;
    // The movement report's sales kinds take the retail bill too. The purchase
    // bases end on the latest line of kind 147 when neither their own source
    // nor the opening stock gives a rate, unless lineOf147 is off.
    bool retailSales = false;
    bool lineOf147 = true;
};

struct Row {
    long long prdGrpId = 0;
    long long prdId = 0;
    double balQty = 0;
    double rate = 0;
    double totQty = 0;  // the moving-item reports' moved quantity; 0 here
};

// The purchase kinds of the purchase bases and the sales kinds of the sales
// basis (the retail bill 210 is not among them).
const QList<int>& PurchaseKinds();
const QList<int>& SalesKinds();

// The company's product sub groups by name, and one by its name (trimmed,
// any case; 0 when none). Throw DbError.
QList<QPair<long long, QString>> SubGroups(const AppState& st);
long long SubGroupByName(const AppState& st, const QString& name);

// One row per product in name order. Throws DbError.
QList<Row> Build(const AppState& st, const Choice& c);
// The same with other quantities by product (absent: 0) in place of the
// closing stock.
QList<Row> Build(const AppState& st, const Choice& c, const QHash<long long, double>& quantities);

// The rate of every product that has one by a basis, in the product's unit
// of the unit choice; products without a rate are absent. Throws DbError.
QHash<long long, double> Rates(const AppState& st, const Choice& c);

// The statements that find each product's latest line of some kinds (see
// Rates), for their plans: the lowest and highest bill of each day before a
// date (with asArray the server's form, the date bound twice); the lowest
// bill dated on or after it; each of n
// products' highest bill below a bound whose line and bill meet the
// conditions (on the server that bill's last such line, its columns as the
// lines between give them); the lines of n products between a lowest and a highest bill;
// the bills from a bound on dated on one of a number of days (with asArray
// the days as one bound array of dates, "{2026-05-10,2026-09-30}"); the
// lines of n bills that meet the conditions. With asArray the products and
// bills come as bound arrays (SqlText::idArray), the server's form.
QString BillsOfDaysText(bool asArray = false);
QString FirstBillFromText();
QString HighestBillText(const QString& conditions, qsizetype n, bool asArray = false,
                        const QString& columns = QStringLiteral("SPDet.PrdId"));
QString LinesBetweenText(const QString& columns, const QString& where, qsizetype n, bool asArray = false);
QString LateBillsText(qsizetype days, bool asArray = false);
QString LinesOfBillsText(const QString& columns, const QString& conditions, qsizetype n, bool asArray = false);
// The server's first line of each product of the lines chosen by where: the
// latest by date, or the earliest, then the highest bill and line.
QString FirstLinesText(const QString& columns, const QString& where, bool latest);

// The value of the products of the choice whose quantity (absent: 0) is
// above 0, each at its rate by the basis: the closing stock of the profit
// and loss account and the balance sheet. Told (0, products) first and then
// each product done. Throws DbError.
double Value(const AppState& st, const Choice& c, const QHash<long long, double>& quantities,
             const std::function<void(int done, int total)>& progress = {});

// TempTbl1 and its rows, in the order of the products, each with its value
// (quantity times rate, to the paisa) for the report to total.
const ReportRun::Table& Table();
QList<QVariantList> Rows(const QList<Row>& rows);

}  // namespace StockValuation
