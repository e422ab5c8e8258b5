#include "core/Schema.h"
#include "stock/mdlPhrmTmp.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"

#include "support/StockFixture.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace {

class mdlPhrmTmpTest : public StockTest {
protected:
    long long prd = 0, b1 = 0, b2 = 0, purchaseSp = 0, saleSp = 0;

    // Batch B1 of a product whose base unit is the strip (a box is 10), in
    // base units:
    //   opening 20 (godown 1)
    //   9 Apr goods received +10, not moving stock
    //   10 Apr purchase +30 (godown 1)
    //   15 Apr sale -40 (godown 1)          15 Apr challan -5 (godown 2)
    //   20 Apr transfer issue -3 (godown 1) 20 Apr transfer receipt +3 (godown 2)
    // Batch B2 has an opening of 7.
    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prd = product();
        b1 = batch(prd, "B1", "31/Mar/2028");
        b2 = batch(prd, "B2", "30/Sep/2027");
        move(b1, 99, d(2026, 4, 1), 20, {STRIP, 0, 140, 0, 0, 9});
        move(b1, 92, d(2026, 4, 10), 30, {BOX, 100, 150.456, 110, 120, 10});
        purchaseSp = yr().value("SELECT max(SPId) FROM SP").toLongLong();
        move(b1, 94, d(2026, 4, 9), 10, {STRIP, 0, 0, 0, 0, 11}, -1, "2");
        move(b1, 93, d(2026, 4, 15), 40, {STRIP, 0, 0, 0, 0, 13});
        saleSp = yr().value("SELECT max(SPId) FROM SP").toLongLong();
        move(b1, 95, d(2026, 4, 15), 5, {STRIP, 0, 0, 0, 0, 14, 2});
        move(b1, 191, d(2026, 4, 20), 3);
        move(b1, 192, d(2026, 4, 20), 3, {STRIP, 9, 16, 11, 12, 9, 2});
        move(b1, 284, d(2026, 4, 11), 100);
        move(b2, 99, d(2026, 4, 1), 7);
    }

    double part(int p, const QDate& date, const QString& kind, int gdn = 0, int unit = 0, long long b = 0)
    {
        return mdlPhrmTmp::GetBatchBalQty(st(), yr(), p, newId, oldId, b ? b : b1, date, gdn, 0, unit, kind);
    }

    // Movements of B2 in godown 2 with every kind of stock flag, adjustments
    // without a document and a movement whose document is gone.
    void flaggedMovements()
    {
        const Move godown2{STRIP, 0, 0, 0, 0, 0, 2};
        move(b2, 92, d(2026, 5, 2), 30, godown2);
        move(b2, 93, d(2026, 5, 3), 4, godown2, -1, "0");
        // The server keeps the flag to one character; the file keeps what it was given.
        move(b2, 93, d(2026, 5, 4), 6, godown2, -1, GetParam() == BackEnd::Files ? " 1 " : "1");
        move(b2, 93, d(2026, 5, 5), 8, godown2, -1, "");
        const long long unflagged = move(b2, 93, d(2026, 5, 6), 9, godown2);
        yr().exec("UPDATE SP SET UpStk = NULL WHERE SPId = (SELECT SPId FROM PrdEntDet WHERE PrdEntDetId = ?)",
                  {unflagged});
        move(b2, 100, d(2026, 5, 7), 2, godown2, 0);
        move(b2, 101, d(2026, 5, 8), 5, Move(), 0);
        move(b2, 97, d(2026, 5, 9), 1, {STRIP, 0, 0, 0, 0, 0, 2, 2});
        const long long gone = move(b2, 96, d(2026, 5, 10), 50, godown2);
        yr().exec("DELETE FROM SP WHERE SPId = (SELECT SPId FROM PrdEntDet WHERE PrdEntDetId = ?)", {gone});
        move(b1, 93, d(2026, 5, 11), 7, godown2, -1, "0");
    }

    void companyTypes(int compType, int noCtrlOffRate)
    {
        const QString res1 = QString("000000000%1%2").arg(compType).arg(noCtrlOffRate);
        env->st.gcnSys->exec("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?", {res1, newId});
    }
};

TEST_P(mdlPhrmTmpTest, BatchBalanceParts)
{
    struct Case {
        const char* name;
        int part;
        QDate date;
        const char* kind;
        int gdn, unit;
        double expected;
    };
    const QDate yEnd(2027, 3, 31);
    const std::vector<Case> cases{
        {"Opening", 1, yEnd, "CL", 0, 0, 20},
        {"OpeningWhateverTheDate", 1, d(2026, 4, 1), "OP", 0, 0, 20},
        {"InwardSkipsRowsNotMovingStock", 2, yEnd, "CL", 0, 0, 33},
        {"Outward", 3, yEnd, "CL", 0, 0, 48},
        {"InwardBeforeTheDate", 2, d(2026, 4, 10), "OP", 0, 0, 0},
        {"InwardOnTheDate", 2, d(2026, 4, 10), "CL", 0, 0, 30},
        {"OutwardBeforeTheIssueDay", 3, d(2026, 4, 15), "op", 0, 0, 0},
        {"OutwardOnTheIssueDay", 3, d(2026, 4, 15), " cl ", 0, 0, 45},
        {"Godown2Inward", 2, yEnd, "CL", 2, 0, 3},
        {"Godown2Outward", 3, yEnd, "CL", 2, 0, 5},
        {"Godown2Opening", 1, yEnd, "CL", 2, 0, 0},
        {"OpeningInBoxes", 1, yEnd, "CL", 0, BOX, 2},
        {"OutwardInCartons", 3, yEnd, "CL", 0, CARTON, 0.96},
        {"OtherKind", 1, yEnd, "XX", 0, 0, 0},
        {"OtherPart", 4, yEnd, "CL", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(part(c.part, c.date, c.kind, c.gdn, c.unit), c.expected, 1e-9);
    }
    EXPECT_DOUBLE_EQ(part(1, yEnd, "CL", 0, 0, b2), 7);
    EXPECT_TRUE(rec.boxes.empty());

    const auto all = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, prd, yEnd, 0, 0, "CL");
    ASSERT_EQ(all.size(), 2);
    EXPECT_DOUBLE_EQ(all.value(b1).balance(), 5);
    EXPECT_DOUBLE_EQ(all.value(b1).outward, 48);
    EXPECT_DOUBLE_EQ(all.value(b2).balance(), 7);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::BatchBalances(yr(), newId, oldId, prd, d(2026, 4, 15), 1, 0, "OP").value(b1).balance(),
                     50);

    // A failing part is shown and counts nothing.
    yr().execRaw("DROP TABLE PrdEntDet");
    EXPECT_DOUBLE_EQ(part(1, d(2027, 3, 31), "CL"), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith("(Bal Qty) ")) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, "Information message");
}

// The balances of a list of batches, summed by batch in one statement, part
// for part as each batch's own balance: adjustments without a document
// count, an inward row whose document is gone or has no stock flag does not.
TEST_P(mdlPhrmTmpTest, BalancesOfListedBatchesMatchEachBatch)
{
    const long long b3 = batch(prd, "B3", "30/Jun/2027");
    move(b3, 99, d(2026, 4, 1), 12);
    move(b3, 101, d(2026, 4, 12), 4, Move(), 0);
    move(b3, 100, d(2026, 4, 13), 2, {STRIP, 0, 0, 0, 0, 0, 2}, 0);
    move(b3, 92, d(2026, 4, 14), 50, Move(), 999999);
    const long long unflagged = move(b3, 92, d(2026, 4, 16), 60);
    yr().exec("UPDATE SP SET UpStk = NULL WHERE SPId = (SELECT SPId FROM PrdEntDet WHERE PrdEntDetId = ?)",
              {unflagged});
    move(b3, 93, d(2026, 4, 18), 1);
    move(b1, 93, d(2026, 4, 18), 2, Move(), saleSp);
    const QList<long long> listed{b1, b2, b3};
    for (const char* kind : {"CL", "OP"}) {
        for (const QDate& date : {d(2026, 4, 1), d(2026, 4, 13), d(2026, 4, 15), d(2027, 3, 31)}) {
            for (int gdn : {0, 1, 2}) {
                SCOPED_TRACE(QString("%1 %2 godown %3").arg(kind, date.toString(Qt::ISODate)).arg(gdn).toStdString());
                const auto got = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, date, gdn, 0, kind);
                const auto byProduct = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, prd, date, gdn, 0, kind);
                for (long long b : listed) {
                    const StockMath::BatchBalance one =
                        mdlPhrmTmp::BalanceOfBatch(yr(), newId, oldId, b, date, gdn, 0, kind);
                    for (const auto& bal : {got.value(b), byProduct.value(b)}) {
                        EXPECT_NEAR(bal.opening, one.opening, 1e-9) << "batch " << b;
                        EXPECT_NEAR(bal.inward, one.inward, 1e-9) << "batch " << b;
                        EXPECT_NEAR(bal.outward, one.outward, 1e-9) << "batch " << b;
                    }
                }
            }
        }
    }
    const auto yearEnd = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, d(2027, 3, 31), 0, 0, "CL");
    EXPECT_DOUBLE_EQ(yearEnd.value(b3).opening, 12);
    EXPECT_DOUBLE_EQ(yearEnd.value(b3).inward, 4);
    EXPECT_DOUBLE_EQ(yearEnd.value(b3).outward, 3);
    EXPECT_DOUBLE_EQ(yearEnd.value(b1).outward, 50);
    EXPECT_TRUE(rec.boxes.empty());
}

