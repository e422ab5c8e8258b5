// Year generation and the carry-forward into the next year, against a small
// year worked out by hand: two cost centres, two godowns, three bills.
#include "admin/YearEnd.h"
#include "core/Databases.h"
#include "core/DbError.h"
#include "stock/StockValuation.h"
#include "support/BooksCheck.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QSqlQuery>

namespace {

// SetUp creates accounts 101 to 103 only. Cash, sales and purchase are used by id without being
// created here, so the base fixture must supply them.
constexpr long long kCapital = 101, kRama = 102, kShiva = 103;
constexpr long long kCash = 1, kSales = 2, kPurchase = 3;

// SetUp fills one company year through the small insert helpers. Each test then runs YearEnd on it
// and reads the resulting year database back as lists of text rows. The expected figures are
// worked out from the SetUp rows, so changing an amount there means recalculating the lists in
// several tests.
class YearEndTest : public StockTest {
protected:
    long long alpha = 0, beta = 0, gamma = 0;

    void SetUp() override
    {
        // The base SetUp has to come first because the lines below use its connections and ids. A
        // skip or fatal failure inside it only leaves that function, so it is checked here before
        // anything is inserted.
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Masters: a second cost centre and godown at this location.
        TestCostCentre(mst())
            .id(2)
            .newId(newId)
            .locId(1)
            .code(QStringLiteral("B"))
            .name(QStringLiteral("Branch"))
            .insert();
        TestGodown(mst())
            .id(2)
            .newId(newId)
            .locId(1)
            .code(QStringLiteral("B"))
            .name(QStringLiteral("Store B"))
            .insert();
        // The capital account's group 1 matters: the profit goes to an account of that group, and
        // a later test adds a second one to show that only the first is credited.
        for (auto [id, name, grp] : {std::tuple{kCapital, "Owner Capital", 1},
                                     {kRama, "Rama Medicals", 4},
                                     std::tuple{kShiva, "Shiva Pharma", 5}})
            TestAccount(st()).id(id).oldId(oldId).name(QString::fromLatin1(name)).grpId(grp).asEntered().insert();

        // Balances: openings of capital and cash, a sale to Rama (1,250.50,
        // 200 received in cash) and a purchase from Shiva (800) in cost centre 2.
        opBal(1, 1, kCapital, -10000);
        // Debits are positive and credits negative, so the two openings of 10,000 cancel out
        // within cost centre 1.
        opBal(2, 1, kCash, 10000);
        // Side "1" debits the header account and "2" credits it. Rama is debited 1,250.50 here and
        // credited 200 as the line account of the next voucher, which leaves 1,050.50.
        voucher(1, d(2026, 5, 10), 1, kRama, "1", 1250.50, kSales);
        voucher(2, d(2026, 6, 1), 1, kCash, "1", 200, kRama);
        // The only voucher in cost centre 2, so that centre has a loss of 800. The StkSet profit
        // stored next must agree with the vouchers: 1,250.50 - 800 = 450.50. Any difference would
        // turn up on account 13.
        voucher(3, d(2026, 7, 1), 2, kShiva, "2", 800, kPurchase);
        set().exec("INSERT INTO StkSet (StkSetId, NewId, OldId, Prof) VALUES (1, ?, ?, 450.50)", {newId, oldId});

        // Stock: ALPHA 40 in the main godown from its opening at 5 and 10 in
        // Store B bought at 6; BETA sold 5 without stock; GAMMA by batch.
        alpha = plainProduct("ALPHA");
        beta = plainProduct("BETA");
        gamma = product(QStringLiteral("GAMMA"));
        // GAMMA is made without plainProduct(), so its 7 strips are in stock but must not appear
        // among the carried rows.
        opening(alpha, STRIP, 40, 40, 0, 1, 1, 5);
        opening(gamma, STRIP, 7, 7, 0, 1, 1, 3);
        // This entry gives Store B its quantity, while the purchase line below gives the rate. The
        // expected carry is 10 at 6, not 20.
        journal(92, d(2026, 8, 1), alpha, STRIP, 10, 10, 0, 2);
        const long long pur = doc(92, d(2026, 8, 1));
        line(pur, {.prdId = alpha, .qty = 10, .rate = 6, .basRate = 6, .mrp = 9, .disc2Rate = 2.5, .gdnId = 2});
        // The base quantity is set by hand because a purchase line without one yields no rate. The
        // leading 1 of PrdExt5 comes back as TaxType 1 after an update.
        yr().exec("UPDATE SPDet SET BasQty = 10, PrdExt5 = '1 GST' WHERE SPId = ?", {pur});
        rate(alpha, {.date = d(2026, 4, 1), .taxRate = 12});
        // BETA has no opening and no purchase, so it is carried as -5 at rate 0. Negative stock is
        // carried, not dropped.
        journal(93, d(2026, 9, 1), beta, STRIP, 5, 5);

        // Bill-wise: Rama's bill WS/5 of 1,250.50 with 200 received, his
        // bill WS/6 of 300 paid in full, Shiva's bill P/3 of 800 open.
        bill(93, "WS", 5, kRama);
        bill(93, "WS", 6, kRama);
        bill(92, "P", 3, kShiva);
        // Items are tied to the bills above by document id, prefix and number. Their own ids 1 to
        // 3 are what the adjustments refer to.
        item(1, 93, "WS", 5, kRama, "1", 1250.50);
        item(2, 93, "WS", 6, kRama, "1", 300);
        item(3, 92, "P", 3, kShiva, "2", 800);
        // Adjustments stand on the side opposite to their item. WS/5 keeps 1,250.50 - 200 =
        // 1,050.50 open, while WS/6 comes to 300 - 300 = 0 and so is not carried.
        adjust(yr(), 1, 1, oldId, 69, "", 7, kRama, "2", 200);
        adjust(yr(), 2, 2, oldId, 69, "", 8, kRama, "2", 300);
    }

