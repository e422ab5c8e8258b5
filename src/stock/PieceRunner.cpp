#include "stock/PieceRunner.h"

#include <algorithm>
#include <limits>

PieceRunner::PieceRunner(const AppState& st, qsizetype products, qsizetype first)
    : m_st(st), m_year(st.gcnYear.get()), m_mst(st.gcnMst.get()), m_count(products),
      m_size(std::max<qsizetype>(1, first))
{
}

std::pair<qsizetype, qsizetype> PieceRunner::take(const Fit& fit)
{
    if (m_next == 0 && fit)
        m_size = std::max<qsizetype>(1, fit(std::min(m_size, m_count)));
    const std::pair<qsizetype, qsizetype> piece{m_next, std::min(m_size, m_count - m_next)};
    m_next += piece.second;
    m_size = std::min<qsizetype>(m_size * 2, 400);
    return piece;
}

bool PieceRunner::companyGone() const { return m_st.gcnYear.get() != m_year || m_st.gcnMst.get() != m_mst; }

bool PieceRunner::more(qsizetype n, const Rows& rows)
{
    if (companyGone()) {
        finish();
        return false;
    }
    constexpr qsizetype kAll = std::numeric_limits<qsizetype>::max();
    if (m_next == 0 && n == kAll) {
        rows.whole();
        finish();
        return false;
    }
    const qsizetype held = rows.size();
    const qsizetype target = held + std::min(n, kAll - held);
    while (!atEnd() && rows.size() < target) {
        const auto [first, count] = take(rows.fit);
        rows.make(first, count, m_late);
    }
    m_late = true;
    return !atEnd();
}
