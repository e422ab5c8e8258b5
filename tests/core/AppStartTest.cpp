/*
 * Starts the program on a fresh data folder and checks what start-up and the opening of a company
 * leave in the application state. MainLoad has to succeed first, as it opens the shared databases;
 * CompanyTree then lists the companies and years whose ids OpenCompanyYear takes. The tests write
 * to the databases between these steps and open again to see what is read anew. Failures are
 * judged by the recorded message box and by nothing being left open.
 */
#include "core/AppStart.h"
#include "core/Databases.h"
#include "core/PubRec.h"
#include "core/SubMainPharma.h"
#include "support/TestSupport.h"
#include "support/ShownTexts.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>

namespace {

// No company is open when a test begins, and MainLoad has not run either; each test calls it for
// itself.
class AppStartTest : public BackEndTest {};

// Edits one of the two local lists of the data folder directly.
void editLocal(const QString& folder, const QString& file, const QString& sql)
{
    // Uses a connection of its own and closes it again, so the change is in the file before a
    // start-up reads it.
    ConnectionPtr cn = Connection::openSqlite(QDir(folder).filePath(file), false);
    cn->exec(sql);
    cn->close();
}

}  // namespace

TEST_P(AppStartTest, FirstStartMakesTheInstallationAndALaterStartReadsIt)
{
    AppState& st = env->st;
    // The second argument is true for the first start and false for the later one, which must
    // manage with what the first has stored.
    ASSERT_TRUE(AppStart::MainLoad(st, true));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    // Split at the commas so that whole ids are compared; a search in the joined text would also
    // find an id inside a longer one.
    const QStringList in = st.gstrStkInDocIds.split(',');
    const QStringList out = st.gstrStkOutDocIds.split(',');
    for (const char* k : {"92", "94", "96", "99"})
        EXPECT_TRUE(in.contains(QLatin1String(k))) << k;
    for (const char* k : {"93", "95", "97"}) {
        EXPECT_TRUE(out.contains(QLatin1String(k))) << k;
        EXPECT_FALSE(in.contains(QLatin1String(k))) << k;
    }
    const QList<AppStart::Company> tree = AppStart::CompanyTree(st);
    // A first start makes one company with one year, and that year begins with the financial year
    // today falls in.
    ASSERT_EQ(tree.size(), 1);
    ASSERT_EQ(tree[0].years.size(), 1);
    EXPECT_EQ(tree[0].years[0].frDate, Databases::financialYearStart(QDate::currentDate()));
    EXPECT_TRUE(Databases::exists(st, Databases::DatWkDb));
    // Closed before the second state opens the same installation.
    st.closeAll();

    // A later start without options finds the back end and server in DataDet.
    AppState again;
    // Only the folder is handed over, so the back end and the server compared below must have been
    // read from it.
    again.dataFolder = st.dataFolder;
    ASSERT_TRUE(AppStart::MainLoad(again, false)) << rec.texts().join('|').toStdString();
    EXPECT_EQ(again.gintBackEnd, static_cast<int>(GetParam()));
    EXPECT_EQ(again.server.host, st.server.host);
    EXPECT_EQ(again.server.catalogPrefix, st.server.catalogPrefix);
    EXPECT_EQ(AppStart::CompanyTree(again).size(), 1);  // the same installation, not a second company
    again.closeAll();
}

