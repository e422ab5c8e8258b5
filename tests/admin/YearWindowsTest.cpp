// The year generation and next-year update windows: the proposed periods,
// the options, and their messages around a generation.
#include "admin/ui/AdminWindows.h"
#include "admin/ui/frmGenYear.h"
#include "admin/ui/frmHelp.h"
#include "admin/ui/frmUpBalStk.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using YearWindowsTest = CompanyTest;

TEST_P(YearWindowsTest, GenerateThenUpdateNextYear)
{
    const QString notGenerated = QStringLiteral(
        "You had not yet generated next year.\nGo to menu 'Main\\Generate Year' and generate next year & proceed");
    // This window stays open for the whole test. Its first update is refused and its last
    // succeeds, so it has to look for the next year at each click.
    frmUpBalStk up(st());
    up.chActBal->click();
    EXPECT_FALSE(up.cmdUpdate_Click());
    // Stops the test if no box was recorded, since the next lines read the first one. The recorder
    // is cleared after each step so that later checks see only their own boxes.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, notGenerated);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    rec.clear();

    frmGenYear w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Generate Year"));
    // Option 0 is the next year and option 1 the previous one.
    EXPECT_TRUE(w.optYear[0]->isChecked());
    EXPECT_EQ(w.lblNextDate->text(), QStringLiteral(" 01-Apr-2027 To 31-Mar-2028"));
    EXPECT_FALSE(w.DTPClDate->isEnabled());

    // Closing early: the picked day ends the year, and overwrite is off.
    w.ChClD->click();
    // The date field is disabled until the early-closing box is ticked, so the click has to come
    // first.
    w.DTPClDate->setDate(QDate(2027, 9, 30));
    EXPECT_EQ(w.lblNextDate->text(), QStringLiteral(" 01-Apr-2027 To 30-Sep-2027"));
    EXPECT_FALSE(w.ChOvrWrt->isEnabled());
    w.ChClD->click();
    EXPECT_EQ(w.lblNextDate->text(), QStringLiteral(" 01-Apr-2027 To 31-Mar-2028"));

    // The previous year carries nothing.
    w.chActBal->click();
    // Account balances were ticked just before, so this proves that choosing the previous year
    // clears the box as well as disabling it. Going back does not tick it again, hence the click
    // before the generation.
    w.optYear[1]->click();
    EXPECT_EQ(w.lblNextDate->text(), QStringLiteral(" 01-Apr-2025 To 31-Mar-2026"));
    EXPECT_FALSE(w.chActBal->isEnabled());
    EXPECT_FALSE(w.chActBal->isChecked());
    w.optYear[0]->click();

    // Overwrite asks first; No clears it again.
    rec.answers.push_back(Msg::No);
    // The answer is queued beforehand because the question is asked and answered within this
    // click.
    w.ChOvrWrt->click();
    EXPECT_FALSE(w.ChOvrWrt->isChecked());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Enabling this option will overwrite existing data, \nthat means "
                                                "your data for Next/Previous year will lost.\nAre you sure you want "
                                                "to overwrite?"));
    rec.clear();

    w.chActBal->click();
    EXPECT_TRUE(w.cmdGenerate_Click());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Completed Process.")});
    rec.clear();
    // The second run meets the year just made. Overwrite was left off by the No above, so the run
    // is refused.
    EXPECT_FALSE(w.cmdGenerate_Click());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Can't generate. Year already generated.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    rec.clear();

    // The balances box of this window is still ticked from the start. Success is reported in the
    // label, not in a message box.
    EXPECT_TRUE(up.cmdUpdate_Click());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(up.lblMessage->text(), QStringLiteral("Account Balances Updated"));
}

// "&Help" shows the help of the window, once however often it is pressed;
// its "&Ok" closes it.
TEST(YearWindowsRegistry, TheAdminWindowsAreRegisteredUnderTheirNames)
{
    // The registry is shared by the whole program, so it is emptied before and after to keep this
    // test independent of the others.
    WindowRegistry::clear();
    AdminWindows::registerAll();
    for (const char* name : {"FrmRecalc", "frmGenYear", "frmUpBalStk", "frmUpDatPhrm", "frmStkNxtYr", "frmReproc"})
        EXPECT_TRUE(WindowRegistry::has(QString::fromLatin1(name))) << name;
    WindowRegistry::clear();
}

// Tests that touch no database run once.
using YearWindowsOnceTest = YearWindowsTest;

TEST_P(YearWindowsOnceTest, HelpShowsTheHelpWindowAndOkClosesIt)
{
    frmGenYear w(st());
    w.show();
    EXPECT_EQ(w.CmdHelp->text(), QStringLiteral("&Help"));
    QTest::keyClick(w.CmdHelp, Qt::Key_Space);
    ASSERT_TRUE(w.help);
    EXPECT_TRUE(w.help->isVisible());
    EXPECT_EQ(w.help->windowTitle(), QStringLiteral("Help of Generate Year"));
    const QStringList lines = w.help->lbl1->text().split(QLatin1Char('\n'));
    // The lines are read by position below, so a wrong count must stop the test first.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.first(), QStringLiteral(" Thid Module Generates either Next or Previous financial year."));
    EXPECT_EQ(lines.at(2), QStringLiteral(" 2.Can generate Previuos Financial Year."));
    EXPECT_TRUE(lines.at(5).isEmpty());
    EXPECT_TRUE(lines.at(11).isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("Carry Product Stock : Closing product stock of current year is carried as "
                                           "opening product stock of next financial year."));
    // Kept to compare pointers: the second press must reuse the open window. It must not be used
    // after the window is closed.
    frmHelp* shown = w.help;
    QTest::keyClick(w.CmdHelp, Qt::Key_Space);
    EXPECT_EQ(w.help, shown);
    EXPECT_EQ(w.help->cmdOk->text(), QStringLiteral("&Ok"));
    w.help->cmdOk->click();
    // The closed window is deleted later by the event loop, which does not run here, so the
    // pending deletion is carried out explicitly. Afterwards w.help must read as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.help);
    EXPECT_TRUE(rec.boxes.empty());
}

// The run's steps and progress bar, shown when the run starts, take room of
// their own below the options in the window as it opened.
TEST_P(YearWindowsOnceTest, TheRunsStepsShowBelowTheOptions)
{
    QMdiArea area;
    area.resize(1300, 700);
    // Not deleted here, because the subwindow takes it over and the area destroys both.
    auto* w = new frmGenYear(st());
    QMdiSubWindow* sub = area.addSubWindow(w);
    area.show();
    sub->show();
    QCoreApplication::processEvents();
    // The two widgets are shown by hand, so the layout can be checked without running a
    // generation.
    w->PicPrg->show();
    w->PrgBar->show();
    // Gives the layout a chance to settle; the geometries read before that could be out of date.
    QCoreApplication::processEvents();
    for (QWidget* steps : std::initializer_list<QWidget*>{w->PicPrg, w->PrgBar}) {
        ASSERT_TRUE(w->rect().contains(steps->geometry())) << steps->objectName().toStdString();
        // Only direct children are compared, because a widget's geometry is relative to its parent
        // and deeper ones use other coordinates.
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c != w->PicPrg && c != w->PrgBar && c->isVisible()) {
                EXPECT_FALSE(c->geometry().intersects(steps->geometry()))
                    << c->objectName().toStdString() << " under " << steps->objectName().toStdString();
            }
    }
}

// The generation test writes to databases, so it runs on each backend, while the purely visual
// tests run once.
INSTANTIATE_BOTH_BACKENDS(YearWindowsTest);
INSTANTIATE_ONCE(YearWindowsOnceTest);

}  // namespace
