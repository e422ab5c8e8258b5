// A line grid's column bindings: each column reads and writes a field of its
// own, and a cell emptied reads back empty (saved as NULL, shown as ""), not
// as 0. A date column takes a date (a number is no date: it reads back none).
#pragma once

#include <QString>
#include <QVariant>

#include "trade/TradeLine.h"

#include <QDate>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include <gtest/gtest.h>

namespace GridCells {

template <class Line, class Get, class Set, class Text>
void ExpectOwnFields(const Line& empty, int first, int count, Get cell, Set setCell, Text cellText,
                     std::initializer_list<int> dateCols = {})
{
    for (int col = first; col < count; ++col) {
        Line l = empty;
        const bool date = std::find(dateCols.begin(), dateCols.end(), col) != dateCols.end();
        setCell(l, col, date ? QVariant(QDate(2026, 1, 1)) : QVariant(1.0));
        EXPECT_FALSE(cell(l, col).isNull()) << col;
        for (int other = first; other < count; ++other)
            if (other != col) {
                EXPECT_TRUE(cell(l, other).isNull()) << col << " wrote " << other;
            }
        setCell(l, col, QVariant());
        EXPECT_TRUE(cell(l, col).isNull()) << col;
        EXPECT_EQ(cellText(l, col), QString()) << col;
        EXPECT_TRUE(l == empty) << col;
    }
}

}  // namespace GridCells

namespace GridCells {

// An id column: its field is none while the cell is empty (or blank), holds
// the number the cell takes (0 too, which shows as "0", not as empty) and is
// none again once the cell is emptied.
struct IdColumn {
    int col;
    std::optional<qint64> TradeLine::*field;
};

template <class Line, class Get, class Set, class Text>
void ExpectIdColumns(const Line& empty, std::initializer_list<IdColumn> cols, Get cell, Set setCell, Text cellText)
{
    for (const IdColumn& c : cols) {
        Line l = empty;
        EXPECT_FALSE((l.*c.field).has_value()) << c.col;
        setCell(l, c.col, QStringLiteral(" "));
        EXPECT_FALSE((l.*c.field).has_value()) << c.col << " a blank cell";
        EXPECT_TRUE(cell(l, c.col).isNull()) << c.col;
        setCell(l, c.col, QStringLiteral("1234567890123"));
        EXPECT_EQ(l.*c.field, 1234567890123) << c.col;
        EXPECT_EQ(cellText(l, c.col), QStringLiteral("1234567890123")) << c.col;
        setCell(l, c.col, 0);
        EXPECT_EQ(l.*c.field, 0) << c.col;
        EXPECT_EQ(cellText(l, c.col), QStringLiteral("0")) << c.col;
        setCell(l, c.col, QVariant());
        EXPECT_FALSE((l.*c.field).has_value()) << c.col;
        EXPECT_EQ(cellText(l, c.col), QString()) << c.col;
        EXPECT_TRUE(l == empty) << c.col;
    }
}

}  // namespace GridCells
