/*
 * Checks taking a backup, copying into a chosen folder and restoring, with databases that are
 * files and with databases on a PostgreSQL server. The tests follow one pattern: store a copy,
 * change the live data, restore, then read the changed value to see which side won. Connections
 * matter throughout, because a restore refuses databases that are open, so the tests call closeAll
 * before it and openShared after it. Files are copied under their own names, and a server database
 * becomes a dump named after its catalogue. Damaged and failing input must leave both the live
 * data and earlier copies as they were.
 */
#include "core/Backup.h"
#include "core/Databases.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>

namespace {
// A company and its year are already open when a test begins, so a test that needs the databases
// closed does that itself.
class BackupTest : public CompanyTest {};
}  // namespace

// Needs no database and so runs once. The day has two digits, so the 5th of January gives 05-Jan.
TEST(Backup, FolderNameCarriesTheDate)
{
    EXPECT_EQ(Backup::FolderName(QDate(2025, 1, 5)), QStringLiteral("AutoBack-05-Jan-2025"));
    EXPECT_EQ(Backup::FolderName(QDate(2026, 12, 31)), QStringLiteral("AutoBack-31-Dec-2026"));
}

TEST_P(BackupTest, CopiesEveryDatabaseOfTheInstallation)
{
    AppState& st = env->st;
    // A file that is no database lies in the data folder and must not end up in the backup.
    QFile note(QDir(st.dataFolder).filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a database");
    note.close();
    // The server's list is asked for while the connections are still open; with files there is
    // nothing to dump and the list stays empty.
    const QStringList serverDbs = GetParam() == BackEnd::Server ? Backup::ServerDatabases(st) : QStringList();
    st.closeAll();

    const Backup::Result r = Backup::TakeBackup(st, serverDbs, QDate(2026, 5, 1));
    EXPECT_TRUE(r.ok()) << r.failed.join('\n').toStdString();
    EXPECT_EQ(r.folder, QDir(st.dataFolder).filePath(QStringLiteral("AutoBack-01-May-2026")));
    const QDir target(r.folder);
    // The expected names are collected from the folder itself and not from the backup code, so a
    // file the backup overlooks is noticed. Folders are left out, and with them the backup just
    // made.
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
            // A dump that exists but is empty would be worthless, so the size is checked as well.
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
    // PATH belongs to the whole test process, so it is kept here to be put back.
    const QByteArray path = qgetenv("PATH");
    // With a folder that does not exist as the only entry, pg_dump cannot be found.
    qputenv("PATH", QByteArray("/nonexistent"));
    const Backup::Result r = Backup::TakeBackup(st, serverDbs, QDate(2026, 5, 2));
    // Put back before the first assertion, since a failing ASSERT leaves the function and the
    // later tests would run without their PATH.
    qputenv("PATH", path);
    // One message for all the databases together, not one for each.
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].startsWith(QLatin1String("pg_dump: the PostgreSQL client programs are not installed")));
    EXPECT_FALSE(r.copied.isEmpty());  // the local files are still copied
}

namespace {
// Replaces whatever the path held, as WriteOnly empties the file first. The file is closed when
// the function ends, so the bytes are on hand for the next step. A failing ASSERT leaves only this
// helper; the calling test goes on.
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
    // 4096 bytes that are no database, next to a file of no bytes at all: the two cases have to be
    // told apart in the messages.
    writeFile(data.filePath(QStringLiteral("Broken.sdb")), QByteArray(4096, 'x'));
    writeFile(data.filePath(QStringLiteral("Empty.mdb")), QByteArray());
    const QString to = data.filePath(QStringLiteral("chosen"));
    // The folder is chosen by the caller and no server database is named, so only local files are
    // copied. The company is still open meanwhile.
    const Backup::Result r = Backup::CopyInto(st, to, {});
    ASSERT_EQ(r.failed.size(), 2) << r.failed.join('\n').toStdString();
    EXPECT_TRUE(r.failed[0].startsWith(QLatin1String("Broken.sdb: the file is damaged"))) << r.failed[0].toStdString();
    EXPECT_TRUE(r.failed[1].startsWith(QLatin1String("Empty.mdb: the file is empty"))) << r.failed[1].toStdString();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.copied.contains(Databases::DatDetDb));
    EXPECT_TRUE(QDir(to).exists(Databases::DatDetDb));
    // A refused file must leave no copy that could later be taken for a good one.
    EXPECT_FALSE(QDir(to).exists(QStringLiteral("Broken.sdb")));
}

