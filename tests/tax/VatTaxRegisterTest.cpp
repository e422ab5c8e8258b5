// The two VAT-era tax registers: what each run hands its report file, and the
// reverse calculation of the products' defined taxes.
#include "tax/VatTaxRegister.h"
#include "tax/ui/TaxRegisterWindows.h"

#include "core/ui/DateField.h"

#include "printing/ReportDocument.h"
#include "printing/ReportRequest.h"

#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using VatTaxRegister::Choice;
using VatTaxRegister::Option;

// Checks what a register run hands to its report as exact text: selection formula, headings,
// report file and database list. The tests start from choice() and change just the fields they are
// about, and company() supplies the clause that depends on the fixture's ids. Later tests fill
// TempTax through the reverse calculation and build the report files over real rows, then drive
// the two windows, where the same strings must arrive in Cr.
class VatTaxRegisterTest : public CompanyTest {
protected:
    // Covers the quarter April to June 2026. Fields not set here keep the defaults of Choice, so a
    // changed default shows up in the expected strings below.
    Choice choice(int kind, int side)
    {
        Choice c;
        c.kind = kind;
        c.side = side;
        c.from = QDate(2026, 4, 1);
        c.to = QDate(2026, 6, 30);
        c.taxText = QStringLiteral("All taxes");
        c.accountName = QStringLiteral("All Account");
        return c;
    }
    // Takes the ids from the running environment, so expectations hold whatever company the
    // fixture creates. The leading blank matters, because the clause is appended straight after
    // the document list.
    QString company() const
    {
        return QStringLiteral(" and {SP.NewId} = %1 and {SP.OldId} = %2").arg(env->st.gintNewId).arg(env->st.gintOldId);
    }
};

// Tests that touch no database run once.
using VatTaxRegisterOnceTest = VatTaxRegisterTest;

// Formulas are compared as whole strings, so the order of the clauses, the blanks and even the mix
// of {Sp. and {SP. count. The order is period, join to the lines, document list, company, then the
// optional filters.
TEST_P(VatTaxRegisterOnceTest, SelectionsByKindAccountRateAndTaxType)
{
    const QString period = QStringLiteral("{Sp.DocDate} >= date(2026,04,01) and {Sp.DocDate} <= date(2026,06,30)");
    Choice c = choice(1, 1);
    EXPECT_EQ(VatTaxRegister::Selection(st(), c),
              period +
                  " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} In [2,7,14,57,93,108,110,112,114,116,118,120,122,"
                  "124,135,141,146,148,210]" +
                  company());
    // Each of these three settings adds one clause at the end. The account is matched against
    // Act2Id, the rate against the line's Disc2Rate, and the tax code against the first two
    // characters of PrdExt5, trimmed.
    c.accountId = 41;
    c.rateText = QStringLiteral("12.5");
    c.taxCode = 1;
    EXPECT_EQ(VatTaxRegister::Selection(st(), c),
              period +
                  " and {SP.SPId} = {SPDet.SPId} and {SP.DocId} In [2,7,14,57,93,108,110,112,114,116,118,120,122,"
                  "124,135,141,146,148,210]" +
                  company() +
                  " And {Sp.Act2Id} = 41 and {SPDet.Disc2Rate} = 12.5 and Trim(Left({SPDet.PrdExt5},2)) = '1'");
    // Bill level, purchase side, returns, "No tax", server dialect.
    Choice b = choice(4, 2);
    b.option = Option::SalesReturn;
    b.taxCode = 14;
    b.serverDialect = true;
    // A rate text that is no number still filters: "abc" becomes the clause STaxRate = 0 instead
    // of being dropped. Code 14 likewise becomes a test for an empty STaxType.
    b.rateText = QStringLiteral("abc");
    // Kind 4 filters on the bill's own STaxRate and STaxType, so unlike kind 1 it needs no join to
    // SPDet.
    EXPECT_EQ(VatTaxRegister::Selection(st(), b), period + " and {SP.DocId} In [12,81,91,97]" + company() +
                                                      " and {SP.STaxRate} = 0 and {SP.STaxType} = ''");
    // A kind whose side the window was not opened on selects an empty list.
    Choice other = choice(2, 1);
    EXPECT_EQ(VatTaxRegister::DocIdList(other, false), QString());
    // A cash memo choice gives the single id 5, without brackets, and does so here although the
    // side is 2.
    Choice cash = choice(1, 2);
    cash.option = Option::CashMemo;
    EXPECT_EQ(VatTaxRegister::DocIdList(cash, true), QStringLiteral("5"));
    // Kind 0 gives no formula at all, not even the period.
    EXPECT_EQ(VatTaxRegister::Selection(st(), choice(0, 1)), QString());
}

