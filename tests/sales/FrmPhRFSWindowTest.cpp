// The in-bill sales return window driven with keys: a return typed by
// product code, kept and opened again; the total handed back; its refusals
// with their messages; an earlier bill's lines taken back; the copy of a
// saved return made unseen for a loaded bill.
#include "core/ui/KeyFilter.h"
#include "sales/ui/FrmPhRFS.h"
#include "sales/ui/FrmSrchPhrRFS.h"
#include "ReturnFixture.h"
#include "support/CompanyType.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds the return window from a ReturnCall, drives it, and checks the cells, labels, message
// boxes and stored rows that result. The id in LngSpIdTempPub ties the steps together: a save or
// copyLinked yields it, and passing it back through call() opens that pending return again.
// Message boxes collect in rec, which a test clears between steps so that a comparison of the
// whole list sees one action. A modal window blocks its caller, so its ModalScript step has to be
// queued before the call that opens it.
class FrmPhRFSTest : public ReturnFixture {
protected:
    void SetUp() override
    {
        ReturnFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it is checked
        // again here before st() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        // With type '0' runForBill adds a "Company type is not defined." box, which would upset
        // tests that compare the whole of rec; the last test sets '0' on purpose.
        SetCompanyType(st(), '1');
    }

    // The two ids choose the starting point: both 0 begins a new return, spIdTemp opens a pending
    // one, and linkId names the return already saved with the bill.
    ReturnCall call(long long spIdTemp = 0, long long linkId = 0)
    {
        ReturnCall c;
        c.LngSpIdTempPub = spIdTemp;
        c.LngLinkIdPub = linkId;
        c.billDate = billDate;
        c.partyId = kParty;
        c.partyName = QStringLiteral("RAMA MEDICALS");
        c.gdnId = 1;
        c.costId = 1;
        return c;
    }

