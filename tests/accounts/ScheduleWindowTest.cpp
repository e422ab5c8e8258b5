// The schedule window and screen over the hand year: the outstanding lists
// fixed by their menu items, the group boxes of the general schedule, the
// list with its group totals and the outputs.
#include "accounts/FinalAccountsFixture.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "accounts/ui/FrmSchedule.h"
#include "accounts/ui/RptSchedule.h"
#include "core/ui/DateField.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace ScheduleWindowTests {

// Opens the schedule window for a group, works it through its handlers or through real keys, and
// compares what the screen, the file and the reports show. The group is either fixed by the
// request or chosen in the code and name boxes. OK writes the group's accounts as a run in the
// work table TBStd; the list and the reports show that run, which lasts as long as the window.
// Message boxes are recorded instead of shown and pile up, so a test clears them before it checks
// the next ones.
class ScheduleWindowTest : public FinalAccountsFixture {
protected:
    // The group travels in the request's lngActGrpId argument. An existing group is taken as
    // fixed, while an id without a group leaves the boxes open for a choice. The date is set to
    // the year end, so the expected balances are closing ones.
    std::unique_ptr<RptSchedule> window(long long grpId, const char* title)
    {
        OpenRequest req;
        req.title = QString::fromLatin1(title);
        req.args.insert(QStringLiteral("lngActGrpId"), grpId);
        auto w = std::make_unique<RptSchedule>(st(), req);
        w->DTPFrDt->setDate(yearEnd);
        return w;
    }
    // Turns each row into one text of its first four columns, trimmed and joined by bars: name,
    // debit, credit and key. The blank row before the closing line therefore reads "|||".
    static QStringList listed(const QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << list->topLevelItem(i)->text(c).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Counts the rows of all runs together, so 0 means that no run is left behind.
    int runRows() { return datWk().value(QStringLiteral("SELECT COUNT(*) FROM TBStd")).toInt(); }
};

TEST_P(ScheduleWindowTest, OutstandingListOfDebtorsOnTheScreen)
{
    handYear();
    account(60, "Apex Chemists", 4);
    OpBalTestData::addOpBal(st(), 50, 1, 60, -150);
    auto w = window(4, "Outstanding List - Sundry Debitors");
    // The group is fixed: its boxes are hidden.
    EXPECT_TRUE(w->txtActCode->isHidden());
    EXPECT_TRUE(w->cmbActName->isHidden());
    EXPECT_TRUE(w->lblActGrp->isHidden());
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    EXPECT_EQ(w->screen->lblHdng->text(), QStringLiteral("Outstanding List - Sundry Debitors As on Date : 31-03-2027"));
    EXPECT_EQ(w->screen->printHeading(), QStringLiteral("Outstanding List - Sundry Debitors As on Date : 31-03-2027~"));
    EXPECT_EQ(w->screen->lvwTotBal->headerItem()->text(1), QStringLiteral("Debit Balance"));
    // By name; the group's total row without key, the last group's included.
    EXPECT_EQ(listed(w->screen->lvwTotBal),
              (QStringList{"Sundry Debtors|||G4", "Apex Chemists||150.00Cr|A60", "Chemist Stores|30500.00Dr||A42",
                           "Total(Sundry Debtors)|30350.00Dr||", "|||", "Total Amount :|30500.00Dr|150.00Cr|"}));
    const QTreeWidgetItem* total = w->screen->lvwTotBal->topLevelItem(3);
    EXPECT_TRUE(total->font(1).bold());
    EXPECT_EQ(total->foreground(1).color(), QColor(Qt::blue));
    // The run lives until the window closes.
    EXPECT_EQ(runRows(), 2);
    // The run held two rows, one for each account: the heading and total rows of the list are not
    // stored in it.
    w->screen->close();
    w->close();
    EXPECT_EQ(runRows(), 0);
}

TEST_P(ScheduleWindowTest, EmptyScheduleAndPrintWithoutAMode)
{
    handYear();
    auto w = window(kIncomeGrp + 10, "Schedules");
    // A group that does not exist leaves the choice to the user.
    EXPECT_FALSE(w->txtActCode->isHidden());
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Select Account Group."});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Validation Message"));
    EXPECT_FALSE(w->screen);
    rec.clear();

    // A group whose accounts all balance to 0.
    w->cmbActName->setEditText(QStringLiteral("direct expenses"));
    ASSERT_TRUE(w->cmbActName_Validate());
    // Cash is debited and freight credited with 1500, which cancels the group's only balance (1500
    // - 1500 = 0). Accounts at 0 take no row, so the screen still opens but shows just the blank
    // row and the closing line.
    voucher(40, QDate(2026, 11, 2), kCash, "1", 1500, kFreight);
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    EXPECT_EQ(listed(w->screen->lvwTotBal), (QStringList{"|||", "Total Amount :|0.00Dr|0.00Cr|"}));
    w->screen->cmdPrint_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for "
                                       "Lasor, Inkjet & other printers."});
    EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Information message"));
    w->screen->close();
}

