// The in-use scan before an account is removed: every year database of the
// company, the masters tables, missing tables and a missing year file.
#include "masters/AccountInUse.h"
#include "MastersFixture.h"
#include "core/Databases.h"
#include "support/TestRows.h"

#include <functional>

// Every test starts with one party account and two year databases for the same company: the open
// one behind st().gcnYear, and an earlier one in its own file. Tests put a row that names the
// party into one of them and compare the scan's answer before and after, so a test must leave no
// stray row if it goes on to expect Free.
class AccountInUseTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the lines below would run on a state that was never prepared.
        if (IsSkipped())
            return;
        party = MastersData::addParty(st(), QStringLiteral("APOLLO"));
        // The company's earlier year, in its own database.
        oldYear = st().gintOldId + 100;
        oldFile = Databases::yearDb(st().gintNewId, oldYear);
        // The row in the list of years is what leads the scan to the file. Its id has to equal
        // ctx.oldId below, because the rows the tests write there carry the same number in OldId.
        TestYear(st()).id(oldYear).from(QDate(2025, 4, 1)).to(QDate(2026, 3, 31)).dbName(oldFile).insert();
        Schema::Context ctx;
        ctx.newId = st().gintNewId;
        ctx.oldId = oldYear;
        ctx.frDate = QDate(2025, 4, 1);
        ctx.toDate = QDate(2026, 3, 31);
        // Closed again at once: the tests reach this file through previousYear(), and the scan has
        // to find it from the year's row, not from a connection left open here.
        Databases::openUpdated(st(), oldFile, ctx, true)->close();
    }
    // Gives a new connection on each call, and the caller closes it. Unlike st().gcnYear, it is
    // not shared with the application state.
    ConnectionPtr previousYear() { return Databases::open(st(), oldFile, false); }
    // Builds a new Check on each call, so the answer reflects the rows present at that moment and
    // can be compared before and after a change.
    AccountInUse::Result scan() { return AccountInUse::Check(st(), party).result; }
    long long party = 0;
    int oldYear = 0;
    QString oldFile;
};

TEST_P(AccountInUseTest, EachUseKeepsTheAccountInEitherYear)
{
    // The untouched party must be free first. Otherwise a Used in the loop would not show that the
    // case's own row caused it.
    ASSERT_EQ(scan(), AccountInUse::Result::Free);
    using Write = void (*)(Connection&, int company, int year, long long account);
    // The writers capture nothing, so they convert to plain function pointers. The connection,
    // company, year and account all come in as arguments, which lets one lambda serve either
    // database.
    struct Case {
        const char* name;
        bool previous;      // in the earlier year's database, else the open one
        const char* table;  // emptied again after the case
        Write write;
    } cases[] = {
        {"bill party", false, "SP",
         [](Connection& cn, int n, int y, long long a) { TestBill(cn).id(1).newId(n).oldId(y).act1Id(a).insert(); }},
        {"bill contact", true, "SP",
         [](Connection& cn, int n, int y, long long a) { TestBill(cn).id(1).newId(n).oldId(y).cntId(a).insert(); }},
        {"voucher salesman", true, "File1",
         [](Connection& cn, int n, int y, long long a) {
             TestVoucher(cn).id(1).newId(n).oldId(y).set(QStringLiteral("SManId"), a).insert();
         }},
        {"voucher bank", false, "File1",
         [](Connection& cn, int n, int y, long long a) {
             TestVoucher(cn).id(1).newId(n).oldId(y).drawnBank(a).insert();
         }},
        {"stock header", true, "SF1",
         [](Connection& cn, int n, int y, long long a) {
             TestStockHeader(cn).id(1).newId(n).oldId(y).partyId(a).insert();
         }},
        {"book row", true, "Book1",
         [](Connection& cn, int n, int y, long long a) {
             insertRow(cn, QStringLiteral("Book1"),
                       {QStringLiteral("NewId"), QStringLiteral("OldId"), QStringLiteral("ActId")}, {n, y, a});
         }},
        {"opening balance", true, "OpBal",
         [](Connection& cn, int n, int y, long long a) {
             // The amount must not be zero: an opening balance of 0 leaves the account free, as
             // the masters test below shows, while -250 keeps it.
             TestOpeningBalance(cn).id(1).newId(n).oldId(y).actId(a).amount(-250).insert();
         }},
        {"open bill", false, "AgA1",
         [](Connection& cn, int n, int y, long long a) {
             TestBillWiseItem(cn).id(1).newId(n).oldId(y).actId(a).amount(500).insert();
         }},
    };
    for (const Case& c : cases) {
        // The year number and the connection follow the same flag and must stay paired. A row with
        // the open year's OldId in the earlier year's file would not be a row of that year.
        const int year = c.previous ? oldYear : st().gintOldId;
        ConnectionPtr cn = c.previous ? previousYear() : st().gcnYear;
        const QString table = QString::fromLatin1(c.table);
        c.write(*cn, st().gintNewId, year, party);
        // A failed expectation here does not end the test, so the clean-up below still runs and
        // the remaining cases are tried.
        EXPECT_EQ(scan(), AccountInUse::Result::Used) << c.name;
        cn->execute(QStringLiteral("DELETE FROM ") + table);
        // Only the connection opened for this case is closed. For the other cases cn is
        // st().gcnYear itself, which the next scan and the later cases still need.
        if (c.previous)
            cn->close();
        // Stops the test if the account is still held, since a leftover row would make every later
        // case report Used whatever it wrote.
        ASSERT_EQ(scan(), AccountInUse::Result::Free) << c.name;
    }
}

