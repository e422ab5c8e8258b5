// The opening-balance window driven by keys: Show, entry in the grid with its
// editors and checks, the totals and difference, the save with its opening
// bill-wise items, Print and Close.
#include "accounts/ui/FrmOpenBal.h"
#include "accounts/OpBalTestData.h"
#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/KVChkRgt.h"
#include "core/ui/KeyFilter.h"
#include "support/ShownTexts.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace OpBalTestData;

// Drives the opening-balance window with keys and checks what reaches the grid, the message boxes
// and the stored rows. SetUp creates three accounts and a second cost centre and answers the
// password prompt from a field. A test then calls open() to build the window, show() to list a
// cost centre, at() to pick a cell, and type() or press() to send keys to whatever holds the
// focus. cell() reads the grid back and opBalRows() the saved rows. open() has to come first,
// because the other helpers work on the window it made.
class FrmOpenBalTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be tested here
        // before the company is used.
        if (IsSkipped())
            return;
        KeyFilter::install();
        // The ids 31 to 33 come back as text in grid column 6 and as the first part of the strings
        // from opBalRows().
        party = addAccount(st(), 31, QStringLiteral("Ramesh Medicals"), QStringLiteral("P1"), 4);
        supplier = addAccount(st(), 32, QStringLiteral("Zen Pharma"), QStringLiteral("S1"), 5);
        expense = addAccount(st(), 33, QStringLiteral("Rent"), QStringLiteral("RENT"), 8);
        addCost(st(), 2, QStringLiteral("Zonal"));
        // The prompt counts each request and answers with typedPassword, so a test can give a
        // wrong password by changing that field. The lambda holds this fixture's address, which is
        // why the earlier prompt is kept and put back in TearDown.
        previousPrompt = KVChkRgt::SetEditPasswordPrompt([this] {
            ++prompts;
            return std::optional<QString>(typedPassword);
        });
        // The same value typedPassword starts with, so a prompt passes unless a test changes the
        // field.
        KVChkRgt::SetEditPassword(st(), QStringLiteral("edit"));
    }
    // The window goes first, while the company it was built on still exists; the base class ends
    // that company last.
    void TearDown() override
    {
        frm.reset();
        KVChkRgt::SetEditPasswordPrompt(previousPrompt);
        CompanyTest::TearDown();
    }

    // Builds a new window and waits until it is active, since the key helpers ask the application
    // for its focus widget. A second call destroys the earlier window, so a reference from the
    // first call must not be used after it.
    FrmOpenBal& open()
    {
        frm = std::make_unique<FrmOpenBal>(st());
        // Takes the place of showing the bill-wise dialog: it counts the dialog and at once runs
        // its save-and-close handler, so no test waits for a user.
        frm->showBillWise = [this](FrmBilAdjDoc& d) {
            ++billWiseShown;
            d.CmdSaveClose_Click();
        };
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return *frm;
    }
    // Where a key goes: a dropped list takes the keys while it is open.
    static QWidget* focus()
    {
        // A popup may have no focused child; the key then goes to the popup itself.
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return QApplication::focusWidget();
    }
    static void press(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    // Each key goes where the focus is then, as typing does.
    static void type(const QString& text)
    {
        // The focus is looked up again for each character because the first one can open an
        // editor. With "p1" the "p" goes to the grid and the "1" to the editor that has just
        // opened over the cell.
        for (const QChar c : text)
            QTest::keyClicks(focus(), QString(c));
    }
    // A mnemonic press clicks its button after a short animation.
    static void alt(Qt::Key k) { pressAlt(focus(), k); }
    // Presses Show by its mnemonic and then forgets the recorded boxes, so the counts a test
    // checks afterwards start from zero.
    void show()
    {
        alt(Qt::Key_H);
        rec.clear();
    }
    // The grid needs the focus as well as the current cell, or the next key would go to the widget
    // used before.
    void at(int row, int col)
    {
        frm->Fg->setFocus();
        frm->Fg->setCurrentIndex(frm->Fg->model()->index(row, col));
    }
    // What the grid shows, read through its model.
    QString cell(int row, int col) const { return frm->Fg->model()->index(row, col).data().toString(); }
    // The empty entry row at the end counts too: two listed accounts give 3.
    int gridRows() const { return frm->Fg->model()->rowCount(); }
    int currentRow() const { return frm->Fg->currentIndex().row(); }
    int currentColumn() const { return frm->Fg->currentIndex().column(); }

    std::unique_ptr<FrmOpenBal> frm;
    // The prompt that was set before this fixture, put back in TearDown.
    KVChkRgt::PasswordPrompt previousPrompt;
    QString typedPassword = QStringLiteral("edit");
    // How often the edit password was asked for during the test.
    int prompts = 0;
    // How many bill-wise dialogs a save has brought up.
    int billWiseShown = 0;
    long long party = 0, supplier = 0, expense = 0;
};

