// The voucher windows' frame driven with keys: opening and the idle state,
// numbering and the new-voucher question, browsing, the header fields,
// display, the commands and their refusals.
#include "accounts/VoucherWindowFixture.h"
#include "accounts/VoucherSave.h"
#include "printing/ui/RptVoucherWP.h"
#include "support/ShownTexts.h"
#include "support/TestRows.h"

namespace voucher_window_test {

// Checks what surrounds a voucher in its window: the prefix and number offered, the fields and
// buttons enabled, the voucher lngFile1Id stands for, and the messages of refused steps. Tests
// that need stored vouchers plant them with receipt or saveVoucher, then set the prefix and type
// the number, because leaving the number box is what shows a voucher or asks to add one. A free
// number needs its answer in rec.answers before the Tab is sent. Vouchers planted this way belong
// to cost centre 1, while a new window starts on Annexe, which matters wherever a balance is read.
class VoucherWindowTest : public VoucherWindowFixture {};

TEST_P(VoucherWindowTest, EachWindowOpensIdleWithItsCaptionFieldsAndCommands)
{
    // What differs from window to window. The two field lists are samples for the kind, not its
    // full set of widgets.
    struct Case {
        const char* window;
        const char* caption;
        const char* close;
        std::vector<const char*> fields;   // header fields of the kind
        std::vector<const char*> missing;  // fields the kind does not have
    };
    const std::vector<Case> cases{
        {"frmRecVchrWP",
         "Receipt Voucher (WP)",
         "X  C&lose",
         {"txtActCode", "cmbActName", "txtChqNo", "dtpCheque", "txtBnkCode", "cmbBnkName", "cboBnkList", "lblMsg"},
         {"txtAmt", "cmbCrDr"}},
        {"frmJVWP", "Journal Voucher (WP)", "C&lose", {"txtActCode", "cmbActName", "cmbCrDr", "txtAmt"}, {"txtChqNo"}},
        {"frmJVDbtWP", "Debit Note (WP)", "C&lose", {"txtActCode", "cmbActName", "txtAmt"}, {"cmbCrDr", "lblMsg"}},
        {"frmJVCdtWP", "Credit Note (WP)", "C&lose", {"txtActCode", "cmbActName", "txtAmt"}, {"cmbCrDr", "txtChqNo"}},
    };
    // The position here is the index in cmdVchr that the other tests use, so 1 is Edit, 4 is Print
    // and 6 is Save. The ampersand marks the Alt key, as in Sea&rch for Alt+R, and a doubled one
    // is a plain ampersand. Close is index 8 and kept in the cases, since its caption varies.
    const QStringList captions{QStringLiteral("&New"),    QStringLiteral("&Edit"),  QStringLiteral("&Delete"),
                               QStringLiteral("Sea&rch"), QStringLiteral("&Print"), QStringLiteral("S&a&ve && Print"),
                               QStringLiteral("&Save"),   QStringLiteral("&Cancel")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        auto w = open(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.window));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(button(w.get(), QStringLiteral("cmdVchr_%1").arg(i).toLatin1().constData())->text(), captions[i]);
        EXPECT_EQ(button(w.get(), "cmdVchr_8")->text(), QString::fromLatin1(c.close));
        EXPECT_EQ(button(w.get(), "cmdUp")->text(), QStringLiteral("\u25B2"));
        EXPECT_EQ(button(w.get(), "cmdDown")->text(), QStringLiteral("\u25BC"));
        for (const char* f : c.fields)
            EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(f)), nullptr) << f;
        for (const char* f : c.missing)
            EXPECT_EQ(w->findChild<QWidget*>(QString::fromLatin1(f)), nullptr) << f;
        // Idle: the number boxes, browsing, New, Search, Cancel and Close.
        for (const char* on : {"txtDocNo_0", "txtDocNo_1"})
            EXPECT_TRUE(edit(w.get(), on)->isEnabled()) << on;
        for (int i : {0, 3, 7, 8})
            EXPECT_TRUE(w->cmdVchr[i]->isEnabled()) << i;
        // Edit, Delete, Print and both saves need a voucher that is shown or being entered, and an
        // idle window has neither.
        for (int i : {1, 2, 4, 5, 6})
            EXPECT_FALSE(w->cmdVchr[i]->isEnabled()) << i;
        for (const char* off : {"txtActCode", "cmbActName", "txtRmk", "dtpDate", "CboCost"})
            EXPECT_FALSE(w->findChild<QWidget*>(QString::fromLatin1(off))->isEnabled()) << off;
        EXPECT_EQ(edit(w.get(), "txtDocNo_0")->maxLength(), 20);
        EXPECT_EQ(edit(w.get(), "txtDocNo_1")->maxLength(), 20);
        EXPECT_EQ(w->dtpDate->date(), QDate::currentDate());
        EXPECT_EQ(combo(w.get(), "CboCost")->currentText(), QStringLiteral("Annexe"));
        // The text in the box and the id in the state have to agree, as the checks and the save
        // work with the id.
        EXPECT_EQ(w->state.costId, kAnnexe);
        // There is no voucher of any kind yet, so there is no earlier prefix to offer.
        EXPECT_TRUE(edit(w.get(), "txtDocNo_0")->text().isEmpty());
        EXPECT_TRUE(edit(w.get(), "txtDocNo_1")->text().isEmpty());
    }
}

