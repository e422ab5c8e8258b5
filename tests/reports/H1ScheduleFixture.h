// A small year for the H1-schedule register's logic and window tests: an H1
// drug and a plain product bought and sold, wholesale and retail, with and
// without patient details.
#pragma once

#include "reports/H1Schedule.h"

#include "support/StockFixture.h"
#include "support/TestRows.h"

// Fills the stock database with a few April and May bills whose H1 quantities can be added by
// hand, then offers helpers to run the register and count what a run left behind. SetUp must
// finish first, as the product and bill ids are only known once their rows exist.
class H1ScheduleTest : public StockTest {
protected:
    static constexpr long long kSupplier = 101, kChemist = 102;
    long long h1 = 0, plain = 0;
    long long retail = 0, bare = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        // A return inside the base SetUp only comes back here, so a skipped or failed set-up must
        // be checked before any database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{kSupplier, "MEDI SUPPLIERS"}, {kChemist, "CITY CHEMIST"}});
        h1 = product(QStringLiteral("ALPRAX 0.5"), 1, false);
        plain = product(QStringLiteral("PARACIP 500"), 1, false);
        mst().exec("UPDATE PrdMst SET PrdExt2 = '1 H1' WHERE PrdId = ?", {h1});
        // A mark that is filled but is not H1, so a test fails if any non-empty mark counts.
        mst().exec("UPDATE PrdMst SET PrdExt2 = 'X1' WHERE PrdId = ?", {plain});

        // Billed and free quantities count together: 10 + 2 here and 4 in May give the 16 the
        // purchase test expects.
        bill(92, d(2026, 4, 5), kSupplier, {{h1, 10, 2, "A1"}, {plain, 5, 0, "P1"}});
        bill(93, d(2026, 4, 8), kChemist, {{h1, 3, 0, "A1"}});
        retail = bill(210, d(2026, 4, 9), 0, {{h1, 1, 1, "A1"}, {plain, 2, 0, "P1"}});
        bare = bill(210, d(2026, 4, 10), 0, {{h1, 2, 0, "A1"}});
        bill(96, d(2026, 4, 11), kChemist, {{h1, 1, 0, "A1"}});
        bill(92, d(2026, 5, 2), kSupplier, {{h1, 4, 0, "A2"}});
        TestPatient(st())
            .id(1)
            .spId(retail)
            .name("RAM")
            .add1("MG ROAD")
            .add2("NEAR PARK")
            .add3("")
            .city("PUNE")
            .doctor(QStringLiteral("DR RAO"))
            .hospital("CITY HOSPITAL", "WARD 2", "")
            .insert();
        // A patient row with blank names, which must print as empty cells.
        TestPatient(st()).id(2).spId(bare).name("").doctor(QStringLiteral("")).insert();
    }

    struct L {
        long long prdId;
        double qty, free;
        const char* batch;
    };
    long long bill(int docId, const QDate& date, long long partyId, std::initializer_list<L> lines)
    {
        const long long sp = doc(docId, date);
        yr().exec("UPDATE SP SET CNTId = ?, DocPref = 'B' WHERE SPId = ?", {partyId, sp});
        for (const L& l : lines) {
            const long long det = line(sp, {.prdId = l.prdId, .qty = l.qty, .rate = 10});
            yr().exec("UPDATE SPDet SET Qty1 = ?, RgEntNo = ? WHERE SPDetId = ?",
                      {l.free, QString::fromLatin1(l.batch), det});
        }
        return sp;
    }

    H1Schedule::Result run(H1Schedule::Kind kind, long long last = 0, const QDate& to = QDate(2027, 3, 31))
    {
        return H1Schedule::Run(st(), d(2026, 4, 1), to, kind, last);
    }

    // Counts drugs held for a run, not bill lines: two purchase lines of one drug still give 1.
    int drugsOf(long long runId) { return yr().value("SELECT count(*) FROM TmpH1 WHERE TmpH1Id = ?", {runId}).toInt(); }
};
