// The godown, cost-centre, area and term windows driven by keys: list and
// entry states, the checks with their boxes, saves, deletes and Print.
#include "SmallMastersSupport.h"

#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ui/FrmAreaEntry.h"
#include "masters/ui/MastersWindows.h"
#include "masters/ui/FrmAreaMst.h"
#include "masters/ui/FrmCostEntry.h"
#include "masters/ui/FrmCostMst.h"
#include "masters/ui/FrmGdnEntry.h"
#include "masters/ui/FrmGdnMst.h"
#include "masters/ui/frmTermEntry.h"
#include "masters/ui/frmTermMaster.h"
#include "support/TestRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

using SmallMasters::Kind;

namespace {

// Stands in for the location-list print dialog: notes how it was opened.
class FakeLocReport : public QDialog {
public:
    // Keeps the kind from the request, which is no longer at hand when the dialog is shown.
    FakeLocReport(AppState& st, const OpenRequest& req) : m_st(st), m_kind(req.docId)
    {
        setObjectName(QStringLiteral("RptLocMst"));
    }
    // Static, so the test can read them without a pointer to the dialog and after it has closed.
    // They keep their values between tests, which is why SetUp resets the counters.
    inline static int opened = 0;
    inline static int docId = 0;
    inline static bool modal = false;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++opened;
        // The kind comes in the request.
        docId = m_kind;
        // Read while the dialog is being shown, when it has been settled whether it is modal.
        modal = isModal();
    }

private:
    AppState& m_st;
    int m_kind;
};

// Stands in for the term-list print dialog.
class FakeTermReport : public QDialog {
public:
    explicit FakeTermReport(AppState&) { setObjectName(QStringLiteral("RptTermMst")); }
};

// What the shared tests need to know about one master: the object names, captions and headers of
// its list and entry windows, and whether the entry has a code box and a location list. make
// returns a new window that the caller must own; open() takes it over.
struct WinCase {
    Kind kind;
    QString listWindow, listCaption, listName, idLabel;
    QStringList headers;
    QString entryWindow, entryCaption, entryIdLabel, nameBox;
    bool hasCode;
    bool hasLoc;
    std::function<MasterListWindow*(AppState&)> make;
};

// The tests lean on the order here. The id is the last header and the name the one before it,
// which holds for the four columns of the coded masters and the three of Term alike. Godown must
// stay first, as the sorting test takes it by position.
QList<WinCase> winCases()
{
    auto s = [](const char* t) { return QString::fromLatin1(t); };
    return {
        {Kind::Godown,
         s("FrmGdnMst"),
         s("Godown Master"),
         s("lvwGdnMst"),
         s("lblGdnId"),
         {s("SrNo "), s("Code"), s("Godown Name"), s("GdnId")},
         s("FrmGdnEntry"),
         s("Add/Edit Godown Entry"),
         s("lblGdn1Id"),
         s("TxtGdn"),
         true,
         true,
         [](AppState& st) { return new FrmGdnMst(st); }},
        {Kind::CostCentre,
         s("FrmCostMst"),
         s("Cost Master"),
         s("lvwCostMst"),
         s("lblCostId"),
         {s("SrNo "), s("Code"), s("Cost Name"), s("CostId")},
         s("FrmCostEntry"),
         s("Add/Edit Cost Entry"),
         s("lblCost1Id"),
         s("TxtCost"),
         true,
         true,
         [](AppState& st) { return new FrmCostMst(st); }},
        {Kind::Area,
         s("FrmAreaMst"),
         s("Area Master"),
         s("lvwAreaMst"),
         s("lblAreaId"),
         {s("SrNo "), s("Code"), s("Area Name"), s("AreaId")},
         s("FrmAreaEntry"),
         s("Add/Edit Area Entry"),
         s("lblArea1Id"),
         s("TxtName"),
         true,
         false,
         [](AppState& st) { return new FrmAreaMst(st); }},
        {Kind::Term,
         s("frmTermMaster"),
         s("Term Master"),
         s("lvwTermMst"),
         s("lblTermId"),
         {s("Sr. No."), s("Term Name"), s("Term Id")},
         s("frmTermEntry"),
         s("Add/Edit Term Entry"),
         s("lblTerm1Id"),
         s("txtTerm"),
         false,
         false,
         [](AppState& st) { return new frmTermMaster(st); }},
    };
}

