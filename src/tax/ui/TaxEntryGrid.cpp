/*
 * Lets a table be typed into through one line editor that is laid over the current cell. An event
 * filter on both widgets routes the keys: on the grid a key opens the editor, and in the editor
 * Enter offers the text to the accept callback while Escape drops it. The owner's callbacks decide
 * which cells open and what is stored; accepted text is not written to the cell here.
 */
#include "tax/ui/TaxEntryGrid.h"

#include "core/ui/GridEditor.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace {
const QColor kCurrentCell(192, 255, 255);
}  // namespace

TaxEntryGrid::TaxEntryGrid(QTableWidget* grid, QLineEdit* editor) : QObject(grid), m_grid(grid), m_editor(editor)
{
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setProperty("tag", QStringLiteral("NOENTER"));
    // As a child of the viewport, the editor shares the coordinates of the cells it is placed
    // over.
    m_editor->setParent(m_grid->viewport());
    m_editor->setProperty("tag", QStringLiteral("NOENTER"));
    m_editor->hide();
    m_grid->installEventFilter(this);
    m_editor->installEventFilter(this);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int oldRow, int oldColumn) {
        // With no previous cell the old position is -1, where the table has no item, so paint does
        // nothing.
        paint(oldRow, oldColumn, false);
        paint(row, column, true);
    });
}

QString TaxEntryGrid::text(int row, int column) const
{
    const QTableWidgetItem* item = m_grid->item(row, column);
    return item ? item->text() : QString();
}

void TaxEntryGrid::setText(int row, int column, const QString& text)
{
    QTableWidgetItem* item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, column, item);
    }
    item->setText(text);
    // paint skips cells without an item, so a current cell that gets its item only now is coloured
    // here.
    if (row == m_grid->currentRow() && column == m_grid->currentColumn())
        item->setBackground(kCurrentCell);
}

bool TaxEntryGrid::editing() const { return m_editor->isVisible(); }

void TaxEntryGrid::paint(int row, int column, bool current)
{
    if (QTableWidgetItem* item = m_grid->item(row, column))
        item->setBackground(current ? QBrush(kCurrentCell) : QBrush(Qt::white));
}

void TaxEntryGrid::open(int key)
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    const QString cell = text(row, column);
    // Backspace on an empty cell has nothing to delete, so the editor stays closed. An apostrophe
    // opens it but is not passed on as typed text.
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    GridEditor::openOver(m_grid, m_editor, {m_editor});
    GridEditor::seedText(m_editor, key == GridEditor::kApostropheKey ? GridEditor::kNoKey : key, cell, true);
}

bool TaxEntryGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_editor->isVisible()) {
        if (GridEditor::leftForControl(m_editor, static_cast<QFocusEvent*>(event)))
            GridEditor::close(m_grid, m_editor);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = GridEditor::typedKey(ke);
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    if (watched == m_editor) {
        if (ke->key() == Qt::Key_Escape) {
            GridEditor::close(m_grid, m_editor);
            return true;
        }
        if (key == GridEditor::kEnterKey) {
            // A refusal by accept leaves the editor open with its text for correction. The cell is
            // the grid's current one, not one remembered from opening.
            if (!accept || accept(row, column, m_editor->text().trimmed())) {
                m_editor->clear();
                GridEditor::close(m_grid, m_editor);
            }
            return true;
        }
        if (key == GridEditor::kApostropheKey)
            return true;
        return numbersOnly && numbersOnly(column) && !GridEditor::numberKey(key);
    }
    if (watched != m_grid || row < 0 || column < 0)
        return false;
    // Enter is consumed even without a handler, so the table never acts on it.
    if (key == GridEditor::kEnterKey) {
        if (enterOnGrid)
            enterOnGrid(row, column);
        return true;
    }
    if (key == GridEditor::kNoKey || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Without an editable callback no cell opens, while a missing mayOpen allows all. Refused keys
    // are swallowed, which also keeps the table's own keyboard search from moving the current
    // cell.
    if (!editable || !editable(column))
        return true;
    if (mayOpen && !mayOpen(row, column))
        return true;
    open(key);
    return true;
}
