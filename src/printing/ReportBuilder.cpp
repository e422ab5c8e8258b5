#include "printing/ReportBuilder.h"

#include "core/FileStatement.h"
#include "core/LXUtil05.h"
#include "core/LibFun01.h"
#include "core/Schema.h"
#include "core/ServerStatement.h"
#include "core/SqlText.h"
#include "printing/ReportError.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

namespace ReportBuilder {

namespace {

QString key(const SelectionFormula::Field& f) { return f.text().toLower(); }

// Structure type of a column when the database kind's structure knows it.
QString schemaType(const QString& data, const QString& table, const QString& column)
{
    try {
        const Schema::Table* t = Schema::definition(data).table(table);
        if (!t)
            return {};
        const Schema::Column* c = t->column(column);
        return c ? c->type : QStringLiteral("?");  // "?": the table is known, the column is not
    } catch (const std::exception&) {
        return {};
    }
}

// A structure type of whole numbers.
bool wholeType(const QString& t)
{
    return t == QLatin1String("long") || t == QLatin1String("int") || t == QLatin1String("smallint") ||
           t == QLatin1String("byte");
}

QString canonicalTable(const ReportDefinition& def, const QString& name)
{
    for (const QString& t : def.tables())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

// Fields named in a template: {Table.Column} or {Table.Column:pattern}.
const QRegularExpression& placeholder()
{
    static const QRegularExpression re(QStringLiteral("\\{([^{}:]+)(?::([^{}]*))?\\}"));
    return re;
}

QList<SelectionFormula::Field> templateFields(const QString& text)
{
    QList<SelectionFormula::Field> out;
    auto it = placeholder().globalMatch(text);
    while (it.hasNext()) {
        const QString name = it.next().captured(1).trimmed();
        const int dot = int(name.indexOf(QLatin1Char('.')));
        if (dot > 0)
            out << SelectionFormula::Field{name.left(dot), name.mid(dot + 1)};
    }
    return out;
}

// The fields the columns show: each one's own (a serial number has none) and an aged column's two dates.
QList<SelectionFormula::Field> columnFields(const ReportDefinition& def)
{
    QList<SelectionFormula::Field> out;
    for (const ReportColumn& c : def.columns) {
        if (!c.serial)
            out << c.field;
        if (c.aged)
            out << c.ageFrom << c.ageTo;
    }
    return out;
}

// The fields the header, letter and footer bands' texts name.
QList<SelectionFormula::Field> bandFields(const ReportDefinition& def)
{
    QList<SelectionFormula::Field> out;
    for (const QList<ReportBand>* bands : {&def.header, &def.letter, &def.footer})
        for (const ReportBand& b : *bands)
            out << templateFields(b.text);
    return out;
}

// Each group's field, then the fields its header and footer texts name.
QList<SelectionFormula::Field> groupFields(const ReportDefinition& def)
{
    QList<SelectionFormula::Field> out;
    for (const ReportGroup& g : def.groups)
        out << g.field << templateFields(g.header) << templateFields(g.footer);
    return out;
}

// The fields the computed values read.
QList<SelectionFormula::Field> computedFields(const ReportDefinition& def)
{
    QList<SelectionFormula::Field> out;
    for (const ReportCompute& c : def.computes)
        out << c.fields();
    return out;
}

}  // namespace

namespace {

// d as "dd/MM/yyyy", or with sep in place of the '/', without the locale's
// pattern parser: the day book shows a date a line. Null past four digits of year.
QString numericDate(const QDate& d, QChar sep)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return {};
    QString out(10, Qt::Uninitialized);
    QChar* p = out.data();
    const auto two = [&p](int n) {
        *p++ = QChar(u'0' + n / 10);
        *p++ = QChar(u'0' + n % 10);
    };
    two(day);
    *p++ = sep;
    two(month);
    *p++ = sep;
    two(year / 100);
    two(year % 100);
    return out;
}

// The separator of a pattern "dd/MM/yyyy", "dd-MM-yyyy" or "dd.MM.yyyy"; null for any other.
QChar numericSeparator(const QString& pattern)
{
    if (pattern.size() != 10 || pattern.at(2) != pattern.at(5) || !QStringView(u"/-.").contains(pattern.at(2)))
        return {};
    const QStringView p(pattern);
    return p.first(2) == u"dd" && p.sliced(3, 2) == u"MM" && p.sliced(6) == u"yyyy" ? pattern.at(2) : QChar();
}

}  // namespace

QString dayMonthYear(const QDate& d)
{
    const QString s = numericDate(d, QLatin1Char('/'));
    return s.isNull() ? d.toString(QStringLiteral("dd/MM/yyyy")) : s;
}

namespace {

QString formatValue(const QVariant& v, const ReportColumn& c);

// A double as formatValue() shows it, without a QVariant for the number formats.
QString formatReal(double v, const ReportColumn& c)
{
    switch (c.format) {
    case ReportColumn::Format::Text: return QString::number(v, 'g', 15);
    case ReportColumn::Format::Amount: return LibFun01::FormatAmount(v, 2);
    case ReportColumn::Format::Number:
        if (c.decimals > 0)
            return LibFun01::FormatAmount(v, c.decimals);
        [[fallthrough]];
    case ReportColumn::Format::Int: return QString::number(qRound64(v));
    default: return formatValue(QVariant(v), c);
    }
}

QString formatValue(const QVariant& v, const ReportColumn& c)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double && c.format != ReportColumn::Format::Date &&
        c.format != ReportColumn::Format::DateTime)
        return formatReal(*static_cast<const double*>(v.constData()), c);
    switch (c.format) {
    case ReportColumn::Format::Text:
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        if (v.typeId() == QMetaType::QDate)
            return dayMonthYear(v.toDate());
        return v.toString();
    case ReportColumn::Format::Amount: return LibFun01::FormatAmount(v, 2);
    case ReportColumn::Format::Number:
        if (c.decimals > 0)
            return LibFun01::FormatAmount(v, c.decimals);
        [[fallthrough]];
    case ReportColumn::Format::Int: return QString::number(qRound64(LibFun01::Val(v)));
    case ReportColumn::Format::Date: {
        const QDate d = toDate(v);
        if (!d.isValid())
            return QString();
        if (const QChar sep = numericSeparator(c.pattern); !sep.isNull())
            if (QString s = numericDate(d, sep); !s.isNull())
                return s;
        return d.toString(c.pattern);
    }
    case ReportColumn::Format::DateTime: {
        const QDateTime d = toDateTime(v);
        return d.isValid() ? d.toString(c.pattern) : QString();
    }
    }
    return {};
}

QString formatTotal(double sum, const ReportColumn& c)
{
    if (c.total == ReportColumn::Total::Count || c.format == ReportColumn::Format::Int ||
        (c.format == ReportColumn::Format::Number && c.decimals == 0))
        return QString::number(qRound64(sum));
    return LibFun01::FormatAmount(sum, c.format == ReportColumn::Format::Number ? c.decimals : 2);
}

struct Heights {
    double normal, large, rule, blank;
};

// A line of the body as the page breaks need it: its kind and height, and
// what makes its text once its page is read.
struct BodyLine {
    ReportLine::Kind kind = ReportLine::Kind::Detail;
    double height = 0;
    int row = -1;        // Detail, GroupHeader: the row; GroupFooter: the group's last row
    int serial = 0;      // Detail: the running number
    int level = 0;       // GroupHeader, GroupFooter
    QList<double> sums;  // GroupFooter, Totals
    bool fixed = false;  // a line laid out already: row is its place in that list
};

// Appends a body line's text at the cells' places of a line width wide;
// false when the line is to be made first.
using BodyText = std::function<bool(const BodyLine&, const QList<ReportCellPlace>&, int width, QString&)>;

// One callable of several, by the arguments it is called with.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace
}  // namespace ReportBuilder

// A year's body is a million lines: they grow by moving memory.
Q_DECLARE_TYPEINFO(ReportBuilder::BodyLine, Q_RELOCATABLE_TYPE);

namespace ReportBuilder {
namespace {

BodyLine fixedLine(const ReportLine& l, int index)
{
    BodyLine b{l.kind, l.height, index, 0, 0, {}};
    b.fixed = true;
    return b;
}

// Pages laid out when read: the body's page breaks are found in one pass
// over the lines' heights, and a page's lines take their texts when the page
// is first read. The layout keeps the rows for that.
class Layout : public std::enable_shared_from_this<Layout> {
public:
    Layout(const ReportDefinition& def, const QStringList& fields, const QList<QVariantList>& rows,
           const Formulas& formulas, const QHash<QString, QString>& types)
        : m_def(def), m_formulas(formulas), m_types(types), m_rows(rows)
    {
        for (int i = 0; i < fields.size(); ++i)
            m_index.insert(fields[i].toLower(), i);
        m_fieldCount = int(fields.size());
        for (ReportColumn c : def.columns) {
            // A date column left as text shows as a date.
            if (!c.serial && c.format == ReportColumn::Format::Text) {
                const QString t = types.value(key(c.field));
                if (t == QLatin1String("date") || t == QLatin1String("datetime")) {
                    c.format = t == QLatin1String("date") ? ReportColumn::Format::Date : ReportColumn::Format::DateTime;
                    c.pattern =
                        t == QLatin1String("date") ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm");
                }
            }
            m_columns << c;
        }
        const double f = def.fontSize;
        m_h = {f * 1.5, (f + 4) * 1.5, f * 0.8, f * 0.8};
        for (const ReportColumn& c : m_columns) {
            m_colIndex << (c.serial ? -1 : m_index.value(key(c.field), -1));
            m_over << limit(c.over);
            m_upto << limit(c.upto);
        }
        if (!def.drill.column.isEmpty())
            m_drillIndex = m_index.value(key(def.drill), -1);
        m_aged = std::any_of(m_columns.cbegin(), m_columns.cend(), [](const ReportColumn& c) { return c.aged; });
        lineFields();
    }

    // before and after: lines laid out around the details (the subreports).
    ReportDocument run(const QList<ReportLine>& before = {}, const QList<ReportLine>& after = {}) const
    {
        const QList<QVariantList>& rows = m_rows;
        ReportDocument doc;
        doc.name = m_def.name;
        doc.fontSize = m_def.fontSize;
        constexpr double pointsPerMm = 72.0 / 25.4;
        if (m_def.pageWidthMm > 0 && m_def.pageHeightMm > 0)
            doc.pageSize = QSizeF(m_def.pageWidthMm * pointsPerMm, m_def.pageHeightMm * pointsPerMm);
        if (m_def.marginMm > 0)
            doc.margin = m_def.marginMm * pointsPerMm;
        if (m_def.landscape)
            doc.pageSize.transpose();
        doc.columns = documentColumns();
        doc.title = formula(QStringLiteral("rpttitle"));
        if (doc.title.isEmpty())
            doc.title = m_def.name;
        doc.rowCount = int(rows.size());
        if (m_def.labelsAcross > 0) {
            labelSheet(doc, rows);
            return doc;
        }
        if (m_def.isLetter()) {
            letters(doc, rows);
            return doc;
        }

        QList<ReportLine> header, footer;
        std::tie(header, footer) = pageFrame();

        // The subreports' lines are laid out already; the body's wait for their page.
        auto fixed = std::make_shared<const QList<ReportLine>>(before + after);
        QList<BodyLine> plan;
        for (int i = 0; i < before.size(); ++i)
            plan << fixedLine(before[i], i);
        plan << bodyLines();
        for (int i = 0; i < after.size(); ++i)
            plan << fixedLine(after[i], int(before.size()) + i);
        const std::shared_ptr<const Layout> self = shared_from_this();
        paginate(
            doc, header, std::move(plan), footer,
            [self, fixed](const BodyLine& b, ReportLine& l) {
                if (b.fixed)
                    l = fixed->at(b.row);
                else
                    self->line(b, l);
            },
            [self](const BodyLine& b, const QList<ReportCellPlace>& places, int width, QString& out) {
                return self->detailText(b, places, width, out);
            });
        return doc;
    }

    // The definition laid out as one block inside another report: its
    // header lines, column captions, details and totals, then its footer
    // lines, each line naming the section whose columns it uses.
    QList<ReportLine> block(int section) const
    {
        QList<ReportLine> out{blank()};
        out << headerLines() << captionLine() << rule();
        for (const BodyLine& b : bodyLines())
            out << line(b);
        for (const ReportBand& b : m_def.footer)
            out << textLine(ReportLine::Kind::Footer, substitute(b.text, nullptr), b);
        out << blank();
        for (ReportLine& l : out)
            l.section = section;
        return out;
    }

    QList<ReportDocumentColumn> documentColumns() const
    {
        QList<ReportDocumentColumn> out;
        for (const ReportColumn& c : m_columns)
            out << ReportDocumentColumn{c.width, c.align};
        return out;
    }

private:
    // The header lines with the formulas put in; a line that comes out empty is left out.
    QList<ReportLine> headerLines() const
    {
        QList<ReportLine> out;
        for (const ReportBand& b : m_def.header) {
            const QString t = substitute(b.text, nullptr);
            if (!t.trimmed().isEmpty())
                out << textLine(ReportLine::Kind::Header, t, b);
        }
        return out;
    }

    ReportLine captionLine() const
    {
        ReportLine captions;
        captions.kind = ReportLine::Kind::ColumnHeader;
        captions.bold = true;
        captions.height = m_h.normal;
        for (const ReportColumn& c : m_columns)
            captions.cells << substitute(c.caption, nullptr);
        return captions;
    }

    QString formula(const QString& name) const
    {
        const QString n = name.toLower();
        if (m_formulas.contains(n))
            return m_formulas.value(n);
        return m_def.formulaDefaults.value(n);
    }

    // Puts formulas, the print date and (for a row) fields into a template.
    QString substitute(const QString& text, const QVariantList* row) const
    {
        QString out;
        int last = 0;
        auto it = placeholder().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            last = int(m.capturedEnd());
            const QString name = m.captured(1).trimmed();
            const QString lower = name.toLower();
            if (lower == QLatin1String("page") || lower == QLatin1String("pages")) {
                out += m.captured(0);  // filled in per page
            } else if (lower == QLatin1String("printdate")) {
                out += QDate::currentDate().toString(m.captured(2).isEmpty() ? QStringLiteral("dd/MM/yyyy")
                                                                             : m.captured(2));
            } else if (name.contains(QLatin1Char('.'))) {
                if (row)
                    out += fieldText(lower, m.captured(2), *row);
            } else {
                out += formula(lower);
            }
        }
        out += text.mid(last);
        return out;
    }