TEST_P(FrmOpenBalTest, ShowListsTheCostCentresBalancesWithoutTheSystemAccounts)
{
    // The third argument is the cost centre and the fifth the signed amount: a debit is positive
    // and a credit negative, so -1500 is listed as 1500.00 Cr.
    addOpBal(st(), 1, 1, party, 1000, QStringLiteral("old"));
    addOpBal(st(), 2, 1, 13, 4000);
    addOpBal(st(), 3, 1, supplier, -1500);
    addOpBal(st(), 4, 1, 14, 2500);
    // Belongs to cost centre 2 and must not turn up in the list of centre 1.
    addOpBal(st(), 5, 2, expense, 99);
    FrmOpenBal& f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Account Opening Balance"));
    EXPECT_EQ(f.cboCost->currentText(), QStringLiteral("Main Cost Centre"));
    // Before Show the grid holds just the entry row, already numbered 1.
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_FALSE(f.CmdSave->isEnabled()) << "nothing to save before a cost centre is shown";
    EXPECT_TRUE(f.txtGrid->isHidden() && f.cmbAct->isHidden() && f.cmbDrCr->isHidden());

    f.cboCost->setFocus();
    show();
    // Five balances are stored, but 13 and 14 are kept out of the grid and one belongs to another
    // centre. That leaves two accounts and the entry row.
    ASSERT_EQ(gridRows(), 3);
    EXPECT_EQ((QStringList{cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4), cell(0, 5), cell(0, 6)}),
              (QStringList{"1", "P1", "Ramesh Medicals", "1000.00", "Dr", "old", "31"}));
    EXPECT_EQ((QStringList{cell(1, 2), cell(1, 3), cell(1, 4)}), (QStringList{"Zen Pharma", "1500.00", "Cr"}));
    EXPECT_EQ(cell(2, 0), QStringLiteral("3"));
    // The entry row has a number but no account id yet.
    EXPECT_EQ(cell(2, 6), QString());
    // The balance of account 14 appears in the stock value box instead of in a grid row.
    EXPECT_EQ(f.txtOpStkVal->text(), QStringLiteral("2500.00"));
    EXPECT_EQ(f.lblDrTotal->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(f.lblCrTotal->text(), QStringLiteral("1500.00"));
    // The difference is the amount that would balance the rest: 1000 - 1500 + 2500 is 2000 on the
    // debit side, so 2000.00 Cr is needed. The 4000 stored under account 13 plays no part in it.
    EXPECT_EQ(f.lblOpDiff->text(), QStringLiteral("2000.00 Cr"));
    EXPECT_DOUBLE_EQ(f.difference(), -2000);
    EXPECT_EQ(f.shownCostId(), 1);
    EXPECT_TRUE(f.CmdSave->isEnabled());
    EXPECT_FALSE(f.isChanged());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmOpenBalTest, ShowWithAnUnknownOrEmptyCostCentre)
{
    FrmOpenBal& f = open();
    f.cboCost->setFocus();
    // With the old text selected, the first typed letter replaces it.
    f.cboCost->lineEdit()->selectAll();
    type(QStringLiteral("Nowhere"));
    press(Qt::Key_Return);
    // The first Return moves from the box to the button, and the second presses the button.
    EXPECT_EQ(focus(), f.cmdShow);
    press(Qt::Key_Return);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Cost Name not found in the master."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(f.shownCostId(), 0);
    EXPECT_FALSE(f.CmdSave->isEnabled());

    rec.clear();
    // The name is found in spite of its outer spaces and its small letters.
    f.cboCost->setEditText(QStringLiteral(" zonal "));
    f.cmdShow_Click();
    EXPECT_EQ(f.shownCostId(), 2);
    // An empty name gives no message, but it does take back the shown centre: the id falls from 2
    // to 0.
    f.cboCost->setEditText(QString());
    f.cmdShow_Click();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(f.shownCostId(), 0);
}

