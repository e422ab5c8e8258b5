// The sales window's Save (F6) and Save & Print (F12) on a new wholesale bill.
#include "SalesSaveFixture.h"
#include "support/WindowKeys.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"
#include "core/MenuTree.h"
#include "core/ui/DateField.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "printing/layouts/TextLayouts.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/SalesWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Runs the sales window from the keyboard and then compares three things: the message boxes kept
// in rec, the state left on the window, and the rows written to the databases. newBill opens a
// window, starts a bill, picks the godown and party and loads one line, and takeBack can lay a
// pending return beside it. A test then presses F6 or F12. The settlement after a save is replaced
// by a counter, so billWiseDialogs tells whether a save got that far. Form options have to be set
// before newBill, since the window is built there.
class FrmSalesPhrmISaveTest : public SalesSaveFixture {
protected:
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        // A skip in GoogleTest ends just the function that raised it, so this SetUp goes on
        // running and has to ask for itself before it touches a database.
        if (IsSkipped())
            return;
        KeyFilter::install();
        setFormString(options({{4, '1'}, {20, '1'}}));
        set().execute(QStringLiteral("DELETE FROM FormDef2"));
    }

    // A wholesale window (or the menu's) on a new bill for RAMA MEDICALS with one line of B1.
    std::unique_ptr<FrmSalesPhrmI> newBill(bool withParty = true, const char* menu = "mnuSalesW1")
    {
        std::unique_ptr<FrmSalesPhrmI> w = createWindow(menu);
        EXPECT_NE(w, nullptr);
        w->wireSaveCommands();
        // The party's settlement after the save is the follow-ups' own test.
        w->showBillWise = [this](const BillWise::BillDoc&, const QString&) { ++billWiseDialogs; };
        // The settlement hook goes in after the wiring, so nothing the wiring sets up can replace
        // it.
        w->show();
        w->activateWindow();
        // Qt reports a focus widget for the active window, so the focus checks in the tests below
        // need this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // The wholesale window asks here whether to add a bill. With no answer queued the recorder
        // lets it go ahead, and the question stays in rec until it is cleared below.
        QTest::keyClick(w.get(), Qt::Key_F8);
        EXPECT_TRUE(w->state.blnNewDoc);
        // The batches lie in the main godown.
        w->CboGdn->setCurrentIndex(w->CboGdn->findData(1));
        w->state.ids.gdnId = 1;
        if (withParty) {
            w->TxtParty->setFocus();
            QTest::keyClicks(w->TxtParty, QStringLiteral("RAMA"));
            QTest::keyClick(w->TxtParty, Qt::Key_Tab);
        }
        // Typing can leave a drop-down list open, and an open popup could take the keys meant for
        // the bill.
        for (QComboBox* cb : w->findChildren<QComboBox*>())
            if (cb->view()->isVisible())
                cb->hidePopup();
        SalesDoc::LoadedDoc d;
        d.lines << line(1, LineSpec{});
        w->DisplaySalesLines(d);
        // The lines were put in without typing, so the totals have to be worked out before a save
        // reads them.
        w->CalNet();
        // Drops the boxes shown while the bill was set up, so that a later check on rec speaks of
        // the save alone.
        rec.clear();
        return w;
    }
    // A pending in-bill return of two units of the product, as the return
    // pop-up leaves it.
    void takeBack(FrmSalesPhrmI& w, long long prdId, const QString& batch)
    {
        // The header takes id 7 in the work tables and the line below names it as spId 7. Both
        // must agree with the lngSpIdTemp set at the end, or the save would not find the return.
        TestBill::workCopy(st())
            .id(7)
            .docId(96)
            .pref(QStringLiteral("WS"))
            .no(1)
            .date(w.DTPDate->date())
            .cntId(rama)
            .gdnId(1)
            .set(QStringLiteral("CostId"), 1)
            .upStk(QStringLiteral(""))
            .insert();
        TestBillLine::workCopy(st())
            .id(1)
            .spId(7)
            .srNo(1)
            .prdId(prdId)
            .qty(2)
            .unitId(2)
            .rate(9)
            .batchNo(batch)
            .insert();
        w.state.lngSpIdTemp = 7;
    }
    int billWiseDialogs = 0;
};

