// Dated rate look-ups of the product and party rate history (PrtyWRate),
// the godown rates (PrdGdnRate) and the account-group rates, the current
// rate from transactions or the master, and the stock value of the books.
#pragma once

#include "core/AppState.h"
#include "core/SqlText.h"

#include <QDate>
#include <QString>
#include <functional>

namespace mdlRptFun {

// Rate kinds of GetPrdRate.
enum RateKind { PurchaseRate = 1, SalesRate = 2, MrpRate = 3, RateA = 4 };

// The product's lines (SPDet joined to SP) in the company and year, of the
// kinds listed in docIds, up to the end of the day, in the godown and the
// location when they are given: the filter the rates of the last line read.
SqlText::Where ProductLinesUpTo(long long prdId, int newId, int oldId, const QString& docIds, const QDate& date,
                                int gdnId, int locId);
// The latest of the lines the condition picks (by date, bill, line): Rate,
// BasRate, UnitId.
QString LatestLineText(const SqlText::Where& w);

// The dated master rate of a product: the party's own rates (actId above 0),
// else the godown's (gdnId above 0), else the general rates; only rows dated
// on or before the date whose rate of the kind is above 0. Within a source
// rows in the asked unit come first, then the latest date, then the highest
// row id. The rate is converted into the unit; 0 when none. When a party is
// given but has no rate, *actIdOut (when given) becomes 0. flag: 0 for the
// ordinary look-up; no other value changes it.
double GetPrdRate(Connection& cnMst, const QDate& date, long long prdId, int unitId, long long actId, int gdnId,
                  long rateKind, int newId, int flag = 0, long long* actIdOut = nullptr);

// Latest general rate of the product: kind 1 PurRate, 2 SalRate, 3 RateA,
// 4 MRP (rows where it is above 0); any other kind the SalRate of the latest
// general row. Converted into the unit.
double GetGenSalRate(long long prdId, const QDate& date, int newId, Connection& cnMst, int unitId, int kind);
// SalRate of the party's latest rate row; not converted.
double GetPrtySalRate(long long actId, long long prdId, const QDate& date, int newId, Connection& cnMst);
// A column of the latest account-group rate of the party's group: 1 StkRate,
// 2 RetailRate, 3 PurRate, 4 DiscRate1, 5 DiscRate2, 6 MRPRate, 7 TaxType,
// 8 TaxRate; not converted.
double GetGrpSalRate(long long actId, long long prdId, const QDate& date, int newId, Connection& cnMst, int kind);

// Current rate: source "Tns" the product's last line of the listed kinds up
// to the date (cn: the year connection), "Mst" the last general master rate
// (cn: the masters connection); side "Pur" or "Sal". Any other source or side
// says "Enter parameters properly." and gives 0.
double PrdCurRateNo(const AppState& st, Connection& cn, int newId, int oldId, const QDate& date, long long prdId,
                    const QString& docIds, const QString& source, const QString& side, int gdnId, int locId,
                    int unitId);

using Progress = std::function<void(int value, int maximum)>;

// Stock value of the open company and year: the products of the group (0:
// all) with stock above 0 at the date (kind "OP" before it, "CL" up to it),
// each in the unit of the unit kind (0 base, 1 second, 2 third unit) times
// its rate. Rate kind 1: the stock valuation's closing-stock basis (the
// last purchase rate up to the date, else the opening-stock rate, else the
// last master purchase rate; its rates come from the masters of st); other
// rate kinds value nothing. "OP" on the year's first day for all groups is the
// opening stock's Qty x Rate (godown and cost centre when not 0).
double GetStkVal(const AppState& st, Connection& cnMst, Connection& cnYear, const QDate& date, int rateKind,
                 long long prdGrpId, int gdnId, int locId, int unitKind, int costId, const QString& kind,
                 const Progress& progress = {});

}  // namespace mdlRptFun