// The balances as each movement's own document gives them (its stock flag
// read by a join), the rule every batch read follows: the opening whatever
// its document, the adjustments without a document, the others only where
// their document moves stock.
StockMath::BatchBalance joinedBalance(Connection& yr, int newId, int oldId, long long b, const QDate& before, int gdn,
                                      int loc)
{
    StockMath::BatchBalance out;
    QSqlQuery q = yr.exec("SELECT d.DocId, SP.UpStk, d.BasQty, d.GdnId, d.LocId, d.DocDate FROM PrdEntDet d LEFT JOIN "
                          "SP ON SP.SPId = d.SPId WHERE d.PrdEntId = ? AND d.NewId = ? AND d.OldId = ?",
                          {b, newId, oldId});
    while (q.next()) {
        const int docId = q.value(0).toInt();
        if ((gdn > 0 && q.value(3).toInt() != gdn) || (loc > 0 && q.value(4).toInt() != loc))
            continue;
        const double qty = q.value(2).toDouble();
        if (mdlPhrmTmp::kBatchOpening.contains(docId)) {
            out.opening += qty;
            continue;
        }
        if (q.value(5).toDate() >= before)
            continue;
        const QVariant flag = q.value(1);
        if (flag.isNull() ? !mdlPhrmTmp::kBatchJournalOnly.contains(docId) : flag.toString().trimmed() != "1")
            continue;
        if (mdlPhrmTmp::kBatchInward.contains(docId))
            out.inward += qty;
        else if (mdlPhrmTmp::kBatchOutward.contains(docId))
            out.outward += qty;
    }
    return out;
}

// Two godowns, documents that move no stock, a flag with blanks, one without
// a flag, adjustments without a document and a movement whose document is
// gone: every read of the balances gives what the movements' own documents
// give, by godown, location, date and kind.
TEST_P(mdlPhrmTmpTest, BalancesAreWhatEachMovementsOwnDocumentGives)
{
    flaggedMovements();
    const QList<long long> listed{b1, b2};
    for (const char* kind : {"CL", "OP"}) {
        for (const QDate& date : {d(2026, 4, 1), d(2026, 4, 15), d(2026, 5, 5), d(2027, 3, 31)}) {
            const QDate before = QString(kind) == "OP" ? date : date.addDays(1);
            for (int gdn : {0, 1, 2}) {
                for (int loc : {0, 1, 2}) {
                    SCOPED_TRACE(QString("%1 %2 godown %3 location %4")
                                     .arg(kind, date.toString(Qt::ISODate))
                                     .arg(gdn)
                                     .arg(loc)
                                     .toStdString());
                    const auto got = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, date, gdn, loc, kind);
                    const auto byProduct = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, prd, date, gdn, loc, kind);
                    for (long long b : listed) {
                        const StockMath::BatchBalance want = joinedBalance(yr(), newId, oldId, b, before, gdn, loc);
                        const StockMath::BatchBalance one =
                            mdlPhrmTmp::BalanceOfBatch(yr(), newId, oldId, b, date, gdn, loc, kind);
                        for (const auto& bal : {got.value(b), byProduct.value(b), one}) {
                            EXPECT_NEAR(bal.opening, want.opening, 1e-9) << "batch " << b;
                            EXPECT_NEAR(bal.inward, want.inward, 1e-9) << "batch " << b;
                            EXPECT_NEAR(bal.outward, want.outward, 1e-9) << "batch " << b;
                        }
                    }
                }
            }
        }
    }
    // B2 in godown 2 at the year's end: in 30; out the blank-padded 6, the
    // adjustment's 2 and the 1 of kind 97 (location 2).
    const auto g2 = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, d(2027, 3, 31), 2, 0, "CL").value(b2);
    EXPECT_DOUBLE_EQ(g2.opening, 0);
    EXPECT_DOUBLE_EQ(g2.inward, 30);
    EXPECT_DOUBLE_EQ(g2.outward, 9);
    EXPECT_TRUE(rec.boxes.empty());
}

// The kept balances, by every writer's order of writes: each read from the
// kept sums gives what the movements' own documents give, and the kept table
// equals the movements summed afresh.
TEST_P(mdlPhrmTmpTest, KeptBalancesFollowEveryWrite)
{
    flaggedMovements();
    const QList<long long> listed{b1, b2};
    bool undated = false;
    const auto expectJoined = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
        for (const char* kind : {"CL", "OP"})
            for (const QDate& date : {d(2026, 4, 15), d(2026, 5, 5), d(2027, 3, 31)}) {
                const QDate before = QString(kind) == "OP" ? date : date.addDays(1);
                for (int gdn : {0, 2})
                    for (int loc : {0, 2}) {
                        SCOPED_TRACE(QString("%1 %2 godown %3 location %4")
                                         .arg(kind, date.toString(Qt::ISODate))
                                         .arg(gdn)
                                         .arg(loc)
                                         .toStdString());
                        const auto kept = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, date, gdn, loc, kind,
                                                                    mdlPhrmTmp::Read::Kept);
                        const auto ofProduct = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, prd, date, gdn, loc, kind,
                                                                         mdlPhrmTmp::Read::Kept);
                        const auto fresh = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, date, gdn, loc, kind);
                        for (long long b : listed) {
                            // Undated rows count nowhere; the join's rule has no undated rows.
                            const StockMath::BatchBalance want =
                                undated ? fresh.value(b) : joinedBalance(yr(), newId, oldId, b, before, gdn, loc);
                            for (const auto& bal : {kept.value(b), ofProduct.value(b)}) {
                                EXPECT_NEAR(bal.opening, want.opening, 1e-9) << "batch " << b;
                                EXPECT_NEAR(bal.inward, want.inward, 1e-9) << "batch " << b;
                                EXPECT_NEAR(bal.outward, want.outward, 1e-9) << "batch " << b;
                            }
                        }
                    }
            }
    };
    expectJoined("as written");
    const long long sale =
        yr().value("SELECT min(PrdEntDetId) FROM PrdEntDet WHERE PrdEntId = ? AND DocId = 93", {b2}).toLongLong();
    struct Write {
        const char* name;
        const char* sql;
    };
    const Write writes[] = {
        {"quantity changed", "UPDATE PrdEntDet SET BasQty = BasQty + 0.25 WHERE PrdEntDetId = ?"},
        {"godown changed", "UPDATE PrdEntDet SET GdnId = 1 WHERE PrdEntDetId = ?"},
        {"moved to another batch", "UPDATE PrdEntDet SET PrdEntId = (SELECT min(PrdEntId) FROM PrdEnt) WHERE "
                                   "PrdEntDetId = ?"},
        {"dated after the bound", "UPDATE PrdEntDet SET DocDate = '2027-04-02' WHERE PrdEntDetId = ?"},
        {"undated", "UPDATE PrdEntDet SET DocDate = NULL WHERE PrdEntDetId = ?"},
        {"document taken off", "UPDATE PrdEntDet SET SPId = 0 WHERE PrdEntDetId = ?"},
        {"kind changed", "UPDATE PrdEntDet SET DocId = 100 WHERE PrdEntDetId = ?"},
        {"deleted", "DELETE FROM PrdEntDet WHERE PrdEntDetId = ?"},
    };
    for (const Write& w : writes) {
        const long long row =
            QString(w.name) == "moved to another batch" || QString(w.name) == "deleted"
                ? yr().value("SELECT max(PrdEntDetId) FROM PrdEntDet WHERE PrdEntId = ?", {b2}).toLongLong()
                : sale;
        yr().exec(w.sql, {row});
        undated = undated || QString(w.name) == "undated";
        expectJoined(w.name);
    }
    // The documents' flags are read with the balances, not kept.
    yr().exec("UPDATE SP SET UpStk = '0' WHERE SPId = (SELECT SPId FROM PrdEntDet WHERE PrdEntId = ? AND DocId = 92)",
              {b2});
    expectJoined("a document no longer moving stock");
    yr().exec("DELETE FROM PrdEntDet WHERE PrdEntId = ?", {b2});
    expectJoined("every row of a batch deleted");
    EXPECT_FALSE(yr().exists("SELECT 1 FROM BatchBal WHERE PrdEntId = ?", {b2}));
    EXPECT_TRUE(rec.boxes.empty());
}