    QString fieldText(const QString& field, const QString& pattern, const QVariantList& row) const
    {
        const int i = m_index.value(field, -1);
        if (i < 0 || i >= row.size())
            return {};
        const QVariant v = row[i];
        if (v.isNull())
            return {};
        const QString type = m_types.value(field);
        if (type == QLatin1String("date") || v.typeId() == QMetaType::QDate)
            return toDate(v).toString(pattern.isEmpty() ? QStringLiteral("dd/MM/yyyy") : pattern);
        if (type == QLatin1String("datetime") || v.typeId() == QMetaType::QDateTime)
            return toDateTime(v).toString(pattern.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm") : pattern);
        if (pattern == QLatin1String("amount"))
            return LibFun01::FormatAmount(v, 2);
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }

    ReportLine textLine(ReportLine::Kind kind, const QString& text, const ReportBand& b) const
    {
        ReportLine l;
        l.kind = kind;
        l.text = text;
        l.align = b.align;
        l.bold = b.bold;
        l.large = b.large;
        l.height = b.large ? m_h.large : m_h.normal;
        return l;
    }

    ReportLine rule() const
    {
        ReportLine l;
        l.kind = ReportLine::Kind::Rule;
        l.height = m_h.rule;
        return l;
    }

    ReportLine blank() const
    {
        ReportLine l;
        l.kind = ReportLine::Kind::Blank;
        l.height = m_h.blank;
        return l;
    }

    ReportLine totalsLine(ReportLine::Kind kind, const QString& label, const QList<double>& sums) const
    {
        ReportLine l;
        l.kind = kind;
        l.bold = true;
        l.height = m_h.normal;
        // The label stands in the last column before the first total.
        int labelAt = -1;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].total != ReportColumn::Total::None)
                break;
            labelAt = i;
        }
        for (int i = 0; i < m_columns.size(); ++i) {
            const ReportColumn& c = m_columns[i];
            if (c.total != ReportColumn::Total::None)
                l.cells << formatTotal(sums[i], c);
            else
                l.cells << (i == labelAt ? label : QString());
        }
        return l;
    }

    // Makes the body's lines a row at a time, summing the group and grand
    // totals; the whole run and the growing one share it.
    class Body {
    public:
        explicit Body(const Layout& l) : m_l(l)
        {
            for (const ReportGroup& g : l.m_def.groups)
                m_groupIndex << l.m_index.value(key(g.field), -1);
            for (int c = 0; c < l.m_columns.size(); ++c)
                if (l.m_columns[c].total != ReportColumn::Total::None)
                    m_totalled << c;
            m_zero = QList<double>(l.m_columns.size(), 0.0);
            m_groupSums = QList<QList<double>>(m_groupIndex.size(), m_zero);
            m_grand = m_zero;
            m_current = QList<QVariant>(m_groupIndex.size());
            m_currentText = QStringList(m_groupIndex.size());
        }

        // source: where the totalled values are read when row holds only
        // the groups' and ages' fields (none: row holds them all); sameGroups:
        // the row's groups' values are those of the row added before it.
        void add(int r, const QVariantList& row, QList<BodyLine>& out, const RowSource* source = nullptr,
                 bool sameGroups = false)
        {
            const int levels = int(m_groupIndex.size());
            int changed = levels;
            for (int g = 0; g < levels && !(sameGroups && m_started); ++g) {
                const int i = m_groupIndex[g];
                const QVariant v = i >= 0 && i < row.size() ? row[i] : QVariant();
                // Equal values are equal keys; others are compared as texts.
                if (!m_started || !(v.typeId() == m_current[g].typeId() && v == m_current[g] &&
                                    v.isNull() == m_current[g].isNull())) {
                    if (!m_started || keyText(v) != m_currentText[g]) {
                        changed = g;
                        break;
                    }
                    m_current[g] = v;
                }
            }
            if (changed < levels) {
                if (m_started)
                    closeGroups(changed, out);
                for (int g = changed; g < levels; ++g) {
                    const int i = m_groupIndex[g];
                    m_current[g] = i >= 0 && i < row.size() ? row[i] : QVariant();
                    m_currentText[g] = keyText(m_current[g]);
                    if (!m_l.m_def.summaryOnly)
                        out << BodyLine{ReportLine::Kind::GroupHeader, m_l.m_h.normal, r, 0, g, {}};
                }
            }
            m_started = true;
            ++m_serial;
            if (!m_l.m_def.summaryOnly)
                out << BodyLine{ReportLine::Kind::Detail, m_l.m_h.normal, r, m_serial, 0, {}};
            for (int c : std::as_const(m_totalled)) {
                const ReportColumn& col = m_l.m_columns[c];
                double add = 1.0;
                if (col.total == ReportColumn::Total::Count) {
                } else if (source && !col.aged) {
                    const int i = m_l.m_colIndex[c];
                    // Kept rows' numbers read inline: a year's lines sum seven columns each.
                    const std::optional<double> n = i < 0               ? std::nullopt
                                                    : source == m_typed ? m_typed->number(r, i)
                                                                        : source->number(r, i);
                    add = n ? *n : i >= 0 ? LibFun01::Val(source->value(r, i)) : 0.0;
                } else {
                    add = LibFun01::Val(m_l.cell(c, row));
                }
                for (QList<double>& sums : m_groupSums)
                    sums[c] += add;
                m_grand[c] += add;
            }
            m_previous = r;
        }

        // The row added last; -1 before the first.
        int previous() const { return m_started ? m_previous : -1; }
        // A source whose numbers are read without a virtual call.
        void readsFrom(const RowSource* source) { m_typed = dynamic_cast<const TypedRows*>(source); }

        // The last groups' footers and the grand totals.
        void close(QList<BodyLine>& out)
        {
            if (m_started)
                closeGroups(0, out);
            if (!m_l.m_def.totalsLabel.isEmpty() && (!m_totalled.isEmpty() || m_started)) {
                out << BodyLine{ReportLine::Kind::Rule, m_l.m_h.rule, -1, 0, 0, {}};
                out << BodyLine{ReportLine::Kind::Totals, m_l.m_h.normal, -1, 0, 0, m_grand};
            }
        }

    private:
        static QString keyText(const QVariant& v) { return v.isNull() ? QStringLiteral("\x01") : v.toString(); }

        void closeGroups(int from, QList<BodyLine>& out)
        {
            for (int g = int(m_groupIndex.size()) - 1; g >= from; --g) {
                if (!m_l.m_def.groups[g].footer.isEmpty())
                    out << BodyLine{ReportLine::Kind::GroupFooter, m_l.m_h.normal, m_previous, 0, g, m_groupSums[g]};
                m_groupSums[g] = m_zero;
            }
        }

        const Layout& m_l;
        QList<int> m_groupIndex, m_totalled;
        QList<double> m_zero, m_grand;
        QList<QList<double>> m_groupSums;
        QList<QVariant> m_current;
        QStringList m_currentText;
        bool m_started = false;
        int m_previous = -1;
        int m_serial = 0;
        const TypedRows* m_typed = nullptr;
    };

    // The body's lines in order, with the group and grand totals summed.
    QList<BodyLine> bodyLines() const
    {
        QList<BodyLine> out;
        out.reserve(m_rows.size() + 16);
        Body body(*this);
        for (int r = 0; r < m_rows.size(); ++r)
            body.add(r, m_rows[r], out);
        body.close(out);
        return out;
    }

    // The value a column shows for a row: none outside an ageing column's band.
    QVariant cell(int c, const QVariantList& row) const
    {
        const int i = m_colIndex[c];
        const QVariant v = i >= 0 && i < row.size() ? row[i] : QVariant();
        const ReportColumn& col = m_columns[c];
        return col.aged && !inAge(col, row, m_over[c], m_upto[c]) ? QVariant() : v;
    }

    // The text a column shows for a row. A number or a date like the
    // column's last one takes its text: a day's lines share their date and
    // their voucher's serial, and a day book's other side is 0 line after line.
    QString cellText(int c, const QVariantList& row) const
    {
        const int i = m_colIndex[c];
        static const QVariant none;
        const QVariant& v = i >= 0 && i < row.size() ? row[i] : none;
        const ReportColumn& col = m_columns[c];
        if (col.aged && !inAge(col, row, m_over[c], m_upto[c]))
            return QString();
        return valueText(c, v);
    }

    QString valueText(int c, const QVariant& v) const
    {
        const ReportColumn& col = m_columns[c];
        const int type = v.typeId();
        const bool whole = type == QMetaType::Int || type == QMetaType::LongLong;
        if (v.isNull() || (type != QMetaType::Double && type != QMetaType::QDate && !whole))
            return formatValue(v, col);
        quint64 bits = 0;
        if (type == QMetaType::Double) {
            const double d = *static_cast<const double*>(v.constData());
            std::memcpy(&bits, &d, sizeof bits);
        } else if (whole) {
            bits = type == QMetaType::Int ? quint64(qint64(*static_cast<const int*>(v.constData())))
                                          : quint64(*static_cast<const qlonglong*>(v.constData()));
        } else {
            bits = quint64(static_cast<const QDate*>(v.constData())->toJulianDay());
        }
        return lastText(c, type, bits, [&] { return formatValue(v, col); });
    }

    // The column's last text when its last value was the same, else made anew.
    template <typename Make>
    const QString& lastText(int c, int type, quint64 bits, Make&& make) const
    {
        if (m_lastCells.size() < std::size_t(m_columns.size()))
            m_lastCells.resize(std::size_t(m_columns.size()));
        LastCell& last = m_lastCells[std::size_t(c)];
        if (last.type != type || last.bits != bits)
            last = {type, bits, make()};
        return last.text;
    }

    // A cell's text put in the line's cell, which holds the line before's:
    // left as it is when it is that text already (a day's date, a 0 line
    // after line), so that a long run does not pass texts back and forth.
    static void put(QString& out, const QString& text)
    {
        if (!out.isSharedWith(text))
            out = text;
    }

    // QString::number(n) written into out's own room when out holds it alone:
    // a file's lines pass through one line, the running number new on each.
    static void putNumber(QString& out, int n)
    {
        char digits[16];
        const qsizetype size = std::to_chars(digits, digits + sizeof digits, n).ptr - digits;
        out.resize(size);
        QChar* at = out.data();
        for (qsizetype i = 0; i < size; ++i)
            at[i] = QLatin1Char(digits[i]);
    }

    // The same for a growing run's row read as its source keeps it (no
    // ageing columns): a value a cell, without a QVariant, put in out.
    void sourceText(int c, qsizetype r, QString& out) const
    {
        sourceCell(c, r, [&out](auto&& text) {
            if constexpr (std::is_rvalue_reference_v<decltype(text)>) {
                // A text of its own (the source's, lent): taken, not copied.
                if (!out.isSharedWith(text))
                    out = std::move(text);
            } else {
                put(out, text);
            }
        });
    }

    // Column c's text of a growing run's row r as its source keeps it (no
    // ageing columns), handed to use: the column's kept text (an lvalue), a
    // text use may take (an rvalue), or, where use takes them, an amount's
    // characters (a char pointer and a count) with no text made at all.
    template <typename Use>
    void sourceCell(int c, qsizetype r, Use&& use) const
    {
        const int i = m_colIndex[c];
        const ReportColumn& col = m_columns[c];
        if (i < 0)
            return use(formatValue(QVariant(), col));
        RowSource::Typed& cell = m_cell;
        cell.kept = nullptr;
        m_source->typed(r, i, cell);
        switch (cell.type) {
        case QMetaType::UnknownType: return use(QString());
        case QMetaType::Int:
            return use(lastText(c, cell.type, quint64(cell.whole), [&] { return formatValue(int(cell.whole), col); }));
        case QMetaType::LongLong:
            return use(
                lastText(c, cell.type, quint64(cell.whole), [&] { return formatValue(qlonglong(cell.whole), col); }));
        case QMetaType::Double: {
            if constexpr (std::is_invocable_v<Use&, const char*, qsizetype>) {
                const bool amount = col.format == ReportColumn::Format::Amount ||
                                    (col.format == ReportColumn::Format::Number && col.decimals > 0);
                char chars[32];
                if (const int n =
                        amount ? LibFun01::FormatAmountChars(
                                     cell.real, col.format == ReportColumn::Format::Amount ? 2 : col.decimals, chars)
                               : -1;
                    n >= 0)
                    return use(static_cast<const char*>(chars), qsizetype(n));
            }
            quint64 bits = 0;
            std::memcpy(&bits, &cell.real, sizeof bits);
            return use(lastText(c, cell.type, bits, [&] { return formatReal(cell.real, col); }));
        }
        case QMetaType::QDate:
            return use(lastText(c, cell.type, quint64(cell.day),
                                [&] { return formatValue(QDate::fromJulianDay(cell.day), col); }));
        case QMetaType::QString:
            if (col.format != ReportColumn::Format::Text)
                return use(formatValue(cell.kept ? *cell.kept : cell.text, col));
            if (cell.kept)
                return use(*cell.kept);
            return use(std::move(cell.text));
        default: return use(valueText(c, cell.other));
        }
    }

    // A body's detail line appended to out as the text rendition lays out
    // its cells at places (trailing blanks kept), without making the line:
    // a file takes a year's day book a line at a time. False for any other
    // line, left to be made.
    bool detailText(const BodyLine& b, const QList<ReportCellPlace>& places, int width, QString& out) const
    {
        if (b.kind != ReportLine::Kind::Detail || b.fixed || places.size() != m_columns.size())
            return false;
        QChar* const blank = ReportDocument::appendBlankLine(out, width);
        const auto place = [&](int c, const auto* text, qsizetype size) {
            ReportDocument::placeCell(blank, places[c], text, size);
        };
        const auto serial = [&](int c) {
            char digits[16];
            place(c, digits, std::to_chars(digits, digits + sizeof digits, b.serial).ptr - digits);
        };
        if (m_source && !m_aged && !m_source->row(b.row)) {
            for (int c = 0; c < m_columns.size(); ++c) {
                if (m_columns[c].serial)
                    serial(c);
                else
                    sourceCell(c, b.row,
                               Overloaded{[&](const QString& text) { place(c, text.constData(), text.size()); },
                                          [&](const char* chars, qsizetype size) { place(c, chars, size); }});
            }
            return true;
        }
        const QVariantList& row = rowAt(b.row, m_lineValues);
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].serial) {
                serial(c);
                continue;
            }
            const QString text = cellText(c, row);
            place(c, text.constData(), text.size());
        }
        return true;
    }

    // A growing run's drill-down value put in drill, which holds the line
    // before's: a voucher's lines share theirs.
    void sourceDrill(qsizetype r, QVariant& drill) const
    {
        RowSource::Typed& cell = m_cell;
        m_source->typed(r, m_drillIndex, cell);
        if (cell.type == QMetaType::Int || cell.type == QMetaType::LongLong) {
            const bool same =
                drill.typeId() == cell.type && !drill.isNull() &&
                (cell.type == QMetaType::Int ? *static_cast<const int*>(drill.constData()) == int(cell.whole)
                                             : *static_cast<const qlonglong*>(drill.constData()) == cell.whole);
            if (!same)
                drill = cell.type == QMetaType::Int ? QVariant(int(cell.whole)) : QVariant(qlonglong(cell.whole));
            return;
        }
        drill = cell.type == QMetaType::User ? std::move(cell.other) : m_source->value(r, m_drillIndex);
    }

    // A body line with its texts.
    ReportLine line(const BodyLine& b) const
    {
        ReportLine l;
        line(b, l);
        return l;
    }

    // The same made into l, a detail line in the room of l's cells: a
    // file takes a year's day book a line at a time, a million lines.
    void line(const BodyLine& b, ReportLine& l) const
    {
        if (b.kind != ReportLine::Kind::Detail) {
            l = otherLine(b);
            return;
        }
        l.kind = ReportLine::Kind::Detail;
        if (!l.text.isNull())
            l.text = QString();
        l.align = Qt::AlignLeft;
        l.bold = l.large = false;
        l.y = 0;
        l.height = b.height;
        l.section = 0;
        l.cells.resize(m_columns.size());
        if (m_source && !m_aged && !m_source->row(b.row)) {
            // Each cell's value as the source keeps it, without a QVariant.
            if (m_drillIndex >= 0)
                sourceDrill(b.row, l.drill);
            else if (l.drill.isValid())
                l.drill = QVariant();
            for (int c = 0; c < m_columns.size(); ++c) {
                if (m_columns[c].serial)
                    putNumber(l.cells[c], b.serial);
                else
                    sourceText(c, b.row, l.cells[c]);
            }
            return;
        }
        l.drill = QVariant();
        const QVariantList& row = rowAt(b.row, m_lineValues);
        if (m_drillIndex >= 0 && m_drillIndex < row.size())
            l.drill = row[m_drillIndex];
        for (int c = 0; c < m_columns.size(); ++c)
            l.cells[c] = m_columns[c].serial ? QString::number(b.serial) : cellText(c, row);
    }

    ReportLine otherLine(const BodyLine& b) const
    {
        switch (b.kind) {
        case ReportLine::Kind::GroupHeader: {
            ReportLine h;
            h.kind = ReportLine::Kind::GroupHeader;
            QVariantList values;
            h.text = substitute(m_def.groups[b.level].header, &rowAt(b.row, values));
            h.bold = true;
            h.height = b.height;
            return h;
        }
        case ReportLine::Kind::GroupFooter: {
            const QString& footer = m_def.groups[b.level].footer;
            QVariantList values;
            return totalsLine(ReportLine::Kind::GroupFooter,
                              b.row >= 0 ? substitute(footer, &rowAt(b.row, values)) : footer, b.sums);
        }
        case ReportLine::Kind::Totals: return totalsLine(ReportLine::Kind::Totals, m_def.totalsLabel, b.sums);
        default: return rule();
        }
    }

    // A row's values: those kept, or those of a growing run's rows put in
    // `values`, where only the fields a line shows are asked for (the others
    // stay empty).
    const QVariantList& rowAt(qsizetype r, QVariantList& values) const
    {
        if (!m_source)
            return m_rows[r];
        if (const QVariantList* kept = m_source->row(r))
            return *kept;
        values.resize(m_fieldCount);
        m_source->values(r, m_lineFields, values);
        return values;
    }

    // The fields a line reads from its row: the columns' values and ages,
    // the drill-down's key and the groups' headers and footers.
    void lineFields()
    {
        QList<bool> wanted(m_fieldCount, false);
        const auto want = [&](int i) {
            if (i >= 0 && i < m_fieldCount)
                wanted[i] = true;
        };
        for (int c = 0; c < m_columns.size(); ++c) {
            want(m_colIndex[c]);
            if (m_columns[c].aged) {
                want(m_index.value(key(m_columns[c].ageFrom), -1));
                want(m_index.value(key(m_columns[c].ageTo), -1));
            }
        }
        want(m_drillIndex);
        for (const ReportGroup& g : m_def.groups)
            for (const QString* text : {&g.header, &g.footer}) {
                auto it = placeholder().globalMatch(*text);
                while (it.hasNext())
                    want(m_index.value(it.next().captured(1).trimmed().toLower(), -1));
            }
        for (int i = 0; i < m_fieldCount; ++i)
            if (wanted[i])
                m_lineFields << i;
    }

    // A limit of an ageing column: a number, or the number a formula holds.
    std::optional<double> limit(const QString& text) const
    {
        if (text.isEmpty())
            return std::nullopt;
        bool isNumber = false;
        const double v = text.toDouble(&isNumber);
        return isNumber ? v : LibFun01::Val(formula(text));
    }

    QDate dateOf(const SelectionFormula::Field& f, const QVariantList& row) const
    {
        const int i = m_index.value(key(f), -1);
        return i >= 0 && i < row.size() && !row[i].isNull() ? toDate(row[i]) : QDate();
    }

    // Whether the row's age in days lies above `over` and at most `upto`.
    bool inAge(const ReportColumn& c, const QVariantList& row, const std::optional<double>& over,
               const std::optional<double>& upto) const
    {
        const QDate from = dateOf(c.ageFrom, row);
        const QDate to = dateOf(c.ageTo, row);
        if (!from.isValid() || !to.isValid())
            return false;
        const double days = double(from.daysTo(to));
        return (!over || days > *over) && (!upto || days <= *upto);
    }

    // One page per row: the header lines, the letter's lines and the footer,
    // each with the row's fields put in.
    void letters(ReportDocument& doc, const QList<QVariantList>& rows) const
    {
        doc.columns = {ReportDocumentColumn{m_def.letterWidth, Qt::AlignLeft}};
        const double pageHeight = doc.bodySize().height();
        QList<ReportPage> pages;
        for (const QVariantList& row : rows) {
            ReportPage page;
            double y = 0;
            auto add = [&](ReportLine l) {
                l.y = y;
                y += l.height;
                page.lines << l;
            };
            for (const ReportBand& b : m_def.header) {
                const QString t = substitute(b.text, &row);
                if (!t.trimmed().isEmpty())
                    add(textLine(ReportLine::Kind::Header, t, b));
            }
            if (!page.lines.isEmpty())
                add(blank());
            for (const ReportBand& b : m_def.letter) {
                // A line whose fields are all empty (a missing address line)
                // is left out; a line written empty stays as a gap.
                const QString t = substitute(b.text, &row);
                if (!b.text.isEmpty() && t.trimmed().isEmpty())
                    continue;
                add(textLine(ReportLine::Kind::Header, t, b));
            }
            double fy = pageHeight;
            for (const ReportBand& b : m_def.footer)
                fy -= b.large ? m_h.large : m_h.normal;
            y = qMax(y, fy);
            for (const ReportBand& b : m_def.footer)
                add(textLine(ReportLine::Kind::Footer, substitute(b.text, &row), b));
            pages << page;
        }
        if (pages.isEmpty())
            pages << ReportPage{};
        doc.pages = ReportPages(std::move(pages));
    }

    // Labels fill the page in a fixed grid: each label is one line per
    // column ("caption value"), padded to an even share of the page height.
    void labelSheet(ReportDocument& doc, const QList<QVariantList>& rows) const
    {
        const int across = m_def.labelsAcross;
        int width = 0;
        for (const ReportColumn& c : m_columns)
            width = qMax(width, c.width);
        doc.columns.clear();
        for (int i = 0; i < across; ++i)
            doc.columns << ReportDocumentColumn{width, Qt::AlignLeft};
        const double labelHeight = doc.bodySize().height() / m_def.labelsDown;
        const double textHeight = m_h.normal * m_columns.size();
        auto lines = std::make_shared<QList<ReportLine>>();
        QList<ReportLine>& body = *lines;
        for (int first = 0; first < rows.size(); first += across) {
            for (const ReportColumn& c : m_columns) {
                ReportLine l;
                l.kind = ReportLine::Kind::Detail;
                l.height = m_h.normal;
                for (int k = first; k < first + across; ++k) {
                    if (k >= rows.size()) {
                        l.cells << QString();
                        continue;
                    }
                    const int i = c.serial ? -1 : m_index.value(key(c.field), -1);
                    const QString value = c.serial
                                              ? QString::number(k + 1)
                                              : formatValue(i >= 0 && i < rows[k].size() ? rows[k][i] : QVariant(), c);
                    l.cells << (c.caption.isEmpty() ? value : c.caption + QLatin1Char(' ') + value);
                }
                body << l;
            }
            ReportLine gap = blank();
            gap.height = qMax(0.0, labelHeight - textHeight);
            body << gap;
        }
        QList<BodyLine> plan;
        for (int i = 0; i < body.size(); ++i)
            plan << BodyLine{body[i].kind, body[i].height, i, 0, 0, {}};
        paginate(doc, {}, std::move(plan), {}, [lines](const BodyLine& b, ReportLine& l) { l = lines->at(b.row); });
    }

    // Finds the page breaks now, from the lines' heights alone; a page's
    // lines are made when the page is first read.
    void paginate(ReportDocument& doc, const QList<ReportLine>& header, QList<BodyLine> body,
                  const QList<ReportLine>& footer, std::function<void(const BodyLine&, ReportLine&)> fill,
                  BodyText text = {}) const
    {
        auto pager = std::make_shared<Pager>(doc.bodySize().height(), m_h.normal, header, footer, std::move(fill));
        pager->text = std::move(text);
        pager->body = std::move(body);
        pager->breakPages(true);
        const int pages = pager->pages(true);
        doc.pages = ReportPages(
            pages, [pager, pages](int p) { return pager->page(p, pages); },
            [pager, pages](int p, const ReportPages::Each& each) { pager->eachLine(p, pages, each); },
            [pager, pages](int p, const ReportDocument& d, QString& out, QLatin1StringView lineEnd) {
                return pager->appendText(p, pages, d, out, lineEnd);
            });
    }

