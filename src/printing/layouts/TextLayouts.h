// The text bill layouts by their module name ("mdlBill8X6"). A print dialog
// maps the company's print-format code for the document kind to a module
// through its own table of codes and runs it here; the layout prints the
// request's document itself and reports its own failures.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <functional>

#include <QString>

namespace TextLayouts {

// A layout's entry; `code` is the print-format code as a number, for the
// layouts that serve several codes (0 for the others).
using Entry = std::function<void(AppState& st, const PrintRequest& req, int code)>;

// Adds the layout, or replaces the one of that name.
void Add(const QString& module, Entry entry);
// Takes the layout out of the table and gives it back (empty when there
// was none), so that tests can put their own in and the real one back.
Entry Remove(const QString& module);
bool Has(const QString& module);

// Runs the layout on the request's document; false when no layout of that name is in the program.
bool Run(AppState& st, const PrintRequest& req, const QString& module, int code = 0);

// Puts every layout of the program in the table (once; later calls do nothing).
void RegisterAll();

}  // namespace TextLayouts
