// Every document window on the document frame, opened as the main window
// opens it: each stands on the frame (its grid and the
// frame's cell editors, hidden over the grid), keeps a number bar or not as
// its kind does, and opens on an empty grid with no message but its own.
#include "TransferFixture.h"

#include "accounts/ui/AccountsWindows.h"
#include "core/EntryForms.h"
#include "core/ui/DateField.h"
#include "core/ui/DocWindow.h"
#include "inventory/ui/InventoryWindows.h"
#include "purchase/ui/PurchaseWindows.h"
#include "sales/SalesBillDoc.h"
#include "sales/SalesTestWindows.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

class DocFrameKindsTest : public TransferFixture {};

// How the main window reaches the window: its menu item, the routed menu
// through the setting that routes it there, or the registry by name where
// only a drill-down into a saved document opens it.
enum class Way { Menu, Route, Name };

struct Kind {
    Way way;
    const char* from;             // the menu item, or the window's registered name
    const char* window;           // the window's object name
    bool numbered;                // it keeps a series: the number bar
    QStringList messages = {};    // what it says as it opens on an empty company
    const char* route = nullptr;  // the form the routed menu is set to
    int docId = 0;                // the kind the drill-down asks for
    bool entryLine = true;        // an entry line; a challan or a return has none until New
};

const Kind kKinds[] = {
    {Way::Menu, "mnuSalesW1", "FrmSalesPhrmI", true},
    {Way::Menu, "mnuSalesR1", "FrmSalesPhrmI", true},
    {Way::Menu, "mnuDCPhrm1", "FrmSalesPhrmI", true},
    {Way::Menu, "mnuPurRetS1", "FrmSalesPhrmI", true},
    {Way::Menu, "mnuPurch1", "FrmPurPhrmI", true},
    {Way::Menu, "mnuMRN1", "FrmPurPhrmI", true},
    {Way::Menu, "mnuSalRet1", "FrmPurPhrmI", true},
    {Way::Menu, "mnuPO1", "FrmPurPhrmI", true},
    {Way::Menu, "mnuSalCntr1", "FrmSalCounter", false},
    {Way::Menu, "mnuQtn1", "frmQuotation", true},
    {Way::Menu, "mnuGdnTrn1", "FrmGdn191", true},
    {Way::Menu, "mnuShortStkPhrm1", "FrmShortStkPhrm", true},
    {Way::Menu, "mnuExcsStkPhrm1", "FrmExcsStkPhrm", true},
    {Way::Menu, "mnuShortStk1", "FrmShortStk", true},
    {Way::Menu, "mnuExcsStk1", "FrmExcsStk", true},
    {Way::Menu, "mnuOpStk1", "FrmOpStkPhrm", false},
    {Way::Menu, "mnuActStk1", "FrmOpenBal", false},
    {Way::Menu, "mnuGrpDisc1", "FrmActGrpDIsc", false, {QStringLiteral("There is no Information.")}},
    // The one-godown bill asks for its tax and free quantity settings.
    {Way::Route,
     "mnuSales1",
     "FrmSalesBill",
     true,
     {SalesBillDoc::MsgNoTaxPos, SalesBillDoc::MsgNoFreeQtyOpt},
     "frmSalesBill"},
    {Way::Route, "mnuSales1", "FrmSalesBillDG", true, {}, "frmSalesBillDG"},
    {Way::Route, "mnuDC1", "frmDC", true, {}, "frmDC", 0, false},
    {Way::Route, "mnuDC1", "frmDCDG", true, {}, "frmDCDG", 0, false},
    {Way::Route, "mnuDC1", "FrmDCPhrm", true, {}, "FrmDCPhrm", 0, false},
    {Way::Route, "mnuDC1", "FrmDCPhrmDG", true, {}, "FrmDCPhrmDG", 0, false},
    {Way::Name, "FrmSalRetPhrm", "FrmSalRetPhrm", true, {}, nullptr, 0, false},
    {Way::Name, "FrmPurRetPhrm", "FrmPurRetPhrm", true, {}, nullptr, 0, false},
    {Way::Name, "FrmPurRetPhrmDG", "FrmPurRetPhrmDG", true, {}, nullptr, 0, false},
    {Way::Name, "FrmPurPhrmDG", "FrmPurPhrmDG", true, {}, nullptr, 92},
    {Way::Name, "FrmSalesPhrm", "FrmSalesPhrm", true, {}, nullptr, 93},
    {Way::Name, "FrmSalesPhrmDG", "FrmSalesPhrmDG", true, {}, nullptr, 93},
    {Way::Name, "FrmSalPhrmAct", "FrmSalPhrmAct", true, {}, nullptr, 118},
    {Way::Name, "FrmSalPhrmN", "FrmSalPhrmN", true, {}, nullptr, 120},
};

// The window as the main window opens it, shown and active.
std::unique_ptr<DocWindow> open(AppState& st, const Kind& k)
{
    if (k.way == Way::Menu)
        return openFromMenu<DocWindow>(st, k.from);
    OpenRequest req;
    QString name = QString::fromLatin1(k.from);
    if (k.way == Way::Route) {
        EntryForms::SetRoute(st, name, QString::fromLatin1(k.route));
        req.menuName = name;
        name = EntryForms::RoutedForm(st, req.menuName);
    }
    req.docId = k.docId;
    return openByName<DocWindow>(st, name, req);
}

TEST_P(DocFrameKindsTest, EveryDocumentWindowStandsOnTheFrameAndOpensOnAnEmptyGrid)
{
    WindowRegistry::clear();
    SalesTestWindows::registerAll();
    PurchaseWindows::registerAll();
    InventoryWindows::registerAll();
    AccountsWindows::registerAll();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.route ? k.route : k.from);
        rec.clear();
        std::unique_ptr<DocWindow> w = open(st(), k);
        ASSERT_NE(w, nullptr);
        WindowKeys::closePopups(*w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(k.window));
        EXPECT_EQ(rec.texts(), k.messages);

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
        if (k.entryLine)
            ASSERT_GE(m->rowCount(), 1);
        else
            EXPECT_EQ(m->rowCount(), 0);
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 1; c < m->columnCount(); ++c)
                if (w->columnWidth(c) > 0) {
                    EXPECT_EQ(w->cellText(r, c), QString()) << "row " << r << " column " << c;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DocFrameKindsTest, ::testing::Values(BackEnd::Files), backEndName);

}  // namespace