public:
    // The page breaks of a body that may still grow, and the making of a page.
    struct Pager {
        // Makes a body line into the line given, which may hold another line before.
        using Fill = std::function<void(const BodyLine&, ReportLine&)>;
        Pager(double pageHeight, double lineHeight, const QList<ReportLine>& header, const QList<ReportLine>& footer,
              Fill fill)
            : header(header), footer(footer), fill(std::move(fill))
        {
            double headerHeight = 0, footerHeight = 0;
            for (const ReportLine& l : header)
                headerHeight += l.height;
            for (const ReportLine& l : footer)
                footerHeight += l.height;
            // Always room for at least one line, whatever the header.
            room = qMax(lineHeight * 2, pageHeight - headerHeight - footerHeight);
            footerTop = pageHeight - footerHeight;
        }

        // Breaks the lines not yet placed; a group heading at the end waits
        // for its next line unless the body is whole.
        void breakPages(bool whole)
        {
            for (; placed < body.size(); ++placed) {
                const qsizetype i = placed;
                double need = body[i].height;
                // A group heading does not stay alone at the foot of a page.
                if (body[i].kind == ReportLine::Kind::GroupHeader) {
                    if (i + 1 < body.size())
                        need += body[i + 1].height;
                    else if (!whole)
                        break;
                }
                if (used > 0 && used + need > room + 0.01) {
                    starts << int(i);
                    used = 0;
                }
                used += body[i].height;
            }
        }
        // Pages that are complete; with the body whole, every page.
        int pages(bool whole) const { return int(starts.size()) - (whole ? 0 : 1); }

        ReportPage page(int p, int pages) const
        {
            ReportPage page;
            page.lines.reserve(header.size() + end(p) - starts[p] + footer.size());
            eachLine(p, pages, [&page](ReportLine& l) { page.lines << std::move(l); });
            return page;
        }

        // The page's text appended to out as doc writes its lines, the body's
        // lines written by text where it can: false when the page has none.
        bool appendText(int p, int pages, const ReportDocument& doc, QString& out, QLatin1StringView lineEnd) const
        {
            const QList<ReportCellPlace> places = text ? doc.cellPlaces() : QList<ReportCellPlace>();
            const int width = doc.textWidth();
            bool any = false;
            eachLine(
                p, pages,
                [&](const ReportLine& l) {
                    doc.appendLineText(out, l, lineEnd);
                    any = true;
                },
                [&](const BodyLine& b) {
                    const qsizetype start = out.size();
                    if (places.isEmpty() || !text(b, places, width, out))
                        return false;
                    ReportDocument::endLine(out, start, lineEnd);
                    any = true;
                    return true;
                });
            return any;
        }

        // The page's lines in order, each handed to each (which may take it)
        // and then let go: the body's are made one after the other in one line.
        template <typename Each>
        void eachLine(int p, int pages, Each&& each) const
        {
            eachLine(p, pages, each, [](const BodyLine&) { return false; });
        }
        // The same with each body line first offered to written (true: it
        // took the line, which is then not made).
        template <typename Each, typename Written>
        void eachLine(int p, int pages, Each&& each, Written&& written) const
        {
            double y = 0;
            // Placed, with {Page} and {Pages} of the header and footer texts put in.
            const auto hand = [&](ReportLine& l) {
                if ((l.kind == ReportLine::Kind::Header || l.kind == ReportLine::Kind::Footer) &&
                    l.text.contains(QLatin1Char('{'))) {
                    l.text.replace(QStringLiteral("{Page}"), QString::number(p + 1), Qt::CaseInsensitive);
                    l.text.replace(QStringLiteral("{Pages}"), QString::number(pages), Qt::CaseInsensitive);
                }
                l.y = y;
                y += l.height;
                each(l);
            };
            ReportLine made;
            for (const ReportLine& l : header) {
                made = l;
                hand(made);
            }
            for (int i = starts[p], last = end(p); i < last; ++i) {
                if (written(body[i]))
                    continue;
                fill(body[i], made);
                hand(made);
            }
            y = footerTop;
            for (const ReportLine& l : footer) {
                made = l;
                hand(made);
            }
        }

        int end(int p) const { return p + 1 < starts.size() ? starts[p + 1] : int(body.size()); }

        const QList<ReportLine> header, footer;
        const Fill fill;
        BodyText text;  // none: every body line is made
        double room = 0, footerTop = 0;
        QList<BodyLine> body;
        QList<int> starts{0};  // the first body line of each page
        qsizetype placed = 0;
        double used = 0;
    };

    // Header and footer lines with the formulas put in; {Page} and {Pages}
    // wait for the page count.
    std::pair<QList<ReportLine>, QList<ReportLine>> pageFrame() const
    {
        QList<ReportLine> header = headerLines(), footer;
        if (!header.isEmpty())
            header << blank();
        header << captionLine() << rule();
        if (!m_def.footer.isEmpty()) {
            footer << rule();
            for (const ReportBand& b : m_def.footer)
                footer << textLine(ReportLine::Kind::Footer, substitute(b.text, nullptr), b);
        }
        return {header, footer};
    }

    // The document of a run whose rows are still read (no groups, letters,
    // labels or subreports): its pages grow as grown() takes in the rows.
    ReportDocument startGrowing(std::shared_ptr<const RowSource> rows)
    {
        m_source = std::move(rows);
        ReportDocument doc = run();  // no rows yet: the frame, columns and title
        QList<ReportLine> header, footer;
        std::tie(header, footer) = pageFrame();
        // The pager lives in this layout, which the pages' maker keeps.
        m_pager = std::make_shared<Pager>(doc.bodySize().height(), m_h.normal, header, footer,
                                          [this](const BodyLine& b, ReportLine& l) { line(b, l); });
        m_pager->text = [this](const BodyLine& b, const QList<ReportCellPlace>& places, int width, QString& out) {
            return detailText(b, places, width, out);
        };
        m_body.emplace(*this);
        // The fields the body reads from a row: groups and ages.
        QList<bool> wanted(m_fieldCount, false);
        const auto want = [&](int i) {
            if (i >= 0 && i < m_fieldCount)
                wanted[i] = true;
        };
        for (const ReportGroup& g : m_def.groups) {
            m_groupFields << m_index.value(key(g.field), -1);
            want(m_groupFields.last());
        }
        m_body->readsFrom(m_source.get());
        // The other totalled values are read as numbers as they are summed.
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_columns[c].aged) {
                if (m_columns[c].total != ReportColumn::Total::None)
                    want(m_colIndex[c]);
                want(m_index.value(key(m_columns[c].ageFrom), -1));
                want(m_index.value(key(m_columns[c].ageTo), -1));
            }
        }
        for (int i = 0; i < m_fieldCount; ++i)
            if (wanted[i])
                m_bodyFields << i;
        const std::shared_ptr<const Layout> self = shared_from_this();
        std::weak_ptr<Pager> pager = m_pager;
        doc.pages = ReportPages(
            0,
            [pager, self](int p) {
                const std::shared_ptr<Pager> g = pager.lock();
                return g ? g->page(p, g->pages(self->m_whole)) : ReportPage{};
            },
            [pager, self](int p, const ReportPages::Each& each) {
                if (const std::shared_ptr<Pager> g = pager.lock())
                    g->eachLine(p, g->pages(self->m_whole), each);
            },
            [pager, self](int p, const ReportDocument& d, QString& out, QLatin1StringView lineEnd) {
                const std::shared_ptr<Pager> g = pager.lock();
                return g && g->appendText(p, g->pages(self->m_whole), d, out, lineEnd);
            });
        m_pages = doc.pages;
        return doc;
    }

    void grown()
    {
        if (m_whole)
            return;
        const qsizetype n = m_source->size();
        // A line a row at least: a whole run's lines take their room at once.
        QList<BodyLine>& body = m_pager->body;
        if (const qsizetype want = body.size() + (n - m_taken) + 16; !m_def.summaryOnly && body.capacity() < want)
            body.reserve(qMax(want, body.capacity() * 2));
        QVariantList values(m_fieldCount);
        // Without ages the body reads only the groups' fields: a row whose
        // groups' values are kept as the row's before needs none of them.
        const bool groupsOnly = !m_aged;
        for (qsizetype r = m_taken; r < n; ++r) {
            const QVariantList* row = m_source->row(r);
            const RowSource* totals = nullptr;
            bool same = false;
            if (!row) {
                same = groupsOnly && r > 0 && m_body->previous() == r - 1 &&
                       std::all_of(m_groupFields.cbegin(), m_groupFields.cend(),
                                   [&](int i) { return i < 0 || m_source->sameAs(r - 1, r, i); });
                if (!same)
                    m_source->values(r, m_bodyFields, values);
                row = &values;
                totals = m_source.get();
            }
            m_body->add(int(r), *row, m_pager->body, totals, same);
        }
        m_taken = n;
        m_pager->breakPages(false);
        m_pages.grow(m_pager->pages(false));
    }

    // The totals and the last page; the pages made before are made again
    // with the page count.
    void finish()
    {
        if (m_whole)
            return;
        m_body->close(m_pager->body);
        m_pager->breakPages(true);
        m_whole = true;
        m_pages.grow(m_pager->pages(true));
        m_pages.setWhole();
        m_pages = {};  // the pages keep this layout: no longer the other way round
    }

    int rowCount() const { return m_source ? int(m_taken) : int(m_rows.size()); }
    bool canGrow() const { return m_def.labelsAcross <= 0 && !m_def.isLetter() && m_def.subreports.isEmpty(); }

