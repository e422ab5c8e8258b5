// The batch terms of a purchase line: the figures derived from the boxes,
// and the work rows each workstation's document keeps apart.
#include "PurchaseSaveFixture.h"

#include "purchase/BatchDetail.h"
#include "purchase/ui/FrmBatchdetal.h"
#include "support/TestRows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace BD = BatchDetail;

// Adds to the purchase fixture one product with two units in a fixed ratio. The TEST_P cases here
// use it on each backend, while the BatchDetailRules tests are plain TEST cases that touch no
// database and so need no fixture.
class BatchDetailTest : public PurchaseSaveFixture {
protected:
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself before inserting rows.
        if (IsSkipped())
            return;
        // A pack of three strips, sold by the pack first.
        TestUnit(st()).id(4).name(QStringLiteral("Pack")).shortName(QStringLiteral("Pck")).insert();
        // Units run from first to third and 0 marks a missing one: product 103 has units 4 and 2
        // and no third, so its third rate must stay empty.
        product(103, QStringLiteral("CTZ"), QStringLiteral("CETIRIZINE"), QStringLiteral("3004"))
            .units(4, 2, 0)
            .insert();
        // One unit 4 holds three of unit 2, so rates are divided by 3 on the way down and
        // multiplied by 3 on the way up.
        TestUnitConversion(st()).id(2).prdId(103).fromUnit(4).toUnit(2).factor(3).insert();
    }

    // Terms as they stand in the boxes, as text except for the tax id. The selling rates stay
    // empty, which lets a round trip through the work table show what an empty rate comes back as.
    BD::Terms typed()
    {
        BD::Terms t;
        t.prdCode = QStringLiteral("CTZ");
        t.prdName = QStringLiteral("CETIRIZINE");
        // The outer spaces matter: the row is expected to read back as C1, trimmed on its way
        // through SaveRow and ReadRow.
        t.batchNo = QStringLiteral(" C1 ");
        t.expDate = QStringLiteral("03/Apr/2028");
        t.mrp = QStringLiteral("112");
        t.qtyPur = QStringLiteral("10");
        t.qtyFreePur = QStringLiteral("2");
        t.ratePur[0] = QStringLiteral("100");
        t.taxId = 6;
        t.taxRate = QStringLiteral("5.00");
        return t;
    }
};

// PurRateLeft takes the index of the rate just left, rewrites that rate with two decimals and
// derives the other one from it. The same Terms object runs through the steps, so each expectation
// depends on the calls before it.
TEST_P(BatchDetailTest, RatesOfTheOtherUnitsFollowTheOneTyped)
{
    const BD::Product p = BD::ReadProduct(st(), 103);
    EXPECT_EQ(p.units, (std::array<int, 3>{4, 2, 0}));
    BD::Terms t;
    t.ratePur[0] = QStringLiteral("100");
    BD::PurRateLeft(st(), p, t, 0);
    EXPECT_EQ(t.ratePur[0], QStringLiteral("100.00"));
    // 100 / 3 is brought to two decimals first and only then written with five, hence 33.33000 and
    // not 33.33333.
    EXPECT_EQ(t.ratePur[1], QStringLiteral("33.33000"));
    EXPECT_EQ(t.ratePur[2], QString());
    t.ratePur[1] = QStringLiteral("30");
    BD::PurRateLeft(st(), p, t, 1);
    // Upwards the factor multiplies, 30 * 3 = 90, and the earlier 100.00 is overwritten: the rate
    // left last wins.
    EXPECT_EQ(t.ratePur[0], QStringLiteral("90.00000"));
    EXPECT_EQ(t.ratePur[1], QStringLiteral("30.00"));
    // A unit the product lacks is emptied and derives nothing.
    t.ratePur[2] = QStringLiteral("7");
    BD::PurRateLeft(st(), p, t, 2);
    EXPECT_EQ(t.ratePur[2], QString());
    EXPECT_EQ(t.ratePur[0], QStringLiteral("90.00000"));
}

