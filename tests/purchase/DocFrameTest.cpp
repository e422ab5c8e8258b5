// The document frame on the sales and the purchase window alike: the header
// checks, walking a series and browsing an empty one, closing, and Esc in
// the line grid (each window in the main window's document area): in a cell
// editor it drops the edit only, on the grid it closes as in the header.
#include "support/WindowKeys.h"
#include "FrmPurPhrmIFixture.h"
#include "core/ui/DocSubWindow.h"
#include "sales/ui/FrmSalesPhrmI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace {

// Lets one test body drive both window kinds. A window is opened either inside a QMdiArea through
// openAtCode, where the test can watch its frame disappear, or on its own through openKind, where
// the test owns it.
class DocFrameTest : public PurWindowFixture {
protected:
    void SetUp() override
    {
        PurWindowFixture::SetUp();
        if (IsSkipped())
            return;
        // Runs ahead of the test body, so the options are in place before a test opens its first
        // window.
        setFormString(options({{4, '1'}, {20, '1'}}));
    }

    // What the shared loops need to know of a kind: the name, which picks the way to open it, and
    // the grid columns of code and name, which each document class numbers for itself.
    struct Kind {
        const char* name;
        int codeCol;
        int nameCol;
    };
    static constexpr Kind kinds[] = {
        {"sales", SalesDoc::ColCode, SalesDoc::ColName},
        {"purchase", PurchaseDoc::ColCode, PurchaseDoc::ColName},
    };

    // A new document of the kind in a frame of the area, active.
    DocWindow* newDoc(QMdiArea& area, const Kind& k)
    {
        // release() ends the smart pointer's ownership, so the test no longer deletes the window
        // once it goes into the area. Hold the result in a QPointer wherever a step may close it.
        DocWindow* w = nullptr;
        if (std::string(k.name) == "sales")
            w = openWindow("mnuSalesW1").release();
        else
            w = open("mnuPurch1").release();
        newDocIn(area, w);
        return w;
    }
    // The caller owns the window, and it is not placed in an area. The menu name selects the
    // series, so a kind can also be opened on a series other than its main one.
    std::unique_ptr<DocWindow> openKind(const char* kind, const char* menuName)
    {
        if (std::string(kind) == "sales")
            return openWindow(menuName);
        return open(menuName);
    }
    // The std::string is needed because comparing two const char* would compare addresses, not
    // text.
    static bool isSales(const char* kind) { return std::string(kind) == "sales"; }
    // A window of the kind's main series on a new document: sales by F8,
    // purchase by Alt+N.
    std::unique_ptr<DocWindow> newOfKind(const char* kind)
    {
        auto w = openKind(kind, isSales(kind) ? "mnuSalesW1" : "mnuPurch1");
        // The answer is supplied before the key because a message box would want it while the key
        // is being handled. Record and leftover answers are both cleared below, so the test starts
        // with neither.
        rec.answers.push_back(Msg::Yes);
        if (isSales(kind))
            QTest::keyClick(w.get(), Qt::Key_F8);
        else
            pressAlt(w.get(), Qt::Key_N);
        // An open popup takes keyboard input ahead of the window, so none may be left when the
        // test begins to type.
        WindowKeys::closePopups(*w);
        rec.clear();
        rec.answers.clear();
        return w;
    }
    // Three documents numbered 1 to 3 in the kind's main series, and one of
    // another kind under the same prefix; the ids of the three.
    QList<long long> threeOfKind(const char* kind)
    {
        // Filled in order of document number, so ids[0] belongs to number 1 and ids[2] to number
        // 3. The document of the other kind gets number 4, right after them: a walk that ignored
        // the kind would run on to it. Its id is not returned.
        QList<long long> ids;
        if (isSales(kind)) {
            Bill b;
            b.act1Id = rama;
            for (int no = 1; no <= 3; ++no) {
                b.no = no;
                ids << addBill(b);
            }
            b.docId = SalesDoc::KindChallan;
            b.no = 4;
            addBill(b);
            return ids;
        }
        Doc d;
        for (int no = 1; no <= 3; ++no) {
            d.no = no;
            ids << addDoc(d).spId;
        }
        d.docId = PurchaseDoc::KindGrn;
        d.no = 4;
        addDoc(d);
        return ids;
    }
    // Each window class has its own state member, so the cast decides which one to read. The
    // window must be one of these two kinds, as the second cast is not checked.
    static const DocFrame::State& stateOf(const DocWindow& w)
    {
        if (const auto* s = qobject_cast<const FrmSalesPhrmI*>(&w))
            return s->state;
        return qobject_cast<const FrmPurPhrmI*>(&w)->state;
    }
    // The keys typed next go to the focused widget and act on its current cell, so both have to be
    // set.
    static void goTo(DocWindow& w, int row, int col)
    {
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
    }
    // A new document of the kind in the shown area, the cursor on its first code cell.
    QPointer<DocWindow> openAtCode(QMdiArea& area, const Kind& k)
    {
        // The area is shown before the window opens, since a widget inside a hidden parent cannot
        // hold the keyboard focus. The QPointer returned turns null when the window is destroyed,
        // which lets a test notice a close without touching a dead object.
        area.resize(1200, 800);
        area.show();
        QPointer<DocWindow> w = newDoc(area, k);
        if (w)
            goTo(*w, 0, k.codeCol);
        return w;
    }
};

