#include "exchange/AccessSource.h"

#include "core/BulkInsert.h"
#include "core/Connection.h"
#include "core/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTime>

#include <filesystem>
#include <memory>
#include <vector>

#ifdef KV_HAVE_LIBMDB
#include <mdbtools.h>
#endif

namespace AccessSource {

namespace {

#ifdef KV_HAVE_LIBMDB
// Our codes are libmdb's.
static_assert(int(Bool) == MDB_BOOL && int(Byte) == MDB_BYTE && int(Int) == MDB_INT && int(LongInt) == MDB_LONGINT &&
              int(Money) == MDB_MONEY && int(Float) == MDB_FLOAT && int(Double) == MDB_DOUBLE &&
              int(DateTime) == MDB_DATETIME && int(Binary) == MDB_BINARY && int(Text) == MDB_TEXT &&
              int(Ole) == MDB_OLE && int(Memo) == MDB_MEMO && int(RepId) == MDB_REPID && int(Numeric) == MDB_NUMERIC);
#endif

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Dates as the copy asks libmdb for them, then libmdb's own default
// (two-digit years, as Access reads them: 00 to 29 are 2000 to 2029).
QVariant dateFrom(const QString& s)
{
    const QString date = s.section(QLatin1Char(' '), 0, 0);
    const QString rest = s.section(QLatin1Char(' '), 1).trimmed();
    QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(date, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(date, QStringLiteral("MM/dd/yy"));
        if (d.isValid() && d.year() < 1930)
            d = d.addYears(100);
    }
    if (!d.isValid())
        return s;
    if (rest.isEmpty())
        return d;
    const QTime t = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        return s;
    if (t == QTime(0, 0))
        return d;
    return QDateTime(d, t);
}

void removeDatabase(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

#ifdef KV_HAVE_LIBMDB

// Big enough for the memo columns of the older edition.
constexpr size_t kBindSize = 256 * 1024;

struct Handle {
    MdbHandle* mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct TableDef {
    MdbTableDef* table = nullptr;
    ~TableDef()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

// Reads one table into the writer; false with the reason when libmdb cannot.
bool readTable(MdbHandle* mdb, MdbCatalogEntry* entry, Writer& out, const QString& mdbPath, QString& why)
{
    const QString name = QString::fromUtf8(entry->object_name);
    TableDef def;
    def.table = mdb_read_table(entry);
    if (!def.table || !mdb_read_columns(def.table)) {
        why = QStringLiteral("The table \"%1\" of \"%2\" could not be read: the file may be damaged.")
                  .arg(name, native(mdbPath));
        return false;
    }
    mdb_rewind_table(def.table);
    MdbTableDef* t = def.table;
    const unsigned n = t->num_cols;
    std::vector<std::vector<char>> bound(n, std::vector<char>(kBindSize + 1));
    std::vector<int> lengths(n, 0);
    std::vector<MdbColumn*> columns(n);
    QList<Writer::Column> described;
    for (unsigned j = 0; j < n; ++j) {
        columns[j] = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, j));
        mdb_bind_column(t, int(j) + 1, bound[j].data(), &lengths[j]);
        described.append({QString::fromUtf8(columns[j]->name), columns[j]->col_type});
    }
    out.table(name, described);
    QList<QByteArray> row(n);
    while (mdb_fetch_row(t)) {
        for (unsigned j = 0; j < n; ++j) {
            MdbColumn* c = columns[j];
            row[j].clear();
            if (c->col_type == Ole) {
                // The bound value is only the reference to the object's pages.
                if (lengths[j] > 0) {
                    size_t size = 0;
                    void* data = mdb_ole_read_full(mdb, c, &size);
                    if (data)
                        row[j] = QByteArray(static_cast<const char*>(data), qsizetype(size));
                    g_free(data);
                }
            } else {
                row[j] = QByteArray(bound[j].data(), std::max(0, lengths[j]));
            }
        }
        out.row(row);
    }
    return true;
}

bool readAccess(const QString& mdbPath, Writer& out, QString& why)
{
    Handle h;
    h.mdb = mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS);
    const QString notAccess =
        QStringLiteral("The file \"%1\" is not an Access database, or it is damaged.").arg(native(mdbPath));
    if (!h.mdb) {
        why = notAccess;
        return false;
    }
    // Dates in full (the default writes two-digit years in the locale's order).
    mdb_set_date_fmt(h.mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_shortdate_fmt(h.mdb, "%Y-%m-%d");
    mdb_set_boolean_fmt_numbers(h.mdb);
    mdb_set_bind_size(h.mdb, kBindSize);
    if (!mdb_read_catalog(h.mdb, MDB_TABLE)) {
        why = notAccess;
        return false;
    }
    for (unsigned i = 0; i < h.mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        if (!readTable(h.mdb, entry, out, mdbPath, why))
            return false;
    }
    return true;
}

#else

bool readAccess(const QString&, Writer&, QString&) { return false; }

#endif

}  // namespace

Writer::Writer(Connection& cn) : m_cn(cn) {}

void Writer::table(const QString& name, const QList<Column>& columns)
{
    finish();
    m_table = quoted(name);
    m_step = QStringLiteral("Copying %1").arg(name);
    m_types.clear();
    m_columns.clear();
    QStringList definitions;
    for (const Column& c : columns) {
        m_types << c.type;
        m_columns.append({quoted(c.name), 0});
        definitions << quoted(c.name) + QLatin1Char(' ') + sqliteType(c.type);
    }
    m_cn.execRaw(QStringLiteral("CREATE TABLE %1 (%2)").arg(m_table, definitions.join(QStringLiteral(", "))), m_step);
}

void Writer::row(const QList<QByteArray>& values)
{
    if (m_columns.isEmpty())
        return;
    QVariantList row;
    row.reserve(m_types.size());
    for (qsizetype j = 0; j < m_types.size(); ++j)
        row << fromMdbText(m_types[j], values.value(j));
    m_rows << row;
    if (m_rows.size() >= 2000)
        finish();
}

void Writer::finish()
{
    if (m_rows.isEmpty())
        return;
    BulkInsert::Insert(
        m_cn, m_table, m_columns, m_rows.size(), [&](qsizetype i, QVariantList& params) { params += m_rows.at(i); },
        m_step);
    m_rows.clear();
}

bool available()
{
#ifdef KV_HAVE_LIBMDB
    return true;
#else
    return false;
#endif
}

QString sqliteType(int mdbColType)
{
    Schema::Column c;
    switch (mdbColType) {
    case Money: c.type = QStringLiteral("currency"); break;
    case Float:
    case Double:
    case Numeric: c.type = QStringLiteral("double"); break;
    case DateTime: c.type = QStringLiteral("datetime"); break;
    case Binary:
    case Ole: return QStringLiteral("BLOB");
    case Bool:
    case Byte:
    case Int:
    case LongInt: c.type = QStringLiteral("long"); break;
    default: c.type = QStringLiteral("memo"); break;
    }
    return Schema::sqlType(c, BackEnd::Files);
}

QVariant fromMdbText(int mdbColType, const QByteArray& text)
{
    if (mdbColType == Bool) {
        const QString s = QString::fromUtf8(text).trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("-1") || s == QLatin1String("true") ||
                       s == QLatin1String("yes")
                   ? 1
                   : 0;
    }
    if (text.isEmpty())
        return {};
    if (mdbColType == Binary || mdbColType == Ole)
        return text;
    const QString s = QString::fromUtf8(text);
    bool ok = false;
    switch (mdbColType) {
    case Byte:
    case Int:
    case LongInt: {
        const qlonglong v = s.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : QVariant(s);
    }
    case Money:
    case Float:
    case Double:
    case Numeric: {
        const double v = s.trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant(s);
    }
    case DateTime: return dateFrom(s.trimmed());
    default: return s;
    }
}

bool writeSqlite(const QString& sqlitePath, const std::function<bool(Writer&, QString&)>& fill, QString* error)
{
    QString why;
    // Written beside the target and put in its place only when whole.
    const QString part = sqlitePath + QStringLiteral(".part");
    removeDatabase(part);
    bool ok = false;
    try {
        std::shared_ptr<Connection> cn = Connection::openSqlite(part, true);
        Transaction tr(*cn);
        Writer w(*cn);
        ok = fill(w, why);
        if (ok) {
            w.finish();
            tr.commit();
        }
    } catch (const DbError& e) {
        ok = false;
        why = QStringLiteral("The copy \"%1\" could not be written: %2").arg(native(sqlitePath), e.description());
    }
    if (ok) {
        // Replaces an earlier file in one step; it stays when this fails.
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(sqlitePath).toStdString(), ec);
        ok = !ec;
        if (ok) {
            // The earlier file's log must not be read into the new one.
            QFile::remove(sqlitePath + QStringLiteral("-wal"));
            QFile::remove(sqlitePath + QStringLiteral("-shm"));
        } else {
            why = QStringLiteral("The copy could not be saved as \"%1\".").arg(native(sqlitePath));
        }
    }
    if (!ok) {
        removeDatabase(part);
        if (error)
            *error = why;
    }
    return ok;
}

bool copyToSqlite(const QString& mdbPath, const QString& sqlitePath, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!available())
        return fail(QStringLiteral("This copy of the program cannot read Access files: it was built without "
                                   "mdbtools (libmdb)."));
    if (!QFileInfo(mdbPath).isFile())
        return fail(QStringLiteral("The Access file \"%1\" was not found.").arg(native(mdbPath)));
    return writeSqlite(
        sqlitePath, [&](Writer& out, QString& why) { return readAccess(mdbPath, out, why); }, error);
}

}  // namespace AccessSource