// Gives null when the window has no such box, so callers look for txtCode only where hasCode is
// set.
QLineEdit* box(QDialog& dlg, const QString& name) { return dlg.findChild<QLineEdit*>(name); }

// Enter on the focused control, the way the user moves on.
void enter(QWidget* w)
{
    // Asked anew on each call, because the Enter before may have moved the focus. The window
    // itself gets the key when nothing has the focus.
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : w, Qt::Key_Return);
}

class SmallMasterWindows : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        st().gintUserId = -1;
        // Empty tables make the first saved row id 1 and let rows() count just what the test
        // added.
        SmallMastersTest::clearAll(st());
        WindowRegistry::clear();
        WindowRegistry::add<FakeLocReport>(QStringLiteral("RptLocMst"));
        WindowRegistry::add<FakeTermReport>(QStringLiteral("RptTermMst"));
        FakeLocReport::opened = 0;
        FakeLocReport::docId = 0;
        // The boxes of the lists carry the program's name as their title.
        m_appName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("KvPharma"));
        // The location that the entry windows with a location list offer as their first item.
        TestLocation(st()).pk(1).locId(1).name(QStringLiteral("Head Office")).insert();
    }
    void TearDown() override
    {
        WindowRegistry::clear();
        // Still null when SetUp left early on a skip; the program's name was not changed then and
        // must not be overwritten.
        if (!m_appName.isNull())
            QCoreApplication::setApplicationName(m_appName);
        CompanyTest::TearDown();
    }
    QString m_appName;

    // Creates and shows the list and hands it to the caller, who closes it by letting the pointer
    // go. The wait matters because key and focus checks need an active window. It uses EXPECT,
    // since ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<MasterListWindow> open(const WinCase& c)
    {
        std::unique_ptr<MasterListWindow> w(c.make(st()));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Runs the steps on the entry window the next press opens, once it is up
    // and has the keyboard; closes it afterwards if the steps left it open.
    void onEntry(const std::function<void(QDialog&)>& steps)
    {
        // Must be queued before the press: the steps run while the press is still under way and
        // are done when it returns. They are captured by value, as onEntry has ended by then.
        dialogs.next(QString(), [steps](QDialog& dlg) {
            // focusWidget() names a child even while the window is inactive, so hasFocus() is
            // needed to know that keys will arrive there.
            EXPECT_TRUE(QTest::qWaitFor([&dlg] { return dlg.focusWidget() && dlg.focusWidget()->hasFocus(); }));
            steps(dlg);
        });
    }
    ModalScript dialogs;
    // Presses a button of the list by keys: focus on it, then Enter.
    static void press(QPushButton* b)
    {
        // An entry or report window may have been active in between, and setFocus() gives no
        // keyboard focus in an inactive window.
        b->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(b->window()));
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Return);
    }
    int rows(const WinCase& c)
    {
        // The table name is put into the text because SQL takes no bound parameter in that place.
        const QString table = SmallMasters::def(c.kind).table;
        return st().gcnMst->value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
    }
    // Types the entry's fields by keys and leaves the focus on Save.
    static void typeEntry(QDialog& dlg, const WinCase& c, const QString& code, const QString& name)
    {
        // Goes through code, name and location in that order, and each focus check proves that the
        // Enter before it moved on. A failed ASSERT leaves just this function, so the caller's
        // steps still go on.
        if (c.hasCode) {
            ASSERT_TRUE(box(dlg, QStringLiteral("txtCode"))->hasFocus());
            QTest::keyClicks(QApplication::focusWidget(), code);
            enter(&dlg);
        }
        ASSERT_TRUE(box(dlg, c.nameBox)->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), name);
        // Leads to the location list where there is one, otherwise straight to Save.
        enter(&dlg);
        if (c.hasLoc) {
            auto* cbo = dlg.findChild<QComboBox*>(QStringLiteral("CboLoc"));
            ASSERT_TRUE(cbo->hasFocus());
            // Entering the location list opens it; Enter takes the item and Enter moves on.
            ASSERT_TRUE(QTest::qWaitFor([cbo] { return cbo->view()->isVisible(); }));
            // Sent to the opened list and not to the combo box, because the list takes the keys
            // while it is open.
            QTest::keyClick(cbo->view(), Qt::Key_Return);
            // Waits until the list is gone and the combo box has the focus back, so that the next
            // Enter moves on instead of meeting the open list.
            ASSERT_TRUE(QTest::qWaitFor([cbo] { return !cbo->view()->isVisible() && cbo->hasFocus(); }));
            enter(&dlg);
        }
    }
};

}  // namespace

