// Opening balances without the window: the figures, the system accounts, the
// save in its steps and the bill-wise requests it makes.
#include "accounts/OpeningBalances.h"
#include "accounts/LibFin01.h"
#include "accounts/OpBalTestData.h"
#include "core/ActBal.h"
#include "core/Databases.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

using namespace OpBalTestData;
using OpeningBalances::BillWiseStep;
using OpeningBalances::Row;

namespace {

Row row(long long actId, double amount, bool credit, const QString& remark = {})
{
    Row r;
    r.actId = actId;
    r.amount = amount;
    r.credit = credit;
    r.remark = remark;
    return r;
}

QString describe(const BillWiseStep& b)
{
    return QStringLiteral("%1 %2 sv%3 eff%4 f%5 %6")
        .arg(b.stts)
        .arg(b.actId)
        .arg(b.svActEff, b.actEff)
        .arg(b.file1Id)
        .arg(b.amount, 0, 'f', 2);
}

}  // namespace

TEST(OpeningBalanceTotals, DifferenceIsCreditsLessDebitsAndStock)
{
    struct Case {
        QList<Row> rows;
        QString stock;
        double dr, cr, diff;
    };
    const Case cases[] = {
        {{row(31, 1000, false), row(32, 1500, true)}, QString(), 1000, 1500, 500},
        {{row(31, 1000, false), row(32, 1500, true)}, QStringLiteral("2500"), 1000, 1500, -2000},
        {{row(31, 300.10, false), row(32, 0.205, true)}, QStringLiteral("abc"), 300.10, 0.205, -299.90},
        {{}, QStringLiteral("12.5x"), 0, 0, -12.5},
    };
    for (const Case& c : cases) {
        const OpeningBalances::Totals t = OpeningBalances::CalcTotals(c.rows, c.stock);
        EXPECT_DOUBLE_EQ(t.dr, c.dr);
        EXPECT_DOUBLE_EQ(t.cr, c.cr);
        EXPECT_DOUBLE_EQ(t.difference, c.diff) << c.stock.toStdString();
    }
}

class LibFin01Test : public CompanyTest {};

TEST_P(LibFin01Test, UpdateAccountStoresNothingAndShowsOnlyAGodown)
{
    LibFin01::UpdateAccount(31, 0, 0, QDate(2026, 4, 1), 1, 1, 1, 0, 1, QStringLiteral("1"), yr(), 100,
                            QStringLiteral("1"));
    EXPECT_TRUE(rec.boxes.empty());
    LibFin01::UpdateAccount(31, 0, 0, QDate(2026, 4, 1), 1, 1, 1, 7, 1, QStringLiteral("1"), yr(), 100,
                            QStringLiteral("1"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("KV_GdnId : 7"));
}

INSTANTIATE_ONCE(LibFin01Test);

TEST(OpeningBalanceSaveError, BoxesByKindOfFailure)
{
    const QString help = QStringLiteral("Help message - Save bill after some time");
    const QString busy = QStringLiteral("Either problem in connection to database OR Someone else on network is "
                                        "working "
                                        "on same bill OR same data. Please save this bill after some time. ");
    struct Case {
        DbError::Kind kind;
        QString title, text;
    };
    const Case cases[] = {
        {DbError::Kind::Integrity, help, busy},
        {DbError::Kind::Concurrency, help, busy},
        {DbError::Kind::NotOpen, help, QStringLiteral("Data not saved, try saving later on\n")},
        {DbError::Kind::Other, QStringLiteral("Informative message"),
         QStringLiteral("(Saving): disk full 13 Opening balance\n\nPlease save "
                        "this bill after some time.")},
    };
    for (const Case& c : cases) {
        const Msg::Box b = OpeningBalances::SaveErrorBox(
            DbError(c.kind, QStringLiteral("Opening balance"), QStringLiteral("13"), QStringLiteral("disk full")));
        EXPECT_EQ(b.title, c.title);
        EXPECT_EQ(b.text, c.text);
    }
}

class OpeningBalancesTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        party = addAccount(st(), 31, QStringLiteral("Ramesh Medicals"), QStringLiteral("P1"), 4);
        supplier = addAccount(st(), 32, QStringLiteral("Zen Pharma"), QStringLiteral("S1"), 5);
        expense = addAccount(st(), 33, QStringLiteral("Rent"), QStringLiteral("RENT"), 8);
        addCost(st(), 2, QStringLiteral("Branch"));
        st().gintUserId = 5;
    }

    // Runs a save, keeping its bill-wise steps; new items are settled as the
    // dialog pre-fills them.
    void save(long long costId, const QList<Row>& rows, double diff, const QString& stock)
    {
        for (const BillWiseStep& b : OpeningBalances::BillWiseSteps(st(), costId, rows)) {
            calls << describe(b);
            EXPECT_EQ(b.docDate, st().gdtFrDate);
            EXPECT_EQ(b.dueDate, QDate::currentDate());
        }
        OpeningBalances::Save(st(), costId, rows, diff, stock, [this](const BillWiseStep& b, BillWise::Loaded&) {
            settled << describe(b);
            return true;
        });
    }

    // "actId:docId:side:amount" of every open item, by id.
    QStringList openItems()
    {
        QStringList out;
        QSqlQuery q =
            st().gcnYear->exec(QStringLiteral("SELECT ActId, DocId, ActEffect, DocAmt FROM AgA1 ORDER BY AgA1Id"));
        while (q.next())
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toString())
                       .arg(q.value(3).toDouble(), 0, 'f', 2);
        return out;
    }
    void addItem(long long id, long long actId, int docId, const QString& side, double amt)
    {
        TestBillWiseItem(st())
            .id(id)
            .locId(1)
            .docId(docId)
            .file1Id(0)
            .pref(QStringLiteral("S"))
            .no(id)
            .date(st().gdtFrDate)
            .dueDate(st().gdtFrDate)
            .amount(amt)
            .grpId(4)
            .actId(actId)
            .effect(side)
            .remark(QStringLiteral(""))
            .ext(QStringLiteral(""))
            .insert();
    }

    long long party = 0, supplier = 0, expense = 0;
    QStringList calls, settled;
};

