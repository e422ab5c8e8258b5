#include "printing/SelectionFormula.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace SelectionFormula {

Error::Error(QString reason, int position)
    : std::runtime_error(reason.toStdString()), m_reason(std::move(reason)), m_position(position)
{
}

namespace {

enum class Tok { End, Field, Number, String, Word, Param, Op, LParen, RParen, LBracket, RBracket, Comma, Minus };

struct Token {
    Tok kind = Tok::End;
    QString text;    // word (lower case), operator, param name
    QVariant value;  // number, string
    Field field;
    int pos = 0;
};

bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

QString describe(const Token& t)
{
    switch (t.kind) {
    case Tok::End: return QStringLiteral("the end of the formula");
    case Tok::Field: return QLatin1Char('{') + t.field.text() + QLatin1Char('}');
    case Tok::Number: return QStringLiteral("the number ") + t.value.toString();
    case Tok::String: return QStringLiteral("a text in quotes");
    case Tok::Word: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    case Tok::Param: return QLatin1Char('$') + t.text;
    case Tok::Op: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
    case Tok::LParen: return QStringLiteral("'('");
    case Tok::RParen: return QStringLiteral("')'");
    case Tok::LBracket: return QStringLiteral("'['");
    case Tok::RBracket: return QStringLiteral("']'");
    case Tok::Comma: return QStringLiteral("','");
    case Tok::Minus: return QStringLiteral("'-'");
    }
    return {};
}

class Lexer {
public:
    Lexer(const QString& text, bool withParams) : m_s(text), m_params(withParams) {}

    QList<Token> run()
    {
        QList<Token> out;
        for (;;) {
            Token t = next();
            out << t;
            if (t.kind == Tok::End)
                return out;
        }
    }

private:
    Token next()
    {
        const int n = int(m_s.size());
        while (m_i < n && m_s.at(m_i).isSpace())
            ++m_i;
        Token t;
        t.pos = m_i;
        if (m_i >= n)
            return t;
        const QChar c = m_s.at(m_i);
        if (c == QLatin1Char('{')) {
            const int close = int(m_s.indexOf(QLatin1Char('}'), m_i));
            if (close < 0)
                throw Error(QStringLiteral("a field has no closing '}'"), m_i);
            const QString inner = m_s.mid(m_i + 1, close - m_i - 1).trimmed();
            const int dot = int(inner.indexOf(QLatin1Char('.')));
            const QString table = dot < 0 ? QString() : inner.left(dot).trimmed();
            const QString column = dot < 0 ? QString() : inner.mid(dot + 1).trimmed();
            if (!isIdentifier(table) || !isIdentifier(column))
                throw Error(QStringLiteral("{%1} is not a field of the form {Table.Column}").arg(inner), m_i);
            t.kind = Tok::Field;
            t.field = {table, column};
            m_i = close + 1;
            return t;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString value;
            int i = m_i + 1;
            for (;;) {
                if (i >= n)
                    throw Error(QStringLiteral("a text has no closing quote"), m_i);
                if (m_s.at(i) == c) {
                    if (i + 1 < n && m_s.at(i + 1) == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += m_s.at(i++);
            }
            t.kind = Tok::String;
            t.value = value;
            m_i = i + 1;
            return t;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < n && m_s.at(m_i + 1).isDigit())) {
            int i = m_i;
            while (i < n && m_s.at(i).isDigit())
                ++i;
            bool fraction = false;
            if (i < n && m_s.at(i) == QLatin1Char('.')) {
                fraction = true;
                ++i;
                while (i < n && m_s.at(i).isDigit())
                    ++i;
            }
            const QString digits = m_s.mid(m_i, i - m_i);
            t.kind = Tok::Number;
            if (fraction)
                t.value = digits.toDouble();
            else
                t.value = digits.toLongLong();
            m_i = i;
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_') || (c == QLatin1Char('$') && m_params)) {
            int i = m_i + (c == QLatin1Char('$') ? 1 : 0);
            const int start = i;
            while (i < n && (m_s.at(i).isLetterOrNumber() || m_s.at(i) == QLatin1Char('_')))
                ++i;
            if (c == QLatin1Char('$')) {
                if (i == start)
                    throw Error(QStringLiteral("'$' is not followed by a name"), m_i);
                t.kind = Tok::Param;
                t.text = m_s.mid(start, i - start);
            } else {
                t.kind = Tok::Word;
                t.text = m_s.mid(start, i - start).toLower();
            }
            m_i = i;
            return t;
        }
        auto two = m_s.mid(m_i, 2);
        if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
            t.kind = Tok::Op;
            t.text = two;
            m_i += 2;
            return t;
        }
        ++m_i;
        switch (c.unicode()) {
        case '=':
        case '<':
        case '>':
            t.kind = Tok::Op;
            t.text = QString(c);
            return t;
        case '(': t.kind = Tok::LParen; return t;
        case ')': t.kind = Tok::RParen; return t;
        case '[': t.kind = Tok::LBracket; return t;
        case ']': t.kind = Tok::RBracket; return t;
        case ',': t.kind = Tok::Comma; return t;
        case '-': t.kind = Tok::Minus; return t;
        default: break;
        }
        throw Error(QStringLiteral("the character '%1' has no meaning here").arg(c), t.pos);
    }

