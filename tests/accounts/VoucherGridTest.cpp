// The voucher line grid driven with keys in a plain host window: accounts
// by code and by name, the cheque columns, the payment's debit-or-credit
// rule, personal lines and their under account, the refusals and the row
// check, line deletion, totals, and saved vouchers shown again.
#include "support/WindowKeys.h"
#include "accounts/OpBalTestData.h"
#include "accounts/VoucherTestAccounts.h"
#include "accounts/VoucherRecords.h"
#include "accounts/VoucherSave.h"
#include "accounts/ui/VoucherGrid.h"
#include "core/ui/KeyFilter.h"
#include "support/TestSupport.h"
#include "core/ui/DateField.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

namespace vg = VoucherTestAccounts;

// Types into a voucher grid in a bare window and checks its cells, editors, message boxes, totals
// and the lines it gives out for saving. open() builds the window for one document kind and makes
// the grid ready for keys; at() places the cursor, and enter() types a value and commits it. The
// grid opens an editor to suit the column, checks the entry on Enter, and either stores it and
// moves on or keeps the editor open with a box. Leaving a row runs a further check on the whole
// line. Two tests save a voucher first and show its record in the grid.
class VoucherGridTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        VoucherTestAccounts::addAll(st());
        // An opening of 75 in credit, which later shows as "75.00 Cr" and is the base of the
        // balance beside a saved voucher.
        OpBalTestData::addOpBal(st(), 1, 1, vg::kRama, -75);
    }
    // The host owns the grid, which was built on st(), so it is destroyed before the base class
    // takes its data down.
    void TearDown() override
    {
        host.reset();
        CompanyTest::TearDown();
    }

    // Each call builds a new host and destroys the former one with its grid, so a reference
    // returned earlier is dead after the next call. The table tests rely on this to start each
    // case with an empty grid.
    VoucherGrid& open(int docId)
    {
        host = std::make_unique<QWidget>();
        auto* lay = new QVBoxLayout(host.get());
        grid = new VoucherGrid(st(), docId, host.get());
        after = new QLineEdit(host.get());
        after->setObjectName(QStringLiteral("txtRmk"));
        lay->addWidget(grid);
        lay->addWidget(after);
        // Balances are shown for this date and cost centre 1. Both are the same as in input(), so
        // a voucher written from it counts in the balances.
        grid->setBalanceSource([] { return QDate(2026, 6, 10); }, [] { return 1LL; });
        host->resize(1200, 400);
        host->show();
        host->activateWindow();
        // Keys need an active window. EXPECT is used because ASSERT works only in functions that
        // return void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        grid->setEditable(true);
        grid->enterGrid();
        return *grid;
    }
    static QWidget* focus() { return WindowKeys::focused(); }
    static void press(Qt::Key k) { WindowKeys::press(k); }
    static void type(const QString& text) { WindowKeys::typeKeys(text); }
    void at(int row, int col)
    {
        grid->view()->setFocus();
        grid->view()->setCurrentIndex(grid->view()->model()->index(row, col));
    }
    // Types into the cell and commits it with Enter.
    void enter(int row, int col, const QString& text)
    {
        at(row, col);
        type(text);
        // A valid entry is stored and the cursor moves on; a refused one leaves the editor open,
        // which the refusal tests look at.
        press(Qt::Key_Return);
    }
    // Reads the text as displayed, so amounts are compared with their two decimals: 150 typed is
    // "150.00" here.
    QString cell(int row, int col) const { return grid->view()->model()->index(row, col).data().toString(); }
    int rows() const { return grid->view()->model()->rowCount(); }
    int curRow() const { return grid->view()->currentIndex().row(); }
    int curCol() const { return grid->view()->currentIndex().column(); }
    // Looks an editor up by its object name. Editors stay children of the grid while they are
    // closed, so a test may fetch one before a key opens it, or check that it is still hidden.
    QWidget* editor(const char* name) const { return grid->findChild<QWidget*>(QString::fromLatin1(name)); }

    // Holds what the written vouchers have in common. The caller adds the header account and the
    // lines, and the side and amount where its kind needs them.
    VoucherSave::Input input(int docId)
    {
        VoucherSave::Input in;
        in.docId = docId;
        in.docPref = QStringLiteral("V");
        in.docNo = QStringLiteral("1");
        in.docDate = QDate(2026, 6, 10);
        in.costId = 1;
        in.today = QDate(2026, 6, 30);
        return in;
    }
    // Saves the voucher and reads it back, so the grid is shown a record as it was stored. ASSERT
    // cannot stop a function that returns a value; after a failure value_or passes on an empty
    // record instead of reading an optional without a value.
    Voucher::Record written(const VoucherSave::Input& in)
    {
        const VoucherSave::Result r = VoucherSave::Write(st(), in);
        EXPECT_TRUE(r.saved());
        const std::optional<Voucher::Record> rec = Voucher::Read(yr(), r.file1Id);
        EXPECT_TRUE(rec.has_value());
        return rec.value_or(Voucher::Record{});
    }

    // Owns the window and, as their Qt parent, the two widgets below, which must not be deleted by
    // themselves.
    std::unique_ptr<QWidget> host;
    VoucherGrid* grid = nullptr;
    QLineEdit* after = nullptr;
};

