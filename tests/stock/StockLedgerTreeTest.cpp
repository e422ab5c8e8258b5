// The stock ledger by product groups over the small year of the stock report
// fixture, worked out by hand: the groups the tree offers, the ledgers of the
// checked sub groups, the run written with every column, and the list of a
// run with its headings and totals.
#include "stock/LibStk01.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"
#include "stock/StockSql.h"
#include "core/ReportRun.h"

#include "support/StockReportFixture.h"
#include "support/ListPagesCheck.h"
#include "support/SmallBatches.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace {

using RowKind = StockLedgerTree::ListRow::Kind;

class StockLedgerTreeTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // TABLETS under PHARMA, SYRUPS under GENERAL; a main group without sub
        // groups, and a sub group whose main group is missing.
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral("PHARMA")).insert();
        TestProductMainGroup(st()).id(2).newId(newId).name(QStringLiteral("GENERAL")).insert();
        TestProductMainGroup(st()).id(3).newId(newId).name(QStringLiteral("EMPTY")).insert();
        mst().exec("UPDATE PrdGrpMst SET PrdGrpMnId = PrdGrpId");
        TestProductGroup(st()).id(3).newId(newId).name(QStringLiteral("ORPHAN")).mainId(9).insert();
    }

    QList<StockLedger::Ledger> tree(const QList<long long>& groups, int unitChoice = 0, int gdn = 0,
                                    const QDate& fr = QDate(2026, 4, 1))
    {
        return StockLedgerTree::Build(
            st(), {.frDate = fr, .toDate = d(2027, 3, 31), .gdnId = gdn, .unitChoice = unitChoice}, groups);
    }

    // The ledgers as a run of StkLdgr, in place of run last.
    long long writeRun(const QList<StockLedger::Ledger>& ledgers, long long last = 0)
    {
        return ReportRun::Replace(datWk(), StockLedger::GroupedTable(), last, StockLedger::GroupedRows(ledgers));
    }

    static void expectSameLines(const StockLedger::Ledger& a, const StockLedger::Ledger& b)
    {
        EXPECT_DOUBLE_EQ(a.opQty, b.opQty);
        ASSERT_EQ(a.lines.size(), b.lines.size());
        for (int i = 0; i < a.lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(a.lines[i].docType, b.lines[i].docType);
            EXPECT_EQ(a.lines[i].partyName, b.lines[i].partyName);
            EXPECT_EQ(a.lines[i].clStk, b.lines[i].clStk);
            EXPECT_EQ(a.lines[i].rctQty, b.lines[i].rctQty);
            EXPECT_EQ(a.lines[i].isuQty, b.lines[i].isuQty);
            EXPECT_DOUBLE_EQ(a.lines[i].rate, b.lines[i].rate);
        }
    }

    // A choice of the tree's ledgers; sameSubGroupNames: SYRUPS named TABLETS
    // too while the case runs.
    struct TreeCase {
        QList<long long> groups;
        int unitChoice;
        int gdn;
        QDate fr;
        bool sameSubGroupNames;
    };
    void eachCase(const QList<TreeCase>& cases,
                  const std::function<void(const TreeCase&, const StockLedger::Choice&)>& run)
    {
        for (const TreeCase& c : cases) {
            SCOPED_TRACE(int(c.groups.size()) * 1000 + c.unitChoice * 100 + c.gdn * 10 + c.fr.month());
            if (c.sameSubGroupNames)
                mst().exec("UPDATE PrdGrpMst SET PrdGrpName = 'TABLETS' WHERE PrdGrpId = 2");
            run(c, {.frDate = c.fr, .toDate = d(2027, 3, 31), .gdnId = c.gdn, .unitChoice = c.unitChoice});
            if (c.sameSubGroupNames)
                mst().exec("UPDATE PrdGrpMst SET PrdGrpName = 'SYRUPS' WHERE PrdGrpId = 2");
        }
    }

    static QStringList cells(const StockLedgerTree::ListRow& r, std::initializer_list<int> columns)
    {
        QStringList out;
        for (int c : columns)
            out << r.cells.value(c);
        return out;
    }
};

TEST_P(StockLedgerTreeTest, TheTreeOffersMainGroupsWithTheirSubGroups)
{
    const QList<StockLedgerTree::MainGroup> groups = StockLedgerTree::Groups(st());
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].name, QStringLiteral("EMPTY"));
    EXPECT_TRUE(groups[0].subGroups.isEmpty());
    EXPECT_EQ(groups[1].name, QStringLiteral("GENERAL"));
    ASSERT_EQ(groups[1].subGroups.size(), 1);
    EXPECT_EQ(groups[1].subGroups[0].name, QStringLiteral("SYRUPS"));
    EXPECT_EQ(groups[1].subGroups[0].id, 2);
    EXPECT_EQ(groups[2].name, QStringLiteral("PHARMA"));
    ASSERT_EQ(groups[2].subGroups.size(), 1);
    EXPECT_EQ(groups[2].subGroups[0].id, 1);

    EXPECT_EQ(StockLedgerTree::ProductsOf(st(), {2}), (QList<long long>{zinco, yeast}));
    EXPECT_TRUE(StockLedgerTree::ProductsOf(st(), {}).isEmpty());
    EXPECT_TRUE(StockLedgerTree::ProductsOf(st(), {3}).isEmpty());
}

