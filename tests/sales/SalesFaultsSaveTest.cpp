// The save where other workstations and broken databases get in its way: a
// number taken meanwhile, the year's write lock, a save rolled back, a
// database at fault; and the
// books check that the load tests rely on.
#include "SalesSaveFixture.h"
#include "SalesTexts.h"
#include "core/Databases.h"
#include "support/BooksCheck.h"
#include "support/TestRows.h"

namespace {

class SalesFaultsSaveTest : public SalesSaveFixture {
protected:
    SalesSave::Result save(SalesSave::Input in)
    {
        const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        return r;
    }
    QStringList numbers()
    {
        return rows(yr(), QStringLiteral("SELECT DocId, DocPref, DocNo FROM SP ORDER BY DocId, DocPref, DocNo"));
    }
    // Another workstation on its own connection to the year.
    ConnectionPtr otherStation() { return Databases::open(st(), Databases::yearDb(st().gintNewId, st().gintOldId)); }
    // A probe by which the other workstation saves number 1 of the bill's
    // series once, at the point given.
    std::function<void(SalesSave::Probe)> takesNumberOne(Connection& other, SalesSave::Probe at)
    {
        return [this, &other, at, done = false](SalesSave::Probe p) mutable {
            if (p != at || done)
                return;
            done = true;
            TestBill(st()).id(50).docId(93).pref(QStringLiteral("WS")).no(1).insertInto(other);
        };
    }
    static QStringList numbersOneAndTwo()
    {
        return {QStringLiteral("docid=93 docpref=WS docno=1"), QStringLiteral("docid=93 docpref=WS docno=2")};
    }
};

// Another workstation saves the number shown on screen before this one's
// Save: the save finds it taken under the year's write lock and takes the
// next, without a word.
TEST_P(SalesFaultsSaveTest, ANumberTakenBeforeTheSaveGoesToTheNextWithoutABox)
{
    ConnectionPtr other = otherStation();
    SalesSave::Input in = bill({LineSpec{}});
    in.probe = takesNumberOne(*other, SalesSave::Probe::Started);
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.docNo, QStringLiteral("2"));
    EXPECT_EQ(in.header.docNo, QStringLiteral("2"));
    EXPECT_EQ(r.spId, 51);
    EXPECT_EQ(numbers(), numbersOneAndTwo());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

// While a save holds the year's write lock, another workstation's save
// cannot take it beside it: it waits and is refused after its timeout as
// busy; once the save has committed it gets the lock at once.
TEST_P(SalesFaultsSaveTest, AnotherSaveWaitsForTheYearsWriteLock)
{
    ConnectionPtr other = otherStation();
    SalesSave::Input in = bill({LineSpec{}});
    bool tried = false;
    in.probe = [&](SalesSave::Probe p) {
        if (p != SalesSave::Probe::Numbered || tried)
            return;
        tried = true;
        try {
            Transaction tr(*other);
            other->lockForWrite();
            ADD_FAILURE() << "the other workstation took the write lock beside the save";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConcurrency()) << e.what();
        }
    };
    const SalesSave::Result r = save(in);
    EXPECT_TRUE(tried);
    EXPECT_EQ(r.docNo, QStringLiteral("1"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    Transaction tr(*other);
    EXPECT_NO_THROW(other->lockForWrite());
}

// A writer that takes no lock (another program on the server) may still
// commit the same number while the save runs: the series index refuses the
// save, which says so once and takes the next number on its one retry. On
// SQLite no other writer gets in while the save holds the year.
TEST_P(SalesFaultsSaveTest, ANumberCommittedBesideTheLockGoesToTheNextOnTheRetry)
{
    if (GetParam() == BackEnd::Files)
        GTEST_SKIP() << "SQLite lets no other writer in during the save";
    ConnectionPtr other = otherStation();
    SalesSave::Input in = bill({LineSpec{}});
    in.probe = takesNumberOne(*other, SalesSave::Probe::Numbered);
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.docNo, QStringLiteral("2"));
    EXPECT_EQ(numbers(), numbersOneAndTwo());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, Shown::SalesSave::TitlePrimaryKey);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Primary key constraint) ")))
        << rec.boxes[0].text.toStdString();
}

// Numbers are the highest plus one: a save that did not commit leaves no gap.
TEST_P(SalesFaultsSaveTest, ASaveRolledBackLeavesNoGap)
{
    save(bill({LineSpec{}}));
    SalesSave::Input failing = bill({LineSpec{}});
    failing.probe = [](SalesSave::Probe p) {
        if (p == SalesSave::Probe::BeforeCommit)
            throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("5"),
                          QStringLiteral("disk said no"));
    };
    EXPECT_EQ(SalesSave::SaveSalesDoc(st(), failing).status, SalesSave::Status::Failed);
    rec.clear();
    const SalesSave::Result r = save(bill({LineSpec{}}));
    EXPECT_EQ(r.docNo, QStringLiteral("2"));
    EXPECT_EQ(BooksCheck::NumberFaults(yr()), QStringList{});
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