// Runs the chain of box handlers in order. The scheme steps each leave a working rate in Work for
// the next one to build on, and TaxRateLeft comes last because it turns them into the net rate,
// tax value and landing rate in Terms.
TEST(BatchDetailRules, SchemesTaxNetAndLandingRates)
{
    struct Case {
        const char* what;
        QString qty, free, rate, amt, s1, s2, cd, tax;
        double aftAmt, aftSch1, aftSch2;
        QString net, taxVal, landing;
    };
    // In the worked example the 60 is spread over all 12 pieces: 100 - 60/12 = 95, and 10% off
    // gives 85.5. Net is 85.5 * 1.05 * 10/12 = 74.8125, cut to 74.81. The 2% of cdDisc brings that
    // to 73.316, cut to 73.31 and not rounded up.
    const Case cases[] = {
        {"the worked example", "10", "2", "100", "60", "10", "0", "2", "5", 95, 85.5, 85.5, "74.81", "41.454", "73.31"},
        {"no schemes", "8", "0", "10.5", "0", "0", "0", "0", "0", 10.5, 10.5, 10.5, "10.5", "0", "10.5"},
        // Neither quantity: no spreading over them, and no division by zero.
        {"no quantity", "", "", "100", "60", "0", "0", "0", "5", 100, 100, 100, "0", "-3", "0"},
        // A large rate keeps its digits, with two decimals.
        {"large rate", "1", "0", "1234567", "0", "0", "0", "0", "0", 1234567, 1234567, 1234567, "1234567.00", "0",
         "1234567.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BD::Terms t;
        t.qtyPur = c.qty;
        t.qtyFreePur = c.free;
        t.ratePur[0] = c.rate;
        t.schemeDiscAmt = c.amt;
        t.schemeDiscRate1 = c.s1;
        t.schemeDiscRate2 = c.s2;
        t.cdDisc = c.cd;
        t.taxRate = c.tax;
        BD::Work w;
        BD::SchemeAmtLeft(t, w);
        BD::SchemeRate1Left(t, w);
        BD::SchemeRate2Left(t, w);
        EXPECT_DOUBLE_EQ(w.rateAftAmt, c.aftAmt);
        EXPECT_DOUBLE_EQ(w.rateAftSch1, c.aftSch1);
        EXPECT_DOUBLE_EQ(w.rateAftSch2, c.aftSch2);
        BD::TaxRateLeft(t, w);
        EXPECT_EQ(t.netWCD, c.net);
        // The tax value comes from the whole line, not from the rates above: (10 * 100 - 60) *
        // 0.90 * 0.98 * 5% = 41.454. That is how the case without quantities gets (0 - 60) * 5% =
        // -3 while its net and landing rates are 0.
        EXPECT_EQ(t.taxVal, c.taxVal);
        EXPECT_EQ(t.lRate, c.landing);
        EXPECT_EQ(t.taxRate, BD::Format2(BD::Val(c.tax)));
    }
    // An empty scheme amount leaves the working rates as they were.
    BD::Work w{7, 6, 5, 0};
    BD::Terms t;
    t.ratePur[0] = QStringLiteral("100");
    BD::SchemeAmtLeft(t, w);
    EXPECT_DOUBLE_EQ(w.rateAftAmt, 7);
    EXPECT_EQ(t.schemeDiscAmt, QString());
    // The text is cut, not rounded: 105.272727 keeps five characters and gives 105.2, where
    // rounding to one decimal would give 105.3.
    EXPECT_EQ(BD::ShortRate(105.272727), QStringLiteral("105.2"));
    EXPECT_EQ(BD::ShortRate(8.5), QStringLiteral("8.5"));
}

// The retail rate is worked back from the MRP, the wholesale rate forward from the purchase rate.
// Both fill the first unit's rate, derive the second with the factor 3 and leave the missing third
// unit empty.
TEST_P(BatchDetailTest, RetailAndWholesaleRatesFromTheirMargins)
{
    const BD::Product p = BD::ReadProduct(st(), 103);
    struct Case {
        const char* what;
        QString margin;
        bool taken;
        QString unit1, unit2;
    };
    // The rate is mrp / (1 + margin / 100): 112 / 1.12 = 100, and a third of it is 33.33. The text
    // 0.00 is taken as a margin and gives the full 112, while the text 0 is refused, so the test
    // is on the text and not on the value alone.
    const Case retail[] = {
        {"margin 12", "12", true, "100.00000", "33.33000"},
        {"margin 0.00", "0.00", true, "112.00000", "37.33000"},
        {"the text 0", "0", false, "", ""},
        // Only pasted: it would divide by zero.
        {"margin -100", "-100", false, "", ""},
    };
    for (const Case& c : retail) {
        SCOPED_TRACE(c.what);
        BD::Terms t;
        t.mrp = QStringLiteral("112");
        t.rMargine = c.margin;
        // The result tells whether the margin was taken. If not, the rates stay empty and the
        // margin keeps the text it was typed with.
        EXPECT_EQ(BD::RetailMarginLeft(st(), p, t), c.taken);
        EXPECT_EQ(t.rateSal[0], c.unit1);
        EXPECT_EQ(t.rateSal[1], c.unit2);
        EXPECT_EQ(t.rateSal[2], QString());
        EXPECT_EQ(t.rMargine, c.taken ? BD::Format2(BD::Val(c.margin)) : c.margin);
    }
    BD::Terms t;
    t.ratePur[0] = QStringLiteral("80");
    t.taxRate = QStringLiteral("5");
    t.wMargine = QStringLiteral("10");
    // 80 * 1.05 * 1.10 = 92.4, so the tax is part of the wholesale rate, and a third of it is
    // 30.8. No MRP is set, so none is needed here.
    BD::WholesaleMarginLeft(st(), p, t);
    EXPECT_EQ(t.rateSalWS[0], QStringLiteral("92.40000"));
    EXPECT_EQ(t.rateSalWS[1], QStringLiteral("30.80000"));
    EXPECT_EQ(t.rateSalWS[2], QString());
    EXPECT_EQ(t.wMargine, QStringLiteral("10.00"));
}

TEST_P(BatchDetailTest, WorkRowsAreEachWorkstationsAndDocumentsOwn)
{
    // The parts of the key end up in the columns CompName, TempId and SrNo. The other two keys
    // each differ from this one in a single part, so a lookup that ignored that part would return
    // the wrong row.
    const BD::RowKey mine{QStringLiteral("DESK-1"), 7, 1};
    const BD::RowKey other{QStringLiteral("DESK-2"), 7, 1};
    const BD::RowKey otherDoc{QStringLiteral("DESK-1"), 8, 1};
    BD::Terms a = typed();
    BD::SaveRow(st(), mine, a);
    BD::Terms b = typed();
    b.batchNo = QStringLiteral("D2");
    b.mrp = QStringLiteral("50.5");
    BD::SaveRow(st(), other, b);
    EXPECT_FALSE(BD::ReadRow(st(), otherDoc).has_value());

    // A second save of the same line replaces its row.
    a.qtyPur = QStringLiteral("12");
    BD::SaveRow(st(), mine, a);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM TempBatchDetail")).toInt(), 2);
    const std::optional<BD::Terms> back = BD::ReadRow(st(), mine);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->batchNo, QStringLiteral("C1"));
    EXPECT_EQ(back->expDate, QStringLiteral("03/Apr/2028"));
    EXPECT_EQ(back->qtyPur, QStringLiteral("12"));
    EXPECT_EQ(back->mrp, QStringLiteral("112"));
    EXPECT_EQ(back->taxId, 6);
    EXPECT_EQ(back->ratePur[0], QStringLiteral("100"));
    // A selling rate that was never filled comes back as the text 0, not as an empty box.
    EXPECT_EQ(back->rateSal[1], QStringLiteral("0"));
    // In the table the expiry reads month first, so 03/Apr/2028 appears as 04/03/2028, and tax id
    // 6 is kept as VATI. ReadRow gives both back in the form used by the boxes.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT CompName, TempId, SrNo, ExpDate, TaxType FROM TempBatchDetail ORDER BY "
                                        "CompName")),
              (QStringList{"compname=DESK-1 tempid=7 srno=1 expdate=04/03/2028 taxtype=VATI",
                           "compname=DESK-2 tempid=7 srno=1 expdate=04/03/2028 taxtype=VATI"}));
    const std::optional<BD::Terms> theirs = BD::ReadRow(st(), other);
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(theirs->mrp, QStringLiteral("50.5"));

    // Text with an apostrophe is bound, not pasted.
    a.prdName = QStringLiteral("O'NEIL'S TABS");
    BD::SaveRow(st(), mine, a);
    EXPECT_EQ(BD::ReadRow(st(), mine)->prdName, QStringLiteral("O'NEIL'S TABS"));

    // Dropping takes a workstation and a document but no line number, and DESK-2's row for the
    // same document number has to survive it.
    BD::DropRows(st(), QStringLiteral("DESK-1"), 7);
    EXPECT_FALSE(BD::ReadRow(st(), mine).has_value());
    EXPECT_TRUE(BD::ReadRow(st(), other).has_value());
}

