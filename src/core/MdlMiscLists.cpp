/*
 * Answers lookups on record lists already in memory, without a query. FindFldVal splits the
 * criteria text into column, operator and value, then walks the rows from the top through matches
 * until one fits. SrchPrdName resumes from an index shared by its callers and not tied to a list,
 * so ResetSrchPrdName belongs with loading another list.
 */
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"

#include <QRegularExpression>

namespace MdlMisc {

namespace {

int g_lastFound = 0;

void criteriaError(const QString& text)
{
    Msg::show({QStringLiteral("Korvane information message"),
               LibFun01::StandardErrorText(QStringLiteral("Read the following message."), 0, text,
                                           QStringLiteral("FindFldVal")),
               Msg::Icon::Critical, Msg::Ok, Msg::Ok});
}

// op must arrive in capitals. Quoting picks the comparison: a stored number 10 against > 9
// compares as numbers and matches, against > '9' as text, where "10" sorts before "9", and does
// not.
bool matches(const QVariant& stored, const QString& op, const QString& value, bool quoted)
{
    if (op == QLatin1String("LIKE")) {
        QString pattern = value;
        const bool prefix = pattern.endsWith(QLatin1Char('*'));
        if (prefix)
            pattern.chop(1);
        const QString s = stored.toString();
        return prefix ? s.startsWith(pattern, Qt::CaseInsensitive) : s.compare(pattern, Qt::CaseInsensitive) == 0;
    }
    int cmp = 0;
    if (quoted || stored.typeId() == QMetaType::QString)
        cmp = stored.toString().compare(value, Qt::CaseInsensitive);
    else {
        const double a = LibFun01::Val(stored), b = LibFun01::Val(value);
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    }
    if (op == QLatin1String("="))
        return cmp == 0;
    if (op == QLatin1String("<>"))
        return cmp != 0;
    if (op == QLatin1String("<"))
        return cmp < 0;
    if (op == QLatin1String(">"))
        return cmp > 0;
    if (op == QLatin1String("<="))
        return cmp <= 0;
    return cmp >= 0;
}

}  // namespace

QString FindFldVal(const RecordList& rs, const QString& criteria, const QString& fieldName)
{
    if (rs.count() == 0)
        return QString();
    // The two-character operators stand first, or "<=5" would be read as "<" with the value "=5".
    static const QRegularExpression re(QStringLiteral(R"(^\s*\[?(\w+)\]?\s*(<>|<=|>=|=|<|>|like)\s*(.*?)\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(criteria);
    const QSqlRecord& first = rs.at(0);
    if (!m.hasMatch() || first.indexOf(m.captured(1)) < 0 || first.indexOf(fieldName) < 0) {
        criteriaError(QStringLiteral("Cannot find \"%1\" or \"%2\" in the list.").arg(criteria, fieldName));
        return QString();
    }
    // Column positions come from the first row and serve for every row, so the rows must share one
    // layout.
    const int col = first.indexOf(m.captured(1));
    const int field = first.indexOf(fieldName);
    const QString op = m.captured(2).toUpper();
    QString value = m.captured(3);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''));
    if (quoted)
        value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    for (int i = 0; i < rs.count(); ++i)
        if (matches(rs.at(i).value(col), op, value, quoted))
            return rs.at(i).value(field).toString();
    return QString();
}

void SrchPrdName(const QString& text, const RecordList& rs, int& pos)
{
    pos = 0;
    if (!text.isEmpty() && rs.count() > 0) {
        const auto findFrom = [&](int from) {
            for (int i = from; i < rs.count(); ++i)
                if (rs.at(i).value(QStringLiteral("PrdName")).toString().startsWith(text, Qt::CaseInsensitive))
                    return i;
            return -1;
        };
        // Starts at the remembered row itself, so typing one more letter can stay on it. An index
        // beyond a shorter list starts at 0.
        int found = findFrom(g_lastFound < rs.count() ? g_lastFound : 0);
        if (found < 0)
            found = findFrom(0);
        pos = found < 0 ? 0 : found;
    }
    // A miss stores 0, so the next search begins at the top.
    g_lastFound = pos;
}

void ResetSrchPrdName() { g_lastFound = 0; }

}  // namespace MdlMisc
