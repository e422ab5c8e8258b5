// A report's typed rows as its work table's rows: one list of values a row,
// in the rows' order, ready for ReportRun::Replace.
#pragma once

#include <QList>
#include <QVariantList>

namespace RunRows {

template <class Row, class Values>
QList<QVariantList> Of(const QList<Row>& rows, Values values)
{
    QList<QVariantList> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.append(values(r));
    return out;
}

}  // namespace RunRows
