// Backup and restore beside another workstation: a backup taken while a saver
// writes loses none of the saver's bills and none of this workstation's rows;
// a restore is refused while another workstation has a database open and
// goes ahead once it has let go.
#include "LoadFixture.h"
#include "core/Backup.h"

#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>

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
    // The bills (by tag) of a year's copy in a file no connection holds.
    static QSet<QString> billsInFile(const QString& path)
    {
        QSet<QString> out;
        if (!QFileInfo::exists(path))
            return out;
        ConnectionPtr cn = Connection::openSqlite(path, false);
        QSqlQuery q = cn->exec(QStringLiteral("SELECT DocRmk FROM SP"));
        while (q.next())
            out.insert(q.value(0).toString());
        cn->close();
        return out;
    }
    // The same of a server year's dump, read from its rows as pg_restore writes them out.
    static QSet<QString> billsInDump(const QString& path)
    {
        QSet<QString> out;
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("pg_restore")),
                {QStringLiteral("--data-only"), QStringLiteral("--table=sp"), QStringLiteral("--file=-"), path});
        EXPECT_TRUE(p.waitForFinished(60000)) << path.toStdString();
        int column = -1;
        for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.startsWith(QLatin1String("COPY "))) {
                const QString names = line.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
                column = names.split(QStringLiteral(", ")).indexOf(QStringLiteral("docrmk"));
            } else if (line == QLatin1String("\\.")) {
                column = -1;
            } else if (column >= 0) {
                out.insert(line.split(QLatin1Char('\t')).value(column));
            }
        }
        return out;
    }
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
// restore has taken the databases (which then refuses while it is still open,
// or goes ahead once it has let go, keeping its bills in the safety copy) or
// after it has finished: every bill it says it saved is in the data at the end
// or in the safety copy of a restore that replaced it.
TEST_P(BackupWhileSavingTest, AWorkstationStartedDuringARestoreLosesNoBill)
{
    const bool server = GetParam() == BackEnd::Server;
    const QString yearName = Databases::yearDb(st().gintNewId, st().gintOldId);
    const QString yearCatalog = Databases::catalogName(st().server, yearName);
    const QString saved = QDir(st().dataFolder).filePath(QStringLiteral("saved"));
    const QStringList dumps =
        server ? QStringList{Databases::catalogName(st().server, Databases::SysDb),
                             Databases::catalogName(st().server, Databases::masterDb(st().gintNewId)), yearCatalog}
               : QStringList();
    ASSERT_TRUE(Backup::CopyInto(st(), saved, dumps).ok());
    const int newId = st().gintNewId;
    const int oldId = st().gintOldId;
    st().closeAll();

    // Rounds as they come, then the restore held at a step until the saver
    // has ended: before it takes the files the saver uses, every bill lands and
    // is replaced; a saver started once it holds them all is told and saves
    // none.
    enum class Expect { Any, Replaced, Told };
    struct Round {
        QString pauseAt;
        Expect expect = Expect::Any;
        bool startAtPause = false;
    };
    const QString beforeSaversFiles =
        QStringLiteral("hold ") + (server ? Backup::DatabaseFiles(saved).value(0) : Databases::DatSetDb);
    const QList<Round> rounds{
        {}, {}, {}, {beforeSaversFiles, Expect::Replaced}, {QStringLiteral("held"), Expect::Told, true}};
    QProcess* running = nullptr;
    QString pauseAt;
    Backup::SetRestoreStep([&](const QString& step) {
        if (running != nullptr && step == pauseAt) {
            if (running->state() == QProcess::NotRunning) {
                running->start();
                EXPECT_TRUE(running->waitForStarted());
            }
            EXPECT_TRUE(running->waitForFinished(120000)) << step.toStdString();
        }
    });
    const auto noStep = qScopeGuard([] { Backup::SetRestoreStep({}); });

    QHash<QString, Saved> bills;
    int told = 0;
    int replaced = 0;
    for (int round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE(round);
        const QDate day(2025, 3, 1 + round);
        st().gintNewId = newId;  // the saver's company and year
        st().gintOldId = oldId;
        auto w = saver(40, QStringLiteral("r%1-").arg(round));
        if (!rounds[round].startAtPause) {
            w->start();
            ASSERT_TRUE(w->waitForStarted());
        }
        running = w.get();
        pauseAt = rounds[round].pauseAt;
        const Backup::Restored r = Backup::Restore(st(), saved, day);
        running = nullptr;
        EXPECT_TRUE(r.ok() || !r.inUse.isEmpty())
            << r.restored.failed.join('\n').toStdString() << r.safety.failed.join('\n').toStdString();
        EXPECT_TRUE(r.left.isEmpty()) << r.left.join('\n').toStdString();
        ASSERT_TRUE(w->state() == QProcess::NotRunning || w->waitForFinished(120000));
        ASSERT_EQ(w->exitStatus(), QProcess::NormalExit);
        const QByteArray out = w->readAllStandardOutput();
        const bool refusedAtOpen = out.contains("open failed: ");
        if (refusedAtOpen) {
            ++told;
            if (server) {
                EXPECT_TRUE(out.contains("The data on the server is being restored")) << out.toStdString();
            }
        } else {
            EXPECT_EQ(w->exitCode(), 0) << out.right(400).toStdString();
        }
        QHash<QString, Saved> now;
        collect(out, now);

        // A restore that went ahead replaced every bill saved before it took
        // the year: those are in its safety copy, and no later one is.
        QSet<QString> inSafety;
        const QDir safety(QDir(st().dataFolder).filePath(Backup::SafetyFolderName(day)));
        if (r.ok())
            inSafety = server ? billsInDump(safety.filePath(yearCatalog + QStringLiteral(".dump")))
                              : billsInFile(safety.filePath(yearName));
        else
            EXPECT_FALSE(safety.exists());
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            EXPECT_EQ(inSafety.contains(it.key()), r.ok()) << "not in the safety copy: " << it.key().toStdString();
        if (r.ok())
            bills.clear();
        QSet<QString> replacedNow;
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (inSafety.contains(it.key()))
                replacedNow.insert(it.key());
            else
                bills.insert(it.key(), *it);
        }
        replaced += int(replacedNow.size());
        if (rounds[round].expect == Expect::Replaced) {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(replacedNow.size(), 40);
        } else if (rounds[round].expect == Expect::Told) {
            EXPECT_TRUE(r.ok());
            EXPECT_TRUE(refusedAtOpen) << out.toStdString();
            EXPECT_TRUE(now.isEmpty());
        }

        Databases::openShared(st());
        Databases::openCompany(st(), newId, oldId);
        for (auto it = bills.cbegin(); it != bills.cend(); ++it)
            EXPECT_TRUE(yr().exists(QStringLiteral("SELECT 1 FROM SP WHERE DocRmk = ?"), {it.key()}))
                << "lost: " << it.key().toStdString();
        for (const QString& tag : replacedNow)
            EXPECT_FALSE(yr().exists(QStringLiteral("SELECT 1 FROM SP WHERE DocRmk = ?"), {tag}))
                << "replaced and still there: " << tag.toStdString();
        st().closeAll();
    }
    RecordProperty("refused_at_open", told);
    RecordProperty("replaced", replaced);
}

INSTANTIATE_BOTH_BACKENDS(BackupWhileSavingTest);

}  // namespace
