// The line-wise tax register: its columns from the TaxDetails flags, the line
// values with the bill's footer and net on its first line, the totals row,
// the window's heading, bold cells, progress, print and CSV file.
#include "tax/LineTaxRegister.h"
#include "tax/ui/RptLvTaxDetail.h"

#include "printing/PrintingTestSupport.h"
#include "support/SmallBatches.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"
#include "tax/TaxBills.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace LTR = LineTaxRegister;

namespace {

QStringList lineHeadings(const LTR::Layout& l)
{
    QStringList h;
    for (const LvwColumn& c : l.columns)
        h << c.text;
    return h;
}

LTR::Flags lineFlags(const QStringList& on, const QHash<QString, int>& others = {})
{
    LTR::Flags f;
    f.hasRow = true;
    for (const QString& k : on)
        f.values.insert(k.toLower(), 1);
    for (auto it = others.begin(); it != others.end(); ++it)
        f.values.insert(it.key().toLower(), it.value());
    return f;
}

// The rows a window's pages gave, row by row, are the whole run's.
void expectTheSameRows(const QList<LTR::Row>& rows, const LTR::Rows& whole)
{
    ASSERT_EQ(rows.size(), whole.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const LTR::Row w = whole.at(i);
        EXPECT_EQ(rows[i].text, w.text);
        EXPECT_EQ(rows[i].cells, w.cells);
        EXPECT_EQ(rows[i].boldColumns, w.boldColumns);
        EXPECT_EQ(rows[i].bold, w.bold);
    }
}

TEST(LineTaxRegisterLayout, ColumnsFollowTheFlagsTheKindAndTheChargeSetting)
{
    struct Case {
        const char* name;
        QStringList on;
        int optType;
        int chargeCols;
        QStringList headings;
        QStringList subs;
    };
    const QStringList billKeys{"BillNo", "BillNoNew", "BillDate", "party"};
    const QStringList charges{"MFee", "TransRate", "Hamali", "TransVal", "Levi"};
    const Case cases[] = {
        {"nothing on", {}, 1, 0, {"Sr.No."}, {}},
        {"sales: no supplier bill", billKeys, 1, 0, {"Sr.No.", "Doc No", "Party"}, {" ", " "}},
        {"purchases", billKeys, 2, 0, {"Sr.No.", "Doc No", "Bill No", "Bill Date", "Party"}, {" ", " ", " ", " "}},
        {"manufacturing purchases", {"BillDate"}, 6, 0, {"Sr.No.", "Bill Date"}, {" "}},
        {"sales returns", {"BillDate"}, 3, 0, {"Sr.No."}, {}},
        {"charges off", charges, 1, 0, {"Sr.No.", "Transport", "Transport"}, {"Footer Rate", "Footer Value"}},
        {"charges on",
         charges,
         1,
         1,
         {"Sr.No.", "MFee", "Transport", "Hamali", "Levi"},
         {"Value", "Footer Rate", "Value", "Value"}},
        {"detail keys are not the line-wise register's",
         {"SectionName", "SMan", "DocDate"},
         1,
         0,
         {"Sr.No.", "Date"},
         {" "}},
        {"tax columns",
         {"Disc1Rate", "ExciseDBas", "TaxType", "TaxVal", "FTaxType", "FTaxPer", "NetAmt"},
         1,
         0,
         {"Sr.No.", "Discount1", "Excise Duty", "Tax Type", "Tax", "Tax Type", "Tax", "Net Amount"},
         {"Rate", "Basic", "Type", " ", " ", "Footer Rate", "Value"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LTR::Layout l = LTR::Designng(lineFlags(c.on), LTR::Register::LineWise, c.optType, c.chargeCols);
        EXPECT_EQ(lineHeadings(l), c.headings);
        EXPECT_EQ(l.columns.value(0).width, 0.0);
        QStringList subs;
        for (int k : l.keys)
            subs << LTR::Catalogue().at(k).sub;
        EXPECT_EQ(subs, c.subs);
        // The first shown key takes column 2, the last k + 1.
        for (int i = 0; i < l.keys.size(); ++i)
            EXPECT_EQ(l.colPos(LTR::Catalogue().at(l.keys[i]).key), i + 2);
    }
    // Only a stored 1 shows a column.
    const LTR::Layout l =
        LTR::Designng(lineFlags({"Qty"}, {{"Rate", -1}, {"Unit", 2}, {"FreeQty", 0}}), LTR::Register::LineWise, 1, 0);
    EXPECT_EQ(lineHeadings(l), (QStringList{"Sr.No.", "Qty"}));
    EXPECT_EQ(l.colPos(QStringLiteral("Rate")), 0);
    EXPECT_EQ(l.colPos(QStringLiteral("Hamali")), 0);
}

TEST(LineTaxRegisterLayout, TaxTypeTextsAndHeadings)
{
    EXPECT_EQ(LTR::TaxTypeText("1"), "VAT");
    EXPECT_EQ(LTR::TaxTypeText("2"), "CST");
    EXPECT_EQ(LTR::TaxTypeText("3"), "LST");
    EXPECT_EQ(LTR::TaxTypeText("4"), "RST");
    EXPECT_EQ(LTR::TaxTypeText("10"), "S.T.");
    EXPECT_EQ(LTR::TaxTypeText("11"), "URD");
    EXPECT_EQ(LTR::TaxTypeText("0"), "");
    EXPECT_EQ(LTR::TaxTypeText("01"), "");
    EXPECT_EQ(LTR::TaxTypeText(""), "");
    LTR::Params p;
    p.FrDate = QDate(2024, 4, 1);
    p.ToDate = QDate(2024, 4, 30);
    EXPECT_EQ(LTR::Heading(p), "Tax Summery Report of Sales From : 01-Apr-2024  TO :- 30-Apr-2024");
    p.intOptType = 8;
    EXPECT_EQ(LTR::Heading(p), "Tax Summery Report of  From : 01-Apr-2024  TO :- 30-Apr-2024");
    p.intOptType = 6;
    p.lngPartyId = 7;
    p.strPartyName = "RAMA MEDICALS";
    EXPECT_EQ(LTR::Title(p), "Purchase Manufacturing Of RAMA MEDICALS");
}

class RptLvTaxDetailTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        TestAccount(st()).id(501).name("RAMA MEDICALS").insert();
        TestAccount(st()).id(502).name("SITA STORES").insert();
        TestAccount(st()).id(503).name("ACME PHARMA").insert();
        insertRow(mst(), "ActDet", {"ActId", "BSTNo", "CSTNo"}, {501, "BST-501", "CST-501"});
        insertRow(mst(), "ActDet", {"ActId", "BSTNo", "CSTNo"}, {503, "BST-503", ""});
        insertRow(mst(), "UnitMst", {"UnitId", "UnitName"}, {901, "Strip"});
        TestProduct(st()).id(101).code("PCM").name("PARACETAMOL 500").insert();
        TestProduct(st()).id(102).code("AMX").name("AMOXYCILLIN 250").insert();
    }

    void line(long long spId, int srNo, const QVariantMap& values) { TaxBills::line(yr(), spId, srNo, 901, values); }

    // Two sales bills of May, a purchase, a supplier's bill kept on Act2Id,
    // a return, a bill of June and another company's bill.
    void month()
    {
        TestBill(st())
            .id(1)
            .docId(93)
            .pref("WS/")
            .no(1)
            .date(QDate(2026, 5, 3))
            .act1Id(501)
            .set("DiscRate", 2)
            .set("DiscVal", 3)
            .set("STaxType", "01")
            .set("STaxVal", 1.5)
            .set("AddOthVal", 4)
            .set("LessOthRate", 1)
            .set("LessOthVal", 2)
            .set("RoundUp", 0.3)
            .insert();
        // Line amount 10 x 5.5 - 5.5 + 2.48 = 51.98.
        line(1, 1,
             {{"PrdId", 101},
              {"Qty", 10},
              {"Qty1", 2},
              {"Rate", 5.5},
              {"Disc1Rate", 10},
              {"Disc1Val", 5.5},
              {"Disc3Rate", 0},
              {"Disc3Val", 0},
              {"ExRate", 5},
              {"ExPUnit", 2.48},
              {"PrdExt5", "1"}});
        // 4 x 25 + 12.5 = 112.5; the second discount is not taken off.
        line(1, 2,
             {{"PrdId", 102},
              {"Qty", 4},
              {"Qty1", 0},
              {"Rate", 25},
              {"Disc1Rate", 0},
              {"Disc1Val", 0},
              {"Disc3Rate", 5},
              {"Disc3Val", 5},
              {"ExRate", 12.5},
              {"ExPUnit", 12.5},
              {"PrdExt5", "20"}});
        TestBill(st())
            .id(2)
            .docId(210)
            .pref("R/")
            .no(7)
            .date(QDate(2026, 5, 10))
            .act1Id(502)
            .set("STaxType", "10")
            .insert();
        line(2, 1,
             {{"PrdId", 101},
              {"Qty", 2},
              {"Qty1", 1},
              {"Rate", 50},
              {"Disc1Rate", 10},
              {"Disc1Val", 10},
              {"Disc3Val", 0},
              {"ExRate", 4},
              {"ExPUnit", 3.6},
              {"PrdExt5", ""}});
        TestBill(st())
            .id(3)
            .docId(92)
            .pref("P/")
            .no(4)
            .date(QDate(2026, 5, 5))
            .act1Id(503)
            .set("BillNo", " S-77 ")
            .set("BillDate", QDate(2026, 5, 4))
            .set("STaxType", "11")
            .insert();
        line(3, 1,
             {{"PrdId", 102},
              {"Qty", 20},
              {"Qty1", 0},
              {"Rate", 10},
              {"Disc1Rate", 0},
              {"Disc1Val", 0},
              {"Disc3Val", 0},
              {"ExRate", 5},
              {"ExPUnit", 10},
              {"PrdExt5", "1"}});
        TestBill(st()).id(4).docId(1).pref("P/").no(5).date(QDate(2026, 5, 6)).act1Id(1).set("Act2Id", 501).insert();
        line(4, 1,
             {{"PrdId", 101},
              {"Qty", 1},
              {"Rate", 8},
              {"Disc1Val", 0},
              {"Disc3Val", 0},
              {"ExRate", 0},
              {"ExPUnit", 0},
              {"PrdExt5", "1"}});
        TestBill(st()).id(5).docId(96).pref("SR/").no(1).date(QDate(2026, 5, 12)).act1Id(501).insert();
        line(5, 1,
             {{"PrdId", 101},
              {"Qty", 3},
              {"Rate", 5.5},
              {"Disc1Val", 0},
              {"Disc3Val", 0},
              {"ExRate", 5},
              {"ExPUnit", 0.83},
              {"PrdExt5", "1"}});
        TestBill(st()).id(6).docId(93).pref("WS/").no(2).date(QDate(2026, 6, 1)).act1Id(501).insert();
        line(6, 1, {{"PrdId", 101}, {"Qty", 1}, {"Rate", 1}, {"Disc1Val", 0}, {"ExPUnit", 0}, {"PrdExt5", "1"}});
        TestBill(st())
            .id(7)
            .newId(st().gintNewId + 1)
            .docId(93)
            .pref("WS/")
            .no(3)
            .date(QDate(2026, 5, 3))
            .act1Id(501)
            .insert();
        line(7, 1, {{"PrdId", 101}, {"Qty", 1}, {"Rate", 1}, {"Disc1Val", 0}, {"ExPUnit", 0}, {"PrdExt5", "1"}});
    }

    LTR::Params may(int kind = 1) const
    {
        LTR::Params p;
        p.FrDate = QDate(2026, 5, 1);
        p.ToDate = QDate(2026, 5, 31);
        p.intOptType = kind;
        return p;
    }

    const QStringList salesKeys{"DocDate",  "BillNo",   "party",     "LSTNo",      "CSTNo",    "PrdCode",
                                "PrdName",  "Qty",      "FreeQty",   "Unit",       "Rate",     "Disc1Rate",
                                "Disc1Val", "Disc2Val", "TaxType",   "TaxPer",     "TaxVal",   "FDisc1Val",
                                "FTaxType", "FTaxVal",  "FooterAdd", "FooterLess", "RoundAmt", "NetAmt"};
};

TEST_P(RptLvTaxDetailTest, SalesLinesBillValuesAndTotalsFigureByFigure)
{
    month();
    TaxBills::setColumns(yr(), salesKeys);
    const LTR::Result r = LTR::Run(st(), may());
    ASSERT_TRUE(r.hasColumns);
    EXPECT_EQ(r.lines, 3);
    ASSERT_EQ(r.rows.size(), 5);
    EXPECT_EQ(r.rows[0].text, " ");
    EXPECT_EQ(r.rows[0].cells, (QStringList{" ",      " ",
                                            " ",      " ",
                                            " ",      " ",
                                            " ",      " ",
                                            " ",      " ",
                                            " ",      "Rate",
                                            "Value",  "Value",
                                            "Type",   " ",
                                            " ",      "Footer Value",
                                            " ",      "Footer Value",
                                            "Footer", "Footer",
                                            "Value",  "Value"}));
    // Bill WS/1, first line: line values, the bill's footer and its net
    // 164.48 - 3 + 1.5 + 4 + 0.3 - 2 = 165.28.
    EXPECT_EQ(r.rows[1].text, "1");
    EXPECT_EQ(r.rows[1].cells,
              (QStringList{"03-May-2026", "WS/1", "RAMA MEDICALS", "BST-501", "CST-501", "PCM",  "PARACETAMOL 500",
                           "10.00",       "2.00", "Strip",         "5.50",    "10.00",   "5.50", "0.00",
                           "VAT",         "5.00", "2.48",          "3.00",    "VAT",     "1.50", "4.00",
                           "2.00",        "0.30", "165.28"}));
    EXPECT_EQ(r.rows[1].boldColumns, QList<int>{25});
    // Its second line: bill values 0.00, no bill tax type, its own amount.
    EXPECT_EQ(r.rows[2].text, "2");
    EXPECT_EQ(r.rows[2].cells,
              (QStringList{"03-May-2026", "WS/1",  "RAMA MEDICALS", "BST-501", "CST-501", "AMX",  "AMOXYCILLIN 250",
                           "4.00",        "0.00",  "Strip",         "25.00",   "0.00",    "0.00", "5.00",
                           "CST",         "12.50", "12.50",         "0.00",    "",        "0.00", "0.00",
                           "0.00",        "0.00",  "112.50"}));
    EXPECT_TRUE(r.rows[2].boldColumns.isEmpty());
    // R/7 of a party without tax numbers and a line without a tax type.
    EXPECT_EQ(r.rows[3].cells, (QStringList{"10-May-2026",
                                            "R/7",
                                            "SITA STORES",
                                            "",
                                            "",
                                            "PCM",
                                            "PARACETAMOL 500",
                                            "2.00",
                                            "1.00",
                                            "Strip",
                                            "50.00",
                                            "10.00",
                                            "10.00",
                                            "0.00",
                                            "",
                                            "4.00",
                                            "3.60",
                                            "0.00",
                                            "S.T.",
                                            "0.00",
                                            "0.00",
                                            "0.00",
                                            "0.00",
                                            "93.60"}));
    // Totals: rates summed like amounts, the net once per bill.
    EXPECT_EQ(r.rows[4].text, "Total");
    EXPECT_TRUE(r.rows[4].bold);
    EXPECT_EQ(r.rows[4].cells, (QStringList{"",      "",     "",      "",      "",      "",     "",     "16.00",
                                            "3.00",  "",     "80.50", "20.00", "15.50", "5.00", "",     "21.50",
                                            "18.58", "3.00", "",      "1.50",  "4.00",  "2.00", "0.30", "258.88"}));
}

// The window reads the run a page at a time: whole bills, the sub-heading
// row first and the totals row last, the same rows as the run in one go.
TEST_P(RptLvTaxDetailTest, WalkGivesWholeBillsAPageAtATimeAsTheWholeRunDoes)
{
    month();
    TaxBills::setColumns(yr(), salesKeys);
    const LTR::Result whole = LTR::Run(st(), may());
    LTR::Walk w(st(), may());
    ASSERT_TRUE(w.hasColumns());
    EXPECT_EQ(w.layout().columns.size(), whole.layout.columns.size());
    QList<LTR::Row> rows;
    // A page of one line takes the first bill's two; the window's other
    // statements between pages leave the rows still to come in place.
    EXPECT_TRUE(w.next(rows, 1));
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(w.lines(), 2);
    EXPECT_GE(yr().value(QStringLiteral("SELECT COUNT(*) FROM SPDet")).toInt(), 3);
    EXPECT_TRUE(w.next(rows, 1));
    EXPECT_EQ(rows.size(), 4);
    EXPECT_FALSE(w.next(rows, 1));
    EXPECT_FALSE(w.next(rows, 1));
    EXPECT_EQ(w.lines(), 3);
    expectTheSameRows(rows, whole.rows);
    EXPECT_EQ(rows.constLast().text, QStringLiteral("Total"));
}

// Bills of one to five lines over three days, one of them saved with its
// lines out of their order: read in pages of any size (on the server, pages
// that end inside a bill or that one bill fills alone), the window's rows are
// the whole run's, each bill's lines in their order.
TEST_P(RptLvTaxDetailTest, PagesOfAnySizeGiveTheWholeRunsRowsInTheBillsOrder)
{
    struct Bill {
        long long id;
        QDate date;
        int lines;
    };
    // By date, then by id: 14, 12, 13, 11, 16, 15. Bills 10, 17 and 20 have
    // no lines (first, between and last): nothing of theirs shows.
    const Bill bills[] = {{11, QDate(2026, 5, 3), 2}, {12, QDate(2026, 5, 2), 3}, {13, QDate(2026, 5, 2), 5},
                          {14, QDate(2026, 5, 1), 1}, {15, QDate(2026, 5, 3), 1}, {16, QDate(2026, 5, 3), 2},
                          {10, QDate(2026, 5, 1), 0}, {17, QDate(2026, 5, 2), 0}, {20, QDate(2026, 5, 3), 0}};
    for (const Bill& b : bills) {
        TestBill(st()).id(b.id).docId(93).pref("WS/").no(b.id).date(b.date).act1Id(501 + b.id % 3).insert();
        for (int n = 1; n <= b.lines; ++n) {
            // Bill 13 keeps its lines in the reverse of their order.
            const int srNo = b.id == 13 ? b.lines + 1 - n : n;
            insertRow(yr(), "SPDet",
                      {{"SPDetId", b.id * 10 + n},
                       {"SPId", b.id},
                       {"SrNo", srNo},
                       {"UnitId", 901},
                       {"PrdId", 101 + n % 2},
                       {"Qty", srNo},
                       {"Rate", double(b.id)},
                       {"Disc1Val", 0},
                       {"ExPUnit", 0},
                       {"PrdExt5", "1"}});
        }
    }
    TaxBills::setColumns(yr(), {"DocDate", "BillNo", "party", "LSTNo", "PrdCode", "PrdName", "Qty", "NetAmt"});
    const LTR::Result whole = LTR::Run(st(), may());
    ASSERT_EQ(whole.lines, 14);
    ASSERT_EQ(whole.rows.size(), 16);
    QStringList order;
    for (qsizetype i = 1; i < 15; ++i)
        order << whole.rows[i].cells.value(1) + QLatin1Char(' ') + whole.rows[i].cells.value(6);
    EXPECT_EQ(order, (QStringList{"WS/14 1.00", "WS/12 1.00", "WS/12 2.00", "WS/12 3.00", "WS/13 1.00", "WS/13 2.00",
                                  "WS/13 3.00", "WS/13 4.00", "WS/13 5.00", "WS/11 1.00", "WS/11 2.00", "WS/15 1.00",
                                  "WS/16 1.00", "WS/16 2.00"}));
    EXPECT_EQ(whole.rows.back().cells, (QStringList{"", "", "", "", "", "", "29.00", "377.00"}));
    // Bill 13's first line, saved last, is of the second product; its party has no tax numbers.
    EXPECT_EQ(whole.rows[5].cells.mid(2, 4), (QStringList{"SITA STORES", "", "AMX", "AMOXYCILLIN 250"}));
    EXPECT_EQ(whole.rows[1].cells.mid(2, 4), (QStringList{"ACME PHARMA", "BST-503", "AMX", "AMOXYCILLIN 250"}));

    struct Case {
        int serverPage;   // lines of a page of the server's read; 0 the window's
        qsizetype asked;  // lines the window asks for at a time
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {7, 1}, {2, 500}, {0, 1}, {0, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1, asked %2").arg(c.serverPage).arg(c.asked).toStdString());
        // The progress: the count once the first page is out, or the first
        // page's lines when it holds them all, then line by line.
        QList<std::pair<int, int>> progress;
        LTR::Walk w(
            st(), may(),
            [&](int done, int total) {
                progress.append({done, total});
            },
            LTR::Walk::Pace::Pages, c.serverPage);
        QList<LTR::Row> rows;
        int pages = 0;
        while (w.next(rows, c.asked)) {
            ++pages;
            // Whole bills only: the last row is a bill's last line.
            ASSERT_LT(rows.size(), 16);
            const QString last = rows.constLast().cells.value(1);
            EXPECT_NE(last, QString()) << "no totals row before the end";
            // Another statement between pages leaves the rest in place.
            EXPECT_EQ(yr().value(QStringLiteral("SELECT COUNT(*) FROM SPDet")).toInt(), 14);
        }
        EXPECT_EQ(w.lines(), 14);
        EXPECT_EQ(pages == 0, c.asked >= 14);
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.constLast(), std::make_pair(14, 14));
        for (qsizetype i = 0; i < progress.size(); ++i) {
            EXPECT_EQ(progress[i].second, 14);
            if (i > 0) {
                EXPECT_EQ(progress[i].first, progress[i - 1].first + 1);
            }
        }
        expectTheSameRows(rows, whole.rows);
    }
}

// A bill whose lines reach the register in another order than their serial
// numbers (stored 3, 1, 2, in a year whose lines are found by their bill
// alone, as before the serial index): its rows come by serial, the bill's
// footer and net on line 1, both in one run and in pages.
TEST_P(RptLvTaxDetailTest, ABillsLinesReadOutOfTheirOrderShowInIt)
{
    TestBill(st()).id(30).docId(93).pref("WS/").no(30).date(QDate(2026, 5, 4)).act1Id(501).set("DiscVal", 2).insert();
    for (const int srNo : {3, 1, 2})
        insertRow(yr(), "SPDet",
                  {{"SPDetId", 300 + yr().value(QStringLiteral("SELECT COUNT(*) FROM SPDet")).toInt()},
                   {"SPId", 30},
                   {"SrNo", srNo},
                   {"UnitId", 901},
                   {"PrdId", 100 + srNo % 2 + 1},
                   {"Qty", srNo},
                   {"Rate", 10},
                   {"Disc1Val", 0},
                   {"ExPUnit", 0},
                   {"PrdExt5", "1"}});
    if (GetParam() == BackEnd::Files) {
        // Whatever index leads with the bill and its serial goes.
        QStringList byBill;
        QSqlQuery ix = yr().exec(QStringLiteral("SELECT l.name FROM pragma_index_list('SPDet') l WHERE (SELECT "
                                                "group_concat(name) FROM pragma_index_info(l.name) WHERE seqno < 2) "
                                                "= 'SPId,SrNo'"));
        while (ix.next())
            byBill << ix.value(0).toString();
        ASSERT_FALSE(byBill.isEmpty());
        for (const QString& name : byBill)
            yr().execute(QStringLiteral("DROP INDEX ") + name);
        yr().execute(QStringLiteral("CREATE INDEX SPDet_SPId ON SPDet (SPId)"));
        // The bill's own read of its lines meets them as they were stored.
        QStringList stored;
        QSqlQuery q = yr().exec(QStringLiteral("SELECT SrNo FROM SPDet D WHERE D.SPId = ?"), {30});
        while (q.next())
            stored << q.value(0).toString();
        ASSERT_EQ(stored, (QStringList{"3", "1", "2"}));
    } else {
        // The server's whole run reads the lines as its bills' index finds
        // them: by the bill alone, they come as stored.
        QStringList byBill;
        QSqlQuery ix = yr().exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'spdet' AND "
                                                "indexdef LIKE '%(spid, srno%'"));
        while (ix.next())
            byBill << ix.value(0).toString();
        ASSERT_FALSE(byBill.isEmpty());
        for (const QString& name : byBill)
            yr().execRaw(QStringLiteral("DROP INDEX ") + name, QStringLiteral("Test"));
        yr().execRaw(QStringLiteral("CREATE INDEX SPDet_SPId ON SPDet (SPId)"), QStringLiteral("Test"));
    }
    TaxBills::setColumns(yr(), {"BillNo", "PrdCode", "Qty", "FDisc1Val", "NetAmt"});
    const LTR::Result whole = LTR::Run(st(), may());
    ASSERT_EQ(whole.rows.size(), 5);
    const QList<QStringList> cells{{"WS/30", "AMX", "1.00", "2.00", "58.00"},
                                   {"WS/30", "PCM", "2.00", "0.00", "20.00"},
                                   {"WS/30", "AMX", "3.00", "0.00", "30.00"},
                                   {"", "", "6.00", "2.00", "58.00"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole.rows[i + 1].cells, cells[i]);
    }
    EXPECT_EQ(whole.rows[1].text, "1");
    EXPECT_EQ(whole.rows[1].boldColumns, QList<int>{6});
    EXPECT_TRUE(whole.rows[2].boldColumns.isEmpty());
    EXPECT_TRUE(whole.rows[3].boldColumns.isEmpty());
    for (const int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        LTR::Walk w(st(), may(), {}, LTR::Walk::Pace::Pages, page);
        QList<LTR::Row> rows;
        while (w.next(rows, 1)) {
        }
        expectTheSameRows(rows, whole.rows);
    }
}