TEST_P(StockLedgerTreeTest, LedgersOfBothGroupsEachWithItsOwnOpening)
{
    const QList<StockLedger::Ledger> all = tree({1, 2});
    // YEAST TAB has neither an opening nor a journal line: no ledger.
    ASSERT_EQ(all.size(), 2);
    const StockLedger::Ledger& para = all[0];
    EXPECT_EQ(para.prdId, paracip);
    EXPECT_EQ(para.subGroup, QStringLiteral("TABLETS"));
    EXPECT_EQ(para.mainGroup, QStringLiteral("PHARMA"));
    EXPECT_EQ(para.unitName, QStringLiteral("STRIP"));
    expectSameLines(para,
                    StockLedger::Build(st(), {.prdId = paracip, .frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)}));
    EXPECT_DOUBLE_EQ(para.lines.last().clStk.toDouble(), 40);
    // The opening line: kind and unit of the first opening-stock row.
    EXPECT_EQ(para.lines[0].trnId, -1);
    EXPECT_EQ(para.lines[0].docId, 99);
    EXPECT_EQ(para.lines[0].docUnitId, BOX);
    EXPECT_GT(para.lines[1].trnId, 0);
    EXPECT_EQ(para.lines[1].docId, 92);
    EXPECT_EQ(para.lines[1].docUnitId, BOX);
    EXPECT_EQ(para.lines[2].docUnitId, STRIP);

    const StockLedger::Ledger& zin = all[1];
    EXPECT_EQ(zin.prdId, zinco);
    EXPECT_EQ(zin.mainGroup, QStringLiteral("GENERAL"));
    ASSERT_EQ(zin.lines.size(), 1);
    EXPECT_EQ(zin.lines[0].docType, QStringLiteral("OPST"));
    EXPECT_DOUBLE_EQ(zin.lines[0].clStk.toDouble(), 4);
    EXPECT_DOUBLE_EQ(zin.lines[0].rate, 3);

    EXPECT_TRUE(tree({}).isEmpty());
    EXPECT_TRUE(tree({3}).isEmpty());
}

TEST_P(StockLedgerTreeTest, ManyProductsAnswerAsTheLedgerOfEachInBoxesFromMidYearAndOfOneGodown)
{
    struct Case {
        int unitChoice;
        int gdn;
        QDate fr;
    };
    for (const Case& c : {Case{1, 0, d(2026, 4, 1)}, Case{0, 0, d(2026, 4, 16)}, Case{0, 2, d(2026, 4, 1)},
                          Case{1, 1, d(2026, 5, 1)}}) {
        SCOPED_TRACE(c.unitChoice * 100 + c.gdn * 10 + c.fr.month());
        const QList<StockLedger::Ledger> t = tree({1}, c.unitChoice, c.gdn, c.fr);
        ASSERT_EQ(t.size(), 1);
        expectSameLines(t[0], StockLedger::Build(st(), {.prdId = paracip,
                                                        .frDate = c.fr,
                                                        .toDate = d(2027, 3, 31),
                                                        .gdnId = c.gdn,
                                                        .unitChoice = c.unitChoice}));
        EXPECT_EQ(t[0].unitName, c.unitChoice == 1 ? QStringLiteral("BOX") : QStringLiteral("STRIP"));
    }
    // Boxes by hand: 2 opening, 3 bought, 1.2 sold ... 4 at the end, rates per box.
    const QList<StockLedger::Ledger> boxes = tree({1}, 1);
    EXPECT_DOUBLE_EQ(boxes[0].lines[0].rate, 50);
    EXPECT_DOUBLE_EQ(boxes[0].lines[2].isuQty.toDouble(), 1.2);
    EXPECT_DOUBLE_EQ(boxes[0].lines.last().clStk.toDouble(), 4);
}

