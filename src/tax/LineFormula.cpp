#include "tax/LineFormula.h"

namespace {

using Op = LineFormula::Node::Op;

// Reads the formula as SQLite's parser does: '*' before '+' and '-', each
// to the left, a leading '-' on its first factor.
class Parser {
public:
    Parser(const QString& text, QStringList& columns) : m_text(text), m_columns(columns) {}

    template <typename AddNode>
    int sum(AddNode&& add)
    {
        int left = -1;
        if (take(u'-'))
            left = add(LineFormula::Node{Op::Negate, 0, product(add), -1});
        else
            left = product(add);
        for (;;) {
            if (take(u'+'))
                left = add(LineFormula::Node{Op::Add, 0, left, product(add)});
            else if (take(u'-'))
                left = add(LineFormula::Node{Op::Subtract, 0, left, product(add)});
            else
                return left;
        }
    }

    bool atEnd()
    {
        skip();
        return m_at >= m_text.size();
    }

private:
    template <typename AddNode>
    int product(AddNode&& add)
    {
        int left = factor(add);
        while (take(u'*'))
            left = add(LineFormula::Node{Op::Multiply, 0, left, factor(add)});
        return left;
    }

    template <typename AddNode>
    int factor(AddNode&& add)
    {
        if (take(u'(')) {
            const int inner = sum(add);
            if (!take(u')'))
                fail();
            return inner;
        }
        skip();
        const qsizetype start = m_at;
        while (m_at < m_text.size() &&
               (m_text.at(m_at).isLetterOrNumber() || (m_at > start && m_text.at(m_at) == u'_')))
            ++m_at;
        if (m_at == start || !m_text.at(start).isLetter())
            fail();
        const QString name = m_text.mid(start, m_at - start);
        qsizetype place = m_columns.indexOf(name);
        if (place < 0) {
            place = m_columns.size();
            m_columns << name;
        }
        return add(LineFormula::Node{Op::Column, int(place), -1, -1});
    }

    void skip()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }
    bool take(char16_t c)
    {
        skip();
        if (m_at < m_text.size() && m_text.at(m_at) == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    [[noreturn]] void fail() const { throw std::invalid_argument("not a line formula: " + m_text.toStdString()); }

    const QString& m_text;
    QStringList& m_columns;
    qsizetype m_at = 0;
};

}  // namespace

LineFormula::LineFormula(const QString& text, QStringList& columns)
{
    Parser p(text, columns);
    const auto add = [this](const Node& n) {
        m_nodes.append(n);
        return int(m_nodes.size() - 1);
    };
    p.sum(add);
    if (!p.atEnd() || m_nodes.size() > kMaxNodes)
        throw std::invalid_argument("not a line formula: " + text.toStdString());
    if (m_nodes.size() == 1)
        m_column = m_nodes.first().column;
}

double LineFormula::worked(const double* values) const
{
    double stack[kMaxNodes];
    int top = -1;
    for (const Node& n : m_nodes) {
        switch (n.op) {
        case Node::Column: stack[++top] = values[n.column]; break;
        case Node::Negate: stack[top] = -stack[top]; break;
        case Node::Add:
            --top;
            stack[top] = stack[top] + stack[top + 1];
            break;
        case Node::Subtract:
            --top;
            stack[top] = stack[top] - stack[top + 1];
            break;
        case Node::Multiply:
            --top;
            stack[top] = stack[top] * stack[top + 1];
            break;
        }
    }
    return stack[0];
}