// Follows Enter through the columns of a receipt: code 1, name 2, balance 3, amount 4, cheque
// number 5, cheque date 6, bank 7 and remark 8. Choosing an account adds the next entry line, so
// one filled line shows two rows and two show three.
TEST_P(VoucherGridTest, ReceiptLinesTakeAccountsByCodeAndByNameWithTheirChequeColumns)
{
    VoucherGrid& g = open(Voucher::KindReceipt);
    QSignalSpy totals(&g, &VoucherGrid::totalsChanged);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 0), "1");

    enter(0, 1, QStringLiteral("Rama "));
    EXPECT_EQ(cell(0, 1), "Rama ") << "the code stays as typed";
    EXPECT_EQ(cell(0, 2), "RAMA MEDICALS");
    EXPECT_EQ(cell(0, 3), "75.00 Cr");
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_EQ(curCol(), 2) << "Enter moves one column right";

    enter(0, 4, QStringLiteral("150"));
    EXPECT_EQ(cell(0, 4), "150.00");
    EXPECT_EQ(curCol(), 5);
    type(QStringLiteral("CH1"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 5), "CH1");
    ASSERT_EQ(curCol(), 6);
    type(QStringLiteral("1"));  // opens the picker on the value it had
    auto* dtp = qobject_cast<DateField*>(editor("dtpChkDate"));
    ASSERT_NE(dtp, nullptr);
    ASSERT_TRUE(dtp->isVisible());
    dtp->setDate(QDate(2026, 6, 5));
    press(Qt::Key_Return);
    EXPECT_FALSE(dtp->isVisible());
    EXPECT_EQ(cell(0, 6), "05/Jun/2026");
    ASSERT_EQ(curCol(), 7);
    type(QStringLiteral("s"));
    auto* bank = qobject_cast<QComboBox*>(editor("cmbDrwnBank"));
    ASSERT_TRUE(bank && bank->isVisible());
    // Spaces and case are ignored in the match, and the cell takes the list's spelling. The
    // account name typed further down keeps the user's spelling instead.
    bank->setEditText(QStringLiteral("  state Bank "));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 7), "STATE BANK") << "the name as the list holds it";
    ASSERT_EQ(curCol(), 8);
    type(QStringLiteral("first"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 8), "first");
    EXPECT_EQ(curRow(), 1) << "Enter on the remark goes on at the next line";
    EXPECT_EQ(curCol(), 1);

    // By name: the list takes the text as typed.
    at(1, 2);
    type(QStringLiteral("s"));
    auto* act = qobject_cast<QComboBox*>(editor("cmbAct"));
    ASSERT_TRUE(act && act->isVisible());
    // The first letter opened the list and was put into it, so these keys complete the name.
    type(QStringLiteral("ita stores"));
    EXPECT_EQ(act->currentText(), "sita stores");
    press(Qt::Key_Return);
    EXPECT_FALSE(act->isVisible());
    EXPECT_EQ(cell(1, 2), "sita stores");
    EXPECT_EQ(cell(1, 1), "SITA");
    EXPECT_EQ(cell(1, 3), "0.00 Dr");
    EXPECT_EQ(curCol(), 3);
    ASSERT_EQ(rows(), 3);
    enter(1, 4, QStringLiteral("50.25"));

    // 150 + 50.25 = 200.25, all of it in credit because this receipt's lines stand on the credit
    // side.
    EXPECT_DOUBLE_EQ(g.total(), 200.25);
    EXPECT_DOUBLE_EQ(g.creditTotal(), 200.25);
    EXPECT_DOUBLE_EQ(g.debitTotal(), 0);
    EXPECT_FALSE(totals.isEmpty());
    const QList<VoucherSave::Line> lines = g.lines();
    // The third row, still without an account, is not among the lines.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].actId, vg::kRama);
    EXPECT_DOUBLE_EQ(lines[0].amount, 150);
    EXPECT_EQ(lines[0].chqNo, "CH1");
    EXPECT_EQ(lines[0].chqDate, QDate(2026, 6, 5));
    EXPECT_EQ(lines[0].drawnBank, vg::kBank);
    EXPECT_EQ(lines[0].remark, "first");
    EXPECT_EQ(lines[1].actId, vg::kSita);
    EXPECT_DOUBLE_EQ(lines[1].amount, 50.25);
    EXPECT_EQ(lines[1].underActId, 0);
}

