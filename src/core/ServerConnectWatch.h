// A watch on the connections to server databases, for the tests: each
// test copies a set of databases and hands back the ones it never
// connected to, unchanged, instead of dropping and copying them again.
#pragma once

#include <QString>
#include <functional>

// Called with the database's name before each connection to a server
// database (not the maintenance connection); an empty function stops it.
void setServerConnectWatch(std::function<void(const QString& database)> watch);
