#include "tax/ListReportData.h"

#include "core/LibFun01.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace ListReportData {

namespace {

bool isDate(const QVariant& v)
{
    const int type = v.metaType().id();
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

// Twips of an average character of the list's font.
constexpr double kCharTwips = 90;

}  // namespace

bool IsNumeric(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (isNumber(v))
        return true;
    if (isDate(v))
        return false;
    const QString text = v.toString().trimmed();
    bool ok = false;
    text.toDouble(&ok);
    return !text.isEmpty() && ok;
}

QString CellText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (isDate(v))
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (isNumber(v))
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

Filled Fill(const Table& t, const QString& strTotal)
{
    Filled f;
    const qsizetype n = t.fields.size();
    for (qsizetype c = 0; c < n; ++c)
        f.numeric << (!t.rows.isEmpty() && c < t.rows.first().size() && IsNumeric(t.rows.first().at(c)));
    QList<double> sums(n, 0.0);
    for (const QVariantList& row : t.rows) {
        QStringList cells;
        for (qsizetype c = 0; c < n; ++c) {
            const QString text = c < row.size() ? CellText(row.at(c)) : QString();
            if (c > 0 && f.numeric.at(c))
                sums[c] += LibFun01::Val(text);
            cells << text;
        }
        f.cells << cells;
    }
    if (strTotal == QLatin1String("YES")) {
        QStringList totals{QStringLiteral("Total")};
        for (qsizetype c = 1; c < n; ++c)
            totals << (f.numeric.at(c) ? LibFun01::FormatAmount(sums.at(c)) : QStringLiteral(" "));
        f.totals = totals;
    }
    return f;
}

double ColumnWidth(const QString& text) { return 1.7 * kCharTwips * double(text.size()); }

}  // namespace ListReportData