    const QString& m_s;
    bool m_params;
    int m_i = 0;
};

class Parser {
public:
    explicit Parser(QList<Token> toks) : m_t(std::move(toks)) {}

    NodePtr formula()
    {
        NodePtr n = orExpr();
        if (peek().kind != Tok::End)
            fail(QStringLiteral("unexpected %1 after a complete condition").arg(describe(peek())));
        return n;
    }

private:
    const Token& peek() const { return m_t.at(m_p); }
    const Token& take() { return m_t.at(m_p++); }
    bool isWord(const char* w) const { return peek().kind == Tok::Word && peek().text == QLatin1String(w); }
    [[noreturn]] void fail(const QString& reason) const { throw Error(reason, peek().pos); }

    void expect(Tok kind, const QString& what)
    {
        if (peek().kind != kind)
            fail(QStringLiteral("expected %1 but found %2").arg(what, describe(peek())));
        ++m_p;
    }

    NodePtr orExpr() { return joined("or", Node::Kind::Or, &Parser::andExpr); }
    NodePtr andExpr() { return joined("and", Node::Kind::And, &Parser::notExpr); }

    // Operands of the next tighter level joined by the word, from the left.
    NodePtr joined(const char* word, Node::Kind kind, NodePtr (Parser::*operand)())
    {
        NodePtr n = (this->*operand)();
        while (isWord(word)) {
            ++m_p;
            auto j = std::make_shared<Node>();
            j->kind = kind;
            j->left = n;
            j->right = (this->*operand)();
            n = j;
        }
        return n;
    }

    NodePtr notExpr()
    {
        if (isWord("not")) {
            ++m_p;
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Not;
            n->left = notExpr();
            return n;
        }
        if (peek().kind == Tok::LParen) {
            ++m_p;
            NodePtr inner = orExpr();
            expect(Tok::RParen, QStringLiteral("')'"));
            return inner;
        }
        return comparison();
    }

    NodePtr comparison()
    {
        auto n = std::make_shared<Node>();
        n->a = operand();
        if (isWord("in")) {
            ++m_p;
            n->kind = Node::Kind::In;
            expect(Tok::LBracket, QStringLiteral("'[' to start the list after 'in'"));
            if (peek().kind == Tok::RBracket)
                fail(QStringLiteral("the list after 'in' is empty"));
            for (;;) {
                n->list << operand();
                if (peek().kind == Tok::Comma) {
                    ++m_p;
                    continue;
                }
                expect(Tok::RBracket, QStringLiteral("',' or ']' in the list after 'in'"));
                break;
            }
            return n;
        }
        if (peek().kind != Tok::Op)
            fail(
                QStringLiteral("expected a comparison (=, <>, <, <=, >, >= or in) but found %1").arg(describe(peek())));
        n->kind = Node::Kind::Compare;
        n->op = take().text;
        n->b = operand();
        return n;
    }