TEST_P(FrmSalesPhrmISaveTest, ButtonsCarryTheirCaptions)
{
    auto w = newBill();
    EXPECT_EQ(w->CmdSave->text(), QStringLiteral("&Save (F6)"));
    EXPECT_EQ(w->CmdsavePrint->text(), QStringLiteral("S&ave&&Print&&New (F12)"));
    EXPECT_EQ(w->CmdNew->text(), QStringLiteral("&New (F8)"));
}

TEST_P(FrmSalesPhrmISaveTest, SaveWritesTheBillAndClearsTheWindow)
{
    auto w = newBill();
    // Read before F6, because a completed save empties the window.
    const QString no = w->TxtDocNo->text();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->blnSaved);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocNo, Act1Id, UpStk FROM SP")),
              QStringList{QStringLiteral("docno=%1 act1id=%2 upstk=1").arg(no).arg(rama)});
    EXPECT_EQ(count(QStringLiteral("SPDet")), 1);
    EXPECT_EQ(count(QStringLiteral("MdlsDefM")), 2);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT SPId FROM SP")).toLongLong(), 1);
    EXPECT_EQ(billWiseDialogs, 1) << "the party settles the new bill";
    // Cleared for the next bill.
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_FALSE(w->state.lines.first().isProduct());
    EXPECT_EQ(w->state.ids.partyId, 0);
}

TEST_P(FrmSalesPhrmISaveTest, ARetailBillIsSavedWithItsDoctorAndPatientAndShowsThemWhenOpenedAgain)
{
    auto w = newBill(true, "mnuSalesR1");
    const QString no = w->TxtDocNo->text();
    // The blanks at both ends must be gone from the label and from the stored name.
    w->CboPatName->setEditText(QStringLiteral(" ASHA KULKARNI "));
    w->CboDrName->setEditText(QStringLiteral("DR RAO"));
    EXPECT_EQ(w->LblDrName->text(), QStringLiteral("DR RAO"));
    EXPECT_EQ(w->LblPatName->text(), QStringLiteral("ASHA KULKARNI"));
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(w->blnSaved);
    // A retail bill keeps its doctor in VehNo and its patient in TPTName, so a change to either
    // column touches these names too.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocId, VehNo, TPTName, IssTime FROM SP")),
              QStringList{QStringLiteral("docid=210 vehno=DR RAO tptname=ASHA KULKARNI isstime=0")});

    // Opened again by its number, the bill names them.
    WindowKeys::type(*w, w->TxtDocNo, no);
    EXPECT_EQ(w->state.lngTrnId, 1);
    EXPECT_EQ(w->LblDrName->text(), QStringLiteral("DR RAO"));
    EXPECT_EQ(w->LblPatName->text(), QStringLiteral("ASHA KULKARNI"));
    EXPECT_EQ(w->state.doctorName, QStringLiteral("DR RAO"));
    EXPECT_EQ(w->state.patientName, QStringLiteral("ASHA KULKARNI"));
}

TEST_P(FrmSalesPhrmISaveTest, SaveTurnsThePendingReturnIntoItsOwnDocument)
{
    auto w = newBill();
    takeBack(*w, 101, QStringLiteral("B1"));
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->blnSaved);
    // The two documents point at each other: bill 1 links to 2 and return 2 links to 1. The work
    // id 7 is not carried over.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, DocId, LinkId FROM SP ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=1 docid=93 linkid=2"), QStringLiteral("spid=2 docid=96 linkid=1")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId, Qty FROM SPDet WHERE SPId = 2")),
              QStringList{QStringLiteral("prdid=101 qty=2")});
    // Neither count can be negative, so a sum of 0 proves both work tables empty.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM SPDetT")).toInt() +
                  datWk().value(QStringLiteral("SELECT count(*) FROM SPT")).toInt(),
              0);
    EXPECT_EQ(w->state.lngSpIdTemp, 0);
}

