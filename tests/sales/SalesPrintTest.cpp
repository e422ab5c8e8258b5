/*
 * Checks what SalesPrint::Prepare hands to the printing code for a bill: the caption, the print
 * request and the report inputs. The fixture stores the balances, the bill row and the area that
 * Prepare looks up, and fills a bill as the screen would hold it. The tests then vary only docId
 * and the last argument and compare what comes back.
 */
#include "sales/SalesPrint.h"

#include "printing/mdlTextPrint.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <gtest/gtest.h>

namespace {

class SalesPrintTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        // Opening 1100 and this bill's 400 (cost centre 1): 1500 at the bill date.
        TestOpeningBalance(st()).id(1).costId(1).sttsId(QStringLiteral("1")).actId(40).amount(1100).insert();
        // Dated the same day as the bill, so the balance at the bill date includes it: 1100 + 400
        // = 1500, and 1500 less this bill's 400 gives the previous balance of 1100.
        TestVoucher(st())
            .id(1)
            .docId(93)
            .sttsId(QStringLiteral("1"))
            .date(QDate(2026, 6, 10))
            .actId(40)
            .effect(QStringLiteral("1"))
            .amount(400)
            .costId(1)
            .insert();
        // RemvTime holds 3, the id of the area inserted next; the wholesale test expects that
        // area's name, Camp.
        TestBill(yr())
            .id(5)
            .docId(93)
            .newId(st().gintNewId)
            .set(QStringLiteral("RemvTime"), QStringLiteral("3"))
            .insert();
        TestArea(st()).id(3).name(QStringLiteral("Camp")).insert();
        bill.spId = 5;
        bill.partyId = 40;
        bill.docDate = QDate(2026, 6, 10);
        // Net and rounded net differ, so a test can tell which was passed: wholesale totals 400,
        // retail 399.6.
        bill.net = 399.6;
        bill.roundedNet = 400;
        bill.returnId = 9;
        bill.returnAmt = 25;
        bill.custSaving = 12;
        bill.totMrp = 450;
    }
    SalesPrint::Bill bill;
};

TEST_P(SalesPrintTest, WholesaleBillCarriesBalancesAreaAndReturn)
{
    const auto h = SalesPrint::Prepare(st(), bill, false);
    EXPECT_EQ(h.caption, QStringLiteral("Sales Invoice Report"));
    // The bill on screen with its rounded net in words.
    EXPECT_EQ(h.request, PrintRequest::of(93, 5, 400));
    EXPECT_EQ(h.request.amtWords, mdlTextPrint::KvToWords(400, mdlTextPrint::kIndianWords));
    EXPECT_DOUBLE_EQ(h.inputs.dblCustBal, 1500);
    EXPECT_DOUBLE_EQ(h.inputs.dblPreBal, 1100);
    EXPECT_DOUBLE_EQ(h.inputs.dblTotNetAmt, 400);
    EXPECT_EQ(h.inputs.strAreaName, QStringLiteral("Camp"));
    EXPECT_EQ(h.inputs.lngRptLinkId, 9);
    EXPECT_DOUBLE_EQ(h.inputs.dblSalRtnamt, 25);
    EXPECT_DOUBLE_EQ(h.inputs.dblBilAmt, 399.6);
    EXPECT_EQ(h.inputs.lngPartyId, 40);
    EXPECT_DOUBLE_EQ(h.inputs.dblCustSaveAmt, 0);
}

TEST_P(SalesPrintTest, EachKindPassesItsOwnMembers)
{
    bill.docId = 210;
    auto h = SalesPrint::Prepare(st(), bill, true);
    EXPECT_EQ(h.caption, QStringLiteral("Retail Report"));
    EXPECT_EQ(h.request, PrintRequest::of(210, 5, 400));
    EXPECT_DOUBLE_EQ(h.inputs.dblTotNetAmt, 399.6);
    EXPECT_DOUBLE_EQ(h.inputs.dblCustSaveAmt, 12);
    EXPECT_DOUBLE_EQ(h.inputs.dblTotMrpAmt, 450);
    EXPECT_DOUBLE_EQ(h.inputs.dblCustBal, 0);

    bill.docId = 97;
    EXPECT_EQ(SalesPrint::Prepare(st(), bill, false).caption, QStringLiteral("Purchase Return"));
    EXPECT_EQ(SalesPrint::Prepare(st(), bill, false).inputs.lngRptLinkId, 9);
    // With the last argument true, the same kind 97 gets no caption, and the return's id and
    // amount stay zero although the bill holds 9 and 25.
    h = SalesPrint::Prepare(st(), bill, true);
    EXPECT_EQ(h.caption, QString());
    EXPECT_EQ(h.inputs.lngRptLinkId, 0);
    EXPECT_DOUBLE_EQ(h.inputs.dblSalRtnamt, 0);

    bill.docId = 95;
    EXPECT_EQ(SalesPrint::Prepare(st(), bill, false).caption, QStringLiteral("DC Report"));
}

INSTANTIATE_BOTH_BACKENDS(SalesPrintTest);

}  // namespace