    void show(FrmPhRFS& w)
    {
        // ASSERT_TRUE leaves only this helper, not the test that called it.
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    // Types the text on the cell: the first key opens the editor, Enter closes it.
    void typeCell(FrmPhRFS& w, int row, int col, const QString& text)
    {
        w.setCurrentCell(row, col);
        w.Fg->setFocus();
        // The text is split between two widgets: for "03" the grid gets '0' and the editor gets
        // '3'. It must not be empty, since its first character is read unconditionally.
        QTest::keyClick(w.Fg, text.at(0).toLatin1());
        // A refused key opens no editor. Stopping here leaves the message in rec for the caller
        // and sends no keys to a hidden field.
        if (!w.txtGrid->isVisible())
            return;
        QTest::keyClicks(w.txtGrid, text.mid(1));
        QTest::keyClick(w.txtGrid, Qt::Key_Return);
    }

    // Relies on the fixture's products having the code C followed by their id.
    QString code(long long id) { return QStringLiteral("C%1").arg(id); }
};

TEST_P(FrmPhRFSTest, ReturnTakenClosedAndReopenedShowsTheSameLines)
{
    FrmPhRFS w(st(), call());
    show(w);
    EXPECT_EQ(w.windowTitle(), "Sales Return");
    EXPECT_EQ(w.TxtDocNo->text(), "1");
    EXPECT_FALSE(w.TxtDocNo->isEnabled());
    EXPECT_EQ(w.LblDocDate->text(), "15/06/2026");
    EXPECT_EQ(w.LblPartyName->text(), "RAMA MEDICALS");

    typeCell(w, 0, ReturnDoc::ColCode, code(loose));
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(w.currentCol(), ReturnDoc::ColQty);
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColName), "COTTON ROLL");
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColCode), code(loose));
    // The leading zero checks that the entry is taken as a number: "03" is shown as "3".
    typeCell(w, 0, ReturnDoc::ColQty, QStringLiteral("03"));
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColQty), "3");
    EXPECT_EQ(w.currentCol(), ReturnDoc::ColQty);
    // Closing the quantity editor left the cursor on the quantity, so a second Enter, this time on
    // the grid, is needed to reach the next line's code. The rate typed below moves to the next
    // line by itself.
    QTest::keyClick(w.Fg, Qt::Key_Return);
    EXPECT_EQ(w.currentRow(), 1);
    EXPECT_EQ(w.currentCol(), ReturnDoc::ColCode);
    typeCell(w, 1, ReturnDoc::ColCode, code(prd));
    typeCell(w, 1, ReturnDoc::ColQty, QStringLiteral("2"));
    typeCell(w, 1, ReturnDoc::ColRate, QStringLiteral("45"));
    EXPECT_EQ(w.cellText(1, ReturnDoc::ColRate), "45.00");
    EXPECT_EQ(w.currentRow(), 2);
    EXPECT_EQ(w.cellText(1, ReturnDoc::ColTotAmt), "90.00");
    // The second line is 2 x 45 = 90, so the first contributes 150, which is 3 at 50.
    EXPECT_EQ(w.LblNet->text(), "240.00");
    // Two products and the empty entry row, which already carries serial number 3.
    ASSERT_EQ(w.rows.size(), 3);
    EXPECT_EQ(w.cellText(2, ReturnDoc::ColSr), "3");
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(" | ").toStdString();

    // The displayed text is kept, not the values, so the comparison after reopening covers
    // formatting too. The entry row is left out.
    QList<QStringList> typed;
    for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (int col : {ReturnDoc::ColCode, ReturnDoc::ColName, ReturnDoc::ColUnit, ReturnDoc::ColQty,
                        ReturnDoc::ColRate, ReturnDoc::ColTotAmt})
            cells << w.cellText(row, col);
        typed << cells;
    }
    w.CmdSave->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(w.dblRtrnTotAmt, 240);
    // The window has closed but the object still lives on the stack, so its results can be read
    // after the save.
    const long long spIdTemp = w.LngSpIdTempPub;
    ASSERT_GT(spIdTemp, 0);

    FrmPhRFS again(st(), call(spIdTemp));
    show(again);
    ASSERT_EQ(again.rows.size(), 3);
    for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (int col : {ReturnDoc::ColCode, ReturnDoc::ColName, ReturnDoc::ColUnit, ReturnDoc::ColQty,
                        ReturnDoc::ColRate, ReturnDoc::ColTotAmt})
            cells << again.cellText(row, col);
        EXPECT_EQ(cells, typed[row]);
    }
    EXPECT_EQ(again.LblNet->text(), "240.00");
    EXPECT_FALSE(again.TxtDocPrefix->isEnabled());
    EXPECT_EQ(again.LblDocDate->text(), "15/06/2026");

    // Close hands back nothing and keeps the pending return.
    again.cmdClose->click();
    EXPECT_DOUBLE_EQ(again.dblRtrnTotAmt, 0);
    EXPECT_EQ(again.LngSpIdTempPub, spIdTemp);

    // OK on a re-opened return keeps it as a new pending return.
    FrmPhRFS third(st(), call(spIdTemp));
    // The window is never shown: the pending lines are there without show(), and the total is
    // again 240.
    ASSERT_TRUE(third.CmdSave_Click());
    // Saving gives a new id, so a caller must take the id from the window afterwards and not go on
    // with the one it passed in.
    EXPECT_NE(third.LngSpIdTempPub, spIdTemp);
    EXPECT_DOUBLE_EQ(third.dblRtrnTotAmt, 240);
}