TEST(SmallMasterWindowsRegistry, TheMastersWindowsAreRegisteredUnderTheirNames)
{
    // Starts from an empty registry, so a name left by another test cannot pass for one that
    // registerAll() added.
    WindowRegistry::clear();
    MastersWindows::registerAll();
    for (const char* name : {"FrmProductMaster", "frmPrdRate", "frmDelDat", "FrmPrdCleanUp", "frmActSetPrdNo",
                             "frmActDefByDn", "frmLocAdd", "frmActGrpMst", "frmActMst", "frmActMstRp", "FrmGdnMst",
                             "FrmCostMst", "FrmAreaMst", "frmTermMaster"})
        EXPECT_TRUE(WindowRegistry::has(QString::fromLatin1(name))) << name;
}

// Opening a list with no rows must bring up exactly one box. The test then checks captions and
// enabled states in button order, and tries the Delete key, which has to stay silent when there is
// nothing to delete.
TEST_P(SmallMasterWindows, AnEmptyListSaysSoAndOffersOnlyNewPrintAndClose)
{
    for (const WinCase& c : winCases()) {
        SCOPED_TRACE(c.listWindow.toStdString());
        rec.clear();
        auto w = open(c);
        EXPECT_EQ(w->objectName(), c.listWindow);
        EXPECT_EQ(w->windowTitle(), c.listCaption);
        auto* lvw = w->findChild<QTreeWidget*>(c.listName);
        ASSERT_TRUE(lvw);
        QStringList headers;
        for (int i = 0; i < lvw->columnCount(); ++i)
            headers << lvw->headerItem()->text(i);
        EXPECT_EQ(headers, c.headers);
        // The id column is hidden but still filled, so other tests can read the id from the item's
        // text.
        EXPECT_TRUE(lvw->isColumnHidden(lvw->columnCount() - 1));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, SmallMastersTest::texts(c.kind).msgNoRecord);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("KvPharma"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        QStringList captions;
        QList<bool> enabled;
        // The order of these indexes is what the other tests press by: 0 New, 1 Edit, 2 Delete, 3
        // Print, 4 Close.
        for (int i = 0; i < 5; ++i) {
            auto* b = w->findChild<QPushButton*>(QStringLiteral("Command1_%1").arg(i));
            captions << b->text();
            enabled << b->isEnabled();
        }
        EXPECT_EQ(captions, (QStringList{QStringLiteral("&New"), QStringLiteral("&Edit"), QStringLiteral("&Delete"),
                                         QStringLiteral("&Print"), QStringLiteral("&Close")}));
        EXPECT_EQ(enabled, (QList<bool>{true, false, false, true, true}));
        rec.clear();
        lvw->setFocus();
        // The key does not go through the disabled button, so it needs its own check: no question
        // and no refusal may appear.
        QTest::keyClick(lvw, Qt::Key_Delete);
        EXPECT_TRUE(rec.boxes.empty());
    }
}

