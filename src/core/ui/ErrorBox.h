// The one way a window reports a failed database step: handlers run through a
// guard that turns a DbError into its box (worded by DbError::userText) and
// tells the caller the step did not happen.
#pragma once

#include "core/DbError.h"

#include <QString>
#include <functional>
#include <utility>

namespace ErrorBox {

// "(label) number description" in the "Information message" error box.
void show(const QString& label, const DbError& e);

// label + "number description" in the "Information Message" box (the label
// ends in its own blank).
void step(const QString& label, const DbError& e);

// Runs the step; a DbError is reported by `report` and gives false.
template <class F, class R>
bool guardWith(F&& f, R&& report)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const DbError& e) {
        std::forward<R>(report)(e);
        return false;
    }
}

// Runs the step; a DbError shows the error box of `label` and gives false.
template <class F>
bool guard(const QString& label, F&& f)
{
    return guardWith(std::forward<F>(f), [&label](const DbError& e) { show(label, e); });
}

// The same with the "Information Message" box of `step`.
template <class F>
bool guardStep(const QString& label, F&& f)
{
    return guardWith(std::forward<F>(f), [&label](const DbError& e) { step(label, e); });
}

// The last guard where events are delivered: a DbError that a window let
// through shows the shared box of its step, and the event counts as not
// handled; the program and the window stay as they were.
bool deliver(const std::function<bool()>& delivery);
}  // namespace ErrorBox
