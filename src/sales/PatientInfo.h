// The patient and doctor of a retail bill: one PatInfo row per bill, and the
// names of earlier bills offered in the window's lists.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace PatientInfo {

struct Details {
    QString patName;
    QString drName;
    QString add1;
    QString city;
};

// Earlier names, each once, blanks left out.
struct Lists {
    QStringList doctors;
    QStringList patients;
    QStringList cities;
    QStringList addresses;
};
Lists PopCombo(Connection& yr);

// The details of the latest bill (by SPId); empty when there is none.
Details LastInfo(Connection& yr);
// The details stored for a bill; false when it has none.
bool Find(Connection& yr, long long spId, Details& out);

// Writes the bill's row (added, or the existing one rewritten) in one
// transaction; gives its PatInfoId. Throws DbError.
long long Save(Connection& yr, long long spId, const QDate& billDate, const Details& d);

}  // namespace PatientInfo