    long long plainProduct(const char* name)
    {
        // product() alone makes a batch product like GAMMA. The update switches off number control
        // and sets type and unit, which makes the product one whose stock is carried.
        const long long id = product(QString::fromLatin1(name));
        mst().exec("UPDATE PrdMst SET PrdNoCtrl = '0', PrdType = '1', PrdUnit1Id = ? WHERE PrdId = ?", {STRIP, id});
        return id;
    }

    void opBal(long long id, long long costId, long long actId, double amt)
    {
        // The amount is signed: positive for a debit, negative for a credit. Callers must keep
        // each cost centre's openings at a sum of zero, or the balance checks on the next year
        // fail.
        TestOpeningBalance(yr())
            .id(id)
            .newId(newId)
            .oldId(oldId)
            .costId(costId)
            .sttsId(QStringLiteral("1"))
            .actId(actId)
            .amount(amt)
            .insert();
    }

    void voucher(long long id, const QDate& date, long long costId, long long headerAct, const char* effect, double amt,
                 long long lineAct)
    {
        // The header account is booked on the side given by effect and the line account on the
        // other. With cash as header, side "1" and Rama as line, 200 raises cash to 10,200 and
        // lowers Rama's debt.
        insertOneLineVoucher(st(), {.id = id,
                                    .docId = 69,
                                    .date = date,
                                    .headerAct = headerAct,
                                    .side = QString::fromLatin1(effect),
                                    .amount = amt,
                                    .lineAct = lineAct,
                                    .costId = costId});
    }

    void bill(int docId, const char* pref, long long no, long long actId)
    {
        // The id is the next free one in SP, so bills can follow the documents made by doc()
        // without clashing.
        TestBill(st())
            .id(nextId(yr(), "SP", "SPId"))
            .newId(newId)
            .oldId(oldId)
            .sttsId(QStringLiteral("1"))
            .locId(1)
            .docId(docId)
            .pref(QString::fromLatin1(pref))
            .no(no)
            .date(d(2026, 5, 10))
            .act1Id(actId)
            .insert();
    }

