// The product-wise register with a product selection: titles by kind, the
// checks, the selection texts, the picked products as a run of their own,
// and the reports they give over the hand-worked July.
#include "reports/ProductSelection.h"
#include "SalesRegisterFixture.h"

namespace {

// Each pair is a voucher kind and the exact text its title starts with. The prefix stops at "from
// " with the blank kept, because the period follows it directly. Kinds 12 and 210 get an empty
// prefix, so an unworded kind gives no text instead of a borrowed one.
TEST(ProductSelection, TitleByKind)
{
    struct Case {
        int docId;
        QString prefix;
    };
    for (const Case& c : QList<Case>{{94, "Product Wise GRN report - from "},
                                     {10, "Product Wise Delivery Challan report - from "},
                                     {141, "Product Wise Sales report - from "},
                                     {8, "Product Wise Purchase report - from "},
                                     {77, "Product Wise Quotation report - from "},
                                     {142, "Product Wise Sales Return report - from "},
                                     {97, "Product Wise Purchase Return report - from "},
                                     {12, ""},
                                     {210, ""}})
        EXPECT_EQ(ProductSelection::TitlePrefix(c.docId), c.prefix) << c.docId;
}

// An empty refusal text means the run may go on. The caller passes in whether products have been
// picked, since the choice itself carries no list of them.
TEST(ProductSelection, ChecksBeforeARun)
{
    using P = ProductSelection::Products;
    struct Case {
        P products;
        long long productId;
        bool partySelected;
        long long partyId;
        bool nothingPicked;
        QString text, title;
    };
    // The second row passes although nothing is picked: one product by id needs no list. In the
    // fourth, products are picked, so the check goes on to the party, whose id of 0 counts as not
    // chosen.
    for (const Case& c : QList<Case>{
             {P::One, 0, false, 0, true, "Select the product.", "Validation Message"},
             {P::One, 501, false, 0, true, "", ""},
             {P::Advance, 0, false, 0, true, "Select the products.", "Validation Message"},
             {P::Advance, 0, true, 0, false, "Select the Party.", "Validation message"},
             {P::All, 0, true, 5001, true, "", ""},
         }) {
        ProductSelection::Choice ch;
        ch.from = QDate(2026, 7, 1);
        ch.to = QDate(2026, 7, 31);
        ch.products = c.products;
        ch.productId = c.productId;
        ch.partySelected = c.partySelected;
        ch.partyId = c.partyId;
        const ProductSelection::Refusal r = ProductSelection::Check(ch, c.nothingPicked);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.title, c.title);
    }
    // The product fields stay at their defaults here, and 1 August against 1 July is enough for
    // the period message to be the one returned.
    ProductSelection::Choice late;
    late.from = QDate(2026, 8, 1);
    late.to = QDate(2026, 7, 1);
    EXPECT_EQ(ProductSelection::Check(late, true).text, QStringLiteral("From Date Should not be Greater than To Date"));
}

class ProductSelectionRuns : public SalesRegisterFixture {
protected:
    // Drops the report of the run before, so a job that shows nothing returns -1 and not a stale
    // count. A result of 0 means that a report did come up, but without rows.
    int run(const RegisterReport::Job& job)
    {
        shown.reset();
        ReportRequest r(st());
        RegisterReport::Fill(r, st(), job);
        r.run();
        return shown ? shown->rowCount : -1;
    }
    // Sorted by product, so the expected lists do not depend on the order in which the ids were
    // stored. A deleted run gives an empty list.
    QList<long long> stored(long long runId)
    {
        QList<long long> ids;
        QSqlQuery q =
            st().gcnDatWk->exec(QStringLiteral("SELECT PrdId FROM PrdAdv WHERE Id = ? ORDER BY PrdId"), {runId});
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }
    const QDate from{2026, 7, 1}, to{2026, 7, 31};
};

