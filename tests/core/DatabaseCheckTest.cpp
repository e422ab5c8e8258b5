#include "core/AppStart.h"
#include "core/Backup.h"
#include "core/Databases.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <functional>

namespace {

class DatabaseCheckTest : public BackEndTest {};

// Cases of the database files themselves.
class DatabaseFileTest : public ::testing::Test {
protected:
    std::unique_ptr<TestEnv> env = std::make_unique<TestEnv>(BackEnd::Files);
    MessageRecorder rec;
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Overwrites the pages after the first with garbage: the header still says
// SQLite, the tables are gone.
void damagePages(const QString& path)
{
    QByteArray b = bytesOf(path);
    ASSERT_GT(b.size(), 3 * 4096);
    for (int i = 4096; i < 3 * 4096; ++i)
        b[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    writeBytes(path, b);
}

// A file of one table of 500 rows over about twenty pages, closed cleanly.
void writeItems(const QString& path)
{
    ConnectionPtr cn = Connection::openSqlite(path);
    cn->execRaw(QStringLiteral("CREATE TABLE Item (ItemId INTEGER PRIMARY KEY, ItemName VARCHAR(200))"));
    Transaction tr(*cn);
    for (int i = 1; i <= 500; ++i)
        cn->execute(QStringLiteral("INSERT INTO Item VALUES (?, ?)"), {i, QString(150, QLatin1Char('a' + i % 26))});
    tr.commit();
    cn->close();
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString restoreSentence(const QString& folder)
{
    return QStringLiteral("Earlier copies are in the backup folders (\"AutoBack-\" followed by a date) in %1; restore "
                          "the latest good copy from there.")
        .arg(native(folder));
}

// A first start on files: the installation with one company, nothing of the
// company open.
AppStart::Company firstStart(AppState& st)
{
    EXPECT_TRUE(AppStart::MainLoad(st, true));
    return AppStart::CompanyTree(st).value(0);
}

}  // namespace

TEST_F(DatabaseFileTest, OpeningACompanyRefusesABrokenFileAndLeavesItAsItIs)
{
    AppState& st = env->st;
    const AppStart::Company co = firstStart(st);
    const int oldId = co.years.value(0).oldId;
    const QDir data(st.dataFolder);
    ConnectionPtr holder;
    struct Case {
        const char* name;
        QString file;
        std::function<void(const QString&)> breakIt;
        QString expected;  // the sentence after the box's label and number
    } cases[] = {
        {"empty year", Databases::yearDb(co.newId, oldId), [](const QString& p) { writeBytes(p, {}); },
         QStringLiteral("The database file %1 is empty (0 bytes), so its data is not in it. The program has left it "
                        "as it is. ")},
        {"damaged masters", Databases::masterDb(co.newId), damagePages,
         QStringLiteral("The database file %1 is damaged. The program has left it as it is. ")},
        {"year cut to half its pages", Databases::yearDb(co.newId, oldId),
         [](const QString& p) {
             const QByteArray b = bytesOf(p);
             writeBytes(p, b.left(b.size() / 8192 * 4096));
         },
         QStringLiteral("The database file %1 is damaged. The program has left it as it is. ")},
        {"year cut mid-page", Databases::yearDb(co.newId, oldId),
         [](const QString& p) { writeBytes(p, bytesOf(p).chopped(1000)); },
         QStringLiteral("The database file %1 is damaged. The program has left it as it is. ")},
        {"year zeroed after its first page", Databases::yearDb(co.newId, oldId),
         [](const QString& p) {
             QByteArray b = bytesOf(p);
             b.replace(4096, b.size() - 4096, QByteArray(b.size() - 4096, '\0'));
             writeBytes(p, b);
         },
         QStringLiteral("The database file %1 is damaged. The program has left it as it is. ")},
        {"not a database", Databases::usersDb(co.newId), [](const QString& p) { writeBytes(p, QByteArray(8192, 'x')); },
         QStringLiteral("The database file %1 is damaged. The program has left it as it is. ")},
        {"missing settings", Databases::settingsDb(co.newId), [](const QString& p) { QFile::remove(p); },
         QStringLiteral("The database file %1 is missing. ")},
        {"read-only year", Databases::yearDb(co.newId, oldId),
         [](const QString& p) { QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther); },
         QStringLiteral("The database file %1 is read-only, so nothing can be saved in it. Allow writing to the file "
                        "and start again. ")},
        {"locked formats", Databases::formatDb(co.newId),
         [&](const QString& p) {
             holder = Connection::openSqlite(p, false);
             holder->execRaw(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
             holder->execRaw(QStringLiteral("BEGIN EXCLUSIVE"));
             holder->execRaw(QStringLiteral("CREATE TABLE Holding (x int)"));
         },
         QStringLiteral("The database file %1 is locked by another program. Close that program, or wait until it has "
                        "finished, and try again. ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = data.filePath(c.file);
        const QByteArray good = bytesOf(path);
        const QFile::Permissions perms = QFile::permissions(path);
        c.breakIt(path);
        const bool present = QFileInfo::exists(path);
        const QByteArray broken = bytesOf(path);
        rec.clear();

        EXPECT_FALSE(AppStart::OpenCompanyYear(st, co.newId, oldId));
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
        const QString text = rec.boxes[0].text;
        EXPECT_TRUE(text.startsWith(QLatin1String("(Select company) "))) << text.toStdString();
        const QString expected = c.expected.arg(native(path));
        EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Earlier copies are in the backup folders (\"AutoBack-\" followed by "
                                                 "a date) in %1")
                                      .arg(native(st.dataFolder))))
            << text.toStdString();
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
        // Nothing of the company is open, and the file is as it was.
        EXPECT_EQ(st.gintNewId, 0);
        for (const ConnectionPtr& cn : {st.gcnMst, st.gcnYear, st.gcnSet, st.gcnFrmt, st.gcnSec})
            EXPECT_FALSE(cn);
        EXPECT_EQ(QFileInfo::exists(path), present);
        EXPECT_TRUE(bytesOf(path) == broken) << "the file was changed";

        // Put right, the same company opens.
        if (holder) {
            holder->execRaw(QStringLiteral("ROLLBACK"));
            holder.reset();
        }
        QFile::setPermissions(path, perms);
        writeBytes(path, good);
        rec.clear();
        EXPECT_TRUE(AppStart::OpenCompanyYear(st, co.newId, oldId)) << rec.texts().join('|').toStdString();
        st.closeCompany();
    }
}

TEST_P(DatabaseCheckTest, AMissingCompanyDatabaseIsReportedNotMadeAnew)
{
    AppState& st = env->st;
    const AppStart::Company co = firstStart(st);
    const QString file = Databases::masterDb(co.newId);
    const QString catalog = Databases::catalogName(st.server, file);
    if (GetParam() == BackEnd::Server)
        Connection::dropPostgresDatabase(st.server, catalog);
    else
        ASSERT_TRUE(QFile::remove(QDir(st.dataFolder).filePath(file)));

    EXPECT_FALSE(AppStart::OpenCompanyYear(st, co.newId, co.years.value(0).oldId));
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
    const QString text = rec.boxes[0].text;
    if (GetParam() == BackEnd::Server)
        EXPECT_EQ(text, QStringLiteral("(Select company) 0 The database %1 is missing on the server. The backups taken "
                                       "at exit are in the backup folders (\"AutoBack-\" followed by a date) of the "
                                       "data folder, as %1.dump; ask whoever looks after the server to restore the "
                                       "latest good one.")
                            .arg(catalog));
    else
        EXPECT_EQ(text, QStringLiteral("(Select company) 0 The database file %1 is missing. ")
                                .arg(native(QDir(st.dataFolder).filePath(file))) +
                            restoreSentence(st.dataFolder));
    EXPECT_FALSE(Databases::exists(st, file));
    EXPECT_EQ(st.gintNewId, 0);
    EXPECT_FALSE(st.gcnMst);
}

TEST_F(DatabaseFileTest, ALaterStartRefusesABrokenSharedFileInsteadOfMakingItAnew)
{
    AppState& st = env->st;
    firstStart(st);
    st.closeAll();
    struct Case {
        QString file;
        QByteArray bytes;
        QString what;
    } cases[] = {
        // An empty system database once looked like a first start.
        {Databases::SysDb, QByteArray(), QStringLiteral("is empty (0 bytes)")},
        {Databases::DatSetDb, QByteArray(4096, '\0'), QStringLiteral("is damaged")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QTemporaryDir copy;
        for (const QString& f : QDir(st.dataFolder).entryList(QDir::Files))
            QFile::copy(QDir(st.dataFolder).filePath(f), QDir(copy.path()).filePath(f));
        const QString path = QDir(copy.path()).filePath(c.file);
        writeBytes(path, c.bytes);
        AppState later;
        later.dataFolder = copy.path();
        rec.clear();
        EXPECT_FALSE(AppStart::MainLoad(later, false));
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join('|').toStdString();
        EXPECT_TRUE(rec.boxes[0].text.startsWith(QLatin1String("(Main load) "))) << rec.boxes[0].text.toStdString();
        EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("The database file %1 %2").arg(native(path), c.what)))
            << rec.boxes[0].text.toStdString();
        EXPECT_TRUE(later.connections().isEmpty());
        EXPECT_TRUE(bytesOf(path) == c.bytes);
    }
}

TEST(DatabaseCheck, TechnicalErrorsSayWhichFileAndWhatToDo)
{
    const QString path = QStringLiteral("/srv/kv/T11.sdb");
    const QString copies = QStringLiteral("Earlier copies are in the backup folders (\"AutoBack-\" followed by a date) "
                                          "in /srv/kv");
    struct Case {
        BackEnd backEnd;
        const char* databaseText;
        const char* driverText;
        const char* code;
        QString database;
        QString expected;
    } cases[] = {
        {BackEnd::Files, "disk I/O error", "Unable to fetch row", "10", path,
         QStringLiteral("disk I/O error Unable to fetch row\n\nThe database file /srv/kv/T11.sdb could not be read or "
                        "written: the disk is damaged or no longer reachable. Check the disk (or the network "
                        "connection to it) and start again; if the file is damaged, restore it. ") +
             copies + QLatin1Char('.')},
        {BackEnd::Files, "unable to open database file", "Unable to execute statement", "14", path,
         QStringLiteral("unable to open database file Unable to execute statement\n\nThe database file "
                        "/srv/kv/T11.sdb cannot be opened: it is missing, or the disk or folder that holds it cannot "
                        "be reached or written. Check the disk (or the network connection to it) and the data "
                        "folder. ") +
             copies + QLatin1Char('.')},
        {BackEnd::Files, "database disk image is malformed", "Unable to fetch row", "11", path,
         QStringLiteral("database disk image is malformed Unable to fetch row\n\nThe database file /srv/kv/T11.sdb is "
                        "damaged. The program has left it as it is. ") +
             copies + QStringLiteral("; restore the latest good copy from there.")},
        // The extended code of an I/O error keeps its primary code in the low byte.
        {BackEnd::Files, "disk I/O error", "Unable to fetch row", "266", path,
         QStringLiteral("disk I/O error Unable to fetch row\n\nThe database file /srv/kv/T11.sdb could not be read or "
                        "written: the disk is damaged or no longer reachable. Check the disk (or the network "
                        "connection to it) and start again; if the file is damaged, restore it. ") +
             copies + QLatin1Char('.')},
        {BackEnd::Server, "ERROR:  invalid page in block 4 of relation base/16384/16385",
         "QPSQL: Unable to create query", "XX001", QStringLiteral("PT11"),
         QStringLiteral("ERROR:  invalid page in block 4 of relation base/16384/16385 QPSQL: Unable to create query"
                        "\n\nThe database PT11 on the server is damaged. The backups taken at exit are in the backup "
                        "folders (\"AutoBack-\" followed by a date) of the data folder, as PT11.dump; ask whoever "
                        "looks after the server to restore the latest good one.")},
        // Everyday failures stay as they were.
        {BackEnd::Files, "UNIQUE constraint failed: Item.ItemId", "Unable to fetch row", "19", path,
         QStringLiteral("UNIQUE constraint failed: Item.ItemId Unable to fetch row")},
        {BackEnd::Files, "database is locked", "Unable to fetch row", "5", path,
         QStringLiteral("database is locked Unable to fetch row")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.databaseText);
        const QSqlError driver(QString::fromLatin1(c.driverText), QString::fromLatin1(c.databaseText),
                               QSqlError::StatementError, QString::fromLatin1(c.code));
        const DbError e = dbErrorFrom(c.backEnd, driver, QStringLiteral("Save bill"), c.database);
        EXPECT_EQ(e.description(), c.expected);
        EXPECT_EQ(e.step(), QStringLiteral("Save bill"));
        EXPECT_EQ(e.number(), QString::fromLatin1(c.code).toInt());
    }
}

TEST_F(DatabaseFileTest, ADamagedFileMetWhileWorkingNamesTheFile)
{
    const QString path = QDir(env->dir.path()).filePath(QStringLiteral("Work.sdb"));
    writeItems(path);
    damagePages(path);
    ConnectionPtr cn = Connection::openSqlite(path, false);
    try {
        cn->value(QStringLiteral("SELECT sum(length(ItemName)) FROM Item"), {}, QStringLiteral("Read items"));
        FAIL() << "the damage went unnoticed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.problem(), FileProblem::Damaged) << e.what();
        EXPECT_TRUE(e.description().endsWith(
            QStringLiteral("\n\nThe database file %1 is damaged. The program has left it as it is. ")
                .arg(native(path)) +
            restoreSentence(env->dir.path())))
            << e.what();
    }
}

// A file left with its log (the program stopped without closing it) is read
// page by page, so damage away from the tables' first pages is found too.
TEST_F(DatabaseFileTest, AFileLeftWithItsLogIsReadWhole)
{
    const QDir dir(env->dir.path());
    const QString path = dir.filePath(QStringLiteral("Work.sdb"));
    writeItems(path);
    const QByteArray good = bytesOf(path);
    ASSERT_GT(good.size(), 10 * 4096);
    QByteArray lastPageGone = good;
    lastPageGone.replace(good.size() - 4096, 4096, QByteArray(4096, '\x5a'));

    // Cleanly closed, the tables' first pages are read and they are sound.
    writeBytes(path, lastPageGone);
    EXPECT_NO_THROW(Connection::openSqliteChecked(path, true, Connection::FileCheck::Structure));

    // The same file with a log left over beside it.
    const QString crashed = dir.filePath(QStringLiteral("Crashed.sdb"));
    writeBytes(path, good);
    {
        ConnectionPtr cn = Connection::openSqlite(path, false);
        cn->execRaw(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        cn->execRaw(QStringLiteral("CREATE TABLE Note (NoteId INTEGER PRIMARY KEY)"));
        ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        writeBytes(crashed, lastPageGone);
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-wal"), crashed + QStringLiteral("-wal")));
    }
    try {
        Connection::openSqliteChecked(crashed, true, Connection::FileCheck::Structure);
        FAIL() << "the damage went unnoticed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.problem(), FileProblem::Damaged) << e.what();
        EXPECT_TRUE(e.description().contains(
            QStringLiteral("The database file %1 is damaged. The program has left it as it is. ").arg(native(crashed))))
            << e.what();
    }
}

TEST_F(DatabaseFileTest, ABrokenFileIsNotCopiedAndTheEarlierCopyIsKept)
{
    env->installCompany();
    AppState& st = env->st;
    st.closeAll();
    const QDate day(2026, 5, 1);
    const Backup::Result first = Backup::TakeBackup(st, {}, day);
    ASSERT_TRUE(first.ok()) << first.failed.join('\n').toStdString();
    const QDir target(first.folder);
    struct Case {
        const char* name;
        std::function<void(const QString&)> breakIt;
        QString why;
    } cases[] = {
        {"damaged", damagePages, QStringLiteral("the file is damaged")},
        {"empty", [](const QString& p) { writeBytes(p, {}); }, QStringLiteral("the file is empty (0 bytes)")},
    };
    const QString file = Databases::masterDb(1);
    const QString path = QDir(st.dataFolder).filePath(file);
    const QByteArray good = bytesOf(path);
    const QByteArray earlier = bytesOf(target.filePath(file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt(path);
        const Backup::Result r = Backup::TakeBackup(st, {}, day);
        const QString line =
            QStringLiteral("%1: %2, so it was not copied; the earlier copy in this folder was kept.").arg(file, c.why);
        EXPECT_EQ(r.failed, QStringList{line});
        EXPECT_FALSE(r.copied.contains(file));
        EXPECT_TRUE(r.copied.contains(Databases::SysDb));
        EXPECT_TRUE(bytesOf(target.filePath(file)) == earlier) << "the earlier copy was replaced";
        EXPECT_FALSE(target.exists(file + QStringLiteral(".part")));
        const Msg::Box box = Backup::ResultBox(r);
        EXPECT_EQ(box.text, QStringLiteral("The backup in the folder %1 is not complete:\n\n%2").arg(r.folder, line));
        EXPECT_EQ(box.icon, Msg::Icon::Critical);

        // On a day without an earlier copy nothing takes its place.
        const Backup::Result fresh = Backup::TakeBackup(st, {}, day.addDays(1));
        EXPECT_EQ(fresh.failed, QStringList{QStringLiteral("%1: %2, so it was not copied.").arg(file, c.why)});
        EXPECT_FALSE(QDir(fresh.folder).exists(file));
        QDir(fresh.folder).removeRecursively();
    }
    writeBytes(path, good);
    const Backup::Result again = Backup::TakeBackup(st, {}, day);
    EXPECT_TRUE(again.ok()) << again.failed.join('\n').toStdString();
    const Msg::Box box = Backup::ResultBox(again);
    EXPECT_EQ(box.text, QStringLiteral("The backup has been taken in the folder %1.").arg(again.folder));
    EXPECT_EQ(box.icon, Msg::Icon::Information);
    EXPECT_EQ(box.title, QStringLiteral("Information message"));
}

TEST_F(DatabaseFileTest, TheCopyHoldsWhatAnotherConnectionCommittedAndStandsAlone)
{
    env->installCompany();
    AppState& st = env->st;
    // The open masters connection keeps its committed row in its log.
    TestProduct(*st.gcnMst)
        .id(4242)
        .newId(1)
        .code(QStringLiteral("P4242"))
        .name(QStringLiteral("Cetirizine 10"))
        .insert();
    const Backup::Result r = Backup::TakeBackup(st, {}, QDate(2026, 5, 3));
    ASSERT_TRUE(r.ok()) << r.failed.join('\n').toStdString();
    const QDir target(r.folder);
    EXPECT_TRUE(target.entryList({QStringLiteral("*-wal")}, QDir::Files).isEmpty());
    ConnectionPtr copy = Connection::openSqliteChecked(target.filePath(Databases::masterDb(1)), false);
    EXPECT_EQ(copy->value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), {4242}).toString(),
              QStringLiteral("Cetirizine 10"));
}

INSTANTIATE_BOTH_BACKENDS(DatabaseCheckTest);
