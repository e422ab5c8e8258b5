#include "core/Msg.h"

#include <QDebug>

namespace Msg {

namespace {
// Without a handler (a tool run without windows) the box goes to the log and
// takes its default answer.
Handler& handler()
{
    static Handler h = [](const Box& b) {
        qWarning().noquote() << b.title << ":" << b.text;
        return b.defaultButton;
    };
    return h;
}
}  // namespace

Handler setHandler(Handler h)
{
    Handler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

Button show(const Box& box) { return handler()(box); }

void info(const QString& text, const QString& title) { show({title, text, Icon::Information, Ok, Ok}); }

void validation(const QString& text, const QString& title) { show({title, text, Icon::Information, Ok, Ok}); }

void error(const QString& text, const QString& title) { show({title, text, Icon::Critical, Ok, Ok}); }

bool ask(const QString& text, const QString& title, Button defaultButton)
{
    return show({title, text, Icon::Question, Yes | No, defaultButton}) == Yes;
}

}  // namespace Msg