TEST_P(StockLedgerTreeTest, LedgersMadeAPieceAtATimeOpenAsOnePassOverTheWholeJournal)
{
    // Kind 147 counts inward whatever its date: 2 boxes after every from date below.
    journal(147, d(2026, 6, 1), paracip, BOX, 2, 20);
    struct Case {
        int unitChoice;
        int gdn;
        QDate fr;
    };
    for (const Case& c : {Case{0, 0, d(2026, 4, 1)}, Case{1, 0, d(2026, 4, 16)}, Case{0, 2, d(2026, 5, 1)},
                          Case{1, 1, d(2026, 5, 1)}, Case{0, 1, d(2026, 4, 21)}}) {
        SCOPED_TRACE(c.unitChoice * 100 + c.gdn * 10 + c.fr.day());
        const StockLedger::Choice choice{
            .frDate = c.fr, .toDate = d(2027, 3, 31), .gdnId = c.gdn, .unitChoice = c.unitChoice};
        const QHash<long long, double> whole =
            LibStk01::StockPositions(st(), c.fr, choice.toDate, StockSql::year(st()), QStringLiteral("OP"), newId,
                                     oldId, c.gdn, st().gintLocId, c.unitChoice, 0);
        StockLedger::Pieces pieces(st(), choice, {paracip, zinco, yeast});
        ASSERT_EQ(pieces.heads().size(), 3);
        // A product to a piece, then all three in one.
        QList<StockLedger::Ledger> ledgers;
        for (const StockLedger::Ledger& h : pieces.heads())
            ledgers += pieces.build({h});
        ledgers += pieces.build(pieces.heads());
        ASSERT_FALSE(ledgers.isEmpty());
        for (const StockLedger::Ledger& led : ledgers) {
            SCOPED_TRACE(led.prdId);
            EXPECT_DOUBLE_EQ(led.opQty, whole.value(led.prdId));
            // The ledger of the product alone opens by its own position query.
            expectSameLines(led, StockLedger::Build(st(), {.prdId = led.prdId,
                                                           .frDate = c.fr,
                                                           .toDate = choice.toDate,
                                                           .gdnId = c.gdn,
                                                           .unitChoice = c.unitChoice}));
        }
    }
    // By hand, every godown from 1 May: 40 strips at the end of April and the 20 of kind 147.
    StockLedger::Pieces pieces(st(), {.frDate = d(2026, 5, 1), .toDate = d(2027, 3, 31)}, {paracip, zinco});
    const QList<StockLedger::Ledger> may = pieces.build(pieces.heads());
    ASSERT_EQ(may.size(), 2);
    EXPECT_EQ(may[0].prdId, paracip);
    EXPECT_DOUBLE_EQ(may[0].opQty, 60);
    EXPECT_DOUBLE_EQ(may[1].opQty, 4);
}

