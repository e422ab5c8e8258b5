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
void Walk(const std::function<bool(int slot, Keys& keys)>& read, const std::function<void(Step, int slot)>& step);

}  // namespace GroupedLedger
