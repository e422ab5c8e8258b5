#include "stock/GroupedLedger.h"

namespace GroupedLedger {

namespace {
bool sameGroup(const QString& a, const QString& b) { return a == b || a.toUpper() == b.toUpper(); }
}  // namespace

void Walk(const std::function<bool(int slot, Keys& keys)>& read, const std::function<void(Step, int slot)>& step)
{
    // The next line is read ahead to tell where a group closes.
    Keys keys[2];
    int next = 0;
    bool hasNext = read(next, keys[next]);
    bool mainDue = true, subDue = true, prdDue = true;
    bool first = true;
    while (hasNext) {
        const int cur = next;
        next = 1 - cur;
        hasNext = read(next, keys[next]);
        if (prdDue && !first)
            step(Step::Blank, cur);
        first = false;
        if (mainDue)
            step(Step::MainGroup, cur);
        if (subDue)
            step(Step::SubGroup, cur);
        if (prdDue)
            step(Step::Product, cur);
        step(Step::Line, cur);
        mainDue = subDue = prdDue = false;

        const Keys& l = keys[cur];
        const Keys& n = keys[next];
        const bool mainEnds = !hasNext || !sameGroup(n.mainGroup, l.mainGroup);
        const bool subEnds = mainEnds || !sameGroup(n.subGroup, l.subGroup);
        if (subEnds || n.prdId != l.prdId) {
            step(Step::ProductTotal, cur);
            prdDue = true;
        }
        if (subEnds) {
            step(Step::SubGroupTotal, cur);
            subDue = true;
        }
        if (mainEnds) {
            step(Step::MainGroupTotal, cur);
            mainDue = true;
        }
    }
}

}  // namespace GroupedLedger
