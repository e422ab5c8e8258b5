#include "core/BulkInsert.h"

#include "core/FileStatement.h"
#include "core/ServerStatement.h"
#include "core/SqlText.h"

#include <QDate>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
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

// A value's text as the server reads it for a column of the type; a null
// text for Null.
QString plainElement(const QVariant& v, int type)
{
    if (!v.isValid() || v.isNull())
        return {};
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
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    // A null text is bound as Null, as the drivers bind it.
    default: return v.toString();
    }
}

QString element(const QVariant& v, int type)
{
    QString e = plainElement(v, type);
    if (e.isNull())
        return QStringLiteral("NULL");
    if (sqlType(type) != QLatin1String("text"))
        return e;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + e + QLatin1Char('"');
}

// Appends a field of COPY's text form: \N for Null, the format's escapes.
void copyField(QByteArray& out, const QString& text)
{
    if (text.isNull()) {
        out += "\\N";
        return;
    }
    const QByteArray bytes = text.toUtf8();
    for (const char ch : bytes) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    }
}

// COPY reads each field with the column's own input, where the arrays' rows
// go through their cast first: the two store the same only where the cast
// is the column's own type or an exact step to it.
bool copiesAsCast(const QString& cast, const QString& column)
{
    static const QHash<QString, QStringList> same{
        {QStringLiteral("bigint"), {"int2", "int4", "int8", "float8", "numeric"}},
        {QStringLiteral("double precision"), {"float8"}},
        {QStringLiteral("date"), {"date"}},
        {QStringLiteral("text"), {"text", "varchar", "bpchar"}},
    };
    return same.value(cast).contains(column);
}

// The bytes of rows a piece of a COPY holds: enough that each costs little,
// few enough that the server has the first soon.
constexpr qsizetype kCopyPiece = 256 * 1024;

// The rows' fields of COPY's text form, text(i, c) the field of column c of row i.
template <typename Text>
QByteArray copyData(qsizetype rows, qsizetype columns, Text&& text)
{
    QByteArray out;
    out.reserve(rows * columns * 8);
    for (qsizetype i = 0; i < rows; ++i) {
        for (qsizetype c = 0; c < columns; ++c) {
            if (c > 0)
                out += '\t';
            copyField(out, text(i, c));
        }
        out += '\n';
    }
    return out;
}

// The server's array text of column c of the rows, from each value's element.
template <typename Element>
QString arrayOf(const QList<QVariantList>& rows, qsizetype c, Element&& elementOfValue)
{
    QString lit;
    lit.reserve(rows.size() * 8 + 2);
    lit += QLatin1Char('{');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            lit += QLatin1Char(',');
        lit += elementOfValue(rows.at(i).at(c));
    }
    lit += QLatin1Char('}');
    return lit;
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

// The server's rows straight in COPY's text form, each field as
// plainElement writes the value ListValues would gather for its column.
class CopyValues final : public Values {
public:
    CopyValues(QByteArray& out, const QList<int>& types) : m_out(out), m_types(types) {}
    void null() override { field({}); }
    void integer(long long v) override
    {
        if (wholeColumn())
            put(QByteArray::number(v));
        else
            value(v);
    }
    void real(double v) override
    {
        if (realColumn())
            put(QByteArray::number(v, 'g', 17));
        else
            value(v);
    }
    void text(const QString& v) override
    {
        if (type() == QMetaType::QString)
            field(v);
        else
            value(v);
    }
    void date(const QDate& v) override { value(v.isValid() ? QVariant(v) : QVariant()); }
    void value(const QVariant& v) override { field(plainElement(v, type())); }
    // Ends the row.
    void end()
    {
        m_out += '\n';
        m_at = 0;
    }

private:
    // A value past the last column goes nowhere, as the gathered rows' did.
    int type() const { return m_at < m_types.size() ? m_types.at(m_at) : int(QMetaType::UnknownType); }
    bool wholeColumn() const
    {
        const int t = type();
        return t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong;
    }
    bool realColumn() const { return type() == QMetaType::Double || type() == QMetaType::Float; }
    void separate()
    {
        if (m_at++ > 0)
            m_out += '\t';
    }
    bool past() const { return m_at >= m_types.size(); }
    void put(const QByteArray& plain)
    {
        if (past())
            return;
        separate();
        m_out += plain;
    }
    void field(const QString& text)
    {
        if (past())
            return;
        separate();
        copyField(m_out, text);
    }