TEST_P(VatTaxRegisterOnceTest, ReportFilesAndDataFiles)
{
    // Among these cases reverse changes the file for kind 1 only: kind 2 with reverse still gets
    // RptTaxRegDt, and kind 3 ignores the product switch too. The server dialect puts SQL before
    // the extension, and kind 0 has no file.
    struct Case {
        int kind;
        bool withProducts, reverse, shortForm, server;
        const char* file;
    } cases[] = {{1, false, true, true, false, "\\RptTaxRegRGrpSum.rpt"},
                 {1, false, false, true, false, "\\RptTaxRegDt.rpt"},
                 {1, true, true, true, false, "\\RptTaxRegDtPrdRGrp.rpt"},
                 {1, true, false, true, false, "\\RptTaxRegDtPrdSalTin.rpt"},
                 {1, true, false, false, false, "\\RptTaxRegDtPrdSal.rpt"},
                 {2, false, true, true, false, "\\RptTaxRegDt.rpt"},
                 {2, true, false, true, false, "\\RptTaxRegDtPrdSalTin.rpt"},
                 {2, true, false, false, false, "\\RptTaxRegDtPrd.rpt"},
                 {2, true, false, true, true, "\\RptTaxRegDtPrdTinSQL.rpt"},
                 {3, true, true, true, false, "\\RptTaxReg.rpt"},
                 {4, false, false, true, true, "\\RptTaxRegSQL.rpt"},
                 {0, true, false, true, false, ""}};
    for (const Case& k : cases) {
        // The side stays 1 even for kind 2. DocIdList is empty for that pair, yet the file name
        // still comes out, since it follows from the kind and the switches.
        Choice c = choice(k.kind, 1);
        c.withProducts = k.withProducts;
        c.reverse = k.reverse;
        c.shortForm = k.shortForm;
        c.serverDialect = k.server;
        // The message leaves out shortForm and server, so the fourth and fifth cases, which differ
        // in shortForm alone, are told apart by their expected file.
        EXPECT_EQ(VatTaxRegister::ReportFile(c), QString::fromLatin1(k.file)) << k.kind << k.withProducts << k.reverse;
    }
    // The lists are compared by position, so a swapped master and year database fails even when
    // the count is right. Of the files checked here, only the reverse summary has the work
    // database, in sixth place.
    const QString m = st().gstrMstDb, y = st().gstrYearDb, w = st().gstrDatWkDb;
    EXPECT_EQ(VatTaxRegister::DataFiles(st(), choice(1, 1), QStringLiteral("\\RptTaxRegRGrpSum.rpt")),
              (QStringList{m, m, y, y, m, w, m, m}));
    EXPECT_EQ(VatTaxRegister::DataFiles(st(), choice(2, 2), QStringLiteral("\\RptTaxRegDt.rpt")),
              (QStringList{m, m, y, y, m}));
    EXPECT_EQ(VatTaxRegister::DataFiles(st(), choice(3, 1), QStringLiteral("\\RptTaxReg.rpt")),
              (QStringList{m, y, y, m, m, m}));
    // For the same kind 3 the cost-centre run hands over four databases where the register above
    // hands over six, so the two lists are not interchangeable.
    EXPECT_EQ(VatTaxRegister::CostDataFiles(st(), 3), (QStringList{m, y, y, m}));
}