// Inside the year the kept read takes the kept months after the date's
// month away from the kept sums, and the days from the date to those months:
// on every sort of day of every month, with movements in each month, a
// back-dated sale that takes the batch below zero, a bill moved into another
// month and a bill deleted, it gives what the movements' own documents give.
TEST_P(mdlPhrmTmpTest, KeptBalancesInsideTheYearAreTheMovementsOwn)
{
    flaggedMovements();
    const Move godown2{STRIP, 0, 0, 0, 0, 0, 2};
    QList<long long> sales;
    for (int i = 0; i < 12; ++i) {
        const QDate month = d(2026, 4, 1).addMonths(i);
        move(b1, 92, month.addDays(i * 7 % 28), 10 + i, {BOX, 100, 150, 110, 120, 10, 1});
        sales << move(b1, 93, month.addDays(14), 3.25 + i, {STRIP, 0, 0, 0, 0, 13, 1});
        move(b2, 93, month.addDays(month.daysInMonth() - 1), 0.5, godown2);
    }
    // Written last, dated before all: B1 below zero from 2 Apr.
    const long long backDated = move(b1, 93, d(2026, 4, 2), 50, {STRIP, 0, 0, 0, 0, 13, 1});
    const QList<long long> listed{b1, b2};
    const auto expectMovements = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
        QList<QDate> dates{d(2026, 4, 1), d(2027, 3, 31)};
        for (int i = 0; i < 12; ++i) {
            const QDate month = d(2026, 4, 1).addMonths(i);
            dates << month.addDays(1) << month.addDays(14) << month.addDays(month.daysInMonth() - 1);
        }
        for (const char* kind : {"CL", "OP"})
            for (const QDate& date : dates) {
                const QDate before = QString(kind) == "OP" ? date : date.addDays(1);
                for (int gdn : {0, 1, 2}) {
                    SCOPED_TRACE(
                        QString("%1 %2 godown %3").arg(kind, date.toString(Qt::ISODate)).arg(gdn).toStdString());
                    const auto kept = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, date, gdn, 0, kind,
                                                                mdlPhrmTmp::Read::Kept);
                    for (long long b : listed) {
                        const StockMath::BatchBalance want = joinedBalance(yr(), newId, oldId, b, before, gdn, 0);
                        EXPECT_NEAR(kept.value(b).opening, want.opening, 1e-9) << "batch " << b;
                        EXPECT_NEAR(kept.value(b).inward, want.inward, 1e-9) << "batch " << b;
                        EXPECT_NEAR(kept.value(b).outward, want.outward, 1e-9) << "batch " << b;
                    }
                }
            }
    };
    expectMovements("as written");
    // No date: every dated movement of a document moving stock, as before the months were kept.
    const auto undatedRead =
        mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, QDate(), 2, 0, "CL", mdlPhrmTmp::Read::Kept);
    const auto farOn =
        mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, d(2099, 12, 31), 2, 0, "CL", mdlPhrmTmp::Read::Kept);
    for (long long b : listed)
        EXPECT_NEAR(undatedRead.value(b).balance(), farOn.value(b).balance(), 1e-9) << "batch " << b;
    EXPECT_LT(mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, d(2026, 4, 2), 1, 0, "CL", mdlPhrmTmp::Read::Kept)
                  .value(b1)
                  .balance(),
              0);
    yr().exec("UPDATE PrdEntDet SET DocDate = ? WHERE PrdEntDetId = ?", {d(2026, 11, 3), sales[2]});
    expectMovements("a June sale moved into November");
    yr().exec("UPDATE PrdEntDet SET DocDate = ? WHERE PrdEntDetId = ?", {d(2026, 7, 31), backDated});
    expectMovements("the back-dated sale moved to a month's last day");
    yr().exec("DELETE FROM SP WHERE SPId = (SELECT SPId FROM PrdEntDet WHERE PrdEntDetId = ?)", {sales[8]});
    yr().exec("DELETE FROM PrdEntDet WHERE PrdEntDetId = ?", {sales[8]});
    expectMovements("the December sale deleted");
    EXPECT_FALSE(
        yr().exists("SELECT 1 FROM BatchMon WHERE PrdEntId = ? AND DocId = 93 AND MonDate = ?", {b1, d(2026, 12, 1)}));
    EXPECT_TRUE(rec.boxes.empty());
}

// The kept balances read with a document's own moves give what each read
// alone gives, for the document's batches, another document's and none.
TEST_P(mdlPhrmTmpTest, KeptBalancesReadWithADocumentsMovesAreWhatEachReadAloneGives)
{
    flaggedMovements();
    const long long empty = batch(prd, "B3", "31/Mar/2028");
    const QList<long long> listed{b1, b2, empty};
    const QList<int> kinds{93, 95, 97};
    for (const char* kind : {"CL", "OP"})
        for (const QDate& date : {d(2026, 4, 14), d(2026, 4, 15), d(2027, 3, 31)})
            for (int gdn : {0, 1, 2})
                for (long long spId : {saleSp, purchaseSp, 0LL}) {
                    SCOPED_TRACE(QString("%1 %2 godown %3 document %4")
                                     .arg(kind, date.toString(Qt::ISODate))
                                     .arg(gdn)
                                     .arg(spId)
                                     .toStdString());
                    const auto both = mdlPhrmTmp::KeptBalancesWithDocMoves(yr(), newId, oldId, listed, spId, kinds,
                                                                           date, gdn, 0, kind);
                    const auto kept = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, listed, date, gdn, 0, kind,
                                                                mdlPhrmTmp::Read::Kept);
                    const auto own =
                        mdlPhrmTmp::DocBatchMoves(yr(), newId, oldId, listed, spId, kinds, date, gdn, 0, kind);
                    EXPECT_EQ(both.balances.keys().size(), kept.keys().size());
                    EXPECT_EQ(both.docMoves.keys().size(), own.keys().size());
                    for (long long b : listed) {
                        for (const auto& [got, want] : {std::pair{both.balances.value(b), kept.value(b)},
                                                        {both.docMoves.value(b), own.value(b)}}) {
                            EXPECT_DOUBLE_EQ(got.opening, want.opening) << "batch " << b;
                            EXPECT_DOUBLE_EQ(got.inward, want.inward) << "batch " << b;
                            EXPECT_DOUBLE_EQ(got.outward, want.outward) << "batch " << b;
                        }
                    }
                }
    // The sale of 40 on 15 Apr in godown 1 is the bill's own move.
    const auto sale =
        mdlPhrmTmp::KeptBalancesWithDocMoves(yr(), newId, oldId, listed, saleSp, kinds, d(2027, 3, 31), 1, 0, "CL");
    EXPECT_DOUBLE_EQ(sale.docMoves.value(b1).outward, 40);
    EXPECT_FALSE(sale.docMoves.contains(b2));
    EXPECT_TRUE(rec.boxes.empty());
}

// Kept sums are added and taken away row by row: a batch whose receipts and
// issues cancel reads exactly 0, not a last-bit remainder.
TEST_P(mdlPhrmTmpTest, AKeptBatchThatIsEmptyReadsZero)
{
    const long long b = batch(prd, "B9", "31/Mar/2028");
    for (double q : {0.1, 0.2, 0.7})
        move(b, 92, d(2026, 6, 1), q);
    for (double q : {0.3, 0.35, 0.35})
        move(b, 93, d(2026, 6, 2), q);
    const StockMath::BatchBalance kept = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, QList<long long>{b},
                                                                   d(2027, 3, 31), 1, 0, "CL", mdlPhrmTmp::Read::Kept)
                                             .value(b);
    EXPECT_EQ(kept.inward, 1.0);
    EXPECT_EQ(kept.outward, 1.0);
    EXPECT_EQ(kept.balance(), 0.0);
}

