// What the report windows' lists show, cell by cell, for the window tests.
#pragma once

#include <QStringList>
#include <QTreeWidget>

// The texts of a list row, one per column.
inline QStringList cellsOfRow(const QTreeWidget* list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << list->topLevelItem(row)->text(c);
    return cells;
}
