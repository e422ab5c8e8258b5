// Reading a typed month or day ("MM/yyyy", "dd/MM/yyyy", "dd/MMM/yyyy").
#pragma once

#include <QDate>
#include <QString>

namespace LXDate {

// A typed day: day, month and year parted by "/", "-" or "."; the month a
// number or its three-letter name; the year of two or four digits
// ("1/6/26", "01/06/2026", "01/Jun/2026", "01-JUN-2026"), or the digits
// alone ("010626", "01062026").
struct TypedDate {
    enum Status { Date, Empty, Unreadable, NoSuchDay };
    Status status = Empty;
    QDate date;  // valid only for Date
};
TypedDate ReadDate(const QString& text);
// A typed expiry: "MM/yyyy" is the first day of that month (as the
// purchase's expiry cell reads it), any other text a day as ReadDate reads it.
TypedDate ReadExpiry(const QString& text);

// "MM/yyyy" gives the first day of the month, "dd/MM/yyyy" or "dd/MMM/yyyy"
// that day, as "dd/MMM/yyyy". A date that does not exist, or a text that
// cannot be read this way, shows its message and gives "ERROR".
QString ParseMonthYear(const QString& text);

}  // namespace LXDate