TEST_P(VoucherWindowTest, ThePrefixOfTheLatestDatedVoucherIsOffered)
{
    // RA is written first but dated later than RB. Offering RA therefore proves that the date
    // decides and not the order of saving.
    receipt(QStringLiteral("RA"), 1, QDate(2026, 7, 1));
    receipt(QStringLiteral("RB"), 1, QDate(2026, 6, 1));
    // This journal is later than both receipts, so it would win if the kind were not taken into
    // account.
    saveVoucher(Voucher::KindJournal, QStringLiteral("JV"), 4, QDate(2026, 8, 1), kPartyA, {line(kRent, 10)}, 10);
    auto w = open("frmRecVchrWP");
    EXPECT_EQ(w->txtDocNo[0]->text(), QStringLiteral("RA"));
    auto j = open("frmJVWP");
    EXPECT_EQ(j->txtDocNo[0]->text(), QStringLiteral("JV"));
    // No debit note exists, so the box stays empty even though other kinds have prefixes.
    auto d = open("frmJVDbtWP");
    EXPECT_TRUE(d->txtDocNo[0]->text().isEmpty());
}

TEST_P(VoucherWindowTest, LeavingThePrefixProposesTheNextNumberOfItsSeries)
{
    // Numbers 7 and 9 are saved under RC and under rc with a trailing space. They must count as
    // one series, whose next number is 10.
    receipt(QStringLiteral("RC"), 7);
    receipt(QStringLiteral("rc "), 9);
    receipt(QStringLiteral("XY"), 30);
    auto w = open("frmRecVchrWP");
    // Each prefix is compared without case and outer spaces. The proposal is the highest number
    // plus one, so XY gives 30 + 1 = 31, and a prefix with no vouchers, the empty one included,
    // starts at 1.
    const struct {
        const char* prefix;
        const char* next;
    } cases[] = {{"rc", "10"}, {" RC ", "10"}, {"XY", "31"}, {"NEW", "1"}, {"", "1"}};
    // The proposal replaces what the number box held.
    w->txtDocNo[1]->setText(QStringLiteral("555"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Leaving an empty number box clears the window without a question.
        if (QApplication::focusWidget() == w->txtDocNo[1])
            w->txtDocNo[1]->clear();
        typeTab(w->txtDocNo[0], QString::fromLatin1(c.prefix));
        EXPECT_EQ(w->txtDocNo[1]->text(), QString::fromLatin1(c.next));
        // Leaving the prefix lands in the number box, where the proposal can be accepted or
        // overtyped.
        EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[1]);
    }
    // Proposing a number asks nothing; the question belongs to leaving the number box with a free
    // number in it.
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(VoucherWindowTest, TheNumberBoxTakesDigitsOnlyAndPageKeysBrowseOnlyFromThePrefix)
{
    receipt(QStringLiteral("R"), 1);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setFocus();
    // The caret goes to the end without a selection, so an accepted quote would be appended and
    // not replace the R.
    w->txtDocNo[0]->end(false);
    QTest::keyClicks(w->txtDocNo[0], QStringLiteral("'"));
    EXPECT_EQ(w->txtDocNo[0]->text(), QStringLiteral("R"));
    w->txtDocNo[1]->setFocus();
    w->txtDocNo[1]->clear();
    // Letters, the quote and the dash are dropped as they are typed, which leaves 123.
    QTest::keyClicks(w->txtDocNo[1], QStringLiteral("1a'2-b3"));
    EXPECT_EQ(w->txtDocNo[1]->text(), QStringLiteral("123"));
    // A page key in the number box must neither show a voucher nor open a browse set, although
    // receipt 1 exists to be found.
    QTest::keyClick(w->txtDocNo[1], Qt::Key_PageUp);
    EXPECT_EQ(w->lngFile1Id, 0);
    EXPECT_FALSE(w->state.browse.open);
}

TEST_P(VoucherWindowTest, AFreeNumberAsksAndYesOpensANewVoucher)
{
    receipt(QStringLiteral("R"), 10);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    rec.answers = {Msg::Yes};
    // Leading zeros go, so 0015 becomes 15. The number is free but not the next one after 10, and
    // the gap is accepted.
    typeTab(w->txtDocNo[1], QStringLiteral("0015"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Do you want to add new voucher?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("New Voucher"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
    EXPECT_TRUE(w->state.newVoucher);
    EXPECT_EQ(w->txtDocNo[1]->text(), QStringLiteral("15"));
    // Prefix and number stay fixed during the entry, so the voucher cannot slip into another
    // series halfway.
    EXPECT_FALSE(w->txtDocNo[0]->isEnabled());
    EXPECT_FALSE(w->txtDocNo[1]->isEnabled());
    EXPECT_FALSE(w->cmdUp->isEnabled());
    // Compared with the idle state, New and Search are now locked and the two saves open; Cancel
    // and Close stay available in both.
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_FALSE(w->cmdVchr[i]->isEnabled()) << i;
    for (int i : {5, 6, 7, 8})
        EXPECT_TRUE(w->cmdVchr[i]->isEnabled()) << i;
    EXPECT_TRUE(w->txtActCode->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->dtpDate);
    EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("Annexe"));
}

TEST_P(VoucherWindowTest, NoToTheQuestionPutsBackTheVoucherShownAndKeepsTheFocus)
{
    const long long first = receipt(QStringLiteral("R"), 1);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    EXPECT_EQ(w->lngFile1Id, first);
    rec.answers = {Msg::No};
    // Number 8 is free, so the question appears while voucher 1 is still the one shown.
    typeTab(w->txtDocNo[1], QStringLiteral("8"));
    EXPECT_EQ(w->txtDocNo[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->txtDocNo[0]->text(), QStringLiteral("R"));
    // The focus stays in the number box so that another number can be typed at once.
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[1]);
    EXPECT_FALSE(w->state.newVoucher);

    // With nothing shown both boxes empty.
    auto fresh = open("frmRecVchrWP");
    rec.clear();
    rec.answers = {Msg::No};
    typeTab(fresh->txtDocNo[1], QStringLiteral("8"));
    // Opening had offered the prefix R, and the refusal clears that as well because there is no
    // shown voucher to go back to.
    EXPECT_TRUE(fresh->txtDocNo[0]->text().isEmpty());
    EXPECT_TRUE(fresh->txtDocNo[1]->text().isEmpty());
}

TEST_P(VoucherWindowTest, PrintHandsTheShownVoucherToItsDialogInTheRequest)
{
    const long long id =
        saveVoucher(Voucher::KindJournal, QStringLiteral("J"), 7, QDate(2026, 6, 12), kPartyA, {line(kRent, 100)}, 100);
    // The window as the program makes it, with its own print dialog.
    WindowRegistry::clear();
    AccountsWindows::registerAll();
    // The fixture's open is not used here because it replaces printVoucher with a recorder, and
    // the real dialog would never appear.
    std::unique_ptr<VoucherWindow> w(
        qobject_cast<VoucherWindow*>(WindowRegistry::create(QStringLiteral("frmJVWP"), st(), OpenRequest{})));
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->txtDocNo[0]->setText(QStringLiteral("J"));
    typeTab(w->txtDocNo[1], QStringLiteral("7"));
    ASSERT_EQ(w->lngFile1Id, id);
    // The request is copied out inside the callback, as the dialog may be gone by the time the
    // values are compared.
    PrintRequest seen;
    QString title;
    {
        ModalScript dialogs;
        // The callback has to be in place before the click, because the modal dialog holds the
        // click until it is closed. Rejecting the dialog ends it without printing.
        dialogs.next(QStringLiteral("RptVoucherWP"), [&](QDialog& d) {
            seen = static_cast<RptVoucherWP&>(d).request;
            title = d.windowTitle();
            d.reject();
        });
        w->cmdVchr[4]->click();
    }
    // The whole request is compared at once: the kind, the File1Id, and the header amount of 100
    // in words.
    EXPECT_EQ(seen, (PrintRequest{Voucher::KindJournal, id, VoucherSave::AmountInWords(100)}));
    EXPECT_EQ(title, QStringLiteral("Jernal Voucher Report"));
}

TEST_P(VoucherWindowTest, ANumberBeyondAVoucherNumberIsRefused)
{
    auto w = open("frmRecVchrWP");
    // Eleven digits still fit the box, which takes twenty characters, so the size can only be
    // refused when the box is left.
    typeTab(w->txtDocNo[1], QStringLiteral("99999999999"));
    // A single box shows that the new-voucher question is not asked as well.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Voucher number is too large."));
    EXPECT_FALSE(w->state.newVoucher);
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[1]);
}

TEST_P(VoucherWindowTest, ATypedNumberShowsItsVoucherAndEmptyingItClearsTheWindow)
{
    // The lines add up to the header, 60 + 40 = 100. The voucher goes to cost centre 1, which is
    // not the one the window opens with.
    const long long id = saveVoucher(Voucher::KindJournal, QStringLiteral("J"), 7, QDate(2026, 6, 12), kPartyA,
                                     {line(kRent, 60), line(kPartyB, 40)}, 100, QStringLiteral("year end"));
    auto w = open("frmJVWP");
    w->txtDocNo[0]->setText(QStringLiteral("j"));
    typeTab(w->txtDocNo[1], QStringLiteral("007"));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w->lngFile1Id, id);
    // The boxes show the stored prefix and number, so the typed j and 007 turn into J and 7.
    EXPECT_EQ(w->txtDocNo[0]->text(), QStringLiteral("J"));
    EXPECT_EQ(w->txtDocNo[1]->text(), QStringLiteral("7"));
    EXPECT_EQ(w->dtpDate->date(), QDate(2026, 6, 12));
    EXPECT_EQ(w->txtActCode->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(w->txtAmt->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->txtRmk->text(), QStringLiteral("year end"));
    // saveVoucher names no side, so the journal has the default one with its header on Credit.
    EXPECT_EQ(w->cmbCrDr->currentText(), QStringLiteral("Credit"));
    EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("Main Cost Centre"));
    // The header balance is of the cost centre selected before the voucher's.
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("0.00 Dr"));
    // A voucher that is only shown can be edited, deleted or printed, but there is nothing to save
    // and its fields stay locked.
    for (int i : {1, 2, 4})
        EXPECT_TRUE(w->cmdVchr[i]->isEnabled()) << i;
    for (int i : {5, 6})
        EXPECT_FALSE(w->cmdVchr[i]->isEnabled()) << i;
    EXPECT_FALSE(w->txtActCode->isEnabled());

    // Leaving the box empty clears the display without a question, prefix included.
    typeTab(w->txtDocNo[1], QString());
    EXPECT_TRUE(w->txtDocNo[0]->text().isEmpty());
    EXPECT_TRUE(w->txtActCode->text().isEmpty());
    EXPECT_TRUE(w->txtRmk->text().isEmpty());
    EXPECT_EQ(w->lngFile1Id, id);  // still the voucher of the commands

    w->txtDocNo[0]->setText(QStringLiteral("J"));
    typeTab(w->txtDocNo[1], QStringLiteral("7"));
    // The first display has left the main cost centre selected. This time the balance therefore
    // includes the voucher's own credit of 100.
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("100.00 Cr"));
}