// A window's walk in pages on the server: the bill its next page starts
// from is deleted between two pages. The page starts with the bill after
// it, which shows with its own number and footer, both lines together; the
// deleted bill shows nothing.
TEST_P(RptLvTaxDetailTest, ABillDeletedBetweenPagesLeavesTheNextBillItsOwnValues)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the embedded file's walk reads on from its open statements";
    struct Bill {
        long long id;
        int day;
        double discVal;
        int lines;
    };
    for (const Bill& b : {Bill{40, 1, 1, 1}, Bill{41, 2, 2, 1}, Bill{42, 3, 4, 2}}) {
        TestBill(st())
            .id(b.id)
            .docId(93)
            .pref("WS/")
            .no(b.id)
            .date(QDate(2026, 5, b.day))
            .act1Id(501)
            .set("DiscVal", b.discVal)
            .insert();
        for (int n = 1; n <= b.lines; ++n)
            line(b.id, n,
                 {{"PrdId", 101}, {"Qty", n}, {"Rate", 10}, {"Disc1Val", 0}, {"ExPUnit", 0}, {"PrdExt5", "1"}});
    }
    TaxBills::setColumns(yr(), {"BillNo", "Qty", "FDisc1Val", "NetAmt"});
    // Pages of two lines: the first ends on bill 41's line.
    LTR::Walk w(st(), may(), {}, LTR::Walk::Pace::Pages, 2);
    QList<LTR::Row> rows;
    ASSERT_TRUE(w.next(rows, 1));
    ASSERT_EQ(rows.size(), 2);
    yr().execute(QStringLiteral("DELETE FROM SPDet WHERE SPId = 41"));
    yr().execute(QStringLiteral("DELETE FROM SP WHERE SPId = 41"));
    while (w.next(rows, 1)) {
    }
    const QList<QStringList> cells{{"WS/40", "1.00", "1.00", "9.00"},
                                   {"WS/42", "1.00", "4.00", "26.00"},
                                   {"WS/42", "2.00", "0.00", "20.00"},
                                   {"", "4.00", "5.00", "35.00"}};
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i + 1].cells, cells[i]);
    }
    EXPECT_EQ(rows[3].text, "3");
    EXPECT_TRUE(rows[3].boldColumns.isEmpty());
}

