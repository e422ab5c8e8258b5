// The in-use scan before an account is removed: every year database of the
// company, the masters tables, missing tables and a missing year file.
#include "masters/AccountInUse.h"
#include "MastersFixture.h"
#include "core/Databases.h"
#include "support/TestRows.h"

class AccountInUseTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        party = MastersData::addParty(st(), QStringLiteral("APOLLO"));
        // The company's earlier year, in its own database.
        oldYear = st().gintOldId + 100;
        oldFile = Databases::yearDb(st().gintNewId, oldYear);
        TestYear(st()).id(oldYear).from(QDate(2025, 4, 1)).to(QDate(2026, 3, 31)).dbName(oldFile).insert();
        Schema::Context ctx;
        ctx.newId = st().gintNewId;
        ctx.oldId = oldYear;
        ctx.frDate = QDate(2025, 4, 1);
        ctx.toDate = QDate(2026, 3, 31);
        Databases::openUpdated(st(), oldFile, ctx, true)->close();
    }
    ConnectionPtr previousYear() { return Databases::open(st(), oldFile, false); }
    AccountInUse::Result scan() { return AccountInUse::Check(st(), party).result; }
    long long party = 0;
    int oldYear = 0;
    QString oldFile;
};

TEST_P(AccountInUseTest, EachUseKeepsTheAccountInEitherYear)
{
    ASSERT_EQ(scan(), AccountInUse::Result::Free);
    struct Case {
        const char* name;
        bool previous;  // in the earlier year's database, else the open one
        QString sql;    // binds company, year, account
    } cases[] = {
        {"bill party", false, QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, Act1Id) VALUES (1, ?, ?, ?)")},
        {"bill contact", true, QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, CNTId) VALUES (1, ?, ?, ?)")},
        {"voucher salesman", true,
         QStringLiteral("INSERT INTO File1 (File1Id, NewId, OldId, SManId) "
                        "VALUES (1, ?, ?, ?)")},
        {"voucher bank", false,
         QStringLiteral("INSERT INTO File1 (File1Id, NewId, OldId, DrawnBank) "
                        "VALUES (1, ?, ?, ?)")},
        {"stock header", true,
         QStringLiteral("INSERT INTO SF1 (SF1Id, NewId, OldId, PartyId) VALUES "
                        "(1, ?, ?, ?)")},
        {"book row", true, QStringLiteral("INSERT INTO Book1 (NewId, OldId, ActId) VALUES (?, ?, ?)")},
        {"opening balance", true,
         QStringLiteral("INSERT INTO OpBal (OpBalId, NewId, OldId, ActId, OpAmt) VALUES (1, ?, ?, ?, -250)")},
        {"open bill", false,
         QStringLiteral("INSERT INTO AgA1 (AgA1Id, NewId, OldId, ActId, DocAmt) VALUES (1, ?, ?, ?, 500)")},
    };
    for (const Case& c : cases) {
        const int year = c.previous ? oldYear : st().gintOldId;
        ConnectionPtr cn = c.previous ? previousYear() : st().gcnYear;
        const QString table = c.sql.section(QLatin1Char(' '), 2, 2);
        cn->execute(c.sql, {st().gintNewId, year, party});
        EXPECT_EQ(scan(), AccountInUse::Result::Used) << c.name;
        cn->execute(QStringLiteral("DELETE FROM ") + table);
        if (c.previous)
            cn->close();
        ASSERT_EQ(scan(), AccountInUse::Result::Free) << c.name;
    }
}

TEST_P(AccountInUseTest, VoucherLinesCountThroughTheirHeader)
{
    ConnectionPtr cn = previousYear();
    TestVoucher(*cn).id(7).newId(st().gintNewId).oldId(oldYear).actId(1).insert();
    TestVoucherLine(*cn).id(1).file1Id(8).actId(party).insert();
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Free) << "a line without its header";
    cn = previousYear();
    cn->execute(QStringLiteral("UPDATE File2 SET File1Id = 7"));
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Used);
    cn = previousYear();
    cn->execute(QStringLiteral("DELETE FROM File2"));
    cn->execute(QStringLiteral("INSERT INTO File3 (File3Id, File1Id, PersId) VALUES (1, 7, ?)"), {party});
    cn->close();
    EXPECT_EQ(scan(), AccountInUse::Result::Used);
}

