// The cash deposit and withdrawal windows driven by keys: a deposit with its
// notes and a withdrawal with its cheque entered, refused, saved (rows
// checked), shown, found by the search dialog, edited and deleted.
#include "accounts/NoteGrid.h"
#include "accounts/VoucherWindowFixture.h"
#include "accounts/ui/DenominationGrid.h"
#include "accounts/ui/VoucherSearchDialog.h"
#include "accounts/ui/frmCashDep.h"

#include <QTreeWidget>

namespace {

// Drives the two cash windows with key presses, then reads the tables behind them with separate
// SQL, so a wrong save cannot hide behind the window's own display. startNew and showNo go through
// the same number field: an unused number begins a voucher after a Yes, a saved one is shown.
// count and down work the deposit's note grid. Message boxes and their answers pass through rec,
// so a test clears it just before the key whose boxes it checks and queues an answer before the
// key that asks.
class CashVoucherWindowTest : public VoucherWindowFixture {
protected:
    // "note:count" of the deposit's File4 rows by key.
    QStringList file4(long long file1Id)
    {
        // The tests compare whole lists, so the ORDER BY is part of the check. Reading the count
        // as a double drops trailing zeros: 2.50 in coins gives "-1:2.5" and three notes of 500
        // give "500:3".
        QSqlQuery q =
            yr().exec(QStringLiteral("SELECT Note, Nos FROM File4 WHERE File1Id = ? ORDER BY File4Id"), {file1Id});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char(':') + QString::number(q.value(1).toDouble());
        return out;
    }
    // "account:effect:amount" of the voucher's lines.
    QStringList file2(long long file1Id)
    {
        // Gives four parts with the group first: "2:1:2:1502.5" is group 2, account 1, effect 2
        // and amount 1502.5. The three texts go into one arg call, so a value holding a percent
        // sign could not be taken for a placeholder.
        QSqlQuery q = yr().exec(
            QStringLiteral("SELECT GrpId, ActId, ActEffect, Amt FROM File2 WHERE File1Id = ? ORDER BY File2Id"),
            {file1Id});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                       .arg(q.value(3).toDouble());
        return out;
    }
    long long lastId(int docId)
    {
        // The highest key of the kind, so it is the voucher saved last as long as keys rise. After
        // an edit the tests call it again: the same key shows that the save changed the voucher
        // and did not add one.
        return yr()
            .value(QStringLiteral("SELECT MAX(File1Id) FROM File1 WHERE DocId = ?"), {QString::number(docId)})
            .toLongLong();
    }
    static QStringList noteRows(frmCashDep& w)
    {
        // Reads the grid's state and not the painted cells, in row order, so a test sees which
        // notes are offered as well as their counts, such as "500|3".
        QStringList out;
        for (const NoteGrid::Row& r : w.notes->state().rows)
            out << r.noteText() + QLatin1Char('|') + r.nosText();
        return out;
    }
    // Types a count on the grid's current row and takes it with Enter.
    static void count(frmCashDep& w, QChar first, const QString& rest = {})
    {
        // The first character goes to the grid, which opens txtGrid over the cell; the rest must
        // go to txtGrid itself. Enter also moves the grid one row down, and callers reckon with
        // that when they pass a number of rows to down.
        w.notes->Fg->setFocus();
        QTest::keyClicks(w.notes->Fg, QString(first));
        QTest::keyClicks(w.notes->txtGrid, rest);
        QTest::keyClick(w.notes->txtGrid, Qt::Key_Return);
    }
    static void down(frmCashDep& w, int rows)
    {
        // Moves from the row the grid stands on, not from the top. After a count on row 0 the grid
        // is on row 1, so five more rows lead to row 6, the coins.
        for (int i = 0; i < rows; ++i)
            QTest::keyClick(w.notes->Fg, Qt::Key_Down);
    }
    // Begins voucher 1 of the prefix, so it fits a test only while that number is unused; a saved
    // number would be shown instead.
    void startNew(VoucherWindow& w, const QString& pref)
    {
        w.txtDocNo[0]->setText(pref);
        // Queued before the number is typed, because the question comes up while Tab leaves the
        // field.
        rec.answers = {Msg::Yes};
        typeTab(w.txtDocNo[1], QStringLiteral("1"));
        // An ASSERT in a helper returns from the helper alone, so the calling test goes on after a
        // failure here.
        ASSERT_TRUE(w.state.newVoucher);
    }
    // Expects a saved number and queues no answer, as showing a voucher asks nothing. The window
    // returns to idle after a save, so tests call this again before they edit or delete.
    void showNo(VoucherWindow& w, const QString& pref, const QString& no)
    {
        w.txtDocNo[0]->setText(pref);
        typeTab(w.txtDocNo[1], no);
    }
};

// One voucher goes through its whole life here, and each stage builds on the rows the stage before
// left behind. File1 holds the header, File2 the cash line and File4 the notes.
TEST_P(CashVoucherWindowTest, ADepositWithItsNotesIsSavedShownEditedAndDeleted)
{
    // The returned pointer owns the window and must outlive the reference. The cast is unchecked,
    // so the name passed to open and the type have to agree.
    auto win = open("frmCashDep");
    auto& w = static_cast<frmCashDep&>(*win);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Cash Deposit"));
    EXPECT_EQ(noteRows(w), (QStringList{"500|0", "200|0", "100|0", "50|0", "20|0", "10|0", "Coins|0"}));
    startNew(w, QStringLiteral("CD"));
    // Typed in small letters to show that the code is found whatever its case.
    typeTab(w.txtBnkCode, QStringLiteral("sbi"));
    EXPECT_EQ(w.cmbBnkName->currentText(), QStringLiteral("STATE BANK"));
    EXPECT_EQ(w.lblBalance->text(), QStringLiteral("0.00 Dr"));
    // Wrong on purpose: the notes below come to 3 x 500 + 2.50 = 1502.50, so the first save must
    // be refused.
    typeTab(w.txtAmt, QStringLiteral("1000"));
    // 3 notes of 500, and 2.50 in coins on the last row.
    w.notes->Fg->setFocus();
    count(w, QLatin1Char('3'));
    down(w, 5);
    count(w, QLatin1Char('2'), QStringLiteral(".50"));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("1502.50"));