private:
    const ReportDefinition m_def;
    const Formulas m_formulas;
    const QHash<QString, QString> m_types;
    const QList<QVariantList> m_rows;
    QHash<QString, int> m_index;
    QList<ReportColumn> m_columns;
    QList<int> m_colIndex;
    QList<std::optional<double>> m_over, m_upto;
    int m_drillIndex = -1;
    Heights m_h{};
    // A growing run's state.
    std::shared_ptr<const RowSource> m_source;
    qsizetype m_taken = 0;  // the source's rows in the body
    int m_fieldCount = 0;
    std::shared_ptr<Pager> m_pager;
    ReportPages m_pages;
    std::optional<Body> m_body;
    QList<int> m_bodyFields;   // the fields the body reads from a row
    QList<int> m_groupFields;  // each group's field; -1 when the rows lack it
    QList<int> m_lineFields;   // the fields a line reads from a row
    // A detail line's values, kept from line to line: a year's day book is a
    // million lines, made one at a time.
    mutable QVariantList m_lineValues;
    // Each column's last number or date and its text.
    struct LastCell {
        int type = QMetaType::UnknownType;
        quint64 bits = 0;
        QString text;
    };
    mutable std::vector<LastCell> m_lastCells;
    mutable RowSource::Typed m_cell;  // a line's value in hand
    bool m_aged = false;              // a column shows its value within an age band only
    bool m_whole = false;
};

// The selection's conditions on looked-up tables go apart from the ones the
// report's own database reads: a top-level "and" is split into its parts.
void splitSelection(const ReportDefinition& def, const SelectionFormula::NodePtr& n,
                    QList<SelectionFormula::NodePtr>& inSql, QList<SelectionFormula::NodePtr>& afterLookups)
{
    if (!n)
        return;
    if (n->kind == SelectionFormula::Node::Kind::And) {
        splitSelection(def, n->left, inSql, afterLookups);
        splitSelection(def, n->right, inSql, afterLookups);
        return;
    }
    const QList<SelectionFormula::Field> fields = SelectionFormula::fields(n);
    const bool looked = std::any_of(fields.begin(), fields.end(), [&def](const SelectionFormula::Field& f) {
        return def.lookup(f.table) != nullptr;
    });
    (looked ? afterLookups : inSql) << n;
}

SelectionFormula::NodePtr allOf(const QList<SelectionFormula::NodePtr>& parts)
{
    SelectionFormula::NodePtr all;
    for (const SelectionFormula::NodePtr& p : parts) {
        if (!all) {
            all = p;
            continue;
        }
        auto both = std::make_shared<SelectionFormula::Node>();
        both->kind = SelectionFormula::Node::Kind::And;
        both->left = all;
        both->right = p;
        all = both;
    }
    return all;
}

using FieldValue = std::function<QVariant(const SelectionFormula::Field&)>;

QVariant operandValue(const SelectionFormula::Operand& o, const FieldValue& get)
{
    using K = SelectionFormula::Operand::Kind;
    switch (o.kind) {
    case K::Field: return get(o.field);
    case K::Value: return o.value;
    case K::Val: {
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9]*[.]?[0-9]+"));
        const QRegularExpressionMatch m = number.match(get(o.field).toString());
        return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
    }
    case K::Text: {
        QString t = get(o.field).toString();
        if (o.trimmed)
            t = t.trimmed();
        if (o.leftCount >= 0)
            t = t.left(o.leftCount);
        return t;
    }
    case K::Param: break;
    }
    return {};
}

int compareValues(const QVariant& a, const QVariant& b)
{
    auto numeric = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
               t == QMetaType::ULongLong;
    };
    if (numeric(a) || numeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toString(), b.toString());
}

bool matches(const SelectionFormula::NodePtr& n, const FieldValue& get)
{
    using K = SelectionFormula::Node::Kind;
    if (!n)
        return true;
    switch (n->kind) {
    case K::And: return matches(n->left, get) && matches(n->right, get);
    case K::Or: return matches(n->left, get) || matches(n->right, get);
    case K::Not: return !matches(n->left, get);
    case K::In: {
        const QVariant a = operandValue(n->a, get);
        return std::any_of(n->list.begin(), n->list.end(), [&](const SelectionFormula::Operand& o) {
            return compareValues(a, operandValue(o, get)) == 0;
        });
    }
    case K::Compare: {
        const int c = compareValues(operandValue(n->a, get), operandValue(n->b, get));
        const QString& op = n->op;
        return op == QLatin1String("=")    ? c == 0
               : op == QLatin1String("<>") ? c != 0
               : op == QLatin1String("<")  ? c < 0
               : op == QLatin1String("<=") ? c <= 0
               : op == QLatin1String(">")  ? c > 0
                                           : c >= 0;
    }
    }
    return true;
}

// Fields of a looked-up table that the definition shows, in order.
QStringList lookupColumns(const ReportDefinition& def, const ReportLookup& l,
                          const SelectionFormula::NodePtr& afterLookups = {})
{
    QStringList out;
    auto take = [&](const SelectionFormula::Field& f) {
        if (f.table.compare(l.alias, Qt::CaseInsensitive) == 0 && !out.contains(f.column, Qt::CaseInsensitive))
            out << f.column;
    };
    for (const SelectionFormula::Field& f :
         columnFields(def) + bandFields(def) + groupFields(def) + SelectionFormula::fields(afterLookups))
        take(f);
    for (const ReportLookup& o : def.lookups)
        take(o.source);
    for (const SelectionFormula::Field& f : computedFields(def))
        take(f);
    return out;
}

// A report's read on the server, laid out as it is read, whose rows the server
// would sort whole before sending the first, planned instead by the indexes
// that give them in their order as they are read (sorts off; no JIT, as on
// every server connection), when the server prices
// that at no more than three times the sorted read (it prices reads by
// index dearer than they turn out: the date-wise register's 1.6 times, and
// it took as long): the first page does not wait for the year's sort.
// Outside a transaction only; the settings hold for the read's own
// transaction alone, so they end with it however it ends.
//
// When the indexes give only the order's leading terms and the server would
// still sort each run of rows equal on them by the last terms (a bill's
// lines by bill and line: a third of the server's time for the year), the
// server is asked for the leading order alone, the last terms' values come
// with the rows, and the program puts each such run in their order: the
// last terms whole numbers, the leading ones values whose text the server
// writes one way only (numbers, days, texts), so that a run ends where
// their text changes.
class FastStart {
public:
    FastStart(Connection& cn, const Query& q, const QString& kind, const QString& step) : m_cn(cn), m_sql(q.sql)
    {
        if (!cn.isServer() || cn.transactionDepth() > 0)
            return;
        try {
            const std::optional<Plan> asIs = planOf(q.sql, q.params, step);
            if (!asIs || !asIs->waits())
                return;
            // Priced with the settings in a transaction that takes them back.
            Transaction priced(cn);
            cn.exec(QStringLiteral("SELECT set_config('enable_sort', 'off', true)"), {}, step);
            const std::optional<Plan> fast = planOf(q.sql, q.params, step);
            if (fast && !fast->waits() && fast->total <= 3 * asIs->total) {
                m_settings = {QByteArrayLiteral("enable_sort = off")};
                sortLess(q, kind, *fast, 3 * asIs->total, step);
            }
            priced.rollback();
        } catch (const DbError&) {
            // Read as it is planned; the read itself tells what is wrong.
        }
    }
    // For the read's own transaction; none when it is read as planned.
    const QByteArrayList& settings() const { return m_settings; }
    // The statement to read: the query's, or one that sorts less.
    const QString& sql() const { return m_sql; }
    // When it sorts less: the server's columns of the order's leading terms,
    // whose runs of equal values the program puts in the order of the last
    // terms' columns.
    const QList<int>& leading() const { return m_leading; }
    const QList<int>& last() const { return m_last; }

private:
    struct Plan {
        double startup = 0;
        double total = 0;
        QString node;       // the top's kind, below any gathering of workers
        int presorted = 0;  // an incremental sort's terms given in order
        // The first row comes after most of the work.
        bool waits() const { return startup >= total / 2; }
    };
    std::optional<Plan> planOf(const QString& sql, const QVariantList& params, const QString& step)
    {
        // Its values bound as the read binds them (the driver's prepared form takes no EXPLAIN).
        QString text;
        FileStatement::eachRow(m_cn, QStringLiteral("EXPLAIN (FORMAT JSON) ") + sql, params, step,
                               [&](const auto& r) { text += r.text(0); });
        QJsonObject plan =
            QJsonDocument::fromJson(text.toUtf8()).array().at(0).toObject().value(QLatin1String("Plan")).toObject();
        if (plan.isEmpty())
            return std::nullopt;
        Plan out{plan.value(QLatin1String("Startup Cost")).toDouble(),
                 plan.value(QLatin1String("Total Cost")).toDouble()};
        while (plan.value(QLatin1String("Node Type")).toString().startsWith(QLatin1String("Gather")))
            plan = plan.value(QLatin1String("Plans")).toArray().at(0).toObject();
        out.node = plan.value(QLatin1String("Node Type")).toString();
        out.presorted = int(plan.value(QLatin1String("Presorted Key")).toArray().size());
        return out;
    }
    void sortLess(const Query& q, const QString& kind, const Plan& fast, double dearest, const QString& step)
    {
        const int lead = fast.presorted;
        if (fast.node != QLatin1String("Incremental Sort") || lead < 1 || lead >= q.order.size())
            return;
        const auto typeOf = [&](const QString& term) {
            const int dot = int(term.indexOf(QLatin1Char('.')));
            return dot < 0 || term.contains(QLatin1Char(' ')) ? QString()
                                                              : schemaType(kind, term.left(dot), term.mid(dot + 1));
        };
        QStringList extra;
        const auto column = [&](const QString& term) {
            for (int i = 0; i < q.fields.size(); ++i)
                if (q.fields.at(i).compare(term, Qt::CaseInsensitive) == 0)
                    return i;
            extra << term;
            return int(q.fields.size() + extra.size() - 1);
        };
        QList<int> leading, last;
        for (int i = 0; i < q.order.size(); ++i) {
            const QString t = typeOf(q.order.at(i));
            if (i < lead ? !(wholeType(t) || t == QLatin1String("date") || t.startsWith(QLatin1String("text")))
                         : !wholeType(t))
                return;
            (i < lead ? leading : last) << column(q.order.at(i));
        }
        const QString sql = QStringLiteral("SELECT ") + (q.fields + extra).join(QStringLiteral(", ")) + q.from +
                            QStringLiteral(" ORDER BY ") + q.order.mid(0, lead).join(QStringLiteral(", "));
        // Priced as the cursor plans it, in one process (a parallel plan's
        // merge of its workers' rows is priced dearer for the rows a sort
        // no longer holds back).
        m_cn.exec(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', '0', true)"), {}, step);
        const std::optional<Plan> less = planOf(sql, q.params, step);
        if (!less || less->waits() || less->node.contains(QLatin1String("Sort")) || less->total > dearest)
            return;
        m_sql = sql;
        m_leading = leading;
        m_last = last;
    }

    Connection& m_cn;
    QByteArrayList m_settings;
    QString m_sql;
    QList<int> m_leading;
    QList<int> m_last;
};

// A looked-up table's fields for each row, read once per key on the
// lookup's own connection and kept for the later slices of a run.
class Lookup {
public:
    Lookup(const AppState& st, const ReportDefinition& def, const ReportLookup& l, QStringList& fields,
           QHash<QString, QString>& types, const SelectionFormula::NodePtr& afterLookups)
        : m_st(st), m_def(def), m_l(l), m_columns(lookupColumns(def, l, afterLookups))
    {
        if (m_columns.isEmpty())
            return;
        m_kind = l.data == QLatin1String("work") ? QStringLiteral("datawork") : l.data;
        const QString sourceTable = def.lookup(l.source.table) ? l.source.table : canonicalTable(def, l.source.table);
        for (int i = 0; i < fields.size() && m_source < 0; ++i)
            if (fields[i].compare(sourceTable + QLatin1Char('.') + l.source.column, Qt::CaseInsensitive) == 0)
                m_source = i;
        // A key with several rows gives first the one that meets the selection's
        // conditions on this table alone: a work table holding several runs gives
        // the asked run's row. A key with no such row keeps its other row, so the
        // selection judges it as before.
        QList<SelectionFormula::NodePtr> parts, unused;
        splitSelection(def, afterLookups, unused, parts);
        SelectionFormula::SqlContext ctx;
        ctx.backEnd = st.backEnd();
        ctx.table = [&l](const QString& t) {
            return t.compare(l.alias, Qt::CaseInsensitive) == 0 ? l.table : QString();
        };
        ctx.columnType = [&](const QString&, const QString& c) {
            const QString type = schemaType(m_kind, l.table, c);
            return type == QLatin1String("?") ? QString() : type;
        };
        for (const SelectionFormula::NodePtr& part : parts) {
            const QList<SelectionFormula::Field> named = SelectionFormula::fields(part);
            if (named.isEmpty() || !std::all_of(named.begin(), named.end(), [&l](const SelectionFormula::Field& f) {
                    return f.table.compare(l.alias, Qt::CaseInsensitive) == 0;
                }))
                continue;
            try {
                const SelectionFormula::Where w = SelectionFormula::toSql(part, ctx);
                m_prefer += (m_prefer.isEmpty() ? QStringLiteral(" ORDER BY CASE WHEN (") : QStringLiteral(" AND (")) +
                            w.sql + QLatin1Char(')');
                m_preferParams << w.params;
            } catch (const SelectionFormula::Error&) {
                // Left to the filter after the look-up.
            }
        }
        if (!m_prefer.isEmpty())
            m_prefer += QStringLiteral(" THEN 0 ELSE 1 END");
        // A number kept as text (an area id in SP.RemvTime) finds its row by its value.
        m_numericKey = wholeType(schemaType(m_kind, l.table, l.key.column));
        m_none = QVariantList(m_columns.size());
        m_first = int(fields.size());
        for (const QString& c : m_columns) {
            const QString f = l.alias + QLatin1Char('.') + c;
            fields << f;
            const QString t = schemaType(m_kind, l.table, c);
            if (!t.isEmpty() && t != QLatin1String("?"))
                types.insert(f.toLower(), t);
        }
    }

