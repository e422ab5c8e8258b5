// Cost centres as the report windows offer them.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QString>

namespace LibProc04 {

struct CostCentre {
    long long id = 0;
    QString name;
};
// Every cost centre of the masters database in the order entered; throws
// DbError.
QList<CostCentre> CostCentres(Connection& cnMst);

inline const QString MsgNoCostCentre = QStringLiteral("You have not yet created any cost centre.");
inline const QString AllCostCentres = QStringLiteral("All cost centres");

}  // namespace LibProc04
