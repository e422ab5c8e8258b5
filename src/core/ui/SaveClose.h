// The foot of a settings window: the widgets given at its left, then Save
// ("&Save", cmdSave, pressed by F6 too), which runs the window's save, and
// Close ("&Close", cmdClose), which closes the window.
#pragma once

#include <functional>
#include <initializer_list>
#include "core/ui/WidgetsFwd.h"

namespace SaveClose {

struct Buttons {
    QPushButton* save;
    QPushButton* close;
};
// Makes the two buttons and adds the row to the layout.
Buttons addRow(QWidget* window, QBoxLayout* into, std::initializer_list<QWidget*> left, std::function<void()> save);

}  // namespace SaveClose
