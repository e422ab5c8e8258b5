// Account balances are computed in core, where the print dialogs of every
// area can reach them; the accounts area keeps its old include.
#pragma once

#include "core/LibActBal02.h"
