// The stand-alone return windows: opened by the drill-down on a return of
// either kind, shown, edited and saved, printed, deleted; the sales return
// copies an old bill typed in its box.
#include "sales/BoundRows.h"
#include "sales/ChallanData.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "returns/PhrmReturnDoc.h"
#include "sales/SalesSave.h"
#include "challan/ui/FrmDCPhrm.h"
#include "returns/ui/FrmRetPhrm.h"
#include "challan/ui/frmDC.h"
#include "sales/SalesTestWindows.h"
#include "support/CompanyType.h"
#include "support/SearchKeys.h"
#include "support/WindowKeys.h"
#include "support/WindowSession.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

namespace RD = PhrmReturnDoc;

// Fixture for the return windows. The tests get a return either by saving it through the document
// code (saved) or by starting one in a window (openNew), then drive the grid with cell and enter
// and compare the window's model, the recorded message boxes and the tables. The numbers rest on
// one batch, B1 of product 103, of which SetUp puts 20 into stock at a rate of 5.
class FrmRetPhrmWindowTest : public ChallanData {
protected:
    void SetUp() override
    {
        ChallanData::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be asked
        // for here. Without the check the lines below would go on to work on a fixture that was
        // not set up.
        if (IsSkipped())
            return;
        // The session is an optional because it is built on st(), which is there for use only once
        // the base SetUp has run.
        session.emplace(st(), &SalesTestWindows::registerAll);
        // Tax in the footer, so the windows open without asking.
        st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName IN "
                                            "('FrmSalRetPhrm', 'FrmPurRetPhrm')"));
        supplier = addAccount(QStringLiteral("ACME PHARMA"), QStringLiteral("ACME"), 5, 0, QString());
        b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        // This opening stock is the starting point of the figures below: a purchase return is
        // offered 20 at 5, which makes 100.00, and a sales return of 4 brings the batch to 24.
        // Changing it means working those tests out again.
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
        // Type 1 shows both rate columns and raises no message at load. Tests that need another
        // type set it before they open their window. The clear that follows drops whatever was
        // recorded during the set-up, so a test starts with an empty list of boxes.
        setCompanyType('1');
        rec.clear();
    }

    void setCompanyType(char type) { SetCompanyType(st(), type); }
    // Whether the grid column of that caption shows.
    static bool shownColumn(const FrmRetPhrm& w, const QString& caption)
    {
        // Compares trimmed captions and takes the first column that matches. A column counts as
        // shown when it is not hidden and also has a width, since a column of width 0 can't be
        // seen either. A caption that is not found is reported as a failure, so a renamed column
        // can't pass for a hidden one where false is expected.
        for (int col = 0; col < w.Fg->model()->columnCount(); ++col)
            if (w.Fg->model()->headerData(col, Qt::Horizontal).toString().trimmed() == caption)
                return !w.Fg->isColumnHidden(col) && w.Fg->columnWidth(col) > 0;
        ADD_FAILURE() << caption.toStdString();
        return false;
    }

    void TearDown() override
    {
        // The windows were opened on st() within the session, so they are destroyed first, then
        // the session, and the base fixture last. After a skipped SetUp both members are still
        // empty and these calls do nothing.
        windows.clear();
        session.reset();
        ChallanData::TearDown();
    }

    // Saves a return of one line straight through SaveDoc, with no window, and gives back its id.
    // The date, 1 June, lies after the opening stock of April and before the sales of 10 June that
    // some tests add. The save is checked with EXPECT because a gtest ASSERT can't be used in a
    // function that returns a value.
    long long saved(int kind, double qty)
    {
        RD::Input in;
        in.header.docId = kind;
        in.header.docPref = QStringLiteral("R");
        in.header.docNo = QStringLiteral("4");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = QDate(2026, 6, 1);
        // A sales return comes from a customer and a purchase return goes to a supplier, so the
        // party must follow the kind.
        in.header.partyId = kind == RD::KindSalesReturn ? rama : supplier;
        in.header.gdnId = 2;
        in.header.costId = 2;
        in.header.narration = QStringLiteral("first");
        TradeLine l;
        l.sr = 1;
        l.productId = 103;
        l.batchControl = true;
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
        // The footer is not worked out here from the lines but set to agree with them: quantity 4
        // at rate 10 gives 40, the net that the tests later read as 40.00.
        in.footer.net = in.footer.roundedNet = 10.0 * qty;
        const RD::Result r = RD::SaveDoc(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        rec.clear();
        return r.spId;
    }

    // The window as the drill-down opens it on the return.
    FrmRetPhrm* open(int kind, long long spId)
    {
        // Goes through ShowDocForm, so which window opens is decided there and not by the test.
        // With id 0 the window opens without a document. The cast gives null when the window is
        // not a FrmRetPhrm, which is why callers assert the result before they use it.
        auto* w = qobject_cast<FrmRetPhrm*>(LibProc02::ShowDocForm(st(), kind, spId));
        if (w) {
            windows.emplace_back(w);
            // Replaces the print dialog by a recorder, so CmdPrint can be clicked without a dialog
            // waiting for an answer. The caption and the request are kept in step, one entry in
            // each list for each print.
            w->printDialog = [this](const QString& caption, const PrintRequest& r) {
                printed << caption;
                requests << r;
            };
        }
        return w;
    }
    QString shown(FrmRetPhrm* w, int row, int col) const { return w->Fg->model()->index(row, col).data().toString(); }
    long long returns(int kind)
    {
        return yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = ?"), {kind}).toLongLong();
    }

    // A new return of the kind for the party, in the back store.
    FrmRetPhrm* openNew(int kind, const QString& party)
    {
        // Opens the window empty, starts a new document and fills in the party and the godown. The
        // godown comes before any product because the stock shown on a line is that of the godown.
        // Boxes raised on the way are dropped, so the caller sees those of its own steps.
        FrmRetPhrm* w = open(kind, 0);
        if (!w)
            return nullptr;
        w->CmdNew->click();
        WindowKeys::type(*w, w->TxtParty, party);
        WindowKeys::type(*w, w->CboGdn, QStringLiteral("Back Store"));
        rec.clear();
        return w;
    }
    static void cell(FrmRetPhrm& w, int row, int col)
    {
        // Key events sent to the focused widget need an active window, and another window may have
        // taken the activation in the meantime. Focus goes to the grid before the cell is made
        // current, and the events are processed so that what the move sets off has happened before
        // the next key.
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
        QCoreApplication::processEvents();
    }
    static void enter(const QString& text)
    {
        // No widget is named, so the keys go to whatever has the focus. Call cell first, or be
        // sure that an earlier step left the focus on the grid.
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }

    long long supplier = 0, b1 = 0;
    QStringList printed;
    QList<PrintRequest> requests;  // what each print was handed
    std::optional<WindowSession> session;
    // Owns the opened windows. It is declared after the session because members are destroyed in
    // reverse order, so the windows would go before the session even without the clear in
    // TearDown.
    std::vector<std::unique_ptr<QWidget>> windows;
};

