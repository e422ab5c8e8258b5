/*
 * Maps fields to checks and runs the matching one on a focus-out event, putting the focus back
 * when it fails.
 */
#include "core/ui/LeaveChecks.h"

#include "core/ui/DateField.h"

#include <QApplication>
#include <QFocusEvent>

void LeaveChecks::abandonFor(std::initializer_list<QWidget*> buttons)
{
    for (QWidget* b : buttons) {
        m_abandon.append(b);
        b->setProperty("dropsEntry", true);
    }
}

void LeaveChecks::focusOut(QObject* field, QEvent* event, const QWidget* window, bool& busy) const
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !window->isVisible())
        return;
    // Qt has already moved the focus when the focus-out event arrives, so this is the widget being
    // entered.
    QWidget* to = QApplication::focusWidget();
    for (const QPointer<QWidget>& b : m_abandon)
        if (b && b == to)
            return;
    const auto it = m_checks.constFind(field);
    if (it == m_checks.constEnd())
        return;
    // Stays set until setFocus has returned, so the caller can tell these focus moves from the
    // user's.
    busy = true;
    // A date is read before the window's check uses it.
    auto* date = qobject_cast<DateField*>(field);
    const bool ok = (!date || date->acceptInput()) && (*it)();
    if (!ok)
        static_cast<QWidget*>(field)->setFocus(Qt::OtherFocusReason);
    busy = false;
}