TEST_P(StockLedgerTreeTest, TheRunCarriesGroupsKindsAndUnitsAndTheListTotalsThem)
{
    const QList<QVariantList> rows = StockLedger::GroupedRows(tree({1, 2}));
    const long long run = ReportRun::Replace(datWk(), StockLedger::GroupedTable(), 0, rows);
    QSqlQuery q = datWk().exec("SELECT PrdName, PrdSubGrp, PrdMnGrp, TrnId, DocId, MdlId, DocUnitId, Unit FROM StkLdgr "
                               "WHERE SLId = ? ORDER BY TempId",
                               {run});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("PARACIP 500"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("TABLETS"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("PHARMA"));
    EXPECT_EQ(q.value(3).toInt(), -1);
    EXPECT_EQ(q.value(4).toInt(), 99);
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_EQ(q.value(6).toInt(), BOX);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("STRIP"));

    const QList<StockLedgerTree::ListRow> list = StockLedgerTree::ListRows(datWk(), run);
    const QList<RowKind> kinds{
        RowKind::MainGroup,     RowKind::SubGroup,       RowKind::Product, RowKind::Line,      RowKind::ProductTotal,
        RowKind::SubGroupTotal, RowKind::MainGroupTotal, RowKind::Blank,   RowKind::MainGroup, RowKind::SubGroup,
        RowKind::Product,       RowKind::Line,           RowKind::Line,    RowKind::Line,      RowKind::Line,
        RowKind::Line,          RowKind::Line,           RowKind::Line,    RowKind::Line,      RowKind::ProductTotal,
        RowKind::SubGroupTotal, RowKind::MainGroupTotal};
    ASSERT_EQ(list.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(list[i].kind, kinds[i]) << i;
    for (const StockLedgerTree::ListRow& r : list)
        EXPECT_EQ(r.cells.size(), 12);
    EXPECT_EQ(list[0].cells[3], QStringLiteral("GENERAL"));
    EXPECT_EQ(list[1].cells[3], QStringLiteral("  SYRUPS"));
    EXPECT_EQ(cells(list[2], {3, 4}), (QStringList{"    ZINCO", " STRIP"}));
    EXPECT_EQ(
        cells(list[3], {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
        (QStringList{"01/04/2026", "", "OPST", "Opening Stock", "4.00", "3.00", " ", " ", "4.00", "-1", "99", "0"}));
    EXPECT_EQ(cells(list[4], {3, 4, 6}), (QStringList{"Product Total", "4.00", "0.00"}));
    EXPECT_EQ(cells(list[6], {3, 4, 6}), (QStringList{"Main Group Total", "4.00", "0.00"}));
    EXPECT_EQ(list[7].cells, QStringList(12, QStringLiteral(" ")));
    // PARACIP 500: purchase, sale, a transfer out at no rate.
    EXPECT_EQ(cells(list[12], {2, 3, 4, 5, 6, 7, 8}),
              (QStringList{"PURC", "MEDI SUPPLIERS", "30.00", "6.00", " ", " ", "50.00"}));
    EXPECT_EQ(cells(list[13], {2, 3, 4, 5, 6, 7, 8}),
              (QStringList{"SALE", "CITY CHEMIST", " ", " ", "12.00", "8.00", "38.00"}));
    EXPECT_EQ(cells(list[15], {2, 4, 5, 6, 7, 8}), (QStringList{"TROut", " ", " ", "5.00", " ", "35.00"}));
    // Received 20 opening + 30 + 2 + 5 + 10, issued 12 + 5 + 10.
    for (int i : {19, 20, 21})
        EXPECT_EQ(cells(list[i], {4, 6}), (QStringList{"67.00", "27.00"})) << i;
    EXPECT_EQ(list[20].cells[3], QStringLiteral("Sub Group Total"));
    EXPECT_TRUE(StockLedgerTree::ListRows(datWk(), run + 1).isEmpty());
}

TEST_P(StockLedgerTreeTest, ALedgerWithoutLinesWritesNoRowAndAnEmptyRunReplacesOnlyItsOwn)
{
    auto stored = [&](long long run) {
        QSqlQuery q = datWk().exec("SELECT * FROM StkLdgr WHERE SLId = ? ORDER BY TempId", {run});
        QList<QStringList> out;
        while (q.next()) {
            QStringList r;
            for (int c = 0; c < q.record().count(); ++c)
                if (const QString name = q.record().fieldName(c);
                    name.compare("SLId", Qt::CaseInsensitive) != 0 && name.compare("TempId", Qt::CaseInsensitive) != 0)
                    r << name + QLatin1Char('=') +
                             (q.value(c).isNull() ? QStringLiteral("null") : q.value(c).toString());
            out << r;
        }
        return out;
    };
    // A ledger without lines between two with lines is passed over.
    QList<StockLedger::Ledger> ledgers = tree({1, 2});
    ASSERT_EQ(ledgers.size(), 2);
    StockLedger::Ledger none = ledgers.first();
    none.lines.clear();
    ledgers.insert(1, none);
    const long long first = writeRun(ledgers);
    const long long second = writeRun(ledgers);
    EXPECT_EQ(second, first + 1);
    const QList<QStringList> rows = stored(first);
    EXPECT_EQ(rows.size(), 9);
    EXPECT_EQ(stored(second), rows);
    EXPECT_EQ(StockLedgerTree::ListRows(datWk(), second).size(), 22);

    const long long empty = writeRun({}, second);
    EXPECT_TRUE(stored(empty).isEmpty());
    EXPECT_TRUE(stored(second).isEmpty());
    EXPECT_EQ(stored(first), rows);
}

TEST_P(StockLedgerTreeTest, ListOfALineThatMovesNothingAndOfSubGroupsOfOneNameUnderTwoMainGroups)
{
    // A purchase order (kind 284) at 4 a strip: its rate stands as an issue rate.
    const long long sf1 = journal(284, d(2026, 4, 12), paracip, STRIP, 100, 100);
    yr().exec("UPDATE SF2 SET Rate = 4, BasRate = 4 WHERE SF1Id = ?", {sf1});
    mst().exec("UPDATE PrdGrpMst SET PrdGrpName = 'TABLETS' WHERE PrdGrpId = 2");
    const long long run =
        ReportRun::Replace(datWk(), StockLedger::GroupedTable(), 0, StockLedger::GroupedRows(tree({1, 2})));
    const QList<StockLedgerTree::ListRow> list = StockLedgerTree::ListRows(datWk(), run);
    // GENERAL's TABLETS closes before PHARMA's TABLETS opens, each with its own totals.
    ASSERT_GE(list.size(), 12);
    EXPECT_EQ(list[5].kind, RowKind::SubGroupTotal);
    EXPECT_EQ(list[5].cells[4], QStringLiteral("4.00"));
    EXPECT_EQ(list[9].kind, RowKind::SubGroup);
    EXPECT_EQ(list[9].cells[3], QStringLiteral("  TABLETS"));
    const auto order = std::find_if(list.begin(), list.end(), [](const StockLedgerTree::ListRow& r) {
        return r.cells[0] == QLatin1String("12/04/2026");
    });
    ASSERT_NE(order, list.end());
    EXPECT_EQ(cells(*order, {4, 5, 6, 7, 8}), (QStringList{" ", " ", " ", "4.00", ""}));
    EXPECT_EQ(list.last().kind, RowKind::MainGroupTotal);
    EXPECT_EQ(cells(list.last(), {4, 6}), (QStringList{"67.00", "27.00"}));
}

TEST_P(StockLedgerTreeTest, TheFirstPageShownEarlyIsTheHeadOfTheWholeRunsList)
{
    const QList<TreeCase> cases{{{1, 2}, 0, 0, d(2026, 4, 1), false},   {{1, 2}, 1, 0, d(2026, 4, 16), false},
                                {{1}, 0, 2, d(2026, 4, 1), false},      {{2, 1}, 0, 0, d(2026, 4, 1), true},
                                {{1, 2, 3}, 1, 1, d(2026, 5, 1), true}, {{}, 0, 0, d(2026, 4, 1), false}};
    const auto texts = [](const QList<StockLedgerTree::ListRow>& rows) {
        QList<QStringList> out;
        for (const StockLedgerTree::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind))} + r.cells);
        return out;
    };
    eachCase(cases, [&](const TreeCase& c, const StockLedger::Choice& choice) {
        const long long whole = writeRun(StockLedgerTree::Build(st(), choice, c.groups));
        const QList<QStringList> expected = texts(StockLedgerTree::ListRows(datWk(), whole));

        // A product to a piece, so every piece but the first reads the journal
        // anew; then the window's first piece, cut to the products whose
        // lines fill the first page.
        for (const qsizetype firstPiece : {1, 8}) {
            SCOPED_TRACE(firstPiece);
            StockLedgerTree::ListPages pages(st(), choice, c.groups, datWk().isServer(), QStringLiteral("dd/MM/yyyy"),
                                             firstPiece);
            ExpectPagesGiveTheWholeRun<StockLedgerTree::ListRow>(pages, expected, texts);
        }
    });
}

