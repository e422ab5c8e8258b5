#include "stock/StockSql.h"

namespace StockSql {

QList<int> parseIds(const QString& csv)
{
    QList<int> out;
    for (QString part : csv.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        part.remove(QLatin1Char('\''));
        part.remove(QLatin1Char('"'));
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && !out.contains(id))
            out << id;
    }
    return out;
}

namespace {
Connection& open(const ConnectionPtr& cn, const QString& what)
{
    if (!cn || !cn->isOpen())
        throw DbError(DbError::Kind::NotOpen, what, QString(),
                      QStringLiteral("The %1 database is not open.").arg(what));
    return *cn;
}
}  // namespace

Connection& masters(const AppState& st) { return open(st.gcnMst, QStringLiteral("masters")); }
Connection& year(const AppState& st) { return open(st.gcnYear, QStringLiteral("year")); }
Connection& kinds(const AppState& st) { return open(st.gcnDatSet, QStringLiteral("document kinds")); }
Connection& system(const AppState& st) { return open(st.gcnSys, QStringLiteral("system")); }
Connection& stockLog(const AppState& st) { return open(st.gcnStkLog, QStringLiteral("stock log")); }

void report(const QString& text, const QString& title, Msg::Icon icon)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
}

}  // namespace StockSql