TEST_P(VoucherWindowTest, BrowsingStepsThroughTheSeriesAndSaysAtItsEnds)
{
    const long long v1 = receipt(QStringLiteral("R"), 1);
    const long long v2 = receipt(QStringLiteral("R"), 2);
    const long long v3 = receipt(QStringLiteral("R"), 3);
    // A voucher of another series that browsing under R must never reach.
    const long long other = receipt(QStringLiteral("S"), 1);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("r"));
    w->txtDocNo[0]->setFocus();
    // First press with no number: the first voucher, up or down.
    QTest::keyClick(w->txtDocNo[0], Qt::Key_PageUp);
    // The prefix was typed in lower case, and the series R is still found.
    EXPECT_EQ(w->lngFile1Id, v1);
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[0]);
    QTest::keyClick(w->txtDocNo[0], Qt::Key_PageUp);
    EXPECT_EQ(w->lngFile1Id, v2);
    // The button and the page key step through the same set, so the test mixes them freely.
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(w->lngFile1Id, v3);
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    // At the end of the series the last voucher stays shown and only a message appears.
    EXPECT_EQ(w->lngFile1Id, v3);
    EXPECT_TRUE(shown(QStringLiteral("Last record of the series"), QString()));
    QTest::keyClick(w->txtDocNo[0], Qt::Key_PageDown);
    EXPECT_EQ(w->lngFile1Id, v2);
    // The first click goes from 2 to 1; the second finds no earlier voucher and brings the
    // message.
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    EXPECT_EQ(w->lngFile1Id, v1);
    EXPECT_TRUE(shown(QStringLiteral("First record of the series"), QString()));
    EXPECT_NE(w->lngFile1Id, other);

    // Cancel closes the set: the first press from the last voucher goes round.
    pressAlt(w.get(), Qt::Key_C);
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    // setText does not leave the box, so number 3 is not looked up here; it only tells the first
    // press where to start.
    w->txtDocNo[1]->setText(QStringLiteral("3"));
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(w->lngFile1Id, v1);
    // From the first voucher a first press down stays on it.
    pressAlt(w.get(), Qt::Key_C);
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    w->txtDocNo[1]->setText(QStringLiteral("1"));
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    EXPECT_EQ(w->lngFile1Id, v1);
}

