// The copy of another company's vouchers into the open year: the open year's
// dates, kinds and numbers already held, trade documents' vouchers left to
// the bill copier, masters carried by name, and each party amount standing
// as one open item on account.
#include "exchange/MergeRun.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include "core/Databases.h"
#include "core/LibActBal02.h"

namespace MergeVouchersTests {

constexpr int SrcId = 7;
constexpr int SrcYear = 70;

// Accounts of the open company and their ids in the source.
constexpr long long Rama = 40, Shiva = 41, Bank = 42, Rent = 43, Ravi = 44;
constexpr long long SrcRama = 140, SrcShiva = 141, SrcBank = 142, SrcRent = 143, SrcRavi = 144, SrcGhost = 150;

class MergeVouchersTest : public CompanyTest {
protected:
    ConnectionPtr srcMst, srcYear;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gintUserId = 3;
        insertRow(*st().gcnSys, "NewMst", {"NewId", "NewName", "NewSName"}, {SrcId, "Source Traders", "SRC"});
        insertRow(*st().gcnSys, "OldMst", {"OldId", "NewId", "OldFrDt", "OldToDt", "DbName"},
                  {SrcYear, SrcId, QDate(2026, 4, 1), QDate(2027, 3, 31), "T770.sdb"});
        Schema::Context ctx;
        ctx.newId = SrcId;
        ctx.oldId = SrcYear;
        ctx.frDate = QDate(2026, 4, 1);
        ctx.toDate = QDate(2027, 3, 31);
        srcMst = Databases::openUpdated(st(), Databases::masterDb(SrcId), ctx, true);
        srcYear = Databases::openUpdated(st(), "T770.sdb", ctx, true);

        const int co = st().gintNewId;
        const auto accounts = [](Connection& cn, int newId, long long offset, long long bankGroup) {
            insertRow(cn, "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType"},
                      {bankGroup, newId, "Bank Accounts", "BANK"});
            const QStringList cols = {"ActId", "NewId", "ActName", "ActGrpId"};
            insertRow(cn, "ActMst", cols, {Rama + offset, newId, "Rama Agencies", 4});
            insertRow(cn, "ActMst", cols, {Shiva + offset, newId, "Shiva Medicals", 5});
            insertRow(cn, "ActMst", cols, {Bank + offset, newId, "City Bank", bankGroup});
            insertRow(cn, "ActMst", cols, {Rent + offset, newId, "Rent", 8});
            insertRow(cn, "ActMst", cols, {Ravi + offset, newId, "Ravi D'Souza", 23});
        };
        accounts(mst(), co, 0, 40);
        accounts(*srcMst, SrcId, 100, 41);
        insertRow(*srcMst, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {SrcGhost, SrcId, "Ghost Party", 4});
        // "Branch" is a cost centre of another company only.
        const QStringList cost = {"CostId", "NewId", "LocId", "CostCode", "CostName"};
        insertRow(mst(), "CostMst", cost, {2, co, 1, "HO", "HEAD OFFICE"});
        insertRow(mst(), "CostMst", cost, {3, 99, 1, "BR", "Branch"});
        insertRow(*srcMst, "CostMst", cost, {12, SrcId, 1, "HO", "Head Office "});
        insertRow(*srcMst, "CostMst", cost, {13, SrcId, 1, "BR", "Branch"});

        // The open year holds credit note C5 already.
        voucher(yr(), {1, "71", "C", 5, QDate(2026, 7, 2), Rent, "1", 10.0}, co, st().gintOldId);

