#include "core/BulkInsert.h"

#include "core/FileStatement.h"
#include "core/SqlText.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace BulkInsert {

namespace {

QString sqlType(int type)
{
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("double precision");
    case QMetaType::QDate: return QStringLiteral("date");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return QStringLiteral("bigint");
    default: return QStringLiteral("text");
    }
}

QString element(const QVariant& v, int type)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("NULL");
    }
    default: {
        // A null text is bound as Null, as the drivers bind it.
        const QString t = v.toString();
        if (t.isNull())
            return QStringLiteral("NULL");
        QString e = t;
        e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QLatin1Char('"') + e + QLatin1Char('"');
    }
    }
}

// The embedded file's statement: the values bound as they come.
class FileValues final : public Values {
public:
    explicit FileValues(FileStatement& s) : m_s(s) {}
    void null() override { m_s.bindNull(m_at++); }
    void integer(long long v) override { m_s.bindInt(m_at++, v); }
    void real(double v) override { m_s.bindDouble(m_at++, v); }
    void text(const QString& v) override { m_s.bindText(m_at++, v); }
    void date(const QDate& v) override { m_s.bindDate(m_at++, v); }
    void value(const QVariant& v) override { m_s.bindValue(m_at++, v); }

private:
    FileStatement& m_s;
    int m_at = 0;
};

// The server's rows, gathered for its arrays.
class ListValues final : public Values {
public:
    explicit ListValues(QVariantList& out) : m_out(out) {}
    void null() override { m_out << QVariant(); }
    void integer(long long v) override { m_out << v; }
    void real(double v) override { m_out << v; }
    void text(const QString& v) override { m_out << v; }
    void date(const QDate& v) override { m_out << (v.isValid() ? QVariant(v) : QVariant()); }
    void value(const QVariant& v) override { m_out << v; }

private:
    QVariantList& m_out;
};

// Rows given as values, put one by one as the driver binds them.
TypedRowValues typed(const RowValues& row, QVariantList& params)
{
    return [&row, &params](qsizetype i, Values& values) {
        params.clear();
        row(i, params);
        for (const QVariant& v : std::as_const(params))
            values.value(v);
    };
}

// "INSERT INTO table (names) VALUES (?, ...), ..." for n rows.
QString valuesStatement(const QString& table, const QStringList& names, qsizetype n)
{
    const QString marks = QLatin1Char('(') + SqlText::placeholders(names.size()) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QStringLiteral(", "))) +
           QStringList(n, marks).join(QStringLiteral(", "));
}

// The embedded file's rows go many to a prepared statement: binding is
// what costs here, and one statement a row pays its step and reset per row.
// Under the file's limit of bound values.
void fileInsert(sqlite3* db, Connection& cn, const QString& table, const QStringList& names, qsizetype count,
                const TypedRowValues& row, const QString& step)
{
    const qsizetype batch = std::max<qsizetype>(1, 900 / std::max<qsizetype>(1, names.size()));
    const auto statement = [&](qsizetype n) { return valuesStatement(table, names, n); };
    std::optional<FileStatement> full;
    for (qsizetype from = 0; from < count; from += batch) {
        const qsizetype n = std::min(batch, count - from);
        std::optional<FileStatement> rest;
        FileStatement* s = nullptr;
        if (n == batch) {
            if (!full)
                full.emplace(db, cn, statement(batch), step);
            s = &*full;
        } else {
            s = &rest.emplace(db, cn, statement(n), step);
        }
        FileValues values(*s);
        for (qsizetype i = from; i < from + n; ++i)
            row(i, values);
        s->run();
    }
}

}  // namespace

RowValues Gathered(const TypedRowValues& row)
{
    return [row](qsizetype i, QVariantList& params) {
        ListValues values(params);
        row(i, values);
    };
}

void Arrays(const QList<QVariantList>& rows, const QList<int>& types, QStringList& casts, QVariantList& params)
{
    if (rows.isEmpty())
        return;
    const qsizetype n = rows.first().size();
    for (qsizetype c = 0; c < n; ++c) {
        int type = c < types.size() ? types.at(c) : QMetaType::UnknownType;
        for (qsizetype i = 0; type == QMetaType::UnknownType && i < rows.size(); ++i)
            if (rows[i][c].isValid() && !rows[i][c].isNull())
                type = rows[i][c].typeId();
        QString lit;
        lit.reserve(rows.size() * 8 + 2);
        lit += QLatin1Char('{');
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (i > 0)
                lit += QLatin1Char(',');
            lit += element(rows[i][c], type);
        }
        lit += QLatin1Char('}');
        casts << QStringLiteral("CAST(? AS %1[])").arg(sqlType(type));
        params << lit;
    }
}

void InsertValues(Connection& cn, const QString& table, const QStringList& columns, qsizetype count,
                  const RowValues& row, const QString& step)
{
    if (count <= 0)
        return;
    QVariantList params;
    if (sqlite3* db = FileStatement::handle(cn)) {
        fileInsert(db, cn, table, columns, count, typed(row, params), step);
        return;
    }
    // Well under the server's limit of bound values a statement.
    const qsizetype batch = std::clamp<qsizetype>(30000 / std::max<qsizetype>(1, columns.size()), 1, 500);
    const QString full = valuesStatement(table, columns, std::min(batch, count));
    for (qsizetype from = 0; from < count; from += batch) {
        const qsizetype n = std::min(batch, count - from);
        params.clear();
        params.reserve(n * columns.size());
        for (qsizetype i = from; i < from + n; ++i)
            row(i, params);
        cn.execute(n == std::min(batch, count) ? full : valuesStatement(table, columns, n), params, step);
    }
}

void InsertValues(Connection& cn, const QString& table, const QStringList& columns, qsizetype count,
                  const TypedRowValues& row, const QString& step)
{
    if (count <= 0)
        return;
    if (sqlite3* db = FileStatement::handle(cn)) {
        fileInsert(db, cn, table, columns, count, row, step);
        return;
    }
    InsertValues(
        cn, table, columns, count,
        [&](qsizetype i, QVariantList& params) {
            ListValues values(params);
            row(i, values);
        },
        step);
}

void Insert(Connection& cn, const QString& table, const QList<Column>& columns, qsizetype count, const RowValues& row,
            const QString& step)
{
    QVariantList params;
    Insert(cn, table, columns, count, typed(row, params), step);
}

void Insert(Connection& cn, const QString& table, const QList<Column>& columns, qsizetype count,
            const TypedRowValues& row, const QString& step)
{
    if (count <= 0)
        return;
    QStringList names;
    QList<int> types;
    for (const Column& c : columns) {
        names << c.name;
        types << c.type;
    }
    if (sqlite3* db = FileStatement::handle(cn)) {
        fileInsert(db, cn, table, names, count, row, step);
        return;
    }
    const QString head = QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3)");
    QList<QVariantList> rows;
    const RowValues gathered = Gathered(row);
    for (qsizetype from = 0; from < count; from += kServerRows) {
        const qsizetype n = std::min(kServerRows, count - from);
        rows.clear();
        rows.reserve(n);
        for (qsizetype i = from; i < from + n; ++i) {
            QVariantList params;
            gathered(i, params);
            rows.append(std::move(params));
        }
        QStringList casts;
        QVariantList arrays;
        Arrays(rows, types, casts, arrays);
        cn.execute(head.arg(table, names.join(QStringLiteral(", ")), casts.join(QStringLiteral(", "))), arrays, step);
    }
}

}  // namespace BulkInsert
