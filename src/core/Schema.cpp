#include "core/Schema.h"

#include "core/SqlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace Schema {

const Column* Table::column(const QString& n) const
{
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const Table* Definition::table(const QString& n) const
{
    for (const Step& s : steps)
        if (const Table* t = std::get_if<Table>(&s); t && t->name.compare(n, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

QStringList Definition::tableNames() const
{
    QStringList out;
    for (const Step& s : steps)
        if (const Table* t = std::get_if<Table>(&s))
            out << t->name;
    return out;
}

namespace {

const QStringList kTypes{"text",   "memo",   "int",      "long",    "smallint", "byte",    "bool",
                         "double", "single", "currency", "decimal", "date",     "datetime"};

[[noreturn]] void fail(const QString& name, int line, const QString& what)
{
    throw std::runtime_error(QStringLiteral("%1 schema, line %2: %3").arg(name).arg(line).arg(what).toStdString());
}

QStringList splitList(const QString& s)
{
    QStringList out;
    for (const QString& p : s.split(',', Qt::SkipEmptyParts))
        out << p.trimmed();
    return out;
}

QStringList splitRow(const QString& line)
{
    QStringList out;
    for (QString v : line.split('|')) {
        v = v.trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        out << v;
    }
    return out;
}

// The columns of an index: names, or an expression in parentheses (the
// same form on both back ends) with its own commas.
QStringList indexColumns(const QString& name, int lineNo, const QString& list)
{
    QStringList out;
    QString item;
    int depth = 0;
    for (const QChar ch : list + QLatin1Char(',')) {
        if (ch == QLatin1Char(',') && depth == 0) {
            item = item.trimmed();
            static const QRegularExpression nameRe(QStringLiteral(R"(^\w+$)"));
            if (!nameRe.match(item).hasMatch() && !(item.startsWith('(') && item.endsWith(')')))
                fail(name, lineNo, QStringLiteral("bad index column \"%1\"").arg(item));
            out << item;
            item.clear();
            continue;
        }
        depth += ch == QLatin1Char('(') ? 1 : ch == QLatin1Char(')') ? -1 : 0;
        if (depth < 0)
            fail(name, lineNo, QStringLiteral("unbalanced parentheses in \"%1\"").arg(list));
        item += ch;
    }
    if (depth != 0)
        fail(name, lineNo, QStringLiteral("unbalanced parentheses in \"%1\"").arg(list));
    return out;
}

// An index line's condition after " where " (a partial index), and the line
// without it.
const QRegularExpression& indexWhereRe()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(index\s.*?\)(?:\s+unique)?(?:\s+(?:server|file))?)\s+where\s+(.+?)\s*$)"));
    return re;
}
On onOf(const QString& word)
{
    return word == QLatin1String("server") ? On::Server : word == QLatin1String("file") ? On::File : On::Both;
}
QString indexPart(const QString& line)
{
    const auto m = indexWhereRe().match(line);
    return m.hasMatch() ? m.captured(1) : line;
}
QString indexWhere(const QString& line)
{
    const auto m = indexWhereRe().match(line);
    return m.hasMatch() ? m.captured(2) : QString();
}

}  // namespace

bool onBackEnd(On on, bool server) { return on == On::Both || (on == On::Server) == server; }

Definition parse(const QString& name, const QString& text)
{
    Definition def;
    def.name = name;
    static const QRegularExpression tableRe(
        QStringLiteral(R"(^table\s+(\w+)(?:\s+key\s+\(?([\w\s,]+?)\)?)?(\s+unlogged)?\s*$)"));
    static const QRegularExpression colRe(QStringLiteral(R"(^(\w+)\s+(\w+)(?:\((\d+)\))?(?:\s+fill\s+(.*))?$)"));
    static const QRegularExpression indexRe(
        QStringLiteral(R"(^index\s+(\w+)\s+(\w+)\s*\((.+)\)(\s+unique)?(?:\s+(server|file))?\s*$)"));
    static const QRegularExpression dropRe(QStringLiteral(R"(^drop\s+(\w+)\s+(\w+)\s*$)"));
    static const QRegularExpression dropIndexRe(
        QStringLiteral(R"(^drop\s+index\s+(\w+)\s+(\w+)(?:\s+(server|file))?\s*$)"));
    static const QRegularExpression seedRe(
        QStringLiteral(R"(^seed\s+(\w+)\s*\(([\w\s,]+)\)(?:\s+match\s*\(([\w\s,]+)\))?(\s+ifempty)?\s*$)"));
    static const QRegularExpression triggerRe(
        QStringLiteral(R"(^trigger\s+(\w+)\s+(\w+)(?:\s+update\s*\(([\w\s,]+)\))?\s*$)"));
    static const QRegularExpression triggerLineRe(QStringLiteral(R"(^(fill|add rows|remove rows|add|remove)\s+(.+)$)"));

    enum { None, InTable, InSeed, InTrigger } mode = None;
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const bool indented = raw.startsWith(' ') || raw.startsWith('\t');
        if (indented) {
            if (mode == InTable) {
                auto m = colRe.match(line);
                if (!m.hasMatch())
                    fail(name, lineNo, QStringLiteral("bad column \"%1\"").arg(line));
                Column c;
                c.name = m.captured(1);
                c.type = m.captured(2).toLower();
                if (!kTypes.contains(c.type))
                    fail(name, lineNo, QStringLiteral("unknown type \"%1\"").arg(c.type));
                c.width = m.captured(3).toInt();
                if (c.type == QLatin1String("text") && c.width <= 0)
                    c.width = 255;
                if (m.hasCaptured(4)) {
                    c.fill = m.captured(4).trimmed();
                    if (c.fill.size() >= 2 && c.fill.startsWith('"') && c.fill.endsWith('"'))
                        c.fill = c.fill.mid(1, c.fill.size() - 2);
                    c.hasFill = true;
                }
                Table& t = std::get<Table>(def.steps.last());
                if (t.column(c.name))
                    fail(name, lineNo, QStringLiteral("column %1 twice in %2").arg(c.name, t.name));
                t.columns << c;
                continue;
            }
            if (mode == InSeed) {
                Seed& s = std::get<Seed>(def.steps.last());
                QStringList row = splitRow(line);
                if (row.size() != s.columns.size())
                    fail(name, lineNo,
                         QStringLiteral("seed row has %1 values for %2 columns").arg(row.size()).arg(s.columns.size()));
                s.rows << row;
                continue;
            }
            if (mode == InTrigger) {
                auto m = triggerLineRe.match(line);
                if (!m.hasMatch())
                    fail(name, lineNo, QStringLiteral("bad trigger line \"%1\"").arg(line));
                Trigger& t = std::get<Trigger>(def.steps.last());
                const QString what = m.captured(1);
                (what == QLatin1String("fill")          ? t.fill
                 : what == QLatin1String("add")         ? t.add
                 : what == QLatin1String("add rows")    ? t.addRows
                 : what == QLatin1String("remove rows") ? t.removeRows
                                                        : t.remove)
                    << m.captured(2).trimmed();
                continue;
            }
            fail(name, lineNo, QStringLiteral("indented line outside a table, seed or trigger"));
        }
        mode = None;
        if (auto m = tableRe.match(line); m.hasMatch()) {
            if (def.table(m.captured(1)))
                fail(name, lineNo, QStringLiteral("table %1 twice").arg(m.captured(1)));
            Table t;
            t.name = m.captured(1);
            if (m.hasCaptured(2))
                t.key = splitList(m.captured(2));
            t.unlogged = m.hasCaptured(3);
            def.steps << t;
            mode = InTable;
        } else if (auto m2 = indexRe.match(indexPart(line)); m2.hasMatch()) {
            def.steps << Index{m2.captured(1),    m2.captured(2),   indexColumns(name, lineNo, m2.captured(3)),
                               m2.hasCaptured(4), indexWhere(line), onOf(m2.captured(5))};
        } else if (auto m5 = dropIndexRe.match(line); m5.hasMatch()) {
            def.steps << DropIndex{m5.captured(1), m5.captured(2), onOf(m5.captured(3))};
        } else if (auto m3 = dropRe.match(line); m3.hasMatch()) {
            def.steps << DropColumn{m3.captured(1), m3.captured(2)};
        } else if (auto m6 = triggerRe.match(line); m6.hasMatch()) {
            if (!def.table(m6.captured(1)))
                fail(name, lineNo, QStringLiteral("trigger on unknown table %1").arg(m6.captured(1)));
            Trigger t;
            t.table = m6.captured(1);
            t.name = m6.captured(2);
            if (m6.hasCaptured(3))
                t.updateColumns = splitList(m6.captured(3));
            def.steps << t;
            mode = InTrigger;
        } else if (line.startsWith(QLatin1String("sql "))) {
            def.steps << Sql{line.mid(4).trimmed()};
        } else if (auto m4 = seedRe.match(line); m4.hasMatch()) {
            Seed s;
            s.table = m4.captured(1);
            s.columns = splitList(m4.captured(2));
            s.match = m4.hasCaptured(3) ? splitList(m4.captured(3)) : QStringList{};
            s.ifEmpty = m4.hasCaptured(4);
            const Table* t = def.table(s.table);
            if (!t)
                fail(name, lineNo, QStringLiteral("seed of unknown table %1").arg(s.table));
            if (s.match.isEmpty() && !s.ifEmpty) {
                if (t->key.isEmpty())
                    fail(name, lineNo, QStringLiteral("seed of %1 needs match or ifempty").arg(s.table));
                s.match = t->key;
            }
            for (const QString& c : s.columns + s.match)
                if (!t->column(c))
                    fail(name, lineNo, QStringLiteral("seed names unknown column %1.%2").arg(s.table, c));
            for (const QString& c : s.match)
                if (!s.columns.contains(c))
                    fail(name, lineNo, QStringLiteral("seed of %1 must give its match column %2").arg(s.table, c));
            def.steps << s;
            mode = InSeed;
        } else {
            fail(name, lineNo, QStringLiteral("cannot read \"%1\"").arg(line));
        }
    }
    // Every index, drop and seed must name a table and columns that exist.
    for (const Step& s : def.steps) {
        if (const Trigger* t = std::get_if<Trigger>(&s); t && t->addRows.isEmpty() != t->removeRows.isEmpty())
            fail(name, 0, QStringLiteral("trigger %1 %2 needs both add rows and remove rows").arg(t->table, t->name));
        if (const Index* ix = std::get_if<Index>(&s)) {
            const Table* t = def.table(ix->table);
            if (!t)
                fail(name, 0, QStringLiteral("index %1 on unknown table %2").arg(ix->name, ix->table));
            for (const QString& c : ix->columns)
                if (!c.startsWith('(') && !t->column(c))
                    fail(name, 0, QStringLiteral("index %1 on unknown column %2.%3").arg(ix->name, ix->table, c));
        }
    }
    return def;
}

