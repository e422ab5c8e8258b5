// Runs a report definition: reads its rows through the connection its data
// source names (fixed filter and selection formula with bound values) and
// lays them out into pages. Throws ReportError.
#pragma once

#include "core/AppState.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportDocument.h"

#include <QByteArray>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <vector>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ReportBuilder {

// Formula values by lower-case name ("compname" -> "Test Pharma").
using Formulas = QHash<QString, QString>;

// Reads a formula text as the windows write it: a name, "=", and a value
// in single quotes ("CompName= 'Test Pharma'"); quoted pieces joined by '+'
// are joined; a doubled quote stands for itself. Throws ReportError.
QPair<QString, QString> parseFormula(const QString& text);

// A date as "dd/MM/yyyy", the same text as QDate::toString gives for it.
QString dayMonthYear(const QDate& d);

// The connection of a data source ("masters" gcnMst, "year" gcnYear,
// "datawork" gcnDatWk ...); null when the name is unknown or it is not open.
ConnectionPtr connection(const AppState& st, const QString& data);

// The query the definition runs, with its values (for the tests and the log).
struct Query {
    QString sql;
    QVariantList params;
    QStringList fields;  // Table.Column of each selected value, in order
    // The text after the selected values up to its order, and the order's
    // terms: a read that sorts less is made of them.
    QString from;
    QStringList order;
    // The selection's conditions on looked-up tables, which another database
    // holds: they sort the rows out once the look-ups have filled them.
    SelectionFormula::NodePtr afterLookups;
    // A table's rows read under their header's row (a bill's lines under
    // their bill) whose order is the headers' up to their key and then the
    // rows' own whole numbers: the server can read the headers alone in
    // that order, then their rows by a slice of the headers' keys at a time
    // (the keys' array the rows' first value), each row put under its header.
    struct HeadRows {
        std::shared_ptr<const Query> head;  // the header's fields, then its key
        QString rowsSql;                    // the rows' fields, their key, then their order's terms
        QVariantList rowsParams;
        QList<int> headFields;  // each header field's place in fields
        QList<int> rowFields;   // each row field's place in fields
        int rowOrder = 0;       // the rows' order terms
    };
    std::optional<HeadRows> headRows;
};
Query query(const AppState& st, const ReportDefinition& def, const QString& selectionFormula);

// What a run hands one subreport: a selection of its own (none: the
// report's) and formulas over the report's.
struct SubreportInput {
    std::optional<QString> selection;
    Formulas formulas;
};
using Subreports = QHash<QString, SubreportInput>;  // by lower-case subreport name

ReportDocument build(const AppState& st, const ReportDefinition& def, const QString& selectionFormula,
                     const Formulas& formulas, const Subreports& subreports = {});

// Lays out rows already read (values in the order of Query::fields).
ReportDocument layout(const ReportDefinition& def, const QStringList& fields, const QList<QVariantList>& rows,
                      const Formulas& formulas, const QHash<QString, QString>& fieldTypes = {});

// Rows a caller keeps in records of its own while a report grows over them:
// a row's values are asked for only when its line is laid out (and the
// totalled ones as the rows come), so a long run holds no list of values.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual qsizetype size() const = 0;
    // The value of the row's field (its place in the report's fields).
    virtual QVariant value(qsizetype row, int field) const = 0;
    // The row's values when the source keeps them as a list; else nullptr.
    virtual const QVariantList* row(qsizetype) const { return nullptr; }
    // The row's values of the fields put at their places in out (as value() gives them).
    virtual void values(qsizetype row, const QList<int>& fields, QVariantList& out) const
    {
        for (int f : fields)
            out[f] = value(row, f);
    }
    // The row's value of the field when the source keeps it as a number;
    // none when it does not (value() gives it then).
    virtual std::optional<double> number(qsizetype, int) const { return std::nullopt; }
    // A value as value() gives it, without a QVariant for the plain kinds:
    // type is its QMetaType id (UnknownType for none), whole an Int's or a
    // LongLong's, real a Double's, day a QDate's Julian day, text a
    // QString's; any other value stands in other (type then QMetaType::User).
    struct Typed {
        int type = QMetaType::UnknownType;
        qint64 whole = 0;
        double real = 0;
        qint64 day = 0;
        QString text;
        QVariant other;
        // A source that keeps the text may point at it instead of copying it
        // into text (a year's lines are millions of texts); the reader
        // clears it before it asks.
        const QString* kept = nullptr;
    };
    virtual void typed(qsizetype row, int field, Typed& out) const
    {
        out.type = QMetaType::User;
        out.other = value(row, field);
    }
    // Whether the two rows hold the very same value of the field as they
    // are kept (false: not known), so that a day's lines need not be
    // compared value by value for their group.
    virtual bool sameAs(qsizetype, qsizetype, int) const { return false; }
};

