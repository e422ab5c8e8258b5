// A line's amount as the bill formulas write it ("(Qty * Rate) - Disc1Val +
// SGSTVal"): columns added, taken away and multiplied, in brackets or not, a
// Null column counting as 0. It is worked out in C++ over the raw column
// values in the order SQLite works out the same expression with its
// columns made COALESCE(column, 0), so the double is the one SQLite gives.
#pragma once

#include <QList>
#include <QStringList>
#include <stdexcept>

class LineFormula {
public:
    // Adds the formula's columns to columns (once each); a value's place in
    // the values given later is its column's place there. Throws
    // std::invalid_argument on any other text.
    LineFormula(const QString& text, QStringList& columns);
    double operator()(const double* values) const { return m_column >= 0 ? values[m_column] : worked(values); }

    // The most nodes a formula may have (the longest bill formula has some 30).
    static constexpr int kMaxNodes = 128;

    struct Node {
        enum Op { Column, Negate, Add, Subtract, Multiply } op = Column;
        int column = 0;
        int left = -1, right = -1;
    };

private:
    double worked(const double* values) const;

    int m_column = -1;  // a formula of one column is its value
    // In the order made, each node after its operands: worked out in one
    // sweep over a stack, as a line pass does it for every line.
    QList<Node> m_nodes;
};
