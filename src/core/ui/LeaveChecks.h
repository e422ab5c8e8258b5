// The checks a window runs when the focus leaves one of its fields: a field
// whose check fails keeps the focus. Leaving for one of the window's
// abandoning buttons (Cancel, Close), for a pop-up or for another window runs
// no check, so a half-typed field can be dropped.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEvent;

class LeaveChecks {
public:
    using Check = std::function<bool()>;  // false keeps the focus in the field

    void add(QObject* field, Check check) { m_checks.insert(field, std::move(check)); }
    void abandonFor(std::initializer_list<QWidget*> buttons);
    // For a focus-out event of field in window: runs the field's check with
    // busy set (the window is moving the focus itself meanwhile).
    void focusOut(QObject* field, QEvent* event, const QWidget* window, bool& busy) const;

private:
    QHash<QObject*, Check> m_checks;
    QList<QPointer<QWidget>> m_abandon;
};
