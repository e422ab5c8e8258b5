// The moving-item runs through the stock valuation's report file, ordered by
// the sort field each window sets (figures of tests/stock/MovingItemsTest.cpp).
#include "printing/ReportRequest.h"
#include "stock/MovingItems.h"
#include "core/ReportRun.h"

#include "support/StockReportFixture.h"

namespace {

using K = MovingItems::Kind;

// Runs the moving-item lists through the printed stock valuation report and checks the order of
// the products in its text. The class adds nothing to its base and only gives these tests a suite
// name of their own. Each run is written to a work table under its own id, which the report then
// selects by.
class MovingItemsReportTest : public StockReportTest {};

TEST_P(MovingItemsReportTest, TheReportSortsOnTheMovedQuantity)
{
    // With this name ZINCO would head any list sorted by name, so its place in the middle shows
    // that the moved quantity decides.
    mst().exec("UPDATE PrdMst SET PrdName = 'AAA ZINC' WHERE PrdId = ?", {zinco});
    // ZINCO now comes first by name; 1 strip of it sold on 1 Jun.
    journal(93, d(2026, 6, 1), zinco, STRIP, 1, 1);
    const struct {
        K kind;
        QStringList order;
    } cases[] = {{K::Fast, {"PARACIP 500", "AAA ZINC", "YEAST TAB"}},
                 {K::Slow, {"YEAST TAB", "AAA ZINC", "PARACIP 500"}},
                 {K::NonMoving, {"YEAST TAB"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const MovingItems::Choice ch{.kind = c.kind, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)};
        // Replace() returns the id of the rows just written. The sum and the report's selection
        // both use it, so rows of another run don't mix in.
        const long long run =
            ReportRun::Replace(datWk(), StockValuation::Table(), 0, StockValuation::Rows(MovingItems::Build(st(), ch)));
        // Fast and Slow hold the same three products in opposite order, so both sum to 70; an item
        // that has not moved adds 0.
        EXPECT_EQ(datWk().value("SELECT sum(totQty) FROM TempTbl1 WHERE TempTbl1Id = ?", {run}).toDouble(),
                  c.kind == K::NonMoving ? 0 : 70);
        ReportRequest r(st());
        r.setReportFileName(QStringLiteral("\\RptStkVal.rpt"));
        r.setSelectionFormula(ReportRun::Selection(StockValuation::Table(), run));
        const QString sort = MovingItems::SortField(c.kind);
        // A kind without a sort field leaves the order to the report file.
        if (!sort.isEmpty())
            r.setSortField(0, sort);
        const QString text = r.build()->text();
        qsizetype at = 0;
        for (const QString& name : c.order) {
            // Each search starts where the last name was found, so a name out of order gives -1
            // and fails, just as a missing one does.
            const qsizetype next = text.indexOf(name, at);
            EXPECT_GT(next, at) << name.toStdString() << "\n" << text.toStdString();
            at = next;
        }
        // The loop only proves that the expected names are there; that a moved product is left out
        // needs a check of its own.
        if (c.kind == K::NonMoving) {
            EXPECT_FALSE(text.contains(QStringLiteral("PARACIP")));
        }
    }
    EXPECT_EQ(MovingItems::Heading({.kind = K::Slow, .frDate = d(2026, 4, 1), .toDate = d(2026, 6, 30)}),
              QStringLiteral("Slow Moving Items Report From 01/04/2026 To 30/06/2026"));

    ReportRequest bad(st());
    bad.setReportFileName(QStringLiteral("\\RptStkVal.rpt"));
    // The extra text after the field name is accepted here and refused only by build(), which
    // throws before a report is made.
    bad.setSortField(0, QStringLiteral("{TempTbl1.TotQty}; DROP TABLE TempTbl1"));
    EXPECT_THROW(bad.build(), ReportError);
}

INSTANTIATE_BOTH_BACKENDS(MovingItemsReportTest);

}  // namespace
