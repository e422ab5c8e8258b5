// The bill print dialogs: the text layout of the company's code, the report
// with its formulas by choice of format and destination, the continuous run
// of a range of bills and the standard-document dialogs.
#include "printing/PrintingTestSupport.h"
#include "printing/PrintRequest.h"
#include "printing/layouts/TextLayouts.h"
#include "printing/ui/ReportOutputChoice.h"
#include "printing/ui/RptPhrmBill.h"
#include "printing/ui/StdBillPrint.h"
#include "printing/ui/frmContBillPrint.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Fake layouts that note the bill and code they were run with; the real
// ones (and the absence of those not in the program) come back at the end.
class FakeLayouts {
public:
    // Every name in modules gets a recording layout, while the names in absent are merely
    // unregistered, so that the program finds no layout for them.
    explicit FakeLayouts(const QStringList& modules, const QStringList& absent = {})
    {
        // Remove hands back the former entry, which is empty if the name was not registered. Both
        // outcomes are saved, because the destructor needs the name either way.
        for (const QString& m : modules + absent)
            m_saved.insert(m, TextLayouts::Remove(m));
        // The lambda keeps a pointer to this object, so the object has to stay in place until its
        // destructor has taken the layouts out again.
        for (const QString& m : modules)
            TextLayouts::Add(m, [this, m](AppState&, const PrintRequest& r, int code) {
                // One entry reads module, code, bill: "mdlBill8X6 0 5" is that layout run with
                // code 0 on bill 5.
                ran << QStringLiteral("%1 %2 %3").arg(m).arg(code).arg(r.spId);
            });
    }
    ~FakeLayouts()
    {
        // The fake goes first, then the saved entry returns if there was one. A name that had no
        // layout before has none afterwards, so later tests see the registry unchanged.
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            TextLayouts::Remove(it.key());
            if (it.value())
                TextLayouts::Add(it.key(), it.value());
        }
    }
    // Runs in the order they happened; tests that loop over cases clear it between them.
    QStringList ran;

private:
    QHash<QString, TextLayouts::Entry> m_saved;
};

// What reached the preview window or the printer.
struct Sent {
    ReportRequest::Destination to;
    QString file;
    QString selection;
    // Keyed by the formula's index in the report; the same index can hold different formulas in
    // different dialogs.
    QMap<int, QString> formulas;
    QString text;  // the first page
};

// Fixture for the print dialogs: a sales bill, a return, their party with address and receipts,
// and the company data that the report formulas quote. It replaces the report presenter, so a
// finished report is recorded in sent and no preview or printer is involved. Text layouts do not
// pass through the presenter; a test catches those with FakeLayouts. Tests choose the print format
// with setFormat, because SetUp leaves none behind.
class BillPrintTest : public PrintingWindowTest {
protected:
    PrintRequest printReq;  // the document the test prints
    static constexpr long long kBill = 5;
    static constexpr long long kReturn = 6;
    static constexpr long long kParty = 40;

