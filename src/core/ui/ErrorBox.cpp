/*
 * Words a DbError for its message box; deliver relies on guardWith, so handled keeps its initial
 * false when the delivery throws before assigning it.
 */
#include "core/ui/ErrorBox.h"

#include "core/Msg.h"

namespace ErrorBox {

void show(const QString& label, const DbError& e) { Msg::error(e.userText(label)); }

void step(const QString& label, const DbError& e)
{
    Msg::info(e.userText(label, DbError::Form::Numbered), QStringLiteral("Information Message"));
}

bool deliver(const std::function<bool()>& delivery)
{
    bool handled = false;
    guardWith([&] { handled = delivery(); }, [](const DbError& e) { show(e.step(), e); });
    return handled;
}

}  // namespace ErrorBox