// The report's rows made a few products at a time are the rows of the whole
// run written and read back in the report's order (main group, sub group,
// product name, row): the first rows made as the first of the run, then the
// rest. A product whose sub group has no main group sorts as each back end
// sorts a missing group; sub groups of one name under two main groups; a
// second unit, a godown, a later start; no group at all.
TEST_P(StockLedgerTreeTest, TheReportsRowsMadeInPiecesAreTheWrittenRunsInTheReportsOrder)
{
    const long long orphan = product(QStringLiteral("AAA ORPHAN"), 3);
    journal(92, d(2026, 5, 2), orphan, STRIP, 6, 6);
    for (int i = 0; i < 12; ++i)
        journal(i % 2 ? 93 : 92, d(2026, 4, 3).addDays((i * 29) % 200),
                product(QStringLiteral("PART %1").arg(11 - i), 1 + i % 2), STRIP, 1 + i, 1 + i);
    const QList<TreeCase> cases{{{1, 2, 3}, 0, 0, d(2026, 4, 1), false},
                                {{3, 2, 1}, 1, 0, d(2026, 4, 16), true},
                                {{1}, 0, 2, d(2026, 4, 1), false},
                                {{}, 0, 0, d(2026, 4, 1), false}};
    const QStringList columns = StockLedger::GroupedTable().columns;
    const auto texts = [](const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); };
    eachCase(cases, [&](const TreeCase& c, const StockLedger::Choice& choice) {
        const long long whole = writeRun(StockLedgerTree::Build(st(), choice, c.groups));
        QSqlQuery q = datWk().exec(QStringLiteral("SELECT %1 FROM StkLdgr WHERE SLId = ? ORDER BY PrdMnGrp, PrdSubGrp, "
                                                  "PrdName, TempId")
                                       .arg(columns.join(QStringLiteral(", "))),
                                   {whole});
        QList<QStringList> expected;
        while (q.next()) {
            QStringList r;
            for (int f = 0; f < columns.size(); ++f)
                r << texts(q.value(f));
            expected << r;
        }
        EXPECT_EQ(expected.isEmpty(), c.groups.isEmpty());

        StockLedgerTree::RunRows rows(st(), choice, c.groups, datWk().isServer());
        ASSERT_EQ(StockLedgerTree::RunRows::Fields().size(), columns.size() + 1);
        const auto made = [&](const StockLedgerTree::RunRows& source) {
            QList<QStringList> out;
            for (qsizetype r = 0; r < source.size(); ++r) {
                QStringList values;
                for (int f = 0; f < columns.size(); ++f)
                    values << texts(source.value(r, f));
                out << values;
                EXPECT_EQ(source.value(r, int(columns.size())).toLongLong(), r + 1);
            }
            return out;
        };
        const bool more = rows.more(3);
        EXPECT_EQ(more, expected.size() > rows.size());
        EXPECT_GE(rows.size(), std::min<qsizetype>(3, expected.size()));
        if (expected.size() > 10)
            EXPECT_LT(rows.size(), expected.size());
        EXPECT_EQ(made(rows), expected.mid(0, rows.size()));
        EXPECT_FALSE(rows.more(std::numeric_limits<qsizetype>::max()));
        EXPECT_EQ(made(rows), expected);
        // Made all at once, the same rows.
        StockLedgerTree::RunRows all(st(), choice, c.groups, datWk().isServer());
        EXPECT_FALSE(all.more(std::numeric_limits<qsizetype>::max()));
        EXPECT_EQ(made(all), expected);
    });
}

