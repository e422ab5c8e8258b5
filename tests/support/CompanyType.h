// The company's type: character 10 of its option string 1 (1 super
// stockist, 2 stockist, 3 retail shop; 0 not set).
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"

#include <QString>

inline void SetCompanyType(AppState& st, char type)
{
    QString res1 =
        st.gcnSys->value(QStringLiteral("SELECT NewRes1 FROM NewMst WHERE NewId = ?"), {st.gintNewId}).toString();
    res1 = res1.leftJustified(10, QLatin1Char('0'));
    res1[9] = QLatin1Char(type);
    st.gcnSys->execute(QStringLiteral("UPDATE NewMst SET NewRes1 = ? WHERE NewId = ?"), {res1, st.gintNewId});
}
