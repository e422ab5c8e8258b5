// A document's net amount from its figures: its lines' quantity x rate less
// discounts plus taxes (summed), its footer values and RoundUp; with RoundUp
// 0 the sum goes to a whole number; 0 for a document without lines. One
// rule for LibStk01::CalculateNetAmount and the reports that read the
// figures in a grouped query.
#pragma once

namespace LibStk01 {

struct NetParts {
    long long lines = 0;
    double lineSum = 0;
    double discVal = 0, sTaxVal = 0, totVal = 0, addOthVal = 0, lessOthVal = 0, roundUp = 0;
};
double NetAmountOf(const NetParts& p);

}  // namespace LibStk01
