/*
 * Checks how companies and their years are made, edited and removed, looking at both halves of the
 * result: the rows of NewMst and OldMst in the shared system database, and the separate databases
 * kept for each company and year. The two plain tests cover the rules that need no database, the
 * type digit and the period. The others run on both back ends, most of them starting from an open
 * company whose ids and connections sit in the application state. New databases are opened again
 * through Databases to see what was written in them. A database still held open blocks creation
 * and removal, so the order in which connections are closed is part of what is tested.
 */
#include "core/Companies.h"
#include "core/Databases.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>

namespace {

// Tests that begin with a company already open: st() carries its id in gintNewId and its year's
// database in gstrYearDb, and the expected ids and files are worked out from these.
class CompaniesTest : public CompanyTest {
protected:
    // A second year of the open company, with its database.
    int addYear()
    {
        // The key is taken first because the file name is built from it. The OldMst row and the
        // database then share that name, so a later Remove can find the file through the row.
        Connection& sys = *st().gcnSys;
        const int oldId = static_cast<int>(sys.nextKey(QStringLiteral("OldMst"), QStringLiteral("OldId")));
        const QString file = Databases::newYearDbName(sys, st().gintNewId, oldId);
        TestYear(sys)
            .id(oldId)
            .newId(st().gintNewId)
            .from(QDate(2027, 4, 1))
            .to(QDate(2028, 3, 31))
            .dbName(file)
            .res1(QStringLiteral(""))
            .insert();
        Databases::createYearDatabase(st(), {st().gintNewId, oldId, QDate(2027, 4, 1), QDate(2028, 3, 31), file});
        return oldId;
    }
    // Runs on the system database, so it suits NewMst and OldMst; tables of a company's own
    // databases are counted through a connection opened to them.
    int count(const QString& sql, const QVariantList& params = {}) { return st().gcnSys->value(sql, params).toInt(); }
};

// Tests that begin with no company: the test opens the shared databases itself, and the first ids
// given out can be checked as fixed numbers.
class FreshInstallTest : public BackEndTest {};

}  // namespace

// The company's type is one character inside a longer text of settings, so changing it must leave
// every other character alone. In 1010101012abc the tenth character is the 2; type 3 gives
// 1010101013abc, with the tail kept.
TEST(Companies, TypeDigitReplacesOnlyPositionTen)
{
    const struct {
        const char* stored;
        int type;
        const char* written;
    } cases[] = {
        {"000000000", 3, "0000000003"},
        {"1010101012abc", 3, "1010101013abc"},
        {"0101", 2, "01012"},  // shorter: the digit follows its last character
        {"", 1, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Companies::WithType(QString::fromLatin1(c.stored), c.type), QString::fromLatin1(c.written))
            << c.stored;
        // A text shorter than ten characters has no tenth position, so 01012 reads as type 0
        // although WithType has just added the 2 to it.
        EXPECT_EQ(Companies::TypeOf(QString::fromLatin1(c.written)),
                  QString::fromLatin1(c.written).size() >= 10 ? c.type : 0);
    }
    // A digit that is no known type, 0 or 7 here, reads as 0 just as a missing one does.
    EXPECT_EQ(Companies::TypeOf(QStringLiteral("0000000000")), 0);
    EXPECT_EQ(Companies::TypeOf(QStringLiteral("0000000007")), 0);
}

TEST(Companies, DefaultPeriodAndOneYearRule)
{
    // The financial year starts on 1 April: 10 February 2025 still belongs to the year begun on 1
    // April 2024, while 1 April 2025 starts its own.
    EXPECT_EQ(Companies::DefaultFrom(QDate(2025, 2, 10)), QDate(2024, 4, 1));
    EXPECT_EQ(Companies::DefaultFrom(QDate(2025, 4, 1)), QDate(2025, 4, 1));
    // The longest period ends the day before the same date a year later: from 15 June 2024, 14
    // June 2025 passes and 15 June 2025 is a day too many.
    EXPECT_FALSE(Companies::PeriodTooLong(QDate(2024, 4, 1), QDate(2025, 3, 31)));
    EXPECT_TRUE(Companies::PeriodTooLong(QDate(2024, 4, 1), QDate(2025, 4, 1)));
    EXPECT_FALSE(Companies::PeriodTooLong(QDate(2024, 6, 15), QDate(2025, 6, 14)));
    EXPECT_TRUE(Companies::PeriodTooLong(QDate(2024, 6, 15), QDate(2025, 6, 15)));
    EXPECT_FALSE(Companies::PeriodTooLong(QDate(2024, 6, 15), QDate(2024, 6, 1)));  // earlier passes
}