TEST_P(FrmOpenBalTest, EntryByKeysAndSave)
{
    FrmOpenBal& f = open();
    show();
    at(0, 1);
    // The code is stored as "P1", so the look-up does not depend on case.
    type(QStringLiteral("p1"));
    ASSERT_TRUE(f.txtGrid->isVisible());
    press(Qt::Key_Return);
    EXPECT_EQ((QStringList{cell(0, 1), cell(0, 2), cell(0, 6)}), (QStringList{"P1", "Ramesh Medicals", "31"}));
    EXPECT_EQ(gridRows(), 2) << "an account on the last row adds a row";
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    // Return leads on through the columns: code 1, name 2, amount 3, Dr/Cr 4, remark 5, then back
    // to code 1.
    EXPECT_EQ(currentColumn(), 2);
    press(Qt::Key_Return);
    EXPECT_EQ(currentColumn(), 3);
    type(QStringLiteral("1000"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 3), QStringLiteral("1000.00"));
    EXPECT_EQ(f.lblDrTotal->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(currentColumn(), 4);
    // Return without typing passes the Dr/Cr cell and leaves it at its debit default.
    press(Qt::Key_Return);
    type(QStringLiteral("rent due"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 5), QStringLiteral("rent due"));
    EXPECT_EQ(currentColumn(), 1);

    // Second row by name, a credit.
    at(1, 2);
    // The first letter opens the account list, and the letters typed next continue the name in it.
    type(QStringLiteral("Z"));
    ASSERT_TRUE(f.cmbAct->isVisible());
    type(QStringLiteral("EN PHARMA"));
    press(Qt::Key_Return);
    EXPECT_EQ((QStringList{cell(1, 1), cell(1, 2), cell(1, 6)}), (QStringList{"S1", "Zen Pharma", "32"}));
    EXPECT_EQ(currentColumn(), 3);
    type(QStringLiteral("1500"));
    press(Qt::Key_Return);
    EXPECT_EQ(prompts, 0) << "new amounts ask no password";
    type(QStringLiteral("x"));  // opens the list on its current choice, once the password is given
    EXPECT_EQ(prompts, 1) << "the row has an amount now";
    ASSERT_TRUE(f.cmbDrCr->isVisible());
    EXPECT_EQ(f.cmbDrCr->currentText(), QStringLiteral("Dr"));
    // The letter C picks Cr in the open list, and Return writes it to the row.
    press(Qt::Key_C);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 4), QStringLiteral("Cr"));
    EXPECT_EQ(currentColumn(), 5);
    EXPECT_EQ(f.lblCrTotal->text(), QStringLiteral("1500.00"));
    // 1000 Dr against 1500 Cr lacks 500 on the debit side.
    EXPECT_EQ(f.lblOpDiff->text(), QStringLiteral("500.00 Dr"));
    EXPECT_TRUE(f.isChanged());

    f.txtOpStkVal->setFocus();
    f.txtOpStkVal->selectAll();
    type(QStringLiteral("2500"));
    // The difference follows the stock value while it is being typed, with no Return: 1000 - 1500
    // + 2500 = 2000, balanced by 2000.00 Cr.
    EXPECT_EQ(f.lblOpDiff->text(), QStringLiteral("2000.00 Cr"));

    alt(Qt::Key_S);
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Records Saved."));
    // The save adds two rows of its own, the difference under account 13 and the stock value under
    // 14. Together the four amounts give zero: 1000 - 1500 - 2000 + 2500.
    EXPECT_EQ(opBalRows(st()), (QStringList{"31:1000:1", "32:-1500:1", "13:-2000:1", "14:2500:1"}));
    EXPECT_FALSE(f.isChanged());
    EXPECT_EQ(gridRows(), 3) << "the grid keeps its rows";
    EXPECT_EQ(f.cboCost->currentIndex(), 0);

    // Shown again: the same rows, the stock value and the difference.
    show();
    // The rows under 13 and 14 now exist in the table, yet the grid still lists two accounts and
    // the entry row.
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(f.txtOpStkVal->text(), QStringLiteral("2500.00"));
    EXPECT_EQ(f.lblOpDiff->text(), QStringLiteral("2000.00 Cr"));
}

