// The summary register window over the hand-worked July: one line a bill
// with its sums, wholesale and retail together, the cash submission's range
// of bill numbers and the checks before a run.
#include "reports/ui/RptPhSummary.h"

#include "core/ui/DateField.h"
#include "reports/SalesRegisterFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using RptPhSummaryTest = SalesRegisterFixture;

// Drives the summary register window through its Ok handler and checks both what it asks of the
// report engine (file name, title and selection formula) and the lines that come back. The
// fixture's run drops the earlier report and boxes before pressing Ok, so a non-null shown belongs
// to that press and a null one means that no report came. The expected sums follow from the
// fixture's bills. One window is reused within a test, so its settings carry over from step to
// step.
TEST_P(RptPhSummaryTest, ABillALineThenWholesaleAndRetailTogether)
{
    RptPhSummary w(st(), OpenRequest{.docId = 93});
    EXPECT_TRUE(w.fraDocNo->isHidden());
    EXPECT_FALSE(w.chkCombo->isChecked());
    EXPECT_EQ(w.DTPFrDt->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    july(w);
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptPhSummary.rpt"));
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = ' Sales Invoice Wholesale Summary Report - from 01/07/2026 to 31/07/2026'"));
    // Qty 2, free 3, discount 4, state tax 5, integrated tax 6 by bill, each
    // under its date, number and party.
    const QList<QStringList> bills = lines(ReportLine::Kind::GroupFooter);
    // Stops on a wrong count, since the lines below index the list directly. The retail bill, the
    // return, the purchase and the August bill must all stay out.
    ASSERT_EQ(bills.size(), 3);
    EXPECT_EQ(bills[0].value(0), QStringLiteral("05/07/2026 A 1 City Hospital"));
    EXPECT_EQ(bills[1].value(0), QStringLiteral("05/07/2026 A 2 D'Souza Medicals"));
    // The cells from index 2 on hold the five sums. Bill 1 has two lines: quantity 10 + 2 = 12,
    // free 1 + 0 = 1, discount 5 + 0 = 5 and state tax 4.5 + 3 = 7.5.
    EXPECT_EQ(bills[0].mid(2, 5), (QStringList{"12.00", "1.00", "5.00", "7.50", "0.00"}));
    EXPECT_EQ(bills[1].mid(2, 5), (QStringList{"5.00", "0.00", "0.00", "2.25", "0.00"}));
    EXPECT_EQ(bills[2].mid(2, 5), (QStringList{"4.00", "0.00", "10.00", "0.00", "24.00"}));
    // The date- and product-wise registers of the month agree: 21 units.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(2), QStringLiteral("21.00"));

    // Only the box changes between the two runs, so the difference is retail bill 9 alone: four
    // bill lines instead of three and 21 + 3 = 24 units. The return's one unit is neither added
    // nor taken off.
    w.chkCombo->setChecked(true);
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptPhSummaryComb.rpt"));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("RptTitle = '  Combined wholesale & retail'"));
    EXPECT_EQ(lines(ReportLine::Kind::GroupFooter).size(), 4);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(2), QStringLiteral("24.00"));
}

TEST_P(RptPhSummaryTest, CashSubmissionOfARangeOfBillsAndItsChecks)
{
    // A second retail bill, number 12 with 2 units, gives a range ending at 11 something to leave
    // out.
    bill(210, 12, QDate(2026, 7, 11), 5002, {{502, 2, 0, 50, 0, 0, 0}});
    RptPhSummary w(st(), OpenRequest{.docId = 210, .args = {{QStringLiteral("intRetailSum"), 1}}});
    EXPECT_FALSE(w.fraDocNo->isHidden());
    july(w);
    // Only digits reach the number fields.
    for (const QString& key : {QStringLiteral("9"), QStringLiteral("a"), QStringLiteral("-")}) {
        // The key code is 0 and the character travels only in the event's text, so the field has
        // to judge the text. sendEvent delivers at once, so the field can be read without an event
        // loop.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(w.txtFrom, &press);
    }
    EXPECT_EQ(w.txtFrom->text(), QStringLiteral("9"));

    struct Case {
        const char* name;
        QString from, to;
        const char* text;
    } cases[] = {
        {"no to number", "9", "", "There is no From Doc no. or To Doc no range."},
        {"to below from", "10", "9", "From Doc no. must be less than To Doc no."},
    };
    // Comparing the whole list of texts also proves that a press raises one box and no more,
    // because run empties the recorder first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.txtFrom->setText(c.from);
        w.txtTo->setText(c.to);
        run(w);
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.text)});
        ASSERT_FALSE(rec.boxes.empty());
        EXPECT_EQ(rec.boxes.at(0).title, QStringLiteral("Informative message..."));
    }

    // The blanks around the prefix must be gone from the selection formula. Of the retail numbers
    // 9 to 11 only bill 9 exists, which gives one line and 3 units.
    w.txtPrefix->setText(QStringLiteral(" A "));
    w.txtFrom->setText(QStringLiteral("9"));
    w.txtTo->setText(QStringLiteral("11"));
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptPhSumNew.rpt"));
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(
        QStringLiteral("  and {Sp.DocPref} = 'A' and {Sp.DocNo} >= 9 and {Sp.DocNo} <= 11")));
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = '  Cash submission Report - from Doc no.  9 to 11'"));
    EXPECT_EQ(lines(ReportLine::Kind::GroupFooter).size(), 1);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(2), QStringLiteral("3.00"));

    // Equal numbers make a range of one bill; the period still holds.
    w.txtFrom->setText(QStringLiteral("12"));
    w.txtTo->setText(QStringLiteral("12"));
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(2), QStringLiteral("2.00"));
    w.txtFrom->setText(QStringLiteral("9"));
    // The end number is still 12, so the range 9 to 12 would take in both retail bills. The start
    // date drops bill 9 of 10 July and leaves bill 12 with its 2 units.
    w.DTPFrDt->setDate(QDate(2026, 7, 11));
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(lines(ReportLine::Kind::GroupFooter).size(), 1);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(2), QStringLiteral("2.00"));

    // A prefix with a quote stays one text: no bill has it.
    w.txtPrefix->setText(QStringLiteral("A'B"));
    // Finding no bill is not a refusal: a report is still shown, only without bill lines.
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(lines(ReportLine::Kind::GroupFooter).size(), 0);

    w.optFile->setChecked(true);
    // Output to a file needs a name, so Ok must stop with the message before any report is made.
    w.txtFileName->clear();
    run(w);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
}

INSTANTIATE_BOTH_BACKENDS(RptPhSummaryTest);

}  // namespace
