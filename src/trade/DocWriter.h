// What the writer of a trade document's save holds: the company, the input
// and the result it fills, the year's connection with the save's keys, and
// the batched rows of the lines, the stock journal and the batch movements.
#pragma once

#include "core/AppState.h"
#include "trade/DocRows.h"
#include "trade/RowBatch.h"

#include <QHash>
#include <type_traits>
#include <utility>

template <class Input, class Result>
class DocWriter {
protected:
    using Header = std::remove_cvref_t<decltype(std::declval<const Input&>().header)>;

    DocWriter(AppState& st, const Input& in, Result& r, const QString& step)
        : st(st), in(in), h(in.header), yr(*st.gcnYear), keys(yr, step), r(r),
          m_details(yr, QStringLiteral("SPDet"), step), m_stock(yr, QStringLiteral("SF2"), step),
          m_batches(yr, QStringLiteral("PrdEntDet"), step)
    {
    }

    // The tests' hook at a step of the save.
    template <class Step>
    void probe(Step s) const
    {
        if (in.probe)
            in.probe(s);
    }
    // The rows still gathered, written.
    void flushRows()
    {
        m_details.flush();
        m_stock.flush();
        m_batches.flush();
    }

    AppState& st;
    const Input& in;
    const Header& h;
    Connection& yr;
    DocRows::SaveKeys keys;
    Result& r;
    RowBatch m_details, m_stock, m_batches;
    QHash<long long, int> m_baseUnit;   // each product's first unit
    QHash<QString, long long> m_batch;  // batch ids by their key
};