TEST_P(FrmOpenBalTest, ValidationsWhileEntering)
{
    FrmOpenBal& f = open();
    show();
    // One wrong entry: the start column, the keys (a "\r" stands for Return), the expected box,
    // and the editor that should stay open, or null where none may open.
    struct Case {
        int col;
        QString keys;
        QString text, title;
        QWidget* editor;
    };
    // The first three cases type into a row without an account and are refused at the first key.
    // The last two fail on Return, in the look-up, and leave their editor open for a correction.
    const Case cases[] = {
        {3, QStringLiteral("5"), QStringLiteral("Please select the Account first."),
         QStringLiteral("Validation message"), nullptr},
        {4, QStringLiteral(" "), QStringLiteral("Please select the Account first."),
         QStringLiteral("Validation message"), nullptr},
        {5, QStringLiteral("a"), QStringLiteral("Please select the Account first."),
         QStringLiteral("Validation message"), nullptr},
        {1, QStringLiteral("XX\r"), QStringLiteral("There is no Account with this code!"),
         QStringLiteral("Validation message"), f.txtGrid},
        {2, QStringLiteral("Nobody\r"), QStringLiteral("The following Account not found in master.\nNobody"),
         QStringLiteral("Informative message"), f.cmbAct},
    };
    for (const Case& c : cases) {
        rec.clear();
        at(0, c.col);
        for (const QChar ch : c.keys) {
            if (ch == QLatin1Char('\r'))
                press(Qt::Key_Return);
            else
                type(QString(ch));
        }
        ASSERT_EQ(rec.boxes.size(), 1u) << c.col;
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, c.title);
        // All three editors are compared with the expected one, so a case also fails if a wrong
        // editor is left open.
        for (QWidget* ed :
             {static_cast<QWidget*>(f.txtGrid), static_cast<QWidget*>(f.cmbAct), static_cast<QWidget*>(f.cmbDrCr)})
            EXPECT_EQ(ed->isVisible(), ed == c.editor) << c.col << " " << ed->objectName().toStdString();
        if (c.editor == f.cmbAct)
            f.cmbAct->setEditText(QString());  // an empty name leaves without a look-up
        // Taking the focus away makes an open editor finish, and the pending events are run so
        // that nothing is left over for the next case.
        f.Fg->setFocus();
        QCoreApplication::processEvents();
    }
    // None of the refused entries gave the row an account.
    EXPECT_EQ(cell(0, 6), QString());
    rec.clear();
    at(0, 1);
    type(QStringLiteral("'"));
    EXPECT_FALSE(f.txtGrid->isVisible()) << "an apostrophe is dropped";
}

TEST_P(FrmOpenBalTest, ChangingAStoredAmountAsksThePassword)
{
    addOpBal(st(), 1, 1, party, 1000);
    FrmOpenBal& f = open();
    show();
    // With a wrong answer the key is refused: no editor opens and the stored amount stays.
    typedPassword = QStringLiteral("wrong");
    at(0, 3);
    type(QStringLiteral("5"));
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, Shown::KVChkRgt::MsgWrongEditPass);
    EXPECT_FALSE(f.txtGrid->isVisible());
    EXPECT_EQ(cell(0, 3), QStringLiteral("1000.00"));

    typedPassword = QStringLiteral("edit");
    at(0, 3);
    type(QStringLiteral("7"));
    ASSERT_TRUE(f.txtGrid->isVisible());
    EXPECT_EQ(f.txtGrid->text(), QStringLiteral("7"));
    // The "a" is dropped and the "5" is added to the "7" already there, which gives 75.
    type(QStringLiteral("a5"));  // only "." to "9" are taken
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 3), QStringLiteral("75.00"));
    // One request for the refused attempt and one for the accepted one; further keys in the open
    // editor ask nothing.
    EXPECT_EQ(prompts, 2);
    at(0, 5);
    type(QStringLiteral("r"));  // the remark asks nothing
    EXPECT_EQ(prompts, 2);
}

