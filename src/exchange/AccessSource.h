// Reading the older edition's Access files: each is copied whole into a new
// SQLite file, table by table, so the rest of the program reads it as its own.
#pragma once

#include <QString>

namespace AccessSource {
bool available();
bool copyToSqlite(const QString& mdbPath, const QString& sqlitePath, QString* error);
}  // namespace AccessSource
