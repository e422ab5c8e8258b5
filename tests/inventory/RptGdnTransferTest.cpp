// The transfer report's dialog and list windows driven as the user does: the
// defaults, the checks of the choices and their messages, the list it opens,
// its text print and its CSV file.
#include "core/MenuTree.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/GdnTransferReportFixture.h"
#include "inventory/ui/LvwGdnTransfer.h"
#include "inventory/ui/RptGdnTransfer.h"
#include "inventory/ui/InventoryWindows.h"
#include "printing/PrintingTestSupport.h"

#include <QComboBox>
#include "core/ui/DateField.h"
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the real dialog by keyboard and by direct calls, then reads back its public widgets, its
// ids and the message boxes collected in `rec`. The usual path is a radio choice, a name typed
// through `enter`, then `cmdOk_Click`, which returns null on a refusal and the opened list window
// otherwise. `rec` collects across steps, so a test clears it before counting the messages of the
// next one. Focus checks need the dialog to be the active window, which `SetUp` waits for.
class RptGdnTransferTest : public GdnTransferReportTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base only returns from the base's own function, so it is
        // tested here before `st()` is used.
        GdnTransferReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        dlg = std::make_unique<RptGdnTransfer>(st());
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        // Anything recorded while opening is dropped, so each test starts with no boxes.
        rec.clear();
    }
    void TearDown() override
    {
        // The dialog goes before the base takes down the state it was built on. It may already be
        // null here, after a skip or when the test released it.
        dlg.reset();
        GdnTransferReportTest::TearDown();
    }
    // Types the name into the list and leaves it with Tab.
    void enter(QComboBox* list, const QString& name)
    {
        // The list needs the focus first, or Tab would not make it lose it. A disabled list cannot
        // take focus, so select its radio button beforehand.
        list->setFocus();
        list->setEditText(name);
        QTest::keyClick(list, Qt::Key_Tab);
    }

    std::unique_ptr<RptGdnTransfer> dlg;
};

TEST_P(RptGdnTransferTest, OpensOnTheYearWithEveryChoiceOnAll)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Inter Godown Transfer Report"));
    EXPECT_EQ(dlg->dtpFrDt->date(), st().gdtFrDate);
    for (QRadioButton* all : {dlg->OptAll, dlg->OptToAll, dlg->OptPrdAll})
        EXPECT_TRUE(all->isChecked());
    for (QComboBox* list : {dlg->cmbFrGdn, dlg->CmbToGdn, dlg->cmbPrd})
        EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(dlg->cmbFrGdn->count(), 3);
    EXPECT_EQ(dlg->cmbFrGdn->itemText(0), QStringLiteral("Back Store"));
    EXPECT_EQ(dlg->cmbPrd->count(), 4);
    dlg->optSel->setChecked(true);
    EXPECT_TRUE(dlg->cmbFrGdn->isEnabled());
    dlg->OptAll->setChecked(true);
    EXPECT_FALSE(dlg->cmbFrGdn->isEnabled());
}

TEST_P(RptGdnTransferTest, OkRefusesASelectedSideWithoutAName)
{
    const struct {
        QRadioButton* sel;
        QComboBox* list;
        const char* message;
    } cases[] = {
        {dlg->optSel, dlg->cmbFrGdn, "Please select From Godown"},
        {dlg->OptToSel, dlg->CmbToGdn, "Please select To Godown"},
        {dlg->OptPrdSel, dlg->cmbPrd, "Please select Product Name"},
    };
    for (const auto& k : cases) {
        // Puts the choices back between cases; otherwise the side selected in the first case could
        // still be nameless and answer with its own message.
        dlg->SetDefault();
        k.sel->setChecked(true);
        rec.clear();
        EXPECT_EQ(dlg->cmdOk_Click(), nullptr) << k.message;
        ASSERT_EQ(rec.boxes.size(), 1u) << k.message;
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(k.message));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
        EXPECT_TRUE(k.list->hasFocus()) << k.message;
    }
}

