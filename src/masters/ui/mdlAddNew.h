// Quick add of a party from the party box of an entry window: the account
// window opens beside the entry window, ready for a new account with the
// typed name in capitals under the given group; the entry window keeps
// running and finds the account once it is saved.
#pragma once

#include "core/AppState.h"

#include <QString>

class frmActMst;

namespace mdlAddNew {

// Shows the one account window (the main window's when there is one) and
// starts a new account in it. Returns the window.
frmActMst* AddParty(AppState& st, const QString& name, long long actGrpId);

}  // namespace mdlAddNew