// Follows one new entry from the keys to the stored row and back to the list. Each master has its
// own table, emptied in SetUp, so the new id is 1 in every round.
TEST_P(SmallMasterWindows, NewIsTypedInTheEntryWindowAndSaved)
{
    for (const WinCase& c : winCases()) {
        SCOPED_TRACE(c.listWindow.toStdString());
        auto w = open(c);
        // Drops the box about the empty list that opening has just brought up; otherwise it would
        // stand before the saved message.
        rec.clear();
        // Set at the end of the steps. Without it the test could pass when the entry window did
        // not open and none of the checks inside ran.
        bool checked = false;
        onEntry([&](QDialog& dlg) {
            EXPECT_EQ(dlg.objectName(), c.entryWindow);
            EXPECT_EQ(dlg.windowTitle(), c.entryCaption);
            // An empty id label marks a new entry; it gets its number once the row is saved.
            EXPECT_EQ(dlg.findChild<QLabel*>(c.entryIdLabel)->text(), QString());
            EXPECT_EQ(box(dlg, c.nameBox)->text(), QString());
            auto* cbo = dlg.findChild<QComboBox*>(QStringLiteral("CboLoc"));
            EXPECT_EQ(cbo != nullptr, c.hasLoc);
            if (cbo) {
                EXPECT_EQ(cbo->itemText(0), QStringLiteral("Head Office"));
            }
            typeEntry(dlg, c, QStringLiteral("N1"), QStringLiteral("North Wing"));
            auto* save = dlg.findChild<QPushButton*>(QStringLiteral("Command1_0"));
            EXPECT_EQ(save->text(), QStringLiteral("&Save"));
            EXPECT_TRUE(save->hasFocus());
            enter(&dlg);
            EXPECT_FALSE(dlg.isVisible());
            // The dialog is closed by now but still exists while the steps run, so its label can
            // be read.
            EXPECT_EQ(dlg.findChild<QLabel*>(c.entryIdLabel)->text(), QStringLiteral("1"));
            checked = true;
        });
        press(w->Command1[0]);
        ASSERT_TRUE(checked);
        EXPECT_EQ(rec.texts(), QStringList{SmallMastersTest::texts(c.kind).msgSaved});
        // Read from the database, not from the window, so it shows what Save really stored.
        const SmallMasters::Row row = SmallMasters::read(st(), c.kind, 1);
        EXPECT_EQ(row.name, QStringLiteral("North Wing"));
        EXPECT_EQ(row.code, c.hasCode ? QStringLiteral("N1") : QString());
        auto* lvw = w->findChild<QTreeWidget*>(c.listName);
        ASSERT_EQ(lvw->topLevelItemCount(), 1);
        QStringList shown;
        for (int i = 0; i < lvw->columnCount(); ++i)
            shown << lvw->topLevelItem(0)->text(i);
        // The first 1 is the running number and the last the hidden id. Term has no code column,
        // so its row is one text shorter.
        const QStringList expected =
            c.hasCode ? QStringList{"1", "N1", "North Wing", "1"} : QStringList{"1", "North Wing", "1"};
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(w->Command1[1]->isEnabled());
        EXPECT_TRUE(w->Command1[2]->isEnabled());
        EXPECT_EQ(w->focusWidget(), lvw);  // the focus returns to the list
    }
}