    // Adds the looked-up values to the rows from `from` on (those not yet done()).
    void fill(TypedRows& rows, qsizetype from, qsizetype end)
    {
        if (m_columns.isEmpty())
            return;
        const ConnectionPtr cn = connection(m_st, m_l.data);
        if (!cn)
            throw ReportError(ReportError::Data,
                              QStringLiteral("The %1 database of report %2 is not open.").arg(m_l.data, m_def.name));
        // The keys not met before, read a few hundred to a query. A numeric key
        // is held as its number: a year's lines meet the same few thousand keys.
        QList<QVariant> keys(end - from);
        // A whole number's key as its number, without a QVariant (asNumber set).
        std::vector<long long> numbers(std::size_t(end - from));
        std::vector<bool> asNumber(std::size_t(end - from));
        RowSource::Typed typed;
        QStringList wanted;
        QHash<QString, QVariant> bound;
        // A bill's lines share their party: a key like the row's before is known.
        std::optional<long long> previous;
        const auto meet = [&](long long n) {
            if (previous != n && !m_byNumber.contains(n)) {
                m_byNumber.insert(n, std::nullopt);
                const QString id = QString::number(n);
                // Asked by its number: a key kept as 2.5 stands for 3, as its later rows read it.
                bound.insert(id, QVariant(qlonglong(n)));
                wanted << id;
            }
            previous = n;
        };
        for (qsizetype i = from; i < end; ++i) {
            if (m_numericKey && m_source >= 0) {
                rows.typed(i, m_source, typed);
                if (typed.type == QMetaType::LongLong || typed.type == QMetaType::Int) {
                    numbers[std::size_t(i - from)] = typed.whole;
                    asNumber[std::size_t(i - from)] = true;
                    meet(typed.whole);
                    continue;
                }
            }
            QVariant k = m_source >= 0 ? rows.value(i, m_source) : QVariant();
            if (m_numericKey && !k.isNull() && k.typeId() == QMetaType::QString)
                k = static_cast<long long>(LibFun01::Val(k.toString()));
            if (m_numericKey && !k.isNull()) {
                meet(k.toLongLong());
            } else if (!k.isNull()) {
                const QString id = idOf(k);
                if (!m_byText.contains(id) && !bound.contains(id)) {
                    bound.insert(id, k);
                    wanted << id;
                }
            }
            keys[i - from] = std::move(k);
        }
        try {
            QHash<QString, QVariantList> found;
            if (m_table)
                found = *m_table;
            // The server takes a numeric key's ids as one array: one statement,
            // kept prepared, however many keys a slice meets.
            const bool asArray = m_numericKey && cn->isServer();
            if (asArray && !m_table && !wanted.isEmpty()) {
                QList<long long> ids;
                ids.reserve(wanted.size());
                for (const QString& id : std::as_const(wanted))
                    ids << id.toLongLong();
                readInto(found, *cn,
                         QStringLiteral(" WHERE ") + m_l.key.column + QStringLiteral(" = ANY(CAST(? AS bigint[]))"),
                         QVariantList{SqlText::idArray(ids)} + m_preferParams, true);
            }
            constexpr qsizetype chunk = 400;
            for (qsizetype at = 0; at < (m_table || asArray ? 0 : wanted.size()); at += chunk) {
                const QStringList part = wanted.mid(at, chunk);
                QVariantList params;
                for (const QString& id : part)
                    params << bound.value(id);
                params << m_preferParams;
                readInto(found, *cn,
                         QStringLiteral(" WHERE ") + m_l.key.column + QStringLiteral(" IN (") +
                             SqlText::placeholders(part.size()) + QLatin1Char(')'),
                         params);
            }
            for (const QString& id : std::as_const(wanted)) {
                const auto it = found.constFind(id);
                if (m_numericKey)
                    m_byNumber.insert(id.toLongLong(),
                                      it != found.constEnd() ? std::optional<QVariantList>(*it) : std::nullopt);
                else if (it != found.constEnd())
                    m_byText.insert(id, *it);
                else
                    m_byText.insert(id, std::nullopt);
            }
            std::optional<long long> lastKey;
            QList<TypedRows::Cell> lastCells;
            for (qsizetype i = from; i < end; ++i) {
                const QVariant& k = keys[i - from];
                const bool number = asNumber[std::size_t(i - from)];
                const QVariantList* values = &m_none;
                if (!number && k.isNull()) {
                } else if (m_numericKey) {
                    // A key met before puts again the values it put then.
                    const long long n = number ? numbers[std::size_t(i - from)] : k.toLongLong();
                    if (lastKey != n) {
                        const auto kept = m_cells.constFind(n);
                        if (kept != m_cells.constEnd()) {
                            lastKey = n;
                            lastCells = *kept;
                        }
                    }
                    if (lastKey == n) {
                        for (int c = 0; c < lastCells.size(); ++c)
                            rows.appendCell(m_first + c, lastCells.at(c));
                        continue;
                    }
                    const auto it = m_byNumber.constFind(n);
                    if (it != m_byNumber.constEnd() && *it)
                        values = &**it;
                    QList<TypedRows::Cell> cells(values->size());
                    for (int c = 0; c < values->size(); ++c) {
                        rows.append(m_first + c, values->at(c));
                        cells[c] = rows.last(m_first + c);
                    }
                    m_cells.insert(n, cells);
                    lastKey = n;
                    lastCells = std::move(cells);
                    continue;
                } else {
                    const auto it = m_byText.constFind(idOf(k));
                    if (it != m_byText.constEnd() && *it)
                        values = &**it;
                }
                for (int c = 0; c < values->size(); ++c)
                    rows.append(m_first + c, values->at(c));
            }
        } catch (const DbError& e) {
            throw ReportError(ReportError::Data, QStringLiteral("(%1) %2").arg(e.step(), e.description()));
        }
    }

    // Whether filling may query the server connection the rows come over.
    bool queriesOn(const Connection& rowsOn) const
    {
        return !m_columns.isEmpty() && !m_table && rowsOn.isServer() && connection(m_st, m_l.data).get() == &rowsOn;
    }

    // On the server, a look-up on the connection the rows come over of a
    // long run: its table read whole (a numeric key's table: a year's
    // batches).
    bool readsWhole(const Connection& rowsOn) const { return m_numericKey && queriesOn(rowsOn); }
    void readWhole(const Connection& rowsOn)
    {
        if (!readsWhole(rowsOn))
            return;
        const ConnectionPtr cn = connection(m_st, m_l.data);
        QHash<QString, QVariantList> table;
        readInto(table, *cn, QString(), m_preferParams);
        m_table = std::move(table);
    }

private:
    // The table's rows that meet the condition, the first of each key kept
    // (the selection's preferred row first).
    // kept: the statement is kept prepared on the connection (one text for any count of keys).
    void readInto(QHash<QString, QVariantList>& found, Connection& cn, const QString& where, const QVariantList& params,
                  bool kept = false) const
    {
        const QString sql = QStringLiteral("SELECT ") + m_l.key.column + QStringLiteral(", ") +
                            m_columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_l.table + where +
                            m_prefer;
        const QString step = QStringLiteral("Report ") + m_def.name;
        QSqlQuery once;
        QSqlQuery& r = kept ? cn.execKept(sql, params, step) : (once = cn.exec(sql, params, step));
        while (r.next()) {
            const QString id = idOf(r.value(0));
            if (found.contains(id))
                continue;
            QVariantList values(m_columns.size());
            for (int i = 0; i < m_columns.size(); ++i)
                values[i] = r.value(i + 1);
            found.insert(id, values);
        }
    }

    QString idOf(const QVariant& v) const
    {
        return v.isNull() ? QString() : m_numericKey ? QString::number(v.toLongLong()) : v.toString();
    }

    const AppState& m_st;
    const ReportDefinition& m_def;
    const ReportLookup m_l;
    const QStringList m_columns;
    QString m_kind;
    int m_source = -1;
    int m_first = 0;  // the place of the first looked-up field in a row
    QString m_prefer;
    QVariantList m_preferParams;
    bool m_numericKey = false;
    QVariantList m_none;
    // The whole table by key, when read before the run.
    std::optional<QHash<QString, QVariantList>> m_table;
    // Every key met so far: its values, or none when the table lacks it.
    QHash<long long, std::optional<QVariantList>> m_byNumber;
    // A numeric key's values as the rows keep them, once put.
    QHash<long long, QList<TypedRows::Cell>> m_cells;
    QHash<QString, std::optional<QVariantList>> m_byText;
};

}  // namespace

