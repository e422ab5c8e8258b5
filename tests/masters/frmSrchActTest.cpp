// The account search dialog on its own, driven by keys: what it lists, the
// text sort of a header click, and what it leaves in the caller's boxes.
#include "masters/ui/frmSrchAct.h"
#include "MastersFixture.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Opens the account search dialog on two line edits owned by the fixture and checks the rows, the
// sorting and the outcome. A choice is returned through picked and leaves the boxes alone, while
// closing without a choice empties them. open() waits for the active window because the tests then
// send shortcuts and list keys.
class frmSrchActTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        // Both boxes start filled, so a test can tell emptied boxes from untouched ones.
        name.setText(QStringLiteral("OLD NAME"));
        code.setText(QStringLiteral("OLD"));
    }
    std::unique_ptr<frmSrchAct> open()
    {
        auto dlg = std::make_unique<frmSrchAct>(st(), &name, &code);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    QStringList column(QTreeWidget* lv, int c) const
    {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            out << lv->topLevelItem(i)->text(c);
        return out;
    }
    // The dialog works on pointers to these boxes; they are fixture members and so outlive the
    // dialog local to each test.
    QLineEdit name, code;
};

TEST_P(frmSrchActTest, ListsGroupedAccountsAndSortsCodesAsText)
{
    // Removes the accounts already there, so the expected lists below can be complete.
    st().gcnMst->execute(QStringLiteral("DELETE FROM ActMst"));
    TestAccount(st()).id(31).name(QStringLiteral("  ZEN  ")).code(QStringLiteral("9")).grpId(4).insert();
    TestAccount(st()).id(32).name(QStringLiteral("ALPHA")).code(QStringLiteral("10")).grpId(4).insert();
    // Two accounts must stay out of the list: this one has group 0, and the next one belongs to
    // another NewId.
    TestAccount(st()).id(33).name(QStringLiteral("PROFIT")).code(QStringLiteral("1")).grpId(0).insert();
    TestAccount(st())
        .id(34)
        .newId(st().gintNewId + 1)
        .name(QStringLiteral("OTHER CO"))
        .code(QStringLiteral("2"))
        .grpId(4)
        .insert();
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Search Accounts"));
    EXPECT_EQ(dlg->lvS->headerItem()->text(0), QStringLiteral("Act Name"));
    EXPECT_TRUE(dlg->lvS->isColumnHidden(2));
    // In the order of the stored names (leading blanks first), shown trimmed.
    EXPECT_EQ(column(dlg->lvS, 0), (QStringList{QStringLiteral("ZEN"), QStringLiteral("ALPHA")}));
    // Emits the header's signal directly in place of a mouse click. Codes compare as text, so "10"
    // comes before "9".
    dlg->lvS->header()->sectionClicked(1);
    EXPECT_EQ(column(dlg->lvS, 1), (QStringList{QStringLiteral("10"), QStringLiteral("9")}));

    // Down to the second line, Enter picks it.
    dlg->lvS->setCurrentItem(dlg->lvS->topLevelItem(0));
    dlg->lvS->setFocus();
    // After the sort ALPHA (code 10) is the first row and ZEN (code 9) the second, so Down then
    // Enter gives id 31.
    QTest::keyClick(dlg->lvS, Qt::Key_Down);
    QTest::keyClick(dlg->lvS, Qt::Key_Return);
    EXPECT_EQ(dlg->picked, 31);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(name.text(), QStringLiteral("OLD NAME")) << "the caller loads the account itself";
}

TEST_P(frmSrchActTest, CloseEmptiesTheCallersBoxes)
{
    auto dlg = open();
    pressAlt(dlg.get(), Qt::Key_C);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->picked, 0);
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_TRUE(code.text().isEmpty());
}

TEST_P(frmSrchActTest, OnlyUngroupedAccountsLeaveNothingToSelect)
{
    // Group 0 keeps an account out of the list, so this empties it completely.
    st().gcnMst->execute(QStringLiteral("UPDATE ActMst SET ActGrpId = 0"));
    auto dlg = open();
    EXPECT_EQ(dlg->lvS->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg->cmdSelect->isEnabled());
    EXPECT_FALSE(dlg->lvS->isEnabled());
    // The list is disabled here, so the key is sent to the dialog itself.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->picked, 0);
}

INSTANTIATE_BOTH_BACKENDS(frmSrchActTest);
