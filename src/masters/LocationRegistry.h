// Registration of the own location on the customer's location server, the
// copy of the company's other locations back into LocMst, and stamping the
// location number into rows that have none.
//
// The server is PostgreSQL, whatever back end the installation uses. Where
// it is comes from data: KVESSet (row 1 of this customer number) in
// KViDatDet.MDB names the server, port, user and catalogue prefix of the
// central catalogue WKVSYSDB, whose NewMst names the customer's location
// database. Passwords come from libpq (PGPASSWORD or the password file).
#pragma once

#include "core/AppState.h"

#include <QString>
#include <optional>

namespace LocationRegistry {

inline const QString CentralCatalog = QStringLiteral("WKVSYSDB");

inline const QString MsgNoOwnRow = QStringLiteral("Please provide location information then proceed.");
inline const QString MsgNoDatabase = QStringLiteral("Your database on vastrel project not found");
inline const QString MsgRegistered = QStringLiteral("Location registration completed.");
inline const QString MsgUpdated = QStringLiteral("Information updation completed.");
inline const QString FailHeading = QStringLiteral("(Updateing info on vastrel) ");
inline const QString StampHeading = QStringLiteral("(Updating) ");

// The tables stamped, in order: masters database, then the open year's.
const QStringList& MasterTables();
const QStringList& YearTables();

// The central catalogue of a customer number as KVESSet gives it; nullopt
// when the registration file has no row for it.
std::optional<ServerInfo> CentralServer(AppState& st, const QString& custNo);

enum class Outcome { Stopped, Registered, Updated };
struct Result {
    Outcome outcome = Outcome::Stopped;
    int locId = 0;  // the number kept afterwards
};

// Registers or updates the own location, copies the others and stamps.
// Shows its boxes; a failing step is shown and ends the run, and nothing
// local is touched before the location server has answered.
Result RegisterLocation(AppState& st, int keptNumber);

// Gives gintLocId to every row of the stamped tables whose LocId is empty,
// 0 or negative; a failing table is shown and the next one runs.
void StampLocation(AppState& st);

}  // namespace LocationRegistry