// A whole run on the server: another workstation changes a bill (its footer
// and its lines) and deletes another while the run is between its read of
// the bills and its read of their lines (by slices of four bills, on two
// sessions). Each bill shows whole as it stood when the run began; the run's
// session beside the year's connection is gone after it and no transaction
// is left open; the next run shows the save.
TEST_P(RptLvTaxDetailTest, BillsSavedBetweenTheTwoReadsShowAsTheyStood)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the embedded file reads a bill's lines while its bills' statement is open, in one read";
    const SmallBatches batches(1);
    for (long long id = 50; id < 60; ++id) {
        TestBill(st())
            .id(id)
            .docId(93)
            .pref("WS/")
            .no(id)
            .date(QDate(2026, 5, int(id - 45)))
            .act1Id(501)
            .set("DiscVal", 1)
            .insert();
        for (int n = 1; n <= 2; ++n)
            line(id, n, {{"PrdId", 101}, {"Qty", n}, {"Rate", 10}, {"Disc1Val", 0}, {"ExPUnit", 0}, {"PrdExt5", "1"}});
    }
    TaxBills::setColumns(yr(), {"BillNo", "Qty", "FDisc1Val", "NetAmt"});
    const LTR::Result before = LTR::Run(st(), may());
    ASSERT_EQ(before.rows.size(), 22);
    const auto sessions = [&] { return Connection::postgresSessions(st().server, yr().name()); };
    const int alone = sessions();
    LTR::Result r;
    {
        const SavedBetweenReads other(st(), [](Connection& cn) {
            TaxBills::changeOneDeleteOne(cn, 50,
                                         {{"SPDetId", 509},
                                          {"SrNo", 1},
                                          {"UnitId", 901},
                                          {"PrdId", 102},
                                          {"Qty", 9},
                                          {"Rate", 9},
                                          {"Disc1Val", 0},
                                          {"ExPUnit", 0},
                                          {"PrdExt5", "1"}},
                                         QStringLiteral("DiscVal"), 7, 51);
        });
        r = LTR::Run(st(), may());
        EXPECT_TRUE(other.saved());
    }
    QList<LTR::Row> rows;
    for (qsizetype i = 0; i < r.rows.size(); ++i)
        rows << r.rows.at(i);
    expectTheSameRows(rows, before.rows);
    EXPECT_EQ(r.lines, before.lines);
    EXPECT_TRUE(yr().value(QStringLiteral("SELECT now() = statement_timestamp()")).toBool())
        << "a transaction was left open";
    for (int i = 0; i < 200 && sessions() != alone; ++i)
        QThread::msleep(10);
    EXPECT_EQ(sessions(), alone);
    const LTR::Result after = LTR::Run(st(), may());
    ASSERT_EQ(after.rows.size(), 19);
    EXPECT_EQ(after.rows.at(1).cells, (QStringList{"WS/50", "9.00", "7.00", "74.00"}));
    EXPECT_EQ(after.rows.at(2).cells.at(0), QStringLiteral("WS/52"));
}