QStringList kinds()
{
    QStringList out;
    for (const QString& f : QDir(QStringLiteral(":/schema")).entryList({QStringLiteral("*.schema")}))
        out << f.chopped(7);
    return out;
}

const Definition& definition(const QString& kind)
{
    static QMutex mutex;
    static QHash<QString, Definition> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(kind);
    if (it != cache.end())
        return *it;
    QFile f(QStringLiteral(":/schema/%1.schema").arg(kind));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No database definition \"%1\"").arg(kind).toStdString());
    return *cache.insert(kind, parse(kind, QString::fromUtf8(f.readAll())));
}

int columnSize(const QString& kind, const QString& table, const QString& column)
{
    const Table* t = definition(kind).table(table);
    const Column* c = t ? t->column(column) : nullptr;
    return c && c->type == QLatin1String("text") ? c->width : 0;
}

QString textTooLong(const QString& kind, const QString& table, const QList<TextField>& fields)
{
    for (const TextField& f : fields) {
        const int width = columnSize(kind, table, f.column);
        if (width <= 0)
            continue;
        // Code points: a character outside the basic plane is one character to the server.
        const qsizetype length = f.value.toUcs4().size();
        if (length > width)
            return QStringLiteral("%1 may have at most %2 characters; it has %3.")
                .arg(f.caption)
                .arg(width)
                .arg(length);
    }
    return {};
}

