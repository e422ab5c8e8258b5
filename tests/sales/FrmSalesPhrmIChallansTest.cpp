// The sales window's Read D.C. and what it does after a save's commit,
// driven on the real window.
#include "ChallanData.h"
#include "core/ui/KeyFilter.h"
#include "sales/PatientInfo.h"
#include "masters/ui/FrmMultiDocSrch.h"
#include "core/ui/DateField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace SalesDoc;

namespace {

// Each test starts with two challans of one party in the database, dc1 of 1 May with 4 at 18 and
// dc2 of 3 May with 3 at 12. A test opens the window with open(), puts the party into its state
// with chooseParty() and then works the real button or calls the save's follow-up. Message boxes
// are collected in rec.
class FrmSalesPhrmIChallansTest : public ChallanData {
protected:
    void SetUp() override
    {
        ChallanData::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before any data is written.
        if (IsSkipped())
            return;
        KeyFilter::install();
        setFormString(options({{4, '2'}}));
        dc1 = header(95, QDate(2026, 5, 1), rama, QStringLiteral("DC"), 1);
        line(dc1, 1, {.qty = 4, .rate = 18});
        dc2 = header(95, QDate(2026, 5, 3), rama, QStringLiteral("DC"), 2);
        line(dc2, 1, {.prdId = 102, .qty = 3, .rate = 12});
    }

    std::unique_ptr<FrmSalesPhrmI> open(const char* menuName = "mnuSalesW1")
    {
        std::unique_ptr<FrmSalesPhrmI> w = openWindow(menuName);
        QTest::keyClick(w.get(), Qt::Key_F8);
        // Boxes raised while the window opens are dropped, so the tests count only their own.
        rec.clear();
        return w;
    }
    static void chooseParty(FrmSalesPhrmI& w, long long actId)
    {
        // The id goes straight into the state, past the party field. The date lies after both
        // challans.
        w.state.ids.partyId = actId;
        w.DTPDate->setDate(QDate(2026, 5, 10));
    }
    long long dc1 = 0, dc2 = 0;
};

TEST_P(FrmSalesPhrmIChallansTest, NoPartyNoReadIn)
{
    auto w = open();
    w->CmdDC->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please select party."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    // The one line is the blank entry line of a new bill.
    EXPECT_EQ(w->state.lines.size(), 1);
}

TEST_P(FrmSalesPhrmIChallansTest, ChallansReplaceTheLinesAndLeaveTheStockToTheBillAndThem)
{
    auto w = open();
    chooseParty(*w, rama);
    int offered = -1;
    ModalScript dialogs;
    // Queued before the click, because click() does not return until the modal dialog is closed.
    dialogs.next(QStringLiteral("FrmMultiDocSrch"), [&](QDialog& d) {
        auto* dlg = qobject_cast<FrmMultiDocSrch*>(&d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->docId, 95);  // the challans
        offered = dlg->lvwDoc->topLevelItemCount();
        // Ticked in reverse, dc2 first, so that lines in the order of ticking would fail the
        // checks below.
        dlg->setTicked(dc2, true);
        dlg->setTicked(dc1, true);
        dlg->cmdOk->click();
    });
    w->CmdDC->click();
    EXPECT_EQ(offered, 2);
    // One line for each challan and the blank entry line.
    ASSERT_EQ(w->state.lines.size(), 3);
    EXPECT_EQ(w->state.lines[0].dcId.value_or(0), dc1);  // the dialog's order
    EXPECT_EQ(CellText(w->state.lines[0], ColDcNo), QStringLiteral("DC1"));
    EXPECT_EQ(w->state.lines[1].dcId.value_or(0), dc2);
    EXPECT_EQ(w->state.lines[1].dcDate, QDate(2026, 5, 3));
    EXPECT_EQ(CellText(w->state.lines[2], ColSr), QStringLiteral("3"));
    EXPECT_FALSE(w->state.lines[2].isProduct());
    EXPECT_TRUE(w->state.blnFromDC);
    // The bill moves what it sells beyond the challans: the stock choice is
    // cleared and closed.
    EXPECT_FALSE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    EXPECT_EQ(w->state.ids.linkDocId, 0);
    // With the tax in the lines the lines keep their worth: 4 at 18 and 3 at 12.
    EXPECT_DOUBLE_EQ(w->state.lines[0].amount.toDouble(), 72);
    EXPECT_DOUBLE_EQ(w->state.lines[1].totAmount.toDouble(), 36);
    // 72 + 36, the two challan lines together.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("108.00"));

    // The save tied the first challan to a bill: it is not offered again, and
    // a read-in of nothing keeps the lines.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"),
                 {header(93, QDate(2026, 5, 10), rama, QStringLiteral("S"), 9), dc1});
    dialogs.next(QStringLiteral("FrmMultiDocSrch"), [&](QDialog& d) {
        auto* dlg = qobject_cast<FrmMultiDocSrch*>(&d);
        ASSERT_NE(dlg, nullptr);
        offered = dlg->lvwDoc->topLevelItemCount();
        dlg->cmdCancel->click();
    });
    w->CmdDC->click();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(w->state.lines.size(), 3);
}

