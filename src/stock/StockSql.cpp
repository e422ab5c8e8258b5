#include "stock/StockSql.h"

#include "core/FileStatement.h"

#include <QSqlQuery>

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
Connection& datWk(const AppState& st) { return open(st.gcnDatWk, QStringLiteral("work")); }

QString LinesCountText(const QList<long long>& prdIds, QVariantList& params)
{
    SqlText::Where w;
    if (!prdIds.isEmpty())
        w.addIn(QStringLiteral("PrdId"), prdIds);
    params = w.params;
    return QStringLiteral("SELECT PrdId, sum(Lines) FROM PrdPos") + w.sql() + QStringLiteral(" GROUP BY PrdId");
}

qsizetype ProductsFilling(const AppState& st, const QList<long long>& prdIds, qsizetype rows)
{
    // No products: nothing to count (the text would count every product's).
    if (prdIds.isEmpty())
        return 1;
    QVariantList params;
    const QString text = LinesCountText(prdIds, params);
    QHash<long long, qsizetype> lines;
    FileStatement::eachRow(year(st), text, params, QStringLiteral("Processing"),
                           [&](const auto& q) { lines.insert(q.integer(0), qsizetype(q.integer(1))); });
    qsizetype n = 0, sum = 0;
    while (n < prdIds.size() && sum < rows)
        sum += lines.value(prdIds.at(n++));
    return std::max<qsizetype>(n, 1);
}

QHash<long long, QString> partyNames(const AppState& st, const QSet<long long>& ids)
{
    QHash<long long, QString> names;
    if (ids.isEmpty())
        return names;
    Connection& cn = masters(st);
    SqlText::Where w;
    // Past a few hundred ids a list costs more than the company's accounts.
    if (ids.size() > 500) {
        w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    } else {
        // On the server one statement kept prepared whatever their count.
        w.addIds(QStringLiteral("ActId"), QList<long long>(ids.begin(), ids.end()), cn.isServer());
    }
    FileStatement::eachRowKept(cn, QStringLiteral("SELECT ActId, ActName FROM ActMst") + w.sql(), w.params,
                               QStringLiteral("Party names"),
                               [&](const auto& a) { names.insert(a.integer(0), a.text(1)); });
    return names;
}

void addSupplier(SqlText::Where& w, long long sourceId)
{
    if (sourceId > 0)
        w.add(QStringLiteral("EXISTS (SELECT 1 FROM PrdSource WHERE PrdSource.PrdId = PrdMst.PrdId AND "
                             "PrdSource.ActId = ?)"),
              sourceId);
}

void report(const QString& text, const QString& title, Msg::Icon icon)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
}

long long replaceRun(Connection& datWk, const ReportRun::Table& table, long long lastRunId,
                     const QList<QVariantList>& rows)
{
    if (FileStatement::handle(datWk) || rows.isEmpty())
        return ReportRun::Replace(datWk, table, lastRunId, rows);
    ReportRun::Table typed = table;
    typed.types.clear();
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        // Whole numbers, numbers, texts or dates.
        bool whole = false, real = false, text = false, date = false, other = false;
        for (const QVariantList& r : rows) {
            const QVariant& v = c < r.size() ? r[c] : QVariant();
            if (!v.isValid() || v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: whole = true; break;
            case QMetaType::Double: real = true; break;
            case QMetaType::QString: text = true; break;
            case QMetaType::QDate: date = true; break;
            default: other = true;
            }
        }
        // A column of mixed kinds, or of Nulls alone, is bound value by value,
        // as before: its array would have no type the column takes.
        if (other || int(whole || real) + int(text) + int(date) != 1)
            return ReportRun::Replace(datWk, table, lastRunId, rows);
        typed.types.append(real    ? QMetaType::Double
                           : whole ? QMetaType::LongLong
                           : date  ? QMetaType::QDate
                                   : QMetaType::QString);
    }
    return ReportRun::Replace(datWk, typed, lastRunId, rows);
}

}  // namespace StockSql
