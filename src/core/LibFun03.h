// Shared text helpers of the account and register windows.
#pragma once

#include <QString>

namespace LibFun03 {

// Balance as text: a negative amount as its absolute value + " Cr", any other
// + " Dr" (0 gives "0.00 Dr").
QString DrCrText(double amount);

}  // namespace LibFun03
