/*
 * Reads typed days and months into a date with a status. The text is split into parts, of which
 * dayOf takes three and monthOf two, both using readNumber and fullYear. ReadDate and ReadExpiry
 * hand the status back silently, while ParseMonthYear shows a message for a failure and returns
 * text.
 */
#include "core/LXDate.h"

#include "core/Msg.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace LXDate {

namespace {

const QString kError = QStringLiteral("ERROR");

QString wrongDate()
{
    Msg::show({QStringLiteral("Information message"),
               QStringLiteral("Please enter correct date in the format 'MM/yyyy' "), Msg::Icon::Information, Msg::Ok,
               Msg::Ok});
    return kError;
}

QString unreadable()
{
    Msg::show({QStringLiteral("Information message"),
               QStringLiteral("Please enter date in One of Two Formats; either 'MM/yyyy', for example for August "
                              "2017 type '08/2017' OR dd/MM/yyyy for example 15 August 2017 enter 15/8/2017 "),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return kError;
}

// Takes plain ASCII digits only, so signs and the digits of other scripts are refused; a number
// too large for int fails through ok.
bool readNumber(const QString& part, int& out)
{
    const QString t = part.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t) {
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    }
    bool ok = false;
    out = t.toInt(&ok);
    return ok;
}

// Month by its three-letter English name; 0 when it is none.
int monthByName(const QString& part)
{
    static const QStringList names{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // indexOf gives -1 for an unknown name, which becomes 0; "MAR" at index 2 becomes 3.
    return int(names.indexOf(part.trimmed().toUpper())) + 1;
}

// A two-digit year is read as the date functions of the platform did:
// 0-29 this century, 30-99 the last.
int fullYear(int year)
{
    // Goes by the number, not by the digits typed: 26 gives 2026, 85 gives 1985, and "0026" also
    // gives 2026.
    if (year < 30)
        return year + 2000;
    if (year < 100)
        return year + 1900;
    return year;
}

// Day, month (number or name) and year of a typed day.
TypedDate dayOf(const QStringList& parts)
{
    int day = 0;
    int month = 0;
    int year = 0;
    if (parts.size() != 3 || !readNumber(parts[0], day) || !readNumber(parts[2], year))
        return {TypedDate::Unreadable, {}};
    // A month that is no number is tried as a name. The number 13 passes here and fails as a day
    // that does not exist.
    if (!readNumber(parts[1], month)) {
        month = monthByName(parts[1]);
        if (month == 0)
            return {TypedDate::Unreadable, {}};
    }
    // QDate checks the calendar: 31/02/2026 is readable but gives NoSuchDay.
    const QDate d(fullYear(year), month, day);
    if (!d.isValid())
        return {TypedDate::NoSuchDay, {}};
    return {TypedDate::Date, d};
}

// The first day of a typed "MM/yyyy" (month and year parted by "/").
TypedDate monthOf(const QStringList& parts)
{
    int month = 0;
    int year = 0;
    if (parts.size() != 2 || !readNumber(parts[0], month) || !readNumber(parts[1], year))
        return {TypedDate::Unreadable, {}};
    const QDate d(fullYear(year), month, 1);
    if (!d.isValid())
        return {TypedDate::NoSuchDay, {}};
    return {TypedDate::Date, d};
}

}  // namespace

TypedDate ReadExpiry(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    // Only "/" makes a month: "08-2026" goes to ReadDate, which finds two parts and calls it
    // unreadable.
    return parts.size() == 2 ? monthOf(parts) : ReadDate(text);
}

TypedDate ReadDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Digits alone, as a date box took them: ddMMyy or ddMMyyyy.
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d\\d)(\\d\\d)(\\d\\d|\\d{4})$"));
    // "010626" is cut into 01, 06 and 26, giving 1 June 2026. Without this step the split below
    // would find a single part and refuse it.
    if (const QRegularExpressionMatch m = digitsOnly.match(t); m.hasMatch())
        return dayOf({m.captured(1), m.captured(2), m.captured(3)});
    static const QRegularExpression separator(QStringLiteral("[/.-]"));
    return dayOf(t.split(separator));
}

QString ParseMonthYear(const QString& text)
{
    // Split at "/" alone, so "1-6-2026" is unreadable here though ReadDate takes it. An empty text
    // gives one empty part and is unreadable too.
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    const TypedDate typed = parts.size() == 2 ? monthOf(parts) : dayOf(parts);
    if (typed.status == TypedDate::Unreadable)
        return unreadable();
    // What is left besides Date is NoSuchDay, since monthOf and dayOf do not return Empty.
    if (typed.status != TypedDate::Date)
        return wrongDate();
    return typed.date.toString(QStringLiteral("dd/MMM/yyyy"));
}

}  // namespace LXDate
