// The product purchase-rate report over the hand-worked July: the rows of
// every purchase line with its product text and net rate, two workstations'
// runs kept apart, and the window's run printed and deleted on close.
#include "reports/PurchaseRates.h"
#include "reports/ui/rptPrdPurRate.h"

#include "reports/SalesRegisterFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class PurchaseRatesTest : public SalesRegisterFixture {
protected:
    void SetUp() override
    {
        SalesRegisterFixture::SetUp();
        if (IsSkipped())
            return;
        mst().exec(QStringLiteral("UPDATE PrdMst SET PrdSpec = '10x10', PrdCode = 'P501' WHERE PrdId = 501"));
        // A second line of the same product in the July purchase, and a
        // purchase of the other product with a line discount and bill tax.
        const long long july7 = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 92")).toLongLong();
        insertRow(yr(), QStringLiteral("SPDet"),
                  {"SPDetId", "SPId", "SrNo", "PrdId", "Qty", "Rate", "RgEntNo", "RgPgNo"},
                  {100, july7, 100, 501, 10, 9, QStringLiteral("B100"), QStringLiteral("12/28")});
        bill(92, 8, QDate(2026, 7, 9), 5002, {{502, 10, 0, 50, 5, 0, 0}});
        yr().exec(QStringLiteral("UPDATE SPDet SET STaxRate = 5 WHERE PrdId = 502 AND Rate = 50 AND Qty = 10"));
    }
    int rowsOf(long long run)
    {
        return datWk().value(QStringLiteral("SELECT count(*) FROM TmpPurRate WHERE RunId = ?"), {run}).toInt();
    }
};

TEST_P(PurchaseRatesTest, EveryPurchaseLineWithItsNetRate)
{
    const QList<PurchaseRates::Row> rows = PurchaseRates::Build(st());
    ASSERT_EQ(rows.size(), 3);
    struct Expect {
        QDate date;
        const char* docNo;
        long long prdId;
        const char* product;
        double purRate, finalRate;
    } expected[] = {
        // Both lines of the product in one purchase carry the first line's net rate.
        {QDate(2026, 7, 7), "A 7", 501, "Paracetamol 500 Tab   ( 10x10 ) Batch No.      : B7 Expiry Date    : ", 8, 8},
        {QDate(2026, 7, 7), "A 7", 501, "Paracetamol 500 Tab   ( 10x10 ) Batch No.      : B100 Expiry Date    : 12/28",
         9, 8},
        // (10 x 50 - 5) plus 5% tax, over 10.
        {QDate(2026, 7, 9), "A 8", 502, "Amoxicillin 250 Cap Batch No.      : B9 Expiry Date    : ", 50, 51.975},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].docDate, expected[i].date);
        EXPECT_EQ(rows[i].docNo, QString::fromLatin1(expected[i].docNo));
        EXPECT_EQ(rows[i].prdId, expected[i].prdId);
        EXPECT_EQ(rows[i].product, QString::fromLatin1(expected[i].product));
        EXPECT_DOUBLE_EQ(rows[i].purRate, expected[i].purRate);
        EXPECT_DOUBLE_EQ(rows[i].finalRate, expected[i].finalRate);
    }
    // The product text of the other purchase kinds.
    EXPECT_EQ(PurchaseRates::ProductText(st(), QStringLiteral("Shirt"), QString(), 113, QStringLiteral("Red"), {}),
              QStringLiteral("Shirt Color : Red"));
    EXPECT_EQ(
        PurchaseRates::ProductText(st(), QStringLiteral("Shirt"), QStringLiteral("XL"), 8, QStringLiteral("x"), {}),
        QStringLiteral("Shirt   ( XL )"));
}

TEST_P(PurchaseRatesTest, TwoWorkstationsKeepTheirOwnRuns)
{
    // Each window replaces only its own run.
    const long long first = PurchaseRates::Fill(st(), datWk(), 0);
    const long long second = PurchaseRates::Fill(st(), datWk(), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(rowsOf(first), 3);
    EXPECT_EQ(rowsOf(second), 3);
    const long long again = PurchaseRates::Fill(st(), datWk(), first);
    EXPECT_EQ(rowsOf(first), 0);
    EXPECT_EQ(rowsOf(again), 3);
    EXPECT_EQ(rowsOf(second), 3);

    // The window prints its own run only, once, and deletes it when it closes.
    auto* w = new rptPrdPurRate(st());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Purchase Rate Report"));
    EXPECT_TRUE(w->PrgBar1->isHidden());
    rec.clear();
    w->cboProduct->setEditText(QStringLiteral(" paracetamol 500 TAB"));
    EXPECT_TRUE(w->cboProduct_Validate());
    EXPECT_EQ(w->txtPrdId->text(), QStringLiteral("P501"));
    w->txtPrdId->setText(QStringLiteral("nothing"));
    EXPECT_FALSE(w->txtPrdId_Validate());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product Not found")});
    EXPECT_TRUE(w->cboProduct->currentText().isEmpty());
    rec.clear();
    w->cmdOk_Click();
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowCount, 3);
    EXPECT_EQ(rowsOf(w->runId), 3);
    EXPECT_EQ(w->Cr.selectionFormula(), QStringLiteral("{TmpPurRate.RunId} = ") + QString::number(w->runId));
    EXPECT_EQ(w->Cr.formulas().value(2), QStringLiteral("CompAdd1= '12 Main Road'"));
    EXPECT_FALSE(w->Cr.formulas().contains(6));
    // The server back end's twin ends in "SQL.rpt".
    EXPECT_TRUE(w->lblRpt->text().contains(QStringLiteral("RptPrdPurRate")));
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->PrgBar1->isHidden());
    const long long own = w->runId;
    w->close();
    EXPECT_EQ(rowsOf(own), 0);
    EXPECT_EQ(rowsOf(second), 3);
    delete w;
}

INSTANTIATE_BOTH_BACKENDS(PurchaseRatesTest);

}  // namespace