TEST_P(OpeningBalancesTest, SaveWritesRowsDifferenceStockAndPartyItems)
{
    save(1, {row(party, 1000, false, QStringLiteral("old dues")), row(expense, 1500, true)}, 500,
         QStringLiteral("2500"));
    EXPECT_EQ(opBalRows(st()), (QStringList{"31:1000:1", "33:-1500:1", "13:500:1", "14:2500:1"}));
    EXPECT_EQ(calls, QStringList{"1 31 sv1 eff2 f0 1000.00"}) << "only the party gets an opening item";

    QSqlQuery q = st().gcnYear->exec(QStringLiteral("SELECT OpBalId, LocId, UserId, SttsId, DocPref, DocNo, DocDate, "
                                                    "OpRmk FROM OpBal WHERE ActId = 31"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 1);
    EXPECT_EQ(q.value(1).toInt(), st().gintLocId);
    EXPECT_EQ(q.value(2).toInt(), 5);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(4).toString(), QString());
    EXPECT_EQ(q.value(5).toLongLong(), 0);
    EXPECT_EQ(toDate(q.value(6)), st().gdtFrDate);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("old dues"));
}

TEST_P(OpeningBalancesTest, SaveReplacesOnlyTheCostCentresRows)
{
    addOpBal(st(), 1, 1, supplier, -700);
    addOpBal(st(), 2, 2, expense, 40);
    addOpBal(st(), 3, 1, 14, 900);
    save(1, {row(supplier, 800, true), row(0, 55, false)}, 0, QString());
    EXPECT_EQ(opBalRows(st()), (QStringList{"33:40:2", "32:-800:1"}))
        << "no row without an account, none for a zero difference or an empty "
           "stock value";
    // The old rows' items go first (13 and 14 are of an asset group, so they are
    // asked too).
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls.first(), QStringLiteral("3 32 sv2 eff1 f-1 700.00"));
    EXPECT_TRUE(calls.contains(QStringLiteral("3 14 sv1 eff2 f-1 900.00")));
    EXPECT_EQ(calls.last(), QStringLiteral("1 32 sv2 eff1 f0 800.00"));
}

TEST_P(OpeningBalancesTest, NegativeDifferenceAndZeroStockValue)
{
    save(2, {row(party, 1000, false)}, -1000, QStringLiteral("0"));
    EXPECT_EQ(opBalRows(st()), (QStringList{"31:1000:2", "13:-1000:2"}));
}

TEST_P(OpeningBalancesTest, PartyItemsOfOtherCostCentresAreMadeAgain)
{
    addOpBal(st(), 1, 1, party, 300);
    addOpBal(st(), 2, 2, party, -120);
    save(1, {row(party, 350, false)}, 0, QString());
    EXPECT_EQ(calls, (QStringList{"3 31 sv1 eff2 f-1 300.00", "1 31 sv1 eff2 f0 350.00", "1 31 sv2 eff1 f0 120.00"}));
}

