// The H1 schedule register window over the hand-worked year: its load, the
// purchases and the sales shown with their headings and total, "No Record..",
// the CSV file of the list, and its run's drugs deleted when it closes.
#include "reports/ui/frmH1ScheduleRpt.h"

#include "core/ui/DateField.h"
#include "reports/ListCells.h"
#include "printing/PrintingTestSupport.h"
#include "reports/H1ScheduleFixture.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class frmH1ScheduleRptTest : public H1ScheduleTest {
protected:
    static QStringList headings(const QTreeWidget* lv)
    {
        QStringList out;
        for (int c = 0; c < lv->columnCount(); ++c)
            out << (lv->isColumnHidden(c) ? QStringLiteral("-") : lv->headerItem()->text(c));
        return out;
    }
};

TEST_P(frmH1ScheduleRptTest, PurchasesAndSalesWithTheirTotalNoRecordCsvAndTheRunDeletedOnClose)
{
    TestCostCentre(st()).id(2).name(QStringLiteral("A Branch")).insert();
    auto* w = new frmH1ScheduleRpt(st());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("H1 Schedule Report"));
    EXPECT_EQ(w->DtpFrDate->date(), d(2026, 4, 1));
    EXPECT_EQ(w->DtpTDate->date(), d(2027, 3, 31));
    EXPECT_TRUE(w->OptPur->isChecked());
    EXPECT_TRUE(w->OptGrphMode->isChecked());
    EXPECT_EQ(w->cboCost->count(), 2);
    EXPECT_EQ(w->cboCost->currentText(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(w->OptExcelRpt->text(), QStringLiteral("CSV Report"));

    // Purchases: the doctor's column hidden, the party's titled so.
    w->cmdShow->click();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    ASSERT_EQ(w->lv->topLevelItemCount(), 3);
    EXPECT_EQ(headings(w->lv),
              (QStringList{"Sr", "Date", "-", "Party Name", "Bill No", "Medicine", "Batch No", "Qty"}));
    EXPECT_EQ(cellsOfRow(w->lv, 0),
              (QStringList{"1", "05-Apr-2026", "", "MEDI SUPPLIERS", "B 1", "ALPRAX 0.5", "A1", "12"}));
    EXPECT_EQ(cellsOfRow(w->lv, 2), (QStringList{"", " ", " ", " ", " ", " ", "Total", "16"}));
    EXPECT_TRUE(w->lv->topLevelItem(2)->font(6).bold());
    EXPECT_TRUE(w->lv->topLevelItem(2)->font(7).bold());
    EXPECT_FALSE(w->lv->topLevelItem(2)->font(5).bold());
    const long long run = w->runId();
    EXPECT_EQ(drugsOf(run), 1);

    // Sales: wholesale with its customer, retail with the doctor and patient.
    w->OptSal->click();
    w->cmdShow->click();
    ASSERT_EQ(w->lv->topLevelItemCount(), 4);
    EXPECT_EQ(headings(w->lv), (QStringList{"Sr", "Date", "Doctor Name", "Patient Name/Customer", "Bill No", "Medicine",
                                            "Batch No", "Qty"}));
    EXPECT_EQ(cellsOfRow(w->lv, 1).mid(2, 2),
              (QStringList{"DR RAO(CITY HOSPITAL WARD 2 )", "RAM(MG ROAD NEAR PARK  , PUNE)"}));
    EXPECT_EQ(cellsOfRow(w->lv, 3).mid(6), (QStringList{"Total", "7"}));
    // Each show replaces the window's last run.
    EXPECT_EQ(drugsOf(run), 0);
    EXPECT_EQ(drugsOf(w->runId()), 1);

    TextPrinterCapture printer;
    printer.install(st());
    const QString csv = printer.path(QStringLiteral("h1.csv"));
    w->chooseCsvFile = [&] { return csv; };
    w->OptExcelRpt->setChecked(true);
    w->cmdPrint->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Export To CSV File Completed")});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("reports/H1ScheduleSales.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        // Five heading lines, a gap, the columns, three lines and the total.
        ASSERT_EQ(cells.size(), 7 + 4);
        EXPECT_EQ(cells[4].value(0), QStringLiteral("H1 SCHEDULE REPORT FROM 01-APR-2026 TO 31-MAR-2027"));
        EXPECT_EQ(cells[7].mid(0, 8),
                  (QStringList{"1", "08-APR-2026", "", "CITY CHEMIST", "B 2", "ALPRAX 0.5", "A1", "3"}));
        EXPECT_EQ(cells[10].mid(6, 2), (QStringList{"TOTAL", "7"}));
    }

    // A period without an H1 line.
    rec.clear();
    w->DtpTDate->setDate(d(2026, 4, 4));
    w->cmdShow->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("No Record..")});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(w->lv->topLevelItemCount(), 0);

    const long long last = w->runId();
    EXPECT_GT(last, 0);
    w->close();
    EXPECT_EQ(drugsOf(last), 0);
    delete w;

    // A window gone without its close event (the program ending) takes its run with it, saying nothing.
    w = new frmH1ScheduleRpt(st());
    w->cmdShow->click();
    const long long unclosed = w->runId();
    EXPECT_GT(unclosed, 0);
    EXPECT_EQ(drugsOf(unclosed), 1);
    rec.clear();
    delete w;
    EXPECT_EQ(drugsOf(unclosed), 0);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(frmH1ScheduleRptTest);
