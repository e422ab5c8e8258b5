// Backup and restore beside another workstation: a backup taken while a saver
// writes loses none of the saver's bills and none of this workstation's rows;
// a restore is refused while another workstation has a database open and
// goes ahead once it has let go.
#include "LoadFixture.h"
#include "core/Backup.h"

namespace {

class BackupWhileSavingTest : public LoadFixture {
protected:
    // Reads the saver's output until it has reported `bills` saved bills.
    static QByteArray waitForSaved(QProcess& p, int bills)
    {
        QByteArray out;
        EXPECT_TRUE(p.waitForStarted()) << "the saver did not start";
        while (out.count("saved ") < bills && p.state() == QProcess::Running)
            if (p.waitForReadyRead(30000))
                out += p.readAllStandardOutput();
        return out + p.readAllStandardOutput();
    }
    // Runs a saver to its end; its output.
    QByteArray runSaver(int bills, const QString& tag)
    {
        auto p = saver(bills, tag);
        p->start();
        EXPECT_TRUE(p->waitForFinished(60000));
        const QByteArray out = p->readAllStandardOutput();
        EXPECT_EQ(p->exitCode(), 0) << out.right(400).toStdString();
        return out;
    }
    static QString integrity(Connection& cn) { return cn.value(QStringLiteral("PRAGMA integrity_check")).toString(); }
    QString yearFile() const
    {
        return QDir(env->st.dataFolder).filePath(Databases::yearDb(env->st.gintNewId, env->st.gintOldId));
    }
};

// The embedded back end: checking and copying files another connection of
// this program holds must leave that connection's locks alone, or the other
// workstation takes itself for the last user and removes the log this one
// still writes to.
TEST_P(BackupWhileSavingTest, ABackupTakenWhileBillsAreSavedLosesNoRow)
{
    if (GetParam() == BackEnd::Server)
        GTEST_SKIP() << "the server's backup is its own dump";
    const QString yearPath = yearFile();
    yr().execRaw(QStringLiteral("CREATE TABLE Probe (Tag TEXT)"));
    auto writer = saver(150, QStringLiteral("w"));
    writer->start();
    QByteArray out = waitForSaved(*writer, 3);
    QHash<QString, Saved> beforeBackup;
    collect(out, beforeBackup);
    ASSERT_GE(beforeBackup.size(), 3) << out.toStdString();

    // This workstation opens the company again and takes a backup meanwhile.
    st().gcnYear->close();
    st().gcnYear = Databases::openExisting(st(), Databases::yearDb(st().gintNewId, st().gintOldId));
    const QString folder = QDir(st().dataFolder).filePath(QStringLiteral("copy"));
    const Backup::Result copied = Backup::CopyInto(st(), folder, {});
    EXPECT_TRUE(copied.ok()) << copied.failed.join('\n').toStdString();
    EXPECT_EQ(writer->state(), QProcess::Running) << "the saver ended before the backup was taken";
    ASSERT_TRUE(writer->waitForFinished(60000));
    out += writer->readAllStandardOutput();
    EXPECT_EQ(writer->exitCode(), 0) << out.right(400).toStdString();
    QHash<QString, Saved> saved;
    collect(out, saved);

    // The saver has closed; this workstation writes on, then another saves.
    yr().execute(QStringLiteral("INSERT INTO Probe (Tag) VALUES ('after')"));
    collect(runSaver(10, QStringLiteral("x")), saved);
    EXPECT_EQ(saved.size(), 160);
    st().closeAll();

    ConnectionPtr year = Connection::openSqlite(yearPath, false);
    EXPECT_EQ(integrity(*year), QStringLiteral("ok"));
    expectExactly(*year, saved);
    EXPECT_TRUE(year->exists(QStringLiteral("SELECT 1 FROM Probe WHERE Tag = 'after'")));

    // The copy is whole and holds every bill saved before it was begun.
    ConnectionPtr copy = Connection::openSqliteChecked(QDir(folder).filePath(QFileInfo(yearPath).fileName()), false);
    EXPECT_EQ(integrity(*copy), QStringLiteral("ok"));
    for (auto it = beforeBackup.cbegin(); it != beforeBackup.cend(); ++it)
        EXPECT_TRUE(copy->exists(QStringLiteral("SELECT 1 FROM SP WHERE DocRmk = ?"), {it.key()}))
            << it.key().toStdString();
}

TEST_P(BackupWhileSavingTest, ARestoreWaitsUntilNoOtherWorkstationUsesTheDatabases)
{
    const bool server = GetParam() == BackEnd::Server;
    const QString yearName = Databases::yearDb(st().gintNewId, st().gintOldId);
    const QString yearCatalog = Databases::catalogName(st().server, yearName);
    const QString saved = QDir(st().dataFolder).filePath(QStringLiteral("saved"));
    const Backup::Result copied = Backup::CopyInto(st(), saved, server ? QStringList{yearCatalog} : QStringList{});
    ASSERT_TRUE(copied.ok()) << copied.failed.join('\n').toStdString();

    // Another workstation saves a bill and keeps the company open.
    auto other = saver(1, QStringLiteral("held"), {QStringLiteral("--hold")});
    other->start();
    const QByteArray out = waitForSaved(*other, 1);
    ASSERT_TRUE(out.contains("saved ")) << out.toStdString();
    const int newId = st().gintNewId;
    const int oldId = st().gintOldId;
    st().closeAll();

    const QDate day(2025, 1, 7);
    const QString safety = QDir(st().dataFolder).filePath(Backup::SafetyFolderName(day));
    const Backup::Restored refused = Backup::Restore(st(), saved, day);
    EXPECT_FALSE(refused.ok());
    const QString expected = server ? yearCatalog + QStringLiteral(": another session is connected to it")
                                    : yearName + QStringLiteral(": it is open on another workstation");
    EXPECT_TRUE(refused.inUse.contains(expected)) << refused.inUse.join('\n').toStdString();
    EXPECT_TRUE(refused.restored.copied.isEmpty());
    EXPECT_FALSE(QDir(safety).exists());

    // Nothing was taken from the other workstation: its bill is there and it
    // writes on.
    Databases::openShared(st());
    Databases::openCompany(st(), newId, oldId);
    EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM SP WHERE DocRmk = 'held-0'")));
    QHash<QString, Saved> more;
    collect(runSaver(2, QStringLiteral("more")), more);
    EXPECT_EQ(more.size(), 2);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), 3);

    // Once it has let go, the restore takes the year back as it was.
    other->kill();
    ASSERT_TRUE(other->waitForFinished(30000));
    st().closeAll();
    const Backup::Restored done = Backup::Restore(st(), saved, day);
    EXPECT_TRUE(done.ok()) << done.inUse.join('\n').toStdString() << done.safety.failed.join('\n').toStdString()
                           << done.restored.failed.join('\n').toStdString();
    EXPECT_TRUE(done.restored.copied.contains(server ? yearCatalog + QStringLiteral(".dump") : yearName));
    Databases::openShared(st());
    Databases::openCompany(st(), newId, oldId);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), 0);
    if (!server) {
        EXPECT_EQ(integrity(yr()), QStringLiteral("ok"));
    }
}

