// The product-wise register windows over the hand-worked July: each
// product's rows and totals, one product and one party, the retail
// statements chosen by flag, the patient twin and the checks before a run.
#include "reports/ui/RptPhPrdWse.h"

#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "reports/ui/ReportsWindows.h"
#include "reports/SalesRegisterFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Drives ProductWiseWindow the way a user would, by setting its widgets and calling its handlers,
// for the register and the patient twin. The usual path is a period, then a typed product or party
// whose handler turns the name into an id, then OK. The outcome is read in three places: the
// report built in `shown`, the message boxes in `rec`, and the file, formulas and selection left
// in the window's Cr. `shown` and `rec` are shared by every window a test opens, so a check
// belongs right after the run it is about.
class RptPhPrdWseTest : public SalesRegisterFixture {
protected:
    void july(ProductWiseWindow& w)
    {
        w.DTPFrDt->setDate(QDate(2026, 7, 1));
        w.DTPToDt->setDate(QDate(2026, 7, 31));
    }
    // The handler is called by hand because setting the text from code does not make the combo
    // lose focus. A name that is not found raises its box here, before any run.
    void typeProduct(ProductWiseWindow& w, const QString& name)
    {
        w.OptSelected->setChecked(true);
        w.CmbSelected->setEditText(name);
        w.CmbSelected_Validate();
    }
    // The option goes first, as the party combo is disabled while all parties are chosen.
    void typeParty(ProductWiseWindow& w, const QString& name)
    {
        w.OptPrtySelected->setChecked(true);
        w.cmbPrtySelected->setEditText(name);
        w.cmbPrtySelected_Validate();
    }
    // Both records are emptied before OK, so a null `shown` means that this run built nothing, and
    // boxes raised earlier by typing a name are not counted. A test that wants those earlier boxes
    // must read them before calling this.
    void run(ProductWiseWindow& w)
    {
        shown.reset();
        rec.clear();
        w.cmdOk_Click();
    }
};

TEST_P(RptPhPrdWseTest, EveryProductsLinesAndTotalsThenOneProductOfOneParty)
{
    ProductWiseWindow w(st(), ProductWiseWindow::Kind::Register, OpenRequest{.docId = 93});
    EXPECT_TRUE(w.OptAll->isChecked());
    EXPECT_TRUE(w.OptPrtyAll->isChecked());
    EXPECT_FALSE(w.cmbPrtySelected->isEnabled());
    EXPECT_FALSE(w.chkPrdPrty->isChecked());
    july(w);
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << shownTexts().toStdString();
    EXPECT_EQ(w.Cr.reportFileName(), QStringLiteral("\\RptPhPrdWse.rpt"));
    EXPECT_EQ(w.lblRpt->text(), w.Cr.reportPath());
    // The text is compared whole, including the two spaces before the dash. The credit statement's
    // title further down has only one.
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Product Wise Sales Invoice Report  - from 01/07/2026 to 31/07/2026'"));
    EXPECT_EQ(w.Cr.dataFiles().size(), 5);
    EXPECT_EQ(shown->rowCount, 4);
    // Qty 5, free 6, discount 8, state tax 9, integrated tax 10 by product.
    const QList<QStringList> products = lines(ReportLine::Kind::GroupFooter);
    ASSERT_EQ(products.size(), 2);
    // Both products together give the month's figures: 15 + 6 = 21 units, 5.00 + 10.00 = 15.00
    // discount and 6.75 + 3.00 = 9.75 state tax. The 15 units are 10 on bill 1 and 5 on bill 2.
    EXPECT_EQ(products[0].mid(5, 6), (QStringList{"15.00", "1.00", "", "5.00", "6.75", "0.00"}));
    EXPECT_EQ(products[1].mid(5, 6), (QStringList{"6.00", "0.00", "", "10.00", "3.00", "24.00"}));
    // The party-wise register of the same month agrees: 21 units in all.
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("21.00"));

    // Stray spaces and a different case must still find the product and the party, as the two ids
    // below show.
    typeProduct(w, QStringLiteral("  paracetamol 500 TAB "));
    typeParty(w, QStringLiteral("d'souza medicals"));
    EXPECT_EQ(w.selectedTag(), 501);
    EXPECT_EQ(w.partyTag(), 5002);
    // The names are put back in their proper spelling without calling the handlers, so the run has
    // to work from the ids already found.
    w.CmbSelected->setEditText(QStringLiteral("Paracetamol 500 Tab"));
    w.cmbPrtySelected->setEditText(QStringLiteral("D'Souza Medicals"));
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    // The product condition comes before the party's, and both are appended to the end of the
    // selection.
    EXPECT_TRUE(w.Cr.selectionFormula().endsWith(QStringLiteral(" and {PrdMst.PrdId} = 501 and {SP.Act1Id} = 5002")));
    // The title is a quoted string inside a formula, so the quote in the party's name has to be
    // doubled.
    EXPECT_EQ(w.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Product Wise Sales Invoice Report For the Product : Paracetamol 500 Tab  "
                             "Party : D''Souza Medicals - from 01/07/2026 to 31/07/2026'"));
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("5.00"));

    // Products "All" again: no product condition, the party's two bills.
    w.OptAll->setChecked(true);
    run(w);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_FALSE(w.Cr.selectionFormula().contains(QStringLiteral("PrdMst.PrdId")));
    EXPECT_EQ(shown->rowCount, 1);
}

