// Sane ranges of the numbers typed into bills: a quantity, rate, amount or
// percentage outside them is refused where it is typed, with a message that
// says what is allowed, so that a slip of the keys never reaches a saved bill.
#pragma once

#include <QString>

namespace NumberRange {

enum class Kind { None, Quantity, Rate, Amount, Percent };

inline constexpr double kMaxQuantity = 9999999;
inline constexpr double kMaxRate = 99999999;
inline constexpr double kMaxAmount = 9999999999;
inline constexpr double kMaxPercent = 100;

inline const QString kTitle = QStringLiteral("Validation Message");

// The message for a value of that kind out of its range; "" when it is in
// range (Kind::None is always in range).
QString Message(Kind kind, double value);

}  // namespace NumberRange