TEST_P(RptLvTaxDetailTest, KindsPartySupplierBillAndAnEmptyPeriod)
{
    month();
    TaxBills::setColumns(
        yr(), {"DocDate", "BillNo", "BillNoNew", "BillDate", "party", "Qty", "TaxVal", "FTaxType", "NetAmt"});
    LTR::Result r = LTR::Run(st(), may(2));
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[1].cells, (QStringList{"05-May-2026", "P/4", "S-77", "04-May-2026", "ACME PHARMA", "20.00",
                                            "10.00", "URD", "210.00"}));
    // Kind 1 takes its party from Act2Id.
    EXPECT_EQ(r.rows[2].cells,
              (QStringList{"06-May-2026", "P/5", "", "", "RAMA MEDICALS", "1.00", "0.00", "", "8.00"}));
    EXPECT_EQ(r.rows[3].cells, (QStringList{"", "", "", "", "", "21.00", "10.00", "", "218.00"}));

    LTR::Params p = may(3);
    p.lngPartyId = 501;
    p.strPartyName = "RAMA MEDICALS";
    r = LTR::Run(st(), p);
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[1].cells, (QStringList{"12-May-2026", "SR/1", "RAMA MEDICALS", "3.00", "0.83", "", "17.33"}));
    p.lngPartyId = 502;
    EXPECT_EQ(LTR::Run(st(), p).rows.size(), 2);

    // No line in the period: the sub-heading row and a total of 0.00.
    p = may();
    p.FrDate = p.ToDate = QDate(2026, 5, 2);
    r = LTR::Run(st(), p);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[1].text, "Total");
    EXPECT_EQ(r.rows[1].cells, (QStringList{"", "", "", "0.00", "0.00", "", "0.00"}));

    // Both ends of the period count.
    p.FrDate = QDate(2026, 5, 3);
    p.ToDate = QDate(2026, 5, 10);
    EXPECT_EQ(LTR::Run(st(), p).lines, 3);
}

