/*
 * Drives the main window through its menu, toolbar and keyboard: which items exist, who may use
 * them, which window they open, and what logging out and exit do. Items are looked up by object
 * name and open windows from the WindowRegistry, where some tests put DocForm in the place of a
 * report. Message boxes are recorded in rec and answered from rec.answers, so no test waits for a
 * user. Rights reach the menu when the window is built and when applyRights is called, so a login
 * needs that call after it.
 */
#include "core/Backup.h"
#include "core/Databases.h"
#include "core/EntryForms.h"
#include "core/ui/MDIPharma.h"
#include "CoreWindowFixture.h"
#include "support/TestRows.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
class MDIPharmaTest : public CoreWindowTest {};

// A document window with its own fields, Alt-letter buttons and a Close
// button, as the master windows have.
class DocForm : public QWidget {
public:
    // The registered windows are built with the application state; this one has no use for it.
    explicit DocForm(AppState&)
    {
        setObjectName(QStringLiteral("DocForm"));
        setWindowTitle(QStringLiteral("Doc Form"));
        auto* lay = new QVBoxLayout(this);
        auto* lbl = new QLabel(QStringLiteral("&Name"), this);
        lay->addWidget(lbl);
        for (const char* n : {"txtFirst", "txtSecond"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(n));
            lay->addWidget(e);
        }
        // The label comes first in the layout but its field is made later, so the buddy can only
        // be set here. With it, Alt+N leads to txtSecond and not to the first field.
        lbl->setBuddy(findChild<QLineEdit*>(QStringLiteral("txtSecond")));
        for (const char* c : {"&Edit", "Sea&rch", "C&lose"}) {
            auto* b = new QPushButton(QString::fromLatin1(c), this);
            // The name is the caption without its ampersand, so "Sea&rch" becomes "Search". The
            // connection to Close below and the tests find the buttons by these names.
            b->setObjectName(QString::fromLatin1(c).remove(QLatin1Char('&')));
            lay->addWidget(b);
            // Keeps the order of the presses, so a test can tell which button an Alt letter
            // reached.
            connect(b, &QPushButton::clicked, this, [this, b] { pressed << b->objectName(); });
        }
        // Close has two connections: its name is recorded first, then the window is closed.
        connect(findChild<QPushButton*>(QStringLiteral("Close")), &QPushButton::clicked, this, &QWidget::close);
    }
    QStringList pressed;
    // While set, the window turns down each close request, as a form with unsaved work would.
    bool refuse = false;
    // Counts close requests, accepted or not, which shows when one closing asks the window twice.
    int asked = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++asked;
        // Acceptance is set either way, so the result depends on refuse alone.
        e->setAccepted(!refuse);
    }
};
}  // namespace

TEST_P(MDIPharmaTest, AnItemAppearsOnlyOnceItsWindowExists)
{
    logInSuper();
    MDIPharma main(st());
    ASSERT_NE(main.action(QStringLiteral("mnuSalesW1")), nullptr);
    EXPECT_EQ(main.action(QStringLiteral("mnuSalesW1"))->text(), QStringLiteral("&Sales Invoice - Wholesale"));
    EXPECT_EQ(main.action(QStringLiteral("mnuPurch1")), nullptr);  // FrmPurPhrmI is not built
    EXPECT_EQ(main.action(QStringLiteral("mnuManDat1")), nullptr);
    EXPECT_NE(main.action(QStringLiteral("mnuUserMst1")), nullptr);
    EXPECT_NE(main.action(QStringLiteral("mnuSales1")), nullptr);  // routed: one of its windows exists
    EXPECT_NE(main.action(QStringLiteral("mnuExit")), nullptr);
    EXPECT_TRUE(main.action(QStringLiteral("mnuSalesW1"))->isVisible());
    // The toolbar follows the same rule as the menu, so no button is left for a window that does
    // not exist.
    EXPECT_EQ(main.toolbarAction(QStringLiteral("mnuPurch1")), nullptr);
    EXPECT_NE(main.toolbarAction(QStringLiteral("mnuSalesW1")), nullptr);
}

