// Printing of a counter bill just saved: the company's text format code for
// DocId 93 chooses one of the pharmacy text layouts, which prints the bill
// itself. A code whose layout is not in the program says which.
#pragma once

#include "core/AppState.h"

#include <QString>

namespace CounterPrint {

inline const QString MsgInvalid =
    QStringLiteral("Either selected printing format is not valid OR format not selected.");

// The layout module of a code ("1" to "10"); empty for any other.
QString ModuleOf(const QString& code);
// What is shown when the code's layout is not in the program.
QString MissingText(const QString& code, const QString& module);

// Reads the code and runs its layout on the bill `spId` of kind 93 with its
// net amount in words; a box when nothing could be printed. True when a
// layout ran.
bool Print(AppState& st, long long spId, double net);

}  // namespace CounterPrint
