// The grid columns of a bill window from its kind's column list: the serial
// number counted, every other cell as the line holds it, amounts of a
// product line in two decimals on the right.
#pragma once

#include "core/LibFun01.h"
#include "core/ui/EntryGridModel.h"
#include "trade/TradeLine.h"

#include <QList>
#include <QString>
#include <QVariant>

template <class Line, class Col>
QList<typename EntryGridModel<Line>::Column> BillGridColumns(const QList<Col>& cols, TradeLines::FieldOf<Line> serial)
{
    using C = typename EntryGridModel<Line>::Column;
    QList<C> out;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (const Col& c : cols) {
        const auto field = c.field;
        if (field == serial) {
            out << C(c.heading, [](const Line&, int row) { return QString::number(row + 1); });
            continue;
        }
        const bool amount = c.amount;
        out << C(
            c.heading,
            [field, amount](const Line& l, int) {
                const QVariant v = field.get(l);
                if (!amount || !l.isProduct() || v.isNull())
                    return v.toString();
                return LibFun01::FormatAmount(LibFun01::Val(v));
            },
            {}, amount ? right : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return out;
}