void requireTextLengths(const QString& kind, const QString& table, const QList<TextField>& fields, const QString& step)
{
    const QString message = textTooLong(kind, table, fields);
    if (!message.isEmpty())
        throw DbError(DbError::Kind::Other, step, QString(), message);
}

QString sqlType(const Column& c, BackEnd backEnd)
{
    const QString& t = c.type;
    if (backEnd == BackEnd::Files) {
        if (t == QLatin1String("text") || t == QLatin1String("memo") || t == QLatin1String("date") ||
            t == QLatin1String("datetime"))
            return QStringLiteral("TEXT");
        if (t == QLatin1String("double") || t == QLatin1String("single") || t == QLatin1String("currency") ||
            t == QLatin1String("decimal"))
            return QStringLiteral("REAL");
        return QStringLiteral("INTEGER");
    }
    if (t == QLatin1String("text"))
        return QStringLiteral("varchar(%1)").arg(c.width);
    if (t == QLatin1String("memo"))
        return QStringLiteral("text");
    if (t == QLatin1String("date"))
        return QStringLiteral("date");
    if (t == QLatin1String("datetime"))
        return QStringLiteral("timestamp");
    if (t == QLatin1String("double") || t == QLatin1String("single") || t == QLatin1String("currency") ||
        t == QLatin1String("decimal"))
        return QStringLiteral("double precision");
    return QStringLiteral("integer");
}

namespace {

QVariant resolve(const QString& raw, const Column* col, const Context& ctx)
{
    if (raw.compare(QLatin1String("NULL"), Qt::CaseSensitive) == 0)
        return QVariant();
    if (raw == QLatin1String("$NewId"))
        return ctx.newId;
    if (raw == QLatin1String("$OldId"))
        return ctx.oldId;
    if (raw == QLatin1String("$Today"))
        return col && col->type == QLatin1String("datetime") ? QVariant(ctx.today.startOfDay()) : QVariant(ctx.today);
    if (raw == QLatin1String("$FrDate"))
        return ctx.frDate;
    if (raw == QLatin1String("$ToDate"))
        return ctx.toDate;
    if (!col)
        return raw;
    const QString& t = col->type;
    if (t == QLatin1String("text") || t == QLatin1String("memo"))
        return raw;
    if (t == QLatin1String("date"))
        return QDate::fromString(raw, Qt::ISODate);
    if (t == QLatin1String("datetime"))
        return QDateTime::fromString(raw, Qt::ISODate);
    if (t == QLatin1String("double") || t == QLatin1String("single") || t == QLatin1String("currency") ||
        t == QLatin1String("decimal"))
        return raw.toDouble();
    return raw.toLongLong();
}

}  // namespace