    rec.clear();
    pressAlt(&w, Qt::Key_S);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Total Amount is not matching."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtAmt);
    // The refusal must come before anything is written, so no deposit row may exist yet.
    EXPECT_EQ(vouchers(62), 0);

    typeTab(w.txtAmt, QStringLiteral("1502.50"));
    w.txtRmk->setFocus();
    QTest::keyClicks(w.txtRmk, QStringLiteral("Counter cash"));
    rec.clear();
    pressAlt(&w, Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    const long long id = lastId(62);
    // The header carries effect 1, the debit, on the bank. The line checked next carries the same
    // amount with effect 2 on account 1, so the two sides cancel out.
    EXPECT_EQ(file1(id), (QStringList{"CD", "1", QString::number(kBank), "1", "1502.5", QString::number(kAnnexe),
                                      "Counter cash", "", "0", ""}));
    EXPECT_EQ(file2(id), QStringList{"2:1:2:1502.5"});
    // Coins are stored under note -1 with their amount as the count. Notes left at 0 get no row.
    EXPECT_EQ(file4(id), (QStringList{"500:3", "-1:2.5"}));
    // Idle again: every note at 0, no total.
    EXPECT_EQ(noteRows(w).size(), 7);
    EXPECT_EQ(noteRows(w).at(0), QStringLiteral("500|0"));
    EXPECT_TRUE(w.lblTotal->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.txtDocNo[0]);

    // Shown: only its notes, and the grid takes no keys.
    showNo(w, QStringLiteral("CD"), QStringLiteral("1"));
    ASSERT_EQ(w.lngFile1Id, id);
    EXPECT_EQ(noteRows(w), (QStringList{"500|3", "Coins|2.5"}));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("1502.50"));
    EXPECT_EQ(w.txtAmt->text(), QStringLiteral("1502.50"));
    EXPECT_EQ(w.cmbBnkName->currentText(), QStringLiteral("STATE BANK"));
    // The grid is given focus first, so that the key really reaches it; a hidden editor then
    // proves that a shown voucher refuses input and not that the key went elsewhere.
    w.notes->Fg->setFocus();
    QTest::keyClick(w.notes->Fg, Qt::Key_7);
    EXPECT_FALSE(w.notes->txtGrid->isVisible());

