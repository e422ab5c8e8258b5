// Restoring the factory rows of the entry-form customisation, and the
// removal of engine rows (stock journal, vouchers) no living document owns.
#pragma once

#include "core/AppState.h"

#include <functional>

namespace LXUtil03 {

// Drives a progress bar: value and maximum; false cancels the run.
using Progress = std::function<bool(int value, int maximum)>;
// Thrown when the progress asks to stop; the caller rolls back.
struct Cancelled {};

// Stock-journal headers of the examined kinds without a stock link, whose
// linked document is gone, or whose number differs from the document's,
// go with their lines and link. Other data models check nothing.
void CheckStockEntries(const AppState& st, Connection& cn, const Progress& pg = {});
// Voucher headers of trade documents without a link or whose document is
// gone go with their lines and link; own vouchers are never looked at.
void CheckAccountEntries(const AppState& st, Connection& cn, const Progress& pg = {});
// Of the links of one document and engine (modules 2 and 26) the first
// stays; the others go, with the engine rows no remaining link names.
void CheckDuplicateEntries(Connection& cn, const Progress& pg = {});

// A settings database made just now (in memory): the factory rows.
ConnectionPtr FreshSettings(const AppState& st);

// Deletes the definition's FormDef2 rows and copies that definition's rows of
// a freshly made settings database under new ids (highest FormDef2Id + 1),
// every column included. One transaction.
void ResetFormDef2(AppState& st, int formDef1Id);

}  // namespace LXUtil03
