// The area-, salesman- and group-wise registers, the cash-credit report and
// the salesman reports over the hand-worked July: each window's rows and
// totals, its choices and checks, and the work rows of the short register.
#include "core/ui/DateField.h"
#include "reports/MisRegisterFixture.h"
#include "reports/ui/AreaRegisterWindow.h"
#include "reports/ui/ReportsWindows.h"
#include "reports/ui/RptGrpSal.h"
#include "reports/ui/RptSalesSM.h"
#include "reports/ui/frmSalesMIS.h"
#include "reports/ui/rptSalCsCrPrhm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using MisRegisters::AreaRegister;

namespace {

// Drives the register windows over the fixture's July bills and compares footer quantities,
// selection formulas and messages with totals worked out by hand. A test opens a window, sets the
// month with july(), makes its choices and calls run(); it then reads the report from shown, or
// finds shown null and the refusal in rec. type() enters a name as a user would, and areaRuns()
// lists the runs left in the work table. Most windows are run several times in a row, so choices
// from an earlier step stay until changed. The suite runs against both back ends.
class MisRegisterWindowTest : public MisRegisterFixture {
protected:
    void type(RegisterWindow& w, const QString& name)
    {
        w.OptSelected->setChecked(true);
        w.CmbSelected->setEditText(name);
        // The check is called directly, so the tests do not depend on the focus leaving the box.
        w.CmbSelected_Validate();
    }
    // The distinct run numbers in TmpArea, ascending. Rows that a window leaves behind show up as
    // an additional number, as do rows it deletes from another run by a missing one.
    QList<long long> areaRuns()
    {
        QList<long long> runs;
        QSqlQuery q = datWk().exec(QStringLiteral("SELECT DISTINCT TAreaId FROM TmpArea ORDER BY TAreaId"), {},
                                   QStringLiteral("test"));
        while (q.next())
            runs << q.value(0).toLongLong();
        return runs;
    }
};

// Follows one area window and then one salesman window through all, one chosen and a wrong name.
// The August bill is also in North and Ravi's, so totals of 12 for North and 16 for Ravi prove
// that the period is applied too.
TEST_P(MisRegisterWindowTest, AreaAndSalesmanRegisters)
{
    AreaRegisterWindow w(st(), AreaRegister::AreaWise, OpenRequest{.docId = 93});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sales Man wise Report"));
    EXPECT_EQ(w.fraSelection->title(), QStringLiteral("Sales Man"));
    // Asked relative to the window, as a plain visibility check would also be false for a window
    // that is not on screen.
    EXPECT_FALSE(w.optFile->isVisibleTo(&w));
    july(w);
    run(w);
    // Ends the test when no report came up, since the lines below dereference shown; the streamed
    // texts then tell what was said instead.
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptPhAreaWse.rpt"));
    // Bill 3 has no area; North has bill 1, South bill 2; 21 units in all.
    EXPECT_EQ(footers(5), joined((QStringList{"Area Total=4.00", "Area Total=12.00", "Area Total=5.00"})));
    // The header of the bills without an area is trimmed to a bare "Area :", and that group comes
    // first.
    QStringList heads;
    for (const ReportPage& p : shown->pages)
        for (const ReportLine& l : p.lines)
            if (l.kind == ReportLine::Kind::GroupHeader)
                heads << l.text.trimmed();
    EXPECT_EQ(heads, (QStringList{"Area :", "Area : North", "Area : South"}));
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("21.00"));

