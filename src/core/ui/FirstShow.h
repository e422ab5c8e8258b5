// Work a window does once, as it is first shown: what its opener sets
// between making and showing it is in place by then.
#pragma once

#include <functional>

class QWidget;

namespace FirstShow {

// Runs the work when the window is first shown, before it paints.
void run(QWidget* window, std::function<void()> work);

}  // namespace FirstShow
