// The pharmacy challan window: opened with a challan handed over, shown,
// browsed, edited and saved, printed, deleted, and refused when a sales bill
// was made from it.
#include "sales/ChallanData.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "printing/mdlTextPrint.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "challan/ChallanDoc.h"
#include "challan/ui/FrmDCPhrm.h"
#include "sales/SalesTestWindows.h"
#include "support/SearchKeys.h"
#include "support/WindowKeys.h"
#include "support/WindowSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace CD = ChallanDoc;

// Each test starts from one saved challan, DC 4 for 4 of batch B1, and drives the real window over
// it. Message boxes are answered and recorded through rec, and prints land in the lists below, so
// a test can check what the user would have been asked or handed.
class FrmDCPhrmTest : public ChallanData {
protected:
    void SetUp() override
    {
        ChallanData::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the store is used.
        if (IsSkipped())
            return;
        // Built only now because it needs the store that the base SetUp prepares; that is why the
        // member is an optional.
        session.emplace(st(), &SalesTestWindows::registerAll);
        // Tax in the footer, so the window opens without asking.
        st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName = 'FrmDCPhrm'"));
        b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        // The batch gets 20 in stock before the challan's date. The challan below takes 4, which
        // leaves the 16 that chooseB1 and the balance messages rely on.
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
        CD::Input in;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = QStringLiteral("4");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = QDate(2026, 6, 1);
        in.header.partyId = rama;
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
        l.qty = 4.0;
        l.rate = 10.0;
        l.actualRate = 10.0;
        l.mrp = 15.0;
        in.lines << l;
        // Saved through the document code and not the window, so the window tests begin from a
        // known stored challan. If this assertion fails, googletest does not run the test body.
        const CD::Result r = CD::SaveDoc(st(), in);
        ASSERT_TRUE(r.saved());
        spId = r.spId;
        // Drops whatever was recorded while the data was set up, so tests can assert that no box
        // appeared.
        rec.clear();
    }

    void TearDown() override
    {
        // The windows go first, then the session, then the base data, the reverse of the order
        // they were set up in. googletest also calls this after a skipped SetUp, when both the
        // list and the optional are simply empty.
        windows.clear();
        session.reset();
        ChallanData::TearDown();
    }

    // The window as the drill-down opens it on the challan.
    FrmDCPhrm* openOnChallan()
    {
        // The cast gives null when no window, or one of another type, comes back; callers assert
        // on the result before using it.
        auto* w = qobject_cast<FrmDCPhrm*>(LibProc02::ShowDocForm(st(), 95, spId));
        if (w) {
            // The fixture owns the window from here on. The returned pointer is only borrowed and
            // is good until TearDown clears the list.
            windows.emplace_back(w);
            // Replaces the print dialog with a recorder, so a click on print returns at once and
            // the test can inspect the caption and the request.
            w->printDialog = [this](const QString& caption, const PrintRequest& r) {
                printed << caption;
                requests << r;
            };
        }
        return w;
    }
    // Reads the text the grid displays, formatting included, so amounts are compared as "40.00"
    // and not as numbers.
    QString shown(FrmDCPhrm* w, int row, int col) const { return w->Fg->model()->index(row, col).data().toString(); }
    long long challans() { return yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 95")).toLongLong(); }
    void billIt()
    {
        // The bill's prefix S, number 7 and date are what the refusal message later quotes as 'S7
        // Dated 05-06-2026'. The challan counts as billed through its LinkId, so this must run
        // before the test tries to edit or delete.
        const long long bill = header(93, QDate(2026, 6, 5), rama, QStringLiteral("S"), 7);
        yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {bill, spId});
    }

