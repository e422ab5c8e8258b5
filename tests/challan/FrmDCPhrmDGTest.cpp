// The pharmacy challan with a godown per line: each line's godown chosen
// from the location's godowns with their balances, its batch taken and
// checked there, its rows written there; shown, edited and deleted again;
// a challan a sales bill was made from is neither edited nor deleted.
#include "sales/ChallanData.h"

#include "core/EntryForms.h"
#include "core/KVChkRgt.h"
#include "core/ui/DateField.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "challan/ChallanDoc.h"
#include "challan/ui/FrmDCPhrm.h"
#include "sales/SalesTestWindows.h"
#include "stock/mdlPhrmTmp.h"
#include "support/WindowKeys.h"
#include "support/WindowSession.h"
#include "support/TestRows.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

namespace CD = ChallanDoc;
using Col = FrmDCPhrm::Col;

class FrmDCPhrmDGTest : public ChallanData {
protected:
    // The base fixture comes first, because the session, the godowns and the batches all need the
    // state that st() and yr() give.
    void SetUp() override
    {
        ChallanData::SetUp();
        // A skip raised inside the base SetUp ends that function alone. Without this return the
        // lines below would go on with a fixture that was not set up.
        if (IsSkipped())
            return;
        session.emplace(st(), &SalesTestWindows::registerAll);
        // Godown 7 belongs to location 1, where the tests work, and godown 8 to location 2. The
        // second is there to be left out of the godown list and refused when its name is typed.
        TestGodown(st()).id(7).locId(1).code(QStringLiteral("FRONT")).name(QStringLiteral("Front Store")).insert();
        TestGodown(st()).id(8).locId(2).code(QStringLiteral("FAR")).name(QStringLiteral("Far Store")).insert();
        // B1: 20 in the back store; B2: 6 in the front store.
        b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
        b2 = batch(103, QStringLiteral("B2"), QStringLiteral("31/Dec/2028"));
        // This receipt names godown 7, so the 6 units of B2 count there and not in the back store,
        // godown 2. Its key comes from nextKey, so it does not collide with the row written for
        // B1.
        const long long id = yr().nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
        TestBatchMove(st())
            .id(id)
            .batchId(b2)
            .gdnId(7)
            .locId(1)
            .spId(0)
            .spDetId(0)
            .docId(99)
            .date(QDate(2026, 4, 1))
            .qty(6)
            .unitId(2)
            .basQty(6)
            .basRate(5)
            .insert();
    }

    // Takes things down in the reverse order of SetUp: the windows first, then the session they
    // were opened in, then the base state. After a skipped SetUp it still runs, with no windows
    // and an empty session, and both steps then do nothing.
    void TearDown() override
    {
        windows.clear();
        session.reset();
        ChallanData::TearDown();
    }

