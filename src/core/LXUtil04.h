// Null-safe reading of stored values.
#pragma once

#include <QString>
#include <QVariant>

namespace LXUtil04 {

// 0 for Null (or no value), else the value as stored.
QVariant LXISNullNum(const QVariant& value);
// "" for Null (or no value), else the value as text.
QString LXISNullStr(const QVariant& value);

}  // namespace LXUtil04
