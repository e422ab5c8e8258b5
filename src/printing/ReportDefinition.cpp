/*
 * Turns the text of a report definition into a ReportDefinition, and finds the shipped definitions
 * by the name of a report file. The text is read a line at a time: the first word picks the branch
 * of parse(), small readers take the rest of the line, and once the lines are done the definition
 * is checked as a whole. Computed values become postfix steps when the text is read, and
 * ReportCompute::evaluate() later runs them on a row's numbers. find() loads a file once and hands
 * out copies from a cache that threads share under a mutex. Names are compared without regard to
 * case, and a fault in the text ends in a std::runtime_error that gives the definition and the
 * line.
 */
#include "printing/ReportDefinition.h"

#include <QVarLengthArray>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// Being noreturn, it lets callers test a condition, call it and go on as if the condition held,
// without a return of their own.
[[noreturn]] void fail(const QString& name, int line, const QString& reason)
{
    throw std::runtime_error(
        QStringLiteral("Report definition %1, line %2: %3").arg(name).arg(line).arg(reason).toStdString());
}

// Splits a line into words and "quoted texts" ("" inside a text is one quote).
struct Word {
    QString text;
    // Set for a text in double quotes, even an empty one: it tells a caption spelled like a
    // keyword from the keyword itself.
    bool quoted = false;
};

// The line column A.B "Rate ""net""" # note gives three words: column, A.B and Rate "net". The
// keyword stays in the list as word 0, so callers count it in their size checks.
QList<Word> words(const QString& line, const QString& name, int lineNo)
{
    QList<Word> out;
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        while (i < n && line.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        // A '#' opens a comment only where a word would begin; inside a word or a quoted text it
        // is an ordinary character.
        if (line.at(i) == QLatin1Char('#'))
            break;
        Word w;
        if (line.at(i) == QLatin1Char('"')) {
            w.quoted = true;
            ++i;
            for (;;) {
                if (i >= n)
                    fail(name, lineNo, QStringLiteral("a text has no closing quote"));
                // Looks one character ahead: two quotes in a row stand for one in the text, a
                // single one closes it. An empty text "" never gets here with its first quote,
                // which was passed above, so its second one closes it at once.
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        w.text += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                w.text += line.at(i++);
            }
        } else {
            const int start = i;
            while (i < n && !line.at(i).isSpace())
                ++i;
            w.text = line.mid(start, i - start);
        }
        out << w;
    }
    return out;
}

// The empty string is no identifier, which lets callers pass a missing part straight in and have
// it refused here.
bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

SelectionFormula::Field field(const QString& text, const QString& name, int lineNo)
{
    // Splits at the first dot. Without a dot both parts stay empty, and with two (A.B.C) the
    // column would be B.C; the identifier test below refuses both cases.
    const int dot = int(text.indexOf(QLatin1Char('.')));
    const QString table = dot < 0 ? QString() : text.left(dot);
    const QString column = dot < 0 ? QString() : text.mid(dot + 1);
    if (!isIdentifier(table) || !isIdentifier(column))
        fail(name, lineNo, QStringLiteral("'%1' is not a field of the form Table.Column").arg(text));
    return {table, column};
}

// Refuses an empty text, a fraction, a negative number and one too large for an int. Zero passes,
// so a caller that needs at least 1 tests for it itself.
int number(const QString& text, const QString& name, int lineNo, const QString& what)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0)
        fail(name, lineNo, QStringLiteral("%1 must be a whole number, not '%2'").arg(what, text));
    return v;
}

// Reads the words after the keyword in whatever order they stand; of two alignments the later one
// holds.
ReportBand band(const QList<Word>& w, const QString& name, int lineNo)
{
    ReportBand b;
    // Kept apart from b.text because a band may have an empty text: only this flag tells "" from
    // no text at all.
    bool haveText = false;
    for (int i = 1; i < w.size(); ++i) {
        const QString k = w[i].text.toLower();
        if (w[i].quoted) {
            if (haveText)
                fail(name, lineNo, QStringLiteral("a header or footer line has one text"));
            b.text = w[i].text;
            haveText = true;
        } else if (k == QLatin1String("left")) {
            b.align = Qt::AlignLeft;
        } else if (k == QLatin1String("center")) {
            b.align = Qt::AlignHCenter;
        } else if (k == QLatin1String("right")) {
            b.align = Qt::AlignRight;
        } else if (k == QLatin1String("bold")) {
            b.bold = true;
        } else if (k == QLatin1String("large")) {
            b.large = true;
        } else {
            fail(name, lineNo, QStringLiteral("unknown word '%1'").arg(w[i].text));
        }
    }
    if (!haveText)
        fail(name, lineNo, QStringLiteral("a header or footer line needs a text in double quotes"));
    return b;
}