TEST_P(OpeningBalancesTest, AFailureWhileWritingKeepsTheOldBalancesWhole)
{
    save(1, {row(expense, 10, false), row(party, 400, false)}, 0, QStringLiteral("30"));
    const QStringList rowsBefore = opBalRows(st());
    ASSERT_EQ(openItems(), QStringList{"31:-1:1:400.00"});
    // Another workstation posts a bill to the supplier while its opening item
    // is being settled: the settlement no longer fits the items, and the save
    // must not leave half of the new balances behind.
    EXPECT_THROW(OpeningBalances::Save(st(), 1, {row(party, 100, false), row(supplier, 200, true)}, 0,
                                       QStringLiteral("50"),
                                       [&](const BillWiseStep& b, BillWise::Loaded&) {
                                           if (b.actId == supplier)
                                               addItem(99, supplier, 93, QStringLiteral("1"), 75);
                                           return true;
                                       }),
                 DbError);
    EXPECT_EQ(opBalRows(st()), rowsBefore);
    EXPECT_EQ(openItems(), (QStringList{"31:-1:1:400.00", "32:93:1:75.00"}));
    EXPECT_EQ(st().gcnYear->transactionDepth(), 0);
}

// The rows the window saves carry the live status, so every balance counts them.
TEST_P(OpeningBalancesTest, SavedOpeningBalancesCountInTheBalances)
{
    save(1, {row(party, 500, false), row(supplier, 200, true)}, 0, QString());
    EXPECT_EQ(st().gcnYear->value(QStringLiteral("SELECT count(*) FROM OpBal WHERE SttsId = '1'")).toInt(), 2);
    const ActBal::Books books{st().gintNewId, st().gintOldId, QStringLiteral("1"), 0, {}, {}};
    EXPECT_DOUBLE_EQ(ActBal::Balance(*st().gcnYear, party, st().gdtFrDate, ActBal::Upto::Before, books), 500);
    EXPECT_DOUBLE_EQ(ActBal::Balance(*st().gcnYear, supplier, st().gdtToDate, ActBal::Upto::Through, books), -200);
}

TEST_P(OpeningBalancesTest, NothingIsLockedWhileAnItemIsSettled)
{
    addOpBal(st(), 1, 1, party, 300);
    save(1, {row(party, 300, false)}, 0, QString());
    ConnectionPtr other = Databases::open(st(), Databases::yearDb(st().gintNewId, st().gintOldId));
    int asked = 0;
    OpeningBalances::Save(st(), 1, {row(party, 500, false), row(supplier, 200, true)}, 0, QString(),
                          [&](const BillWiseStep& b, BillWise::Loaded& l) {
                              ++asked;
                              EXPECT_EQ(st().gcnYear->transactionDepth(), 0);
                              // The party's old item is not offered: it goes before the new one is made.
                              if (b.actId == party) {
                                  EXPECT_TRUE(l.rows.isEmpty());
                              }
                              // Another workstation can write meanwhile.
                              Transaction t(*other);
                              other->execute(QStringLiteral("UPDATE OpBal SET OpRmk = ? WHERE ActId = ?"),
                                             {QStringLiteral("seen"), expense});
                              t.commit();
                              EXPECT_EQ(opBalRows(st()), QStringList{"31:300:1"}) << "nothing written yet";
                              return true;
                          });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(opBalRows(st()), (QStringList{"31:500:1", "32:-200:1"}));
    EXPECT_EQ(openItems(), (QStringList{"31:-1:1:500.00", "32:-1:2:200.00"}));
}

TEST_P(OpeningBalancesTest, SettlementChosenInTheDialogIsWritten)
{
    // A credit opening item of the party, then a debit row of the party in
    // another cost centre settles 150 of it as chosen.
    save(2, {row(party, 400, true)}, 0, QString());
    OpeningBalances::Save(st(), 1, {row(party, 600, false)}, 0, QString(),
                          [&](const BillWiseStep&, BillWise::Loaded& l) {
                              EXPECT_EQ(l.rows.size(), 1);
                              if (l.rows.size() == 1) {
                                  EXPECT_DOUBLE_EQ(l.rows[0].adjusted, 400) << "pre-filled oldest first";
                                  l.rows[0].adjusted = 150;
                              }
                              return true;
                          });
    EXPECT_EQ(openItems(), (QStringList{"31:-1:2:400.00", "31:-1:1:450.00"}));
    EXPECT_EQ(st().gcnYear->value(QStringLiteral("SELECT sum(AdjAmt) FROM AgA2")).toDouble(), 150);
}

