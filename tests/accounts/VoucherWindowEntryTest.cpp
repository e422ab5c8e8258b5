// Vouchers entered with keys in their windows, saved, shown again by number
// and by the series buttons, edited and deleted; the checks before saving.
#include "accounts/VoucherWindowFixture.h"
#include "printing/mdlTextPrint.h"
#include "support/TestRows.h"

namespace voucher_window_entry {

// Types vouchers into the windows with key events, presses the Alt shortcuts, and then reads File1
// and the voucher's lines back to check what was posted. Order matters inside a test: startNew
// queues the Yes for the new-voucher question before it leaves the number box, and rec is cleared
// right before a command when only that command's boxes are to be compared. The saves report
// through two recorders of the fixture: billWise collects the settlement dialogs as
// actId:operation:amount, while printed and lastPrint take the place of the print dialog.
class VoucherWindowEntryTest : public VoucherWindowFixture {};

TEST_P(VoucherWindowEntryTest, AReceiptIsEnteredSavedShownEditedAndDeleted)
{
    auto w = open("frmRecVchrWP");
    recordBillWise(*w);
    startNew(*w, QStringLiteral("RC"), QStringLiteral("1"));
    w->dtpDate->setDate(QDate(2026, 6, 10));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    typeTab(w->txtChqNo, QStringLiteral("000123"));
    // The list is stored one higher than its index: index 1 is expected as 2 in the last File1
    // value and as List - 2 when the voucher is shown again.
    w->cboBnkList->setCurrentIndex(1);
    cell(*w, 0, 1, QStringLiteral("RENT"));
    cell(*w, 0, 4, QStringLiteral("150"));
    // The code is typed in lower case on purpose; the line must still find the account whose code
    // is RAMA.
    cell(*w, 1, 1, QStringLiteral("rama"));
    cell(*w, 1, 4, QStringLiteral("50.25"));
    // The total follows the lines as they are committed: 150 + 50.25 = 200.25. A receipt has no
    // amount box of its own, so this sum also becomes DocAmt.
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("200.25"));
    typeTab(w->txtRmk, QStringLiteral("june"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Voucher Saved.")});
    EXPECT_TRUE(rec.boxes[0].title.isEmpty());
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    // Rent settles no bills; the party's dialog follows the commit.
    EXPECT_EQ(billWise, QStringList{QStringLiteral("%1:1:50.25").arg(kPartyA)});

    const long long id = lastVoucher(Voucher::KindReceipt);
    // The values come in the order of the SELECT in file1: prefix, number, header account, its
    // effect, amount, cost centre, narration, cheque number, drawn bank and list. Effect 1 is
    // debit, so the bank receives the 200.25; the drawn bank is 0 because no bank code was typed.
    EXPECT_EQ(file1(id), (QStringList{"RC", "1", QString::number(kBank), "1", "200.25", QString::number(kAnnexe),
                                      "june", "000123", "0", "2"}));
    // Both lines carry effect 2, the credit side, opposite to the header. Their sum must equal the
    // header amount checked above.
    EXPECT_EQ(lines(id),
              (QStringList{QStringLiteral("%1|2|150").arg(kRent), QStringLiteral("%1|2|50.25").arg(kPartyA)}));
    // Back to the start state, the prefix of the latest voucher offered.
    EXPECT_EQ(w->lngFile1Id, 0);
    EXPECT_EQ(w->txtDocNo[0]->text(), QStringLiteral("RC"));
    EXPECT_TRUE(w->txtDocNo[1]->text().isEmpty());
    EXPECT_TRUE(w->txtActCode->text().isEmpty());
    EXPECT_FALSE(w->txtActCode->isEnabled());
    EXPECT_TRUE(w->lblTotal->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[0]);
    // savedPrint still names the voucher although lngFile1Id has just gone back to 0, so a print
    // that follows the save does not depend on the window's current voucher.
    EXPECT_EQ(w->savedPrint.spId, id);

    // Shown again by its number.
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    // Only the number was typed, as the reset left RC in the prefix box. The assertion stops the
    // test here because the field checks below mean nothing unless this voucher is shown.
    ASSERT_EQ(w->lngFile1Id, id);
    EXPECT_EQ(w->txtActCode->text(), QStringLiteral("SBI"));
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("STATE BANK"));
    EXPECT_EQ(w->txtChqNo->text(), QStringLiteral("000123"));
    EXPECT_EQ(w->cboBnkList->currentText(), QStringLiteral("List - 2"));
    EXPECT_EQ(w->txtRmk->text(), QStringLiteral("june"));
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("200.25"));
    EXPECT_EQ(w->lblMsg->text(), QStringLiteral("Not transfered to server."));
    EXPECT_EQ(cellText(*w, 0, 2), QStringLiteral("RENT"));
    EXPECT_EQ(cellText(*w, 1, 4), QStringLiteral("50.25"));
    EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("Annexe"));

    // Edited: the rent line down to 100, the party's dialog in edit mode.
    billWise.clear();
    rec.clear();
    pressAlt(w.get(), Qt::Key_E);
    // Edit runs without a box because the fixture's password prompt returns the password set in
    // SetUp, and this voucher has no link to warn about.
    EXPECT_TRUE(rec.boxes.empty());
    cell(*w, 0, 4, QStringLiteral("100"));
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("150.25"));
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Voucher Saved.")});
    // The operation is 2 for an edit, where the first save gave 1. The party's line still reads
    // 50.25, yet its dialog opens again, so settlement does not depend on that line having
    // changed.
    EXPECT_EQ(billWise, QStringList{QStringLiteral("%1:2:50.25").arg(kPartyA)});
    EXPECT_EQ(lastVoucher(Voucher::KindReceipt), id) << "an edit rewrites the voucher";
    EXPECT_EQ(file1(id).value(4), QStringLiteral("150.25"));
    EXPECT_EQ(lines(id),
              (QStringList{QStringLiteral("%1|2|100").arg(kRent), QStringLiteral("%1|2|50.25").arg(kPartyA)}));

    // Shown by the series button and deleted.
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    // One press is enough: the series holds a single voucher, so the first press of the button
    // lands on it.
    ASSERT_EQ(w->lngFile1Id, id);
    rec.clear();
    // One answer is queued because only the confirmation asks something; the box that reports the
    // deletion just informs.
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Are you sure to delete this Voucher?"),
                                        QStringLiteral("Voucher Deleted.")}));
    EXPECT_TRUE(file1(id).isEmpty());
    EXPECT_TRUE(lines(id).isEmpty());
    EXPECT_FALSE(w->state.browse.open) << "the set held only the deleted voucher";
}