// Rows given as lists of values.
class ValueRows : public RowSource {
public:
    qsizetype size() const override;
    QVariant value(qsizetype row, int field) const override;
    const QVariantList* row(qsizetype row) const override { return &rows[row]; }
    QList<QVariantList> rows;
};

// The rows of a source from a library below this one, by its size() and
// value(row, field).
template <class Rows>
class RowsOf : public RowSource {
public:
    explicit RowsOf(std::shared_ptr<const Rows> rows) : m_rows(std::move(rows)) {}
    qsizetype size() const override { return m_rows->size(); }
    QVariant value(qsizetype row, int field) const override { return m_rows->value(row, field); }

private:
    std::shared_ptr<const Rows> m_rows;
};

// Rows kept a column at a time, each value in its own kind (a whole number,
// a double, a date, a text shared with the equal ones before it), given
// back as the same QVariant it was put in as: a year's register is 800,000
// rows of twenty values, too many for a list of values a row.
class TypedRows : public RowSource {
public:
    explicit TypedRows(int fields = 0);
    TypedRows(const TypedRows&) = delete;
    TypedRows& operator=(const TypedRows&) = delete;
    qsizetype size() const override { return m_size; }
    QVariant value(qsizetype row, int field) const override;
    int fieldCount() const { return int(m_columns.size()); }
    // Fields join at the end (the looked-up and computed ones); a looked-up
    // field's texts come again for each row of the same key.
    void addFields(int count, bool lookedUp = false);
    // A value at the end of the field's column; the rows count once done().
    void append(int field, const QVariant& v);
    void append(const QVariantList& row);
    // The same for a value of a known kind, without a QVariant: a whole
    // number as a long long, a double, a text (a null one as Null).
    void appendInteger(int field, long long v) { appendCell(field, {Integer, quint64(v)}); }
    void appendReal(int field, double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        appendCell(field, {Real, bits});
    }
    void appendText(int field, const QString& s);
    // A text given as its UTF-8 bytes: a text met before in the column is
    // kept once, made into a text only the first time (a year's lines repeat
    // their batches' numbers).
    void appendUtf8(int field, std::string_view utf8);
    // An int and a valid date, as append() puts them.
    void appendInt(int field, int v) { appendCell(field, {Whole, quint64(qint64(v))}); }
    void appendDate(int field, const QDate& d);
    // A value as it stands in its column, to put again at the end of the
    // same column (its text is the column's own).
    struct Cell {
        quint8 kind = 0;
        quint64 bits = 0;
    };
    Cell last(int field) const;
    // Inline: a year's register puts 17 million cells.
    void appendCell(int field, Cell c)
    {
        Column& col = m_columns[std::size_t(field)];
        col.kinds.push_back(c.kind);
        col.bits.push_back(c.bits);
    }
    // The row's value of the field when it is a number kept as one; none
    // for any other value. Inline: a run's totals and computed values ask
    // it for every row.
    std::optional<double> number(qsizetype row, int field) const final
    {
        if (field < 0 || std::size_t(field) >= m_columns.size())
            return std::nullopt;
        const Column& c = m_columns[std::size_t(field)];
        if (row < 0 || row >= c.count())
            return std::nullopt;
        const quint64 bits = c.bits[std::size_t(row)];
        switch (Kind(c.kinds[std::size_t(row)])) {
        case Integer:
        case Whole: return double(qint64(bits));
        case Real: {
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        default: return std::nullopt;
        }
    }
    void typed(qsizetype row, int field, Typed& out) const override;
    // The same kind and bits: the same number, day or kept text.
    bool sameAs(qsizetype a, qsizetype b, int field) const final
    {
        if (field < 0 || std::size_t(field) >= m_columns.size())
            return false;
        const Column& c = m_columns[std::size_t(field)];
        if (a < 0 || b < 0 || a >= c.count() || b >= c.count())
            return false;
        return c.kinds[std::size_t(a)] == c.kinds[std::size_t(b)] && c.bits[std::size_t(a)] == c.bits[std::size_t(b)];
    }
    // The values in the field's column: the rows counted and those appended since.
    qsizetype filled(int field) const
    {
        return field >= 0 && std::size_t(field) < m_columns.size() ? m_columns[std::size_t(field)].count() : 0;
    }
    // The rows appended since the last done() count from here on.
    void done();
    // The rows from `from` on whose keep is false leave, in every column.
    void keepOnly(qsizetype from, const QList<bool>& keep);
    // The rows from `from` on put in the order given (the i-th the one that
    // was order[i] rows after `from`), in every column that holds them.
    void reorder(qsizetype from, const std::vector<qsizetype>& order);
    // Every column cut to its first n rows.
    void truncate(qsizetype n);
    // The rows (of every field, or of the first `fields`) as lists of values.
    QList<QVariantList> lists(qsizetype from = 0, int fields = -1) const;
    // The same for the whole-run layouts: reading.rows()->rows.
    struct Lists {
        const TypedRows* of;
        operator QList<QVariantList>() const { return of->lists(); }
    };
    const Lists rows{this};

private:
    enum Kind : quint8 { Invalid, NullText, Integer, Whole, Real, Text, Date, Other };
    // A column's values in blocks of a fixed size once past the first: a
    // long run's columns grow without copying what they hold, where one
    // array a column copied itself whole each time it doubled.
    template <typename T>
    class Blocks {
    public:
        static constexpr int kShift = 16;
        static constexpr std::size_t kBlock = std::size_t(1) << kShift;
        std::size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const T& operator[](std::size_t i) const { return m_blocks[i >> kShift][i & (kBlock - 1)]; }
        T& operator[](std::size_t i) { return m_blocks[i >> kShift][i & (kBlock - 1)]; }
        const T& back() const { return (*this)[m_size - 1]; }
        void push_back(T v)
        {
            if (m_size == m_room)
                grow();
            m_tail[m_size & (kBlock - 1)] = v;
            ++m_size;
        }
        // Cut to its first n values (n no more than its size).
        void shrink(std::size_t n)
        {
            m_size = std::min(n, m_size);
            const std::size_t keep = std::max<std::size_t>(1, (m_size + kBlock - 1) >> kShift);
            if (m_blocks.size() > keep) {
                m_blocks.resize(keep);
                m_room = keep * kBlock;
                m_tail = m_blocks.back().get();
            }
        }

    private:
        void grow()
        {
            if (m_room < kBlock) {
                // The first block grows as a short run needs; the others take their room at once.
                const std::size_t room = m_room == 0 ? 64 : m_room * 2;
                auto first = std::make_unique_for_overwrite<T[]>(room);
                if (m_size > 0)
                    std::copy_n(m_blocks.front().get(), m_size, first.get());
                if (m_blocks.empty())
                    m_blocks.push_back(std::move(first));
                else
                    m_blocks.front() = std::move(first);
                m_room = room;
            } else {
                m_blocks.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
                m_room += kBlock;
            }
            m_tail = m_blocks.back().get();
        }
        std::vector<std::unique_ptr<T[]>> m_blocks;
        T* m_tail = nullptr;  // the block the next value goes in
        std::size_t m_size = 0;
        std::size_t m_room = 0;  // the values the blocks hold room for
    };
    struct Column {
        Blocks<quint8> kinds;
        Blocks<quint64> bits;  // the number, the double's bits, the day or the place in texts/others
        QList<QString> texts;
        QList<QVariant> others;
        const void* lastText = nullptr;  // the data of texts.last()
        bool lookedUp = false;
        QHash<const void*, quint32> textAt;  // a looked-up field's texts by their shared data
        // appendUtf8's texts by their bytes, and the last one's; given up on
        // a column whose texts seldom come again. Open addressing in small
        // slots (a year's batches are looked up at random): a slot holds
        // part of the bytes' hash and the text's place in texts plus one (0
        // a free slot); the bytes lie together, each text's by its place.
        struct KeptBytes {
            quint32 hash = 0;
            quint32 at = 0;
        };
        std::vector<KeptBytes> bytesSlots;
        std::vector<quint64> bytesOf;  // by text: the offset in bytesKeptText, then the length
        std::string bytesKeptText;
        qsizetype bytesCount = 0;
        QByteArray lastBytes;
        quint32 lastBytesAt = 0;
        bool hasLastBytes = false;
        bool bytesKept = true;
        qsizetype bytesAsked = 0, bytesFound = 0;
        qsizetype count() const { return qsizetype(kinds.size()); }
    };
    std::vector<Column> m_columns;
    qsizetype m_size = 0;
};

// The rows of a definition read from its database a slice at a time: the
// embedded file's statement is stepped on, and the server's rows taken off
// its connection, as more are asked for, each slice looked up, filtered and
// computed as a whole read would be. Throws ReportError.
class Reading {
public:
    // Taken whole before any is laid out (a report laid out over all its
    // rows at once), or laid out as it is read (the screen's run, and a
    // growing report's whole build): then the server plans for its first
    // rows at once where that costs it little more.
    enum class Taken { Whole, AsShown };
    Reading(const AppState& st, const ReportDefinition& def, const QString& selectionFormula,
            Taken taken = Taken::Whole);
    ~Reading();
    // The rows' fields ("Table.Column", the looked-up and computed ones last) and their types.
    const QStringList& fields() const;
    const QHash<QString, QString>& types() const;
    // The rows read so far.
    std::shared_ptr<const TypedRows> rows() const;
    // Reads about n more rows; false when none remain. A run whose company
    // was closed under it stops there.
    bool read(qsizetype n);
    bool isWhole() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// Whether a definition's pages can be laid out while its rows are read: no
// labels, letters or subreports, and no groups on a looked-up field.
bool streams(const ReportDefinition& def);

// A report laid out while its rows are still read, for a definition without
// letters, labels or subreports: each page is added once its rows
// are in, so the preview shows the first page while the rest is read; the
// totals and the page count follow at finish(). Throws ReportError.
class Growing {
public:
    // Values in the order of fields ("Table.Column"), given to add().
    Growing(const ReportDefinition& def, const QStringList& fields, const Formulas& formulas);
    // Values read from rows, which grow by themselves; grown() takes in the new ones.
    Growing(const ReportDefinition& def, const QStringList& fields, const Formulas& formulas,
            std::shared_ptr<const RowSource> rows);
    // The same with the fields' types known (a Reading's).
    Growing(const ReportDefinition& def, const QStringList& fields, const QHash<QString, QString>& types,
            const Formulas& formulas, std::shared_ptr<const RowSource> rows);
    // The document; its pages grow with add() or grown() and are whole after finish().
    std::shared_ptr<ReportDocument> document() const { return m_doc; }
    void add(QList<QVariantList> rows);
    void grown();
    void finish();

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
    std::shared_ptr<ReportDocument> m_doc;
};

}  // namespace ReportBuilder
