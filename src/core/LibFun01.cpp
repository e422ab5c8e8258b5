/*
 * Gathers helpers for single-value reads, amounts, number parsing, padding and date checks. The
 * read helpers catch DbError, show it in a box and return a fallback value, so their callers see
 * no exception from a failed read. Amounts are rounded on two paths that must agree: quick
 * arithmetic for values of limited size that lie clearly away from a half, and roundedText, which
 * works on decimal digits, for the rest. A change to one path has to be matched in the other, or
 * shown and calculated amounts will drift apart.
 */
#include "core/LibFun01.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/Msg.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace LibFun01 {

namespace {
const QString kRequest = QStringLiteral("Please write down the above error number and message, and contact "
                                        "Korvane support department. It is recommended that you capture "
                                        "the screen by 'Print Screen' key and save it.");
}

// Heading, error line and request are set apart by blank lines. An empty source leaves out its
// separating blank as well.
QString StandardErrorText(const QString& heading, int number, const QString& description, const QString& source)
{
    QString body = QString::number(number) + QLatin1Char(' ') + description;
    if (!source.isEmpty())
        body += QLatin1Char(' ') + source;
    return heading + QStringLiteral("\n\n") + body + QStringLiteral("\n\n") + kRequest;
}

// An empty text stands for a null value, for no row and for a failed read; in the last case the
// message has already been shown.
QVariant GetScalar(Connection& cn, const QString& sql, const QVariantList& params)
{
    try {
        const QVariant v = cn.value(sql, params, QStringLiteral("GetScalar"));
        if (!v.isValid() || v.isNull())
            return QString();
        return v;
    } catch (const DbError& e) {
        Msg::show(
            {QStringLiteral("Korvane information message"),
             StandardErrorText(QStringLiteral("Read the following message."), e.number(), e.description(), cn.name()),
             Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return QString();
    }
}

// Expects a query for the highest id. A highest id of 41 gives 42; null, which max yields on an
// empty table, gives 1. After a failed read the result is 0, which callers must not use as an id.
double GetNextId(Connection& cn, const QString& sql, const QVariantList& params)
{
    try {
        const QVariant v = cn.value(sql, params, QStringLiteral("GetNextId"));
        if (!v.isValid() || v.isNull())
            return 1;
        return v.toDouble() + 1;
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Korvane information message"),
                   StandardErrorText(QStringLiteral("Read the following message (01/03)."), e.number(), e.description(),
                                     QString()),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return 0;
    }
}

// Names cannot be bound as parameters, so table and column go into the SQL text as they are. The
// id passes through a double, which holds whole numbers exactly up to 2^53.
long long NextId(Connection& cn, const QString& table, const QString& keyColumn)
{
    return static_cast<long long>(GetNextId(cn, QStringLiteral("Select max(%1) from %2").arg(keyColumn, table)));
}

// False means either that no row was found or that the read failed and the error was shown.
bool RecExists(Connection& cn, const QString& sql, const QVariantList& params)
{
    try {
        return cn.exists(sql, params, QStringLiteral("RecExists"));
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Information message(01/04).\r\r") + QString::number(e.number()) + QLatin1Char(' ') +
                       e.description() +
                       QStringLiteral("\r\rPlease write down the above message , and contact "
                                      "Korvane support department. It is recommended that you capture "
                                      "the screen by 'Print Screen' key and save it."),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
}

namespace {

// The significant digits of a number's text, up to its exponent.
int significantDigits(const char* p, const char* end)
{
    int n = 0, zeros = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9' || (n == 0 && *p == '0'))
            continue;
        // Zeros are held back until a nonzero digit follows, so trailing ones do not count:
        // 0.0120300 has four significant digits (1, 2, 0, 3) and 1200 has two.
        if (*p == '0') {
            ++zeros;
        } else {
            n += zeros + 1;
            zeros = 0;
        }
    }
    return n;
}

// Whether v lies exactly halfway at its sixteenth significant digit: there
// the library rounds to even and Qt away from zero, and Qt's form is the one
// shown so far.
bool tieAtSixteen(double v)
{
    char b[64];
    const char* const end = std::find(b, std::to_chars(b, b + sizeof b, v, std::chars_format::general, 16).ptr, 'e');
    const char* last = end;
    while (last > b && (last[-1] < '0' || last[-1] > '9' || last[-1] == '0'))
        --last;
    return significantDigits(b, end) == 16 && last > b && last[-1] == '5';
}

// Rounds the decimal form of v (15 significant digits, as the value is shown
// and stored by peers) half away from zero, in decimal digits, so no binary
// fraction decides a half. halfEven sends an exact half to the even digit.
// Worked in a character buffer: reports format millions of cells.
// roundedText's text written into out (room for 32) where the scaled value
// lies away from a half (see RoundAmount): k is written as it stands. Its
// length, or -1 for any other value.
int roundedChars(double v, int decimals, char* out)
{
    static constexpr long long kScales[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0 || decimals > 4)
        return -1;
    const double scaled = std::abs(v) * double(kScales[decimals]);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // together with infinity and large values.
    if (!(scaled < 1e11))
        return -1;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // So close to a half the binary value cannot tell which way the decimal one goes, and the
    // caller turns to the digits instead. At two decimals 2.675 scales to about 267.5 and is
    // refused, while 2.674 scales to 267.4 and gives k = 267.
    if (std::abs(fraction - 0.5) <= 1e-3)
        return -1;
    const auto k = static_cast<long long>(fraction > 0.5 ? whole + 1 : whole);
    char* at = out;
    // The sign depends on the rounded k, so -0.001 at two decimals is written as 0.00 and not as
    // -0.00.
    if (v < 0 && k != 0)
        *at++ = '-';
    at = std::to_chars(at, out + 32, k / kScales[decimals]).ptr;
    *at++ = '.';
    long long rest = k % kScales[decimals];
    // Filled from the right so that zeros after the point are kept: k = 1205 at two decimals
    // leaves a rest of 5 and gives 12.05.
    for (int i = decimals - 1; i >= 0; --i) {
        at[i] = char('0' + rest % 10);
        rest /= 10;
    }
    at += decimals;
    return int(at - out);
}

QString roundedText(double v, int decimals, bool halfEven = false)
{
    // Infinity and NaN have no digits to round and come out as QString::number writes them.
    if (!std::isfinite(v))
        return QString::number(v);
    if (!halfEven) {
        char out[32];
        if (const int n = roundedChars(v, decimals, out); n >= 0)
            return QString::fromLatin1(out, n);
    }
    // The shortest form that reads back as v is the 15-digit form whenever it
    // has no more digits: doubles are closer together than 15-digit numbers.
    char g[64];
    const char* gEnd = std::to_chars(g, g + sizeof g, v).ptr;
    // More than 15 digits means binary residue shows: 0.1 + 0.2 reads 0.30000000000000004, and 15
    // digits bring it back to 0.3.
    if (significantDigits(g, gEnd) > 15) {
        if (tieAtSixteen(v)) {
            const QByteArray qt = QByteArray::number(v, 'g', 15);
            gEnd = std::copy(qt.cbegin(), qt.cend(), g);
        } else {
            gEnd = std::to_chars(g, g + sizeof g, v, std::chars_format::general, 15).ptr;
        }
    }
    const char* p = g;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // The significant digits, and how many of them stand before the point.
    std::string digits;
    // Number of digits before the point; -1 means the text has no point and all its digits stand
    // before it.
    int dot = -1;
    int exponent = 0;
    for (; p < gEnd; ++p) {
        if (*p == '.') {
            dot = int(digits.size());
        } else if (*p == 'e') {
            // from_chars accepts a minus sign but no plus, so a plus after the e is stepped over.
            std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), gEnd, exponent);
            break;
        } else {
            digits.push_back(*p);
        }
    }
    // Moves the point by the exponent. For 1.25e-3 the digits are 125, dot is 1 and intLen comes
    // to -2; three zeros put in front give 000125 with intLen 1, which reads 0.00125.
    int intLen = (dot >= 0 ? dot : int(digits.size())) + exponent;
    if (intLen < 1) {
        digits.insert(0, size_t(1 - intLen), '0');
        intLen = 1;
    }
    const int keep = intLen + decimals;
    // The digit after the last one kept decides the rounding, so it must exist. The zeros also
    // fill whole places missing from a text such as 1e+20.
    if (int(digits.size()) < keep + 1)
        digits.append(size_t(keep + 1 - int(digits.size())), '0');
    // Away from zero, this one digit is enough: 2.675 at two decimals has digits 2675 and keep 3,
    // so the 5 raises 267 to 268. The sign plays no part, as only the magnitude is worked on.
    bool up = digits[size_t(keep)] >= '5';
    if (halfEven && digits[size_t(keep)] == '5') {
        // An exact half is a 5 with nothing but zeros after it, and it goes up only when the last
        // kept digit is odd. At two decimals 2.665 gives 2.66, 2.675 gives 2.68, and 2.6651, being
        // more than a half, gives 2.67.
        const bool exactHalf = std::all_of(digits.cbegin() + keep + 1, digits.cend(), [](char c) { return c == '0'; });
        const bool odd = keep > 0 && (digits[size_t(keep - 1)] - '0') % 2 == 1;
        up = !exactHalf || odd;
    }
    digits.resize(size_t(keep));
    if (up) {
        // Carries to the left through the nines. For 9.995 at two decimals the kept digits 999
        // become 000, a 1 goes in front and intLen grows to 2, which gives 10.00.
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
            } else {
                ++digits[size_t(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intLen;
        }
    }
    // Tested after rounding, so a small negative amount that rounds to nothing loses its minus, as
    // it does in roundedChars.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](char c) { return c == '0'; });
    size_t lead = 0;
    while (int(lead) < intLen - 1 && digits[lead] == '0')
        ++lead;
    std::string out;
    if (negative && !zero)
        out.push_back('-');
    out.append(digits, lead, size_t(intLen) - lead);
    out.push_back('.');
    out.append(digits, size_t(intLen), size_t(decimals));
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Zero or a negative count means two decimals, so FormatAmount and RoundAmount cannot be asked for
// whole numbers. RoundHalfEven does not pass through here and takes 0 literally.
int effectiveDecimals(int decimals) { return decimals <= 0 ? 2 : decimals; }

}  // namespace

QString FormatAmount(double value, int decimals) { return roundedText(value, effectiveDecimals(decimals)); }

// Formats without building a QString. out needs room for 32 characters and gets no terminating
// zero; on -1 nothing has been written and the caller has to use FormatAmount.
int FormatAmountChars(double value, int decimals, char* out)
{
    return std::isfinite(value) ? roundedChars(value, effectiveDecimals(decimals), out) : -1;
}

// Null gives an empty text. Text is formatted only if all of it is one number: " 12.5 " becomes
// 12.50, while "12,5" and "abc" come back unchanged.
QString FormatAmount(const QVariant& value, int decimals)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar) {
        const QString text = value.toString();
        static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
        if (!number.match(text).hasMatch())
            return text;
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        return ok ? FormatAmount(v, decimals) : text;
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? FormatAmount(v, decimals) : value.toString();
}

// Returns the number that FormatAmount's text stands for. 1.005 gives 1.01, although 1.005 * 100
// is 100.49999999999999 in binary: that lies too near a half for the arithmetic below and is
// settled by the digits.
double RoundAmount(double value, int decimals)
{
    // Inside these bounds the scaled binary value and its 15-digit decimal
    // form lie within a thousandth of a unit of each other, so away from a
    // half they round to the same whole k, and k / scale is the double the
    // rounded text reads as. Long books round every row twice.
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    const int d = effectiveDecimals(decimals);
    if (d <= 4 && std::isfinite(value)) {
        const double scale = kScales[d];
        const double scaled = std::abs(value) * scale;
        if (scaled < 1e11) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::abs(fraction - 0.5) > 1e-3) {
                const double k = fraction > 0.5 ? whole + 1 : whole;
                // Returned without looking at the sign, so that no negative zero arises.
                if (k == 0)
                    return 0.0;
                return value < 0 ? -(k / scale) : k / scale;
            }
        }
    }
    return FormatAmount(value, decimals).toDouble();
}