// The field and the caption have fixed places, the options after them come in any order. So column
// Sale.Amt "Amount" sum amount width 12 gives two decimals, a sum and right alignment, although
// sum stands before the format it depends on.
ReportColumn column(const QList<Word>& w, const QString& name, int lineNo)
{
    if (w.size() < 3 || !w[2].quoted)
        fail(name, lineNo, QStringLiteral("a column needs its field (or serial) and a caption in double quotes"));
    ReportColumn c;
    // A serial column has no field of its own. These are its starting values, and the options read
    // below may still change them.
    if (w[1].text.compare(QLatin1String("serial"), Qt::CaseInsensitive) == 0) {
        c.serial = true;
        c.format = ReportColumn::Format::Int;
        c.align = Qt::AlignRight;
        c.width = 6;
    } else {
        c.field = field(w[1].text, name, lineNo);
    }
    c.caption = w[2].text;
    bool alignGiven = false;
    for (int i = 3; i < w.size(); ++i) {
        const QString k = w[i].text.toLower();
        // Takes the next word and moves i onto it, so the loop does not read an option's value as
        // an option. Each call takes one more word.
        auto arg = [&](const QString& what) {
            if (i + 1 >= w.size())
                fail(name, lineNo, QStringLiteral("'%1' needs %2").arg(k, what));
            return w[++i].text;
        };
        if (k == QLatin1String("width")) {
            c.width = number(arg(QStringLiteral("a number")), name, lineNo, QStringLiteral("width"));
            if (c.width == 0)
                fail(name, lineNo, QStringLiteral("width must be at least 1"));
        } else if (k == QLatin1String("left") || k == QLatin1String("right") || k == QLatin1String("center")) {
            c.align = k == QLatin1String("left")    ? Qt::AlignLeft
                      : k == QLatin1String("right") ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
            alignGiven = true;
        } else if (k == QLatin1String("text")) {
            c.format = ReportColumn::Format::Text;
        } else if (k == QLatin1String("amount")) {
            c.format = ReportColumn::Format::Amount;
            c.decimals = 2;
        } else if (k == QLatin1String("number")) {
            c.format = ReportColumn::Format::Number;
            c.decimals =
                number(arg(QStringLiteral("the number of decimals")), name, lineNo, QStringLiteral("decimals"));
        } else if (k == QLatin1String("int")) {
            c.format = ReportColumn::Format::Int;
        } else if (k == QLatin1String("date") || k == QLatin1String("datetime")) {
            c.format = k == QLatin1String("date") ? ReportColumn::Format::Date : ReportColumn::Format::DateTime;
            c.pattern = k == QLatin1String("date") ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy hh:mm");
            // Only a quoted word is taken as the pattern; an unquoted one is left for the loop as
            // the next option.
            if (i + 1 < w.size() && w[i + 1].quoted)
                c.pattern = w[++i].text;
        } else if (k == QLatin1String("aged")) {
            c.aged = true;
            // Two statements, so the words are taken in the order written: the first date is where
            // the age starts, the second where it ends.
            c.ageFrom = field(arg(QStringLiteral("two date fields")), name, lineNo);
            c.ageTo = field(arg(QStringLiteral("two date fields")), name, lineNo);
        } else if (k == QLatin1String("over") || k == QLatin1String("upto")) {
            // The limit is kept as text whether it is a number or a formula's name, since a
            // formula's value is not known while the definition is read.
            const QString limit = arg(QStringLiteral("a number or a formula name"));
            bool isNumber = false;
            limit.toDouble(&isNumber);
            if (!isNumber && !isIdentifier(limit))
                fail(name, lineNo, QStringLiteral("'%1' is neither a number nor a formula name").arg(limit));
            (k == QLatin1String("over") ? c.over : c.upto) = limit;
        } else if (k == QLatin1String("sum")) {
            c.total = ReportColumn::Total::Sum;
        } else if (k == QLatin1String("count")) {
            c.total = ReportColumn::Total::Count;
        } else {
            fail(name, lineNo, QStringLiteral("unknown word '%1'").arg(w[i].text));
        }
    }
    // The default alignment waits for the end of the loop because it follows the final format. A
    // serial column is left out: it has its alignment already.
    if (!alignGiven && !c.serial) {
        const bool numeric = c.format == ReportColumn::Format::Amount || c.format == ReportColumn::Format::Number ||
                             c.format == ReportColumn::Format::Int;
        c.align = numeric ? Qt::AlignRight : Qt::AlignLeft;
    }
    // Tested after the loop, as 'over' and 'upto' may stand before 'aged' on the line.
    if (!c.aged && (!c.over.isEmpty() || !c.upto.isEmpty()))
        fail(name, lineNo, QStringLiteral("'over' and 'upto' belong to an 'aged' column"));
    if (c.total == ReportColumn::Total::Sum && c.format != ReportColumn::Format::Amount &&
        c.format != ReportColumn::Format::Number && c.format != ReportColumn::Format::Int)
        fail(name, lineNo, QStringLiteral("only amount, number and int columns can be summed"));
    return c;
}