TEST_P(FrmOpenBalTest, EmptyCodeRemovesTheRow)
{
    addOpBal(st(), 1, 1, party, 100);
    addOpBal(st(), 2, 1, supplier, -40);
    FrmOpenBal& f = open();
    show();
    ASSERT_EQ(gridRows(), 3);
    at(0, 1);
    // Space opens the editor with the present code fully selected, so a single Delete empties it.
    press(Qt::Key_Space);
    ASSERT_TRUE(f.txtGrid->isVisible());
    EXPECT_EQ(f.txtGrid->selectedText(), QStringLiteral("P1"));
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    EXPECT_FALSE(f.txtGrid->isVisible());
    // Return on the empty code took the row out: the supplier moves up to number 1 and the entry
    // row becomes 2.
    ASSERT_EQ(gridRows(), 2);
    EXPECT_EQ((QStringList{cell(0, 0), cell(0, 2), cell(1, 0)}), (QStringList{"1", "Zen Pharma", "2"}));
    // The totals are worked out again without the removed 100.
    EXPECT_EQ(f.lblDrTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f.lblCrTotal->text(), QStringLiteral("40.00"));
}

TEST_P(FrmOpenBalTest, OpeningAmountsBecomeBillWiseItems)
{
    addOpBal(st(), 1, 1, party, 700);
    addOpBal(st(), 2, 1, expense, -700);
    FrmOpenBal& f = open();
    show();
    at(0, 3);
    // Backspace opens the amount editor here, and Space does so for the next row. The text is then
    // selected so that 1200 replaces it.
    press(Qt::Key_Backspace);
    f.txtGrid->selectAll();
    type(QStringLiteral("1200"));
    press(Qt::Key_Return);
    at(1, 3);
    press(Qt::Key_Space);
    f.txtGrid->selectAll();
    type(QStringLiteral("1200"));
    press(Qt::Key_Return);
    // The handler is called directly because the test needs its result.
    ASSERT_TRUE(f.CmdSave_Click());
    EXPECT_EQ(billWiseShown, 1) << "only the party's item is shown";
    // The expense row has an amount of 1200 too but leaves no item; the single row read here
    // belongs to the party.
    QSqlQuery q = st().gcnYear->exec(QStringLiteral("SELECT ActId, DocId, DocPref, DocNo, DocDate, DocAmt, "
                                                    "ActEffect, File1Id FROM AgA1 ORDER BY AgA1Id"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), party);
    // The opening item refers to no voucher: its document id is -1, its prefix is blank and its
    // number 0. It is dated on the first day of the year.
    EXPECT_EQ(q.value(1).toInt(), -1);
    EXPECT_EQ(q.value(2).toString().trimmed(), QString());
    EXPECT_EQ(q.value(3).toLongLong(), 0);
    EXPECT_EQ(toDate(q.value(4)), st().gdtFrDate);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1200);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(7).toLongLong(), 0);
    EXPECT_FALSE(q.next()) << "one item: the old one went before the new one was made";
}

TEST_P(FrmOpenBalTest, PrintOpensTheReportDialogModally)
{
    FrmOpenBal& f = open();
    QString title;
    bool modal = false;
    // The hook receives the dialog instead of letting it run, so its title and modality can be
    // read without anyone closing it.
    f.showReport = [&](QDialog& d) {
        title = d.windowTitle();
        modal = d.isModal();
    };
    alt(Qt::Key_P);
    EXPECT_EQ(title, QStringLiteral("Opening Balance Report"));
    EXPECT_TRUE(modal);
}

TEST_P(FrmOpenBalTest, CloseAsksToSaveChanges)
{
    FrmOpenBal& f = open();
    show();
    at(0, 1);
    type(QStringLiteral("RENT"));
    press(Qt::Key_Return);
    ASSERT_TRUE(f.isChanged());

    // The first close is answered with Cancel, which must leave the window open with its changes.
    rec.answers = {Msg::Cancel};
    f.cmdClose->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Do you want to save the changes?"));
    EXPECT_EQ(rec.boxes[0].buttons, Msg::Yes | Msg::No | Msg::Cancel);
    EXPECT_TRUE(f.isVisible());

    rec.answers = {Msg::Yes};
    f.cmdClose->click();
    EXPECT_FALSE(f.isVisible());
    // There is no row under 13 or 14 here, since both the difference and the stock value are zero.
    EXPECT_EQ(opBalRows(st()), QStringList{"33:0:1"}) << "a row of 0 is saved too";

    // This destroys the first window, so f is not used from here on.
    FrmOpenBal& g = open();
    show();
    at(0, 3);
    type(QStringLiteral("9"));
    press(Qt::Key_Return);
    ASSERT_TRUE(g.isChanged());
    rec.clear();
    // No closes the window without a save: the stored amount is still 0, not the 9 typed above.
    rec.answers = {Msg::No};
    g.cmdClose->click();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(opBalRows(st()), QStringList{"33:0:1"});
}

