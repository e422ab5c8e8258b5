/*
 * Turns a signed balance into text whose suffix carries the sign: -1250.5 gives "1250.50 Cr".
 */
#include "core/LibFun03.h"

#include "core/LibFun01.h"

#include <cmath>

namespace LibFun03 {

QString DrCrText(double amount)
{
    if (amount < 0)
        return LibFun01::FormatAmount(std::fabs(amount)) + QStringLiteral(" Cr");
    return LibFun01::FormatAmount(amount) + QStringLiteral(" Dr");
}

}  // namespace LibFun03