TEST_P(ProductSelectionRuns, PickedProductsAreARunOfTheirOwn)
{
    const long long a = ProductSelection::StorePicked(st(), QStringLiteral("501"), 0);
    // The last argument is the run to be replaced, and 0 replaces none, so the first run is still
    // there afterwards. The repeated 502 must leave a single row, or the report would print its
    // lines twice.
    const long long b = ProductSelection::StorePicked(st(), QStringLiteral("502,501,502"), 0);
    EXPECT_EQ(stored(a), (QList<long long>{501}));
    EXPECT_EQ(stored(b), (QList<long long>{501, 502})) << "each product once";
    EXPECT_EQ(st().gcnDatWk->value(QStringLiteral("SELECT PrdName FROM PrdAdv WHERE Id = ? AND PrdId = ?"), {b, 502}),
              QVariant(QStringLiteral("Amoxicillin 250 Cap  ()")));

    ProductSelection::Choice c;
    c.docId = 93;
    c.from = from;
    c.to = to;
    c.products = ProductSelection::Products::Advance;
    c.runId = b;
    RegisterReport::Job job = ProductSelection::Job(st(), c);
    EXPECT_EQ(job.file, QStringLiteral("RptPrdWseAdv.rpt"));
    // The run id in the selection is what keeps two runs in the shared PrdAdv table apart.
    EXPECT_TRUE(job.selection.endsWith(QStringLiteral(" And {PrdAdv.Id} = ") + QString::number(b)));
    // PrdAdv lives in the work database, so that path follows the two year and two master files as
    // the fifth.
    EXPECT_EQ(RegisterReport::DataFiles(st(), job),
              (QList<QString>{st().gstrYearDb, st().gstrYearDb, st().gstrMstDb, st().gstrMstDb, st().gstrDatWkDb}));
    EXPECT_EQ(run(job), 4) << "both products of the second run, though the first run holds one of them";
    c.runId = a;
    EXPECT_EQ(run(ProductSelection::Job(st(), c)), 2);
    // The party narrows the picked products further: of the two lines for product 501, one belongs
    // to party 5002.
    c.partySelected = true;
    c.partyId = 5002;
    EXPECT_EQ(run(ProductSelection::Job(st(), c)), 1);

    // A new run of the window replaces its last one only.
    const long long a2 = ProductSelection::StorePicked(st(), QStringLiteral("502"), a);
    EXPECT_TRUE(stored(a).isEmpty());
    EXPECT_EQ(stored(a2), (QList<long long>{502}));
    EXPECT_EQ(stored(b).size(), 2);
    ProductSelection::DeleteRun(st(), a2);
    EXPECT_TRUE(stored(a2).isEmpty());
}

TEST_P(ProductSelectionRuns, OneProductAGroupOrAParty)
{
    using P = ProductSelection::Products;
    ProductSelection::Choice c;
    c.docId = 93;
    c.from = from;
    c.to = to;
    c.products = P::One;
    c.productId = 502;
    c.partySelected = true;
    c.partyId = 5001;
    RegisterReport::Job job = ProductSelection::Job(st(), c);
    EXPECT_TRUE(job.selection.endsWith(QStringLiteral(" and {Sp.ACT1Id} =  5001 and {SpDet.PrdId} =  502")));
    EXPECT_EQ(run(job), 2);

    // Product id 502 and party id 5001 are still in the choice from the step before. The two
    // Paracetamol lines below show that neither narrows a group run once the kind of selection and
    // the party flag have changed.
    c.products = P::Group;
    c.partySelected = false;
    c.mainGroupId = 1;
    job = ProductSelection::Job(st(), c);
    EXPECT_EQ(job.file, QStringLiteral("RptPrdWseGrp.rpt"));
    EXPECT_EQ(job.dataFiles, 7);
    EXPECT_TRUE(job.selection.endsWith(QStringLiteral(" and {PrdGrpMn.PrdGrpMnId} =  1")));
    EXPECT_EQ(run(job), 2) << "the tablets main group: Paracetamol's two July lines";
    // The main group stays at 1 while the sub group is added, and the selection then ends with the
    // sub group's clause.
    c.subGroupId = 12;
    job = ProductSelection::Job(st(), c);
    EXPECT_TRUE(job.selection.endsWith(QStringLiteral(" and {PrdGrpMst.PrdGrpId} =  12")));
    EXPECT_EQ(run(job), 2);
    EXPECT_EQ(job.title, QStringLiteral("Product Wise Sales report - from 01/07/2026 to 31/07/2026"));
}

INSTANTIATE_BOTH_BACKENDS(ProductSelectionRuns);

}  // namespace