    // A new challan begun under DC 9 in the back store for RAMA.
    FrmDCPhrm* openNewChallan()
    {
        auto* w = qobject_cast<FrmDCPhrm*>(LibProc02::ShowDocForm(st(), 95));
        if (!w)
            return nullptr;
        windows.emplace_back(w);
        w->printDialog = [this](const QString& caption, const PrintRequest& r) {
            printed << caption;
            requests << r;
        };
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
        // The answer has to be queued before the number is typed, because a free number raises the
        // question about adding a new DC at once.
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("9"));
        WindowKeys::type(*w, w->TxtParty, QStringLiteral("RAMA"));
        WindowKeys::type(*w, w->CboGdn, QStringLiteral("Back Store"));
        // Forgets that question, so tests start with an empty record.
        rec.clear();
        return w;
    }
    static void cell(FrmDCPhrm& w, int row, int col)
    {
        // Key presses need an active window to reach the grid, so activation is waited for before
        // focus is set.
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
        // Lets events queued by the focus and cell change run before the test sends keys.
        QCoreApplication::processEvents();
    }
    static void enter(const QString& text)
    {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    // The batch pop-up choosing B1 with the balance left after the first challan.
    int chooseB1(FrmDCPhrm* w, int row)
    {
        // Writes straight into the window's model line, as a pop-up's choice would. The reference
        // must not be kept past a change to the list of lines.
        TradeLine& l = w->state.lines[row];
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("30/Jun/2028");
        l.prdEntId = b1;
        l.available = 16.0;
        l.rate = 10.0;
        l.basRate = 10.0;
        l.mrp = 15.0;
        l.mrpPerBase = 15.0;
        // Non-zero means a batch was chosen; the test that returns 0 sees the line dropped
        // instead.
        return 1;
    }

    long long spId = 0;
    long long b1 = 0;
    QStringList printed;
    QList<PrintRequest> requests;  // what each print was handed
    std::optional<WindowSession> session;
    // Declared after session, so the windows are also destroyed before it if TearDown has not
    // emptied the list.
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_P(FrmDCPhrmTest, OpensOnTheHandedOverChallanAndShowsIt)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DC"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("DC"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("4"));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    EXPECT_EQ(shown(w, 0, 3), QStringLiteral("B1"));
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("4"));
    // 4 at a rate of 10 gives 40.00.
    EXPECT_EQ(shown(w, 0, 16), QStringLiteral("40.00"));
    EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));  // the empty entry row
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("40.00"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    EXPECT_TRUE(w->CmdDelete->isEnabled());
    EXPECT_TRUE(w->CmdPrint->isEnabled());
    EXPECT_EQ(w->CmdPrint->objectName(), QStringLiteral("cmdPrint"));
    // Tax in the footer: the line tax columns are hidden.
    EXPECT_TRUE(w->Fg->isColumnHidden(14));
    EXPECT_FALSE(w->TxtSTaxRate->isHidden());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
}

TEST_P(FrmDCPhrmTest, EditedAndSavedKeepsItsNumber)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    EXPECT_TRUE(w->CmdSave->isEnabled());
    w->txtRmk->setText(QStringLiteral("second"));
    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // A single row with the old SPId shows that the save updated the challan in place and did not
    // add a second one.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT SPId, DocPref, DocNo, DocRmk FROM SP WHERE DocId = 95")),
              QStringList{QStringLiteral("%1|DC|4|second").arg(spId)});
    // The stock entry is still one row, so saving again has not taken the quantity out twice.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 1);
    // After the save the window no longer holds the challan as its current one.
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_TRUE(w->TxtDocNo->text().isEmpty() || w->TxtDocNo->isEnabled());
}

// The figures a loaded challan shows are the model's, and the save takes its
// footer and the print their net from the model as stored.
TEST_P(FrmDCPhrmTest, TheFiguresShownAreTheModelsAndTheSaveTakesThem)
{
    // Written to the table before the window opens, so the figures must come from the load. Net is
    // 40 - 1 + 2 = 41, and the stored round-off of 0.25 makes 41.25.
    yr().exec(QStringLiteral("UPDATE SP SET DiscVal = 1, AddOthVal = 2, RoundUp = 0.25 WHERE SPId = ?"), {spId});
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    const ChallanLines::Totals& t = w->state.totals;
    EXPECT_DOUBLE_EQ(t.gross, 40);
    // 4 at an MRP of 15.
    EXPECT_DOUBLE_EQ(t.totMRP, 60);
    EXPECT_DOUBLE_EQ(t.net, 41);
    EXPECT_DOUBLE_EQ(t.roundOff, 0.25);
    EXPECT_DOUBLE_EQ(t.roundedNet, 41.25);
    EXPECT_EQ(w->LblGross->text(), LibFun01::FormatAmount(t.gross));
    EXPECT_EQ(w->LblTotMRP->text(), LibFun01::FormatAmount(t.totMRP));
    EXPECT_EQ(w->LblTotFG->text(), LibFun01::FormatAmount(t.totFG));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("41.00"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("41.25"));
    EXPECT_EQ(w->saveInput().footer.net, 41);
    EXPECT_EQ(w->saveInput().footer.roundOff, 0.25);

    w->CmdPrint->click();
    ASSERT_EQ(requests.size(), 1);
    // The print is handed the net of 41, not the rounded 41.25.
    EXPECT_EQ(requests[0], PrintRequest::of(95, spId, 41));
}

TEST_P(FrmDCPhrmTest, PrintHandsTheChallanOver)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    w->CmdPrint->click();
    EXPECT_EQ(printed, QStringList{QStringLiteral("Delivery Challan")});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].docId, 95);
    EXPECT_EQ(requests[0].spId, spId);
    // The words are made from the net label, which ties the printed amount to the figure on
    // screen.
    EXPECT_EQ(requests[0].amtWords, mdlTextPrint::KvToWords(LibFun01::Val(w->LblNet->text())));
    EXPECT_FALSE(requests[0].amtWords.isEmpty());
}

