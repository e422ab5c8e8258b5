// The bill-wise outstanding windows: their defaults and small handlers, the
// account and group pickers with their messages, the interest check, the
// reports written to a file and the run of the work table.
#include "accounts/BillWiseReportsData.h"
#include "accounts/ReportFiles.h"
#include "accounts/ui/rptBWOST.h"
#include "accounts/ui/rptBWOSTGrp.h"
#include "core/LXUtil01.h"
#include "core/LibFun01.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/DateField.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class RptBWOSTTest : public BillWiseReportsData {
protected:
    void SetUp() override
    {
        BillWiseReportsData::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        st().gstrCompName = QStringLiteral("Test Pharma");
        st().gstrCompAdd1 = QStringLiteral("12, Station Road");
        st().gstrCompCity = QStringLiteral("Pune");
        st().gstrCompPin = QStringLiteral("411001");
        st().gstrCompPhone = QStringLiteral("020-1234");
        st().gstrCompExtra2 = QStringLiteral("98220");
        addBooks();
    }
    QString written(const QString& name) const { return writtenReport(env->st, name); }
    long long workRows() { return datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW")).toLongLong(); }
    static void toFile(BillWiseReportWindow& w, const QString& name)
    {
        w.optFile->click();
        w.txtFileName->setText(name);
    }
    QString boxes() const { return rec.texts().join(QLatin1Char('\n')); }
};