TEST_P(VoucherWindowEntryTest, AReceiptOnACashAccountIsSavedWithoutTheChequeTypedEarlier)
{
    auto w = open("frmRecVchrWP");
    startNew(*w, QStringLiteral("R"), QStringLiteral("1"));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    // The cheque number and drawn bank can be typed only while a bank account is in the header, so
    // SBI has to come first.
    typeTab(w->txtChqNo, QStringLiteral("777"));
    typeTab(w->txtBnkCode, QStringLiteral("CNB"));
    // The account is changed through the name box instead of the code box, so this path too must
    // drop the cheque details typed for the bank.
    typeTab(w->cmbActName, QStringLiteral("Cash Account"));
    cell(*w, 0, 1, QStringLiteral("RENT"));
    cell(*w, 0, 4, QStringLiteral("10"));
    pressAlt(w.get(), Qt::Key_S);
    const long long id = lastVoucher(Voucher::KindReceipt);
    // max over no rows reads as 0 through toLongLong, so this also catches a save that wrote
    // nothing.
    ASSERT_GT(id, 0);
    const QStringList row = file1(id);
    EXPECT_EQ(row.value(2), QStringLiteral("1"));
    // Positions 7 and 8 are ChqNo and DrawnBank. The 777 and the CNB typed earlier must not reach
    // the row of a cash receipt.
    EXPECT_TRUE(row.value(7).isEmpty());
    EXPECT_EQ(row.value(8), QStringLiteral("0"));
}