TEST_P(AccountInUseTest, MastersUsesAndWhatIsNotScanned)
{
    Connection& m = *st().gcnMst;
    struct Case {
        const char* name;
        QString insert;
        QVariantList params;
        AccountInUse::Result expected;
    } cases[] = {
        {"by-down supplier",
         QStringLiteral("INSERT INTO ActDef1 (ActDef1Id, NewId, SupActId) VALUES (1, ?, ?)"),
         {st().gintNewId, party},
         AccountInUse::Result::Used},
        {"credit account",
         QStringLiteral("INSERT INTO ActDef2 (NewId, CrdActId2) VALUES (?, ?)"),
         {st().gintNewId, party},
         AccountInUse::Result::Used},
        {"product source of any company",
         QStringLiteral("INSERT INTO PrdSource (PrdSourceId, PrdId, ActId) "
                        "VALUES (1, 1, ?)"),
         {party},
         AccountInUse::Result::Used},
        {"party rate",
         QStringLiteral("INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, "
                        "ActId) VALUES (1, ?, 1, ?)"),
         {st().gintNewId, party},
         AccountInUse::Result::Used},
        {"another company's rate",
         QStringLiteral("INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, "
                        "ActId) VALUES (1, ?, 1, ?)"),
         {st().gintNewId + 1, party},
         AccountInUse::Result::Free},
    };
    for (const Case& c : cases) {
        m.execute(c.insert, c.params);
        EXPECT_EQ(scan(), c.expected) << c.name;
        const QString table = c.insert.section(QLatin1Char(' '), 2, 2);
        m.execute(QStringLiteral("DELETE FROM ") + table);
    }
    // A posting definition of the company keeps the account; another
    // company's does not.
    Connection& set = *st().gcnSet;
    TestPostingDefinition(st()).id(1).newId(st().gintNewId + 1).docId(1).date(QDate(2026, 4, 1)).insert();
    TestPostingLine(st()).id(1).definitionId(1).valType(1).actId(party).insert();
    EXPECT_EQ(scan(), AccountInUse::Result::Free) << "another company's posting definition";
    set.execute(QStringLiteral("UPDATE TaxSet1 SET NewId = ?"), {st().gintNewId});
    EXPECT_EQ(scan(), AccountInUse::Result::Used) << "posting definition";
    set.execute(QStringLiteral("DELETE FROM TaxSet2"));
    set.execute(QStringLiteral("DELETE FROM TaxSet1"));

    // An opening balance of nothing and another company's bills leave it free.
    Connection& y = *st().gcnYear;
    TestOpeningBalance(st()).id(1).actId(party).amount(0).insert();
    TestBill(y).id(1).newId(st().gintNewId + 1).oldId(st().gintOldId).act1Id(party).insert();
    EXPECT_EQ(scan(), AccountInUse::Result::Free);
}

TEST_P(AccountInUseTest, MissingTablesYearsAndFiles)
{
    // An older year database without SF1 is scanned without it, up to Book1.
    ConnectionPtr cn = previousYear();
    cn->execRaw(QStringLiteral("DROP TABLE SF1"));
    cn->execute(QStringLiteral("INSERT INTO Book1 (NewId, OldId, ActId) VALUES (?, ?, ?)"),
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
    const AccountInUse::Scan s = AccountInUse::Check(st(), party);
    EXPECT_EQ(s.result, AccountInUse::Result::YearMissing);
    EXPECT_EQ(AccountInUse::MsgMissing(s.dbName), QStringLiteral("File T1Gone.sdb not found"));

    // A company without years examines nothing, not even the masters.
    st().gcnSys->execute(QStringLiteral("DELETE FROM OldMst WHERE NewId = ?"), {st().gintNewId});
    TestProductSource(st()).id(1).prdId(1).actId(party).insert();
    EXPECT_EQ(scan(), AccountInUse::Result::Free);
}

INSTANTIATE_BOTH_BACKENDS(AccountInUseTest);