// The series messages of the return and challan windows: an empty series
// says "No records" under the window's own title, and a number not in the
// series asks the window's own question.
TEST_P(FrmRetPhrmWindowTest, EachWindowSpeaksOfItsOwnDocumentsInItsSeries)
{
    // SetUp does this for the two plain return windows. The other four opened here need the same
    // setting, or their own question at opening would get in the way.
    st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName IN "
                                        "('FrmDCPhrmDG', 'frmDC', 'frmDCDG', 'FrmPurRetPhrmDG')"));
    // One row for each window: how it is made, the title over "No records" and the question about
    // a new document. The windows are constructed directly and not through the drill-down, as some
    // rows differ only in the variant handed to the constructor, such as General and GodownPerLine
    // of frmDC.
    struct Case {
        const char* name;
        std::function<TradeDocWindow*()> open;
        const char* noRecordsTitle;
        const char* addNewMsg;
    } cases[] = {
        {"FrmSalRetPhrm", [&] { return new FrmSalRetPhrm(st(), {}); }, "Search document",
         "Do you want to add new document?"},
        {"FrmPurRetPhrm", [&] { return new FrmPurRetPhrm(st(), {}); }, "Search Bill",
         "Do you want to add new Purchase Return?"},
        {"FrmPurRetPhrmDG", [&] { return new FrmPurRetPhrmDG(st(), {}); }, "Search Bill",
         "Do you want to add new Purchase Voucher?"},
        {"FrmDCPhrmDG", [&] { return new FrmDCPhrm(st(), {}, nullptr, FrmDCPhrm::GodownPerLine()); }, "Search DC",
         "Do you want to add new DC?"},
        {"frmDC", [&] { return new frmDC(st(), {}, nullptr, frmDC::General()); }, "Search DC",
         "Do you want to add new delivery challan?"},
        {"frmDCDG", [&] { return new frmDC(st(), {}, nullptr, frmDC::GodownPerLine()); }, "Search DC",
         "Do you want to add new delivery challan?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        std::unique_ptr<TradeDocWindow> w(c.open());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        WindowKeys::closePopups(*w);
        rec.clear();
        // ZZ is a series without documents. Typing it may itself raise boxes, so the list is
        // cleared again before the click, and the single box asserted below can only come from
        // cmdDown.
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("ZZ"));
        rec.clear();
        w->cmdDown->click();
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(u'|').toStdString();
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("No records"));
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.noRecordsTitle));
        rec.clear();
        // The prefix is typed once more so that the number below is sought in the empty series,
        // whatever the move before it left in the box.
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("ZZ"));
        rec.clear();
        // The answer is queued before the number is typed, because the question comes while the
        // typing is being handled. No declines the new document, so the window is left without
        // one.
        rec.answers = {Msg::No};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("7"));
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.addNewMsg));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Question"));
        rec.clear();
        // A Yes is kept ready in case closing the window asks something.
        rec.answers = {Msg::Yes};
        w->close();
    }
}