    // Edit offers the other notes too; 5 notes of 100 more.
    rec.clear();
    pressAlt(&w, Qt::Key_E);
    ASSERT_TRUE(w.state.editing);
    // The saved rows keep their places at the top and the unused notes follow. The order thus
    // differs from that of a new deposit, and row numbers from there do not hold here.
    EXPECT_EQ(noteRows(w), (QStringList{"500|3", "Coins|2.5", "200|0", "100|0", "50|0", "20|0", "10|0"}));
    w.notes->Fg->setFocus();
    // Row 3 is the 100 in this order: 500, Coins, 200, 100. Five of them raise the total from
    // 1502.50 to 2002.50, and the amount must follow or the save is refused.
    w.notes->Fg->setCurrentIndex(w.notes->Fg->model()->index(3, NoteGrid::ColNos));
    count(w, QLatin1Char('5'));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("2002.50"));
    typeTab(w.txtAmt, QStringLiteral("2002.5"));
    rec.clear();
    pressAlt(&w, Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    EXPECT_EQ(lastId(62), id);
    EXPECT_EQ(file1(id).mid(0, 5), (QStringList{"CD", "1", QString::number(kBank), "1", "2002.5"}));
    EXPECT_EQ(file2(id), QStringList{"2:1:2:2002.5"});
    // The added note comes after the coins because the rows are written in the order of the edited
    // grid, not by note value.
    EXPECT_EQ(file4(id), (QStringList{"500:3", "-1:2.5", "100:5"}));

    // Deleted with its line and notes.
    showNo(w, QStringLiteral("CD"), QStringLiteral("1"));
    rec.clear();
    // Set after the clear and before the key, as the delete asks first. The check then looks for
    // the message among the recorded texts, so the question may be recorded too.
    rec.answers = {Msg::Yes};
    pressAlt(&w, Qt::Key_D);
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Voucher Deleted.")));
    EXPECT_TRUE(file1(id).isEmpty());
    EXPECT_TRUE(file2(id).isEmpty());
    EXPECT_TRUE(file4(id).isEmpty());
    EXPECT_EQ(noteRows(w).size(), 7);
}

// The amount is compared with the notes only once some are counted: 5000 with no notes saves
// without a refusal. The single row of -1 with count 0 stands for the missing notes.
TEST_P(CashVoucherWindowTest, ADepositWithoutNotesKeepsOneCoinsRow)
{
    auto win = open("frmCashDep");
    auto& w = static_cast<frmCashDep&>(*win);
    startNew(w, QStringLiteral("CD"));
    typeTab(w.txtBnkCode, QStringLiteral("SBI"));
    typeTab(w.txtAmt, QStringLiteral("5000"));
    rec.clear();
    pressAlt(&w, Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    const long long id = lastId(62);
    EXPECT_EQ(file4(id), QStringList{"-1:0"});
    showNo(w, QStringLiteral("CD"), QStringLiteral("1"));
    EXPECT_EQ(noteRows(w), QStringList{"Coins|0"});
    // A shown deposit gives its total as 0.00, while a new one without counts leaves the label
    // blank.
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("0.00"));
}

