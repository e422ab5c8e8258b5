// The standard sales bill windows: opened under the entry form's names, a
// new bill entered through the grid's cells and saved, opened again on its
// id as the ledger opens it, the godown column of the per-line window, a
// bill typed key by key into the grid and the footer and saved and printed,
// and the party by name: a cash account only on a cash bill, a new name
// offered to the account window.
#include "SalesSaveFixture.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ui/frmActMst.h"
#include "printing/mdlTextPrint.h"
#include "sales/ui/FrmSalesBill.h"
#include "sales/SalesTestWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/BooksCheck.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"

namespace salesbill_window_test {

using namespace SalesBillDoc;
using TL = TradeLine;

class FrmSalesBillWindowTest : public SalesSaveFixture {
protected:
    std::unique_ptr<FrmSalesBill> open(const char* form, long long openId = 0)
    {
        WindowRegistry::clear();
        SalesTestWindows::registerAll();
        std::unique_ptr<FrmSalesBill> w = openByName<FrmSalesBill>(st(), QString::fromLatin1(form), {.openId = openId});
        EXPECT_NE(w, nullptr) << form;
        return w;
    }
    // A new bill of RAMA with one line typed into its cells.
    void enterBill(FrmSalesBill& w)
    {
        w.TxtDocPrefix->setText(QStringLiteral("SB"));
        w.CmdNew_Click();
        ASSERT_TRUE(w.state.blnNewDoc);
        w.state.ids.partyId = rama;
        w.TxtParty->setText(QStringLiteral("RAMA"));
        ASSERT_TRUE(w.commitCell(0, w.column(&TL::code), QStringLiteral("pcm")));
        ASSERT_TRUE(w.commitCell(0, w.column(&TL::qty), QStringLiteral("10")));
        ASSERT_TRUE(w.commitCell(0, w.column(&TL::rate), QStringLiteral("20")));
        EXPECT_FALSE(w.commitCell(0, w.column(&TL::qty), QStringLiteral("0")));
        EXPECT_EQ(w.state.lines.size(), 2);  // the line and the entry row
        EXPECT_EQ(w.LblGross->text(), QStringLiteral("200.00"));
    }
    static void type(QWidget& w, QWidget* field, const QString& text) { WindowKeys::type(w, field, text); }
    // The window on a new bill SB 1 dated 10/05/2026.
    void newBill(FrmSalesBill& w)
    {
        type(w, w.TxtDocPrefix, QStringLiteral("SB"));
        rec.answers = {Msg::Yes};
        type(w, w.TxtDocNo, QStringLiteral("1"));
        ASSERT_TRUE(w.state.blnNewDoc);
        w.DTPDate->setDate(QDate(2026, 5, 10));
        rec.clear();
    }
    static void cell(FrmSalesBill& w, int row, int col) { WindowKeys::cell(w, w.Fg, row, col); }
    static void enter(const QString& text)
    {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    static QString shown(FrmSalesBill& w, int row, TradeLines::Field f)
    {
        return w.Fg->model()->index(row, w.column(f)).data().toString();
    }
};

TEST_P(FrmSalesBillWindowTest, ABillEnteredIsSavedAndOpensAgainOnItsId)
{
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00011"));
    rec.clear();
    auto w = open("frmSalesBill");
    ASSERT_TRUE(w);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmSalesBill"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Bill\\Invoice"));
    EXPECT_EQ(w->columns().size(), 18);
    EXPECT_TRUE(w->Fg->isColumnHidden(w->column(&TL::taxRate)));  // tax in the footer
    enterBill(*w);
    w->TxtDiscRate->setText(QStringLiteral("10"));
    w->CalNet(TradeFooter::DiscRate);
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("20.00"));
    ASSERT_TRUE(w->CmdSave_Click());
    EXPECT_FALSE(w->state.blnNewDoc);
    const long long spId = yr().value(QStringLiteral("SELECT MAX(SPId) FROM SP")).toLongLong();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocId FROM SP WHERE SPId = ?"), {spId}).toInt(), 7);
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1")).toDouble(), 180);
    w.reset();

    auto shown = open("frmSalesBill", spId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->state.lngTrnId, spId);
    EXPECT_EQ(shown->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(shown->LblNet->text(), QStringLiteral("180.00"));
    EXPECT_TRUE(shown->CmdEdit->isEnabled());
    EXPECT_TRUE(shown->CmdDelete->isEnabled());
}

