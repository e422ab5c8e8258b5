// The open company the register formula tests hand their jobs: ids, database
// paths, password and a name with a quote and Hindi text.
#pragma once

#include "core/AppState.h"

#include <QDate>

inline AppState registerCompany()
{
    AppState st;
    st.gintNewId = 3;
    st.gintOldId = 12;
    st.gstrYearDb = QStringLiteral("/data/T312.sdb");
    st.gstrMstDb = QStringLiteral("/data/M3.sdb");
    st.gstrDatWkDb = QStringLiteral("/data/DataWork.sdb");
    st.gstrDbPwd = QStringLiteral("pw");
    st.gstrCompName = QStringLiteral("D'Souza & Sons औषधालय");
    st.gstrCompAdd1 = QStringLiteral("12 Main Road");
    st.gstrCompPhone = QStringLiteral("0712-2233");
    return st;
}

inline const QDate april1(2026, 4, 1), april30(2026, 4, 30);