// An empty amount leaves its line out of the bill's gross and shows 0.00 on
// its own row, without a message; an empty tax type shows no text.
TEST_P(RptLvTaxDetailTest, EmptyLineValuesCountAsNothing)
{
    TaxBills::setColumns(yr(), {"BillNo", "TaxType", "TaxVal", "NetAmt"});
    TestBill(st()).id(8).docId(97).pref("PR/").no(1).date(QDate(2026, 5, 20)).act1Id(503).insert();
    line(8, 1, {{"PrdId", 101}, {"Qty", 2}, {"Rate", 10}, {"Disc1Val", 0}, {"ExPUnit", 1}, {"PrdExt5", "1"}});
    line(8, 2, {{"PrdId", 102}, {"Qty", 1}, {"Rate", 5}, {"Disc1Val", 0}});
    const LTR::Result r = LTR::Run(st(), may(4));
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[1].cells, (QStringList{"PR/1", "VAT", "1.00", "21.00"}));
    EXPECT_EQ(r.rows[2].cells, (QStringList{"PR/1", "", "0.00", "0.00"}));
    EXPECT_EQ(r.rows[3].cells, (QStringList{"", "", "1.00", "21.00"}));
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_P(RptLvTaxDetailTest, ChargeColumnsFollowTheCompanySetting)
{
    month();
    TaxBills::setColumns(yr(), {"BillNo", "Hamali", "TransVal", "MFee"});
    const QString res1 = QString(44, QLatin1Char('0')) + QLatin1Char('1');
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"), {res1, st().gintNewId});
    EXPECT_EQ(LTR::GetSetting(st()).ChargeCols, 1);
    LTR::Result r = LTR::Run(st(), may());
    EXPECT_EQ(lineHeadings(r.layout), (QStringList{"Sr.No.", "Doc No", "MFee", "Hamali"}));
    EXPECT_EQ(r.rows.back().cells, (QStringList{"", "0.00", "0.00"}));
    st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"), {QString(), st().gintNewId});
    r = LTR::Run(st(), may());
    EXPECT_EQ(lineHeadings(r.layout), (QStringList{"Sr.No.", "Doc No", "Transport"}));
}

