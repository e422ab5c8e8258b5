// A report definition: what one report file name prints. Read from the
// definitions shipped in resources/reports (format in its README): the data
// source, the fixed filter, grouping, columns with formats and totals, and
// the page header and footer made from the formulas the window passes.
#pragma once

#include "printing/SelectionFormula.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct ReportColumn {
    enum class Format { Text, Amount, Number, Int, Date, DateTime };
    enum class Total { None, Sum, Count };

    bool serial = false;  // running line number instead of a field
    SelectionFormula::Field field;
    QString caption;
    int width = 12;  // characters
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Format::Text;
    int decimals = 2;  // Number
    QString pattern;   // Date, DateTime
    Total total = Total::None;
    // An ageing column: the value shows (and counts) only when the days from
    // ageFrom to ageTo are above `over` and at most `upto`; each limit is a
    // number or a formula's name, an empty one is no limit.
    bool aged = false;
    SelectionFormula::Field ageFrom;
    SelectionFormula::Field ageTo;
    QString over;
    QString upto;
};

struct ReportGroup {
    SelectionFormula::Field field;
    QString header;  // template; default "{Table.Column}"
    QString footer;  // label of the totals line; empty: no footer line
};

// One line of the page header or footer: a template of text and {names}.
struct ReportBand {
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool large = false;
};

struct ReportJoin {
    bool left = false;
    QString table;
    QList<QPair<SelectionFormula::Field, SelectionFormula::Field>> on;
};

// A table of another database read row by row: the first row of `table`
// whose key equals the source field of the report's row; its fields are
// named alias.Column and are empty when no row matches.
struct ReportLookup {
    QString data;
    QString table;
    QString alias;
    SelectionFormula::Field key;
    SelectionFormula::Field source;
};

// A value no stored column holds, worked out for each row while the rows are
// read: + - * / over the row's fields (Null counting as 0), numbers and
// parentheses. Columns show it as Calc.Name; a division by 0 leaves it empty.
struct ReportCompute {
    struct Step {  // the expression in postfix order
        enum class Op { Number, Field, Add, Subtract, Multiply, Divide, Negate };
        Op op = Op::Number;
        double number = 0;
        SelectionFormula::Field field;
    };
    QString name;
    QList<Step> steps;

    // The fields the expression reads, each time it names one.
    QList<SelectionFormula::Field> fields() const;
    // The value for a row, given the values of fields() in their order; Null
    // after a division by 0.
    QVariant evaluate(const QVariantList& values) const;
    // The same over the fields' numbers (numberOf each value); none after a division by 0.
    std::optional<double> evaluate(const double* numbers, qsizetype count) const;
    // A field's value as the expression reads it: Null as 0.
    static double numberOf(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }
};

struct ReportOrder {
    SelectionFormula::Field field;
    bool descending = false;
};

struct ReportDefinition;

// A report printed inside another, with a layout of its own: its heading,
// columns, groups and totals stand as one block before the details of the
// report that holds it (atStart) or after its grand totals. A run may hand
// it a selection of its own; otherwise it takes the report's.
struct ReportSubreport {
    QString name;
    bool atStart = false;
    std::shared_ptr<const ReportDefinition> definition;
};

struct ReportDefinition {
    QString name;   // report file name without folder and ".rpt"
    QString title;  // default of the formula RptTitle
    QString data;   // database kind, as resources/schema names it
    QString table;  // first table
    QList<ReportJoin> joins;
    QList<ReportLookup> lookups;
    QList<ReportCompute> computes;  // in their order: one may use those before it
    QString filterText;             // fixed restriction, formula syntax with $NewId ...
    SelectionFormula::NodePtr filter;
    QList<ReportOrder> order;
    QList<ReportGroup> groups;
    QList<ReportColumn> columns;
    // The voucher (File1Id) a detail line opens on a double click; none when empty.
    SelectionFormula::Field drill;
    QList<ReportBand> header;
    QList<ReportBand> footer;
    QString totalsLabel;  // label of the grand totals line; empty: none
    // Only the group footers and the grand totals print, no detail line.
    bool summaryOnly = false;
    QList<ReportSubreport> subreports;
    QHash<QString, QString> formulaDefaults;  // by lower-case name
    bool landscape = false;
    int fontSize = 9;  // points
    // A label sheet: rows become labels, `labelsAcross` to a line and
    // `labelsDown` lines to a page; each column is one line of a label.
    int labelsAcross = 0;
    int labelsDown = 0;
    // A letter: each row prints one page, the header lines and then these
    // lines, with the row's fields and the formulas put in; `letterWidth`
    // characters to a line in the text rendition.
    QList<ReportBand> letter;
    int letterWidth = 0;
    // Paper other than A4, and the margin, in millimetres (0: the defaults).
    double pageWidthMm = 0;
    double pageHeightMm = 0;
    double marginMm = 0;

    // Tables the report reads: the first table and the joined ones.
    QStringList tables() const;
    // The lookup alias of a table name; nullptr when it is none.
    const ReportLookup* lookup(const QString& alias) const;
    bool isLetter() const { return letterWidth > 0; }
    // The table name of the computed values, and the one of that name; nullptr when none.
    static QString computedTable() { return QStringLiteral("Calc"); }
    const ReportCompute* compute(const SelectionFormula::Field& f) const;
    // The subreport of that name (any case); nullptr when it holds none.
    const ReportSubreport* subreport(const QString& name) const;

    // Parses definition text; throws std::runtime_error naming the line.
    static ReportDefinition parse(const QString& name, const QString& text);

    // The definition name for a report file name as the windows give it
    // ("\RptGdnMst.rpt", a full path, "rptLedgerSQL.rpt"): the file's base
    // name without ".rpt"; a name ending in "SQL" stands for its twin.
    static QString baseName(const QString& reportFileName);
    // The shipped definition for a report file name; nullopt when none.
    static std::optional<ReportDefinition> find(const QString& reportFileName);
    // Names of all shipped definitions.
    static QStringList shipped();
};