QPair<QString, QString> parseFormula(const QString& text)
{
    const int eq = int(text.indexOf(QLatin1Char('=')));
    const QString name = eq < 0 ? QString() : text.left(eq).trimmed();
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch())
        throw ReportError(ReportError::Formula,
                          QStringLiteral("Error in formula \"%1\": a formula is written Name = 'value'.").arg(text));
    const QString raw = text.mid(eq + 1).trimmed();

    // 'piece' + 'piece' ...
    QString joined;
    bool strict = !raw.isEmpty();
    int i = 0;
    const int n = int(raw.size());
    while (strict && i < n) {
        const QChar q = raw.at(i);
        if (q != QLatin1Char('\'') && q != QLatin1Char('"')) {
            strict = false;
            break;
        }
        ++i;
        bool closed = false;
        while (i < n) {
            if (raw.at(i) == q) {
                if (i + 1 < n && raw.at(i + 1) == q) {
                    joined += q;
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            joined += raw.at(i++);
        }
        if (!closed) {
            strict = false;
            break;
        }
        while (i < n && raw.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        if (raw.at(i) != QLatin1Char('+')) {
            strict = false;
            break;
        }
        ++i;
        while (i < n && raw.at(i).isSpace())
            ++i;
        if (i >= n)
            strict = false;
    }
    if (strict)
        return {name, joined};
    // A value with a stray quote inside ("'Sai's Pharma'"): the text between
    // the outer quotes, as the window meant it.
    if (raw.size() >= 2 && raw.startsWith(QLatin1Char('\'')) && raw.endsWith(QLatin1Char('\'')))
        return {name, raw.mid(1, raw.size() - 2)};
    return {name, raw};
}

ConnectionPtr connection(const AppState& st, const QString& data)
{
    static const struct {
        const char* name;
        ConnectionPtr AppState::*cn;
    } kDatabases[] = {
        {"masters", &AppState::gcnMst},     {"year", &AppState::gcnYear},       {"datawork", &AppState::gcnDatWk},
        {"work", &AppState::gcnDatWk},      {"system", &AppState::gcnSys},      {"datset", &AppState::gcnDatSet},
        {"settings", &AppState::gcnSet},    {"formats", &AppState::gcnFrmt},    {"users", &AppState::gcnSec},
        {"stocklog", &AppState::gcnStkLog}, {"changes", &AppState::gcnChanges}, {"contacts", &AppState::gcnCnt},
    };
    const QString d = data.toLower();
    for (const auto& db : kDatabases)
        if (d == QLatin1String(db.name)) {
            const ConnectionPtr& cn = st.*db.cn;
            return cn && cn->isOpen() ? cn : nullptr;
        }
    return nullptr;
}

namespace {

// The read as headers and their rows, when the definition reads a table's
// rows joined to one header table on a whole-number key, orders by the
// headers up to that key and then by the rows' whole numbers, and each of
// the selection's conditions names one of the two tables (or is the join).
std::optional<Query::HeadRows> headRowsOf(const ReportDefinition& def, const QString& kind, const Query& q,
                                          const QList<SelectionFormula::NodePtr>& parts,
                                          const SelectionFormula::SqlContext& ctx)
{
    if (def.filter || def.joins.size() != 1 || def.joins.first().left || def.joins.first().on.size() != 1)
        return std::nullopt;
    const ReportJoin& j = def.joins.first();
    const QString rowsTable = canonicalTable(def, def.table), headTable = canonicalTable(def, j.table);
    const auto same = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    if (rowsTable.isEmpty() || headTable.isEmpty() || same(rowsTable, headTable))
        return std::nullopt;
    const auto name = [&](const SelectionFormula::Field& f) {
        return canonicalTable(def, f.table) + QLatin1Char('.') + f.column;
    };
    // 0 the header's, 1 the rows', -1 another's.
    const auto side = [&](const QString& term) {
        const QString t = term.left(term.indexOf(QLatin1Char('.')));
        return same(t, headTable) ? 0 : same(t, rowsTable) ? 1 : -1;
    };
    const auto typeOf = [&](const QString& term) {
        const int dot = int(term.indexOf(QLatin1Char('.')));
        return term.contains(QLatin1Char(' ')) ? QString() : schemaType(kind, term.left(dot), term.mid(dot + 1));
    };
    QString rowKey = name(j.on.first().first), headKey = name(j.on.first().second);
    if (side(rowKey) == 0)
        std::swap(rowKey, headKey);
    if (side(rowKey) != 1 || side(headKey) != 0 || !wholeType(typeOf(rowKey)) || !wholeType(typeOf(headKey)))
        return std::nullopt;

    Query::HeadRows h;
    QStringList headColumns, rowColumns;
    for (int i = 0; i < q.fields.size(); ++i) {
        const int at = side(q.fields.at(i));
        if (at < 0)
            return std::nullopt;
        (at == 0 ? headColumns : rowColumns) << q.fields.at(i);
        (at == 0 ? h.headFields : h.rowFields) << i;
    }
    const qsizetype keyAt =
        std::find_if(q.order.begin(), q.order.end(), [&](const QString& t) { return same(t, headKey); }) -
        q.order.begin();
    if (keyAt >= q.order.size())
        return std::nullopt;
    for (qsizetype i = 0; i < q.order.size(); ++i) {
        const QString& t = q.order.at(i);
        if (i < keyAt ? side(t) != 0 : i > keyAt && (side(t) != 1 || !wholeType(typeOf(t))))
            return std::nullopt;
    }
    const QStringList rowOrder = q.order.mid(keyAt + 1);
    h.rowOrder = int(rowOrder.size());

    QStringList headWhere, rowWhere{rowKey + QStringLiteral(" = ANY(CAST(? AS bigint[]))")};
    QVariantList headParams;
    for (const SelectionFormula::NodePtr& part : parts) {
        const SelectionFormula::Node& n = *part;
        using Kind = SelectionFormula::Operand::Kind;
        if (n.kind == SelectionFormula::Node::Kind::Compare && n.op == QLatin1String("=") && n.a.kind == Kind::Field &&
            n.b.kind == Kind::Field) {
            const QString a = name(n.a.field), b = name(n.b.field);
            if ((same(a, rowKey) && same(b, headKey)) || (same(a, headKey) && same(b, rowKey)))
                continue;  // the join itself
        }
        const QList<SelectionFormula::Field> named = SelectionFormula::fields(part);
        const auto all = [&](int at) {
            return std::all_of(named.begin(), named.end(),
                               [&](const SelectionFormula::Field& f) { return side(name(f)) == at; });
        };
        const bool head = all(0);
        if (!head && !all(1))
            return std::nullopt;
        const SelectionFormula::Where w = SelectionFormula::toSql(part, ctx);
        (head ? headWhere : rowWhere) << QLatin1Char('(') + w.sql + QLatin1Char(')');
        (head ? headParams : h.rowsParams) << w.params;
    }
    auto headQuery = std::make_shared<Query>();
    headQuery->fields = headColumns + QStringList{headKey};
    headQuery->params = headParams;
    headQuery->from =
        QStringLiteral(" FROM ") + j.table +
        (headWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + headWhere.join(QStringLiteral(" AND ")));
    headQuery->order = q.order.mid(0, keyAt + 1);
    headQuery->sql = QStringLiteral("SELECT ") + headQuery->fields.join(QStringLiteral(", ")) + headQuery->from +
                     QStringLiteral(" ORDER BY ") + headQuery->order.join(QStringLiteral(", "));
    h.head = std::move(headQuery);
    h.rowsSql = QStringLiteral("SELECT ") + (rowColumns + QStringList{rowKey} + rowOrder).join(QStringLiteral(", ")) +
                QStringLiteral(" FROM ") + def.table + QStringLiteral(" WHERE ") +
                rowWhere.join(QStringLiteral(" AND "));
    return h;
}

}  // namespace

Query query(const AppState& st, const ReportDefinition& def, const QString& selectionFormula)
{
    const QString kind = def.data == QLatin1String("work") ? QStringLiteral("datawork") : def.data;
    SelectionFormula::SqlContext ctx;
    ctx.backEnd = st.backEnd();
    ctx.table = [&def](const QString& t) { return canonicalTable(def, t); };
    ctx.columnType = [&kind](const QString& t, const QString& c) {
        const QString type = schemaType(kind, t, c);
        return type == QLatin1String("?") ? QString() : type;
    };
    ctx.param = [&st](const QString& name) -> QVariant {
        const QString n = name.toLower();
        if (n == QLatin1String("newid"))
            return st.gintNewId;
        if (n == QLatin1String("oldid"))
            return st.gintOldId;
        if (n == QLatin1String("locid"))
            return st.gintLocId;
        if (n == QLatin1String("userid"))
            return st.gintUserId;
        if (n == QLatin1String("frdate"))
            return st.gdtFrDate;
        if (n == QLatin1String("todate"))
            return st.gdtToDate;
        return {};
    };

    SelectionFormula::NodePtr selection;
    try {
        selection = SelectionFormula::parse(selectionFormula);
        // Columns the database structure does not know are named here, not by the driver.
        for (const SelectionFormula::Field& f : SelectionFormula::fields(selection)) {
            const QString t = canonicalTable(def, f.table);
            if (!t.isEmpty() && schemaType(kind, t, f.column) == QLatin1String("?"))
                throw SelectionFormula::Error(QStringLiteral("{%1} is not a column of %2").arg(f.text(), t), -1);
        }
    } catch (const SelectionFormula::Error& e) {
        QString where = e.position() >= 0 ? QStringLiteral(" at character %1").arg(e.position() + 1) : QString();
        throw ReportError(
            ReportError::Formula,
            QStringLiteral("Error in selection formula \"%1\": %2%3.").arg(selectionFormula, e.reason(), where));
    }

    Query q;
    QList<SelectionFormula::NodePtr> inSql, afterLookups;
    splitSelection(def, selection, inSql, afterLookups);
    selection = allOf(inSql);
    q.afterLookups = allOf(afterLookups);
    QStringList seen;
    auto want = [&](const SelectionFormula::Field& f) {
        const QString t = canonicalTable(def, f.table);
        const QString k = (t + QLatin1Char('.') + f.column).toLower();
        if (t.isEmpty() || seen.contains(k))
            return;
        seen << k;
        q.fields << t + QLatin1Char('.') + f.column;
    };
    for (const SelectionFormula::Field& f : columnFields(def))
        want(f);
    if (def.isLetter())
        for (const SelectionFormula::Field& f : bandFields(def))
            want(f);
    for (const ReportLookup& l : def.lookups)
        want(l.source);
    for (const SelectionFormula::Field& f : computedFields(def))
        want(f);
    if (!def.drill.column.isEmpty())
        want(def.drill);
    for (const SelectionFormula::Field& f : groupFields(def))
        want(f);

    QString sql = QStringLiteral(" FROM ") + def.table;
    for (const ReportJoin& j : def.joins) {
        QStringList on;
        for (const auto& p : j.on)
            on << canonicalTable(def, p.first.table) + QLatin1Char('.') + p.first.column + QStringLiteral(" = ") +
                      canonicalTable(def, p.second.table) + QLatin1Char('.') + p.second.column;
        sql += (j.left ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + j.table +
               QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    QStringList where;
    try {
        if (def.filter) {
            const SelectionFormula::Where w = SelectionFormula::toSql(def.filter, ctx);
            where << w.sql;
            q.params << w.params;
        }
        if (selection) {
            const SelectionFormula::Where w = SelectionFormula::toSql(selection, ctx);
            where << w.sql;
            q.params << w.params;
        }
    } catch (const SelectionFormula::Error& e) {
        throw ReportError(ReportError::Formula,
                          QStringLiteral("Error in selection formula \"%1\": %2.").arg(selectionFormula, e.reason()));
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // A term said twice (a group's field that the order names again) orders
    // nothing more, and SQLite would then sort what an index already gives.
    QStringList order;
    const auto orderBy = [&order](const QString& term) {
        if (!order.contains(term, Qt::CaseInsensitive))
            order << term;
    };
    for (const ReportGroup& g : def.groups)
        if (!def.lookup(g.field.table))
            orderBy(canonicalTable(def, g.field.table) + QLatin1Char('.') + g.field.column);
    for (const ReportOrder& o : def.order)
        orderBy(canonicalTable(def, o.field.table) + QLatin1Char('.') + o.field.column +
                (o.descending ? QStringLiteral(" DESC") : QString()));
    q.from = sql;
    q.order = order;
    if (ctx.backEnd == BackEnd::Server) {
        try {
            q.headRows = headRowsOf(def, kind, q, inSql, ctx);
        } catch (const SelectionFormula::Error&) {
            // Read joined, as the whole selection's text said.
        }
    }
    q.sql = QStringLiteral("SELECT ") + q.fields.join(QStringLiteral(", ")) + sql;
    if (!order.isEmpty())
        q.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return q;
}

namespace {

// The rows of a definition, read and looked up, with their fields and types.
struct ReadRows {
    QStringList fields;
    QList<QVariantList> rows;
    QHash<QString, QString> types;
};

// The year database keeps copies of the accounts and products for the
// definitions that join them there; they are brought up to date first.
bool joinsYearMasters(const ReportDefinition& def)
{
    if (def.data != QLatin1String("year"))
        return false;
    const auto isMaster = [](const QString& t) {
        return t.compare(QLatin1String("ActMst"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("PrdMst"), Qt::CaseInsensitive) == 0;
    };
    return isMaster(def.table) ||
           std::any_of(def.joins.cbegin(), def.joins.cend(), [&](const ReportJoin& j) { return isMaster(j.table); });
}

// Groups on a looked-up field (a product's group) need the whole run in order.
bool groupsOnLookups(const ReportDefinition& def)
{
    return std::any_of(def.groups.begin(), def.groups.end(),
                       [&def](const ReportGroup& g) { return def.lookup(g.field.table) != nullptr; });
}

}  // namespace

struct Reading::Impl : Connection::OpenRead {
    const AppState& st;
    const ReportDefinition def;
    Query q;
    ConnectionPtr cn;
    QStringList fields;
    QHash<QString, QString> types;
    std::vector<std::unique_ptr<Lookup>> lookups;
    QHash<QString, int> at;
    QList<QList<int>> computeFrom;  // each computed value's fields' places
    std::shared_ptr<TypedRows> rows = std::make_shared<TypedRows>();
    // The embedded file's statement, stepped a slice at a time.
    std::unique_ptr<FileStatement> statement;
    FileStatement::Cell cell;  // the value in hand
    std::string_view utf8;     // its text's bytes
    // The server's read, its rows taken off the connection a slice at a
    // time. Kept until the end: a connection's round of its open reads may
    // still hold it when this read is taken in.
    std::unique_ptr<ServerStatement> server;
    bool serverOpen = false;
    bool anyQueriesOn(const Connection& c) const
    {
        return std::any_of(lookups.begin(), lookups.end(), [&](const auto& l) { return l->queriesOn(c); });
    }
    bool anyReadsWhole(const Connection& c) const
    {
        return std::any_of(lookups.begin(), lookups.end(), [&](const auto& l) { return l->readsWhole(c); });
    }
    // Its first row, read as the run is asked for so that a statement the
    // server refuses fails there.
    bool serverRowInHand = false;
    // A read that sorts less: the server's columns of the order's leading
    // terms, and of the last ones, by which the program orders each run of
    // rows equal on the leading ones. The run in hand starts at runFrom; its
    // rows' last terms are in runLast, a row after another (null as none).
    QList<int> runLeading, runLast;
    bool runOpen = false;
    bool runOutOfOrder = false;
    qsizetype runFrom = 0;
    std::vector<std::optional<std::string>> runKey;
    std::vector<std::optional<long long>> runValues;
    // The rest taken in before the connection wrote.
    QList<QVariantList> serverRows;
    qsizetype serverAt = 0;
    bool whole = false;
    // A failure met while the rest was taken in, told once its rows are out.
    std::optional<DbError> failed;
    // The connections whose writes take the rest in: the rows' and the look-ups'.
    std::vector<ConnectionPtr> watched;
    // Read as headers and their rows (Query::HeadRows): the headers off
    // `server`, their rows a slice of headers at a time, every statement in
    // the one snapshot of a read-only transaction begun for the read, so that
    // a document saved meanwhile comes whole or not at all. Any other
    // statement on the connection takes the rest in first and ends it.
    bool byHeads = false;
    bool snapshot = false;
    bool busy = false;  // the read's own statements are running
    bool laterSlice = false;
    QString step;
    struct Slice;
    std::unique_ptr<Slice> pending;  // the next slice, its rows asked for
    std::unique_ptr<ServerStatement::ReadBeside> aside;
    // The rows' statements read, let go only where no round of the
    // connection's open reads can hold them (at the next read, or the end).
    std::vector<std::unique_ptr<ServerStatement>> kept;
    // After the first two slices the rows come over a connection of their
    // own in the read's snapshot, so that the server reads headers and rows
    // in two processes at once. Opened for the read and closed at its end;
    // when it cannot be opened the rows come over the read's own connection.
    QString snapshotName;
    ConnectionPtr beside;
    std::vector<std::unique_ptr<ServerStatement>> keptBeside;  // as kept, of beside

    Impl(const AppState& st, const ReportDefinition& def) : st(st), def(def) {}
    ~Impl() override
    {
        try {
            endStatement();
        } catch (const DbError&) {
            // The connection is gone or broken; its next statement says so.
        }
        closeBeside();
    }
    bool holdsConnection() const override { return snapshot && !busy; }
    // While the read runs statements of its own on the connection.
    struct Busy {
        explicit Busy(Impl& m) : m(m), was(std::exchange(m.busy, true)) {}
        ~Busy() { m.busy = was; }
        Impl& m;
        bool was;
    };

    bool reading() const { return statement || serverOpen; }
    // The next row of the open read; false at its end.
    bool nextRow()
    {
        if (statement)
            return statement->next();
        if (std::exchange(serverRowInHand, false))
            return true;
        return server->next();
    }
    // The row in hand put at the end of the rows' columns.
    void takeRow()
    {
        if (statement) {
            takeStatementRow();
            return;
        }
        if (!runLeading.isEmpty() && !continuesRun()) {
            endRun();
            runOpen = true;
            runFrom = rows->filled(0);
            runKey.clear();
            for (int c : runLeading)
                runKey.push_back(server->isNull(c) ? std::nullopt
                                                   : std::optional<std::string>(std::string(server->bytes(c))));
        }
        for (int i = 0, n = int(q.fields.size()); i < n; ++i)
            takeServerValue(*server, i, *rows, i);
        if (!runLeading.isEmpty()) {
            const std::size_t at = runValues.size();
            for (int c : runLast)
                runValues.push_back(server->isNull(c) ? std::nullopt : std::optional<long long>(server->integer(c)));
            if (at > 0 && !runOutOfOrder)
                runOutOfOrder = lastTermsBefore(at, at - std::size_t(runLast.size()));
        }
    }
    // The server's row in hand has the leading terms of the run in hand.
    bool continuesRun() const
    {
        if (!runOpen)
            return false;
        for (int i = 0; i < runLeading.size(); ++i) {
            const int c = runLeading.at(i);
            const std::optional<std::string>& key = runKey[std::size_t(i)];
            const std::string_view bytes = server->bytes(c);
            // Only an empty value may be a null.
            const bool null = bytes.empty() && server->isNull(c);
            if (null ? key.has_value() : !key || bytes != *key)
                return false;
        }
        return true;
    }
    // The last terms at a come before those at b (ascending, nulls last).
    bool lastTermsBefore(std::size_t a, std::size_t b) const
    {
        for (std::size_t i = 0; i < std::size_t(runLast.size()); ++i) {
            const std::optional<long long>& x = runValues[a + i];
            const std::optional<long long>& y = runValues[b + i];
            if (x == y)
                continue;
            return !y || (x && *x < *y);
        }
        return false;
    }
    // The run in hand put in the order of its last terms, as the server
    // would have sorted it (rows equal on them kept as they came).
    void endRun()
    {
        if (runOutOfOrder) {
            const std::size_t width = std::size_t(runLast.size());
            std::vector<qsizetype> order(runValues.size() / width);
            std::iota(order.begin(), order.end(), qsizetype(0));
            std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                return lastTermsBefore(std::size_t(a) * width, std::size_t(b) * width);
            });
            rows->reorder(runFrom, order);
        }
        runOpen = false;
        runOutOfOrder = false;
        runValues.clear();
    }
    // A server's value put by its kind as value() would give it, without a
    // QVariant for the plain kinds.
    // The statement's column c put at the end of the field's column of `to`.
    static void takeServerValue(const ServerStatement& s, int c, TypedRows& to, int i)
    {
        const QMetaType::Type type = s.metaType(c);
        if (s.isNull(c)) {
            if (type == QMetaType::QString)
                return to.appendText(i, QString());
        } else {
            switch (type) {
            case QMetaType::Int: return to.appendInt(i, int(s.integer(c)));
            case QMetaType::LongLong: {
                // The driver gives one at or above 0 unsigned: kept as it is.
                const long long v = s.integer(c);
                if (v < 0)
                    return to.appendInteger(i, v);
                break;
            }
            case QMetaType::Double: return to.appendReal(i, s.real(c));
            case QMetaType::QString: return to.appendUtf8(i, s.bytes(c));
            case QMetaType::QDate: {
                const QDate d = s.date(c);
                if (d.isValid())
                    return to.appendDate(i, d);
                break;
            }
            default: break;
            }
        }
        to.append(i, s.value(c));
    }

    // A slice of headers and the read of their rows.
    struct Slice {
        explicit Slice(int width) : heads(width) {}
        TypedRows heads;
        QHash<long long, int> firstOf;  // a key's first header in the slice
        std::vector<int> nextOf;        // the next header of the same key
        int count = 0;
        QList<long long> keys;
        std::unique_ptr<ServerStatement> lines;
        bool onBeside = false;
        bool lineInHand = false;
    };
    // The next slice's headers off the read; none when no header remained.
    std::unique_ptr<Slice> takeHeads()
    {
        const Query::HeadRows& h = *q.headRows;
        const int width = int(h.headFields.size());  // the header's key after its fields
        auto slice = std::make_unique<Slice>(width);
        Slice& sl = *slice;
        // The first page's rows in the first slice (a batch of headers; a
        // bill has about eight lines), then slices long enough that their
        // statements cost little.
        const int batch = ServerStatement::firstBatchRows();
        const int wanted = std::exchange(laterSlice, true) ? std::min(4 * batch, 1024) : batch;
        while (sl.count < wanted && nextRow()) {
            for (int j = 0; j < width; ++j)
                takeServerValue(*server, j, sl.heads, j);
            sl.nextOf.push_back(-1);
            if (!server->isNull(width)) {
                const long long key = server->integer(width);
                const auto it = sl.firstOf.find(key);
                if (it == sl.firstOf.end()) {
                    sl.firstOf.insert(key, sl.count);
                    sl.keys << key;
                } else {
                    int b = *it;
                    while (sl.nextOf[std::size_t(b)] >= 0)
                        b = sl.nextOf[std::size_t(b)];
                    sl.nextOf[std::size_t(b)] = sl.count;
                }
            }
            ++sl.count;
        }
        sl.heads.done();
        return sl.count > 0 ? std::move(slice) : nullptr;
    }
    // The slice's rows asked for: the headers' read stands aside until they are in.
    void ask(Slice& sl)
    {
        if (sl.keys.isEmpty())
            return;
        const QVariantList params = QVariantList{SqlText::idArray(sl.keys)} + q.headRows->rowsParams;
        if (beside) {
            sl.onBeside = true;
            sl.lines = beside->readKeptOnce(q.headRows->rowsSql, params, step, true);
            return;
        }
        aside = std::make_unique<ServerStatement::ReadBeside>(server.get());
        sl.lines = cn->readKeptOnce(q.headRows->rowsSql, params, step, true);
    }
    // The rows' own connection, its transaction in the read's snapshot.
    void openBeside()
    {
        if (beside || snapshotName.isEmpty())
            return;
        // None (too many sessions, the server going): the rows come over the
        // read's own connection, which tells its own failure.
        beside = cn->openInSnapshot(std::exchange(snapshotName, QString()), step);
    }
    // Its statements let go, then the connection (its transaction ends with it).
    void closeBeside()
    {
        if (pending && pending->onBeside)
            pending.reset();
        keptBeside.clear();
        if (const ConnectionPtr c = std::exchange(beside, nullptr))
            c->close();
    }
    // The slice's rows taken off the connection, which is free again.
    void receive(Slice& sl)
    {
        if (sl.lines)
            sl.lineInHand = sl.lines->next();
        aside.reset();
    }
    // The next slice's rows, each under its header, in the order (not yet
    // done()); false when no header remained. The slice after it is asked
    // for first, so that the server reads it while these are put.
    bool readSlice()
    {
        std::unique_ptr<Slice> now = std::move(pending);
        const bool first = !now;
        struct Keep {
            Impl& m;
            std::unique_ptr<Slice>& s;
            ~Keep()
            {
                if (s && s->lines)
                    (s->onBeside ? m.keptBeside : m.kept).push_back(std::move(s->lines));
            }
        } keep{*this, now};
        if (!now) {
            now = takeHeads();
            if (!now)
                return false;
            ask(*now);
        }
        receive(*now);
        pending = takeHeads();
        if (pending) {
            if (!first)
                openBeside();
            ask(*pending);
        }
        layOut(*now);
        return true;
    }
    void layOut(Slice& sl)
    {
        if (!sl.lines)
            return;
        const Query::HeadRows& h = *q.headRows;
        const int width = int(h.headFields.size());
        const int count = sl.count;
        const TypedRows& heads = sl.heads;
        const QHash<long long, int>& firstOf = sl.firstOf;
        const std::vector<int>& nextOf = sl.nextOf;
        ServerStatement* lines = sl.lines.get();
        const int fieldsOfRow = int(h.rowFields.size());
        const int keyColumn = fieldsOfRow;
        const std::size_t keyWidth = std::size_t(1 + h.rowOrder);
        const qsizetype from = rows->filled(0);
        // Each row's header, then its order's terms (null last), to put the slice in order.
        std::vector<std::optional<long long>> order;
        // A header's values as its first row put them, for its later rows.
        std::vector<TypedRows::Cell> cells(std::size_t(count * width));
        std::vector<bool> put(std::size_t(count), false);
        ServerStatement* next = pending && pending->lines ? pending->lines.get() : nullptr;
        qsizetype taken = 0;
        // A bill's lines mostly come one after another: its header found once for them.
        std::optional<long long> lastKey;
        int lastFirst = -1;
        for (bool more = std::exchange(sl.lineInHand, false); more; more = lines->next()) {
            if (next && (++taken & 255) == 0)
                next->takeInput();
            if (lines->isNull(keyColumn))
                continue;
            const long long key = lines->integer(keyColumn);
            if (key != lastKey) {
                const auto it = firstOf.constFind(key);
                lastFirst = it == firstOf.constEnd() ? -1 : *it;
                lastKey = key;
            }
            for (int b = lastFirst; b >= 0; b = nextOf[std::size_t(b)]) {
                for (int i = 0; i < fieldsOfRow; ++i)
                    takeServerValue(*lines, i, *rows, h.rowFields.at(i));
                TypedRows::Cell* cell = cells.data() + std::size_t(b * width);
                for (int j = 0; j < width; ++j) {
                    const int f = h.headFields.at(j);
                    if (put[std::size_t(b)]) {
                        rows->appendCell(f, cell[j]);
                    } else {
                        rows->append(f, heads.value(b, j));
                        cell[j] = rows->last(f);
                    }
                }
                put[std::size_t(b)] = true;
                order.push_back(b);
                for (int o = 0; o < h.rowOrder; ++o)
                    order.push_back(lines->isNull(keyColumn + 1 + o)
                                        ? std::nullopt
                                        : std::optional<long long>(lines->integer(keyColumn + 1 + o)));
            }
        }
        const auto before = [&](std::size_t a, std::size_t b) {
            for (std::size_t i = 0; i < keyWidth; ++i) {
                const std::optional<long long>& x = order[a * keyWidth + i];
                const std::optional<long long>& y = order[b * keyWidth + i];
                if (x != y)
                    return !y || (x && *x < *y);
            }
            return false;
        };
        const std::size_t n = order.size() / keyWidth;
        bool inOrder = true;
        for (std::size_t i = 1; i < n && inOrder; ++i)
            inOrder = !before(i, i - 1);
        if (!inOrder) {
            std::vector<qsizetype> at(n);
            std::iota(at.begin(), at.end(), qsizetype(0));
            std::stable_sort(at.begin(), at.end(),
                             [&](qsizetype a, qsizetype b) { return before(std::size_t(a), std::size_t(b)); });
            rows->reorder(from, at);
        }
    }
    // Slices until about n more rows are in (not yet done()); false at the end.
    bool readSlices(qsizetype n)
    {
        const qsizetype from = rows->filled(0);
        while (rows->filled(0) - from < n)
            if (!readSlice())
                return false;
        return true;
    }
    // The read's transaction ended, its statements let go first.
    void endSnapshot()
    {
        if (!std::exchange(snapshot, false))
            return;
        closeBeside();
        // The rows asked for, then the headers' read (a batch still on its
        // way taken in as the cursor closes).
        if (pending && pending->lines) {
            try {
                pending->lines->next();
            } catch (const DbError&) {
                // Its rows are not wanted.
            }
            kept.push_back(std::move(pending->lines));
        }
        pending.reset();
        aside.reset();
        if (server && !server->received())
            server.reset();
        // Ended as committed: the session settings its statements set stand, as the
        // connection takes them to (a failed transaction ends rolled back all the same).
        if (cn->isOpen())
            cn->execRaw(QStringLiteral("COMMIT"), step);
    }
    void takeStatementRow()
    {
        // Put by their kind as value() would give them, without a QVariant each.
        const int n = int(q.fields.size());
        for (int i = 0; i < n; ++i) {
            // The kind and the value as it is stored, in one call.
            statement->read(i, cell, utf8);
            switch (cell.type) {
            case FileStatement::Type::Integer: rows->appendInteger(i, cell.whole); break;
            case FileStatement::Type::Real: rows->appendReal(i, cell.real); break;
            case FileStatement::Type::Text: rows->appendUtf8(i, utf8); break;
            case FileStatement::Type::Null: rows->appendText(i, QString()); break;
            case FileStatement::Type::Bytes: rows->append(i, statement->value(i)); break;
            }
        }
    }
    void endStatement()
    {
        for (const ConnectionPtr& c : std::exchange(watched, {}))
            c->removeOpenRead(this);
        statement.reset();
        serverOpen = false;
        endSnapshot();
    }
    // Before a watched connection writes: the rows as they are now, with their
    // looked-up and computed values, read from memory from here on.
    void takeRest() override
    {
        if (!reading())
            return;
        const qsizetype from = rows->size();
        const Busy own(*this);
        try {
            if (byHeads)
                readSlices(std::numeric_limits<qsizetype>::max());
            else
                while (nextRow())
                    takeRow();
        } catch (const DbError& e) {
            failed = e;
        }
        endRun();
        try {
            endStatement();
        } catch (const DbError& e) {
            if (!failed)
                failed = e;
        }
        if (!failed) {
            try {
                complete(from);
                whole = true;
                return;
            } catch (const std::exception&) {
                // told when the slices are read again from the rows kept below
            }
        }
        serverRows << rows->lists(from, int(q.fields.size()));
        rows->truncate(from);
    }
    // The server's read lets go of its connection itself.
    void letGo() override
    {
        statement.reset();
        snapshot = false;  // gone with the connection
        closeBeside();
    }

    // The rows appended from `from` on given their looked-up values, the
    // filter after them and the computed values, then counted.
    void complete(qsizetype from)
    {
        try {
            // The raw fields grow together: the first's length ends the slice.
            qsizetype end = rows->filled(0);
            {
                // A look-up on the rows' own connection leaves the rest of the
                // run to be read; others need not wait for its next batch.
                const ServerStatement::ReadBeside beside(serverOpen && anyQueriesOn(*cn) ? server.get() : nullptr);
                for (const std::unique_ptr<Lookup>& l : lookups)
                    l->fill(*rows, from, end);
            }
            if (q.afterLookups) {
                QList<bool> keep(end - from);
                for (qsizetype r = from; r < end; ++r) {
                    const FieldValue get = [&](const SelectionFormula::Field& f) { return rows->value(r, place(f)); };
                    keep[r - from] = matches(q.afterLookups, get);
                }
                rows->keepOnly(from, keep);
                end = rows->filled(0);
            }
            const int first = int(fields.size() - def.computes.size());
            std::vector<double> numbers;
            for (int c = 0; c < def.computes.size(); ++c) {
                const QList<int>& places = computeFrom.at(c);
                numbers.resize(std::size_t(places.size()));
                for (qsizetype r = from; r < end; ++r) {
                    // A number kept as one is read as it stands; anything else as its value converts.
                    for (int i = 0; i < places.size(); ++i) {
                        const std::optional<double> n = rows->number(r, places.at(i));
                        numbers[std::size_t(i)] = n ? *n : ReportCompute::numberOf(rows->value(r, places.at(i)));
                    }
                    const std::optional<double> v = def.computes.at(c).evaluate(numbers.data(), places.size());
                    if (v)
                        rows->appendReal(first + c, *v);
                    else
                        rows->append(first + c, QVariant());
                }
            }
            rows->done();
        } catch (...) {
            rows->truncate(from);
            throw;
        }
    }

    // A field's place in a row: a table's column or a looked-up one.
    int place(const SelectionFormula::Field& f) const
    {
        const int i = at.value((f.table + QLatin1Char('.') + f.column).toLower(), -1);
        const ReportLookup* l = i < 0 ? def.lookup(f.table) : nullptr;
        return l ? at.value((l->alias + QLatin1Char('.') + f.column).toLower(), -1) : i;
    }
    void index()
    {
        at.clear();
        for (int i = 0; i < fields.size(); ++i)
            at.insert(fields.at(i).toLower(), i);
    }
};
Reading::Reading(const AppState& st, const ReportDefinition& def, const QString& selectionFormula, Taken taken)
    : m(std::make_unique<Impl>(st, def))
{
    if (joinsYearMasters(def))
        LXUtil05::CopyMstToYr(st);  // a failure is shown; the rows are read all the same
    m->q = query(st, def, selectionFormula);
    m->cn = connection(st, def.data);
    if (!m->cn)
        throw ReportError(ReportError::Data,
                          QStringLiteral("The %1 database of report %2 is not open.").arg(def.data, def.name));
    const QString kind = def.data == QLatin1String("work") ? QStringLiteral("datawork") : def.data;
    for (const QString& f : m->q.fields) {
        const int dot = int(f.indexOf(QLatin1Char('.')));
        const QString t = schemaType(kind, f.left(dot), f.mid(dot + 1));
        if (!t.isEmpty() && t != QLatin1String("?"))
            m->types.insert(f.toLower(), t);
    }
    m->fields = m->q.fields;
    m->rows->addFields(int(m->fields.size()));
    for (const ReportLookup& l : m->def.lookups) {
        m->lookups.push_back(std::make_unique<Lookup>(st, m->def, l, m->fields, m->types, m->q.afterLookups));
        m->rows->addFields(int(m->fields.size()) - m->rows->fieldCount(), true);
    }
    m->index();
    // Computed values join each row as fields of their own, in their order.
    const qsizetype looked = m->fields.size();
    for (const ReportCompute& c : def.computes) {
        QList<int> from;
        for (const SelectionFormula::Field& f : c.fields())
            from << m->place(f);
        m->computeFrom << from;
        m->fields << ReportDefinition::computedTable() + QLatin1Char('.') + c.name;
        m->types.insert(m->fields.last().toLower(), QStringLiteral("double"));
        m->index();
    }
    m->rows->addFields(int(def.computes.size()));
    // The filter after the look-ups sees the fields before the computed ones.
    for (qsizetype i = looked; i < m->fields.size(); ++i)
        m->at.remove(m->fields.at(i).toLower());
    const Impl::Busy own(*m);
    try {
        const QString step = QStringLiteral("Report ") + def.name;
        m->step = step;
        // Each value made once as the driver makes it, read on as the pages
        // need them: the embedded file's rows straight from its statement,
        // the server's from its connection.
        if (sqlite3* db = FileStatement::handle(*m->cn)) {
            m->statement = std::make_unique<FileStatement>(db, *m->cn, m->q.sql, step);
            m->statement->bind(m->q.params);
        } else if (m->q.headRows && m->cn->transactionDepth() == 0) {
            // The headers planned as the screen's run is (the first page does
            // not wait for a sort of the year's headers), then their snapshot.
            const Query& head = *m->q.headRows->head;
            const FastStart fast(*m->cn, head, kind, step);
            m->snapshotName = m->cn->beginExportedRead(step);
            m->snapshot = true;
            m->byHeads = true;
            m->server =
                std::make_unique<ServerStatement>(*m->cn, head.sql, head.params, step, ServerStatement::Sent::Prepared,
                                                  ServerStatement::Fetch::InBatches, fast.settings());
            m->serverOpen = true;
            m->serverRowInHand = m->server->next();
            if (!m->serverRowInHand)
                m->endStatement();
        } else {
            // Planned for its values, as a report is read again and again.
            QByteArrayList settings;
            QString sql = m->q.sql;
            if (taken == Taken::AsShown) {
                const FastStart fast(*m->cn, m->q, kind, step);
                settings = fast.settings();
                sql = fast.sql();
                m->runLeading = fast.leading();
                m->runLast = fast.last();
            }
            m->server =
                std::make_unique<ServerStatement>(*m->cn, sql, m->q.params, step, ServerStatement::Sent::Prepared,
                                                  ServerStatement::Fetch::InBatches, settings);
            m->serverOpen = true;
            m->serverRowInHand = m->server->next();
            if (!m->serverRowInHand)
                m->serverOpen = false;
        }
        // A run longer than its first batch, shown or printed, meets much
        // of a look-up's table: read once, beside the run, rather than a
        // query a slice (a print of 5,000 batches took a fifth longer so).
        if (m->serverOpen && !m->server->received() && m->anyReadsWhole(*m->cn)) {
            const ServerStatement::ReadBeside beside(m->server.get());
            for (const std::unique_ptr<Lookup>& l : m->lookups)
                l->readWhole(*m->cn);
        }
        // Added after the server's read, so that a connection's round takes
        // that in first.
        if (m->reading()) {
            m->watched.push_back(m->cn);
            for (const ReportLookup& l : def.lookups) {
                const ConnectionPtr c = connection(st, l.data);
                if (c && std::find(m->watched.begin(), m->watched.end(), c) == m->watched.end())
                    m->watched.push_back(c);
            }
            for (const ConnectionPtr& c : m->watched)
                c->addOpenRead(m.get());
        }
    } catch (const DbError& e) {
        try {
            m->endStatement();
        } catch (const DbError&) {
            // The failure read is the one told.
        }
        throw ReportError(ReportError::Data, QStringLiteral("(%1) %2").arg(e.step(), e.description()));
    }
}

Reading::~Reading() = default;

const QStringList& Reading::fields() const { return m->fields; }

const QHash<QString, QString>& Reading::types() const { return m->types; }

std::shared_ptr<const TypedRows> Reading::rows() const { return m->rows; }

bool Reading::isWhole() const { return m->whole; }

bool Reading::read(qsizetype n)
{
    if (m->whole)
        return false;
    // The company closed or opened again under a run still reading.
    if (connection(m->st, m->def.data) != m->cn) {
        m->endStatement();
        m->whole = true;
        return false;
    }
    const qsizetype from = m->rows->size();
    const Impl::Busy own(*m);
    m->kept.clear();
    m->keptBeside.clear();
    try {
        if (m->reading() && m->byHeads) {
            if (!m->readSlices(n)) {
                m->endStatement();
                m->whole = true;
            }
        } else if (m->reading()) {
            // A run of rows the program orders is read to its end.
            for (qsizetype got = 0; got < n || m->runOpen; ++got) {
                if (!m->nextRow()) {
                    m->endRun();
                    m->endStatement();
                    m->whole = true;
                    break;
                }
                if (got >= n && !m->continuesRun()) {
                    m->serverRowInHand = true;
                    m->endRun();
                    break;
                }
                m->takeRow();
            }
        } else {
            const qsizetype take = qMin(n, m->serverRows.size() - m->serverAt);
            for (qsizetype i = 0; i < take; ++i)
                m->rows->append(std::exchange(m->serverRows[m->serverAt + i], {}));
            m->serverAt += take;
            if (m->failed && take == 0)
                throw *m->failed;
            if (m->serverAt >= m->serverRows.size() && !m->failed) {
                m->serverRows.clear();
                m->whole = true;
            }
        }
    } catch (const DbError& e) {
        m->runOpen = false;
        m->runOutOfOrder = false;
        m->runValues.clear();
        m->rows->truncate(from);
        try {
            m->endStatement();
        } catch (const DbError&) {
            // The failure read is the one told.
        }
        m->whole = true;
        throw ReportError(ReportError::Data, QStringLiteral("(%1) %2").arg(e.step(), e.description()));
    }
    m->complete(from);
    return !m->whole;
}

bool streams(const ReportDefinition& def)
{
    return def.labelsAcross <= 0 && !def.isLetter() && def.subreports.isEmpty() && !groupsOnLookups(def);
}

namespace {

ReadRows readRows(const AppState& st, const ReportDefinition& def, const QString& selectionFormula)
{
    Reading reading(st, def, selectionFormula);
    while (reading.read(std::numeric_limits<qsizetype>::max())) {
    }
    QList<QVariantList> rows = reading.rows()->lists();
    const QStringList& fields = reading.fields();
    // Groups on a looked-up field are put in order here, the database's order kept within them.
    if (groupsOnLookups(def)) {
        QList<int> at;
        for (const ReportGroup& g : def.groups)
            for (int i = 0; i < fields.size(); ++i)
                if (fields.at(i).compare(g.field.text(), Qt::CaseInsensitive) == 0 ||
                    fields.at(i).compare(canonicalTable(def, g.field.table) + QLatin1Char('.') + g.field.column,
                                         Qt::CaseInsensitive) == 0) {
                    at << i;
                    break;
                }
        std::stable_sort(rows.begin(), rows.end(), [&at](const QVariantList& a, const QVariantList& b) {
            for (int i : at) {
                const int c = compareValues(a.value(i), b.value(i));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
    }
    return {fields, rows, reading.types()};
}

}  // namespace

ReportDocument build(const AppState& st, const ReportDefinition& def, const QString& selectionFormula,
                     const Formulas& formulas, const Subreports& subreports)
{
    for (auto it = subreports.constBegin(); it != subreports.constEnd(); ++it)
        if (!def.subreport(it.key()))
            throw ReportError(ReportError::Formula,
                              QStringLiteral("The report %1 has no subreport \"%2\".").arg(def.name, it.key()));
    if (streams(def)) {
        // One way of laying out for the whole run and the one shown while it is read.
        // The server's rows a slice at a time, planned as the screen's run is: a
        // server that sorted the year first left the program idle until then,
        // and itself idle while the program laid out; so both work at once.
        Reading reading(st, def, selectionFormula, Reading::Taken::AsShown);
        Growing growing(def, reading.fields(), reading.types(), formulas, reading.rows());
        const ConnectionPtr cn = connection(st, def.data);
        const qsizetype slice = cn && cn->isServer() ? 8192 : std::numeric_limits<qsizetype>::max();
        while (reading.read(slice))
            growing.grown();
        growing.grown();
        growing.finish();
        return *growing.document();
    }
    const ReadRows main = readRows(st, def, selectionFormula);
    QList<ReportLine> before, after;
    QList<ReportDocumentSection> sections;
    for (const ReportSubreport& sub : def.subreports) {
        const SubreportInput in = subreports.value(sub.name.toLower());
        ReportDefinition subDef = *sub.definition;
        subDef.name = sub.name;
        subDef.fontSize = def.fontSize;  // one type size on the page
        Formulas subFormulas = formulas;
        subFormulas.insert(in.formulas);
        const ReadRows r = readRows(st, subDef, in.selection.value_or(selectionFormula));
        const Layout l(subDef, r.fields, r.rows, subFormulas, r.types);
        sections << ReportDocumentSection{sub.name, l.documentColumns(), int(r.rows.size())};
        (sub.atStart ? before : after) << l.block(int(sections.size()));
    }
    ReportDocument doc =
        std::make_shared<Layout>(def, main.fields, main.rows, formulas, main.types)->run(before, after);
    doc.subreports = sections;
    return doc;
}

qsizetype ValueRows::size() const { return rows.size(); }

QVariant ValueRows::value(qsizetype row, int field) const
{
    const QVariantList& r = rows[row];
    return field < r.size() ? r[field] : QVariant();
}

struct Growing::Impl {
    std::shared_ptr<Layout> layout;
    std::shared_ptr<ValueRows> values;  // the rows given to add()
};

Growing::Growing(const ReportDefinition& def, const QStringList& fields, const Formulas& formulas)
    : Growing(def, fields, formulas, nullptr)
{
}

Growing::Growing(const ReportDefinition& def, const QStringList& fields, const Formulas& formulas,
                 std::shared_ptr<const RowSource> rows)
    : Growing(
          def, fields,
          [&] {
              const QString kind = def.data == QLatin1String("work") ? QStringLiteral("datawork") : def.data;
              QHash<QString, QString> types;
              for (const QString& f : fields) {
                  const int dot = int(f.indexOf(QLatin1Char('.')));
                  const QString t = schemaType(kind, f.left(dot), f.mid(dot + 1));
                  if (!t.isEmpty() && t != QLatin1String("?"))
                      types.insert(f.toLower(), t);
              }
              return types;
          }(),
          formulas, std::move(rows))
{
}

Growing::Growing(const ReportDefinition& def, const QStringList& fields, const QHash<QString, QString>& types,
                 const Formulas& formulas, std::shared_ptr<const RowSource> rows)
    : m_impl(std::make_shared<Impl>())
{
    auto layout = std::make_shared<Layout>(def, fields, QList<QVariantList>{}, formulas, types);
    if (!layout->canGrow())
        throw ReportError(ReportError::Formula,
                          QStringLiteral("The report %1 cannot be shown while it is read.").arg(def.name));
    if (!rows) {
        m_impl->values = std::make_shared<ValueRows>();
        rows = m_impl->values;
    }
    m_doc = std::make_shared<ReportDocument>(layout->startGrowing(std::move(rows)));
    m_impl->layout = std::move(layout);
}

void Growing::add(QList<QVariantList> rows)
{
    if (!m_impl->values)
        throw ReportError(ReportError::Formula, QStringLiteral("This report reads its rows from their records."));
    m_impl->values->rows.append(std::move(rows));
    grown();
}

void Growing::grown()
{
    m_impl->layout->grown();
    m_doc->rowCount = m_impl->layout->rowCount();
}

void Growing::finish() { m_impl->layout->finish(); }

ReportDocument layout(const ReportDefinition& def, const QStringList& fields, const QList<QVariantList>& rows,
                      const Formulas& formulas, const QHash<QString, QString>& fieldTypes)
{
    return std::make_shared<Layout>(def, fields, rows, formulas, fieldTypes)->run();
}

}  // namespace ReportBuilder