// A challan typed into the DC box and left fills the bill; "Don't Update Stock" is
// cleared and closed to the user, and the saved bill moves nothing the
// challan moved.
TEST_P(FrmSalesBillWindowTest, AChallanReadInLeavesTheStockToTheBillAndItsChallanTogether)
{
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00011"));
    ASSERT_TRUE(savedGeneralChallan(4).saved());
    rec.clear();
    auto w = open("frmSalesBill");
    ASSERT_TRUE(w);
    newBill(*w);
    w->state.ids.partyId = rama;
    w->TxtParty->setText(QStringLiteral("RAMA"));
    w->ChkUpStk->setChecked(true);
    type(*w, w->TxtDcNo, QStringLiteral("D12"));  // typed and left with Tab
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    EXPECT_EQ(w->state.lines.size(), 2);  // the challan's line and the entry row
    ASSERT_TRUE(w->CmdSave_Click()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT UpStk FROM SP WHERE SPId = ?"),
                         {yr().value(QStringLiteral("SELECT MAX(SPId) FROM SP"))})
                  .toString(),
              QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(taken(102), 4);
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(FrmSalesBillWindowTest, ATaxPositionNotSetIsSaidWhenTheWindowOpens)
{
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00001"));
    rec.clear();
    auto w = open("frmSalesBill");
    ASSERT_TRUE(w);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, MsgNoTaxPos);
}

TEST_P(FrmSalesBillWindowTest, ThePerLineWindowTakesAGodownOnEachLine)
{
    auto w = open("frmSalesBillDG");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmSalesBillDG"));
    EXPECT_EQ(w->columns().size(), 15);
    EXPECT_EQ(w->column(&TL::godown), 3);
    EXPECT_EQ(w->column(&TL::freeQty), -1);
    enterBill(*w);
    TakeGodown(st(), w->state.lines[0], 2, QStringLiteral("Back Store"), QDate(2026, 5, 10), rama);
    TakeQty(w->state.lines[0], 10, Variant::GodownPerLine, 0);
    TakeRate(w->state.lines[0], 20, Variant::GodownPerLine, 0);
    w->CalNet();
    ASSERT_TRUE(w->CmdSave_Click());
    EXPECT_EQ(yr().value(QStringLiteral("SELECT PGdnId FROM SPDet")).toInt(), 2);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT GdnId FROM SP")).toInt(), 0);
}

