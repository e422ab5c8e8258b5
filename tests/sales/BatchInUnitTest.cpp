// A batch line moved to another unit: its balance as the quantity and its
// rate and MRP per first unit, converted and rounded to the paisa (0 places
// as the company's rounding takes them: to the paisa too).
#include "SalesSaveFixture.h"
#include "trade/LineEntry.h"

#include <gtest/gtest.h>

namespace {

class BatchInUnitTest : public SalesSaveFixture {};

TEST_P(BatchInUnitTest, ABatchLineTakesItsBalanceAndRatesInTheUnitChosen)
{
    struct Case {
        const char* what;
        int baseUnit;
        int unit;
        int places;
        double qty, rate, mrp;
    };
    // 25 strips of amoxycillin at 1.24 a strip, MRP 2.60; a box holds 10.
    const Case cases[] = {
        {"the first unit, to the paisa", 2, 2, 2, 25, 1.24, 2.6},
        {"the first unit, 0 places", 2, 2, 0, 25, 1.24, 2.6},
        {"no first unit kept: as it stands", 0, 3, 2, 25, 1.24, 2.6},
        {"boxes, to the paisa", 2, 3, 2, 2.5, 12.4, 26},
        {"boxes, 0 places", 2, 3, 0, 2.5, 12.4, 26},
    };
    for (const Case& c : cases) {
        TradeLine l;
        l.productId = 102;
        l.baseUnitId = c.baseUnit;
        l.available = 25.0;
        l.basRate = 1.24;
        l.mrpPerBase = 2.6;
        const LineEntry::UnitFigures f = LineEntry::BatchInUnit(st(), l, c.unit, c.places);
        EXPECT_DOUBLE_EQ(f.qty, c.qty) << c.what;
        EXPECT_DOUBLE_EQ(f.rate, c.rate) << c.what;
        EXPECT_DOUBLE_EQ(f.mrp, c.mrp) << c.what;
    }
}

INSTANTIATE_BOTH_BACKENDS(BatchInUnitTest);

}  // namespace