TEST_P(VoucherWindowTest, BrowsingWithoutAPrefixRunsOverEveryPrefixAndAnEmptyKindSaysNoRecords)
{
    const long long v1 = receipt(QStringLiteral("R"), 1);
    const long long v2 = receipt(QStringLiteral("S"), 1);
    auto w = open("frmRecVchrWP");
    // The prefix offered at opening has to be removed, or browsing would stay inside that one
    // series.
    w->txtDocNo[0]->clear();
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(w->lngFile1Id, v1);
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(w->lngFile1Id, v2);

    auto j = open("frmJVWP");
    rec.clear();
    // Receipts exist but no journals, so the journal window has nothing to browse.
    QTest::mouseClick(j->cmdDown, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No records")});
    EXPECT_TRUE(rec.boxes[0].title.isEmpty());
    // An empty result must not count as an open set, or the next press would try to step through
    // no rows.
    EXPECT_FALSE(j->state.browse.open);
}

TEST_P(VoucherWindowTest, TheDateIsKeptInsideTheYear)
{
    auto w = open("frmJVWP");
    w->txtDocNo[0]->setText(QStringLiteral("J"));
    rec.answers = {Msg::Yes};
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    ASSERT_EQ(QApplication::focusWidget(), w->dtpDate);
    // setDate puts in a date before 1 April 2026, the start of the year, without triggering a
    // check; the check runs when Return leaves the field.
    w->dtpDate->setDate(QDate(2026, 3, 15));
    rec.clear();
    QTest::keyClick(w->dtpDate, Qt::Key_Return);
    // The date moves to the nearest allowed day, the first of the year, and the message names that
    // day.
    EXPECT_EQ(w->dtpDate->date(), QDate(2026, 4, 1));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral(
                               "Date is ealier than the selected financial year. 01-04-2026 will be assigned.")});
}

TEST_P(VoucherWindowTest, ACostCentreNotInTheMasterKeepsTheFocus)
{
    auto w = open("frmJVDbtWP");
    w->txtDocNo[0]->setText(QStringLiteral("D"));
    rec.answers = {Msg::Yes};
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    rec.clear();
    // An unknown name keeps the focus in the box, so no voucher can go on with a cost centre that
    // has no id.
    typeTab(w->CboCost, QStringLiteral("Basement"));
    EXPECT_TRUE(shown(QStringLiteral("Cost Name not found in the master."), QStringLiteral("Validation Message")));
    EXPECT_EQ(QApplication::focusWidget(), w->CboCost);
    rec.clear();
    // Outer spaces and case do not matter, so this text finds cost centre 1.
    typeTab(w->CboCost, QStringLiteral(" main cost centre "));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w->state.costId, 1);
    // An empty box is accepted and means no cost centre, kept as id 0.
    typeTab(w->CboCost, QString());
    EXPECT_EQ(w->state.costId, 0);
}

TEST_P(VoucherWindowTest, CancelAndCloseLeaveAFieldWithoutItsCheck)
{
    auto w = open("frmJVWP");
    w->txtDocNo[0]->setText(QStringLiteral("J"));
    rec.answers = {Msg::Yes};
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    rec.clear();
    w->txtActCode->setFocus();
    // The keys are sent without Tab, so the unknown code is still unchecked when Cancel is
    // pressed.
    QTest::keyClicks(w->txtActCode, QStringLiteral("NOSUCH"));
    pressAlt(w.get(), Qt::Key_C);
    // Cancel takes the focus out of the account box. Without the exemption, the message about an
    // unknown code would appear here and hold the user in the field.
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(w->state.newVoucher);
    EXPECT_TRUE(w->txtActCode->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[0]);

    // No keeps the window open; the same key is pressed again below with Yes.
    rec.answers = {Msg::No};
    pressAlt(w.get(), Qt::Key_L);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to quit?")});
    EXPECT_TRUE(rec.boxes[0].title.isEmpty());
    EXPECT_TRUE(w->isVisible());
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_L);
    EXPECT_FALSE(w->isVisible());
}