TEST_P(BackupTest, RestoreRefusesDatabasesTheProgramHasOpen)
{
    AppState& st = env->st;
    const QDir data(st.dataFolder);
    const QString saved = data.filePath(QStringLiteral("saved"));
    // Copied before the city is changed below, so the value 'After' shows which side is in place:
    // it is in the live data and not in the copy.
    ASSERT_TRUE(Backup::CopyInto(st, saved, {}).ok());
    // The row a restore of the saved copy would take back.
    st.gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewCity = 'After' WHERE NewId = ?"), {st.gintNewId});
    // The safety folder's name is made from the date given to the restore, which is why a fixed
    // one is passed.
    const QString safety = data.filePath(QStringLiteral("NewAutoBack-05-Jan-2025"));

    const Backup::Restored open = Backup::Restore(st, saved, QDate(2025, 1, 5));
    if (GetParam() == BackEnd::Files) {
        // The system and the open company's databases are files of the folder.
        EXPECT_FALSE(open.ok());
        EXPECT_TRUE(open.refused.contains(Databases::SysDb));
        EXPECT_TRUE(open.refused.contains(Databases::masterDb(st.gintNewId)));
        // The refusal comes before any work: not even the safety copy has been started.
        EXPECT_FALSE(QDir(safety).exists());
        EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst")).toString(), QStringLiteral("After"));

        // Kept before everything is closed, because the lookups after the restore need it.
        const int newId = st.gintNewId;
        st.closeAll();
        // The same call as before; only the closed connections make the difference.
        const Backup::Restored closed = Backup::Restore(st, saved, QDate(2025, 1, 5));
        EXPECT_TRUE(closed.ok()) << closed.restored.failed.join('\n').toStdString();
        EXPECT_TRUE(QDir(safety).exists(Databases::SysDb));
        EXPECT_TRUE(closed.restored.copied.contains(Databases::masterDb(newId)));
        Databases::openShared(st);
        // The city is again what it was when the copy was made.
        EXPECT_NE(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
                  QStringLiteral("After"));
        // The safety copy holds the state the restore replaced, so 'After' is found there and the
        // change is not lost.
        ConnectionPtr before = Connection::openSqliteChecked(QDir(safety).filePath(Databases::SysDb), false);
        EXPECT_EQ(before->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
                  QStringLiteral("After"));
    } else {
        // The server's databases are not files here: only the local ones are copied back.
        EXPECT_TRUE(open.ok()) << open.restored.failed.join('\n').toStdString();
        EXPECT_TRUE(open.refused.isEmpty());
        EXPECT_TRUE(QDir(safety).exists(Databases::DatDetDb));
        EXPECT_TRUE(open.restored.copied.contains(Databases::DatDetDb));
        // The open server database has kept its change, because nothing of it was in the copied
        // folder.
        EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst")).toString(), QStringLiteral("After"));
    }
}

// GoogleTest applies this to the whole suite, including the tests that stand below it.
INSTANTIATE_BOTH_BACKENDS(BackupTest);