// Text is read day first, with the month as a name or a number and outer spaces allowed, so
// 03/04/2028 is 3 April. Empty or unreadable text gives no value instead of some default date.
TEST(BatchDetailRules, ExpiryIsReadAsADateOrNotAtAll)
{
    EXPECT_EQ(BD::ExpiryOf(QStringLiteral("03/Apr/2028")), QDate(2028, 4, 3));
    EXPECT_EQ(BD::ExpiryOf(QStringLiteral(" 03/04/2028 ")), QDate(2028, 4, 3));
    EXPECT_FALSE(BD::ExpiryOf(QString()).has_value());
    EXPECT_FALSE(BD::ExpiryOf(QStringLiteral("soon")).has_value());
}

// A batch's stored movements: the first of any kind fills the boxes when
// the batch number is left, one of a given kind is shown to be closed, a
// retail invoice's locked.
TEST_P(BatchDetailTest, StoredMovementsOfTheBatchFillTheBoxes)
{
    TestBatch(st())
        .id(41)
        .prdId(103)
        .no(QStringLiteral("C1"))
        .expiry(QStringLiteral("30/Jun/2028"))
        .set(QStringLiteral("PrdExt5"), QStringLiteral("0"))
        .insert();
    TestBatch(st())
        .id(42)
        .prdId(103)
        .no(QStringLiteral("T'2"))
        .expiry(QStringLiteral("31/Dec/2028"))
        .set(QStringLiteral("PrdExt5"), QStringLiteral("4"))
        .insert();

    // Every movement carries the same rates and schemes.
    const auto move = [&](long long id, long long batch, int docId, const QDate& date, double qty,
                          const QVariant& wMargin) {
        // The checks below tie columns to boxes by value: Qty1 is the free quantity, DiscVal the
        // scheme amount, Disc3Rate fills cdDisc, LandRate1 fills netWCD and LandRate2 fills lRate.
        TestBatchMove(st())
            .id(id)
            .batchId(batch)
            .gdnId(2)
            .locId(1)
            .spId(0)
            .docId(docId)
            .date(date)
            .qty(qty)
            .set(QStringLiteral("Qty1"), 2)
            .basRate(100)
            .set(QStringLiteral("RateUnit2"), 33.33)
            .mrp(112)
            .set(QStringLiteral("DiscVal"), 60)
            .set(QStringLiteral("Disc1Rate"), 10)
            .set(QStringLiteral("Disc2Rate"), 0)
            .set(QStringLiteral("Disc3Rate"), 2)
            .set(QStringLiteral("LandRate1"), 74.81)
            .set(QStringLiteral("LandRate2"), 73.31)
            .set(QStringLiteral("SalRate"), 100)
            .set(QStringLiteral("SaleRateUnit2"), 33.33)
            .set(QStringLiteral("SchmQty"), 10)
            .set(QStringLiteral("SchmFreeQty"), 1)
            .set(QStringLiteral("SchmRate1"), 5)
            .set(QStringLiteral("SchmRate2"), 0)
            .set(QStringLiteral("SaleRateUnit1WS"), 92.4)
            .set(QStringLiteral("SaleRateUnit2WS"), 30.8)
            .set(QStringLiteral("SchmQtyWS"), 20)
            .set(QStringLiteral("SchmFreeQtyWS"), 2)
            .set(QStringLiteral("SchmRate1WS"), 3)
            .set(QStringLiteral("SchmRate2WS"), 0)
            .set(QStringLiteral("RMargine"), 12)
            .set(QStringLiteral("WMargine"), wMargin)
            .insert();
    };
    // The empty QVariant stands for a margin that was not stored. The quantities 10, 4 and 7 tell
    // the three movements apart in the checks.
    move(501, 41, 92, QDate(2026, 5, 1), 10, QVariant());
    move(502, 41, 210, QDate(2026, 5, 2), 4, 15);
    move(503, 42, 92, QDate(2026, 5, 3), 7, 10);

    // The number is trimmed before the lookup. Batch 41 has two movements, and 501, the one with
    // the lower id and earlier date, is expected.
    const std::optional<BD::Movement> first = BD::FindMovement(st(), 103, QStringLiteral(" C1 "));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->docId, 92);
    const BD::Terms& t = first->terms;
    EXPECT_EQ(t.expDate, QStringLiteral("30/Jun/2028"));
    EXPECT_EQ(t.mrp, QStringLiteral("112"));
    EXPECT_EQ(t.qtyPur, QStringLiteral("10"));
    EXPECT_EQ(t.qtyFreePur, QStringLiteral("2"));
    EXPECT_EQ(t.ratePur, (std::array<QString, 3>{QStringLiteral("100"), QStringLiteral("33.33"), QString()}));
    EXPECT_EQ(t.schemeDiscAmt, QStringLiteral("60"));
    EXPECT_EQ(t.cdDisc, QStringLiteral("2"));
    EXPECT_EQ(t.netWCD, QStringLiteral("74.81"));
    EXPECT_EQ(t.lRate, QStringLiteral("73.31"));
    EXPECT_EQ(t.rateSal[0], QStringLiteral("100"));
    EXPECT_EQ(t.schemeQtySal, QStringLiteral("10"));
    EXPECT_EQ(t.rateSalWS[1], QStringLiteral("30.8"));
    EXPECT_EQ(t.scheme1DiscWS, QStringLiteral("3"));
    EXPECT_EQ(t.rMargine, QStringLiteral("12"));
    // No wholesale margin stored shows 0.
    EXPECT_EQ(t.wMargine, QStringLiteral("0"));
    // Asking by batch id and document kind reaches 502, which FindMovement passed over. A kind the
    // batch has no movement of gives an empty optional.
    EXPECT_EQ(BD::MovementOf(st(), 41, 210)->terms.qtyPur, QStringLiteral("4"));
    EXPECT_FALSE(BD::MovementOf(st(), 41, 96).has_value());
    EXPECT_FALSE(BD::FindMovement(st(), 103, QStringLiteral("NONE")).has_value());
    // A number with an apostrophe is bound, not pasted.
    EXPECT_EQ(BD::FindMovement(st(), 103, QStringLiteral("T'2"))->terms.qtyPur, QStringLiteral("7"));

    struct TaxCase {
        QString batchKind;
        int lineTax;
        int shown;
    };
    // A batch kind of 0, empty or not a number shows tax id 1 in place of the line's 6. With kind
    // 4 the line's own tax id is shown, even when it is 0.
    for (const TaxCase& c :
         {TaxCase{QStringLiteral("0"), 6, 1}, TaxCase{QString(), 6, 1}, TaxCase{QStringLiteral("x"), 6, 1},
          TaxCase{QStringLiteral("4"), 6, 6}, TaxCase{QStringLiteral("4"), 0, 0}})
        EXPECT_EQ(BD::MovementTaxId(c.batchKind, c.lineTax), c.shown) << c.batchKind.toStdString();

    // In the window: leaving the batch number fills the boxes, the tax rate
    // and value as they were.
    FrmBatchdetal w(st());
    w.StrBatchNo10 = QStringLiteral("New");
    w.LngPrdIdBat = 103;
    w.lineTaxId = 6;
    w.load();
    w.txtTaxRate->setText(QStringLiteral("5.00"));
    w.txtBNo->setText(QStringLiteral("C1"));
    // Setting the text moves no focus, so the handler for leaving the box is called by hand.
    w.txtBNo_Validate();
    EXPECT_EQ(w.txtMRP->text(), QStringLiteral("112"));
    EXPECT_EQ(w.txtExpDate->text(), QStringLiteral("30/Jun/2028"));
    EXPECT_EQ(w.txtLRate->text(), QStringLiteral("73.31"));
    EXPECT_EQ(w.txtTaxRate->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w.cmbTaxType->currentText(), QStringLiteral("VATE"));
    EXPECT_EQ(w.txtBNo->text(), QStringLiteral("C1"));

    // A retail invoice's movement, shown only to be closed, locked.
    FrmBatchdetal shown(st());
    shown.StrBatchNo10 = QStringLiteral("New");
    shown.LngPrdIdBat = 103;
    shown.LngDocId = 210;
    shown.lineTaxRate = QStringLiteral("12.00");
    shown.lineTaxVal = QStringLiteral("3.60");
    shown.load();
    // The batch id given here and the document kind in LngDocId together select movement 502,
    // hence quantity 4 and margin 15.
    shown.DispPrdEntDet(41);
    // The window is never shown, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the button would appear along with the window.
    EXPECT_FALSE(shown.cmdSave->isVisibleTo(&shown));
    EXPECT_FALSE(shown.cmdUpdate->isVisibleTo(&shown));
    EXPECT_EQ(shown.txtQtyPur->text(), QStringLiteral("4"));
    EXPECT_EQ(shown.txtWMargine->text(), QStringLiteral("15"));
    // Tax rate and value come from lineTaxRate and lineTaxVal set above, not from the movement.
    EXPECT_EQ(shown.txtTaxRate->text(), QStringLiteral("12.00"));
    EXPECT_EQ(shown.txtTaxVal->text(), QStringLiteral("3.60"));
    EXPECT_TRUE(shown.txtMRP->isReadOnly());
    EXPECT_FALSE(shown.cmbTaxType->isEnabled());
    // A purchase's movement is shown open to change.
    FrmBatchdetal open(st());
    open.StrBatchNo10 = QStringLiteral("New");
    open.LngPrdIdBat = 103;
    open.LngDocId = 92;
    open.load();
    open.DispPrdEntDet(41);
    // Kind 92 leads to movement 501 of the same batch. The lock therefore follows the document
    // kind, not the batch.
    EXPECT_EQ(open.txtQtyPur->text(), QStringLiteral("10"));
    EXPECT_FALSE(open.txtMRP->isReadOnly());
    // Covers all three windows: neither filling nor showing a movement may raise a message.
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
}

// The TEST_P cases run only through this instantiation; the plain TEST cases do not depend on it.
INSTANTIATE_BOTH_BACKENDS(BatchDetailTest);

}  // namespace