// --- header account

TEST_P(VoucherWindowTest, TheHeaderAccountIsTakenByCodeOrNameWithinTheKindsGroups)
{
    // One text typed into the code or the name box. code and name are what the two boxes must show
    // afterwards, whether the account was accepted or refused.
    struct Case {
        const char* window;
        const char* field;
        const char* typed;
        const char* message;  // "" accepted
        const char* code;
        const char* name;
    };
    // A receipt takes banks and cash but not a party; a journal takes a party but not cash. An
    // account outside the kind's groups is reported like a code that does not exist. What was
    // typed stays in its box, spaces included, and only the other box is filled.
    const Case cases[] = {
        {"frmRecVchrWP", "txtActCode", " sbi ", "", " sbi ", "STATE BANK"},
        {"frmRecVchrWP", "txtActCode", "cash", "", "cash", "Cash Account"},
        {"frmRecVchrWP", "txtActCode", "RAMA", "There is no Account with this code!", "RAMA", ""},
        {"frmRecVchrWP", "cmbActName", "state bank", "", "SBI", "state bank"},
        {"frmJVWP", "txtActCode", "cash", "There is no Account with this code!", "cash", ""},
        {"frmJVWP", "txtActCode", "rama", "", "rama", "RAMA MEDICALS"},
        {"frmJVDbtWP", "cmbActName", "SITA STORES", "", "SITA", "SITA STORES"},
        {"frmJVCdtWP", "cmbActName", "NOBODY", "There is no Account with this name!", "", "NOBODY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.typed);
        auto w = open(c.window);
        w->txtDocNo[0]->setText(QStringLiteral("A"));
        rec.answers = {Msg::Yes};
        typeTab(w->txtDocNo[1], QStringLiteral("1"));
        rec.clear();
        QWidget* field = w->findChild<QWidget*>(QString::fromLatin1(c.field));
        typeTab(field, QString::fromLatin1(c.typed));
        if (*c.message) {
            EXPECT_TRUE(shown(QString::fromLatin1(c.message), QStringLiteral("Validation message")));
            EXPECT_EQ(QApplication::focusWidget(), field);
            // A refused account leaves id 0, so the save cannot post to it while its text is still
            // on the screen.
            EXPECT_EQ(w->state.actId, 0);
        } else {
            EXPECT_TRUE(rec.boxes.empty());
            EXPECT_GT(w->state.actId, 0);
            // The test company has no postings, so each accepted account shows zero.
            EXPECT_EQ(w->lblBalance->text(), QStringLiteral("0.00 Dr"));
        }
        EXPECT_EQ(w->txtActCode->text(), QString::fromLatin1(c.code));
        // Names are compared without case, since the box may hold either the typed or the stored
        // spelling; the code above must match exactly.
        EXPECT_EQ(w->cmbActName->currentText().compare(QString::fromLatin1(c.name), Qt::CaseInsensitive), 0)
            << w->cmbActName->currentText().toStdString();
    }
}

TEST_P(VoucherWindowTest, TheReceiptOpensItsChequeFieldsForABankAccountOnly)
{
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    rec.answers = {Msg::Yes};
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    // The element type is written out because these pointers are of different widget classes, and
    // the list could not be deduced from them.
    for (QWidget* f : std::initializer_list<QWidget*>{w->txtChqNo, w->dtpCheque, w->txtBnkCode, w->cmbBnkName})
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    typeTab(w->txtChqNo, QStringLiteral("004512"));
    w->dtpCheque->setDate(QDate(2026, 6, 1));
    typeTab(w->txtBnkCode, QStringLiteral("cnb"));
    // The bank code fills in the name and the id together, and is found in lower case.
    EXPECT_EQ(w->cmbBnkName->currentText(), QStringLiteral("CANARA BANK"));
    EXPECT_EQ(w->state.bankId, kBank2);

    // Cash is valid for a receipt but has no cheque. The fields are locked and also emptied, so
    // the values typed for the bank cannot be saved with it.
    typeTab(w->txtActCode, QStringLiteral("CASH"));
    for (QWidget* f : std::initializer_list<QWidget*>{w->txtChqNo, w->dtpCheque, w->txtBnkCode, w->cmbBnkName})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_TRUE(w->txtChqNo->text().isEmpty());
    EXPECT_TRUE(w->txtBnkCode->text().isEmpty());
    EXPECT_TRUE(w->cmbBnkName->currentText().isEmpty());
    EXPECT_EQ(w->dtpCheque->date(), QDate::currentDate());
    EXPECT_EQ(w->state.bankId, 0);

    // An empty name clears the header account and locks the cheque fields.
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    EXPECT_TRUE(w->txtChqNo->isEnabled());
    // Emptying the name is no error: the code, the balance and the account id go with it.
    typeTab(w->cmbActName, QString());
    EXPECT_EQ(w->state.actId, 0);
    EXPECT_TRUE(w->txtActCode->text().isEmpty());
    EXPECT_TRUE(w->lblBalance->text().isEmpty());
    EXPECT_FALSE(w->txtChqNo->isEnabled());
}

TEST_P(VoucherWindowTest, TheBalanceBesideTheHeaderIsThatOfTheDayAndCostCentre)
{
    // The receipt debits the bank with its line total of 250, and saveVoucher puts it under cost
    // centre 1.
    saveVoucher(Voucher::KindReceipt, QStringLiteral("R"), 1, QDate(2026, 6, 10), kBank, {line(kRent, 250)});
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    rec.answers = {Msg::Yes};
    typeTab(w->txtDocNo[1], QStringLiteral("2"));
    w->dtpDate->setDate(QDate(2026, 6, 10));
    // The voucher above is of cost centre 1.
    typeTab(w->CboCost, QStringLiteral("Main Cost Centre"));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    // Same day and same cost centre as the receipt, so all of the 250 counts.
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("250.00 Dr"));
    typeTab(w->CboCost, QStringLiteral("Annexe"));
    // The account is entered again after each change so that the balance is read for the new day
    // and cost centre.
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("0.00 Dr"));
    // One day before the receipt its amount must not count yet, even in the right cost centre.
    w->dtpDate->setDate(QDate(2026, 6, 9));
    typeTab(w->CboCost, QStringLiteral("Main Cost Centre"));
    typeTab(w->txtActCode, QStringLiteral("SBI"));
    EXPECT_EQ(w->lblBalance->text(), QStringLiteral("0.00 Dr"));
}

