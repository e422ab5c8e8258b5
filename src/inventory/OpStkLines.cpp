/*
 * Describes the opening-stock grid and does the arithmetic of its lines. The column list, the
 * figure lookup and the GST parts are all tied to the Col numbers, so a column added or moved has
 * to be changed in each of them. Amounts flow one way: quantity, rate and percentages give the tax
 * values, those give the line value, and the totals add up what the lines already hold.
 */
#include "inventory/OpStkLines.h"

#include "core/LibFun01.h"

namespace OpStkLines {

// Entries are in the order of Col, since the position in the list is the column number. The six
// nameless entries of width 0 are the id and code columns from ColPrdId on.
const QList<Column>& Columns()
{
    using K = Kind;
    static const QList<Column> cols = {
        {QStringLiteral("Sr."), 5, false, K::None},
        {QStringLiteral("Prod.Code"), 9, false, K::Text},
        {QStringLiteral("Prod Name"), 77, false, K::List},
        {QStringLiteral("Batch No"), 22, false, K::Text},
        {QStringLiteral("Expiry Date"), 24, false, K::Date},
        {QStringLiteral("Qty"), 18, false, K::Number},
        {QStringLiteral("Free Qty"), 18, false, K::Number},
        {QStringLiteral("Unit"), 15, true, K::List},
        {QStringLiteral("Rate"), 20, true, K::Number},
        {QStringLiteral("Stockist Rate"), 14, true, K::Number},
        {QStringLiteral("Retailer Rate"), 14, true, K::Number},
        {QStringLiteral("MRP"), 15, true, K::Number},
        {QStringLiteral("Tax Type"), 8, false, K::List},
        {QStringLiteral("Tax Rate"), 8, true, K::Number},
        {QStringLiteral("Tax Val"), 7, true, K::Number},
        {QStringLiteral("SGST %"), 14, true, K::Number},
        {QStringLiteral("SGST Val"), 18, true, K::Number},
        {QStringLiteral("IGST %"), 13, true, K::Number},
        {QStringLiteral("IGST Val"), 16, true, K::Number},
        {QStringLiteral("CESS %"), 15, true, K::Number},
        {QStringLiteral("CESS Val"), 18, true, K::Number},
        {QStringLiteral("Value"), 18, true, K::NoTyping},
        {QString(), 0, false, K::NoTyping},
        {QString(), 0, false, K::NoTyping},
        {QString(), 0, false, K::NoTyping},
        {QString(), 0, false, K::NoTyping},
        {QString(), 0, false, K::NoTyping},
        {QString(), 0, false, K::NoTyping},
    };
    return cols;
}

// Returns a pointer to a member, so one routine can read or write the figure of whichever column
// is being edited, as line.*ptr. The GST columns are not in the switch; they are resolved through
// GstParts.
double Line::*FigureOf(int col)
{
    switch (col) {
    case ColQty: return &Line::qty;
    case ColFree: return &Line::freeQty;
    case ColRate: return &Line::rate;
    case ColRate1: return &Line::rate1;
    case ColRate2: return &Line::rate2;
    case ColMrp: return &Line::mrp;
    case ColTaxRate: return &Line::taxRate;
    case ColTaxVal: return &Line::taxVal;
    case ColValue: return &Line::value;
    default: break;
    }
    const GstPart* g = GstPartOf(col);
    return !g ? nullptr : col == g->rateCol ? g->rate : g->val;
}

const GstPart* GstPartOf(int col)
{
    for (const GstPart& g : GstParts)
        if (col == g.rateCol || col == g.valCol)
            return &g;
    return nullptr;
}

// The range test relies on the six GST columns standing together in Col, from ColSgstRate to
// ColCessVal.
bool ServerHides(int col) { return col == ColFree || (col >= ColSgstRate && col <= ColCessVal); }

const QList<TaxType>& TaxTypes()
{
    static const QList<TaxType> types = {{QStringLiteral("VATE"), 1},
                                         {QStringLiteral("CST"), 2},
                                         {QStringLiteral("LST"), 3},
                                         {QStringLiteral("RST"), 4},
                                         {QStringLiteral("VATI"), 6}};
    return types;
}

QString TaxTypeName(int code)
{
    for (const TaxType& t : TaxTypes())
        if (t.code == code)
            return t.name;
    return {};
}

// Only the given name is trimmed and upper-cased, so names in the table must be in capitals: " cst
// " gives 2.
int TaxTypeCode(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    for (const TaxType& t : TaxTypes())
        if (t.name == n)
            return t.code;
    return 0;
}

namespace {
double shown(double v) { return LibFun01::RoundAmount(v, 2); }
}  // namespace

// Each tax is rounded before the sum, so the value agrees with the figures on screen. With 3 x 10,
// tax 1.234 and SGST 0.756 it is 30 + 1.23 + 0.76 = 31.99.
double FullValue(const Line& l)
{
    return shown(l.qty * l.rate + shown(l.taxVal) + shown(l.sgstVal) + shown(l.igstVal) + shown(l.cessVal));
}

// Leaves taxVal alone, so a typed tax amount survives; set it beforehand if it has to follow the
// rate. For 10 x 50 with SGST 9 and no other tax, sgstVal is 45 and the value 545.
void CalTax(Line& l)
{
    const double amount = l.qty * l.rate;
    for (const GstPart& g : GstParts)
        l.*g.val = shown(amount * l.*g.rate / 100);
    l.value = FullValue(l);
}

// Not rounded here; a caller storing the result rounds it.
double TaxOf(const Line& l) { return l.qty * l.rate * l.taxRate / 100; }

double TotalQty(const QList<Line>& lines)
{
    double sum = 0;
    for (const Line& l : lines)
        sum += l.qty;
    return sum;
}

// Adds the stored values, so a line whose figures changed needs CalTax first. An empty entry line
// adds 0.
double TotalAmount(const QList<Line>& lines)
{
    double sum = 0;
    for (const Line& l : lines)
        sum += l.value;
    return sum;
}

}  // namespace OpStkLines
