#include "core/Backup.h"
#include "core/Databases.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {
class BackupTest : public CompanyTest {};
}  // namespace

TEST(Backup, FolderNameCarriesTheDate)
{
    EXPECT_EQ(Backup::FolderName(QDate(2025, 1, 5)), QStringLiteral("AutoBack-05-Jan-2025"));
    EXPECT_EQ(Backup::FolderName(QDate(2026, 12, 31)), QStringLiteral("AutoBack-31-Dec-2026"));
}

TEST_P(BackupTest, CopiesEveryDatabaseOfTheInstallation)
{
    AppState& st = env->st;
    QFile note(QDir(st.dataFolder).filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a database");
    note.close();
    const QStringList serverDbs = GetParam() == BackEnd::Server ? Backup::ServerDatabases(st) : QStringList();
    st.closeAll();

    const Backup::Result r = Backup::TakeBackup(st, serverDbs, QDate(2026, 5, 1));
    EXPECT_TRUE(r.ok()) << r.failed.join('\n').toStdString();
    EXPECT_EQ(r.folder, QDir(st.dataFolder).filePath(QStringLiteral("AutoBack-01-May-2026")));
    const QDir target(r.folder);
    QStringList expected;
    for (const QString& f : QDir(st.dataFolder).entryList(QDir::Files))
        if (f.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ||
            f.endsWith(QLatin1String(".sdb"), Qt::CaseInsensitive))
            expected << f;
    ASSERT_FALSE(expected.isEmpty());
    for (const QString& f : expected) {
        EXPECT_TRUE(target.exists(f)) << f.toStdString();
        EXPECT_EQ(QFileInfo(target.filePath(f)).size(), QFileInfo(QDir(st.dataFolder).filePath(f)).size());
    }
    EXPECT_FALSE(target.exists(QStringLiteral("readme.txt")));
    if (GetParam() == BackEnd::Files) {
        // Every database of the installation is a file here.
        for (const QString& f : {Databases::SysDb, Databases::masterDb(1), Databases::usersDb(1)})
            EXPECT_TRUE(expected.contains(f)) << f.toStdString();
    } else {
        EXPECT_TRUE(serverDbs.contains(Databases::catalogName(st.server, Databases::SysDb)));
        EXPECT_TRUE(serverDbs.contains(Databases::catalogName(st.server, Databases::masterDb(1))));
        for (const QString& db : serverDbs) {
            EXPECT_TRUE(target.exists(db + QStringLiteral(".dump"))) << db.toStdString();
            EXPECT_GT(QFileInfo(target.filePath(db + QStringLiteral(".dump"))).size(), 0);
        }
    }
    // A second backup the same day replaces the copies (one server database
    // meets its copy as well as all would: each dump takes a second or two).
    EXPECT_TRUE(Backup::TakeBackup(st, serverDbs.mid(0, 1), QDate(2026, 5, 1)).ok());
}

TEST_P(BackupTest, WithoutPgDumpTheServerBackupSaysSo)
{
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "server back end only";
    AppState& st = env->st;
    const QStringList serverDbs = Backup::ServerDatabases(st);
    st.closeAll();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent"));
    const Backup::Result r = Backup::TakeBackup(st, serverDbs, QDate(2026, 5, 2));
    qputenv("PATH", path);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].startsWith(QLatin1String("pg_dump: the PostgreSQL client programs are not installed")));
    EXPECT_FALSE(r.copied.isEmpty());  // the local files are still copied
}

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST_P(BackupTest, EveryFailedCopyIsReportedAndTheOthersAreCopied)
{
    AppState& st = env->st;
    const QDir data(st.dataFolder);
    writeFile(data.filePath(QStringLiteral("Broken.sdb")), QByteArray(4096, 'x'));
    writeFile(data.filePath(QStringLiteral("Empty.mdb")), QByteArray());
    const QString to = data.filePath(QStringLiteral("chosen"));
    const Backup::Result r = Backup::CopyInto(st, to, {});
    ASSERT_EQ(r.failed.size(), 2) << r.failed.join('\n').toStdString();
    EXPECT_TRUE(r.failed[0].startsWith(QLatin1String("Broken.sdb: the file is damaged"))) << r.failed[0].toStdString();
    EXPECT_TRUE(r.failed[1].startsWith(QLatin1String("Empty.mdb: the file is empty"))) << r.failed[1].toStdString();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.copied.contains(Databases::DatDetDb));
    EXPECT_TRUE(QDir(to).exists(Databases::DatDetDb));
    EXPECT_FALSE(QDir(to).exists(QStringLiteral("Broken.sdb")));
}

