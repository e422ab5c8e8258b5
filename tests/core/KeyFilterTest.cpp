/*
 * Sends simulated keys to real widgets to pin how Enter, Esc, function keys and Alt-letters act
 * across a window, and how the focused control is marked. All but the file dialog test build a
 * Form, activate its window so that the focus is real, and then look at where the focus went or
 * how often a button was clicked. Calls such as setEscapeStays and keepKey, and the NOENTER tag,
 * change the common behaviour for one control, and the tests check that its neighbours keep it.
 */
#include "core/ui/KeyFilter.h"
#include "core/ui/DateField.h"
#include "core/ui/FocusStyle.h"
#include "support/WindowKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using WindowKeys::activate;

// The index in edits is the order of creation, not of walking: 0 to 3 are A, B, C and D, so Enter
// in edits[0] should land in edits[2]. The form owns its controls as their parent.
struct Form : QWidget {
    Form()
    {
        // Every Form calls this again, so repeated installs must not make a key act twice.
        KeyFilter::install();
        auto* lay = new QVBoxLayout(this);
        for (const char* n : {"txtA", "txtB", "txtC", "txtD"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(n));
            lay->addWidget(e);
            edits << e;
        }
        cmdSave = new QPushButton(QStringLiteral("&Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        lay->addWidget(cmdSave);
        // Tab order differs from the order of creation: A, C, B, D.
        setTabOrder(edits[0], edits[2]);
        // Each call places its second widget right after its first, so the chain is built from the
        // front; calling them in another order could undo links already made.
        setTabOrder(edits[2], edits[1]);
        setTabOrder(edits[1], edits[3]);
        setTabOrder(edits[3], cmdSave);
    }
    QList<QLineEdit*> edits;
    QPushButton* cmdSave = nullptr;
};

}  // namespace

TEST(KeyFilter, EnterWalksTheFieldsInTabOrderAndStopsAtNoEnter)
{
    Form f;
    f.edits[1]->setProperty("tag", QStringLiteral("NOENTER"));
    activate(&f);
    f.edits[0]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f.edits[0]);
    // Return is the main key and Enter the one on the number pad; both have to move the focus.
    QTest::keyClick(f.edits[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[2]);
    QTest::keyClick(f.edits[2], Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[1]);
    QTest::keyClick(f.edits[1], Qt::Key_Return);  // tagged: Enter stays here
    EXPECT_EQ(QApplication::focusWidget(), f.edits[1]);
    // The tag holds back Enter only, so Tab still leaves the field.
    QTest::keyClick(f.edits[1], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[3]);
    // A disabled or hidden field is passed over.
    f.edits[0]->setFocus();
    // From A the walk would meet C, then B, then D. With C disabled and B hidden, a single Enter
    // has to reach D.
    f.edits[2]->setEnabled(false);
    f.edits[1]->hide();
    QTest::keyClick(f.edits[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[3]);
}

TEST(KeyFilter, EnterInAnEditableListBoxMovesToTheNextField)
{
    Form f;
    auto* cmb = new QComboBox(&f);
    cmb->setEditable(true);
    cmb->addItems({QStringLiteral("Tab"), QStringLiteral("Syrup")});
    f.layout()->addWidget(cmb);
    // These two calls put the box between A and C, so C is where Enter should go.
    QWidget::setTabOrder(f.edits[0], cmb);
    QWidget::setTabOrder(cmb, f.edits[2]);
    activate(&f);
    cmb->setFocus();
    // The box or its text field holds the focus, as the style decides.
    QWidget* typed = QApplication::focusWidget();
    ASSERT_TRUE(typed == cmb || typed == cmb->lineEdit());
    // Only part of Syrup is typed, and Enter must still move on and not be used up by the box.
    QTest::keyClicks(typed, QStringLiteral("Sy"));
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[2]);
}

// An Alt-letter typed while a list is dropped closes the list on the entry
// moved to and presses the window's button, in a window of its own and in a
// document window.
TEST(KeyFilter, AnAltLetterInADroppedListClosesItAndActsInTheWindow)
{
    for (const bool inDocument : {false, true}) {
        SCOPED_TRACE(inDocument ? "document window" : "window of its own");
        QMdiArea area;
        area.resize(600, 400);
        // On the heap because ownership differs: in a document window the area deletes the form,
        // and on its own the loop does it at the end.
        auto* f = new Form;
        QWidget* top = f;
        if (inDocument) {
            area.addSubWindow(f)->show();
            top = &area;
        }
        auto* cmb = new QComboBox(f);
        cmb->addItems({QStringLiteral("Maharashtra"), QStringLiteral("Goa")});
        f->layout()->addWidget(cmb);
        int saved = 0;
        QObject::connect(f->cmdSave, &QPushButton::clicked, [&saved] { ++saved; });
        activate(top);
        cmb->setFocus();
        cmb->showPopup();
        ASSERT_TRUE(cmb->view()->isVisible());
        // Down only moves the highlight to Goa and chooses nothing yet. The list is a popup with
        // the keyboard to itself, so Alt+S has to take Goa, close the list and then reach the S
        // marked on the Save button.
        QTest::keyClick(cmb->view(), Qt::Key_Down);
        QTest::keyClick(cmb->view(), Qt::Key_S, Qt::AltModifier);
        EXPECT_FALSE(cmb->view()->isVisible());
        EXPECT_EQ(cmb->currentText(), QStringLiteral("Goa"));
        EXPECT_EQ(saved, 1);
        if (!inDocument)
            delete f;
    }
}

// A file dialog's Enter saves under the name typed, as the toolkit's dialog
// does: it does not move on to the next field.
TEST(KeyFilter, EnterInAFileDialogsNameSavesUnderIt)
{
    KeyFilter::install();
    QTemporaryDir dir;
    QFileDialog dlg(nullptr, QString(), dir.path(), QStringLiteral("csv(comma delimited)(*.csv)"));
    // A native dialog has no Qt widgets to find or send keys to. The name searched for below is
    // the one Qt's own dialog gives its file name field.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    activate(&dlg);
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("ledger.csv"));
    QTest::keyClick(name, Qt::Key_Return);
    // Had Enter only moved the focus, the dialog would still be open and its result not Accepted.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.selectedFiles(), QStringList{dir.filePath(QStringLiteral("ledger.csv"))});
}

