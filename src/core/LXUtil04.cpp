/*
 * Replaces invalid or null variants with 0 or a null QString, which also counts as empty.
 */
#include "core/LXUtil04.h"

namespace LXUtil04 {

QVariant LXISNullNum(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    return value;
}

QString LXISNullStr(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    return value.toString();
}

}  // namespace LXUtil04