TEST_P(AccountInUseTest, VoucherLinesCountThroughTheirHeader)
{
    ConnectionPtr cn = previousYear();
    // The header's own account is 1, not the party, so any use found below has to come from the
    // lines.
    TestVoucher(*cn).id(7).newId(st().gintNewId).oldId(oldYear).actId(1).insert();
    // The line names the party but points to header 8, while the only header is 7. With no header
    // to give it a company and year, it does not count.
    TestVoucherLine(*cn).id(1).file1Id(8).actId(party).insert();
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Free) << "a line without its header";
    cn = previousYear();
    // Repointing the line to header 7 is the only change, so the answer turning from Free to Used
    // comes from the join to the header.
    cn->execute(QStringLiteral("UPDATE File2 SET File1Id = 7"));
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Used);
    cn = previousYear();
    // The File2 line has to go first, or it would still account for the Used expected from the
    // File3 row, which names the party in PersId.
    cn->execute(QStringLiteral("DELETE FROM File2"));
    cn->execute(QStringLiteral("INSERT INTO File3 (File3Id, File1Id, PersId) VALUES (1, 7, ?)"), {party});
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Used);
}

TEST_P(AccountInUseTest, MastersUsesAndWhatIsNotScanned)
{
    Connection& m = *st().gcnMst;
    using Write = std::function<void()>;
    // These writers capture the masters connection, the state and the party, so they need
    // std::function where the year cases managed with a function pointer. Each case carries its
    // expected answer because one of them must leave the account free.
    struct Case {
        const char* name;
        const char* table;  // emptied again after the case
        Write write;
        AccountInUse::Result expected;
    } cases[] = {
        {"by-down supplier", "ActDef1",
         [&] {
             insertRow(m, QStringLiteral("ActDef1"),
                       {QStringLiteral("ActDef1Id"), QStringLiteral("NewId"), QStringLiteral("SupActId")},
                       {1, st().gintNewId, party});
         },
         AccountInUse::Result::Used},
        {"credit account", "ActDef2",
         [&] {
             insertRow(m, QStringLiteral("ActDef2"), {QStringLiteral("NewId"), QStringLiteral("CrdActId2")},
                       {st().gintNewId, party});
         },
         AccountInUse::Result::Used},
        {"product source of any company", "PrdSource",
         [&] { TestProductSource(m).id(1).prdId(1).actId(party).insert(); }, AccountInUse::Result::Used},
        {"party rate", "PrtyWRate",
         [&] { TestPartyRate(m).id(1).newId(st().gintNewId).prdId(1).actId(party).insert(); },
         AccountInUse::Result::Used},
        {"another company's rate", "PrtyWRate",
         [&] { TestPartyRate(m).id(1).newId(st().gintNewId + 1).prdId(1).actId(party).insert(); },
         AccountInUse::Result::Free},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(scan(), c.expected) << c.name;
        // Empties the whole table, so that each case is judged on its own row. The two PrtyWRate
        // cases both use id 1 and depend on this.
        m.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(c.table));
    }
    // A posting definition of the company keeps the account; another
    // company's does not.
    Connection& set = *st().gcnSet;
    // The company stands in the header and the account in the line, so the scan has to join the
    // two. Here the header belongs to the next company number, and the party's line must not
    // count.
    TestPostingDefinition(st()).id(1).newId(st().gintNewId + 1).docId(1).date(QDate(2026, 4, 1)).insert();
    TestPostingLine(st()).id(1).definitionId(1).valType(1).actId(party).insert();
    EXPECT_EQ(scan(), AccountInUse::Result::Free) << "another company's posting definition";
    // Without a WHERE this moves every header to the open company. The line is untouched, so the
    // change to Used comes from the header's company alone.
    set.execute(QStringLiteral("UPDATE TaxSet1 SET NewId = ?"), {st().gintNewId});
    EXPECT_EQ(scan(), AccountInUse::Result::Used) << "posting definition";
    // Both tables are emptied, or the posting definition would still hold the account in the final
    // check for Free.
    set.execute(QStringLiteral("DELETE FROM TaxSet2"));
    set.execute(QStringLiteral("DELETE FROM TaxSet1"));

    // An opening balance of nothing and another company's bills leave it free.
    Connection& y = *st().gcnYear;
    TestOpeningBalance(st()).id(1).actId(party).amount(0).insert();
    // The bill lies in the open year's database under the right OldId but with another company's
    // NewId. The year alone is therefore not enough to match; the company has to be compared too.
    TestBill(y).id(1).newId(st().gintNewId + 1).oldId(st().gintOldId).act1Id(party).insert();
    EXPECT_EQ(scan(), AccountInUse::Result::Free);
}

