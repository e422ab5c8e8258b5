// The list of stock moved between godowns: transfers written as their issue
// and receipt documents on both back ends, the choices of godowns, product
// and dates, the rows and totals, and the list's text print and CSV file
// against golden files.
#include "inventory/GdnTransferReportFixture.h"
#include "printing/MdlExportCSV.h"

#include <functional>

namespace {

using GdnTransferReport::Choice;

// Builds one list and sends it through both outputs, so the text print and the CSV file are
// checked against the same rows.
TEST_P(GdnTransferReportTest, AllTransfersOfTheQuarterPrintAndExportAsTheGoldenFiles)
{
    transfers();
    const Choice c = quarter();
    // Transfers() fetches the data and Report() lays it out; both get the same choice, so the
    // headings agree with the rows.
    const LvwReport lv = GdnTransferReport::Report(c, GdnTransferReport::Transfers(st(), c));
    EXPECT_EQ(mdlKVWLvwPrnt::TextReport(st(), lv), golden(QStringLiteral("inventory/GdnTransfer.txt")));
    EXPECT_EQ(MdlExportCSV::CsvText(st(), lv), golden(QStringLiteral("inventory/GdnTransfer.csv")));
}

TEST_P(GdnTransferReportTest, RowsOfOneTransferHoldEveryCell)
{
    transfers();
    const QList<LvwItem> rows = GdnTransferReport::Rows(GdnTransferReport::Transfers(st(), quarter()));
    // TR1 takes five rows (heading, two lines, total, blank), TR2 another five, TR5 three without
    // a blank after it, and the grand total is the last: 5 + 5 + 3 + 1 = 14.
    ASSERT_EQ(rows.size(), 14);
    // Joins the first cell and the sub-items into one list of nine, the full width of a row.
    const auto cells = [&](int i) { return QStringList{rows[i].text} + rows[i].subItems; };
    // A blank cell is mostly one space and not an empty string, and the comparisons tell the two
    // apart.
    const QString b = QStringLiteral(" ");
    EXPECT_EQ(cells(0),
              (QStringList{QStringLiteral("Main Godown - Shop Godown 10-Apr-2026 TR1"), b, b, b, b, b, b, b, b}));
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(cells(1), (QStringList{QStringLiteral("PARACIP 500"), QStringLiteral("B1"), QStringLiteral("31-03-2028"),
                                     QStringLiteral("10.00"), QStringLiteral("strip"), QStringLiteral("12.50"),
                                     QStringLiteral("20.00"), QStringLiteral("VATE"), QStringLiteral("5.00")}));
    EXPECT_FALSE(rows[1].bold);
    // A missing batch stays an empty string while a missing expiry becomes a space. The code "6x"
    // gives VATI.
    EXPECT_EQ(cells(2), (QStringList{QStringLiteral("शर्मा सिरप"), QString(), b, QStringLiteral("2.50"),
                                     QStringLiteral("box"), QStringLiteral("1234.50"), QStringLiteral("1500.00"),
                                     QStringLiteral("VATI"), QStringLiteral("12.00")}));
    // The total adds bare quantities whatever their unit: 10 strips and 2.5 boxes make 12.50.
    EXPECT_EQ(cells(3), (QStringList{QStringLiteral("Group Total"), b, b, QStringLiteral("12.50"), b, b, b, b, b}));
    EXPECT_TRUE(rows[3].bold);
    EXPECT_EQ(cells(4), QStringList(9, b));
    // The number is shown with the issue's own prefix in small letters, not with the receipt's.
    EXPECT_EQ(cells(5).first(), QStringLiteral("Shop Godown - Back Store 02-May-2026 tr2"));
    // Quantity 0: a blank Qty; tax code 9: a blank Tax beside its rate.
    EXPECT_EQ(cells(6), (QStringList{QStringLiteral("PARACIP 500"), QStringLiteral("B2"), QStringLiteral("30-06-2027"),
                                     b, QStringLiteral("strip"), QStringLiteral("0.00"), QStringLiteral("0.00"), b,
                                     QStringLiteral("18.00")}));
    // 12.50 + 3.00 + 4.00. The transfers without a receipt, after the quarter and of the other
    // company add nothing.
    EXPECT_EQ(cells(13), (QStringList{QStringLiteral("Grand Total"), b, b, QStringLiteral("19.50"), b, b, b, b, b}));
}

TEST_P(GdnTransferReportTest, ChoicesOfGodownsProductAndDates)
{
    transfers();
    const QString t1 = QStringLiteral("Main Godown - Shop Godown 10-Apr-2026 TR1| ");
    const QString t2 = QStringLiteral("Shop Godown - Back Store 02-May-2026 tr2| ");
    const QString t5 = QStringLiteral("Main Godown - Back Store 01-Jun-2026 TR5| ");
    const QString blank = QStringLiteral(" | ");
    const auto group = [](const char* qty) { return QStringLiteral("Group Total|") + QLatin1String(qty); };
    const auto grand = [](const char* qty) { return QStringLiteral("Grand Total|") + QLatin1String(qty); };
    // Each case changes a fresh copy of the quarter's choice and lists the rows expected, in
    // order. A blank row stands between groups but not before the grand total.
    const struct {
        const char* name;
        std::function<void(Choice&)> choose;
        QStringList rows;
    } cases[] = {
        {"from the shop",
         [](Choice& c) {
             // The id counts only once the matching "all" flag is off, so the two are set
             // together.
             c.frAll = false;
             c.frGdnId = SHOP;
         },
         {t2, QStringLiteral("PARACIP 500| "), QStringLiteral("GAUZE 4\" X 4\", STERILE|3.00"), group("3.00"),
          grand("3.00")}},
        {"to the back store",
         [](Choice& c) {
             // Two transfers end in the back store, from different godowns: 3.00 + 4.00 gives
             // 7.00.
             c.toAll = false;
             c.toGdnId = BACK;
         },
         {t2, QStringLiteral("PARACIP 500| "), QStringLiteral("GAUZE 4\" X 4\", STERILE|3.00"), group("3.00"), blank,
          t5, QStringLiteral("COUGH SYRUP|4.00"), group("4.00"), grand("7.00")}},
        {"main to back store",
         [](Choice& c) {
             c.frAll = false;
             c.frGdnId = MAIN;
             c.toAll = false;
             c.toGdnId = BACK;
         },
         {t5, QStringLiteral("COUGH SYRUP|4.00"), group("4.00"), grand("4.00")}},
        {"one product",
         [this](Choice& c) {
             // The choice works on lines, so TR1 loses its Hindi product and totals 10.00 in place
             // of 12.50. TR5 has no line of this product and drops out with its heading. For TR2
             // the line's quantity is blank, but its total is printed as 0.00.
             c.prdAll = false;
             c.prdId = paracip;
         },
         {t1, QStringLiteral("PARACIP 500|10.00"), group("10.00"), blank, t2, QStringLiteral("PARACIP 500| "),
          group("0.00"), grand("10.00")}},
        {"May only: the issue without a receipt is left out",
         [](Choice& c) {
             // TR3 of 10 May falls within these dates too, and is still absent from the rows.
             c.frDate = d(2026, 5, 1);
             c.toDate = d(2026, 5, 31);
         },
         {t2, QStringLiteral("PARACIP 500| "), QStringLiteral("GAUZE 4\" X 4\", STERILE|3.00"), group("3.00"),
          grand("3.00")}},
        {"from after to", [](Choice& c) { c.frDate = d(2026, 7, 1); }, {grand("0.00")}},
    };
    for (const auto& k : cases) {
        // A new copy for each case, so that one narrowing doesn't carry over to the next.
        Choice c = quarter();
        k.choose(c);
        EXPECT_EQ(summary(c), k.rows) << k.name;
    }
}

TEST_P(GdnTransferReportTest, HeadingsNameTheChosenGodownsAndDates)
{
    // The full stop belongs to the words "Any Godown." and not to the heading, so a heading that
    // ends in a chosen godown has none.
    const struct {
        bool frAll, toAll;
        const char* heading;
    } cases[] = {
        {true, true, "Inter Godown Stock Transfer report from - Any Godown to - Any Godown."},
        {true, false, "Inter Godown Stock Transfer report from - Any Godown to - Back Store"},
        {false, true, "Inter Godown Stock Transfer report from - Shop Godown to - Any Godown."},
        {false, false, "Inter Godown Stock Transfer report from - Shop Godown to - Back Store"},
    };
    for (const auto& k : cases) {
        Choice c = quarter();
        c.frAll = k.frAll;
        // The names are filled in for every case, which shows that the flag alone decides whether
        // a name is used.
        c.frGdnName = QStringLiteral("Shop Godown");
        c.toAll = k.toAll;
        c.toGdnName = QStringLiteral("Back Store");
        EXPECT_EQ(GdnTransferReport::Heading(c), QString::fromUtf8(k.heading));
    }
    EXPECT_EQ(GdnTransferReport::SubHeading(quarter()), QStringLiteral("Between date 01/04/2026 and 30/06/2026."));
}

TEST_P(GdnTransferReportTest, GodownsAreFoundByNameInAnyCase)
{
    // Spaces at the ends and the case of letters don't matter. A name that isn't found gives 0,
    // which is no godown's id here.
    EXPECT_EQ(GdnTransferReport::GodownByName(st(), QStringLiteral("  shop godown ")), SHOP);
    EXPECT_EQ(GdnTransferReport::GodownByName(st(), QStringLiteral("Nowhere")), 0);
    QStringList names;
    for (const auto& g : GdnTransferReport::Godowns(st()))
        names << g.name;
    // The list is in order of name; by id it would be Main, Shop, Back.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Back Store"), QStringLiteral("Main Godown"),
                                  QStringLiteral("Shop Godown")}));
}

INSTANTIATE_BOTH_BACKENDS(GdnTransferReportTest);

}  // namespace