// The sales return's rate columns follow the company's type: a super
// stockist sees both, a stockist the retail rate only, a retail shop neither.
TEST_P(FrmRetPhrmWindowTest, SalesReturnShowsTheRatesOfTheCompanysType)
{
    struct Case {
        char type;
        bool stockist, retail;
    } cases[] = {{'1', true, true}, {'2', false, true}, {'3', false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The type is set before the window is opened, and the window is destroyed at the end of
        // the pass, so each pass looks at columns laid out under its own type and not at those of
        // the pass before.
        setCompanyType(c.type);
        FrmRetPhrm* w = open(RD::KindSalesReturn, 0);
        ASSERT_TRUE(w);
        EXPECT_EQ(shownColumn(*w, QStringLiteral("Stockist Rate")), c.stockist);
        EXPECT_EQ(shownColumn(*w, QStringLiteral("Retail Rate")), c.retail);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
        windows.clear();
    }
}

// A company without a type: the sales return says so at load and loads on
// with both rates; the purchase return reads no company type.
TEST_P(FrmRetPhrmWindowTest, TheSalesReturnOfACompanyWithoutATypeSaysSoAndLoadsOn)
{
    // Type 0 stands for none of the types 1 to 3 used above. The message is information and not a
    // refusal: the window still comes up, shows both rates as for type 1, and a new document can
    // be started.
    setCompanyType('0');
    FrmRetPhrm* w = open(RD::KindSalesReturn, 0);
    ASSERT_TRUE(w);
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Company type is not defined.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_TRUE(shownColumn(*w, QStringLiteral("Stockist Rate")));
    EXPECT_TRUE(shownColumn(*w, QStringLiteral("Retail Rate")));
    EXPECT_TRUE(w->CmdNew->isEnabled());
    // Cleared so that the empty list asserted below speaks for the purchase return alone; the
    // message of the sales return would otherwise still be in it.
    rec.clear();
    ASSERT_TRUE(open(RD::KindPurchaseReturn, 0));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
}

// Takes one return of each kind through its whole life: saved without a window, opened, printed,
// edited with a footer deduction, saved again, reopened and deleted. The amounts run from 40.00 (4
// at 10) to 35.00 after 5 is taken off.
TEST_P(FrmRetPhrmWindowTest, BothKindsShownEditedPrintedAndDeleted)
{
    // What differs between the two windows. The quantity is in column 6 in both grids, but the
    // line total is in column 16 for the sales return and in column 14 for the purchase return, so
    // a column number can't be carried from one kind to the other.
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
        printed.clear();
        const long long spId = saved(c.kind, 4);
        FrmRetPhrm* w = open(c.kind, spId);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), c.name);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("4"));
        EXPECT_EQ(w->TxtParty->text(), c.party);
        EXPECT_EQ(shown(w, 0, 3), QStringLiteral("B1"));
        EXPECT_EQ(shown(w, 0, c.qtyCol), QStringLiteral("4"));
        EXPECT_EQ(shown(w, 0, c.totalCol), QStringLiteral("40.00"));
        EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));  // the empty entry row
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("40.00"));
        // The two kinds share one class but not all controls. The box for the old bill exists in
        // the sales return and the TxtDispTrue box in the purchase return; in the other kind the
        // pointer is null, so code common to both must test it before use.
        EXPECT_EQ(c.kind == RD::KindSalesReturn, w->TxtBillNo != nullptr);
        EXPECT_EQ(c.kind == RD::KindPurchaseReturn, w->TxtDispTrue != nullptr);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

        w->CmdPrint->click();
        EXPECT_EQ(printed, QStringList{c.print});
        ASSERT_FALSE(requests.isEmpty());
        // The list of captions is cleared for each kind but the list of requests is not, hence
        // last(). The request must name the kind, the id and the net of the document shown.
        EXPECT_EQ(requests.last(), PrintRequest::of(c.kind, spId, 40.00));

        w->CmdEdit->click();
        EXPECT_TRUE(w->CmdSave->isEnabled());
        w->txtRmk->setText(QStringLiteral("second"));
        // A less-other value typed in the footer lowers the net saved.
        w->TxtLOVal->setText(QStringLiteral("5"));
        // QLineEdit sends editingFinished on Return or when the focus leaves, not after setText,
        // so the signal is sent by hand. It makes the footer work itself out again: 40.00 less 5
        // gives 35.00.
        Q_EMIT w->TxtLOVal->editingFinished();
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("35.00"));
        // What the footer shows is the model's, which the save takes.
        EXPECT_DOUBLE_EQ(w->state.totals.net, 35);
        EXPECT_EQ(w->LblGross->text(), LibFun01::FormatAmount(w->state.totals.gross));
        EXPECT_EQ(w->LblTotMRP->text(), LibFun01::FormatAmount(w->state.totals.totMRP));
        EXPECT_EQ(w->LblRndNet->text(), LibFun01::FormatAmount(w->state.totals.roundedNet));
        // Looks at what would be saved before the save is clicked. If the stored amount is wrong
        // further down, this tells whether the window or the saving got it wrong.
        EXPECT_DOUBLE_EQ(w->saveInput().footer.net, 35);
        w->CmdSave->click();
        EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
        // One row with the same id and number 4 shows that the edit rewrote the return in place; a
        // second row would mean that it was saved as a new document. Each row is read as one
        // string with its columns parted by a bar.
        EXPECT_EQ(boundRows(yr(), QStringLiteral("SELECT SPId, DocNo, DocRmk FROM SP WHERE DocId = ?"), {c.kind}),
                  QStringList{QStringLiteral("%1|4|second").arg(spId)});
        // The document kind is bound as text here, while the query on SP binds it as a number. The
        // stored amount is the edited 35 and not the 40 of the first save.
        EXPECT_EQ(yr().value(QStringLiteral("SELECT DocAmt FROM File1 WHERE DocId = ?"), {QString::number(c.kind)})
                      .toDouble(),
                  35);

        // Shown again and deleted after the question.
        windows.clear();
        w = open(c.kind, spId);
        ASSERT_TRUE(w);
        rec.clear();
        // Both answers are tried in turn: No has to leave the return in the table, and Yes has to
        // remove it and reset the window's document id to 0, so that the window no longer points
        // at a deleted row.
        rec.answers = {Msg::No};
        w->CmdDelete->click();
        EXPECT_EQ(returns(c.kind), 1);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, RD::MsgDeleteAsk);
        rec.clear();
        rec.answers = {Msg::Yes};
        w->CmdDelete->click();
        EXPECT_EQ(returns(c.kind), 0);
        EXPECT_EQ(w->state.lngTrnId, 0);
        windows.clear();
    }
}

// A sales bill A 17 of 10 at 10 is put into the tables, and its number is typed into the bill box
// of a new return. Typing a17 in small letters shows that the prefix is matched without regard to
// case.
TEST_P(FrmRetPhrmWindowTest, OldBillCopiedIntoANewSalesReturn)
{
    const long long bill = header(93, QDate(2026, 5, 1), rama, QStringLiteral("A"), 17);
    Line sold;
    sold.prdId = 103;
    sold.qty = 10;
    sold.rate = 10;
    sold.mrp = 15;
    sold.batchNo = QStringLiteral("B1");
    sold.expiry = QStringLiteral("30/Jun/2028");
    line(bill, 1, sold);
    // Gives the bill's line a base quantity equal to the quantity sold, so one unit counts as one
    // base unit in what is copied.
    yr().execute(QStringLiteral("UPDATE SPDet SET BasQty = Qty"));
    FrmRetPhrm* w = open(RD::KindSalesReturn, 0);
    ASSERT_TRUE(w);
    w->CmdNew->click();
    rec.clear();
    rec.answers = {Msg::Yes};
    w->TxtBillNo->setText(QStringLiteral("a17"));
    // Text set by code does not leave the box as a user would, so the validation is called
    // directly. The Yes for the copy question has to be queued by then.
    w->TxtBillNo_Validate();
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes[0].text, RD::MsgCopyAsk);
    EXPECT_EQ(w->state.billSpId, bill);
    EXPECT_EQ(w->state.ids.partyId, rama);
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("10"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("100.00"));
    // The id of the bill must reach the save input as well as the window's state, for it is the
    // input that is saved. One line is expected: the copied product, without an empty entry row.
    const RD::Input in = w->saveInput();
    EXPECT_EQ(in.header.billSpId, bill);
    ASSERT_EQ(in.lines.size(), 1);
}

