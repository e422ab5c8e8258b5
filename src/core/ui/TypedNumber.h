// A number typed into a text box key by key: the text the key would leave,
// and the refusal (with its message) of a key that would take the number
// out of its sane range.
#pragma once

#include "core/NumberRange.h"

#include <QString>

class QLineEdit;

namespace TypedNumber {

// The box's text once `typed` replaces its selection or goes in at the caret.
QString textAfter(const QLineEdit* box, const QString& typed);

// True, after showing why, when `typed` would take the box's number out of
// the range of its kind; the caller then drops the key.
bool refuse(const QLineEdit* box, const QString& typed, NumberRange::Kind kind);

// Every key typed into the box from now on is judged by refuse.
void guard(QLineEdit* box, NumberRange::Kind kind);

}  // namespace TypedNumber