TEST_P(VoucherGridTest, EditorsOpenFromTheKeyTyped)
{
    open(Voucher::KindReceipt);
    enter(0, 1, QStringLiteral("rama"));
    enter(0, 4, QStringLiteral("150"));
    auto* txt = qobject_cast<QLineEdit*>(editor("txtGrid"));
    at(0, 4);
    // Backspace opens the editor on the cell's text less its last character, so "150.00" becomes
    // "150.0".
    press(Qt::Key_Backspace);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "150.0");
    type(QStringLiteral("x/"));  // letters never reach an amount editor
    EXPECT_EQ(txt->text(), "150.0/");
    after->setFocus();  // leaving without Enter drops the text
    QCoreApplication::processEvents();
    EXPECT_FALSE(txt->isVisible());
    EXPECT_EQ(cell(0, 4), "150.00");
    at(0, 5);
    press(Qt::Key_Backspace);
    EXPECT_FALSE(txt->isVisible()) << "Backspace on an empty cell opens nothing";
    at(0, 4);
    // Space opens the editor on the unchanged text, all of it selected, so that a further key
    // would replace it.
    press(Qt::Key_Space);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->text(), "150.00");
    EXPECT_EQ(txt->selectedText(), "150.00");
    txt->clear();
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 4), "150.00") << "Enter on an empty editor leaves the cell";
    at(0, 4);
    type(QStringLiteral("0"));
    press(Qt::Key_Return);
    EXPECT_TRUE(txt->isVisible()) << "a zero amount is refused";
    EXPECT_EQ(cell(0, 4), "150.00");
}

// A header of 0 means that no header account is set. The column is 1 for a code and 2 for a name.
struct RefusalCase {
    const char* name;
    int docId;
    long long header;
    int col;
    const char* typed;
    QString text;
    QString title;
};

