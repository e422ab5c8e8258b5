#include "sales/SalesFooter.h"

namespace SalesFooter {

int Derive(Fields& f, int code, const Bases& b)
{
    TradeFooter::Bases rules;
    rules.total = b.total;
    // A discount with tax in the lines on the MRP comes off the lines without
    // their tax; otherwise off the lines total.
    rules.discBase = b.taxPos == 2 && b.mrpRate == 1 ? b.mrpBase : b.total;
    rules.discValBase = rules.discBase;
    rules.totMRP = b.totMrp;
    rules.totFG = b.totFG;
    rules.taxOnRate = b.mrpRate == 2;
    rules.taxType = b.taxType;
    rules.keepDiscVal = b.retail;
    rules.lessOtherOnAddOther = true;
    QList<Msg::Box> messages;  // the sales rules say nothing
    return TradeFooter::Derive(f, code, rules, messages);
}

double Net(const Fields& f, const Bases& b)
{
    if (b.taxPos == 2)
        return b.total - f.discVal + f.aoVal - f.loVal;
    return b.total - f.discVal + f.taxVal + f.aoVal - f.loVal + f.fgVal - b.salesReturn;
}

}  // namespace SalesFooter
