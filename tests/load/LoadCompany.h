// What the load and fault tests share with the saver program: the company
// the savers write into and how the saver is told where it is.
#pragma once

#include "core/AppState.h"

#include <QStringList>

namespace LoadCompany {

// Products of the bills: a batch-controlled one and a plain one.
inline constexpr long long kBatched = 101;
inline constexpr long long kPlain = 102;
inline constexpr int kStrip = 2;
inline const QString kBatch = QStringLiteral("B1");

// The saver's command line for the company open in st: its data folder or
// server catalogue, the company and year, the party, how many bills and the
// tag that names this saver's bills.
inline QStringList saverArguments(const AppState& st, long long partyId, int bills, const QString& tag)
{
    QStringList a{QStringLiteral("--data"),  st.dataFolder,
                  QStringLiteral("--new"),   QString::number(st.gintNewId),
                  QStringLiteral("--old"),   QString::number(st.gintOldId),
                  QStringLiteral("--party"), QString::number(partyId),
                  QStringLiteral("--bills"), QString::number(bills),
                  QStringLiteral("--tag"),   tag};
    if (st.backEnd() == BackEnd::Server)
        a << QStringLiteral("--host") << st.server.host << QStringLiteral("--port") << QString::number(st.server.port)
          << QStringLiteral("--user") << st.server.user << QStringLiteral("--prefix") << st.server.catalogPrefix;
    return a;
}

}  // namespace LoadCompany
