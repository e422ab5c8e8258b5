// The opening-balance print dialogs: the register's rows written to a file,
// the file-name check, the server twin and the one run of the second dialog.
#include "accounts/ui/RptOpBal.h"
#include "accounts/OpBalTestData.h"
#include "accounts/ReportFiles.h"
#include "accounts/ui/frmOpnBalRpt.h"
#include "core/ui/KeyFilter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace OpBalTestData;

// Prints opening balances from two dialogs to text files and compares them with golden files.
// SetUp fills one company with accounts and balance rows in the shared environment; a test then
// drives a dialog by keys, clicks or a direct call, reads the file back through written() and
// looks in rec for messages. The two register tests share one golden file, so both dialects must
// print the same text. Steps that depend on keyboard focus need show() first.
class RptOpBalTest : public BackEndTest {
protected:
    void SetUp() override
    {
        BackEndTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to stop by
        // itself before it touches env.
        if (IsSkipped())
            return;
        env->installCompany();
        KeyFilter::install();
        AppState& s = st();
        s.gstrCompName = QStringLiteral("Test Pharma");
        s.gstrCompAdd1 = QStringLiteral("12, Station Road");
        s.gstrCompAdd2 = QString();
        s.gstrCompCity = QStringLiteral("Pune");
        s.gstrCompPin = QStringLiteral("411001");
        addAccount(s, 31, QStringLiteral("Ramesh Medicals"), QStringLiteral("P1"), 4);
        addAccount(s, 32, QStringLiteral("Zen Pharma"), QStringLiteral("S1"), 5);
        addAccount(s, 33, QStringLiteral("Rent"), QStringLiteral("RENT"), 8);
        // The rows that stay in the current year add up to zero: 1000 - 1500 - 1750 + 2000 + 250.
        addOpBal(s, 1, 1, 31, 1000, QStringLiteral("old dues"));
        addOpBal(s, 2, 1, 32, -1500);
        addOpBal(s, 3, 2, 33, 250);
        addOpBal(s, 4, 1, 13, -1750);
        addOpBal(s, 5, 1, 14, 2000);
        // Another year's row stays out.
        s.gcnYear->exec(QStringLiteral("UPDATE OpBal SET OldId = ? WHERE OpBalId = 3"), {s.gintOldId + 1});
        // Same account and amount as row 3, which has just moved to another year, so Rent belongs
        // in the register once.
        addOpBal(s, 6, 2, 33, 250);
    }
    AppState& st() { return env->st; }

    template <class D>
    void show(D& dlg)
    {
        dlg.show();
        dlg.activateWindow();
        // Alt keys and focusWidget() need an active window. A failed ASSERT returns from this
        // helper only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    static void alt(QWidget* w, Qt::Key key) { pressAlt(w, key); }
    QString written(const QString& name) const { return writtenReport(env->st, name); }
};

TEST_P(RptOpBalTest, RegisterToAFile)
{
    RptOpBal dlg(st());
    show(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Report of Opening Balance"));
    // No destination is preselected, so one has to be picked before OK.
    EXPECT_FALSE(dlg.optScreen->isChecked() || dlg.optPrinter->isChecked() || dlg.optFile->isChecked());
    alt(&dlg, Qt::Key_F);
    ASSERT_TRUE(dlg.optFile->isChecked());
    dlg.txtFileName->setFocus();
    QTest::keyClicks(dlg.txtFileName, QStringLiteral("opbal.txt"));
    alt(&dlg, Qt::Key_O);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(written(QStringLiteral("opbal.txt")), golden(QStringLiteral("accounts/RptOpBal.txt")));
    EXPECT_EQ(dlg.Cr.reportFileName(), QStringLiteral("\\RptOpBal.rpt"));
    // The order matters: the year's data file comes first, the master file second.
    EXPECT_EQ(dlg.Cr.dataFiles().value(0), st().gstrYearDb);
    EXPECT_EQ(dlg.Cr.dataFiles().value(1), st().gstrMstDb);
}

TEST_P(RptOpBalTest, FileWithoutANameRunsNothing)
{
    RptOpBal dlg(st());
    show(dlg);
    alt(&dlg, Qt::Key_F);
    alt(&dlg, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    // The refusal also puts the cursor in the field to be corrected.
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtFileName);
    EXPECT_TRUE(QDir(st().dataFolder).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
}

TEST_P(RptOpBalTest, ServerDialectRunsTheTwinWithoutDataFiles)
{
    // Set before the dialog is built; the report name and the empty list of data files below both
    // depend on it.
    st().gintSqlType = 2;
    RptOpBal dlg(st());
    dlg.optFile->setChecked(true);
    dlg.txtFileName->setText(QStringLiteral("twin.txt"));
    dlg.cmdOk_Click();
    EXPECT_EQ(dlg.Cr.reportFileName(), QStringLiteral("\\RptOpBalSQL.rpt"));
    EXPECT_TRUE(dlg.Cr.dataFiles().isEmpty());
    EXPECT_EQ(written(QStringLiteral("twin.txt")), golden(QStringLiteral("accounts/RptOpBal.txt")));
}

TEST_P(RptOpBalTest, SecondDialogRunsOncePerOpening)
{
    frmOpnBalRpt dlg(st());
    show(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Opening Balance Report"));
    EXPECT_TRUE(dlg.optScreen->isChecked());
    EXPECT_FALSE(dlg.txtFileName->isEnabled());
    dlg.optFile->click();
    EXPECT_TRUE(dlg.txtFileName->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtFileName);
    QTest::keyClicks(dlg.txtFileName, QStringLiteral("opn.txt"));
    dlg.optPrinter->click();
    EXPECT_FALSE(dlg.txtFileName->isEnabled());
    // Leaving File empties the name, so it is typed again below.
    EXPECT_EQ(dlg.txtFileName->text(), QString());
    dlg.optFile->click();
    QTest::keyClicks(dlg.txtFileName, QStringLiteral("opn.txt"));
    dlg.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // OK stays disabled after a run, which limits the dialog to one run until it is opened again.
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    EXPECT_EQ(dlg.Cr.formulas().value(5), QStringLiteral("RptTitle= 'Opening Balance Report '"));
    EXPECT_EQ(written(QStringLiteral("opn.txt")), golden(QStringLiteral("accounts/RptOpnBal.txt")));
}

INSTANTIATE_BOTH_BACKENDS(RptOpBalTest);