    // One area typed in any case; an unknown one is refused, none asked for.
    type(w, QStringLiteral("  nORTH "));
    // Blanks and letter case do not matter in the typed name: "  nORTH " finds North, whose AreaId
    // in the fixture is 1.
    EXPECT_EQ(w.selectedTag(), 1);
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    // The fixture stores the area as text in RemvTime, so the formula compares its value and not
    // the string.
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral(" And val({Sp.RemvTime}) = 1")));
    EXPECT_EQ(footers(5), joined(QStringList{"Area Total=12.00"}));
    type(w, QStringLiteral("East"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Area Name does not found")});
    w.CmbSelected->setEditText(QString());
    w.CmbSelected_Validate();
    // The option still stands on one chosen area but no name is left, so the run must be refused
    // and shown must be null, although the run before produced a report.
    run(w);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please Select the Area name.")});

    // The kind of the menu item that opened it, whatever another window set since.
    AreaRegisterWindow s(st(), AreaRegister::SalesmanWise, OpenRequest{.docId = 93});
    july(s);
    run(s);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(s.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Sales Man Wise Sales Invoice Report - from 01/07/2026 to 31/07/2026'"));
    // Ravi has bills 1 and 3, 12 + 4 = 16 units; Sunil has bill 2 with 5.
    EXPECT_EQ(footers(5), joined((QStringList{"Sales Man Total=16.00", "Sales Man Total=5.00"})));
    EXPECT_EQ(s.lblRpt->text(), s.Cr.reportPath());
    type(s, QStringLiteral("sunil"));
    run(s);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(footers(5), joined(QStringList{"Sales Man Total=5.00"}));
    // Done step by step and not through type(), because the result of the check is wanted. North
    // is a valid area but no salesman, so this window must reject it.
    s.OptSelected->setChecked(true);
    s.CmbSelected->setEditText(QStringLiteral("North"));
    EXPECT_FALSE(s.CmbSelected_Validate());
    EXPECT_EQ(rec.texts().value(0), QStringLiteral("SalesMan Name does not found"));
}

// The short register writes its own rows to TmpArea under a run number and reads them back by it.
// The rows planted first put bills 1 to 3 under area 2, South; a window that ignored the run
// number would show them there. The test then follows the cleaning up: on a second run, on
// closing, and on destruction without closing. Run 1 must survive all three.
TEST_P(MisRegisterWindowTest, ShortAreaRegisterReadsOnlyItsOwnRun)
{
    // Another workstation's run holds every bill under the wrong area.
    for (int no : {1, 2, 3})
        insertRow(datWk(), QStringLiteral("TmpArea"), {{"TAreaId", 1}, {"SpId", spId(no)}, {"TmpAreaID", 2}});
    {
        AreaRegisterWindow w(st(), AreaRegister::AreaWiseShort, OpenRequest{.docId = 93});
        july(w);
        run(w);
        ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
        // Run 1 is taken by the planted rows, so this window gets 2.
        EXPECT_EQ(w.lngTAreaId, 2);
        EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptPhAreaWseSort.rpt"));
        EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral(" and {TmpArea.TAreaId} = 2")));
        // The run covers the year's four bills, bill 3 under area 0.
        EXPECT_EQ(datWk()
                      .value(QStringLiteral("SELECT count(*) FROM TmpArea WHERE TAreaId = 2 AND TmpAreaID = 0"), {},
                             QStringLiteral("test"))
                      .toInt(),
                  1);
        // Four rows although July has three bills: the August bill is in the run as well, and the
        // period in the selection formula keeps it out of the report.
        EXPECT_EQ(
            datWk()
                .value(QStringLiteral("SELECT count(*) FROM TmpArea WHERE TAreaId = 2"), {}, QStringLiteral("test"))
                .toInt(),
            4);
        // A line a bill, each area's total after its bills.
        EXPECT_EQ(footers(2), joined({QStringLiteral("20/07/2026 A 3 City Hospital=4.00"), "Area :=4.00",
                                      QStringLiteral("05/07/2026 A 1 City Hospital=12.00"), "Area : North=12.00",
                                      QStringLiteral("05/07/2026 A 2 D'Souza Medicals=5.00"), "Area : South=5.00"}));
        // Running again takes a new number, 3, and removes the window's own rows of run 2 before
        // or after, leaving the other workstation's run 1 alone.
        run(w);
        EXPECT_EQ(w.lngTAreaId, 3);
        EXPECT_EQ(areaRuns(), (QList<long long>{1, 3}));
        w.close();
        EXPECT_EQ(areaRuns(), QList<long long>{1});
    }
    // Checked again after the block, when the closed window has also been destroyed; that must not
    // touch run 1 either.
    EXPECT_EQ(areaRuns(), QList<long long>{1});
    // A window gone without its close event (the program ending) takes its run with it, saying nothing.
    {
        AreaRegisterWindow w(st(), AreaRegister::AreaWiseShort, OpenRequest{.docId = 93});
        july(w);
        run(w);
        EXPECT_EQ(areaRuns(), (QList<long long>{1, w.lngTAreaId}));
        // Emptied last thing before the window goes, so that a message found after the block can
        // come only from its destruction.
        rec.clear();
    }
    EXPECT_EQ(areaRuns(), QList<long long>{1});
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
}