TEST_P(MDIPharmaTest, AUserWithoutARightDoesNotGetThatItem)
{
    // AddUser fills in the id of the new user, which SaveRights needs; an empty text as its result
    // means no error.
    int clerk = 0;
    ASSERT_EQ(KVChkRgt::AddUser(st(), QStringLiteral("Clerk"), QStringLiteral("c"), &clerk), QString());
    KVChkRgt::Rights r;
    // The keys are the item names in lower case. The first flag makes an item visible, the second
    // enables it, as the checks on mnuUserMst1 show: visible but disabled.
    r.insert(QStringLiteral("mnusalesw1"), {true, true});
    r.insert(QStringLiteral("mnuusermst1"), {true, false});
    KVChkRgt::SaveRights(st(), clerk, r);

    MDIPharma main(st());
    // Nobody logged in: no governed item, the session items stay.
    EXPECT_FALSE(main.action(QStringLiteral("mnuSalesW1"))->isVisible());
    EXPECT_TRUE(main.action(QStringLiteral("mnuLogIn"))->isVisible());
    EXPECT_FALSE(main.action(QStringLiteral("mnuLogOut"))->isEnabled());

    ASSERT_EQ(KVChkRgt::Login(st(), QStringLiteral("Clerk"), QStringLiteral("c")), KVChkRgt::LoginResult::Ok);
    // Logging in does not refresh this window by itself here; applyRights brings the items in line
    // with the new user.
    main.applyRights();
    EXPECT_TRUE(main.action(QStringLiteral("mnuSalesW1"))->isVisible());
    EXPECT_TRUE(main.action(QStringLiteral("mnuSalesW1"))->isEnabled());
    EXPECT_FALSE(main.action(QStringLiteral("mnuLedg2"))->isVisible());
    EXPECT_TRUE(main.action(QStringLiteral("mnuUserMst1"))->isVisible());
    EXPECT_FALSE(main.action(QStringLiteral("mnuUserMst1"))->isEnabled());
    EXPECT_FALSE(main.action(QStringLiteral("mnuCompPref1"))->isVisible());
    // For this clerk the whole Reports menu disappears, while Entries stays because it still has
    // something to offer.
    EXPECT_FALSE(main.findChild<QMenu*>(QStringLiteral("mnuReports"))->menuAction()->isVisible());
    EXPECT_TRUE(main.findChild<QMenu*>(QStringLiteral("mnuEntries"))->menuAction()->isVisible());
    EXPECT_FALSE(main.toolbarAction(QStringLiteral("mnuLedg2"))->isVisible());
    // openItem checks the rights itself, so neither a hidden nor a disabled item can be opened by
    // its name.
    EXPECT_EQ(main.openItem(QStringLiteral("mnuLedg2")), nullptr);
    EXPECT_EQ(main.openItem(QStringLiteral("mnuUserMst1")), nullptr);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_NE(main.openItem(QStringLiteral("mnuSalesW1")), nullptr);

    // The super-user gets everything.
    main.mdiArea()->closeAllSubWindows();
    // logOut returns false while windows are open, so they are closed first.
    ASSERT_TRUE(main.logOut());
    logInSuper();
    main.applyRights();
    EXPECT_TRUE(main.action(QStringLiteral("mnuLedg2"))->isVisible());
    EXPECT_TRUE(main.findChild<QMenu*>(QStringLiteral("mnuReports"))->menuAction()->isVisible());
}