        Connection& s = *srcYear;
        // Deposits on the open year's first day and the day before, a
        // withdrawal on its last day.
        voucher(s, {1, "62", "", 1, QDate(2026, 4, 1), SrcBank, "1", 5000.0, "Deposit", 12, 5, "10:15"});
        line(s, {1, 1, SrcRent, "2", 5000.0, "to bank", 12});
        note(s, {1, 1, 500, 8});
        note(s, {2, 1, 100, 10});
        voucher(s, {2, "62", "", 2, QDate(2026, 3, 31), SrcBank, "1", 700.0});
        line(s, {2, 2, 1, "2", 700.0});
        note(s, {3, 2, 100, 7});
        voucher(s, {3, "63", "", 1, QDate(2027, 3, 31), SrcBank, "2", 2000.0});
        line(s, {3, 3, SrcRent, "1", 2000.0});
        note(s, {4, 3, 500, 4});
        // A receipt into cash from two parties, one line with its person.
        voucher(s, {4, "67", "R", 1, QDate(2026, 5, 10), 1, "1", 1500.0, "Received", 12, 0, "09:00", 6, 9});
        line(s, {4, 4, SrcRama, "2", 1000.0, "", 12, "CH-11", QDate(2026, 5, 9), SrcBank});
        line(s, {5, 4, SrcShiva, "2", 500.0, "", 13});
        insertRow(s, "File3",
                  {"File3Id", "File2Id", "File1Id", "PersId", "ActEffect", "Amt", "ChqNo", "ChqDate", "DrawnBank"},
                  {1, 5, 4, SrcRavi, "2", 500.0, "S-1", QDate(2026, 5, 8), SrcBank});
        // A journal naming the same party on two lines.
        voucher(s, {5, "69", "J", 7, QDate(2026, 6, 1), SrcRent, "1", 700.0});
        line(s, {6, 5, SrcRama, "2", 400.0});
        line(s, {7, 5, SrcRama, "2", 300.0});
        // A payment that a bill of the source owns.
        voucher(s, {6, "68", "P", 3, QDate(2026, 6, 2), SrcShiva, "1", 80.0});
        line(s, {8, 6, 1, "2", 80.0});
        insertRow(s, "MdlsDefM", {"MdlDefMId", "MdlId", "EngnId", "EngnFrTrnId"}, {1, 20, 1, 6});
        // A debit note on an account the open company lacks.
        voucher(s, {7, "70", "D", 4, QDate(2026, 7, 1), SrcShiva, "1", 250.0});
        line(s, {9, 7, SrcGhost, "2", 250.0});
        // The open year's C5, its prefix typed otherwise.
        voucher(s, {8, "71", " c ", 5, QDate(2026, 7, 2), SrcShiva, "2", 90.0});
        line(s, {10, 8, SrcRent, "1", 90.0});
        // A payment of a negative amount, with a line of nothing.
        voucher(s, {9, "68", "P", 9, QDate(2026, 5, 15), SrcShiva, "1", -100.0});
        line(s, {11, 9, 1, "2", -100.0});
        line(s, {12, 9, SrcRama, "1", 0.0});
    }

    void TearDown() override
    {
        srcYear.reset();
        srcMst.reset();
        CompanyTest::TearDown();
    }

    struct Header {
        long long id;
        QString docId, pref;
        long long no;
        QDate date;
        long long actId;
        QString effect;
        double amt;
        QString rmk = "";
        long long costId = 0;
        long long sManId = 0;
        QString time = "";
        long long lnId = 0, linkId = 0;
    };
    void voucher(Connection& cn, const Header& h, int newId = SrcId, int oldId = SrcYear)
    {
        insertRow(cn, "File1", {"File1Id", "DocId",   "DocPref",   "DocNo",  "NewId", "OldId",     "SttsId",
                                "LocId",   "DocDate", "DocTime",   "SManId", "ActId", "ActEffect", "DocAmt",
                                "DocRmk",  "ChqNo",   "DrawnBank", "CostId", "LnId",  "LinkId"},
                  {h.id,     h.docId, h.pref,   h.no,  newId, oldId, "1",     4,        h.date, h.time,
                   h.sManId, h.actId, h.effect, h.amt, h.rmk, "",    SrcBank, h.costId, h.lnId, h.linkId});
    }
    struct Line {
        long long id, file1Id, actId;
        QString effect;
        double amt;
        QString rmk = "";
        long long costId = 0;
        QString chqNo = "";
        QDate chqDate = {};
        long long drawnBank = 0;
    };
    void line(Connection& cn, const Line& l)
    {
        insertRow(
            cn, "File2",
            {"File2Id", "File1Id", "ActId", "ActEffect", "Amt", "DocRmk", "ACostId", "ChqNo", "ChqDate", "DrawnBank"},
            {l.id, l.file1Id, l.actId, l.effect, l.amt, l.rmk, l.costId, l.chqNo, l.chqDate, l.drawnBank});
    }
    struct Note {
        long long id, file1Id, note, nos;
    };
    void note(Connection& cn, const Note& n)
    {
        insertRow(cn, "File4", {"File4Id", "File1Id", "Note", "Nos"}, {n.id, n.file1Id, n.note, double(n.nos)});
    }

    CompanyMerge::Source source()
    {
        CompanyMerge::Place place;
        EXPECT_TRUE(CompanyMerge::placeOf(st(), st().dataFolder, place));
        return CompanyMerge::open(place, SrcId, SrcYear);
    }

    // The seven voucher families in the order of the run, with what each copied.
    QList<int> copyAll(CompanyMerge::Run& r)
    {
        struct Family {
            const char* title;
            QList<int> docIds;
            bool cash;
        };
        const Family families[] = {{"Cash Deposit", {62}, true},         {"Cash Withdrawal", {63}, true},
                                   {"Receipt Voucher", {15, 67}, false}, {"Payment Voucher", {16, 68}, false},
                                   {"Journal Voucher", {64, 69}, false}, {"Debit Note", {65, 70}, false},
                                   {"Credit Note", {66, 71}, false}};
        QList<int> counts;
        for (const Family& f : families) {
            const CompanyMerge::DocFamily fam{f.title, QString(), f.docIds, QString()};
            counts << (f.cash ? CompanyMerge::copyCashNotes(r, fam) : CompanyMerge::copyVouchers(r, fam));
        }
        return counts;
    }

    // Rows whose last two columns are the open company and year, written 1|1.
    QStringList ids(QStringList rows)
    {
        const QString own = QStringLiteral("|%1|%2").arg(st().gintNewId).arg(st().gintOldId);
        for (QString& r : rows)
            r = r.left(r.size() - 4) + own;
        return rows;
    }

    double balance(long long actId)
    {
        return LibActBal02::LXActBal(actId, QDate(2027, 3, 31), "Cl", yr(), mst(), st().gintNewId, st().gintOldId, "1",
                                     0);
    }
};

