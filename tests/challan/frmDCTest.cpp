// The general challan window in both its forms: a challan typed, saved,
// shown, edited and deleted; a challan an invoice was made from is neither
// edited nor deleted; the godown-per-line form keeps each line's godown.
#include "sales/ChallanData.h"

#include "core/KVChkRgt.h"
#include "core/ui/DateField.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "challan/ChallanDoc.h"
#include "sales/SalesTestWindows.h"
#include "challan/ui/frmDC.h"
#include "support/WindowKeys.h"
#include "support/WindowSession.h"
#include "support/TestRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace CD = ChallanDoc;

// The tests drive the real windows by simulated keys and by calling their click slots, then read
// the result from three places: the window's state, the recorded message boxes and the rows of the
// year database. The session and the windows live for one test and are taken down in the reverse
// order of their making.
class frmDCTest : public ChallanData {
protected:
    // A skip raised in the base SetUp only returns from that function, so it has to be asked for
    // here; otherwise the session would be built on a state the base never finished.
    void SetUp() override
    {
        ChallanData::SetUp();
        if (IsSkipped())
            return;
        // The registration function goes in with the state, because the tests open their windows
        // by name through LibProc02::OpenWindow.
        session.emplace(st(), &SalesTestWindows::registerAll);
    }

    // The order matters: the windows go first, while the session and the state they were opened
    // with still exist, then the session, and the base fixture's own data last.
    void TearDown() override
    {
        windows.clear();
        session.reset();
        ChallanData::TearDown();
    }

