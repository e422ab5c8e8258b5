/*
 * Turns imported cell texts into checked values, reporting a failure as a message and a pass as an
 * empty text. Parse does the conversion, Number adds the range and the wording, and Numbers and
 * Texts go through a row's fields in the order given. They stop at the first failure, so the
 * targets of later number fields are not written.
 */
#include "core/ImportCheck.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ImportCheck {

std::optional<double> Parse(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // Workbooks keep a typed "1,000" as text: commas between digit groups.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{2,3})+(\\.\\d*)?$"));
    if (grouped.match(t).hasMatch())
        t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString Number(const QString& where, const QString& what, const QString& text, double& out, double min, double max)
{
    const QString t = text.trimmed();
    // Cleared first, so a refused text leaves 0 and not the caller's earlier value.
    out = 0;
    const std::optional<double> v = Parse(t);
    if (!v)
        return QStringLiteral("%1: the %2 \"%3\" is not a number.").arg(where, what, t);
    if (*v < std::max(min, -MaxNumber))
        return QStringLiteral("%1: the %2 \"%3\" is below %4.")
            .arg(where, what, t, QString::number(std::max(min, -MaxNumber), 'f', min == 0 ? 0 : 2));
    const double top = std::min(max, MaxNumber);
    // The limit is printed whole, such as 100 for a percentage, except MaxNumber, which needs its
    // two decimals.
    if (*v > top)
        return QStringLiteral("%1: the %2 \"%3\" is above %4.")
            .arg(where, what, t, QString::number(top, 'f', top == MaxNumber ? 2 : 0));
    out = *v;
    return {};
}

QString Text(const QString& where, const QString& what, const QString& text, int width)
{
    if (text.contains(QChar(0)))
        return QStringLiteral("%1: the %2 holds a NUL character, which cannot be stored.").arg(where, what);
    // The text is measured untrimmed, so blanks at its ends count towards the width.
    if (text.size() > width)
        return QStringLiteral("%1: the %2 is longer than %3 characters.").arg(where, what).arg(width);
    return {};
}

QString Row(int row) { return QStringLiteral("Row %1").arg(row); }

QString Texts(const QString& where, std::initializer_list<TextField> fields)
{
    for (const TextField& f : fields)
        if (QString why = Text(where, QLatin1String(f.what), f.text, f.width); !why.isEmpty())
            return why;
    return {};
}

QString Numbers(const QString& where, std::initializer_list<NumberField> fields)
{
    for (const NumberField& f : fields)
        if (QString why = Number(where, QLatin1String(f.what), f.text, *f.out, f.min, f.max); !why.isEmpty())
            return why;
    return {};
}

}  // namespace ImportCheck
