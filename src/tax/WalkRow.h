// A row of a register walk. A step whose columns hold a Null fails as a
// whole: the walk's box ("<label>94 Invalid use of Null") is shown and the
// figure the step forms keeps its value.
#pragma once

#include "core/FileStatement.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>

// The columns the register walks read of a line and its bill, in the order of
// the select list kSelect ("SELECT S.SPId, ..." over SP S and SPDet D).
namespace RegisterLine {
enum Col {
    SPId,
    DocId,
    DocPref,
    DocNo,
    DocDate,
    BillNo,
    BillDate,
    Act1Id,
    Act2Id,
    CNTId,
    TOTVal,
    AddOthVal,
    DiscVal,
    LessOthVal,
    RoundUp,
    STaxType,
    STaxRate,
    STaxVal,
    SurVal,
    Add1Val,
    Add2Val,
    SPDisc2Val,
    TransIns,
    Qty,
    Rate,
    Disc1Val,
    Disc2Val,
    Disc2Rate,
    Disc3Val,
    DiscVal3,
    PrdExt5,
    ExRate,
    ExPUnit,
    ExVal,
    EduVal,
    HECessVal,
    InsVal,
    Col1Val,
    STax1Rate,
    STax1Val,
    EDRate,
    EDVal,
    LineECessVal,
    LinePackChrgVal,
    LineAdd1Val,
    TaxType,
    STRate,
    STVal,
};
extern const char* const kSelect;

// The column behind a unary plus on the embedded file: a condition on it then
// picks no index, so the embedded planner walks the index left to it (a
// period's date index, in date order, with no sort before the first row).
// The server gets the column itself: its planner weighs the condition by the
// column's statistics, which the plus would hide.
inline QString offIndex(const QString& column, bool embedded)
{
    return embedded ? QStringLiteral("+") + column : column;
}
}  // namespace RegisterLine

// "<label>94 Invalid use of Null" in the walk's box.
void walkNullBox(const QString& label);

// The walk's row over the columns of a read (FileStatement or QueryColumns).
template <typename Columns>
class WalkRowOf {
public:
    WalkRowOf(const Columns& c, const QString& label) : m_c(c), m_label(label) {}

    // The column as a number, Null as 0.
    double n(int c) const { return m_c.real(c); }
    // The first character of a text column ("" for Null).
    QString first(int c) const { return m_c.text(c).left(1); }
    // False, after the box, when one of the columns is Null.
    bool known(std::initializer_list<int> cols) const
    {
        for (int c : cols)
            if (m_c.isNull(c)) {
                nullBox(m_label);
                return false;
            }
        return true;
    }
    // The box of a failed step.
    static void nullBox(const QString& label) { walkNullBox(label); }

private:
    const Columns& m_c;
    QString m_label;
};

// The walk's row of a query.
class WalkRow : private QueryColumns, public WalkRowOf<QueryColumns> {
public:
    WalkRow(const QSqlQuery& q, const QString& label) : QueryColumns(q), WalkRowOf(*this, label), m_q(q) {}

    QVariant operator[](int c) const { return m_q.value(c); }

private:
    const QSqlQuery& m_q;
};