TEST_P(VatTaxRegisterOnceTest, HeadingsAndCompanyNamesWithQuotes)
{
    // Formula texts are delimited by single quotes. A single quote inside the name must therefore
    // be doubled or it would end the text early, while double quotes pass through unchanged.
    st().gstrCompName = QStringLiteral("D'Souza \"Medicals\"");
    Choice c = choice(1, 1);
    c.option = Option::SalesReturn;
    c.taxText = QStringLiteral("VAT");
    c.accountName = QStringLiteral("Sales A/c");
    c.rateText = QStringLiteral("5");
    const auto f = VatTaxRegister::Formulas(st(), c);
    EXPECT_EQ(f.value(0).second, QStringLiteral("CompName= 'D''Souza \"Medicals\"'"));
    // Each entry pairs a slot number with its text, and index 4 holds slot 5. Kind 1 words the
    // period as "for the period from", where kind 2 below has just "From". The "@ 5 %" ending
    // appears only when a rate is given.
    EXPECT_EQ(f.value(4), qMakePair(5, QStringLiteral("RptHead='VAT Tax Register Sales return of Sales A/c for the "
                                                      "period from 01-Apr-2026 To 30-Jun-2026 @ 5 %'")));
    EXPECT_EQ(f.value(5), qMakePair(6, QStringLiteral("Commdt ='Medc & Surg'")));
    Choice p = choice(2, 2);
    p.accountName = QStringLiteral("Ravi's Purchase");
    EXPECT_EQ(VatTaxRegister::Formulas(st(), p).value(4).second,
              QStringLiteral("RptHead='All taxes Tax Register Purchase of Ravi''s Purchase From 01-Apr-2026 To "
                             "30-Jun-2026'"));
    // Cash memos set no heading.
    Choice cash = choice(1, 1);
    cash.option = Option::CashMemo;
    // The heading entry is left out, not set to an empty text, so the list gets shorter. Look
    // entries up by slot number when the option can vary, not by their place in the list.
    EXPECT_EQ(VatTaxRegister::Formulas(st(), cash).size(), 5);

    // Cost-centre headings name neither a tax nor an account, so quotes in those names play no
    // part here.
    EXPECT_EQ(VatTaxRegister::CostFormulas(st(), 2, c.from, c.to).value(4).second,
              QStringLiteral("RptHead='Tax Register Purchase From 01-Apr-2026 To 30-Jun-2026'"));
    // This list differs from the register's own sales list above: it includes cash memos, document
    // 5, and leaves out document 210. The window test further down relies on both differences.
    const QString sales = "[2,5,7,14,57,93,108,110,112,114,116,118,120,122,124,135,141,146,148]";
    // Kind 3 reads bills alone and has no join to the lines, while kind 1 in the next check has
    // one. A cost id of 0 there means every centre and adds no clause.
    EXPECT_EQ(VatTaxRegister::CostSelection(st(), 3, c.from, c.to, 6, false),
              "{Sp.DocDate} >= date(2026,04,01) and {Sp.DocDate} <= date(2026,06,30) and {SP.DocId} In " + sales +
                  company() + " and {SP.CostId} = 6");
    // The summary's to-date piece has no blank before "and".
    EXPECT_EQ(VatTaxRegister::CostSelection(st(), 1, c.from, c.to, 0, true),
              "{Sp.DocDate} >= date(2026,04,01)and {Sp.DocDate} <= date(2026,06,30) and {SP.SPId} = {SPDet.SPId} and "
              "{SP.DocId} In " +
                  sales + company());
    EXPECT_EQ(VatTaxRegister::CostReportFile(2), QStringLiteral("\\RptTaxRegDt.rpt"));
}