TEST_P(VoucherGridTest, RefusedChoicesKeepTheEditorOpenWithTheirBox)
{
    const QList<RefusalCase> cases = {
        {"unknown code", Voucher::KindReceipt, 0, 1, "zzz", "There is no Account with this code!",
         "Validation message"},
        {"personal by code", Voucher::KindJournal, 0, 1, "gupta", "There is no Account with this code!",
         "Validation message"},
        {"unknown name", Voucher::KindPayment, 0, 2, "nobody", "There is no Account with this name!",
         "Validation message"},
        {"header by code", Voucher::KindReceipt, vg::kSita, 1, "sita", "Account Name already selected.",
         "Validation Message"},
        {"header by name", Voucher::KindCreditNote, vg::kSita, 2, "SITA STORES", "Account Name already selected.",
         "Validation Message"},
        {"other line by code", Voucher::KindReceipt, 0, 1, "rama", "This account is already selected.",
         "validation Message"},
        {"other line by name", Voucher::KindPayment, 0, 2, "rama medicals", "This account is already selected.",
         "validation Message"},
    };
    for (const RefusalCase& c : cases) {
        open(c.docId);
        grid->setHeaderAccount(c.header);
        // Row 0 is finished first, with its amount: the cursor may then go on to row 1, and the
        // "other line" cases have an account that is already taken.
        enter(0, 1, QStringLiteral("rama"));
        enter(0, 4, QStringLiteral("10"));
        rec.clear();
        at(1, c.col);
        type(QString::fromLatin1(c.typed));
        press(Qt::Key_Return);
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name << " " << rec.texts().join(QStringLiteral("|")).toStdString();
        EXPECT_EQ(rec.boxes[0].text, c.text) << c.name;
        EXPECT_EQ(rec.boxes[0].title, c.title) << c.name;
        // Codes are typed in the text editor and names in the account list; the one that was used
        // has to stay open for another try.
        QWidget* ed = editor(c.col == 1 ? "txtGrid" : "cmbAct");
        EXPECT_TRUE(ed->isVisible()) << c.name;
        EXPECT_EQ(cell(1, 2), "") << c.name;
        EXPECT_EQ(grid->lines().size(), 1) << c.name;
    }
}

// A receipt refuses a second "rama", but a debit note takes it, which leaves three rows: two lines
// and the entry line.
TEST_P(VoucherGridTest, TheJournalFamilyTakesAnAccountOnTwoLines)
{
    open(Voucher::KindDebitNote);
    enter(0, 1, QStringLiteral("rama"));
    enter(0, 4, QStringLiteral("10"));
    EXPECT_EQ(curRow(), 0);
    EXPECT_EQ(curCol(), 1) << "after the amount the journal family goes back to the code";
    enter(1, 1, QStringLiteral("rama"));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(cell(1, 2), "RAMA MEDICALS");
    EXPECT_EQ(rows(), 3);
}

