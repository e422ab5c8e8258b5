// The stock adjustment window of each kind driven with keys from its menu
// item: a line typed in, saved, shown again by its number, printed and deleted.
#include "core/KVChkRgt.h"
#include "printing/ui/StockViewers.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/ui/FrmStockAdjust.h"
#include "inventory/ui/InventoryWindows.h"
#include "stock/LibStk01.h"
#include "support/BooksCheck.h"
#include "support/MenuWindow.h"
#include "support/ShownTexts.h"
#include "support/StockFixture.h"
#include "support/WindowKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <tuple>

namespace SA = StockAdjust;

namespace {

// Drives the stock adjustment windows through real key presses and then checks the grid, the
// recorded messages and the books. SetUp fills the document lists and registers the windows, which
// has to come before a window is opened from its menu item. In the tests cell() puts the focus on
// a grid cell, enter() types into whatever has that focus, and shown() reads the result back. The
// messages gather in rec, which is cleared before a step whose texts are compared exactly, and
// answers to questions are queued in rec.answers before the step that asks them.
class FrmStockAdjustWindowTest : public StockTest {
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // asked for here before the session is touched.
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99,83");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210,82");
        // The registry is shared by the whole process. It is emptied first so that registerAll()
        // starts from nothing in each test.
        WindowRegistry::clear();
        InventoryWindows::registerAll();
    }
    static void cell(FrmStockAdjust& w, int row, int col)
    {
        // A dialog or another window may have taken the activation since the last cell. Without it
        // setFocus() gives the grid no keyboard focus and the typed keys would go astray.
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
        // Lets the events raised by the change of cell run before the caller types.
        QCoreApplication::processEvents();
    }
    static void enter(const QString& text)
    {
        // No widget is named here, so the keys go by focus: call cell() first, or make sure that
        // an editor is already open.
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    // Batch B1 expiring 31 March 2028 typed into the first line.
    static void batchB1(FrmStockAdjust& w)
    {
        cell(w, 0, w.cols.batch);
        enter(QStringLiteral("B1"));
        cell(w, 0, w.cols.expiry);
        // The expiry is not typed as text. A key on the grid cell comes first, then the date is
        // set on DTPFgDate, and Return enters it; the cell then reads 31/Mar/2028.
        QTest::keyClick(w.Fg, Qt::Key_1);
        w.DTPFgDate->setDate(QDate(2028, 3, 31));
        WindowKeys::press(Qt::Key_Return);
    }
    static QString shown(FrmStockAdjust& w, int row, int col)
    {
        // Reads the model's display text, so expectations are written as the grid formats them,
        // such as "6.00" and not 6.
        return w.Fg->model()->index(row, col).data().toString();
    }
    double stock(long long prdId)
    {
        // The position is asked for by product up to the end date of the session, so a document
        // dated 10 May 2026 counts in it.
        return LibStk01::GetPos(st(), yr(), LibStk01::Position::of(st(), prdId, st().gdtToDate));
    }
};