QString dialected(const Connection& cn, QString sql)
{
    static const QRegularExpression month(QStringLiteral(R"(\$Month\(([\w.]+)\))"));
    // The server's date_trunc of a date would go through the session's time zone.
    return sql.replace(month, cn.isServer()
                                  ? QStringLiteral("CAST(date_trunc('month', CAST(\\1 AS timestamp)) AS date)")
                                  : QStringLiteral("date(\\1, 'start of month')"));
}

namespace {

QString substituted(QString sql, const Context& ctx)
{
    sql.replace(QLatin1String("$NewId"), QString::number(ctx.newId));
    sql.replace(QLatin1String("$OldId"), QString::number(ctx.oldId));
    return sql;
}

void createTable(Connection& cn, const Table& t)
{
    QStringList cols;
    for (const Column& c : t.columns)
        cols << c.name + ' ' + sqlType(c, cn.backEnd());
    if (!t.key.isEmpty())
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.key.join(QStringLiteral(", ")));
    const bool unlogged = t.unlogged && cn.isServer();
    cn.execRaw(QStringLiteral("CREATE %1TABLE %2 (%3)")
                   .arg(unlogged ? QStringLiteral("UNLOGGED ") : QString(), t.name, cols.join(QStringLiteral(", "))),
               QStringLiteral("Create %1").arg(t.name));
}

// What a database already holds, read once per update: asking table by table,
// index by index and seed row by seed row cost a round trip each, which made
// opening a company on the server take seconds.
struct Catalog {
    QHash<QString, QStringList> columns;  // by lower-case table name
    QSet<QString> indexes;                // lower-case stored names
    QSet<QString> triggers;               // lower-case names
    QHash<QString, QString> sources;      // the server's trigger functions' bodies, by lower-case trigger name
    QSet<QString> filled;                 // fills run by this update
    QSet<QString> unlogged;               // the server's unlogged tables, lower-case
    bool server = false;
};

Catalog readCatalog(Connection& cn, bool withTriggers)
{
    Catalog c;
    c.server = cn.isServer();
    if (cn.isServer()) {
        if (withTriggers) {
            QSqlQuery t = cn.exec(
                QStringLiteral("select t.tgname, p.prosrc from pg_trigger t join pg_class c on c.oid = t.tgrelid "
                               "join pg_namespace n on n.oid = c.relnamespace join pg_proc p on p.oid = t.tgfoid "
                               "where n.nspname = current_schema() and not t.tgisinternal"),
                {}, QStringLiteral("Read structure"));
            while (t.next()) {
                const QString name = t.value(0).toString().toLower();
                c.triggers.insert(name);
                c.sources.insert(name, t.value(1).toString());
            }
        }
        // Columns of the tables and the indexes in one statement: every open
        // of a company runs this on each of its databases.
        QSqlQuery q =
            cn.exec(QStringLiteral(
                        "select c.relkind in ('i', 'I'), c.relname, a.attname, c.relpersistence = 'u' from pg_class c "
                        "join pg_namespace n on n.oid = c.relnamespace "
                        "left join pg_attribute a on a.attrelid = c.oid and c.relkind in ('r', 'p') "
                        "and a.attnum > 0 and not a.attisdropped "
                        "where n.nspname = current_schema() and c.relkind in ('r', 'p', 'i', 'I') "
                        "order by c.relname, a.attnum"),
                    {}, QStringLiteral("Read structure"));
        while (q.next()) {
            if (q.value(0).toBool())
                c.indexes.insert(q.value(1).toString().toLower());
            else if (!q.isNull(2))
                c.columns[q.value(1).toString().toLower()] << q.value(2).toString();
            if (!q.value(0).toBool() && q.value(3).toBool())
                c.unlogged.insert(q.value(1).toString().toLower());
        }
        return c;
    }
    QStringList tables;
    QSqlQuery q =
        cn.exec(QStringLiteral("select type, name from sqlite_master where type in ('table', 'index', 'trigger')"), {},
                QStringLiteral("Read structure"));
    while (q.next()) {
        const QString type = q.value(0).toString();
        if (type == QLatin1String("index"))
            c.indexes.insert(q.value(1).toString().toLower());
        else if (type == QLatin1String("trigger"))
            c.triggers.insert(q.value(1).toString().toLower());
        else
            tables << q.value(1).toString();
    }
    for (const QString& t : tables)
        c.columns.insert(t.toLower(), cn.columnNames(t));
    return c;
}

