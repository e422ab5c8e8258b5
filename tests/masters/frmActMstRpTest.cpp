// The account master report window: its file output lists the company's
// accounts under their groups; a file without a name runs nothing.
#include "masters/ui/frmActMstRp.h"
#include "MastersFixture.h"
#include "printing/ui/ReportPreview.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Runs the account master report to a text file and searches that file for what must and must not
// be listed. SetUp stores the company heading, a party with a city and an account of another
// company, then opens the window. The test first tries to run without a file name, then with one,
// and reads the result from the data folder.
class frmActMstRpTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        st().gstrCompName = QStringLiteral("Test Pharma");
        st().gstrCompPhone = QStringLiteral("020-5551234");
        MastersData::addParty(st(), QStringLiteral("APOLLO MEDICALS"));
        // Id 31 is the party just added, the first account after the built-in ones.
        TestAccountDetail(st()).actId(31).city(QStringLiteral("Pune")).mobile(QStringLiteral("98220")).insert();

        // Same group 4 but the next company's id, so only the company can keep this account out of
        // the report.
        TestAccount(st()).id(32).newId(st().gintNewId + 1).name(QStringLiteral("ELSEWHERE")).grpId(4).insert();
        win = std::make_unique<frmActMstRp>(st());
        win->show();
        // Keyboard focus and the Alt keys need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    std::unique_ptr<frmActMstRp> win;
};

TEST_P(frmActMstRpTest, FileListsTheCompanysAccountsByGroup)
{
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Account Master Report"));
    EXPECT_TRUE(win->optScreen->isChecked());
    // Alt+F switches the output from screen to file and Alt+O starts the report.
    pressAlt(win.get(), Qt::Key_F);
    ASSERT_TRUE(win->optFile->isChecked());
    pressAlt(win.get(), Qt::Key_O);
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    EXPECT_EQ(QApplication::focusWidget(), win->txtFileName);

    // Removes the refusal, so that the next check on rec covers the second run alone.
    rec.clear();
    QTest::keyClicks(win->txtFileName, QStringLiteral("accounts.txt"));
    pressAlt(win.get(), Qt::Key_O);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(win->Cr.reportFileName(), QStringLiteral("\\RptActMst.rpt"));
    // The name was typed without a path, and the file is expected in the data folder.
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("accounts.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Test Pharma")));
    EXPECT_TRUE(text.contains(QStringLiteral("020-5551234")));
    EXPECT_TRUE(text.contains(QStringLiteral("Account Master Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sundry Debtors")));
    EXPECT_TRUE(text.contains(QStringLiteral("APOLLO MEDICALS")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pune")));
    EXPECT_TRUE(text.contains(QStringLiteral("Cash Account")));
    EXPECT_FALSE(text.contains(QStringLiteral("ELSEWHERE")));
    EXPECT_FALSE(text.contains(QStringLiteral("Profit & Loss Account"))) << "outside every group";
    // Compares where each group name first appears in the text, which gives the order of the
    // groups.
    EXPECT_LT(text.indexOf(QStringLiteral("Cash-in-Hand")), text.indexOf(QStringLiteral("Sundry Debtors")));
}

INSTANTIATE_BOTH_BACKENDS(frmActMstRpTest);