    void item(long long id, int docId, const char* pref, long long no, long long actId, const char* side, double amt)
    {
        TestBillWiseItem(yr())
            .id(id)
            .newId(newId)
            .oldId(oldId)
            .locId(1)
            .docId(docId)
            .file1Id(0)
            .pref(QString::fromLatin1(pref))
            .no(no)
            .date(d(2026, 5, 10))
            .dueDate(d(2026, 6, 9))
            .amount(amt)
            .grpId(4)
            .actId(actId)
            .effect(QString::fromLatin1(side))
            .remark(QStringLiteral("bill"))
            .ext(QStringLiteral(""))
            .insert();
    }

    // An adjustment against item aga1Id made by the document described.
    void adjust(Connection& cn, long long id, long long aga1Id, int year, int docId, const char* pref, long long no,
                long long actId, const char* side, double amt)
    {
        // The connection and year are parameters because one test also records a receipt in the
        // next year's database. Amount and adjusted are equal, so the settling document is used up
        // in full by this one item.
        TestBillWiseAdjustment(cn)
            .id(id)
            .itemId(aga1Id)
            .newId(newId)
            .oldId(year)
            .locId(1)
            .docId(docId)
            .pref(QString::fromLatin1(pref))
            .no(no)
            .date(d(2026, 6, 1))
            .dueDate(d(2026, 6, 1))
            .file1Id(0)
            .grpId(4)
            .actId(actId)
            .effect(QString::fromLatin1(side))
            .amount(amt)
            .adjusted(amt)
            .ext(QStringLiteral("x"))
            .insert();
    }

    YearEnd::Generation nextYear(bool carryAll = true)
    {
        // carryAll sets the three carry switches together, while the rate basis stays at last
        // purchase. With false the year is still generated, but nothing is carried into it.
        YearEnd::Generation g;
        g.period = YearEnd::NextPeriod(st());
        g.carry = {carryAll, carryAll, carryAll, YearEnd::RateBy::LastPurchase};
        return g;
    }

    ConnectionPtr openYear(const QString& dbName) { return Databases::openExisting(st(), dbName); }
    // Each cost centre's openings balance, and the next year's books hold.
    void expectBooksHold(const ConnectionPtr& next, int nextOldId)
    {
        // Summing per cost centre catches errors that a grand total hides, such as 150 too much in
        // one centre and 150 too little in the other. The tolerance is half of the smallest money
        // unit.
        for (QSqlQuery q = next->exec(QStringLiteral("SELECT CostId, sum(OpAmt) FROM OpBal GROUP BY CostId"));
             q.next();)
            EXPECT_NEAR(q.value(1).toDouble(), 0, 0.005) << "cost centre " << q.value(0).toInt();
        // Works on a copy, so st() keeps pointing at the open year. Connection, year id and both
        // dates must change together, since the checker gets all its context from this state.
        // Adding one year assumes that the next year is a full one.
        AppState inNext = st();
        inNext.gcnYear = next;
        inNext.gintOldId = nextOldId;
        inNext.gdtFrDate = st().gdtFrDate.addYears(1);
        inNext.gdtToDate = st().gdtToDate.addYears(1);
        EXPECT_EQ(BooksCheck::Faults(inNext), QStringList{});
    }

