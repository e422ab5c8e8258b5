// The focus order of a run of controls, each after the one before it, in
// one call (as QWidget::setTabOrder takes a list from Qt 6.6 on).
#pragma once

#include <QWidget>
#include <initializer_list>

namespace TabChain {

inline void set(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace TabChain
