// The H1-schedule register over a small year: an H1 drug and a plain product
// bought and sold, wholesale and retail, with and without patient details,
// and two workstations' runs kept apart.
#include "reports/H1Schedule.h"

#include "support/StockFixture.h"

namespace {

class H1ScheduleTest : public StockTest {
protected:
    static constexpr long long kSupplier = 101, kChemist = 102;
    long long h1 = 0, plain = 0;
    long long retail = 0, bare = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{kSupplier, "MEDI SUPPLIERS"}, {kChemist, "CITY CHEMIST"}});
        h1 = product(QStringLiteral("ALPRAX 0.5"), 1, false);
        plain = product(QStringLiteral("PARACIP 500"), 1, false);
        mst().exec("UPDATE PrdMst SET PrdExt2 = '1 H1' WHERE PrdId = ?", {h1});
        mst().exec("UPDATE PrdMst SET PrdExt2 = 'X1' WHERE PrdId = ?", {plain});

        bill(92, d(2026, 4, 5), kSupplier, {{h1, 10, 2, "A1"}, {plain, 5, 0, "P1"}});
        bill(93, d(2026, 4, 8), kChemist, {{h1, 3, 0, "A1"}});
        retail = bill(210, d(2026, 4, 9), 0, {{h1, 1, 1, "A1"}, {plain, 2, 0, "P1"}});
        bare = bill(210, d(2026, 4, 10), 0, {{h1, 2, 0, "A1"}});
        bill(96, d(2026, 4, 11), kChemist, {{h1, 1, 0, "A1"}});
        bill(92, d(2026, 5, 2), kSupplier, {{h1, 4, 0, "A2"}});
        yr().exec("INSERT INTO PatInfo (PatInfoId, SPId, PatName, PatAdd1, PatAdd2, PatAdd3, PatCity, DrName, "
                  "HsplAdd1, HsplAdd2, HsplAdd3) VALUES (1, ?, 'RAM', 'MG ROAD', 'NEAR PARK', '', 'PUNE', 'DR RAO', "
                  "'CITY HOSPITAL', 'WARD 2', '')",
                  {retail});
        yr().exec("INSERT INTO PatInfo (PatInfoId, SPId, PatName, DrName) VALUES (2, ?, '', '')", {bare});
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

    int drugsOf(long long runId) { return yr().value("SELECT count(*) FROM TmpH1 WHERE TmpH1Id = ?", {runId}).toInt(); }
};

TEST_P(H1ScheduleTest, PurchasesOfTheH1DrugOnlyWithTheSupplier)
{
    const H1Schedule::Result r = run(H1Schedule::Kind::Purchase);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0], (QStringList{"1", "05-Apr-2026", "", "MEDI SUPPLIERS", QStringLiteral("B %1").arg(1),
                                      "ALPRAX 0.5", "A1", "12"}));
    EXPECT_EQ(r.rows[1][0], QStringLiteral("2"));
    EXPECT_EQ(r.rows[1][1], QStringLiteral("02-May-2026"));
    EXPECT_EQ(r.rows[1][6], QStringLiteral("A2"));
    EXPECT_DOUBLE_EQ(r.total, 16);
    EXPECT_EQ(H1Schedule::TotalRow(r.total), (QStringList{"", " ", " ", " ", " ", " ", "Total", "16"}));

    // A period without an H1 line lists nothing.
    EXPECT_TRUE(run(H1Schedule::Kind::Purchase, r.runId, d(2026, 4, 4)).rows.isEmpty());
}

TEST_P(H1ScheduleTest, SalesShowTheCustomerOrTheDoctorAndPatient)
{
    const H1Schedule::Result r = run(H1Schedule::Kind::Sale);
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0].mid(1, 4), (QStringList{"08-Apr-2026", "", "CITY CHEMIST", QStringLiteral("B %1").arg(2)}));
    EXPECT_EQ(r.rows[1].mid(2, 2), (QStringList{"DR RAO(CITY HOSPITAL WARD 2 )", "RAM(MG ROAD NEAR PARK  , PUNE)"}));
    EXPECT_EQ(r.rows[1][7], QStringLiteral("2"));  // billed and free
    EXPECT_EQ(r.rows[2].mid(2, 2), (QStringList{"", ""}));
    EXPECT_EQ(r.rows[2][4], QStringLiteral("B %1").arg(bare));
    EXPECT_DOUBLE_EQ(r.total, 7);
}

TEST_P(H1ScheduleTest, WithoutH1DrugsNothingIsListed)
{
    mst().exec("UPDATE PrdMst SET PrdExt2 = ''");
    const H1Schedule::Result r = run(H1Schedule::Kind::Sale);
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(drugsOf(r.runId), 0);
}

TEST_P(H1ScheduleTest, TwoWorkstationsKeepTheirOwnDrugs)
{
    const H1Schedule::Result first = run(H1Schedule::Kind::Purchase);
    const H1Schedule::Result second = run(H1Schedule::Kind::Sale);
    EXPECT_NE(first.runId, second.runId);
    EXPECT_EQ(drugsOf(first.runId), 1);
    EXPECT_EQ(drugsOf(second.runId), 1);

    // The first shows again: its old drugs go, the second's stay.
    const H1Schedule::Result again = run(H1Schedule::Kind::Purchase, first.runId);
    EXPECT_EQ(again.rows.size(), 2);
    EXPECT_EQ(drugsOf(first.runId), 0);
    EXPECT_EQ(drugsOf(again.runId), 1);
    EXPECT_EQ(drugsOf(second.runId), 1);

    // Closing the second window takes only its drugs.
    H1Schedule::DeleteRun(st(), second.runId);
    EXPECT_EQ(drugsOf(second.runId), 0);
    EXPECT_EQ(drugsOf(again.runId), 1);
}

INSTANTIATE_BOTH_BACKENDS(H1ScheduleTest);

}  // namespace