    // Opens a window by its registered name and shows it; an openId of 0 is the default and stands
    // for no stored challan. The cast gives null when the window is missing or of another class,
    // so callers assert on the result. The pointer is only borrowed: the windows vector owns the
    // widget until TearDown.
    frmDC* open(const QString& name, long long openId = 0)
    {
        auto* w = qobject_cast<frmDC*>(LibProc02::OpenWindow(st(), name, {.openId = openId}, true));
        if (w) {
            windows.emplace_back(w);
            // The print step is replaced by a recorder, so a save with print runs to its end
            // without a dialog. It captures the fixture, which outlives the windows because
            // TearDown deletes them.
            w->printDialog = [this](const QString& caption, const PrintRequest& r) {
                printed << caption;
                requests << r;
            };
            w->show();
            w->activateWindow();
            // Simulated keys need an active window to land in. EXPECT is used here since ASSERT
            // cannot stand in a function that returns a value.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Makes one grid cell current, which has to come before enter(), as that helper names no
    // target of its own. Rows and columns count from 0.
    static void cell(frmDC& w, int row, int col)
    {
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
        // Lets the events queued by the focus and cell change run before any key is typed.
        QCoreApplication::processEvents();
    }
    // Types into whatever the last cell() call made current and commits with Return.
    static void enter(const QString& text)
    {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    // Reads the display text from the grid's model, so it is what the user sees, formatting
    // included: an amount comes back as "12.00" and not as 12. A cell outside the model gives an
    // empty text.
    QString shown(frmDC* w, int row, int col) const { return w->Fg->model()->index(row, col).data().toString(); }
    // A new challan DC 5 for RAMA begun in the window.
    void begin(frmDC* w)
    {
        // The prefix, the number and the party are filled in this order, each through its own
        // field.
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
        // The answer is queued before the number is typed, so a question raised from there on is
        // met with Yes instead of going unanswered.
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("5"));
        WindowKeys::type(*w, w->TxtParty, QStringLiteral("RAMA"));
        // Boxes shown while beginning are forgotten, so the tests count only what comes after.
        rec.clear();
    }

    // Captions and requests are appended together, so the same index in both lists belongs to one
    // print.
    QStringList printed;
    QList<PrintRequest> requests;  // what each print was handed
    // Optional, because it can be made only after the base SetUp and must be gone before the base
    // TearDown.
    std::optional<WindowSession> session;
    // Owns every window open() returned; clearing it deletes them.
    std::vector<std::unique_ptr<QWidget>> windows;
};

// One challan goes through its life in three windows: the first types and saves it, the second
// loads it by its id and edits it, the third deletes it. The earlier windows stay open meanwhile.
TEST_P(frmDCTest, ChallanTypedSavedShownEditedAndDeleted)
{
    frmDC* w = open(QStringLiteral("frmDC"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmDC"));
    // No editor stands over the grid of the empty window.
    for (QWidget* e :
         std::initializer_list<QWidget*>{w->txtGrid, w->CboUnit1, w->DTPFgDate, w->cboTaxType, w->CboPrd, w->GdnList})
        EXPECT_FALSE(e->isVisible()) << e->objectName().toStdString();
    begin(w);
    ASSERT_TRUE(w->state.blnNewDoc) << rec.texts().join(u'|').toStdString();
    cell(*w, 0, 1);
    enter(QStringLiteral("PCM"));
    // Everything below needs a product on the line, so the test stops here with the recorded boxes
    // as the reason if the code was not taken.
    ASSERT_TRUE(w->state.lines[0].isProduct()) << rec.texts().join(u'|').toStdString();
    // The quantity starts at 1 as soon as the product is chosen, before anything is typed in
    // column 4.
    EXPECT_EQ(shown(w, 0, 4), QStringLiteral("1"));
    cell(*w, 0, 4);
    enter(QStringLiteral("3"));
    cell(*w, 0, 6);
    enter(QStringLiteral("4"));
    // Quantity 3 in column 4 times rate 4 in column 6 gives 12.00 in column 7, and with a single
    // line the gross is the same.
    EXPECT_EQ(shown(w, 0, 7), QStringLiteral("12.00"));
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("12.00"));
    EXPECT_EQ(w->state.lines.size(), 2);  // the line and the empty entry row
    w->CmdsavePrint_Click();
    ASSERT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(printed, QStringList{QStringLiteral("Delivery Challan Report")});
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 10")).toLongLong();
    // An id of 0 would make the later open() the same as opening with no challan at all, so it
    // must be a real one.
    ASSERT_GT(spId, 0);
    ASSERT_EQ(requests.size(), 1);
    // The print is handed the kind, the stored id and the total, so it can only be right if the
    // saving came before the printing.
    EXPECT_EQ(requests[0], PrintRequest::of(CD::KindGeneral, spId, 12.00));
    // The whole list is compared, so this also proves that there is exactly one header row. The
    // columns of a row are joined by a bar.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT DocPref, DocNo, Act1Id, GdnId FROM SP")),
              QStringList{QStringLiteral("DC|5|%1|%2").arg(rama).arg(w->state.ids.gdnId)});
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PrdId, Qty, Rate FROM SPDet")),
              QStringList{QStringLiteral("101|3.00|4.00")});

    // Shown again, edited and deleted.
    frmDC* again = open(QStringLiteral("frmDC"), spId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->state.lngTrnId, spId);
    EXPECT_EQ(shown(again, 0, 2), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(again->LblNet->text(), QStringLiteral("12.00"));
    // A stored challan is opened for viewing; the edit button turning disabled is the sign that
    // the window went into editing.
    again->CmdEdit_Click();
    ASSERT_FALSE(again->CmdEdit->isEnabled());
    cell(*again, 0, 4);
    enter(QStringLiteral("5"));
    again->CmdSave_Click();
    ASSERT_TRUE(again->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // One row with 5.00 shows that the edit replaced the stock row of quantity 3 and did not add a
    // second one beside it.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT Qty FROM SF2")), QStringList{QStringLiteral("5.00")});

    frmDC* third = open(QStringLiteral("frmDC"), spId);
    rec.answers = {Msg::Yes};
    third->CmdDelete_Click();
    // The record was last cleared in begin(), so the exact list also shows that saving, printing
    // and editing raised no box of their own.
    EXPECT_EQ(rec.texts(), QStringList{CD::MsgDeleteAskGeneral});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 10")).toLongLong(), 0);
}

// A code no product has is refused with the validation box and leaves the
// line empty; a code typed in lower case between spaces takes its product.
TEST_P(frmDCTest, ProductCodeTypedInALine)
{
    frmDC* w = open(QStringLiteral("frmDC"));
    ASSERT_NE(w, nullptr);
    begin(w);
    ASSERT_TRUE(w->state.blnNewDoc) << rec.texts().join(u'|').toStdString();
    cell(*w, 0, 1);
    enter(QStringLiteral("NONE"));
    // Exactly one box: the refused code must not be reported a second time when the entry is left.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no product with this code!"));
    EXPECT_FALSE(w->state.lines[0].isProduct());
    // Escape comes before the cell is chosen again, so the second code is not typed on top of the
    // refused one.
    WindowKeys::press(Qt::Key_Escape);
    rec.clear();
    cell(*w, 0, 1);
    // The spaces and the lower case must both be ignored: " pcm " has to find PCM, product 101.
    enter(QStringLiteral(" pcm "));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    ASSERT_TRUE(w->state.lines[0].isProduct());
    EXPECT_EQ(w->state.lines[0].prdId(), 101);
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("PARACETAMOL 500"));
}

// Both forms refuse to change a challan a standard invoice was made from.
TEST_P(frmDCTest, InvoicedChallanIsNeitherEditedNorDeleted)
{
    // The challan is stored through SaveDoc and not typed, so that both forms can be given the
    // same one.
    CD::Input in;
    in.header.docId = CD::KindGeneral;
    in.header.docPref = QStringLiteral("DC");
    in.header.docNo = QStringLiteral("1");
    in.header.docDate = QDate(2026, 6, 1);
    in.header.dueDate = in.header.docDate;
    in.header.partyId = rama;
    in.header.gdnId = 1;
    TradeLine l;
    l.sr = 1;
    l.productId = 101;
    l.unitId = 2;
    l.qty = 2.0;
    l.rate = 5.0;
    in.lines << l;
    const CD::Result r = CD::SaveDoc(st(), in);
    ASSERT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
    // Prefix I, number 3 and the date 5 June 2026 come back in the refusal as 'I3 Dated
    // 05-06-2026'.
    const long long invoice = header(7, QDate(2026, 6, 5), rama, QStringLiteral("I"), 3);
    // The invoice's DCGRN holds the challan's SPId. This link is what makes the challan count as
    // invoiced; before it is set the two rows have nothing to do with each other.
    yr().execute(QStringLiteral("UPDATE SP SET DCGRN = ? WHERE SPId = ?"), {r.spId, invoice});
    for (const QString& name : {QStringLiteral("frmDC"), QStringLiteral("frmDCDG")}) {
        SCOPED_TRACE(name.toStdString());
        frmDC* w = open(name, r.spId);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->state.lngTrnId, r.spId);
        // Cleared after opening, so the list below holds the answers to the two clicks and nothing
        // else.
        rec.clear();
        // No answer is queued for the deletion: the refusal has to come instead of the question
        // whether to delete, and the exact list of two texts proves it.
        w->CmdEdit_Click();
        w->CmdDelete_Click();
        EXPECT_EQ(
            rec.texts(),
            (QStringList{
                QStringLiteral("Can't Edit/Update. Sales bill 'I3 Dated 05-06-2026' is prepared using this challan."),
                QStringLiteral("Can't Delete. Sales bill 'I3 Dated 05-06-2026' is prepared using this challan.")}));
        // Still enabled means that the window did not enter editing, as the button is disabled
        // there.
        EXPECT_TRUE(w->CmdEdit->isEnabled());
    }
    // Counted after both forms have tried: the challan's single line is still stored. The invoice
    // was made as a header without lines, so it adds none.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SPDet")).toLongLong(), 1);
}

// The godown-per-line form: no header godown, each line's godown chosen in
// its list and kept in the line's rows, the headers' godown 0.
TEST_P(frmDCTest, GodownPerLineKeepsEachLinesGodown)
{
    TestGodown(st()).id(7).locId(1).code(QStringLiteral("FRONT")).name(QStringLiteral("Front Store")).insert();
    // The second godown belongs to another location and must not be offered in the list; the first
    // one must be.
    TestGodown(st()).id(8).locId(2).code(QStringLiteral("FAR")).name(QStringLiteral("Far Store")).insert();
    frmDC* w = open(QStringLiteral("frmDCDG"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmDCDG"));
    EXPECT_EQ(w->Fg->model()->columnCount(), 12);
    begin(w);
    ASSERT_TRUE(w->state.blnNewDoc);
    // Two lines with the same product but different godowns, so a godown kept once for the whole
    // challan would show up as a failure. The second row exists because filling the first adds a
    // new entry row.
    for (int row = 0; row < 2; ++row) {
        cell(*w, row, 1);
        enter(QStringLiteral("PCM"));
        ASSERT_TRUE(w->state.lines[row].isProduct()) << rec.texts().join(u'|').toStdString();
        cell(*w, row, 3);
        // A typed key in column 3 brings up the godown list over the cell.
        WindowKeys::typeKeys(QStringLiteral("x"));
        ASSERT_TRUE(w->GdnList->isVisible());
        ASSERT_GE(w->GdnList->count(), 3);  // the location's godowns and the blank
        for (int i = 0; i < w->GdnList->count(); ++i)
            EXPECT_FALSE(w->GdnList->itemText(i).startsWith(QStringLiteral("Far Store")));
        // The godown named in the list, in another case.
        const QString name = row == 0 ? QStringLiteral("back store") : QStringLiteral("Front Store");
        // The popup is closed and the text set directly, so the Return below goes to the list's
        // line edit and commits the text typed there, not a highlighted entry.
        w->GdnList->hidePopup();
        w->GdnList->setEditText(name);
        QTest::keyClick(w->GdnList->lineEdit(), Qt::Key_Return);
        // A line without a godown counts as 0, which matches neither 2 nor 7, so an ignored choice
        // fails here instead of reading an empty optional.
        EXPECT_EQ(w->state.lines[row].gdnId.value_or(0), row == 0 ? 2 : 7)
            << rec.texts().join(u'|').toStdString() << " visible " << w->GdnList->isVisible() << " text "
            << w->GdnList->currentText().toStdString();
    }
    w->CmdSave_Click();
    ASSERT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT GdnId FROM SP")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT GdnId FROM SF1")), QStringList{QStringLiteral("0")});
    // Both queries are ordered by SrNo, so the godowns of the challan's lines can be compared with
    // those of the stock rows one by one.
    const QStringList godowns = queryRows(yr(), QStringLiteral("SELECT PGdnId FROM SPDet ORDER BY SrNo"));
    ASSERT_EQ(godowns.size(), 2);
    EXPECT_NE(godowns[0], godowns[1]);
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PGdnId FROM SF2 ORDER BY SrNo")), godowns);

    // Shown again, each line names its godown.
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP")).toLongLong();
    frmDC* again = open(QStringLiteral("frmDCDG"), spId);
    ASSERT_NE(again, nullptr);
    // Checked on its own, because two different texts alone would also be found if the first line
    // showed none.
    EXPECT_FALSE(shown(again, 0, 3).isEmpty());
    EXPECT_NE(shown(again, 0, 3), shown(again, 1, 3));
}

// The TEST_P bodies above run only through this, once for each back end.
INSTANTIATE_BOTH_BACKENDS(frmDCTest);

}  // namespace