    void SetUp() override
    {
        PrintingWindowTest::SetUp();
        if (IsSkipped())
            return;
        // These tests set the print settings they need; the factory ones go.
        set().execute(QStringLiteral("DELETE FROM PrnFrmt"));
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        AppState& s = st();
        // Report files are looked up in this temporary folder, where setFormat creates them.
        s.installFolder = env->dir.path();  // the report files of the company
        s.gstrCompName = QStringLiteral("Test Pharma");
        s.gstrCompAdd1 = QStringLiteral("12, Station Road");
        s.gstrCompAdd2 = QStringLiteral("Camp");
        s.gstrCompCity = QStringLiteral("Pune");
        s.gstrCompPin = QStringLiteral("411001");
        s.gstrCompState = QStringLiteral("Maharashtra");
        s.gstrCompPhone = QStringLiteral("020-2611");
        s.gstrSSTNo = QStringLiteral("LST-9");
        s.gstrCSTNo = QStringLiteral("CST-7");
        s.gstrExRegNo = QStringLiteral("DL-20B");
        // The registered office differs from the company address in every part, so a formula shows
        // which of the two was used.
        s.gstrROAdd1 = QStringLiteral("Regd. Office, MG Road");
        s.gstrROAdd2 = QStringLiteral("Fort");
        s.gstrROCity = QStringLiteral("Mumbai");
        s.gstrROPin = QStringLiteral("400001");
        printReq.amtWords = QStringLiteral("Two Hundred Fifty");
        printReq.spId = kBill;
        printReq.docId = 93;

        // Bill 5 is A/7 of kind 93 and document 6 is A/1 of kind 96, both for the same party on
        // the same day.
        for (const auto& [id, docId, no] : {std::tuple{kBill, 93, 7}, {kReturn, 96, 1}})
            TestBill(s)
                .id(id)
                .sttsId(QStringLiteral("1"))
                .docId(docId)
                .pref(QStringLiteral("A"))
                .no(no)
                .date(QDate(2026, 5, 15))
                .cntId(kParty)
                .act1Id(kParty)
                .insert();
        // The return has two lines with quantities 2 and 3; the formulas for returned goods add
        // them up to 5.
        for (const auto& [id, spId, srNo, qty] : {std::tuple{1, kBill, 1, 10}, {2, kReturn, 1, 2}, {3, kReturn, 2, 3}})
            TestBillLine(s).id(id).spId(spId).srNo(srNo).prdId(1).qty(qty).rate(25.05).mrp(30).insert();
        TestProduct(s).id(1).name(QStringLiteral("Paracetamol 500")).insertInto(yr());
        // The party is written to both the master and the year data. The apostrophe in its name
        // matters, because formula texts are themselves enclosed in apostrophes.
        for (Connection* cn : {&mst(), &yr()})
            TestAccount(s).id(kParty).name(QStringLiteral("Sai's Medical")).insertInto(*cn);
        TestAccountDetail(s)
            .actId(kParty)
            .add1(QStringLiteral("Shop 4"))
            .add2(QStringLiteral("Market Yard"))
            .city(QStringLiteral("Pune"))
            .pin(QStringLiteral("411037"))
            .set(QStringLiteral("MState"), QStringLiteral("Maharashtra"))
            .phone(QStringLiteral("24260"))
            .mobile(QStringLiteral("98220"))
            .insert();

        // Two receipts from the party before the bill, one after it.
        const QList<QPair<QDate, double>> receipts{
            {QDate(2026, 5, 1), 300}, {QDate(2026, 5, 10), 200}, {QDate(2026, 5, 20), 75}};
        // Each receipt is a voucher with one line, both numbered i + 1. Up to the bill's date of
        // 15 May the party has paid 300 + 200 = 500; the 75 of 20 May must not count.
        for (int i = 0; i < receipts.size(); ++i) {
            TestVoucher(yr())
                .id(i + 1)
                .docId(67)
                .newId(s.gintNewId)
                .oldId(s.gintOldId)
                .sttsId(QStringLiteral("1"))
                .date(receipts[i].first)
                .actId(99)
                .effect(QStringLiteral("1"))
                .amount(receipts[i].second)
                .insert();
            // The line has the effect opposite to the voucher's and names the party, so the amount
            // lowers the party's balance: 500 paid shows up as -500.
            TestVoucherLine(yr())
                .id(i + 1)
                .file1Id(i + 1)
                .actId(kParty)
                .effect(QStringLiteral("2"))
                .amount(receipts[i].second)
                .insert();
        }
        // The former presenter is kept for TearDown. The new one captures this fixture, so it must
        // not stay installed after the test.
        m_previous =
            ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
                // A document without pages is recorded with an empty text, as there is no page 0
                // to read.
                sent.push_back({r.destination(), r.reportFileName(), r.selectionFormula(), r.formulas(),
                                doc->pageCount() > 0 ? doc->pageText(0) : QString()});
            });
    }

    void TearDown() override
    {
        // If SetUp stopped at a skip, no presenter was replaced and m_previous is empty; setting
        // it would wipe out the one in use. After a normal run it is put back even if it is empty.
        if (m_previous || !IsSkipped())
            ReportRequest::setPresenter(std::move(m_previous));
        PrintingWindowTest::TearDown();
    }

    // The company's text code or report file for the document kind.
    void setFormat(int oldId, const QString& name, int docId = 93, const QString& heading = {})
    {
        set().exec(QStringLiteral("DELETE FROM PrnFrmt WHERE NewId = ? AND OldId = ? AND DocId = ?"),
                   {st().gintNewId, oldId, docId});
        // Each row gets a fresh id, starting at 101, which stays clear of the id 1 that one test
        // inserts by hand.
        TestPrintFormat(st()).id(++m_formatId).kind(oldId).docId(docId).name(name).heading(heading).insert();
        // Kind 1 names a report file, which must exist on disk to be accepted, so an empty one is
        // created. Kind 2 is a text code and needs no file.
        if (oldId == 1 && !name.isEmpty()) {
            QFile f(QDir(st().installFolder).filePath(name));
            // A failure here ends only this helper, not the test that called it.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    // Shortcuts and focus checks need an active window, so it is activated and waited for before
    // any key is sent.
    static void show(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // An option chosen from the keyboard.
    static void click(QAbstractButton* b)
    {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

    // The bill of the fixture as a window requests its print.
    static PrintRequest request() { return {93, kBill, QStringLiteral("Two Hundred Fifty")}; }

    // The figures do not add up on purpose: 1500 + 250.5 is not -20. A formula showing them has
    // copied the inputs, and one showing other numbers has worked them out from the vouchers.
    BillPrint::Inputs bill()
    {
        BillPrint::Inputs in;
        in.lngPartyId = kParty;
        in.dtDocDate1 = QDate(2026, 5, 15);
        in.dblBilAmt = 250.5;
        // The return is linked by its id for the quantities, while its amount is handed over as a
        // figure.
        in.lngRptLinkId = kReturn;
        in.dblSalRtnamt = 120;
        in.dblPreBal = 1500;
        in.dblCustBal = -20;
        return in;
    }

    std::vector<Sent> sent;

private:
    // The presenter found in SetUp; it may be empty.
    ReportRequest::Presenter m_previous;
    int m_formatId = 100;
};

// ---------------------------------------------------------------- RptPhrmBill

TEST_P(BillPrintTest, PrinterInTextModeRunsTheLayoutOfTheCompanysCode)
{
    // The second list unregisters mdlOrlint8X6, which the case with code 4 needs for its message.
    FakeLayouts fake({QStringLiteral("mdlBill8X6"), QStringLiteral("mdlRavoltMedGen")},
                     {QStringLiteral("mdlOrlint8X6")});
    const QString invalid = QStringLiteral("Either selected printing format is not valid OR format not selected.");
    struct Case {
        const char* code;  // nullptr: no text row
        QString ran;
        QString message;
    };
    // The layout receives a code of its own, not always the one in the format row: format 2 runs
    // with 0, format 16 with 16. Each case expects a run, a message or, for format 21, neither.
    const Case cases[] = {
        {"2", QStringLiteral("mdlBill8X6 0 5"), {}},
        {"16", QStringLiteral("mdlRavoltMedGen 16 5"), {}},
        {"21", {}, {}},  // prints nothing and says nothing
        {"4", {}, QStringLiteral("The text layout mdlOrlint8X6 of this printing format is not available yet.")},
        {"2 ", {}, invalid},  // compared as exact text
        {"99", {}, invalid},
        {nullptr, {}, invalid},
    };
    // One dialog serves all cases although the format row changes under it, so the row has to be
    // read at each OK and not when the dialog opens.
    RptPhrmBill dlg(st(), printReq);
    show(dlg);
    pressAlt(&dlg, Qt::Key_P);
    ASSERT_TRUE(dlg.optPrinter->isChecked());
    ASSERT_TRUE(dlg.optTextMode->isChecked());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code ? c.code : "no row");
        set().exec(QStringLiteral("DELETE FROM PrnFrmt"));
        // The null case leaves the table empty, which gives the same message as an unknown code.
        if (c.code)
            setFormat(2, QString::fromLatin1(c.code));
        fake.ran.clear();
        rec.clear();
        pressAlt(&dlg, Qt::Key_O);
        EXPECT_EQ(fake.ran, c.ran.isEmpty() ? QStringList() : QStringList{c.ran});
        EXPECT_EQ(rec.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_TRUE(dlg.Cr.formulas().isEmpty()) << "text printing leaves the report alone";
    }
    // Text mode on the printer produces no report, and OK leaves the dialog open for another
    // print.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_P(BillPrintTest, ScreenInTextModeMakesTheReportWithTheCompanysFormulas)
{
    FakeLayouts fake({QStringLiteral("mdlBill8X6")});
    // Both a text code and a report file are set, so the result depends on the destination alone.
    setFormat(2, QStringLiteral("2"));
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"), 93, QStringLiteral("Tax Invoice"));
    RptPhrmBill dlg(st(), printReq);
    dlg.inputs = bill();
    show(dlg);
    // Alt+P was not pressed, so the output goes to the screen, which uses the report even though
    // text mode is chosen.
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(sent.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fake.ran.isEmpty());
    const Sent& s = sent[0];
    EXPECT_EQ(s.to, ReportRequest::Destination::Window);
    EXPECT_EQ(s.file, QStringLiteral("\\RptPhrmSalesBill.rpt"));
    // Compared as exact text, including the mixed spelling of the table name.
    EXPECT_EQ(s.selection, QStringLiteral("{SP.SpId} = 5 And {Sp.SpId} = {SPdet.SPId}"));
    const QStringList expected{QStringLiteral("CompName= 'Test Pharma'"),
                               QStringLiteral("CompAdd1= '12, Station Road'"),
                               QStringLiteral("CompAdd2= 'Camp'"),
                               QStringLiteral("CompCity= 'Pune'"),
                               QStringLiteral("CompPin= '411001'"),
                               QStringLiteral("CompState= 'Maharashtra'"),
                               QStringLiteral("CompPhone='020-2611'"),
                               QStringLiteral("LST='LST-9'"),
                               QStringLiteral("CST='CST-7'"),
                               QStringLiteral("RptHdng='Tax Invoice'"),
                               QStringLiteral("RIW='Two Hundred Fifty Only'"),
                               QStringLiteral("DrugLicNo= 'DL-20B'")};
    // A map returns its values in key order, so this checks the order of the formulas and also
    // that there are none beyond these twelve.
    EXPECT_EQ(s.formulas.values(), expected) << "no balances for this report";
    EXPECT_TRUE(s.text.contains(QStringLiteral("Paracetamol 500")));
    EXPECT_TRUE(s.text.contains(QStringLiteral("Tax Invoice")));
    EXPECT_TRUE(s.text.contains(QStringLiteral("Sai's Medical")));
}

TEST_P(BillPrintTest, AnyOtherReportGetsTheBalancesAndTheLastReceipt)
{
    // setFormat creates the file, so it passes the check for existence; the engine then finds no
    // definition for it and reports that.
    setFormat(1, QStringLiteral("RptPhrmSalBil02.rpt"));
    RptPhrmBill dlg(st(), printReq);
    dlg.inputs = bill();
    show(dlg);
    pressAlt(&dlg, Qt::Key_O);
    // No definition of that file: the engine's message, with the settings made.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Following file is missing.")))
        << rec.boxes[0].text.toStdString();
    // The formulas were set before the engine gave up, so they can still be read from the dialog's
    // report object.
    const QMap<int, QString> f = dlg.Cr.formulas();
    // The total comes from the vouchers up to the bill's date: 300 + 200 received makes -500.
    // Taking off the bill amount of 250.5 gives -750.5. The 1500 and -20 of the inputs are not
    // used here.
    EXPECT_EQ(f.value(13), QStringLiteral("PreBal=-750.5"));
    EXPECT_EQ(f.value(14), QStringLiteral("TotBal=-500"));
    // The latest receipt not after 15 May is the one of 10 May; the one of 20 May is passed over.
    EXPECT_EQ(f.value(15), QStringLiteral("LastPayAmt=200"));
    EXPECT_EQ(f.value(16), QStringLiteral("LastPayDate='10-May-2026'"));
    // The report's data files are the embedded back end's alone.
    EXPECT_EQ(dlg.Cr.dataFiles().value(10), GetParam() == BackEnd::Files ? st().gstrMstDb : QString());
}

TEST_P(BillPrintTest, StokistBillTwoGetsTheBalanceTextWhateverTheCaseOfItsName)
{
    // The name is written in a different mix of cases from the usual one, and the special handling
    // still applies.
    setFormat(1, QStringLiteral("rptSTOKISTbill2.RPT"));
    RptPhrmBill dlg(st(), printReq);
    dlg.inputs = bill();
    show(dlg);
    pressAlt(&dlg, Qt::Key_O);
    const QMap<int, QString> f = dlg.Cr.formulas();
    // This text quotes the three inputs as they were passed, without any calculation.
    EXPECT_EQ(f.value(20),
              QStringLiteral("CustBalance= 'Previous balance: 1500. This bill: 250.5. Total balance:-20'"));
    // The balance text takes the place of the separate balance formulas.
    EXPECT_FALSE(f.contains(13));
    if (GetParam() == BackEnd::Files) {
        EXPECT_EQ(dlg.Cr.dataFiles().value(12), st().gstrMstDb);
        EXPECT_EQ(dlg.Cr.dataFiles().value(11), st().gstrYearDb);
    }
}

TEST_P(BillPrintTest, FixedFormatsMakeTheirReportsWithTheirOwnFormulas)
{
    // The fixed formats name their own files, but printing any report also requires a valid report
    // row for the document kind.
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"));
    struct Case {
        int option;
        QString file;
        QMap<int, QString> formulas;
        QString onPage;
    };
    const Case cases[] = {
        {2,
         QStringLiteral("\\RptSalPhrmWS5.rpt"),
         {{17, QStringLiteral("TotQtyofReturn = '5'")}, {18, QStringLiteral("TotAmtofReturn= '120.00'")}},
         QStringLiteral("quantity 5, amount 120.00")},
        {3,
         QStringLiteral("\\RptLoadingList.RPT"),
         {{16, QStringLiteral("CustName='Sais Medical'")},
          {17, QStringLiteral("CustAddress='Shop 4 Market Yard  Pune 411037 Maharashtra'")},
          {18, QStringLiteral("CustPhone='24260  98220'")}},
         QStringLiteral("Customer: Sais Medical")},
        {4,
         QStringLiteral("\\RptStokistBill3.rpt"),
         {{20, QStringLiteral("CustBalance= 'Previous balance: 1500. This bill: 250.5. Total balance:-20'")}},
         QStringLiteral("Total balance:-20")},
        {5,
         QStringLiteral("\\RptSalPhrmWS6.rpt"),
         {{17, QStringLiteral("TotQtyofReturn = '5'")}, {18, QStringLiteral("TotAmtofReturn= '120.00'")}},
         QStringLiteral("Paracetamol 500")},
    };
    RptPhrmBill dlg(st(), printReq);
    dlg.inputs = bill();
    show(dlg);
    // Indexed by the option number itself, so the first two places are fillers that no case uses.
    QRadioButton* options[] = {nullptr, nullptr, dlg.opt2, dlg.opt3, dlg.opt4, dlg.opt5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The dialog stays open through the loop; clearing keeps sent[0] the report of the current
        // case.
        sent.clear();
        click(options[c.option]);
        pressAlt(&dlg, Qt::Key_O);
        ASSERT_EQ(sent.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sent[0].file, c.file);
        // Only the formulas that belong to the option are compared; the common company formulas
        // may be there too.
        for (auto it = c.formulas.cbegin(); it != c.formulas.cend(); ++it)
            EXPECT_EQ(sent[0].formulas.value(it.key()), it.value());
        EXPECT_TRUE(sent[0].text.contains(c.onPage)) << sent[0].text.toStdString();
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(BillPrintTest, FileOutputWithoutANameKeepsTheFocusInTheNameBox)
{
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"));
    RptPhrmBill dlg(st(), printReq);
    show(dlg);
    // Alt+F switches the output to a file, which then needs a name before anything is made.
    pressAlt(&dlg, Qt::Key_F);
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    // The focus lands where the name has to be typed, and no report is made.
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtFileName);
    EXPECT_TRUE(sent.empty());
}

TEST_P(BillPrintTest, NoReportRowStopsEveryReportChoice)
{
    RptPhrmBill dlg(st(), printReq);
    show(dlg);
    click(dlg.opt3);  // a fixed file needs the company's row too
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Report file Name not found."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    // A row whose file is not in the program folder counts as none.
    TestPrintFormat(st()).id(1).kind(1).docId(93).name("RptGone.rpt").insert();
    // The row above was inserted directly, because setFormat would also have created its file. The
    // dialog is still open and looks the row up again on this OK.
    pressAlt(&dlg, Qt::Key_O);
    // The first message is still recorded, so the new one has index 1.
    EXPECT_EQ(rec.texts().value(1), QStringLiteral("Report file Name not found."));
    EXPECT_TRUE(sent.empty());
}

TEST_P(BillPrintTest, PrintModesOfTheSalesWindow)
{
    FakeLayouts fake({QStringLiteral("mdlBill8X6")});
    setFormat(2, QStringLiteral("2"));
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"));
    // Mode 0 runs the text layout, 1 sends the report to the printer, 2 shows it in a window, and
    // 3 opens the dialog for the user to choose. The first three work without a dialog.
    RptPhrmBill::PrintByMode(st(), 0, request(), bill(), QStringLiteral("Sales Invoice Report"));
    EXPECT_EQ(fake.ran, QStringList{QStringLiteral("mdlBill8X6 0 5")});
    EXPECT_TRUE(sent.empty());
    RptPhrmBill::PrintByMode(st(), 1, request(), bill(), QStringLiteral("Sales Invoice Report"));
    RptPhrmBill::PrintByMode(st(), 2, request(), bill(), QStringLiteral("Sales Invoice Report"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].to, ReportRequest::Destination::Printer);
    EXPECT_EQ(sent[1].to, ReportRequest::Destination::Window);
    // Still the single run from mode 0: modes 1 and 2 did not touch the text layout.
    EXPECT_EQ(fake.ran.size(), 1);

    ModalScript dialogs;
    // The steps are queued before the call, because mode 3 returns only when the dialog has been
    // closed. Alt+C does that; without it the call would wait on.
    dialogs.next(QStringLiteral("RptPhrmBill"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Retail Report"));
        pressAlt(&d, Qt::Key_O);  // the screen
        pressAlt(&d, Qt::Key_C);
    });
    RptPhrmBill::PrintByMode(st(), 3, request(), bill(), QStringLiteral("Retail Report"));
    // The two reports from modes 1 and 2, and the one made from the dialog.
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_P(BillPrintTest, TheRequestNamesTheDocumentItsKindAndItsWords)
{
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"));
    setFormat(2, QStringLiteral("2"));
    FakeLayouts fake({QStringLiteral("mdlBill8X6")});
    // The request names document 6 while the inputs are those of bill 5; the selection and the
    // words must follow the request.
    RptPhrmBill::PrintByMode(st(), 2, {93, kReturn, QStringLiteral("One Hundred Twenty")}, bill(),
                             QStringLiteral("Sales Invoice Report"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].selection, QStringLiteral("{SP.SpId} = 6 And {Sp.SpId} = {SPdet.SPId}"));
    // The report adds "Only" to the words it is given.
    EXPECT_EQ(sent[0].formulas.value(11), QStringLiteral("RIW='One Hundred Twenty Only'"));
    // The text mode runs the kind's layout on the document requested.
    RptPhrmBill::PrintByMode(st(), 0, {93, kBill, QStringLiteral("Two Hundred Fifty")}, bill(),
                             QStringLiteral("Sales Invoice Report"));
    EXPECT_EQ(fake.ran, QStringList{QStringLiteral("mdlBill8X6 0 5")});
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
}

// ----------------------------------------------------------- frmContBillPrint

class ContBillPrintTest : public BillPrintTest {
protected:
    // Adds a small series of bills on top of the base data. Bill 5 from the base fixture is A/7 of
    // kind 93 and would match prefix A, so the ranges in these tests end at 4.
    void SetUp() override
    {
        BillPrintTest::SetUp();
        if (IsSkipped())
            return;
        // Bills A/1, A/3 and A/4 (A/2 deleted), B/2, a retail A/2.
        const QList<std::tuple<int, int, const char*, int>> bills{
            {11, 93, "A", 1}, {13, 93, "A", 3}, {14, 93, "A", 4}, {22, 93, "B", 2}, {32, 210, "A", 2}};
        // The ids show the bill: 11, 13 and 14 are A/1, A/3 and A/4 of kind 93. Ids 22 and 32
        // carry number 2, under another prefix and another kind, and fill the gap that A/2 leaves.
        for (const auto& [id, docId, pref, no] : bills)
            TestBill(st())
                .id(id)
                .sttsId(QStringLiteral("1"))
                .docId(docId)
                .pref(QString::fromLatin1(pref))
                .no(no)
                .date(QDate(2026, 5, 15))
                .act1Id(kParty)
                .cntId(kParty)
                .insert();
    }

    void range(frmContBillPrint& w, const QString& pref, const QString& from, const QString& to)
    {
        w.txtPref->setText(pref);
        w.txtFrNo->setText(from);
        w.txtToNo->setText(to);
    }
};

TEST_P(ContBillPrintTest, ToNumberBelowFromNumberPrintsNothing)
{
    FakeLayouts fake({QStringLiteral("mdlBill8X6")});
    setFormat(2, QStringLiteral("2"));
    frmContBillPrint w(st());
    show(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Contineous Bill Print"));
    // From 5 to 3 is refused with a single warning before any bill is printed.
    range(w, QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("3"));
    pressAlt(&w, Qt::Key_P);
    pressAlt(&w, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("To number should be more than or equal to From number."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("VAlidation message"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Warning);
    EXPECT_TRUE(fake.ran.isEmpty());
}

TEST_P(ContBillPrintTest, TextModePrintsEachBillOfThePrefixInTheRange)
{
    FakeLayouts fake({QStringLiteral("mdlBill8X6"), QStringLiteral("mdlRavoltMedGen")});
    setFormat(2, QStringLiteral("2"));
    // Each document kind has its own format row, so the retail run below uses a different layout.
    setFormat(2, QStringLiteral("25"), 210);
    frmContBillPrint w(st());
    show(w);
    // The prefix is trimmed before it is compared, so "  A " finds the bills of prefix A.
    range(w, QStringLiteral("  A "), QStringLiteral("1"), QStringLiteral("3"));
    pressAlt(&w, Qt::Key_P);
    pressAlt(&w, Qt::Key_O);
    // A/2 is gone: skipped without a word; B/2 and the retail bill are not of the run.
    EXPECT_EQ(fake.ran, (QStringList{QStringLiteral("mdlBill8X6 0 11"), QStringLiteral("mdlBill8X6 0 13")}));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();

    fake.ran.clear();
    // Switches the run to kind 210, where A/2 exists as document 32; the same range among the
    // sales bills would find nothing.
    click(w.optRetl);
    range(w, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("2"));
    pressAlt(&w, Qt::Key_O);
    EXPECT_EQ(fake.ran, QStringList{QStringLiteral("mdlRavoltMedGen 25 32")});
}

TEST_P(ContBillPrintTest, AnUnknownCodeIsSaidForEveryBill)
{
    setFormat(2, QStringLiteral("77"));
    frmContBillPrint w(st());
    show(w);
    range(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("4"));
    pressAlt(&w, Qt::Key_P);
    pressAlt(&w, Qt::Key_O);
    const QString invalid = QStringLiteral("Either selected printing format is not valid OR format not selected.");
    // One message for each of A/1, A/3 and A/4. The absent number 2 adds none, since a gap in the
    // numbers is not a bill with a bad format.
    EXPECT_EQ(rec.texts(), (QStringList{invalid, invalid, invalid}));
}

TEST_P(ContBillPrintTest, WindowModeMakesOneReportPerBill)
{
    frmContBillPrint w(st());
    show(w);
    range(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("4"));
    click(w.optWinMode);
    pressAlt(&w, Qt::Key_O);
    // Without a report row the run stops with one message, not one per bill as with an unknown
    // text code.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Print format file not set. Got to (Utilities=>Document Print "
                                                "Format Definition) and set the print format."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    rec.clear();

    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"));
    // The same window with the same range; the new row is picked up without opening it again.
    pressAlt(&w, Qt::Key_O);
    ASSERT_EQ(sent.size(), 3u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QStringList selections;
    for (const Sent& s : sent)
        selections << s.selection;
    // The reports come in the order of the bill numbers, each restricted to its own document.
    EXPECT_EQ(selections, (QStringList{QStringLiteral("{SP.SpId} = 11 And {Sp.SpId} = {SPdet.SPId}"),
                                       QStringLiteral("{SP.SpId} = 13 And {Sp.SpId} = {SPdet.SPId}"),
                                       QStringLiteral("{SP.SpId} = 14 And {Sp.SpId} = {SPdet.SPId}")}));
    EXPECT_EQ(sent[0].to, ReportRequest::Destination::Window);
}

TEST_P(ContBillPrintTest, StokistBillTwoFallsToAnyOtherFileWithTheBillsOwnBalances)
{
    // In the single-bill dialog this file gets the balance text as formula 20; the continuous run
    // gives it the ordinary balance formulas.
    setFormat(1, QStringLiteral("RptStokistBill2.rpt"));
    frmContBillPrint w(st());
    show(w);
    range(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    click(w.optWinMode);
    pressAlt(&w, Qt::Key_O);
    ASSERT_EQ(rec.boxes.size(), 1u);  // no definition of that file
    EXPECT_FALSE(w.Cr.formulas().contains(20));
    // A run has no inputs from a sales window, so the balance is that of the party's vouchers on
    // the bill's date: -500 after the receipts of 1 and 10 May.
    EXPECT_EQ(w.Cr.formulas().value(14), QStringLiteral("TotBal=-500"));
    EXPECT_EQ(w.Cr.formulas().value(16), QStringLiteral("LastPayDate='10-May-2026'"));
}

TEST_P(ContBillPrintTest, EachBillsPreviousBalanceLeavesOutItsOwnAmount)
{
    // A/1, A/3 and A/4 on three days, each with its voucher debiting the party;
    // before them the party had paid 500.
    const QList<std::tuple<long long, QDate, double>> bills{
        {11, QDate(2026, 5, 15), 100}, {13, QDate(2026, 5, 16), 250.5}, {14, QDate(2026, 5, 17), 40}};
    // Counting starts at 11, clear of the receipts, which use 1 to 3.
    long long file1Id = 10;
    for (const auto& [spId, date, amount] : bills) {
        ++file1Id;
        // Here the voucher itself names the party with effect 1, so the amount raises the balance,
        // the reverse of a receipt line.
        TestVoucher(yr())
            .id(file1Id)
            .docId(93)
            .newId(st().gintNewId)
            .oldId(st().gintOldId)
            .sttsId(QStringLiteral("1"))
            .date(date)
            .actId(kParty)
            .effect(QStringLiteral("1"))
            .amount(amount)
            .insert();
        // Ties the bill to its voucher and gives both the same date, so that the bill's own amount
        // can be told apart from what was owed before it.
        yr().exec(QStringLiteral("UPDATE SP SET DocDate = ?, File1Id = ? WHERE SPId = ?"), {date, file1Id, spId});
    }
    setFormat(1, QStringLiteral("RptSalPhrmWS6.rpt"));  // balances in a continuous run
    frmContBillPrint w(st());
    show(w);
    range(w, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("4"));
    click(w.optWinMode);
    pressAlt(&w, Qt::Key_O);
    ASSERT_EQ(sent.size(), 3u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QStringList balances;
    for (const Sent& s : sent)
        balances << s.formulas.value(13) + QLatin1Char(' ') + s.formulas.value(14);
    // Each bill starts where the last one ended: -500 + 100 = -400, then + 250.5 = -149.5, then +
    // 40 = -109.5. The receipt of 75 on 20 May is later than all three bills and stays out.
    EXPECT_EQ(balances,
              (QStringList{QStringLiteral("PreBal=-500 TotBal=-400"), QStringLiteral("PreBal=-400 TotBal=-149.5"),
                           QStringLiteral("PreBal=-149.5 TotBal=-109.5")}));
}

// --------------------------------------------------- standard-document dialogs

std::unique_ptr<StdBillPrint> makeDialog(AppState& st, const PrintRequest& r, const QString& name)
{
    // Compares the plain class names used in the case tables. A name not listed here gives the
    // RptPur150 dialog, so a misspelt one would test the wrong dialog without an error.
    if (name == QLatin1String("RptSales"))
        return std::make_unique<RptSales>(st, r);
    if (name == QLatin1String("RptSalesBill"))
        return std::make_unique<RptSalesBill>(st, r);
    if (name == QLatin1String("RptQuotBill"))
        return std::make_unique<RptQuotBill>(st, r);
    return std::make_unique<RptPur150>(st, r);
}

TEST_P(BillPrintTest, StandardDialogsTextCodes)
{
    const QStringList modules{QStringLiteral("mdlBillPrintDb"),  QStringLiteral("RptSales.PrintRetlBill"),
                              QStringLiteral("MdlYarbelTrd8X6"), QStringLiteral("MdlPrint8X6"),
                              QStringLiteral("MdlSal8X6Fenwy"),  QStringLiteral("MdlPrint6X6")};
    // MdlPrintBrisel is not in the list, because the case with code 18 expects the message that
    // this layout is not available.
    FakeLayouts fake(modules);
    const QString invalid = QStringLiteral("Either selected printing format is not valid OR format not selected.");
    const QString notHere = QStringLiteral("Printing format is not allowd here.");
    struct Case {
        const char* dialog;
        int docId;
        const char* code;  // the quotation's option instead: its objectName
        QString ran;
        QString message;
    };
    // The same code means different things per dialog: 33 is invalid for RptSales but runs a
    // layout for RptSalesBill, and 4 is the other way round. Some known codes are refused with a
    // message of their own. RptQuotBill goes by the option button and not by a code.
    const Case cases[] = {
        {"RptSales", 7, "1", QStringLiteral("mdlBillPrintDb 0 5"), {}},
        {"RptSales", 7, "3", {}, notHere},
        {"RptSales", 7, "4", QStringLiteral("RptSales.PrintRetlBill 0 5"), {}},
        {"RptSales", 7, "25", QStringLiteral("MdlYarbelTrd8X6 0 5"), {}},
        {"RptSales", 7, "33", {}, invalid},
        {"RptSales",
         7,
         "18",
         {},
         QStringLiteral("The text layout MdlPrintBrisel of this printing format is not available yet.")},
        {"RptSalesBill", 10, "33", QStringLiteral("MdlSal8X6Fenwy 33 5"), {}},
        {"RptSalesBill", 10, "14", QStringLiteral("MdlPrint8X6 0 5"), {}},
        {"RptSalesBill", 10, "2", {}, notHere},
        {"RptSalesBill", 10, "4", {}, invalid},
        {"RptQuotBill", 77, "optTextMode", QStringLiteral("mdlBillPrintDb 0 5"), {}},
        {"RptQuotBill", 77, "OptText66", QStringLiteral("MdlPrint6X6 0 5"), {}},
        {"RptQuotBill", 77, "OptText86", QStringLiteral("MdlPrint8X6 0 5"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.code);
        // Set before the dialog is built, as the request is handed to its constructor.
        printReq.docId = c.docId;
        set().exec(QStringLiteral("DELETE FROM PrnFrmt"));
        // For the quotation this stores the button's object name as the format, which does not
        // matter there: the button clicked below decides the layout.
        setFormat(2, QString::fromLatin1(c.code), c.docId);
        fake.ran.clear();
        rec.clear();
        auto dlg = makeDialog(st(), printReq, QString::fromLatin1(c.dialog));
        show(*dlg);
        // The choice of mode opens up only when the printer is the destination.
        EXPECT_FALSE(dlg->frPrMode->isEnabled());
        pressAlt(dlg.get(), Qt::Key_P);
        ASSERT_TRUE(dlg->frPrMode->isEnabled());
        if (QString::fromLatin1(c.dialog) == QLatin1String("RptQuotBill"))
            click(dlg->findChild<QRadioButton*>(QString::fromLatin1(c.code)));
        pressAlt(dlg.get(), Qt::Key_O);
        EXPECT_EQ(fake.ran, c.ran.isEmpty() ? QStringList() : QStringList{c.ran});
        EXPECT_EQ(rec.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            // A code refused by this dialog and a code without a usable layout use different box
            // titles.
            EXPECT_EQ(rec.boxes[0].title, c.message == notHere ? QStringLiteral("Validation message")
                                                               : QStringLiteral("Information message"));
        }
    }
    EXPECT_TRUE(sent.empty());
}

TEST_P(BillPrintTest, StandardDialogsWithoutAReportFile)
{
    struct Case {
        const char* dialog;
        int docId;
        QString text;
        QString title;
    };
    // The wording and the title vary by dialog, so each case lists both in full.
    const Case cases[] = {
        {"RptSales", 7, QStringLiteral("Report file name not found"), QStringLiteral("Validation Message")},
        {"RptSalesBill", 10, QStringLiteral("Report file name not found"), QStringLiteral("Validation Message")},
        {"RptQuotBill", 77,
         QStringLiteral("Printing format for this has not been set.\n\nGo to menu 'Utilities\\Document Print Format "
                        "Definition', set the format and proceed."),
         QStringLiteral("Validation Message")},
        {"RptPur150", 150,
         QStringLiteral(
             "Print format for this not set.\n\nGo to menu 'Utilities\\Document Print Format Definition' and "
             "set the print format for this document."),
         QStringLiteral("Informative message")},
        // Only kind 150 has a report there, whatever the company set.
        {"RptPur150", 8,
         QStringLiteral(
             "Print format for this not set.\n\nGo to menu 'Utilities\\Document Print Format Definition' and "
             "set the print format for this document."),
         QStringLiteral("Informative message")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        printReq.docId = c.docId;
        set().exec(QStringLiteral("DELETE FROM PrnFrmt"));
        // Kind 8 gets a valid row and file, and the dialog must still say that no format is set.
        if (c.docId == 8)
            setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"), 8);
        rec.clear();
        auto dlg = makeDialog(st(), printReq, QString::fromLatin1(c.dialog));
        show(*dlg);
        pressAlt(dlg.get(), Qt::Key_O);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, c.title);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_P(BillPrintTest, StandardSalesBillOfAnotherStatusPrintsTheRegisteredOffice)
{
    printReq.docId = 7;
    // Status 2 makes this dialog print the registered office; the kind is changed to 7 to match
    // the request.
    yr().exec(QStringLiteral("UPDATE SP SET SttsId = '2', DocId = 7 WHERE SPId = ?"), {kBill});
    TestReportHeading(st())
        .docId(7)
        .line(1, QStringLiteral("Subject to Pune jurisdiction"))
        .line(2, QStringLiteral("E. & O.E."))
        .insert();
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"), 7);
    RptSales dlg(st(), printReq);
    show(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Sales Invoice Report"));
    EXPECT_EQ(dlg.fraOutPut->title(), QStringLiteral("Destination"));
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(sent.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const QMap<int, QString> f = sent[0].formulas;
    EXPECT_EQ(sent[0].selection, QStringLiteral("{Sp.SPId} = 5 and {SP.SPId} = {SPDet.SPId}"));
    EXPECT_EQ(f.value(2), QStringLiteral("CompAdd1= 'Regd. Office, MG Road'"));
    EXPECT_EQ(f.value(5), QStringLiteral("CompPin= '400001'"));
    // The part after the slash is empty here, but the separator is printed all the same.
    EXPECT_EQ(f.value(7), QStringLiteral("CompPhone='020-2611 / '"));
    EXPECT_EQ(f.value(10), QStringLiteral("txtLine1='Subject to Pune jurisdiction'"));
    EXPECT_EQ(f.value(11), QStringLiteral("txtLine2='E. & O.E.'"));
    EXPECT_EQ(f.value(14), QStringLiteral("txtLine5=''"));
    EXPECT_TRUE(sent[0].text.contains(QStringLiteral("Paracetamol 500")));

    // The challan dialog: the company's address for other kinds, its heading by kind.
    printReq.docId = 10;
    // Only the kind changes. The bill keeps status 2, so the company address expected below shows
    // that the status has no such effect for kind 10.
    yr().exec(QStringLiteral("UPDATE SP SET DocId = 10 WHERE SPId = ?"), {kBill});
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"), 10);
    RptSalesBill challan(st(), printReq);
    show(challan);
    EXPECT_EQ(challan.windowTitle(), QStringLiteral("Delivery Challan Report"));
    pressAlt(&challan, Qt::Key_O);
    // The first dialog's report is still in sent, so the challan is at index 1.
    ASSERT_EQ(sent.size(), 2u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sent[1].formulas.value(2), QStringLiteral("CompAdd1= '12, Station Road'"));
    EXPECT_EQ(sent[1].formulas.value(7), QStringLiteral("CompPhone='020-2611'"));
    // Index 10 holds the report heading here, while RptSales uses it for the first text line.
    EXPECT_EQ(sent[1].formulas.value(10), QStringLiteral("RptHdng='Delivery Challan'"));
}

TEST_P(BillPrintTest, QuotationReportOnThePrinterWithoutATextOption)
{
    printReq.docId = 77;
    setFormat(1, QStringLiteral("RptPhrmSalesBill.rpt"), 77);
    RptQuotBill dlg(st(), printReq);
    show(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Quotation Report"));
    pressAlt(&dlg, Qt::Key_P);
    // No text option was chosen, so the printer receives the report and no layout runs.
    pressAlt(&dlg, Qt::Key_O);
    ASSERT_EQ(sent.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sent[0].to, ReportRequest::Destination::Printer);
    // The quotation selects by document alone, without the link to the lines that the other
    // dialogs add.
    EXPECT_EQ(sent[0].selection, QStringLiteral("{Sp.SPId} = 5"));
    EXPECT_EQ(sent[0].formulas.value(6), QStringLiteral("Compstate= 'Maharashtra'"));
}

INSTANTIATE_BOTH_BACKENDS(BillPrintTest);
// The derived fixture is a test suite of its own and needs its own instantiation; it does not run
// the tests of BillPrintTest again.
INSTANTIATE_BOTH_BACKENDS(ContBillPrintTest);

}  // namespace