TEST_P(RptGdnTransferTest, ListsFindNamesInAnyCaseAndRefuseUnknownOnes)
{
    dlg->optSel->setChecked(true);
    // Blanks around the name and its case are ignored: this text still yields SHOP.
    enter(dlg->cmbFrGdn, QStringLiteral("  shop GODOWN "));
    EXPECT_EQ(dlg->lngFrGdnId, SHOP);
    EXPECT_TRUE(rec.boxes.empty());

    enter(dlg->cmbFrGdn, QStringLiteral("Nowhere"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Godown name not found in the master."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    // The id found before, SHOP, must not survive a failed lookup, or the report could run for a
    // godown the list no longer shows.
    EXPECT_EQ(dlg->lngFrGdnId, 0);
    // Lets pending events run before the focus is checked, as the list gets it back after the Tab
    // has moved it on.
    QTest::qWait(0);
    EXPECT_TRUE(dlg->cmbFrGdn->hasFocus());

    // Leaving the list again refuses again; emptied, it holds no godown and says nothing.
    rec.clear();
    QTest::keyClick(dlg->cmbFrGdn, Qt::Key_Tab);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Godown name not found in the master.")});
    rec.clear();
    QTest::qWait(0);
    enter(dlg->cmbFrGdn, QString());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(dlg->lngFrGdnId, 0);

    dlg->OptPrdSel->setChecked(true);
    enter(dlg->cmbPrd, QStringLiteral("paracip 500"));
    EXPECT_EQ(dlg->lngPrdId, paracip);
    enter(dlg->cmbPrd, QStringLiteral("Aspirin"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Product name not found in the master.")});
    EXPECT_EQ(dlg->lngPrdId, 0);
}

TEST_P(RptGdnTransferTest, TheSameGodownOnBothSidesIsRefusedOnlyWhenBothAreSelected)
{
    dlg->optSel->setChecked(true);
    dlg->OptToSel->setChecked(true);
    enter(dlg->cmbFrGdn, QStringLiteral("Shop Godown"));
    enter(dlg->CmbToGdn, QStringLiteral("Shop Godown"));
    rec.clear();
    EXPECT_EQ(dlg->cmdOk_Click(), nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Godown and To Godown cannot be same.")});
    EXPECT_TRUE(dlg->cmbFrGdn->hasFocus());

    // Only the To choice changes; the name typed there no longer counts, and the heading says Any
    // Godown.
    dlg->OptToAll->setChecked(true);
    LvwGdnTransfer* list = dlg->cmdOk_Click();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lblHdng->text(), QStringLiteral("Inter Godown Stock Transfer report from - Shop Godown to - Any "
                                                    "Godown."));
    list->close();
}

TEST_P(RptGdnTransferTest, TheListPrintsAndExportsTheTransfersOfTheRange)
{
    transfers();
    dlg->dtpFrDt->setDate(d(2026, 4, 1));
    dlg->dtpToDt->setDate(d(2026, 6, 30));
    TextPrinterCapture printer;
    // Installed before the list opens, so that its print is captured for comparison.
    printer.install(st());
    // A QPointer turns null if the window is deleted, where a plain pointer would dangle.
    QPointer<LvwGdnTransfer> list = dlg->cmdOk_Click();
    ASSERT_TRUE(list);
    // The list was read as it opened: the dialog can go.
    dlg.reset();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Stock Movement"));
    EXPECT_EQ(list->lblHead2->text(), QStringLiteral("Between date 01/04/2026 and 30/06/2026."));
    ASSERT_EQ(list->lvwGdn->topLevelItemCount(), 14);
    EXPECT_EQ(list->lvwGdn->topLevelItem(13)->text(3), QStringLiteral("19.50"));
    EXPECT_TRUE(list->lvwGdn->topLevelItem(0)->font(0).bold());

    QTest::keyClick(list->cmdPrint, Qt::Key_Space);
    // The expected text goes through Latin-1 and back, so a character outside that set is compared
    // as its replacement. The CSV below is compared as UTF-8.
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("inventory/GdnTransfer.txt")).toLatin1()));
    EXPECT_EQ(printer.calls, QStringList{printer.queued(QStringLiteral("LvwPrint.txt"))});

    const QString csv = printer.path(QStringLiteral("transfers.csv"));
    // Replaces the file choice with a fixed path, so no dialog waits for a user.
    list->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(list->cmdCSV, Qt::Key_Space);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("inventory/GdnTransfer.csv")));
    // `value(0)` gives an empty string when no box was recorded, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("Export To CSV File Completed"));
    list->close();
}

INSTANTIATE_BOTH_BACKENDS(RptGdnTransferTest);

TEST(TransferReportMenu, TheStockReportsMenuOffersTheReport)
{
    // A plain test without the fixture, so it registers the windows itself before looking one up.
    InventoryWindows::registerAll();
    const MenuTree::Item* item = MenuTree::find(QStringLiteral("mnuGdnTrnRpt2"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent, QStringLiteral("mnuStkRpt2"));
    EXPECT_EQ(item->caption, QStringLiteral("&Inter Godown Transfer Report"));
    EXPECT_EQ(item->window, QStringLiteral("RptGdnTransfer"));
    EXPECT_TRUE(WindowRegistry::has(QStringLiteral("RptGdnTransfer")));
}

}  // namespace