    QByteArray& m_out;
    const QList<int>& m_types;
    int m_at = 0;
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

// The embedded file's rows go many to a prepared statement: binding is
// what costs here, and one statement a row pays its step and reset per row.
// Under the file's limit of bound values. Kept prepared on the connection:
// a save writes the same few rows again and again, and preparing an insert
// into a table with triggers builds their programs too.
void fileInsert(sqlite3* db, Connection& cn, const QString& table, const QStringList& names, qsizetype count,
                const TypedRowValues& row, const QString& step)
{
    const qsizetype batch = std::max<qsizetype>(1, 900 / std::max<qsizetype>(1, names.size()));
    const auto statement = [&](qsizetype n) { return SqlText::insert(table, names, n); };
    std::optional<KeptFileStatement> full;
    for (qsizetype from = 0; from < count; from += batch) {
        const qsizetype n = std::min(batch, count - from);
        std::optional<KeptFileStatement> rest;
        FileStatement* s = nullptr;
        if (n == batch) {
            if (!full)
                full.emplace(db, cn, statement(batch), step);
            s = &**full;
        } else {
            s = &*rest.emplace(db, cn, statement(n), step);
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
        casts << QStringLiteral("CAST(? AS %1[])").arg(sqlType(type));
        params << arrayOf(rows, c, [type](const QVariant& v) { return element(v, type); });
    }
}

namespace {

// How a bound value goes to the server: what its literal would be.
enum class Kind { Null, Whole, Real, Text, Other };

Kind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Kind::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: return Kind::Whole;
    case QMetaType::ULongLong:
        return v.toULongLong() <= quint64(std::numeric_limits<qint64>::max()) ? Kind::Whole : Kind::Other;
    case QMetaType::Double:
    case QMetaType::Float: return std::isfinite(v.toDouble()) ? Kind::Real : Kind::Other;
    case QMetaType::QString: return v.toString().isNull() ? Kind::Null : Kind::Text;
    case QMetaType::QDate: return v.toDate().isValid() ? Kind::Text : Kind::Null;
    default: return Kind::Other;
    }
}

// The text of a value of the kind as the driver would write it; a null text for Null.
QString plainOf(const QVariant& v, Kind kind)
{
    switch (kind) {
    case Kind::Null: return {};
    case Kind::Whole: return QString::number(v.toLongLong());
    case Kind::Real: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    }
}

// The array element of a value of the kind.
QString elementOf(const QVariant& v, Kind kind)
{
    if (kind == Kind::Whole || kind == Kind::Real)
        return plainOf(v, kind);
    return element(plainOf(v, kind), QMetaType::QString);
}

// Whether COPY stores a column's values as its array cast to the type does:
// the column's own type, or numbers the column reads exactly as they are.
bool copiesAsArray(const QString& cast, const QString& column)
{
    static const QStringList own{"text", "varchar", "bpchar", "date", "float8"};
    return cast == QLatin1String("bigint") ? copiesAsCast(cast, column) : cast == column && own.contains(column);
}

// The type each column's array is cast to, as its values would be taken
// one by one: numbers as numbers (whole ones as bigint, any other as
// numeric), which the insert converts to the column as it converts a
// number's literal; texts and dates as the column's own type, read by its
// input as a quoted literal is. False when a column mixes texts and
// numbers, or holds a value of any other type.
bool columnCasts(const QHash<QString, QString>& types, const QStringList& names, const QList<QVariantList>& rows,
                 QStringList& casts)
{
    for (qsizetype c = 0; c < names.size(); ++c) {
        bool whole = false, real = false, text = false;
        for (const QVariantList& r : rows) {
            switch (kindOf(r.value(c))) {
            case Kind::Null: break;
            case Kind::Whole: whole = true; break;
            case Kind::Real: real = true; break;
            case Kind::Text: text = true; break;
            case Kind::Other: return false;
            }
        }
        if (text && (whole || real))
            return false;
        QString type;
        // A fraction's literal reaches a double column through its text, as
        // its element would: numeric on the way only costs the server.
        if (real)
            type = types.value(names.at(c).toLower()) == QLatin1String("float8") ? QStringLiteral("float8")
                                                                                 : QStringLiteral("numeric");
        else if (whole)
            type = QStringLiteral("bigint");
        else
            type = types.value(names.at(c).toLower());
        // A plain catalogue name only (no array, no quoting needed).
        if (type.isEmpty() || type.startsWith(QLatin1Char('_')) ||
            std::any_of(type.cbegin(), type.cend(), [](QChar ch) { return !ch.isLetterOrNumber() && ch != u'_'; }))
            return false;
        casts << type;
    }
    return true;
}

// The rows as one array a column of the casts (nothing put when there are none).
bool columnArrays(const QHash<QString, QString>& types, const QStringList& names, const QList<QVariantList>& rows,
                  QStringList& casts, QVariantList& arrays)
{
    QStringList to;
    if (!columnCasts(types, names, rows, to))
        return false;
    for (qsizetype c = 0; c < names.size(); ++c) {
        casts << QStringLiteral("CAST(? AS %1[])").arg(to.at(c));
        arrays << arrayOf(rows, c, [](const QVariant& v) { return elementOf(v, kindOf(v)); });
    }
    return true;
}

}  // namespace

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
    QList<QVariantList> rows;
    rows.reserve(count);
    bool even = true;
    for (qsizetype i = 0; i < count; ++i) {
        QVariantList& r = rows.emplace_back();
        r.reserve(columns.size());
        row(i, r);
        even = even && r.size() == columns.size();
    }
    // The server reads one array a column far sooner than a literal a value,
    // and COPY's rows sooner still.
    if (even) {
        const QHash<QString, QString>& types = cn.serverColumnTypes(table, step);
        QStringList to;
        bool copies = !types.isEmpty() && columnCasts(types, columns, rows, to);
        for (qsizetype c = 0; copies && c < columns.size(); ++c)
            copies = copiesAsArray(to.at(c), types.value(columns.at(c).toLower()));
        if (copies) {
            for (qsizetype from = 0; from < count; from += kServerRows) {
                const qsizetype n = std::min(kServerRows, count - from);
                ServerStatement::copyIn(cn, table, columns,
                                        copyData(n, columns.size(),
                                                 [&](qsizetype i, qsizetype c) {
                                                     const QVariant& v = rows.at(from + i).at(c);
                                                     return plainOf(v, kindOf(v));
                                                 }),
                                        step);
            }
            return;
        }
        const QString head = QStringLiteral("INSERT INTO %1 (%2) SELECT * FROM unnest(%3)")
                                 .arg(table, columns.join(QStringLiteral(", ")), QStringLiteral("%1"));
        bool done = !types.isEmpty();
        QList<std::pair<QString, QVariantList>> statements;
        for (qsizetype from = 0; done && from < count; from += kServerRows) {
            const QList<QVariantList> part = rows.mid(from, kServerRows);
            QStringList casts;
            QVariantList arrays;
            done = columnArrays(types, columns, part, casts, arrays);
            if (done)
                statements.append({head.arg(casts.join(QStringLiteral(", "))), arrays});
        }
        if (done) {
            for (const auto& [sql, arrays] : statements)
                cn.execute(sql, arrays, step);
            return;
        }
    }
    // Well under the server's limit of bound values a statement.
    const qsizetype batch = std::clamp<qsizetype>(30000 / std::max<qsizetype>(1, columns.size()), 1, 500);
    const QString full = SqlText::insert(table, columns, std::min(batch, count));
    for (qsizetype from = 0; from < count; from += batch) {
        const qsizetype n = std::min(batch, count - from);
        params.clear();
        params.reserve(n * columns.size());
        for (qsizetype i = from; i < from + n; ++i)
            params += rows.at(i);
        cn.execute(n == std::min(batch, count) ? full : SqlText::insert(table, columns, n), params, step);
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
    const QHash<QString, QString>& serverTypes = cn.serverColumnTypes(table, step);
    bool copies = !serverTypes.isEmpty();
    for (qsizetype c = 0; copies && c < names.size(); ++c)
        copies = types.at(c) != QMetaType::UnknownType &&
                 copiesAsCast(sqlType(types.at(c)), serverTypes.value(names.at(c).toLower()));
    if (copies) {
        // One COPY, its rows sent a piece at a time: the server stores a
        // piece while the next is made.
        qsizetype from = 0;
        ServerStatement::copyIn(
            cn, table, names,
            [&](QByteArray& piece) {
                CopyValues values(piece, types);
                for (; from < count && piece.size() < kCopyPiece; ++from) {
                    row(from, values);
                    values.end();
                }
                return from < count;
            },
            step);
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