// A year an older program made has no kept table: opening it makes the
// table and its trigger, and fills the table from the movements, in one go.
TEST_P(mdlPhrmTmpTest, AnOlderYearGetsItsKeptBalancesFilled)
{
    flaggedMovements();
    dropKept("BatchBal", {"PrdEntDet"});
    dropKept("BatchMon", {"PrdEntDet"});
    move(b1, 93, d(2026, 6, 1), 2);
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    EXPECT_TRUE(yr().exists("SELECT 1 FROM BatchBal WHERE PrdEntId = ?", {b2}));
    EXPECT_TRUE(yr().exists("SELECT 1 FROM BatchMon WHERE PrdEntId = ? AND MonDate = ?", {b1, d(2026, 6, 1)}));
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    // Made once: a second open changes nothing, and the trigger keeps new rows.
    Schema::update(yr(), Schema::definition("year"), Schema::Context(), Schema::Mode::MissingOnly);
    move(b1, 93, d(2026, 6, 2), 3);
    EXPECT_EQ(BooksCheck::KeptFaults(yr()), QStringList{});
    const auto fresh =
        mdlPhrmTmp::BatchBalances(yr(), newId, oldId, QList<long long>{b1, b2}, d(2027, 3, 31), 0, 0, "CL");
    const auto kept = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, QList<long long>{b1, b2}, d(2027, 3, 31), 0, 0,
                                                "CL", mdlPhrmTmp::Read::Kept);
    for (long long b : {b1, b2})
        EXPECT_NEAR(kept.value(b).balance(), fresh.value(b).balance(), 1e-9) << "batch " << b;
}

// The kept read finds the kept rows and months by their keys, the few
// movements of documents that move no stock by their document, and those
// from the bound to the kept months by the batch and date: however many rows
// the batches have, none of the others is read.
TEST_P(mdlPhrmTmpTest, KeptBalancesReadByTheirIndexes)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    for (const auto& [product, date] : {std::pair{0LL, d(2027, 3, 31)}, {prd, d(2027, 3, 31)}, {0LL, d(2026, 9, 14)}}) {
        QList<QVariantList> params;
        const QStringList sql =
            mdlPhrmTmp::KeptBatchBalancesText(newId, oldId, {b1, b2}, product, date, 1, 0, "CL", params);
        ASSERT_EQ(sql.size(), 4);
        const QStringList plans = plansOf(sql, params);
        EXPECT_TRUE(plans[0].contains("SEARCH BatchBal USING INDEX sqlite_autoindex_BatchBal_1 (PrdEntId=? AND "
                                      "NewId=? AND OldId=? AND GdnId=?)"))
            << plans[0].toStdString();
        EXPECT_TRUE(plans[3].contains("SEARCH BatchMon USING INDEX sqlite_autoindex_BatchMon_1 (PrdEntId=? AND "
                                      "NewId=? AND OldId=? AND MonDate>?)"))
            << plans[3].toStdString();
        EXPECT_TRUE(plans[1].contains("SEARCH PrdEntDet USING INDEX PrdEntDet_SPKind (SPId=?"))
            << plans[1].toStdString();
        EXPECT_TRUE(plans[1].contains("SEARCH PrdEntDet USING INDEX PrdEntDet_SPKind (SPId>?)"))
            << plans[1].toStdString();
        // By the date even in a godown: the batch's rows in the godown are all its rows.
        EXPECT_TRUE(plans[2].contains("PrdEntDet_BatchDate (PrdEntId=? AND DocDate>? AND DocDate<?)"))
            << plans[2].toStdString();
        for (const QString& plan : plans)
            EXPECT_FALSE(plan.contains("SCAN PrdEntDet") || plan.contains("SCAN BatchBal") ||
                         plan.contains("SCAN BatchMon"))
                << plan.toStdString();
    }
}

// Movements of documents gone from above the last one count in no balance,
// of kinds below the opening's and above it, beside an opening whose id is
// above every document's.
TEST_P(mdlPhrmTmpTest, AGoneDocumentsMovesOfEveryKindCountInNoKeptBalance)
{
    const long long b = batch(prd, "B7", "31/Mar/2028");
    const long long op = move(b, 99, d(2026, 4, 1), 20);
    move(b, 92, d(2026, 4, 2), 10);
    move(b, 93, d(2026, 4, 4), 3);
    QList<long long> gone;
    for (int kind : {96, 93, 192, 191})
        gone << move(b, kind, d(2026, 4, 3), 4);
    yr().exec("UPDATE PrdEntDet SET SPId = (SELECT max(SPId) FROM SP) + 50 WHERE PrdEntDetId = ?", {op});
    for (long long id : gone)
        yr().exec("DELETE FROM SP WHERE SPId = (SELECT SPId FROM PrdEntDet WHERE PrdEntDetId = ?)", {id});
    for (int gdn : {0, 1}) {
        const auto kept = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, QList<long long>{b, b2}, d(2027, 3, 31), gdn, 0,
                                                    "CL", mdlPhrmTmp::Read::Kept);
        const auto fresh =
            mdlPhrmTmp::BatchBalances(yr(), newId, oldId, QList<long long>{b, b2}, d(2027, 3, 31), gdn, 0, "CL");
        EXPECT_DOUBLE_EQ(kept.value(b).opening, 20) << "godown " << gdn;
        EXPECT_DOUBLE_EQ(kept.value(b).inward, 10) << "godown " << gdn;
        EXPECT_DOUBLE_EQ(kept.value(b).outward, 3) << "godown " << gdn;
        EXPECT_DOUBLE_EQ(kept.value(b).balance(), fresh.value(b).balance()) << "godown " << gdn;
        EXPECT_DOUBLE_EQ(kept.value(b2).balance(), 7) << "godown " << gdn;
    }
}

// The rows above the last document are a third of the lines to the server's
// planner, whatever their number: the kept read plans them in one server
// process, even where workers cost nothing and the connection's other
// reads would start them.
TEST_P(mdlPhrmTmpTest, TheServersKeptReadStartsNoWorkers)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the server's planner only";
    QList<QVariantList> params;
    const QStringList sql =
        mdlPhrmTmp::KeptBatchBalancesText(newId, oldId, {b1, b2}, 0, d(2026, 9, 1), 1, 0, "CL", params, true);
    ASSERT_EQ(sql.size(), 3);
    // Another batch's year of lines, for the planner to weigh.
    yr().exec("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, DocId, DocDate, BasQty) "
              "SELECT 100000 + g, 999999, ?, ?, 1, 0, g, 93, ?, 1 FROM generate_series(1, 20000) AS g",
              {newId, oldId, d(2026, 5, 1)});
    yr().execRaw(QStringLiteral("ANALYZE PrdEntDet"));
    for (const char* set : {"parallel_setup_cost = 0", "parallel_tuple_cost = 0", "min_parallel_table_scan_size = 0",
                            "min_parallel_index_scan_size = 0", "enable_seqscan = off"})
        yr().execRaw(QStringLiteral("SET ") + QLatin1String(set));
    const QString asOtherReads = PlanOf(yr(), sql[1], params[1]);
    QString asKept;
    {
        const LongRead one(yr(), LongRead::Workers::None);
        asKept = PlanOf(yr(), sql[1], params[1]);
    }
    yr().execRaw(QStringLiteral("RESET ALL"));
    EXPECT_TRUE(asOtherReads.contains("Gather")) << asOtherReads.toStdString();
    EXPECT_FALSE(asKept.contains("Gather")) << asKept.toStdString();
    EXPECT_TRUE(asKept.contains("prdentdet_spkind")) << asKept.toStdString();
}