// Beta is opened twice, first saved as it is and then renamed. The first pass shows that the check
// for duplicates leaves out the row being edited; the second shows that the name changes under the
// same id.
TEST_P(SmallMasterWindows, EditShowsTheChosenRowAndRewritesItUnderItsId)
{
    for (const WinCase& c : winCases()) {
        SCOPED_TRACE(c.listWindow.toStdString());
        SmallMasters::save(st(), c.kind, 0, QStringLiteral("A"), QStringLiteral("Alpha"));
        const long long beta = SmallMasters::save(st(), c.kind, 0, QStringLiteral("B"), QStringLiteral("Beta"));
        auto w = open(c);
        auto* lvw = w->findChild<QTreeWidget*>(c.listName);
        lvw->setFocus();
        // The list opens on Alpha, so one step down reaches Beta.
        QTest::keyClick(lvw, Qt::Key_Down);
        ASSERT_EQ(w->selectedId(), beta);
        rec.clear();
        onEntry([&](QDialog& dlg) {
            EXPECT_EQ(w->findChild<QLabel*>(c.idLabel)->text(), QString::number(beta));
            EXPECT_EQ(dlg.findChild<QLabel*>(c.entryIdLabel)->text(), QString::number(beta));
            if (c.hasCode) {
                EXPECT_EQ(box(dlg, QStringLiteral("txtCode"))->text(), QStringLiteral("B"));
            }
            EXPECT_EQ(box(dlg, c.nameBox)->text(), QStringLiteral("Beta"));
            // Saved unchanged first: the row itself does not count as a duplicate.
            dlg.findChild<QPushButton*>(QStringLiteral("Command1_0"))->setFocus();
            enter(&dlg);
            EXPECT_FALSE(dlg.isVisible());
        });
        press(w->Command1[1]);
        EXPECT_EQ(rec.texts(), QStringList{SmallMastersTest::texts(c.kind).msgSaved});
        // Then renamed by keys.
        lvw->setFocus();
        // Ends on Beta whether the refilled list starts at its first row again or has stayed on
        // Beta, which is the last of the two.
        QTest::keyClick(lvw, Qt::Key_Down);
        onEntry([&](QDialog& dlg) {
            QLineEdit* first = c.hasCode ? box(dlg, QStringLiteral("txtCode")) : box(dlg, c.nameBox);
            EXPECT_TRUE(first->hasFocus());
            if (c.hasCode)
                enter(&dlg);
            // Where there is a code box, the Enter above has left it unchanged and moved on to the
            // name.
            QLineEdit* name = box(dlg, c.nameBox);
            EXPECT_TRUE(name->hasFocus());
            // The text may be selected a moment after the box gets the focus. Typing before that
            // would add to Beta instead of replacing it.
            EXPECT_TRUE(QTest::qWaitFor([name] { return name->selectedText() == name->text(); }));
            QTest::keyClicks(name, QStringLiteral("Gamma"));  // replaces the selected text
            dlg.findChild<QPushButton*>(QStringLiteral("Command1_0"))->setFocus();
            enter(&dlg);
        });
        press(w->Command1[1]);
        EXPECT_EQ(SmallMasters::read(st(), c.kind, beta).name, QStringLiteral("Gamma"));
        // An edit that added a row instead of rewriting one would make this 3.
        EXPECT_EQ(rows(c), 2);
        ASSERT_EQ(lvw->topLevelItemCount(), 2);
        // The name is the column before the hidden id: index 2 of four columns, or 1 of Term's
        // three.
        EXPECT_EQ(lvw->topLevelItem(1)->text(lvw->columnCount() - 2), QStringLiteral("Gamma"));
    }
}