// On the server the dumps of a backup go back into their databases: refused
// while the program has them open, each whole or not at all, after a safety
// dump of what they replace.
TEST_P(BackupTest, RestoreOnTheServerTakesBackTheDumpedDatabases)
{
    if (GetParam() != BackEnd::Server)
        GTEST_SKIP() << "server back end only";
    AppState& st = env->st;
    // Kept, since it is needed after the connections are closed.
    const int newId = st.gintNewId;
    const QDir data(st.dataFolder);
    const QString saved = data.filePath(QStringLiteral("saved"));
    const QString sysDb = Databases::catalogName(st.server, Databases::SysDb);
    const QString mstDb = Databases::catalogName(st.server, Databases::masterDb(newId));
    // A row whose name tells which state of the master database is in place: 'Before' goes into
    // the first dump, 'After' is set once the dump is made, and 'Later' follows near the end.
    TestUnit(st).id(77).name(QStringLiteral("Before")).shortName(QStringLiteral("B")).insert();
    ASSERT_TRUE(Backup::CopyInto(st, saved, {sysDb, mstDb}).ok());
    st.gcnSys->exec(QStringLiteral("UPDATE NewMst SET NewCity = 'After' WHERE NewId = ?"), {newId});
    st.gcnMst->exec(QStringLiteral("UPDATE UnitMst SET UnitName = 'After' WHERE UnitId = 77"));
    // A dump of another installation's catalogue is not this restore's business.
    writeFile(QDir(saved).filePath(QStringLiteral("otherPM1.dump")), "x");
    // The list names catalogues without the .dump ending, and leaves out the foreign one written
    // just above.
    EXPECT_EQ(Backup::ServerDumps(st, saved), (QStringList{sysDb, mstDb}));

    const Backup::Restored open = Backup::Restore(st, saved, QDate(2025, 1, 6));
    EXPECT_FALSE(open.ok());
    // Refusals name the dump files, so the ending is part of the text here.
    EXPECT_TRUE(open.refused.contains(sysDb + QStringLiteral(".dump")));
    EXPECT_TRUE(open.refused.contains(mstDb + QStringLiteral(".dump")));
    const QString safety = data.filePath(QStringLiteral("NewAutoBack-06-Jan-2025"));
    EXPECT_FALSE(QDir(safety).exists());

    // A broken dump stops the restore before anything is replaced: the sound
    // one is not restored either, and nothing of the restore is left.
    writeFile(QDir(saved).filePath(mstDb + QStringLiteral(".dump")), "not a dump");
    st.closeAll();
    const Backup::Restored closed = Backup::Restore(st, saved, QDate(2025, 1, 6));
    EXPECT_FALSE(closed.ok());
    ASSERT_EQ(closed.restored.failed.size(), 1) << closed.restored.failed.join('\n').toStdString();
    EXPECT_TRUE(closed.restored.failed[0].startsWith(mstDb + QStringLiteral(": restoring its dump: ")))
        << closed.restored.failed[0].toStdString();
    // Nothing may be reported as left behind either, and the loop below looks on the server
    // itself.
    EXPECT_TRUE(closed.left.isEmpty()) << closed.left.join('\n').toStdString();
    EXPECT_TRUE(closed.restored.copied.isEmpty());
    // These are the endings of the databases a restore works with on the server; none may remain
    // once it has ended.
    for (const QString& db : {sysDb, mstDb})
        for (const QString& suffix : {QStringLiteral("_restoring"), QStringLiteral("_replaced")})
            EXPECT_FALSE(Connection::postgresDatabaseExists(st.server, db + suffix)) << (db + suffix).toStdString();

    Databases::openShared(st);
    EXPECT_EQ(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
              QStringLiteral("After"));
    {
        // In a scope of its own, so the connection is let go before the next restore, which would
        // refuse an open database.
        ConnectionPtr mst = Databases::openExisting(st, Databases::masterDb(newId));
        EXPECT_EQ(mst->value(QStringLiteral("SELECT UnitName FROM UnitMst WHERE UnitId = 77")).toString(),
                  QStringLiteral("After"));
    }

    // With a sound dump both databases come back, after a safety dump of each.
    st.closeAll();
    // A new dump of the master is taken from the live database, which holds 'After' by now. The
    // system's dump in the saved folder is still the first one.
    ASSERT_TRUE(Backup::CopyInto(st, QDir(saved).filePath(QStringLiteral("again")), {mstDb}).ok());
    // QFile::rename does not overwrite, so the broken dump has to be removed before the sound one
    // can take its name.
    ASSERT_TRUE(QFile::remove(QDir(saved).filePath(mstDb + QStringLiteral(".dump"))));
    ASSERT_TRUE(QFile::rename(QDir(saved).filePath(QStringLiteral("again/") + mstDb + QStringLiteral(".dump")),
                              QDir(saved).filePath(mstDb + QStringLiteral(".dump"))));
    ConnectionPtr before = Connection::openPostgres(st.server, mstDb, false);
    // A change made after the new dump: if it were still there at the end, the master would not
    // have been restored.
    before->execute(QStringLiteral("UPDATE UnitMst SET UnitName = 'Later' WHERE UnitId = 77"));
    before->close();
    const Backup::Restored whole = Backup::Restore(st, saved, QDate(2025, 1, 6));
    EXPECT_TRUE(whole.ok()) << whole.restored.failed.join('\n').toStdString()
                            << whole.safety.failed.join('\n').toStdString();
    EXPECT_TRUE(whole.restored.copied.contains(sysDb + QStringLiteral(".dump")));
    EXPECT_TRUE(whole.restored.copied.contains(mstDb + QStringLiteral(".dump")));
    EXPECT_TRUE(QDir(safety).exists(sysDb + QStringLiteral(".dump")));
    EXPECT_TRUE(QDir(safety).exists(mstDb + QStringLiteral(".dump")));
    Databases::openShared(st);
    // The two databases come from dumps of different times: the system's dates from before the
    // city was changed, while the master's was taken when the unit was already called 'After'. So
    // the first must differ from 'After' and the second must equal it.
    EXPECT_NE(st.gcnSys->value(QStringLiteral("SELECT NewCity FROM NewMst WHERE NewId = ?"), {newId}).toString(),
              QStringLiteral("After"));
    ConnectionPtr mst = Databases::openExisting(st, Databases::masterDb(newId));
    EXPECT_EQ(mst->value(QStringLiteral("SELECT UnitName FROM UnitMst WHERE UnitId = 77")).toString(),
              QStringLiteral("After"));
}

