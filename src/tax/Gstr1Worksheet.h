// The GSTR-1 workbook that a shop loads into the GST offline tool: the sales
// bills of a period as b2b, b2cl and b2cs rows and the HSN summary, written
// into a copy of the tool's Excel template (or our stand-in of it). The rows
// come from a few grouped queries over the period; the workbook is written
// in one pass.
#pragma once

#include "tax/GstModel.h"

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace Gstr1Worksheet {

struct Params {
    QDate from;
    QDate to;
    QString modelCode;       // "AMBER", "STD", "RETAIL" or "WIP"
    QList<int> salesDocIds;  // the model's sales kinds when empty
    int taxSystem1 = 0;      // company option string 1, position 25
    int taxSystem2 = 0;      // company option string 2, position 50
    QString programFolder;   // where the tool's template KVDATGST.MDB is looked for
    QString outputFolder;    // where the workbook goes; the data folder when empty
    // Told what the run is doing as each step starts (the window's caption).
    std::function<void(const QString&)> caption;
};

struct B2bRow {
    QString gstin, name, invoiceNo, date;
    double invoiceValue = 0;
    QString placeOfSupply;
    double rate = 0, taxable = 0, cess = 0;
};
struct B2clRow {
    QString invoiceNo, date;
    double invoiceValue = 0;
    QString placeOfSupply;
    double rate = 0, taxable = 0, cess = 0;
};
struct B2csRow {
    QString placeOfSupply;
    double rate = 0, taxable = 0, cess = 0;
};
struct HsnRow {
    QString hsn, description, uqc;
    double qty = 0, totalValue = 0, taxable = 0, igst = 0, cgst = 0, sgst = 0, cess = 0;
};

struct Rows {
    QList<B2bRow> b2b;
    QList<B2clRow> b2cl;
    QList<B2csRow> b2cs;
    QList<HsnRow> hsn;
    // The bills the portal would refuse, each named with why (an invoice
    // number or a party's GSTIN it does not take): no workbook is written.
    QStringList refused;
};

struct Result {
    bool ok = false;
    QString reason;  // why no workbook was written
    QString path;    // the workbook written
};

using GstModel::ModelCode;
using GstModel::SalesDocIds;

// "GSTR1_Excel_V1.4_Jul_Sep_2017.xlsx" for July to September 2017.
QString FileName(const QDate& from, const QDate& to);

// The bills of the period cut into rows, one row per bill and tax rate
// (b2b, b2cl) or per place of supply and rate (b2cs), in bill date order.
Rows Collect(AppState& st, const Params& p);
// Brings PrdHSN up to date for the products sold in the period (one
// transaction) and sums the period's lines by HSN code, in code order.
QList<HsnRow> HSN_Summary(AppState& st, const Params& p);

// One complete run: the rows, the template and the workbook.
Result Exporting_GST_Offline_Sheet(AppState& st, const Params& p);

// The export button: asks, runs and says how it went.
void Export_To_GST_Offline_Worksheet(AppState& st, const Params& p);

}  // namespace Gstr1Worksheet