TEST_P(DocFrameTest, EscInACellEditorDropsTheEditAndTheWindowStaysOpen)
{
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        QMdiArea area;
        QPointer<DocWindow> w = openAtCode(area, k);
        ASSERT_TRUE(w);
        // The first key goes to the grid and opens the editor with that letter in it. The editor
        // then has the focus, so the remaining letters and Return go to the focused widget. Return
        // commits PCM and fills in the name, which gives Esc something to restore.
        QTest::keyClicks(w->Fg, QStringLiteral("P"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CM"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(w->cellText(0, k.nameCol), QStringLiteral("PARACETAMOL 500"));
        rec.clear();

        // Return may have moved the cursor on, so it is put back on the code cell before that cell
        // is typed over.
        goTo(*w, 0, k.codeCol);
        QTest::keyClicks(w->Fg, QStringLiteral("A"));
        ASSERT_TRUE(w->txtGrid->isVisible());
        QTest::keyClicks(w->txtGrid, QStringLiteral("MX"));
        // Typing a letter replaces the cell's text in the editor: it holds AMX, not PCMAMX.
        EXPECT_EQ(w->txtGrid->text(), QStringLiteral("AMX"));
        QTest::keyClick(w->txtGrid, Qt::Key_Escape);
        // Must come before the next use of w, which would be null if Esc had reached the window
        // and destroyed it.
        ASSERT_TRUE(w) << "Esc in the editor closed the window";
        EXPECT_FALSE(w->txtGrid->isVisible());
        // QWidget::focusWidget() names the child with the focus inside this window even while the
        // window is inactive, so the check does not depend on activation.
        EXPECT_EQ(w->focusWidget(), w->Fg);
        EXPECT_EQ(w->cellText(0, k.codeCol), QStringLiteral("PCM"));
        EXPECT_EQ(w->cellText(0, k.nameCol), QStringLiteral("PARACETAMOL 500"));
        EXPECT_EQ(w->Fg->currentIndex().column(), k.codeCol);
        EXPECT_TRUE(rec.boxes.empty());
        EXPECT_EQ(area.subWindowList().size(), 1);

        // The editor opens again on the next key, and Enter still commits.
        QTest::keyClick(w->Fg, Qt::Key_Space);
        ASSERT_TRUE(w->txtGrid->isVisible());
        // Space opens the editor on the cell's present text, unlike a letter. Finding PCM here
        // also shows that nothing of the dropped AMX was kept.
        EXPECT_EQ(w->txtGrid->text(), QStringLiteral("PCM"));
        QTest::keyClick(w->txtGrid, Qt::Key_Escape);
        EXPECT_FALSE(w->txtGrid->isVisible());
        rec.clear();
    }
}

// Esc on the grid is the window's, as in the header: nothing typed, it
// closes at once; with a typed line it asks, and No keeps the line.
TEST_P(DocFrameTest, EscOnTheGridClosesAsInTheHeaderAskingWhenWorkWasTyped)
{
    // The key goes where a user's would: to the grid holding the focus of
    // the active window.
    auto escOnGrid = [](QMdiArea& area, DocWindow& w) {
        // A widget gets the keyboard only in the active window, so the area is activated first.
        // Pending events are then handled so that the focus has settled before the key is sent.
        QApplication::setActiveWindow(&area);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        w.Fg->setFocus();
        QCoreApplication::processEvents();
        WindowKeys::press(Qt::Key_Escape);
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        {
            // This area lives in its own block and is destroyed at its end, so it cannot compete
            // with the next one for activation.
            QMdiArea area;
            QPointer<DocWindow> w = openAtCode(area, k);
            ASSERT_TRUE(w);
            rec.clear();
            escOnGrid(area, *w);
            // Lets the close finish before the area is asked for its windows.
            QCoreApplication::processEvents();
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(area.subWindowList().isEmpty());
        }
        QMdiArea area;
        QPointer<DocWindow> w = openAtCode(area, k);
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(&area);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        // Activation can move the focus, so the cursor is set on the code cell again before the
        // keys are typed.
        goTo(*w, 0, k.codeCol);
        WindowKeys::typeKeys(QStringLiteral("PCM"));
        WindowKeys::press(Qt::Key_Return);
        ASSERT_EQ(w->cellText(0, k.nameCol), QStringLiteral("PARACETAMOL 500"));
        goTo(*w, 0, k.codeCol);
        rec.clear();
        // With a typed line Esc must ask exactly once, and No must keep both the window and the
        // line.
        rec.answers.push_back(Msg::No);
        escOnGrid(area, *w);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
        ASSERT_TRUE(w) << "No closed the window";
        EXPECT_EQ(area.subWindowList().size(), 1);
        EXPECT_EQ(w->cellText(0, k.nameCol), QStringLiteral("PARACETAMOL 500"));

        rec.clear();
        // The line is still there after No, so Esc asks again. Yes then removes the window's frame
        // from the area as well.
        rec.answers.push_back(Msg::Yes);
        escOnGrid(area, *w);
        EXPECT_EQ(rec.boxes.size(), 1u);
        EXPECT_TRUE(area.subWindowList().isEmpty());
        rec.answers.clear();
        rec.clear();
    }
}

// The test adds no documents to either series. Each kind is tried with one way of browsing, so the
// button and the key are both covered, but not both for each kind.
TEST_P(DocFrameTest, BrowsingAnEmptySeriesSaysSo)
{
    struct Case {
        const char* kind;
        const char* menuName;
        bool byKey;  // PageDown in the prefix, else the down button
    } cases[] = {
        {"sales", "mnuDCPhrm1", false},
        {"purchase", "mnuSalRet1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuName);
        auto w = openKind(c.kind, c.menuName);
        ASSERT_NE(w, nullptr);
        rec.clear();
        if (c.byKey) {
            w->TxtDocPrefix->setFocus();
            QTest::keyClick(w->TxtDocPrefix, Qt::Key_PageDown);
        } else {
            QTest::mouseClick(w->cmdDown, Qt::LeftButton);
        }
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("No records"));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Search Bill"));
        // The flag turns true once a walk has found a document, as in UpAndDownWalkTheSeries. A
        // search without a result must leave it false and the window open.
        EXPECT_FALSE(stateOf(*w).browse.open);
        EXPECT_TRUE(w->isVisible());
        rec.clear();
    }
}

// The Close button and Alt+L ask even on an untouched window. The title bar's way, taken here by
// calling close(), asks nothing on such a window; only untouched windows are tried in this test.
TEST_P(DocFrameTest, CloseAsksFirstAndTheTitleBarAsksOnlyWhenWorkWasTyped)
{
    struct Case {
        const char* kind;
        const char* menuName;
        bool byAlt;  // Alt+L, else a click on Close
    } cases[] = {
        {"sales", "mnuSalesW1", false},
        {"purchase", "mnuPurch1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto w = openKind(c.kind, c.menuName);
        ASSERT_NE(w, nullptr);
        rec.clear();
        const auto pressClose = [&] {
            if (c.byAlt)
                pressAlt(w.get(), Qt::Key_L);
            else
                QTest::mouseClick(w->CmdClose, Qt::LeftButton);
        };
        // The same window is used for both answers: No must leave it open for the second press,
        // which is answered Yes.
        rec.answers.push_back(Msg::No);
        pressClose();
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are uou sure to exit?"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
        EXPECT_TRUE(w->isVisible());
        rec.clear();
        rec.answers.push_back(Msg::Yes);
        pressClose();
        EXPECT_FALSE(w->isVisible());
        rec.clear();

        auto w2 = openKind(c.kind, c.menuName);
        ASSERT_NE(w2, nullptr);
        rec.clear();
        // This answer should go unused. If close() did ask, the No would keep the window open and
        // both checks below would fail.
        rec.answers.push_back(Msg::No);
        // Nothing typed: the title bar's close closes at once.
        w2->close();
        EXPECT_TRUE(rec.boxes.empty());
        EXPECT_FALSE(w2->isVisible());
        // Removes the unused No, which could otherwise answer the first question of the next case.
        rec.answers.clear();
        rec.clear();
    }
}

// Types a value into one header field at a time and tries to leave it. A refusal consists of one
// message box with the exact text and title, and of the focus staying in the field.
TEST_P(DocFrameTest, HeaderChecksRefuseWithTheirMessages)
{
    struct Case {
        const char* kind;  // nullptr: both kinds
        const char* field;
        const char* text;
        const char* message;
        const char* title;
    };
    // findChild() matches object names with their case, and the cost field is cboCost in one
    // window and CboCost in the other, so it needs a row for each kind. Counting the shared rows,
    // sales runs 8 cases and purchase 5.
    const Case cases[] = {
        {nullptr, "TxtParty", "NOBODY", "There is no party with this code.", ""},
        {"sales", "TxtParty", "CASH", "There is no party with this code.", ""},
        {"purchase", "TxtParty", "INT", "There is no party with this code.", ""},
        {nullptr, "CmbParty", "Ghost Traders", "There is no party with this name.\n Do you want to add new one?", ""},
        {nullptr, "CboGdn", "Attic", "Godown Name not found in the master.", "Validation Message"},
        {"sales", "cboCost", "Nowhere", "Cost Name not found in the master.", "Validation Message"},
        {"purchase", "CboCost", "Nowhere", "Cost Name not found in the master.", "Validation Message"},
        {"sales", "CboArea", "East", "Area Name not found in the master.", "Message"},
        {"sales", "CboSalName", "Nobody", "Sales Man Name not found in the master.", "Message"},
        {"sales", "TxtSalCode", "X9", "Sales Man Code not found in the master.", "Message"},
    };
    for (const char* kind : {"sales", "purchase"}) {
        SCOPED_TRACE(kind);
        // One window serves all cases of its kind, so each case has to end with its field empty; a
        // field still refusing its text would hold the focus back from the next.
        auto w = newOfKind(kind);
        ASSERT_TRUE(stateOf(*w).blnNewDoc);
        for (const Case& c : cases) {
            if (c.kind && std::string(c.kind) != kind)
                continue;
            SCOPED_TRACE(c.field);
            auto* field = w->findChild<QWidget*>(QString::fromLatin1(c.field));
            ASSERT_NE(field, nullptr);
            // Declines the offer to add a new party in the CmbParty case. Where the box asks
            // nothing the answer may be left over, so it is cleared below.
            rec.answers.push_back(Msg::No);
            WindowKeys::type(*w, field, QString::fromLatin1(c.text));
            ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
            // An editable combo box can have the focus in its inner line edit, so a child of the
            // field counts as well as the field itself.
            EXPECT_TRUE(field->isAncestorOf(QApplication::focusWidget()) || field == QApplication::focusWidget());
            rec.clear();
            rec.answers.clear();
            // Cleared, the field lets the focus go.
            WindowKeys::type(*w, field, QString());
            EXPECT_TRUE(rec.boxes.empty());
        }
    }
}

TEST_P(DocFrameTest, UpAndDownWalkTheSeries)
{
    struct Case {
        const char* kind;
        const char* prefix;
        bool byKey;  // PageUp and PageDown in the prefix, else the buttons
    } cases[] = {
        {"sales", "WS", false},
        {"purchase", "PB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QList<long long> ids = threeOfKind(c.kind);
        auto w = openKind(c.kind, isSales(c.kind) ? "mnuSalesW1" : "mnuPurch1");
        ASSERT_NE(w, nullptr);
        rec.clear();
        // Up moves to the next higher number and down to the next lower one, by button or by key.
        // After a key press the focus must still be in the prefix box.
        const auto press = [&](bool up) {
            if (c.byKey) {
                w->TxtDocPrefix->setFocus();
                QTest::keyClick(w->TxtDocPrefix, up ? Qt::Key_PageUp : Qt::Key_PageDown);
                EXPECT_EQ(QApplication::focusWidget(), w->TxtDocPrefix);
            } else {
                QTest::mouseClick(up ? w->cmdUp : w->cmdDown, Qt::LeftButton);
            }
        };
        const auto shown = [&] { return w->TxtDocNo->text(); };
        // The number box is empty: the first of the series.
        press(true);
        EXPECT_EQ(shown(), QStringLiteral("1"));
        EXPECT_EQ(stateOf(*w).lngTrnId, ids[0]);
        EXPECT_TRUE(stateOf(*w).browse.open);
        press(true);
        press(true);
        EXPECT_EQ(shown(), QStringLiteral("3"));
        EXPECT_TRUE(rec.boxes.empty());
        // The other kind's document is not in the series.
        press(true);
        // Number 4 exists under the same prefix but as another kind, so the walk ends at 3. The
        // press gives one message, and both the number shown and the loaded id stay as they were.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Last Bill of the series"));
        EXPECT_EQ(rec.boxes[0].title, QString());
        EXPECT_EQ(shown(), QStringLiteral("3"));
        EXPECT_EQ(stateOf(*w).lngTrnId, ids[2]);
        rec.clear();
        press(false);
        press(false);
        EXPECT_EQ(shown(), QStringLiteral("1"));
        EXPECT_EQ(stateOf(*w).lngTrnId, ids[0]);
        // The low end behaves the same way: one message, with document 1 still loaded and open to
        // editing through CmdEdit.
        press(false);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("First Bill of the series"));
        EXPECT_TRUE(w->CmdEdit->isEnabled());
        rec.clear();

        // A fresh walk from a typed number: Up takes the next one.
        QTest::mouseClick(w->CmdCancel, Qt::LeftButton);
        // setText() fills the box without any typing, so 2 serves only as the starting point and
        // Up goes on to 3.
        w->TxtDocNo->setText(QStringLiteral("2"));
        w->TxtDocPrefix->setFocus();
        QTest::keyClick(w->TxtDocPrefix, Qt::Key_PageUp);
        EXPECT_EQ(shown(), QStringLiteral("3"));

        // From a number shown, Down moves before it.
        auto w2 = openKind(c.kind, isSales(c.kind) ? "mnuSalesW1" : "mnuPurch1");
        rec.clear();
        // Here prefix and number are typed as a user would, which loads document 2 itself.
        // PageDown then starts from the loaded document and reaches number 1 without a message.
        WindowKeys::type(*w2, w2->TxtDocPrefix, QString::fromLatin1(c.prefix));
        WindowKeys::type(*w2, w2->TxtDocNo, QStringLiteral("2"));
        ASSERT_EQ(stateOf(*w2).lngTrnId, ids[1]);
        w2->TxtDocPrefix->setFocus();
        QTest::keyClick(w2->TxtDocPrefix, Qt::Key_PageDown);
        EXPECT_EQ(stateOf(*w2).lngTrnId, ids[0]);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
    }
}

}  // namespace

// The fixture sits in the unnamed namespace above, whose names remain visible in this source file.
// Its TEST_P cases run only through this line.
INSTANTIATE_BOTH_BACKENDS(DocFrameTest);
