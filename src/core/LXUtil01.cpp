/*
 * Strips unwanted characters from typed texts and picks a default date within the year held in
 * AppState.
 */
#include "core/LXUtil01.h"

namespace LXUtil01 {

QString RemApos(const QString& text)
{
    QString out = text.trimmed();
    out.remove(QLatin1Char('\''));
    // Trimmed again for blanks that stood inside the apostrophes: "' AB '" gives "AB".
    return out.trimmed();
}

QString RemComma(const QString& text)
{
    QString out = text.trimmed();
    out.remove(QLatin1Char(','));
    return out.toUpper().trimmed();
}

QString RemSpclChr(const QString& text)
{
    static const QString special = QStringLiteral("'/:;?|\\`~!@#$%^&*\"");
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!special.contains(c))
            out += c;
    }
    return out;
}

QString RemSpclChr(QString& text)
{
    // The cast selects the const overload; without it the function would call itself without end.
    text = RemSpclChr(static_cast<const QString&>(text));
    return text;
}

QDate DefaultDate(const AppState& st, const QDate& today)
{
    const auto inYear = [&st](const QDate& d) { return d.isValid() && d >= st.gdtFrDate && d <= st.gdtToDate; };
    if (inYear(st.gdtDocDate))
        return st.gdtDocDate;
    if (inYear(today))
        return today;
    // A day before the year gives its first day, a day after it the last.
    return today < st.gdtFrDate ? st.gdtFrDate : st.gdtToDate;
}

}  // namespace LXUtil01