TEST_P(SmallMasterWindows, RefusedEntriesKeepTheWindowOpenWithTheFocusInTheField)
{
    // One refused entry: what is typed, the message expected, the field that must have the focus
    // afterwards, and whether the name box has been emptied.
    struct Case {
        Kind kind;
        QString code, name, message;
        bool focusCode;
        bool emptied;
    };
    QList<Case> cases;
    for (Kind k : {Kind::Godown, Kind::CostCentre, Kind::Area}) {
        const SmallMastersTest::Texts d = SmallMastersTest::texts(k);
        // The stored row is G1 and MAIN. "g1 " and " main " must still clash with it, so case and
        // outer blanks do not count, and a name of three blanks is treated as empty.
        cases << Case{k,    QStringLiteral("g1 "), QStringLiteral("Other"), QStringLiteral("Code already exist."), true,
                      false}
              << Case{k, QString(), QStringLiteral("   "), d.msgEnterName, false, false}
              << Case{k, QStringLiteral("G2"), QStringLiteral(" main "), d.msgNameExists, false, false};
    }
    cases << Case{Kind::Term, {}, QString(), SmallMastersTest::texts(Kind::Term).msgEnterName, false, false}
          // Leaving the box with a name another term has: refused, the box emptied.
          << Case{Kind::Term, {},  QStringLiteral(" main "), SmallMastersTest::texts(Kind::Term).msgNameExists,
                  false,      true};
    const QList<WinCase> wins = winCases();
    for (const Case& k : cases) {
        // Used without a check for the end of the list, as winCases() has an entry for each kind
        // that occurs in the cases.
        const WinCase& c = *std::find_if(wins.begin(), wins.end(), [&](const WinCase& w) { return w.kind == k.kind; });
        SCOPED_TRACE(c.listWindow.toStdString() + " '" + k.name.toStdString() + "'");
        // The cases of one kind share a table. The row is stored for the first of them and still
        // serves the others, because refused entries add nothing.
        if (rows(c) == 0)
            SmallMasters::save(st(), c.kind, 0, QStringLiteral("G1"), QStringLiteral("MAIN"));
        auto w = open(c);
        rec.clear();
        onEntry([&](QDialog& dlg) {
            if (c.hasCode)
                QTest::keyClicks(box(dlg, QStringLiteral("txtCode")), k.code);
            QTest::keyClicks(box(dlg, c.nameBox), k.name);
            dlg.findChild<QPushButton*>(QStringLiteral("Command1_0"))->setFocus();
            // Lets the window react to the name box losing the focus, which for a term may already
            // bring the refusal and take the focus back.
            QCoreApplication::processEvents();
            // Save is pressed just when it has kept the focus. After a refusal on leaving the box,
            // a further Enter would go to another control and could spoil the count of one box.
            if (QApplication::focusWidget() == dlg.findChild<QPushButton*>(QStringLiteral("Command1_0")))
                enter(&dlg);
            QCoreApplication::processEvents();
            EXPECT_TRUE(dlg.isVisible());
            QLineEdit* expected = k.focusCode ? box(dlg, QStringLiteral("txtCode")) : box(dlg, c.nameBox);
            EXPECT_TRUE(QTest::qWaitFor([expected] { return expected->hasFocus(); }));
            // Except where the box is emptied, the text stays exactly as typed, blanks included,
            // so the user can correct it.
            EXPECT_EQ(box(dlg, c.nameBox)->text(), k.emptied ? QString() : k.name);
        });
        press(w->Command1[0]);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, k.message);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        EXPECT_EQ(rows(c), 1);
    }
}

