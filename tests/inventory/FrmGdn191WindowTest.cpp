// The transfer window driven with keys: a new transfer typed in, a batch
// chosen in the pop-up, saved, found again by number, and deleted.
#include "TransferFixture.h"

#include "core/KVChkRgt.h"
#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmGdn191.h"
#include "inventory/ui/InventoryWindows.h"
#include "printing/mdlTextPrint.h"
#include "sales/ui/frmPhrmQtyNew.h"
#include "support/WindowKeys.h"

#include <QComboBox>
#include "core/ui/DateField.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace TransferDoc;

namespace {

class FrmGdn191WindowTest : public TransferFixture {
protected:
    std::unique_ptr<FrmGdn191> open()
    {
        WindowRegistry::clear();
        InventoryWindows::registerAll();
        const MenuTree::Item* item = MenuTree::find(QStringLiteral("mnuGdnTrn1"));
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        EXPECT_EQ(item->caption, QStringLiteral("&Inter Godown Transfer"));
        OpenRequest req;
        req.menuName = item->name;
        auto* w = qobject_cast<FrmGdn191*>(WindowRegistry::create(item->window, st(), req));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return std::unique_ptr<FrmGdn191>(w);
    }
    static void type(QWidget& w, QWidget* field, const QString& text) { WindowKeys::type(w, field, text); }
    static void cell(FrmGdn191& w, int row, int col)
    {
        // A pop-up that closed may have left the window inactive.
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
        QCoreApplication::processEvents();
    }
    // Keys typed into the editor a key on the grid opens, then Enter.
    static void enter(const QString& text)
    {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    static QString shown(FrmGdn191& w, int row, int col) { return w.Fg->model()->index(row, col).data().toString(); }
};

TEST_P(FrmGdn191WindowTest, ATransferTypedSavedShownAndDeleted)
{
    // Without the purchase window's entry-form settings (a company has them
    // from the start) the load says where to set the tax.
    set().execute(QStringLiteral("DELETE FROM FormDef WHERE upper(trim(FormName)) = 'FRMPURPHRMI'"));
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inter Cost Center Transfer"));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("You had not defined where you want tax")));
    rec.clear();
    EXPECT_FALSE(w->CmdSave->isEnabled());
    EXPECT_FALSE(w->CmdEdit->isEnabled());

    // A new number asks, and Yes starts the transfer.
    type(*w, w->TxtDocPrefix, QStringLiteral("GT"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    rec.answers = {Msg::Yes};
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Do you want to add new Stock Transfer?")});
    EXPECT_TRUE(w->CmdSave->isEnabled());
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    rec.clear();
    w->DTPDate->setDate(QDate(2026, 5, 10));
    type(*w, w->CboFrCost, QStringLiteral("main cost centre"));
    type(*w, w->CboFrGdn, QStringLiteral("Main Godown"));
    type(*w, w->CboToGdn, QStringLiteral(" back store"));
    type(*w, w->CboToCost, QStringLiteral("Annexe"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->state.frGdnId, 1);
    EXPECT_EQ(w->state.toGdnId, 2);
    EXPECT_EQ(w->state.toCostId, 2);

    // Paracetamol by its code: the pop-up offers its batches in the Main Godown; B1 is taken.
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmPhrmQtyNew"), [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwClrQty"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).trimmed() == QLatin1String("B1"))
                list->setCurrentItem(list->topLevelItem(i));
        static_cast<OlderBatchDialog&>(d).cmdOk_Click();
    });
    cell(*w, 0, ColCode);
    enter(QStringLiteral("PCM"));
    EXPECT_EQ(shown(*w, 0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(shown(*w, 0, ColBatch), QStringLiteral("B1"));
    EXPECT_EQ(Num(w->state.lines[0], ColQty), 100);
    // Thirty strips of the hundred.
    cell(*w, 0, ColQty);
    enter(QStringLiteral("30"));
    EXPECT_EQ(shown(*w, 0, ColQty), QStringLiteral("30"));
    cell(*w, 0, ColRate);
    enter(QStringLiteral("15"));
    EXPECT_EQ(shown(*w, 0, ColAmount), QStringLiteral("450.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("450.00"));
    // More than the batch holds is refused.
    cell(*w, 0, ColQty);
    enter(QStringLiteral("101"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity!")});
    WindowKeys::press(Qt::Key_Escape);
    rec.clear();
    EXPECT_EQ(w->state.lines.size(), 2);

    pressAlt(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(countWhere(QStringLiteral("SP"), QStringLiteral("DocNo = 1 AND DocPref = 'GT'")), 2);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 70);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 30);
    // Back to idle, the prefix of the newest transfer in.
    EXPECT_FALSE(w->CmdSave->isEnabled());
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("GT"));
    EXPECT_EQ(w->TxtDocNo->text(), QString());

    // The number typed shows it again, with the receipt's side.
    type(*w, w->TxtDocPrefix, QStringLiteral("gt"));
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->CmdDelete->isEnabled());
    EXPECT_EQ(w->CboToGdn->currentText(), QStringLiteral("Back Store"));
    EXPECT_EQ(w->CboFrCost->currentText(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(shown(*w, 0, ColQty), QStringLiteral("30"));
    EXPECT_EQ(shown(*w, 0, ColBatchBal), QStringLiteral("100"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("450.00"));

    // Deleted after the password and the question.
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    KVChkRgt::SetEditPasswordPrompt(previous);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the bill?")});
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 100);
    EXPECT_FALSE(w->CmdDelete->isEnabled());
}

TEST_P(FrmGdn191WindowTest, ATransferBrowsedEditedAndPrinted)
{
    TransferSave::Input in = transfer({{}});
    ASSERT_TRUE(saveXfer(in).saved());
    const long long issueId = FindIssue(st(), QStringLiteral("GT"), 1);
    auto w = open();
    ASSERT_TRUE(w);
    rec.clear();
    int printed = 0;
    w->printDialog = [&] {
        ++printed;
        EXPECT_EQ(st().gintDocId, 191);
        EXPECT_EQ(st().glngSpId, issueId);
        EXPECT_EQ(st().gstrAmtWords, mdlTextPrint::KvToWords(printed == 1 ? 450 : 150, mdlTextPrint::kIndianWords));
    };

    // PageUp in the prefix opens the series on its transfer.
    w->TxtDocPrefix->setFocus();
    WindowKeys::press(Qt::Key_PageUp);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->CboToGdn->currentText(), QStringLiteral("Back Store"));
    pressAlt(w.get(), Qt::Key_P);
    EXPECT_EQ(printed, 1);

    // Edited: ten strips instead of thirty, with the password.
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    pressAlt(w.get(), Qt::Key_E);
    KVChkRgt::SetEditPasswordPrompt(previous);
    EXPECT_TRUE(w->CmdSave->isEnabled());
    cell(*w, 0, ColQty);
    enter(QStringLiteral("10"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("150.00"));
    // Save & Print saves the edit and prints it.
    pressAlt(w.get(), Qt::Key_A);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(count(QStringLiteral("SP")), 2);
    EXPECT_EQ(FindIssue(st(), QStringLiteral("GT"), 1), issueId);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 90);
    EXPECT_DOUBLE_EQ(batchIn(b1, 2), 10);
    EXPECT_FALSE(w->CmdSave->isEnabled());
}

INSTANTIATE_BOTH_BACKENDS(FrmGdn191WindowTest);

}  // namespace