    // Makes an opened window ready for a test: takes it over, replaces its two pop-ups, shows it
    // and waits until it is active. The result is null if the widget is missing or of another
    // class, so callers check it before use.
    FrmDCPhrm* track(QWidget* opened)
    {
        auto* w = qobject_cast<FrmDCPhrm*>(opened);
        if (!w)
            return nullptr;
        // From here the fixture owns the window and deletes it in TearDown. A test that lets a
        // window delete itself must first release it from this list, or it would be deleted twice.
        windows.emplace_back(w);
        // The caption and the request are only recorded, so a test can press Print without a
        // dialog waiting for an answer.
        w->printDialog = [this](const QString& caption, const PrintRequest& r) {
            printed << caption;
            requests << r;
        };
        // The pop-up gives the godown's batch: B1 in the back store, B2 in the front store.
        w->pickBatch = [this, w](int row) {
            // Stands in for the batch pop-up by filling the line itself. Godown 2 gives B1 with 20
            // available; any other value, 0 included, gives B2 with 6. The godown is noted first,
            // so godownsAsked shows both how often a batch was asked for and for which godown.
            TradeLine& l = w->state.lines[row];
            godownsAsked << l.gdnId.value_or(0);
            const bool back = l.gdnId.value_or(0) == 2;
            l.batch = back ? QStringLiteral("B1") : QStringLiteral("B2");
            l.expiry = back ? QStringLiteral("30/Jun/2028") : QStringLiteral("31/Dec/2028");
            l.prdEntId = back ? b1 : b2;
            l.available = back ? 20.0 : 6.0;
            // Both batches sell at 10, so the expected amounts in the tests are ten times the
            // quantity: 5 gives 50.00.
            l.rate = 10.0;
            l.basRate = 10.0;
            l.mrp = 15.0;
            l.mrpPerBase = 15.0;
            return 1;
        };
        static_cast<QWidget*>(w)->show();
        // The helpers typeKeys and press are handed no window, so this one has to be active before
        // a test starts to type.
        if (!w->isActiveWindow()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // With the default id of 0 the window opens with no challan loaded; with an id it opens on
    // that challan. The form is named outright, so the choice that drillDown leaves to ShowDocForm
    // plays no part.
    FrmDCPhrm* openByName(long long openId = 0)
    {
        return track(LibProc02::OpenWindow(st(), QStringLiteral("FrmDCPhrmDG"), {.openId = openId}, true));
    }
    // A new challan DC 9 for RAMA with CROCIN typed on its first line.
    FrmDCPhrm* newChallanOfCrocin()
    {
        FrmDCPhrm* w = openByName();
        if (!w)
            return nullptr;
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
        // The number brings up a question as it is typed, so the answer has to be waiting before
        // the keys are sent. The clear further down drops these messages, so later checks see only
        // their own.
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("9"));
        WindowKeys::type(*w, w->TxtParty, QStringLiteral("RAMA"));
        rec.clear();
        cell(*w, 0, Col::Code);
        enter(QStringLiteral("CRO"));
        return w;
    }
    // The window the drill-down opens on the challan.
    FrmDCPhrm* drillDown(long long spId) { return track(LibProc02::ShowDocForm(st(), 95, spId)); }
    // Moves the grid's cursor to a named column, using col to turn the name into its position in
    // this form: Qty is at 7 here. Events are run before returning, so the form has reacted to the
    // move. The cursor may then be elsewhere, since a line without its amount pulls it back.
    void cell(FrmDCPhrm& w, int row, Col c)
    {
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, w.col(c)));
        QCoreApplication::processEvents();
    }
    // Sends the text and then Return to whatever has the focus, so the cell must have been chosen
    // with cell first, or an editor left open by a refused entry.
    static void enter(const QString& text)
    {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    QString shown(FrmDCPhrm* w, int row, Col c) const
    {
        return w->Fg->model()->index(row, w->col(c)).data().toString();
    }
    // Picks a godown by name the way a user does: a key in the godown cell brings up the list,
    // then the name is set and confirmed with Return. When the name is accepted the form asks for
    // the batch at once, so batch, rate and balance are filled on return.
    void chooseGodown(FrmDCPhrm& w, int row, const QString& typed)
    {
        cell(w, row, Col::Godown);
        WindowKeys::typeKeys(QStringLiteral("x"));
        // A failed ASSERT leaves only this helper, not the test that called it. Callers that
        // depend on the choice check the line's gdnId or batch afterwards.
        ASSERT_TRUE(w.GdnList->isVisible()) << rec.texts().join(u'|').toStdString() << " at "
                                            << w.Fg->currentIndex().row() << "," << w.Fg->currentIndex().column();
        w.GdnList->hidePopup();
        w.GdnList->setEditText(typed);
        QTest::keyClick(w.GdnList->lineEdit(), Qt::Key_Return);
    }
    // Reads the batch's balance in one godown from the year's data, not from any window, so it
    // shows what a save or a delete really wrote.
    double balance(long long prdEntId, int gdnId)
    {
        return mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, prdEntId, st().gdtToDate, gdnId,
                                          st().gintLocId, QStringLiteral("CL"))
            .balance();
    }
    // A challan of the two batches saved without the window: B1 from the back
    // store, B2 from the front store.
    long long saved(double q1 = 5, double q2 = 4)
    {
        // Builds the input by hand and calls SaveDoc directly, with 5 of B1 from godown 2 and 4 of
        // B2 from godown 7 unless told otherwise. That leaves 15 and 2 in stock, which later
        // figures rest on.
        CD::Input in;
        in.header.godownPerLine = true;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = QStringLiteral("3");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = in.header.docDate;
        in.header.partyId = rama;
        in.header.gdnId = 2;
        in.lines << line(1, b1, 2, q1) << line(2, b2, 7, q2);
        const CD::Result r = CD::SaveDoc(st(), in);
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value. After
        // a failed save the caller still gets r.spId, so the message here is the one to read
        // first.
        EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
        rec.clear();
        return r.spId;
    }
    // Makes a line of product 103 at a rate of 10. Name and expiry follow from the batch id, and
    // any id other than b1 is taken as B2. The line total is left unset, so a test of the checks
    // on totals must fill totAmount itself.
    TradeLine line(int sr, long long batchId, long long gdnId, double qty)
    {
        TradeLine l;
        l.sr = sr;
        l.productId = 103;
        l.batchControl = true;
        l.unitId = 2;
        l.gdnId = gdnId;
        l.batch = batchId == b1 ? QStringLiteral("B1") : QStringLiteral("B2");
        l.expiry = batchId == b1 ? QStringLiteral("30/Jun/2028") : QStringLiteral("31/Dec/2028");
        l.prdEntId = batchId;
        l.name = QStringLiteral("CROCIN 650");
        l.qty = qty;
        l.rate = 10.0;
        l.actualRate = 10.0;
        return l;
    }
    // Counts the challan headers, those with DocId 95. Bills made by a test are stored in the same
    // table under another DocId and are not counted.
    long long challans() { return yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 95")).toLongLong(); }

    long long b1 = 0, b2 = 0;
    // Kept in the order of asking. An empty list proves that no batch was asked for before the
    // line had its godown.
    QList<long long> godownsAsked;
    QStringList printed;
    QList<PrintRequest> requests;  // what each print was handed
    std::optional<WindowSession> session;
    std::vector<std::unique_ptr<QWidget>> windows;
};

