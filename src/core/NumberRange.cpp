/*
 * Picks a label and an upper limit for the kind of number, then checks the value against zero and
 * that limit to build the refusal text.
 */
#include "core/NumberRange.h"

#include <QLocale>

namespace NumberRange {

namespace {

struct Range {
    const char* name;
    double max;
};

Range rangeOf(Kind kind)
{
    switch (kind) {
    case Kind::Quantity: return {"Quantity", kMaxQuantity};
    case Kind::Rate: return {"Rate", kMaxRate};
    case Kind::Amount: return {"Amount", kMaxAmount};
    case Kind::Percent: return {"Percentage", kMaxPercent};
    case Kind::None: break;
    }
    return {nullptr, 0};
}

}  // namespace

QString Message(Kind kind, double value)
{
    const Range r = rangeOf(kind);
    // A null name marks a kind without limits.
    if (!r.name)
        return {};
    const QString name = QString::fromLatin1(r.name);
    if (value < 0)
        return name + QStringLiteral(" cannot be negative.");
    // Both ends are allowed: 100 passes as a percentage, 100.5 gives "Percentage cannot be more
    // than 100."
    if (value > r.max)
        return name + QStringLiteral(" cannot be more than ") + QString::number(r.max, 'f', 0) + QLatin1Char('.');
    return {};
}

}  // namespace NumberRange
