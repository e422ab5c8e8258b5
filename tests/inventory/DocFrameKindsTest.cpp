// Every document window on the document frame, opened from its menu item as
// the main window opens it: each stands on the frame (its grid and the
// frame's cell editors, hidden over the grid), keeps a number bar or not as
// its kind does, and opens on an empty grid with no message but its own.
#include "TransferFixture.h"

#include "accounts/ui/AccountsWindows.h"
#include "core/ui/DateField.h"
#include "core/ui/DocWindow.h"
#include "inventory/ui/InventoryWindows.h"
#include "purchase/ui/PurchaseWindows.h"
#include "sales/ui/SalesWindows.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

class DocFrameKindsTest : public TransferFixture {};

struct Kind {
    const char* menu;
    const char* window;             // the window's object name
    bool numbered;                  // it keeps a series: the number bar
    const char* message = nullptr;  // what it says as it opens on an empty company
};

constexpr Kind kKinds[] = {
    {"mnuSalesW1", "FrmSalesPhrmI", true},       {"mnuSalesR1", "FrmSalesPhrmI", true},
    {"mnuDCPhrm1", "FrmSalesPhrmI", true},       {"mnuPurRetS1", "FrmSalesPhrmI", true},
    {"mnuPurch1", "FrmPurPhrmI", true},          {"mnuMRN1", "FrmPurPhrmI", true},
    {"mnuSalRet1", "FrmPurPhrmI", true},         {"mnuPO1", "FrmPurPhrmI", true},
    {"mnuSalCntr1", "FrmSalCounter", false},     {"mnuQtn1", "frmQuotation", true},
    {"mnuGdnTrn1", "FrmGdn191", true},           {"mnuShortStkPhrm1", "FrmShortStkPhrm", true},
    {"mnuExcsStkPhrm1", "FrmExcsStkPhrm", true}, {"mnuShortStk1", "FrmShortStk", true},
    {"mnuExcsStk1", "FrmExcsStk", true},         {"mnuOpStk1", "FrmOpStkPhrm", false},
    {"mnuActStk1", "FrmOpenBal", false},         {"mnuGrpDisc1", "FrmActGrpDIsc", false, "There is no Information."},
};

TEST_P(DocFrameKindsTest, EveryDocumentWindowStandsOnTheFrameAndOpensOnAnEmptyGrid)
{
    WindowRegistry::clear();
    SalesWindows::registerAll();
    PurchaseWindows::registerAll();
    InventoryWindows::registerAll();
    AccountsWindows::registerAll();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.menu);
        rec.clear();
        std::unique_ptr<DocWindow> w = openFromMenu<DocWindow>(st(), k.menu);
        ASSERT_NE(w, nullptr);
        WindowKeys::closePopups(*w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(k.window));
        EXPECT_EQ(rec.texts(), k.message ? QStringList{QString::fromLatin1(k.message)} : QStringList());

        // The grid and the frame's editors over its cells, hidden.
        ASSERT_NE(w->Fg, nullptr);
        EXPECT_EQ(w->findChild<QTableView*>(QStringLiteral("Fg")), w->Fg);
        for (QWidget* e : std::initializer_list<QWidget*>{w->txtGrid, w->CboUnit1, w->DTPFgDate, w->cboTaxType}) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->parentWidget(), w->Fg->viewport()) << e->objectName().toStdString();
            EXPECT_FALSE(e->isVisible()) << e->objectName().toStdString();
        }

        // The number bar of a kind that keeps a series.
        EXPECT_EQ(w->TxtDocNo != nullptr, k.numbered);
        EXPECT_EQ(w->TxtDocPrefix != nullptr, k.numbered);

        // An empty grid: no shown cell of any line holds a value but the line's number.
        const QAbstractItemModel* m = w->Fg->model();
        ASSERT_GE(m->rowCount(), 1);
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 1; c < m->columnCount(); ++c)
                if (w->columnWidth(c) > 0)
                    EXPECT_EQ(w->cellText(r, c), QString()) << "row " << r << " column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DocFrameKindsTest, ::testing::Values(BackEnd::Files), backEndName);

}  // namespace