TEST_P(FrmSalesPhrmIChallansTest, AfterTheCommitTheWindowWaitsForTheNextBill)
{
    auto w = open();
    QStringList dialogs;
    // A recorder takes the place of the bill-wise dialog and keeps the account and the operation
    // it was called with.
    w->showBillWise = [&dialogs](const BillWise::BillDoc& d, const QString& op) {
        dialogs << QStringLiteral("%1:%2").arg(d.actId).arg(op);
    };
    w->state.totals.net = 1250;
    w->state.totals.roundedNet = 1250;
    w->TxtDocPrefix->setText(QStringLiteral("WS"));
    w->TxtDocNo->setText(QStringLiteral("5"));
    w->DTPDate->setDate(QDate(2026, 5, 10));
    // Number and net come from the fields and totals set above, not from the arguments.
    const SalesAfterSave::Saved s = w->SavedBill(77, 700, true, rama, 0);
    EXPECT_EQ(s.docId, 93);
    EXPECT_EQ(s.roundedNet, 1250);
    EXPECT_EQ(s.docNo, QStringLiteral("5"));
    EXPECT_FALSE(s.cash);
    ASSERT_TRUE(w->AfterCommit(s));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("%1:1").arg(rama)});
    EXPECT_TRUE(w->blnSaved);
    // From here on the checks are of a cleared window: no bill key, one blank line, no number.
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_EQ(w->state.lines.size(), 1);
    EXPECT_TRUE(w->TxtDocNo->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->TxtDocPrefix);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmSalesPhrmIChallansTest, TheLoadedNetLeavesOutReturnAndRounding)
{
    auto w = open();
    SalesFooter::Totals& t = w->state.totals;
    t.gross = 1000;
    t.fields.discVal = 50;
    t.fields.taxVal = 120.5;
    t.fields.aoVal = 10;
    t.fields.loVal = 5.25;
    t.fields.fgVal = 2;
    t.salesReturn = 300;
    t.roundOff = 0.25;
    // 1000 - 50 + 120.5 + 10 - 5.25 + 2 = 1077.25. Taking in the return of 300 or the rounding of
    // 0.25 would change the figure. These values are exact in binary, so EXPECT_EQ can compare
    // them.
    w->KeepLoadedNet();
    EXPECT_EQ(w->state.dblLoadedNet, 1077.25);
}

TEST_P(FrmSalesPhrmIChallansTest, AfterACashBillItsPatientIsKept)
{
    auto w = open("mnuSalesR1");
    bool dialog = false;
    w->showBillWise = [&dialog](const BillWise::BillDoc&, const QString&) { dialog = true; };
    // The blanks around name and city are there to be trimmed, as the checks below show.
    w->CboPatName->setEditText(QStringLiteral(" CHARU "));
    w->CboDrName->setEditText(QStringLiteral("DR SEN"));
    w->cmbCity->setEditText(QStringLiteral(" PUNE "));
    const SalesAfterSave::Saved s = w->SavedBill(88, 0, true, 1, 0);
    EXPECT_TRUE(s.cash);
    ASSERT_TRUE(w->AfterCommit(s));
    EXPECT_FALSE(dialog);  // the cash account settles no bills
    PatientInfo::Details d;
    // The patient is looked up by the key of the saved bill, 88.
    ASSERT_TRUE(PatientInfo::Find(yr(), 88, d));
    EXPECT_EQ(d.patName, QStringLiteral("CHARU"));
    EXPECT_EQ(d.drName, QStringLiteral("DR SEN"));
    EXPECT_EQ(w->strLastCity, QStringLiteral("PUNE"));
    EXPECT_TRUE(w->blnSaved);
}

}  // namespace

// Gives the TEST_P bodies their parameters; without an instantiation none of them would run.
INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmIChallansTest);
