// Restoring the factory rows of the entry-form customisation.
#pragma once

#include "core/AppState.h"

namespace LXUtil03 {

// Deletes the definition's FormDef2 rows and copies that definition's rows of
// a freshly made settings database under new ids (highest FormDef2Id + 1),
// every column included. One transaction.
void ResetFormDef2(AppState& st, int formDef1Id);

}  // namespace LXUtil03