TEST_P(BackupTest, RestoreRefusesDatabasesTheProgramHasOpen)
{
    AppState& st = env->st;
    const QDir data(st.dataFolder);
    const QString saved = data.filePath(QStringLiteral("saved"));
    ASSERT_TRUE(Backup::CopyInto(st, saved, {}).ok());
    // The row a restore of the saved copy would take back.
    st.gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewCity = 'After' WHERE NewId = ?"), {st.gintNewId});
    const QString safety = data.filePath(QStringLiteral("NewAutoBack-05-Jan-2025"));

    const Backup::Restored open = Backup::Restore(st, saved, QDate(2025, 1, 5));
    if (GetParam() == BackEnd::Files) {
        // The system and the open company's databases are files of the folder.
        EXPECT_FALSE(open.ok());
        EXPECT_TRUE(open.refused.contains(Databases::SysDb));
        EXPECT_TRUE(open.refused.contains(Databases::masterDb(st.gintNewId)));
        EXPECT_FALSE(QDir(safety).exists());
        EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst")).toString(), QStringLiteral("After"));

        const int newId = st.gintNewId;
        st.closeAll();
        const Backup::Restored closed = Backup::Restore(st, saved, QDate(2025, 1, 5));
        EXPECT_TRUE(closed.ok()) << closed.restored.failed.join('\n').toStdString();
        EXPECT_TRUE(QDir(safety).exists(Databases::SysDb));
        EXPECT_TRUE(closed.restored.copied.contains(Databases::masterDb(newId)));
        Databases::openShared(st);
        EXPECT_NE(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
                  QStringLiteral("After"));
        ConnectionPtr before = Connection::openSqliteChecked(QDir(safety).filePath(Databases::SysDb), false);
        EXPECT_EQ(before->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
                  QStringLiteral("After"));
    } else {
        // The server's databases are not files here: only the local ones are copied back.
        EXPECT_TRUE(open.ok()) << open.restored.failed.join('\n').toStdString();
        EXPECT_TRUE(open.refused.isEmpty());
        EXPECT_TRUE(QDir(safety).exists(Databases::DatDetDb));
        EXPECT_TRUE(open.restored.copied.contains(Databases::DatDetDb));
        EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst")).toString(), QStringLiteral("After"));
    }
}

INSTANTIATE_BOTH_BACKENDS(BackupTest);

// On the server the dumps of a backup go back into their databases: refused
// while the program has them open, each whole or not at all, after a safety
// dump of what they replace.
TEST_P(BackupTest, RestoreOnTheServerTakesBackTheDumpedDatabases)
{
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "server back end only";
    AppState& st = env->st;
    const int newId = st.gintNewId;
    const QDir data(st.dataFolder);
    const QString saved = data.filePath(QStringLiteral("saved"));
    const QString sysDb = Databases::catalogName(st.server, Databases::SysDb);
    const QString mstDb = Databases::catalogName(st.server, Databases::masterDb(newId));
    st.gcnMst->exec(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (77, 'Before', 'B')"));
    ASSERT_TRUE(Backup::CopyInto(st, saved, {sysDb, mstDb}).ok());
    st.gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewCity = 'After' WHERE NewId = ?"), {newId});
    st.gcnMst->exec(QStringLiteral("UPDATE UnitMst SET UnitName = 'After' WHERE UnitId = 77"));
    // A dump of another installation's catalogue is not this restore's business.
    writeFile(QDir(saved).filePath(QStringLiteral("otherPM1.dump")), "x");
    EXPECT_EQ(Backup::ServerDumps(st, saved), (QStringList{sysDb, mstDb}));

    const Backup::Restored open = Backup::Restore(st, saved, QDate(2025, 1, 6));
    EXPECT_FALSE(open.ok());
    EXPECT_TRUE(open.refused.contains(sysDb + QStringLiteral(".dump")));
    EXPECT_TRUE(open.refused.contains(mstDb + QStringLiteral(".dump")));
    const QString safety = data.filePath(QStringLiteral("NewAutoBack-06-Jan-2025"));
    EXPECT_FALSE(QDir(safety).exists());

    // A broken dump leaves its database as it was; the sound one is restored.
    writeFile(QDir(saved).filePath(mstDb + QStringLiteral(".dump")), "not a dump");
    st.closeAll();
    const Backup::Restored closed = Backup::Restore(st, saved, QDate(2025, 1, 6));
    EXPECT_FALSE(closed.ok());
    ASSERT_EQ(closed.restored.failed.size(), 1) << closed.restored.failed.join('\n').toStdString();
    EXPECT_TRUE(closed.restored.failed[0].startsWith(mstDb + QStringLiteral(": ")))
        << closed.restored.failed[0].toStdString();
    EXPECT_TRUE(closed.restored.copied.contains(sysDb + QStringLiteral(".dump")));
    EXPECT_TRUE(QDir(safety).exists(sysDb + QStringLiteral(".dump")));
    EXPECT_FALSE(Connection::postgresDatabaseExists(st.server, sysDb + QStringLiteral("_restoring")));
    EXPECT_FALSE(Connection::postgresDatabaseExists(st.server, mstDb + QStringLiteral("_restoring")));

    Databases::openShared(st);
    EXPECT_NE(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
              QStringLiteral("After"));
    ConnectionPtr mst = Databases::openExisting(st, Databases::masterDb(newId));
    EXPECT_EQ(mst->value(QStringLiteral("SELECT UnitName FROM UnitMst WHERE UnitId = 77")).toString(),
              QStringLiteral("After"));
}
