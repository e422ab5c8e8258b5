// The account group window driven by keys: its states, the checks with their
// boxes, saving from id 31, the delete rules and the search dialog.
#include "masters/ui/frmActGrpMst.h"
#include "MastersFixture.h"
#include "masters/AccountData.h"
#include "masters/ui/frmSrchActGrp.h"
#include "MastersTexts.h"
#include "support/TestRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

// Drives the group window with simulated keys and checks it from three sides: the string from
// buttons(), the message boxes recorded in rec, and the rows read back from the master database.
// The tests start from the window that SetUp opens and from a database whose own groups end at id
// 30. The string is 1001001 when idle, 0000111 while adding or editing, and 0111011 with a group
// shown. Boxes pile up in rec until it is cleared, and an answer must be queued there before the
// key that raises the question.
class frmActGrpMstTest : public CommandWindowTest<frmActGrpMst> {
protected:
    // A skip raised in the base SetUp leaves only that function, so it is tested again here before
    // a window is opened on a database that may not be there.
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        openWindow();
    }
    // True needs all four inputs enabled; a single disabled one is enough for false.
    bool fieldsEnabled() const
    {
        return win->txtGrpName->isEnabled() && win->txtGrpCode->isEnabled() && win->cmbGrpType->isEnabled() &&
               win->chkPNL->isEnabled();
    }
    // Only F8 goes to the window. The texts go to whichever widget has the focus, so this works
    // only while F8 lands on the name and Enter leads on to the code and then the type. The type
    // starts at index -1: typeDowns 0 leaves it unchosen, 1 moves it to the first line.
    void typeNew(const QString& name, const QString& code, int typeDowns)
    {
        QTest::keyClick(win.get(), Qt::Key_F8);
        QTest::keyClicks(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        for (int i = 0; i < typeDowns; ++i)
            QTest::keyClick(win->cmbGrpType, Qt::Key_Down);
    }
};

// Follows one new group from the idle window to the stored row, with the type picked from the open
// list instead of by typeNew.
TEST_P(frmActGrpMstTest, NewGroupGetsId31AndSavesWithItsType)
{
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Account Group Master"));
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    EXPECT_FALSE(win->txtGrpName->isEnabled());
    EXPECT_EQ(win->cmbGrpType->count(), 11);
    EXPECT_EQ(win->cmbGrpType->itemText(3), QStringLiteral("Expence"));
    EXPECT_EQ(win->cmbGrpType->currentIndex(), -1);

    // No Down is sent, so the type is still unchosen when its list opens below.
    typeNew(QStringLiteral("Branch Debtors"), QStringLiteral("BD"), 0);
    EXPECT_EQ(buttons(), QStringLiteral("0000111"));
    EXPECT_TRUE(fieldsEnabled());
    EXPECT_EQ(win->lblId->text(), QStringLiteral("31"));
    EXPECT_EQ(QApplication::focusWidget(), win->cmbGrpType);
    // Reached by Enter, the type list drops down; the arrows and Enter pick.
    ASSERT_TRUE(QTest::qWaitFor([this] { return win->cmbGrpType->view()->isVisible(); }, 1000));
    QAbstractItemView* drop = win->cmbGrpType->view();
    QTest::keyClick(drop, Qt::Key_Down);  // from the first line to Liability
    QTest::keyClick(drop, Qt::Key_Return);
    // The list must be closed before the next Enter, which is meant for the combo box and moves
    // the focus on to chkPNL.
    ASSERT_TRUE(QTest::qWaitFor([drop] { return !drop->isVisible(); }, 1000));
    EXPECT_EQ(win->cmbGrpType->currentText(), QStringLiteral("Liability"));
    QTest::keyClick(win->cmbGrpType, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), win->chkPNL);
    QTest::keyClick(win->chkPNL, Qt::Key_Space);
    QTest::keyClick(win.get(), Qt::Key_F6);

    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    // A successful save empties the window, so the result has to be read from the database by its
    // id.
    EXPECT_TRUE(win->lblId->text().isEmpty());
    EXPECT_TRUE(win->txtGrpName->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), win->cmdNew);
    const std::optional<AccountGroup> g = AccountData::LoadGroup(*st().gcnMst, 31);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ActGrpName, QStringLiteral("Branch Debtors"));
    EXPECT_EQ(g->ActGrpCode, QStringLiteral("BD"));
    // The row holds the short code LIAB, not the caption Liability that the list shows.
    EXPECT_EQ(g->ActGrpType, QStringLiteral("LIAB"));
    EXPECT_EQ(g->ActGrpExt, QStringLiteral("1"));
}