// A product's tax is looked up in steps: its own definition first, then that of its sub group. The
// DefType says what the PrdId column of PrtyWRate holds: "1" a product, "2" a sub group, "3" a
// main group.
TEST_P(VatTaxRegisterTest, ReverseCalculationTakesTheLatestDefinitionUpToTheFromDate)
{
    // Only sub group 7 is tied to main group 3. Sub group 8 has no row, so nothing leads from
    // product 103 to the definition entered for main group 3.
    insertRow(mst(), QStringLiteral("PrdGrpMst"),
              QVariantMap{{"PrdGrpId", 7}, {"NewId", st().gintNewId}, {"PrdGrpName", "TABLETS"}, {"PrdGrpMnId", 3}});
    TestProduct(st()).id(101).grpId(7).insert();
    TestProduct(st()).id(102).grpId(7).insert();
    TestProduct(st()).id(103).grpId(8).insert();
    // Product 104 shares sub group 7 and so would find a rate; it must stay out because rows come
    // from the bill lines of the period, not from the product master.
    TestProduct(st()).id(104).grpId(7).insert();
    long long id = 0;
    const auto def = [&](long long prd, const char* type, const QDate& d, int taxType, double rate) {
        insertRow(mst(), QStringLiteral("PrtyWRate"),
                  QVariantMap{{"PrtyWRateId", ++id},
                              {"NewId", st().gintNewId},
                              {"PrdId", prd},
                              {"DefType", type},
                              {"RateDate", d},
                              {"TaxType", taxType},
                              {"TaxRate", rate}});
    };
    // Product 101: its own definitions; the latest up to 1 May wins, a later one does not count.
    def(101, "1", QDate(2026, 4, 1), 1, 12.5);
    // Beats the 12.5 of 1 April because it is later and still not after 1 May. The limit is the
    // first day of the period, not the bill's date: the bill is of 10 May, yet the definition of 2
    // May is passed over.
    def(101, "1", QDate(2026, 4, 20), 1, 5);
    def(101, "1", QDate(2026, 5, 2), 2, 4);
    // Product 102: none of its own (a zero rate does not count); its sub group's.
    def(102, "1", QDate(2026, 4, 1), 1, 0);
    def(7, "2", QDate(2026, 4, 1), 3, 4);
    // Product 103: the main group of its sub group 8 has none; no row.
    def(3, "3", QDate(2026, 4, 1), 1, 1);
    TestBill(st()).id(1).docId(93).date(QDate(2026, 5, 10)).insert();
    // Product 101 is on two lines to show that it is counted once. The running id keeps their keys
    // apart: six definitions leave it at 6, so the lines get 1016 and 1019.
    for (long long prd : {101, 102, 103, 101})
        insertRow(yr(), QStringLiteral("SPDet"),
                  QVariantMap{{"SPDetId", prd * 10 + id++}, {"SPId", 1}, {"PrdId", prd}});
    // 104 is on no line of the period.
    insertRow(datWk(), QStringLiteral("TempTax"), QVariantMap{{"TempId", 0}, {"PrdId", 999}});

    // Starts at -1 so that a callback that was not called cannot be mistaken for one called with
    // 0.
    int asked = -1;
    const int rows = VatTaxRegister::FillTempTax(st(), QDate(2026, 5, 1), QDate(2026, 5, 31), [&](int n) {
        asked = n;
        return true;
    });
    // The question gives the number of distinct products on the lines: 101, 102 and 103. Only two
    // rows follow, because 103 is counted but has no definition.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(rows, 2);
    QSqlQuery q = datWk().exec(QStringLiteral("SELECT PrdId, PrdGrpId, TaxType, TaxRate FROM TempTax WHERE TempId = 0 "
                                              "ORDER BY PrdId"));
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(0).toLongLong())
                   .arg(q.value(1).toLongLong())
                   .arg(q.value(2).toInt())
                   .arg(q.value(3).toDouble());
    // The row entered for product 999 is gone as well, so a run clears the rows of TempId 0 before
    // it writes its own.
    EXPECT_EQ(got, (QStringList{"101 7 1 5", "102 7 3 4"}));

    // Declined: the run's rows are emptied and nothing written.
    EXPECT_EQ(VatTaxRegister::FillTempTax(st(), QDate(2026, 5, 1), QDate(2026, 5, 31), [](int) { return false; }), 0);
    // The accepted run had left two rows here, so a count of 0 shows that the clearing does not
    // wait for the answer.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT count(*) FROM TempTax WHERE TempId = 0")).toInt(), 0);
}

