// The stand-alone return windows: opened by the drill-down on a return of
// either kind, shown, edited and saved, printed, deleted; the sales return
// copies an old bill typed in its box.
#include "BoundRows.h"
#include "ChallanData.h"

#include "core/KVChkRgt.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "sales/PhrmReturnDoc.h"
#include "sales/ui/FrmRetPhrm.h"
#include "sales/ui/SalesWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

namespace RD = PhrmReturnDoc;

// Takes a stored return through the window that belongs to its kind and checks the effect in the
// yr() tables. saved() stores the return with RD::SaveDoc; open() leaves its id in
// st().glngOpenSpId, has ShowDocForm build the window and keeps it in windows. The tests then
// press the window's own buttons, with box answers queued in rec beforehand and print captions
// caught in printed. SetUp registers the windows and replaces the password prompt before any
// window opens, and TearDown undoes the prompt once the windows are gone.
class FrmRetPhrmWindowTest : public ChallanData {
protected:
    void SetUp() override
    {
        ChallanData::SetUp();
        if (IsSkipped())
            return;
        // The registry is shared by the whole process, so entries from earlier tests are dropped
        // before these windows are registered.
        WindowRegistry::clear();
        SalesWindows::registerAll();
        KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
        // The prompt returns the same word that was just set as the edit password, so a password
        // request is met without a dialog. The prompt it replaces is kept for TearDown.
        previousPrompt =
            KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
        // Marks previousPrompt as filled. After a skipped SetUp it stays false, and TearDown then
        // does not install an empty prompt.
        prompted = true;
        // Tax in the footer, so the windows open without asking.
        st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName IN "
                                            "('FrmSalRetPhrm', 'FrmPurRetPhrm')"));
        supplier = addAccount(QStringLiteral("ACME PHARMA"), QStringLiteral("ACME"), 5, 0, QString());
        b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
        rec.clear();
    }

    void TearDown() override
    {
        // The windows work on the fixture's state, so they are destroyed before the base class
        // takes it down.
        windows.clear();
        if (prompted)
            KVChkRgt::SetEditPasswordPrompt(previousPrompt);
        ChallanData::TearDown();
    }

    // Fills in every amount itself, at a fixed rate of 10: a qty of 4 gives a line of 40 and, with
    // no discount or tax, a net of 40. The party follows the kind, and the batch text, expiry and
    // b1 must agree with the batch made in SetUp.
    long long saved(int kind, double qty)
    {
        RD::Input in;
        in.header.docId = kind;
        in.header.docPref = QStringLiteral("R");
        in.header.docNo = QStringLiteral("4");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = QDate(2026, 6, 1);
        in.header.partyId = kind == RD::KindSalesReturn ? rama : supplier;
        in.header.gdnId = 2;
        in.header.costId = 2;
        in.header.narration = QStringLiteral("first");
        TradeLine l;
        l.sr = 1;
        l.productId = 103;
        l.batchControl = QStringLiteral("1");
        l.unitId = 2;
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("30/Jun/2028");
        l.prdEntId = b1;
        l.qty = qty;
        l.rate = 10.0;
        l.amount = 10.0 * qty;
        l.totAmount = 10.0 * qty;
        l.mrp = 15.0;
        in.lines << l;
        in.footer.net = in.footer.roundedNet = 10.0 * qty;
        const RD::Result r = RD::SaveDoc(st(), in);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        // Boxes raised by the save are dropped, so a test can require that opening the window adds
        // none.
        rec.clear();
        return r.spId;
    }

    // The window as the drill-down opens it on the return.
    FrmRetPhrm* open(int kind, long long spId)
    {
        // The id reaches the window through this shared field, and the window sets it back to 0
        // once taken. Passing 0 opens the window on no return.
        st().glngOpenSpId = spId;
        auto* w = qobject_cast<FrmRetPhrm*>(LibProc02::ShowDocForm(st(), kind));
        if (w) {
            // The fixture owns the window from here on; the pointer returned is valid only until
            // windows is cleared.
            windows.emplace_back(w);
            w->printDialog = [this](const QString& caption) { printed << caption; };
        }
        return w;
    }
    QString shown(FrmRetPhrm* w, int row, int col) const { return w->Fg->model()->index(row, col).data().toString(); }
    // Counts the whole table for the kind, so a test expecting 1 must have stored just one.
    long long returns(int kind)
    {
        return yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = ?"), {kind}).toLongLong();
    }

    long long supplier = 0, b1 = 0;
    QStringList printed;
    KVChkRgt::PasswordPrompt previousPrompt;
    bool prompted = false;
    // Declared last, so it is destroyed first: the print callbacks in the windows refer to the
    // fixture's other members.
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_P(FrmRetPhrmWindowTest, BothKindsShownEditedPrintedAndDeleted)
{
    // The two grids differ in their columns: quantity is column 6 in both, but the line total is
    // 16 for a sales return and 14 for a purchase return.
    struct Case {
        int kind;
        QString name, title, party, print;
        int qtyCol, totalCol;
    };
    const Case cases[] = {
        {RD::KindSalesReturn, QStringLiteral("FrmSalRetPhrm"), QStringLiteral("Sales Return"), QStringLiteral("RAMA"),
         QStringLiteral("Sales Return Report"), 6, 16},
        {RD::KindPurchaseReturn, QStringLiteral("FrmPurRetPhrm"), QStringLiteral("Purchase Return"),
         QStringLiteral("ACME"), QStringLiteral("Purchase Return Report"), 6, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both kinds run in one fixture, so captions left by the first would spoil the comparison
        // for the second.
        printed.clear();
        const long long spId = saved(c.kind, 4);
        FrmRetPhrm* w = open(c.kind, spId);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), c.name);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(st().glngOpenSpId, 0);
        EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("4"));
        EXPECT_EQ(w->TxtParty->text(), c.party);
        EXPECT_EQ(shown(w, 0, 3), QStringLiteral("B1"));
        EXPECT_EQ(shown(w, 0, c.qtyCol), QStringLiteral("4"));
        EXPECT_EQ(shown(w, 0, c.totalCol), QStringLiteral("40.00"));
        EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));  // the empty entry row
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("40.00"));
        // Each kind creates only its own boxes and leaves the other's pointer null, so shared code
        // has to test these pointers before using them.
        EXPECT_EQ(c.kind == RD::KindSalesReturn, w->TxtBillNo != nullptr);
        EXPECT_EQ(c.kind == RD::KindPurchaseReturn, w->TxtDispTrue != nullptr);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

        w->CmdPrint->click();
        EXPECT_EQ(printed, QStringList{c.print});
        // Printing passes the document on through these two shared fields, so they must hold the
        // return on screen.
        EXPECT_EQ(st().gintDocId, c.kind);
        EXPECT_EQ(st().glngSpId, spId);

        w->CmdEdit->click();
        EXPECT_TRUE(w->CmdSave->isEnabled());
        w->txtRmk->setText(QStringLiteral("second"));
        // A less-other value typed in the footer lowers the net saved.
        w->TxtLOVal->setText(QStringLiteral("5"));
        // setText does not emit editingFinished, so the signal is sent by hand to have the footer
        // worked out: 40 - 5 = 35.
        Q_EMIT w->TxtLOVal->editingFinished();
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("35.00"));
        w->CmdSave->click();
        EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
        // A single row with the same SPId and number 4 shows that the edit replaced the return and
        // did not add a second one.
        EXPECT_EQ(boundRows(yr(), QStringLiteral("SELECT SPId, DocNo, DocRmk FROM SP WHERE DocId = ?"), {c.kind}),
                  QStringList{QStringLiteral("%1|4|second").arg(spId)});
        EXPECT_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1 WHERE DocId = ?"), {QString::number(c.kind)})
                      .toDouble(),
                  35);

        // Shown again and deleted after the question.
        windows.clear();
        // Clearing the list destroyed the old window, so w must be set again before use.
        w = open(c.kind, spId);
        ASSERT_TRUE(w);
        rec.clear();
        rec.answers = {Msg::No};
        w->CmdDelete->click();
        EXPECT_EQ(returns(c.kind), 1);
        // Exactly one question, and after No the return is still stored.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, RD::MsgDeleteAsk);
        rec.clear();
        rec.answers = {Msg::Yes};
        w->CmdDelete->click();
        EXPECT_EQ(returns(c.kind), 0);
        // After the delete the window no longer holds the id of the removed return.
        EXPECT_EQ(w->state.lngTrnId, 0);
        windows.clear();
    }
}