// A sales return typed line by line: product by code, its batch found by
// number, quantity, rate and discount, then saved with its batch movement.
TEST_P(FrmRetPhrmWindowTest, SalesReturnLinesTypedAndSaved)
{
    FrmRetPhrm* w = openNew(RD::KindSalesReturn, QStringLiteral("RAMA"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->state.blnNewDoc);
    // Nothing typed beyond the name before a product.
    cell(*w, 0, 6);
    // A digit on the quantity of a line without a product must not open the editor for a value
    // that belongs to nothing; a message sends the user to the product first.
    QTest::keyClick(w->Fg, Qt::Key_4);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the product first.")});
    rec.clear();
    cell(*w, 0, 1);
    enter(QStringLiteral("NONE"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no product with this code!")});
    // After an unknown code the editor stays open so that the code can be corrected. Escape closes
    // it here, or the next keys would be added to the rejected text.
    EXPECT_TRUE(w->txtGrid->isVisible());
    WindowKeys::press(Qt::Key_Escape);
    rec.clear();

    cell(*w, 0, 1);
    enter(QStringLiteral("cro"));
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    // The product's stock in the godown (the stock journal holds none) and its first unit.
    EXPECT_EQ(shown(w, 0, 5), QStringLiteral("0.00 ") + w->state.lines[0].unit);
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("1"));
    EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));
    cell(*w, 0, 3);
    enter(QStringLiteral("b1"));
    // The batch number is found without regard to case, and finding it ties the line to the stored
    // batch and brings in its expiry. That id, and not the typed text, is what the batch movement
    // is later saved under.
    EXPECT_EQ(w->state.lines[0].prdEntId.value_or(0), b1);
    EXPECT_EQ(shown(w, 0, 4), QStringLiteral("30/Jun/2028"));
    cell(*w, 0, 6);
    enter(QStringLiteral("4"));
    cell(*w, 0, 9);
    enter(QStringLiteral("10"));
    EXPECT_EQ(shown(w, 0, 10), QStringLiteral("40.00"));
    cell(*w, 0, 11);
    // The line is worked out from left to right: 4 at 10 gives 40.00 in column 10, a discount of
    // 10 per cent gives 4.00 in column 12, and the total in column 16 is 36.00. With one line this
    // is also the gross in the footer.
    enter(QStringLiteral("10"));
    EXPECT_EQ(shown(w, 0, 12), QStringLiteral("4.00"));
    EXPECT_EQ(shown(w, 0, 16), QStringLiteral("36.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("36.00"));
    // Enter on the MRP goes back to the code of the same line.
    cell(*w, 0, 19);
    WindowKeys::press(Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().column(), 1);
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // The batch number is stored as it was typed, in small letters. The casts to INTEGER drop the
    // decimals, so that a row reads the same on both backends.
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT d.PrdId, CAST(d.Qty AS INTEGER), d.RgEntNo, CAST(d.Disc1Val AS INTEGER) "
                                       "FROM SPDet d JOIN SP s ON s.SPId = d.SPId WHERE s.DocId = ?"),
                        {RD::KindSalesReturn}),
              QStringList{QStringLiteral("103|4|b1|4")});
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT CAST(BasQty AS INTEGER) FROM PrdEntDet WHERE DocId = ? AND "
                                       "PrdEntId = ?"),
                        {RD::KindSalesReturn, b1}),
              QStringList{QStringLiteral("4")});
}

// Page Down in the header goes to the code of the first line without a
// product, where a typed code is taken as a code.
// The return's product search keeps every key typed while it opens.
TEST_P(FrmRetPhrmWindowTest, EveryKeyTypedWhileTheSearchOpensReachesIt)
{
    FrmRetPhrm* w = openNew(RD::KindSalesReturn, QStringLiteral("RAMA"));
    ASSERT_TRUE(w);
    // Column 2 is the product's name, where typing opens the search. The keys come in three parts,
    // p, ar and a, and must arrive complete and in order as Para; the editor of the grid must stay
    // empty, as a key caught there would be missing from the search.
    cell(*w, 0, 2);
    EXPECT_EQ(SearchKeys::typedIntoSearch(QStringLiteral("FrmPrdSelect"), QStringLiteral("txtPrd"), QStringLiteral("p"),
                                          QStringLiteral("ar"), QStringLiteral("a")),
              QStringLiteral("Para"));
    EXPECT_EQ(w->txtGrid->text(), QString());
}

TEST_P(FrmRetPhrmWindowTest, PageDownInTheHeaderGoesToTheCodeOfTheFirstFreeLine)
{
    FrmRetPhrm* w = openNew(RD::KindSalesReturn, QStringLiteral("RAMA"));
    ASSERT_TRUE(w);
    for (QWidget* f : std::initializer_list<QWidget*>{w->TxtParty, w->CboGdn}) {
        f->setFocus();
        QCoreApplication::processEvents();
        // An open pop-up list would take the Page Down itself, so it is closed before the key is
        // pressed.
        WindowKeys::closePopups(*w);
        WindowKeys::press(Qt::Key_PageDown);
        EXPECT_EQ(QApplication::focusWidget(), w->Fg);
        EXPECT_EQ(w->Fg->currentIndex().row(), 0);
        EXPECT_EQ(w->Fg->currentIndex().column(), 1);
    }
    // There is no call to cell before this on purpose: the text goes where Page Down left the
    // focus, which shows that the grid is ready to take a code at once.
    enter(QStringLiteral("cro"));
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
}