// A database at fault does not mend between tries: one box says what to do,
// without asking to save again later, and nothing is written.
TEST_P(SalesFaultsSaveTest, ADatabaseAtFaultIsToldOnceAndNotRetried)
{
    int runs = 0;
    SalesSave::Input in = bill({LineSpec{}});
    in.probe = [&](SalesSave::Probe p) {
        if (p != SalesSave::Probe::HeaderWritten)
            return;
        ++runs;
        throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("8"),
                      QStringLiteral("attempt to write a readonly database"), QStringLiteral("Allow writing."),
                      FileProblem::ReadOnly);
    };
    EXPECT_EQ(SalesSave::SaveSalesDoc(st(), in).status, SalesSave::Status::Failed);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, Shown::SalesSave::TitleOther);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("(Saving): attempt to write a readonly database\n\nAllow writing. 8 Saving"));
    EXPECT_EQ(count(QStringLiteral("SP")), 0);
}

// A year whose numbers were already used twice still opens; the guarding
// index is made by the first update after they are put right.
TEST_P(SalesFaultsSaveTest, RepeatedNumbersOfAnOlderYearDoNotStopItOpening)
{
    yr().execRaw(QStringLiteral("DROP INDEX SP_DocSeries"));
    for (int id : {1, 2})
        TestBill(st()).id(id).docId(93).pref(QStringLiteral("WS")).no(7).insert();
    EXPECT_NO_THROW(Databases::openCompany(st(), st().gintNewId, st().gintOldId));
    EXPECT_FALSE(yr().indexExists(QStringLiteral("SP"), QStringLiteral("DocSeries")));
    EXPECT_EQ(count(QStringLiteral("SP")), 2);
    yr().execute(QStringLiteral("UPDATE SP SET DocNo = 8 WHERE SPId = 2"));
    Databases::openCompany(st(), st().gintNewId, st().gintOldId);
    EXPECT_TRUE(yr().indexExists(QStringLiteral("SP"), QStringLiteral("DocSeries")));
}

// The books check finds each kind of fault it looks for.
TEST_P(SalesFaultsSaveTest, BooksCheckFindsHalfBillsAndBrokenLinks)
{
    const SalesSave::Result r = save(bill({LineSpec{}}));
    ASSERT_EQ(BooksCheck::Faults(st(), BooksCheck::NegativeStock::Forbidden), QStringList{});
    const QString doc = QStringLiteral("Document %1 (93 WS/1)").arg(r.spId);
    const long long batchRow =
        yr().value(QStringLiteral("SELECT PrdEntDetId FROM PrdEntDet WHERE SPId = ?"), {r.spId}).toLongLong();
    struct Case {
        const char* name;
        const char* breakIt;
        QStringList faults;
    };
    const Case cases[] = {
        {"voucher line gone",
         "DELETE FROM File2",
         {QStringLiteral("Voucher %1 (93 WS/1): debits 200.00, credits 0.00").arg(r.links.file1Id)}},
        {"stock journal line gone",
         "DELETE FROM SF2",
         {doc + QStringLiteral(": 1 lines but stock journal %1 has 0 lines, or they differ").arg(r.links.sf1Id),
          QStringLiteral("Batch row %1: stock journal line 1 is missing").arg(batchRow),
          QStringLiteral("Product 101 in godown 1, kind 93: stock journal 0.00, batch movements 10.00")}},
        {"batch row gone",
         "DELETE FROM PrdEntDet WHERE SPId > 0",
         {doc + ": 1 batch-controlled lines but 0 batch rows",
          QStringLiteral("Product 101 in godown 1, kind 93: stock journal 10.00, batch movements 0.00")}},
        {"voucher gone",
         "DELETE FROM File1",
         {QStringLiteral("Document %1 (93 WS/1): its voucher %2 is missing").arg(r.spId).arg(r.links.file1Id),
          QStringLiteral("Voucher line 1: voucher %1 is missing").arg(r.links.file1Id),
          QStringLiteral("Document %1: its voucher %2 is missing").arg(r.spId).arg(r.links.file1Id),
          QStringLiteral("Link %1: voucher %2 is missing").arg(r.links.vchLinkId).arg(r.links.file1Id),
          QStringLiteral("Bill-wise item 1: voucher %1 is missing").arg(r.links.file1Id)}},
        {"open item gone", "DELETE FROM AgA1", {doc + ": a party bill without its open item"}},
        // A link to no journal is right only on a bill kept out of stock.
        {"stock link emptied",
         "UPDATE MdlsDefM SET EngnFrTrnId = 0 WHERE EngnId = 2",
         {doc + ": moves stock but has no stock journal link",
          QStringLiteral("Link %1: stock journal 0 is missing").arg(r.links.stkLinkId)}},
        {"batch oversold",
         "UPDATE PrdEntDet SET BasQty = 500 WHERE SPId > 0",
         {QStringLiteral("Product 101 in godown 1, kind 93: stock journal 10.00, batch movements 500.00"),
          "Batch 1 in godown 1: -400.00 on 2026-05-10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yr().begin();
        yr().execRaw(QString::fromLatin1(c.breakIt));
        EXPECT_EQ(BooksCheck::Faults(st(), BooksCheck::NegativeStock::Forbidden), c.faults);
        yr().rollback();
    }
    // Where the company lets batches go below zero, an oversold batch is no fault
    // (the bill's lines and journal sold the 500 as well).
    for (const char* t : {"SPDet", "SF2"})
        yr().execute(QStringLiteral("UPDATE %1 SET BasQty = 500").arg(QLatin1String(t)));
    yr().execute(QStringLiteral("UPDATE PrdEntDet SET BasQty = 500 WHERE SPId > 0"));
    EXPECT_EQ(BooksCheck::Faults(st()), QStringList{});
}

INSTANTIATE_BOTH_BACKENDS(SalesFaultsSaveTest);

}  // namespace
