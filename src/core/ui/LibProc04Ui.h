// The cost-centre box of the report windows.
#pragma once

#include "core/Connection.h"

class QComboBox;

namespace LibProc04 {

// "All cost centres" (item data 0), then every cost centre (item data its
// id). Without any cost centre it says so and leaves the box as it was; a
// failed read is shown and does the same. False in both cases.
bool PopCostCombo(QComboBox* cbo, Connection& cnMst);

}  // namespace LibProc04