TEST_P(RptPhPrdWseTest, ChecksBeforeARunInEachTwinsOrder)
{
    ProductWiseWindow w(st(), ProductWiseWindow::Kind::Register, OpenRequest{.docId = 93});
    ProductWiseWindow p(st(), ProductWiseWindow::Kind::Patient, OpenRequest{.docId = 93});
    july(w);
    july(p);
    typeProduct(w, QStringLiteral("Nobody's Syrup"));
    typeParty(w, QStringLiteral("Nobody Pharma"));
    // These two boxes come from the handlers, not from a run, and stand in the order the names
    // were typed.
    EXPECT_EQ(rec.texts(),
              (QStringList{QStringLiteral("Product Name doesn't found"), QStringLiteral("Party Name does not found")}));
    EXPECT_EQ(rec.boxes.at(1).title, QStringLiteral("Validation Message"));
    // The patient twin gets both options ticked but no name typed, so both of its choices are open
    // when it runs.
    p.OptSelected->setChecked(true);
    p.OptPrtySelected->setChecked(true);

    // The rows depend on their order, since each one changes only what it names and keeps the
    // state left by the rows before. The unknown party stays in `w` to the end, so the last two
    // rows also show that the dates are checked before the party. In the last row the period runs
    // from 31 March to 30 June 2026: its order is right, and only the year check can stop it.
    struct Case {
        const char* name;
        ProductWiseWindow* window;
        std::function<void()> set;
        const char* text;
    } cases[] = {
        {"product before party", &w, [] {}, "Please Select the product."},
        {"party before product", &p, [] {}, "Please Select the Party."},
        {"party alone", &w, [&] { typeProduct(w, QStringLiteral("Paracetamol 500 Tab")); }, "Please Select the Party."},
        {"to before from", &w, [&] { w.DTPToDt->setDate(QDate(2026, 6, 30)); },
         "From Date Should not be Greater than To Date"},
        {"outside the year", &w, [&] { w.DTPFrDt->setDate(st().gdtFrDate.addDays(-1)); }, "Out of financial year."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        run(*c.window);
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(c.text)});
    }
}

TEST_P(RptPhPrdWseTest, EachTwinOpensUnderItsOwnName)
{
    // The registry is emptied and filled again so that both names can be created whatever ran
    // earlier.
    WindowRegistry::clear();
    ReportsWindows::registerAll();
    const struct {
        const char* name;
        ProductWiseWindow::Kind kind;
        bool summaryCheck;
        int height;
    } cases[] = {{"RptPhPrdWse", ProductWiseWindow::Kind::Register, true, 395},
                 {"RptPhPrdWsePnt13", ProductWiseWindow::Kind::Patient, false, 288}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer owns the window and deletes it at the end of each turn; `w` below only
        // borrows it.
        std::unique_ptr<QWidget> opened(
            WindowRegistry::create(QString::fromLatin1(c.name), st(), OpenRequest{.docId = 93}));
        auto* w = qobject_cast<ProductWiseWindow*>(opened.get());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->kind(), c.kind);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Product Wise Report"));
        // The patient twin has no such check box and its pointer is null, so code shared by the
        // twins must test it before use.
        EXPECT_EQ(w->chkPrdPrty != nullptr, c.summaryCheck);
        EXPECT_EQ(w->height(), c.height);
        EXPECT_EQ(w->docKind(), 93);
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
}