// Goes through the usage cases one by one. Each round saves one master that is used and one that
// is free, then tries to delete both, by the Delete key and by the button.
TEST_P(SmallMasterWindows, AMasterInUseInTheOpenYearIsNotDeletedOneNotInUseIs)
{
    const QList<WinCase> wins = winCases();
    for (const SmallMastersTest::UsageCase& u : SmallMastersTest::usageCases()) {
        const WinCase& c = *std::find_if(wins.begin(), wins.end(), [&](const WinCase& w) { return w.kind == u.kind; });
        SCOPED_TRACE(c.listWindow.toStdString() + " " + u.table.toStdString());
        const long long used = SmallMasters::save(st(), c.kind, 0, QString(), QStringLiteral("A used"));
        const long long free = SmallMasters::save(st(), c.kind, 0, QString(), QStringLiteral("B free"));
        // The use is recorded in the year database while the master row is in the master database,
        // so the check before a delete has to look across both.
        SmallMastersTest::use(*st().gcnYear, u, used);
        auto w = open(c);
        auto* lvw = w->findChild<QTreeWidget*>(c.listName);
        lvw->setFocus();
        ASSERT_EQ(w->selectedId(), used);
        rec.clear();
        QTest::keyClick(lvw, Qt::Key_Delete);
        // One box means that the refusal comes straight away, without asking for confirmation
        // first.
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can't Delete. Some Tranactions are using this entry."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
        EXPECT_EQ(SmallMasters::read(st(), c.kind, used).id, used);

        QTest::keyClick(lvw, Qt::Key_Down);
        ASSERT_EQ(w->selectedId(), free);
        rec.clear();
        // Queued before the press, since the question is answered while the press is under way.
        rec.answers.push_back(Msg::No);
        press(w->Command1[2]);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure to delete the entry?"));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Confirmation Message"));
        EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
        // After No the row must still be there. The next step answers Yes by the key, so both ways
        // of deleting meet the question.
        EXPECT_EQ(SmallMasters::read(st(), c.kind, free).id, free);

        rec.answers.push_back(Msg::Yes);
        lvw->setFocus();
        QTest::keyClick(lvw, Qt::Key_Delete);
        // read() gives a row with id 0 when there is none under that id.
        EXPECT_EQ(SmallMasters::read(st(), c.kind, free).id, 0);
        EXPECT_EQ(lvw->topLevelItemCount(), 1);
        EXPECT_EQ(w->focusWidget(), lvw);
        w.reset();
        // Several usage cases may belong to one master. Rows left from this round would put
        // another entry first in the next one and upset the selection and the count.
        st().gcnMst->execute(QStringLiteral("DELETE FROM %1").arg(SmallMasters::def(c.kind).table));
        st().gcnYear->execute(QStringLiteral("DELETE FROM %1").arg(u.table));
    }
}

// Print behaves in three ways: Godown and Cost Centre open the location report as a modal dialog,
// each with its own docId, Term opens a report that stays beside the list, and Area opens neither.
TEST_P(SmallMasterWindows, PrintOpensTheListReportOfTheMaster)
{
    struct Case {
        Kind kind;
        int locReportDocId;  // 0: no location-list report
        bool termReport;
    };
    const QList<Case> cases{
        {Kind::Godown, 2, false}, {Kind::CostCentre, 4, false}, {Kind::Area, 0, false}, {Kind::Term, 0, true}};
    const QList<WinCase> wins = winCases();
    for (const Case& k : cases) {
        const WinCase& c = *std::find_if(wins.begin(), wins.end(), [&](const WinCase& w) { return w.kind == k.kind; });
        SCOPED_TRACE(c.listWindow.toStdString());
        SmallMasters::save(st(), c.kind, 0, QString(), QStringLiteral("Only"));
        // The counter is static and would otherwise carry the opening from the case before.
        FakeLocReport::opened = 0;
        auto w = open(c);
        // Queued just for the kinds that open a modal dialog, which has to be closed before the
        // press can return.
        if (k.locReportDocId)
            dialogs.next(QStringLiteral("RptLocMst"), [](QDialog&) {});  // closed again at once
        press(w->Command1[3]);
        EXPECT_EQ(FakeLocReport::opened, k.locReportDocId ? 1 : 0);
        if (k.locReportDocId) {
            EXPECT_EQ(FakeLocReport::docId, k.locReportDocId);
            EXPECT_TRUE(FakeLocReport::modal);
        }
        // A QPointer turns null when the dialog is destroyed, so it can still be asked safely
        // after the list has closed.
        QPointer<QWidget> report = w->openReport();
        EXPECT_EQ(report != nullptr, k.termReport);
        if (k.termReport) {
            EXPECT_TRUE(report->isVisible());
            EXPECT_FALSE(report->isModal());
            // A second Print must bring back the dialog that is already open, so the pointer has
            // to stay the same.
            press(w->Command1[3]);  // the same dialog again
            EXPECT_EQ(w->openReport(), report.data());
            // Close takes the report dialog with the list.
            press(w->Command1[4]);
            // Destroyed or just hidden: both count as closed.
            EXPECT_TRUE(report.isNull() || !report->isVisible());
        } else {
            QTreeWidget* lvw = w->findChild<QTreeWidget*>(c.listName);
            EXPECT_EQ(w->focusWidget(), lvw);  // the focus returns to the list
        }
    }
}