TEST_P(VoucherWindowTest, F5InTheReceiptsNarrationOffersEarlierNarrations)
{
    saveVoucher(Voucher::KindReceipt, QStringLiteral("R"), 1, QDate(2026, 6, 10), kBank, {line(kRent, 5)}, 0,
                QStringLiteral("cheque returned"));
    saveVoucher(Voucher::KindReceipt, QStringLiteral("R"), 2, QDate(2026, 6, 11), kBank, {line(kRent, 5)}, 0,
                QStringLiteral("advance"));
    auto w = open("frmRecVchrWP");
    // The list is filled when the window opens, so both receipts have to be saved before that.
    EXPECT_EQ(w->cmbRmk->count(), 2);
    EXPECT_EQ(w->cmbRmk->itemText(0), QStringLiteral("cheque returned"));
    EXPECT_FALSE(w->cmbRmk->isVisible());
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    rec.answers = {Msg::Yes};
    // The narration is locked in the idle window, so a new voucher is started before F5 is tried.
    typeTab(w->txtDocNo[1], QStringLiteral("3"));
    // F5 elsewhere does nothing.
    QTest::keyClick(w->dtpDate, Qt::Key_F5);
    EXPECT_FALSE(w->cmbRmk->isVisible());
    w->txtRmk->setFocus();
    QTest::keyClick(w->txtRmk, Qt::Key_F5);
    ASSERT_TRUE(w->cmbRmk->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->cmbRmk);
    // The open list is closed first, so that Return reaches the combo box itself and not its
    // popup.
    w->cmbRmk->hidePopup();
    w->cmbRmk->setCurrentIndex(1);
    QTest::keyClick(w->cmbRmk, Qt::Key_Return);
    // Return copies the choice into the narration, hides the list and hands the focus back to the
    // field it came from.
    EXPECT_EQ(w->txtRmk->text(), QStringLiteral("advance"));
    EXPECT_FALSE(w->cmbRmk->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->txtRmk);
    // The journal has no narration list.
    auto j = open("frmJVWP");
    EXPECT_EQ(j->cmbRmk, nullptr);
}

TEST_P(VoucherWindowTest, TheJournalsSideBoxSetsTheHeaderSide)
{
    auto w = open("frmJVWP");
    EXPECT_EQ(w->cmbCrDr->currentText(), QStringLiteral("Credit"));
    EXPECT_EQ(w->state.headerSide, Voucher::Credit);
    w->txtDocNo[0]->setText(QStringLiteral("J"));
    rec.answers = {Msg::Yes};
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    EXPECT_TRUE(w->cmbCrDr->isEnabled());
    w->cmbCrDr->setFocus();
    // A dropped list would take the Down key for itself, so it is closed before the key is sent.
    w->cmbCrDr->hidePopup();
    // Credit is the default and Debit comes after it, so one press changes the side in the box and
    // in the state together.
    QTest::keyClick(w->cmbCrDr, Qt::Key_Down);
    EXPECT_EQ(w->cmbCrDr->currentText(), QStringLiteral("Debit"));
    EXPECT_EQ(w->state.headerSide, Voucher::Debit);
    // Cancel has to put both back; a side left on Debit would post the next journal the wrong way
    // round.
    pressAlt(w.get(), Qt::Key_C);
    EXPECT_EQ(w->cmbCrDr->currentText(), QStringLiteral("Credit"));
    EXPECT_EQ(w->state.headerSide, Voucher::Credit);
}

// --- commands

TEST_P(VoucherWindowTest, OnlyTheSuperUserEditsOrDeletesAReceipt)
{
    receipt(QStringLiteral("R"), 1);
    auto w = open("frmRecVchrWP");
    // The user changes after the window is open, so the refusal must come from a check made when
    // the command is given. The fixture's default of -1 passes that check.
    st().gintUserId = 3;
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    for (Qt::Key key : {Qt::Key_E, Qt::Key_D}) {
        rec.clear();
        pressAlt(w.get(), key);
        // One box means the refusal comes first, before a delete question is asked.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Only Super User (Admin) can edit or delete this."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Secuirity message"));
        EXPECT_FALSE(w->state.editing);
    }
    EXPECT_EQ(vouchers(Voucher::KindReceipt), 1);
    // The journal is another user's to edit after the password.
    saveVoucher(Voucher::KindJournal, QStringLiteral("J"), 1, QDate(2026, 6, 10), kPartyA, {line(kRent, 10)}, 10);
    auto j = open("frmJVWP");
    j->txtDocNo[0]->setText(QStringLiteral("J"));
    typeTab(j->txtDocNo[1], QStringLiteral("1"));
    rec.clear();
    pressAlt(j.get(), Qt::Key_E);
    // For a journal the password alone decides; the prompt returns the right one, so user 3 may
    // edit.
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(j->state.editing);
}

