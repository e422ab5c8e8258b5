// Brings a company's entry-form customisation back to the factory
// definitions of the sales, inward and opening-stock windows.
#pragma once

#include "core/AppState.h"

namespace MdlUpCustPharma {

// FormDef1 rows 4 to 6 and their FormDef2 rows get their factory columns
// back (added when missing); the user's Required choice stays, and every
// row without one gets 0. One transaction on the settings database.
void UpdateCustomisation(const AppState& st);
// The factory rows of the inward window (form 5) and of the opening-stock
// window (form 6) alone, each in one transaction; a new row has no Required.
void UpdatePurCustomisation(const AppState& st);
void UpdateOpStkCustomisation(const AppState& st);

}  // namespace MdlUpCustPharma
