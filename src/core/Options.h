// Settings kept as strings of one-character options read by position: the
// company strings NewRes1/NewRes2/NewRes3 of NewMst (system database) and the
// entry-form string FormDef.Ext1 (settings database).
#pragma once

#include "core/Connection.h"

#include <QString>

namespace Options {

// Character pos (1-based) as a number: a digit gives its value; a blank, a
// letter, any other character or a position past the end gives 0.
int OptNum(const QString& options, int pos);
// Character pos as text; "" past the end.
QString OptChar(const QString& options, int pos);

// NewRes1, NewRes2 or NewRes3 (which = 1, 2, 3) of the company; "" when the
// company or the value is missing.
QString ReadCompanyString(Connection& sys, int newId, int which);
// FormDef.Ext1 of the window (name compared trimmed and upper-cased) for the
// company and year; "" when there is no row.
QString ReadFormString(Connection& set, const QString& formName, int newId, int oldId);

struct CompanyOptions {
    QString res1, res2, res3;

    // --- NewRes1
    QString PrdNoCtrl;       // 2: number control of imported products; "0" when blank
    int AutoUpPurRate = 0;   // 3: 1 records the product's supplier on a purchase save
    QString RoundCodeText;   // 4 as stored; empty means the rounding is not given
    int RoundCode = 0;       // 4: 0 none, 1 0.05, 2 0.10, 3 0.20, 4 0.25, 5 0.50, 6 one rupee
    int RoundStyle = 0;      // 5: 1 full, 2 half (0 counts as 1 where rounded)
    QString RetlCodeMode;    // 6: "1", "2", "3", "4", "6" build a retail code
    bool NoDupOpStk = true;  // 7: only "0" lets a product repeat in opening stock
    int NegStock = 0;        // 8: 0 allow, 1 refuse, 2 ask
    int CompType = 0;        // 10: 1 Super Stockist, 2 Stockist, 3 Retail Shop, 0 not defined
    int NoCtrlOffRate = 0;   // 11: 1 latest purchase, 2 master, 3 party, 4 account-group wise
    QString SalRateSys;      // 18: "9" general, "A" party's, "0" purchase, "C" group wise, "D" charity
    int AutoUpGenRate = 0;   // 23
    int AutoUpPrtyRate = 0;  // 24
    int LineTaxMode = 0;     // 25: 1, 2 rates exclude tax, 3 include
    int DiscPickUp = 0;      // 27: 1 general discount, 3 account-group wise
    int WsPrintMode = 0;     // 35: 0 text to printer, 1 report to printer, 2 to screen, 3 ask
    int ProtectSalRate = 0;  // 36: 1 asks the edit password before a rate is typed
    int CommonCounter = 0;   // 43
    int ChargeCols = 0;      // 45: 1 local levies take part

    // --- NewRes2
    int RtPrintMode = 0;  // 26: print mode of walk-in bills, values as WsPrintMode
    QString CtrlSalRate;  // 39: "0" refuses a rate below the purchase rate
    int DefQtyOne = 0;    // 47: 1 gives a new line quantity 1
    int TaxMode2 = 0;     // 50

    // --- NewRes3
    int PurRateSys = 0;  // 2: 0 standard, 1 account-group wise, 2 master general rates
    int BillFromDC = 0;  // 4: 1 wholesale bills only from delivery challans

    // Positions the table does not name.
    int res1Num(int pos) const { return OptNum(res1, pos); }
    int res2Num(int pos) const { return OptNum(res2, pos); }
    int res3Num(int pos) const { return OptNum(res3, pos); }
};

struct FormOptions {
    QString ext1;

    int DiscOpt = 0;      // 2: 1 % of gross, 2 Qty2 x rate, 3 Qty x rate
    int TaxPos = 0;       // 4: 1 tax in the footer, 2 in the lines
    int FreeQtyOpt = 0;   // 5: 2 hides the free quantity
    int TaxOnWhat = 0;    // 6: 1 tax on MRP, 2 on rate
    int TaxExempted = 0;  // 10
    int AddOthInTax = 0;  // 12: 1 add-other inside the tax base
    int DecInRate = 0;    // 17: rate decimals, 0 or less = two
    int AddOthOpt = 0;    // 20: 0 none, 1 add other, 2 add-on free goods

    int num(int pos) const { return OptNum(ext1, pos); }
};

CompanyOptions CompanyOptionsFrom(const QString& res1, const QString& res2, const QString& res3);
CompanyOptions ReadCompanyOptions(Connection& sys, int newId);

FormOptions FormOptionsFrom(const QString& ext1);
FormOptions ReadFormOptions(Connection& set, const QString& formName, int newId, int oldId);

}  // namespace Options