// fillAll: every column's fill, not only those of the columns added.
void updateTable(Connection& cn, Catalog& cat, const Table& t, const Context& ctx, bool fillAll)
{
    QStringList added;
    const QString key = t.name.toLower();
    if (!cat.columns.contains(key)) {
        createTable(cn, t);
        QStringList& cols = cat.columns[key];
        for (const Column& c : t.columns)
            cols << c.name;
        if (t.unlogged && cat.server)
            cat.unlogged.insert(key);
    } else {
        // An older database's table made before it was kept out of the log.
        if (t.unlogged && cat.server && !cat.unlogged.contains(key)) {
            cn.execRaw(QStringLiteral("ALTER TABLE %1 SET UNLOGGED").arg(t.name),
                       QStringLiteral("Unlogged %1").arg(t.name));
            cat.unlogged.insert(key);
        }
        QStringList& have = cat.columns[key];
        for (const Column& c : t.columns) {
            if (have.contains(c.name, Qt::CaseInsensitive))
                continue;
            cn.execRaw(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t.name, c.name, sqlType(c, cn.backEnd())),
                       QStringLiteral("Add %1.%2").arg(t.name, c.name));
            added << c.name;
            have << c.name;
        }
    }
    for (const Column& c : t.columns) {
        if (!c.hasFill || (!fillAll && !added.contains(c.name)))
            continue;
        cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(t.name, c.name), {resolve(c.fill, &c, ctx)},
                QStringLiteral("Fill %1.%2").arg(t.name, c.name));
    }
}

void updateIndex(Connection& cn, Catalog& cat, const Index& ix)
{
    // Index names repeat between tables, so ours are stored as table_name.
    const QString stored = (ix.table + '_' + ix.name).toLower();
    if (cat.indexes.contains(stored) || !onBackEnd(ix.on, cat.server))
        return;
    const QString create = QStringLiteral("CREATE %1INDEX %2_%3 ON %2 (%4)")
                               .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.table, ix.name,
                                    ix.columns.join(QStringLiteral(", "))) +
                           (ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    const QString step = QStringLiteral("Index %1.%2").arg(ix.table, ix.name);
    if (!ix.unique) {
        cn.execRaw(create, step);
        cat.indexes.insert(stored);
        return;
    }
    // Rows written before the index may repeat a key: the database still
    // opens, and a later update makes the index once they are put right.
    Transaction tr(cn);
    try {
        cn.execRaw(create, step);
        tr.commit();
        cat.indexes.insert(stored);
    } catch (const DbError& e) {
        if (!e.isIntegrity())
            throw;
    }
}

void dropColumn(Connection& cn, Catalog& cat, const DropColumn& d)
{
    auto it = cat.columns.find(d.table.toLower());
    if (it == cat.columns.end() || !it->contains(d.column, Qt::CaseInsensitive))
        return;
    // Values an older program wrote stay: only a column nobody filled goes.
    if (cn.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL").arg(d.table, d.column), {},
                  QStringLiteral("Drop %1.%2").arg(d.table, d.column)))
        return;
    cn.execRaw(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(d.table, d.column),
               QStringLiteral("Drop %1.%2").arg(d.table, d.column));
    it->removeIf([&](const QString& c) { return c.compare(d.column, Qt::CaseInsensitive) == 0; });
}

void dropIndex(Connection& cn, Catalog& cat, const DropIndex& d)
{
    const QString stored = (d.table + '_' + d.name).toLower();
    if (!cat.indexes.contains(stored) || !onBackEnd(d.on, cat.server))
        return;
    cn.execRaw(QStringLiteral("DROP INDEX %1_%2").arg(d.table, d.name),
               QStringLiteral("Drop index %1.%2").arg(d.table, d.name));
    cat.indexes.remove(stored);
}

bool setForm(const Connection& cn, const Trigger& t) { return cn.isServer() && !t.addRows.isEmpty(); }

// The names a trigger is stored under: on the file and for the server's set
// forms one per event, for the server's row form one.
QStringList triggerNames(const Connection& cn, const Trigger& t)
{
    const QString base = t.table + '_' + t.name;
    if (cn.isServer() && !setForm(cn, t))
        return {base};
    QStringList names;
    for (const char* event : {"add", "remove", "move"})
        names << base + '_' + QLatin1String(event);
    return names;
}

// Names an older program stored the trigger under: the server's row trigger
// of a trigger that now has set forms (its function bears the same name).
QStringList retiredNames(const Connection& cn, const Trigger& t)
{
    return setForm(cn, t) ? QStringList{t.table + '_' + t.name} : QStringList{};
}

void dropTriggers(Connection& cn, const Trigger& t, const QStringList& names, const QString& step)
{
    for (const QString& n : names)
        cn.execRaw(cn.isServer() ? QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(n, t.table)
                                 : QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(n),
                   step);
}

QString statements(const QStringList& list, const QString& prefix = {})
{
    QString out;
    for (const QString& s : list)
        out += prefix + s + QStringLiteral("; ");
    return out;
}