TEST_P(FrmDCPhrmTest, DeletedAfterTheQuestion)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    // Answering No must leave the challan in place; only the second round, answered Yes, removes
    // it together with its stock entry.
    rec.answers = {Msg::No};
    w->CmdDelete->click();
    EXPECT_EQ(challans(), 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, CD::MsgDeleteAsk);
    rec.clear();
    rec.answers = {Msg::Yes};
    w->CmdDelete->click();
    EXPECT_EQ(challans(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 0);
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_FALSE(w->CmdEdit->isEnabled());
}

TEST_P(FrmDCPhrmTest, BilledChallanIsNeitherEditedNorDeleted)
{
    billIt();
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can't Edit/Update. Sales bill 'S7 Dated 05-06-2026' is prepared "
                                                "using this challan."));
    EXPECT_TRUE(rec.boxes[0].title.isEmpty());
    EXPECT_TRUE(w->CmdEdit->isEnabled());  // still viewing
    rec.clear();
    w->CmdDelete->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("Can't Delete. Sales bill 'S7 Dated 05-06-2026' is prepared using this challan."));
    EXPECT_EQ(challans(), 1);
    // Printing still works.
    w->CmdPrint->click();
    EXPECT_EQ(printed.size(), 1);
}

TEST_P(FrmDCPhrmTest, BrowsingStopsAtTheEndsOfTheSeries)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    // The series holds a single challan, so it is both the first and the last: moving either way
    // reports an end and DC 4 stays shown.
    w->cmdUp->click();
    EXPECT_EQ(w->state.lngTrnId, spId);
    w->cmdUp->click();
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Last Bill of the series"));
    w->cmdDown->click();
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("First Bill of the series"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("4"));
}

// The number bar: a saved challan's number shows it; a free number asks
// before a new challan begins.
TEST_P(FrmDCPhrmTest, TypedNumberShowsTheChallanOrAsksForANewOne)
{
    auto* w = qobject_cast<FrmDCPhrm*>(LibProc02::ShowDocForm(st(), 95));
    ASSERT_TRUE(w);
    windows.emplace_back(w);
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("DC"));  // the latest challan's prefix
    WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
    // Entering the prefix proposes the next number, one past the saved 4.
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("5"));
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("4"));
    EXPECT_EQ(w->state.lngTrnId, spId);
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    rec.answers = {Msg::Yes};
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("9"));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Do you want to add new DC?"));
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("9"));
}