TEST_P(FrmPhRFSTest, RefusalsSayWhy)
{
    // The steps below share one window and build on each other: the product entered after the
    // refused code is the line that is later refused, given a quantity and deleted.
    FrmPhRFS w(st(), call());
    show(w);
    typeCell(w, 0, ReturnDoc::ColBatch, QStringLiteral("x"));
    EXPECT_EQ(rec.texts(), QStringList{"Please select the product first."});
    EXPECT_EQ(rec.boxes.back().title, "Validation message");
    EXPECT_FALSE(w.txtGrid->isVisible());

    rec.clear();
    w.setCurrentCell(0, ReturnDoc::ColCode);
    w.Fg->setFocus();
    QTest::keyClick(w.Fg, 'Z');
    QTest::keyClick(w.txtGrid, Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{"There is no product with this code!"});
    // A refused code leaves the editor open with its text and the cell empty, so the right code
    // can be put straight into the same editor below.
    EXPECT_TRUE(w.txtGrid->isVisible());
    EXPECT_EQ(w.txtGrid->text(), "Z");
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColCode), "");

    rec.clear();
    w.txtGrid->setText(code(prd));
    QTest::keyClick(w.txtGrid, Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty());
    typeCell(w, 0, ReturnDoc::ColDisc2Rate, QStringLiteral("5"));
    EXPECT_EQ(rec.texts(), QStringList{"This is Tax reverse calculated discount. You can not change it."});
    EXPECT_EQ(rec.boxes.back().title, "Informative message...");

    // A batch product starts with no quantity: OK refuses the line.
    rec.clear();
    EXPECT_FALSE(w.CmdSave_Click());
    EXPECT_EQ(rec.texts(), QStringList{"Qty and Free Qty can not be zero."});
    EXPECT_EQ(rec.boxes.back().title, "Validation Message");
    // The refusal has to come before anything is written, so SPT still has no row.
    EXPECT_EQ(datWk().value("SELECT count(*) FROM SPT").toInt(), 0);

    // Letters typed on a quantity open the editor empty and are not taken.
    rec.clear();
    w.setCurrentCell(0, ReturnDoc::ColQty);
    w.Fg->setFocus();
    QTest::keyClick(w.Fg, 'a');
    ASSERT_TRUE(w.txtGrid->isVisible());
    EXPECT_EQ(w.txtGrid->text(), "");
    QTest::keyClicks(w.txtGrid, QStringLiteral("b2x"));
    EXPECT_EQ(w.txtGrid->text(), "2");
    QTest::keyClick(w.txtGrid, Qt::Key_Return);
    // No rate was typed, so the amount rests on what the product code filled in: 2 at 50 is
    // 100.00.
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColTotAmt), "100.00");

    // Delete asks first; No keeps the line, Yes removes it.
    w.setCurrentCell(0, ReturnDoc::ColName);
    w.Fg->setFocus();
    // The answer is queued before the key, because the question is asked and answered while the
    // key is being handled.
    rec.answers = {Msg::No};
    QTest::keyClick(w.Fg, Qt::Key_Delete);
    EXPECT_EQ(rec.texts().last(), "Are you sure to delete the product?");
    EXPECT_EQ(w.rows.size(), 2);
    rec.answers = {Msg::Yes};
    QTest::keyClick(w.Fg, Qt::Key_Delete);
    // Only the entry row is left, and the net is worked out again without the deleted line.
    EXPECT_EQ(w.rows.size(), 1);
    EXPECT_EQ(w.LblNet->text(), "0.00");
}

TEST_P(FrmPhRFSTest, SearchIsRefusedWhenTheBillHasItsReturn)
{
    // A link id alone, with no lines typed and no window shown, is enough to refuse the search.
    FrmPhRFS w(st(), call(0, 4242));
    w.cmdShow_Click();
    EXPECT_EQ(rec.texts(), QStringList{"This is in edit mode and products are already selected for return, therefore "
                                       "search from old bills can not be done."});
    EXPECT_EQ(rec.boxes.back().title, "Information Message");
}

TEST_P(FrmPhRFSTest, LinesOfAnEarlierBillAreTakenBack)
{
    const long long bill = doc(93, d(2026, 5, 10));
    // The search goes by party, so the bill must belong to the kParty that call() passes. Prefix
    // and number are shown joined, as "WS7".
    yr().exec("UPDATE SP SET CNTId = ?, DocPref = 'WS', DocNo = 7 WHERE SPId = ?", {kParty, bill});
    StockTest::Line l;
    l.prdId = loose;
    l.qty = 4;
    l.rate = 25;
    line(bill, l);

    FrmPhRFS w(st(), call());
    show(w);
    ModalScript dialogs;
    // The click on cmdShow does not return until the search window closes, so the step that
    // presses its OK is queued first.
    dialogs.next(QStringLiteral("FrmSrchPhrRFS"), [&](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwDoc"));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "WS7");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "RAMA MEDICALS");
        d.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    });
    w.cmdShow->click();
    ASSERT_EQ(w.rows.size(), 2);
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColName), "COTTON ROLL");
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColQty), "4");
    EXPECT_EQ(w.cellText(0, ReturnDoc::ColTotAmt), "100.00");
    EXPECT_EQ(w.TxtDocPrefix->text(), "WS");
    // Taking the lines also replaces the date passed in call(), 15/06/2026, with the old bill's,
    // and the save below stores that date in SPT.
    EXPECT_EQ(w.LblDocDate->text(), "10/05/2026");
    EXPECT_FALSE(w.TxtDocNo->isEnabled());
    ASSERT_TRUE(w.CmdSave_Click());
    EXPECT_DOUBLE_EQ(w.dblRtrnTotAmt, 100);
    EXPECT_EQ(toDate(datWk().value("SELECT DocDate FROM SPT WHERE SPId = ?", {w.LngSpIdTempPub})), d(2026, 5, 10));
}

