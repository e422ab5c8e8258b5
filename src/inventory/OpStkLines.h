// The lines of the opening-stock window: one batch of one product in the
// window's godown and cost centre, its grid columns, its tax types and the
// sums a line and the totals are made of.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace OpStkLines {

// The grid's columns; Col numbers are the grid's column numbers.
enum Col {
    ColSr = 0,
    ColCode,
    ColName,
    ColBatch,
    ColExpiry,
    ColQty,
    ColFree,
    ColUnit,
    ColRate,
    ColRate1,
    ColRate2,
    ColMrp,
    ColTaxType,
    ColTaxRate,
    ColTaxVal,
    ColSgstRate,
    ColSgstVal,
    ColIgstRate,
    ColIgstVal,
    ColCessRate,
    ColCessVal,
    ColValue,
    ColPrdId,
    ColUnitId,
    ColLocator,
    ColPrdEntId,
    ColTaxCode,
    ColPrdEntDetId,
    ColCount
};

// How a column is typed into.
enum class Kind { None, Text, Number, List, Date, NoTyping };

struct Column {
    QString caption;
    int width = 0;  // in characters; 0 hides the column
    bool right = false;
    Kind kind = Kind::None;
};
// The 28 columns; the server form hides the free quantity and the GST
// columns, which hold 0 there.
const QList<Column>& Columns();
// Columns a server-form grid does not show.
bool ServerHides(int col);

struct Line {
    long long prdId = 0;
    QString prdCode, prdName;
    QString batchNo;
    QString expiry;  // as entered; dd/MMM/yyyy when picked
    double qty = 0, freeQty = 0;
    long long unitId = 0;
    QString unitName;
    double rate = 0, rate1 = 0, rate2 = 0, mrp = 0;
    int taxType = 0;
    QString taxTypeName;
    double taxRate = 0, taxVal = 0;
    double sgstRate = 0, sgstVal = 0, igstRate = 0, igstVal = 0, cessRate = 0, cessVal = 0;
    double value = 0;
    long long opStkId = 0;  // the stored row a shown line came from; 0 for a new line
    long long prdEntId = 0;
    long long prdEntDetId = 0;

    bool hasProduct() const { return prdId > 0; }
    bool stored() const { return prdEntId > 0; }
};

// The figure a column shows and is typed into; null for the other columns.
double Line::*FigureOf(int col);

// The three GST parts of a line (SGST, IGST, cess): their columns and fields.
struct GstPart {
    int rateCol, valCol;
    double Line::*rate;
    double Line::*val;
};
inline constexpr GstPart GstParts[] = {{ColSgstRate, ColSgstVal, &Line::sgstRate, &Line::sgstVal},
                                       {ColIgstRate, ColIgstVal, &Line::igstRate, &Line::igstVal},
                                       {ColCessRate, ColCessVal, &Line::cessRate, &Line::cessVal}};
// The part whose rate or value column this is; null for the other columns.
const GstPart* GstPartOf(int col);

// Tax types of a line: "VATE" 1, "CST" 2, "LST" 3, "RST" 4, "VATI" 6.
struct TaxType {
    QString name;
    int code;
};
const QList<TaxType>& TaxTypes();
QString TaxTypeName(int code);
// 0 when the name is none of them (compared without regard to case).
int TaxTypeCode(const QString& name);

// Qty x Rate plus the tax and the three GST values, each as shown (two decimals).
double FullValue(const Line& l);
// The GST values from their percentages, then the full value.
void CalTax(Line& l);
// Tax value from the tax rate, as the quantity and rate checks give it.
double TaxOf(const Line& l);

// Sum of the quantities and of the values of the lines.
double TotalQty(const QList<Line>& lines);
double TotalAmount(const QList<Line>& lines);

}  // namespace OpStkLines
