// The standard font dialog behind the "Set Font" buttons; windows keep it in
// a member so that tests can answer in its place.
#pragma once

#include <functional>
#include <optional>

#include <QFont>

class QWidget;

namespace FontChooser {

// Asks for a font starting from the given one; nullopt when cancelled.
using Ask = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
std::optional<QFont> ask(const QFont& initial, QWidget* parent);

}  // namespace FontChooser