TEST_P(VoucherGridTest, KeysBeforeAnAccountAndOnUnderColumnsOfPlainLinesAreRefused)
{
    open(Voucher::KindJournal);
    // The amount has to wait for an account: the key brings a box and no editor.
    at(0, 4);
    type(QStringLiteral("5"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Please select the Account first.");
    EXPECT_EQ(rec.boxes[0].title, "Validation message");
    EXPECT_FALSE(editor("txtGrid")->isVisible());
    enter(0, 1, QStringLiteral("rent"));
    rec.clear();
    // Column 6 holds the under account's name, which only a personal line may have, and this line
    // is on a plain account.
    at(0, 6);
    type(QStringLiteral("l"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Selected account is not Personal account.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_FALSE(editor("cmbUnderAct")->isVisible());
}

// The side is that of the header and is set for the journal cases only. The caption is the heading
// expected over column 4.
struct RowCheckCase {
    const char* name;
    int docId;
    QString side;
    QString text;
    QString caption;
};

TEST_P(VoucherGridTest, AnUnfinishedLineKeepsTheCursor)
{
    const QList<RowCheckCase> cases = {
        {"receipt", Voucher::KindReceipt, Voucher::Credit, "Credit Amount should not be zero.", "Credit Amount"},
        {"journal credit", Voucher::KindJournal, Voucher::Credit, "Debit Amount should not be zero.", "Debit Amount"},
        {"journal debit", Voucher::KindJournal, Voucher::Debit, "Credit Amount should not be zero.", "Credit Amount"},
        {"credit note", Voucher::KindCreditNote, Voucher::Credit, "Debit Amount should not be zero.", "Debit Amount"},
    };
    for (const RowCheckCase& c : cases) {
        open(c.docId);
        // A journal's lines stand opposite its header: with a credit header column 4 becomes
        // "Debit Amount", and the message about a zero amount changes with it.
        if (c.docId == Voucher::KindJournal)
            grid->setHeaderSide(c.side);
        EXPECT_EQ(grid->view()->model()->headerData(4, Qt::Horizontal).toString(), c.caption) << c.name;
        enter(0, 1, QStringLiteral("rama"));
        rec.clear();
        at(0, 1);
        press(Qt::Key_Down);
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name;
        EXPECT_EQ(rec.boxes[0].text, c.text) << c.name;
        EXPECT_EQ(rec.boxes[0].title, "Validation message") << c.name;
        EXPECT_EQ(curRow(), 0) << c.name;
        // Leaving the grid checks the line too.
        rec.clear();
        // The focus goes to the edit after the grid and has to come back. Events are processed
        // before the check so that a return that was only posted has taken place.
        after->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name;
        EXPECT_EQ(rec.boxes[0].text, c.text) << c.name;
        EXPECT_TRUE(grid->view()->hasFocus()) << c.name;
        // A finished line lets the cursor go.
        enter(0, 4, QStringLiteral("5"));
        rec.clear();
        at(0, 1);
        press(Qt::Key_Down);
        EXPECT_TRUE(rec.boxes.empty()) << c.name;
        EXPECT_EQ(curRow(), 1) << c.name;
    }
}

// The lines hold 100, 200 and 300. Deleting the first leaves 200 + 300 = 500 in rows numbered from
// 1 again; removing the line of 200 as well leaves 300.
TEST_P(VoucherGridTest, DeletingALineMovesTheLinesBelowUp)
{
    VoucherGrid& g = open(Voucher::KindReceipt);
    const QStringList codes{"rama", "sita", "rent"};
    for (int i = 0; i < codes.size(); ++i) {
        enter(i, 1, codes[i]);
        enter(i, 4, QString::number(100 * (i + 1)));
    }
    ASSERT_EQ(rows(), 4);
    EXPECT_DOUBLE_EQ(g.total(), 600);

    // The answer is set before the key is pressed, because the box is asked and answered while the
    // key is handled.
    rec.answers = {Msg::No};
    at(0, 2);
    press(Qt::Key_Delete);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Are you sure to delete the account entry?");
    EXPECT_EQ(rec.boxes[0].title, "");
    EXPECT_EQ(rows(), 4);

    rec.clear();
    rec.answers = {Msg::Yes};
    at(0, 1);
    press(Qt::Key_Delete);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 2), "SITA STORES");
    EXPECT_EQ(cell(1, 0), "2");
    EXPECT_EQ(cell(1, 2), "RENT");
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_DOUBLE_EQ(g.total(), 500);
    EXPECT_TRUE(grid->view()->hasFocus());

    // Delete elsewhere than the code or name, or on the entry line, asks nothing.
    rec.clear();
    at(0, 4);
    press(Qt::Key_Delete);
    at(2, 1);
    press(Qt::Key_Delete);
    EXPECT_TRUE(rec.boxes.empty());

    // Emptying a middle line's name removes it as well.
    at(0, 2);
    press(Qt::Key_Space);
    auto* act = qobject_cast<QComboBox*>(editor("cmbAct"));
    ASSERT_TRUE(act->isVisible());
    act->setEditText(QString());
    press(Qt::Key_Return);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 2), "RENT");
    EXPECT_DOUBLE_EQ(g.total(), 300);
}