TEST(KeyFilter, EnterOnAButtonPressesIt)
{
    Form f;
    int clicks = 0;
    QObject::connect(f.cmdSave, &QPushButton::clicked, [&] { ++clicks; });
    activate(&f);
    // Starting from D shows both halves: the first Enter arrives at the button without pressing it
    // and the second presses it, so one click is counted and not two.
    f.edits[3]->setFocus();
    QTest::keyClick(f.edits[3], Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f.cmdSave);
    QTest::keyClick(f.cmdSave, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST(KeyFilter, EnterPassesOverACheckBoxOrOptionWithoutTickingIt)
{
    for (const bool radio : {false, true}) {
        Form f;
        // The cast gives both branches of the conditional one pointer type.
        QAbstractButton* box = radio ? static_cast<QAbstractButton*>(new QRadioButton(QStringLiteral("Cash"), &f))
                                     : new QCheckBox(QStringLiteral("Active"), &f);
        f.layout()->addWidget(box);
        QWidget::setTabOrder(f.edits[0], box);
        QWidget::setTabOrder(box, f.edits[2]);
        activate(&f);
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Return);
        // Both halves matter: the state must be unchanged and the focus must have moved on to C.
        EXPECT_FALSE(box->isChecked()) << (radio ? "option" : "check box");
        EXPECT_EQ(QApplication::focusWidget(), f.edits[2]) << (radio ? "option" : "check box");
    }
}

TEST(KeyFilter, FunctionKeyPressesTheBoundButtonWhileItCanBeUsed)
{
    Form f;
    int clicks = 0;
    QObject::connect(f.cmdSave, &QPushButton::clicked, [&] { ++clicks; });
    // F6 also finds a button named cmdSave without any binding, as a later test shows, so the
    // single click expected here means the two ways don't both fire.
    KeyFilter::bindKey(&f, QKeySequence(Qt::Key_F6), f.cmdSave);
    activate(&f);
    f.edits[1]->setFocus();
    QTest::keyClick(f.edits[1], Qt::Key_F6);
    EXPECT_EQ(clicks, 1);
    // A disabled button must ignore its key, so the count stays at 1.
    f.cmdSave->setEnabled(false);
    QTest::keyClick(f.edits[1], Qt::Key_F6);
    EXPECT_EQ(clicks, 1);
}

TEST(KeyFilter, EscClosesTheDocumentWindow)
{
    KeyFilter::install();
    QMdiArea area;
    area.resize(600, 400);
    auto* inner = new Form;
    QMdiSubWindow* sub = area.addSubWindow(inner);
    activate(&area);
    sub->show();
    area.setActiveSubWindow(sub);
    inner->edits[0]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), inner->edits[0]);
    // The key goes to a field deep inside, and the document window around it is what has to close.
    QTest::keyClick(inner->edits[0], Qt::Key_Escape);
    EXPECT_FALSE(sub->isVisible());
}

