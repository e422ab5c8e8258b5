// The product-wise sales report window with its product choice: "One
// product" without a product refused, one product run, the picked list
// stored on Ok and its run deleted on close.
#include "reports/ui/RptPrdWseAdv.h"

#include "core/ui/DateField.h"
#include "SalesRegisterFixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Takes one product-wise sales window from its opening state to a single product and then to a
// picked list. Ok is called directly rather than through the fixture's run, so the test itself has
// to clear rec and shown between steps. The picked list is stored in PrdAdv under the window's run
// id, and the end of the test follows those rows past the closing of the window.
class RptPrdWseAdvTest : public SalesRegisterFixture {};

TEST_P(RptPrdWseAdvTest, OneProductMustBeChosenAndPickedProductsLiveWithTheWindow)
{
    auto* w = new RptPrdWseAdv(st(), OpenRequest{.docId = 93});
    w->DTPFrDt->setDate(QDate(2026, 7, 1));
    w->DTPToDt->setDate(QDate(2026, 7, 31));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Wise Sales Report"));
    EXPECT_TRUE(w->optAllPrd->isChecked());
    EXPECT_FALSE(w->cmbPrd->isEnabled());
    EXPECT_EQ(w->cmbMnGrp->itemText(0), QStringLiteral("All main groups"));

    w->optOnePrd->click();
    EXPECT_TRUE(w->cmbPrd->isEnabled());
    w->cmdOk_Click();
    EXPECT_EQ(shownTexts(), QStringLiteral("Select the product."));
    EXPECT_EQ(shown, nullptr) << "nothing runs without the product";

    rec.clear();
    w->cmbPrd->setCurrentIndex(w->cmbPrd->findText(QStringLiteral("Amoxicillin 250 Cap")));
    w->cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    // Amoxicillin stands on wholesale bills 1 and 3 of July, one line each.
    EXPECT_EQ(shown->rowCount, 2);
    EXPECT_EQ(w->Cr.reportFileName(), QStringLiteral("\\RptPrdWseAdv.rpt"));
    EXPECT_EQ(w->Cr.formulas().value(7),
              QStringLiteral("RptTitle= 'Product Wise Sales report - from 01/07/2026 to 31/07/2026'"));

    w->optAdvance->click();
    EXPECT_FALSE(w->cmdAdvance->isHidden());
    // Replaces the picker with a fixed answer of product 501.
    w->pickProducts = [] { return QStringLiteral("501"); };
    w->cmdAdvance->click();
    w->cmdAdvance->click();
    // A second pick is appended and the repeat stays in the text. It must not double anything
    // later: PrdAdv holds one row and the report two, not four.
    EXPECT_EQ(w->strPrdIds, QStringLiteral("501,501"));
    shown.reset();
    w->cmdOk_Click();
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 2) << "Paracetamol's two July lines";
    const long long run = w->lngPrdAdvId;
    ASSERT_GT(run, 0);
    const auto rows = [this, run] {
        return st().gcnDatWk->value(QStringLiteral("SELECT count(*) FROM PrdAdv WHERE Id = ?"), {run}).toInt();
    };
    EXPECT_EQ(rows(), 1);
    // The count is read between close and delete, so it is the closing that must remove the run,
    // not the destructor.
    w->close();
    EXPECT_EQ(rows(), 0);
    delete w;
}

INSTANTIATE_BOTH_BACKENDS(RptPrdWseAdvTest);

}  // namespace