TEST_P(AccountInUseTest, MissingTablesYearsAndFiles)
{
    // An older year database without SF1 is scanned without it, up to Book1.
    ConnectionPtr cn = previousYear();
    // With SF1 gone, the only use is the Book1 row written next. Used therefore shows that the
    // scan passed over the missing table and went on, instead of failing or stopping there.
    cn->execRaw(QStringLiteral("DROP TABLE SF1"));
    insertRow(*cn, QStringLiteral("Book1"), {QStringLiteral("NewId"), QStringLiteral("OldId"), QStringLiteral("ActId")},
              {st().gintNewId, oldYear, party});
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Used);

    // A year whose file is gone stops the scan and names the file.
    TestYear(st())
        .id(oldYear - 50)
        .from(QDate(2024, 4, 1))
        .to(QDate(2025, 3, 31))
        .dbName(QStringLiteral("T1Gone.sdb"))
        .insert();
    // The Book1 row of the earlier year is still in place, so this also shows that a missing year
    // file is reported even though another year holds a use. The whole Scan is kept because the
    // message needs its dbName.
    const AccountInUse::Scan s = AccountInUse::Check(st(), party);
    EXPECT_EQ(s.result, AccountInUse::Result::YearMissing);
    EXPECT_EQ(AccountInUse::MsgMissing(s.dbName), QStringLiteral("File T1Gone.sdb not found"));

    // A company without years examines nothing, not even the masters.
    st().gcnSys->execute(QStringLiteral("DELETE FROM OldMst WHERE NewId = ?"), {st().gintNewId});
    // The same kind of row gave Used in the masters test. With the company's years deleted it no
    // longer does.
    TestProductSource(st()).id(1).prdId(1).actId(party).insert();
    EXPECT_EQ(scan(), AccountInUse::Result::Free);
}

// Runs each TEST_P above once per backend, so the SQL in these tests has to be valid on both.
INSTANTIATE_BOTH_BACKENDS(AccountInUseTest);