TEST_P(CompaniesTest, CreationWritesRowsDatabasesAndStampedIds)
{
    Companies::NewCompany c;
    c.details = {{QStringLiteral("NewName"), QStringLiteral("Balaji Agencies")},
                 {QStringLiteral("NewSName"), QStringLiteral("Balaji")},
                 {QStringLiteral("NewCity"), QStringLiteral("Pune")},
                 {QStringLiteral("LBTNo"), QStringLiteral("  LBT9 ")}};
    c.companyType = 3;
    c.frDate = QDate(2026, 4, 1);
    c.toDate = QDate(2027, 3, 31);
    // Kept before the call, to tell the new id from the open one and to show at the end that
    // Create did not switch companies.
    const int openNewId = st().gintNewId;
    const Companies::Created made = Companies::Create(st(), c);

    EXPECT_EQ(made.newId, openNewId + 1);
    EXPECT_EQ(made.yearFile, Databases::yearDb(made.newId, made.oldId));
    QSqlQuery q = st().gcnSys->exec(QStringLiteral("SELECT NewName, NewSName, NewCity, NewRes1, NewRes2, LBTNo, "
                                                   "NewCoType, NewAdd1 FROM NewMst WHERE NewId = ?"),
                                    {made.newId});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Balaji Agencies"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Balaji"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Pune"));
    // The type goes into the tenth character of NewRes1, after nine zeros for a new company;
    // NewCoType stays empty even though type 3 was given.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("0000000003"));
    EXPECT_EQ(q.value(4).toString(), QString());
    // Blanks before the number are dropped and the one after it is kept, so this is not a full
    // trim.
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("LBT9 "));
    EXPECT_EQ(q.value(6).toString(), QString());
    EXPECT_EQ(q.value(7).toString(), QString());
    QSqlQuery y = st().gcnSys->exec(
        QStringLiteral("SELECT OldId, OldFrDt, OldToDt, DbName FROM OldMst WHERE NewId = ?"), {made.newId});
    ASSERT_TRUE(y.next());
    EXPECT_EQ(y.value(0).toInt(), made.oldId);
    EXPECT_EQ(toDate(y.value(1)), QDate(2026, 4, 1));
    EXPECT_EQ(toDate(y.value(2)), QDate(2027, 3, 31));
    EXPECT_EQ(y.value(3).toString(), made.yearFile);
    // One year row, no more, belongs to the new company.
    EXPECT_FALSE(y.next());

    for (const QString& f : {Databases::masterDb(made.newId), Databases::settingsDb(made.newId),
                             Databases::formatDb(made.newId), Databases::usersDb(made.newId), made.yearFile})
        EXPECT_TRUE(Databases::exists(st(), f)) << f.toStdString();
    ConnectionPtr m = Databases::openExisting(st(), Databases::masterDb(made.newId));
    // Counted first because the checks for foreign ids below would also give 0 on an empty table.
    EXPECT_GT(m->value(QStringLiteral("SELECT count(*) FROM ActMst")).toInt(), 0);
    EXPECT_EQ(m->value(QStringLiteral("SELECT count(*) FROM ActMst WHERE NewId <> ?"), {made.newId}).toInt(), 0);
    EXPECT_EQ(m->value(QStringLiteral("SELECT count(*) FROM ActGrpMst WHERE NewId <> ?"), {made.newId}).toInt(), 0);
    ConnectionPtr x = Databases::openExisting(st(), Databases::settingsDb(made.newId));
    EXPECT_GT(x->value(QStringLiteral("SELECT count(*) FROM PrnFrmt")).toInt(), 0);
    // Form definitions carry the year's id as well as the company's, so both must be the new ones.
    EXPECT_EQ(x->value(QStringLiteral("SELECT count(*) FROM FormDef WHERE NewId <> ? OR OldId <> ?"),
                       {made.newId, made.oldId})
                  .toInt(),
              0);
    // A print format's OldId is its kind: the text formats stay text formats,
    // and the factory report formats (the quotation's, the challan's, the
    // purchase's and the sales return's, kind 1) stay report formats.
    EXPECT_EQ(x->value(QStringLiteral("SELECT count(*) FROM PrnFrmt WHERE NewId <> ? OR (OldId <> 2 AND NOT "
                                      "(OldId = 1 AND DocId IN (77, 92, 95, 96)))"),
                       {made.newId})
                  .toInt(),
              0);
    EXPECT_EQ(x->value(QStringLiteral("SELECT count(*) FROM PrnFrmt WHERE OldId = 1 AND DocId = 77")).toInt(), 1);
    // With the check above, which lets kind 1 stand for four documents alone, this shows that the
    // report formats were neither lost nor turned into text formats.
    EXPECT_EQ(x->value(QStringLiteral("SELECT count(*) FROM PrnFrmt WHERE OldId = 1")).toInt(), 4);
    // The open company stays as it was; the window resets the ids.
    EXPECT_EQ(st().gintNewId, openNewId);
}

