// A line grid's column bindings: each column reads and writes a field of its
// own, and a cell emptied reads back empty (saved as NULL, shown as ""), not
// as 0.
#pragma once

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace GridCells {

template <class Line, class Get, class Set, class Text>
void ExpectOwnFields(const Line& empty, int first, int count, Get cell, Set setCell, Text cellText)
{
    for (int col = first; col < count; ++col) {
        Line l = empty;
        setCell(l, col, QVariant(1.0));
        EXPECT_FALSE(cell(l, col).isNull()) << col;
        for (int other = first; other < count; ++other)
            if (other != col)
                EXPECT_TRUE(cell(l, other).isNull()) << col << " wrote " << other;
        setCell(l, col, QVariant());
        EXPECT_TRUE(cell(l, col).isNull()) << col;
        EXPECT_EQ(cellText(l, col), QString()) << col;
        EXPECT_TRUE(l == empty) << col;
    }
}

}  // namespace GridCells