// A saved return's batch sold after it: the quantity may not fall below
// what the sale took, and the line can neither be changed nor deleted.
TEST_P(FrmRetPhrmWindowTest, SavedBatchLineGuardedByLaterSales)
{
    // The batch has 20 from the opening and 4 from this return, and the later sale takes 22, which
    // leaves 2. The return can therefore be lowered by 2 at most, from 4 to 2.
    const long long spId = saved(RD::KindSalesReturn, 4);
    move(b1, 93, QDate(2026, 6, 10), 22, 10);
    FrmRetPhrm* w = open(RD::KindSalesReturn, spId);
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    rec.clear();
    cell(*w, 0, 6);
    // With a quantity of 1 the batch would stand at 20 + 1 - 22 = -1, so it is refused with two
    // boxes, first the stock of the batch and then the reason. The editor stays open for another
    // value.
    enter(QStringLiteral("1"));
    ASSERT_EQ(rec.boxes.size(), 2u) << rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Stock of batch No. B1")));
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("New Quantity results in  negative stock."));
    EXPECT_TRUE(w->txtGrid->isVisible());
    rec.clear();
    // The refused 1 is still in the editor, so it is selected for the next text to replace it;
    // otherwise 3 would be added to it. With 3 the batch stands at 20 + 3 - 22 = 1, which is
    // accepted.
    w->txtGrid->selectAll();
    enter(QStringLiteral("3"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("3"));
    cell(*w, 0, 1);
    // Changing the product or deleting the line would take all 4 away and leave the batch at -2.
    // Both are refused, each with its own wording, and the product stays on the line.
    QTest::keyClick(w->Fg, Qt::Key_X);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Can't Delete/Change. Some Transactions are using this entry."));
    rec.clear();
    WindowKeys::press(Qt::Key_Delete);
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Can't Delete. Some Transactions are using this entry."));
    EXPECT_TRUE(w->state.lines[0].isProduct());
}

// A saved return's godown changed: a sales return's lines go with it unless
// goods it brought in have left the old godown; a purchase return asks and
// empties its lines.
TEST_P(FrmRetPhrmWindowTest, AChangedGodownTakesTheLinesWithItOrIsRefused)
{
    TestGodown(st()).id(3).locId(1).code(QStringLiteral("FRT")).name(QStringLiteral("Front Store")).insert();
    const long long sales = saved(RD::KindSalesReturn, 4);
    FrmRetPhrm* w = open(RD::KindSalesReturn, sales);
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    WindowKeys::type(*w, w->CboGdn, QStringLiteral("Front Store"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // The godown is held in three places, on the document, on its line and on the batch movement.
    // All three must change together, or the stock of the line would be booked in another godown
    // than the document names.
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT s.GdnId, d.PGdnId, e.GdnId FROM SP s, SPDet d, PrdEntDet e WHERE "
                                       "d.SPId = s.SPId AND e.SPDetId = d.SPDetId AND s.SPId = ?"),
                        {sales}),
              QStringList{QStringLiteral("3|3|3")});
    windows.clear();

    // Back in the old godown, then 22 of its 24 sold from there: the goods
    // the return brought in are needed where they are.
    w = open(RD::KindSalesReturn, sales);
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    WindowKeys::type(*w, w->CboGdn, QStringLiteral("Back Store"));
    w->CmdSave->click();
    ASSERT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    windows.clear();
    // Of the 24 in the back store 22 are now sold. Moving the return's 4 to the front store would
    // leave 20 - 22 = -2 behind, so the change has to be refused.
    move(b1, 93, QDate(2026, 6, 10), 22, 10);
    w = open(RD::KindSalesReturn, sales);
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    rec.clear();
    WindowKeys::type(*w, w->CboGdn, QStringLiteral("Front Store"));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, RD::MsgGodownInUse);
    EXPECT_EQ(rec.boxes.back().icon, Msg::Icon::Critical);
    // After the refusal both the header and the line must be back at godown 2. If the header alone
    // kept the new choice, a later save would split the document between two godowns.
    EXPECT_EQ(w->state.ids.gdnId, 2);
    EXPECT_EQ(w->state.lines[0].gdnId.value_or(0), 2);
    windows.clear();

    const long long purchase = saved(RD::KindPurchaseReturn, 2);
    w = open(RD::KindPurchaseReturn, purchase);
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    rec.clear();
    // A purchase return takes its goods from the batch of one godown, so its lines can't simply
    // follow to another. No keeps the lines; Yes, tried next, empties them down to a single blank
    // entry line and a net of 0.00.
    rec.answers = {Msg::No};
    WindowKeys::type(*w, w->CboGdn, QStringLiteral("Front Store"));
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(rec.boxes[0].text, RD::MsgGodownChangeAsk);
    EXPECT_EQ(rec.boxes[0].title, QString());
    EXPECT_TRUE(w->state.lines[0].isProduct());
    rec.clear();
    rec.answers = {Msg::Yes};
    WindowKeys::type(*w, w->CboGdn, QStringLiteral("Front Store"));
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(w->state.lines.size(), 1);
    EXPECT_FALSE(w->state.lines[0].isProduct());
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("0.00"));
}

