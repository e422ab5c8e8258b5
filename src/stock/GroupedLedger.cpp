#include "stock/GroupedLedger.h"

namespace GroupedLedger {

namespace {
bool sameGroup(const QString& a, const QString& b) { return a == b || a.toUpper() == b.toUpper(); }
}  // namespace

void Walk(const Read& read, const StepOf& step)
{
    Walker w;
    while (w.next(read, step)) {
    }
}

bool Walker::next(const Read& read, const StepOf& step)
{
    // The next line is read ahead to tell where a group closes.
    if (!m_started) {
        m_started = true;
        m_hasNext = read(m_next, m_keys[m_next]);
    }
    if (!m_hasNext)
        return false;
    const int cur = m_next;
    m_next = 1 - cur;
    m_hasNext = read(m_next, m_keys[m_next]);
    if (m_prdDue && !m_first)
        step(Step::Blank, cur);
    m_first = false;
    if (m_mainDue)
        step(Step::MainGroup, cur);
    if (m_subDue)
        step(Step::SubGroup, cur);
    if (m_prdDue)
        step(Step::Product, cur);
    step(Step::Line, cur);
    m_mainDue = m_subDue = m_prdDue = false;

    const Keys& l = m_keys[cur];
    const Keys& n = m_keys[m_next];
    const bool mainEnds = !m_hasNext || !sameGroup(n.mainGroup, l.mainGroup);
    const bool subEnds = mainEnds || !sameGroup(n.subGroup, l.subGroup);
    if (subEnds || n.prdId != l.prdId) {
        step(Step::ProductTotal, cur);
        m_prdDue = true;
    }
    if (subEnds) {
        step(Step::SubGroupTotal, cur);
        m_subDue = true;
    }
    if (mainEnds) {
        step(Step::MainGroupTotal, cur);
        m_mainDue = true;
    }
    return true;
}

}  // namespace GroupedLedger
