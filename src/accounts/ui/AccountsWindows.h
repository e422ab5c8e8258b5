// Registers the opening-balance windows and the account-wise bill adjustment
// (the bill-wise dialog is opened only by the windows that post to a party).
// The program calls it once at start.
#pragma once

namespace AccountsWindows {
void registerAll();
}