TEST_P(VoucherWindowTest, AWrongEditPasswordRefusesEditAndDelete)
{
    receipt(QStringLiteral("R"), 1);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    // The previous prompt is kept and put back after the loop, so the wrong answer lasts only for
    // these two commands.
    auto previous = KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("x"); });
    for (Qt::Key key : {Qt::Key_E, Qt::Key_D}) {
        rec.clear();
        pressAlt(w.get(), key);
        // The wrong password is the only message, so Delete stops before it asks for confirmation.
        EXPECT_EQ(rec.texts(), QStringList{Shown::KVChkRgt::MsgWrongEditPass});
    }
    KVChkRgt::SetEditPasswordPrompt(previous);
    EXPECT_FALSE(w->state.editing);
    EXPECT_EQ(vouchers(Voucher::KindReceipt), 1);
}

TEST_P(VoucherWindowTest, EditOpensTheFieldsAndLocksNumbersBrowsingAndTheViewCommands)
{
    receipt(QStringLiteral("R"), 1);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    // A browse set is opened first so that the test can see Edit close it.
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    ASSERT_TRUE(w->state.browse.open);
    // A number left in the box must not decide what is edited: the command works on lngFile1Id and
    // puts 1 back.
    w->txtDocNo[1]->setText(QStringLiteral("99"));
    rec.clear();
    pressAlt(w.get(), Qt::Key_E);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(w->state.editing);
    EXPECT_FALSE(w->state.newVoucher);
    EXPECT_FALSE(w->state.browse.open);
    EXPECT_EQ(w->txtDocNo[1]->text(), QStringLiteral("1"));
    for (QWidget* off :
         std::initializer_list<QWidget*>{w->txtDocNo[0], w->txtDocNo[1], w->cmdUp, w->cmdDown, w->cmdVchr[0],
                                         w->cmdVchr[1], w->cmdVchr[2], w->cmdVchr[3], w->cmdVchr[4]})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // The cheque number is open as well because the receipt's header account is a bank; for cash
    // it would stay locked.
    for (QWidget* on :
         std::initializer_list<QWidget*>{w->txtActCode, w->txtRmk, w->cmdVchr[5], w->cmdVchr[6], w->txtChqNo})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->dtpDate);
}

TEST_P(VoucherWindowTest, AReceiptFromASalesBillWarnsAndAsksBeforeEditAndDelete)
{
    const long long id = receipt(QStringLiteral("R"), 1);
    TestBill(st())
        .id(900)
        .sttsId(QStringLiteral("1"))
        .docId(93)
        .pref(QStringLiteral("INV"))
        .no(123)
        .amtRct(100)
        .insert();
    // Joins bill 900 to the receipt. The window finds the bill through this row and names it in
    // its warnings.
    TestDocLink(st()).id(70).module(20).fromId(900).engine(1).engineFromId(id).insert();
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    // For a receipt the bill is named by prefix and number with a space between them.
    EXPECT_EQ(w->state.billText, QStringLiteral("INV 123"));

    // No to the bill's question deletes nothing and asks nothing more.
    rec.answers = {Msg::No};
    pressAlt(w.get(), Qt::Key_D);
    // No to the bill's question ends the command, so the usual confirmation never appears.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("This Voucher is entered from Sales Bill 'INV 123' ; Deleting this "
                                                "will also change amount in Bill.\n Continue Process?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Warning"));
    // No is the default button, so a careless Return does not change the bill.
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_EQ(vouchers(Voucher::KindReceipt), 1);

    rec.clear();
    // The warning before an edit only informs, so no answer is queued for it.
    pressAlt(w.get(), Qt::Key_E);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This voucher is entered from Sales Bill 'INV 123' ; Editing "
                                                      "this amount, will also change amount in Bill.")});
    EXPECT_TRUE(w->state.restricted);
    for (QWidget* off : std::initializer_list<QWidget*>{w->txtRmk, w->dtpDate, w->txtActCode, w->cmbActName,
                                                        w->txtChqNo, w->txtBnkCode, w->dtpCheque, w->cmbBnkName})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    // Save stays open although the header fields are locked, because the amount may still be
    // changed and is carried over to the bill.
    EXPECT_TRUE(w->cmdVchr[6]->isEnabled());
}

TEST_P(VoucherWindowTest, AJournalOfLinkKindFiveIsNotEdited)
{
    const long long id =
        saveVoucher(Voucher::KindJournal, QStringLiteral("J"), 1, QDate(2026, 6, 10), kPartyA, {line(kRent, 10)}, 10);
    // The link kind is set directly in the table, since saveVoucher has no argument for it.
    yr().execute(QStringLiteral("UPDATE File1 SET LinkId = 5 WHERE File1Id = ?"), {id});
    // The bill starts with link 1, so the 0 expected at the end can only come from the deletion.
    TestBill(st()).id(900).sttsId(QStringLiteral("1")).docId(93).pref(QStringLiteral("INV")).no(123).linkId(1).insert();
    TestDocLink(st()).id(70).module(20).fromId(900).engine(1).engineFromId(id).insert();
    auto w = open("frmJVWP");
    w->txtDocNo[0]->setText(QStringLiteral("J"));
    typeTab(w->txtDocNo[1], QStringLiteral("1"));
    pressAlt(w.get(), Qt::Key_E);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // In a journal's messages the prefix and number are joined without a space, unlike in a
    // receipt's.
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can't Edit. This voucher is entered from Sales Bill 'INV123'"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Edit Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_FALSE(w->state.editing);

    // It can be deleted: the bill's link is undone.
    rec.clear();
    // One Yes for the bill's warning and one for the confirmation; the third box only reports the
    // result.
    rec.answers = {Msg::Yes, Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("This Voucher is entered from Sales Bill 'INV123' ; Deleting "
                                                       "this will also change amount in Bill.\n Continue Process?"),
                                        QStringLiteral("Are you sure to delete this Voucher?"),
                                        QStringLiteral("Voucher Deleted.")}));
    EXPECT_EQ(vouchers(Voucher::KindJournal), 0);
    // The bill itself stays, and only its link goes back to 0.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = 900")).toInt(), 0);
}

