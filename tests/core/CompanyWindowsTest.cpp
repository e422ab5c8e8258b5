/*
 * Drives the windows that create, edit, delete, back up and restore companies by calling their
 * click handlers directly, then checks both the messages shown and the rows and files left behind.
 * The tests share two things from the fixture: `st()`, the program's open company and connections,
 * and `rec`, which records message boxes and supplies queued answers. A handler's return value
 * tells whether its action went through. Steps within a test build on one another, so their order
 * matters, and `rec.clear()` comes before a step whose boxes are to be counted alone.
 */
#include "core/Databases.h"
#include "core/ui/DateField.h"
#include "core/ui/frmBackUp.h"
#include "core/ui/frmCmpEdtPharma.h"
#include "core/ui/frmCompInfo.h"
#include "core/ui/frmDelCmpPhrm.h"
#include "core/ui/frmRestore.h"
#include "core/ui/WindowRegistry.h"
#include "core/Backup.h"
#include "CoreWindowFixture.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// Adds nothing to the fixture; the separate type gives these tests a suite name of their own,
// which the instantiation at the end refers to.
class CompanyWindowsTest : public CoreWindowTest {};
}  // namespace

TEST_P(CompanyWindowsTest, CompanyInformationCreatesTheCompanyAndClosesTheOpenOne)
{
    // Starts at -1 so that the 0 expected after the save shows that the save itself reset the
    // flag.
    st().gblnFirstCo = -1;
    frmCompInfo w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Company Information"));
    EXPECT_FALSE(w.cmdsave->isEnabled());
    EXPECT_EQ(w.cboType->currentText(), QStringLiteral("Super Stockist"));
    // The default period ends the day before the anniversary: a start of 1 April 2024 gives 31
    // March 2025.
    EXPECT_EQ(w.DTPToDt->date(), w.dtpFinDate->date().addYears(1).addDays(-1));

    w.dtpFinDate->setDate(QDate(2024, 4, 1));
    // With both end days counted, 1 April 2024 to 1 April 2025 is one day over a year and is
    // refused; 31 March 2025, set below, is the last end date that passes.
    w.DTPToDt->setDate(QDate(2025, 4, 1));
    EXPECT_FALSE(w.ValidatePeriod());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("The accounting period is more than one year.\nPeriod can be up to maximum of one year."));
    w.DTPToDt->setDate(QDate(2025, 3, 31));
    EXPECT_TRUE(w.ValidatePeriod());

    w.txtNewName->setText(QStringLiteral("Shree Pharma"));
    EXPECT_TRUE(w.cmdsave->isEnabled());
    w.fields.value(QStringLiteral("NewSName"))->setText(QString(25, QLatin1Char('S')));
    w.cboType->setCurrentIndex(w.cboType->findText(QStringLiteral("Retail Shop")));
    rec.clear();
    // Too long a short name: said, and nothing typed is lost.
    EXPECT_FALSE(w.cmdsave_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QLatin1String("Read following message, Try again or else install once "
                                                           "more.\n\n")));
    EXPECT_TRUE(rec.boxes[0].text.contains(QLatin1String("Short Name"))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(w.txtNewName->text(), QStringLiteral("Shree Pharma"));

    w.fields.value(QStringLiteral("NewSName"))->setText(QStringLiteral("Shree"));
    rec.clear();
    // Asserted, not just expected, because the checks below read the company this save creates.
    ASSERT_TRUE(w.cmdsave_Click());
    EXPECT_TRUE(rec.boxes.empty());
    // Both ids at 0 mean that no company is open: the save closes the current one and does not
    // open the new one in its place.
    EXPECT_EQ(st().gintNewId, 0);
    EXPECT_EQ(st().gintOldId, 0);
    EXPECT_EQ(st().gblnFirstCo, 0);
    QSqlQuery q = st().gcnSys->exec(QStringLiteral("SELECT n.NewRes1, o.OldFrDt, o.DbName FROM NewMst n, OldMst o "
                                                   "WHERE o.NewId = n.NewId AND n.NewName = 'Shree Pharma'"));
    ASSERT_TRUE(q.next());
    // The chosen type is stored as ten characters padded with zeros, not as the text shown in the
    // list.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("0000000003"));
    EXPECT_EQ(toDate(q.value(1)), QDate(2024, 4, 1));
    EXPECT_TRUE(Databases::exists(st(), q.value(2).toString()));

    // The data-management window's set-up of the common counter.
    frmCompInfo common(st(), OpenRequest{.args = {{QStringLiteral("intDecideId"), 1}}});
    // Here the name is given and locked, so Save is enabled at once, whereas the ordinary window
    // above waits for a name to be typed.
    EXPECT_EQ(common.txtNewName->text(), QStringLiteral("Common counter"));
    EXPECT_TRUE(common.txtNewName->isReadOnly());
    EXPECT_TRUE(common.cmdsave->isEnabled());
}

