// Lines of the purchase grid for the tests: a product line from the cells
// that matter to a case, and the settings of a window.
#pragma once

#include "purchase/PurLineAmounts.h"
#include "purchase/PurchaseDoc.h"

#include <QList>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace PurLineTest {

using Cells = std::initializer_list<std::pair<int, QVariant>>;

// A product line (product 1 unless the cells say otherwise).
inline PurchaseDoc::PurLine line(Cells cells, int serial = 1)
{
    PurchaseDoc::PurLine l;
    l.sr = serial;
    l.productId = 1;
    for (const auto& [col, v] : cells)
        PurchaseDoc::SetCell(l, col, v);
    return l;
}

// The grid's empty entry row.
inline PurchaseDoc::PurLine entryRow(int serial)
{
    PurchaseDoc::PurLine l;
    l.sr = serial;
    return l;
}

// taxPos 1 footer, 2 lines; taxOnWhat 2 rate, 1 MRP.
inline PurLineAmounts::Settings settings(int taxPos, int taxOnWhat, int decInRate = 0)
{
    PurLineAmounts::Settings s;
    s.taxPos = taxPos;
    s.taxOnWhat = taxOnWhat;
    s.decInRate = decInRate;
    return s;
}

inline double num(const PurchaseDoc::PurLine& l, int col) { return PurLineAmounts::Num(PurchaseDoc::Cell(l, col)); }

}  // namespace PurLineTest
