/*
 * Registers this installation's location in the customer's PostgreSQL database and brings the
 * company's other locations back into the local LocMst. The way there has three steps: the
 * registration file gives the central server, the central catalogue gives the customer's database,
 * and that database holds the shared LocMst. The number settled there goes into gintLocId, which
 * StampLocation then writes into rows without one. Database errors up to the stamping end the run
 * in one place, while stamping handles its errors table by table.
 */
#include "masters/LocationRegistry.h"

#include "core/SqlText.h"
#include "core/Databases.h"
#include "core/Msg.h"
#include "core/Schema.h"
#include "masters/OwnLocation.h"

using OwnLocation::Location;

namespace LocationRegistry {

namespace {

// Wraps a missing setting as a DbError, so that it leaves through the same catch and the same
// message box as a failing statement.
DbError setupError(const QString& step, const QString& text)
{
    return DbError(DbError::Kind::Other, step, QString(), text);
}

void showFailure(const DbError& e) { Msg::info(e.userText(FailHeading, DbError::Form::Described)); }

// Opens a database on the location server, making it and its tables when
// missing.
ConnectionPtr openCentral(const ServerInfo& server, const QString& database, const QString& kind)
{
    // Has to be asked before the open, which makes a missing database; afterwards the answer would
    // be yes in either case and a new database would not get the full schema update.
    const bool existed = Connection::postgresDatabaseExists(server, database);
    ConnectionPtr cn = Connection::openPostgres(server, database, true);
    Schema::update(*cn, Schema::definition(kind), Schema::Context(),
                   existed ? Schema::Mode::MissingOnly : Schema::Mode::Full);
    return cn;
}

// Where the customer's location database is, from the central catalogue.
struct LocationDb {
    ServerInfo server;
    QString database;
};

// Gives nullopt both when the catalogue has no row for the customer and when the row names no
// database.
std::optional<LocationDb> findLocationDb(const ServerInfo& central, const QString& custNo)
{
    ConnectionPtr cat = openCentral(central, central.catalogPrefix + CentralCatalog, QStringLiteral("central"));
    QSqlQuery q = cat->exec(QStringLiteral("SELECT NewServer, NewPort, NewDB, NewDBUser "
                                           "FROM NewMst WHERE NewCustNo = ?"),
                            {custNo}, QStringLiteral("Central catalogue"));
    if (!q.next() || q.value(2).toString().trimmed().isEmpty())
        return std::nullopt;
    LocationDb db;
    // Starts from the central server's settings and replaces only what the row fills in: with an
    // empty host and port 0, the customer's database is looked for on the central host and port.
    db.server = central;
    // The prefix belongs to the central catalogue's name; the customer's database name is used
    // just as the row gives it.
    db.server.catalogPrefix.clear();
    if (const QString host = q.value(0).toString().trimmed(); !host.isEmpty())
        db.server.host = host;
    if (q.value(1).toInt() > 0)
        db.server.port = q.value(1).toInt();
    if (const QString user = q.value(3).toString().trimmed(); !user.isEmpty())
        db.server.user = user;
    db.database = q.value(2).toString().trimmed();
    return db;
}

// The first sixteen marks must follow the order of OwnLocation::DetailValues; LocId and NewId come
// after them. Both are needed, since another company may have a location of the same number.
const QString UpdateDetails = QStringLiteral("UPDATE LocMst SET LocCode = ?, LocName = ?, LocAdd1 = ?, LocAdd2 = ?, "
                                             "LocAdd3 = ?, LocCityId = ?, "
                                             "LocStateId = ?, LocCountryId = ?, LocPin = ?, LocPhone1 = ?, LocPhone2 = "
                                             "?, LocFax = ?, LocEmail = ?, "
                                             "LocHead1 = ?, LocHead2 = ?, LocRmk = ? WHERE LocId = ? AND NewId = ?");

// Expects the sixteen detail values and puts the three keys before them, last one first, so the
// row starts with pk, locId, newId. These nineteen values must match the order of
// OwnLocation::Columns().
void insertRow(Connection& cn, long long pk, int locId, int newId, QVariantList details, const QString& step)
{
    details.prepend(newId);
    details.prepend(locId);
    details.prepend(pk);
    cn.execute(QStringLiteral("INSERT INTO LocMst (%1) VALUES (?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(OwnLocation::Columns()),
               details, step);
}

}  // namespace

const QStringList& MasterTables()
{
    static const QStringList t{"ActGrpMst", "ActMst",    "ActDet",    "PrdGrpMn", "PrdGrpMst",
                               "PrdMst",    "PrdMst1",   "PrdMst2",   "PrdMst3",  "PrdMst4",
                               "PrdMst5",   "PrdSetMst", "PrtyWRate", "TermMst",  "UnitMst"};
    return t;
}

const QStringList& YearTables()
{
    static const QStringList t{"AgA1", "File1", "OpBal", "OpStk", "PhysStk", "PrdEnt", "SF1", "SP"};
    return t;
}

std::optional<ServerInfo> CentralServer(AppState& st, const QString& custNo)
{
    ConnectionPtr reg = Databases::openUpdated(st, Databases::DatDetDb, Schema::Context(), true);
    QSqlQuery q = reg->exec(QStringLiteral("SELECT KVESToServer, KVESToPort, KVESToUser, "
                                           "KVESCatPrefix FROM KVESSet "
                                           "WHERE KVESSetId = 1 AND KVESCustNo = ?"),
                            {custNo}, QStringLiteral("Registration file"));
    if (!q.next())
        return std::nullopt;
    ServerInfo s;
    s.host = q.value(0).toString().trimmed();
    // A port that is empty, 0 or negative falls back to 5432, the usual PostgreSQL port.
    s.port = q.value(1).toInt() > 0 ? q.value(1).toInt() : 5432;
    s.user = q.value(2).toString().trimmed();
    s.catalogPrefix = q.value(3).toString().trimmed();
    // An empty server would reach whatever server this machine runs.
    if (s.host.isEmpty())
        return std::nullopt;
    return s;
}

Result RegisterLocation(AppState& st, int keptNumber)
{
    Result r;
    // Runs that stop early hand the caller's number back unchanged.
    r.locId = keptNumber;
    try {
        // The own row is checked before any server is contacted, as without it there is nothing to
        // register.
        const std::optional<Location> own = OwnLocation::Load(*st.gcnMst, st.gintNewId);
        if (!own) {
            Msg::info(MsgNoOwnRow);
            return r;
        }
        const QVariant cust = st.gcnSys->value(QStringLiteral("SELECT NewCustNo FROM NewMst WHERE NewId = ?"),
                                               {st.gintNewId}, QStringLiteral("Customer number"));
        // A null customer number becomes an empty text, which is still looked up in KVESSet and
        // quoted in the error.
        const QString custNo = cust.isNull() ? QString() : cust.toString();
        const std::optional<ServerInfo> central = CentralServer(st, custNo);
        if (!central)
            throw setupError(QStringLiteral("Registration file"), QStringLiteral("No location server is set in KVESSet "
                                                                                 "for customer number \"%1\".")
                                                                      .arg(custNo));
        const std::optional<LocationDb> where = findLocationDb(*central, custNo);
        if (!where) {
            Msg::info(MsgNoDatabase);
            return r;
        }
        ConnectionPtr loc = openCentral(where->server, where->database, QStringLiteral("centralloc"));
        Connection& cn = *loc;

        // Numbers are counted per company, so a number names a location only
        // together with its company.
        const bool known =
            own->LocId > 0 && cn.value(QStringLiteral("SELECT LocId FROM LocMst WHERE LocId = ? AND NewId = ?"),
                                       {own->LocId, own->NewId}, QStringLiteral("Find location"))
                                      .toInt() > 0;
        // A positive local number is not enough: if the server has no row with it for this
        // company, the location is registered anew and gets another number.
        if (!known) {
            // Declared outside the block because the number is needed after the transaction object
            // is gone; the local row is changed only once the server has committed.
            int newNo = 0;
            {
                Transaction tr(cn);
                const long long pk =
                    cn.nextKey(QStringLiteral("LocMst"), QStringLiteral("LocPk"), QStringLiteral("Register location"));
                // With 4 as the company's highest number the new one is 5; without rows the
                // maximum is null, reads as 0, and gives 1. LocPk is counted separately, over the
                // whole table.
                newNo = cn.value(QStringLiteral("SELECT max(LocId) FROM LocMst WHERE NewId = ?"), {own->NewId},
                                 QStringLiteral("Register location"))
                            .toInt() +
                        1;
                insertRow(cn, pk, newNo, own->NewId, OwnLocation::DetailValues(*own),
                          QStringLiteral("Register location"));
                tr.commit();
            }
            // The own location is the local row with LocPk 1; the copies made below get other
            // keys.
            st.gcnMst->execute(QStringLiteral("UPDATE LocMst SET LocId = ? WHERE LocPk = 1 AND NewId = ?"),
                               {newNo, st.gintNewId}, QStringLiteral("Register location"));
            // Must be set before StampLocation runs, which takes the number from here.
            st.gintLocId = newNo;
            r = {Outcome::Registered, newNo};
            Msg::info(MsgRegistered);
        } else {
            cn.execute(UpdateDetails, OwnLocation::DetailValues(*own) + QVariantList{own->LocId, own->NewId},
                       QStringLiteral("Update location"));
            st.gintLocId = own->LocId;
            r = {Outcome::Updated, own->LocId};
            Msg::info(MsgUpdated);
        }

        // The company's other locations come back; the own one stays as it is.
        QList<Location> others;
        {
            // r.locId already holds the settled number, so the own row is left out after a
            // registration as well as after an update.
            QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM LocMst WHERE LocId <> ? AND "
                                                 "NewId = ? ORDER BY LocPk")
                                      .arg(OwnLocation::Columns()),
                                  {r.locId, st.gintNewId}, QStringLiteral("Read locations"));
            while (q.next())
                others.append(OwnLocation::FromRow(q));
        }
        // The rows are in memory and the query has gone out of scope with its block, so the server
        // connection can be closed before the local writing begins.
        loc->close();
        Connection& mst = *st.gcnMst;
        const QString blank = QStringLiteral(" ");
        for (const Location& o : others) {
            // Looks for an earlier copy by number and leaves out LocPk 1, so the own row is not
            // mistaken for a copy. This lets a repeated run refresh the copies instead of adding
            // them twice.
            const bool copied = mst.value(QStringLiteral("SELECT LocId FROM LocMst WHERE LocId = ? AND NewId = ? "
                                                         "AND LocPk <> 1"),
                                          {o.LocId, st.gintNewId}, QStringLiteral("Copy locations"))
                                    .toInt() > 0;
            QVariantList values = OwnLocation::DetailValues(o, blank);
            if (copied) {
                mst.execute(UpdateDetails, values + QVariantList{o.LocId, st.gintNewId},
                            QStringLiteral("Copy locations"));
            } else {
                // Every text of a new copy ends in a blank, code and name too.
                values[0] = values[0].toString() + blank;
                // Positions 0 and 1 are LocCode and LocName, as in UpdateDetails.
                values[1] = values[1].toString() + blank;
                const long long pk =
                    mst.nextKey(QStringLiteral("LocMst"), QStringLiteral("LocPk"), QStringLiteral("Copy locations"));
                insertRow(mst, pk, o.LocId, st.gintNewId, values, QStringLiteral("Copy locations"));
            }
        }
    } catch (const DbError& e) {
        showFailure(e);
        // Only the outcome is reset. If the failure came while copying, locId and gintLocId
        // already hold the settled number, and rows written before it are not undone here. No
        // stamping follows.
        r.outcome = Outcome::Stopped;
        return r;
    }
    StampLocation(st);
    return r;
}

// Rows with a positive number are left alone, so running it again changes only rows added without
// one since. It uses gintLocId as it stands at the time of the call.
void StampLocation(AppState& st)
{
    const auto stamp = [&](Connection* cn, const QStringList& tables) {
        // Without an open connection, for instance no year database, that list is passed over
        // without a message.
        if (!cn)
            return;
        for (const QString& t : tables) {
            // The try is inside the loop so that one failing table does not keep the following
            // ones from being stamped.
            try {
                // A table name cannot be a bound parameter, so it is put into the text; it comes
                // from the two fixed lists.
                cn->execute(QStringLiteral("UPDATE %1 SET LocId = ? WHERE LocId IS NULL OR LocId <= 0").arg(t),
                            {st.gintLocId}, QStringLiteral("Updating"));
            } catch (const DbError& e) {
                Msg::info(e.userText(StampHeading, DbError::Form::Plain));
            }
        }
    };
    stamp(st.gcnMst.get(), MasterTables());
    stamp(st.gcnYear.get(), YearTables());
}

}  // namespace LocationRegistry