// compute NAME = EXPRESSION, read into postfix steps by precedence.
class ComputeParser {
public:
    // Cuts the whole expression into tokens before any is parsed. Each match must begin exactly
    // where the last one ended, so a character that fits no token is reported instead of skipped.
    ComputeParser(const QString& text, const QString& name, int lineNo) : m_name(name), m_line(lineNo)
    {
        // A name counts only with its table (Table.Column); a bare name matches none of the three
        // choices. Numbers carry no sign: a minus is a token of its own, and the parser decides
        // whether it subtracts or negates.
        static const QRegularExpression token(QStringLiteral(
            "\\s*(?:([A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*)|([0-9]+(?:\\.[0-9]+)?)|([-+*/()]))"));
        int at = 0;
        while (at < text.size()) {
            // Blanks after the last token would match no choice of the pattern and be reported as
            // an error, so they end the loop here.
            if (text.mid(at).trimmed().isEmpty())
                break;
            const QRegularExpressionMatch m =
                token.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                fail(m_name, m_line,
                     QStringLiteral("the expression cannot be read at '%1'").arg(text.mid(at).trimmed()));
            m_tokens << m.captured(0).trimmed();
            at = int(m.capturedEnd(0));
        }
    }

    QList<ReportCompute::Step> steps()
    {
        if (m_tokens.isEmpty())
            fail(m_name, m_line, QStringLiteral("write: compute Name = expression"));
        sum();
        // sum() stops at the first token that cannot continue the expression. What is left over is
        // an error, such as the second ')' in (A.x)) or the 2 in A.x 2.
        if (m_at < m_tokens.size())
            fail(m_name, m_line, QStringLiteral("the expression cannot be read at '%1'").arg(m_tokens[m_at]));
        return m_steps;
    }

private:
    using Op = ReportCompute::Step::Op;
    // An empty result means the end of the expression, since no token is ever empty.
    QString peek() const { return m_at < m_tokens.size() ? m_tokens[m_at] : QString(); }
    // Sums take products as their operands, so the tighter operators are written out first: A.a +
    // A.b * 2 becomes a, b, 2, Multiply, Add.
    void sum() { level({{'+', Op::Add}, {'-', Op::Subtract}}, &ComputeParser::product); }
    void product() { level({{'*', Op::Multiply}, {'/', Op::Divide}}, &ComputeParser::factor); }
    // One level of precedence: operands of the next level joined by its operators.
    void level(std::initializer_list<std::pair<char, Op>> ops, void (ComputeParser::*next)())
    {
        (this->*next)();
        // Looping here, instead of calling itself for the right side, groups equal operators from
        // the left: 8 - 3 - 2 becomes 8, 3, Subtract, 2, Subtract, which gives 3 and not 7.
        for (;;) {
            const QString t = peek();
            const auto op = std::find_if(ops.begin(), ops.end(), [&t](const std::pair<char, Op>& o) {
                return t.size() == 1 && t.at(0) == QLatin1Char(o.first);
            });
            if (op == ops.end())
                return;
            ++m_at;
            (this->*next)();
            // Written after the right operand's steps, so both operands are on the stack by the
            // time evaluate() meets the operator.
            m_steps << ReportCompute::Step{op->second, 0, {}};
        }
    }
    // Reads one operand: a number, a field, an expression in brackets or a minus before another
    // operand.
    void factor()
    {
        const QString t = peek();
        if (t.isEmpty())
            fail(m_name, m_line, QStringLiteral("the expression ends too early"));
        ++m_at;
        // The minus takes only the next operand, so -A.x * 2 negates x before it multiplies; --3
        // negates twice.
        if (t == QLatin1String("-")) {
            factor();
            m_steps << ReportCompute::Step{Op::Negate, 0, {}};
        } else if (t == QLatin1String("(")) {
            sum();
            if (peek() != QLatin1String(")"))
                fail(m_name, m_line, QStringLiteral("a '(' has no ')'"));
            ++m_at;
        } else if (t.front().isDigit()) {
            m_steps << ReportCompute::Step{Op::Number, t.toDouble(), {}};
        } else if (t.front().isLetter() || t.front() == QLatin1Char('_')) {
            m_steps << ReportCompute::Step{Op::Field, 0, field(t, m_name, m_line)};
        } else {
            // Reached when an operator or a ')' stands where an operand is due, as the second '*'
            // in 2 * * 3.
            fail(m_name, m_line, QStringLiteral("the expression cannot be read at '%1'").arg(t));
        }
    }

    QString m_name;
    int m_line;
    QStringList m_tokens;
    int m_at = 0;
    QList<ReportCompute::Step> m_steps;
};

// Reads conditions from word number from to the end of the line. In join B on A.x = B.x and A.y =
// B.y the conditions start at words 3 and 7, with 'and' at 6. The '=' must have blanks around it,
// as A.x=B.x is a single word.
QList<QPair<SelectionFormula::Field, SelectionFormula::Field>> joinCondition(const QList<Word>& w, int from,
                                                                             const QString& name, int lineNo)
{
    QList<QPair<SelectionFormula::Field, SelectionFormula::Field>> on;
    int i = from;
    for (;;) {
        // Makes sure that all three words of a condition are there before one is read; an 'and' at
        // the end of the line fails here too.
        if (i + 2 >= w.size() || w[i + 1].text != QLatin1String("="))
            fail(name, lineNo, QStringLiteral("a join needs conditions of the form A.Col = B.Col"));
        on << qMakePair(field(w[i].text, name, lineNo), field(w[i + 2].text, name, lineNo));
        i += 3;
        if (i >= w.size())
            break;
        if (w[i].text.compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
            fail(name, lineNo, QStringLiteral("join conditions are joined by 'and'"));
        ++i;
    }
    return on;
}

// A path that starts with ":/" is in Qt's resource system, so the definitions are compiled into
// the program and not read from the user's disk.
const QString& resourceFolder()
{
    static const QString f = QStringLiteral(":/reports");
    return f;
}

// Shipped definitions by lower-case name, each parsed once.
QHash<QString, QString> shippedFiles()
{
    QHash<QString, QString> out;
    const QStringList files = QDir(resourceFolder()).entryList({QStringLiteral("*.report")}, QDir::Files);
    // Maps each name to its path; nothing is opened here. The seven characters cut off are
    // ".report".
    for (const QString& f : files)
        out.insert(f.chopped(7).toLower(), resourceFolder() + QLatin1Char('/') + f);
    return out;
}

}  // namespace

