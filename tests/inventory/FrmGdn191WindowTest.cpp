// The transfer window driven with keys: a new transfer typed in, a batch
// chosen in the pop-up, saved, found again by number, and deleted.
#include "TransferFixture.h"

#include "core/KVChkRgt.h"
#include "core/MenuTree.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmGdn191.h"
#include "inventory/ui/InventoryWindows.h"
#include "printing/mdlTextPrint.h"
#include "trade/ui/frmPhrmQtyNew.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"
#include "trade/LineEntry.h"

#include <QComboBox>
#include "core/ui/DateField.h"
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QSqlQuery>
#include <QTreeWidget>

using namespace TransferDoc;

namespace {

class FrmGdn191WindowTest : public TransferFixture {
protected:
    std::unique_ptr<FrmGdn191> open()
    {
        WindowRegistry::clear();
        InventoryWindows::registerAll();
        return openFromMenu<FrmGdn191>(st(), "mnuGdnTrn1", "&Inter Godown Transfer");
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
    // Transfer GT 1 of 10 May from the Main Godown to the Back Store, its
    // first line 20 of AMX at 5.
    void newTransferOfTwentyAmx(FrmGdn191& w)
    {
        rec.answers = {Msg::Yes};
        type(w, w.TxtDocPrefix, QStringLiteral("GT"));
        type(w, w.TxtDocNo, QStringLiteral("1"));
        w.DTPDate->setDate(QDate(2026, 5, 10));
        type(w, w.CboFrCost, QStringLiteral("Main Cost Centre"));
        type(w, w.CboFrGdn, QStringLiteral("Main Godown"));
        type(w, w.CboToGdn, QStringLiteral("Back Store"));
        type(w, w.CboToCost, QStringLiteral("Annexe"));
        rec.clear();
        cell(w, 0, ColCode);
        enter(QStringLiteral("AMX"));
        cell(w, 0, ColQty);
        enter(QStringLiteral("20"));
        cell(w, 0, ColRate);
        enter(QStringLiteral("5"));
    }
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

    // The number bar and the commands are the frame's (NumberBarTest).
    type(*w, w->TxtDocPrefix, QStringLiteral("GT"));
    rec.answers = {Msg::Yes};
    type(*w, w->TxtDocNo, QStringLiteral("1"));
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

    // Paracetamol by its code: the pop-up offers its batches in the Main
    // Godown; Enter takes B1, highlighted. The line starts with 1 of it.
    ModalScript dialogs;
    dialogs.next(QStringLiteral("frmPhrmQtyNew"), [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwClrQty"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).trimmed() == QLatin1String("B1"))
                list->setCurrentItem(list->topLevelItem(i));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    cell(*w, 0, ColCode);
    enter(QStringLiteral("PCM"));
    EXPECT_EQ(shown(*w, 0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(shown(*w, 0, ColBatch), QStringLiteral("B1"));
    EXPECT_EQ(w->state.lines[0].qty.value_or(0), 1);
    EXPECT_EQ(w->state.lines[0].available, 100);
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
    EXPECT_EQ(w->CboToGdn->currentText(), QStringLiteral("Back Store"));
    EXPECT_EQ(w->CboFrCost->currentText(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(shown(*w, 0, ColQty), QStringLiteral("30"));
    EXPECT_EQ(shown(*w, 0, ColBatchBal), QStringLiteral("100"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("450.00"));

    // Deleted: both documents go, and the batch is whole again.
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    KVChkRgt::SetEditPasswordPrompt(previous);
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
    EXPECT_DOUBLE_EQ(batchIn(b1, 1), 100);
}

// The cost centres the boxes show on a new transfer are the ones taken, a
// cost centre added meanwhile is offered when its box is reached, and the
// expiry heading shows whole.
TEST_P(FrmGdn191WindowTest, TheCostCentresShownAreTakenAndOneAddedMeanwhileIsOffered)
{
    auto w = open();
    ASSERT_TRUE(w);
    type(*w, w->TxtDocPrefix, QStringLiteral("GT"));
    rec.answers = {Msg::Yes};
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    rec.clear();
    const auto idOf = [this](const QString& name) {
        return mst().value(QStringLiteral("SELECT CostId FROM CostMst WHERE CostName = ?"), {name}).toLongLong();
    };
    EXPECT_GT(w->state.frCostId, 0);
    EXPECT_EQ(w->state.frCostId, idOf(w->CboFrCost->currentText()));
    EXPECT_EQ(w->state.toCostId, idOf(w->CboToCost->currentText()));

    TestCostCentre(st()).id(9).locId(1).code(QStringLiteral("WH")).name(QStringLiteral("Warehouse")).insert();
    const QString before = w->CboToCost->currentText();
    w->CboToCost->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::closePopups(*w);
    EXPECT_GE(w->CboToCost->findText(QStringLiteral("Warehouse")), 0);
    EXPECT_EQ(w->CboToCost->currentText(), before);
    type(*w, w->CboToCost, QStringLiteral("Warehouse"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->state.toCostId, 9);

    // The heading is drawn with its padding; cut, it would end in an ellipsis.
    const QString head = w->columnHeader(ColExpiry);
    EXPECT_GT(w->columnWidth(ColExpiry), w->Fg->horizontalHeader()->fontMetrics().horizontalAdvance(head));
}

// A box's entry chosen in its dropped list counts before the box is left:
// a save right after (Alt+S, as F6) takes what the box shows.
TEST_P(FrmGdn191WindowTest, ACostCentreChosenByEnterCountsForASaveBeforeTheBoxIsLeft)
{
    auto w = open();
    ASSERT_TRUE(w);
    type(*w, w->TxtDocPrefix, QStringLiteral("GT"));
    rec.answers = {Msg::Yes};
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    type(*w, w->CboFrCost, QStringLiteral("main cost centre"));
    type(*w, w->CboFrGdn, QStringLiteral("Main Godown"));
    type(*w, w->CboToGdn, QStringLiteral("back store"));
    type(*w, w->CboToCost, QStringLiteral("main cost centre"));
    ASSERT_EQ(w->state.toCostId, w->state.frCostId);
    rec.clear();
    // Back into the box: its list drops; the other cost centre by the arrows and Enter.
    w->CboToCost->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::closePopups(*w);
    ListDropDown::drop(w->CboToCost);
    ASSERT_TRUE(w->CboToCost->view()->isVisible());
    const int other = w->CboToCost->findText(QStringLiteral("Annexe"));
    ASSERT_GE(other, 0);
    while (w->CboToCost->view()->currentIndex().row() != other)
        QTest::keyClick(w->CboToCost->view(),
                        w->CboToCost->view()->currentIndex().row() < other ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(w->CboToCost->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->CboToCost->currentText(), QStringLiteral("Annexe"));
    EXPECT_EQ(w->state.toCostId, 2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->CboToCost->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::closePopups(*w);
    rec.clear();
    ASSERT_TRUE(w->CmdSave->isEnabled());
    ASSERT_TRUE(w->CboToCost->hasFocus());
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select at least one product.")});

    // A name typed in and saved without leaving the box counts as well.
    w->CboToCost->setFocus();
    QCoreApplication::processEvents();
    WindowKeys::closePopups(*w);
    w->CboToCost->setEditText(QStringLiteral("main cost centre"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("'To Cost Center' can not be same as 'From Cost Center'.")});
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
    w->printDialog = [&](const PrintRequest& r) {
        ++printed;
        EXPECT_EQ(r.docId, 191);
        EXPECT_EQ(r.spId, issueId);
        EXPECT_EQ(r.amtWords, mdlTextPrint::KvToWords(printed == 1 ? 450 : 150, mdlTextPrint::kIndianWords));
    };

    // PageUp in the prefix opens the series on its transfer.
    w->TxtDocPrefix->setFocus();
    WindowKeys::press(Qt::Key_PageUp);
    EXPECT_EQ(w->CboToGdn->currentText(), QStringLiteral("Back Store"));
    pressAlt(w.get(), Qt::Key_P);
    EXPECT_EQ(printed, 1);

    // Edited: ten strips instead of thirty, with the password.
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    pressAlt(w.get(), Qt::Key_E);
    KVChkRgt::SetEditPasswordPrompt(previous);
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
}

// A line of amoxycillin (no batch control; strips, and boxes of ten) typed
// with its expiry, batch, tax, MRP, unit and tax type, each through the
// editor its column opens, with tax on the MRP in the line.
TEST_P(FrmGdn191WindowTest, TheExpiryUnitAndTaxTypeEditorsAndTheMrpWriteTheLine)
{
    set().execute(QStringLiteral("UPDATE FormDef SET Ext1 = '000201' WHERE upper(trim(FormName)) = 'FRMPURPHRMI'"));
    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdUnit1Id2 = 3, PrdUnit1Id3 = 0 WHERE PrdId = 102"));
    // The latest purchase of batch X9 gives the stockist and retail rates per strip.
    TestBill(st()).id(900).docId(92).pref(QStringLiteral("PU")).no(1).date(QDate(2026, 5, 1)).insert();
    TestBillLine(st())
        .id(900)
        .spId(900)
        .prdId(102)
        .set(QStringLiteral("RgEntNo"), QStringLiteral("X9"))
        .set(QStringLiteral("RgPgNo"), QStringLiteral("15/Aug/2027"))
        .unitId(2)
        .set(QStringLiteral("Disc2Rate"), 4.5)
        .set(QStringLiteral("Disc2Val"), 5.25)
        .insert();

    auto w = open();
    ASSERT_TRUE(w);
    newTransferOfTwentyAmx(*w);
    EXPECT_EQ(shown(*w, 0, ColAmount), QStringLiteral("100.00"));

    // The expiry through the date editor; the stock rates follow the batch typed after it.
    cell(*w, 0, ColExpiry);
    enter(QStringLiteral("15/08/2027"));
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(shown(*w, 0, ColExpiry), QStringLiteral("15/Aug/2027"));
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColUnit));
    EXPECT_EQ(shown(*w, 0, ColStockistRate), QStringLiteral("0.00"));
    cell(*w, 0, ColBatch);
    enter(QStringLiteral("x9"));
    EXPECT_EQ(shown(*w, 0, ColBatch), QStringLiteral("x9"));
    EXPECT_EQ(shown(*w, 0, ColStockistRate), QStringLiteral("4.50"));
    EXPECT_EQ(shown(*w, 0, ColRetailRate), QStringLiteral("5.25"));
    // Emptied in its editor the expiry goes, the cursor stays, and the stock
    // rates follow; typed again they come back.
    cell(*w, 0, ColExpiry);
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    ASSERT_TRUE(w->DTPFgDate->isVisible());
    EXPECT_EQ(w->DTPFgDate->text(), QStringLiteral("15/Aug/2027"));
    w->DTPFgDate->clear();
    QTest::keyClick(w->DTPFgDate, Qt::Key_Return);
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(shown(*w, 0, ColExpiry), QString());
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColExpiry));
    EXPECT_EQ(shown(*w, 0, ColStockistRate), QStringLiteral("0.00"));
    enter(QStringLiteral("15/08/2027"));
    EXPECT_EQ(shown(*w, 0, ColStockistRate), QStringLiteral("4.50"));

    // Tax of 10% on the MRP; a new MRP takes the tax and the total with it.
    cell(*w, 0, ColMrp);
    enter(QStringLiteral("3"));
    cell(*w, 0, ColTaxRate);
    enter(QStringLiteral("10"));
    EXPECT_EQ(shown(*w, 0, ColTaxVal), QStringLiteral("6.00"));
    cell(*w, 0, ColMrp);
    enter(QStringLiteral("4"));
    EXPECT_EQ(shown(*w, 0, ColMrp), QStringLiteral("4.00"));
    EXPECT_EQ(shown(*w, 0, ColTaxVal), QStringLiteral("8.00"));
    EXPECT_EQ(shown(*w, 0, ColTotAmount), QStringLiteral("108.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("108.00"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();

    // The unit list offers the product's units; one it lacks keeps the list open.
    cell(*w, 0, ColUnit);
    QTest::keyClicks(w->Fg, QStringLiteral("k"));
    ASSERT_TRUE(w->CboUnit1->isVisible());
    ASSERT_EQ(w->CboUnit1->count(), 2);
    EXPECT_EQ(w->CboUnit1->itemText(0), QStringLiteral("Stp"));
    EXPECT_EQ(w->CboUnit1->itemText(1), QStringLiteral("Box"));
    WindowKeys::closePopups(*w);
    w->CboUnit1->setEditText(QStringLiteral("kg"));
    QTest::keyClick(w->CboUnit1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("The following Unit not found in master.\r\nkg")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(w->CboUnit1->isVisible());
    rec.clear();
    // Boxes: the same goods in boxes of ten, the stock rates read again per box.
    w->CboUnit1->setEditText(QStringLiteral("BOX "));
    QTest::keyClick(w->CboUnit1->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->CboUnit1->isVisible());
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColQty));
    EXPECT_EQ(shown(*w, 0, ColUnit), QStringLiteral("Box"));
    EXPECT_EQ(w->state.lines[0].unitId.value_or(0), 3);
    EXPECT_EQ(shown(*w, 0, ColQty), QStringLiteral("2"));
    EXPECT_EQ(shown(*w, 0, ColRate), QStringLiteral("50.00"));
    EXPECT_EQ(shown(*w, 0, ColMrp), QStringLiteral("40.00"));
    EXPECT_EQ(shown(*w, 0, ColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(shown(*w, 0, ColTaxVal), QStringLiteral("8.00"));
    EXPECT_EQ(shown(*w, 0, ColStockistRate), QStringLiteral("45.00"));
    EXPECT_EQ(shown(*w, 0, ColRetailRate), QStringLiteral("52.50"));

    // VATI: the tax is inside the MRP value of 80.
    cell(*w, 0, ColTaxType);
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    ASSERT_TRUE(w->cboTaxType->isVisible());
    WindowKeys::pickInList(*w, w->cboTaxType, QStringLiteral("VATI"));
    EXPECT_FALSE(w->cboTaxType->isVisible());
    EXPECT_EQ(shown(*w, 0, ColTaxType), QStringLiteral("VATI"));
    EXPECT_EQ(w->state.lines[0].taxCode.value_or(0), 6);
    EXPECT_EQ(shown(*w, 0, ColTaxVal), QStringLiteral("7.27"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("107.27"));
    EXPECT_EQ(w->Fg->currentIndex().column(), int(ColTaxRate));
    // The list opens on the line's own tax type.
    cell(*w, 0, ColTaxType);
    QTest::keyClicks(w->Fg, QStringLiteral(" "));
    EXPECT_EQ(w->cboTaxType->currentText(), QStringLiteral("VATI"));
    WindowKeys::closePopups(*w);
    WindowKeys::press(Qt::Key_Escape);

    // Saved as typed, naming no account on either side.
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    QSqlQuery q = yr().exec(QStringLiteral("SELECT d.UnitId, d.Qty, d.Rate, d.MrpRate, d.ExPUnit, d.RgEntNo, d.RgPgNo, "
                                           "d.Disc2Rate, s.Act1Id, s.Grp1Id FROM SP s, SPDet d WHERE s.SPId = d.SPId "
                                           "AND s.DocId IN (191, 192) ORDER BY s.DocId"));
    for (int doc = 0; doc < 2; ++doc) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 50);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 40);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 7.27);
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("x9"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("15/Aug/2027"));
        EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 45);
        EXPECT_EQ(q.value(8).toLongLong(), 0);
        EXPECT_EQ(q.value(9).toLongLong(), 0);
    }
    EXPECT_FALSE(q.next());
}

// The stock rates and the MRP typed by hand go to the line's own figures,
// show as amounts and are saved; a batch typed by hand keeps its text.
TEST_P(FrmGdn191WindowTest, TheStockRatesAndTheBatchTypedByHandWriteTheLine)
{
    auto w = open();
    ASSERT_TRUE(w);
    newTransferOfTwentyAmx(*w);
    cell(*w, 0, ColBatch);
    enter(QStringLiteral("lot 7"));
    cell(*w, 0, ColStockistRate);
    enter(QStringLiteral("4.5"));
    cell(*w, 0, ColRetailRate);
    enter(QStringLiteral("6.125"));
    cell(*w, 0, ColMrp);
    enter(QStringLiteral("8"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();

    const Line& l = w->state.lines[0];
    EXPECT_EQ(l.batch, QStringLiteral("lot 7"));
    EXPECT_EQ(l.stockistRate, 4.5);
    EXPECT_EQ(l.retailRate, 6.125);
    EXPECT_EQ(l.mrp, 8);
    EXPECT_EQ(shown(*w, 0, ColStockistRate), QStringLiteral("4.50"));
    EXPECT_EQ(shown(*w, 0, ColRetailRate), QStringLiteral("6.13"));
    EXPECT_EQ(shown(*w, 0, ColMrp), QStringLiteral("8.00"));
    EXPECT_EQ(shown(*w, 0, ColQty), QStringLiteral("20"));
    EXPECT_EQ(shown(*w, 0, ColAmount), QStringLiteral("100.00"));
    // Hidden figures show as they are.
    EXPECT_EQ(shown(*w, 0, ColPrdId), QString::number(l.prdId()));
    EXPECT_EQ(shown(*w, 1, ColQty), QString());

    pressAlt(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    QSqlQuery q = yr().exec(QStringLiteral("SELECT d.RgEntNo, d.Disc2Rate, d.Disc2Val, d.MrpRate FROM SP s, SPDet d "
                                           "WHERE s.SPId = d.SPId AND s.DocId IN (191, 192) ORDER BY s.DocId"));
    for (int doc = 0; doc < 2; ++doc) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("lot 7"));
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 4.5);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 6.125);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 8);
    }
    EXPECT_FALSE(q.next());
}

// Each side's account picker is there, hidden in every state, and empty.
TEST_P(FrmGdn191WindowTest, TheAccountPickersOfBothSidesStayHiddenAndEmpty)
{
    TransferSave::Input in = transfer({{}});
    ASSERT_TRUE(saveXfer(in).saved());
    auto w = open();
    ASSERT_TRUE(w);
    auto hidden = [&](const char* when) {
        for (const char* name : {"TxtFrParty", "CmbFrParty", "LblFrPrty", "TxtToParty", "CmbToParty", "LblToPrty"}) {
            auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr) << name;
            EXPECT_TRUE(c->isHidden()) << name << " " << when;
        }
        EXPECT_EQ(w->LblFrPrty->text(), QStringLiteral("Cost Center Account :"));
        EXPECT_EQ(w->LblToPrty->text(), QStringLiteral("Cost Center Account :"));
        EXPECT_EQ(w->TxtFrParty->parentWidget(), w->FrFrom);
        EXPECT_EQ(w->CmbToParty->parentWidget(), w->FrTo);
        EXPECT_EQ(w->state.frActId, 0);
        EXPECT_EQ(w->state.toActId, 0);
    };
    hidden("at load");
    type(*w, w->TxtDocPrefix, QStringLiteral("GT"));
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    hidden("showing a transfer");
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    pressAlt(w.get(), Qt::Key_E);
    KVChkRgt::SetEditPasswordPrompt(previous);
    ASSERT_TRUE(w->CmdSave->isEnabled());
    hidden("editing");
    pressAlt(w.get(), Qt::Key_C);
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_N);
    hidden("entering a new one");
}

INSTANTIATE_BOTH_BACKENDS(FrmGdn191WindowTest);

}  // namespace