namespace {
// The databases a restore of the folder would replace: its files and, on the
// server, its dumps.
QStringList restoredNames(const AppState& st, const QString& folder)
{
    // Files come first and dumps after them; the cases of the test below pick the database to
    // break by its position in this list.
    QStringList out = Backup::DatabaseFiles(folder);
    for (const QString& db : Backup::ServerDumps(st, folder))
        out << db + QStringLiteral(".dump");
    return out;
}
// Opens the live database behind a name from restoredNames: without the five characters of ".dump"
// the name is the server's catalogue, and any other name is a file in the data folder.
ConnectionPtr openRestored(const AppState& st, const QString& name)
{
    if (name.endsWith(QLatin1String(".dump")))
        return Connection::openPostgres(st.server, name.chopped(5), false);
    return Connection::openSqlite(QDir(st.dataFolder).filePath(name), false);
}
}  // namespace

// A restore is all or nothing: a backed-up database that cannot be restored,
// the first, a middle or the last of them, leaves every database of the
// installation as it was, none shut to the workstations and nothing of the
// restore behind.
TEST_P(BackupTest, ARestoreThatFailsAtAnyDatabaseLeavesTheInstallationWhole)
{
    AppState& st = env->st;
    const bool server = GetParam() == BackEnd::Server;
    // The names need the open company's and year's ids, so they are built before everything is
    // closed.
    const QStringList serverDbs =
        server ? QStringList{Databases::catalogName(st.server, Databases::SysDb),
                             Databases::catalogName(st.server, Databases::masterDb(st.gintNewId)),
                             Databases::catalogName(st.server, Databases::yearDb(st.gintNewId, st.gintOldId))}
               : QStringList();
    st.closeAll();
    const QDir data(st.dataFolder);
    // This first copy serves only to learn which databases a restore would touch.
    const QString first = data.filePath(QStringLiteral("probe"));
    ASSERT_TRUE(Backup::CopyInto(st, first, serverDbs).ok());
    const QStringList names = restoredNames(st, first);
    // With at least four names the positions 0, 2 and -1 are three different databases. On the
    // server the files stand first and the dumps last, so both kinds get broken.
    ASSERT_GE(names.size(), 4);
    // Every database gets the same table, so one query can tell for each of them whether it was
    // replaced.
    for (const QString& name : names)
        openRestored(st, name)->execRaw(QStringLiteral("CREATE TABLE RestoreProbe (Round INTEGER)"));

    struct Case {
        const char* what;
        int broken;  // index into the restore's databases, from the end when negative
    };
    const Case cases[] = {{"the first", 0}, {"a middle one", 2}, {"the last", -1}};
    // Numbers the saved folder, the probe row and the day of the restore, so no round meets the
    // traces of an earlier one.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        const QString saved = data.filePath(QStringLiteral("saved%1").arg(round));
        // Copied before this round's row is inserted, so a database that was replaced would lack
        // the row.
        ASSERT_TRUE(Backup::CopyInto(st, saved, serverDbs).ok());
        // What the restore would take back.
        for (const QString& name : names)
            openRestored(st, name)->execute(QStringLiteral("INSERT INTO RestoreProbe (Round) VALUES (?)"), {round});
        // A negative position counts from the end: with five names, -1 gives 5 - 1 = 4, the last.
        const QString broken = names[c.broken < 0 ? names.size() + c.broken : c.broken];
        // The damage suits the kind of copy: a text that is no dump, or a page's worth of bytes
        // that is no database file.
        writeFile(QDir(saved).filePath(broken),
                  broken.endsWith(QLatin1String(".dump")) ? QByteArray("not a dump") : QByteArray(4096, 'x'));

        const Backup::Restored r = Backup::Restore(st, saved, QDate(2025, 2, round));
        EXPECT_FALSE(r.ok());
        ASSERT_EQ(r.restored.failed.size(), 1) << r.restored.failed.join('\n').toStdString();
        // The message names the server's database without the .dump ending, but a file by its full
        // name.
        const QString brokenName = broken.endsWith(QLatin1String(".dump")) ? broken.chopped(5) : broken;
        EXPECT_TRUE(r.restored.failed[0].startsWith(brokenName + QStringLiteral(": ")))
            << r.restored.failed[0].toStdString();
        EXPECT_TRUE(r.left.isEmpty()) << r.left.join('\n').toStdString();
        EXPECT_TRUE(r.restored.copied.isEmpty()) << r.restored.copied.join('\n').toStdString();
        for (const QString& name : names) {
            ConnectionPtr cn = openRestored(st, name);  // open to the workstations again
            // The row of this round is in the live data only, so finding it proves that the
            // database is still the one from before the restore.
            EXPECT_TRUE(cn->exists(QStringLiteral("SELECT 1 FROM RestoreProbe WHERE Round = ?"), {round}))
                << name.toStdString() << " was replaced";
            // The integrity check is an SQLite command, so it is run on the files only.
            if (!cn->isServer()) {
                EXPECT_EQ(cn->value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            }
        }
        // Neither the database being restored nor the one set aside may still stand on the server.
        for (const QString& db : serverDbs)
            for (const QString& suffix : {QStringLiteral("_restoring"), QStringLiteral("_replaced")})
                EXPECT_FALSE(Connection::postgresDatabaseExists(st.server, db + suffix)) << (db + suffix).toStdString();
    }
}