// One window with the sides its voucher must be stored on. The effects are ActEffect values as
// text, 1 for debit and 2 for credit, and in each case the lines stand opposite to the header.
struct NoteCase {
    const char* window;
    int docId;
    const char* side;  // "" none; else the journal's side chosen
    const char* headerEffect;
    const char* lineEffect;
    const char* saved;
};

TEST_P(VoucherWindowEntryTest, JournalsAndNotesPostTheHeaderAndTheLinesOnTheirSides)
{
    const NoteCase cases[] = {
        {"frmJVWP", Voucher::KindJournal, "", "2", "1", "Voucher Saved."},
        {"frmJVWP", Voucher::KindJournal, "Debit", "1", "2", "Voucher Saved."},
        {"frmJVDbtWP", Voucher::KindDebitNote, "", "1", "2", "Debit Note Saved."},
        {"frmJVCdtWP", Voucher::KindCreditNote, "", "2", "1", "Credit Note Saved."},
    };
    // Numbers run from 1 to 4 over the cases under the one prefix N, so the two journal cases
    // never share a number.
    int no = 0;
    for (const NoteCase& c : cases) {
        SCOPED_TRACE(std::string(c.window) + c.side);
        auto w = open(c.window);
        recordBillWise(*w);
        // billWise belongs to the fixture, not to the window, so entries of the previous case
        // would otherwise still be in it.
        billWise.clear();
        rec.clear();
        startNew(*w, QStringLiteral("N"), QString::number(++no));
        typeTab(w->txtActCode, QStringLiteral("RAMA"));
        // An empty side leaves the box at its default, which is how the first journal case posts
        // its header as a credit without touching it.
        if (*c.side) {
            w->cmbCrDr->setCurrentIndex(w->cmbCrDr->findText(QString::fromLatin1(c.side)));
            // The grid column is named for the side of the lines, not of the header: with the
            // header on Debit the lines are credits.
            EXPECT_EQ(w->Fg->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Credit Amount"));
        }
        typeTab(w->txtAmt, QStringLiteral("100"));
        // Leaving the box rewrites the amount with two decimals, so 100 becomes 100.00.
        EXPECT_EQ(w->txtAmt->text(), QStringLiteral("100.00"));
        cell(*w, 0, 1, QStringLiteral("RENT"));
        cell(*w, 0, 4, QStringLiteral("60"));
        cell(*w, 1, 1, QStringLiteral("SITA"));
        cell(*w, 1, 4, QStringLiteral("40"));
        // 60 + 40 gives the 100 typed in the header. The save refuses a journal or note whose two
        // amounts differ, so the lines must add up exactly.
        EXPECT_EQ(w->lblTotal->text(), QStringLiteral("100.00"));
        rec.clear();
        pressAlt(w.get(), Qt::Key_S);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.saved)});
        const long long id = lastVoucher(c.docId);
        const QStringList row = file1(id);
        EXPECT_EQ(row.value(2), QString::number(kPartyA));
        EXPECT_EQ(row.value(3), QString::fromLatin1(c.headerEffect));
        EXPECT_EQ(row.value(4), QStringLiteral("100"));
        EXPECT_EQ(lines(id),
                  (QStringList{QStringLiteral("%1|%2|60").arg(kRent).arg(QString::fromLatin1(c.lineEffect)),
                               QStringLiteral("%1|%2|40").arg(kPartyB).arg(QString::fromLatin1(c.lineEffect))}));
        // The header party first, then the party of the lines.
        EXPECT_EQ(billWise,
                  (QStringList{QStringLiteral("%1:1:100").arg(kPartyA), QStringLiteral("%1:1:40").arg(kPartyB)}));

        // Shown again: the side box and the amount come back.
        w->txtDocNo[0]->setText(QStringLiteral("N"));
        typeTab(w->txtDocNo[1], QString::number(no));
        ASSERT_EQ(w->lngFile1Id, id);
        EXPECT_EQ(w->txtAmt->text(), QStringLiteral("100.00"));
        EXPECT_EQ(w->lblTotal->text(), QStringLiteral("100.00"));
        // Only the journal window has this box; the pointer is null in the note windows. For the
        // case without a chosen side, the default Credit must come back.
        if (w->cmbCrDr) {
            EXPECT_EQ(w->cmbCrDr->currentText(), *c.side ? QString::fromLatin1(c.side) : QStringLiteral("Credit"));
        }

        // And deleted.
        rec.clear();
        rec.answers = {Msg::Yes};
        pressAlt(w.get(), Qt::Key_D);
        // Entry 0 is the confirmation question, so the result is entry 1.
        EXPECT_EQ(rec.texts().value(1), QStringLiteral("Voucher Deleted."));
        EXPECT_TRUE(file1(id).isEmpty());
    }
}