TEST_P(FrmStockAdjustWindowTest, EachKindTypedSavedShownPrintedAndDeleted)
{
    // One row for each kind: the menu item to open, the caption expected there and the document id
    // that leads to the kind's rules.
    const struct {
        const char* menu;
        const char* caption;
        int docId;
    } rows[] = {{"mnuShortStkPhrm1", "Shortage of Stock - Batch", SA::ShortBatch},
                {"mnuExcsStkPhrm1", "Excess Of Stock - Batch", SA::ExcsBatch},
                {"mnuShortStk1", "Shortage of Stock", SA::ShortPlain},
                {"mnuExcsStk1", "Excess Of Stock", SA::ExcsPlain}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.menu);
        // The pointer is used unchecked, so each docId in the table must be one that KindOf knows.
        const SA::Kind& k = *SA::KindOf(row.docId);
        // A product of its own for each round, named after the window. The stock figures of one
        // kind then don't disturb the next, and the name cell can be checked against k.window.
        const long long prdId = product(k.window);
        opening(prdId, STRIP, 100, 100);
        move(batch(prdId), 99, QDate(2026, 4, 1), 100);
        Rate r;
        r.date = QDate(2026, 4, 1);
        // The two rates differ so that the rate cell tells which was taken: 10 strips come to
        // 60.00 at the sales rate and 40.00 at the purchase rate.
        r.purRate = 4;
        r.salRate = 6;
        rate(prdId, r);
        const QString code = QStringLiteral("C%1").arg(prdId);

        auto w = openFromMenu<FrmStockAdjust>(st(), row.menu, row.caption);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), k.window);
        EXPECT_EQ(w->windowTitle(), k.caption);
        EXPECT_EQ(w->unitList()->objectName(), k.batches ? QStringLiteral("cmbUnit") : QStringLiteral("CboUnit1"));
        const auto& c = w->cols;
        // A new document's date is today, or the year's date for the excess kinds.
        if (!k.defaultDates)
            EXPECT_EQ(w->DTPDate->date(), QDate::currentDate());
        else
            EXPECT_TRUE(w->DTPDate->date() >= st().gdtFrDate && w->DTPDate->date() <= st().gdtToDate);

        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("SA"));
        // The number belongs to no document yet, so the window asks a question while the number is
        // entered. The Yes must be waiting before the keys are typed.
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
        // Save being enabled shows that the window has gone into entry; on failure the recorded
        // messages are printed to tell why it did not.
        ASSERT_TRUE(w->CmdSave->isEnabled()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
        // A fixed date in place of the default, which may be today's. It lies after the rate of 1
        // April 2026, so the result doesn't depend on the day of the run.
        w->DTPDate->setDate(QDate(2026, 5, 10));

        cell(*w, 0, c.code);
        enter(code);
        EXPECT_EQ(shown(*w, 0, c.name), k.window);
        EXPECT_EQ(shown(*w, 0, c.unit), QStringLiteral("STRIP"));
        // A shortage is priced at the sales rate, an excess at the purchase rate.
        EXPECT_EQ(shown(*w, 0, c.rate), k.out ? QStringLiteral("6.00") : QStringLiteral("4.00"));
        if (k.batches) {
            batchB1(*w);
            EXPECT_EQ(shown(*w, 0, c.expiry), QStringLiteral("31/Mar/2028"));
        }
        // The quantity comes last because the amount is checked right after it, when the rate is
        // already in the line.
        cell(*w, 0, c.qty);
        enter(QStringLiteral("10"));
        EXPECT_EQ(shown(*w, 0, c.amount), k.out ? QStringLiteral("60.00") : QStringLiteral("40.00"));
        rec.clear();

        pressAlt(w.get(), Qt::Key_S);
        // Comparing the whole list also proves that no other message came up during the save.
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Record Saved.")});
        rec.clear();
        // From a stock of 100, a shortage of 10 leaves 90 and an excess of 10 leaves 110.
        EXPECT_DOUBLE_EQ(stock(prdId), k.out ? 90 : 110);
        EXPECT_FALSE(w->CmdSave->isEnabled());
        EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("SA"));
        // After the save lngTemp holds the id of the written document. It is kept here to be
        // compared with what the window, the viewer and the print hook work on.
        const long long saved = w->lngTemp;
        EXPECT_GT(saved, 0);

        // The prefix was left standing by the save, so the number alone is enough to find the
        // document again. This time it is shown and not begun anew.
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
        EXPECT_EQ(w->state.lngTrnId, saved);
        EXPECT_EQ(shown(*w, 0, c.qty), QStringLiteral("10"));
        if (k.batches) {
            EXPECT_EQ(shown(*w, 0, c.batch), QStringLiteral("B1"));
        }

        // The window's own viewer is given the document and its kind.
        StockReports::Document viewed;
        {
            ModalScript dialogs;
            // The handler is set up before the click, because the dialog is modal and click()
            // doesn't return until it is closed. The object name picks the viewer, which is what
            // makes the cast to StockDocViewer hold.
            dialogs.next(QString::fromLatin1(k.batches ? "RptPhrmStock" : "RptStock"), [&](QDialog& d) {
                // The document is copied out while the dialog still exists; reject() then ends it
                // and lets click() return.
                viewed = static_cast<StockDocViewer&>(d).document;
                d.reject();
            });
            w->CmdPrint->click();
        }
        // The viewer had taken the activation, and the Alt key for Delete further down needs the
        // window active again.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        EXPECT_EQ(viewed.docId, k.docId);
        EXPECT_EQ(viewed.sf1Id, saved);

        int printedKind = 0;
        long long printedDoc = 0;
        // With printDialog set, the same button calls this hook, which notes the kind and the
        // document that the window holds at that moment.
        w->printDialog = [&](const PrintRequest& r) {
            printedKind = r.docId;
            printedDoc = w->lngTemp;
        };
        w->CmdPrint->click();
        EXPECT_EQ(printedKind, k.docId);
        EXPECT_EQ(printedDoc, saved);

        KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
        // The prompt belongs to the process and not to the session, so the earlier one is kept and
        // put back right after the delete.
        const auto previous =
            KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
        rec.answers = {Msg::Yes};
        pressAlt(w.get(), Qt::Key_D);
        KVChkRgt::SetEditPasswordPrompt(previous);
        // Only the question is recorded: with the right password the delete itself shows no
        // further message.
        EXPECT_EQ(rec.texts(), QStringList{k.deleteQuestion});
        // Deleting undoes the movement either way, 90 + 10 or 110 - 10, and the SF1 row is gone as
        // well.
        EXPECT_DOUBLE_EQ(stock(prdId), 100);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE SF1Id = ?"), {saved}).toInt(), 0);
        rec.clear();
        // The hook refers to variables of this round, so it is dropped before the window closes.
        w->printDialog = {};
        rec.answers = {Msg::Yes};
        w->CmdClose->click();
        rec.clear();
    }
}