// The server's set forms: a statement trigger per event, as the written rows
// can be named only by a trigger of one event. An update passes on only the
// rows that moved (a key or an update column changed), as the row form's
// update of those columns does; rows left as they were cost nothing.
struct SetForm {
    QString name;
    QString event;
    QString referencing;
    QString source;  // the function's body as the server stores it
};

QList<SetForm> setForms(const Trigger& t, const QStringList& key, const QStringList& names)
{
    const auto source = [](const QString& body) { return QStringLiteral(" BEGIN %1RETURN NULL; END ").arg(body); };
    QList<SetForm> out{
        {names[0], QStringLiteral("INSERT"), QStringLiteral("NEW TABLE AS NewRows"), source(statements(t.addRows))},
        {names[1], QStringLiteral("DELETE"), QStringLiteral("OLD TABLE AS OldRows"), source(statements(t.removeRows))}};
    if (!key.isEmpty() && !t.updateColumns.isEmpty()) {
        QStringList same;
        for (const QString& k : key)
            same << QStringLiteral("b.%1 = a.%1").arg(k);
        QStringList moved, kept;
        for (const QString& c : t.updateColumns) {
            moved << QStringLiteral("b.") + c;
            kept << QStringLiteral("a.") + c;
        }
        // The rows of one side with no row of the other side alike in key and columns.
        const auto movedOf = [&](const QString& rows, const QString& side, const QString& other) {
            return QStringLiteral("WITH %1 AS (SELECT a.* FROM %2 a WHERE NOT EXISTS (SELECT 1 FROM %3 b WHERE %4 "
                                  "AND (%5) IS NOT DISTINCT FROM (%6))) ")
                .arg(rows, side, other, same.join(QStringLiteral(" AND ")), moved.join(QStringLiteral(", ")),
                     kept.join(QStringLiteral(", ")));
        };
        out << SetForm{names[2], QStringLiteral("UPDATE"), QStringLiteral("OLD TABLE AS OldAll NEW TABLE AS NewAll"),
                       source(statements(t.removeRows, movedOf(QStringLiteral("OldRows"), QStringLiteral("OldAll"),
                                                               QStringLiteral("NewAll"))) +
                              statements(t.addRows, movedOf(QStringLiteral("NewRows"), QStringLiteral("NewAll"),
                                                            QStringLiteral("OldAll"))))};
    } else {
        out << SetForm{names[2], QStringLiteral("UPDATE"), QStringLiteral("OLD TABLE AS OldRows NEW TABLE AS NewRows"),
                       source(statements(t.removeRows) + statements(t.addRows))};
    }
    return out;
}

void createSetFunction(Connection& cn, const SetForm& f, const QString& step)
{
    cn.execRaw(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$%2$$")
                   .arg(f.name, f.source),
               step);
}

void createSetTriggers(Connection& cn, const Trigger& t, const QStringList& key, const QStringList& names,
                       const QString& step)
{
    for (const SetForm& f : setForms(t, key, names)) {
        createSetFunction(cn, f, step);
        cn.execRaw(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 REFERENCING %4 FOR EACH STATEMENT "
                                  "EXECUTE PROCEDURE %1()")
                       .arg(f.name, f.event, t.table, f.referencing),
                   step);
    }
}

// Set forms an older program made with other statements: their kept rows are
// right (every form keeps them so), so only the functions are brought to
// this program's statements, without a fill.
// Under the write lock, and each body read again under it: two workstations
// opening the year at once would otherwise replace one function together,
// and the second would fail ("tuple concurrently updated").
void refreshSetFunctions(Connection& cn, const Catalog& cat, const Trigger& t, const QStringList& key,
                         const QStringList& names, const QString& step)
{
    bool locked = false;
    for (const SetForm& f : setForms(t, key, names)) {
        if (cat.sources.value(f.name.toLower()) == f.source)
            continue;
        if (!locked) {
            cn.lockForWrite(step);
            locked = true;
        }
        const QVariant now = cn.value(QStringLiteral("select p.prosrc from pg_trigger t join pg_class c on c.oid = "
                                                     "t.tgrelid join pg_namespace n on n.oid = c.relnamespace join "
                                                     "pg_proc p on p.oid = t.tgfoid where n.nspname = "
                                                     "current_schema() and lower(t.tgname) = ?"),
                                      {f.name.toLower()}, step);
        if (now.toString() != f.source)
            createSetFunction(cn, f, step);
    }
}