// The company type and GST state lists drop once when the keyboard reaches
// them: Esc closes the list and it stays closed; Enter takes the entry
// highlighted and moves on to the next field.
TEST_P(CompanyWindowsTest, CompanyListsDropOnceAndEnterTakesTheEntryAndMovesOn)
{
    frmCmpEdtPharma w(st());
    w.show();
    w.activateWindow();
    // Focus changes and key presses reach the lists only while the window is active, so the test
    // stops here if it never becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_GT(w.cmbState->count(), 1);
    for (QComboBox* list : {w.cboType, w.cmbState}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Cleared so that an index of 0 or more at the end proves that Enter took an entry.
        list->setCurrentIndex(-1);
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(WindowKeys::focused(), Qt::Key_Escape);
        // A list dropping a second time would do so from the event loop, so events run for 30 ms
        // before the check; a check made at once could miss it.
        QTest::qWait(30);
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_TRUE(list->hasFocus());
        EXPECT_TRUE(w.isVisible());

        // Leaving and coming back counts as a new arrival, so the list may drop once more.
        list->clearFocus();
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(WindowKeys::focused(), Qt::Key_Down);
        QTest::keyClick(WindowKeys::focused(), Qt::Key_Return);
        QTRY_VERIFY(!list->hasFocus());
        EXPECT_GE(list->currentIndex(), 0);
        // Moving on can land in a field that drops its own list, which would take the keys meant
        // for the next round.
        WindowKeys::closePopups(w);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(CompanyWindowsTest, EditingAndRemovalWindows)
{
    const int id = st().gintNewId;
    // The states are replaced by two known rows, so that the names and codes checked below don't
    // depend on what the table held.
    datSet().exec(QStringLiteral("DELETE FROM GSTState"));
    datSet().exec(QStringLiteral("INSERT INTO GSTState (GSTStateCode, GSTStateName) VALUES ('27', 'Maharashtra'), "
                                 "('24', 'Gujarat')"));
    // The stray spaces and small letters test that the stored state is still matched to
    // "Maharashtra"; the all-zero type matches no entry, which leaves the type list at -1.
    st().gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewState = '  maharashtra ', NewRes1 = '0000000000' WHERE "
                                     "NewId = ?"),
                      {id});
    {
        frmCmpEdtPharma w(st());
        EXPECT_EQ(w.cmbState->currentText(), QStringLiteral("Maharashtra"));
        EXPECT_EQ(w.cboType->currentIndex(), -1);
        EXPECT_FALSE(w.cmdsave_Click());
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please select company type. Data not saved"));
        // `findData` looks up the value attached to the entry, not its position in the list.
        w.cboType->setCurrentIndex(w.cboType->findData(2));
        w.cmbState->setCurrentIndex(w.cmbState->findText(QStringLiteral("Gujarat")));
        w.fields.value(QStringLiteral("NewCity"))->setText(QStringLiteral("Surat"));
        // The GSTIN goes in capitals as it is typed.
        QTest::keyClicks(w.fields.value(QStringLiteral("CSTNo")), QStringLiteral("24aaack1234f1z"));
        EXPECT_EQ(w.fields.value(QStringLiteral("CSTNo"))->text(), QStringLiteral("24AAACK1234F1Z"));
        ASSERT_TRUE(w.cmdsave_Click());
        // The save also refreshes the open company's details in `st()`; 24 is Gujarat's code in
        // the rows inserted above.
        EXPECT_EQ(st().gstrCompCity, QStringLiteral("Surat"));
        EXPECT_EQ(st().gstrGSTStateCode, QStringLiteral("24"));
        EXPECT_EQ(st().gstrCompState, QStringLiteral("Gujarat"));
    }

    rec.clear();
    frmDelCmpPhrm del(st());
    ASSERT_GE(del.TvwNewOld->topLevelItemCount(), 1);
    EXPECT_FALSE(del.cmdDelete_Click());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select Company / year to delete.")});
    QTreeWidgetItem* company = del.TvwNewOld->topLevelItem(0);
    ASSERT_EQ(company->childCount(), 1);
    EXPECT_TRUE(company->child(0)->text(0).startsWith(QLatin1String("From   01/Apr/2026  To  31/Mar/2027")));
    // A year clicked, then its company collapsed: the whole company goes.
    del.TvwNewOld->setCurrentItem(company->child(0));
    // The signals are emitted by hand because setting the current item in code is not a click; the
    // window's remembered key follows them, going from the year to "N" and the company's id.
    Q_EMIT del.TvwNewOld->itemClicked(company->child(0), 0);
    Q_EMIT del.TvwNewOld->itemCollapsed(company);
    EXPECT_EQ(del.rememberedKey(), QStringLiteral("N%1").arg(id));
    rec.clear();
    rec.answers = {Msg::No};
    EXPECT_FALSE(del.cmdDelete_Click());
    EXPECT_EQ(st().gcnSys->value(QStringLiteral("SELECT count(*) FROM NewMst WHERE NewId = ?"), {id}).toInt(), 1);

    // Open and with no window in use, the company is closed first and goes.
    const QString yearFile = st().gstrYearDb;
    rec.clear();
    rec.answers = {Msg::Yes};
    // Nothing is selected again after the No: the remembered key still names the company.
    ASSERT_TRUE(del.cmdDelete_Click()) << rec.texts().join('\n').toStdString();
    // Only the last text is compared, as the confirmation question is recorded before it.
    EXPECT_EQ(rec.texts().last(), QStringLiteral("Company / Year Deleted."));
    EXPECT_EQ(st().gintNewId, 0);
    EXPECT_FALSE(Databases::exists(st(), yearFile));
    EXPECT_EQ(st().gcnSys->value(QStringLiteral("SELECT count(*) FROM OldMst WHERE NewId = ?"), {id}).toInt(), 0);
}