TEST_P(FrmSalesPhrmISaveTest, AFailedFollowUpKeepsTheSavedBillAndTheNextSaveEditsIt)
{
    auto w = newBill();
    const QString no = w->TxtDocNo->text();
    // The return is of product 102 while the bill sells 101, so the line check at the end can tell
    // which document owns which line.
    takeBack(*w, 102, QStringLiteral(""));
    // The settlement runs once the bill is committed. An error here must neither undo the bill nor
    // lead the next save to write it again.
    w->showBillWise = [](const BillWise::BillDoc&, const QString&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Bill-wise"), QStringLiteral("7"),
                      QStringLiteral("settlement failed"));
    };
    QTest::keyClick(w.get(), Qt::Key_F6);

    // The box joins the step, the error's number 7 and its text. The "Bill-wise" given to the
    // error does not appear.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Saving 7 settlement failed")});
    // blnSaved stands for a save that finished with its follow-ups, so it stays false here
    // although the bill is in the database.
    EXPECT_FALSE(w->blnSaved);
    // The committed bill stays on screen, open for editing.
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_EQ(w->state.lngTrnId, 1);
    EXPECT_EQ(w->TxtDocNo->text(), no);
    EXPECT_TRUE(w->state.lines.first().isProduct());
    EXPECT_TRUE(w->CmdSave->isEnabled());

    QStringList operations;
    w->showBillWise = [&operations](const BillWise::BillDoc&, const QString& op) { operations << op; };
    rec.clear();
    QTest::keyClick(w.get(), Qt::Key_F6);

    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->blnSaved);
    EXPECT_EQ(operations, QStringList{QStringLiteral("2")}) << "the second save edits the bill";
    // One bill with its one return, one voucher, the stock moved once.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, DocId, DocNo, LinkId FROM SP ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=1 docid=93 docno=%1 linkid=2").arg(no),
                           QStringLiteral("spid=2 docid=96 docno=1 linkid=1")}));
    // A second save that added instead of rewriting would show below as 2 vouchers, a second stock
    // document, or more than the one row of 10 units.
    EXPECT_EQ(count(QStringLiteral("File1")), 1);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = 93")).toInt(), 1);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId, Qty FROM SF2 WHERE SF1Id IN (SELECT SF1Id FROM SF1 WHERE "
                                        "DocId = 93)")),
              QStringList{QStringLiteral("prdid=101 qty=10")});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 93")).toInt(), 1);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, PrdId FROM SPDet ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=1 prdid=101"), QStringLiteral("spid=2 prdid=102")}));
    EXPECT_TRUE(orphans().isEmpty()) << orphans().join(QLatin1Char('\n')).toStdString();
}

// A product deleted from the grid takes its whole line away: the lines below
// move up whole, each with its pack figure, and the bill saves the lines left.
TEST_P(FrmSalesPhrmISaveTest, ADeletedLineTakesItsPackAwayAndTheLinesBelowMoveUpWhole)
{
    auto w = newBill();
    LineSpec five;
    five.qty = 5;
    SalesDoc::LoadedDoc d;
    d.lines << line(1, LineSpec{}) << line(2, twoBoxes()) << line(3, five);
    // Three different pack texts make a pack left behind visible: after the delete, row 1 must
    // show "2.5 Strip" and not "1x15".
    const char* packs[] = {"10's", "1x15", "2.5 Strip"};
    for (int i = 0; i < 3; ++i)
        SalesDoc::SetCell(d.lines[i], SalesDoc::ColPack, QString::fromLatin1(packs[i]));
    w->DisplaySalesLines(d);
    w->CalNet();
    ASSERT_EQ(w->state.lines.size(), 4);
    // Copied before the delete. The serial number, 3 becoming 2, is the one thing about the line
    // that may change, so the whole line can be compared.
    SalesDoc::SalesLine third = w->state.lines[2];
    third.sr = 2;

    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(1, SalesDoc::ColCode));
    rec.answers.push_back(Msg::Yes);
    QTest::keyClick(w->Fg, Qt::Key_Delete);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the product?")});
    ASSERT_EQ(w->state.lines.size(), 3);  // two lines and the entry row
    EXPECT_TRUE(w->state.lines[1] == third);
    EXPECT_EQ(w->cellText(1, SalesDoc::ColPack), QStringLiteral("2.5 Strip"));
    EXPECT_EQ(w->cellText(2, SalesDoc::ColSr), QStringLiteral("3"));
    EXPECT_FALSE(w->state.lines[2].isProduct());

    rec.clear();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_TRUE(w->blnSaved) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The serial numbers close up to 1 and 2, and Qty2 follows each line's own pack: 10 for "10's"
    // and 2.5 for "2.5 Strip".
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, PrdId, Qty, UnitId, Qty2 FROM SPDet ORDER BY SrNo")),
              (QStringList{QStringLiteral("srno=1 prdid=101 qty=10 unitid=2 qty2=10"),
                           QStringLiteral("srno=2 prdid=101 qty=5 unitid=2 qty2=2.5")}));
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

