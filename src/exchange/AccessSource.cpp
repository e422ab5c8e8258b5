/*
 * Reports Access files as unreadable: copyToSqlite copies nothing, sets error if given and fails.
 */
#include "exchange/AccessSource.h"

namespace AccessSource {

bool available() { return false; }

bool copyToSqlite(const QString&, const QString&, QString* error)
{
    if (error)
        *error = QStringLiteral("Access files cannot be read on this machine.");
    return false;
}

}  // namespace AccessSource
