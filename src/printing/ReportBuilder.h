// Runs a report definition: reads its rows through the connection its data
// source names (fixed filter and selection formula with bound values) and
// lays them out into pages. Throws ReportError.
#pragma once

#include "core/AppState.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportDocument.h"

#include <QHash>
#include <memory>
#include <optional>

namespace ReportBuilder {

// Formula values by lower-case name ("compname" -> "Test Pharma").
using Formulas = QHash<QString, QString>;

// Reads a formula text as the windows write it: a name, "=", and a value
// in single quotes ("CompName= 'Test Pharma'"); quoted pieces joined by '+'
// are joined; a doubled quote stands for itself. Throws ReportError.
QPair<QString, QString> parseFormula(const QString& text);

// The connection of a data source ("masters" gcnMst, "year" gcnYear,
// "datawork" gcnDatWk ...); null when the name is unknown or it is not open.
ConnectionPtr connection(const AppState& st, const QString& data);

// The query the definition runs, with its values (for the tests and the log).
struct Query {
    QString sql;
    QVariantList params;
    QStringList fields;  // Table.Column of each selected value, in order
    // The selection's conditions on looked-up tables, which another database
    // holds: they sort the rows out once the look-ups have filled them.
    SelectionFormula::NodePtr afterLookups;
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
};

// Rows given as lists of values.
class ValueRows : public RowSource {
public:
    qsizetype size() const override;
    QVariant value(qsizetype row, int field) const override;
    const QVariantList* row(qsizetype row) const override { return &rows[row]; }
    QList<QVariantList> rows;
};

// The rows of a definition read from its database a slice at a time: the
// embedded file's statement is stepped on as more are asked for (the
// server's query gives its rows at once), each slice looked up, filtered and
// computed as a whole read would be. Throws ReportError.
class Reading {
public:
    Reading(const AppState& st, const ReportDefinition& def, const QString& selectionFormula);
    ~Reading();
    // The rows' fields ("Table.Column", the looked-up and computed ones last) and their types.
    const QStringList& fields() const;
    const QHash<QString, QString>& types() const;
    // The rows read so far.
    std::shared_ptr<const ValueRows> rows() const;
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