// On the server a kept read binds the listed batches as one array, however
// many there are, and its one statement, as the planner takes it on a year of
// some thousands of movements (with its statistics), still reaches the
// batches' rows by their index in each of its parts, whether planned for its
// values or once for any: a busy batch's movements are read, nobody else's.
TEST_P(mdlPhrmTmpTest, TheServersKeptReadBindsItsBatchesAsOneArrayAndReadsThemByIndex)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "the file binds a list of values";
    for (int i = 0; i < 300; ++i)
        move(b1, 93, d(2026, 5, 1).addDays(i % 200), 0.01);
    manyOtherMovements();
    QList<long long> many{b1, b2};
    for (long long id = 1000; id < 1400; ++id)
        many << id;
    QList<QVariantList> few, lots;
    const QStringList sql =
        mdlPhrmTmp::KeptBatchBalancesText(newId, oldId, {b1, b2}, 0, d(2026, 9, 1), 1, 0, "CL", few, true);
    mdlPhrmTmp::KeptBatchBalancesText(newId, oldId, many, 0, d(2026, 9, 1), 1, 0, "CL", lots, true);
    ASSERT_EQ(sql.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(few[i].size(), lots[i].size()) << sql[i].toStdString();
        EXPECT_LT(lots[i].size(), many.size()) << sql[i].toStdString();
    }
    QVariantList params, manyParams;
    const QString joined =
        mdlPhrmTmp::KeptBatchBalancesServerText(newId, oldId, {b1, b2}, d(2026, 9, 1), 1, 0, "CL", params);
    EXPECT_EQ(mdlPhrmTmp::KeptBatchBalancesServerText(newId, oldId, many, d(2026, 9, 1), 1, 0, "CL", manyParams),
              joined);
    EXPECT_EQ(manyParams.size(), params.size());
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "planned once" : "planned for the values");
        const QString whole = once ? GenericPlanOf(yr(), joined, params) : PlanOf(yr(), joined, params);
        // The plan of each part: the kept sums (k), the movements of
        // documents not moving stock (m) and those after the bound (l).
        QStringList plans;
        for (const char* from : {"Subquery Scan on k ", "Subquery Scan on m ", "Subquery Scan on l "}) {
            const qsizetype at = whole.indexOf(QLatin1String(from));
            ASSERT_GE(at, 0) << from << "\n" << whole.toStdString();
            plans << whole.mid(at);
        }
        plans[0] = plans[0].left(plans[0].size() - plans[1].size());
        plans[1] = plans[1].left(plans[1].size() - plans[2].size());
        const QString array = once ? QStringLiteral("Index Cond: \\(\\(prdentid = ANY \\(\\$\\d+\\)\\)")
                                   : QStringLiteral("Index Cond: \\(\\(prdentid = ANY");
        EXPECT_TRUE(plans[0].contains(QRegularExpression(array))) << plans[0].toStdString();
        // The kept months after the date's by their key too.
        EXPECT_TRUE(plans[0].contains("batchmon_pkey")) << plans[0].toStdString();
        EXPECT_TRUE(plans[2].contains(QRegularExpression(array))) << plans[2].toStdString();
        // Above the last document the openings' rows are passed over in the index.
        EXPECT_TRUE(plans[1].contains("prdentdet_spkind")) << plans[1].toStdString();
        if (!once)
            for (const char* kind : {"AND (docid < 99))", "AND (docid > 99))"})
                EXPECT_TRUE(plans[1].contains(QRegularExpression(
                    "Index Cond: \\(\\(spid > \\$\\d+\\) AND \\(spid > 0\\) " + QRegularExpression::escape(kind))))
                    << kind << "\n"
                    << plans[1].toStdString();
        EXPECT_FALSE(whole.contains("Seq Scan")) << whole.toStdString();
        for (const QString& plan : {plans[0], plans[2]})
            EXPECT_FALSE(plan.contains(QRegularExpression("Filter: .*prdentid = ANY"))) << plan.toStdString();
    }
    // The busy batch's balance is what the fresh sums give.
    const auto kept =
        mdlPhrmTmp::BatchBalances(yr(), newId, oldId, many, d(2026, 9, 1), 1, 0, "CL", mdlPhrmTmp::Read::Kept);
    const auto fresh = mdlPhrmTmp::BatchBalances(yr(), newId, oldId, many, d(2026, 9, 1), 1, 0, "CL");
    EXPECT_EQ(kept.keys().size(), fresh.keys().size());
    for (long long b : {b1, b2})
        EXPECT_NEAR(kept.value(b).balance(), fresh.value(b).balance(), 1e-9) << "batch " << b;
}

// The balances of a bill's batches in its godown read the batch movements'
// index alone, in its order: no document is looked up, nothing is sorted.
TEST_P(mdlPhrmTmpTest, BatchBalancesReadTheBatchAndGodownIndexAlone)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    for (const char* kind : {"CL", "OP"}) {
        QVariantList params;
        const QString sql = mdlPhrmTmp::BatchBalancesText(newId, oldId, {b1, b2}, d(2027, 3, 31), 1, 1, kind, params);
        QStringList lines;
        QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql, params);
        while (q.next())
            lines << q.value(3).toString();
        const std::string plan = lines.join('\n').toStdString();
        EXPECT_TRUE(lines.join('\n').contains(
            "SEARCH PrdEntDet USING COVERING INDEX PrdEntDet_BatchGodown (PrdEntId=? AND GdnId=?)"))
            << plan;
        EXPECT_TRUE(lines.join('\n').contains("SP USING COVERING INDEX SP_StockFlag (UpStk")) << plan;
        for (const char* never : {"SCAN", "TEMP B-TREE", "INTEGER PRIMARY KEY"})
            EXPECT_FALSE(lines.join('\n').contains(never)) << never << "\n" << plan;
    }
}

TEST_P(mdlPhrmTmpTest, ReceiptsIssuesAndBalanceAtTheStart)
{
    auto recIss = [&](const QDate& fr, const QDate& to, int p, int unit = 0) {
        return mdlPhrmTmp::GetBatchRecIss(st(), yr(), newId, oldId, 0, 0, prd, fr, to, b1, p, unit);
    };
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 9), d(2026, 4, 9), 1), 0);
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 10), d(2026, 4, 16), 1), 30);
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 12), d(2026, 4, 15), 2), 45);
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 12), d(2026, 4, 15), 2, BOX), 4.5);
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 12), d(2026, 4, 16), 3), 50);
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 16), d(2026, 4, 30), 3), 5);
    // From the year's first day only the opening rows stand before it.
    EXPECT_DOUBLE_EQ(recIss(st().gdtFrDate, d(2026, 4, 30), 3), 20);
    EXPECT_DOUBLE_EQ(recIss(d(2026, 4, 1), d(2026, 4, 30), 4), 0);
}

TEST_P(mdlPhrmTmpTest, EditsAndDateChangesMustNotDriveTheBatchNegative)
{
    // Godown 1: 15 Apr balance 10, 20 Apr 7; the purchase holds 30.
    auto allow = [&](double qty, int unit) {
        return mdlPhrmTmp::AllowEditDel(st(), yr(), newId, oldId, d(2026, 4, 10), 1, 0, unit, prd, b1,
                                        QString::number(purchaseSp), 92, qty);
    };
    EXPECT_TRUE(allow(23, STRIP));
    EXPECT_TRUE(allow(2.3, BOX));  // the line's unit is converted into strips
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(allow(2.2, BOX));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "Stock of batch No. B1 31/Mar/2028 will go negative.");
    EXPECT_EQ(rec.boxes[0].title, "Information message");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_FALSE(allow(0, STRIP));  // removing the line
    // Issues before the date are not walked: from 16 Apr only the 20 Apr issue counts.
    EXPECT_TRUE(mdlPhrmTmp::AllowEditDel(st(), yr(), newId, oldId, d(2026, 4, 16), 1, 0, STRIP, prd, b1,
                                         QString::number(purchaseSp), 92, 23));
    EXPECT_FALSE(mdlPhrmTmp::AllowEditDel(st(), yr(), newId, oldId, d(2026, 4, 16), 1, 0, STRIP, prd, b1,
                                          QString::number(purchaseSp), 92, 22));

    // Opening stock is checked against its opening rows.
    {
        auto allow = [&](double qty) {
            return mdlPhrmTmp::AllowEditDel(st(), yr(), newId, oldId, st().gdtFrDate, 1, 1, STRIP, prd, b1, QString(),
                                            99, qty);
        };
        EXPECT_TRUE(allow(13));
        EXPECT_FALSE(allow(12));
    }

    // Moving the purchase later.
    {
        auto allow = [&](const QDate& newDate) {
            return mdlPhrmTmp::AllowDateChange(st(), yr(), newId, oldId, d(2026, 4, 10), newDate, 1, 0, 0, prd, b1,
                                               QString::number(purchaseSp), 92);
        };
        EXPECT_TRUE(allow(d(2026, 4, 5)));
        EXPECT_TRUE(allow(d(2026, 4, 15)));
        EXPECT_FALSE(allow(d(2026, 4, 16)));
    }
}