    // Each row becomes one string with its values joined by "|", so a whole table can be compared
    // with a list and a failure prints readable rows.
    static QStringList rows(Connection& cn, const QString& sql) { return queryRows(cn, sql, true); }
    static QStringList balances(Connection& cn)
    {
        // The fixed order keeps the comparison independent of the order in which rows were
        // inserted, which matters with two database backends.
        return rows(cn, QStringLiteral("SELECT CostId, ActId, OpAmt, DocPref FROM OpBal ORDER BY CostId, ActId"));
    }
    static QStringList stock(Connection& cn)
    {
        return rows(cn, QStringLiteral("SELECT SrNo, PrdId, GdnId, Qty, BasQty, BasRate, DocId, CostId FROM OpStk "
                                       "ORDER BY SrNo"));
    }
    static QStringList items(Connection& cn)
    {
        // OldId is the year in which the document was made, so a carried bill shows the old year's
        // id and a document of the next year shows its own.
        return rows(cn, QStringLiteral("SELECT OldId, DocId, DocPref, DocNo, ActId, ActEffect, DocAmt FROM AgA1 "
                                       "ORDER BY ActId, DocNo, OldId"));
    }
    int yearRows() { return st().gcnSys->value(QStringLiteral("SELECT count(*) FROM OldMst")).toInt(); }
};

TEST_P(YearEndTest, NextYearCarriesBalancesStockAndOpenItems)
{
    const YearEnd::Generated g = YearEnd::Generate(st(), nextYear());
    QSqlQuery row = st().gcnSys->exec(
        QStringLiteral("SELECT NewId, OldFrDt, OldToDt, DbName, OldRes1 FROM OldMst WHERE OldId = ?"), {g.oldId});
    // The checks below read from this row, so the test stops here if the year was not registered.
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), newId);
    EXPECT_EQ(toDate(row.value(1)), d(2027, 4, 1));
    EXPECT_EQ(toDate(row.value(2)), d(2028, 3, 31));
    EXPECT_EQ(row.value(3).toString(), Databases::yearDb(newId, g.oldId));
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("00"));

    ConnectionPtr next = openYear(g.dbName);
    // The profit of 450.50 is credited to the capital once: cost centre 1
    // made 1,250.50 of it (capital -11,250.50, cash 10,200, Rama 1,050.50)
    // and cost centre 2 lost 800 (capital 800, Shiva -800). Both balance,
    // so account 13 gets nothing.
    EXPECT_EQ(balances(*next), (QStringList{"1|1|10200.00|Auto", "1|101|-11250.50|Auto", "1|102|1050.50|Auto",
                                            "2|101|800.00|Auto", "2|103|-800.00|Auto"}));
    // The list above proves the figures; this also runs the general books check on the new year.
    expectBooksHold(next, g.oldId);
    // Five opening rows with five distinct numbers: each opening gets a document number of its
    // own.
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(DISTINCT DocNo) FROM OpBal")).toInt(), 5);
    EXPECT_EQ(toDate(next->value(QStringLiteral("SELECT min(DocDate) FROM OpBal"))), d(2027, 4, 1));
    // Plain products by name and godown; the batch product stays out.
    const QString a = QString::number(alpha), b = QString::number(beta);
    // ALPHA keeps a separate rate for each godown: 5 from the opening in the main one, 6 from the
    // purchase in Store B. The last column is the cost centre, which is 0 after a generation but 1
    // after an update.
    EXPECT_EQ(stock(*next), (QStringList{"1|" + a + "|1|40.00|40.00|5.00|99|0", "2|" + a + "|2|10.00|10.00|6.00|99|0",
                                         "3|" + b + "|1|-5.00|-5.00|0.00|99|0"}));
    const QString y = QString::number(oldId);
    // Only the open remainder is carried, under the old year's id. The fully paid WS/6 is missing
    // from the list.
    EXPECT_EQ(items(*next), (QStringList{y + "|93|WS|5|102|1|1050.50", y + "|92|P|3|103|2|800.00"}));
    // Since the bills arrive net of what was received, the adjustment rows themselves stay behind
    // in the old year.
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM AgA2")).toInt(), 0);
}

