// The older pharmacy sales windows: each of the four opened under its name,
// a bill entered through its cells (the batch through the pop-up's hook) and
// saved, opened again on its id; the product code typed into the grid and
// the batch cell's key opening the pop-up.
#include "PharmaFixture.h"

#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrm.h"
#include "sales/ui/SalesWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace pharma_window_test {

namespace P = PharmaSalesDoc;
using PL = P::Line;

class FrmSalesPhrmWindowTest : public PharmaFixture {
protected:
    std::unique_ptr<FrmSalesPhrm> open(const char* form)
    {
        WindowRegistry::clear();
        SalesWindows::registerAll();
        auto* w = qobject_cast<FrmSalesPhrm*>(WindowRegistry::create(QString::fromLatin1(form), st(), {}));
        EXPECT_NE(w, nullptr) << form;
        if (!w)
            return nullptr;
        // The pop-up's choice: batch B1 of the fixture.
        w->batchPopup = [this, raw = w](int row) {
            PL& l = raw->state.lines[row];
            l.batch = QStringLiteral("B1");
            l.expiry = QStringLiteral("31/Mar/2028");
            l.prdEntId = b1;
            ++popups;
            return true;
        };
        w->showBillWise = [this](const BillWise::BillDoc& doc, const QString& operation) {
            settlements << QStringLiteral("%1 %2 %3").arg(operation).arg(doc.actId).arg(doc.amt);
        };
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return std::unique_ptr<FrmSalesPhrm>(w);
    }
    int popups = 0;
    QStringList settlements;  // the bill-wise dialogs shown
};

TEST_P(FrmSalesPhrmWindowTest, EachWindowEntersSavesAndOpensAgainABillOfItsKind)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        rec.clear();
        auto w = open(k.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(k.window));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Bill\\Invoice"));
        EXPECT_EQ(w->column(&PL::freeQty) >= 0, k.freeQty);
        EXPECT_EQ(w->column(&PL::actName) >= 0, k.lineAccount);
        EXPECT_EQ(w->column(&PL::godown) >= 0, k.variant == P::Variant::GodownPerLine);
        EXPECT_EQ(w->txtActCode->isVisibleTo(w.get()), k.billAccount);
        EXPECT_EQ(w->optCash->isVisibleTo(w.get()), k.cash);

        w->TxtDocPrefix->setText(QStringLiteral("PW"));
        w->CmdNew_Click();
        ASSERT_TRUE(w->state.blnNewDoc);
        // A new bill starts as a cash bill where the window has the option.
        EXPECT_EQ(w->optCash->isChecked(), k.cash);
        w->optCredit->setChecked(true);
        w->state.ids.partyId = rama;
        w->state.ids.gdnId = 1;
        w->TxtParty->setText(QStringLiteral("RAMA"));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("pcm")));
        ASSERT_TRUE(w->batchPopup(0));
        if (k.variant == P::Variant::GodownPerLine)
            w->state.lines[0].gdnId = 1;
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("10")));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::rate), QStringLiteral("20")));
        EXPECT_FALSE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("0")));
        if (k.lineAccount) {
            EXPECT_FALSE(w->commitCell(0, w->column(&PL::actName), QStringLiteral("RAMA MEDICALS")));
            ASSERT_TRUE(w->commitCell(0, w->column(&PL::actName), QStringLiteral("export sales")));
            EXPECT_EQ(w->state.lines[0].actCode.toString(), QStringLiteral("SEXP"));
        }
        if (k.billAccount) {
            w->txtActCode->setText(QStringLiteral("sexp"));
            ASSERT_TRUE(w->txtActCode_Validate());
            EXPECT_EQ(w->state.salesActId, kExportSales);
        }
        EXPECT_EQ(w->state.lines.size(), 2);
        EXPECT_EQ(w->LblGross->text(), QStringLiteral("200.00"));
        w->TxtDiscRate->setText(QStringLiteral("10"));
        w->CalNet(TradeFooter::DiscRate);
        EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("20.00"));
        settlements.clear();
        ASSERT_TRUE(w->CmdSave_Click());
        const long long spId = st().glngSpId;
        // The settlement follows the commit, for the bill's party and amount.
        EXPECT_EQ(settlements, QStringList({QStringLiteral("1 %1 180").arg(rama)}));
        EXPECT_EQ(yr().value(QStringLiteral("SELECT DocId FROM SP WHERE SPId = ?"), {spId}).toInt(), k.docId);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE SPId = ?"), {spId}).toLongLong(), b1);
        w.reset();

        st().glngOpenSpId = spId;
        auto shown = open(k.window);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->state.lngTrnId, spId);
        EXPECT_EQ(shown->TxtParty->text(), QStringLiteral("RAMA"));
        EXPECT_EQ(shown->LblNet->text(), QStringLiteral("180.00"));
        ASSERT_EQ(shown->state.lines.size(), 2);
        EXPECT_EQ(shown->state.lines[0].batch.toString(), QStringLiteral("B1"));
        EXPECT_TRUE(shown->CmdEdit->isEnabled());
        if (k.billAccount)
            EXPECT_EQ(shown->cmbActName->currentText(), QStringLiteral("Export Sales"));
        const P::Bill loaded = shown->state.loaded;
        shown.reset();
        // The drill-down opens the kinds with sales accounts in their windows.
        if (k.docId != 93) {
            st().glngOpenSpId = spId;
            std::unique_ptr<FrmSalesPhrm> drilled(qobject_cast<FrmSalesPhrm*>(LibProc02::ShowDocForm(st(), k.docId)));
            ASSERT_TRUE(drilled);
            EXPECT_EQ(drilled->objectName(), QString::fromLatin1(k.window));
            EXPECT_EQ(drilled->state.lngTrnId, spId);
        }
        // Deleted, so that the next kind starts from the fixture's stock.
        PharmaSalesDoc::Delete(st(), loaded);
    }
}

TEST_P(FrmSalesPhrmWindowTest, ACodeTypedIntoTheGridFillsTheLineAndAKeyOnTheBatchCellOpensThePopUp)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    w->state.ids.partyId = rama;
    w->state.ids.gdnId = 1;
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, w->column(&PL::code)));
    QTest::keyClick(w->Fg, Qt::Key_P);
    ASSERT_TRUE(w->txtGrid->isVisible());
    QTest::keyClicks(w->txtGrid, QStringLiteral("cm"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    ASSERT_EQ(w->state.lines.size(), 2);
    EXPECT_EQ(w->state.lines[0].prdId(), 101);
    EXPECT_EQ(w->Fg->currentIndex().column(), w->column(&PL::batch));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(w->state.lines[0].prdEntId.toLongLong(), b1);
    // No header godown: the grid says so before it opens anything.
    rec.clear();
    w->state.ids.gdnId = 0;
    QTest::keyClick(w->Fg, Qt::Key_Space);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, P::MsgNoGodown);
}

INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmWindowTest);

}  // namespace pharma_window_test