TEST_P(OpeningBalancesTest, StoredRowsLeaveOutTheSystemAccounts)
{
    addOpBal(st(), 5, 1, expense, -20, QStringLiteral("r"));
    addOpBal(st(), 2, 1, 13, 100);
    addOpBal(st(), 3, 1, 14, 250.5);
    addOpBal(st(), 4, 1, 14, 100);
    addOpBal(st(), 1, 1, party, 75);
    addOpBal(st(), 6, 2, supplier, 9);
    const QList<Row> rows = OpeningBalances::StoredRows(st(), 1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].actId, party);
    EXPECT_EQ(rows[0].code, QStringLiteral("P1"));
    EXPECT_FALSE(rows[0].credit);
    EXPECT_EQ(rows[1].name, QStringLiteral("Rent"));
    EXPECT_DOUBLE_EQ(rows[1].amount, 20);
    EXPECT_TRUE(rows[1].credit);
    EXPECT_EQ(rows[1].remark, QStringLiteral("r"));
    EXPECT_EQ(OpeningBalances::StoredStockValue(st(), 1), QStringLiteral("350.50"));
    EXPECT_EQ(OpeningBalances::StoredStockValue(st(), 2), QString());
}

TEST_P(OpeningBalancesTest, OpeningStockValueOfTheWholeYear)
{
    EXPECT_EQ(OpeningBalances::OpeningStockValue(st()), QString());
    TestOpeningStock(st()).id(1).gdnId(1).costId(1).qty(10).rate(12.5).insert();
    TestOpeningStock(st()).id(2).gdnId(2).costId(2).qty(4).rate(100).insert();
    TestOpeningStock(st()).id(3).oldId(st().gintOldId + 1).gdnId(1).costId(1).qty(1).rate(1000).insert();

    EXPECT_EQ(OpeningBalances::OpeningStockValue(st()), QStringLiteral("525.00"));
}

TEST_P(OpeningBalancesTest, SystemAccountsAreAddedWhenMissing)
{
    Connection& mst = *st().gcnMst;
    mst.exec(QStringLiteral("DELETE FROM ActMst WHERE ActId IN (13, 14)"));
    OpeningBalances::EnsureDifferenceAccount(st());
    QSqlQuery q = mst.exec(QStringLiteral("SELECT ActName, ActType, ActGrpId, ActUsrCode1 "
                                          "FROM ActMst WHERE ActId = 13"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("OPENING BALANCE DIFFERENCE"));
    EXPECT_EQ(q.value(1).toString(), QString());
    EXPECT_EQ(q.value(2).toLongLong(), 19);
    q.finish();

    OpeningBalances::EnsureSystemAccounts(st());
    QSqlQuery r = mst.exec(QStringLiteral("SELECT ActId, ActName, ActType, ActGrpId, "
                                          "ActUsrCode1 FROM ActMst WHERE ActId IN (13, 14) "
                                          "ORDER BY ActId"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("OPENING BALANCE DIFFERENCE")) << "the load's form stays";
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(1).toString(), QStringLiteral("Closing Stock Value"));
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("ASST"));
    EXPECT_EQ(r.value(3).toLongLong(), 19);
    EXPECT_EQ(r.value(4).toString(), QStringLiteral("CLSTK"));
    r.finish();

    mst.exec(QStringLiteral("DELETE FROM ActMst WHERE ActId = 13"));
    OpeningBalances::EnsureSystemAccounts(st());
    EXPECT_EQ(OpeningBalances::AccountName(st(), 13), QStringLiteral("Opening Balance Difference"));
    EXPECT_EQ(OpeningBalances::AccountCode(st(), 13), QStringLiteral("OPBDIF"));
}

TEST_P(OpeningBalancesTest, LookUpsIgnoreCaseAndBlanks)
{
    EXPECT_EQ(OpeningBalances::FindCostId(st(), QStringLiteral("  branch ")), 2);
    EXPECT_EQ(OpeningBalances::FindCostId(st(), QStringLiteral("Nowhere")), 0);
    EXPECT_EQ(OpeningBalances::CostNames(st()), (QStringList{"Branch", "Main Cost Centre"}));
    EXPECT_EQ(OpeningBalances::FindAccountByCode(st(), QStringLiteral(" p1 ")), party);
    EXPECT_EQ(OpeningBalances::FindAccountByCode(st(), QStringLiteral("P9")), 0);
    EXPECT_EQ(OpeningBalances::FindAccountByName(st(), QStringLiteral("zen pharma")), supplier);
    EXPECT_TRUE(OpeningBalances::IsPartyLike(st(), party));
    EXPECT_FALSE(OpeningBalances::IsPartyLike(st(), expense));
    EXPECT_FALSE(OpeningBalances::IsPartyLike(st(), 1)) << "cash";
}

INSTANTIATE_BOTH_BACKENDS(OpeningBalancesTest);