TEST_P(FrmOpenBalTest, CloseWithSaveBeforeAnyShowSaysWhy)
{
    FrmOpenBal& f = open();
    // The entry row takes an account even before Show, so there are changes but no cost centre to
    // save them under.
    at(0, 1);
    type(QStringLiteral("RENT"));
    press(Qt::Key_Return);
    ASSERT_TRUE(f.isChanged());
    rec.answers = {Msg::Yes};
    f.cmdClose->click();
    // The question comes first, and the refused save adds the second box.
    ASSERT_EQ(rec.boxes.size(), 2u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Do you want to save the changes?"));
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Nothing saved: choose a cost centre and press Show first."));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Validation message"));
    EXPECT_TRUE(f.isVisible()) << "the window stays with its rows";
    EXPECT_TRUE(opBalRows(st()).isEmpty());
}

TEST_P(FrmOpenBalTest, AccountAndDrCrListsDropDownWhenTheyGetTheFocus)
{
    FrmOpenBal& f = open();
    show();
    at(0, 2);
    type(QStringLiteral("z"));
    ASSERT_TRUE(f.cmbAct->isVisible());
    // The list may drop a moment after its editor becomes visible, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cmbAct->view()->isVisible(); }));
    // Typing goes on into the list's text while it is down.
    type(QStringLiteral("en ph"));
    // Just the beginning is compared, because the box may complete the rest of the name by itself.
    EXPECT_TRUE(f.cmbAct->currentText().startsWith(QStringLiteral("zen ph"), Qt::CaseInsensitive))
        << f.cmbAct->currentText().toStdString();
    press(Qt::Key_Return);
    EXPECT_FALSE(f.cmbAct->isVisible());
    EXPECT_EQ((QStringList{cell(0, 1), cell(0, 2), cell(0, 6)}), (QStringList{"S1", "Zen Pharma", "32"}));
    EXPECT_EQ(currentColumn(), 3);

    // Picked with the arrows in the dropped list.
    at(1, 2);
    type(QStringLiteral("r"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cmbAct->view()->isVisible(); }));
    EXPECT_EQ(f.cmbAct->view()->currentIndex().data().toString(), QStringLiteral("Ramesh Medicals"));
    // Both "Ramesh Medicals" and "Rent" begin with "r". The typed letter lands on the first, and
    // Down moves on to the second.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), QStringLiteral("Rent"));

    at(0, 4);
    type(QStringLiteral(" "));
    ASSERT_TRUE(f.cmbDrCr->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.cmbDrCr->view()->isVisible(); }));
    // The list stands on Dr when it opens, so one step down reaches Cr.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(f.cmbDrCr->isVisible());
    EXPECT_EQ(cell(0, 4), QStringLiteral("Cr"));
    EXPECT_EQ(currentColumn(), 5);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmOpenBalTest, AfterShowTheFocusIsInTheGrid)
{
    FrmOpenBal& f = open();
    f.cboCost->setFocus();
    show();
    // Show was pressed from the cost box, yet the focus ends on the code cell of the first row and
    // entry can start at once.
    EXPECT_EQ(focus(), f.Fg);
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(currentColumn(), 1);
    type(QStringLiteral("P1"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 2), QStringLiteral("Ramesh Medicals"));
    // The typed code did not land in the cost box.
    EXPECT_EQ(f.cboCost->currentText(), QStringLiteral("Main Cost Centre"));
}

