// Settings kept per computer: the default godown and cost centre of this
// workstation for the open company (LclCostSet, keyed by the computer's name).
#pragma once

#include "core/AppState.h"

#include <QList>

namespace ComputerSettings {

// This computer's name, the key of its settings.
QString ComputerName();

struct Defaults {
    bool found = false;
    int gdnId = 0;
    int costId = 0;
};
// The row of the computer for the open company (name compared trimmed and
// upper-cased); found is false without one.
Defaults Read(AppState& st, const QString& computer = ComputerName());
// A godown or cost centre the defaults choose from.
struct Choice {
    int id = 0;
    QString name;
};
// The company's godowns and cost centres by name; none when the masters
// database has no such table.
QList<Choice> Godowns(Connection& cnMst, int newId);
QList<Choice> CostCentres(Connection& cnMst, int newId);

// Writes the computer's row for the open company, adding it when missing.
void Save(AppState& st, int gdnId, int costId, const QString& computer = ComputerName());

}  // namespace ComputerSettings