// Each case breaks one rule, and the refused save must leave the window adding, with the focus on
// the field to correct.
TEST_P(frmActGrpMstTest, RefusalsShowTheirBoxAndKeepAdding)
{
    // The focus pointers belong to the current win, so the table is valid only as long as that
    // window lives. Titles are compared exactly, including the small first letter in the case
    // without a type.
    struct Case {
        const char* name;
        QString grpName, code;
        int typeDowns;
        QString text, title;
        QWidget* focus;
    } cases[] = {
        {"no name", QString(), QStringLiteral("X1"), 1, Shown::AccountData::MsgGroupName,
         QStringLiteral("Validation message"), win->txtGrpName},
        {"name of a group in other letters", QStringLiteral("sundry DEBTORS"), QStringLiteral("X1"), 1,
         Shown::AccountData::MsgGroupNameExists, QStringLiteral("Validation message"), win->txtGrpName},
        {"code of a group in small letters", QStringLiteral("Others"), QStringLiteral("sd"), 1,
         Shown::AccountData::MsgGroupCodeExists, QStringLiteral("Validation message"), win->txtGrpName},
        {"no type", QStringLiteral("Others"), QStringLiteral("X1"), 0, Shown::AccountData::MsgGroupType,
         QStringLiteral("validation message"), win->cmbGrpType},
    };
    for (const Case& c : cases) {
        rec.clear();
        // Cancels the entry left by the previous case, since a refused save stays in adding mode.
        // The first case is idle already.
        QTest::keyClick(win.get(), Qt::Key_F7);
        typeNew(c.grpName, c.code, c.typeDowns);
        QTest::keyClick(win.get(), Qt::Key_F6);
        // Stops the test here when no box came, because the lines below read boxes[0].
        ASSERT_EQ(rec.boxes.size(), 1u) << c.name;
        EXPECT_EQ(rec.boxes[0].text, c.text) << c.name;
        EXPECT_EQ(rec.boxes[0].title, c.title) << c.name;
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name;
        EXPECT_EQ(buttons(), QStringLiteral("0000111")) << c.name;
    }
    // Id 31 would have gone to the first group saved, so its absence shows that no case wrote a
    // row.
    EXPECT_FALSE(AccountData::LoadGroup(*st().gcnMst, 31));
    QTest::keyClick(win.get(), Qt::Key_F7);
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    EXPECT_EQ(QApplication::focusWidget(), win->cmdNew);
}

// A reserved group may be edited: F2 shows a notice and still unlocks the fields. The code DT is
// saved unchanged, so the check for a taken code must pass over the group's own row.
TEST_P(frmActGrpMstTest, ShownGroupIsEditedUnderItsOwnName)
{
    pick(24);  // Duties & Taxes, reserved
    EXPECT_EQ(buttons(), QStringLiteral("0111011"));
    EXPECT_FALSE(fieldsEnabled());
    EXPECT_EQ(win->txtGrpName->text(), QStringLiteral("Duties & Taxes"));
    EXPECT_EQ(win->txtGrpCode->text(), QStringLiteral("DT"));
    EXPECT_EQ(win->cmbGrpType->currentText(), QStringLiteral("Liability"));
    QTest::keyClick(win.get(), Qt::Key_F2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, Shown::AccountData::MsgGroupReservedEdit);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_EQ(buttons(), QStringLiteral("0000111"));
    EXPECT_TRUE(fieldsEnabled());
    EXPECT_EQ(QApplication::focusWidget(), win->txtGrpName);
    // Moves the cursor behind the existing name, so that the typed text is added to it and does
    // not replace a selection or land in front.
    QTest::keyClick(win->txtGrpName, Qt::Key_End);
    QTest::keyClicks(win->txtGrpName, QStringLiteral(" Payable"));
    QTest::keyClick(win.get(), Qt::Key_F6);
    // The one box is still the notice from F2; the save added none.
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(AccountData::LoadGroup(*st().gcnMst, 24)->ActGrpName, QStringLiteral("Duties & Taxes Payable"));
    // Proves that the edit updated row 24 and did not insert a new group.
    EXPECT_EQ(st().gcnMst->value(QStringLiteral("SELECT count(*) FROM ActGrpMst WHERE ActGrpId > 30")).toInt(), 0);
}

TEST_P(frmActGrpMstTest, AGroupRemovedByAnotherDeskSaysSoAndIsNotShown)
{
    // Removes the row behind the window's back, as another desk would, before the window tries to
    // load it.
    st().gcnMst->execute(QStringLiteral("DELETE FROM ActGrpMst WHERE ActGrpId = ?"), {24});
    pick(24);
    EXPECT_EQ(rec.texts(), QStringList{Shown::AccountData::MsgGroupGoneShow});
    EXPECT_TRUE(win->lblId->text().isEmpty());
    EXPECT_TRUE(win->txtGrpName->text().isEmpty());
}

TEST_P(frmActGrpMstTest, PartyGroupShowsNoTypeAndAsksForOne)
{
    pick(4);  // type PRTY, which the list does not offer
    EXPECT_EQ(win->cmbGrpType->currentIndex(), -1);
    QTest::keyClick(win.get(), Qt::Key_F2);
    // Drops any box that F2 raised, so the comparison below sees the save's refusal alone.
    rec.clear();
    QTest::keyClick(win.get(), Qt::Key_F6);
    EXPECT_EQ(rec.texts(), QStringList{Shown::AccountData::MsgGroupType});
}

