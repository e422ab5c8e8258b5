// Selection formulas as the report windows write them, for example
// "{SP.DocId} in [93,96] and {Sp.DocDate} >= date(2024,4,1)": parsed into a
// tree, then turned into a WHERE clause in which every value is bound and
// every name has been checked against the tables the report reads.
//
// Accepted: fields {Table.Column}; numbers; texts in single or double quotes
// (a doubled quote stands for itself); date(y,m,d) and datetime(y,m,d,h,n,s);
// val({field}) (the leading number of a text); trim({field}) and
// left(text, n) of a field's text; = <> < <= > >=; in [..];
// and, or, not; parentheses. Words are read without regard to case.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>

namespace SelectionFormula {

struct Field {
    QString table;
    QString column;
    QString text() const { return table + QLatin1Char('.') + column; }
};

struct Operand {
    enum class Kind { Field, Value, Param, Val, Text };
    Kind kind = Kind::Value;
    Field field;           // Field, Val, Text
    bool trimmed = false;  // Text: trim({field})
    int leftCount = -1;    // Text: its first characters only (-1: all)
    QVariant value;        // Value
    QString param;         // Param ($Name, definitions only)
};

struct Node;
using NodePtr = std::shared_ptr<const Node>;

struct Node {
    enum class Kind { And, Or, Not, Compare, In };
    Kind kind = Kind::Compare;
    NodePtr left, right;  // And, Or; Not uses left
    QString op;           // Compare: = <> < <= > >=
    Operand a, b;         // Compare: a op b; In: a in list
    QList<Operand> list;  // In
};

// A formula that cannot be read: what was wrong and where (0-based).
class Error : public std::runtime_error {
public:
    Error(QString reason, int position);
    const QString& reason() const { return m_reason; }
    int position() const { return m_position; }

private:
    QString m_reason;
    int m_position;
};

// Parses a formula; a blank text gives a null tree (no restriction).
// withParams lets $Name stand for a value (the definitions' fixed filters).
NodePtr parse(const QString& text, bool withParams = false);

struct SqlContext {
    BackEnd backEnd = BackEnd::Files;
    // The table's name as the report reads it, for a name in any case;
    // empty when the report does not read that table.
    std::function<QString(const QString& table)> table;
    // Structure type of a column ("int", "date", "text" ...); empty when unknown.
    std::function<QString(const QString& table, const QString& column)> columnType;
    // Value of $Name; an invalid QVariant when there is no such value.
    std::function<QVariant(const QString& name)> param;
};

struct Where {
    QString sql;
    QVariantList params;
};

// The condition as SQL with '?' for every value. Throws Error (position -1)
// for a table the report does not read or an unknown $Name.
Where toSql(const NodePtr& node, const SqlContext& ctx);

// Every field the formula names, in order of appearance.
QList<Field> fields(const NodePtr& node);

}  // namespace SelectionFormula