    long long wholeNumber(const QString& what)
    {
        bool negative = false;
        if (peek().kind == Tok::Minus) {
            negative = true;
            ++m_p;
        }
        if (peek().kind != Tok::Number || peek().value.typeId() != QMetaType::LongLong)
            fail(QStringLiteral("expected a whole number for the %1 but found %2").arg(what, describe(peek())));
        const long long v = take().value.toLongLong();
        return negative ? -v : v;
    }

    // trim({field}), left(x, n) with x a field or trim({field}).
    Operand textOf()
    {
        const QString word = take().text;
        expect(Tok::LParen, QStringLiteral("'(' after '%1'").arg(word));
        Operand o;
        if (word == QLatin1String("left") && peek().kind == Tok::Word && peek().text == QLatin1String("trim")) {
            o = textOf();
        } else {
            if (peek().kind != Tok::Field)
                fail(QStringLiteral("%1 needs a field but found %2").arg(word, describe(peek())));
            o.kind = Operand::Kind::Text;
            o.field = take().field;
            o.trimmed = word == QLatin1String("trim");
        }
        if (word == QLatin1String("left")) {
            expect(Tok::Comma, QStringLiteral("','"));
            o.leftCount = int(wholeNumber(QStringLiteral("length")));
        }
        expect(Tok::RParen, QStringLiteral("')' to close %1").arg(word));
        return o;
    }

    Operand dateValue(bool withTime)
    {
        const int at = m_t.at(m_p - 1).pos;
        expect(Tok::LParen,
               QStringLiteral("'(' after '%1'").arg(withTime ? QStringLiteral("datetime") : QStringLiteral("date")));
        const long long y = wholeNumber(QStringLiteral("year"));
        expect(Tok::Comma, QStringLiteral("','"));
        const long long m = wholeNumber(QStringLiteral("month"));
        expect(Tok::Comma, QStringLiteral("','"));
        const long long d = wholeNumber(QStringLiteral("day"));
        long long h = 0, mi = 0, s = 0;
        if (withTime) {
            expect(Tok::Comma, QStringLiteral("','"));
            h = wholeNumber(QStringLiteral("hour"));
            expect(Tok::Comma, QStringLiteral("','"));
            mi = wholeNumber(QStringLiteral("minute"));
            expect(Tok::Comma, QStringLiteral("','"));
            s = wholeNumber(QStringLiteral("second"));
        }
        expect(Tok::RParen, QStringLiteral("')' to close the date"));
        const QDate date{int(y), int(m), int(d)};
        if (!date.isValid())
            throw Error(QStringLiteral("%1-%2-%3 is not a valid date").arg(y).arg(m).arg(d), at);
        Operand o;
        o.kind = Operand::Kind::Value;
        if (!withTime) {
            o.value = date;
            return o;
        }
        const QTime time{int(h), int(mi), int(s)};
        if (!time.isValid())
            throw Error(QStringLiteral("%1:%2:%3 is not a valid time").arg(h).arg(mi).arg(s), at);
        o.value = QDateTime(date, time);
        return o;
    }

