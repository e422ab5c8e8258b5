/*
 * Makes a financial year with its database, finds the years next to the open one through OldMst,
 * and opens the target year for CarryForward and CarryBatchStock. Generate holds two transactions:
 * one on the system database for the OldMst row, one on the year's database for its rows, and the
 * second commits first. The look-ups fill a NextYear, which the update functions take as the year
 * to open and write. Generate does not test the period, so CheckNewYear has to come before it.
 */
#include "admin/YearEnd.h"

#include "core/Databases.h"
#include "core/Msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>

namespace YearEnd {

namespace {
const QString kGenStep = QStringLiteral("Generate Year");
}

// An open year ending 31-Mar-2024 gives 01-Apr-2024 to 31-Mar-2025. A closing date before the
// start passes through here; CheckNewYear refuses it as Negative.
Period NextPeriod(const AppState& st, const std::optional<QDate>& closeOn)
{
    return {st.gdtToDate.addDays(1), closeOn ? *closeOn : st.gdtToDate.addYears(1)};
}

Period PreviousPeriod(const AppState& st) { return {st.gdtFrDate.addYears(-1), st.gdtFrDate.addDays(-1)}; }

// The C locale keeps the month names English on every machine. The leading space is part of the
// text.
QString PeriodText(const Period& p)
{
    const QString f = QStringLiteral("dd-MMM-yyyy");
    return QLatin1Char(' ') + QLocale::c().toString(p.fr, f) + QStringLiteral(" To ") + QLocale::c().toString(p.to, f);
}

Refusal CheckNewYear(Connection& sys, int newId, const Period& p, bool overwrite)
{
    // Tested before overwrite, so a reversed period is refused even then; a period of one day
    // passes.
    if (p.to < p.fr)
        return Refusal::Negative;
    if (overwrite)
        return Refusal::None;
    static const char* tests[] = {"OldFrDt = ? AND OldToDt = ?", "OldFrDt >= ? AND OldFrDt <= ?",
                                  "OldToDt >= ? AND OldToDt <= ?"};
    // The tests take the same three bound values in the same order. With a year 01-Apr-2024 to
    // 31-Mar-2025 on file, a period 01-Jan-2025 to 31-Dec-2025 fails the first two tests and
    // matches the third, as 31-Mar-2025 lies inside it.
    for (const char* t : tests)
        if (sys.value(QStringLiteral("SELECT OldId FROM OldMst WHERE NewId = ? AND ") + QString::fromLatin1(t),
                      {newId, p.fr, p.to}, kGenStep)
                .toLongLong() > 0)
            return Refusal::Exists;
    return Refusal::None;
}

ConnectionPtr CreateYearDb(const AppState& st, const QString& dbName, const Schema::Context& ctx)
{
    return Databases::openUpdated(st, dbName, ctx, true);
}

void EmptyYearDb(Connection& cn, const Schema::Context& ctx)
{
    const Schema::Definition& def = Schema::definition(QStringLiteral("year"));
    for (const QString& t : def.tableNames())
        cn.execute(QStringLiteral("DELETE FROM %1").arg(t), {}, kGenStep);
    // Runs after the deletes, so it works on empty tables. Nothing is committed here; that is left
    // to the caller.
    Schema::update(cn, def, ctx, Schema::Mode::MissingOnly);
}

void DropYearDb(const AppState& st, const QString& dbName)
{
    if (st.backEnd() == BackEnd::Server) {
        Connection::dropPostgresDatabase(st.server, Databases::catalogName(st.server, dbName));
        return;
    }
    // Only the file name is taken from dbName, so a folder in it is dropped and the file is looked
    // for in the data folder. The -wal and -shm files are SQLite's companions of the main file and
    // have to go with it.
    const QString path = QDir(st.dataFolder).filePath(QFileInfo(dbName).fileName());
    for (const char* end : {"", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(end));
}

// The company's year whose first (or last) day is the date; of two the latest made.
static Found findYear(const AppState& st, const char* column, const QDate& date, NextYear& out)
{
    // The column name is put into the SQL text, so it must be a fixed name from this code; the
    // values are bound.
    QSqlQuery q = st.gcnSys->exec(QStringLiteral("SELECT OldId, DbName, OldFrDt, OldToDt FROM OldMst WHERE NewId = ? "
                                                 "AND %1 = ? ORDER BY OldId DESC")
                                      .arg(QLatin1String(column)),
                                  {st.gintNewId, date}, kGenStep);
    if (!q.next())
        return Found::NotGenerated;
    // Filled before the file test because ShowNotFound needs the name of a missing file. Without a
    // row, out stays as the caller passed it.
    out = {q.value(0).toInt(), q.value(1).toString().trimmed(), toDate(q.value(2)), toDate(q.value(3))};
    if (out.dbName.isEmpty() || !Databases::exists(st, out.dbName))
        return Found::FileMissing;
    return Found::Ok;
}

Found FindNextYear(const AppState& st, NextYear& out) { return findYear(st, "OldFrDt", st.gdtToDate.addDays(1), out); }

Found FindPreviousYear(const AppState& st, NextYear& out)
{
    return findYear(st, "OldToDt", st.gdtFrDate.addDays(-1), out);
}

void ShowNotFound(Found f, const QString& dbName)
{
    if (f == Found::NotGenerated)
        Msg::show({QStringLiteral("Validation Message"),
                   QStringLiteral("You had not yet generated next year.\nGo to menu 'Main\\Generate Year' and generate "
                                  "next year & proceed"),
                   Msg::Icon::Warning});
    else if (f == Found::FileMissing)
        Msg::show({QStringLiteral("File search message"),
                   QStringLiteral("File Name ") + dbName +
                       QStringLiteral(" not found.\nFile has been deleted or renamed or removed by somebody.\nIf you "
                                      "have taken Backup then restore data from it. Or \nGoto Menu 'Main\\Generate "
                                      "Year' and generate next year once again"),
                   Msg::Icon::Warning});
}

void ShowFailed(const QString& what)
{
    Msg::show({QStringLiteral("Information message"), what + QStringLiteral("\nNothing has been changed."),
               Msg::Icon::Information});
}

static Schema::Context contextOf(const AppState& st, int oldId, const Period& p)
{
    // The dates and OldId are those of the year being opened, not of the open year.
    return Schema::Context::of(st.gintNewId, oldId, p.fr, p.to);
}

Generated Generate(AppState& st, const Generation& g, const Progress& progress)
{
    Connection& sys = *st.gcnSys;
    Generated out;
    Transaction trSys(sys);
    // The maximum runs over the years of all companies. An empty table gives null, which reads as
    // 0, so the first id is 1.
    out.oldId = sys.value(QStringLiteral("SELECT max(OldId) FROM OldMst"), {}, kGenStep).toInt() + 1;
    out.dbName = Databases::newYearDbName(sys, st.gintNewId, out.oldId);
    sys.execute(QStringLiteral("INSERT INTO OldMst (OldId, NewId, OldFrDt, OldToDt, DbName, OldRes1) "
                               "VALUES (?, ?, ?, ?, ?, '00')"),
                {out.oldId, st.gintNewId, g.period.fr, g.period.to, out.dbName}, kGenStep);

    // Must be read before CreateYearDb, which makes a missing database. The catch below also
    // relies on it to spare a database that was there before.
    const bool existed = Databases::exists(st, out.dbName);
    // The question is put only when the database exists and overwrite is off. Without a
    // keepExisting function the old data is replaced.
    const bool replace = existed && (g.overwrite || !g.keepExisting || !g.keepExisting());
    const Schema::Context ctx = contextOf(st, out.oldId, g.period);
    try {
        {
            ConnectionPtr year = CreateYearDb(st, out.dbName, ctx);
            Transaction tr(*year);
            if (replace)
                EmptyYearDb(*year, ctx);
            const bool carry = g.carry.balances || g.carry.stock || g.carry.unadjusted;
            // A previous year gets its structure only, and its counts stay zero.
            if (!g.previous && carry)
                out.counts = CarryForward(st, *year, {out.oldId, out.dbName, g.period.fr, g.period.to}, g.carry,
                                          Mode::Generate, progress);
            tr.commit();
        }
        // The OldMst row commits last, so a failed or cancelled carry leaves no row behind.
        trSys.commit();
    } catch (...) {
        // A database this run made goes with the year's row.
        if (!existed) {
            // An error while dropping is swallowed here, so the caller still gets the first
            // exception from the throw below.
            try {
                DropYearDb(st, out.dbName);
            } catch (...) {
                // the row is rolled back; a leftover file is replaced by the next generation
            }
        }
        throw;
    }
    return out;
}

Counts UpdateNextYear(AppState& st, const NextYear& ny, const Carry& c, const Progress& progress)
{
    ConnectionPtr year = Databases::openUpdated(st, ny.dbName, contextOf(st, ny.oldId, {ny.fr, ny.to}));
    return CarryForward(st, *year, ny, c, Mode::Update, progress);
}

int UpdateBatchStock(AppState& st, const NextYear& ny, RateBy rateBy, const Progress& progress)
{
    ConnectionPtr year = Databases::openUpdated(st, ny.dbName, contextOf(st, ny.oldId, {ny.fr, ny.to}));
    return CarryBatchStock(st, *year, ny, rateBy, progress);
}

int UpdateBatchStockFrom(AppState& st, const NextYear& previous, RateBy rateBy, const Progress& progress)
{
    // The previous year read as the open one, the open year written as its next.
    AppState from = st;
    // Only the copy is pointed at the previous year; st.gcnYear remains the open year and is the
    // target below. The id, name and dates must change along with the connection, or the source
    // would be read under the open year's period.
    from.gcnYear =
        Databases::openUpdated(st, previous.dbName, contextOf(st, previous.oldId, {previous.fr, previous.to}));
    from.gstrYearDb = previous.dbName;
    from.gintOldId = previous.oldId;
    from.gdtFrDate = previous.fr;
    from.gdtToDate = previous.to;
    return CarryBatchStock(from, *st.gcnYear, {st.gintOldId, st.gstrYearDb, st.gdtFrDate, st.gdtToDate}, rateBy,
                           progress);
}

}  // namespace YearEnd
