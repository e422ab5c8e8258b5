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
    // A second backup the same day replaces the copies.
    EXPECT_TRUE(Backup::TakeBackup(st, serverDbs, QDate(2026, 5, 1)).ok());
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

INSTANTIATE_BOTH_BACKENDS(BackupTest);