    Operand operand()
    {
        Operand o;
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Field:
            o.kind = Operand::Kind::Field;
            o.field = take().field;
            return o;
        case Tok::Number: o.value = take().value; return o;
        case Tok::Minus: {
            ++m_p;
            if (peek().kind != Tok::Number)
                fail(QStringLiteral("expected a number after '-' but found %1").arg(describe(peek())));
            const QVariant v = take().value;
            o.value = v.typeId() == QMetaType::LongLong ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
            return o;
        }
        case Tok::String: o.value = take().value; return o;
        case Tok::Param:
            o.kind = Operand::Kind::Param;
            o.param = take().text;
            return o;
        case Tok::Word:
            if (t.text == QLatin1String("date") || t.text == QLatin1String("datetime")) {
                const bool withTime = t.text == QLatin1String("datetime");
                ++m_p;
                return dateValue(withTime);
            }
            if (t.text == QLatin1String("val")) {
                ++m_p;
                expect(Tok::LParen, QStringLiteral("'(' after 'val'"));
                if (peek().kind != Tok::Field)
                    fail(QStringLiteral("val needs a field but found %1").arg(describe(peek())));
                o.kind = Operand::Kind::Val;
                o.field = take().field;
                expect(Tok::RParen, QStringLiteral("')' to close val"));
                return o;
            }
            if (t.text == QLatin1String("trim") || t.text == QLatin1String("left"))
                return textOf();
            fail(QStringLiteral("unknown word '%1'").arg(t.text));
        default: break;
        }
        fail(QStringLiteral("expected a field or a value but found %1").arg(describe(t)));
    }

    QList<Token> m_t;
    int m_p = 0;
};

bool isWholeType(const QString& type)
{
    static const QStringList whole{QStringLiteral("int"), QStringLiteral("long"), QStringLiteral("smallint"),
                                   QStringLiteral("byte"), QStringLiteral("bool")};
    return whole.contains(type);
}

bool isRealType(const QString& type)
{
    static const QStringList real{QStringLiteral("double"), QStringLiteral("single"), QStringLiteral("currency"),
                                  QStringLiteral("decimal")};
    return real.contains(type);
}