TEST_P(CompanyWindowsTest, BackupWindowNamesEveryFailedCopy)
{
    if (GetParam() == BackEnd::Server)
        GTEST_SKIP() << "the copy itself is tested on both back ends; the server's dumps take long";
    const QDir data(st().dataFolder);
    QFile broken(data.filePath(QStringLiteral("Broken.sdb")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // These 4096 bytes lack the header that an SQLite file starts with, so the file can't be read
    // as a database.
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    const QString to = data.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(to));
    frmBackUp w(st());
    EXPECT_EQ(w.cmdBackUp->text(), QStringLiteral("&BackUp"));
    w.setFolder(to);
    EXPECT_EQ(w.chosenFolder(), to);
    EXPECT_FALSE(w.cmdBackUp_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QLatin1String("The back up of data is not complete. These were not copied:"
                                                           "\n\nBroken.sdb: the file is damaged")))
        << rec.boxes[0].text.toStdString();
    // One damaged file doesn't stop the run: the system database was still copied.
    EXPECT_TRUE(QDir(to).exists(Databases::SysDb));

    QFile::remove(broken.fileName());
    rec.clear();
    // Goes to the same folder, over the files that the first run left there.
    EXPECT_TRUE(w.cmdBackUp_Click());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Completed back up of data")});

    // The restore of the program's own backup: its connections close for it
    // and the company and year open again afterwards.
    const int newId = st().gintNewId;
    const int oldId = st().gintOldId;
    st().gintUserId = 7;
    // Changed after the backup was taken, so the restore must make this value disappear.
    st().gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewCity = 'After' WHERE NewId = ?"), {newId});
    rec.clear();
    frmRestore r(st());
    r.setFolder(to);
    EXPECT_TRUE(r.cmdBackUp_Click()) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Completed restoring of data")});
    EXPECT_EQ(st().gintNewId, newId);
    EXPECT_EQ(st().gintOldId, oldId);
    EXPECT_EQ(st().gintUserId, 7);
    ASSERT_TRUE(st().gcnYear && st().gcnYear->isOpen());
    EXPECT_NE(st().gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
              QStringLiteral("After"));
    // Before replacing anything, the restore puts the current databases in a folder named for the
    // day.
    EXPECT_TRUE(QDir(data.filePath(Backup::SafetyFolderName(QDate::currentDate()))).exists(Databases::SysDb));

    // A backup with a damaged file restores nothing, says where it stopped
    // and opens the company again as it was.
    st().gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewCity = 'Again' WHERE NewId = ?"), {newId});
    // Damages the company's master database inside the backup, not the live one; opening with
    // `WriteOnly` empties the file first.
    QFile damaged(QDir(to).filePath(Databases::masterDb(newId)));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    rec.clear();
    EXPECT_FALSE(r.cmdBackUp_Click());
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Nothing was restored: the restore failed at\n\n%1: the "
                                                            "file is damaged")
                                                 .arg(Databases::masterDb(newId))))
        << rec.boxes[0].text.toStdString();
    EXPECT_TRUE(rec.boxes[0].text.endsWith(QLatin1String("\n\nEvery database was left as it was.")));
    ASSERT_TRUE(st().gcnYear && st().gcnYear->isOpen());
    // "Again" was written only to the live database, so finding it shows that the backup's intact
    // system database was not put in place either.
    EXPECT_EQ(st().gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
              QStringLiteral("Again"));
}

// Runs each test once per back end; `GetParam()` tells a test which one it is on.
INSTANTIATE_BOTH_BACKENDS(CompanyWindowsTest);
