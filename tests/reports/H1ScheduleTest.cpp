// The H1-schedule register over a small year: an H1 drug and a plain product
// bought and sold, wholesale and retail, with and without patient details,
// and two workstations' runs kept apart.
#include "reports/H1ScheduleFixture.h"

namespace {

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

TEST_P(H1ScheduleTest, AnEmptyRunHoldsNoIdAnotherDeskCanTake)
{
    const H1Schedule::Result mine = run(H1Schedule::Kind::Sale);
    mst().exec("UPDATE PrdMst SET PrdExt2 = ''");
    // Nothing to list now: the last run goes, and the window holds run 0.
    const H1Schedule::Result empty = run(H1Schedule::Kind::Sale, mine.runId);
    EXPECT_EQ(empty.runId, 0);
    EXPECT_EQ(drugsOf(mine.runId), 0);
    mst().exec("UPDATE PrdMst SET PrdExt2 = '1 H1' WHERE PrdId = ?", {h1});
    // Another desk's run takes the next id; this window's close leaves it.
    const H1Schedule::Result there = run(H1Schedule::Kind::Purchase);
    EXPECT_GT(there.runId, 0);
    H1Schedule::DeleteRun(st(), empty.runId);
    EXPECT_GT(drugsOf(there.runId), 0);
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