TEST_P(YearEndTest, TheProfitGoesOnceToTheFirstCapitalAccount)
{
    // A second partner's capital account receives nothing; a profit of
    // 150 more than the books show (the stock values) goes to the first
    // cost centre, where account 13 balances it.
    TestAccount(st()).id(104).oldId(oldId).name(QStringLiteral("Partner Capital")).grpId(1).asEntered().insert();
    set().exec("UPDATE StkSet SET Prof = 600.50 WHERE NewId = ?", {newId});
    const YearEnd::Generated g = YearEnd::Generate(st(), nextYear());
    ConnectionPtr next = openYear(g.dbName);
    // The first capital gets -11,250.50 - 150 = -11,400.50, and account 13 takes the opposite 150.
    // Cost centre 1 then still adds up to zero: 10,200 + 150 - 11,400.50 + 1,050.50. Account 104
    // has no row.
    EXPECT_EQ(balances(*next), (QStringList{"1|1|10200.00|Auto", "1|13|150.00|Auto", "1|101|-11400.50|Auto",
                                            "1|102|1050.50|Auto", "2|101|800.00|Auto", "2|103|-800.00|Auto"}));
    EXPECT_DOUBLE_EQ(next->value(QStringLiteral("SELECT sum(OpAmt) FROM OpBal")).toDouble(), 0);
}

TEST_P(YearEndTest, RunFailingHalfWayKeepsNothing)
{
    struct Case {
        const char* what;
        bool cancel;
    };
    for (const Case c :
         {Case{"Cancel during the stock step", true}, Case{"a database error in the last step", false}}) {
        SCOPED_TRACE(c.what);
        const int before = yearRows();
        // A failed run returns no id, so the id it would have used is predicted as the highest
        // plus one. This lets the test look for a leftover database by name.
        const int expectedId = st().gcnSys->value(QStringLiteral("SELECT max(OldId) FROM OldMst")).toInt() + 1;
        YearEnd::Progress p;
        bool inStock = false;
        // The step text tells where the run is, and a false from advance asks it to stop. Both are
        // needed to cancel in the stock step and not at the start. If the text changes, the cancel
        // case no longer throws.
        p.step = [&](const QString& s) { inStock = s.startsWith(QStringLiteral("Updating Product")); };
        p.advance = [&](int, int) { return !(c.cancel && inStock); };
        // Hiding the open year's bill-wise items makes the run fail with a DbError after the
        // earlier steps have already written their rows.
        if (!c.cancel)
            yr().execRaw(QStringLiteral("ALTER TABLE AgA1 RENAME TO AgA1Gone"));
        if (c.cancel)
            EXPECT_THROW(YearEnd::Generate(st(), nextYear(), p), YearEnd::Cancelled);
        else
            EXPECT_THROW(YearEnd::Generate(st(), nextYear(), p), DbError);
        // Neither the row in OldMst nor the database may survive, or a repeated run would meet a
        // half-made year.
        EXPECT_EQ(yearRows(), before);
        EXPECT_FALSE(Databases::exists(st(), Databases::yearDb(newId, expectedId)));
        // The table must get its name back, because the final run after the loop reads it.
        if (!c.cancel)
            yr().execRaw(QStringLiteral("ALTER TABLE AgA1Gone RENAME TO AgA1"));
    }
    // And the run goes through afterwards.
    EXPECT_NO_THROW(YearEnd::Generate(st(), nextYear()));
}