TEST_P(FrmPhRFSTest, PartyWithoutBillsIsToldSo)
{
    FrmSrchPhrRFS search(st());
    // The party is set before show(), since the bills are looked up by the time the window is
    // exposed.
    search.LngactId1 = kParty;
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    EXPECT_EQ(rec.texts(), QStringList{"There is no Voucher."});
    EXPECT_EQ(rec.boxes.back().title, "Search for Voucher");
    EXPECT_FALSE(search.cmdOk->isEnabled());
    search.cmdCancel->click();
    // 0 means that no bill was chosen.
    EXPECT_EQ(search.picked, 0);
}

TEST_P(FrmPhRFSTest, SavedReturnOfALoadedBillIsCopiedUnseen)
{
    const long long ret = savedReturn();
    // The id of the saved return goes in as linkId; what comes back is the id of a new pending
    // copy, with its line stored under it in SPDetT.
    const ReturnBack back = FrmPhRFS::copyLinked(st(), call(0, ret));
    ASSERT_GT(back.LngSpIdTempPub, 0);
    EXPECT_DOUBLE_EQ(back.dblRtrnTotAmt, 100);
    EXPECT_EQ(datWk().value("SELECT count(*) FROM SPDetT WHERE SPId = ?", {back.LngSpIdTempPub}).toInt(), 1);
    // The date stored is the bill's.
    EXPECT_EQ(toDate(datWk().value("SELECT DocDate FROM SPT WHERE SPId = ?", {back.LngSpIdTempPub})), billDate);
}

TEST_P(FrmPhRFSTest, BillButtonHandsBackTheReturnOrNothing)
{
    const ReturnBack copied = FrmPhRFS::copyLinked(st(), call(0, savedReturn()));
    ASSERT_GT(copied.LngSpIdTempPub, 0);
    {
        ModalScript dialogs;
        dialogs.next(QStringLiteral("FrmPhRFS"), [](QDialog& d) {
            // The cast relies on the step being queued for the dialog named FrmPhRFS.
            auto& w = static_cast<FrmPhRFS&>(d);
            EXPECT_EQ(w.LblNet->text(), "100.00");
            QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        });
        const ReturnBack closed = FrmPhRFS::runForBill(st(), call(copied.LngSpIdTempPub));
        // Close still hands back the id it was given; the total of 0 is what tells the caller that
        // nothing was taken.
        EXPECT_EQ(closed.LngSpIdTempPub, copied.LngSpIdTempPub);
        EXPECT_DOUBLE_EQ(closed.dblRtrnTotAmt, 0);
    }
    // The braces above end the first script before this one begins, so the two never overlap.
    ModalScript dialogs;
    dialogs.next(QStringLiteral("FrmPhRFS"),
                 [](QDialog& d) { QTest::mouseClick(static_cast<FrmPhRFS&>(d).CmdSave, Qt::LeftButton); });
    const ReturnBack kept = FrmPhRFS::runForBill(st(), call(copied.LngSpIdTempPub));
    // OK stores the lines under a new, higher id, with the same total of 100.
    EXPECT_GT(kept.LngSpIdTempPub, copied.LngSpIdTempPub);
    EXPECT_DOUBLE_EQ(kept.dblRtrnTotAmt, 100);
}

// A company without a type: the bill's return says so before it shows and
// opens; the unseen copy of a loaded bill's return says nothing.
TEST_P(FrmPhRFSTest, TheReturnOfACompanyWithoutATypeSaysSoAndOpens)
{
    SetCompanyType(st(), '0');
    rec.clear();
    const ReturnBack copied = FrmPhRFS::copyLinked(st(), call(0, savedReturn()));
    ASSERT_GT(copied.LngSpIdTempPub, 0);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    // Without this flag the test would pass even if the window never opened, as the check inside
    // the step would simply not run.
    bool opened = false;
    ModalScript dialogs;
    dialogs.next(QStringLiteral("FrmPhRFS"), [&](QDialog& d) {
        opened = true;
        EXPECT_EQ(static_cast<FrmPhRFS&>(d).LblNet->text(), "100.00");
    });
    FrmPhRFS::runForBill(st(), call(copied.LngSpIdTempPub));
    EXPECT_TRUE(opened);
    // ASSERT, because the lines below read boxes[0], which must exist.
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Company type is not defined.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
}

// TEST_P bodies run only once their suite is instantiated.
INSTANTIATE_BOTH_BACKENDS(FrmPhRFSTest);

}  // namespace
