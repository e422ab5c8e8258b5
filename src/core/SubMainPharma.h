// What opening a company loads into the application state: the company's
// details and the second-language font.
#pragma once

#include "core/AppState.h"

namespace SubMainPharma {

// Reads the company's NewMst row into the company details; a Null column gives
// "". Without the row says "Not found any company defined till now, Please
// create the firm and then proceed." and gives false.
bool LoadCompanyInfo(AppState& st, int newId, Connection& sys);
// True when the system database holds a company.
bool HasCompanies(const AppState& st);
// First FontSet row of the settings database into the font state; the state
// stays as it is when there is none.
void LoadFontSet(AppState& st);

}  // namespace SubMainPharma