TEST_P(YearEndTest, UpdateTwiceGivesTheSameNextYearAndFollowsTheOpenYear)
{
    YearEnd::Generate(st(), nextYear());
    YearEnd::NextYear ny;
    // FindNextYear fills ny, and everything below depends on its database name and year id.
    ASSERT_EQ(YearEnd::FindNextYear(st(), ny), YearEnd::Found::Ok);
    ConnectionPtr next = openYear(ny.dbName);
    const YearEnd::Carry all{true, true, true, YearEnd::RateBy::LastPurchase};

    // The next year: a receipt of its own settles 1,000 of Rama's carried bill.
    const long long ramaItem =
        next->value(QStringLiteral("SELECT AgA1Id FROM AgA1 WHERE ActId = ?"), {kRama}).toLongLong();
    // Written into the next year's database with that year's id. Of the carried 1,050.50 it leaves
    // 50.50 open.
    adjust(*next, 1, ramaItem, ny.oldId, 69, "R", 1, kRama, "2", 1000);

    // Taken before the first update, so that the update's balances can be compared with the
    // generation's.
    const QStringList generated = balances(*next);
    YearEnd::UpdateNextYear(st(), ny, all);
    // The full dump is compared between two updates, not with the generated state, because an
    // update writes the stock rows differently, for instance with cost centre 1 in place of 0.
    const QStringList once = dumpDatabase(*next);
    YearEnd::UpdateNextYear(st(), ny, all);
    EXPECT_EQ(dumpDatabase(*next), once);
    // The update carries as the generation does: the profit once to the
    // capital, and nothing left to account 13.
    EXPECT_EQ(balances(*next), generated);
    EXPECT_EQ(balances(*next), (QStringList{"1|1|10200.00|Auto", "1|101|-11250.50|Auto", "1|102|1050.50|Auto",
                                            "2|101|800.00|Auto", "2|103|-800.00|Auto"}));
    expectBooksHold(next, ny.oldId);

    // In the open year Rama pays the rest of WS/5, Shiva's bill goes, and
    // ALPHA's main-godown stock is sold.
    adjust(yr(), 3, 1, oldId, 69, "", 9, kRama, "2", 1050.50);
    // Item 3 is the item of bill P/3, so both go together. The purchase voucher stays, and the
    // checks after this point look at bills and stock, not at account balances.
    yr().exec("DELETE FROM SP WHERE DocId = 92 AND DocPref = 'P'");
    yr().exec("DELETE FROM AgA1 WHERE AgA1Id = 3");
    // The date must lie within the open year, which ends on 31 March 2027. It takes the main
    // godown from 40 to 0.
    journal(93, d(2027, 1, 5), alpha, STRIP, 40, 40);
    YearEnd::UpdateNextYear(st(), ny, all);

    // The carried bill is gone and the next year's receipt has its 1,000 open again.
    const QString y = QString::number(ny.oldId);
    // WS/5 is now settled: 200 + 1,050.50 = 1,250.50. Receipt R/1 has nothing left to settle, so
    // its 1,000 becomes an open item on side "2" under the next year's own id.
    EXPECT_EQ(items(*next), (QStringList{y + "|69|R|1|102|2|1000.00"}));
    EXPECT_EQ(next->value(QStringLiteral("SELECT count(*) FROM AgA2")).toInt(), 0);
    // ALPHA's emptied main godown has no row, and the numbering starts at 2: the remaining rows
    // keep the places they had before.
    EXPECT_EQ(stock(*next), (QStringList{"2|" + QString::number(alpha) + "|2|10.00|10.00|6.00|99|1",
                                         "3|" + QString::number(beta) + "|1|-5.00|-5.00|0.00|99|1"}));
    // The update's fuller rows: the last purchase line's second discount,
    // MRP and tax kind, and the tax rate of the rate history.
    EXPECT_EQ(
        rows(*next, QStringLiteral("SELECT PrdId, Rate1, Rate3, TaxType, TaxRate FROM OpStk ORDER BY SrNo")),
        (QStringList{QString::number(alpha) + "|2.50|9.00|1|12.00", QString::number(beta) + "|0.00|0.00|0|0.00"}));
}