// Zero decimals means whole numbers here, and a negative count is taken as zero: 2.5 gives 2 and
// 3.5 gives 4.
double RoundHalfEven(double value, int decimals)
{
    return roundedText(value, decimals < 0 ? 0 : decimals, true).toDouble();
}

// Reads the number a text begins with and ignores the rest: " 12.5kg" gives 12.5 and "1.2.3" gives
// 1.2. The point is the only decimal mark and a comma ends the number, so "1,250" gives 1.
double Val(const QString& text)
{
    const int n = int(text.size());
    int i = 0;
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is not a number.
    if (!anyDigit)
        return 0;
    int end = i;
    // An exponent counts only when digits follow it ("1e5", "2E-3").
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        // Looks ahead with its own index and moves end only on success, so "12em" still gives 12.
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const int digitsFrom = j;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        if (j > digitsFrom)
            end = j;
    }
    QString number = text.mid(start, end - start);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    const double v = number.toDouble();
    // A number beyond the range of a double, such as 1e999, gives 0 instead of infinity.
    return std::isfinite(v) ? v : 0;
}

// Number types are converted directly and keep their full precision. Other types go through their
// text, so a bool, which reads "true" or "false", gives 0.
double Val(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    default: return Val(value.toString());
    }
}

QString Spaces(int n) { return n <= 0 ? QString() : QString(n, QLatin1Char(' ')); }