// One bill of two lines carrying the columns of every data model; each model
// reads its own. Line 1: 10 x 5 - 5 = 45 before its levies; line 2: 4 x 25 = 100.
TEST_P(RptLvTaxDetailTest, EachDataModelReadsItsOwnLineAndBillValues)
{
    insertRow(mst(), "PackMst", {"TypeId", "PackType"}, {3, "10x10"});
    TestBill(st())
        .id(11)
        .docId(93)
        .pref("WS/")
        .no(11)
        .date(QDate(2026, 5, 3))
        .act1Id(501)
        .set("DiscVal", 3)
        .set("STaxType", "01")
        .set("STaxVal", 1.5)
        .set("AddOthVal", 4)
        .set("LessOthVal", 2)
        .set("RoundUp", 0.3)
        .set("SPDisc2Val", 1)
        .set("TOTVal", 6)
        .set("SurVal", 0.5)
        .set("Add1Val", 0.25)
        .set("Add2Val", 0.75)
        .insert();
    line(11, 1, {{"PrdId", 101},     {"Qty", 10},       {"Rate", 5},          {"Disc1Val", 5},  {"Qty1", 2},
                 {"Qty3", 1},        {"Qty4", 3},       {"Disc3Val", 1},      {"Disc2Rate", 5}, {"Disc2Val", 2},
                 {"DiscVal3", 0.5},  {"ExRate", 6},     {"ExPUnit", 2.7},     {"ExVal", 1.2},   {"EduVal", 0.4},
                 {"HECessVal", 0.1}, {"InsVal", 0.2},   {"Col1Val", 0.3},     {"STax1Rate", 5}, {"STax1Val", 2.25},
                 {"EDVal", 0.8},     {"ECessVal", 0.6}, {"PackChrgVal", 0.7}, {"Add1Val", 0.9}, {"STRate", 12},
                 {"STVal", 5.4},     {"TaxType", "2"},  {"PackId", 3},        {"PrdExt5", "10"}});
    line(11, 2,
         {{"PrdId", 102},
          {"Qty", 4},
          {"Rate", 25},
          {"Disc1Val", 0},
          {"Disc3Val", 4},
          {"ExRate", 12},
          {"ExPUnit", 12},
          {"Disc2Rate", 6},
          {"Disc2Val", 6},
          {"STRate", 7},
          {"STVal", 7},
          {"STax1Rate", 5},
          {"STax1Val", 5},
          {"TaxType", "1"},
          {"PackId", 3},
          {"Qty4", 1},
          {"PrdExt5", "1"}});
    TaxBills::setColumns(yr(), {"Pack", "FreeQty", "Disc2Val", "ExciseDBas", "ExciseDVal", "ECessVal", "HseVal",
                                "AddVal", "PackChrgVal", "TaxType", "TaxPer", "TaxVal", "FDisc2Val", "FTaxType",
                                "TransVal", "FooterAdd", "NetAmt"});
    struct Case {
        const char* name;
        int edition;
        char lineTaxMode;
        const char* first;
        const char* second;
        const char* total;
    };
    // The bill's net is its gross - 3 - the second footer discount + 1.5 + the
    // footer add + 0.3 - 2; the second line shows its own amount.
    const Case cases[] = {
        // Gross 47.7 + 112; Disc2Val from Disc3Val, tax from ExRate/ExPUnit.
        {"AMBER", 57, '0', "0.00|2.00|1.00|0.00|0.00|0.00|0.00|0.00|0.00|VAT|6.00|2.70|0.00|VAT|0.00|4.00|160.50",
         "0.00|0.00|4.00|0.00|0.00|0.00|0.00|0.00|0.00|VAT|12.00|12.00|0.00||0.00|0.00|112.00",
         "0.00|2.00|5.00|0.00|0.00|0.00|0.00|0.00|0.00||18.00|14.70|0.00||0.00|4.00|160.50"},
        // Gross 48.7 + 106 (the second discount stays in it, not in the line's
        // own 102); footer add 0.5 + 4 + 0.25 + 0.75; net + transport 6.
        {"STD", 1, '0', "3.00|1.00|1.00|44.00|1.20|0.40|0.10|0.30|0.00|S.T.|5.00|2.00|1.00|VAT|6.00|5.50|162.00",
         "1.00|0.00|4.00|96.00|0.00|0.00|0.00|0.00|0.00|VAT|6.00|6.00|0.00||0.00|0.00|102.00",
         "4.00|1.00|5.00|140.00|1.20|0.40|0.10|0.30|0.00||11.00|8.00|1.00||6.00|5.50|162.00"},
        // Gross 45 + 100; footer add 4 + transport 6; no line tax.
        {"STD edition 4", 4, '0', "0.00|0.00|2.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|0.00|0.00|VAT|0.00|10.00|151.80",
         "0.00|0.00|6.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|0.00|0.00||0.00|0.00|100.00",
         "0.00|0.00|8.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|0.00|0.00||0.00|10.00|151.80"},
        // Gross 50.35 + 105; the pack's type in its cell, none in the total.
        {"WIP", 58, '0', "10x10|1.00|2.00|45.00|0.80|0.60|0.10|0.90|0.70|VAT|5.00|2.25|0.00|VAT|0.00|4.00|156.15",
         "10x10|0.00|6.00|100.00|0.00|0.00|0.00|0.00|0.00|VAT|5.00|5.00|0.00||0.00|0.00|105.00",
         "|1.00|8.00|145.00|0.80|0.60|0.10|0.90|0.70||10.00|7.25|0.00||0.00|4.00|156.15"},
        // Rates with the tax added: gross 50.4 + 107.
        {"RETAIL, tax added", 9, '1',
         "3.00|1.00|2.00|0.00|0.00|0.00|0.00|0.00|0.00|CST|12.00|5.40|0.00|VAT|0.00|4.00|158.20",
         "1.00|0.00|6.00|0.00|0.00|0.00|0.00|0.00|0.00|VAT|7.00|7.00|0.00||0.00|0.00|107.00",
         "4.00|1.00|8.00|0.00|0.00|0.00|0.00|0.00|0.00||19.00|12.40|0.00||0.00|4.00|158.20"},
        // Rates that include the tax: gross 45 + 100.
        {"RETAIL, tax included", -1, '3',
         "3.00|1.00|2.00|0.00|0.00|0.00|0.00|0.00|0.00|CST|12.00|5.40|0.00|VAT|0.00|4.00|145.80",
         "1.00|0.00|6.00|0.00|0.00|0.00|0.00|0.00|0.00|VAT|7.00|7.00|0.00||0.00|0.00|100.00",
         "4.00|1.00|8.00|0.00|0.00|0.00|0.00|0.00|0.00||19.00|12.40|0.00||0.00|4.00|145.80"},
        // No line amount in any other tax mode: the net is the footer's alone.
        {"RETAIL, no tax mode", 98, '0',
         "3.00|1.00|2.00|0.00|0.00|0.00|0.00|0.00|0.00|CST|12.00|5.40|0.00|VAT|0.00|4.00|0.80",
         "1.00|0.00|6.00|0.00|0.00|0.00|0.00|0.00|0.00|VAT|7.00|7.00|0.00||0.00|0.00|0.00",
         "4.00|1.00|8.00|0.00|0.00|0.00|0.00|0.00|0.00||19.00|12.40|0.00||0.00|4.00|0.80"},
        // An edition of no branch: identification only, every figure 0.
        {"other edition", 80, '0', "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|0.00|0.00||0.00|0.00|0.00",
         "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|0.00|0.00||0.00|0.00|0.00",
         "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|0.00|0.00||0.00|0.00|0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st().gintEditionNo = c.edition;
        st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                             {QString(24, QLatin1Char('0')) + QLatin1Char(c.lineTaxMode), st().gintNewId});
        const LTR::Result r = LTR::Run(st(), may());
        ASSERT_EQ(r.rows.size(), 4);
        const auto cells = [](const char* s) { return QString::fromLatin1(s).split(QLatin1Char('|')); };
        EXPECT_EQ(r.rows[1].cells, cells(c.first));
        EXPECT_EQ(r.rows[2].cells, cells(c.second));
        EXPECT_EQ(r.rows[3].cells, cells(c.total));
        EXPECT_EQ(r.rows[1].boldColumns, QList<int>{18});
        EXPECT_TRUE(r.rows[2].boldColumns.isEmpty());
    }
    EXPECT_TRUE(rec.texts().isEmpty());
}

