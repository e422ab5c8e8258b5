#include "core/BulkInsert.h"

#include "core/SqlText.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

#include <optional>
#include <sqlite3.h>

namespace BulkInsert {

namespace {

// Rows to one statement on the server: a bound text of a few megabytes.
constexpr qsizetype kServerRows = 20000;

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

// The embedded file's own handle, bound to directly: Qt's positional binding
// makes a placeholder name and a hash entry for every value, which was most
// of a long run's write.
sqlite3* sqliteHandle(Connection& cn)
{
    const QVariant h = cn.database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// A statement prepared on the handle for one Insert call, finalised with it.
class Statement {
public:
    Statement(sqlite3* db, Connection& cn, const QString& sql, const QString& step) : m_db(db), m_cn(cn), m_step(step)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds as the driver binds the value's binding form.
    void run(const QVariantList& params)
    {
        for (int i = 0; i < params.size(); ++i) {
            const QVariant v = m_cn.bindable(params.at(i));
            const int at = i + 1;
            int rc = SQLITE_OK;
            if (v.isNull()) {
                rc = sqlite3_bind_null(m_stmt, at);
            } else {
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong: rc = sqlite3_bind_int64(m_stmt, at, v.toLongLong()); break;
                case QMetaType::Double:
                case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, at, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(m_stmt, at, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    // A null text is bound as Null, as the driver binds it.
                    const QString t = v.toString();
                    if (t.isNull()) {
                        rc = sqlite3_bind_null(m_stmt, at);
                        break;
                    }
                    rc = sqlite3_bind_text16(m_stmt, at, t.utf16(), static_cast<int>(t.size() * sizeof(QChar)),
                                             SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK)
                fail();
        }
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        if (rc != SQLITE_DONE)
            fail();
    }

private:
    [[noreturn]] void fail() const
    {
        const int code = sqlite3_extended_errcode(m_db);
        throw dbErrorFrom(m_cn.backEnd(),
                          QSqlError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString(), QSqlError::StatementError,
                                    QString::number(code)),
                          m_step, m_cn.name());
    }

    sqlite3* m_db;
    Connection& m_cn;
    const QString& m_step;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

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

void Insert(Connection& cn, const QString& table, const QList<Column>& columns, qsizetype count, const RowValues& row,
            const QString& step)
{
    QStringList names;
    QList<int> types;
    for (const Column& c : columns) {
        names << c.name;
        types << c.type;
    }
    QVariantList params;
    params.reserve(columns.size());
    if (!cn.isServer()) {
        // Rows go many to a prepared statement that the connection keeps for
        // the next run: binding is what costs here, and one statement a row
        // pays its step and reset per row. Under the file's limit of bound
        // values.
        const qsizetype batch = std::max<qsizetype>(1, 900 / std::max<qsizetype>(1, names.size()));
        const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QStringLiteral(", ")));
        const QString marks = QLatin1Char('(') + SqlText::placeholders(names.size()) + QLatin1Char(')');
        const auto statement = [&](qsizetype n) { return head + QStringList(n, marks).join(QStringLiteral(", ")); };
        const QString full = statement(batch);
        sqlite3* db = count > 0 ? sqliteHandle(cn) : nullptr;
        std::optional<Statement> prepared;
        for (qsizetype from = 0; from < count; from += batch) {
            const qsizetype n = std::min(batch, count - from);
            params.clear();
            params.reserve(n * names.size());
            for (qsizetype i = from; i < from + n; ++i)
                row(i, params);
            if (db && n == batch) {
                if (!prepared)
                    prepared.emplace(db, cn, full, step);
                prepared->run(params);
            } else {
                cn.execute(n == batch ? full : statement(n), params, step);
            }
        }
        return;
    }
    const QString head = QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3)");
    QList<QVariantList> rows;
    for (qsizetype from = 0; from < count; from += kServerRows) {
        const qsizetype n = std::min(kServerRows, count - from);
        rows.clear();
        rows.reserve(n);
        for (qsizetype i = from; i < from + n; ++i) {
            params.clear();
            row(i, params);
            rows.append(params);
        }
        QStringList casts;
        QVariantList arrays;
        Arrays(rows, types, casts, arrays);
        cn.execute(head.arg(table, names.join(QStringLiteral(", ")), casts.join(QStringLiteral(", "))), arrays, step);
    }
}

}  // namespace BulkInsert
