/*
 * Builds the formula texts a report request carries, with values quoted so that an apostrophe does
 * not end them early, and fills five consecutive slots with the company's details.
 */
#include "printing/ReportFormulas.h"

namespace ReportFormulas {

void setCompany(ReportRequest& r, const AppState& st, int first)
{
    const QList<QPair<const char*, QString>> values{{"CompName", st.gstrCompName},
                                                    {"CompAdd1", st.gstrCompAdd1},
                                                    {"CompAdd2", st.gstrCompAdd2},
                                                    {"CompCity", st.gstrCompCity},
                                                    {"CompPin", st.gstrCompPin}};
    // An empty detail still takes its slot, as in "CompAdd2= ''".
    for (int i = 0; i < values.size(); ++i)
        r.setFormula(first + i, text(QString::fromLatin1(values[i].first), values[i].second));
}

}  // namespace ReportFormulas

namespace ReportFormulas {

QString quoted(QString value) { return value.replace(QLatin1Char('\''), QStringLiteral("''")); }

QString text(const QString& name, const QString& value)
{
    return name + QStringLiteral("= '") + quoted(value) + QLatin1Char('\'');
}

QString date(const QDate& d)
{
    // Month and day are padded to two digits in base 10; the year is written as it is.
    return QStringLiteral("date(%1,%2,%3)")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace ReportFormulas