TEST_P(RptBWOSTTest, AccountWindowDefaults)
{
    rptBWOST w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bill Wise Outstanding"));
    EXPECT_EQ(w.frmRpt->title(), QStringLiteral("Report options"));
    EXPECT_EQ(w.frBills->title(), QStringLiteral("Bills options"));
    EXPECT_EQ(w.frDest->title(), QStringLiteral("Destination"));
    EXPECT_EQ(w.frPrMode->title(), QStringLiteral("Print Mode"));
    const QList<QPair<QAbstractButton*, QString>> captions{{w.optPend, QStringLiteral("P&ending bills.")},
                                                           {w.optPendLet, QStringLiteral("P&ending bills with letter")},
                                                           {w.optAdj, QStringLiteral("&Adjusted bills")},
                                                           {w.optAll, QStringLiteral("Show all documents")},
                                                           {w.optSal, QStringLiteral("Sales bills only")},
                                                           {w.optPur, QStringLiteral("Purchase bills only")},
                                                           {w.chkInt, QStringLiteral("Calculate interest by rate")},
                                                           {w.optScreen, QStringLiteral("&Screen")},
                                                           {w.optPrinter, QStringLiteral("&Printer")},
                                                           {w.optFile, QStringLiteral("&File")},
                                                           {w.optWinMode, QStringLiteral("&Window Mode")},
                                                           {w.optTextMode, QStringLiteral("&Text Mode")},
                                                           {w.chSelPg, QStringLiteral("Selected Pages")},
                                                           {w.cmdOk, QStringLiteral("&Ok")},
                                                           {w.cmdClose, QStringLiteral("&Close")}};
    for (const auto& [button, caption] : captions)
        EXPECT_EQ(button->text(), caption);
    EXPECT_TRUE(w.optPend->isChecked() && w.optAll->isChecked() && w.optScreen->isChecked() &&
                w.optTextMode->isChecked());
    EXPECT_FALSE(w.chkInt->isChecked());
    EXPECT_EQ(w.txtIntRate->text(), QString());
    EXPECT_FALSE(w.txtFileName->isEnabled());
    EXPECT_FALSE(w.frPrMode->isEnabled());
    EXPECT_FALSE(w.txtPgNo->isEnabled());
    EXPECT_EQ(w.DTPToDt->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ(w.DTPToDt->date(), LibFun01::CheckFinYearDate(st().gdtFrDate, st().gdtToDate, QDate::currentDate()));
    EXPECT_EQ(w.cmbActName->currentText(), QString());
    EXPECT_EQ(w.cmbActName->count(), 14);  // every account of the company with a group
    EXPECT_EQ(w.cmbActName->findText(QStringLiteral("Profit & Loss Account")), -1);
    EXPECT_EQ(w.runId(), 0);
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
}

TEST_P(RptBWOSTTest, DestinationAndPageHandlers)
{
    rptBWOST w(st());
    struct Case {
        QRadioButton* option;
        bool fileName;
        bool printMode;
    } cases[] = {{w.optFile, true, false}, {w.optPrinter, false, true}, {w.optScreen, false, false}};
    for (const Case& k : cases) {
        k.option->click();
        EXPECT_EQ(w.txtFileName->isEnabled(), k.fileName) << k.option->objectName().toStdString();
        EXPECT_EQ(w.frPrMode->isEnabled(), k.printMode) << k.option->objectName().toStdString();
    }
    w.optPrinter->click();
    w.chSelPg->click();
    EXPECT_TRUE(w.txtPgNo->isEnabled());
    w.chSelPg->click();
    EXPECT_FALSE(w.txtPgNo->isEnabled());
}

TEST_P(RptBWOSTTest, AccountByCodeAndByName)
{
    rptBWOST w(st());
    show(w);
    typeCode(w, QStringLiteral(" r'm "));
    EXPECT_EQ(w.txtActCode->text(), QStringLiteral(" rm "));  // the apostrophe is not typed
    EXPECT_EQ(w.chosenId(), 31);
    EXPECT_EQ(w.cmbActName->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();

    // Clearing only the code keeps the account.
    w.txtActCode->clear();
    w.txtActCode->setFocus();
    QTest::keyClick(w.txtActCode, Qt::Key_Tab);
    EXPECT_EQ(w.chosenId(), 31);

    typeCode(w, QStringLiteral("XX"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Account with this code!"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), w.txtActCode);
    EXPECT_EQ(w.chosenId(), 31);
    // Ok waits while the box holds a wrong code.
    w.cmdOk->click();
    EXPECT_EQ(w.runId(), 0);
    rec.clear();

    w.txtActCode->clear();
    w.cmbActName->setFocus();
    w.cmbActName->setEditText(QStringLiteral("zen pharma"));
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    EXPECT_EQ(w.chosenId(), 32);
    EXPECT_EQ(w.txtActCode->text(), QStringLiteral("ZP"));

    w.cmbActName->setFocus();
    w.cmbActName->setEditText(QStringLiteral("NOBODY"));
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Account with this name!"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_TRUE(w.cmbActName->hasFocus());
    rec.clear();

    // Clearing the name clears the code and the choice.
    w.cmbActName->setEditText(QString());
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    EXPECT_EQ(w.chosenId(), 0);
    EXPECT_EQ(w.chosenTag(), QString());
    EXPECT_EQ(w.txtActCode->text(), QString());
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
}

TEST_P(RptBWOSTTest, InterestAskedWithoutRate)
{
    rptBWOST w(st());
    show(w);
    typeCode(w, QStringLiteral("RM"));
    for (const QString& rate : {QString(), QStringLiteral("0"), QStringLiteral("-5")}) {
        rec.clear();
        w.chkInt->setChecked(true);
        w.txtIntRate->setText(rate);
        w.cmdOk->click();
        ASSERT_EQ(rec.boxes.size(), 1u) << rate.toStdString();
        EXPECT_EQ(rec.boxes[0].text,
                  QStringLiteral("You have asked to calculate interest but you have not given rate interest."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Help message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        EXPECT_EQ(w.runId(), 0);
    }
}

TEST_P(RptBWOSTTest, PendingBillsToAFileAndTheRunOnClose)
{
    rptBWOST w(st());
    show(w);
    typeCode(w, QStringLiteral("RM"));
    w.DTPToDt->setDate(d(7, 1));
    w.chkInt->setChecked(true);
    w.txtIntRate->setText(QStringLiteral(" 12 "));
    toFile(w, QStringLiteral("bwost.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(written(QStringLiteral("bwost.txt")), golden(QStringLiteral("accounts/rptBillWisRpt.txt")));
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWisRpt.rpt"));
    EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{TmpBW.TmpBWId} = 1"));
    EXPECT_EQ(w.Cr.formulas().value(6), QStringLiteral("CompPhone='020-1234 / 98220'"));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("AccountName='RAMA MEDICALS'"));
    EXPECT_EQ(w.Cr.formulas().value(8), QStringLiteral("OnDate='01-Jul-2026'"));
    EXPECT_EQ(w.Cr.formulas().value(9), QStringLiteral("Interest = 'Int @ 12%'"));
    EXPECT_EQ(w.Cr.dataFiles().value(0), st().gstrDatWkDb);
    EXPECT_EQ(w.runId(), 1);
    EXPECT_EQ(workRows(), 4);

    // A second Ok replaces the run; another window's run stays.
    BillWiseRun::WriteRows(datWk(), 7, {BillWiseRun::Row{}});
    w.optSal->setChecked(true);
    w.cmdOk->click();
    EXPECT_EQ(w.runId(), 8);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW WHERE TmpBWId = 1")).toInt(), 0);
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW WHERE TmpBWId = 8")).toInt(), 1);

    w.cmdClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW WHERE TmpBWId = 8")).toInt(), 0);
    EXPECT_EQ(workRows(), 1);
}

TEST_P(RptBWOSTTest, WithoutARateTheHeadingNamesNoInterest)
{
    rptBWOST w(st());
    show(w);
    typeCode(w, QStringLiteral("RM"));
    w.DTPToDt->setDate(d(7, 1));
    toFile(w, QStringLiteral("norate.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w.Cr.formulas().value(9), QStringLiteral("Interest = 'Int @ %'"));
    const QString text = written(QStringLiteral("norate.txt"));
    EXPECT_TRUE(text.contains(QStringLiteral("Bill Wise Outstanding of RAMA MEDICALS"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Int @"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Interest @"))) << text.toStdString();
}

TEST_P(RptBWOSTTest, LetterAndAdjustedBills)
{
    rptBWOST w(st());
    show(w);
    typeCode(w, QStringLiteral("RM"));
    w.DTPToDt->setDate(d(7, 1));
    w.optPendLet->setChecked(true);
    toFile(w, QStringLiteral("letter.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWRLet.rpt"));
    const QStringList address{QStringLiteral("ActAdd1='4, Tilak Road'"), QStringLiteral("ActAdd2='Sadashiv Peth'"),
                              QStringLiteral("ActAdd3=''"), QStringLiteral("ActCity='Pune'"),
                              QStringLiteral("ActPhone='020-2444'")};
    for (int slot = 9; slot <= 13; ++slot)
        EXPECT_EQ(w.Cr.formulas().value(slot), address[slot - 9]);
    EXPECT_EQ(written(QStringLiteral("letter.txt")), golden(QStringLiteral("accounts/rptBillWRLet.txt")));

    w.optAdj->setChecked(true);
    toFile(w, QStringLiteral("adjusted.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWRAdj.rpt"));
    EXPECT_EQ(w.Cr.formulas().value(9), QStringLiteral("Interest = 'Int @ %'"));
    EXPECT_EQ(written(QStringLiteral("adjusted.txt")), golden(QStringLiteral("accounts/rptBillWRAdj.txt")));
}

TEST_P(RptBWOSTTest, NothingFoundStillRunsTheReport)
{
    struct Case {
        QString option;
        QString message;
    } cases[] = {{QStringLiteral("optPend"), QStringLiteral("There is no any document pending.")},
                 {QStringLiteral("optAdj"), QStringLiteral("There is no any document.")}};
    for (const Case& k : cases) {
        rec.clear();
        rptBWOST w(st());
        w.findChild<QRadioButton*>(k.option)->setChecked(true);
        toFile(w, k.option + QStringLiteral(".txt"));
        w.cmdOk->click();
        ASSERT_EQ(rec.boxes.size(), 1u) << k.option.toStdString();
        EXPECT_EQ(rec.boxes[0].text, k.message);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        EXPECT_TRUE(written(k.option + QStringLiteral(".txt")).contains(QStringLiteral("Test Pharma")));
        EXPECT_EQ(w.runId(), 0);
        // Another desk's run takes the next id: this window shows none of it,
        // and its close leaves it.
        const long long there = BillWiseRun::WriteRun(datWk(), {BillWiseRun::Row{}});
        EXPECT_GT(there, 0);
        EXPECT_EQ(w.Cr.selectionFormula(), QStringLiteral("{TmpBW.TmpBWId} = 0"));
        w.close();
        EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TmpBW WHERE TmpBWId = ?"), {there}).toInt(), 1);
        BillWiseRun::DeleteRun(datWk(), there);
    }
}

TEST_P(RptBWOSTTest, FileWithoutANameAndTheServerTwin)
{
    rptBWOST w(st());
    w.optFile->click();
    w.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(w.runId(), 0);
    rec.clear();

    st().gintSqlType = 2;
    w.txtFileName->setText(QStringLiteral("twin.txt"));
    w.cmdOk->click();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWisRptSQL.rpt"));
    EXPECT_TRUE(w.Cr.dataFiles().isEmpty());
    EXPECT_TRUE(written(QStringLiteral("twin.txt")).contains(QStringLiteral("Bill Wise Outstanding of")));
}

TEST_P(RptBWOSTTest, WorkTableFailureIsShownAndNothingRuns)
{
    datWk().execRaw(QStringLiteral("DROP TABLE TmpBW"));
    rptBWOST w(st());
    typeCode(w, QStringLiteral("RM"));
    toFile(w, QStringLiteral("broken.txt"));
    w.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Printing) "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(w.runId(), 0);
    EXPECT_EQ(written(QStringLiteral("broken.txt")), QStringLiteral("no file broken.txt"));
    rec.clear();
    w.close();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();  // no run to delete
}

// A run the next Ok cannot delete: the step's box, nothing made, the run
// kept for the close, which deletes it.
TEST_P(RptBWOSTTest, ARunTheNextOkCannotDeleteStopsItAndGoesAtTheClose)
{
    rptBWOST w(st());
    show(w);
    typeCode(w, QStringLiteral("RM"));
    w.DTPToDt->setDate(d(7, 1));
    toFile(w, QStringLiteral("first.txt"));
    w.cmdOk->click();
    ASSERT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    const long long run = w.runId();
    ASSERT_GT(run, 0);
    ASSERT_EQ(workRows(), 4);

    refuseDeletes(datWk(), QStringLiteral("TmpBW"), QStringLiteral("KeepTmpBW"), QStringLiteral("bills kept"));
    toFile(w, QStringLiteral("second.txt"));
    w.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("(Printing) ") + refusedDeleteText(datWk(), QStringLiteral("KeepTmpBW"),
                                                                                   QStringLiteral("bills kept")));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(w.runId(), run);
    EXPECT_EQ(workRows(), 4);
    EXPECT_EQ(written(QStringLiteral("second.txt")), QStringLiteral("no file second.txt"));

    allowDeletes(datWk(), QStringLiteral("TmpBW"), QStringLiteral("KeepTmpBW"));
    rec.clear();
    w.cmdClose->click();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w.runId(), 0);
    EXPECT_EQ(workRows(), 0);
}

TEST_P(RptBWOSTTest, GroupWindowDefaults)
{
    rptBWOSTGrp w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bill Wise Outstanding Group"));
    EXPECT_EQ(w.frSide->title(), QStringLiteral("Recievables or payables"));
    EXPECT_EQ(w.frDocs->title(), QStringLiteral("Document options"));
    EXPECT_EQ(w.optRec->text(), QStringLiteral("Receivable"));
    EXPECT_EQ(w.optPay->text(), QStringLiteral("Payable"));
    EXPECT_EQ(w.OptRecPay->text(), QStringLiteral("Both"));
    EXPECT_EQ(w.optSalPur->text(), QStringLiteral("Sales / Purchase bills"));
    EXPECT_EQ(w.optAll->text(), QStringLiteral("All documents"));
    EXPECT_TRUE(w.OptRecPay->isChecked() && w.optAll->isChecked() && w.optScreen->isChecked());
    EXPECT_EQ(w.DTPFrDt->date(), LXUtil01::DefaultDate(st()));
    EXPECT_EQ(w.DTPToDt->date(), LXUtil01::DefaultDate(st()));
    EXPECT_EQ(w.DTPFrDt->displayFormat(), QStringLiteral("dd-MMM-yyyy"));
    QStringList names;
    for (int i = 0; i < w.cmbActName->count(); ++i)
        names << w.cmbActName->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Capital Account"), QStringLiteral("Current Assets"),
                                  QStringLiteral("Duties & Taxes"), QStringLiteral("Salesmen")}));
    EXPECT_EQ(w.cmbActName->itemData(3).toLongLong(), 23);
}

TEST_P(RptBWOSTTest, GroupReportToAFile)
{
    rptBWOSTGrp w(st());
    show(w);
    // Sundry debtors are no listed type but are found by their code.
    typeCode(w, QStringLiteral("sd"));
    EXPECT_EQ(w.chosenId(), 4);
    EXPECT_EQ(w.cmbActName->currentText(), QStringLiteral("Sundry Debtors"));
    w.DTPFrDt->setDate(d(6, 30));  // takes no part
    w.DTPToDt->setDate(d(7, 1));
    toFile(w, QStringLiteral("group.txt"));
    w.cmdOk->click();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\rptBillWisGrp.rpt"));
    EXPECT_EQ(w.Cr.formulas().value(7), QStringLiteral("AccountName='Bills of Sundry Debtors'"));
    EXPECT_EQ(w.Cr.formulas().value(8), QStringLiteral("OnDate='01-Jul-2026'"));
    EXPECT_EQ(written(QStringLiteral("group.txt")), golden(QStringLiteral("accounts/rptBillWisGrp.txt")));

    struct Case {
        QRadioButton* side;
        QString formula;
        int rows;
    } cases[] = {{w.optRec, QStringLiteral("AccountName='Bills receivable of Sundry Debtors'"), 4},
                 {w.optPay, QStringLiteral("AccountName='Bills payable of Sundry Debtors'"), 3}};
    for (const Case& k : cases) {
        k.side->setChecked(true);
        w.cmdOk->click();
        EXPECT_EQ(w.Cr.formulas().value(7), k.formula);
        EXPECT_EQ(workRows(), k.rows);
    }
    w.close();
    EXPECT_EQ(workRows(), 0);
}

TEST_P(RptBWOSTTest, GroupWithoutChoiceAndGroupByName)
{
    rptBWOSTGrp w(st());
    show(w);
    toFile(w, QStringLiteral("none.txt"));
    w.cmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no any document pending."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(written(QStringLiteral("none.txt")).contains(QStringLiteral("Bills of  as on")));
    rec.clear();

    w.cmbActName->setFocus();
    w.cmbActName->setEditText(QStringLiteral("sundry creditors"));
    QTest::keyClick(w.cmbActName, Qt::Key_Tab);
    EXPECT_EQ(w.chosenId(), 5);
    EXPECT_EQ(w.txtActCode->text(), QStringLiteral("SC"));
    typeCode(w, QStringLiteral("NOPE"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no Account with this code!"));
}

INSTANTIATE_BOTH_BACKENDS(RptBWOSTTest);