TEST_P(FrmOpenBalTest, AfterSaveTheCostBoxNamesTheSavedCostCentre)
{
    addOpBal(st(), 1, 2, expense, 99);
    FrmOpenBal& f = open();
    f.cboCost->setFocus();
    f.cboCost->lineEdit()->selectAll();
    type(QStringLiteral("zonal"));
    show();
    ASSERT_EQ(f.shownCostId(), 2);
    // A changed remark is enough for this save, and the amount stays at 99.
    at(0, 5);
    type(QStringLiteral("x"));
    press(Qt::Key_Return);
    ASSERT_TRUE(f.CmdSave_Click());
    // The second centre is used because the first is what the box shows on opening; a box that
    // fell back to it would be noticed here.
    EXPECT_EQ(f.cboCost->currentText(), QStringLiteral("Zonal"));
    EXPECT_EQ(f.shownCostId(), 2);
    // Both rows carry centre 2, the balancing -99 under account 13 included.
    EXPECT_EQ(opBalRows(st()), (QStringList{"33:99:2", "13:-99:2"}));
}

TEST_P(FrmOpenBalTest, GridFitsItsWindowWithTheRemarkInSight)
{
    FrmOpenBal& f = open();
    const QHeaderView* h = f.Fg->horizontalHeader();
    // The right edge is the left edge plus the width, in viewport coordinates, so it can be
    // compared with the viewport width directly.
    const int right = h->sectionViewportPosition(FrmOpenBal::ColRemark) + h->sectionSize(FrmOpenBal::ColRemark);
    EXPECT_LE(right, f.Fg->viewport()->width());
    // Four halves make the Remark column at least twice as wide as its heading: a heading of 50
    // pixels asks for 100.
    EXPECT_GE(h->sectionSize(FrmOpenBal::ColRemark),
              4 * h->fontMetrics().horizontalAdvance(QStringLiteral("Remark")) / 2);
    // A negative position would mean that the column starts beyond the left edge.
    EXPECT_GE(h->sectionViewportPosition(FrmOpenBal::ColRemark), 0);
}

TEST_P(FrmOpenBalTest, EditsReachTheRowsThroughTheGridModel)
{
    addOpBal(st(), 1, 1, party, 100);
    addOpBal(st(), 2, 1, supplier, -40);
    FrmOpenBal& f = open();
    show();
    QAbstractItemModel* m = f.Fg->model();
    // Wraps id, name and code into the one value the name column accepts.
    const auto account = [](long long actId, const char* name, const char* code) {
        return QVariant::fromValue(
            OpeningBalances::Account{actId, QString::fromLatin1(name), QString::fromLatin1(code)});
    };
    ASSERT_EQ(m->rowCount(), 3);
    // The entry row becomes a row only when it gets an account.
    EXPECT_FALSE(m->setData(m->index(2, FrmOpenBal::ColAmount), 5.0));
    // An id of 0 is no account, so the entry row stays as it is.
    EXPECT_FALSE(m->setData(m->index(2, FrmOpenBal::ColName), account(0, "", "")));
    EXPECT_EQ(m->rowCount(), 3);
    ASSERT_TRUE(m->setData(m->index(2, FrmOpenBal::ColName), account(expense, "Rent", "RENT")));
    EXPECT_EQ(m->rowCount(), 4);
    // The new row has no amount yet and shows an empty cell, and a fresh entry row numbered 4
    // follows it.
    EXPECT_EQ((QStringList{cell(2, 0), cell(2, 1), cell(2, 2), cell(2, 3), cell(2, 6), cell(3, 0)}),
              (QStringList{"3", "RENT", "Rent", "", "33", "4"}));
    // An account is chosen as one value, never as a name typed into the cell.
    EXPECT_FALSE(m->setData(m->index(0, FrmOpenBal::ColName), QStringLiteral("Rent")));
    EXPECT_TRUE(m->setData(m->index(0, FrmOpenBal::ColAmount), 250.0));
    EXPECT_TRUE(m->setData(m->index(0, FrmOpenBal::ColDrCr), true));
    // EntryRows() leaves out the entry row: 3 here, while the model counts 4.
    ASSERT_EQ(f.EntryRows().size(), 3);
    EXPECT_EQ(f.EntryRows()[0].actId, party);
    // The amount is held without a sign and the side in its own flag, so 250 as a credit reads
    // "250.00" and "Cr".
    EXPECT_DOUBLE_EQ(f.EntryRows()[0].amount, 250.0);
    EXPECT_TRUE(f.EntryRows()[0].credit);
    EXPECT_EQ((QStringList{cell(0, 3), cell(0, 4)}), (QStringList{"250.00", "Cr"}));
    // A removed row's followers move up and are numbered again.
    ASSERT_TRUE(m->removeRows(0, 1));
    EXPECT_EQ((QStringList{cell(0, 0), cell(0, 2), cell(1, 0), cell(1, 2), cell(2, 0)}),
              (QStringList{"1", "Zen Pharma", "2", "Rent", "3"}));
    // Two rows are left after the removal, so index 2 is the entry row.
    EXPECT_FALSE(m->removeRows(2, 1)) << "the entry row stays";
}

