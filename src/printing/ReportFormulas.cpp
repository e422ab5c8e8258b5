#include "printing/ReportFormulas.h"

namespace ReportFormulas {

void setCompany(ReportRequest& r, const AppState& st, int first)
{
    const QList<QPair<const char*, QString>> values{{"CompName", st.gstrCompName},
                                                    {"CompAdd1", st.gstrCompAdd1},
                                                    {"CompAdd2", st.gstrCompAdd2},
                                                    {"CompCity", st.gstrCompCity},
                                                    {"CompPin", st.gstrCompPin}};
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

}  // namespace ReportFormulas