// A value compared with a column takes the column's type, as the report
// engine converted it, so "{File1.DocId} in ['93']" matches the number 93.
QVariant coerce(const QVariant& v, const QString& type)
{
    if (type.isEmpty() || !v.isValid())
        return v;
    const int id = v.typeId();
    const bool isText = id == QMetaType::QString;
    if (isWholeType(type) || isRealType(type)) {
        if (!isText)
            return v;
        bool ok = false;
        const QString s = v.toString().trimmed();
        const long long n = s.toLongLong(&ok);
        if (ok)
            return isRealType(type) ? QVariant(double(n)) : QVariant(n);
        const double d = s.toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    if (type == QLatin1String("text") || type == QLatin1String("memo")) {
        if (id == QMetaType::LongLong)
            return QString::number(v.toLongLong());
        if (id == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v;
    }
    // A date is a date-time at midnight; stored as text, both must be
    // written alike for midnight to compare equal.
    if (type == QLatin1String("date")) {
        if (isText) {
            const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
            return d.isValid() ? QVariant(d) : v;
        }
        if (id == QMetaType::QDateTime && v.toDateTime().time() == QTime(0, 0))
            return v.toDateTime().date();
        return v;
    }
    if (type == QLatin1String("datetime") && id == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

class SqlWriter {
public:
    explicit SqlWriter(const SqlContext& ctx) : m_ctx(ctx) {}

    QString node(const NodePtr& n)
    {
        switch (n->kind) {
        case Node::Kind::And:
        case Node::Kind::Or: {
            // One statement each: the values must be bound in text order.
            const QString left = node(n->left);
            const QString right = node(n->right);
            const QString op = n->kind == Node::Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            return QLatin1Char('(') + left + op + right + QLatin1Char(')');
        }
        case Node::Kind::Not: return QStringLiteral("(NOT ") + node(n->left) + QLatin1Char(')');
        case Node::Kind::Compare: {
            const QString ta = typeOf(n->a), tb = typeOf(n->b);
            const QString left = operand(n->a, tb);
            const QString right = operand(n->b, ta);
            return left + QLatin1Char(' ') + n->op + QLatin1Char(' ') + right;
        }
        case Node::Kind::In: {
            const QString ta = typeOf(n->a);
            QStringList items;
            const QString left = operand(n->a, {});
            for (const Operand& o : n->list)
                items << operand(o, ta);
            return left + QStringLiteral(" IN (") + items.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        }
        return {};
    }

    QVariantList params;

private:
    QString column(const Field& f)
    {
        const QString table = m_ctx.table ? m_ctx.table(f.table) : QString();
        if (table.isEmpty())
            throw Error(
                QStringLiteral("{%1} names the table %2, which this report does not read").arg(f.text(), f.table), -1);
        return table + QLatin1Char('.') + f.column;
    }

    QString typeOf(const Operand& o) const
    {
        if (o.kind == Operand::Kind::Val)
            return QStringLiteral("double");
        if (o.kind == Operand::Kind::Text)
            return QStringLiteral("text");
        if (o.kind != Operand::Kind::Field || !m_ctx.columnType || !m_ctx.table)
            return {};
        const QString table = m_ctx.table(o.field.table);
        return table.isEmpty() ? QString() : m_ctx.columnType(table, o.field.column).toLower();
    }

    QString operand(const Operand& o, const QString& otherType)
    {
        switch (o.kind) {
        case Operand::Kind::Field: return column(o.field);
        case Operand::Kind::Val: {
            const QString c = column(o.field);
            if (m_ctx.backEnd == BackEnd::Server)
                return QStringLiteral("coalesce(cast(substring(cast(%1 as text) from "
                                      "'^\\s*[-+]{0,1}[0-9]*[.]{0,1}[0-9]+') as double precision), 0)")
                    .arg(c);
            return QStringLiteral("CAST(%1 AS REAL)").arg(c);
        }
        case Operand::Kind::Text: {
            QString c = QStringLiteral("coalesce(%1, '')").arg(column(o.field));
            if (o.trimmed)
                c = QStringLiteral("trim(%1)").arg(c);
            if (o.leftCount >= 0)
                c = QStringLiteral("substr(%1, 1, %2)").arg(c).arg(o.leftCount);
            return c;
        }
        case Operand::Kind::Param: {
            const QVariant v = m_ctx.param ? m_ctx.param(o.param) : QVariant();
            if (!v.isValid())
                throw Error(QStringLiteral("$%1 is not a value the report knows").arg(o.param), -1);
            params << coerce(v, otherType);
            return QStringLiteral("?");
        }
        case Operand::Kind::Value: params << coerce(o.value, otherType); return QStringLiteral("?");
        }
        return {};
    }

    const SqlContext& m_ctx;
};

void collect(const NodePtr& n, QList<Field>& out)
{
    if (!n)
        return;
    auto add = [&out](const Operand& o) {
        if (o.kind == Operand::Kind::Field || o.kind == Operand::Kind::Val || o.kind == Operand::Kind::Text)
            out << o.field;
    };
    switch (n->kind) {
    case Node::Kind::And:
    case Node::Kind::Or:
        collect(n->left, out);
        collect(n->right, out);
        break;
    case Node::Kind::Not: collect(n->left, out); break;
    case Node::Kind::Compare:
        add(n->a);
        add(n->b);
        break;
    case Node::Kind::In:
        add(n->a);
        for (const Operand& o : n->list)
            add(o);
        break;
    }
}

}  // namespace

NodePtr parse(const QString& text, bool withParams)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    Lexer lexer(text, withParams);
    Parser parser(lexer.run());
    return parser.formula();
}

Where toSql(const NodePtr& node, const SqlContext& ctx)
{
    Where w;
    if (!node)
        return w;
    SqlWriter writer(ctx);
    w.sql = writer.node(node);
    w.params = writer.params;
    return w;
}

QList<Field> fields(const NodePtr& node)
{
    QList<Field> out;
    collect(node, out);
    return out;
}

}  // namespace SelectionFormula