// Pieces of many products take their lines from one read of the period's
// lines and give each product's ledger as the product alone
// reads it: products whose lines were entered out of date order, two lines
// of one product in a header, two products in a header.
TEST_P(StockLedgerTreeTest, PiecesOfManyProductsGiveEachProductsLedgerAsItsOwnRead)
{
    QList<long long> products;
    for (int i = 0; i < 40; ++i)
        products << product(QStringLiteral("MANY %1").arg(39 - i, 2, 10, QLatin1Char('0')), 1);
    for (int i = 0; i < 200; ++i) {
        const long long prd = products[(i * 7) % products.size()];
        const long long sf1 =
            journal(i % 3 == 0 ? 93 : 92, d(2026, 4, 1).addDays((i * 37) % 300), prd, STRIP, 1 + i % 5, 1 + i % 5);
        yr().exec("UPDATE SF2 SET Rate = ?, BasRate = ? WHERE SF1Id = ?", {2 + i, 2 + i, sf1});
        if (i % 9 == 0)
            TestStockLine(st())
                .sf1Id(sf1)
                .srNo(2)
                .prdId(prd)
                .qty(4)
                .unitId(STRIP)
                .rate(50)
                .basQty(4)
                .basRate(50)
                .gdnId(1)
                .insert();
        if (i % 11 == 0)
            TestStockLine(st())
                .sf1Id(sf1)
                .srNo(3)
                .prdId(products[(i + 1) % products.size()])
                .qty(3)
                .unitId(STRIP)
                .rate(7)
                .basQty(3)
                .basRate(7)
                .gdnId(1)
                .insert();
    }
    const auto expectSame = [](const StockLedger::Ledger& a, const StockLedger::Ledger& b) {
        EXPECT_EQ(a.prdId, b.prdId);
        expectSameLines(a, b);
        for (int i = 0; i < std::min(a.lines.size(), b.lines.size()); ++i) {
            EXPECT_EQ(a.lines[i].docDate, b.lines[i].docDate) << i;
            EXPECT_EQ(a.lines[i].docNo, b.lines[i].docNo) << i;
            EXPECT_EQ(a.lines[i].trnId, b.lines[i].trnId) << i;
        }
    };
    for (const QDate& fr : {d(2026, 4, 1), d(2026, 9, 15)}) {
        SCOPED_TRACE(fr.month());
        const StockLedger::Choice choice{.frDate = fr, .toDate = d(2027, 3, 31)};
        StockLedger::Pieces pieces(st(), choice, products);
        ASSERT_EQ(pieces.heads().size(), products.size());
        // Each product alone, by its own lines' index.
        QHash<long long, StockLedger::Ledger> alone;
        for (const StockLedger::Ledger& h : pieces.heads())
            for (const StockLedger::Ledger& led : pieces.build({h}))
                alone.insert(led.prdId, led);
        ASSERT_EQ(alone.size(), products.size());
        EXPECT_GT(alone.value(products[0]).lines.size(), 4);
        // Pieces of 20 products after the first page, then every product at once, twice over.
        QList<StockLedger::Ledger> many;
        for (int round = 0; round < 2; ++round) {
            many += pieces.build(pieces.heads().mid(0, 20), true);
            many += pieces.build(pieces.heads().mid(20), true);
            many += pieces.build(pieces.heads(), round == 0);
        }
        ASSERT_EQ(many.size(), 4 * products.size());
        for (const StockLedger::Ledger& led : many) {
            SCOPED_TRACE(led.prdId);
            expectSame(led, alone.value(led.prdId));
        }
    }
    // The list shown piece by piece (1, 2, 4, 8, 16, then 32 products) gives the whole run's rows.
    const auto texts = [](const QList<StockLedgerTree::ListRow>& rows) {
        QList<QStringList> out;
        for (const StockLedgerTree::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind))} + r.cells);
        return out;
    };
    const StockLedger::Choice choice{.frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)};
    const long long whole = writeRun(StockLedgerTree::Build(st(), choice, {1, 2}));
    const QList<QStringList> expected = texts(StockLedgerTree::ListRows(datWk(), whole));
    StockLedgerTree::ListPages pages(st(), choice, {1, 2}, datWk().isServer(), QStringLiteral("dd/MM/yyyy"), 1);
    ExpectPagesGiveTheWholeRun<StockLedgerTree::ListRow>(pages, expected, texts);
}