TEST_P(CompaniesTest, FailedCreationLeavesNoRowAndNoDatabase)
{
    // One set of details is used for four attempts, each mending the fault before it: a short name
    // of 21 characters, an empty name, a database in the way, and at last a creation that
    // succeeds.
    Companies::NewCompany c;
    c.details = {{QStringLiteral("NewName"), QStringLiteral("Too Long Pvt Ltd")},
                 {QStringLiteral("NewSName"), QString(21, QLatin1Char('S'))}};
    c.frDate = QDate(2026, 4, 1);
    c.toDate = QDate(2027, 3, 31);
    const int companies = count(QStringLiteral("SELECT count(*) FROM NewMst"));
    // Holds as long as the company ids run from 1 without a gap; the last creation below confirms
    // it.
    const int next = companies + 1;
    try {
        Companies::Create(st(), c);
        FAIL() << "a too long short name was taken";
    } catch (const DbError& e) {
        // The reason has to name the field, so that the user knows which entry to shorten.
        EXPECT_TRUE(e.description().contains(QLatin1String("Short Name"))) << e.description().toStdString();
    }
    c.details.insert(QStringLiteral("NewSName"), QStringLiteral("Short"));
    c.details.insert(QStringLiteral("NewName"), QString());
    EXPECT_THROW(Companies::Create(st(), c), DbError);
    c.details.insert(QStringLiteral("NewName"), QStringLiteral("Blocked Pharma"));
    // A database of that name left behind, held open: the creation stops there.
    st().gcnSec = Databases::openUpdated(st(), Databases::usersDb(next), Schema::Context(), true);
    // User 9 marks the old database. If the new company's users database had him, the old one
    // would have been taken over instead of set aside.
    TestUser(st()).id(9).name(QStringLiteral("left behind")).insert();
    EXPECT_THROW(Companies::Create(st(), c), DbError);
    // Checked after all three failures, so a row left by any one of them would show.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NewMst")), companies);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OldMst WHERE NewId = ?"), {next}), 0);
    // The users database is not in this list, as the one left behind is still there and open.
    for (const QString& f : {Databases::masterDb(next), Databases::settingsDb(next), Databases::formatDb(next)})
        EXPECT_FALSE(Databases::exists(st(), f)) << f.toStdString();  // made, then removed
    // Once closed, it is kept under another name and the company is made.
    st().gcnSec.reset();
    // Getting the same id shows that the failed attempts used none up.
    EXPECT_EQ(Companies::Create(st(), c).newId, next);
    ConnectionPtr users = Databases::openExisting(st(), Databases::usersDb(next));
    EXPECT_EQ(users->value(QStringLiteral("SELECT count(*) FROM UserMst WHERE UserId = 9")).toInt(), 0);
}