// A purchase return's batch product takes its batch from the pop-up; more
// than the batch holds is refused; a cancelled pop-up drops the line.
TEST_P(FrmRetPhrmWindowTest, PurchaseReturnLineTakesItsBatchFromThePopup)
{
    FrmRetPhrm* w = openNew(RD::KindPurchaseReturn, QStringLiteral("ACME"));
    ASSERT_TRUE(w);
    // This hook stands in for the batch pop-up and behaves as if it had been cancelled: the line
    // gets a balance but no batch. A batch product without a batch can't be returned, so the line
    // has to lose its product again.
    w->pickBatch = [w](int row) { w->state.lines[row].available = 0.0; };
    cell(*w, 0, 1);
    enter(QStringLiteral("CRO"));
    EXPECT_FALSE(w->state.lines[0].isProduct());
    EXPECT_EQ(w->state.lines.size(), 1);
    // Now the hook fills in what a chosen batch brings to the line: its number, expiry, id,
    // balance, quantity and rates. The window has to work out the amount from these by itself, 20
    // at 5 giving 100.00.
    w->pickBatch = [this, w](int row) {
        TradeLine& l = w->state.lines[row];
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("30/Jun/2028");
        l.prdEntId = b1;
        l.available = 20.0;
        l.qty = 20.0;
        l.rate = 5.0;
        l.basRate = 5.0;
    };
    cell(*w, 0, 1);
    enter(QStringLiteral("CRO"));
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("20"));
    EXPECT_EQ(shown(w, 0, 14), QStringLiteral("100.00"));
    cell(*w, 0, 6);
    // 25 is more than the 20 the batch holds, so it is refused and the editor stays open. The 6
    // typed over it is accepted, and the amount follows: 6 at 5 is 30.00.
    enter(QStringLiteral("25"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity!")});
    rec.clear();
    w->txtGrid->selectAll();
    enter(QStringLiteral("6"));
    EXPECT_EQ(shown(w, 0, 14), QStringLiteral("30.00"));
    // The batch cells of a batch line take no keys.
    cell(*w, 0, 3);
    QTest::keyClick(w->Fg, Qt::Key_X);
    EXPECT_FALSE(w->txtGrid->isVisible());
    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // The movement is stored as a plain 6, just as a sales return stores a plain 4. Whether it
    // adds to the stock or takes from it follows from the document kind and not from a sign.
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT CAST(BasQty AS INTEGER) FROM PrdEntDet WHERE DocId = ? AND "
                                       "PrdEntId = ?"),
                        {RD::KindPurchaseReturn, b1}),
              QStringList{QStringLiteral("6")});
}

// The pop-up itself: Enter on the batch writes it into the purchase return's
// line (its balance beside the line, the batch's purchase rate), and the
// line's amount follows.
TEST_P(FrmRetPhrmWindowTest, PurchaseReturnLineTakesTheBatchChosenInThePopup)
{
    FrmRetPhrm* w = openNew(RD::KindPurchaseReturn, QStringLiteral("ACME"));
    ASSERT_TRUE(w);
    ModalScript dialogs;
    // The script is set up before the code is typed, because the pop-up is modal and the typing
    // does not return until it is closed. An ASSERT that fails inside the lambda leaves only the
    // lambda, so the checks after the typing are still needed.
    dialogs.next(QStringLiteral("frmPhrmQtyNew"), [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwClrQty"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0).trimmed(), QStringLiteral("B1"));
        list->setCurrentItem(list->topLevelItem(0));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    cell(*w, 0, 1);
    enter(QStringLiteral("CRO"));
    ASSERT_TRUE(w->state.lines[0].isProduct()) << rec.texts().join(u'|').toStdString();
    const TradeLine& l = w->state.lines[0];
    EXPECT_EQ(l.batch, QStringLiteral("B1"));
    EXPECT_EQ(l.expiry.text(), QStringLiteral("30/Jun/2028"));
    EXPECT_EQ(l.prdEntId.value_or(0), b1);
    // The whole balance is offered as the quantity, 20 at the batch's purchase rate of 5, so the
    // line comes to 100.00 before the user has typed a number.
    EXPECT_EQ(l.available.value_or(0), 20);
    EXPECT_EQ(l.qty.value_or(0), 20);
    EXPECT_EQ(l.rate.value_or(0), 5);
    EXPECT_EQ(l.mrpPerBase, l.mrp);
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("20"));
    EXPECT_EQ(shown(w, 0, 14), QStringLiteral("100.00"));
}

// A purchase return saved by the sales window, opened, edited and saved in
// the return window, keeps its lines, stock, batch movement and balanced
// voucher, and opens again in the sales window.
TEST_P(FrmRetPhrmWindowTest, PurchaseReturnOfTheSalesWindowKeepsItsFigures)
{
    // The return is first saved through the save code of the sales window, which has its own input
    // type. The batch, quantity 4 at 10 and net 40 are filled in by hand, since no window works
    // them out here.
    SalesSave::Input in;
    SalesSave::Header& h = in.header;
    h.docId = RD::KindPurchaseReturn;
    h.docPref = QStringLiteral("PR");
    h.docNo = QStringLiteral("3");
    h.docDate = QDate(2026, 6, 1);
    h.partyId = supplier;
    h.gdnId = 2;
    h.costId = 2;
    h.dueDays = QStringLiteral("0");
    h.dcNo = QStringLiteral("DC-7");
    h.dispThrough = QStringLiteral("ROAD");
    SalesDoc::SalesLine l = SalesDoc::EmptyLine(1);
    l.name = QStringLiteral("CROCIN 650");
    l.productId = 103;
    l.batchControl = true;
    l.batch = QStringLiteral("B1");
    l.expiry = QDate(2028, 6, 30);
    l.prdEntId = b1;
    l.unitId = 2;
    l.qty = 4.0;
    l.freeQty = 0.0;
    l.rate = 10.0;
    l.actualRate = 10.0;
    l.amount = 40.0;
    l.totAmount = 40.0;
    l.available = 20.0;
    l.mrp = 15.0;
    l.taxCode = 4;
    in.lines << l;
    in.footer.net = in.footer.roundedNet = 40;
    const SalesSave::Result made = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(made.saved()) << rec.texts().join(u'|').toStdString();
    rec.clear();
    // Takes a picture of the return across its tables, to be compared before and after the edit.
    // Some of the queries have no condition, so a row left over from the first save or booked
    // twice would show as a difference. The remark is left out because it is what the test
    // changes.
    const auto figures = [this] {
        QStringList out;
        out << boundRows(yr(),
                         QStringLiteral("SELECT DocPref, DocNo, Act1Id, GdnId, CostId, DcNo, DispThrough, "
                                        "CAST(DiscVal AS INTEGER) FROM SP WHERE DocId = 97"),
                         {});
        out << boundRows(yr(),
                         QStringLiteral("SELECT PrdId, CAST(Qty AS INTEGER), CAST(Rate AS INTEGER), RgEntNo, "
                                        "CAST(BasQty AS INTEGER), UnitId FROM SPDet"),
                         {});
        out << boundRows(yr(),
                         QStringLiteral("SELECT PrdEntId, CAST(BasQty AS INTEGER), GdnId FROM PrdEntDet WHERE "
                                        "DocId = 97"),
                         {});
        out << boundRows(yr(), QStringLiteral("SELECT PrdId, CAST(Qty AS INTEGER), CAST(BasQty AS INTEGER) FROM SF2"),
                         {});
        out << boundRows(yr(),
                         QStringLiteral("SELECT ActId, ActEffect, CAST(DocAmt AS INTEGER) FROM File1 WHERE "
                                        "DocId = '97'"),
                         {});
        out << boundRows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect, CAST(Amt AS INTEGER) FROM File2"), {});
        return out;
    };
    const QStringList before = figures();

    FrmRetPhrm* w = open(RD::KindPurchaseReturn, made.spId);
    ASSERT_TRUE(w);
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("4"));
    w->CmdEdit->click();
    w->txtRmk->setText(QStringLiteral("edited here"));
    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(figures(), before);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocRmk FROM SP WHERE SPId = ?"), {made.spId}).toString(),
              QStringLiteral("edited here"));
    // Balanced: the party's side is the other side's total.
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT sum(Amt) FROM File2")).toDouble(),
                     yr().value(QStringLiteral("SELECT sum(DocAmt) FROM File1")).toDouble());

    // Reads the return with the loader of the sales code, to show that what the return window
    // saved is still complete for it, including the link to the batch.
    const SalesDoc::LoadedDoc back = SalesDoc::LoadDoc(st(), made.spId, RD::KindPurchaseReturn, true);
    ASSERT_TRUE(back.found);
    ASSERT_EQ(back.lines.size(), 1);
    EXPECT_EQ(back.lines[0].prdId(), 103);
    EXPECT_DOUBLE_EQ(back.lines[0].qty.value_or(0), 4);
    EXPECT_EQ(back.lines[0].prdEntId.value_or(0), b1);
}

