// The voucher print dialog driven by keys: caption by kind, the options the
// chosen output allows, text mode by the company's layout code, the report
// with its selection, formulas and data files, and the validation messages.
#include "core/MdlMisc.h"
#include "printing/PrintRequest.h"
#include "core/ui/KeyFilter.h"
#include "printing/PrintFormatSettings.h"
#include "printing/PrintingTestSupport.h"
#include "printing/TextPrintFile.h"
#include "printing/VoucherText.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/RptVoucherWP.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace voucher_dialog_test {

using namespace VoucherText;

class RptVoucherWPTest : public CompanyTest {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        // These tests set the print settings they need; the factory ones go.
        st().gcnSet->execute(QStringLiteral("DELETE FROM PrnFrmt"));
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        KeyFilter::install();
        st().gstrCompName = QStringLiteral("Test Pharma");
        st().gstrCompAdd1 = QStringLiteral("12 Main Road");
        st().gstrCompAdd2 = QStringLiteral("Camp");
        st().gstrCompCity = QStringLiteral("Pune");
        st().gstrCompPin = QStringLiteral("411001");
        st().gstrCompPhone = QStringLiteral("020-2612345");
        printReq.amtWords = QStringLiteral("Rupees Three Hundred Only");
        st().installFolder = env->dir.path();
        printer.install(st());
        previousPresenter =
            ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
                runs.append({r.destination(), r.reportFileName(), r.selectionFormula(), r.formulas().values(),
                             r.dataFiles(), doc->pageText(0)});
            });

        TestAccount(st()).id(501).oldId(st().gintOldId).name(QStringLiteral("Cash")).insert();
        TestAccount(st()).id(510).oldId(st().gintOldId).name(QStringLiteral("Party One")).insert();
        TestVoucher(st())
            .id(41)
            .docId(67)
            .pref("RV/")
            .no(7)
            .sttsId("1")
            .date(QDate(2026, 6, 15))
            .actId(501)
            .effect("1")
            .amount(300.0)
            .remark("Received")
            .chqNo(QString())
            .drawnBank(0)
            .insert();
        TestVoucherLine(st()).id(1).file1Id(41).actId(510).effect(QStringLiteral("2")).amount(300.0).insert();

        PrintFormatSettings::SaveMargins(*st().gcnFrmt, kReceipt, QStringLiteral("RV"), 0, 0);
        printReq.docId = kReceipt;
        printReq.spId = 41;
    }
    void TearDown() override
    {
        ReportRequest::setPresenter(std::move(previousPresenter));
        CompanyTest::TearDown();
    }

    // The company's choice of the kind: 1 a report file, 2 a text layout code.
    void choose(int kindOfRow, const QString& name, int docId = kReceipt)
    {
        set().execute(QStringLiteral("DELETE FROM PrnFrmt WHERE NewId = ? AND OldId = ? AND DocId = ?"),
                      {st().gintNewId, kindOfRow, docId});
        TestPrintFormat(st()).id(++lastFrmtId).kind(kindOfRow).docId(docId).name(name).heading(QString()).insert();
        if (kindOfRow == 1) {
            QFile f(QDir(st().installFolder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void show(RptVoucherWP& dlg)
    {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    QString printed(const QString& name) const { return printer.printed(name); }
    QString queued(const QString& name) const { return printer.queued(name); }

    struct Run {
        ReportRequest::Destination destination;
        QString reportFile;
        QString selection;
        QStringList formulas;
        QMap<int, QString> dataFiles;
        QString firstPage;
    };
    QList<Run> runs;
    TextPrinterCapture printer;
    QStringList& calls = printer.calls;
    ReportRequest::Presenter previousPresenter;
    int lastFrmtId = 100;
};

TEST_P(RptVoucherWPTest, CaptionByVoucherKind)
{
    const std::pair<int, const char*> cases[] = {
        {kCashDeposit, "Cash Deposit Report"}, {kCashWithdrawal, "Cash Withdrawal Report"},
        {kReceipt, "Receipt Voucher Report"},  {kPayment, "Payment Voucher Report"},
        {kJournal, "Jernal Voucher Report"},   {kDebitNote, "Debit Note Report"},
        {kCreditNote, "Credit Note Report"},   {93, "Report View"},
    };
    for (const auto& [docId, caption] : cases) {
        printReq.docId = docId;
        RptVoucherWP dlg(st(), printReq);
        show(dlg);
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(caption)) << docId;
    }
}

TEST_P(RptVoucherWPTest, TheChosenOutputSetsWhatCanBeChanged)
{
    RptVoucherWP dlg(st(), printReq);
    show(dlg);
    EXPECT_EQ(dlg.frPrMode->title(), QStringLiteral("Print Mode"));
    EXPECT_EQ(dlg.optTextMode->text(), QStringLiteral("Text Mode"));
    EXPECT_EQ(dlg.optWinMode->text(), QStringLiteral("Window Mode"));
    struct Case {
        Qt::Key key;
        QRadioButton* option;
        bool fileName;
        bool printMode;
    };
    const Case cases[] = {{Qt::Key_P, dlg.optPrinter, false, true},
                          {Qt::Key_F, dlg.optFile, true, false},
                          {Qt::Key_S, dlg.optScreen, false, false}};
    for (const Case& c : cases) {
        pressAlt(&dlg, c.key);
        ASSERT_TRUE(c.option->isChecked()) << c.option->objectName().toStdString();
        EXPECT_EQ(dlg.txtFileName->isEnabled(), c.fileName) << c.option->objectName().toStdString();
        EXPECT_EQ(dlg.frPrMode->isEnabled(), c.printMode) << c.option->objectName().toStdString();
    }
}

TEST_P(RptVoucherWPTest, TextModePrintsTheCompanysLayout)
{
    const std::optional<QString> eighty = Layout(st(), kReceipt, 41, Columns::Eighty, 0, 0);
    const std::optional<QString> fifty = Layout(st(), kReceipt, 41, Columns::Fifty, 0, 0);
    ASSERT_TRUE(eighty && fifty);
    struct Case {
        const char* code;
        const char* file;
        QString text;
    };
    const Case cases[] = {{"8", "RptRVWP.txt", *eighty}, {"55", "RptRVWP.txt", *eighty}, {"9", "RptRVWP5.txt", *fifty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QFile::remove(printer.path(QString::fromLatin1(c.file)));
        calls.clear();
        choose(2, QString::fromLatin1(c.code));
        RptVoucherWP dlg(st(), printReq);
        show(dlg);
        pressAlt(&dlg, Qt::Key_P);
        ASSERT_TRUE(dlg.optTextMode->isChecked());
        pressAlt(&dlg, Qt::Key_O);
        EXPECT_EQ(printed(QString::fromLatin1(c.file)), c.text);
        EXPECT_EQ(calls, QStringList{queued(QString::fromLatin1(c.file))});
        EXPECT_TRUE(runs.isEmpty());
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays for another print";
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(RptVoucherWPTest, TextModeWithoutALayoutSaysSoAndAnotherCodePrintsNothing)
{
    RptVoucherWP dlg(st(), printReq);
    show(dlg);
    pressAlt(&dlg, Qt::Key_P);
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Printing format is not defined."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);

    rec.clear();
    choose(2, QStringLiteral("2"));
    pressAlt(&dlg, Qt::Key_O);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(QDir(printer.folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_P(RptVoucherWPTest, ScreenMakesTheReportWhateverThePrintMode)
{
    choose(1, QStringLiteral("RptRctVchrWPSQL.rpt"));
    choose(2, QStringLiteral("8"));
    RptVoucherWP dlg(st(), printReq);
    show(dlg);
    ASSERT_TRUE(dlg.optScreen->isChecked());
    ASSERT_TRUE(dlg.optTextMode->isChecked());
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(runs.size(), 1) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const Run& r = runs[0];
    EXPECT_EQ(r.destination, ReportRequest::Destination::Window);
    EXPECT_EQ(r.reportFile, QStringLiteral("\\RptRctVchrWPSQL.rpt"));
    EXPECT_EQ(r.selection, QStringLiteral("{File1.File1Id} = 41 and {File1.File1Id} = {File2.File1Id}"));
    EXPECT_EQ(r.formulas,
              (QStringList{QStringLiteral("CompName= 'Test Pharma'"), QStringLiteral("Address= '12 Main Road Camp'"),
                           QStringLiteral("City= 'Pune - 411001'"), QStringLiteral("RIW= 'Rupees Three Hundred Only'"),
                           QStringLiteral("CompPhone= 'Ph. 020-2612345'")}));
    EXPECT_TRUE(r.firstPage.contains(QStringLiteral("Party One"))) << r.firstPage.toStdString();
    EXPECT_TRUE(r.firstPage.contains(QStringLiteral("Received By Account: Cash"))) << r.firstPage.toStdString();
    EXPECT_TRUE(r.firstPage.contains(QStringLiteral("Rupees Three Hundred Only")));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(printed(QStringLiteral("RptRVWP.txt")), QStringLiteral("no file"));
}

TEST_P(RptVoucherWPTest, WindowModeSendsTheReportToThePrinter)
{
    choose(1, QStringLiteral("RptRctVchrWPSQL.rpt"));
    choose(2, QStringLiteral("8"));
    RptVoucherWP dlg(st(), printReq);
    show(dlg);
    pressAlt(&dlg, Qt::Key_P);
    dlg.optWinMode->click();
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(runs.size(), 1) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(runs[0].destination, ReportRequest::Destination::Printer);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_P(RptVoucherWPTest, WithoutItsReportFileTheReportIsNotMade)
{
    // The company names a file the program folder does not hold.
    TestPrintFormat(st()).id(1).kind(1).docId(kReceipt).name(QStringLiteral("RptGone.rpt")).insert();
    RptVoucherWP dlg(st(), printReq);
    show(dlg);
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Report File not Selected."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_P(RptVoucherWPTest, AFileNeedsItsName)
{
    choose(1, QStringLiteral("RptRctVchrWPSQL.rpt"));
    RptVoucherWP dlg(st(), printReq);
    show(dlg);
    pressAlt(&dlg, Qt::Key_F);
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtFileName);
    EXPECT_TRUE(runs.isEmpty());

    rec.clear();
    QTest::keyClicks(dlg.txtFileName, QStringLiteral("receipt.txt"));
    pressAlt(&dlg, Qt::Key_O);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QFile f(QDir(st().dataFolder).filePath(QStringLiteral("receipt.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Party One"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("300.00"))) << text.toStdString();
    EXPECT_EQ(printed(QStringLiteral("RptRVWP.txt")), QStringLiteral("no file"));
}

TEST_P(RptVoucherWPTest, EachKindSelectsAndReadsItsOwnTables)
{
    const QString y = st().gstrYearDb, m = st().gstrMstDb;
    struct Case {
        int docId;
        const char* selection;
        QStringList dataFiles;
    };
    const Case cases[] = {
        {kCashWithdrawal, "{File1.File1Id} = 41", {y, m}},
        {kCashDeposit, "{File1.File1Id} = 41 and {File1.File1Id} = {File4.File1Id}", {y, y, m}},
        {kReceipt, "{File1.File1Id} = 41 and {File1.File1Id} = {File2.File1Id}", {y, y, m, m, m}},
        {kPayment, "{File1.File1Id} = 41 and {File1.File1Id} = {File2.File1Id}", {y, y, m, m}},
        {kJournal, "{File1.File1Id} = 41 and {File1.File1Id} = {File2.File1Id}", {y, y, m, m}},
        {kDebitNote, "{File1.File1Id} = 41 and {File1.File1Id} = {File2.File1Id}", {y, y, m, m}},
        {kCreditNote, "{File1.File1Id} = 41 and {File1.File1Id} = {File2.File1Id}", {y, y, m, m}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docId);
        EXPECT_EQ(RptVoucherWP::selectionOf(c.docId, 41), QString::fromLatin1(c.selection));
        // The withdrawal has no report of its own in the catalogue.
        const QString report = c.docId == kCashWithdrawal || c.docId == kCashDeposit
                                   ? QStringLiteral("RptCashDepSQL.rpt")
                                   : QStringLiteral("RptJVWPSQL.rpt");
        choose(1, report, c.docId);
        printReq.docId = c.docId;
        runs.clear();
        RptVoucherWP dlg(st(), printReq);
        show(dlg);
        pressAlt(&dlg, Qt::Key_O);
        ASSERT_EQ(runs.size(), 1) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(runs[0].selection, QString::fromLatin1(c.selection));
        if (GetParam() == BackEnd::Files)
            EXPECT_EQ(runs[0].dataFiles.values(), c.dataFiles);
        else
            EXPECT_TRUE(runs[0].dataFiles.isEmpty());
    }
}

TEST_P(RptVoucherWPTest, EveryVoucherReportOfTheCatalogueIsInTheProgram)
{
    const QStringList files{QStringLiteral("RptRctVchrWPSQL.rpt"), QStringLiteral("RptPayVchrWPSQL.rpt"),
                            QStringLiteral("RptJVWPSQL.rpt"),      QStringLiteral("RptDrNoteWPSQL.rpt"),
                            QStringLiteral("RptCrNoteWPSQL.rpt"),  QStringLiteral("RptCashDepSQL.rpt")};
    const QList<int> kinds{kReceipt, kPayment, kJournal, kDebitNote, kCreditNote, kCashDeposit};
    QStringList catalogue;
    QSqlQuery q = datSet().exec(QStringLiteral("SELECT FrmtName FROM FrmtList WHERE WinText = 'W' AND DocId IN "
                                               "(62, 63, 67, 68, 69, 70, 71) ORDER BY FrmtName"));
    while (q.next())
        catalogue << q.value(0).toString();
    QStringList sorted = files;
    sorted.sort(Qt::CaseInsensitive);
    catalogue.sort(Qt::CaseInsensitive);
    EXPECT_EQ(catalogue, sorted);
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        yr().execute(QStringLiteral("UPDATE File1 SET DocId = ? WHERE File1Id = 41"), {QString::number(kinds[i])});
        if (kinds[i] == kCashDeposit)
            TestVoucherNote(st()).id(1).file1Id(41).note(100).count(3).insert();
        choose(1, files[i], kinds[i]);
        printReq.docId = kinds[i];
        runs.clear();
        RptVoucherWP dlg(st(), printReq);
        show(dlg);
        pressAlt(&dlg, Qt::Key_O);
        ASSERT_EQ(runs.size(), 1) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(runs[0].firstPage.contains(QStringLiteral("No.: RV/7"))) << runs[0].firstPage.toStdString();
        EXPECT_TRUE(runs[0].firstPage.contains(QStringLiteral("Cash"))) << runs[0].firstPage.toStdString();
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_BOTH_BACKENDS(RptVoucherWPTest);

}  // namespace voucher_dialog_test