// Typed text is trimmed and matched without regard to case: "  sc " finds the code SC and so group
// 5.
TEST_P(ScheduleWindowTest, ChoosingTheGroupByCodeOrName)
{
    handYear();
    auto w = window(0, "Schedules");
    // For a group that is not found, code and name stay empty here and are not compared; only the
    // message and the unchanged choice are.
    struct Case {
        bool byCode;
        const char* typed;
        bool found;
        const char* code;
        const char* name;
        const char* message;
        long long grpId;
    };
    const Case cases[] = {
        {true, "  sc ", true, "SC", "Sundry Creditors", "", 5},
        {true, "ZZ", false, "", "", "There is no Account Group with this code!", 0},
        {false, " capital account", true, "CAP", "Capital Account", "", 1},
        {false, "No Such Group", false, "", "", "There is no Account Group with this name!", 0},
    };
    for (const Case& c : cases) {
        rec.clear();
        // Reset for each case, so that a group found by the case before cannot pass for this one's
        // result.
        w->grpChosen = 0;
        if (c.byCode)
            w->txtActCode->setText(QString::fromLatin1(c.typed));
        else
            w->cmbActName->setEditText(QString::fromLatin1(c.typed));
        const bool ok = c.byCode ? w->txtActCode_Validate() : w->cmbActName_Validate();
        EXPECT_EQ(ok, c.found) << c.typed;
        if (c.found) {
            EXPECT_TRUE(rec.texts().isEmpty()) << c.typed;
            // The other box takes the group's code or name; the choice its id.
            if (c.byCode)
                EXPECT_EQ(w->cmbActName->currentText(), QString::fromLatin1(c.name)) << c.typed;
            else
                EXPECT_EQ(w->txtActCode->text(), QString::fromLatin1(c.code)) << c.typed;
            EXPECT_EQ(w->grpChosen, c.grpId) << c.typed;
        } else {
            EXPECT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Validation message"));
            EXPECT_EQ(w->grpChosen, 0);
        }
    }
    // An empty name clears the choice.
    w->cmbActName->setEditText(QString());
    EXPECT_TRUE(w->cmbActName_Validate());
    EXPECT_EQ(w->txtActCode->text(), QString());

    // The menu's later choice of a fixed group is taken up by the open window.
    w->takeRequest(OpenRequest{.args = {{QStringLiteral("lngActGrpId"), 5}}});
    // The boxes were open for a choice until this request; a fixed group hides them in a window
    // that is already open, too.
    EXPECT_TRUE(w->cmbActName->isHidden());
    w->cmdOk_Click();
    ASSERT_TRUE(w->screen);
    EXPECT_TRUE(listed(w->screen->lvwTotBal).contains(QStringLiteral("Pharma Distributors||20000.00Cr|A43")));
    w->screen->close();
}