// Covers the order of the delete checks, both answers to the question, and a row that vanishes
// while it is on screen.
TEST_P(frmActGrpMstTest, DeleteRules)
{
    MastersData::addParty(st(), QStringLiteral("APOLLO"));
    // Id 31 lies above the reserved groups, so deleting it gets as far as the question.
    TestAccountGroup(st())
        .id(31)
        .name(QStringLiteral("Spare"))
        .type(QStringLiteral("ASST"))
        .code(QStringLiteral("SP"))
        .insert();
    // Group 4 is both reserved and in use, and its expected text shows that the accounts are
    // checked first. The two cases for 31 must keep their order, as the second one removes the
    // row.
    struct Case {
        const char* name;
        long long id;
        std::deque<Msg::Button> answers;
        QStringList texts;
        bool gone;
    } cases[] = {
        {"reserved group with accounts: accounts first", 4, {}, {Shown::AccountData::MsgGroupHasAccounts}, false},
        {"reserved group without accounts", 23, {}, {Shown::AccountData::MsgGroupReserved}, false},
        {"answered no", 31, {Msg::No}, {Shown::AccountData::MsgConfirmDelete}, false},
        {"answered yes", 31, {Msg::Yes}, {Shown::AccountData::MsgConfirmDelete}, true},
    };
    for (const Case& c : cases) {
        rec.clear();
        pick(c.id);
        // The box is answered while the key press is still being handled, so the answer has to be
        // waiting beforehand.
        rec.answers = c.answers;
        QTest::keyClick(win.get(), Qt::Key_F3);
        EXPECT_EQ(rec.texts(), c.texts) << c.name;
        // The negated optional is true when no row was found, which is what gone states.
        EXPECT_EQ(!AccountData::LoadGroup(*st().gcnMst, c.id), c.gone) << c.name;
    }
    // rec still holds the boxes of the last case, the confirmed delete, and its question defaults
    // to No.
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(buttons(), QStringLiteral("1001001"));
    // Shown by one desk, removed by another.
    TestAccountGroup(st()).id(32).name(QStringLiteral("T")).code(QStringLiteral("T")).insert();
    // The group is loaded while its row exists and the row is deleted afterwards, so the loss
    // comes to light only after the question was answered Yes.
    pick(32);
    st().gcnMst->execute(QStringLiteral("DELETE FROM ActGrpMst WHERE ActGrpId = 32"));
    rec.clear();
    rec.answers = {Msg::Yes};
    QTest::keyClick(win.get(), Qt::Key_F3);
    EXPECT_EQ(rec.texts(), (QStringList{Shown::AccountData::MsgConfirmDelete, Shown::AccountData::MsgGroupGoneDelete}));
}

TEST_P(frmActGrpMstTest, SearchDialogPicksByKeysAndCloseEmptiesTheWindow)
{
    QStringList lines;
    ModalScript dialogs;
    // Queued before F9, because the dialog is modal: the key press returns only after it has
    // closed, so its keys must come from this callback. Here lines is filled while the dialog
    // exists and compared afterwards.
    dialogs.next(QStringLiteral("frmSrchActGrp"), [&](QDialog& d) {
        auto* dlg = qobject_cast<frmSrchActGrp*>(&d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Search Account Group"));
        for (int i = 0; i < dlg->lvS->topLevelItemCount(); ++i)
            lines << dlg->lvS->topLevelItem(i)->text(0);
        EXPECT_EQ(QApplication::focusWidget(), dlg->lvS);
        QTest::keyClick(dlg->lvS, Qt::Key_Down);    // Cash-in-Hand
        QTest::keyClick(dlg->lvS, Qt::Key_Return);  // picks it
    });
    QTest::keyClick(win.get(), Qt::Key_F9);
    // value() gives an empty string for a missing line, so a short list fails the comparison
    // without reading out of range.
    EXPECT_EQ(lines.value(0), QStringLiteral("Capital Account"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Cash-in-Hand"));
    EXPECT_EQ(win->lblId->text(), QStringLiteral("2"));
    EXPECT_EQ(win->txtGrpName->text(), QStringLiteral("Cash-in-Hand"));
    EXPECT_EQ(buttons(), QStringLiteral("0111011"));

    reactivate();
    dialogs.next(QStringLiteral("frmSrchActGrp"), [](QDialog& dlg) {
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    });
    QTest::keyClick(win.get(), Qt::Key_F9);
    // Leaving the dialog with Escape clears the group that was shown, yet the buttons stay as they
    // were with a group on screen.
    EXPECT_TRUE(win->lblId->text().isEmpty());
    EXPECT_TRUE(win->txtGrpName->text().isEmpty());
    EXPECT_TRUE(win->txtGrpCode->text().isEmpty());
    EXPECT_EQ(buttons(), QStringLiteral("0111011")) << "nothing else changes";
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(frmActGrpMstTest);
