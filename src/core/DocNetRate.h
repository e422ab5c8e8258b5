// The net cost per unit of a document line as LibFun01::GetDocNetRate
// computes it, for reports that read the lines themselves.
#pragma once

namespace LibFun01 {
// Every footer rate on the same amount, over the billed quantity (1 when none).
double DocNetRate(double rate, double qty, double disc1Val, double disc2Val, double discRate, double sTaxRate,
                  double addOthRate, double lessOthRate);
}  // namespace LibFun01