// A payment has its debit in column 4 and its credit in column 5. Once one of them holds an
// amount, a key in the other is refused before an editor opens.
TEST_P(VoucherGridTest, APaymentLineIsDebitOrCredit)
{
    VoucherGrid& g = open(Voucher::KindPayment);
    enter(0, 1, QStringLiteral("cash"));
    EXPECT_EQ(cell(0, 2), "Cash Account");
    enter(0, 5, QStringLiteral("100"));
    EXPECT_EQ(cell(0, 5), "100.00");
    rec.clear();
    at(0, 4);
    type(QStringLiteral("5"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Debit Amount and Credit Amount can't be enter for one Account.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_FALSE(editor("txtGrid")->isVisible());

    enter(1, 1, QStringLiteral("rent"));
    enter(1, 4, QStringLiteral("100"));
    EXPECT_EQ(curCol(), 5);
    rec.clear();
    type(QStringLiteral("1"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Debit Amount and Credit Amount can't be enter for one Account.");
    EXPECT_DOUBLE_EQ(g.debitTotal(), 100);
    EXPECT_DOUBLE_EQ(g.creditTotal(), 100);
    // The effect of a line comes from the column that holds its amount: cash with 100 in column 5
    // is a credit, rent with 100 in column 4 a debit.
    QList<VoucherSave::Line> lines = g.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].actId, Voucher::kCashAccount);
    EXPECT_EQ(lines[0].effect, Voucher::Credit);
    EXPECT_DOUBLE_EQ(lines[0].amount, 100);
    EXPECT_EQ(lines[1].actId, vg::kRent);
    EXPECT_EQ(lines[1].effect, Voucher::Debit);

    // A key on the name sets both amounts to 0.00, even one that opens nothing.
    at(0, 2);
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 2), "Cash Account");
    EXPECT_EQ(cell(0, 4), "0.00");
    EXPECT_EQ(cell(0, 5), "0.00");
    EXPECT_DOUBLE_EQ(g.creditTotal(), 0);
    enter(0, 4, QStringLiteral("0"));
    EXPECT_EQ(cell(0, 4), "0.00") << "the payment takes a zero amount";
}

TEST_P(VoucherGridTest, AShownPersonalLineTakesItsUnderAccount)
{
    // The header is credited with 300 against one personal line, whose under account is the loans
    // account.
    VoucherSave::Input in = input(Voucher::KindJournal);
    in.actId = vg::kRama;
    in.effect = Voucher::Credit;
    in.amount = 300;
    VoucherSave::Line l;
    l.actId = vg::kGupta;
    l.underActId = vg::kLoans;
    l.amount = 300;
    in.lines = {l};
    const Voucher::Record record = written(in);

    VoucherGrid& g = open(Voucher::KindJournal);
    g.setHeaderAccount(vg::kRama);
    g.showLines(record);
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(0, 1), "GUPTA");
    EXPECT_EQ(cell(0, 2), "MR GUPTA");
    EXPECT_EQ(cell(0, 4), "300.00");
    EXPECT_EQ(cell(0, 5), "LOAN");
    EXPECT_EQ(cell(0, 6), "LOANS");
    // The loans account has no opening balance, so the 300.00 Dr comes from the saved voucher
    // itself: the line's debit is booked on the under account.
    EXPECT_EQ(cell(0, 7), "300.00 Dr");
    // The group type stands in column 10 for a journal but in column 11 for a receipt, as the next
    // test shows.
    EXPECT_EQ(cell(0, 10), "PERS");
    EXPECT_EQ(cell(1, 0), "2");
    QList<VoucherSave::Line> lines = g.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].actId, vg::kGupta);
    EXPECT_EQ(lines[0].underActId, vg::kLoans);
    EXPECT_DOUBLE_EQ(lines[0].amount, 300);

    g.setEditable(true);
    // By name: the under-account list.
    at(0, 6);
    press(Qt::Key_Space);
    auto* under = qobject_cast<QComboBox*>(editor("cmbUnderAct"));
    ASSERT_TRUE(under && under->isVisible());
    EXPECT_EQ(under->currentText(), "LOANS");
    under->setEditText(QStringLiteral("rent"));
    press(Qt::Key_Return);
    // The name stays as typed, while the code beside it is filled from the account found.
    EXPECT_EQ(cell(0, 6), "rent");
    EXPECT_EQ(cell(0, 5), "RENT");
    EXPECT_EQ(g.lines()[0].underActId, vg::kRent);
    // A cash account is no under account.
    rec.clear();
    enter(0, 5, QStringLiteral("cash"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(editor("txtGrid")->isVisible());
    rec.clear();
    // Emptied, the line may not be left.
    qobject_cast<QLineEdit*>(editor("txtGrid"))->clear();
    // Unlike an amount, an under account can be emptied: Enter on the cleared text removes its
    // name and id. The check on leaving the row then holds the cursor until a new one is given.
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 6), "");
    EXPECT_EQ(g.lines()[0].underActId, 0);
    press(Qt::Key_Down);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Enter Under Account name.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_EQ(curRow(), 0);
    // Re-choosing a plain account empties the under account.
    enter(0, 5, QStringLiteral("loan"));
    EXPECT_EQ(cell(0, 6), "LOANS");
    // This account is not a personal one, so choosing it drops the under account that belonged to
    // the line before.
    enter(0, 1, QStringLiteral("sita"));
    EXPECT_EQ(cell(0, 6), "");
    EXPECT_EQ(g.lines()[0].underActId, 0);
}