// Takes one window through its starting state, the combinations of patient and party, the date
// checks and the file output. The steps build on each other: the file part relies on the window
// being back in patient mode.
TEST_P(MisRegisterWindowTest, CashCreditByPatientAndParty)
{
    rptSalCsCrPrhm w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sales Report Cash-Credit"));
    EXPECT_TRUE(w.OptPatient->isChecked());
    EXPECT_TRUE(w.OptPntAll->isChecked());
    EXPECT_FALSE(w.CmbPnt->isEnabled());
    EXPECT_FALSE(w.fraParty->isEnabled());
    EXPECT_FALSE(w.OptPrtAll->isChecked());
    EXPECT_FALSE(w.OptPrtSelected->isChecked());
    // No blank patient; no fixed account of the opening difference or closing stock.
    EXPECT_EQ(w.CmbPnt->count(), 2);
    // Asha has two bills but one entry, and stands first although Mr. O'Brien's bill was entered
    // before hers, so the list goes by name. The August bill's blank patient is the one left out.
    EXPECT_EQ(w.CmbPnt->findText(QStringLiteral("Asha")), 0);
    EXPECT_NE(w.CmbPrt->findText(QStringLiteral("City Hospital")), -1);
    EXPECT_EQ(w.CmbPrt->findText(QStringLiteral("Opening Balance Difference")), -1);
    EXPECT_EQ(w.CmbPrt->findText(QStringLiteral("Closing Stock Value")), -1);
    july(w);

    struct Case {
        const char* name;
        bool party;
        const char* patient;    // empty: all
        const char* partyName;  // empty: all
        const char* file;
        // Expected footers in print order, a party's patients before the party. In July Asha has 5
        // + 4 = 9 units and Mr. O'Brien 12; by party, City Hospital has 4 + 12 = 16 and D'Souza
        // Medicals 5.
        QStringList footers;
    } cases[] = {
        {"by patient", false, "", "", "\\RptSalCsCrPnt1.rpt", {"Patient Total=9.00", "Patient Total=12.00"}},
        {"one patient with a quote", false, "Mr. O'Brien", "", "\\RptSalCsCrPnt1.rpt", {"Patient Total=12.00"}},
        {"by party and patient",
         true,
         "",
         "",
         "\\RptSalCsCrPnt2.rpt",
         {"Patient Total=4.00", "Patient Total=12.00", "Party Total=16.00", "Patient Total=5.00", "Party Total=5.00"}},
        {"one patient of every party",
         true,
         "Asha",
         "",
         "\\RptSalCsCrPnt2.rpt",
         {"Patient Total=4.00", "Party Total=4.00", "Patient Total=5.00", "Party Total=5.00"}},
        {"one party with a quote",
         true,
         "",
         "D'Souza Medicals",
         "\\RptSalCsCrPnt2.rpt",
         {"Patient Total=5.00", "Party Total=5.00"}},
        {"one party and patient",
         true,
         "Asha",
         "City Hospital",
         "\\RptSalCsCrPnt2.rpt",
         {"Patient Total=4.00", "Party Total=4.00"}},
    };
    // The same window serves all cases, so mode, options and texts are set anew each time and
    // nothing chosen for the case before leaks in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (c.party ? w.OptParty : w.OptPatient)->setChecked(true);
        EXPECT_EQ(w.fraParty->isEnabled(), c.party);
        const QString patient = QString::fromUtf8(c.patient), party = QString::fromUtf8(c.partyName);
        (patient.isEmpty() ? w.OptPntAll : w.OptPntSelected)->setChecked(true);
        w.CmbPnt->setEditText(patient);
        // In patient mode the party group is disabled, so its options are left untouched.
        if (c.party) {
            (party.isEmpty() ? w.OptPrtAll : w.OptPrtSelected)->setChecked(true);
            EXPECT_EQ(w.CmbPrt->isEnabled(), !party.isEmpty());
            w.CmbPrt->setEditText(party);
        }
        run(w);
        ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
        EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
        EXPECT_EQ(w.Cr.reportFileName(), QString::fromUtf8(c.file));
        EXPECT_EQ(footers(6), joined(c.footers));
        EXPECT_TRUE(headers().contains(QStringLiteral("From : 01-07-2026   To : 31-07-2026")))
            << headers().join('|').toStdString();
    }
    // Back to the patient mode: neither party option stands.
    w.OptPatient->setChecked(true);
    // Disabling the group is not enough: with an option still checked, the party choice would no
    // longer be the unset one the window started with.
    EXPECT_FALSE(w.OptPrtAll->isChecked());
    EXPECT_FALSE(w.OptPrtSelected->isChecked());

    // A period that leaves the year, or runs backwards.
    struct Check {
        // The first two step out of the year by a from date of 31 March 2026 and a to date of 1
        // April 2027; the third lies within it but has its ends swapped.
        QDate from, to;
        const char* text;
    } checks[] = {{QDate(2026, 3, 31), QDate(2026, 7, 31), "Out of financial year."},
                  {QDate(2026, 7, 1), QDate(2027, 4, 1), "Out of financial year."},
                  {QDate(2026, 7, 31), QDate(2026, 7, 1), "To Date should not be smaller than from date"}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.text);
        w.DTPFrDt->setDate(c.from);
        w.DTPToDt->setDate(c.to);
        run(w);
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.text)});
    }

    // The file output, read back line by line.
    july(w);
    // The last case above left Asha selected; the file is to hold all patients again.
    w.OptPntAll->setChecked(true);
    w.optFile->click();
    // An empty name must be refused before a file is written.
    w.txtFileName->clear();
    run(w);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    w.txtFileName->setText(QStringLiteral("cashcredit.txt"));
    run(w);
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    // A name without a folder ends up in the data folder.
    QFile f(QDir(st().dataFolder).absoluteFilePath(QStringLiteral("cashcredit.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // The print date changes daily, so it is replaced by a fixed mark before the text is compared
    // with the stored one.
    text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    EXPECT_EQ(text, golden(QStringLiteral("reports/RptSalCsCrPnt1.txt")));
    QStringList patients;
    // Picks out the patient headings; 10 is the length of "Patient : ", so what remains is the
    // name, its quote single again.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("Patient : ")))
            patients << line.trimmed().mid(10);
    EXPECT_EQ(patients, (QStringList{"Asha", "Mr. O'Brien"}));
}

// Runs the report under both options, then with the box ticked, then with a bad period. The July
// total is 24: the 21 wholesale units plus 3 from the retail bill, which are Paracetamol, making
// 15 + 3 = 18 beside 6 of Amoxicillin.
TEST_P(MisRegisterWindowTest, GroupWiseSales)
{
    RptGrpSal w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Group Wise Sales Report"));
    EXPECT_TRUE(w.optPOS->isChecked());
    EXPECT_EQ(w.DTPFrDt->displayFormat(), QStringLiteral("dd-MM-yyyy"));
    july(w);
    for (QRadioButton* o : {w.optPOS, w.optWS}) {
        SCOPED_TRACE(o->text().toStdString());
        o->setChecked(true);
        run(w);
        ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
        EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptGrpSal.rpt"));
        // Wholesale bills and the retail bill: product by product, group by group.
        EXPECT_EQ(footers(1), joined({"Paracetamol 500 Tab=18.00", "Total of Analgesics=18.00",
                                      "Amoxicillin 250 Cap=6.00", "Total of Antibiotics=6.00"}));
        EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(1), QStringLiteral("24.00"));
    }
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("RptTitle= ' Group Wise Sales from 01/07/2026 To 31/07/2026'"));
    // Kept from the last pass of the loop, to show that ticking the box changes the report file
    // but not which bills are selected.
    const QString formula = w.Cr.selectionFormula();
    w.Chk3->setChecked(true);
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptGrpSal3.rpt"));
    EXPECT_EQ(w.Cr.selectionFormula(), formula);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(1), QStringLiteral("24.00"));

    // The to date is still 31 July, so moving the from date alone turns the period round.
    w.DTPFrDt->setDate(QDate(2026, 8, 1));
    run(w);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("From Date Should not be Greater than To Date")});
}