TEST_P(VatTaxRegisterTest, EveryRegisterFilePrintsABillOfTwoRatesAndAReturn)
{
    TestAccount(st()).id(11).name(QStringLiteral("Ganesh Traders")).insert();
    TestProduct(st()).id(101).name(QStringLiteral("PARACETAMOL 500")).insert();
    TestProduct(st()).id(102).name(QStringLiteral("CROCIN")).insert();
    // The header's tax of 17.5 is the sum of the two lines below, 5 and 12.5, while its single
    // rate is 12.5.
    TestBill(st())
        .id(1)
        .docId(93)
        .date(QDate(2026, 5, 10))
        .no(1)
        .act1Id(11)
        .set(QStringLiteral("CostId"), 6)
        .set(QStringLiteral("STaxVal"), 17.5)
        .set(QStringLiteral("STaxRate"), 12.5)
        .insert();
    TestBill(st()).id(2).docId(96).date(QDate(2026, 5, 12)).no(1).act1Id(11).insert();
    // The rate parameter is the tax rate and goes to Disc2Rate; the price is fixed at 100 for one
    // piece, so rate and tax amount are the same figure.
    const auto line = [&](long long id, long long spId, long long prd, double rate, double tax) {
        insertRow(yr(), QStringLiteral("SPDet"),
                  QVariantMap{{"SPDetId", id},
                              {"SPId", spId},
                              {"PrdId", prd},
                              {"Qty", 1},
                              {"Rate", 100},
                              {"Disc2Rate", rate},
                              {"Disc2Val", tax}});
    };
    line(1, 1, 101, 5, 5);
    // The only line at 12.5. The return has a line at 5 alone, which makes "12.50" the mark that
    // tells a sales print from a returns print in the loop below.
    line(2, 1, 102, 12.5, 12.5);
    line(3, 2, 101, 5, 5);
    // Only product 101 gets a reverse rate. CROCIN, product 102, must still print in the reverse
    // file, so a product without a row in TempTax may not drop out.
    insertRow(datWk(), QStringLiteral("TempTax"),
              QVariantMap{{"TempId", 0}, {"PrdId", 101}, {"TaxType", 1}, {"TaxRate", 5}});
    // The kind here shapes the selection and headings only; the file is set directly. Files that
    // ReportFile pairs with kind 2 run with kind 1, because kind 2 on side 1 would select an empty
    // document list.
    struct Case {
        const char* file;
        int kind;
        Option option;
        const char* expected;  // a text the print carries
    } cases[] = {{"\\RptTaxRegDt.rpt", 1, Option::Sales, "Ganesh Traders"},
                 {"\\RptTaxRegRGrpSum.rpt", 1, Option::Sales, "12.50"},
                 {"\\RptTaxRegDtPrdRGrp.rpt", 1, Option::Sales, "CROCIN"},
                 {"\\RptTaxRegDtPrdSalTin.rpt", 1, Option::Sales, "CROCIN"},
                 {"\\RptTaxRegDtPrdSal.rpt", 1, Option::Sales, "PARACETAMOL 500"},
                 {"\\RptTaxRegDtPrd.rpt", 1, Option::SalesReturn, "PARACETAMOL 500"},
                 {"\\RptTaxRegDtPrdTinSQL.rpt", 1, Option::SalesReturn, "PARACETAMOL 500"},
                 {"\\RptTaxReg.rpt", 3, Option::Sales, "Ganesh Traders"}};
    for (const Case& k : cases) {
        Choice c = choice(k.kind, 1);
        c.option = k.option;
        ReportRequest r(st());
        r.setReportFileName(QString::fromLatin1(k.file));
        r.setSelectionFormula(VatTaxRegister::Selection(st(), c));
        for (const auto& [slot, text] : VatTaxRegister::Formulas(st(), c))
            r.setFormula(slot, text);
        std::shared_ptr<const ReportDocument> doc;
        // Stops the test at the first file that fails to build, since doc would still be null in
        // the lines after it.
        ASSERT_NO_THROW(doc = r.build()) << k.file;
        const QString text = doc->text();
        EXPECT_TRUE(text.contains(QString::fromLatin1(k.expected))) << k.file << "\n" << text.toStdString();
        // The return is never in the sales register, nor a sale in the returns'.
        EXPECT_EQ(text.contains(QStringLiteral("12.50")), k.option == Option::Sales) << k.file;
    }
    // The cost-centre register reads the same files.
    ReportRequest cost(st());
    cost.setReportFileName(VatTaxRegister::CostReportFile(1));
    // Bill 1 is given cost centre 6 and the return is not, so the 12.50 must come through the cost
    // filter.
    cost.setSelectionFormula(VatTaxRegister::CostSelection(st(), 1, QDate(2026, 4, 1), QDate(2026, 6, 30), 6, false));
    const QString text = cost.build()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("12.50"))) << text.toStdString();
}

INSTANTIATE_BOTH_BACKENDS(VatTaxRegisterTest);
// The alias gives these tests a suite name of their own over the same fixture class, which lets
// them be instantiated separately from the database tests.
INSTANTIATE_ONCE(VatTaxRegisterOnceTest);

}  // namespace