// The purchase return with a godown on each line: a line takes its godown
// from the location's list before its batch, whose pop-up looks in that
// godown; the return is saved with each line's godown, opened by the
// drill-down in the same window, edited and deleted.
TEST_P(FrmRetPhrmWindowTest, GodownPerLineReturnTypedSavedShownEditedAndDeleted)
{
    TestGodown(st()).id(3).locId(1).code(QStringLiteral("FRT")).name(QStringLiteral("Front Store")).insert();
    // Godown 4 belongs to another location. It is there to show that the list on a line leaves it
    // out, while godown 3 of location 1 is offered.
    TestGodown(st()).id(4).locId(2).code(QStringLiteral("FAR")).name(QStringLiteral("Far Store")).insert();
    const long long b2 = batch(103, QStringLiteral("B2"), QStringLiteral("31/Dec/2028"));
    // Puts 10 of batch B2 into godown 3, while B1 lies in godown 2. The two lines of the return
    // can then be told apart by their godown as well as by their batch.
    TestBatchMove(st())
        .batchId(b2)
        .gdnId(3)
        .locId(1)
        .spId(0)
        .spDetId(0)
        .docId(99)
        .date(QDate(2026, 4, 1))
        .qty(10)
        .unitId(2)
        .basQty(10)
        .basRate(5)
        .insert();

    // The window is asked for by name because there is no document yet; with a kind alone the
    // plain purchase return would open. As it does not come through open, it has to be handed to
    // windows here.
    auto* w = qobject_cast<FrmRetPhrm*>(LibProc02::OpenWindow(st(), RD::WindowNameDG, {}, true));
    ASSERT_TRUE(w);
    windows.emplace_back(w);
    EXPECT_EQ(w->objectName(), RD::WindowNameDG);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Purchase Return"));
    // The godown takes column 3, so the batch number moves to column 4 and the quantity to column
    // 7, while the line total stays in column 14. Column numbers of the plain window don't hold
    // here.
    EXPECT_EQ(w->Fg->model()->columnCount(), 22);
    EXPECT_EQ(w->Fg->model()->headerData(3, Qt::Horizontal).toString().trimmed(), QStringLiteral("Godown"));
    EXPECT_FALSE(w->CboGdn->isVisibleTo(w));
    EXPECT_FALSE(w->CboTax->isVisibleTo(w));
    EXPECT_TRUE(w->TxtSTaxRate->isVisibleTo(w));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    QList<int> popupGodowns;
    w->pickBatch = [&](int row) {
        TradeLine& l = w->state.lines[row];
        // Notes the godown that is on the line at the moment the pop-up is called. This shows both
        // that the godown is set before the batch is looked for and how many times the pop-up
        // comes.
        popupGodowns << static_cast<int>(l.gdnId.value_or(0));
        l.batch = QStringLiteral("B2");
        l.expiry = QStringLiteral("31/Dec/2028");
        l.prdEntId = b2;
        l.available = 10.0;
        l.qty = 10.0;
        l.rate = 5.0;
        l.basRate = 5.0;
    };
    w->CmdNew->click();
    WindowKeys::type(*w, w->TxtParty, QStringLiteral("ACME"));
    rec.clear();

    cell(*w, 0, 1);
    enter(QStringLiteral("CRO"));
    // No pop-up until the godown is chosen, and nothing past the godown without it.
    EXPECT_TRUE(popupGodowns.isEmpty());
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    cell(*w, 0, 7);
    QTest::keyClick(w->Fg, Qt::Key_4);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter godown of the product.")});
    rec.clear();

    cell(*w, 0, 3);
    QTest::keyClick(w->Fg, Qt::Key_F);
    ASSERT_TRUE(w->CboGdnLine->isVisible());
    // The location's godowns only, each with the product's stock.
    EXPECT_LT(w->CboGdnLine->findData(4), 0);
    ASSERT_GE(w->CboGdnLine->findData(3), 0);
    EXPECT_TRUE(w->CboGdnLine->itemText(w->CboGdnLine->findData(3)).startsWith(QStringLiteral("Front Store ")));
    WindowKeys::closePopups(*w);
    w->CboGdnLine->setCurrentIndex(w->CboGdnLine->findData(3));
    // Return in the list takes the godown and goes straight on to the batch, so the pop-up has
    // been called once, with godown 3, by the time the next line runs. The 10 at 5 it fills in
    // come to 50.00.
    QTest::keyClick(w->CboGdnLine, Qt::Key_Return);
    EXPECT_EQ(popupGodowns, QList<int>{3});
    EXPECT_EQ(shown(w, 0, 3), QStringLiteral("Front Store"));
    EXPECT_EQ(shown(w, 0, 4), QStringLiteral("B2"));
    EXPECT_EQ(shown(w, 0, 14), QStringLiteral("50.00"));
    cell(*w, 0, 7);
    enter(QStringLiteral("11"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity!")});
    rec.clear();
    w->txtGrid->selectAll();
    enter(QStringLiteral("4"));
    cell(*w, 0, 12);
    // 4 at 5 is 20.00, and 5 per cent of that is 1.00 in column 13. Here the value is added to the
    // line, unlike the discount of a sales return, so the total is 21.00.
    enter(QStringLiteral("5"));
    EXPECT_EQ(shown(w, 0, 13), QStringLiteral("1.00"));
    EXPECT_EQ(shown(w, 0, 14), QStringLiteral("21.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("21.00"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

    w->CmdSave->click();
    ASSERT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 97")).toLongLong();
    // The window has no godown box in its header, yet the document is stored with godown 3, that
    // of its line.
    EXPECT_EQ(boundRows(yr(), QStringLiteral("SELECT GdnId, STaxType FROM SP WHERE SPId = ?"), {spId}),
              QStringList{QStringLiteral("3|")});
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT PGdnId, CAST(Qty AS INTEGER), CAST(ExPUnit AS INTEGER) FROM SPDet "
                                       "WHERE SPId = ?"),
                        {spId}),
              QStringList{QStringLiteral("3|4|1")});
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT PrdEntId, GdnId, CAST(BasQty AS INTEGER) FROM PrdEntDet WHERE SPId = ?"),
                        {spId}),
              QStringList{QStringLiteral("%1|3|4").arg(b2)});

    // A second line in the other godown, added where the return is saved.
    RD::Loaded d = RD::LoadDoc(st(), spId, true);
    RD::Input in;
    in.header.docId = RD::KindPurchaseReturn;
    in.header.godownPerLine = true;
    // With newDoc off, the id and the links taken from the loaded return make the save replace
    // that return instead of adding another one.
    in.header.newDoc = false;
    in.header.spId = spId;
    in.header.links = d.links;
    in.header.docPref = d.docPref;
    in.header.docNo = QString::number(d.docNo);
    in.header.docDate = in.header.dueDate = d.docDate;
    in.header.partyId = in.header.loadedPartyId = supplier;
    in.header.costId = d.costId;
    // The second line is a copy of the first with another number, godown and batch, so it has the
    // same total of 21. That is why the net below is 42.
    TradeLine second = d.lines[0];
    second.sr = 2;
    second.gdnId = 2;
    second.batch = QStringLiteral("B1");
    second.expiry = QStringLiteral("30/Jun/2028");
    second.prdEntId = b1;
    in.lines = {d.lines[0], second};
    in.footer.net = in.footer.roundedNet = 42;
    ASSERT_TRUE(RD::SaveDoc(st(), in).saved()) << rec.texts().join(u'|').toStdString();
    rec.clear();

    // The drill-down opens a return whose lines lie in two godowns here.
    FrmRetPhrm* v = open(RD::KindPurchaseReturn, spId);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->objectName(), RD::WindowNameDG);
    EXPECT_EQ(shown(v, 0, 3), QStringLiteral("Front Store"));
    EXPECT_EQ(shown(v, 1, 3), QStringLiteral("Back Store"));
    EXPECT_EQ(shown(v, 1, 16), QStringLiteral("20"));
    v->CmdEdit->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(v->state.blnNewDoc || !v->CmdEdit->isEnabled());
    cell(*v, 1, 7);
    // Only the second line is changed, from 4 to 2. The rows read back must show the first line
    // still with 4 in godown 3, so that an edit of one line leaves the other as it was.
    enter(QStringLiteral("2"));
    v->CmdSave->click();
    ASSERT_TRUE(v->state.blnSaved) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(boundRows(yr(),
                        QStringLiteral("SELECT SrNo, PGdnId, CAST(Qty AS INTEGER) FROM SPDet WHERE SPId = ? ORDER BY "
                                       "SrNo"),
                        {spId}),
              (QStringList{QStringLiteral("1|3|4"), QStringLiteral("2|2|2")}));
    EXPECT_DOUBLE_EQ(yr().value(QStringLiteral("SELECT sum(Amt) FROM File2")).toDouble(),
                     yr().value(QStringLiteral("SELECT sum(DocAmt) FROM File1")).toDouble());

    FrmRetPhrm* x = open(RD::KindPurchaseReturn, spId);
    ASSERT_TRUE(x);
    x->CmdDelete->click();
    EXPECT_EQ(returns(RD::KindPurchaseReturn), 0) << rec.texts().join(u'|').toStdString();
    // The batch movements have to go with the document. If they stayed, the batches would still
    // count the returned quantities as gone.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 97")).toLongLong(), 0);
}

// Runs each test of the fixture once on each of the two backends, so the SQL written in these
// tests has to be understood by both.
INSTANTIATE_BOTH_BACKENDS(FrmRetPhrmWindowTest);

}  // namespace