TEST_P(SmallMasterWindows, AHeaderClickSortsUntilTheListIsFilledAgain)
{
    // The two orders are opposed: Alpha comes first by name and A1, the code of beta, first by
    // code. The top row therefore tells which column the list is sorted by.
    SmallMasters::save(st(), Kind::Godown, 0, QStringLiteral("Z9"), QStringLiteral("Alpha"));
    SmallMasters::save(st(), Kind::Godown, 0, QStringLiteral("A1"), QStringLiteral("beta"));
    const WinCase c = winCases().at(0);
    auto w = open(c);
    auto* lvw = w->findChild<QTreeWidget*>(c.listName);
    EXPECT_EQ(lvw->topLevelItem(0)->text(2), QStringLiteral("Alpha"));
    // Clicks 5 pixels inside column 1, the code, at half the header's height. The viewport is the
    // part of the header that takes mouse events.
    QTest::mouseClick(lvw->header()->viewport(), Qt::LeftButton, {},
                      QPoint(lvw->header()->sectionViewportPosition(1) + 5, lvw->header()->height() / 2));
    EXPECT_EQ(lvw->topLevelItem(0)->text(2), QStringLiteral("beta"));
    // Cancelling the new entry is enough to have the list filled again, which puts it back in name
    // order without adding a row.
    onEntry([](QDialog& dlg) { dlg.reject(); });
    press(w->Command1[0]);
    EXPECT_EQ(lvw->topLevelItem(0)->text(2), QStringLiteral("Alpha"));
    EXPECT_EQ(rows(c), 2);
}

TEST_P(SmallMasterWindows, ApostrophesAreRefusedInCodesAndNamesButKeptInTerms)
{
    const QList<WinCase> wins = winCases();
    for (const WinCase& c : wins) {
        SCOPED_TRACE(c.listWindow.toStdString());
        QDialog* dlg = nullptr;
        std::unique_ptr<QDialog> hold;
        // The entry windows are made directly, without a list and with an empty request. hold owns
        // the window and destroys it at the end of each round.
        switch (c.kind) {
        case Kind::Godown: hold.reset(new FrmGdnEntry(st(), {})); break;
        case Kind::CostCentre: hold.reset(new FrmCostEntry(st(), {})); break;
        case Kind::Area: hold.reset(new FrmAreaEntry(st(), {})); break;
        case Kind::Term: hold.reset(new frmTermEntry(st(), {})); break;
        }
        dlg = hold.get();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        QTest::keyClicks(box(*dlg, c.nameBox), QStringLiteral("O'Neil's"));
        // Both apostrophes vanish as they are typed and the other letters stay: O'Neil's becomes
        // ONeils, except in a term.
        EXPECT_EQ(box(*dlg, c.nameBox)->text(), c.kind == Kind::Term ? "O'Neil's" : "ONeils");
        if (c.hasCode) {
            QLineEdit* code = box(*dlg, QStringLiteral("txtCode"));
            QTest::keyClicks(code, QStringLiteral("A'") + QString(30, QLatin1Char('x')));
            // 20 characters are kept, the A and 19 of the 30 x. The refused apostrophe takes up no
            // place within that limit.
            EXPECT_EQ(code->text(), QStringLiteral("A") + QString(19, QLatin1Char('x')));
            EXPECT_EQ(box(*dlg, c.nameBox)->maxLength(), 50);
        }
    }
}

// Runs the SmallMasterWindows tests once per backend. The registry test above is a plain TEST and
// does not depend on this line.
INSTANTIATE_BOTH_BACKENDS(SmallMasterWindows);
