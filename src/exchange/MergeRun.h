// The state one merge or import run shares between its steps: the name
// look-ups of the masters, the source's rows and the run's log lines. The
// document copiers live in files of their own and work on the same run.
#pragma once

#include "core/Schema.h"
#include "core/SqlText.h"
#include "exchange/CompanyMerge.h"

#include <QHash>
#include <QSqlRecord>

#include <memory>

namespace CompanyMerge {

// A master found by its name: its key, name and company columns.
struct NameTable {
    QString table, key, name, company;
};

const NameTable& nameTable(const QString& table);
// Names are matched trimmed and upper-cased.
QString key(const QString& name);
// A column of a source row; empty when the source has no such column.
QVariant field(const QSqlRecord& r, const QString& column);
QString textOf(const QSqlRecord& r, const QString& column);
// Positions of columns in rows of one shape (a family's rows of one table),
// each found once by name so that a row is then read by position.
class ColumnIndex {
public:
    explicit ColumnIndex(const QSqlRecord& shape = {}) : m_shape(shape) {}
    int of(const QString& column) const;  // -1 when the rows have no such column
    QVariant value(const QSqlRecord& r, const QString& column) const
    {
        const int i = of(column);
        return i < 0 ? QVariant() : r.value(i);
    }

private:
    QSqlRecord m_shape;
    mutable QHash<QString, int> m_pos;
};
// A key read from any column type (text, double, integer).
long long idOf(const QVariant& v);
// A document's kind, prefix (trimmed, without regard to case) and number:
// what the open year must not hold twice.
QString docKey(long long docId, const QString& prefix, long long docNo);

// Rows of one table of the source company.
using Rows = QList<QSqlRecord>;

class Run;

// Name look-ups of one master: the open company's names read once, the
// source's names read once, and the next key; kept for the whole run.
class Names {
public:
    Names(Run& run, const NameTable& t) : m_run(run), m_t(t) {}
    long long find(const QString& name);
    void add(const QString& name, long long id)
    {
        loadTarget();
        m_byName.insert(key(name), id);
        m_translated.clear();
    }
    // The source row's name; false when the source has no such row.
    bool sourceName(long long srcId, QString& name);
    // The open company's id of the source row's name; 0 when either is missing.
    long long translate(const QVariant& srcId);
    long long next(long long floor = 1);

private:
    void loadTarget();
    Run& m_run;
    NameTable m_t;
    bool m_targetRead = false, m_sourceRead = false;
    QHash<QString, long long> m_byName;
    QHash<long long, QString> m_sourceNames;
    QHash<long long, long long> m_translated;  // source id to open company's id
    long long m_next = 0;
};

class Run {
public:
    Run(AppState& st, const Source& src, Kind kind, const Progress& progress)
        : st(st), src(src), kind(kind), progress(progress)
    {
    }

    AppState& st;
    const Source& src;
    Kind kind;
    const Progress& progress;
    QStringList lines;
    QHash<QString, std::shared_ptr<Names>> names;
    QHash<QString, long long> nextKeys;
    QString stepTitle;

    // The source year's database and its first day, opened by the document
    // step; documents are written to the open year's database.
    ConnectionPtr srcYear;
    QDate srcFrDate;
    // The due date of the open items the copied documents write.
    QDate runDate = QDate::currentDate();
    int documentsAtOnce = 2000;  // as Choice says

    // The open items this run wrote, by the source document's voucher (0
    // for an opening balance), the open company's account and the side, and
    // the source vouchers of the documents it copied with their new ids: the
    // settlements step sets the source's adjustments between them.
    struct ItemWritten {
        long long agA1Id = 0;
        double amount = 0;
    };
    QHash<QString, ItemWritten> items;
    QHash<long long, long long> vouchers;
    static QString itemKey(long long srcFile1Id, long long actId, const QString& effect)
    {
        return QStringLiteral("%1|%2|%3").arg(srcFile1Id).arg(actId).arg(effect.trimmed());
    }
    void itemWritten(long long srcFile1Id, long long actId, const QString& effect, long long agA1Id, double amount)
    {
        if (agA1Id > 0)
            items.insert(itemKey(srcFile1Id, actId, effect), {agA1Id, amount});
    }
    // The modules whose links name a trade document's voucher: this
    // edition's batch documents, or the older edition's.
    QList<int> tradeModules() const { return merge() ? QList<int>{20} : QList<int>{2, 6}; }

    Connection& mst() { return *st.gcnMst; }
    Connection& srcMst() { return *src.mst; }
    Connection& year() { return *st.gcnYear; }
    bool merge() const { return kind == Kind::Merge; }

    Names& namesOf(const QString& table)
    {
        auto it = names.find(table);
        if (it == names.end())
            it = names.insert(table, std::make_shared<Names>(*this, nameTable(table)));
        return **it;
    }

    // Next value of a key column other than a name table's own.
    long long nextOf(const QString& table, const QString& column)
    {
        const QString k = table + QLatin1Char('.') + column;
        auto it = nextKeys.find(k);
        if (it == nextKeys.end())
            it = nextKeys.insert(
                k, idOf(mst().value(QStringLiteral("SELECT max(%1) FROM %2").arg(column, table), {}, stepTitle)) + 1);
        return (*it)++;
    }