TEST_P(FreshInstallTest, FirstCompanyAndCommonCounter)
{
    AppState& st = env->st;
    Databases::openShared(st, true);
    Companies::NewCompany first;
    first.details = {{QStringLiteral("NewName"), QStringLiteral("First Pharma")}};
    first.firstCompany = true;
    first.frDate = QDate(2025, 4, 1);
    first.toDate = QDate(2026, 3, 31);
    const Companies::Created a = Companies::Create(st, first);
    EXPECT_EQ(a.newId, 1);
    EXPECT_EQ(a.oldId, 1);
    // The name is T, the company's id and the year's id: company 1 and year 1 give T11.sdb.
    EXPECT_EQ(a.yearFile, QStringLiteral("T11.sdb"));
    ConnectionPtr x = Databases::openExisting(st, Databases::settingsDb(1));
    EXPECT_GT(x->value(QStringLiteral("SELECT count(*) FROM PrnFrmt")).toInt(), 0);
    EXPECT_EQ(x->value(QStringLiteral("SELECT count(*) FROM PrnFrmt WHERE NewId <> 1 OR (OldId <> 2 AND NOT "
                                      "(OldId = 1 AND DocId IN (77, 92, 95, 96)))"))
                  .toInt(),
              0);
    x.reset();

    Companies::NewCompany cc;
    cc.commonCounter = true;
    cc.frDate = first.frDate;
    cc.toDate = first.toDate;
    const Companies::Created b = Companies::Create(st, cc);
    EXPECT_EQ(b.newId, 0);
    // Year ids run on across companies: the first company's year took 1, so the counter's year is
    // 2 although the counter itself has id 0.
    EXPECT_EQ(b.oldId, 2);
    EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT NewName FROM NewMst WHERE NewId = 0")).toString(),
              QStringLiteral("Common counter"));
    ConnectionPtr m = Databases::openExisting(st, Databases::masterDb(0));
    EXPECT_EQ(m->value(QStringLiteral("SELECT count(*) FROM ActMst WHERE NewId <> 0")).toInt(), 0);
    // A changed account name serves as the mark: had the second Create built the masters anew,
    // account 1 would no longer be called Kept.
    m->exec(QStringLiteral("UPDATE ActMst SET ActName = 'Kept' WHERE ActId = 1"));
    m.reset();
    // Set up again: its rows are rewritten and its databases kept.
    const Companies::Created again = Companies::Create(st, cc);
    // The second set-up finds the year it made before and uses its id again, so OldMst still holds
    // a single row for the counter.
    EXPECT_EQ(again.oldId, b.oldId);
    EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT count(*) FROM OldMst WHERE NewId = 0")).toInt(), 1);
    m = Databases::openExisting(st, Databases::masterDb(0));
    EXPECT_EQ(m->value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = 1")).toString(),
              QStringLiteral("Kept"));
}

TEST_P(CompaniesTest, YearFileNamesNeverCollide)
{
    // Ids are joined without a separator, so company 1 with year 123 and company 11 with year 23
    // both come to T1123. The stored row takes that name, and the second pair gets an underscore:
    // T11_23.
    Connection& sys = *st().gcnSys;
    TestYear(sys)
        .id(123)
        .newId(1)
        .from(QDate(2020, 4, 1))
        .to(QDate(2021, 3, 31))
        .dbName(QStringLiteral("T1123.sdb"))
        .res1(QStringLiteral(""))
        .insert();
    EXPECT_EQ(Databases::newYearDbName(sys, 1, 123), QStringLiteral("T1123.sdb"));  // its own name
    EXPECT_EQ(Databases::newYearDbName(sys, 11, 23), QStringLiteral("T11_23.sdb"));
    EXPECT_EQ(Databases::newYearDbName(sys, 11, 24), QStringLiteral("T1124.sdb"));
    // The name with the underscore must still be known as a year's, or its database would not be
    // matched to the year's schema.
    EXPECT_EQ(Databases::schemaKind(QStringLiteral("T11_23.sdb")), QStringLiteral("year"));
}

// A plan kept for any values reads the whole year's journal for one
// product's week; the masters and run tables, read by their keys, keep theirs.
TEST_P(CompaniesTest, OnTheServerTheYearAndTheLogsArePlannedForTheirValues)
{
    // plan_cache_mode is a PostgreSQL setting, so there is nothing to ask on the other back end.
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "the server's planner only";
    // The setting belongs to a session, so each connection is asked for its own.
    const auto mode = [](const ConnectionPtr& cn) {
        return cn->value(QStringLiteral("SELECT current_setting('plan_cache_mode')")).toString();
    };
    const QString forValues = QStringLiteral("force_custom_plan");
    EXPECT_EQ(mode(st().gcnYear), forValues);
    EXPECT_EQ(mode(st().gcnStkLog), forValues);
    EXPECT_EQ(mode(st().gcnChanges), forValues);
    for (const ConnectionPtr& cn : {st().gcnMst, st().gcnDatWk, st().gcnSys, st().gcnSet})
        EXPECT_EQ(mode(cn), QStringLiteral("auto"));
    // A year opened again, as the year list does, keeps its setting.
    EXPECT_EQ(mode(Databases::openExisting(st(), st().gstrYearDb)), forValues);
}