// The voucher has a plain line with its cheque details and a personal line with an under account,
// so both forms are shown and read back.
TEST_P(VoucherGridTest, AShownVoucherIsOnlyScrolledAndListsWhatWasSaved)
{
    VoucherSave::Input in = input(Voucher::KindReceipt);
    in.actId = vg::kBank;
    VoucherSave::Line a;
    a.actId = vg::kRama;
    a.amount = 120.5;
    a.chqNo = QStringLiteral("991");
    a.chqDate = QDate(2026, 6, 3);
    a.drawnBank = vg::kBank;
    a.remark = QStringLiteral("part");
    VoucherSave::Line b;
    b.actId = vg::kGupta;
    b.underActId = vg::kLoans;
    b.amount = 80;
    in.lines = {a, b};
    const Voucher::Record record = written(in);

    VoucherGrid& g = open(Voucher::KindReceipt);
    g.setEditable(false);
    g.showLines(record);
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(0, 2), "RAMA MEDICALS");
    // The opening of 75 and the voucher's own 120.50 are both credits: 75 + 120.50 = 195.50.
    EXPECT_EQ(cell(0, 3), "195.50 Cr");
    EXPECT_EQ(cell(0, 6), "03/Jun/2026");
    EXPECT_EQ(cell(0, 7), "STATE BANK");
    EXPECT_EQ(cell(1, 2), "MR GUPTA");
    EXPECT_EQ(cell(1, 11), "PERS");
    EXPECT_DOUBLE_EQ(g.total(), 200.5);
    const QList<VoucherSave::Line> lines = g.lines();
    ASSERT_EQ(lines.size(), 2);
    // The grid shows names for the bank and the under account, yet its lines must give back the
    // ids that were saved.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].actId, in.lines[i].actId) << i;
        EXPECT_EQ(lines[i].underActId, in.lines[i].underActId) << i;
        EXPECT_DOUBLE_EQ(lines[i].amount, in.lines[i].amount) << i;
        EXPECT_EQ(lines[i].chqNo, in.lines[i].chqNo) << i;
        EXPECT_EQ(lines[i].drawnBank, in.lines[i].drawnBank) << i;
        EXPECT_EQ(lines[i].remark, in.lines[i].remark) << i;
    }
    // Viewed, keys do nothing.
    at(0, 4);
    type(QStringLiteral("9"));
    press(Qt::Key_Delete);
    EXPECT_FALSE(editor("txtGrid")->isVisible());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(rows(), 3);
    // Reset: one empty line numbered 1.
    g.reset();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_TRUE(g.lines().isEmpty());
}