// A year file damaged beyond its first pages still opens at once, but a
// backup never puts it in place of the good copy taken before.
TEST_P(BackupTest, ADamagedYearFileNeverReplacesItsEarlierCopy)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the server's databases are not files";
    AppState& st = env->st;
    const QString yearName = Databases::yearDb(st.gintNewId, st.gintOldId);
    // A table large enough to fill most of the file, so that damage far from the start hits its
    // rows.
    st.gcnYear->execRaw(QStringLiteral("CREATE TABLE Bulk (Line TEXT)"));
    {
        Transaction t(*st.gcnYear);
        // 3000 lines padded with zeros to 200 characters make 600000 bytes, more than 146 pages of
        // 4096, so the check for over 100 pages below holds. A single transaction spares a commit
        // for each row.
        for (int i = 0; i < 3000; ++i)
            st.gcnYear->execute(QStringLiteral("INSERT INTO Bulk (Line) VALUES (?)"),
                                {QStringLiteral("%1").arg(i, 200, 10, QLatin1Char('0'))});
        t.commit();
    }
    const QDate day(2026, 6, 1);
    // The good copy; the second backup of the same day goes to the same folder and so would write
    // over it.
    ASSERT_TRUE(Backup::TakeBackup(st, {}, day).ok());
    st.closeAll();
    const QString folder = QDir(st.dataFolder).filePath(Backup::FolderName(day));
    QFile good(QDir(folder).filePath(yearName));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // Kept in memory, so the copy can be compared byte by byte after the second backup.
    const QByteArray goodBytes = good.readAll();
    good.close();

    // A page three quarters into the file, a leaf of the bulk table's, is overwritten.
    const QString yearPath = QDir(st.dataFolder).filePath(yearName);
    {
        QFile f(yearPath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pages = f.size() / 4096;
        ASSERT_GT(pages, 100);
        // With 160 pages, for example, this is page 120 at byte 491520, plus 200. The 1500 bytes
        // end at 1700 within the page, so one page is damaged, its first bytes stay and the file
        // keeps its size.
        ASSERT_TRUE(f.seek((pages * 3 / 4) * 4096 + 200));
        f.write(QByteArray(1500, '\x55'));
    }
    Databases::openExisting(st, yearName)->close();  // the quick opening does not read every page

    const Backup::Result r = Backup::TakeBackup(st, {}, day);
    EXPECT_FALSE(r.ok());
    ASSERT_EQ(r.failed.size(), 1) << r.failed.join('\n').toStdString();
    EXPECT_EQ(r.failed[0], yearName + QStringLiteral(": the file is damaged, so it was not copied; the earlier copy in "
                                                     "this folder was kept."));
    // A kept earlier copy is no success: the user is shown a critical box that names the file.
    EXPECT_EQ(Msg::Icon::Critical, Backup::ResultBox(r).icon);
    EXPECT_TRUE(Backup::ResultBox(r).text.contains(yearName));
    QFile kept(QDir(folder).filePath(yearName));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a failure does not print the whole content of both
    // files.
    EXPECT_TRUE(kept.readAll() == goodBytes);
    // The unfinished copy under its .part name must be gone as well.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(yearName + QStringLiteral(".part"))));
}