// Follows one challan through its whole life. The stock of B1 and B2 goes from 20 and 6 to 15 and
// 2 on saving, to 15 and 0 after the edit, and back to 20 and 6 on deleting.
TEST_P(FrmDCPhrmDGTest, TypedInTwoGodownsSavedShownEditedAndDeleted)
{
    FrmDCPhrm* w = openByName();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmDCPhrmDG"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Delivery Challan"));
    EXPECT_EQ(w->GdnList->objectName(), QStringLiteral("CboGdn"));
    EXPECT_TRUE(w->CboGdn->isHidden());  // no header godown
    // No editor stands over the grid of the empty window.
    for (QWidget* e : std::initializer_list<QWidget*>{w->txtGrid, w->CboUnit1, w->DTPFgDate, w->cboTaxType, w->GdnList})
        EXPECT_FALSE(e->isVisible()) << e->objectName().toStdString();
    // The godown column sits before the batch and moves the later columns along, so the tests go
    // through col and do not use one fixed number for both forms.
    EXPECT_EQ(w->col(Col::Godown), 3);
    EXPECT_EQ(w->col(Col::Qty), 7);

    WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
    rec.answers = {Msg::Yes};
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("9"));
    WindowKeys::type(*w, w->TxtParty, QStringLiteral("RAMA"));
    rec.clear();
    ASSERT_TRUE(w->state.blnNewDoc);

    // The batch waits for the line's godown; typing on needs it first.
    cell(*w, 0, Col::Code);
    enter(QStringLiteral("CRO"));
    ASSERT_TRUE(w->state.lines[0].isProduct()) << rec.texts().join(u'|').toStdString();
    EXPECT_TRUE(godownsAsked.isEmpty());
    cell(*w, 0, Col::Qty);
    WindowKeys::typeKeys(QStringLiteral("5"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter godown of the product.")});
    rec.clear();

    // The list holds the location's godowns with the product's balance in each.
    cell(*w, 0, Col::Godown);
    WindowKeys::typeKeys(QStringLiteral("x"));
    ASSERT_TRUE(w->GdnList->isVisible());
    // Each entry is the godown's name followed by its balance in brackets. The filters below
    // include the opening bracket, so they match on the full name, and only the start of the entry
    // is compared.
    QStringList items;
    for (int i = 0; i < w->GdnList->count(); ++i)
        items << w->GdnList->itemText(i);
    EXPECT_EQ(items.size(), 3) << items.join(u'|').toStdString();  // with the fixture's main godown
    EXPECT_TRUE(items.filter(QStringLiteral("Far Store")).isEmpty());
    ASSERT_EQ(items.filter(QStringLiteral("Back Store (")).size(), 1);
    EXPECT_TRUE(items.filter(QStringLiteral("Back Store ("))[0].startsWith(QStringLiteral("Back Store (20.00")))
        << items.join(u'|').toStdString();
    EXPECT_TRUE(items.filter(QStringLiteral("Front Store ("))[0].startsWith(QStringLiteral("Front Store (6.00")))
        << items.join(u'|').toStdString();
    w->GdnList->hidePopup();
    // A name of no godown of the location is refused.
    w->GdnList->setEditText(QStringLiteral("Far Store"));
    QTest::keyClick(w->GdnList->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Godwn not found in the master.")});
    // A refused name leaves the line without a godown and the list ready for another try, which
    // the next lines make in the same box.
    EXPECT_EQ(w->state.lines[0].gdnId.value_or(0), 0);
    rec.clear();
    // The name is matched without regard to case or to spaces around it, and without the balance
    // that the list shows beside it.
    w->GdnList->setEditText(QStringLiteral(" back store "));
    QTest::keyClick(w->GdnList->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->state.lines[0].gdnId.value_or(0), 2) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(shown(w, 0, Col::Godown), QStringLiteral("Back Store"));
    // Choosing the godown asks for the batch exactly once, and with the godown just chosen.
    EXPECT_EQ(godownsAsked, QList<long long>{2});
    EXPECT_EQ(shown(w, 0, Col::Batch), QStringLiteral("B1"));
    cell(*w, 0, Col::Qty);
    enter(QStringLiteral("5"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();

    // The second line's batch comes from the front store, with its balance there.
    cell(*w, 1, Col::Code);
    enter(QStringLiteral("CRO"));
    ASSERT_TRUE(w->state.lines[1].isProduct());
    chooseGodown(*w, 1, QStringLiteral("Front Store"));
    EXPECT_EQ(w->state.lines[1].gdnId.value_or(0), 7);
    EXPECT_EQ(shown(w, 1, Col::Batch), QStringLiteral("B2"));
    cell(*w, 1, Col::Qty);
    // The front store holds 6 of B2, so 7 is refused with a message and the editor keeps its text.
    // Selecting it all lets the 4 replace the 7; otherwise the new digit would be added to it.
    enter(QStringLiteral("7"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("This is more than balance quantity!")});
    rec.clear();
    w->txtGrid->selectAll();
    enter(QStringLiteral("4"));
    // 5 of B1 and 4 of B2 at 10 each make 50 and 40, together 90.00.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("90.00"));

    w->CmdSave_Click();
    ASSERT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 95")).toLongLong();
    // The header has room for one godown and takes that of the first line, in SP and SF1 alike.
    // The lines keep their own godowns in SPDet and SF2, and the stock rows in PrdEntDet follow
    // the lines.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT GdnId FROM SP WHERE DocId = 95")),
              QStringList{QStringLiteral("2")});  // the first line's
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT GdnId FROM SF1")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PGdnId, CAST(Qty AS INTEGER) FROM SPDet ORDER BY SrNo")),
              (QStringList{QStringLiteral("2|5"), QStringLiteral("7|4")}));
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PGdnId FROM SF2 ORDER BY SrNo")),
              (QStringList{QStringLiteral("2"), QStringLiteral("7")}));
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT PrdEntId, GdnId FROM PrdEntDet WHERE DocId = 95 ORDER BY GdnId")),
              (QStringList{QStringLiteral("%1|2").arg(b1), QStringLiteral("%1|7").arg(b2)}));
    EXPECT_DOUBLE_EQ(balance(b1, 2), 15);
    EXPECT_DOUBLE_EQ(balance(b2, 7), 2);

    // The drill-down opens a challan of two godowns in this form, each line
    // with its godown and its batch's balance there, its own issue given back.
    FrmDCPhrm* again = drillDown(spId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->objectName(), QStringLiteral("FrmDCPhrmDG"));
    ASSERT_EQ(again->state.lngTrnId, spId);
    EXPECT_EQ(shown(again, 0, Col::Godown), QStringLiteral("Back Store"));
    EXPECT_EQ(shown(again, 1, Col::Godown), QStringLiteral("Front Store"));
    // The stock left after the save is 15 and 2. The challan's own 5 and 4 are added back for
    // display, giving 20 and 6, because those units are free again while it is edited.
    EXPECT_EQ(shown(again, 0, Col::Stock), QStringLiteral("20"));
    EXPECT_EQ(shown(again, 1, Col::Stock), QStringLiteral("6"));

    // Edited: the front-store line takes all of its batch.
    rec.clear();
    again->CmdEdit_Click();
    ASSERT_TRUE(again->CmdSave->isEnabled()) << rec.texts().join(u'|').toStdString();
    cell(*again, 1, Col::Qty);
    // The front store has only 2 left, but the line's own 4 count as well, so 6 is just within the
    // limit and brings no message.
    enter(QStringLiteral("6"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    again->CmdSave_Click();
    ASSERT_TRUE(again->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // The edit replaces the challan's rows and does not add a second challan. The stock shows the
    // same: B2 falls by 6 in all, not by 4 and then 6.
    EXPECT_EQ(challans(), 1);
    EXPECT_DOUBLE_EQ(balance(b1, 2), 15);
    EXPECT_DOUBLE_EQ(balance(b2, 7), 0);

    // Deleted: the stock is back in both godowns.
    FrmDCPhrm* third = drillDown(spId);
    ASSERT_NE(third, nullptr);
    rec.clear();
    // Deleting asks first, and the Yes has to be waiting before the click. The question must be
    // the only message.
    rec.answers = {Msg::Yes};
    third->CmdDelete_Click();
    EXPECT_EQ(rec.texts(), QStringList{CD::MsgDeleteAsk});
    EXPECT_EQ(challans(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(balance(b1, 2), 20);
    EXPECT_DOUBLE_EQ(balance(b2, 7), 6);
}

// Each form's grid: its columns in order with their titles, and which never show.
TEST_P(FrmDCPhrmDGTest, EachFormShowsTheColumnsOfItsKind)
{
    // The batch and expiry captions come from the settings, so the expected titles are built from
    // them and not written out.
    const QString batch = st().gstrCapBatch, expiry = st().gstrCapExpiry;
    // Columns are given by position. Those in lineTax are expected to be hidden as well unless the
    // form's taxPos is 2.
    struct Case {
        const char* form;
        QStringList titles;
        QList<int> hidden;   // always
        QList<int> lineTax;  // hidden unless the tax is in the lines
        QString batchTitle, expiryTitle;
    };
    // The last two entries keep their padding, unlike the titles list. leftJustified fills up to
    // the width and does not cut, so the five spaces added to the batch caption change the result
    // only when the caption is longer than 14 characters; a shorter one is filled to 19 either
    // way.
    const QList<Case> cases{
        {"FrmDCPhrm",
         {"Sr.",
          "Prod.Code",
          "Product Name",
          batch.trimmed(),
          expiry.trimmed(),
          "Unit",
          "Qty",
          "Free Qty",
          "Rate",
          "Actual Rate",
          "Amount",
          "Disc Rate",
          "Disc value",
          "TaxType",
          "STax Rate",
          "STax value",
          "Tot Amount",
          "",
          "",
          "",
          "",
          "",
          "",
          "MRP",
          "",
          "",
          "Profit",
          "PurRate"},
         {17, 18, 19, 20, 21, 22, 24, 25, 27},
         {13, 14, 15},
         batch.leftJustified(17),
         expiry.leftJustified(20)},
        {"FrmDCPhrmDG",
         {"Sr.",
          "Prod.Code",
          "Product Name",
          "Godown",
          batch.trimmed(),
          expiry.trimmed(),
          "Unit",
          "Qty",
          "Rate",
          "Amount",
          "Disc Rate",
          "Disc value",
          "STax Rate",
          "STax value",
          "Tot Amount",
          "",
          "",
          "",
          "",
          "",
          "",
          ""},
         {15, 16, 17, 18, 19, 20, 21},
         {},
         (batch + QStringLiteral("     ")).leftJustified(19),
         (expiry + QStringLiteral("           ")).leftJustified(25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        FrmDCPhrm* w = track(LibProc02::OpenWindow(st(), QString::fromLatin1(c.form), {}, true));
        ASSERT_NE(w, nullptr);
        const QAbstractItemModel* m = w->Fg->model();
        QStringList titles;
        QList<int> hidden;
        for (int i = 0; i < m->columnCount(); ++i) {
            titles << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
            // A column can be out of sight in two ways, hidden outright or given no width, and
            // both count.
            if (w->Fg->isColumnHidden(i) || w->Fg->columnWidth(i) == 0)
                hidden << i;
        }
        EXPECT_EQ(titles, c.titles) << titles.join(u'|').toStdString();
        QList<int> expected = c.hidden;
        if (w->options.taxPos != 2)
            expected << c.lineTax;
        // The columns found hidden were gathered from left to right. The tax columns 13 to 15 were
        // added after 27, so the expected list has to be sorted before the two can be compared.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(hidden, expected);
        // Compared without trimming, as the padding is part of the title here.
        EXPECT_EQ(m->headerData(w->col(Col::Batch), Qt::Horizontal, Qt::DisplayRole).toString(), c.batchTitle);
        EXPECT_EQ(m->headerData(w->col(Col::Expiry), Qt::Horizontal, Qt::DisplayRole).toString(), c.expiryTitle);
    }
}

// A line typed in the godown-per-line form shows its figures, saved and
// loaded again, in the columns of that form; Enter runs along the shown
// columns and from the line total back to the start of the row.
TEST_P(FrmDCPhrmDGTest, ATypedLineShowsItsFiguresInItsColumnsWhenLoaded)
{
    FrmDCPhrm* w = newChallanOfCrocin();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->state.lines[0].isProduct()) << rec.texts().join(u'|').toStdString();
    chooseGodown(*w, 0, QStringLiteral("Back Store"));
    cell(*w, 0, Col::Qty);
    enter(QStringLiteral("5"));
    // Enter in the quantity, column 7, moves on to the rate in column 8. The same step is checked
    // for the discount rate further down, from 10 to 11.
    EXPECT_EQ(w->Fg->currentIndex().column(), 8);
    cell(*w, 0, Col::DiscRate);
    enter(QStringLiteral("10"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(w->Fg->currentIndex().column(), 11);
    // The line's tax is on the amount less the discount, beside the footer's.
    cell(*w, 0, Col::TaxRate);
    enter(QStringLiteral("5"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    // 5 at 10 is 50; less 10 percent it is 45; 5 percent tax on that is 2.25, so the line total
    // and the gross are 47.25.
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("47.25"));
    cell(*w, 0, Col::TotAmount);
    WindowKeys::press(Qt::Key_Return);
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);
    EXPECT_EQ(w->Fg->currentIndex().column(), 1);
    w->CmdSave_Click();
    ASSERT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 95")).toLongLong();

    FrmDCPhrm* again = openByName(spId);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->state.lngTrnId, spId);
    // The whole row in column order. The first fifteen values stand in the shown columns, the
    // other seven in the hidden columns 15 to 21, which the form fills as well when it loads. The
    // 20 among them is the 15 left in stock plus the challan's own 5.
    const QStringList expected{QStringLiteral("1"),          QStringLiteral("CRO"),   QStringLiteral("CROCIN 650"),
                               QStringLiteral("Back Store"), QStringLiteral("B1"),    QStringLiteral("30/Jun/2028"),
                               QStringLiteral("Stp"),        QStringLiteral("5"),     QStringLiteral("10.00"),
                               QStringLiteral("50.00"),      QStringLiteral("10.00"), QStringLiteral("5.00"),
                               QStringLiteral("5.00"),       QStringLiteral("2.25"),  QStringLiteral("47.25"),
                               QStringLiteral("103"),        QStringLiteral("20"),    QStringLiteral("2"),
                               QStringLiteral("1"),          QStringLiteral("2"),     QStringLiteral("15.00"),
                               QString::number(b1)};
    const QAbstractItemModel* m = again->Fg->model();
    ASSERT_EQ(m->columnCount(), int(expected.size()));
    QStringList shownRow;
    for (int c = 0; c < m->columnCount(); ++c)
        shownRow << m->index(0, c).data().toString();
    EXPECT_EQ(shownRow, expected) << shownRow.join(u'|').toStdString();
    // The figures stand to the right, the names to the left.
    for (int c : {7, 8, 9, 14})
        EXPECT_TRUE(m->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) << c;
    for (int c : {2, 3})
        EXPECT_FALSE(m->index(0, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) << c;
    EXPECT_EQ(again->LblGross->text(), QStringLiteral("47.25"));
}

// A line is left only with an amount: the cursor stays on it.
TEST_P(FrmDCPhrmDGTest, ALineLeftWithoutItsAmountIsHeld)
{
    FrmDCPhrm* w = newChallanOfCrocin();
    ASSERT_NE(w, nullptr);
    chooseGodown(*w, 0, QStringLiteral("Back Store"));
    ASSERT_EQ(w->state.lines[0].gdnId.value_or(0), 2) << rec.texts().join(u'|').toStdString();
    // The figures are set in the state and not typed, so no check on a typed value steps in and
    // the line reaches the check made on leaving it.
    w->state.lines[0].qty = 0.0;
    w->state.lines[0].totAmount = 0.0;
    rec.clear();
    // The move to the next row is tried and taken back. By the time cell returns, the message has
    // been given and the cursor is on row 0 again.
    cell(*w, 1, Col::Code);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Amount should not be less than or zero.")});
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(w->Fg->currentIndex().row(), 0);

    // With its amount the line is left.
    cell(*w, 0, Col::Qty);
    // A quantity of 5 at the rate of 10 gives the line a total again, so the same move now
    // succeeds without a message.
    enter(QStringLiteral("5"));
    rec.clear();
    cell(*w, 1, Col::Code);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(w->Fg->currentIndex().row(), 1);
}

// A batch is checked in the line's own godown: B1 holds 20 in the back store
// and nothing in the front store. Refused outright, nothing written, nothing logged.
TEST_P(FrmDCPhrmDGTest, ABatchShortInItsLineGodownIsRefused)
{
    CD::Input in;
    in.header.godownPerLine = true;
    in.header.docPref = QStringLiteral("DC");
    in.header.docNo = QStringLiteral("1");
    in.header.docDate = QDate(2026, 6, 1);
    in.header.dueDate = in.header.docDate;
    in.header.partyId = rama;
    in.header.partyName = QStringLiteral("RAMA MEDICALS");
    // Header and line both name the front store, where B1 has nothing, so asking for 3 is too much
    // even though the back store holds 20 of it.
    in.header.gdnId = 7;
    in.lines << line(1, b1, 7, 3);
    // The answers are there in case the save asks whether to go on. It has to refuse all the same,
    // with one critical message and no question.
    rec.answers = {Msg::Yes, Msg::Yes};
    const CD::Result r = CD::SaveDoc(st(), in);
    EXPECT_EQ(r.status, CD::Status::Refused);
    EXPECT_EQ(r.check.focus, CD::Focus::Grid);
    EXPECT_EQ(r.check.row, 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, CD::MsgShortInGodown);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_EQ(challans(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 0);
    // The stock log is read through a connection of its own, so its being empty is checked apart
    // from the year's tables.
    EXPECT_EQ(st().gcnStkLog->value(QStringLiteral("SELECT count(*) FROM StkLog")).toLongLong(), 0);

    // A line without its godown is refused before the write.
    rec.clear();
    // The same input is used again with only the godown changed. Its number 1 is still free,
    // because the refused save wrote nothing.
    in.lines[0].gdnId = 0;
    EXPECT_EQ(CD::SaveDoc(st(), in).status, CD::Status::Refused);
    EXPECT_EQ(rec.texts(), QStringList{CD::MsgNoLineGodown});

    // From the back store the same line is issued.
    rec.clear();
    in.lines[0].gdnId = 2;
    EXPECT_TRUE(CD::SaveDoc(st(), in).saved()) << rec.texts().join(u'|').toStdString();
    // 20 less the 3 issued leaves 17.
    EXPECT_DOUBLE_EQ(balance(b1, 2), 17);
}

// A challan made into a sales bill: Edit and Delete refuse it, and a bill
// made while the challan is being edited or after the delete was asked is
// caught again inside the save's and the delete's transactions.
TEST_P(FrmDCPhrmDGTest, AnInvoicedChallanIsNeitherEditedNorDeleted)
{
    const long long spId = saved();
    FrmDCPhrm* w = drillDown(spId);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->objectName(), QStringLiteral("FrmDCPhrmDG"));
    // Editing starts while the challan is still free, so the button's own check passes. The bill
    // is linked only afterwards, which leaves it to the save to find it.
    w->CmdEdit_Click();
    ASSERT_TRUE(w->CmdSave->isEnabled()) << rec.texts().join(u'|').toStdString();
    const long long bill = header(93, QDate(2026, 6, 5), rama, QStringLiteral("S"), 7);
    // The link to the bill in the challan's own header row is what marks it as invoiced. The
    // message takes the bill's number and date from the row that header has just made, S and 7.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {bill, spId});
    const QString editRefused =
        QStringLiteral("Can't Edit/Update. Sales bill 'S7 Dated 05-06-2026' is prepared using this challan.");
    rec.clear();
    w->txtRmk->setText(QStringLiteral("changed"));
    w->CmdSave_Click();
    EXPECT_FALSE(w->state.blnSaved);
    EXPECT_EQ(rec.texts(), QStringList{editRefused});
    // The remark typed in the window must not have reached the database.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocRmk FROM SP WHERE SPId = ?"), {spId}).toString(), QString());

    // This local variable hides the fixture's method of the same name for the rest of the test, so
    // the method cannot be called here without this->.
    FrmDCPhrm* shown = drillDown(spId);
    ASSERT_NE(shown, nullptr);
    rec.clear();
    shown->CmdEdit_Click();
    shown->CmdDelete_Click();
    // Both buttons refuse at once. No question about deleting stands among the texts, so the link
    // is checked before the user is asked.
    EXPECT_EQ(rec.texts(),
              (QStringList{editRefused, QStringLiteral("Can't Delete. Sales bill 'S7 Dated 05-06-2026' is prepared "
                                                       "using this challan.")}));
    EXPECT_TRUE(shown->CmdEdit->isEnabled());  // still viewing
    // Called directly, past the button's check, as if the bill had come after the question was
    // answered. The challan and its two stock rows, one for each line, must still be there.
    EXPECT_EQ(CD::DeleteDoc(st(), spId, shown->state.links), CD::Status::Invoiced);
    EXPECT_EQ(challans(), 1);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 2);
}

// The challan menu routed to this form opens it, and the drill-down then
// opens every pharmacy challan in it.
TEST_P(FrmDCPhrmDGTest, TheChallanMenuRoutedToItOpensItForEveryPharmacyChallan)
{
    const long long spId = saved();
    // Puts both lines in one godown. Such a challan opens in FrmDCPhrm on drill-down, so the
    // change to the other form after SetRoute can only come from the route.
    yr().execute(QStringLiteral("UPDATE SPDet SET PGdnId = 2 WHERE SPId = ?"), {spId});
    FrmDCPhrm* twin = drillDown(spId);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->objectName(), QStringLiteral("FrmDCPhrm"));
    EntryForms::SetRoute(st(), QStringLiteral("mnuDC1"), QStringLiteral("FrmDCPhrmDG"));
    FrmDCPhrm* w = drillDown(spId);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("FrmDCPhrmDG"));
    EXPECT_EQ(w->state.lngTrnId, spId);
    // The form must also be among those offered for this menu entry, not just accepted by
    // SetRoute.
    bool listed = false;
    for (const EntryForms::Route& r : EntryForms::Routes())
        listed = listed || (r.menuName == QLatin1String("mnuDC1") && r.forms.contains(QStringLiteral("FrmDCPhrmDG")));
    EXPECT_TRUE(listed);
}

// What sets the two forms apart, form by form: the cost centres listed, the
// product name list over the grid, an amount needed before the discount,
// the rounding of the net, the print caption and the question on closing.
TEST_P(FrmDCPhrmDGTest, TheTwoFormsDifferAsTheirKindsSay)
{
    st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName = 'FrmDCPhrm'"));
    // This cost centre belongs to location 2. FrmDCPhrm lists it and FrmDCPhrmDG does not, while
    // Annexe must be in both lists.
    TestCostCentre(st()).id(3).locId(2).code(QStringLiteral("FAR")).name(QStringLiteral("Far Cost")).insert();
    // Rounded up to the rupee where the form rounds.
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                         {QStringLiteral("00061"), st().gintNewId});
    // Saved once before the loop, as each form opens this same challan for its print check.
    const long long spId = saved();
    struct Case {
        const char* form;
        bool otherLocationCost;
        bool productList;
        QStringList discountTyped;  // boxes of a key in the discount column on a line of no amount
        QString roundOff, roundedNet;
        QString printCaption;
        bool closeAsks;
    };
    const QList<Case> cases{
        {"FrmDCPhrm",
         true,
         false,
         {},
         QStringLiteral("0.50"),
         QStringLiteral("11.00"),
         QStringLiteral("Delivery Challan"),
         true},
        {"FrmDCPhrmDG",
         false,
         true,
         {CD::MsgZeroAmount},
         QStringLiteral("0.00"),
         QStringLiteral("10.50"),
         QStringLiteral("Delivery Challan Report"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const bool perLine = QLatin1String(c.form) == QLatin1String("FrmDCPhrmDG");
        FrmDCPhrm* w = track(LibProc02::OpenWindow(st(), QString::fromLatin1(c.form), {}, true));
        ASSERT_NE(w, nullptr);
        QStringList picked;
        // Records the text handed to the picker and returns an empty choice, so the line stays as
        // it was. A form with its own product list must not call it.
        w->pickProduct = [&picked](const QString& seed) {
            picked << seed;
            return ProductChoice::Chosen{};
        };

        QStringList costs;
        for (int i = 0; i < w->CboCost->count(); ++i)
            costs << w->CboCost->itemText(i);
        EXPECT_TRUE(costs.contains(QStringLiteral("Annexe"))) << costs.join(u'|').toStdString();
        EXPECT_EQ(costs.contains(QStringLiteral("Far Cost")), c.otherLocationCost) << costs.join(u'|').toStdString();
        // The list exists only in the godown-per-line form, so the pointer is null in the other
        // one and each use below is guarded.
        ASSERT_EQ(w->cmbPrd != nullptr, c.productList);
        if (w->cmbPrd) {
            EXPECT_EQ(w->cmbPrd->objectName(), QStringLiteral("cmbPrd"));
            ASSERT_EQ(w->cmbPrd->count(), 3);
            EXPECT_EQ(w->cmbPrd->itemText(0), QStringLiteral("AMOXYCILLIN 250"));  // by name
            EXPECT_EQ(w->cmbPrd->itemData(0).toLongLong(), 102);
            EXPECT_FALSE(w->cmbPrd->isVisible());
        }
        // isVisibleTo tells whether the label would show with its window, so the result does not
        // depend on the window itself being on screen.
        EXPECT_EQ(w->LblRndNet->isVisibleTo(w), !perLine);

        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("9"));
        WindowKeys::type(*w, w->TxtParty, QStringLiteral("RAMA"));
        // Only the form with one godown for the whole challan has this box in use; the other takes
        // the godown on the line, after the product.
        if (!perLine)
            WindowKeys::type(*w, w->CboGdn, QStringLiteral("Back Store"));
        rec.clear();
        cell(*w, 0, Col::Code);
        enter(QStringLiteral("PCM"));
        ASSERT_TRUE(w->state.lines[0].isProduct()) << rec.texts().join(u'|').toStdString();
        if (perLine)
            chooseGodown(*w, 0, QStringLiteral("Back Store"));
        ASSERT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
        // Rate and amount are emptied in the state so that the discount column meets a line of no
        // amount. One form then gives a message on the first key, and the other opens its editor.
        w->state.lines[0].rate = 0.0;
        w->state.lines[0].amount = 0.0;
        cell(*w, 0, Col::DiscRate);
        WindowKeys::typeKeys(QStringLiteral("5"));
        EXPECT_EQ(rec.texts(), c.discountTyped);
        // Where the key was accepted the editor is still open. It is emptied and closed, so the 5
        // does not become a discount and spoil the 10.50 expected next.
        if (w->txtGrid->isVisible()) {
            w->txtGrid->clear();
            WindowKeys::press(Qt::Key_Return);
        }
        rec.clear();
        cell(*w, 0, Col::Rate);
        enter(QStringLiteral("10.5"));
        EXPECT_EQ(w->LblGross->text(), QStringLiteral("10.50")) << rec.texts().join(u'|').toStdString();
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("10.50"));
        // The net of 10.50 goes up to 11.00 with a round-off of 0.50 in the form that rounds. The
        // other keeps 10.50 and a round-off of nothing.
        EXPECT_EQ(w->LblRound->text(), c.roundOff);
        EXPECT_EQ(w->LblRndNet->text(), c.roundedNet);

        // A name typed in the grid: the list where the form has one, else the picker.
        rec.clear();
        cell(*w, 1, Col::Name);
        WindowKeys::typeKeys(QStringLiteral("a"));
        // The picker gets the typed letter as a capital, while the list takes it as typed.
        EXPECT_EQ(picked, c.productList ? QStringList{} : QStringList{QStringLiteral("A")});
        if (w->cmbPrd) {
            ASSERT_TRUE(w->cmbPrd->isVisible());
            EXPECT_EQ(w->cmbPrd->currentText(), QStringLiteral("a"));
            w->cmbPrd->hidePopup();
            w->cmbPrd->setEditText(QStringLiteral("ASPIRIN"));
            QTest::keyClick(w->cmbPrd->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("The following product not found in master.\nASPIRIN")});
            // An unknown name leaves the list open and the line without a product, so the name can
            // be put right on the spot.
            EXPECT_TRUE(w->cmbPrd->isVisible());
            EXPECT_FALSE(w->state.lines[1].isProduct());
            rec.clear();
            // Case and outer spaces are ignored, as in the godown list. The line takes product
            // 102, and the cursor goes on to the column after the name.
            w->cmbPrd->setEditText(QStringLiteral(" amoxycillin 250 "));
            QTest::keyClick(w->cmbPrd->lineEdit(), Qt::Key_Return);
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
            EXPECT_FALSE(w->cmbPrd->isVisible());
            EXPECT_EQ(w->state.lines[1].prdId(), 102);
            EXPECT_EQ(shown(w, 1, Col::Code), QStringLiteral("AMX"));
            EXPECT_EQ(shown(w, 1, Col::Name), QStringLiteral("AMOXYCILLIN 250"));
            EXPECT_EQ(w->Fg->currentIndex().column(), w->col(Col::Name) + 1);
            EXPECT_EQ(w->state.lines.size(), 3);
        }

        // Print on a shown challan, then Close.
        FrmDCPhrm* view = track(LibProc02::OpenWindow(st(), QString::fromLatin1(c.form), {.openId = spId}, true));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->state.lngTrnId, spId);
        // Printing is checked on the loaded challan in the second window; the half-typed one in w
        // stays open for the close check.
        printed.clear();
        view->cmdPrint_Click();
        EXPECT_EQ(printed, QStringList{c.printCaption});

        rec.clear();
        // The No is used only by the form that asks, and keeps it open. The other closes without a
        // question.
        rec.answers = {Msg::No};
        // The window deletes itself when it closes.
        for (auto& p : windows)
            if (p.get() == w)
                (void)p.release();
        // Ownership has just been given up, which leaves a null entry in the list that does no
        // harm in TearDown. The QPointer turns null if the window is deleted, so the check after
        // the click proves that w can still be used.
        const QPointer<FrmDCPhrm> alive(w);
        w->CmdClose->click();
        EXPECT_EQ(rec.texts(), c.closeAsks ? QStringList{QStringLiteral("Are uou sure to exit?")} : QStringList{});
        ASSERT_TRUE(alive);
        EXPECT_EQ(w->isVisible(), c.closeAsks);
        // The window that stayed open goes back to the fixture, which deletes it at the end. The
        // one that closed deletes itself and must not be added again.
        if (c.closeAsks)
            windows.emplace_back(w);
        rec.clear();
    }
}

// The checks before a save that the godown-per-line form turns on: every
// line total, the gross and the net above zero. The other form saves the
// same challans.
TEST_P(FrmDCPhrmDGTest, SavesOfNoValueAreRefusedWhereTheFormSaysSo)
{
    // The two totals belong to the lines and the net to the footer. An empty refusal means the
    // save goes through, and row is the line the result must point to, or -1 when no single line
    // is at fault.
    struct Case {
        const char* what;
        double total1, total2;
        double net;
        QString refusal;
        int row;
    };
    const QList<Case> cases{
        {"all above zero", 50, 40, 90, QString(), -1},
        {"a line of no total", 50, 0, 50, CD::MsgZeroTotal, 1},
        {"a line below zero", -5, 40, 35, CD::MsgZeroTotal, 0},
        {"a net of zero", 50, 40, 0, CD::MsgZeroNet, -1},
    };
    // Raised before each case, so the challans take the numbers 11 to 18 and none meets a number
    // already used by a saved one.
    int no = 10;
    for (const bool checked : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (checked ? " (checked)" : " (unchecked)"));
            CD::Input in;
            in.header.godownPerLine = true;
            // The switch under test. With it off, the same four inputs must all be saved, a
            // negative line and a net of zero included.
            in.header.positiveTotals = checked;
            in.header.docPref = QStringLiteral("DC");
            in.header.docNo = QString::number(++no);
            in.header.docDate = QDate(2026, 6, 1);
            in.header.dueDate = in.header.docDate;
            in.header.partyId = rama;
            // One unit of each batch is used per saved case. Five of the eight cases are saved,
            // one checked and four unchecked, so B2 goes from 6 to 1; two more saved cases would
            // run out of stock.
            in.lines << line(1, b1, 2, 1) << line(2, b2, 7, 1);
            in.lines[0].totAmount = c.total1;
            in.lines[1].totAmount = c.total2;
            // The net is given as it stands and does not have to agree with the line totals. So
            // the last case can have lines of 50 and 40 and still be refused for its net.
            in.footer.net = c.net;
            rec.clear();
            const long long before = challans();
            const CD::Result r = CD::SaveDoc(st(), in);
            if (!checked || c.refusal.isEmpty()) {
                EXPECT_TRUE(r.saved()) << rec.texts().join(u'|').toStdString();
                EXPECT_EQ(challans(), before + 1);
                continue;
            }
            EXPECT_EQ(r.status, CD::Status::Refused);
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, c.refusal);
            // The titles differ in one capital letter, depending on whether a line or the net is
            // refused. In both cases the focus goes to the grid.
            EXPECT_EQ(rec.boxes[0].title,
                      c.row >= 0 ? QStringLiteral("Validation Message") : QStringLiteral("Validation message"));
            EXPECT_EQ(r.check.focus, CD::Focus::Grid);
            EXPECT_EQ(r.check.row, c.row);
            EXPECT_EQ(challans(), before);
        }
}

// Tests written with TEST_P run only when they are given parameters, so without this line none of
// those above would run.
INSTANTIATE_BOTH_BACKENDS(FrmDCPhrmDGTest);

}  // namespace
