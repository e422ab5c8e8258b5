/*
 * Hands Qt's own event delivery to ErrorBox::deliver and returns its result.
 */
#include "core/ui/Application.h"

#include "core/ui/ErrorBox.h"

bool Application::notify(QObject* receiver, QEvent* event)
{
    return ErrorBox::deliver([&] { return QApplication::notify(receiver, event); });
}
