// The text bill layouts by their print-format code. A print dialog reads the
// company's code for the document kind and runs the layout of that code; the
// layout prints the document AppState::glngSpId of kind gintDocId itself.
#pragma once

#include "core/AppState.h"

#include <functional>

#include <QString>
#include <QStringList>

namespace TextLayouts {

// A layout's entry; `code` is the print-format code as a number, for the
// layouts that serve several codes.
using Entry = std::function<void(AppState& st, int code)>;

// What `Run` did with a code.
enum class Outcome {
    Printed,   // the layout ran (it reports its own failures)
    Nothing,   // a code that prints nothing on purpose
    Unknown,   // no layout has this code
};

// Codes are compared as exact text ("2", not " 2" or "02").
void Add(const QStringList& codes, Entry entry);
void AddSilent(const QString& code);
Outcome Run(AppState& st, const QString& code);
bool Has(const QString& code);

// Puts every layout of the program in the table (once; later calls do nothing).
void RegisterAll();

}  // namespace TextLayouts