TEST_P(VoucherWindowEntryTest, AnIncompleteVoucherIsRefusedWithItsMessageAndNothingIsWritten)
{
    // One incomplete entry and the refusal it must meet. An empty code or amount means the field
    // is left untouched, and focus is the object name of the widget the user must be sent back to.
    struct Case {
        const char* window;
        int docId;
        const char* code;
        const char* amount;
        std::vector<std::pair<const char*, const char*>> lines;  // code, amount
        const char* message;
        const char* title;
        const char* focus;
    };
    // Each case breaks one rule as its first failure. In the first, the lines give 60 + 30 = 90
    // against a header of 100. The titles are compared letter for letter, which is why the one for
    // missing lines begins in lower case.
    const std::vector<Case> cases{
        {"frmJVWP",
         Voucher::KindJournal,
         "RAMA",
         "100",
         {{"RENT", "60"}, {"SITA", "30"}},
         "Total Amount is not matching with entered Amout.",
         "Validation Message",
         "txtAmt"},
        {"frmJVWP",
         Voucher::KindJournal,
         "",
         "100",
         {{"RENT", "100"}},
         "Enter Account name.",
         "Validation Message",
         "txtActCode"},
        {"frmJVDbtWP",
         Voucher::KindDebitNote,
         "RAMA",
         "",
         {{"RENT", "10"}},
         "Amount can not be zero.",
         "Validation Message",
         "txtAmt"},
        {"frmJVCdtWP",
         Voucher::KindCreditNote,
         "RAMA",
         "0",
         {},
         "Amount can not be zero.",
         "Validation Message",
         "txtAmt"},
        {"frmRecVchrWP",
         Voucher::KindReceipt,
         "SBI",
         "",
         {},
         "Enter atleast one credit transaction.",
         "validation Message",
         "Fg"},
        {"frmRecVchrWP",
         Voucher::KindReceipt,
         "",
         "",
         {{"RENT", "10"}},
         "Enter Account name.",
         "Validation Message",
         "txtActCode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.message);
        auto w = open(c.window);
        startNew(*w, QStringLiteral("X"), QStringLiteral("1"));
        if (*c.code)
            typeTab(w->txtActCode, QString::fromLatin1(c.code));
        // The receipt window has no amount box, so the pointer is tested before the text.
        if (w->txtAmt && *c.amount)
            typeTab(w->txtAmt, QString::fromLatin1(c.amount));
        int row = 0;
        for (const auto& [code, amount] : c.lines) {
            cell(*w, row, 1, QString::fromLatin1(code));
            cell(*w, row, 4, QString::fromLatin1(amount));
            ++row;
        }
        rec.clear();
        pressAlt(w.get(), Qt::Key_S);
        // Exactly one box means that checking stops at the first failure. The credit note with
        // amount 0 also has no lines, yet only its amount is reported.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(vouchers(c.docId), 0);
        EXPECT_TRUE(w->state.newVoucher) << "the window keeps what was entered";
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        // The focus can sit on an inner widget of the named one, so the name of the direct parent
        // is accepted as well.
        EXPECT_TRUE(f->objectName() == QLatin1String(c.focus) ||
                    (f->parentWidget() && f->parentWidget()->objectName() == QLatin1String(c.focus)))
            << f->objectName().toStdString();
    }
}

TEST_P(VoucherWindowEntryTest, TheHeaderAccountMayNotBeOnALine)
{
    auto w = open("frmJVDbtWP");
    startNew(*w, QStringLiteral("D"), QStringLiteral("1"));
    // The line is filled before the header so that the clash is found when the header account is
    // left.
    cell(*w, 0, 1, QStringLiteral("RAMA"));
    rec.clear();
    typeTab(w->txtActCode, QStringLiteral("rama"));
    EXPECT_TRUE(shown(QStringLiteral("Account Name already selected."), QStringLiteral("Validation Message")));
    EXPECT_EQ(QApplication::focusWidget(), w->txtActCode);
    // The refused account must not stay behind in the state, even though the box keeps the focus
    // for another try.
    EXPECT_EQ(w->state.actId, 0);
    // The other way round: a line may not take the header account.
    auto j = open("frmJVWP");
    startNew(*j, QStringLiteral("J"), QStringLiteral("1"));
    typeTab(j->txtActCode, QStringLiteral("SITA"));
    rec.clear();
    cell(*j, 0, 1, QStringLiteral("SITA"));
    EXPECT_TRUE(shown(QStringLiteral("Account Name already selected."), QStringLiteral("Validation Message")));
}

TEST_P(VoucherWindowEntryTest, ANumberTakenMeanwhileIsSavedUnderTheNextOne)
{
    auto w = open("frmJVCdtWP");
    // Number 1 is only reserved on the screen at this point; nothing is in File1 until the save.
    startNew(*w, QStringLiteral("C"), QStringLiteral("1"));
    // Another workstation saves number 1 of the series first.
    saveVoucher(Voucher::KindCreditNote, QStringLiteral("c"), 1, QDate(2026, 6, 10), kPartyB, {line(kRent, 5)}, 5);
    typeTab(w->txtActCode, QStringLiteral("RAMA"));
    typeTab(w->txtAmt, QStringLiteral("20"));
    cell(*w, 0, 1, QStringLiteral("RENT"));
    cell(*w, 0, 4, QStringLiteral("20"));
    pressAlt(w.get(), Qt::Key_S);
    // rec was not cleared, so it still holds the new-voucher question; only the last box tells how
    // the save ended.
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Credit Note Saved."));
    // Prefix c counts as series C, so number 1 is taken by the time of the save and the voucher is
    // stored under 2.
    EXPECT_EQ(file1(lastVoucher(Voucher::KindCreditNote)).value(1), QStringLiteral("2"));
}

TEST_P(VoucherWindowEntryTest, AFailedSettlementAfterTheCommitLeavesOneVoucherAndNothingToSaveAgain)
{
    const auto receipts = [this] {
        return yr().value(QStringLiteral("SELECT count(*) FROM File1 WHERE DocId = ?"), {Voucher::KindReceipt}).toInt();
    };
    // Counting before and after shows that two presses of Save add exactly one row.
    const int before = receipts();
    auto w = open("frmRecVchrWP");
    // Replaces the recorder installed by open with a dialog that throws. It runs after the commit,
    // so the error can no longer undo the voucher.
    w->billWiseDialog = [](const BillWise::BillDoc&, const QString&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Bill-wise"), QStringLiteral("7"),
                      QStringLiteral("settlement failed"));
    };
    startNew(*w, QStringLiteral("RC"), QStringLiteral("1"));
    w->dtpDate->setDate(QDate(2026, 6, 10));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    cell(*w, 0, 1, QStringLiteral("rama"));
    cell(*w, 0, 4, QStringLiteral("50"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    // Two boxes are expected in this order: the settlement's error, then the normal saved message,
    // because the voucher itself did reach the database.
    ASSERT_EQ(rec.texts().size(), 2) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.texts()[0].contains(QStringLiteral("settlement failed"))) << rec.texts()[0].toStdString();
    EXPECT_EQ(rec.texts()[1], QStringLiteral("Voucher Saved."));
    EXPECT_EQ(w->lngFile1Id, 0);
    // The window has been reset, so this second press finds nothing to save. If the entry were
    // still open after the error, the receipt would be written twice.
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(receipts(), before + 1);
}

TEST_P(VoucherWindowEntryTest, SaveAndPrintPrintsOnlyWhatWasSaved)
{
    auto w = open("frmJVDbtWP");
    startNew(*w, QStringLiteral("D"), QStringLiteral("1"));
    typeTab(w->txtActCode, QStringLiteral("RENT"));
    pressAlt(w.get(), Qt::Key_A);
    // The header has an account but no amount, so the save is refused and the print must not be
    // reached.
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(shown(QStringLiteral("Amount can not be zero."), QStringLiteral("Validation Message")));
    // The refusal left the entry open, so the test simply fills in what was missing and presses
    // the same key again.
    typeTab(w->txtAmt, QStringLiteral("1500"));
    cell(*w, 0, 1, QStringLiteral("SITA"));
    cell(*w, 0, 4, QStringLiteral("1500"));
    pressAlt(w.get(), Qt::Key_A);
    EXPECT_EQ(printed, 1) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lastPrint.docId, Voucher::KindDebitNote);
    EXPECT_EQ(lastPrint.spId, lastVoucher(Voucher::KindDebitNote));
    // The words are built from the header amount, 1500, with the word Only added at the end.
    EXPECT_EQ(lastPrint.amtWords, mdlTextPrint::KvToWords(1500, mdlTextPrint::kIndianWords) + QStringLiteral(" Only"));
}