TEST_P(VoucherWindowTest, DeleteAsksThenRemovesTheVoucherAndRereadsTheBrowseSet)
{
    const long long v1 = receipt(QStringLiteral("R"), 1);
    const long long v2 = receipt(QStringLiteral("R"), 2);
    auto w = open("frmRecVchrWP");
    w->txtDocNo[0]->setText(QStringLiteral("R"));
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    // The first press shows receipt 1 and the second receipt 2, which leaves the set open on its
    // last row.
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    ASSERT_EQ(w->lngFile1Id, v2);
    // Another number typed into the box: the shown voucher is the one deleted.
    w->txtDocNo[1]->setText(QStringLiteral("1"));
    rec.answers = {Msg::No};
    pressAlt(w.get(), Qt::Key_D);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation Message"));
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    // The number shown is put back to 2 by the command, so the screen names the voucher the
    // question is about, even after No.
    EXPECT_EQ(w->txtDocNo[1]->text(), QStringLiteral("2"));
    EXPECT_FALSE(file1(v2).isEmpty());

    rec.clear();
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Are you sure to delete this Voucher?"),
                                        QStringLiteral("Voucher Deleted.")}));
    EXPECT_TRUE(rec.boxes[1].title.isEmpty());
    EXPECT_TRUE(file1(v2).isEmpty());
    EXPECT_FALSE(file1(v1).isEmpty());
    // With the voucher gone, the id must be 0 and Edit locked, or a command could still work on a
    // deleted row.
    EXPECT_EQ(w->lngFile1Id, 0);
    EXPECT_FALSE(w->cmdVchr[1]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[0]);
    // The set stays open because one voucher is left, and it is read again so that browsing cannot
    // land on the deleted one.
    ASSERT_TRUE(w->state.browse.open);
    ASSERT_EQ(w->state.browse.rows.size(), 1);
    EXPECT_EQ(w->state.browse.rows[0].id, v1);
}

TEST_P(VoucherWindowTest, SearchShowsThePickOrEmptiesTheNumber)
{
    const long long v1 = receipt(QStringLiteral("R"), 1);
    auto w = open("frmJVDbtWP");
    // The note is saved after the window was opened, so showing it later means reading it afresh
    // from the database.
    const long long note = saveVoucher(Voucher::KindDebitNote, QStringLiteral("DN"), 4, QDate(2026, 6, 10), kPartyA,
                                       {line(kRent, 25)}, 25);
    w->txtDocNo[1]->setText(QStringLiteral("3"));
    // 0 stands for a search closed without a pick. It empties the number box, and the prefix gets
    // the focus.
    searchPick = 0;
    pressAlt(w.get(), Qt::Key_R);
    // The search is asked for the window's own kind, so it looks for debit notes and not for the
    // receipt.
    EXPECT_EQ(searchKind, Voucher::KindDebitNote);
    EXPECT_TRUE(w->txtDocNo[1]->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDocNo[0]);
    // A pick is shown at once by its id, without passing through the prefix and number boxes.
    searchPick = note;
    pressAlt(w.get(), Qt::Key_R);
    EXPECT_EQ(w->lngFile1Id, note);
    EXPECT_EQ(w->txtDocNo[0]->text(), QStringLiteral("DN"));
    EXPECT_EQ(w->txtAmt->text(), QStringLiteral("25.00"));
    EXPECT_NE(w->lngFile1Id, v1);
}

TEST_P(VoucherWindowTest, TheDrillDownOpensTheKindsWindowOnItsVoucher)
{
    const long long j =
        saveVoucher(Voucher::KindJournal, QStringLiteral("J"), 5, QDate(2026, 6, 10), kPartyA, {line(kRent, 10)}, 10);
    // A journal of the drill-down's extra kinds opens in the journal window.
    yr().execute(QStringLiteral("UPDATE File1 SET DocId = '138' WHERE File1Id = ?"), {j});
    WindowRegistry::clear();
    AccountsWindows::registerAll();
    OpenRequest req;
    // Both values are needed: docId carries the kind of the voucher, and openId says which one to
    // show.
    req.docId = 138;
    req.openId = j;
    // The pointer of the base type owns the window; the cast pointer below only looks into it.
    std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("frmJVWP"), st(), req));
    auto* v = qobject_cast<VoucherWindow*>(w.get());
    ASSERT_NE(v, nullptr);
    // The voucher is loaded while the window is created, before it is shown or receives a key.
    EXPECT_EQ(v->lngFile1Id, j);
    EXPECT_EQ(v->txtDocNo[1]->text(), QStringLiteral("5"));
    EXPECT_EQ(v->txtActCode->text(), QStringLiteral("RAMA"));
    // A voucher opened this way is a normal shown one, ready for Edit.
    EXPECT_TRUE(v->cmdVchr[1]->isEnabled());
}

// Without this line the tests above would be defined but never run.
INSTANTIATE_BOTH_BACKENDS(VoucherWindowTest);

}  // namespace voucher_window_test