    void start(const QString& title)
    {
        stepTitle = title;
        if (progress.title)
            progress.title(title);
    }
    void sub(int value)
    {
        if (progress.subSteps)
            progress.subSteps(std::max(value, 0), value < 0 ? 0 : merge() ? 12 : 10);
    }
    void row(int value, int rows)
    {
        if (progress.rows)
            progress.rows(value, rows);
    }
    void end(const QString& title)
    {
        if (progress.stepDone)
            progress.stepDone(title);
    }
    void count(const QString& text, int n) { lines << text + QString::number(n); }
    void note(const QString& text) { lines << text; }

    // Every row of a source table, of the source company when it has one.
    Rows sourceRows(const QString& table, const QString& companyColumn, const QString& order)
    {
        if (!srcMst().tableExists(table)) {
            note(QStringLiteral("%1: the source has no table %2; nothing copied from it.").arg(stepTitle, table));
            return {};
        }
        QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
        QVariantList params;
        if (!companyColumn.isEmpty()) {
            sql += QStringLiteral(" WHERE %1 = ?").arg(companyColumn);
            params << src.company.newId;
        }
        sql += QStringLiteral(" ORDER BY ") + order;
        QSqlQuery q = srcMst().exec(sql, params, stepTitle);
        Rows rows;
        while (q.next())
            rows << q.record();
        return rows;
    }
    // Rows of a source table owned by a row of another, by the owner's key.
    QHash<long long, Rows> sourceRowsBy(const QString& table, const QString& ownerColumn, const QString& order)
    {
        QHash<long long, Rows> by;
        for (const QSqlRecord& r : sourceRows(table, {}, order))
            by[idOf(field(r, ownerColumn))] << r;
        return by;
    }

    // A source value in the type of the open company's column. A date that
    // is not one is left empty with a note naming the row.
    QVariant typed(const QString& table, const QString& column, const QVariant& v, const QString& whose)
    {
        const Schema::Table* t = Schema::definition(QStringLiteral("masters")).table(table);
        const Schema::Column* c = t ? t->column(column) : nullptr;
        const QString type = c ? c->type : QStringLiteral("text");
        if (type == QLatin1String("text") || type == QLatin1String("memo"))
            return SqlText::notNull(SqlText::text(v));
        if (v.isNull() || !v.isValid())
            return QVariant();
        if (type == QLatin1String("date") || type == QLatin1String("datetime")) {
            const QDate d = toDate(v);
            if (!d.isValid()) {
                note(QStringLiteral("%1: %2 of \"%3\" is not a date (\"%4\"); left empty.")
                         .arg(stepTitle, column, whose, v.toString()));
                return QVariant();
            }
            return type == QLatin1String("date") ? QVariant(d) : QVariant(toDateTime(v));
        }
        if (type == QLatin1String("double") || type == QLatin1String("single") || type == QLatin1String("currency") ||
            type == QLatin1String("decimal"))
            return v.toDouble();
        return idOf(v);
    }

    void insert(const QString& table, const QStringList& columns, const QVariantList& values)
    {
        mst().execute(SqlText::insert(table, columns), values, stepTitle);
    }
};

// The rows of a query over every column of a table (as alias): "SELECT
// alias.col, ... " followed by tail (its FROM and the rest). The rows are read
// by position, so no driver is asked for a row's columns while others wait.
Rows readRows(Connection& cn, const QString& table, const QString& alias, const QString& tail,
              const QVariantList& params, const QString& step);

// The masters' steps of a run, in their fixed order, on the run's open
// transaction of the masters database.
void copyMasterSteps(Run& r);
// A database of the source's place by its file name (the source year's);
// a name that is no plain file name of the place is refused. Throws DbError.
ConnectionPtr openSourceDb(const Source& src, const QString& fileName);

// One family of documents as the document step hands it to its copier: the
// document kinds it covers (DocIdDef's DocId values, or the voucher kinds'
// fixed list) and, for the families read from DocIdDef, the type code.
struct DocFamily {
    QString title;      // shown while the family is copied
    QString countLine;  // "Sales Invoice Merged : "
    QList<int> docIds;
    QString docType;  // "SALE", "PURC", ...; empty for the fixed lists
};

// The document copiers. Each copies the source year's documents of the
// family that fall within the open year and returns how many it copied;
// the step writes the family's count line, except for the opening balances,
// the opening stock and the quotations, whose copiers write their own.
int copyBills(Run& r, const DocFamily& f);             // sales, purchase and their returns
int copyOpeningBalances(Run& r, const DocFamily& f);   // writes its own line
int copyChallans(Run& r, const DocFamily& f);          // delivery challans and goods received notes
int copyOpeningStock(Run& r, const DocFamily& f);      // writes its own line
int copyQuotations(Run& r, const DocFamily& f);        // writes its own line
int copyStockAdjustments(Run& r, const DocFamily& f);  // excess and shortage of stock
int copyCashNotes(Run& r, const DocFamily& f);         // cash deposits and withdrawals
int copyVouchers(Run& r, const DocFamily& f);          // receipts, payments, journals, debit and credit notes
// After the families: the source's bill-wise adjustments made by a copied
// document against an item this run wrote, each taken off the adjusting
// document's own item, so that every party's outstanding is the source's.
void copySettlements(Run& r);

}  // namespace CompanyMerge