TEST_P(CashVoucherWindowTest, WithoutANoteMasterTheGridIsEmptyAndTheDepositSaves)
{
    // The table is emptied before the window opens, so the window finds no notes from the start.
    mst().execute(QStringLiteral("DELETE FROM NoteMst"));
    auto win = open("frmCashDep");
    auto& w = static_cast<frmCashDep&>(*win);
    EXPECT_TRUE(noteRows(w).isEmpty());
    startNew(w, QStringLiteral("CD"));
    EXPECT_TRUE(w.lblTotal->text().isEmpty());
    typeTab(w.txtBnkCode, QStringLiteral("SBI"));
    typeTab(w.txtAmt, QStringLiteral("250"));
    rec.clear();
    pressAlt(&w, Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    // The coins row does not depend on the master: it is written even though the grid had no row
    // at all.
    EXPECT_EQ(file4(lastId(62)), QStringList{"-1:0"});
}

TEST_P(CashVoucherWindowTest, TheSearchDialogOfTheCashWindowsShowsThePick)
{
    // Both deposits are written straight through VoucherSave, without a window. Their notes match
    // the amount: 2 x 500 and 10 x 100 are both 1000. The same input is reused, so the second
    // differs in number and notes alone.
    VoucherSave::Input in;
    in.docId = Voucher::KindCashDeposit;
    in.docPref = QStringLiteral("CD");
    in.docNo = QStringLiteral("9");
    in.docDate = QDate(2026, 6, 1);
    in.actId = kBank;
    in.amount = 1000;
    in.notes = {{500, 2}};
    const long long nine = VoucherSave::Write(st(), in).file1Id;
    in.docNo = QStringLiteral("10");
    in.notes = {{100, 10}};
    const long long ten = VoucherSave::Write(st(), in).file1Id;
    auto win = open("frmCashDep");
    auto& w = static_cast<frmCashDep&>(*win);
    // Set after opening, because the dialog needs the window as its parent and the voucher the
    // window is on.
    w.searchVoucher = VoucherSearchDialog::Picker(st(), &w, w.lngFile1Id);
    {
        // The steps must be queued before Alt+R, since the dialog runs inside that key press. The
        // block ends the script before the second search sets up its own.
        ModalScript dialogs;
        dialogs.next(QStringLiteral("frmSearchVchr"), [](QDialog& d) {
            auto* lv = d.findChild<QTreeWidget*>(QStringLiteral("lvwDoc"));
            // Number 10 stands on the first row, yet Return without moving shows voucher 9. The
            // pick therefore follows the current row the dialog opens with, not the top one.
            EXPECT_EQ(lv->topLevelItem(0)->text(0), QStringLiteral("CD  10"));
            lv->setFocus();
            QTest::keyClick(lv, Qt::Key_Return);
        });
        pressAlt(&w, Qt::Key_R);
    }
    EXPECT_EQ(w.lngFile1Id, nine);
    EXPECT_EQ(noteRows(w), QStringList{"500|2"});
    {
        ModalScript dialogs;
        dialogs.next(QStringLiteral("frmSearchVchr"), [](QDialog& d) {
            auto* lv = d.findChild<QTreeWidget*>(QStringLiteral("lvwDoc"));
            lv->setFocus();
            // Starts from row 1 and goes up to row 0, which holds number 10, so the pick depends
            // on the arrow key.
            lv->setCurrentItem(lv->topLevelItem(1));
            QTest::keyClick(lv, Qt::Key_Up);
            QTest::keyClick(lv, Qt::Key_Return);
        });
        pressAlt(&w, Qt::Key_R);
    }
    EXPECT_EQ(w.lngFile1Id, ten);
    EXPECT_EQ(w.txtDocNo[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(noteRows(w), QStringList{"100|10"});
}

TEST_P(CashVoucherWindowTest, ANewDepositAfterAShownOneCountsFromNothing)
{
    auto win = open("frmCashDep");
    auto& w = static_cast<frmCashDep&>(*win);
    startNew(w, QStringLiteral("CD"));
    typeTab(w.txtBnkCode, QStringLiteral("SBI"));
    typeTab(w.txtAmt, QStringLiteral("1500"));
    // Three notes of 500 match the 1500 typed above. The grid of a new deposit starts on its first
    // row, so no move is needed.
    count(w, QLatin1Char('3'));
    rec.clear();
    pressAlt(&w, Qt::Key_S);
    ASSERT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    const long long first = lastId(62);

    showNo(w, QStringLiteral("CD"), QStringLiteral("1"));
    ASSERT_EQ(noteRows(w), QStringList{"500|3"});
    // New while the deposit is shown: the shown counts are not carried over.
    rec.clear();
    rec.answers = {Msg::Yes};
    pressAlt(&w, Qt::Key_N);
    ASSERT_TRUE(w.state.newVoucher);
    EXPECT_EQ(w.txtDocNo[1]->text(), QStringLiteral("2"));
    EXPECT_EQ(noteRows(w), (QStringList{"500|0", "200|0", "100|0", "50|0", "20|0", "10|0", "Coins|0"}));
    // A count carried over from the shown deposit would appear here as 500|3 and a total of
    // 1500.00.
    EXPECT_TRUE(w.lblTotal->text().isEmpty());
    typeTab(w.txtBnkCode, QStringLiteral("SBI"));
    typeTab(w.txtAmt, QStringLiteral("200"));
    w.notes->Fg->setFocus();
    // In the order of a new deposit row 1 is the 200, so one note matches the amount of 200.
    w.notes->Fg->setCurrentIndex(w.notes->Fg->model()->index(1, NoteGrid::ColNos));
    count(w, QLatin1Char('1'));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("200.00"));
    rec.clear();
    pressAlt(&w, Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    const long long second = lastId(62);
    ASSERT_NE(second, first);
    EXPECT_EQ(file4(second), QStringList{"200:1"});
    // The first deposit is read again to show that saving the second left its notes alone.
    EXPECT_EQ(file4(first), QStringList{"500:3"});
}

TEST_P(CashVoucherWindowTest, F5InTheCashWindowsNarrationOffersTheKindsEarlierNarrations)
{
    // One row for each cash window. The withdrawal's list holds "petty cash" twice on purpose: the
    // box offers repeated narrations as often as they were saved.
    struct Case {
        const char* window;
        int docId;
        const char* pref;
        QStringList narrations;  // of the kind, in the order saved
    };
    const Case cases[] = {
        {"frmCashDep", Voucher::KindCashDeposit, "CD", {"counter cash", "day close"}},
        {"frmCashWi", Voucher::KindCashWithdrawal, "CW", {"petty cash", "salary", "petty cash"}},
    };
    // A voucher of each kind with each narration; a receipt's is not offered.
    saveVoucher(Voucher::KindReceipt, QStringLiteral("R"), 1, QDate(2026, 6, 10), kBank, {line(kRent, 5)}, 0,
                QStringLiteral("cheque returned"));
    for (const Case& c : cases) {
        // Numbers start again at 1 for each kind. The cheque number follows them as C1, C2 and so
        // on, so the withdrawals have the cheque that their window asks for.
        long long no = 0;
        for (const QString& n : c.narrations) {
            VoucherSave::Input in;
            in.docId = c.docId;
            in.docPref = QString::fromLatin1(c.pref);
            in.docNo = QString::number(++no);
            in.docDate = QDate(2026, 6, 1);
            in.actId = kBank;
            in.amount = 100;
            in.narration = n;
            in.chqNo = QStringLiteral("C%1").arg(no);
            ASSERT_TRUE(VoucherSave::Write(st(), in).saved()) << c.window;
        }
    }
    // A second loop, so that the windows open after the vouchers of both kinds exist. A narration
    // leaking from one kind to the other would then show up in the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto w = open(c.window);
        ASSERT_NE(w->cmbRmk, nullptr);
        QStringList items;
        for (int i = 0; i < w->cmbRmk->count(); ++i)
            items << w->cmbRmk->itemText(i);
        EXPECT_EQ(items, c.narrations);
        EXPECT_FALSE(w->cmbRmk->isVisible());
        w->txtDocNo[0]->setText(QString::fromLatin1(c.pref));
        rec.answers = {Msg::Yes};
        // Number 9 is free, as at most three vouchers of a kind were saved. startNew would not do
        // here: its number 1 is taken.
        typeTab(w->txtDocNo[1], QStringLiteral("9"));
        ASSERT_TRUE(w->state.newVoucher);
        // F5 on the date field must leave the list hidden; it opens from the narration field.
        QTest::keyClick(w->dtpDate, Qt::Key_F5);
        EXPECT_FALSE(w->cmbRmk->isVisible());
        w->txtRmk->setFocus();
        QTest::keyClick(w->txtRmk, Qt::Key_F5);
        ASSERT_TRUE(w->cmbRmk->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->cmbRmk);
        // The popup is closed first, so that Return reaches the box itself and not its open list.
        w->cmbRmk->hidePopup();
        w->cmbRmk->setCurrentIndex(1);
        QTest::keyClick(w->cmbRmk, Qt::Key_Return);
        EXPECT_EQ(w->txtRmk->text(), c.narrations.at(1));
        EXPECT_FALSE(w->cmbRmk->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->txtRmk);
    }
}

// Mirrors the deposit with the sides turned round: the bank takes effect 2 and the cash line
// effect 1. It needs a cheque number and keeps no notes.
TEST_P(CashVoucherWindowTest, AWithdrawalWithItsChequeIsSavedShownEditedAndDeleted)
{
    auto w = open("frmCashWi");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cash Withdraw"));
    startNew(*w, QStringLiteral("CW"));
    // Here the bank is chosen by name and the code follows, the other way round from the deposit
    // test.
    typeTab(w->cmbBnkName, QStringLiteral("State Bank"));
    EXPECT_EQ(w->txtBnkCode->text(), QStringLiteral("SBI"));
    typeTab(w->txtAmt, QStringLiteral("700"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Enter Cheque No."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    // The missing cheque must stop the save before a row is written.
    EXPECT_EQ(vouchers(63), 0);

    typeTab(w->txtChq, QStringLiteral("CHQ 0042"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    const long long id = lastId(63);
    EXPECT_EQ(file1(id).mid(0, 5), (QStringList{"CW", "1", QString::number(kBank), "2", "700"}));
    EXPECT_EQ(file1(id).at(7), QStringLiteral("CHQ 0042"));
    EXPECT_EQ(file2(id), QStringList{"2:1:1:700"});
    // Unlike a deposit without notes, a withdrawal does not even get the coins row.
    EXPECT_TRUE(file4(id).isEmpty());

    showNo(*w, QStringLiteral("CW"), QStringLiteral("1"));
    ASSERT_EQ(w->lngFile1Id, id);
    EXPECT_EQ(w->txtChq->text(), QStringLiteral("CHQ 0042"));
    EXPECT_EQ(w->txtAmt->text(), QStringLiteral("700.00"));
    pressAlt(w.get(), Qt::Key_E);
    ASSERT_TRUE(w->state.editing);
    typeTab(w->txtAmt, QStringLiteral("750"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{"Voucher Saved."});
    // The same key after the edit: voucher 1 was changed in place, and its line follows the new
    // amount.
    EXPECT_EQ(lastId(63), id);
    EXPECT_EQ(file1(id).at(4), QStringLiteral("750"));
    EXPECT_EQ(file2(id), QStringList{"2:1:1:750"});

    showNo(*w, QStringLiteral("CW"), QStringLiteral("1"));
    rec.clear();
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("Voucher Deleted.")));
    EXPECT_TRUE(file1(id).isEmpty());
    EXPECT_TRUE(file2(id).isEmpty());
}

}  // namespace

// The TEST_P bodies above run through this instantiation, each against both database backends.
INSTANTIATE_BOTH_BACKENDS(CashVoucherWindowTest);
