// Reading a typed month or day ("MM/yyyy", "dd/MM/yyyy", "dd/MMM/yyyy").
#pragma once

#include <QString>

namespace LXDate {

// "MM/yyyy" gives the first day of the month, "dd/MM/yyyy" or "dd/MMM/yyyy"
// that day, as "dd/MMM/yyyy". A date that does not exist, or a text that
// cannot be read this way, shows its message and gives "ERROR".
QString ParseMonthYear(const QString& text);

}  // namespace LXDate
