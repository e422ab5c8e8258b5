#include "inventory/StockMovementList.h"

#include "core/LibFun01.h"

namespace StockMovementList {

namespace {

constexpr int kFigures = 7;  // columns 3 to 9

struct Totals {
    double v[kFigures] = {};
    void add(const double (&f)[kFigures])
    {
        for (int i = 0; i < kFigures; ++i)
            v[i] += f[i];
    }
};

QString amount(double v) { return LibFun01::FormatAmount(v, 0); }

Line blankLine(Level level, const QString& text)
{
    Line l{{text, QStringList(9, QStringLiteral(" ")), level != Level::Blank}, level};
    return l;
}

Line totalLine(Level level, const QString& text, const Totals& t)
{
    Line l{{text, {QStringLiteral(" ")}, true}, level};
    for (double v : t.v)
        l.item.subItems << amount(v);
    l.item.subItems << QStringLiteral(" ");
    return l;
}

QString key(const QString& s) { return s.trimmed().toUpper(); }

}  // namespace

QList<LvwColumn> Columns(bool withRate, bool salesQty)
{
    return {{QStringLiteral("Product"), 3700, 0},
            {QStringLiteral("Unit"), 1000, 0},
            {QStringLiteral("Op Stk"), 1200, 1},
            {QStringLiteral("Rec Qty"), 1200, 1},
            {QStringLiteral("Isu Qty"), 1200, 1},
            {QStringLiteral("Cl Qty"), 1200, 1},
            {QStringLiteral("Value"), withRate ? 1200.0 : 0.0, 1},
            {QStringLiteral("Sales Qty"), salesQty ? 1050.0 : 0.0, 1},
            {QStringLiteral("Sales Val"), salesQty ? 1200.0 : 0.0, 1},
            {QStringLiteral("PrdId"), 0, 0}};
}

QString Heading(const QDate& frDate, const QDate& toDate, const QString& gdnName)
{
    return QStringLiteral(" Stock Movement ") + QStringLiteral(" From : ") +
           frDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" To : ") +
           toDate.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
           (gdnName.isEmpty() ? QStringLiteral(" For All Godowns") : QStringLiteral(" For Godown ") + gdnName);
}

QList<Line> Lines(const QList<StockMovement::Row>& rows)
{
    QList<Line> out;
    Totals sub, main, grand;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StockMovement::Row& r = rows.at(i);
        const bool newMain = i == 0 || key(rows.at(i - 1).mainGroup) != key(r.mainGroup);
        // A sub group of the same name under another main group is a group of its own.
        const bool newSub = newMain || key(rows.at(i - 1).subGroup) != key(r.subGroup);
        if (i > 0 && newSub)
            out << blankLine(Level::Blank, QStringLiteral(" "));
        if (newMain)
            out << blankLine(Level::MainHead, r.mainGroup.trimmed());
        if (newSub)
            out << blankLine(Level::SubHead, QStringLiteral("  ") + r.subGroup.trimmed());

        // Value shows only for stock above 0, and the totals add what shows.
        const double value = StockMovement::Value(r);
        const double figures[kFigures] = {r.opQty, r.rctQty, r.isuQty, r.clStk, value, r.salQty, r.salQty * r.salRate};
        Line l{{QStringLiteral("    ") + r.prdName.trimmed(),
                {r.unit, amount(r.opQty), r.rctQty > 0 ? amount(r.rctQty) : QStringLiteral(" "),
                 r.isuQty > 0 ? amount(r.isuQty) : QStringLiteral(" "), amount(r.clStk), amount(value),
                 amount(r.salQty), amount(figures[6]), QString::number(r.prdId)},
                false},
               Level::Product};
        out << l;
        sub.add(figures);
        main.add(figures);
        grand.add(figures);

        const bool last = i + 1 == rows.size();
        const bool mainEnds = last || key(rows.at(i + 1).mainGroup) != key(r.mainGroup);
        if (mainEnds || key(rows.at(i + 1).subGroup) != key(r.subGroup)) {
            out << totalLine(Level::SubTotal, QStringLiteral("  Sub group Total"), sub);
            sub = {};
        }
        if (mainEnds) {
            out << totalLine(Level::MainTotal, QStringLiteral("Main group Total"), main);
            main = {};
        }
    }
    out << totalLine(Level::Grand, QStringLiteral("Grand Total"), grand);
    return out;
}

}  // namespace StockMovementList