TEST_P(mdlPhrmTmpTest, BatchRates)
{
    const QDate yEnd(2027, 3, 31);
    auto batchRate = [&](const QDate& date, int unit, int selector, int gdn = 0) {
        return mdlPhrmTmp::GetBatchRate(st(), yr(), newId, oldId, b1, date, unit, gdn, 0, selector);
    };
    // The transfer receipt is the newest inward movement.
    EXPECT_DOUBLE_EQ(batchRate(yEnd, STRIP, 1), 9);
    EXPECT_DOUBLE_EQ(batchRate(yEnd, STRIP, 2), 16);
    // Before it the purchase, whose rates are per box.
    EXPECT_DOUBLE_EQ(batchRate(d(2026, 4, 19), STRIP, 1), 10);
    EXPECT_DOUBLE_EQ(batchRate(d(2026, 4, 19), BOX, 2), 150.456);
    EXPECT_DOUBLE_EQ(batchRate(d(2026, 4, 19), BOX, 3), 110);
    EXPECT_DOUBLE_EQ(batchRate(d(2026, 4, 19), BOX, 4), 120);
    EXPECT_DOUBLE_EQ(batchRate(d(2026, 4, 19), BOX, 5), 0);
    EXPECT_DOUBLE_EQ(batchRate(yEnd, STRIP, 1, 1), 10);  // godown 1 has no transfer receipt
    // On one date the higher Rate1 wins.
    move(b1, 96, d(2026, 4, 19), 1, {STRIP, 7, 0, 200, 0});
    move(b1, 96, d(2026, 4, 19), 1, {STRIP, 8, 0, 100, 0});
    EXPECT_DOUBLE_EQ(batchRate(d(2026, 4, 19), STRIP, 1), 7);
    EXPECT_TRUE(rec.boxes.empty());

    // Without the transfer kinds: the latest inward movement is the purchase,
    // not the earlier opening row.
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchInRate(yr(), newId, oldId, prd, b1, d(2026, 4, 18), 0, 0, 1), 150.46);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchInRate(yr(), newId, oldId, prd, b1, d(2026, 4, 18), 0, 0, 2), 110);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchInRate(yr(), newId, oldId, prd, b1, d(2026, 4, 18), 0, 0, 3), 120);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchInRate(yr(), newId, oldId, prd, b1, d(2026, 4, 8), 0, 0, 1), 140);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchInRate(yr(), newId, oldId, prd, b1, d(2026, 4, 18), 0, 0, 4), 0);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchInRate(yr(), newId, oldId, prd, b1, d(2026, 4, 18), 2, 0, 1), 0);

    // The first purchase-type and sales-type movements, in the order written.
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchPurRate(yr(), newId, oldId, prd, b1, yEnd, 0, 0), 10);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchPurRate(yr(), newId, oldId, prd, b1, d(2026, 4, 8), 0, 0), 0);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchSalRate(yr(), newId, oldId, prd, b1, yEnd, 0, 0), 13);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchSalRate(yr(), newId, oldId, prd, b1, yEnd, 2, 0), 14);
    // Batch 0: the product's latest purchase-type line.
    line(doc(92, d(2026, 5, 1)), {prd, BOX, 2, 100, 10.5});
    line(doc(94, d(2026, 6, 1)), {prd, BOX, 2, 100, 11.5});
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchPurRate(yr(), newId, oldId, prd, 0, d(2026, 5, 31), 0, 0), 10.5);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::GetBatchPurRate(yr(), newId, oldId, prd, 0, yEnd, 0, 0), 11.5);
}

// The rates a save reads for all its lines at once are those each line
// reads alone: the newest inward movement by date, then Rate1 and Rate2
// highest, then the newest row; converted into the line's unit; 0s for a
// batch without an inward movement and for batch 0.
TEST_P(mdlPhrmTmpTest, RatesOfAllLinesAreEachLinesOwn)
{
    const long long b3 = batch(prd, "B3", "30/Jun/2027");
    move(b3, 92, d(2026, 4, 2), 10, {BOX, 1, 0, 300, 400});
    move(b3, 92, d(2026, 4, 12), 5, {STRIP, 2, 0, 50, 10});
    move(b3, 96, d(2026, 4, 12), 5, {STRIP, 3, 0, 50, 20});
    move(b3, 101, d(2026, 4, 12), 5, {STRIP, 4, 0, 50, 20}, 0);
    move(b3, 94, d(2026, 4, 12), 5, {STRIP, 5, 0, 40, 90, 0, 2});
    const long long b4 = batch(prd, "B4", "31/Dec/2027");
    move(b4, 93, d(2026, 4, 14), 1);
    const QList<mdlPhrmTmp::BatchUnit> lines{{b1, STRIP}, {b1, BOX},   {b2, STRIP}, {b3, STRIP},
                                             {b3, BOX},   {b4, STRIP}, {0, STRIP},  {b1, STRIP}};
    const QList<QList<int>> selectorSets{{3, 4}, {1, 2, 3, 4, 5}, {5}};
    for (const QList<int>& selectors : selectorSets) {
        for (const QDate& date : {d(2026, 4, 1), d(2026, 4, 10), d(2026, 4, 12), d(2026, 4, 19), d(2027, 3, 31)}) {
            for (int gdn : {0, 1, 2}) {
                for (int loc : {0, 1, 2}) {
                    SCOPED_TRACE(QString("%1 godown %2 location %3 selectors %4")
                                     .arg(date.toString(Qt::ISODate))
                                     .arg(gdn)
                                     .arg(loc)
                                     .arg(selectors.size())
                                     .toStdString());
                    const auto got =
                        mdlPhrmTmp::ReadBatchRatesOf(st(), yr(), newId, oldId, date, gdn, loc, selectors, lines);
                    EXPECT_EQ(got.size(), lines.size() - 1);
                    for (const mdlPhrmTmp::BatchUnit& l : lines) {
                        const QList<double> one = l.first > 0
                                                      ? mdlPhrmTmp::ReadBatchRates(st(), yr(), newId, oldId, l.first,
                                                                                   date, l.second, gdn, loc, selectors)
                                                      : QList<double>(selectors.size(), 0.0);
                        EXPECT_EQ(got.value(l), one) << "batch " << l.first << " unit " << l.second;
                    }
                }
            }
        }
    }
    const auto yearEnd = mdlPhrmTmp::ReadBatchRatesOf(st(), yr(), newId, oldId, d(2027, 3, 31), 0, 0, {1, 3, 4}, lines);
    EXPECT_EQ(yearEnd.value({b1, STRIP}), (QList<double>{9, 11, 12}));  // the transfer receipt
    EXPECT_EQ(yearEnd.value({b3, STRIP}), (QList<double>{4, 50, 20}));  // the newest of the tie
    EXPECT_EQ(yearEnd.value({b4, STRIP}), (QList<double>{0, 0, 0}));
    const auto godown1 =
        mdlPhrmTmp::ReadBatchRatesOf(st(), yr(), newId, oldId, d(2026, 4, 30), 1, 0, {3, 4}, {{b1, STRIP}, {b1, BOX}});
    EXPECT_EQ(godown1.value({b1, STRIP}), (QList<double>{11, 12}));  // the purchase's box rates in strips
    EXPECT_EQ(godown1.value({b1, BOX}), (QList<double>{110, 120}));
    EXPECT_TRUE(rec.boxes.empty());
}

// The rates a save reads for its batches reach each batch's inward
// movements alone through an index (on the server the inward rows' own, in
// one descent a batch): a busy batch's sales are never read (with the kinds
// as one list over the batch index the server read them all and tested each).
TEST_P(mdlPhrmTmpTest, TheBatchRatesReadOnlyTheBatchesInwardRowsByIndex)
{
    const bool server = GetParam() != BackEnd::Files;
    for (int gdn : {0, 1}) {
        SCOPED_TRACE(gdn);
        QVariantList params;
        QString sql =
            mdlPhrmTmp::BatchRatesOfText(newId, oldId, d(2026, 4, 30), gdn, 1, {3, 4}, {b1, b2}, server, params);
        QStringList lines;
        if (server) {
            sql = WithValuesInText(sql, params);
            // The planner reads a few test rows whole unless told not to.
            yr().execRaw(QStringLiteral("SET enable_seqscan = off"));
            QSqlQuery q = yr().exec("EXPLAIN " + sql);
            while (q.next())
                lines << q.value(0).toString();
            yr().execRaw(QStringLiteral("RESET enable_seqscan"));
        } else {
            QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql, params);
            while (q.next())
                lines << q.value(3).toString();
        }
        const std::string plan = lines.join('\n').toStdString();
        const qsizetype byIndex = std::count_if(lines.begin(), lines.end(), [&](const QString& l) {
            return server ? l.contains("Index Cond: ((prdentid = ANY") && l.contains("(docdate < ")
                          : l.contains(QRegularExpression("SEARCH PrdEntDet USING INDEX PrdEntDet_Batch\\w+ "
                                                          "\\(PrdEntId=\\?( AND GdnId=\\?)? AND DocId=\\?"));
        });
        // The file reads the kinds of each batch in one step of its index.
        EXPECT_EQ(byIndex, 1) << plan;
        if (server) {
            EXPECT_TRUE(lines.join('\n').contains("prdentdet_batchinward")) << plan;
            EXPECT_FALSE(lines.join('\n').contains("(docid = ")) << plan;
        }
        for (const QString& l : lines)
            EXPECT_FALSE(l.contains("SCAN PrdEntDet") || (l.contains("Filter") && l.contains("docid"))) << plan;
    }
}