// On the server a piece's lines and the period's come in batches: read a row
// or three a batch, the ledgers by the products' index and from the period's
// lines, the list page by page and the report's rows in pieces or at once
// are those of the default batches; every godown from the year's start, and
// one godown in the second unit from mid-June.
TEST_P(StockLedgerTreeTest, ReadsInManySmallBatchesGiveTheLedgersOfFewBatches)
{
    QList<long long> products;
    for (int i = 0; i < 30; ++i)
        products << product(QStringLiteral("MANY %1").arg(29 - i, 2, 10, QLatin1Char('0')), 1 + i % 2);
    for (int i = 0; i < 120; ++i)
        journal(i % 3 == 0 ? 93 : 92, d(2026, 4, 1).addDays((i * 37) % 300), products[(i * 7) % products.size()], STRIP,
                1 + i % 5, 1 + i % 5);
    const auto listTexts = [](const QList<StockLedgerTree::ListRow>& rows) {
        QList<QStringList> out;
        for (const StockLedgerTree::ListRow& r : rows)
            out << (QStringList{QString::number(int(r.kind))} + r.cells);
        return out;
    };
    const auto ledgerTexts = [](const QList<StockLedger::Ledger>& ledgers) {
        return StockLedger::GroupedRows(ledgers);
    };
    const auto reportRows = [&](const StockLedger::Choice& choice, qsizetype n) {
        StockLedgerTree::RunRows rows(st(), choice, {1, 2}, datWk().isServer());
        return MadeRows(rows, n);
    };
    // Pieces by the products' index (the first, made before any page), then from the period's lines.
    const auto pieceLedgers = [&](const StockLedger::Choice& choice) {
        StockLedger::Pieces pieces(st(), choice, StockLedgerTree::ProductsOf(st(), {1, 2}));
        QList<StockLedger::Ledger> out = pieces.build(pieces.heads().mid(0, 20));
        out += pieces.build(pieces.heads().mid(20), true);
        return out;
    };
    constexpr qsizetype kAll = std::numeric_limits<qsizetype>::max();
    for (const StockLedger::Choice& choice :
         {StockLedger::Choice{.frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)},
          StockLedger::Choice{.frDate = d(2026, 6, 15), .toDate = d(2027, 3, 31), .gdnId = 1, .unitChoice = 1}}) {
        SCOPED_TRACE(choice.frDate.month());
        const QList<StockLedger::Ledger> ledgers = StockLedgerTree::Build(st(), choice, {1, 2});
        ASSERT_GT(ledgers.size(), products.size());
        const QList<QVariantList> expectedLedgers = ledgerTexts(ledgers);
        ASSERT_EQ(ledgerTexts(pieceLedgers(choice)), expectedLedgers);
        const QList<QStringList> expected = listTexts(StockLedgerTree::ListRows(
            datWk(), ReportRun::Replace(datWk(), StockLedger::GroupedTable(), 0, StockLedger::GroupedRows(ledgers))));
        const QList<QVariantList> whole = reportRows(choice, kAll);
        ASSERT_GT(whole.size(), 100);
        ASSERT_EQ(reportRows(choice, 5), whole);
        for (int batch : {1, 3}) {
            SCOPED_TRACE(batch);
            const SmallBatches small(batch);
            EXPECT_EQ(ledgerTexts(StockLedgerTree::Build(st(), choice, {1, 2})), expectedLedgers);
            EXPECT_EQ(ledgerTexts(pieceLedgers(choice)), expectedLedgers);
            StockLedgerTree::ListPages pages(st(), choice, {1, 2}, datWk().isServer(), QStringLiteral("dd/MM/yyyy"), 1);
            ExpectPagesGiveTheWholeRun<StockLedgerTree::ListRow>(pages, expected, listTexts);
            EXPECT_EQ(reportRows(choice, kAll), whole);
            EXPECT_EQ(reportRows(choice, 5), whole);
        }
    }
}

// A list's later pieces and its whole run take their lines out of one read of
// the period's only where the products still needed hold much of the
// journal's lines; the period's lines go once the last product is made.
TEST_P(StockLedgerTreeTest, ThePeriodIsReadOnceWhereTheProductsStillNeededHoldMuchOfTheJournal)
{
    QList<long long> few;
    for (int i = 0; i < 3; ++i) {
        few << product(QStringLiteral("FEW %1").arg(i), 1);
        journal(92, d(2026, 5, 1 + i), few.last(), STRIP, 1 + i, 1 + i);
    }
    const long long busy = product(QStringLiteral("BUSY"), 2);
    for (int i = 0; i < 30; ++i)
        journal(i % 2 ? 93 : 92, d(2026, 4, 1).addDays(i * 5), busy, STRIP, 2, 2);
    std::vector<StockLedger::Movement> period;
    for (long long id : few + QList<long long>{busy})
        period.push_back({.prdId = id, .docNo = QString::number(id)});
    int byIndex = 0, periodReads = 0;
    const auto lines = [&](const QList<long long>& ids) {
        return StockLedger::PieceLines(
            st(), ids,
            [&](const QList<long long>&, std::vector<StockLedger::Movement>& out) {
                ++byIndex;
                out.clear();
            },
            [&] {
                ++periodReads;
                return period;
            });
    };
    const auto ids = [](const std::vector<StockLedger::Movement>& moves) {
        QList<long long> out;
        for (const StockLedger::Movement& m : moves)
            out << m.prdId;
        return out;
    };
    std::vector<StockLedger::Movement> out;
    {
        SCOPED_TRACE("the busy product still needed");
        StockLedger::PieceLines all = lines(few + QList<long long>{busy});
        all.take({few[0]}, false, out);
        EXPECT_EQ(byIndex, 1);
        EXPECT_EQ(periodReads, 0);
        all.take({few[1], few[2]}, true, out);
        EXPECT_EQ(periodReads, 1);
        EXPECT_TRUE(all.held());
        EXPECT_EQ(ids(out), (QList<long long>{few[1], few[2]}));
        all.take({busy}, true, out);
        EXPECT_EQ(periodReads, 1);
        EXPECT_FALSE(all.held());
        EXPECT_EQ(ids(out), QList<long long>{busy});
        // A dropped list made again whole reads the period once more and keeps nothing.
        all.take(few + QList<long long>{busy}, true, out);
        EXPECT_EQ(periodReads, 2);
        EXPECT_FALSE(all.held());
        EXPECT_EQ(out.size(), 4u);
        EXPECT_EQ(byIndex, 1);
    }
    {
        SCOPED_TRACE("the busy product made first");
        byIndex = periodReads = 0;
        StockLedger::PieceLines all = lines(few + QList<long long>{busy});
        all.take({busy}, false, out);
        all.take({few[0]}, true, out);
        all.take({few[1], few[2]}, true, out);
        EXPECT_EQ(byIndex, 3);
        EXPECT_EQ(periodReads, 0);
    }
    {
        SCOPED_TRACE("a small group");
        byIndex = periodReads = 0;
        StockLedger::PieceLines small = lines(few);
        small.take(few, false, out);
        small.take({few[0]}, true, out);
        small.take(few.mid(1), true, out);
        EXPECT_EQ(byIndex, 3);
        EXPECT_EQ(periodReads, 0);
    }
    // The ledgers themselves: a small group's whole run by its products' index, the busy one's from the period.
    const StockLedger::Choice choice{.frDate = d(2026, 4, 1), .toDate = d(2027, 3, 31)};
    for (const QList<long long>& group : {few, few + QList<long long>{busy}}) {
        SCOPED_TRACE(group.size());
        StockLedger::Pieces pieces(st(), choice, group);
        const QList<StockLedger::Ledger> whole = pieces.build(pieces.heads());
        EXPECT_EQ(pieces.periodReads(), group.size() == few.size() ? 0 : 1);
        ASSERT_EQ(whole.size(), group.size());
        for (const StockLedger::Ledger& led : whole) {
            SCOPED_TRACE(led.prdId);
            expectSameLines(
                led, StockLedger::Build(st(), {.prdId = led.prdId, .frDate = choice.frDate, .toDate = choice.toDate}));
        }
    }
}