// What the four windows do apart: the plain shortage lists and accepts the
// godowns and cost centres of this location only; the plain windows' grid
// and text editor are in Verdana; the plain excess puts the stored number
// back before the password, so also when the password is refused.
TEST_P(FrmStockAdjustWindowTest, EachKindsListsFontAndNumberBeforeThePassword)
{
    const int here = st().gintLocId;
    // One godown and one cost centre in the session's location and one of each in the next
    // location. The pairs share the ids 901 and 902, so the checks on the ids below read alike.
    for (const auto& [id, name, loc] : {std::tuple{901, "NEAR STORE", here}, std::tuple{902, "FAR STORE", here + 1}}) {
        TestGodown(st()).id(id).newId(newId).locId(loc).name(QString::fromLatin1(name)).insert();
        TestCostCentre(st())
            .id(id)
            .newId(newId)
            .locId(loc)
            .name(QString::fromLatin1(name) + QStringLiteral(" COST"))
            .insert();
    }
    const long long prdId = product();
    opening(prdId, STRIP, 100, 100);
    move(batch(prdId), 99, QDate(2026, 4, 1), 100);
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    // Answers with a wrong password, so Edit and Delete are both refused while the session's
    // password is "pass".
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("no"); });
    for (const SA::Kind& k : SA::Kinds()) {
        SCOPED_TRACE(k.window.toStdString());
        // The document is saved without a window, straight through SA::Save, so that each window
        // has LX 1 to show. One input serves all kinds, with batch and expiry filled in for the
        // plain ones too.
        SA::Input in;
        in.kind = &k;
        in.header.docPref = QStringLiteral("LX");
        in.header.docNo = QStringLiteral("1");
        in.header.docDate = QDate(2026, 5, 10);
        in.header.gdnId = 1;
        TradeLine l;
        l.sr = 1;
        l.productId = prdId;
        l.qty = 1.0;
        l.unitId = STRIP;
        l.rate = 1.0;
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("31/Mar/2028");
        in.lines = {l};
        ASSERT_TRUE(SA::Save(st(), in).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();

        auto w = std::make_unique<FrmStockAdjust>(st(), k, OpenRequest{});
        w->show();
        const bool local = k.docId == SA::ShortPlain;
        EXPECT_GE(w->CboGdn->findText(QStringLiteral("NEAR STORE")), 0);
        EXPECT_GE(w->CboCost->findText(QStringLiteral("NEAR STORE COST")), 0);
        // Compared as two truth values, so that being listed is required of the other kinds just
        // as being absent is of the plain shortage.
        EXPECT_EQ(w->CboGdn->findText(QStringLiteral("FAR STORE")) >= 0, !local);
        EXPECT_EQ(w->CboCost->findText(QStringLiteral("FAR STORE COST")) >= 0, !local);
        const bool plain = !k.batches;
        // This too works both ways: the windows with batches must not be in Verdana.
        EXPECT_EQ(w->Fg->font().family() == QStringLiteral("Verdana"), plain);
        EXPECT_EQ(w->txtGrid->font().family() == QStringLiteral("Verdana"), plain);

        // The number typed over the shown document's, then Edit and Delete refused by the password.
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("LX"));
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
        ASSERT_GT(w->state.lngTrnId, 0);
        // Only the plain excess restores the number ahead of the password. The others still show
        // 77 after the refusal.
        const bool before = k.docId == SA::ExcsPlain;
        for (QPushButton* b : {w->CmdEdit, w->CmdDelete}) {
            SCOPED_TRACE(b->objectName().toStdString());
            // setText() changes the box without the number being entered, so LX 1 stays the shown
            // document. It is set again for each button because the plain excess has put back the
            // 1 by then.
            w->TxtDocNo->setText(QStringLiteral("77"));
            rec.clear();
            // click() does nothing on a disabled button, so the expected message also proves that
            // Edit and Delete are open for a shown document.
            b->click();
            EXPECT_EQ(rec.texts(), QStringList{KVChkRgt::MsgWrongEditPass});
            EXPECT_EQ(w->TxtDocNo->text(), before ? QStringLiteral("1") : QStringLiteral("77"));
        }

        // A new document: a godown of another location is known to all but the plain shortage.
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("2"));
        ASSERT_TRUE(w->CmdSave->isEnabled()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
        // Spaces around the name and small letters are meant to be ignored in the match. Where the
        // name is refused, the id stays 0.
        WindowKeys::type(*w, w->CboGdn, QStringLiteral(" far store "));
        EXPECT_EQ(rec.texts(),
                  local ? QStringList{QStringLiteral("Godown Name not found in the master.")} : QStringList());
        EXPECT_EQ(w->state.ids.gdnId, local ? 0 : 902);
        rec.clear();
        w->CboGdn->setEditText(QString());
        WindowKeys::type(*w, w->CboCost, QStringLiteral("far store cost"));
        EXPECT_EQ(rec.texts(),
                  local ? QStringList{QStringLiteral("Cost Name not found in the master.")} : QStringList());
        EXPECT_EQ(w->state.ids.costId, local ? 0 : 902);
        rec.clear();
        w->CboCost->setEditText(QString());
        // Number 2 is given up unsaved, so this round leaves only LX 1 in the books.
        w->CmdCancel->click();
        rec.clear();
    }
    KVChkRgt::SetEditPasswordPrompt(previous);
}

