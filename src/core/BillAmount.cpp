/*
 * Turns tables of signed column names into the amounts of a bill's line and footer. The same
 * tables feed the SQL text, the sums over a QSqlRecord and the positions held by Columns, so a
 * changed sign or term reaches all three forms and they stay equal.
 */
#include "core/BillAmount.h"

#include "core/BillAmountColumns.h"
#include "core/LibFun01.h"

#include <span>

namespace BillAmount {
namespace {

// The sign is a factor in sum(), so it has to be 1 or -1; sql() looks only at whether it is
// negative.
struct Term {
    int sign;
    const char* column;
};

constexpr Term kLineLess[] = {{-1, "Disc1Val"}, {-1, "Disc3Val"}};
constexpr Term kLineTax[] = {{1, "ExPUnit"}, {1, "SGSTVal"}, {1, "IGSTVal"}, {1, "CESSVal"}};
constexpr Term kFooter[] = {{-1, "DiscVal"},  {1, "STaxVal"},     {1, "TOTVal"},
                            {1, "AddOthVal"}, {-1, "LessOthVal"}, {1, "RoundUp"}};

// An empty start drops a leading plus but keeps a leading minus, so kFooter begins "-DiscVal +
// STaxVal". A given start is continued, which lets LineSql chain both line tables after the
// product.
QString sql(std::span<const Term> terms, QString out = {})
{
    for (const Term& t : terms) {
        const QString column = QLatin1String(t.column);
        const QChar sign = t.sign < 0 ? QLatin1Char('-') : QLatin1Char('+');
        if (out.isEmpty())
            out = t.sign < 0 ? sign + column : column;
        else
            out += QLatin1Char(' ') + sign + QLatin1Char(' ') + column;
    }
    return out;
}

double value(const QSqlRecord& r, const char* column) { return LibFun01::Val(r.value(QLatin1String(column))); }

double sum(const QSqlRecord& r, std::span<const Term> terms)
{
    double total = 0;
    for (const Term& t : terms)
        total += t.sign * value(r, t.column);
    return total;
}

// The place of a column among the names, as "Column" or "Table.Column";
// -1 when none is.
int placeOf(std::span<const char* const> names, const char* column)
{
    const QLatin1String wanted(column);
    for (std::size_t i = 0; i < names.size(); ++i) {
        QLatin1String name(names[i]);
        if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
            name = name.sliced(dot + 1);
        // Case is ignored and the first match wins, so of "A.Qty" and "B.Qty" the earlier one is
        // read.
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The shared N makes a table whose length differs from its member array in Columns fail to
// compile.
template <std::size_t N, class At>
void find(std::span<const char* const> names, const Term (&terms)[N], At (&at)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        at[i] = {terms[i].sign, placeOf(names, terms[i].column)};
}

}  // namespace

Columns::Columns(std::span<const char* const> names) : m_qty(placeOf(names, "Qty")), m_rate(placeOf(names, "Rate"))
{
    find(names, kLineLess, m_less);
    find(names, kLineTax, m_tax);
    find(names, kFooter, m_footer);
}

QString LineSql() { return sql(kLineTax, sql(kLineLess, QStringLiteral("(Qty * Rate)"))); }

QString FooterSql() { return sql(kFooter); }

double LineTax(const QSqlRecord& line) { return sum(line, kLineTax); }

double LineTaxable(const QSqlRecord& line) { return value(line, "Qty") * value(line, "Rate") + sum(line, kLineLess); }

double LineAmount(const QSqlRecord& line) { return LineTaxable(line) + LineTax(line); }

double Footer(const QSqlRecord& head) { return sum(head, kFooter); }

}  // namespace BillAmount