TEST_P(FrmSalesBillWindowTest, ABillTypedKeyByKeyIsSavedAndHandedToThePrintDialog)
{
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00012"));
    auto w = open("frmSalesBill");
    ASSERT_TRUE(w);
    QList<long long> printed;
    QList<PrintRequest> requests;
    w->printDialog = [&](const PrintRequest& r) {
        printed << (r.docId == Kind ? r.spId : -1);
        requests << r;
    };
    newBill(*w);
    type(*w, w->TxtParty, QStringLiteral("rama"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_TRUE(w->Fg->isColumnHidden(w->column(&TL::freeQty)));

    // A key on the quantity before a product is refused.
    cell(*w, 0, w->column(&TL::qty));
    WindowKeys::typeKeys(QStringLiteral("5"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the product first.")});
    EXPECT_FALSE(w->txtGrid->isVisible());
    rec.clear();
    // The product by its code, in small letters: its name, first unit,
    // quantity 1; the cursor goes on to the quantity.
    cell(*w, 0, w->column(&TL::code));
    enter(QStringLiteral("pcm"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(shown(*w, 0, &TL::name), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(shown(*w, 0, &TL::unit), QStringLiteral("Stp"));
    EXPECT_EQ(shown(*w, 0, &TL::qty), QStringLiteral("1.00"));
    EXPECT_EQ(w->Fg->currentIndex().column(), w->column(&TL::qty));
    EXPECT_EQ(w->Fg->model()->rowCount(), 2);
    // A quantity of 0 is refused and the editor stays; then 3, a rate of
    // 12.50 and a 10% discount.
    enter(QStringLiteral("0"));
    EXPECT_TRUE(w->txtGrid->isVisible());
    w->txtGrid->clear();
    enter(QStringLiteral("3"));
    cell(*w, 0, w->column(&TL::rate));
    enter(QStringLiteral("12.5"));
    EXPECT_EQ(shown(*w, 0, &TL::amount), QStringLiteral("37.50"));
    cell(*w, 0, w->column(&TL::discRate));
    enter(QStringLiteral("10"));
    EXPECT_EQ(shown(*w, 0, &TL::discVal), QStringLiteral("3.75"));
    EXPECT_EQ(shown(*w, 0, &TL::totAmount), QStringLiteral("33.75"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("33.75"));
    // A letter on the rate opens its editor empty; Esc drops it.
    cell(*w, 0, w->column(&TL::rate));
    WindowKeys::typeKeys(QStringLiteral("x"));
    EXPECT_TRUE(w->txtGrid->isVisible());
    EXPECT_TRUE(w->txtGrid->text().isEmpty());
    WindowKeys::press(Qt::Key_Escape);
    EXPECT_EQ(shown(*w, 0, &TL::rate), QStringLiteral("12.50"));
    // Delete on the line's code asks; No keeps it.
    cell(*w, 0, w->column(&TL::code));
    rec.answers = {Msg::No};
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the product?")});
    EXPECT_EQ(w->state.lines.size(), 2);
    rec.clear();

    // The footer: a discount rate, an add-other rate typed with a letter
    // (dropped) and a less-other value, each taken on the gross less the
    // discount and written with two decimals when left.
    type(*w, w->TxtDiscRate, QStringLiteral("10"));
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("3.38"));
    type(*w, w->TxtAORate, QStringLiteral("a5"));
    EXPECT_EQ(w->TxtAORate->text(), QStringLiteral("5.00"));
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("1.52"));
    type(*w, w->TxtLOVal, QStringLiteral("2"));
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w->TxtLORate->text(), QStringLiteral("6.59"));
    EXPECT_DOUBLE_EQ(w->state.totals.net, 29.89);
    EXPECT_EQ(w->LblNet->text(), LibFun01::FormatAmount(w->state.totals.roundedNet));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

    // Save & Print by its access key: the saved bill goes to the dialog and
    // the window is idle again.
    const double roundedNet = w->state.totals.roundedNet;
    pressAlt(w.get(), Qt::Key_A);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 7")).toLongLong();
    ASSERT_GT(spId, 0);
    EXPECT_EQ(printed, QList<long long>{spId});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].amtWords, mdlTextPrint::KvToWords(roundedNet, mdlTextPrint::kIndianWords));
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_TRUE(w->TxtDocNo->text().isEmpty());
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT LessOthVal FROM SP WHERE SPId = ?"), {spId}).toDouble(), 2);
}

// The product list names the line as the list holds its text, the entry row
// added below it, and the cursor goes on past the name.
TEST_P(FrmSalesBillWindowTest, AProductPickedFromTheListNamesItsLine)
{
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00011"));
    auto w = open("frmSalesBill");
    ASSERT_TRUE(w);
    newBill(*w);
    type(*w, w->TxtParty, QStringLiteral("rama"));
    const QString typed = QStringLiteral("paracetamol 500");
    cell(*w, 0, w->column(&TL::name));
    WindowKeys::typeKeys(typed.left(1));
    ASSERT_TRUE(w->cmbPrd->isVisible());
    WindowKeys::closePopups(*w);
    w->cmbPrd->setEditText(typed);
    QTest::keyClick(w->cmbPrd, Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_FALSE(w->cmbPrd->isVisible());
    ASSERT_EQ(w->state.lines.size(), 2);  // the line and the entry row
    EXPECT_EQ(w->state.lines[0].prdId(), 101);
    EXPECT_EQ(w->state.lines[0].name, typed);
    EXPECT_EQ(shown(*w, 0, &TL::name), typed);
    EXPECT_FALSE(w->state.lines[1].isProduct());
    EXPECT_EQ(w->Fg->currentIndex().column(), w->column(&TL::name) + 1);
}

TEST_P(FrmSalesBillWindowTest, APartyByNameIsACashAccountOnlyOnACashBillAndANewNameGoesToTheAccountWindow)
{
    EntryForms::SaveFormString(st(), QStringLiteral("FrmSalesBill"), QStringLiteral("00011"));
    auto w = open("frmSalesBill");
    ASSERT_TRUE(w);
    newBill(*w);
    EXPECT_TRUE(w->optCredit->isChecked());
    EXPECT_LT(w->CmbParty->findText(QStringLiteral("Cash Account")), 0);
    rec.answers = {Msg::No};
    type(*w, w->CmbParty, QStringLiteral("cash account"));
    EXPECT_EQ(rec.texts(), QStringList{TradeDoc::MsgNoPartyName});
    EXPECT_EQ(w->state.ids.partyId, 0);
    rec.clear();
    w->optCash->click();
    EXPECT_GE(w->CmbParty->findText(QStringLiteral("Cash Account")), 0);
    type(*w, w->CmbParty, QStringLiteral("cash account"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(w->state.ids.partyId, 1);

    // A name no account has: Yes opens the account window on a new party of
    // that name among the sundry debtors.
    rec.answers = {Msg::Yes};
    type(*w, w->CmbParty, QStringLiteral("New Traders"));
    frmActMst* account = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmActMst*>(top); a && a->isVisible())
            account = a;
    ASSERT_NE(account, nullptr) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(account->txtActName->text(), QStringLiteral("NEW TRADERS"));
    EXPECT_EQ(account->cmbGrp->currentText(), QStringLiteral("Sundry Debtors"));
    account->close();
}

INSTANTIATE_BOTH_BACKENDS(FrmSalesBillWindowTest);

}  // namespace salesbill_window_test