// The embedded file has a trigger per event, each with its statements; the
// server one function for all three, told apart by TG_OP, or the set forms'
// statement triggers. A trigger that is missing (or only partly there, or
// under an older name) is made afresh and its kept rows filled.
void updateTrigger(Connection& cn, Catalog& cat, const Trigger& written, const QStringList& key, bool keptTableNew)
{
    Trigger t = written;
    for (QStringList* list : {&t.fill, &t.add, &t.remove, &t.addRows, &t.removeRows})
        for (QString& s : *list)
            s = dialected(cn, s);
    const QString base = t.table + '_' + t.name;
    const QString step = QStringLiteral("Trigger %1.%2").arg(t.table, t.name);
    const QString onUpdate = t.updateColumns.isEmpty()
                                 ? QStringLiteral("UPDATE")
                                 : QStringLiteral("UPDATE OF ") + t.updateColumns.join(QStringLiteral(", "));
    const QStringList names = triggerNames(cn, t);
    const QStringList retired = retiredNames(cn, t);
    const auto present = [&](const QString& n) { return cat.triggers.contains(n.toLower()); };
    // A kept table made by this update is filled though its triggers stood.
    if (!keptTableNew && std::all_of(names.begin(), names.end(), present) &&
        std::none_of(retired.begin(), retired.end(), present)) {
        if (setForm(cn, t))
            refreshSetFunctions(cn, cat, t, key, names, step);
        return;
    }
    dropTriggers(cn, t, names + retired, step);
    for (const QString& n : retired)
        cn.execRaw(QStringLiteral("DROP FUNCTION IF EXISTS %1()").arg(n), step);
    if (setForm(cn, t)) {
        createSetTriggers(cn, t, key, names, step);
    } else if (cn.isServer()) {
        cn.execRaw(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "IF TG_OP <> 'INSERT' THEN %2END IF; IF TG_OP <> 'DELETE' THEN %3END IF; "
                                  "RETURN NULL; END $$")
                       .arg(base, statements(t.remove), statements(t.add)),
                   step);
        cn.execRaw(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR DELETE OR %2 ON %3 FOR EACH ROW "
                                  "EXECUTE PROCEDURE %1()")
                       .arg(base, onUpdate, t.table),
                   step);
    } else {
        const QString create = QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW BEGIN %4END");
        cn.execRaw(create.arg(names[0], QStringLiteral("INSERT"), t.table, statements(t.add)), step);
        cn.execRaw(create.arg(names[1], QStringLiteral("DELETE"), t.table, statements(t.remove)), step);
        cn.execRaw(create.arg(names[2], onUpdate, t.table, statements(t.remove + t.add)), step);
    }
    // Made first, so that on the server no row slips in between the fill and
    // the trigger. Two triggers keeping one table share its fill: it runs once.
    const QString fill = t.fill.join(QLatin1Char('\n'));
    if (!cat.filled.contains(fill))
        for (const QString& f : t.fill)
            cn.execRaw(f, step);
    cat.filled.insert(fill);
    for (const QString& n : retired)
        cat.triggers.remove(n.toLower());
    for (const QString& n : names)
        cat.triggers.insert(n.toLower());
}

// One form for a key value whatever the back end returned, compared as the
// databases compare a bound value: numbers as numbers, dates as ISO text.
QString keyForm(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: break;
    }
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok ? QString::number(d, 'g', 17) : v.toString();
}

QString keyForm(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values)
        parts << keyForm(v);
    return parts.join(QChar(0x1f));
}

void applySeed(Connection& cn, const Definition& def, const Seed& s, const Context& ctx)
{
    const Table* t = def.table(s.table);
    if (s.ifEmpty && cn.exists(QStringLiteral("SELECT 1 FROM %1").arg(s.table)))
        return;
    const QString insert = SqlText::insert(s.table, s.columns);
    // The keys the table holds, read once, instead of a probe per row.
    QSet<QString> present;
    if (!s.match.isEmpty()) {
        QSqlQuery q = cn.exec(QStringLiteral("SELECT %1 FROM %2").arg(s.match.join(QStringLiteral(", ")), s.table), {},
                              QStringLiteral("Seed %1").arg(s.table));
        while (q.next()) {
            QVariantList key;
            for (int i = 0; i < s.match.size(); ++i)
                key << q.value(i);
            present.insert(keyForm(key));
        }
    }
    for (const QStringList& row : s.rows) {
        QVariantList values;
        for (int i = 0; i < s.columns.size(); ++i)
            values << resolve(row[i], t->column(s.columns[i]), ctx);
        if (!s.match.isEmpty()) {
            QVariantList key;
            for (const QString& m : s.match)
                key << values[s.columns.indexOf(m)];
            const QString k = keyForm(key);
            if (present.contains(k))
                continue;
            present.insert(k);
        }
        cn.execute(insert, values, QStringLiteral("Seed %1").arg(s.table));
    }
}

// How far the database is behind the definition: a table or a column
// missing is a database of an older program; only indexes or kept tables
// missing (each made whole by its own step: a kept table by its triggers'
// fill), one that a program with every other table and column made. Unique
// indexes do not count, since rows that repeat a key keep theirs missing
// until they are put right.
enum class Behind { No, Additions, Structure };