QString RepeatText(const QString& text, int n) { return n <= 0 ? QString() : text.repeated(n); }

// "L" puts the text on the left and "R" on the right: "ab" at width 4 gets two blanks after or
// before it. Text that already fills the width is cut at its end whatever the side. For shorter
// text a side other than these two capitals gives an empty result.
QString PadText(const QString& text, int width, const QString& side)
{
    if (text.size() >= width)
        return text.left(width);
    if (side == QLatin1String("L"))
        return text + Spaces(width - int(text.size()));
    if (side == QLatin1String("R"))
        return Spaces(width - int(text.size())) + text;
    return QString();
}

// A missing date passes, as there is nothing to compare. Only the upper limit is tested; a due
// date before the document's gives a negative count.
bool DueDaysFit(const QDate& docDate, const QDate& dueDate)
{
    return !dueDate.isValid() || !docDate.isValid() || docDate.daysTo(dueDate) <= MaxDueDays;
}

// Brings a date into the financial year, whose first and last day both belong to it, and tells the
// user whenever the date is changed.
QDate CheckFinYearDate(const QDate& yearStart, const QDate& yearEnd, const QDate& date)
{
    // An invalid QDate compares as earlier than any valid one, so without this test an empty date
    // would become the year's first day.
    if (!date.isValid())
        return date;
    if (date < yearStart) {
        Msg::show({QStringLiteral("Validation message"),
                   QStringLiteral("Date is ealier than the selected financial year. ") +
                       yearStart.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" will be assigned."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return yearStart;
    }
    if (date > yearEnd) {
        Msg::show({QStringLiteral("Validation message"),
                   QStringLiteral("Date is after the selected financial year. ") +
                       yearEnd.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" will be assigned."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return yearEnd;
    }
    return date;
}

}  // namespace LibFun01