// The BasRate of each batch's first written movement of the kinds, up to
// the date: not its earliest dated, and never of another kind.
TEST_P(mdlPhrmTmpTest, TheFirstWrittenMovementOfTheKindsGivesItsBasRate)
{
    const long long sold = batch(prd, "B3", "31/Mar/2028");
    move(sold, 93, d(2026, 4, 2), 1, {STRIP, 0, 0, 0, 0, 77});
    struct Case {
        const char* name;
        QList<int> kinds;
        QDate upTo;
        double b1Rate;
    };
    const Case cases[] = {
        {"the opening, written first", mdlPhrmTmp::kBatchInRateKinds, d(2027, 3, 31), 9},
        {"the purchase, written before the earlier received goods", mdlPhrmTmp::kBatchPurKinds, d(2027, 3, 31), 10},
        {"the received goods, the purchase after the date", mdlPhrmTmp::kBatchPurKinds, d(2026, 4, 9), 11},
        {"the sale", {93}, d(2027, 3, 31), 13},
    };
    for (const Case& c : cases) {
        SqlText::Where rest;
        rest.add(QStringLiteral("NewId = ?"), newId);
        rest.add(QStringLiteral("OldId = ?"), oldId);
        rest.add(QStringLiteral("DocDate < ?"), c.upTo.addDays(1));
        const auto rates = mdlPhrmTmp::FirstMoveBasRates(yr(), {b1, b2, sold}, c.kinds, rest, "Rates");
        EXPECT_EQ(rates.value(b1, -1), c.b1Rate) << c.name;
        EXPECT_EQ(rates.contains(b2), c.kinds.contains(99)) << c.name;
        EXPECT_EQ(rates.contains(sold), c.kinds.contains(93)) << c.name;
    }
}

// That read reaches each batch's movements one kind at a time through an
// index, as the planner takes it for a year's statistics: a busy batch's
// sales are never read.
TEST_P(mdlPhrmTmpTest, TheFirstMovementsReadEachKindByIndex)
{
    const bool server = GetParam() != BackEnd::Files;
    if (server)
        manyOtherMovements();
    SqlText::Where rest;
    rest.add(QStringLiteral("NewId = ?"), newId);
    rest.add(QStringLiteral("OldId = ?"), oldId);
    rest.add(QStringLiteral("DocDate < ?"), d(2026, 5, 1));
    QVariantList params;
    const QString sql =
        mdlPhrmTmp::FirstMoveBasRatesText({b1, b2}, mdlPhrmTmp::kBatchInRateKinds, rest, server, params);
    const QString plan = server ? GenericPlanOf(yr(), sql, params) : PlanOf(yr(), sql, params);
    const QStringList lines = plan.split('\n');
    const qsizetype byKind = std::count_if(lines.begin(), lines.end(), [&](const QString& l) {
        return server ? l.contains(QRegularExpression("Index Cond: \\(\\(prdentid = ANY \\(\\$\\d+\\)\\) AND "
                                                      "\\(docid = \\$\\d+\\)"))
                      : l.contains("SEARCH PrdEntDet USING INDEX PrdEntDet_BatchKind (PrdEntId=? AND DocId=?");
    });
    EXPECT_EQ(byKind, server ? mdlPhrmTmp::kBatchInRateKinds.size() : 1) << plan.toStdString();
    for (const QString& l : lines)
        EXPECT_FALSE(l.contains("SCAN PrdEntDet") || l.contains("Seq Scan") ||
                     (l.contains("Filter") && l.contains("docid")))
            << plan.toStdString();
}

TEST_P(mdlPhrmTmpTest, RatesFromTheLastTransactions)
{
    auto mrp = [&](const QDate& date, int unit) {
        return mdlPhrmTmp::GetMRPfrPur(*env->st.gcnSys, mst(), yr(), newId, oldId, date, prd, 0, 0, 0, unit);
    };
    EXPECT_DOUBLE_EQ(mrp(d(2026, 5, 31), STRIP), 0);
    opening(prd, STRIP, 1, 1, 0, 1, 1, 9, 14.5);
    EXPECT_DOUBLE_EQ(mrp(d(2026, 5, 31), STRIP), 14.5);
    line(doc(92, d(2026, 5, 1)), {prd, BOX, 1, 100, 10, 150});
    line(doc(92, d(2026, 6, 10)), {prd, BOX, 1, 100, 10, 160});
    line(doc(93, d(2026, 6, 11)), {prd, BOX, 1, 100, 10, 999});
    EXPECT_DOUBLE_EQ(mrp(d(2026, 5, 31), STRIP), 15);
    EXPECT_DOUBLE_EQ(mrp(d(2026, 6, 30), BOX), 160);
    // A purchase without an MRP falls back to the opening stock.
    line(doc(92, d(2026, 7, 1)), {prd, BOX, 1, 100, 10, 0});
    EXPECT_DOUBLE_EQ(mrp(d(2026, 7, 1), BOX), 14.5);

    // The rate proposed for a party from the last line.
    {
        for (auto [act, mwll] : {std::pair{501, "2"}, {502, "3"}, {503, "4"}, {505, "1"}})
            TestAccountDetail(st()).actId(act).wholesaleRetail(QString(mwll)).insert();
        line(doc(93, d(2026, 4, 1)), {prd, BOX, 1, 100, 10, 140, 80, 120});
        line(doc(93, d(2026, 5, 1)), {prd, BOX, 1, 120, 12, 150, 90, 130});
        line(doc(95, d(2026, 5, 2)), {prd, BOX, 1, 999, 99, 999, 999, 999});
        rate(prd, {"1", 0, d(2026, 4, 1), STRIP, 0, 55, 65});
        auto lst = [&](long long party, int unit, int kind, const QDate& date = QDate(2026, 5, 31)) {
            return mdlPhrmTmp::GetPrtyLstRate(*env->st.gcnSys, mst(), yr(), newId, oldId, date, prd, "93,210", party, 0,
                                              0, unit, kind);
        };
        companyTypes(3, 0);
        EXPECT_DOUBLE_EQ(lst(502, BOX, 1), 120);   // same type as the company: the line's rate
        EXPECT_DOUBLE_EQ(lst(502, STRIP, 1), 12);  // in another unit: its base rate
        EXPECT_DOUBLE_EQ(lst(501, STRIP, 1), 9);   // stockist: Disc2Rate, per box
        EXPECT_DOUBLE_EQ(lst(503, BOX, 1), 150);   // end customer: MRP
        EXPECT_DOUBLE_EQ(lst(504, BOX, 1), 150);   // no ActDet row: type 0
        EXPECT_DOUBLE_EQ(lst(505, BOX, 1), 0);     // super stockist to a retail shop
        EXPECT_DOUBLE_EQ(lst(501, STRIP, 2), 15);  // kind 2: MRP
        EXPECT_DOUBLE_EQ(lst(501, BOX, 3), 0);
        EXPECT_DOUBLE_EQ(lst(502, BOX, 1, d(2026, 4, 30)), 100);
        EXPECT_DOUBLE_EQ(lst(502, BOX, 1, d(2026, 3, 31)), 0);
        companyTypes(2, 0);
        EXPECT_DOUBLE_EQ(lst(502, BOX, 1), 130);  // retail shop of a stockist: Disc2Val
        EXPECT_DOUBLE_EQ(lst(501, BOX, 1), 120);
        companyTypes(2, 2);  // option 11 "2": the master rates
        EXPECT_DOUBLE_EQ(lst(502, STRIP, 1), 55);
        EXPECT_DOUBLE_EQ(lst(502, BOX, 2), 650);
        EXPECT_EQ(mdlPhrmTmp::GetPartyType(mst(), 502), 3);
        EXPECT_EQ(mdlPhrmTmp::GetPartyType(mst(), 504), 0);
        EXPECT_EQ(mdlPhrmTmp::GetCompType(*env->st.gcnSys, newId), 2);
    }
}

