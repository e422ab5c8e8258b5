#include "core/Backup.h"

#include "core/Databases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

namespace Backup {

QString FolderName(const QDate& date)
{
    return QStringLiteral("AutoBack-") + QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yyyy"));
}

QStringList DatabaseFiles(const QString& dataFolder)
{
    QStringList out;
    const QDir dir(dataFolder);
    const QFileInfoList all = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : all) {
        const QString suffix = f.suffix().toLower();
        if (suffix != QLatin1String("mdb") && suffix != QLatin1String("sdb"))
            continue;
        out << f.fileName();
        // A database still open elsewhere keeps committed rows in its log.
        const QString wal = f.fileName() + QStringLiteral("-wal");
        if (dir.exists(wal) && QFileInfo(dir.filePath(wal)).size() > 0)
            out << wal;
    }
    return out;
}

QStringList ServerDatabases(AppState& st)
{
    QStringList files{Databases::SysDb,    Databases::DatSetDb,  Databases::DatWkDb,
                      Databases::StkLogDb, Databases::ChangesDb, Databases::CntDb};
    QSqlQuery q =
        st.gcnSys->exec(QStringLiteral("SELECT NewId FROM NewMst ORDER BY NewId"), {}, QStringLiteral("Backup"));
    QList<int> companies;
    while (q.next())
        companies << q.value(0).toInt();
    for (int id : companies)
        files << Databases::masterDb(id) << Databases::settingsDb(id) << Databases::formatDb(id)
              << Databases::usersDb(id);
    QSqlQuery y = st.gcnSys->exec(QStringLiteral("SELECT NewId, OldId, DbName FROM OldMst ORDER BY OldId"), {},
                                  QStringLiteral("Backup"));
    while (y.next()) {
        const QString name = y.value(2).toString().trimmed();
        files << (name.isEmpty() ? Databases::yearDb(y.value(0).toInt(), y.value(1).toInt()) : name);
    }
    QStringList out;
    for (const QString& f : files) {
        const QString db = Databases::catalogName(st.server, f);
        if (!out.contains(db) && Connection::postgresDatabaseExists(st.server, db))
            out << db;
    }
    return out;
}

Result TakeBackup(const AppState& st, const QStringList& serverDatabases, const QDate& date)
{
    Result r;
    const QDir data(st.dataFolder);
    r.folder = data.filePath(FolderName(date));
    if (!QDir().mkpath(r.folder)) {
        r.failed << QStringLiteral("%1: the folder cannot be made").arg(r.folder);
        return r;
    }
    const QDir target(r.folder);
    for (const QString& f : DatabaseFiles(st.dataFolder)) {
        const QString to = target.filePath(f);
        if (QFile::exists(to))
            QFile::remove(to);
        if (QFile::copy(data.filePath(f), to))
            r.copied << f;
        else
            r.failed << QStringLiteral("%1: the file cannot be copied").arg(f);
    }
    if (st.backEnd() != BackEnd::Server || serverDatabases.isEmpty())
        return r;

    const QString pgDump = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (pgDump.isEmpty()) {
        r.failed << QStringLiteral("pg_dump: the PostgreSQL client programs are not installed, so the server "
                                   "databases were not backed up");
        return r;
    }
    for (const QString& db : serverDatabases) {
        QStringList args{QStringLiteral("--no-password"), QStringLiteral("--format=custom"),
                         QStringLiteral("--file=%1").arg(target.filePath(db + QStringLiteral(".dump")))};
        if (!st.server.host.isEmpty())
            args << QStringLiteral("--host=%1").arg(st.server.host);
        args << QStringLiteral("--port=%1").arg(st.server.port);
        if (!st.server.user.isEmpty())
            args << QStringLiteral("--username=%1").arg(st.server.user);
        args << QStringLiteral("--dbname=%1").arg(db);
        QProcess p;
        p.start(pgDump, args);
        if (!p.waitForFinished(30 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            r.failed << QStringLiteral("%1: %2").arg(db, err.isEmpty() ? p.errorString() : err);
            continue;
        }
        r.copied << db + QStringLiteral(".dump");
    }
    return r;
}

}  // namespace Backup