TEST_P(CompaniesTest, EditingRewritesTheRowAndOnlyTheTypeDigit)
{
    Connection& sys = *st().gcnSys;
    const int id = st().gintNewId;
    sys.exec(QStringLiteral("UPDATE NewMst SET NewRes1 = '1010101012abc' WHERE NewId = ?"), {id});
    QString res1;
    // Load hands back the details and, through the last argument, the raw NewRes1. Changing the
    // loaded details instead of starting from empty ones keeps the fields the test does not touch.
    Companies::Details d = Companies::Load(sys, id, &res1);
    EXPECT_EQ(Companies::TypeOf(res1), 2);
    d.insert(QStringLiteral("NewName"), QStringLiteral("Renamed Pharma"));
    d.insert(QStringLiteral("LBTNo"), QStringLiteral(" L1 "));
    // Save takes the state and its code as values of their own, and these win over a NewState
    // among the details.
    d.insert(QStringLiteral("NewState"), QStringLiteral("typed, not saved"));
    d.insert(QStringLiteral("CSTNo"), QStringLiteral(" 27aaack1234f1z0 "));
    Companies::Save(sys, id, {d, 3, QStringLiteral("Maharashtra"), QStringLiteral("27")});
    QSqlQuery q = sys.exec(QStringLiteral("SELECT NewName, NewRes1, LBTNo, NewState, GSTStateCode FROM NewMst "
                                          "WHERE NewId = ?"),
                           {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Renamed Pharma"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1010101013abc"));
    // Trimmed as at creation: the leading blank goes, the trailing one stays. The GSTIN below
    // loses both.
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("L1 "));
    // The company's GSTIN is kept in capitals.
    EXPECT_EQ(sys.value(QStringLiteral("SELECT CSTNo FROM NewMst WHERE NewId = ?"), {id}).toString(),
              QStringLiteral("27AAACK1234F1Z0"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Maharashtra"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("27"));
}

TEST_P(CompaniesTest, RemovalThatCannotDeleteAFileChangesNothing)
{
    const int id = st().gintNewId;
    // With a second year that nobody holds open, the test can tell a removal that stops before
    // deleting from one that stops halfway.
    const int second = addYear();
    const QString secondFile =
        st().gcnSys->value(QStringLiteral("SELECT DbName FROM OldMst WHERE OldId = ?"), {second}).toString();
    const QString openFile = st().gstrYearDb;

    // The open year's database is in use: the company stays whole.
    const Companies::Removal refused = Companies::Remove(st(), id, 0);
    EXPECT_FALSE(refused.done);
    // A year id of 0 asks for the whole company. The failure lists the file that could not be
    // deleted, its name first.
    ASSERT_EQ(refused.failed.size(), 1);
    EXPECT_TRUE(refused.failed[0].startsWith(openFile)) << refused.failed[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OldMst WHERE NewId = ?"), {id}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NewMst WHERE NewId = ?"), {id}), 1);
    // This file was free to be deleted, yet it is still there: one file in use holds back the
    // others and the rows too.
    EXPECT_TRUE(Databases::exists(st(), secondFile));
    EXPECT_TRUE(Databases::exists(st(), openFile));

    // A year that is not open goes with its database.
    const Companies::Removal year = Companies::Remove(st(), id, second);
    EXPECT_TRUE(year.done);
    EXPECT_TRUE(year.failed.isEmpty());
    EXPECT_FALSE(Databases::exists(st(), secondFile));
    // The open year's row is left, so removing one year does not touch the company or its other
    // years.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OldMst WHERE NewId = ?"), {id}), 1);

    // Closed, the whole company goes; its masters stay.
    st().closeCompany();
    const Companies::Removal company = Companies::Remove(st(), id, 0);
    EXPECT_TRUE(company.done) << company.failed.join('\n').toStdString();
    EXPECT_FALSE(Databases::exists(st(), openFile));
    // The masters database outlives the company's rows, so a file of that name can exist for an id
    // that NewMst no longer has.
    EXPECT_TRUE(Databases::exists(st(), Databases::masterDb(id)));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OldMst WHERE NewId = ?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NewMst WHERE NewId = ?"), {id}), 0);
}

// A TEST_P runs for the back ends its fixture is instantiated with, so each of the two fixtures
// needs its own line.
INSTANTIATE_BOTH_BACKENDS(CompaniesTest);
INSTANTIATE_BOTH_BACKENDS(FreshInstallTest);