// Keys as a person types them: the group's code, Enter to its name list,
// which drops down on that group, Enter to take it and Enter to go on.
TEST_P(ScheduleWindowTest, TheNameListDropsDownOnTheGroupTypedByItsCode)
{
    handYear();
    KeyFilter::install();
    auto w = window(0, "Schedules");
    w->show();
    w->activateWindow();
    // Qt gives the keyboard focus only within the active window, so setFocus and the keys below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->txtActCode->setFocus();
    QTest::keyClicks(w->txtActCode, QStringLiteral("sc"));
    QTest::keyClick(w->txtActCode, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->cmbActName->view()->isVisible());
    EXPECT_EQ(w->cmbActName->view()->currentIndex().data().toString(), QStringLiteral("Sundry Creditors"));
    // While the list is down its view takes the keys, so this Enter goes to the view and the next
    // one to the box.
    QTest::keyClick(w->cmbActName->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->cmbActName->currentText(), QStringLiteral("Sundry Creditors"));
    QTest::keyClick(w->cmbActName, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->txtActCode->text(), QStringLiteral("SC"));
    EXPECT_EQ(w->grpChosen, 5);
}

TEST_P(ScheduleWindowTest, FileAndReportOutputs)
{
    handYear();
    auto w = window(1, "Schedules");
    w->optFile->setChecked(true);
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{"Please enter correct file name."});
    // Without a file name OK stops before it writes a run, so the run id is still 0.
    EXPECT_EQ(w->lngTBWrkId, 0);
    rec.clear();
    w->txtFileName->setText(QStringLiteral("capital.txt"));
    w->cmdOk_Click();
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("capital.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read without text mode and as Latin-1, each byte stays one character, so line ends and
    // printer codes are compared as well. The golden file is the same one that the text print of
    // this group is held against in the schedule tests.
    EXPECT_EQ(QString::fromLatin1(f.readAll()), golden(QStringLiteral("accounts/Schedule.txt")));

    QStringList presented;
    // The former presenter is kept and put back after the two reports, because this one adds to a
    // local list by reference and must not outlive the test.
    const ReportRequest::Presenter previous =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
            presented << r.reportFileName() + QLatin1Char('|') + r.selectionFormula() + QLatin1Char('|') +
                             r.formulas().value(4) + QLatin1Char('|') +
                             QString::number(static_cast<int>(r.destination()));
            EXPECT_TRUE(doc->text().contains(QStringLiteral("Anil Capital")));
        });
    w->optPrinter->setChecked(true);
    w->optWinMode->setChecked(true);
    w->cmdOk_Click();
    w->ChkPhone->setChecked(true);
    w->cmdOk_Click();
    ReportRequest::setPresenter(previous);
    // Both expected texts are built from this one id, so the second OK has to report under the
    // same run number as the first.
    const QString run = QString::number(w->lngTBWrkId);
    // The back end decides the file name and the destination number: RptTotBal.rpt with 1 for
    // files, RptTotBalSQL.rpt with 0 otherwise.
    const QString server = st().backEnd() == BackEnd::Files ? QString() : QStringLiteral("SQL");
    const QString dest = st().backEnd() == BackEnd::Files ? QStringLiteral("1") : QStringLiteral("0");
    EXPECT_EQ(presented, (QStringList{"\\RptTotBal" + server + ".rpt|{TBStd.TBStdId} = " + run +
                                          "|RptHdng = 'Scedule of Capital Account '|" + dest,
                                      "\\RptSchedulePh" + server + ".rpt|{TBStd.TBStdId} = " + run +
                                          "|RptHdng = 'Scedule of Capital Account '|" + dest}));
    EXPECT_TRUE(w->lblRpt->text().endsWith(QStringLiteral("RptSchedulePh") + server + QStringLiteral(".rpt")));
    EXPECT_TRUE(rec.texts().isEmpty());
}

INSTANTIATE_BOTH_BACKENDS(ScheduleWindowTest);

}  // namespace ScheduleWindowTests
