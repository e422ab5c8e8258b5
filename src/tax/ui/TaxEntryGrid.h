// The editing of the tax windows' grids: the current cell is painted light
// cyan, a key on an editable cell opens one text box laid over it, Enter in
// the box hands its text to the window's check, and leaving the box any other
// way drops what was typed.
#pragma once

#include <QObject>

#include <functional>
#include "core/ui/WidgetsFwd.h"

class TaxEntryGrid : public QObject {
public:
    TaxEntryGrid(QTableWidget* grid, QLineEdit* editor);

    // Columns a key opens the box on.
    std::function<bool(int column)> editable;
    // Columns whose box takes only ".", "/", the digits and Backspace.
    std::function<bool(int column)> numbersOnly;
    // A key about to open the box; false keeps it shut (after a message).
    std::function<bool(int row, int column)> mayOpen;
    // Enter in the box (its text trimmed, maybe empty); true closes the box.
    std::function<bool(int row, int column, const QString& text)> accept;
    // Enter on the grid itself.
    std::function<void(int row, int column)> enterOnGrid;

    // The cell's text, "" for a cell without an item.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    bool editing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(int key);
    void paint(int row, int column, bool current);

    QTableWidget* m_grid;
    QLineEdit* m_editor;
};