// Installs once, then breaks a separate copy of the folder for each case, so one breakage cannot
// hide or cause another.
TEST_P(AppStartTest, EachStartUpFailureShowsItsMessageAndClosesEverything)
{
    // A statement run on one local file, and the message the next start must show for it.
    struct Case {
        const char* file;
        const char* sql;
        QString message;
    } cases[] = {
        {"Settings.mdb", "DELETE FROM Files WHERE MdlId = 16", Shown::AppStart::MsgSettings},
        {"KViDatDet.MDB", "DELETE FROM DataDet", Shown::AppStart::MsgServer},
        {"KViDatDet.MDB", "UPDATE DataDet SET BackEnd = 7", Shown::AppStart::MsgBackEnd},
    };
    AppState& st = env->st;
    ASSERT_TRUE(AppStart::MainLoad(st, true));
    // The files are copied below, so nothing may still be writing to them.
    st.closeAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString dir = st.dataFolder;
        // Declared before the broken state, so the folder is deleted only after that state has
        // gone.
        QTemporaryDir copy;
        for (const QString& f : QDir(dir).entryList(QDir::Files))
            QFile::copy(QDir(dir).filePath(f), QDir(copy.path()).filePath(f));
        editLocal(copy.path(), QString::fromLatin1(c.file), QString::fromLatin1(c.sql));
        AppState broken;
        broken.dataFolder = copy.path();
        rec.clear();
        EXPECT_FALSE(AppStart::MainLoad(broken, false));
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
        EXPECT_EQ(rec.boxes[0].text, c.message);
        // A refused start must give back whatever it had opened before it met the fault.
        EXPECT_TRUE(broken.connections().isEmpty());
        EXPECT_EQ(broken.gintNewId, 0);
    }
}

TEST_P(AppStartTest, OpeningACompanyLoadsItsDetailsLocationAndSharedLists)
{
    AppState& st = env->st;
    ASSERT_TRUE(AppStart::MainLoad(st, true));
    const AppStart::Company co = AppStart::CompanyTree(st).first();
    // NewAdd2 is set to null on purpose; together with the next assignment it shows how an empty
    // column is loaded.
    st.gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewName = ?, NewAdd1 = ?, NewCity = ?, NewAdd2 = NULL, "
                                   "GSTStateCode = ? WHERE NewId = ?"),
                    {QStringLiteral("Shree Medicals"), QStringLiteral("12 MG Road"), QStringLiteral("Pune"),
                     QStringLiteral("27"), co.newId});
    // A value as a company opened earlier would leave it. It must be emptied by the null column,
    // not kept.
    st.gstrCompAdd2 = QStringLiteral("left from before");
    ASSERT_TRUE(AppStart::OpenCompanyYear(st, co.newId, co.years.first().oldId));
    EXPECT_EQ(st.gintNewId, co.newId);
    EXPECT_EQ(st.gintOldId, co.years.first().oldId);
    EXPECT_EQ(st.gdtFrDate, co.years.first().frDate);
    EXPECT_EQ(st.gstrCompName, QStringLiteral("Shree Medicals"));
    EXPECT_EQ(st.gstrCompAdd1, QStringLiteral("12 MG Road"));
    EXPECT_EQ(st.gstrCompCity, QStringLiteral("Pune"));
    EXPECT_EQ(st.gstrCompAdd2, QString());
    EXPECT_EQ(st.gstrGSTStateCode, QStringLiteral("27"));
    // Location 1 is what the company gets before the location row below is inserted; the second
    // opening then finds 7.
    EXPECT_EQ(st.gintLocId, 1);
    EXPECT_EQ(st.gintUserId, 0);

    // Location and products are read when the company opens.
    TestLocation(*st.gcnMst).pk(1).locId(7).newId(co.newId).insert();
    // The ids, the letter case and the order are mixed on purpose: by name the second product
    // comes first.
    for (const auto& [id, name] : {std::pair{1, "paracetamol 500"}, std::pair{2, "Amoxicillin 250"}})
        TestProduct(*st.gcnMst)
            .id(id)
            .newId(co.newId)
            .code(QStringLiteral("c%1").arg(id))
            .name(QString::fromLatin1(name))
            .insert();
    // Opening the same company again reads its location and lists afresh.
    ASSERT_TRUE(AppStart::OpenCompanyYear(st, co.newId, co.years.first().oldId));
    EXPECT_EQ(st.gintLocId, 7);
    ASSERT_TRUE(st.grsPrdList && st.grsPrdList->isOpen());
    ASSERT_EQ(st.grsPrdList->count(), 2);
    // The list is in upper case and sorted by name, so AMOXICILLIN 250 with id 2 is at 0 and the
    // product with code C1 at 1.
    EXPECT_EQ(st.grsPrdList->at(0).value("PrdName").toString(), QStringLiteral("AMOXICILLIN 250"));
    EXPECT_EQ(st.grsPrdList->at(1).value("PrdCode").toString(), QStringLiteral("C1"));
    // The find returns the row's position and ignores case; a name that is not there gives -1, as
    // used for the accounts below.
    EXPECT_EQ(st.grsPrdList->find(QStringLiteral("PrdName"), QStringLiteral("Paracetamol 500")), 1);
    ASSERT_TRUE(st.grsUnit && st.grsUnit->isOpen());
    EXPECT_GE(st.grsUnit->count(), 1);
    ASSERT_TRUE(st.grsParty && st.grsParty->isOpen());
    EXPECT_NE(st.grsParty->find(QStringLiteral("ActName"), QStringLiteral("Cash Account")), -1);
    EXPECT_EQ(st.grsParty->find(QStringLiteral("ActName"), QStringLiteral("Sales Account")), -1);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
}