TEST_P(RptPhPrdWseTest, RetailStatementsAndThePatientTwin)
{
    // A second July bill of kind 210, for product 502. It makes two rows in the sales statement
    // but must not appear in the credit one.
    bill(210, 10, QDate(2026, 7, 12), 1, {{502, 1, 0, 50, 0, 0, 0}});
    // Both windows have the same kind, 210; only the flag in the arguments decides which statement
    // is printed.
    ProductWiseWindow sales(st(), ProductWiseWindow::Kind::Register,
                            OpenRequest{.docId = 210, .args = {{QStringLiteral("intRetailSal"), 1}}}),
        credit(st(), ProductWiseWindow::Kind::Register,
               OpenRequest{.docId = 210, .args = {{QStringLiteral("intCreditSal"), 1}}});
    july(sales);
    july(credit);
    run(sales);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(sales.Cr.reportFileName(), QStringLiteral("\\rptProdWiseSalNew.rpt"));
    EXPECT_EQ(shown->rowCount, 2);

    // The cash account's bill is no credit sale; the title names no product.
    run(credit);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(credit.Cr.reportFileName(), QStringLiteral("\\RptCreditSal.rpt"));
    EXPECT_EQ(credit.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Product Wise Credit Sales Statement Report - from 01/07/2026 to "
                             "31/07/2026'"));
    EXPECT_EQ(shown->rowCount, 1);
    EXPECT_EQ(lines(ReportLine::Kind::Totals).value(0).value(5), QStringLiteral("3.00"));
    // Product 502 is on the cash bill alone, so the credit statement has no row for it. A report
    // is still built, with a row count of 0, whereas a failed check would leave `shown` null.
    typeProduct(credit, QStringLiteral("Amoxicillin 250 Cap"));
    run(credit);
    EXPECT_TRUE(credit.Cr.selectionFormula().endsWith(QStringLiteral(" and {PrdMst.PrdId} = 502")));
    EXPECT_EQ(credit.Cr.formulas().value(7).indexOf(QStringLiteral("Amoxicillin")), -1);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(shown->rowCount, 0);

    // The patient register has no kind word in its title and a sixth data file.
    ProductWiseWindow p(st(), ProductWiseWindow::Kind::Patient, OpenRequest{.docId = 210});
    july(p);
    run(p);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(p.Cr.reportFileName(), QStringLiteral("\\RptPhPrdWsePnt13.rpt"));
    // The two spaces after "Wise" are where the kind word stands in the register's title.
    EXPECT_EQ(p.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Product Wise  Report - from 01/07/2026 to 31/07/2026'"));
    EXPECT_EQ(p.Cr.dataFiles().size(), 6);
    EXPECT_EQ(shown->rowCount, 2);
    // Only one of the two retail bills belongs to this party, so the rows fall from 2 to 1.
    typeParty(p, QStringLiteral("City Hospital"));
    run(p);
    ASSERT_NE(shown, nullptr) << shownTexts().toStdString();
    EXPECT_EQ(p.Cr.formulas().value(7),
              QStringLiteral("RptTitle = 'Product Wise  Report  For the Party : City Hospital - from 01/07/2026 to "
                             "31/07/2026'"));
    EXPECT_EQ(shown->rowCount, 1);

    // Challans print the challan register, on five data files.
    p.takeRequest(OpenRequest{.docId = 95});
    run(p);
    EXPECT_EQ(p.Cr.reportFileName(), QStringLiteral("\\rptPhPrdWseDc.rpt"));
    EXPECT_EQ(p.Cr.dataFiles().size(), 5);
}

// The TEST_P bodies run only through this line, once for each back end.
INSTANTIATE_BOTH_BACKENDS(RptPhPrdWseTest);

}  // namespace
