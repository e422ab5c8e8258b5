// The standard sales bill windows: opened under the entry form's names, a
// new bill entered through the grid's cells and saved, opened again on its
// id as the ledger opens it, and the godown column of the per-line window.
#include "SalesSaveFixture.h"

#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesBill.h"
#include "sales/ui/SalesWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace salesbill_window_test {

using namespace SalesBillDoc;
using TL = TradeLine;

class FrmSalesBillWindowTest : public SalesSaveFixture {
protected:
    std::unique_ptr<FrmSalesBill> open(const char* form)
    {
        WindowRegistry::clear();
        SalesWindows::registerAll();
        auto* w = qobject_cast<FrmSalesBill*>(WindowRegistry::create(QString::fromLatin1(form), st(), {}));
        EXPECT_NE(w, nullptr) << form;
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return std::unique_ptr<FrmSalesBill>(w);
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
    const long long spId = st().glngSpId;
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocId FROM SP WHERE SPId = ?"), {spId}).toInt(), 7);
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1")).toDouble(), 180);
    w.reset();

    st().glngOpenSpId = spId;
    auto shown = open("frmSalesBill");
    ASSERT_TRUE(shown);
    EXPECT_EQ(st().glngOpenSpId, 0);
    EXPECT_EQ(shown->state.lngTrnId, spId);
    EXPECT_EQ(shown->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(shown->LblNet->text(), QStringLiteral("180.00"));
    EXPECT_TRUE(shown->CmdEdit->isEnabled());
    EXPECT_TRUE(shown->CmdDelete->isEnabled());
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

INSTANTIATE_BOTH_BACKENDS(FrmSalesBillWindowTest);

}  // namespace salesbill_window_test