// Lines typed by code and by name: the batch pop-up, the balance check, the
// amounts, a deleted line, the footer discount, then the save.
TEST_P(FrmDCPhrmTest, LinesTypedWithBatchesAndSaved)
{
    FrmDCPhrm* w = openNewChallan();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->state.blnNewDoc);
    // The pop-up left without a batch: the line goes.
    w->pickBatch = [](int) { return 0; };
    cell(*w, 0, 1);
    enter(QStringLiteral(" cro "));
    EXPECT_FALSE(w->state.lines[0].isProduct());
    EXPECT_EQ(w->state.lines.size(), 1);
    // A code no product has keeps the editor open.
    cell(*w, 0, 1);
    enter(QStringLiteral("NONE"));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("There is no product with this code!"));
    EXPECT_TRUE(w->txtGrid->isVisible());
    WindowKeys::press(Qt::Key_Escape);
    rec.clear();

    w->pickBatch = [this, w](int row) { return chooseB1(w, row); };
    cell(*w, 0, 1);
    enter(QStringLiteral("cro"));
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    EXPECT_EQ(shown(w, 0, 3), QStringLiteral("B1"));
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("1"));
    EXPECT_EQ(shown(w, 0, 16), QStringLiteral("10.00"));
    EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));
    cell(*w, 0, 6);
    // 17 is one more than the balance of 16, so the entry is refused.
    enter(QStringLiteral("17"));
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity!")});
    rec.clear();
    // The refused 17 is still in the open editor; selecting it lets the 3 replace it and not be
    // added to it.
    w->txtGrid->selectAll();
    enter(QStringLiteral("3"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("3"));
    EXPECT_EQ(shown(w, 0, 10), QStringLiteral("30.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("30.00"));
    cell(*w, 0, 7);
    // Less than 16 by itself, but it is counted with the quantity of 3 already on the line: 3 + 14
    // = 17.
    enter(QStringLiteral("14"));
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity! 16")});
    rec.clear();
    WindowKeys::press(Qt::Key_Escape);

    // By name: the picker's product, without batches, at quantity 1.
    QString seed;
    w->pickProduct = [&seed](const QString& s) {
        seed = s;
        ProductChoice::Chosen c;
        c.prdId = 101;
        c.name = QStringLiteral("PARACETAMOL 500");
        c.code = QStringLiteral("PCM");
        return c;
    };
    cell(*w, 1, 2);
    // The key that starts typing in the name column is passed on to the picker as its seed.
    QTest::keyClick(w->Fg, Qt::Key_P);
    EXPECT_EQ(seed, QStringLiteral("P"));
    EXPECT_EQ(shown(w, 1, 2), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(shown(w, 1, 6), QStringLiteral("1"));
    cell(*w, 1, 8);
    // One at 5 gives 5.00, and with CROCIN's 30.00 the gross becomes 35.00.
    enter(QStringLiteral("5"));
    EXPECT_EQ(shown(w, 1, 16), QStringLiteral("5.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("35.00"));
    // Deleted after the question: the entry row follows as line 2.
    cell(*w, 1, 1);
    rec.answers = {Msg::Yes};
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the product?")});
    rec.clear();
    // What remains is the CROCIN line and the empty entry row.
    EXPECT_EQ(w->state.lines.size(), 2);
    EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));
    EXPECT_TRUE(shown(w, 1, 2).isEmpty());
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("30.00"));

    // 10 percent of the gross of 30.00 is 3.00, leaving a net of 27.00.
    WindowKeys::type(*w, w->TxtDiscRate, QStringLiteral("10"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("3.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("27.00"));

    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // One row only: neither the deleted product nor the empty entry row reaches the table. The
    // casts keep decimals out of the compared text.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT d.PrdId, CAST(d.Qty AS INTEGER), d.RgEntNo, CAST(s.DiscVal AS "
                                             "INTEGER) FROM SPDet d JOIN SP s ON s.SPId = d.SPId WHERE s.DocId = 95 "
                                             "AND s.DocNo = 9")),
              QStringList{QStringLiteral("103|3|B1|3")});
}

// A saved challan shown and not being edited takes no keys in its grid.
// The challan's product search keeps every key typed while it opens.
TEST_P(FrmDCPhrmTest, EveryKeyTypedWhileTheSearchOpensReachesIt)
{
    FrmDCPhrm* w = openNewChallan();
    ASSERT_TRUE(w);
    cell(*w, 0, 2);
    // The keys are sent in three parts, and all must arrive in order with the first letter in
    // upper case. The grid's own editor must stay empty, which shows that none of them strayed
    // there.
    EXPECT_EQ(SearchKeys::typedIntoSearch(QStringLiteral("FrmPrdSelect"), QStringLiteral("txtPrd"), QStringLiteral("a"),
                                          QStringLiteral("mo"), QStringLiteral("xy")),
              QStringLiteral("Amoxy"));
    EXPECT_EQ(w->txtGrid->text(), QString());
}

TEST_P(FrmDCPhrmTest, ShownChallanGridTakesNoKeys)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    cell(*w, 0, 6);
    QTest::keyClick(w->Fg, Qt::Key_7);
    EXPECT_FALSE(w->txtGrid->isVisible());
    // Delete must not even raise its question here, as the empty record below shows.
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("4"));
}

// The hidden product id column keeps every digit of a large id.
TEST_P(FrmDCPhrmTest, TheHiddenProductIdKeepsEveryDigit)
{
    FrmDCPhrm* w = openNewChallan();
    ASSERT_TRUE(w);
    const int column = w->col(FrmDCPhrm::Col::PrdId);
    ASSERT_GE(column, 0);
    TradeLine l;
    // Eight digits, because Qt's default number formatting of a double keeps six and would turn
    // this into 1.23457e+07.
    l.productId = 12345678;
    EXPECT_EQ(w->CellText(l, column), QStringLiteral("12345678"));
    // A line without a product shows blank, not a zero.
    EXPECT_EQ(w->CellText(TradeLine{}, column), QString());
}

TEST_P(FrmDCPhrmTest, TabWalksTheDispatchBoxesInTheirOrder)
{
    FrmDCPhrm* w = openNewChallan();
    ASSERT_TRUE(w);
    EXPECT_EQ(WindowKeys::tabStops(*w, w->txtOrderNo, 9),
              QStringList({"txtOrderNo", "DTPOrderDate", "TxtDispTrue", "txtDispDocNo", "DTPDispDocDate",
                           "txtDestination", "TxtTermDelevary", "CmbFrieghtType", "TxtFrieghtValue"}));
}

// TEST_P bodies run only once the suite is instantiated, so the tests above depend on this line to
// run against both backends.
INSTANTIATE_BOTH_BACKENDS(FrmDCPhrmTest);

}  // namespace