TEST_P(MDIPharmaTest, EntryItemsOpenNewWindowsAndOtherItemsTheOneInstance)
{
    logInSuper();
    MDIPharma main(st());
    auto* w1 = dynamic_cast<FakeEntry*>(main.openItem(QStringLiteral("mnuSalesW1")));
    auto* w2 = dynamic_cast<FakeEntry*>(main.openItem(QStringLiteral("mnuSalesW1")));
    auto* r1 = dynamic_cast<FakeEntry*>(main.openItem(QStringLiteral("mnuSalesR1")));
    // A window of another type would leave a null pointer here, and the checks below would read
    // through it.
    ASSERT_TRUE(w1 && w2 && r1);
    EXPECT_NE(w1, w2);
    EXPECT_EQ(w1->docId, 93);
    EXPECT_EQ(w1->windowTitle(), QStringLiteral("Sales invoice Wholesale"));
    // The item hands its values to the window: pubSalCash is 0 for wholesale and 1 for retail,
    // along with a document id and a caption.
    EXPECT_EQ(w1->args.value(QStringLiteral("pubSalCash")).toInt(), 0);
    EXPECT_EQ(r1->docId, 210);
    EXPECT_EQ(r1->windowTitle(), QStringLiteral("Sales Retail - Walk In"));
    EXPECT_EQ(r1->args.value(QStringLiteral("pubSalCash")).toInt(), 1);

    QWidget* l1 = main.openItem(QStringLiteral("mnuLedg2"));
    QWidget* l2 = main.openItem(QStringLiteral("mnuLedg2"));
    EXPECT_EQ(l1, l2);
    // Three entry windows and one ledger: the second call for the ledger added none.
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 4);

    // One window, several items: each sets its caption and values first.
    auto* s1 = dynamic_cast<FakeReport*>(main.openItem(QStringLiteral("mnuOUTDbt2")));
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->args.value(QStringLiteral("lngActGrpId")).toInt(), 4);
    auto* s2 = dynamic_cast<FakeReport*>(main.openItem(QStringLiteral("mnuOutCrd2")));
    // The same window comes back with a new caption and lngActGrpId changed from 4 to 5, so values
    // of the earlier item must not linger.
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(s2->windowTitle(), QStringLiteral("Outstanding List - Sundry Crditors."));
    EXPECT_EQ(s2->args.value(QStringLiteral("lngActGrpId")).toInt(), 5);

    // A closed single window opens afresh.
    main.mdiArea()->closeAllSubWindows();
    // Closed windows are deleted by posted events, and no event loop runs in a test to deliver
    // them, so they are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.openWindowTitles().isEmpty());
    EXPECT_NE(main.openItem(QStringLiteral("mnuLedg2")), nullptr);
    EXPECT_EQ(main.openWindowTitles().size(), 1);
}

