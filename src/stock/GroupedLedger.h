// The layout the ledgers by product group share: lines read in main-group,
// sub-group and product order, each group's heading before its first line
// (after a blank row, but at the start), and after a product's last line its
// total, then the totals of the sub group and the main group that close with
// it. A new main group closes its last sub group whatever their names.
#pragma once

#include <QString>

#include <functional>

namespace GroupedLedger {

enum class Step { Blank, MainGroup, SubGroup, Product, Line, ProductTotal, SubGroupTotal, MainGroupTotal };

struct Keys {
    long long prdId = 0;
    QString subGroup;
    QString mainGroup;
};

// read(slot, keys) reads the next line into the caller's slot (0 or 1) and
// gives its keys, false after the last; step(s, slot) lays out one step of
// the line in that slot. Groups match by their upper-case names.
using Read = std::function<bool(int slot, Keys& keys)>;
using StepOf = std::function<void(Step, int slot)>;
void Walk(const Read& read, const StepOf& step);

// The same walk a line at a time, for a list laid out in pieces.
class Walker {
public:
    // Lays out the next line; false when none was left.
    bool next(const Read& read, const StepOf& step);
    // True once the last line is laid out.
    bool atEnd() const { return m_started && !m_hasNext; }

private:
    Keys m_keys[2];
    int m_next = 0;
    bool m_started = false, m_hasNext = false;
    bool m_mainDue = true, m_subDue = true, m_prdDue = true, m_first = true;
};

}  // namespace GroupedLedger
