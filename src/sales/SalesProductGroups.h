// Product groups named by imported bill lines: found by name in the open
// company, or created when missing, so an imported product always has its
// sub group and main group. A database failure says so and gives 0.
#pragma once

#include "core/AppState.h"

#include <QString>

namespace SalesProductGroups {

long long GetMainGroupId(AppState& st, const QString& name);
// The main group is found or created first, even when the sub group exists;
// an empty main-group name stands for "MAIN GROUP".
long long GetSubGroupId(AppState& st, const QString& subGroupName, const QString& mainGroupName);

}  // namespace SalesProductGroups
