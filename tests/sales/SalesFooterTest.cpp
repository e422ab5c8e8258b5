/*
 * Checks the footer arithmetic of a sales bill with plain numbers, needing neither a window nor a
 * database. One test covers the amount of a single line, one how an edited footer field changes
 * the others, and one the net of the whole bill. The first two run through tables whose rows carry
 * a sentence that is printed on failure, so a new rule is added as a new row.
 */
#include "sales/SalesFooter.h"

#include <gtest/gtest.h>

namespace {

TEST(SalesFooter, LineAmount)
{
    struct Case {
        const char* name;
        SalesFooter::LineArgs args;
        double want;
    };
    // Each row starts from 10 x 3 - 2 = 28. The 0.5 is added in every row that has it, and the tax
    // of 1.5 only where the row says so: 28 + 0.5 = 28.5 with type 6, 28 + 0.5 + 1.5 = 30 with
    // type 5. The two 9s never show in a result.
    const Case cases[] = {
        {"tax in the lines on the MRP, type 6: the tax is inside the amount",
         {10, 3, 2, 1.5, 6, 2, 1, 0.5, 9, 9},
         28.5},
        {"the same with type 5: tax added", {10, 3, 2, 1.5, 5, 2, 1, 0.5, 9, 9}, 30},
        {"tax in the footer: no tax; add-other and less-other never count", {10, 3, 2, 1.5, 6, 1, 1, 0.5, 9, 9}, 28.5},
        {"tax on the rate: added whatever the type", {10, 3, 2, 1.5, 6, 2, 2, 0, 0, 0}, 29.5},
        {"no tax position saved: no tax", {10, 3, 2, 1.5, 4, 0, 2, 0, 0, 0}, 28},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SalesFooter::CalTotAmt(c.args), c.want) << c.name;
}

TEST(SalesFooter, TheChangedFieldDecidesWhatFollows)
{
    using namespace SalesFooter;
    // Four different bases, so a result shows which one was used: 10% gives 100 on the total but
    // 80 on the MRP base.
    Bases b;
    b.total = 1000;
    b.mrpBase = 800;
    b.totMrp = 1200;
    b.totFG = 200;
    struct Case {
        const char* name;
        int code;
        Fields in;
        Bases bases;
        Fields want;
    };
    // Each set is a copy of an earlier one with a few changes, so the order matters: mrpLines
    // differs from mrp only in its tax position.
    Bases mrp = b;
    mrp.mrpRate = 1;
    mrp.taxType = 6;
    Bases mrpLines = mrp;
    mrpLines.taxPos = 2;
    Bases retail = b;
    retail.retail = true;
    // The first row runs down the chain: 10% of 1000 is 100, 2% of the remaining 900 is 18, and 1%
    // of 918 is 9.18. Tax contained in the MRP is 1200 x 20 / 120 = 200. With None the tax stays
    // at 33, though 5% of 900 would be 45.
    const Case cases[] = {
        {"discount rate", DiscRate, {10, 0, 0, 0, 2, 0, 1, 0}, b, {10, 100, 0, 0, 2, 18, 1, 9.18}},
        {"discount rate on the MRP base with tax in the lines", DiscRate, {10, 0}, mrpLines, {10, 80}},
        {"discount rate with tax in the footer on the MRP: on the lines total", DiscRate, {10, 0}, mrp, {10, 100}},
        {"discount value with tax in the footer on the MRP: a rate on the lines total",
         DiscVal,
         {0, 50},
         mrp,
         {5, 50, 0, 0}},
        {"discount value gives its rate and the tax again", DiscVal, {0, 50, 5, 0, 0, 0, 0, 0}, b, {5, 50, 5, 47.5}},
        {"discount value with no gross changes nothing", DiscVal, {7, 50}, Bases{}, {7, 50}},
        {"tax rate on the net of discount", TaxRate, {0, 100, 12, 0}, b, {0, 100, 12, 108}},
        {"tax rate contained in the MRP value", TaxRate, {0, 0, 20, 0}, mrp, {0, 0, 20, 200}},
        {"tax value back to its rate", TaxVal, {0, 100, 0, 90}, b, {0, 100, 10, 90}},
        {"add-other rate after discount", AORate, {0, 100, 0, 0, 5, 0}, b, {0, 100, 0, 0, 5, 45}},
        {"add-other value back to its rate", AOVal, {0, 100, 0, 0, 0, 45}, b, {0, 100, 0, 0, 5, 45}},
        {"less-other rate includes the add-other",
         LORate,
         {0, 100, 0, 0, 0, 100, 10, 0},
         b,
         {0, 100, 0, 0, 0, 100, 10, 100}},
        {"less-other value back to a rate on the net of discount with the add other",
         LOVal,
         {0, 100, 0, 0, 0, 100, 0, 90},
         b,
         {0, 100, 0, 0, 0, 100, 9, 90}},
        {"free goods rate", FGRate, {0, 0, 0, 0, 0, 0, 0, 0, 25, 0}, b, {0, 0, 0, 0, 0, 0, 0, 0, 25, 50}},
        {"free goods value", FGVal, {0, 0, 0, 0, 0, 0, 0, 0, 0, 50}, b, {0, 0, 0, 0, 0, 0, 0, 0, 25, 50}},
        {"tax type: discount, add-other, less-other and free goods again, tax kept",
         None,
         {10, 0, 5, 33, 2, 0, 0, 0, 10, 0},
         b,
         {10, 100, 5, 33, 2, 18, 0, 0, 10, 20}},
        {"tax type, MRP base only with tax in the lines", None, {10, 0}, mrpLines, {10, 80}},
        {"tax type in the retail window keeps the discount", None, {10, 7}, retail, {10, 7}},
    };
    for (const Case& c : cases) {
        // Derive changes the fields in place, so it gets a copy of the constant row.
        Fields f = c.in;
        Derive(f, c.code, c.bases);
        const double got[] = {f.discRate, f.discVal, f.taxRate, f.taxVal, f.aoRate,
                              f.aoVal,    f.loRate,  f.loVal,   f.fgRate, f.fgVal};
        const double want[] = {c.want.discRate, c.want.discVal, c.want.taxRate, c.want.taxVal, c.want.aoRate,
                               c.want.aoVal,    c.want.loRate,  c.want.loVal,   c.want.fgRate, c.want.fgVal};
        // Both arrays list the fields in the same order, so the index in a failure names the
        // field: 3 is the tax value.
        for (int i = 0; i < 10; ++i)
            EXPECT_DOUBLE_EQ(got[i], want[i]) << c.name << ", field " << i;
    }
}

TEST(SalesFooter, NetByTaxPosition)
{
    SalesFooter::Fields f{0, 100, 0, 90, 0, 45, 0, 20, 0, 50};
    SalesFooter::Bases b;
    b.total = 1000;
    b.salesReturn = 30;
    // Comes to 1035.
    EXPECT_DOUBLE_EQ(SalesFooter::Net(f, b), 1000 - 100 + 90 + 45 - 20 + 50 - 30);
    b.taxPos = 2;
    // Comes to 925: with the tax in the lines, the tax of 90, the free goods of 50 and the sales
    // return of 30 all drop out.
    EXPECT_DOUBLE_EQ(SalesFooter::Net(f, b), 1000 - 100 + 45 - 20);
    // A tax position other than the lines' counts as the footer's.
    b.taxPos = 0;
    EXPECT_DOUBLE_EQ(SalesFooter::Net(f, b), 1000 - 100 + 90 + 45 - 20 + 50 - 30);
}

}  // namespace
