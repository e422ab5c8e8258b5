// The amount, or the taxable amount, of a stored sales document by data
// model: one definition that the GST returns, the e-way bill and the Tally
// export all use. Each is the sum over the lines plus the footer values,
// rounded to two decimals; a missing document gives 0.
#pragma once

#include "core/Connection.h"

#include <QString>

namespace LXLibBillAmount {

double LXGetBillAmtWIP(Connection& cn, long long spId);
double LXGetBillAmtAmberRetail(Connection& cn, long long spId);
double LXGetBillAmtStd(Connection& cn, long long spId);
// taxPosition "I": the line rates include the tax; "E": they exclude it.
double LXGetBillAmtRetail(Connection& cn, long long spId, const QString& taxPosition);
double LXGetTaxBasicAmtWIP(Connection& cn, long long spId);
double LXGetTaxBasicAmtAmberRetailBill(Connection& cn, long long spId);
double LXGetTaxBasicAmtStd(Connection& cn, long long spId);
// One line's amount without the footer, by its SPDetId.
double Get_TaxBasicAmt_RetailPrd(Connection& cn, long long spDetId, const QString& taxPosition);

enum class Model { None, Wip, Amber, Std, Retail };
Model ModelOf(int modelNumber);

// By the installation's model number; the STD and RETAIL amounts are read on
// `year` (the open year), the others on `cn`.
double LXGetBillAmt(Connection& cn, Connection& year, long long spId, int modelNumber, int docId, int taxSystem,
                    int taxSystem2);

// The same bill amount as SQL for a grouped query over many bills: `lines`
// is summed over a bill's lines, `footer` read from its header, the columns
// qualified by the given table names and a Null counting as 0.
struct AmountSql {
    QString lines;
    QString footer;
};
// The expression with every column qualified by the table and a Null
// counting as 0.
QString NullAsZeroSql(const QString& expression, const QString& table);
AmountSql BillAmtSql(Model model, bool retailInclusive, const QString& lineTable, const QString& headTable);
// The same formulas as written, over the bare column names.
AmountSql BillAmtFormula(Model model, bool retailInclusive);

}  // namespace LXLibBillAmount
