// "Search Product", driven by keys: the patterns, their refusal and the
// product handed back to the opener.
#include "MastersFixture.h"
#include "masters/ProductListModel.h"
#include "masters/ui/frmSrchPrd.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

// Runs the product search that works with patterns typed for the name or the code. The option
// buttons decide which of the two is searched, Return in the box runs the search, and a list with
// hits enables OK and takes the focus. Enter in the list or OK stores the product id in picked,
// Escape sets it to 0. Forbidden keys are dropped while typing; a pattern that is wrong as a whole
// is refused on Return.
class frmSrchPrdTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        dolo = MastersData::addProduct(st(), QStringLiteral("Dolo 650"), QStringLiteral("D650"));
        para = MastersData::addProduct(st(), QStringLiteral("Paracetamol 500"), QStringLiteral("P500"));
        // Its code shares nothing with its name, so a search by code and one by name give
        // different products.
        tab = MastersData::addProduct(st(), QStringLiteral("Tab Paracetamol"), QStringLiteral("A1"));
        dlg = std::make_unique<frmSrchPrd>(st());
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    // Returns the ids in row order, so comparing with an expected list checks the sorting as well
    // as the hits.
    QList<long long> listed() const
    {
        QList<long long> out;
        for (int r = 0; r < dlg->model()->rowCount(); ++r)
            out << dlg->model()->entry(r)->prdId;
        return out;
    }
    std::unique_ptr<frmSrchPrd> dlg;
    long long dolo = 0, para = 0, tab = 0;
};

TEST_P(frmSrchPrdTest, PatternsFindByNameAndCode)
{
    struct Case {
        const char* name;
        bool byCode;
        const char* typed;
        // Plain text matches the start and a leading "*" matches anywhere. Each "?" skips one
        // character and the rest must then equal the whole remainder: four skipped in "Paracetamol
        // 500" leave "cetamol 500", so "ceta" alone finds nothing. "*5" by code gives D650 before
        // P500.
        QList<long long> expected;
    } cases[] = {
        {"name prefix", false, "par", {para}},
        {"name anywhere", false, "*cetamol", {para, tab}},
        {"skipped characters, the rest equal", false, "????ceta", {}},
        {"skipped characters", false, "????cetamol 500", {para}},
        {"code prefix", true, "d", {dolo}},
        {"code anywhere in code order", true, "*5", {dolo, para}},
    };
    for (const Case& c : cases) {
        QRadioButton* opt = c.byCode ? dlg->optCode : dlg->optName;
        QLineEdit* box = c.byCode ? dlg->txtPrdCode : dlg->txtPrdName;
        // Chooses the field to search before its box is filled.
        opt->click();
        box->setFocus();
        // The dialog is shared by all cases, so the box may still hold the previous pattern.
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(listed(), c.expected) << c.name;
        EXPECT_EQ(dlg->cmdOk->isEnabled(), !c.expected.isEmpty()) << c.name;
        EXPECT_EQ(dlg->lvwPrd->isEnabled(), !c.expected.isEmpty()) << c.name;
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(frmSrchPrdTest, AQuestionMarkAfterOtherCharactersIsRefused)
{
    dlg->txtPrdName->setFocus();
    // The box lets this text through key by key; only Return refuses it, and the focus stays for a
    // correction.
    QTest::keyClicks(dlg->txtPrdName, QStringLiteral("pa?a"));
    QTest::keyClick(dlg->txtPrdName, Qt::Key_Return);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Selection Criteria string is not correct."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_TRUE(dlg->txtPrdName->hasFocus());
    EXPECT_FALSE(dlg->cmdOk->isEnabled());
}

TEST_P(frmSrchPrdTest, TheBoxesDropKeysThePatternsForbid)
{
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"o'neil", "oneil"},  // an apostrophe is discarded
        {"a*b", "ab"},        // "*" only first
        {"*a?b", "*ab"},      // "*" and "?" exclude each other
        {"?a*", "?a"},
    };
    dlg->txtPrdName->setFocus();
    for (const Case& c : cases) {
        dlg->txtPrdName->clear();
        // Typed as single keys, since the rule being tested is about which keys the box accepts.
        QTest::keyClicks(dlg->txtPrdName, QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg->txtPrdName->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

TEST_P(frmSrchPrdTest, EnterInTheListHandsTheProductBack)
{
    dlg->txtPrdName->setFocus();
    QTest::keyClicks(dlg->txtPrdName, QStringLiteral("*para"));
    QTest::keyClick(dlg->txtPrdName, Qt::Key_Return);
    EXPECT_TRUE(dlg->lvwPrd->hasFocus());
    // "*para" lists "Paracetamol 500" and then "Tab Paracetamol"; Down moves to the second.
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Down);
    QTest::keyClick(dlg->lvwPrd, Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->picked, tab);
}

TEST_P(frmSrchPrdTest, OkTakesTheFirstRowCancelGivesZero)
{
    dlg->txtPrdName->setFocus();
    QTest::keyClicks(dlg->txtPrdName, QStringLiteral("dolo"));
    QTest::keyClick(dlg->txtPrdName, Qt::Key_Return);
    // No row was selected by hand: the search itself makes the first hit the current one.
    dlg->cmdOk->click();
    EXPECT_EQ(dlg->picked, dolo);

    // Opened again, Escape forgets the earlier choice.
    dlg->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // picked still holds Dolo from the first round, which makes the 0 below meaningful.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(dlg->picked, 0);
}

INSTANTIATE_BOTH_BACKENDS(frmSrchPrdTest);
