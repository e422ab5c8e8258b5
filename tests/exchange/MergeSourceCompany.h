// The source company of the merge tests: company 7 "Source Traders" with its
// year 70 in the installation's system database and its masters database.
#pragma once

#include "core/Databases.h"
#include "support/TestRows.h"

#include <QDate>

namespace MergeSourceCompany {

inline constexpr int SrcId = 7;
inline constexpr int SrcYear = 70;
inline const QString YearFile = QStringLiteral("T770.sdb");

inline Schema::Context Context()
{
    Schema::Context ctx;
    ctx.newId = SrcId;
    ctx.oldId = SrcYear;
    return ctx;
}

// Names the open company and its user as the logs show them, adds the source
// company and year, and gives the source's masters database, made empty.
inline ConnectionPtr Add(AppState& st, const QDate& frDate, const QDate& toDate)
{
    st.gstrCompName = QStringLiteral("Test Pharma");
    st.gintUserId = 3;
    insertRow(*st.gcnSys, "NewMst", {"NewId", "NewName", "NewSName"}, {SrcId, "Source Traders", "SRC"});
    insertRow(*st.gcnSys, "OldMst", {"OldId", "NewId", "OldFrDt", "OldToDt", "DbName"},
              {SrcYear, SrcId, frDate, toDate, YearFile});
    return Databases::openUpdated(st, Databases::masterDb(SrcId), Context(), true);
}

}  // namespace MergeSourceCompany