TEST_P(AppStartTest, SwitchingCompanyClosesTheFirstCompanysConnections)
{
    AppState& st = env->st;
    ASSERT_TRUE(AppStart::MainLoad(st, true));
    const AppStart::Company first = AppStart::CompanyTree(st).first();
    const int second = Databases::createCompany(st, QStringLiteral("Second Co"), QDate(2026, 4, 1), QDate(2027, 3, 31));
    ASSERT_TRUE(AppStart::OpenCompanyYear(st, first.newId, first.years.first().oldId));
    // The list keeps its own pointers to the first company's connections, so they can still be
    // asked after the state has moved on to the second.
    const QList<ConnectionPtr> old{st.gcnMst, st.gcnYear, st.gcnSet, st.gcnFrmt, st.gcnSec};
    auto oldList = st.grsPrdList;
    // A value the switch has to reset; without it a 0 afterwards would prove nothing.
    st.gintUserId = -1;
    // createCompany returns only the company's id, so the id of its year is looked up.
    const int secondYear =
        st.gcnSys->value(QStringLiteral("SELECT OldId FROM OldMst WHERE NewId = ?"), {second}).toInt();
    ASSERT_TRUE(AppStart::OpenCompanyYear(st, second, secondYear));
    for (const ConnectionPtr& cn : old)
        EXPECT_FALSE(cn->isOpen()) << cn->name().toStdString();
    EXPECT_FALSE(oldList->isOpen());
    EXPECT_EQ(st.gintNewId, second);
    EXPECT_EQ(st.gstrCompName, QStringLiteral("Second Co"));
    EXPECT_EQ(st.gintUserId, 0);  // the next company needs its own log-in
    EXPECT_TRUE(st.gcnMst->isOpen());
    // The master database's name carries the company's id, so this tells the second company's
    // connection from the first's.
    EXPECT_TRUE(st.gcnMst->name().contains(QStringLiteral("M%1").arg(second)));
}

TEST_P(AppStartTest, AMissingCompanyOrYearIsRefusedWithNothingOpen)
{
    AppState& st = env->st;
    ASSERT_TRUE(AppStart::MainLoad(st, true));
    EXPECT_FALSE(AppStart::OpenCompanyYear(st, 99, 99));
    ASSERT_EQ(rec.boxes.size(), 1u);
    // Only the beginning is compared: it names the step that failed, and the rest of the text may
    // differ.
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QLatin1String("(Select company) ")));
    EXPECT_EQ(st.gintNewId, 0);
    EXPECT_FALSE(st.gcnMst);

    rec.clear();
    // Called directly with the system database, which has to be still open after the refused
    // opening above.
    EXPECT_FALSE(SubMainPharma::LoadCompanyInfo(st, 99, *st.gcnSys));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("First message"));
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("Not found any company defined till now, Please create the firm and then proceed."));
}

INSTANTIATE_BOTH_BACKENDS(AppStartTest);