TEST(KeyFilter, EscStaysWithAControlThatKeepsIt)
{
    KeyFilter::install();
    QMdiArea area;
    area.resize(600, 400);
    auto* inner = new Form;
    KeyFilter::setEscapeStays(inner->edits[0]);
    int escSeen = 0;
    // Counts the Esc presses that reach the control. It returns false so that the event carries on
    // as if the filter were not there.
    struct Counter : QObject {
        int* seen;
        explicit Counter(int* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*seen;
            return false;
        }
    } counter(&escSeen);
    inner->edits[0]->installEventFilter(&counter);
    QMdiSubWindow* sub = area.addSubWindow(inner);
    activate(&area);
    sub->show();
    area.setActiveSubWindow(sub);
    inner->edits[0]->setFocus();
    QTest::keyClick(inner->edits[0], Qt::Key_Escape);
    EXPECT_TRUE(sub->isVisible());
    // Staying open is not enough: the control must also receive the key, and once only.
    EXPECT_EQ(escSeen, 1);
    // Any other control of the window still closes it.
    inner->edits[1]->setFocus();
    QTest::keyClick(inner->edits[1], Qt::Key_Escape);
    EXPECT_FALSE(sub->isVisible());
    inner->edits[0]->removeEventFilter(&counter);
}

TEST(KeyFilter, EnterReachesAControlThatAsksForItAndThenMoves)
{
    Form f;
    // Normally the filter takes Enter before the field sees it, so returnPressed isn't sent. This
    // call lets the field have it first, and the focus moves afterwards.
    KeyFilter::setEnterReachesControl(f.edits[0]);
    int enterSeen = 0;
    QObject::connect(f.edits[0], &QLineEdit::returnPressed, [&] { ++enterSeen; });
    int enterSeenPlain = 0;
    QObject::connect(f.edits[2], &QLineEdit::returnPressed, [&] { ++enterSeenPlain; });
    activate(&f);
    f.edits[0]->setFocus();
    QTest::keyClick(f.edits[0], Qt::Key_Return);
    EXPECT_EQ(enterSeen, 1);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[2]);
    // Every other control keeps today's behaviour: Enter only moves.
    QTest::keyClick(f.edits[2], Qt::Key_Return);
    EXPECT_EQ(enterSeenPlain, 0);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[1]);
    // A control that moves the focus itself on Enter is moved on from there.
    KeyFilter::setEnterReachesControl(f.edits[1]);
    // B's own handler sends the focus to A, and the walk goes on from there to C. Counting from B
    // instead would have ended at D.
    QObject::connect(f.edits[1], &QLineEdit::returnPressed, [&] { f.edits[0]->setFocus(); });
    QTest::keyClick(f.edits[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[2]);
}

TEST(KeyFilter, EnterReachesEveryControlOfAWindowThatAsksForIt)
{
    Form f;
    // Set on the window, this covers every field in it without a call for each.
    KeyFilter::setEnterReachesControl(&f);
    QStringList seen;
    for (QLineEdit* e : f.edits)
        QObject::connect(e, &QLineEdit::returnPressed, [&seen, e] { seen << e->objectName(); });
    activate(&f);
    f.edits[0]->setFocus();
    QTest::keyClick(f.edits[0], Qt::Key_Return);
    // Sent to whatever holds the focus, which is C after the first Enter; that is why the names
    // seen are A and C and the focus ends in B.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("txtA"), QStringLiteral("txtC")}));
    EXPECT_EQ(QApplication::focusWidget(), f.edits[1]);
    // A tagged control keeps its Enter and the focus.
    f.edits[1]->setProperty("tag", QStringLiteral("NOENTER"));
    QTest::keyClick(f.edits[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.edits[1]);
    EXPECT_EQ(seen.last(), QStringLiteral("txtB"));
}

TEST(KeyFilter, ADateBoxTakesTypedDigitsAndBackspace)
{
    for (const bool popup : {false, true}) {
        Form f;
        auto* dtp = new DateField(&f);
        dtp->setDate(QDate(2026, 4, 1));
        dtp->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        dtp->setCalendarPopup(popup);
        f.layout()->addWidget(dtp);
        QWidget::setTabOrder(f.edits[0], dtp);
        QWidget::setTabOrder(dtp, f.edits[2]);
        activate(&f);
        f.edits[0]->setFocus();
        // The box is entered with Enter and not by setFocus, so the typing starts from the state
        // that a user's move leaves.
        QTest::keyClick(f.edits[0], Qt::Key_Return);
        QCoreApplication::processEvents();  // entering a text field selects its text
        QWidget* typed = QApplication::focusWidget();
        // The focus may sit on the date box or on the editor inside it, and keys must go to
        // whichever has it.
        ASSERT_TRUE(typed == dtp || dtp->isAncestorOf(typed));
        // Only digits are typed, so day, month and year have to fill one after another without the
        // slashes.
        QTest::keyClicks(typed, QStringLiteral("15082026"));
        EXPECT_EQ(dtp->date(), QDate(2026, 8, 15)) << (popup ? "with calendar" : "plain");
        // Backspace takes back the year's last digit; another takes its place.
        QTest::keyClick(typed, Qt::Key_Backspace);
        QTest::keyClicks(typed, QStringLiteral("7"));
        EXPECT_EQ(dtp->date(), QDate(2027, 8, 15)) << (popup ? "with calendar" : "plain");
        // After the typing, Enter must still leave the box for C, with or without the calendar.
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.edits[2]);
    }
}