TEST_P(YearEndTest, PreviousYearAndTheChecksBeforeAGeneration)
{
    YearEnd::Generation g = nextYear();
    // The flag and the period have to be set together, as nextYear() fills in the following
    // period.
    g.previous = true;
    g.period = YearEnd::PreviousPeriod(st());
    EXPECT_EQ(g.period.fr, d(2025, 4, 1));
    EXPECT_EQ(g.period.to, d(2026, 3, 31));
    const YearEnd::Generated p = YearEnd::Generate(st(), g);
    ConnectionPtr prev = openYear(p.dbName);
    // All the carry switches are on here, yet nothing is carried into a year that lies before the
    // open one.
    EXPECT_EQ(prev->value(QStringLiteral("SELECT count(*) FROM OpBal")).toInt(), 0);
    EXPECT_EQ(prev->value(QStringLiteral("SELECT count(*) FROM OpStk")).toInt(), 0);

    YearEnd::NextYear ny;
    // The year just generated is in the list of years, but being earlier it does not count as the
    // next one.
    EXPECT_EQ(YearEnd::FindNextYear(st(), ny), YearEnd::Found::NotGenerated);

    using R = YearEnd::Refusal;
    struct Case {
        const char* what;
        YearEnd::Period period;
        bool overwrite;
        R expected;
    };
    // A single shared day is enough for Exists: 1 April 2026 lies within 1 March to 15 April.
    // Overwrite skips that test, but not the one for an end before the start. These cases must run
    // before the generation below, which takes the free next year.
    const Case cases[] = {
        {"the open year itself", {d(2026, 4, 1), d(2027, 3, 31)}, false, R::Exists},
        {"the open year starts inside it", {d(2026, 3, 1), d(2026, 4, 15)}, false, R::Exists},
        {"the open year ends inside it", {d(2027, 3, 1), d(2027, 4, 15)}, false, R::Exists},
        {"the free next year", {d(2027, 4, 1), d(2028, 3, 31)}, false, R::None},
        {"closed before it starts", {d(2027, 4, 1), d(2027, 3, 31)}, true, R::Negative},
        {"overwrite asks nothing", {d(2026, 4, 1), d(2027, 3, 31)}, true, R::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YearEnd::CheckNewYear(*st().gcnSys, newId, c.period, c.overwrite), c.expected) << c.what;

    const YearEnd::Generated n = YearEnd::Generate(st(), nextYear(false));
    ASSERT_EQ(YearEnd::FindNextYear(st(), ny), YearEnd::Found::Ok);
    EXPECT_EQ(ny.oldId, n.oldId);
    // Removes only the database. The row in OldMst remains, which is why the answer is FileMissing
    // and not NotGenerated.
    YearEnd::DropYearDb(st(), n.dbName);
    EXPECT_EQ(YearEnd::FindNextYear(st(), ny), YearEnd::Found::FileMissing);
    EXPECT_EQ(YearEnd::PeriodText({d(2025, 4, 1), d(2026, 3, 31)}), QStringLiteral(" 01-Apr-2025 To 31-Mar-2026"));
}

TEST_P(YearEndTest, YearDatabaseThereAlreadyIsKeptOrReplacedAsAnswered)
{
    struct Case {
        const char* what;
        bool overwrite;
        bool keep;
        bool cancel;
    };
    const Case cases[] = {
        {"kept when the answer is Yes", false, true, false},
        {"replaced when the answer is No", false, false, false},
        {"an overwrite that fails keeps the old data", true, false, true},
    };
    // A year database left under the name the next year will get.
    const int id = st().gcnSys->value(QStringLiteral("SELECT max(OldId) FROM OldMst")).toInt() + 1;
    const QString dbName = Databases::yearDb(newId, id);
    // Creates the database without a row in OldMst, so the run finds the name taken although no
    // such year is registered.
    ConnectionPtr year = YearEnd::CreateYearDb(st(), dbName, Schema::Context());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the marker that the "kept" case leaves behind, so that row 900 can be inserted
        // again.
        year->exec("DELETE FROM OpBal WHERE ActId = 999");
        // A marker row for an account that the carry never writes. Whether it is still there
        // afterwards shows if the database was kept or replaced.
        TestOpeningBalance(*year).id(900).newId(9).oldId(9).costId(1).actId(999).amount(1).insert();
        const QStringList before = dumpDatabase(*year);
        YearEnd::Generation g = nextYear(false);
        g.carry.balances = true;
        g.overwrite = c.overwrite;
        bool asked = false;
        // Records that the question was put, besides answering it. In the third case overwrite is
        // on, so the answer must never be requested.
        g.keepExisting = [&] {
            asked = true;
            return c.keep;
        };
        YearEnd::Progress p;
        // In the cancelling case the first call already stops the run.
        p.advance = [&](int, int) { return !c.cancel; };
        const int rowsBefore = yearRows();
        if (c.cancel)
            EXPECT_THROW(YearEnd::Generate(st(), g, p), YearEnd::Cancelled);
        else
            YearEnd::Generate(st(), g, p);
        EXPECT_EQ(asked, !c.overwrite);
        EXPECT_EQ(yearRows(), rowsBefore + (c.cancel ? 0 : 1));
        if (c.cancel) {
            // The cancelled overwrite must leave every dumped row as it was, read through the
            // connection opened before the run.
            EXPECT_EQ(dumpDatabase(*year), before);
        } else {
            EXPECT_EQ(year->value(QStringLiteral("SELECT count(*) FROM OpBal WHERE ActId = 999")).toInt(),
                      c.keep ? 1 : 0);
            // Two capital openings, one for each cost centre. The count is also 2 when the old
            // data is kept, so the carry writes its rows in both cases.
            EXPECT_EQ(year->value(QStringLiteral("SELECT count(*) FROM OpBal WHERE ActId = 101")).toInt(), 2);
        }
        // Without this the highest id would have grown, and the next case would use another
        // database name and never meet the existing one.
        st().gcnSys->exec("DELETE FROM OldMst WHERE OldId = ?", {id});
    }
}