// The period's lines of every product are read by the headers' date index
// and each header's lines by theirs, with no sort of the year's lines.
TEST_P(StockLedgerTreeTest, ThePeriodsLinesReadByTheDateIndexUnsorted)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    SqlText::Where w;
    w.add(QStringLiteral("SF1.NewId = ?"), newId);
    w.add(QStringLiteral("SF1.OldId = ?"), oldId);
    w.add(QStringLiteral("SF1.DocDate >= ?"), d(2026, 4, 1));
    w.add(QStringLiteral("SF1.DocDate < ?"), d(2027, 4, 1));
    w.add(QStringLiteral("SF1.DocId <> 147"));
    QStringList lines;
    QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + StockLedger::PeriodMovementsText(w), w.params);
    while (q.next())
        lines << q.value(3).toString();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("SEARCH SF1 USING INDEX SF1_DocDate")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("SEARCH SF2 USING INDEX SF2_SF1Id")) << lines[1].toStdString();
}

// The pieces' counts of their products' lines read the kept positions by
// their key, never the year's lines; they count what the lines count, and
// the first piece takes the products whose lines fill its rows.
TEST_P(StockLedgerTreeTest, ThePiecesCountsOfLinesReadTheKeptPositionsByTheirKey)
{
    const long long a = product(QStringLiteral("COUNTED A"), 1), b = product(QStringLiteral("COUNTED B"), 1);
    for (int i = 0; i < 5; ++i)
        journal(i % 2 ? 93 : 92, d(2026, 4, 1).addDays(i), i < 3 ? a : b, STRIP, 1, 1, 0, 1 + i % 2);
    journal(147, d(2026, 5, 1), a, BOX, 1, 10);
    QVariantList params;
    const QString sql = StockSql::LinesCountText({a, b, b + 1}, params);
    if (GetParam() == BackEnd::Files) {
        const QString plan = PlanOf(yr(), sql, params);
        EXPECT_TRUE(plan.contains("SEARCH PrdPos USING INDEX sqlite_autoindex_PrdPos_1 (PrdId=?)"))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains("SF2")) << plan.toStdString();
    }
    QSqlQuery lines = yr().exec("SELECT PrdId, count(*) FROM SF2 WHERE PrdId IS NOT NULL GROUP BY PrdId");
    QMap<long long, long long> want, got;
    while (lines.next())
        want.insert(lines.value(0).toLongLong(), lines.value(1).toLongLong());
    QVariantList all;
    QSqlQuery kept = yr().exec(StockSql::LinesCountText({}, all), all);
    while (kept.next())
        got.insert(kept.value(0).toLongLong(), kept.value(1).toLongLong());
    EXPECT_FALSE(want.isEmpty());
    EXPECT_EQ(got, want);

    // COUNTED A holds 4 lines, COUNTED B 2; a product without lines adds none.
    struct Case {
        QList<long long> products;
        qsizetype rows, taken;
    };
    for (const Case& c : {Case{{a, b}, 4, 1}, Case{{a, b}, 5, 2}, Case{{b, b + 1, a}, 3, 3}, Case{{b, a}, 0, 1},
                          Case{{b + 1, b + 2}, 10, 2}}) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(StockSql::ProductsFilling(st(), c.products, c.rows), c.taken);
    }
}

TEST(StockLedgerTreeHeading, DatesAndGodown)
{
    EXPECT_EQ(StockLedgerTree::Heading(QDate(2026, 4, 1), QDate(2026, 5, 31), 0, QString()),
              QStringLiteral(" Stock Ledger  From : 01/04/2026 To : 31/05/2026   For All Godowns"));
    EXPECT_EQ(StockLedgerTree::Heading(QDate(2026, 4, 1), QDate(2026, 5, 31), 2, QStringLiteral("Shop Counter")),
              QStringLiteral(" Stock Ledger  From : 01/04/2026 To : 31/05/2026   For Godown Shop Counter"));
}

INSTANTIATE_BOTH_BACKENDS(StockLedgerTreeTest);

}  // namespace