TEST(KeyFilter, FunctionKeysPressTheWindowsCommandByItsName)
{
    Form f;
    auto* other = new QPushButton(QStringLiteral("Go"), &f);
    // Gives the button a command name without touching its object name, so F8 finds it as cmdNew.
    // Save needs no such call, as its object name is already cmdSave.
    KeyFilter::setCommand(other, QStringLiteral("cmdNew"));
    f.layout()->addWidget(other);
    // D keeps F6 for itself, which the last key press below relies on.
    KeyFilter::keepKey(f.edits[3], Qt::Key_F6);
    int saves = 0, news = 0;
    QObject::connect(f.cmdSave, &QPushButton::clicked, [&] { ++saves; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++news; });
    activate(&f);
    f.edits[0]->setFocus();
    QTest::keyClick(f.edits[0], Qt::Key_F6);
    QTest::keyClick(f.edits[0], Qt::Key_F8);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(news, 1);
    // Off: nothing; kept by the field: left to it.
    f.cmdSave->setEnabled(false);
    QTest::keyClick(f.edits[0], Qt::Key_F6);
    f.cmdSave->setEnabled(true);
    f.edits[3]->setFocus();
    QTest::keyClick(f.edits[3], Qt::Key_F6);
    // Neither the press with Save off nor the one in D may add to the first.
    EXPECT_EQ(saves, 1);
}

TEST(KeyFilter, TypedWorkLastsWhileSaveStaysOn)
{
    Form f;
    activate(&f);
    EXPECT_FALSE(KeyFilter::typedWork(&f));
    f.edits[0]->setFocus();
    QTest::keyClick(f.edits[0], Qt::Key_Return);  // moving is not typing
    EXPECT_FALSE(KeyFilter::typedWork(&f));
    // The focus is in C by now, so the x lands there.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_TRUE(KeyFilter::typedWork(&f));
    // Saved or dropped (Save off), then a new entry (Save on): nothing typed yet.
    f.cmdSave->setEnabled(false);
    EXPECT_FALSE(KeyFilter::typedWork(&f));
    f.cmdSave->setEnabled(true);
    // Turning Save on again must not bring the old mark back, so turning it off has to clear the
    // mark and not just hide it.
    EXPECT_FALSE(KeyFilter::typedWork(&f));
    // Backspace takes the x out of C again. It changes the text, so it counts as typing although
    // the field ends up empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_TRUE(KeyFilter::typedWork(&f));
}

TEST(FocusStyle, ListsAndListBoxesShowTheFocus)
{
    FocusStyle::install();
    Form f;
    auto* list = new QComboBox(&f);
    list->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    auto* view = new QListWidget(&f);
    view->addItems({QStringLiteral("One"), QStringLiteral("Two")});
    f.layout()->addWidget(list);
    f.layout()->addWidget(view);
    activate(&f);
    // Draws the widget into an image and looks at one pixel in the middle of its top edge, away
    // from the corners. The colour must match exactly.
    const auto framed = [](QWidget* w) {
        const QImage img = w->grab().toImage();
        return img.pixelColor(img.width() / 2, 0) == FocusStyle::focusColour();
    };
    // The casts give the braced list a single element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(view)}) {
        // The focus goes elsewhere first, so the frame is seen to be absent before it is seen to
        // appear; a border always drawn in that colour would fail.
        f.edits[0]->setFocus();
        QCoreApplication::processEvents();
        EXPECT_FALSE(framed(w)) << w->metaObject()->className();
        w->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(framed(w)) << w->metaObject()->className();
    }
}