TEST_P(YearEndTest, LandedRateOfTheLastPurchaseLine)
{
    // 10 at 20: 200, less 10% (20), less 5% (9), plus 12% duty (20.52): 191.52 for 10.
    const long long first = doc(92, d(2026, 10, 1));
    // The first discount is taken before the second, and the second applies to what is left: 200 -
    // 20 = 180, and 5% of that is 9.
    line(first, {.prdId = beta, .qty = 10, .rate = 20, .basRate = 20, .disc2Rate = 5, .disc1Rate = 10});
    // The base quantity is the divisor of the landed value, 191.52 / 10 = 19.152, and ExRate is
    // the duty percentage.
    yr().exec("UPDATE SPDet SET BasQty = 10, ExRate = 12 WHERE SPId = ?", {first});
    const StockValuation::Choice c{
        .date = st().gdtToDate, .gdnId = 1, .basis = StockValuation::Basis::LandedPurchase, .lineOf147 = false};
    EXPECT_NEAR(StockValuation::Rates(st(), c).value(beta), 19.152, 1e-9);
    // A later line without base quantity gives no rate; ALPHA's falls back
    // to its opening rate.
    const long long later = doc(92, d(2026, 11, 1));
    // Being later than the October line, this one is chosen for BETA although it has no base
    // quantity. The run does not go back to 19.152.
    line(later, {.prdId = beta, .qty = 0, .rate = 20, .basRate = 20});
    line(later, {.prdId = alpha, .qty = 0, .rate = 20, .basRate = 20});
    const QHash<long long, double> rates = StockValuation::Rates(st(), c);
    // contains() is needed because value() returns 0 for a missing key, which would look like a
    // rate of zero. BETA has no opening to fall back on; ALPHA has one at 5.
    EXPECT_FALSE(rates.contains(beta));
    EXPECT_EQ(rates.value(alpha), 5.0);
}

INSTANTIATE_BOTH_BACKENDS(YearEndTest);

}  // namespace