// A standard-model bill of kind 7 with the charge columns keeps MFee and Levi
// out of its footer add, yet its net is the same.
TEST_P(RptLvTaxDetailTest, StandardChargeBillNetIsTheSameWithTheChargeColumns)
{
    st().gintEditionNo = 1;
    TestBill(st())
        .id(12)
        .docId(7)
        .pref("C/")
        .no(1)
        .date(QDate(2026, 5, 4))
        .act1Id(502)
        .set("AddOthVal", 4)
        .set("TOTVal", 6)
        .set("TOTRate", 2)
        .set("SurVal", 0.5)
        .set("Add1Val", 0.25)
        .set("Add2Val", 0.75)
        .insert();
    line(12, 1, {{"PrdId", 101}, {"Qty", 10}, {"Rate", 5}, {"Disc1Val", 0}});
    TaxBills::setColumns(yr(), {"MFee", "TransRate", "Hamali", "TransVal", "Levi", "FooterAdd", "NetAmt"});
    struct Case {
        char chargeCols;
        QStringList row;
    };
    // 50 + footer add + transport 6 (+ MFee 0.5 and Levi 4 with the charges).
    const Case cases[] = {
        {'1', {"0.50", "2.00", "6.00", "4.00", "1.00", "61.50"}},
        {'0', {"2.00", "6.00", "5.50", "61.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chargeCols);
        st().gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"),
                             {QString(44, QLatin1Char('0')) + QLatin1Char(c.chargeCols), st().gintNewId});
        const LTR::Result r = LTR::Run(st(), may());
        ASSERT_EQ(r.rows.size(), 3);
        EXPECT_EQ(r.rows[1].cells, c.row);
        EXPECT_EQ(r.rows[2].cells, c.row);
    }
}

TEST_P(RptLvTaxDetailTest, WithoutAColumnRowItSaysSoAndShowsAnEmptyList)
{
    month();
    yr().execute(QStringLiteral("DELETE FROM TaxDetails"));
    EXPECT_FALSE(LTR::Run(st(), may()).hasColumns);
    QPointer<RptLvTaxDetail> w = RptLvTaxDetail::Show(st(), may());
    ASSERT_TRUE(w);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"));
    EXPECT_EQ(w->lvwsales->columnCount(), 0);
    EXPECT_EQ(w->lvwsales->topLevelItemCount(), 0);
    EXPECT_EQ(w->lblHd->text(), QStringLiteral("Tax Summery Report of Sales From : 01-May-2026  TO :- 31-May-2026"));
    w->close();
}

TEST_P(RptLvTaxDetailTest, WindowShowsBoldNetsDrivesTheProgressPrintsAndExports)
{
    month();
    setTestCompany(st());
    TaxBills::setColumns(yr(), {"DocDate", "BillNo", "party", "PrdName", "Qty", "Rate", "Disc1Val", "TaxType", "TaxVal",
                                "FTaxType", "FTaxVal", "NetAmt"});
    TextPrinterCapture printer;
    printer.install(st());
    QWidget opener;
    auto* Pg = new QProgressBar(&opener);
    Pg->setObjectName(QStringLiteral("Pg"));
    Pg->setVisible(false);
    LTR::Params p = may();
    p.lngPartyId = 501;
    p.strPartyName = QStringLiteral("RAMA MEDICALS");
    QPointer<RptLvTaxDetail> w = RptLvTaxDetail::Show(st(), p, &opener);
    ASSERT_TRUE(w);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tax Report"));
    EXPECT_EQ(w->lblHd->text(),
              QStringLiteral("Tax Summery Report of Sales Of RAMA MEDICALS From : 01-May-2026  TO :- 31-May-2026"));
    EXPECT_EQ(Pg->maximum(), 2);
    EXPECT_EQ(Pg->value(), 2);
    EXPECT_FALSE(Pg->isHidden());
    EXPECT_TRUE(w->optText->isChecked());
    EXPECT_TRUE(w->optLandscape->isChecked());
    EXPECT_FALSE(w->frPaperMode->isEnabled());

    QTreeWidget* list = w->lvwsales;
    ASSERT_EQ(list->columnCount(), 13);
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_EQ(list->headerItem()->text(12), QStringLiteral("Net Amount"));
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(7), QStringLiteral("Value"));
    EXPECT_FALSE(list->topLevelItem(0)->font(6).bold());
    EXPECT_TRUE(list->topLevelItem(0)->font(7).bold());
    EXPECT_EQ(list->topLevelItem(1)->text(12), QStringLiteral("165.28"));
    EXPECT_TRUE(list->topLevelItem(1)->font(12).bold());
    EXPECT_FALSE(list->topLevelItem(1)->font(11).bold());
    EXPECT_EQ(list->topLevelItem(2)->text(12), QStringLiteral("112.50"));
    EXPECT_FALSE(list->topLevelItem(2)->font(12).bold());
    EXPECT_EQ(list->topLevelItem(3)->text(0), QStringLiteral("Total"));
    EXPECT_TRUE(list->topLevelItem(3)->font(0).bold());
    EXPECT_TRUE(list->topLevelItem(3)->textAlignment(12) & Qt::AlignRight);

    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(printer.printed(QStringLiteral("LvwPrint.txt")),
              QString::fromLatin1(golden(QStringLiteral("tax/RptLvTaxDetail.txt")).toLatin1()));

    const QString csv = printer.path(QStringLiteral("linetax.csv"));
    w->chooseCsvFile = [&] { return csv; };
    QTest::keyClick(w->cmdCSV, Qt::Key_Space);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Export To CSV File Completed")});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), golden(QStringLiteral("tax/RptLvTaxDetail.csv")));
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) {
        const QList<QStringList> cells = readByPython(csv);
        // Four heading lines, the title, a gap, the column headings, then the
        // sub-heading row, the lines and the totals; each row ends in a comma.
        ASSERT_EQ(cells.size(), 11);
        EXPECT_EQ(cells[6].mid(0, 4), (QStringList{"SR.NO.", "DATE", "DOC NO", "PARTY"}));
        EXPECT_EQ(cells[8], (QStringList{"1", "03-MAY-2026", "WS/1", "RAMA MEDICALS", "PARACETAMOL 500", "10.00",
                                         "5.50", "5.50", "VAT", "2.48", "VAT", "1.50", "165.28", ""}));
        EXPECT_EQ(cells[10], (QStringList{"TOTAL", "", "", "", "", "14.00", "30.50", "5.50", "", "14.98", "", "1.50",
                                          "165.28", ""}));
    }

    // A file that cannot be written is said so under the window's own title.
    rec.clear();
    w->chooseCsvFile = [&] { return printer.path(QStringLiteral("no such folder/linetax.csv")); };
    QTest::keyClick(w->cmdCSV, Qt::Key_Space);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informaiton Message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(cmdCSV Click)"))) << rec.boxes[0].text.toStdString();
    rec.clear();

    // Window mode opens the paper choice and prints in landscape.
    QStringList drawn;
    const auto previous = mdlKVWLvwPrnt::setGraphicsPrinter(
        [&](AppState&, const LvwReport& lv) { drawn << QString::number(int(lv.orientation)); });
    w->optWinMode->setChecked(true);
    EXPECT_TRUE(w->frPaperMode->isEnabled());
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    w->optPortate->setChecked(true);
    QTest::keyClick(w->cmdPrint, Qt::Key_Space);
    EXPECT_EQ(drawn, (QStringList{"2", "1"}));
    mdlKVWLvwPrnt::setGraphicsPrinter(previous);
    w->close();
}

INSTANTIATE_BOTH_BACKENDS(RptLvTaxDetailTest);

}  // namespace
