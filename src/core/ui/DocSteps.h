// The boxes of a document window's steps: a failed database step under the
// window's title, information and yes/no questions.
#pragma once

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"

#include <utility>

namespace DocSteps {

// A failed step shows label + its wording of the error under the title and
// the window goes on.
template <class F>
bool stepTitled(const QString& label, const QString& title, DbError::Form form, F&& f)
{
    return ErrorBox::guardWith(std::forward<F>(f), [&](const DbError& e) {
        Msg::show({title, e.userText(label, form), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    });
}

inline void info(const QString& text, const QString& title) { Msg::info(text, title); }

inline bool askYesNo(const QString& text, const QString& title = QString()) { return Msg::ask(text, title); }

}  // namespace DocSteps
