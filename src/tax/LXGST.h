// The e-way bill file of one saved sales bill: a JSON file in the e-way bill
// folder that the government's e-way bill system reads.
#pragma once

#include "core/AppState.h"

#include <QString>

namespace LXGST {

// Writes the bill's file "<prefix><DocNo>.JSON" (prefix by the installation's
// data model), replacing one of the same name. Warnings about missing party or
// HSN details are shown and the file is written all the same. False, after a
// box that says why, when no file was written (no such bill or no lines, an
// edition without a file format, a bill number or a unit the e-way bill portal
// would refuse, the file could not be written). Texts are written trimmed, with
// line breaks as blanks; units as the portal's unit codes.
bool Export_JSON_Bill(AppState& st, long long spId);

}  // namespace LXGST