// A line's fill takes the party's rate and the MRP from one read of the
// product's last purchase line: both always from the same line, each as the
// single-kind look-up gives it, for every company option and unit.
TEST_P(mdlPhrmTmpTest, TheRateAndMrpOfTheLastPurchaseComeFromOneLine)
{
    const long long p = product(QStringLiteral("ZINCOVIT"));
    for (auto [act, mwll] : {std::pair{501, "2"}, {502, "3"}, {503, "4"}, {505, "1"}})
        TestAccountDetail(st()).actId(act).wholesaleRetail(QString(mwll)).insert();
    // Every line's figures differ, so a rate of one line beside an MRP of
    // another shows. Latest first: by date, then bill, then line.
    line(doc(92, d(2026, 5, 1)), {p, BOX, 1, 100, 10, 150, 80, 90});
    line(doc(92, d(2026, 5, 5)), {p, BOX, 1, 110, 11, 160, 81, 91});
    const long long later = doc(92, d(2026, 5, 5));
    line(later, {p, BOX, 1, 120, 12, 170, 82, 92});
    line(later, {p, BOX, 1, 130, 13, 180, 85, 95});
    line(doc(92, d(2026, 5, 8)), {p, BOX, 1, 140, 14, 190, 86, 96, 2});  // godown 2
    line(doc(93, d(2026, 5, 9)), {p, BOX, 1, 999, 99, 999, 99, 99});     // a sale
    line(doc(92, d(2026, 5, 20)), {p, BOX, 1, 150, 15, 200, 87, 97});    // after the date
    rate(p, {"1", 0, d(2026, 4, 1), STRIP, 0, 55, 65});
    struct Case {
        const char* name;
        int compType, option11;
        long long party;
        int unit, gdn;
        QDate date;
        double rate, mrp;
    };
    const QDate on = d(2026, 5, 10);
    const std::vector<Case> cases{
        {"party of the company's type, in the line's unit", 3, 0, 502, BOX, 1, on, 130, 180},
        {"party of the company's type, in strips: the base rate", 3, 0, 502, STRIP, 1, on, 13, 18},
        {"party of the company's type, in cartons", 3, 0, 502, CARTON, 1, on, 650, 900},
        {"stockist: the second discount rate", 3, 0, 501, STRIP, 1, on, 8.5, 18},
        {"retail shop of a stockist: the second discount value", 2, 0, 502, BOX, 1, on, 95, 180},
        {"end customer: the MRP both", 3, 0, 503, STRIP, 1, on, 18, 18},
        {"no party row: the MRP both", 3, 0, 504, BOX, 1, on, 180, 180},
        {"super stockist to a retail shop: no rate", 3, 0, 505, BOX, 1, on, 0, 180},
        {"super stockist of a super stockist", 1, 0, 505, BOX, 1, on, 130, 180},
        {"every godown: the other godown's later line", 3, 0, 502, BOX, 0, on, 140, 190},
        {"before the later bills: the first line", 3, 0, 502, BOX, 1, d(2026, 5, 4), 100, 150},
        {"before any purchase: nothing", 3, 0, 502, BOX, 1, d(2026, 4, 30), 0, 0},
        {"option 11 is 2: the master's rate and MRP", 3, 2, 502, BOX, 1, on, 550, 650},
        {"option 11 is 2, in strips", 2, 2, 501, STRIP, 1, on, 55, 65},
    };
    using Parts = mdlPhrmTmp::LastRateParts;
    auto both = [&](const Case& c, Parts parts) {
        return mdlPhrmTmp::GetPrtyLstRates(*env->st.gcnSys, mst(), yr(), newId, oldId, c.date, p, "92", c.party, c.gdn,
                                           0, c.unit, parts);
    };
    auto single = [&](const Case& c, int kind) {
        return mdlPhrmTmp::GetPrtyLstRate(*env->st.gcnSys, mst(), yr(), newId, oldId, c.date, p, "92", c.party, c.gdn,
                                          0, c.unit, kind);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        companyTypes(c.compType, c.option11);
        const mdlPhrmTmp::PartyLastRates r = both(c, Parts::Both);
        EXPECT_DOUBLE_EQ(r.rate, c.rate);
        EXPECT_DOUBLE_EQ(r.mrp, c.mrp);
        EXPECT_DOUBLE_EQ(single(c, 1), c.rate);
        EXPECT_DOUBLE_EQ(single(c, 2), c.mrp);
        // A part not asked for is left at 0.
        EXPECT_DOUBLE_EQ(both(c, Parts::Rate).rate, c.rate);
        EXPECT_DOUBLE_EQ(both(c, Parts::Rate).mrp, 0);
        EXPECT_DOUBLE_EQ(both(c, Parts::Mrp).rate, 0);
        EXPECT_DOUBLE_EQ(both(c, Parts::Mrp).mrp, c.mrp);
    }
    EXPECT_TRUE(rec.boxes.empty());
    if (!yr().isServer())
        return;
    // One run of the line's statement (one kept form with a godown, one
    // without) and of the company's options for both.
    companyTypes(3, 0);
    auto runs = [](Connection& cn, const char* text) {
        const QList<int> each = KeptRuns(cn, QString::fromLatin1(text));
        return std::accumulate(each.begin(), each.end(), 0);
    };
    const char* lineSql = "SPDet.Disc2Val, SPDet.UnitId FROM SP INNER JOIN SPDet";
    const char* optionsSql = "NewRes1, NewRes2, NewRes3 from NewMst";
    const int lineRuns = runs(yr(), lineSql);
    const int optionRuns = runs(*env->st.gcnSys, optionsSql);
    ASSERT_GT(lineRuns, 0);
    ASSERT_GT(optionRuns, 0);
    both(cases[0], Parts::Both);
    EXPECT_EQ(runs(yr(), lineSql), lineRuns + 1);
    EXPECT_EQ(runs(*env->st.gcnSys, optionsSql), optionRuns + 1);
}

INSTANTIATE_BOTH_BACKENDS(mdlPhrmTmpTest);

// The batch reads bind the rate kinds from kBatchRateKinds and the schema's
// partial index lists them again: a kind in one and not the other leaves
// the server's planner without the index for those reads, or the index
// without rows they want.
TEST(mdlPhrmTmpSchema, TheBatchInwardIndexListsTheRateKinds)
{
    const Schema::Index* index = nullptr;
    for (const Schema::Step& step : Schema::definition("year").steps)
        if (const auto* i = std::get_if<Schema::Index>(&step);
            i && i->table == QLatin1String("PrdEntDet") && i->name == QLatin1String("BatchInward"))
            index = i;
    ASSERT_NE(index, nullptr);
    const QRegularExpressionMatch m =
        QRegularExpression(R"(^\s*DocId\s+IN\s*\(([^()]*)\)\s*$)", QRegularExpression::CaseInsensitiveOption)
            .match(index->where);
    ASSERT_TRUE(m.hasMatch()) << index->where.toStdString();
    QList<int> kinds;
    for (const QString& k : m.captured(1).split(QLatin1Char(','))) {
        bool ok = false;
        kinds << k.trimmed().toInt(&ok);
        EXPECT_TRUE(ok) << k.toStdString();
    }
    QList<int> want = mdlPhrmTmp::kBatchRateKinds;
    std::sort(kinds.begin(), kinds.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(kinds, want);
}

TEST(mdlPhrmTmpTax, TaxAmounts)
{
    MessageRecorder rec;
    struct Case {
        double amount, rate, value;
        int type;
        double expected;
    };
    for (const Case& c : std::vector<Case>{{100, 12, 0, 1, 12},
                                           {112, 12, 0, 6, 12},
                                           {100, 12, 5, 2, 12},  // a rate wins over a value
                                           {100, 0, 12, 1, 12},
                                           {112, 0, 12, 6, 12},
                                           {100, 0, 0, 1, 0},
                                           {0, 0, 5, 1, 0},
                                           {100, -1, 0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.amount << " " << c.rate << " " << c.value << " " << c.type);
        EXPECT_NEAR(mdlPhrmTmp::CalTaxAmt(c.amount, c.rate, c.value, c.type), c.expected, 1e-9);
    }
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::CalTaxAmt(50, 0, 50, 6), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Calculation Error");
    EXPECT_EQ(rec.boxes[0].text, "Error while calculating tax.\nDivision by zero");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
}

TEST(mdlPhrmTmpTax, RatesNetOfAnIncludedTax)
{
    MessageRecorder rec;
    EXPECT_NEAR(mdlPhrmTmp::CalRateExTax(112, 2, 12, 0, 6), 100, 1e-9);
    EXPECT_NEAR(mdlPhrmTmp::CalRateExTax(112, 2, 0, 24, 6), 100, 1e-9);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::CalRateExTax(112, 2, 0, 0, 6), 112);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::CalRateExTax(112, 2, 12, 0, 1), 112);
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::CalRateExTax(112, 0, 12, 0, 1), 112);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_DOUBLE_EQ(mdlPhrmTmp::CalRateExTax(112, 0, 12, 0, 6), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, "Calculation Error");
}

TEST(mdlPhrmTmpTax, TaxTypeNames)
{
    const std::vector<std::pair<int, QString>> names{{1, "VATE"},        {2, "CST"},  {3, "LST"}, {4, "RST"},
                                                     {5, "Service Tax"}, {6, "RSTI"}, {0, ""},    {7, ""}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(mdlPhrmTmp::TaxTypeName(code), name) << code;
}

}  // namespace