TEST_P(VoucherGridTest, TabLeavesTheGridOnlyFromAFinishedLine)
{
    VoucherGrid& g = open(Voucher::KindReceipt);
    QSignalSpy left(&g, &VoucherGrid::leaveForward);
    QSignalSpy said(&g, &VoucherGrid::message);
    enter(0, 1, QStringLiteral("rama"));
    at(0, 1);
    // Tab runs the same check as the arrow keys. While the amount is missing, the text arrives
    // with the message signal and leaveForward is not sent; after the 25 below it is sent once.
    press(Qt::Key_Tab);
    EXPECT_EQ(left.count(), 0);
    ASSERT_EQ(said.count(), 1);
    EXPECT_EQ(said[0][0].toString(), "Credit Amount should not be zero.");
    EXPECT_TRUE(grid->view()->hasFocus());
    enter(0, 4, QStringLiteral("25"));
    press(Qt::Key_Tab);
    EXPECT_EQ(left.count(), 1);
}

TEST_P(VoucherGridTest, ChequeColumnsTakeADateAndABankOfTheList)
{
    open(Voucher::KindReceipt);
    enter(0, 1, QStringLiteral("rama"));
    auto* dtp = qobject_cast<DateField*>(editor("dtpChkDate"));
    at(0, 6);
    type(QStringLiteral("x"));
    dtp->setDate(QDate(2026, 7, 1));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, 6), "01/Jul/2026");
    // Changed while the picker is closed, so the next date check passes only if Space loads the
    // cell's own date again.
    dtp->setDate(QDate(2026, 1, 1));
    at(0, 6);
    press(Qt::Key_Space);
    ASSERT_TRUE(dtp->isVisible());
    EXPECT_EQ(dtp->date(), QDate(2026, 7, 1)) << "Space opens the picker on the cell's date";
    press(Qt::Key_Return);
    at(0, 7);
    // The first key opens the bank list and the others go into it. A name that is not in the list
    // is quoted in the box, and the cell stays empty.
    type(QStringLiteral("zz bank"));
    press(Qt::Key_Return);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "The following Account not found in master.\nzz bank");
    EXPECT_EQ(rec.boxes[0].title, "Informative message");
    EXPECT_TRUE(editor("cmbDrwnBank")->isVisible());
    EXPECT_EQ(cell(0, 7), "");
}

TEST_P(VoucherGridTest, AVoucherMadeFromAnotherDocumentChangesOnlyItsAmount)
{
    open(Voucher::KindJournal);
    enter(0, 1, QStringLiteral("rama"));
    enter(0, 4, QStringLiteral("40"));
    // From here on, keys on the code and the name open no editor, while the amount still takes a
    // new value.
    grid->setSourceEdit(true);
    at(0, 1);
    type(QStringLiteral("s"));
    at(0, 2);
    type(QStringLiteral("s"));
    EXPECT_FALSE(editor("txtGrid")->isVisible());
    EXPECT_FALSE(editor("cmbAct")->isVisible());
    enter(0, 4, QStringLiteral("45"));
    EXPECT_EQ(cell(0, 4), "45.00");
    // The new 45 replaces the 40 in the total. No header side was set here, and the journal's line
    // counts as a debit.
    EXPECT_DOUBLE_EQ(grid->debitTotal(), 45);
    EXPECT_DOUBLE_EQ(grid->creditTotal(), 0);
}

// Parameterised tests run only when they are instantiated, so without this line none of the bodies
// above would be run.
INSTANTIATE_BOTH_BACKENDS(VoucherGridTest);

}  // namespace