// Opens the salesman window through the chooser, as its menu path does, then tries the destination
// filter, four reports and the link between area and salesman. Bill 1 is 10 Paracetamol and 2
// Amoxicillin, bill 3 is 4 Amoxicillin, both Ravi's; bill 2 is 5 Paracetamol and Sunil's. The
// expected footers follow from these.
TEST_P(MisRegisterWindowTest, SalesmanReportsFromTheMisChooser)
{
    ReportsWindows::registerAll();
    frmSalesMIS mis(st());
    EXPECT_TRUE(mis.optGrpSal->isChecked());
    mis.optSMRpts->setChecked(true);
    // The cast gives null if the chooser returns some other window, and the assertion then stops
    // the test before w is used.
    auto* w = qobject_cast<RptSalesSM*>(mis.cmdOk_Click());
    ASSERT_NE(w, nullptr);
    // The reports are of wholesale bills.
    EXPECT_EQ(w->docKind(), 93);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Man Wise Report"));
    // Tells whether the list was hidden on purpose, which does not depend on the window being on
    // screen.
    EXPECT_FALSE(w->cmbActName->isHidden());
    EXPECT_EQ(w->cmbArea->itemText(0), QStringLiteral("<All Areas>"));
    july(*w);

    // Filters: unticking the switch empties them; a ticked one needs its text.
    w->chkFilter->setChecked(true);
    // Ticked with no text yet, so the run is refused instead of going ahead without the filter.
    w->chkDestination->setChecked(true);
    EXPECT_TRUE(w->txtDestination->isEnabled());
    run(*w);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Distination not entered")});
    w->txtDestination->setText(QStringLiteral(" nagpur "));
    run(*w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    // The space after 93 keeps a longer number beginning with 93 from matching.
    EXPECT_TRUE(w->Cr.selectionFormula().contains(QStringLiteral("{SP.DocId} = 93 ")));
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("Displaying Report of All Bills"));
    // Bill 2 is the one sent to Nagpur, so Sunil's 5 units are all that is left.
    EXPECT_EQ(footers(1), joined({"Paracetamol 500 Tab=5.00", "Total of Sunil=5.00"}));
    w->chkFilter->setChecked(false);
    EXPECT_TRUE(w->txtDestination->text().isEmpty());
    EXPECT_FALSE(w->chkDestination->isChecked());

    struct Case {
        const char* name;
        QRadioButton* option;
        const char* salesman;  // empty: all
        // Bill numbers, turned into ids below, since the ids are not fixed by the fixture. Bills 1
        // and 2 picked for Ravi leave just bill 1 in the loading list, 10 + 2 = 12, because bill 2
        // is Sunil's; the collection list takes no notice of the picking and totals bills 1 and 3,
        // 16.
        QList<int> picked;     // bill numbers
        long long group;       // account group; 0: all
        QStringList footers;
    } cases[] = {
        {"loading list",
         w->optSMPrd,
         "",
         {},
         0,
         {"Paracetamol 500 Tab=10.00", "Amoxicillin 250 Cap=6.00", "Total of Ravi=16.00", "Paracetamol 500 Tab=5.00",
          "Total of Sunil=5.00"}},
        {"loading list of picked bills of one salesman",
         w->optSMPrd,
         "Ravi",
         {1, 2},
         0,
         {"Paracetamol 500 Tab=10.00", "Amoxicillin 250 Cap=2.00", "Total of Ravi=12.00"}},
        {"collection list of one salesman: his bills",
         w->optColList,
         "Ravi",
         {1, 2},
         0,
         {QStringLiteral("05/07/2026 A 1 City Hospital=12.00"), QStringLiteral("20/07/2026 A 3 City Hospital=4.00"),
          "Total of Ravi=16.00"}},
        {"customers of one account group",
         w->optPrtyTot,
         "",
         {},
         5,
         {QStringLiteral("D'Souza Medicals=5.00"), "Total of Sunil=5.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.option->setChecked(true);
        if (QString::fromUtf8(c.salesman).isEmpty()) {
            w->OptAll->setChecked(true);
        } else {
            type(*w, QString::fromUtf8(c.salesman));
            EXPECT_EQ(w->selectedTag(), 6001);
        }
        QStringList ids;
        for (int no : c.picked)
            ids << QString::number(spId(no));
        // The picked ids go in as comma-separated text; with none picked this is empty, and the
        // report then covers all bills of the period.
        w->strSpId = ids.join(QLatin1Char(','));
        // Chosen by the stored group id and not by position, so the order of the list does not
        // matter; 0 is the entry for all groups.
        w->cmbActGrp->setCurrentIndex(w->cmbActGrp->findData(c.group));
        run(*w);
        ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
        EXPECT_EQ(footers(1), joined(c.footers));
    }
    // Choosing an area puts the salesman choice back to all.
    type(*w, QStringLiteral("Ravi"));
    // Entry 0 is "<All Areas>", so this is the first real area. The salesman typed just before
    // must not stay chosen, and the name box is disabled with it.
    w->cmbArea->setCurrentIndex(1);
    EXPECT_TRUE(w->OptAll->isChecked());
    EXPECT_FALSE(w->CmbSelected->isEnabled());
    // The window came from the chooser as a pointer, not as a local object, so the test removes it
    // itself.
    delete w;
}

// Covers a window that is already open and gets a new request. The document kind moves from 93 to
// 92, stays at 92 for a request without a kind, and returns to 93 through the chooser, with the
// account list hidden and shown to match.
TEST_P(MisRegisterWindowTest, TheChooserBringsTheSalesmanWindowBackOnWholesaleBills)
{
    ReportsWindows::registerAll();
    frmSalesMIS mis(st());
    mis.optSMRpts->setChecked(true);
    auto* w = qobject_cast<RptSalesSM*>(mis.cmdOk_Click());
    ASSERT_NE(w, nullptr);
    // Another opener brings it forward for purchases: no account list there.
    w->takeRequest(OpenRequest{.docId = 92});
    EXPECT_EQ(w->docKind(), 92);
    EXPECT_TRUE(w->cmbActName->isHidden());
    // An opener without a kind leaves it.
    w->takeRequest(OpenRequest{});
    // An absent kind means no change, not a reset to the wholesale kind.
    EXPECT_EQ(w->docKind(), 92);
    // The chooser brings the same window back on wholesale bills, its lists filled again.
    EXPECT_EQ(mis.cmdOk_Click(), w);
    // The chooser has to hand over its kind again for a window it finds open; otherwise the window
    // would stay on 92 and keep its account list hidden.
    EXPECT_EQ(w->docKind(), 93);
    EXPECT_FALSE(w->cmbActName->isHidden());
    EXPECT_EQ(w->cmbArea->itemText(0), QStringLiteral("<All Areas>"));
    delete w;
}

// Parameterised tests run only through an instantiation, so without this line none of the bodies
// above would be executed.
INSTANTIATE_BOTH_BACKENDS(MisRegisterWindowTest);

}  // namespace