TEST_P(FrmStockAdjustWindowTest, AnUnknownCodeIsRefusedAndAnEmptiedCodeTakesItsLineAway)
{
    const SA::Kind& k = *SA::KindOf(SA::ShortPlain);
    const long long prdId = product(k.window);
    opening(prdId, STRIP, 100, 100);
    const QString code = QStringLiteral("C%1").arg(prdId);
    auto w = openFromMenu<FrmStockAdjust>(st(), "mnuShortStk1", "Shortage of Stock");
    ASSERT_TRUE(w);
    const auto& c = w->cols;
    WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("SA"));
    // Yes to the question asked for a number not yet in use.
    rec.answers = {Msg::Yes};
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
    rec.clear();

    // A code of no product: the message, the editor kept open over an empty line.
    cell(*w, 0, c.code);
    enter(QStringLiteral("NOSUCH"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no product with this code!")});
    EXPECT_TRUE(w->txtGrid->isVisible());
    // The one line is the empty one kept for entry; the refused code has added nothing.
    EXPECT_EQ(w->state.lines.size(), 1);
    EXPECT_TRUE(shown(*w, 0, c.name).isEmpty());
    rec.clear();
    // No cell() call is needed, because the refusal left the editor open with the focus in it.
    w->txtGrid->clear();
    enter(code);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown(*w, 0, c.name), k.window);
    // The same product again: a repeated code makes a line of its own and is not merged with the
    // first.
    cell(*w, 1, c.code);
    enter(code);
    // Two filled lines and the empty entry line after them.
    ASSERT_EQ(w->state.lines.size(), 3);

    // The first line's code emptied: the line goes, the second moves up under the first number.
    cell(*w, 0, c.code);
    // A key on the grid opens the text editor over the cell, which is then emptied and entered
    // with Return.
    QTest::keyClick(w->Fg, Qt::Key_Space);
    ASSERT_TRUE(w->txtGrid->isVisible());
    w->txtGrid->clear();
    WindowKeys::press(Qt::Key_Return);
    // One filled line and the entry line remain. Both filled lines held the same product, so the
    // count and the blank name in the second row are what show that a line went.
    EXPECT_EQ(w->state.lines.size(), 2);
    EXPECT_EQ(shown(*w, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(shown(*w, 0, c.name), k.window);
    EXPECT_TRUE(shown(*w, 1, c.name).isEmpty());
}

// Every kind opens a new document in the first godown of its list; with
// the godown emptied the save says so, goes back to the godown and writes
// nothing.
TEST_P(FrmStockAdjustWindowTest, EachKindStartsInTheFirstGodownAndRefusesNone)
{
    // One product serves all the kinds, so its stock changes from round to round with each
    // document saved.
    const long long prdId = product();
    opening(prdId, STRIP, 100, 100);
    move(batch(prdId), 99, QDate(2026, 4, 1), 100);
    for (const SA::Kind& k : SA::Kinds()) {
        SCOPED_TRACE(k.window.toStdString());
        auto w = std::make_unique<FrmStockAdjust>(st(), k, OpenRequest{});
        w->show();
        // The window is built directly and not through the menu helper, so the test itself waits
        // until it is on screen before sending keys.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const auto& c = w->cols;
        WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("GD"));
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
        ASSERT_TRUE(w->CmdSave->isEnabled()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
        EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Main Godown"));
        EXPECT_EQ(w->state.ids.gdnId, 1);
        w->DTPDate->setDate(QDate(2026, 5, 10));
        cell(*w, 0, c.code);
        enter(QStringLiteral("C%1").arg(prdId));
        if (k.batches)
            batchB1(*w);
        cell(*w, 0, c.qty);
        enter(QStringLiteral("10"));
        rec.clear();

        // Read afresh in each round, since the documents of the earlier kinds have already moved
        // the stock away from 100.
        const double before = stock(prdId);
        w->CboGdn->setFocus();
        w->CboGdn->setEditText(QString());
        // The emptied name takes effect when the focus leaves the box; going to the date brings
        // the godown id down to 0 before the save is tried.
        w->DTPDate->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->state.ids.gdnId, 0);
        rec.clear();
        pressAlt(w.get(), Qt::Key_S);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select Godown.")});
        EXPECT_EQ(QApplication::focusWidget(), w->CboGdn);
        // Save stays enabled after the refusal, so the same document can be put right and saved.
        EXPECT_TRUE(w->CmdSave->isEnabled());
        // Counting by DocId is enough, because each kind is visited once and has saved nothing
        // before this point.
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = ?"), {k.docId}).toInt(), 0);
        EXPECT_DOUBLE_EQ(stock(prdId), before);

        rec.clear();
        // The lines typed earlier are still there; with the godown named again the same entry is
        // saved under godown 1.
        WindowKeys::type(*w, w->CboGdn, QStringLiteral("main godown"));
        pressAlt(w.get(), Qt::Key_S);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Record Saved.")});
        EXPECT_EQ(yr().value(QStringLiteral("SELECT GdnId FROM SF1 WHERE DocId = ?"), {k.docId}).toInt(), 1);
        // An empty list of faults means that the books agree after the save.
        EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
        rec.clear();
        w->printDialog = {};
        rec.answers = {Msg::Yes};
        w->CmdClose->click();
        rec.clear();
    }
}

INSTANTIATE_BOTH_BACKENDS(FrmStockAdjustWindowTest);

}  // namespace