// A workstation that starts while the restore runs either finds the
// databases shut, and is told the data is being restored, or saves before the
// restore has looked for other workstations (which then refuses) or after it
// has finished: every bill it says it saved is there at the end.
TEST_P(BackupWhileSavingTest, AWorkstationStartedDuringARestoreLosesNoBill)
{
    const bool server = GetParam() == BackEnd::Server;
    const QString yearName = Databases::yearDb(st().gintNewId, st().gintOldId);
    const QString saved = QDir(st().dataFolder).filePath(QStringLiteral("saved"));
    const QStringList dumps =
        server ? QStringList{Databases::catalogName(st().server, Databases::SysDb),
                             Databases::catalogName(st().server, Databases::masterDb(st().gintNewId)),
                             Databases::catalogName(st().server, yearName)}
               : QStringList();
    ASSERT_TRUE(Backup::CopyInto(st(), saved, dumps).ok());
    const int newId = st().gintNewId;
    const int oldId = st().gintOldId;
    st().closeAll();

    QHash<QString, Saved> bills;
    int told = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        st().gintNewId = newId;  // the saver's company and year
        st().gintOldId = oldId;
        auto w = saver(40, QStringLiteral("r%1-").arg(round));
        w->start();
        ASSERT_TRUE(w->waitForStarted());
        const Backup::Restored r = Backup::Restore(st(), saved, QDate(2025, 3, 1 + round));
        EXPECT_TRUE(r.ok() || !r.inUse.isEmpty())
            << r.restored.failed.join('\n').toStdString() << r.safety.failed.join('\n').toStdString();
        EXPECT_TRUE(r.left.isEmpty()) << r.left.join('\n').toStdString();
        ASSERT_TRUE(w->waitForFinished(120000));
        const QByteArray out = w->readAllStandardOutput();
        if (out.contains("open failed: ")) {
            ++told;
            if (server) {
                EXPECT_TRUE(out.contains("The data on the server is being restored")) << out.toStdString();
            }
        } else {
            EXPECT_EQ(w->exitCode(), 0) << out.right(400).toStdString();
        }
        QHash<QString, Saved> now;
        collect(out, now);
        // Bills saved before a restore that went ahead were taken back by it;
        // a later restore takes back only what came after its own backup.
        if (r.ok())
            bills.clear();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            bills.insert(it.key(), *it);
        Databases::openShared(st());
        Databases::openCompany(st(), newId, oldId);
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM SP WHERE DocRmk = ?"), {it.key()}))
                << "lost: " << it.key().toStdString();
        st().closeAll();
    }
    RecordProperty("refused_at_open", told);
}

INSTANTIATE_BOTH_BACKENDS(BackupWhileSavingTest);

}  // namespace