Behind behind(const Catalog& cat, const Definition& def)
{
    QSet<QString> kept;
    for (const Step& s : def.steps)
        if (const Trigger* tg = std::get_if<Trigger>(&s))
            kept.insert(tg->name.toLower());
    Behind out = Behind::No;
    for (const Step& s : def.steps) {
        if (const Table* t = std::get_if<Table>(&s)) {
            const auto it = cat.columns.find(t->name.toLower());
            if (it == cat.columns.end() && kept.contains(t->name.toLower())) {
                out = Behind::Additions;
                continue;
            }
            if (it == cat.columns.end())
                return Behind::Structure;
            for (const Column& c : t->columns)
                if (!it->contains(c.name, Qt::CaseInsensitive))
                    return Behind::Structure;
        } else if (const Index* ix = std::get_if<Index>(&s)) {
            if (!ix->unique && onBackEnd(ix->on, cat.server) &&
                !cat.indexes.contains((ix->table + '_' + ix->name).toLower()))
                out = Behind::Additions;
        }
    }
    return out;
}

QString databaseLabel(const Connection& cn) { return cn.isServer() ? cn.name() : QFileInfo(cn.name()).fileName(); }

}  // namespace

void update(Connection& cn, const Definition& def, const Context& ctx, Mode mode)
{
    // One transaction: a database is either brought up to date or left as it
    // was, and the failing statement is named instead of skipped.
    try {
        Transaction tr(cn);
        const bool withTriggers = std::any_of(def.steps.begin(), def.steps.end(),
                                              [](const Step& s) { return std::holds_alternative<Trigger>(s); });
        Catalog cat = readCatalog(cn, withTriggers);
        QSet<QString> keptNew;  // kept tables this update makes
        for (const Step& s : def.steps)
            if (const Trigger* tg = std::get_if<Trigger>(&s); tg && !cat.columns.contains(tg->name.toLower()))
                keptNew.insert(tg->name.toLower());
        // An older database gets the whole run once: the fills of the rows
        // it holds and the repairs its program left to do. One that lacks
        // only indexes or kept tables has had every column since it was
        // made, each filled when it came, so it gets the repairs without the
        // fills, which scan every table once a column.
        const Behind late = mode == Mode::Full ? Behind::Structure : behind(cat, def);
        const bool fillAll = late == Behind::Structure;
        const bool repair = late != Behind::No;
        for (const Step& s : def.steps) {
            if (const Table* t = std::get_if<Table>(&s))
                updateTable(cn, cat, *t, ctx, fillAll);
            else if (const Index* ix = std::get_if<Index>(&s))
                updateIndex(cn, cat, *ix);
            else if (const DropColumn* d = std::get_if<DropColumn>(&s))
                dropColumn(cn, cat, *d);
            else if (const DropIndex* di = std::get_if<DropIndex>(&s))
                dropIndex(cn, cat, *di);
            else if (const Sql* q = std::get_if<Sql>(&s); q && repair) {
                const QString text = substituted(q->text, ctx);
                cn.execRaw(text, text);
                const QSet<QString> filled = cat.filled;
                cat = readCatalog(cn, withTriggers);  // a repair statement may change the structure
                cat.filled = filled;
            } else if (const Seed* sd = std::get_if<Seed>(&s))
                applySeed(cn, def, *sd, ctx);
            else if (const Trigger* tg = std::get_if<Trigger>(&s))
                updateTrigger(cn, cat, *tg, def.table(tg->table)->key, keptNew.contains(tg->name.toLower()));
        }
        tr.commit();
    } catch (const DbError& e) {
        // The advice stays apart, so the error keeps saying what to do.
        QString driver = e.description();
        if (!e.advice().isEmpty() && driver.endsWith(e.advice()))
            driver = driver.chopped(e.advice().size()).trimmed();
        throw DbError(e.kind(), e.step(), e.nativeCode(),
                      QStringLiteral("The structure of the database %1 could not be brought up to date; nothing in "
                                     "it was changed. Failed: %2.\n%3")
                          .arg(databaseLabel(cn), e.step(), driver),
                      e.advice(), e.problem());
    }
}

namespace {

QList<const Trigger*> triggersOn(const QString& kind, const QStringList& tables)
{
    QList<const Trigger*> out;
    for (const Step& s : definition(kind).steps)
        if (const Trigger* t = std::get_if<Trigger>(&s); t && tables.contains(t->table, Qt::CaseInsensitive))
            out << t;
    return out;
}

}  // namespace

void pauseTriggers(Connection& cn, const QString& kind, const QStringList& tables)
{
    for (const Trigger* t : triggersOn(kind, tables))
        dropTriggers(cn, *t, triggerNames(cn, *t) + retiredNames(cn, *t),
                     QStringLiteral("Trigger %1.%2").arg(t->table, t->name));
}

void resumeTriggers(Connection& cn, const QString& kind, const QStringList& tables)
{
    Catalog cat = readCatalog(cn, true);
    for (const Trigger* t : triggersOn(kind, tables))
        updateTrigger(cn, cat, *t, definition(kind).table(t->table)->key, false);
}

}  // namespace Schema