TEST_P(FrmOpenBalTest, FailedReadsAndSavesAreShownAndTheWindowGoesOn)
{
    addOpBal(st(), 1, 1, party, 100);
    FrmOpenBal& f = open();
    show();
    // The box of a failed read: the step, the driver's description (its
    // first line: a server names its prepared statements by a counter) and
    // the number.
    const auto expectReadBox = [this](const QString& label, const auto& read) {
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
        try {
            read();
            ADD_FAILURE() << "the read did not fail";
        } catch (const DbError& e) {
            const QString text = rec.boxes[0].text;
            EXPECT_TRUE(text.startsWith(label + e.description().section(QLatin1Char('\n'), 0, 0)) &&
                        text.endsWith(QLatin1Char(' ') + QString::number(e.number())))
                << text.toStdString();
        }
        rec.clear();
    };

    // Each step drops the table that the next action needs, which makes that action fail for real.
    yr().execRaw(QStringLiteral("DROP TABLE OpStk"));
    f.txtOpStkVal->setText(QStringLiteral("12"));
    f.cmdGetStkVal_Click();
    expectReadBox(QStringLiteral("(Stock value) "), [this] { OpeningBalances::OpeningStockValue(st()); });
    // A failed read leaves the value already in the box untouched.
    EXPECT_EQ(f.txtOpStkVal->text(), QStringLiteral("12"));

    mst().execRaw(QStringLiteral("DROP TABLE CostMst"));
    f.cmdShow_Click();
    // Looking up the centre is the read that fails, so Show stops before it changes the rows.
    expectReadBox(QStringLiteral("(Show) "),
                  [this] { OpeningBalances::FindCostId(st(), QStringLiteral("Main Cost Centre")); });
    EXPECT_EQ(cell(0, 2), QStringLiteral("Ramesh Medicals")) << "the shown rows stay";

    yr().execRaw(QStringLiteral("DROP TABLE OpBal"));
    // The failed save reports itself in a warning box and returns false.
    EXPECT_FALSE(f.CmdSave_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Warning);
    const QString text = rec.boxes[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("(Saving): ")) &&
                text.endsWith(QStringLiteral(" Opening balance\n\nPlease save this bill after some time.")))
        << text.toStdString();
    EXPECT_EQ(f.EntryRows().size(), 1) << "the grid keeps its rows for another try";
}

TEST_P(FrmOpenBalTest, WhatIsShownIsNotReadBack)
{
    addOpBal(st(), 1, 1, party, 1000);
    FrmOpenBal& f = open();
    show();
    // The window saves what it holds, whatever its cells and tags say.
    // A value written as shown is refused: only an edit of a column that
    // takes edits reaches the rows.
    QAbstractItemModel* m = f.Fg->model();
    // The account id column takes no edits, so the row still belongs to account 31.
    EXPECT_FALSE(m->setData(m->index(0, FrmOpenBal::ColActId), 33));
    // The same column accepts a number in the edit role; text in the display role is turned down.
    EXPECT_FALSE(m->setData(m->index(0, FrmOpenBal::ColAmount), QStringLiteral("5.00"), Qt::DisplayRole));
    EXPECT_EQ(cell(0, FrmOpenBal::ColAmount), QStringLiteral("1000.00"));
    // These tags disagree with the window on purpose. A save that read them would store 12345 or
    // centre 2, but the rows below show -1000 and centre 1.
    f.lblOpDiff->setProperty("tag", 12345.0);
    f.cboCost->setProperty("tag", QStringLiteral("2"));
    ASSERT_TRUE(f.CmdSave_Click()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(opBalRows(st()), (QStringList{"31:1000:1", "13:-1000:1"}));
}

// The TEST_P bodies above run through this line, which gives the suite its parameters.
INSTANTIATE_BOTH_BACKENDS(FrmOpenBalTest);
