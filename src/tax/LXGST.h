// The e-way bill file of one saved sales bill: a JSON file in the e-way bill
// folder that the government's e-way bill system reads.
#pragma once

#include "core/AppState.h"

#include <QString>

namespace LXGST {

// Writes the bill's file "<prefix><DocNo>.JSON" (prefix by the installation's
// data model), replacing one of the same name. Warnings about a missing party
// or HSN code are shown and the file is written all the same. False, after a
// box that says why, when no file was written (no such bill or no lines, an
// edition without a file format, no company GSTIN, or a bill number, PIN,
// GSTIN or HSN code the portal would refuse, the file could not be written).
// Texts are written trimmed, with line breaks as blanks; units as the portal's
// unit codes; GSTINs in capitals, a party without one as "URP"; HSN codes as
// their digits. The header's taxable value is its items'; the footer's
// additions, deductions and round-off are its other value.
bool Export_JSON_Bill(AppState& st, long long spId);

}  // namespace LXGST