TEST_P(FrmRetPhrmWindowTest, OldBillCopiedIntoANewSalesReturn)
{
    // Prefix A and number 17 are stored apart; the "a17" typed below must find the bill joined and
    // in either case.
    const long long bill = header(93, QDate(2026, 5, 1), rama, QStringLiteral("A"), 17);
    Line sold;
    sold.prdId = 103;
    sold.qty = 10;
    sold.rate = 10;
    sold.mrp = 15;
    sold.batchNo = QStringLiteral("B1");
    sold.expiry = QStringLiteral("30/Jun/2028");
    line(bill, 1, sold);
    yr().execute(QStringLiteral("UPDATE SPDet SET BasQty = Qty"));
    FrmRetPhrm* w = open(RD::KindSalesReturn, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    rec.clear();
    rec.answers = {Msg::Yes};
    w->TxtBillNo->setText(QStringLiteral("a17"));
    // Setting the text does not leave the box, so the check made on leaving is called directly.
    w->TxtBillNo_Validate();
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes[0].text, RD::MsgCopyAsk);
    EXPECT_EQ(w->state.billSpId, bill);
    EXPECT_EQ(w->state.ids.partyId, rama);
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("10"));
    // The copied line is 10 at 10, so the gross is 100.00.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("100.00"));
    // Collects what a save would store without saving, to show that the link to the old bill goes
    // with it and that only the product line is included.
    const RD::Input in = w->saveInput();
    EXPECT_EQ(in.header.billSpId, bill);
    ASSERT_EQ(in.lines.size(), 1);
}

INSTANTIATE_BOTH_BACKENDS(FrmRetPhrmWindowTest);

}  // namespace
