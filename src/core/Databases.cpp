#include "core/Databases.h"

#include "core/Companies.h"
#include "core/FactorySettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Databases {

QString masterDb(int newId) { return QStringLiteral("M%1.sdb").arg(newId); }
QString settingsDb(int newId) { return QStringLiteral("X%1.sdb").arg(newId); }
QString formatDb(int newId) { return QStringLiteral("F%1.sdb").arg(newId); }
QString usersDb(int newId) { return QStringLiteral("S%1.sdb").arg(newId); }
QString yearDb(int newId, int oldId) { return QStringLiteral("T%1%2.sdb").arg(newId).arg(oldId); }

QString newYearDbName(Connection& sys, int newId, int oldId)
{
    const QString plain = yearDb(newId, oldId);
    if (!sys.exists(QStringLiteral("SELECT 1 FROM OldMst WHERE upper(trim(DbName)) = ? AND OldId <> ?"),
                    {plain.toUpper(), oldId}, QStringLiteral("Year database name")))
        return plain;
    return QStringLiteral("T%1_%2.sdb").arg(newId).arg(oldId);
}

QString schemaKind(const QString& fileName)
{
    const QString f = QFileInfo(fileName).fileName();
    struct Fixed {
        const QString& file;
        const char* kind;
    };
    static const Fixed fixed[] = {{SysDb, "system"},      {DatSetDb, "datset"},  {DatDetDb, "datdet"},
                                  {SettingsDb, "files"},  {DatWkDb, "datawork"}, {StkLogDb, "stocklog"},
                                  {ChangesDb, "changes"}, {CntDb, "contacts"},   {ExportPurDb, "exchange"}};
    for (const Fixed& x : fixed)
        if (f.compare(x.file, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(x.kind);
    static const QRegularExpression perCompany(QStringLiteral("^([MXFST])(\\d+|\\d+_\\d+)\\.sdb$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto m = perCompany.match(f);
    if (!m.hasMatch())
        return {};
    switch (m.captured(1).toUpper().at(0).toLatin1()) {
    case 'M': return QStringLiteral("masters");
    case 'X': return QStringLiteral("settings");
    case 'F': return QStringLiteral("formats");
    case 'S': return QStringLiteral("users");
    default: return QStringLiteral("year");
    }
}

QString catalogName(const ServerInfo& server, const QString& fileName)
{
    return server.catalogPrefix + QLatin1Char('P') + QFileInfo(fileName).completeBaseName();
}

bool alwaysLocal(const QString& fileName)
{
    const QString f = QFileInfo(fileName).fileName();
    return f.compare(DatDetDb, Qt::CaseInsensitive) == 0 || f.compare(SettingsDb, Qt::CaseInsensitive) == 0 ||
           f.compare(ExportPurDb, Qt::CaseInsensitive) == 0;
}

static QString localPath(const AppState& st, const QString& fileName)
{
    // Names come from our own tables; keep them inside the data folder.
    return QDir(st.dataFolder).filePath(QFileInfo(fileName).fileName());
}

// The year's journal and the logs are read over date ranges of any length:
// their statements are planned for their values. The masters, settings and
// the work tables are small or read by their keys, so the server may keep
// one plan for their statements.
static Connection::Plans plansFor(const QString& fileName)
{
    static const QStringList reused{QStringLiteral("masters"),  QStringLiteral("settings"), QStringLiteral("formats"),
                                    QStringLiteral("users"),    QStringLiteral("system"),   QStringLiteral("datset"),
                                    QStringLiteral("datawork"), QStringLiteral("contacts")};
    return reused.contains(schemaKind(fileName)) ? Connection::Plans::Reused : Connection::Plans::ForValues;
}

static bool useServer(const AppState& st, const QString& fileName)
{
    return st.backEnd() == BackEnd::Server && !alwaysLocal(fileName);
}

bool exists(const AppState& st, const QString& fileName)
{
    if (useServer(st, fileName))
        return Connection::postgresDatabaseExists(st.server, catalogName(st.server, fileName));
    return QFileInfo::exists(localPath(st, fileName));
}

ConnectionPtr open(const AppState& st, const QString& fileName, bool create)
{
    if (useServer(st, fileName))
        return Connection::openPostgres(st.server, catalogName(st.server, fileName), create, plansFor(fileName));
    if (st.backEnd() != BackEnd::Files && st.backEnd() != BackEnd::Server)
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("Open database"), QString(),
                      QStringLiteral("You had not defined which back end database is used."));
    if (create)
        QDir().mkpath(st.dataFolder);
    return Connection::openSqlite(localPath(st, fileName), create);
}

ConnectionPtr openExisting(const AppState& st, const QString& fileName)
{
    if (useServer(st, fileName))
        return Connection::openPostgres(st.server, catalogName(st.server, fileName), false, plansFor(fileName));
    if (st.backEnd() != BackEnd::Files && st.backEnd() != BackEnd::Server)
        return open(st, fileName, false);  // says the back end is not defined
    return Connection::openSqliteChecked(localPath(st, fileName), true, Connection::FileCheck::Structure);
}

static thread_local int g_connectOnFirstUse = 0;

ConnectOnFirstUse::ConnectOnFirstUse() { ++g_connectOnFirstUse; }
ConnectOnFirstUse::~ConnectOnFirstUse() { --g_connectOnFirstUse; }

static bool connectsOnFirstUse(const AppState& st, const QString& fileName)
{
    return g_connectOnFirstUse > 0 && useServer(st, fileName);
}

// The structure check, and then what else the open path does to the
// database, run at its first use.
static ConnectionPtr openOnFirstUse(const AppState& st, const QString& fileName, const Schema::Context& ctx,
                                    std::function<void(Connection&)> then = {})
{
    const QString kind = schemaKind(fileName);
    return Connection::openPostgresOnFirstUse(
        st.server, catalogName(st.server, fileName),
        [kind, ctx, then = std::move(then)](Connection& cn) {
            if (!kind.isEmpty())
                Schema::update(cn, Schema::definition(kind), ctx, Schema::Mode::MissingOnly);
            if (then)
                then(cn);
        },
        plansFor(fileName));
}

ConnectionPtr openUpdated(const AppState& st, const QString& fileName, const Schema::Context& ctx, bool create)
{
    if (!create && connectsOnFirstUse(st, fileName))
        return openOnFirstUse(st, fileName, ctx);
    const bool existed = !create || exists(st, fileName);
    ConnectionPtr cn = create ? open(st, fileName, true) : openExisting(st, fileName);
    const QString kind = schemaKind(fileName);
    if (!kind.isEmpty())
        Schema::update(*cn, Schema::definition(kind), ctx, existed ? Schema::Mode::MissingOnly : Schema::Mode::Full);
    return cn;
}

void openShared(AppState& st, bool create)
{
    Schema::Context ctx;
    st.gstrSysDb = SysDb;
    st.gstrSettingsDb = SettingsDb;
    st.gstrDatSetDb = DatSetDb;
    st.gstrDatWkDb = DatWkDb;
    st.gstrStkLogDb = StkLogDb;
    st.gstrCntDb = CntDb;
    st.gstrChangesDb = ChangesDb;
    st.gcnSys = openUpdated(st, SysDb, ctx, create);
    st.gcnDatSet = openUpdated(st, DatSetDb, ctx, create);
    st.gcnDatWk = openUpdated(st, DatWkDb, ctx, create);
    st.gcnCnt = openUpdated(st, CntDb, ctx, create);
    st.gcnStkLog = openUpdated(st, StkLogDb, ctx, create);
    st.gcnChanges = openUpdated(st, ChangesDb, ctx, create);
}

void openCompany(AppState& st, int newId, int oldId)
{
    if (!st.gcnSys)
        throw DbError(DbError::Kind::NotOpen, QStringLiteral("Open company"), QString(),
                      QStringLiteral("The system database is not open."));
    QSqlQuery q =
        st.gcnSys->exec(QStringLiteral("SELECT DbName, OldFrDt, OldToDt FROM OldMst WHERE NewId = ? AND OldId = ?"),
                        {newId, oldId}, QStringLiteral("Open company"));
    if (!q.next())
        throw DbError(DbError::Kind::Other, QStringLiteral("Open company"), QString(),
                      QStringLiteral("The selected financial year does not exist."));
    const QString yearFile = q.value(0).toString().trimmed();
    const QDate fr = toDate(q.value(1));
    const QDate to = toDate(q.value(2));

    st.closeCompany();
    const Schema::Context ctx = Schema::Context::of(newId, oldId, fr, to);
    // Made only with the company or year: a lost or broken file is reported,
    // never made anew empty. The connections opened before a failure close
    // with these locals.
    // A company made before the factory settings existed gets them on first
    // use: at once, or with the databases connected at first use, at the
    // first use of each (a company's open then connects to neither).
    const ConnectionPtr datSet = st.gcnDatSet;
    const bool seedOnFirstUse =
        datSet && connectsOnFirstUse(st, settingsDb(newId)) && connectsOnFirstUse(st, formatDb(newId));
    ConnectionPtr mst = openUpdated(st, masterDb(newId), ctx);
    ConnectionPtr set = seedOnFirstUse ? openOnFirstUse(st, settingsDb(newId), ctx,
                                                        [datSet, newId, oldId](Connection& cn) {
                                                            FactorySettings::SeedSettings(cn, *datSet, newId, oldId);
                                                        })
                                       : openUpdated(st, settingsDb(newId), ctx);
    ConnectionPtr frmt = seedOnFirstUse ? openOnFirstUse(st, formatDb(newId), ctx,
                                                         [](Connection& cn) { FactorySettings::SeedMargins(cn); })
                                        : openUpdated(st, formatDb(newId), ctx);
    ConnectionPtr sec = openUpdated(st, usersDb(newId), ctx);
    ConnectionPtr year = openUpdated(st, yearFile.isEmpty() ? yearDb(newId, oldId) : yearFile, ctx);
    st.gcnMst = mst;
    st.gcnSet = set;
    st.gcnFrmt = frmt;
    st.gcnSec = sec;
    st.gcnYear = year;

    st.gintNewId = newId;
    st.gintOldId = oldId;
    st.gdtFrDate = fr;
    st.gdtToDate = to;
    st.gstrMstDb = masterDb(newId);
    st.gstrSetDb = settingsDb(newId);
    st.gstrFrmtDb = QDir(st.dataFolder).filePath(formatDb(newId));
    st.gstrSecDb = usersDb(newId);
    st.gstrYearDb = yearFile;
    st.gstrWhereCo = QStringLiteral("NewId = %1 And OldId = %2 And SttsId = '1'").arg(newId).arg(oldId);
    if (datSet && !seedOnFirstUse)
        FactorySettings::Seed(*st.gcnSet, *st.gcnFrmt, *st.gcnDatSet, newId, oldId);
}

QDate financialYearStart(const QDate& d) { return QDate(d.month() >= 4 ? d.year() : d.year() - 1, 4, 1); }

static Schema::Context contextOf(const NewYear& y) { return Schema::Context::of(y.newId, y.oldId, y.frDate, y.toDate); }

void dropDatabase(const AppState& st, const QString& fileName)
{
    if (useServer(st, fileName)) {
        Connection::dropPostgresDatabase(st.server, catalogName(st.server, fileName));
        return;
    }
    const QString path = localPath(st, fileName);
    for (const QString& f : {path + QStringLiteral("-wal"), path + QStringLiteral("-shm"), path})
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw DbError(DbError::Kind::Other, QStringLiteral("Remove database"), QString(),
                          QStringLiteral("The file %1 cannot be deleted.").arg(QFileInfo(f).fileName()));
}

bool heldOpen(const AppState& st, const QString& fileName)
{
    const QString name = useServer(st, fileName) ? catalogName(st.server, fileName) : localPath(st, fileName);
    for (const ConnectionPtr& cn : st.connections())
        if (cn->isOpen() &&
            (useServer(st, fileName) ? cn->name() == name
                                     : QFileInfo(cn->name()).absoluteFilePath() == QFileInfo(name).absoluteFilePath()))
            return true;
    return false;
}

void renameDatabase(const AppState& st, const QString& from, const QString& to)
{
    const QString step = QStringLiteral("Rename database");
    if (heldOpen(st, from))
        throw DbError(DbError::Kind::Other, step, QString(),
                      QStringLiteral("%1 is open in this program.").arg(QFileInfo(from).fileName()));
    if (useServer(st, from)) {
        // The server refuses while another workstation is connected.
        Connection::renamePostgresDatabase(st.server, catalogName(st.server, from), catalogName(st.server, to));
        return;
    }
    const QString src = localPath(st, from);
    const QString dst = localPath(st, to);
    if (QFileInfo::exists(dst) || !QFile::rename(src, dst))
        throw DbError(
            DbError::Kind::Other, step, QString(),
            QStringLiteral("%1 cannot be renamed; another program may have it open.").arg(QFileInfo(from).fileName()));
}

// A database left under the name (by a removed company or year) is kept
// under another name rather than merged into or overwritten.
static void setAside(const AppState& st, const QString& fileName)
{
    if (exists(st, fileName))
        renameDatabase(st, fileName,
                       QStringLiteral("Replaced-%1-%2")
                           .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")), fileName));
}

void createYearDatabase(const AppState& st, const NewYear& y)
{
    setAside(st, y.yearFile);
    openUpdated(st, y.yearFile, contextOf(y), true)->close();
}

QStringList createCompanyDatabases(const AppState& st, const NewYear& y, bool keepExisting)
{
    const Schema::Context ctx = contextOf(y);
    QStringList made;
    try {
        for (const QString& f :
             {masterDb(y.newId), settingsDb(y.newId), formatDb(y.newId), usersDb(y.newId), y.yearFile}) {
            if (keepExisting && exists(st, f)) {
                openUpdated(st, f, ctx, true)->close();
                continue;
            }
            setAside(st, f);
            made << f;
            openUpdated(st, f, ctx, true)->close();
        }
        if (st.gcnDatSet) {
            ConnectionPtr set = openExisting(st, settingsDb(y.newId));
            ConnectionPtr frmt = openExisting(st, formatDb(y.newId));
            FactorySettings::Seed(*set, *frmt, *st.gcnDatSet, y.newId, y.oldId);
        }
    } catch (...) {
        for (const QString& f : made) {
            try {
                dropDatabase(st, f);
            } catch (const DbError&) {
                // Made anew by the next creation all the same.
            }
        }
        throw;
    }
    return made;
}

int createCompany(AppState& st, const QString& name, const QDate& frDate, const QDate& toDate, int companyType)
{
    Companies::NewCompany c;
    c.details.insert(QStringLiteral("NewName"), name);
    c.details.insert(QStringLiteral("NewSName"), name.left(10));
    c.companyType = companyType;
    c.frDate = frDate;
    c.toDate = toDate;
    return Companies::Create(st, c).newId;
}

void ensureInstallation(AppState& st)
{
    QDir().mkpath(st.dataFolder);
    Schema::Context ctx;
    openUpdated(st, DatDetDb, ctx, true)->close();
    openUpdated(st, SettingsDb, ctx, true)->close();
    openShared(st, true);
    if (!st.gcnSys->exists(QStringLiteral("SELECT 1 FROM NewMst"))) {
        const QDate fr = financialYearStart(QDate::currentDate());
        createCompany(st, QStringLiteral("My Company"), fr, fr.addYears(1).addDays(-1));
    }
}

}  // namespace Databases