TEST_P(MDIPharmaTest, RoutedItemNeedsItsEntryFormSetting)
{
    logInSuper();
    MDIPharma main(st());
    // The item is there, but without a chosen entry form it opens nothing and tells the user where
    // to choose one.
    EXPECT_EQ(main.openItem(QStringLiteral("mnuSales1")), nullptr);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("You have not defined which entry form you want to work on.Please go to menu "
                             "'Utilities\\Entry Form Setting' then start working."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    // The route is read when the item is opened, so the same main window follows it at once.
    EntryForms::SetRoute(st(), QStringLiteral("mnuSales1"), QStringLiteral("frmSalesBill"));
    QWidget* w = main.openItem(QStringLiteral("mnuSales1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main.ShowForm(QStringLiteral("mnuSales1")), w);  // brought forward, not loaded again
}

// Tests that touch no database run once.
using MDIPharmaOnceTest = MDIPharmaTest;

// The alias gives this test a suite name of its own on the same fixture, so it can be instantiated
// apart from the others.
TEST_P(MDIPharmaOnceTest, ToolbarWithoutACompanyAsksForOne)
{
    // Closed before the main window is built, which must therefore cope with having no company at
    // all.
    st().closeCompany();
    MDIPharma main(st());
    EXPECT_EQ(main.openItem(QStringLiteral("mnuSalesW1"), true), nullptr);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please select the company then proceed."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message."));
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lblUser"))->text(), QStringLiteral("Nobody is logged in"));
}

TEST_P(MDIPharmaTest, LogOutWaitsForTheWindowsToClose)
{
    logInSuper();
    MDIPharma main(st());
    main.refreshStatus();
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lblUser"))->text(), QStringLiteral("User: Admin"));
    main.openItem(QStringLiteral("mnuSalesW1"));
    EXPECT_FALSE(main.logOut());
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The message names the window that is still open, so the user knows what to close.
    EXPECT_TRUE(rec.boxes[0].text.contains(QLatin1String("Sales invoice Wholesale")));
    // The super-user has the id -1 and nobody is 0, so the refused logout has left the user logged
    // in.
    EXPECT_EQ(st().gintUserId, -1);
    main.mdiArea()->closeAllSubWindows();
    EXPECT_TRUE(main.logOut());
    EXPECT_EQ(st().gintUserId, 0);
    // Logging out applies the rights again by itself: the governed item is hidden without a call
    // to applyRights.
    EXPECT_FALSE(main.action(QStringLiteral("mnuSalesW1"))->isVisible());
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lblUser"))->text(), QStringLiteral("Nobody is logged in"));
}

TEST_P(MDIPharmaTest, ExitWithBackupCopiesEveryDatabaseAndLeavesNothingOpen)
{
    logInSuper();
    // Taken before the exit, since the state's own list is empty afterwards and could not show
    // that each connection was closed.
    const QList<ConnectionPtr> open = st().connections();
    const QString yearFile = st().gstrYearDb;
    ASSERT_FALSE(open.isEmpty());
    st().gcnYear->begin();  // a transaction left open is rolled back
    // This row exists only inside the open transaction; its id is looked for at the end.
    TestOpeningBalance(*st().gcnYear).id(987654).insert();
    {
        // The block destroys the main window before the connections and files are examined.
        MDIPharma main(st());
        main.show();
        main.openItem(QStringLiteral("mnuSalesW1"));
        // With the answer No the close is refused and nothing has been shut down yet.
        rec.answers = {Msg::No};  // "Are you sure you want to Exit?"
        EXPECT_FALSE(main.close());
        EXPECT_TRUE(st().gcnSys->isOpen());
        // Empties the recorded boxes, so the indexes below count from the second attempt.
        rec.clear();
        // The first Yes confirms the exit, the second asks for the backup.
        rec.answers = {Msg::Yes, Msg::Yes};
        EXPECT_TRUE(main.close());
        ASSERT_GE(rec.boxes.size(), 3u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure you want to Exit?"));
        EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Do you want to take backup?"));
        // The third box must be the plain report of the backup; its text is printed if it is
        // something else, such as an error.
        EXPECT_EQ(rec.boxes[2].icon, Msg::Icon::Information) << rec.boxes[2].text.toStdString();
    }
    for (const ConnectionPtr& cn : open)
        EXPECT_FALSE(cn->isOpen()) << cn->name().toStdString();
    EXPECT_TRUE(st().connections().isEmpty());
    const QDir backup(QDir(st().dataFolder).filePath(Backup::FolderName(QDate::currentDate())));
    ASSERT_TRUE(backup.exists());
    // Each database file in the data folder must have a copy of the same name in the backup
    // folder.
    for (const QString& f : QDir(st().dataFolder)
                                .entryList({QStringLiteral("*.sdb"), QStringLiteral("*.mdb"), QStringLiteral("*.SDB"),
                                            QStringLiteral("*.MDB")},
                                           QDir::Files))
        EXPECT_TRUE(backup.exists(f)) << f.toStdString();
    // On the server back end the folder must hold at least one dump as well.
    if (GetParam() == BackEnd::Server) {
        EXPECT_FALSE(backup.entryList({QStringLiteral("*.dump")}).isEmpty());
    }
    // The open transaction did not survive.
    AppState again;
    // A fresh state with the same folder and server opens the year again, so the lookup reads what
    // was really stored and not what the old connection saw.
    again.dataFolder = st().dataFolder;
    again.gintBackEnd = st().gintBackEnd;
    again.server = st().server;
    ConnectionPtr year = Databases::open(again, yearFile);
    EXPECT_FALSE(year->exists(QStringLiteral("SELECT 1 FROM OpBal WHERE OpBalId = 987654")));
}

TEST_P(MDIPharmaTest, AWindowFromTheMenuTakesTheKeyboardAtItsFirstField)
{
    logInSuper();
    // From here on the ledger item opens a DocForm. The name is registered before the main window
    // is built, because items depend on the windows that exist.
    WindowRegistry::add<DocForm>(QStringLiteral("RptLedger"));
    MDIPharma main(st());
    // Qt reports a focus widget only in an active window, so the main window is activated before
    // the focus is looked at.
    activate(&main);
    main.action(QStringLiteral("mnuLedg2"))->trigger();
    auto* doc = main.findChild<DocForm*>(QStringLiteral("DocForm"));
    ASSERT_NE(doc, nullptr);
    auto* first = doc->findChild<QLineEdit*>(QStringLiteral("txtFirst"));
    ASSERT_EQ(QApplication::focusWidget(), first);
    // The keys go to whatever holds the focus, not to the field by name, so the text proves that
    // typing lands there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CROCIN"));
    EXPECT_EQ(first->text(), QStringLiteral("CROCIN"));

    // Brought forward again from the menu, it takes the keyboard back.
    auto* other = new QLineEdit;
    main.mdiArea()->addSubWindow(other)->show();
    // Moves the focus out of the document, or the last check would hold without the second
    // trigger.
    other->setFocus();
    main.action(QStringLiteral("mnuLedg2"))->trigger();
    EXPECT_TRUE(doc->isAncestorOf(QApplication::focusWidget()));
}

TEST_P(MDIPharmaTest, AltLettersOfTheWindowInFrontBeatTheMenuBar)
{
    logInSuper();
    WindowRegistry::add<DocForm>(QStringLiteral("RptLedger"));
    MDIPharma main(st());
    activate(&main);
    auto* doc = dynamic_cast<DocForm*>(main.openItem(QStringLiteral("mnuLedg2")));
    ASSERT_NE(doc, nullptr);
    auto* first = doc->findChild<QLineEdit*>(QStringLiteral("txtFirst"));
    ASSERT_EQ(QApplication::focusWidget(), first);
    // Both the button and a main menu claim this letter. Qt would treat that as ambiguous, so the
    // window in front has to be given the first say.
    QTest::keyClick(first, Qt::Key_E, Qt::AltModifier);                        // "&Edit", not the menu "&Entries"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);  // "Sea&rch", not "&Reports"
    EXPECT_EQ(doc->pressed, QStringList({QStringLiteral("Edit"), QStringLiteral("Search")}));
    // No menu may have opened along with the buttons.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A label's letter takes the focus to its field, where the typing goes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    auto* second = doc->findChild<QLineEdit*>(QStringLiteral("txtSecond"));
    ASSERT_EQ(QApplication::focusWidget(), second);
    QTest::keyClicks(second, QStringLiteral("abc"));
    EXPECT_EQ(second->text(), QStringLiteral("abc"));
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

    // A letter the window does not use still opens the main menu.
    QTest::keyClick(second, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
    // A disabled button gives up its letter, so Alt+E is free for the menu bar.
    doc->findChild<QPushButton*>(QStringLiteral("Edit"))->setEnabled(false);
    QTest::keyClick(second, Qt::Key_E, Qt::AltModifier);
    // Still the two earlier presses: neither Alt+Shift+E nor Alt+E on the disabled button was
    // recorded.
    EXPECT_EQ(doc->pressed.size(), 2);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuEntries"));
    // An open popup grabs the keyboard and mouse, so it is closed before the test ends.
    QApplication::activePopupWidget()->close();
}

TEST_P(MDIPharmaTest, TheWindowsOwnCloseButtonTakesItsFrameAlong)
{
    logInSuper();
    WindowRegistry::add<DocForm>(QStringLiteral("RptLedger"));
    MDIPharma main(st());
    activate(&main);
    auto* doc = dynamic_cast<DocForm*>(main.openItem(QStringLiteral("mnuLedg2")));
    ASSERT_NE(doc, nullptr);
    // A QPointer turns null when its object is deleted, which lets the test see the frame go
    // without touching freed memory.
    QPointer<QMdiSubWindow> frame = main.mdiArea()->subWindowList().value(0);
    ASSERT_TRUE(frame);

    // A window that refuses to close keeps its frame.
    doc->refuse = true;
    // The click asks the window, which refuses; frame and title must both stay.
    doc->findChild<QPushButton*>(QStringLiteral("Close"))->click();
    EXPECT_EQ(doc->asked, 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(main.openWindowTitles(), QStringList{QStringLiteral("Doc Form")});

    doc->refuse = false;
    QPointer<DocForm> gone = doc;
    // This time the close comes from the keyboard, through the letter of "C&lose".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // The form is deleted only by a posted event, so its counter can still be read here, before
    // those events are sent.
    EXPECT_EQ(doc->asked, 2);  // asked once, not again by its frame
    // The title leaves the list at once, without waiting for the deletion.
    EXPECT_TRUE(main.openWindowTitles().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());

    // The frame's own close asks the window once as well, and it opens afresh.
    doc = dynamic_cast<DocForm*>(main.openItem(QStringLiteral("mnuLedg2")));
    ASSERT_NE(doc, nullptr);
    // The way in is now the frame, which passes the request on to its window. The form is new and
    // counts from 0, so 1 means a single request.
    main.mdiArea()->subWindowList().value(0)->close();
    EXPECT_EQ(doc->asked, 1);
    EXPECT_TRUE(main.openWindowTitles().isEmpty());
}

// Runs each of these tests once per back end.
INSTANTIATE_BOTH_BACKENDS(MDIPharmaTest);
// Runs the test that needs no database a single time.
INSTANTIATE_ONCE(MDIPharmaOnceTest);