TEST_P(MergeVouchersTest, CopiesTheOpenYearsVouchersOnceWithTheirPartiesOpenItems)
{
    const CompanyMerge::Source src = source();
    CompanyMerge::Progress progress;
    QList<std::pair<int, int>> rows;
    progress.rows = [&](int value, int maximum) { rows << std::make_pair(value, maximum); };
    CompanyMerge::Run r(st(), src, CompanyMerge::Kind::Merge, progress);
    r.srcYear = srcYear;
    r.runDate = QDate(2026, 8, 15);

    EXPECT_EQ(copyAll(r), QList<int>({1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(yr().transactionDepth(), 0);
    // Every source header of the family counts on the bar, copied or not.
    EXPECT_EQ(rows.mid(rows.size() - 2), (QList<std::pair<int, int>>{{0, 0}, {1, 1}}));

    // Kind, prefix, number, dates, amounts and remarks as they were; the
    // accounts, banks and cost centres by name; the cash vouchers' header
    // without its bank. The debit note's account is not in the open company.
    EXPECT_EQ(queryRows(yr(), "SELECT File1Id, DocId, DocPref, DocNo, DocDate, DocTime, SManId, SttsId, LocId, ActId, "
                              "GrpId, ActEffect, DocAmt, DocRmk, DrawnBank, CostId, LnId, LinkId, UserId, NewId, OldId "
                              "FROM File1 WHERE File1Id > 1 ORDER BY File1Id"),
              ids({
                  "2|62||1|2026-04-01|10:15|5|1|1|42|40|1|5000.00|Deposit|0|2|0|0|3|1|1",
                  "3|63||1|2027-03-31||0|1|1|42|40|2|2000.00||0|0|0|0|3|1|1",
                  "4|67|R|1|2026-05-10|09:00|0|1|1|1|2|1|1500.00|Received|42|2|6|9|3|1|1",
                  "5|68|P|9|2026-05-15||0|1|1|41|5|1|-100.00||42|0|0|0|3|1|1",
                  "6|69|J|7|2026-06-01||0|1|1|43|8|1|700.00||42|0|0|0|3|1|1",
                  "7|70|D|4|2026-07-01||0|1|1|41|5|1|250.00||42|0|0|0|3|1|1",
              }));
    // The cash vouchers' lines are on the cash account whatever the source
    // says, without a cost centre; a line's cost centre is the open
    // company's of that name, never another company's.
    EXPECT_EQ(queryRows(yr(), "SELECT File1Id, ActId, GrpId, ActEffect, Amt, DocRmk, ChqNo, ChqDate, DrawnBank, "
                              "coalesce(ACostId, -1) FROM File2 ORDER BY File2Id"),
              QStringList({
                  "2|1|2|2|5000.00|to bank|||0|-1",
                  "3|1|2|1|2000.00||||0|-1",
                  "4|40|4|2|1000.00||CH-11|2026-05-09|42|2",
                  "4|41|5|2|500.00||||0|0",
                  "5|1|2|2|-100.00||||0|0",
                  "5|40|4|1|0.00||||0|0",
                  "6|40|4|2|400.00||||0|0",
                  "6|40|4|2|300.00||||0|0",
                  "7|0|0|2|250.00||||0|0",
              }));
    const QString shivaLine = yr().value("SELECT File2Id FROM File2 WHERE File1Id = 4 AND ActId = 41").toString();
    EXPECT_EQ(queryRows(yr(), "SELECT File1Id, File2Id, PersId, ActEffect, Amt, ChqNo, ChqDate, DrawnBank FROM File3"),
              QStringList({"4|" + shivaLine + "|44|2|500.00|S-1|2026-05-08|42"}));
    // The deposit's notes; the withdrawal has none.
    EXPECT_EQ(queryRows(yr(), "SELECT File1Id, Note, Nos FROM File4 ORDER BY File4Id"),
              QStringList({"2|500|8.00", "2|100|10.00"}));

    // One open item for each party and side of a voucher, the whole amount
    // on account, due on the day of the run: the journal's two lines on Rama
    // make one item of both. Cash, bank and expense accounts get none, nor
    // the missing account, nor an amount of nothing; the negative amount is
    // refused and said so.
    EXPECT_EQ(queryRows(yr(), "SELECT ActId, GrpId, ActEffect, DocAmt, DocId, DocPref, DocNo, DocDate, DueDate, "
                              "File1Id, LocId, NewId, OldId FROM AgA1 ORDER BY AgA1Id"),
              ids({
                  "40|4|2|1000.00|67|R|1|2026-05-10|2026-08-15|4|1|1|1",
                  "41|5|2|500.00|67|R|1|2026-05-10|2026-08-15|4|1|1|1",
                  "40|4|2|700.00|69|J|7|2026-06-01|2026-08-15|6|1|1|1",
                  "41|5|1|250.00|70|D|4|2026-07-01|2026-08-15|7|1|1|1",
              }));
    EXPECT_EQ(queryRows(yr(), "SELECT count(*) FROM AgA2"), QStringList({"0"}));
    EXPECT_EQ(r.lines, QStringList({"Payment Voucher: voucher P9 of 15/05/2026, account \"Shiva Medicals\": Amount is "
                                    "not adjusted properly; no open item written."}));

    // The balances the copied vouchers give, the open year's own C5 kept.
    EXPECT_DOUBLE_EQ(balance(1), -5000 + 2000 + 1500 + 100);
    EXPECT_DOUBLE_EQ(balance(Bank), 5000 - 2000);
    EXPECT_DOUBLE_EQ(balance(Rama), -1000 - 400 - 300);
    EXPECT_DOUBLE_EQ(balance(Shiva), -500 + 250 - 100);
    EXPECT_DOUBLE_EQ(balance(Rent), 10 + 700);

    // A second run finds every voucher and writes nothing.
    const QStringList before = dumpDatabase(yr());
    EXPECT_EQ(copyAll(r), QList<int>({0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dumpDatabase(yr()), before);
}

TEST_P(MergeVouchersTest, ImportPutsCostCentreOneAndLeavesOutTheOlderTradeModules)
{
    // Under the import a link of module 20 is no trade document; one of
    // module 6 is.
    insertRow(*srcYear, "MdlsDefM", {"MdlDefMId", "MdlId", "EngnId", "EngnFrTrnId"}, {2, 6, 1, 9});
    const CompanyMerge::Source src = source();
    const CompanyMerge::Progress none;
    CompanyMerge::Run r(st(), src, CompanyMerge::Kind::Import, none);
    r.srcYear = srcYear;
    const QList<int> counts = copyAll(r);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(queryRows(yr(), "SELECT DocId, DocNo, CostId FROM File1 WHERE DocId IN ('62', '63', '68') ORDER BY "
                              "File1Id"),
              QStringList({"62|1|1", "63|1|1", "68|3|1"}));
    EXPECT_EQ(queryRows(yr(), "SELECT DISTINCT ACostId FROM File2"), QStringList({"1"}));
}

TEST_P(MergeVouchersTest, FailureLeavesTheFamilyUnwritten)
{
    const CompanyMerge::Source src = source();
    CompanyMerge::Progress failing;
    failing.rows = [](int value, int) {
        if (value == 1)
            throw DbError(DbError::Kind::Other, "Receipt Voucher", "1", "disk gone");
    };
    CompanyMerge::Run r(st(), src, CompanyMerge::Kind::Merge, failing);
    r.srcYear = srcYear;
    const QStringList untouched = dumpDatabase(yr());
    EXPECT_THROW(CompanyMerge::copyVouchers(r, {"Receipt Voucher", "", {15, 67}, ""}), DbError);
    EXPECT_EQ(dumpDatabase(yr()), untouched);
    EXPECT_EQ(yr().transactionDepth(), 0);
}

INSTANTIATE_BOTH_BACKENDS(MergeVouchersTest);

}  // namespace MergeVouchersTests