TEST_P(VoucherWindowEntryTest, PrintHandsTheShownVoucherAndItsAmountInWordsToTheDialog)
{
    // The voucher is written directly by the save routine, so the test depends on display and
    // print, not on typing.
    const long long id = saveVoucher(Voucher::KindCreditNote, QStringLiteral("CN"), 1, QDate(2026, 6, 10), kPartyA,
                                     {line(kRent, 1500)}, 1500);
    auto w = open("frmJVCdtWP");
    w->txtDocNo[0]->setText(QStringLiteral("CN"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    pressAlt(w.get(), Qt::Key_P);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(lastPrint.docId, Voucher::KindCreditNote);
    EXPECT_EQ(lastPrint.spId, id);
    EXPECT_EQ(lastPrint.amtWords, mdlTextPrint::KvToWords(1500, mdlTextPrint::kIndianWords) + QStringLiteral(" Only"));
}

TEST_P(VoucherWindowEntryTest, APaymentTakesItsPayingAccountFromTheFirstLine)
{
    auto w = open("frmPayVchrWP");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Payment Voucher (WP)"));
    // A payment has no account box in its header; the pointer is null, and the account has to come
    // from the grid.
    EXPECT_EQ(w->txtActCode, nullptr);
    EXPECT_EQ(w->cmdVchr[8]->text(), QStringLiteral("C&lose"));
    startNew(*w, QStringLiteral("P"), QStringLiteral("1"));
    // Column 5 takes credits and column 4 debits. Cash on the credit side of row 0 becomes the
    // paying account.
    cell(*w, 0, 1, QStringLiteral("cash"));
    cell(*w, 0, 5, QStringLiteral("500"));
    cell(*w, 1, 1, QStringLiteral("rent"));
    cell(*w, 1, 4, QStringLiteral("300"));
    EXPECT_EQ(w->lblDrTotal->text(), QStringLiteral("300.00"));
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("500.00"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    // Debits of 300 against a credit of 500 stop the save; the missing 200 is added on row 2
    // below.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Debit Total and Credit Total are not maching")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("validation Message"));
    EXPECT_EQ(vouchers(Voucher::KindPayment), 0);
    cell(*w, 2, 1, QStringLiteral("sita"));
    cell(*w, 2, 4, QStringLiteral("200"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Voucher Saved.")});
    const long long id = lastVoucher(Voucher::KindPayment);
    const QStringList row = file1(id);
    // The first line has moved into the header: account 1 is cash, effect 2 is credit, and the
    // amount is 500. The lines read back below therefore hold only the two debits, 300 and 200.
    EXPECT_EQ(row.value(2), QStringLiteral("1"));
    EXPECT_EQ(row.value(3), QStringLiteral("2"));
    EXPECT_EQ(row.value(4), QStringLiteral("500"));
    EXPECT_EQ(lines(id), (QStringList{QStringLiteral("%1|1|300").arg(kRent), QStringLiteral("%1|1|200").arg(kPartyB)}));
    // Rent and cash settle no bills, so only the party of the third row opens a dialog.
    EXPECT_EQ(billWise, QStringList{QStringLiteral("%1:1:200").arg(kPartyB)});

    // Shown again; a payment made from a commission entry warns and asks first.
    TestCommission(st()).id(5).spId(0).date(QDate(2026, 5, 2)).amount(500).insert();
    // The link row is what makes the window treat this payment as coming from commission entry 5;
    // the entry alone would not name the voucher.
    TestDocLink(st()).id(80).module(17).fromId(5).engine(1).engineFromId(id).insert();
    w->txtDocNo[0]->setText(QStringLiteral("P"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    ASSERT_EQ(w->lngFile1Id, id);
    EXPECT_EQ(w->lblTotal->text(), QStringLiteral("500.00"));
    // The stored header counts as a credit line again on display, so both totals read 500.
    EXPECT_EQ(w->lblDrTotal->text(), QStringLiteral("500.00"));
    rec.clear();
    // The commission question comes before the usual confirmation, and No to it ends the command
    // with a single box and the row untouched.
    rec.answers = {Msg::No};
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This Voucher is entered from Commission of Date '02/05/2026' ; "
                                                      "Deleting this will also delete commission entry.\n Continue "
                                                      "Process?")});
    EXPECT_FALSE(file1(id).isEmpty());
    rec.clear();
    pressAlt(w.get(), Qt::Key_E);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This Voucher is entered from Commission entry of date "
                                                      "'02/05/2026' ; Editing this amount, will also change amount in "
                                                      "Bill.")});
    // A restricted edit opens the voucher but keeps fields such as the narration and the date
    // locked, since the commission entry determines them.
    EXPECT_TRUE(w->state.restricted);
    EXPECT_FALSE(w->txtRmk->isEnabled());
    EXPECT_FALSE(w->dtpDate->isEnabled());
    // Cancel has to come first: the number box is locked during an edit and could not take the
    // number typed next.
    pressAlt(w.get(), Qt::Key_C);
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    rec.clear();
    // Two answers are needed, one for the commission warning and one for the confirmation, so the
    // result is the box at index 2.
    rec.answers = {Msg::Yes, Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_EQ(rec.texts().value(2), QStringLiteral("Voucher Deleted."));
    EXPECT_TRUE(file1(id).isEmpty());
    // Deleting the payment takes its commission entry with it, as the warning said.
    EXPECT_FALSE(yr().exists(QStringLiteral("SELECT 1 FROM CommEnt WHERE CommEntId = 5")));
}

TEST_P(VoucherWindowEntryTest, F6SavesAReceiptAndClosingAsksOnlyAboutTypedWork)
{
    auto w = open("frmRecVchrWP");
    startNew(*w, QStringLiteral("R"), QStringLiteral("1"));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    cell(*w, 0, 1, QStringLiteral("RENT"));
    cell(*w, 0, 4, QStringLiteral("10"));
    // Typed work: the title bar's close asks, and No keeps it.
    rec.clear();
    rec.answers.push_back(Msg::No);
    // close takes the path of the title bar, whose question differs from the one asked by the
    // Close button.
    w->close();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are uou sure to exit?")});
    EXPECT_TRUE(w->isVisible());

    rec.clear();
    w->txtRmk->setFocus();
    // F6 must do what Alt+S does. It is sent to the narration to show that it works from inside a
    // field.
    QTest::keyClick(w->txtRmk, Qt::Key_F6);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Voucher Saved.")});
    EXPECT_GT(lastVoucher(Voucher::KindReceipt), 0);
    // Saved: nothing is left to lose.
    rec.clear();
    w->close();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->isVisible());
}

// TEST_P only defines the tests; they run once this line instantiates the suite with its
// parameters.
INSTANTIATE_BOTH_BACKENDS(VoucherWindowEntryTest);

}  // namespace voucher_window_entry
