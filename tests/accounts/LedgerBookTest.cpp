// The ledger builder: the rows of a run over a small year worked out by hand,
// the opening from the balance engine, groups of lines, cost centres, runs
// that replace each other and runs of two workstations.
#include "accounts/LedgerBook.h"
#include "accounts/LedgerYear.h"
#include "core/LibActBal02.h"

#include <QStringList>

namespace {

class LedgerBookTest : public LedgerYearTest {
protected:
    static QStringList shown(const QList<LedgerBook::Row>& rows) { return shownRows(rows); }

    QList<LedgerBook::Row> build(long long actId, const QDate& from, const QDate& to, long long costId = 0,
                                 long long* runId = nullptr)
    {
        LedgerBook::Ask ask{actId, from, to, costId};
        const long long id = LedgerBook::ProsLedg(st(), ask, runId ? *runId : 0);
        if (runId)
            *runId = id;
        return LedgerBook::ReadRun(datWk(), id);
    }
};

TEST_P(LedgerBookTest, PartyLedgerOfTheYear)
{
    EXPECT_EQ(shown(build(kRama, yearStart(), yearEnd())),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||700|0|0|0",
                  "05/04|R1|RCPT| |Cash Account|0|Receipt of April|123456|STATE BANK|0|600|100|1",
                  // The journal names RAMA twice: the group moves the balance by
                  // RAMA's own 250.00 credit, not by the header's debit.
                  "20/04|J2|JV| |(As per following detail)|0||||0|250|-150|2",
                  "||| |RENT|-100|first part|||0|0|0|2",
                  "|||1|RENT|-150|second part|||0|0|0|2",
                  "01/05|P3|PMNT| |Cash Account|0||||300|0|150|3",
                  // A header without lines counts in the balance, so it shows.
                  "10/05|J6|JV| ||0|Interest|||50|0|200|6",
              }));
    EXPECT_DOUBLE_EQ(LibActBal02::LXActBal(kRama, yearEnd(), QStringLiteral("CL"), yr(), mst(), st().gintNewId,
                                           st().gintOldId, QStringLiteral("1"), 0),
                     200);
}

TEST_P(LedgerBookTest, CashLedgerTellsAReceiptLineByLine)
{
    EXPECT_EQ(shown(build(kCash, yearStart(), yearEnd())),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||0|0|0|0",
                  "05/04|R1|RCPT| |(As per following detail)|0|Receipt of April|||1000|0|1000|1",
                  "||| |RAMA MEDICALS|600||123456|STATE BANK|0|0|0|1",
                  "|||1|SITA STORES|400||||0|0|0|1",
                  "01/05|P3|PMNT| |RAMA MEDICALS|0||||0|300|700|3",
              }));
}

TEST_P(LedgerBookTest, PeriodAndCostCentreChooseVouchersAndOpening)
{
    const QList<LedgerBook::Row> april = build(kRama, QDate(2026, 4, 15), QDate(2026, 4, 30));
    ASSERT_EQ(april.size(), 4);
    EXPECT_EQ(shown(april).first(), "15/04|||0|Opening Balance|0||||100|0|0|0");
    EXPECT_EQ(april.at(1).BalAmt, -150);

    // Cost centre 1: its opening row and its vouchers; the journal of cost
    // centre 2 is left out.
    EXPECT_EQ(shown(build(kRama, yearStart(), yearEnd(), 1)),
              (QStringList{
                  "01/04|||0|Opening Balance|0||||1000|0|0|0",
                  "05/04|R1|RCPT| |Cash Account|0|Receipt of April|123456|STATE BANK|0|600|400|1",
                  "01/05|P3|PMNT| |Cash Account|0||||300|0|700|3",
                  "10/05|J6|JV| ||0|Interest|||50|0|750|6",
              }));
    // A credit opening stands in the credit column; a day without vouchers
    // gives the opening row alone.
    EXPECT_EQ(shown(build(kRama, QDate(2026, 6, 1), QDate(2026, 6, 1), 2)),
              QStringList{"01/06|||0|Opening Balance|0||||0|550|0|0"});
}

TEST_P(LedgerBookTest, ARunReplacesTheWindowsLastAndLeavesOthersAlone)
{
    long long mine = 0;
    build(kRama, yearStart(), yearEnd(), 0, &mine);
    const long long first = mine;
    // Another workstation's run in between.
    long long theirs = 0;
    build(kCash, yearStart(), yearEnd(), 0, &theirs);
    build(kRama, yearStart(), yearEnd(), 0, &mine);
    EXPECT_NE(mine, first);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(datWk().value(QStringLiteral("Select count(*) from ActLedg where ActLedgId = ?"), {first}).toInt(), 0);
    EXPECT_EQ(LedgerBook::ReadRun(datWk(), theirs).size(), 5);
    EXPECT_EQ(LedgerBook::ReadRun(datWk(), mine).size(), 7);
    // Row numbers keep the order of writing across the table.
    EXPECT_GT(
        datWk().value(QStringLiteral("Select min(RowNo) from ActLedg where ActLedgId = ?"), {mine}).toLongLong(),
        datWk().value(QStringLiteral("Select max(RowNo) from ActLedg where ActLedgId = ?"), {theirs}).toLongLong());
    LedgerBook::DeleteRun(datWk(), mine);
    EXPECT_TRUE(LedgerBook::ReadRun(datWk(), mine).isEmpty());
    EXPECT_EQ(LedgerBook::ReadRun(datWk(), theirs).size(), 5);
}

INSTANTIATE_BOTH_BACKENDS(LedgerBookTest);

}  // namespace