TEST_P(FrmSalesPhrmISaveTest, RefusedCheckSavesNothingAndKeepsTheBill)
{
    auto w = newBill(false);
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_FALSE(w->blnSaved);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the party.")});
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
    EXPECT_TRUE(w->state.lines.first().isProduct());
    EXPECT_EQ(QApplication::focusWidget(), w->TxtParty);
}

TEST_P(FrmSalesPhrmISaveTest, BillDateTypedIsSavedAsTypedAndADayThatDoesNotExistIsRefused)
{
    // A date outside the financial year would be moved into it, and the typed day could then not
    // be found again in the saved row.
    ASSERT_TRUE(st().gdtFrDate <= QDate(2027, 2, 28) && QDate(2027, 2, 28) <= st().gdtToDate);
    auto w = newBill();
    w->DTPDate->setFocus();
    w->DTPDate->selectAll();
    QTest::keyClicks(w->DTPDate, QStringLiteral("31/02/2027"));
    QTest::keyClick(w->DTPDate, Qt::Key_Return);
    const QStringList refused{QStringLiteral("There is no such date as 31/02/2027.")};
    EXPECT_EQ(rec.texts(), refused);
    EXPECT_EQ(QApplication::focusWidget(), w->DTPDate);
    // The refused text stays in the field, so the user can correct it instead of typing the whole
    // date again.
    EXPECT_EQ(w->DTPDate->text(), QStringLiteral("31/02/2027"));
    // Saving with the day still there says so again and saves nothing.
    rec.clear();
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_FALSE(w->blnSaved);
    EXPECT_EQ(rec.texts(), refused);
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
    EXPECT_EQ(QApplication::focusWidget(), w->DTPDate);

    rec.clear();
    w->DTPDate->selectAll();
    // A month of one digit and a year of two are accepted and written out in full, as 28/02/2027.
    QTest::keyClicks(w->DTPDate, QStringLiteral("28/2/27"));
    QTest::keyClick(w->DTPDate, Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->DTPDate->text(), QStringLiteral("28/02/2027"));
    EXPECT_NE(QApplication::focusWidget(), w->DTPDate);
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_TRUE(w->blnSaved) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocDate FROM SP")), QStringList{QStringLiteral("docdate=2027-02-28")});
}

TEST_P(FrmSalesPhrmISaveTest, SaveAndPrintPrintsTheSavedBill)
{
    // The company's factory formats give way to the one under test.
    set().execute(QStringLiteral("DELETE FROM PrnFrmt"));
    TestPrintFormat(st()).id(1).kind(2).docId(93).name("2").insert();
    QStringList ran;
    // The layout is registered by name outside the window and holds a reference to ran, so it has
    // to be removed before this test returns.
    TextLayouts::Add(QStringLiteral("mdlBill8X6"), [&](AppState&, const PrintRequest& r, int) {
        ran << QStringLiteral("%1 %2 %3").arg(r.spId).arg(r.docId).arg(r.amtWords.left(7));
    });
    auto w = newBill();
    // Mode 0 prints straight away. Other modes, such as 3, open a dialog that would wait for an
    // answer.
    w->settings.intPrintMode = 0;
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_TRUE(w->blnSaved);
    EXPECT_EQ(ran, QStringList{QStringLiteral("1 93 Rupees ")});
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    TextLayouts::Remove(QStringLiteral("mdlBill8X6"));
}

// TEST_P bodies do not run by themselves. This supplies the parameters they are run with.
INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmISaveTest);

}  // namespace
