// The note grid of the cash deposit: a count typed over each note's cell
// (whole notes, rupees for coins), Enter to take it and go down a row, the
// amounts and total kept by the grid's state.
#pragma once

#include "accounts/NoteGrid.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

template <class Row>
class RowsModel;

class DenominationGrid : public QWidget {
    Q_OBJECT
public:
    explicit DenominationGrid(QWidget* parent = nullptr);

    QTableView* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;

    NoteGrid::State& state() { return m_state; }
    // The rows changed from outside (filled, loaded, completed).
    void rowsChanged();
    // Keys on the cells are ignored while a saved deposit is only viewed.
    void setEditable(bool on) { m_editable = on; }
    bool editable() const { return m_editable; }

    // Opens the count's editor over the row's cell, seeded by the key.
    void ShowGridText(int row, const QString& seed, bool selectAll);
    // Enter in the editor: the count goes into the row.
    void ValidateCell();

Q_SIGNALS:
    // A count was taken: the total changed.
    void totalChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Fg_KeyPress(QKeyEvent* e);
    bool txtGrid_KeyPress(QKeyEvent* e);
    void hideEditor();

    NoteGrid::State m_state;
    RowsModel<NoteGrid::Row>* m_model = nullptr;
    bool m_editable = false;
    int m_editRow = -1;
    bool m_committing = false;
};
