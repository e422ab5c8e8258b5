// Enter on a list opens its current row (a drill-down) instead of moving to
// the next field.
#pragma once

#include <functional>

class QWidget;

namespace OpenOnEnter {

void install(QWidget* list, std::function<void()> open);

}  // namespace OpenOnEnter