// Gives the fields in the order of the steps, repeats included: A.x + A.x lists the field twice.
// evaluate() takes its values in this very order, so a list without the repeats would shift each
// value after the first repeat.
QList<SelectionFormula::Field> ReportCompute::fields() const
{
    QList<SelectionFormula::Field> out;
    for (const Step& s : steps)
        if (s.op == Step::Op::Field)
            out << s.field;
    return out;
}

// Takes one value for each entry of fields(), in that order. When the expression has no result, as
// in a division by zero, an invalid QVariant comes back.
QVariant ReportCompute::evaluate(const QVariantList& values) const
{
    // Up to 16 values stay on the stack; a longer expression takes memory from the heap.
    QVarLengthArray<double, 16> numbers(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        numbers[i] = numberOf(values.at(i));
    const std::optional<double> v = evaluate(numbers.constData(), numbers.size());
    return v ? QVariant(*v) : QVariant();
}

// Runs the postfix steps on a stack of doubles. For a, b, 2, Multiply, Add with the numbers 10 and
// 3 the stack goes 10; 10 3; 10 3 2; 10 6; 16.
std::optional<double> ReportCompute::evaluate(const double* numbers, qsizetype count) const
{
    // A row at a time over a year's lines: the stack stays off the heap.
    QVarLengthArray<double, 16> stack;
    qsizetype next = 0;
    for (const Step& s : steps) {
        switch (s.op) {
        case Step::Op::Number: stack.append(s.number); break;
        case Step::Op::Field:
            // A field beyond the numbers given counts as 0, so a short list does not read past its
            // end.
            stack.append(next < count ? numbers[next] : 0.0);
            ++next;
            break;
        case Step::Op::Negate: stack.last() = -stack.last(); break;
        default: {
            // The right operand was pushed last and comes off first; the left one is then changed
            // in place to hold the result. The order matters for subtraction and division.
            const double b = stack.last();
            stack.removeLast();
            double& a = stack.last();
            // Dividing by exactly zero ends the whole evaluation without a value, not just that
            // part of it: 5 + 3 / 0 gives nothing, not 5.
            if (s.op == Step::Op::Add)
                a += b;
            else if (s.op == Step::Op::Subtract)
                a -= b;
            else if (s.op == Step::Op::Multiply)
                a *= b;
            else if (b == 0)
                return std::nullopt;
            else
                a /= b;
        }
        }
    }
    // Steps written by ComputeParser leave exactly one number on the stack. Without any steps the
    // result is 0.
    return stack.isEmpty() ? 0.0 : stack.first();
}

// Null means either a field of another table or an unknown computed name; a caller that must tell
// them apart compares the table first. The pointer leads into computes and holds only until that
// list changes.
const ReportCompute* ReportDefinition::compute(const SelectionFormula::Field& f) const
{
    if (f.table.compare(computedTable(), Qt::CaseInsensitive) != 0)
        return nullptr;
    for (const ReportCompute& c : computes)
        if (c.name.compare(f.column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The main table comes first, then the joined ones in their order. Looked-up tables are left out,
// and parse() relies on that to refuse them where only the report's own tables will do.
QStringList ReportDefinition::tables() const
{
    QStringList t{table};
    for (const ReportJoin& j : joins)
        t << j.table;
    return t;
}

// Searches by alias, not by table name, so that one table can be looked up twice under two
// aliases. Of two equal aliases the first is found.
const ReportLookup* ReportDefinition::lookup(const QString& alias) const
{
    for (const ReportLookup& l : lookups)
        if (l.alias.compare(alias, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// Most lines may stand in any order, so what depends on several of them is checked after the loop.
// The exceptions are 'desc', which needs a field before it, and a computed value, which may use
// only those above it.
ReportDefinition ReportDefinition::parse(const QString& name, const QString& text)
{
    ReportDefinition def;
    def.name = name;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int space = int(line.indexOf(QRegularExpression(QStringLiteral("\\s"))));
        const QString keyword = (space < 0 ? line : line.left(space)).toLower();
        // Keeps the text after the keyword as it was written, for the two keywords whose
        // expressions are not made of plain words: filter and compute.
        const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        // Handled before words() runs, which would cut the formula at a '#' that starts a word and
        // strip its double quotes.
        if (keyword == QLatin1String("filter")) {
            def.filterText = rest;
            try {
                // The formula's parser knows nothing of the file, so its reason is thrown again
                // with the definition's name and line. A later filter line replaces an earlier
                // one.
                def.filter = SelectionFormula::parse(rest, true);
            } catch (const SelectionFormula::Error& e) {
                fail(name, lineNo, e.reason());
            }
            continue;
        }
        const QList<Word> w = words(line, name, lineNo);
        // The size of 2 counts the keyword itself, so exactly one word must follow it.
        auto single = [&](const QString& what) {
            if (w.size() != 2)
                fail(name, lineNo, QStringLiteral("'%1' takes %2").arg(keyword, what));
            return w[1].text;
        };
        if (keyword == QLatin1String("title")) {
            def.title = single(QStringLiteral("one text in double quotes"));
        } else if (keyword == QLatin1String("data")) {
            def.data = single(QStringLiteral("a database kind")).toLower();
        } else if (keyword == QLatin1String("from")) {
            def.table = single(QStringLiteral("a table name"));
            if (!isIdentifier(def.table))
                fail(name, lineNo, QStringLiteral("'%1' is not a table name").arg(def.table));
        } else if (keyword == QLatin1String("join") || keyword == QLatin1String("leftjoin")) {
            if (w.size() < 3 || w[2].text.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0 ||
                !isIdentifier(w[1].text))
                fail(name, lineNo, QStringLiteral("write: %1 Table on A.Col = B.Col").arg(keyword));
            ReportJoin j;
            j.left = keyword == QLatin1String("leftjoin");
            j.table = w[1].text;
            j.on = joinCondition(w, 3, name, lineNo);
            def.joins << j;
        } else if (keyword == QLatin1String("lookup")) {
            // lookup DATA TABLE [as ALIAS] on ALIAS.Col = Table.Col
            int k = 3;
            ReportLookup l;
            // A line too short to fill these leaves the names empty, and the combined check below
            // then reports it with the same message as other malformed lookups.
            if (w.size() >= 3) {
                l.data = w[1].text.toLower();
                l.table = w[2].text;
                l.alias = l.table;
            }
            if (w.size() > 4 && w[3].text.compare(QLatin1String("as"), Qt::CaseInsensitive) == 0) {
                l.alias = w[4].text;
                k = 5;
            }
            if (w.size() != k + 4 || w[k].text.compare(QLatin1String("on"), Qt::CaseInsensitive) != 0 ||
                !isIdentifier(l.table) || !isIdentifier(l.alias) || w[k + 2].text != QLatin1String("="))
                fail(name, lineNo, QStringLiteral("write: lookup DATA Table [as Alias] on Alias.Col = Table.Col"));
            l.key = field(w[k + 1].text, name, lineNo);
            l.source = field(w[k + 3].text, name, lineNo);
            // The two sides are not interchangeable: the looked-up table's field must be on the
            // left, as the right one is taken as the source of the key.
            if (l.key.table.compare(l.alias, Qt::CaseInsensitive) != 0)
                fail(name, lineNo,
                     QStringLiteral("the lookup's key %1 is not a field of %2").arg(l.key.text(), l.alias));
            def.lookups << l;
        } else if (keyword == QLatin1String("letter")) {
            // A width outside 20 to 200 is moved to the nearer end and not refused, so letter 10
            // gives 20.
            def.letterWidth =
                w.size() > 1 ? qBound(20, number(w[1].text, name, lineNo, QStringLiteral("letter width")), 200) : 72;
        } else if (keyword == QLatin1String("line")) {
            // A line of text is a band; an empty text is an empty line.
            if (w.size() >= 2 && w.last().quoted && w.last().text.isEmpty()) {
                ReportBand b;
                def.letter << b;
            } else {
                def.letter << band(w, name, lineNo);
            }
        } else if (keyword == QLatin1String("order")) {
            if (w.size() < 2)
                fail(name, lineNo, QStringLiteral("'order' needs at least one field"));
            for (int k = 1; k < w.size(); ++k) {
                QString t = w[k].text;
                // Commas are optional and may touch the field or stand alone: a lone one becomes
                // empty here and is passed over, and "desc," is still read as desc.
                if (t.endsWith(QLatin1Char(',')))
                    t.chop(1);
                if (t.isEmpty())
                    continue;
                // Several 'order' lines add to one list, so 'desc' applies to the last field given
                // so far.
                if (t.compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0) {
                    if (def.order.isEmpty())
                        fail(name, lineNo, QStringLiteral("'desc' follows a field"));
                    def.order.last().descending = true;
                    continue;
                }
                def.order << ReportOrder{field(t, name, lineNo), false};
            }
        } else if (keyword == QLatin1String("drill")) {
            if (w.size() != 2)
                fail(name, lineNo, QStringLiteral("write: drill Table.Column"));
            def.drill = field(w[1].text, name, lineNo);
        } else if (keyword == QLatin1String("group")) {
            if (w.size() < 2)
                fail(name, lineNo, QStringLiteral("'group' needs a field"));
            ReportGroup g;
            g.field = field(w[1].text, name, lineNo);
            // The default header is the field in braces, {Sale.Party} for group Sale.Party. A
            // header text on the line replaces it, even an empty one.
            g.header = QLatin1Char('{') + g.field.text() + QLatin1Char('}');
            for (int k = 2; k < w.size(); ++k) {
                const QString kw = w[k].text.toLower();
                if ((kw == QLatin1String("header") || kw == QLatin1String("footer")) && k + 1 < w.size() &&
                    w[k + 1].quoted) {
                    (kw == QLatin1String("header") ? g.header : g.footer) = w[++k].text;
                } else {
                    fail(name, lineNo, QStringLiteral("write: group Table.Column [header \"...\"] [footer \"...\"]"));
                }
            }
            def.groups << g;
        } else if (keyword == QLatin1String("compute")) {
            // Splits at the first '='. Without one the name stays empty and the identifier test
            // refuses the line. The expression comes from rest and not from the words, so it needs
            // no blanks around its operators and cannot be followed by a '#' comment.
            const int eq = int(rest.indexOf(QLatin1Char('=')));
            ReportCompute c;
            c.name = eq < 0 ? QString() : rest.left(eq).trimmed();
            if (!isIdentifier(c.name))
                fail(name, lineNo, QStringLiteral("write: compute Name = expression"));
            if (def.compute({ReportDefinition::computedTable(), c.name}))
                fail(name, lineNo, QStringLiteral("a second computed value named %1").arg(c.name));
            c.steps = ComputeParser(rest.mid(eq + 1), name, lineNo).steps();
            // A value may use the values computed before it, not those after.
            for (const SelectionFormula::Field& f : c.fields())
                if (f.table.compare(ReportDefinition::computedTable(), Qt::CaseInsensitive) == 0 && !def.compute(f))
                    fail(name, lineNo, QStringLiteral("%1 is not computed before this line").arg(f.text()));
            // Added only after its fields were checked, so a value that uses itself is refused
            // like one that uses a later value.
            def.computes << c;
        } else if (keyword == QLatin1String("column")) {
            def.columns << column(w, name, lineNo);
        } else if (keyword == QLatin1String("header")) {
            def.header << band(w, name, lineNo);
        } else if (keyword == QLatin1String("footer")) {
            def.footer << band(w, name, lineNo);
        } else if (keyword == QLatin1String("subreport")) {
            // subreport NAME [start|end], its own definition, endsubreport
            if (w.size() < 2 || w.size() > 3 || !isIdentifier(w[1].text) ||
                (w.size() == 3 && w[2].text.compare(QLatin1String("start"), Qt::CaseInsensitive) != 0 &&
                 w[2].text.compare(QLatin1String("end"), Qt::CaseInsensitive) != 0))
                fail(name, lineNo, QStringLiteral("write: subreport Name [start|end]"));
            // Subreports are found by name without regard to case, so a second one of the same
            // name could never be reached.
            if (def.subreport(w[1].text))
                fail(name, lineNo, QStringLiteral("a second subreport named %1").arg(w[1].text));
            int last = i + 1;
            for (; last < lines.size(); ++last) {
                // The closing line must hold nothing but the word itself; with a comment behind
                // it, it does not end the block.
                const QString l = lines[last].trimmed().toLower();
                if (l == QLatin1String("endsubreport"))
                    break;
                if (l == QLatin1String("subreport") || l.startsWith(QLatin1String("subreport ")))
                    fail(name, last + 1, QStringLiteral("a subreport holds no subreport"));
            }
            if (last >= lines.size())
                fail(name, lineNo, QStringLiteral("the subreport %1 has no 'endsubreport'").arg(w[1].text));
            // Blank lines in front keep the line numbers of the file in its messages.
            const QString block =
                QString(i + 1, QLatin1Char('\n')) + lines.mid(i + 1, last - i - 1).join(QLatin1Char('\n'));
            ReportSubreport sub;
            sub.name = w[1].text;
            sub.atStart = w.size() == 3 && w[2].text.compare(QLatin1String("start"), Qt::CaseInsensitive) == 0;
            // The block goes through this same method, end checks included, so it needs a data
            // source and a table of its own and takes nothing from the report around it. Copies of
            // the report share the one parsed subreport, which is const for that reason.
            sub.definition = std::make_shared<const ReportDefinition>(parse(name, block));
            def.subreports << sub;
            // Moves on to the closing line, and the loop then steps past it. Otherwise the block's
            // lines would be read a second time as part of the outer report.
            i = last;
        } else if (keyword == QLatin1String("endsubreport")) {
            // The closing line of a proper block is skipped along with it, so only a stray one
            // gets here.
            fail(name, lineNo, QStringLiteral("'endsubreport' without a subreport"));
        } else if (keyword == QLatin1String("summary")) {
            if (w.size() != 1)
                fail(name, lineNo, QStringLiteral("'summary' takes nothing"));
            def.summaryOnly = true;
        } else if (keyword == QLatin1String("totals")) {
            def.totalsLabel = single(QStringLiteral("the label of the grand totals in double quotes"));
        } else if (keyword == QLatin1String("formula")) {
            if (w.size() < 2 || w.size() > 3 || !isIdentifier(w[1].text) || (w.size() == 3 && !w[2].quoted))
                fail(name, lineNo, QStringLiteral("write: formula Name [\"default\"]"));
            // A formula without a default is entered too, with a null text. The entry counts: a
            // plain formula RptTitle keeps the title from being filled in as its default after the
            // loop.
            def.formulaDefaults.insert(w[1].text.toLower(), w.size() == 3 ? w[2].text : QString());
        } else if (keyword == QLatin1String("labels")) {
            if (w.size() != 3)
                fail(name, lineNo, QStringLiteral("write: labels ACROSS DOWN"));
            // Both counts are brought into range and not refused: labels 10 50 becomes 8 by 40,
            // and 0 becomes 1. As the result is at least 1, labelsAcross > 0 can mark a label
            // sheet in the checks below.
            def.labelsAcross = qBound(1, number(w[1].text, name, lineNo, QStringLiteral("labels across")), 8);
            def.labelsDown = qBound(1, number(w[2].text, name, lineNo, QStringLiteral("labels down")), 40);
        } else if (keyword == QLatin1String("page")) {
            for (int k = 1; k < w.size(); ++k) {
                const QString kw = w[k].text.toLower();
                if (kw == QLatin1String("landscape"))
                    def.landscape = true;
                else if (kw == QLatin1String("portrait"))
                    def.landscape = false;
                else if (kw == QLatin1String("font") && k + 1 < w.size())
                    def.fontSize = qBound(6, number(w[++k].text, name, lineNo, QStringLiteral("font")), 14);
                else if (kw == QLatin1String("size") && k + 2 < w.size()) {
                    // Width first, then height, each taken by its own statement. Like the font and
                    // the margin they are moved into range: size 40 600 gives 50 by 500. An option
                    // whose value is missing falls through to the unknown word below.
                    def.pageWidthMm = qBound(50, number(w[++k].text, name, lineNo, QStringLiteral("width")), 500);
                    def.pageHeightMm = qBound(50, number(w[++k].text, name, lineNo, QStringLiteral("height")), 500);
                } else if (kw == QLatin1String("margin") && k + 1 < w.size())
                    def.marginMm = qBound(0, number(w[++k].text, name, lineNo, QStringLiteral("margin")), 50);
                else
                    fail(name, lineNo, QStringLiteral("unknown word '%1'").arg(w[k].text));
            }
        } else {
            fail(name, lineNo, QStringLiteral("unknown keyword '%1'").arg(keyword));
        }
    }
    // From here on a fault belongs to the definition as a whole and not to one line, so the
    // messages give the number of the last line.
    if (def.data.isEmpty())
        fail(name, lines.size(), QStringLiteral("the definition names no data source ('data')"));
    if (def.table.isEmpty())
        fail(name, lines.size(), QStringLiteral("the definition names no table ('from')"));
    if (def.columns.isEmpty() && !def.isLetter())
        fail(name, lines.size(), QStringLiteral("the definition has no column"));
    if (!def.subreports.isEmpty() && (def.isLetter() || def.labelsAcross > 0))
        fail(name, lines.size(), QStringLiteral("a letter or a label sheet holds no subreport"));
    if (!def.letter.isEmpty() && !def.isLetter())
        fail(name, lines.size(), QStringLiteral("'line' belongs to a letter ('letter')"));
    // Done after the loop so that a default given by a 'formula' line wins wherever it stands.
    if (!def.title.isEmpty() && !def.formulaDefaults.contains(QStringLiteral("rpttitle")))
        def.formulaDefaults.insert(QStringLiteral("rpttitle"), def.title);

    // Every field must belong to a table the report reads; fields of the
    // looked-up tables show and group, they neither sort nor select.
    const QStringList tables = def.tables();
    // Looks only at the table's name. Whether the column exists cannot be told here, as no
    // database is asked.
    auto check = [&](const SelectionFormula::Field& f) {
        for (const QString& t : tables)
            if (t.compare(f.table, Qt::CaseInsensitive) == 0)
                return;
        fail(name, lines.size(), QStringLiteral("%1 is not in a table the report reads").arg(f.text()));
    };
    // The looser check, for fields that are only shown or grouped: a lookup's alias will do as
    // well as a table the report reads.
    auto checkShown = [&](const SelectionFormula::Field& f) {
        if (!def.lookup(f.table))
            check(f);
    };
    // Computed values only show: they neither group, sort nor select.
    auto checkComputed = [&](const SelectionFormula::Field& f) {
        if (f.table.compare(computedTable(), Qt::CaseInsensitive) != 0)
            checkShown(f);
        else if (!def.compute(f))
            fail(name, lines.size(), QStringLiteral("%1 is computed by no 'compute' line").arg(f.text()));
    };
    // References to other computed values were settled as each line was read; this pass is for the
    // plain fields, whose tables may be joined or looked up on a line further down.
    for (const ReportCompute& c : def.computes)
        for (const SelectionFormula::Field& f : c.fields())
            checkComputed(f);
    for (const ReportColumn& c : def.columns) {
        if (!c.serial)
            checkComputed(c.field);
        // An age is counted between two stored dates, so these take checkShown, which refuses
        // computed values.
        if (c.aged) {
            checkShown(c.ageFrom);
            checkShown(c.ageTo);
        }
    }
    // A lookup reads its key from a table the report reads or from an
    // earlier lookup (a product, then its group).
    for (int i = 0; i < def.lookups.size(); ++i) {
        bool earlier = false;
        // Compares with the lookups above this one only, so a lookup cannot take its key from
        // itself or from one below it, which would not be filled yet.
        for (int j = 0; j < i; ++j)
            earlier = earlier || def.lookups[j].alias.compare(def.lookups[i].source.table, Qt::CaseInsensitive) == 0;
        if (!earlier)
            check(def.lookups[i].source);
    }
    for (const ReportGroup& g : def.groups)
        checkShown(g.field);
    for (const ReportOrder& o : def.order)
        check(o.field);
    for (const ReportJoin& j : def.joins)
        for (const auto& p : j.on) {
            check(p.first);
            check(p.second);
        }
    for (const SelectionFormula::Field& f : SelectionFormula::fields(def.filter))
        check(f);
    return def;
}

// Null when there is none of that name. parse() calls it to find duplicates, and the pointer holds
// only while the list of subreports is unchanged.
const ReportSubreport* ReportDefinition::subreport(const QString& name) const
{
    for (const ReportSubreport& s : subreports)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Keeps the letters' case: "C:\Reports\Sale.RPT" gives Sale. A name without a folder or an ending
// comes back as it is, only trimmed.
QString ReportDefinition::baseName(const QString& reportFileName)
{
    QString n = reportFileName.trimmed();
    // Either kind of slash may separate folders, so the later of the two counts; without a slash
    // both searches give -1 and nothing is cut.
    const int cut = int(qMax(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\'))));
    if (cut >= 0)
        n = n.mid(cut + 1);
    if (n.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

// No value means that no such definition is shipped or its file does not open; a definition that
// cannot be parsed throws. The caller gets a copy, so changing it leaves the cached one alone.
std::optional<ReportDefinition> ReportDefinition::find(const QString& reportFileName)
{
    static QMutex mutex;
    static QHash<QString, ReportDefinition> cache;
    // Filled once, on the first call, and only read afterwards, which is why it is used before the
    // mutex is taken.
    static const QHash<QString, QString> files = shippedFiles();

    QString key = baseName(reportFileName).toLower();
    if (key.isEmpty())
        return std::nullopt;
    // The server twins ("...SQL.rpt") print what their file twin prints.
    if (!files.contains(key) && key.endsWith(QLatin1String("sql")))
        key.chop(3);
    // The key may have lost its "sql" by now: SaleSQL.rpt becomes sale, unless a salesql
    // definition is shipped. The cache uses the shortened key, so both names share one entry.
    const auto it = files.constFind(key);
    if (it == files.constEnd())
        return std::nullopt;

    // Held from the search of the cache to the insertion, so that two threads asking for the same
    // ordinary definition do not both parse it.
    QMutexLocker lock(&mutex);
    if (auto c = cache.constFind(key); c != cache.constEnd())
        return *c;
    QFile f(*it);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // The definition's name comes from the file and not from the caller, so it has the file's
    // spelling whichever name was asked for.
    const QString file = QFileInfo(*it).completeBaseName();
    const QString text = QString::fromUtf8(f.readAll());
    // "same NAME" (with an optional title): a file that differs from another
    // only in the selection its window passes prints that definition.
    static const QRegularExpression same(QStringLiteral("^\\s*same\\s+(\\S+)\\s*$"),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::CaseInsensitiveOption);
    // One 'same' line anywhere in the file decides: apart from a title, its other lines are not
    // read and parse() is not run on them.
    if (const QRegularExpressionMatch m = same.match(text); m.hasMatch()) {
        // find() is about to call itself and will take this same mutex, which is not recursive:
        // without the unlock the thread would wait for itself for ever. Another thread may load
        // the same file meanwhile; both then store an equal definition.
        lock.unlock();
        std::optional<ReportDefinition> base = find(m.captured(1));
        if (!base)
            throw std::runtime_error(
                QStringLiteral("Report %1: 'same' names no definition %2").arg(file, m.captured(1)).toStdString());
        // base is a copy of its own, so the new name and title do not reach the cached definition
        // it came from.
        base->name = file;
        static const QRegularExpression title(QStringLiteral("^\\s*title\\s+\"(.*)\"\\s*$"),
                                              QRegularExpression::MultilineOption);
        if (const QRegularExpressionMatch t = title.match(text); t.hasMatch()) {
            // Doubled quotes become one, as words() does for an ordinary title line, which this
            // text never passes through.
            base->title = t.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            // Replaces whatever default the base had, one from its own 'formula' line included;
            // parse() would have let that one win. A file without a title keeps the base's.
            base->formulaDefaults.insert(QStringLiteral("rpttitle"), base->title);
        }
        // The cache is written next, so the mutex must be held again; the locker releases it on
        // return.
        lock.relock();
        cache.insert(key, *base);
        return base;
    }
    // If this throws, nothing is stored, and the next call reads the file again and reports the
    // same error.
    ReportDefinition def = parse(file, text);
    cache.insert(key, def);
    return def;
}

// Gives the names in the files' own spelling, unlike the lower-case keys of find(), and includes
// the files that only hold a 'same' line.
QStringList ReportDefinition::shipped()
{
    QStringList out;
    for (const QString& f : QDir(resourceFolder()).entryList({QStringLiteral("*.report")}, QDir::Files))
        out << f.chopped(7);
    return out;
}
