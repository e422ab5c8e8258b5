// Message helpers shared by the sales window's source files.
#pragma once

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "sales/SalesDoc.h"

#include <utility>

namespace SalesUi {

// A failed step shows label + its wording of the error under the title and
// the window goes on.
template <class F>
bool stepTitled(const QString& label, const QString& title, DbError::Form form, F&& f)
{
    return ErrorBox::guardWith(std::forward<F>(f), [&](const DbError& e) {
        Msg::show({title, e.userText(label, form), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    });
}

// A failed step shows label + number and description and the window goes on.
template <class F>
bool step(const QString& label, F&& f)
{
    return stepTitled(label, SalesDoc::TitleErrorBox, DbError::Form::Numbered, std::forward<F>(f));
}

inline void info(const QString& text, const QString& title)
{
    Msg::show({title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

inline bool askYesNo(const QString& text, const QString& title = QString())
{
    return Msg::show({title, text, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) == Msg::Yes;
}

}  // namespace SalesUi
