// The retail sales window over the hand-worked bills: its load, the summary
// for all and for one account, the detail for a product picked through the
// product box, "No Record", and the printer set-up's boxes.
#include "reports/ui/FrmSaleRptRetail.h"

#include "core/ui/DateField.h"
#include "reports/ListCells.h"
#include "reports/RetailSalesFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the retail sales window as a user would, by clicks and key presses, and reads the results
// back from its list and from the recorded message boxes. One window goes through the summary, the
// account filter, the product detail, an empty period and the printer set-up, so each step starts
// from the choices the step before left behind. The product picker and printer dialog are replaced
// by lambdas, which lets the test run without a person answering.
class FrmSaleRptRetailTest : public RetailSalesTest {};

TEST_P(FrmSaleRptRetailTest, SummaryAndDetailForTheChoicesWithTheirMessages)
{
    // Both accounts are put into group 4 before the window is built, because the account box is
    // already filled when it is first looked at.
    mst().exec("UPDATE ActMst SET ActGrpId = 4 WHERE ActId IN (?, ?)", {kCash, kGupta});
    auto* w = new FrmSaleRptRetail(st());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Report Summary"));
    EXPECT_TRUE(w->optSum->isChecked());
    EXPECT_TRUE(w->OptTxtMode->isChecked());
    EXPECT_TRUE(w->txtPrd->isHidden());
    EXPECT_TRUE(w->Label6->isHidden());
    EXPECT_EQ(w->Lv->columnCount(), 0);
    EXPECT_EQ(w->txtPrd->text(), QStringLiteral("<ALL>"));
    EXPECT_EQ(w->dtpFrDate->date(), d(2026, 4, 1));
    EXPECT_EQ(w->dtpToDate->date(), d(2027, 3, 31));
    EXPECT_EQ(w->cmbPat->itemText(0), QStringLiteral("<ALL>"));
    EXPECT_GE(w->cmbPat->findText(QStringLiteral("SITA")), 1);
    EXPECT_EQ(w->cmbAct->currentText(), QStringLiteral("<ALL>"));
    EXPECT_GE(w->cmbAct->findText(QStringLiteral("GUPTA")), 1);
    EXPECT_GE(w->cmbAct->findText(QStringLiteral("Cash Account")), 1);
    // The opening-balance account is left out.
    EXPECT_EQ(w->cmbAct->findText(QStringLiteral("Opening Balance Difference")), -1);

    // Two bills and the total line make three rows: 66.00 and 30.00 give 96.00.
    w->cmdShow->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    ASSERT_EQ(w->Lv->topLevelItemCount(), 3);
    EXPECT_EQ(w->Lv->headerItem()->text(6), QStringLiteral("Return Amt"));
    EXPECT_TRUE(w->Lv->isColumnHidden(6));
    EXPECT_EQ(cellsOfRow(w->Lv, 0),
              (QStringList{"1", "05-Apr-2026", "R1", "CASH SALES", "RAM", "66.00", "Retun Amt", "66.00"}));
    EXPECT_EQ(cellsOfRow(w->Lv, 2), (QStringList{"", " ", " ", " ", "Total", "96.00", "0.00", "96.00"}));
    EXPECT_TRUE(w->Lv->topLevelItem(2)->font(4).bold());
    EXPECT_FALSE(w->Lv->topLevelItem(1)->font(4).bold());

    w->cmbAct->setCurrentIndex(w->cmbAct->findText(QStringLiteral("GUPTA")));
    w->cmdShow->click();
    ASSERT_EQ(w->Lv->topLevelItemCount(), 2);
    EXPECT_EQ(cellsOfRow(w->Lv, 0).mid(3, 3), (QStringList{"GUPTA", "SITA", "30.00"}));
    // Back to the first entry, so the GUPTA filter does not carry over into the detail, which
    // expects a CASH SALES bill.
    w->cmbAct->setCurrentIndex(0);

    // The detail for the product picked: a key opens the picker with it, Enter does not.
    w->OptDet->click();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Report Detail"));
    EXPECT_FALSE(w->txtPrd->isHidden());
    QStringList seeds;
    long long pick = beta;
    // Stands in for the picker: it notes the text it was opened with and writes the choice into
    // the window. It reads pick by reference, so setting pick to 0 later acts as a picker left
    // without a choice.
    w->pickProduct = [&](const QString& seed) {
        seeds << seed;
        w->lngSelPrdId = pick;
        w->strselPrdName = pick ? QStringLiteral("BETA SYRUP") : QString();
    };
    QTest::keyClick(w->txtPrd, Qt::Key_Return);
    QTest::keyClick(w->txtPrd, Qt::Key_B);
    EXPECT_EQ(w->txtPrd->text(), QStringLiteral("BETA SYRUP"));
    EXPECT_EQ(w->choice().prdId, beta);
    w->cmdShow->click();
    EXPECT_EQ(w->Lv->columnCount(), 17);
    ASSERT_EQ(w->Lv->topLevelItemCount(), 2);
    EXPECT_EQ(cellsOfRow(w->Lv, 0).mid(0, 6),
              (QStringList{"1", "RAM", "CASH SALES", "05-Apr-2026", "R1", "BETA SYRUP"}));
    EXPECT_EQ(cellsOfRow(w->Lv, 0).value(16), QStringLiteral("48.00"));
    EXPECT_EQ(cellsOfRow(w->Lv, 1).value(7), QStringLiteral("Total "));
    EXPECT_TRUE(w->Lv->topLevelItem(1)->font(7).bold());
    pick = 0;
    QTest::keyClick(w->txtPrd, Qt::Key_Backspace);
    // Return added no seed. The typed B replaced "<ALL>" instead of being added to it, and
    // Backspace passed the shown name less its last letter.
    EXPECT_EQ(seeds, (QStringList{"B", "BETA SYRU"}));
    EXPECT_EQ(w->txtPrd->text(), QStringLiteral("<ALL>"));
    EXPECT_EQ(w->choice().prdId, 0);

    // A period without a retail bill.
    w->dtpToDate->setDate(d(2026, 4, 4));
    w->cmdShow->click();
    // The recorder has not been cleared since the start, so this also proves that the earlier
    // shows raised no message.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No Record")});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(w->Lv->topLevelItemCount(), 0);

    // The printer set-up, cancelled, still tells the printer, its paper and its orientation.
    rec.clear();
    w->setUpPrinter = [](QPrinter& p) {
        p.setPageOrientation(QPageLayout::Landscape);
        return false;
    };
    w->cmdsetPrint->click();
    ASSERT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(rec.boxes[2].text, QStringLiteral("2"));
    // The window was made without a parent, so the test frees it.
    delete w;
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(FrmSaleRptRetailTest);
