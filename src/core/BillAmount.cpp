#include "core/BillAmount.h"

#include "core/BillAmountColumns.h"
#include "core/LibFun01.h"

#include <span>

namespace BillAmount {
namespace {

struct Term {
    int sign;
    const char* column;
};

constexpr Term kLineLess[] = {{-1, "Disc1Val"}, {-1, "Disc3Val"}};
constexpr Term kLineTax[] = {{1, "ExPUnit"}, {1, "SGSTVal"}, {1, "IGSTVal"}, {1, "CESSVal"}};
constexpr Term kFooter[] = {{-1, "DiscVal"},  {1, "STaxVal"},     {1, "TOTVal"},
                            {1, "AddOthVal"}, {-1, "LessOthVal"}, {1, "RoundUp"}};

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

// A missing column (-1) reads as an invalid value, as a missing name does.
double valueAt(const QSqlQuery& q, int i) { return i < 0 ? 0.0 : LibFun01::Val(q.value(i)); }

template <std::size_t N>
void find(const QSqlRecord& shape, const Term (&terms)[N], int (&at)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        at[i] = shape.indexOf(QLatin1String(terms[i].column));
}

template <std::size_t N>
double sumAt(const QSqlQuery& r, const Term (&terms)[N], const int (&at)[N])
{
    double total = 0;
    for (std::size_t i = 0; i < N; ++i)
        total += terms[i].sign * valueAt(r, at[i]);
    return total;
}

}  // namespace

Columns::Columns(const QSqlRecord& shape)
    : m_qty(shape.indexOf(QLatin1String("Qty"))), m_rate(shape.indexOf(QLatin1String("Rate")))
{
    find(shape, kLineLess, m_less);
    find(shape, kLineTax, m_tax);
    find(shape, kFooter, m_footer);
}

double Columns::lineTax(const QSqlQuery& line) const { return sumAt(line, kLineTax, m_tax); }

double Columns::lineTaxable(const QSqlQuery& line) const
{
    return valueAt(line, m_qty) * valueAt(line, m_rate) + sumAt(line, kLineLess, m_less);
}

double Columns::footer(const QSqlQuery& head) const { return sumAt(head, kFooter, m_footer); }

QString LineSql() { return sql(kLineTax, sql(kLineLess, QStringLiteral("(Qty * Rate)"))); }

QString FooterSql() { return sql(kFooter); }

double LineTax(const QSqlRecord& line) { return sum(line, kLineTax); }

double LineTaxable(const QSqlRecord& line) { return value(line, "Qty") * value(line, "Rate") + sum(line, kLineLess); }

double LineAmount(const QSqlRecord& line) { return LineTaxable(line) + LineTax(line); }

double Footer(const QSqlRecord& head) { return sum(head, kFooter); }

}  // namespace BillAmount