namespace {

// Works the two windows through their public fields and cmdOk_Click. Cr shows what was handed to
// the report, rec the messages raised, and the captured document or TempTax the result.
class TaxRegisterWindowsTest : public CompanyTest {};

TEST_P(TaxRegisterWindowsTest, TheCostCentreRegisterWithItsSummaryOnScreenAndToAFile)
{
    // Entered before the window is created, so that its list of cost centres can include it.
    insertRow(mst(), QStringLiteral("CostMst"),
              QVariantMap{{"CostId", 6}, {"NewId", st().gintNewId}, {"CostName", "Counter"}});
    // Cost centre 6: two sales at 12.5 % and a cash memo at 5 %; another
    // centre's sale, a retail bill and a sale of July stay out.
    const auto bill = [&](long long id, int docId, const QDate& day, long long cost, double rate, double tax) {
        // The bills have no lines: kind 3 reports from the header's rate and tax amount.
        TestBill(st())
            .id(id)
            .docId(docId)
            .date(day)
            .no(int(id))
            .set(QStringLiteral("CostId"), cost)
            .set(QStringLiteral("STaxRate"), rate)
            .set(QStringLiteral("STaxVal"), tax)
            .insert();
    };
    bill(1, 93, QDate(2026, 5, 10), 6, 12.5, 12.5);
    // Dated on the last day of the period, as the next bill is on the first, to show that both
    // ends count. Bill 6 falls one day outside.
    bill(2, 93, QDate(2026, 6, 30), 6, 12.5, 25);
    bill(3, 5, QDate(2026, 4, 1), 6, 5, 2);
    bill(4, 93, QDate(2026, 5, 10), 7, 12.5, 100);
    bill(5, 210, QDate(2026, 5, 10), 6, 5, 50);
    bill(6, 93, QDate(2026, 7, 1), 6, 5, 70);
    st().gintTaxRegKind = 3;
    auto* w = new RptTaxRegNew(st());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Report View Sale Detail"));
    EXPECT_EQ(w->CmbCostCnt->itemText(0), QStringLiteral("All Cost Centres"));
    const int counter = w->CmbCostCnt->findText(QStringLiteral("Counter"));
    // Index 0 is the entry for all centres and findText gives -1 when nothing matches, so only 1
    // or more is a real centre.
    ASSERT_GE(counter, 1);
    w->CmbCostCnt->setCurrentIndex(counter);
    EXPECT_EQ(w->lngCostId, 6);
    w->DTPFrDt->setDate(QDate(2026, 4, 1));
    w->DTPToDt->setDate(QDate(2026, 6, 30));

    std::shared_ptr<const ReportDocument> shown;
    // The presenter catches the finished document instead of showing it. The lambda refers to a
    // local variable, so the previous presenter is put back right after the click.
    const auto previous = ReportRequest::setPresenter(
        [&](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    w->cmdOk_Click();
    ReportRequest::setPresenter(previous);
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    const ReportRequest::SubreportSettings* handed = w->Cr.subreport(QStringLiteral("Summary"));
    ASSERT_TRUE(handed);
    // The summary gets the same filters as the main report, but in the summary's own spelling,
    // which the last argument selects.
    EXPECT_EQ(handed->selection.value_or(QString()),
              VatTaxRegister::CostSelection(st(), 3, QDate(2026, 4, 1), QDate(2026, 6, 30), 6, true));
    EXPECT_EQ(handed->dataFiles.values(), (QStringList{st().gstrYearDb, st().gstrYearDb}));
    EXPECT_EQ(handed->password, QStringLiteral("\n") + st().gstrDbPwd);
    // Must be empty again after the summary is set up; otherwise later settings would go to the
    // subreport and not to the main report.
    EXPECT_TRUE(w->Cr.subreportToChange().isEmpty());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rowCount, 3);
    const ReportDocumentSection* summary = shown->subreport(QStringLiteral("Summary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->rowCount, 3);
    QStringList sums;
    for (const ReportPage& p : shown->pages)
        for (const ReportLine& l : p.lines)
            if (l.section == 1 && (l.kind == ReportLine::Kind::GroupFooter || l.kind == ReportLine::Kind::Totals))
                sums << l.cells.join(QLatin1Char('|'));
    // Rate, number of bills and tax: 2.00 from the cash memo, then 12.50 + 25.00 = 37.50 from two
    // sales, 39.50 in all. A bill wrongly let in would change both its group and the total.
    EXPECT_EQ(sums, (QStringList{"5.00 %|1|2.00|0.00", "12.50 %|2|37.50|0.00", "Total|3|39.50|0.00"}));

    w->optFile->setChecked(true);
    w->cmdOk_Click();
    // Without a file name the run ends with this message alone.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    rec.clear();
    w->txtFileName->setText(QStringLiteral("taxreg"));
    w->cmdOk_Click();
    EXPECT_TRUE(w->Cr.selectionFormula().endsWith(QStringLiteral(" and {SP.CostId} = 6")))
        << w->Cr.selectionFormula().toStdString();
    EXPECT_EQ(w->Cr.reportFileName(), QStringLiteral("\\RptTaxReg.rpt"));
    // A successful transfer also reports through a message, so exactly one text is expected, and
    // only its fixed beginning is compared.
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts().value(0).startsWith(QStringLiteral("Report Transferd in ")))
        << rec.texts().value(0).toStdString();
    rec.clear();
    // The to date is still 30 June, so the period is now inverted by one day.
    w->DTPFrDt->setDate(QDate(2026, 7, 1));
    w->cmdOk_Click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Invalid Date Entered.\rPlease Enter New Date")});
    EXPECT_EQ(w->Cr.subreport(QStringLiteral("Summary")), nullptr);  // the run starts afresh
    w->close();
}

TEST_P(TaxRegisterWindowsTest, TheAccountRegisterWithTheReverseCalculation)
{
    auto* w = new RptTaxAmber(st());
    // An indicator out of range raises a message and leaves the window usable; the valid call that
    // follows fills the tax list.
    w->SalOrPur(3, 0);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Invalid Indicator Passed")});
    w->SalOrPur(1, 1);
    EXPECT_EQ(w->CboTax->count(), 8);
    EXPECT_EQ(w->CboTax->currentText(), QStringLiteral("All taxes"));
    TestProduct(st()).id(101).insert();
    TestBill(st()).id(1).docId(93).date(QDate(2026, 5, 10)).insert();
    insertRow(yr(), QStringLiteral("SPDet"), QVariantMap{{"SPDetId", 1}, {"SPId", 1}, {"PrdId", 101}});
    insertRow(mst(), QStringLiteral("PrtyWRate"),
              QVariantMap{{"PrtyWRateId", 1},
                          {"NewId", st().gintNewId},
                          {"PrdId", 101},
                          {"DefType", "1"},
                          {"RateDate", QDate(2026, 4, 1)},
                          {"TaxType", 1},
                          {"TaxRate", 5}});
    st().gintTaxRegKind = 1;
    w->DTPFrDt->setDate(QDate(2026, 5, 1));
    w->DTPToDt->setDate(QDate(2026, 5, 31));
    w->chkRev->setChecked(true);
    int asked = 0;
    // Stands in for the question to the user. Answering true lets the rows be written; false would
    // leave TempTax empty for this run.
    w->confirmReverse = [&](int n) {
        asked = n;
        return true;
    };
    w->optFile->setChecked(true);
    w->txtFileName->setText(QStringLiteral("rev"));
    rec.clear();
    w->cmdOk_Click();
    EXPECT_EQ(asked, 1);
    // The rate comes from the product's own definition of 1 April, which lies before the from date
    // of 1 May.
    EXPECT_EQ(datWk().value(QStringLiteral("SELECT TaxRate FROM TempTax WHERE TempId = 0 AND PrdId = 101")).toDouble(),
              5);
    // This is the file for reverse together with products. The test ticks only the reverse box, so
    // the product switch is already on in the window.
    EXPECT_EQ(w->Cr.reportFileName(), QStringLiteral("\\RptTaxRegDtPrdRGrp.rpt"));
    // Here 5 is the slot number, not a place in the list; the same heading sits at index 4 of what
    // Formulas returns.
    EXPECT_EQ(w->Cr.formulas().value(5),
              QStringLiteral("RptHead='All taxes Tax Register Sales of All Account for the period from 01-May-2026 To "
                             "31-May-2026'"));
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.texts().value(0).startsWith(QStringLiteral("Report Transferd in ")));
    w->close();
}

INSTANTIATE_BOTH_BACKENDS(TaxRegisterWindowsTest);

}  // namespace
