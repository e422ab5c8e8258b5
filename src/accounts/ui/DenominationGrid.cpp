/*
 * Shows a table of notes with their counts and amounts, and lets the user type the counts in one
 * line edit laid over the cell. A key pressed in the table passes through the event filter to
 * Fg_KeyPress, which opens the editor with ShowGridText; Enter in the editor runs ValidateCell,
 * which stores the count in m_state and moves down a row. m_editRow holds the row being edited, -1
 * once the editor is closed, and m_committing marks a closing that the focus-out handling must
 * leave alone.
 */
#include "accounts/ui/DenominationGrid.h"

#include "core/ui/WindowBuild.h"

#include "core/RowsModel.h"
#include "core/ui/GridEditor.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace denominationgrid {

using Model = RowsModel<NoteGrid::Row>;

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The order of the columns has to agree with the NoteGrid column numbers by which the key handling
// addresses cells. The serial number is not stored but comes from the row's position: row 0 shows
// "1".
QList<Model::Column> noteColumns()
{
    return {
        Model::Column(QStringLiteral("Sr."), [](const NoteGrid::Row&, int i) { return QString::number(i + 1); }),
        Model::Column(
            QStringLiteral("Note Type"), [](const NoteGrid::Row& r, int) { return r.noteText(); }, {}, kRight)
            .alignedHeader(),
        Model::Column(
            QStringLiteral("No.s /Rs. for Coins"), [](const NoteGrid::Row& r, int) { return r.nosText(); }, {}, kRight)
            .alignedHeader(),
        Model::Column(
            QStringLiteral("Amount"), [](const NoteGrid::Row& r, int) { return r.amountText(); }, {}, kRight)
            .alignedHeader(),
    };
}

bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace denominationgrid

using namespace denominationgrid;

DenominationGrid::DenominationGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DenominationGrid"));
    Fg = WindowBuild::named<QTableView>(this, QStringLiteral("Fg"));
    Fg->setProperty("tag", QStringLiteral("NOENTER"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(font().pointSize());
    Fg->setFont(verdana);
    // The view's own editing is off, so txtGrid is the one way to change a count.
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setSelectionBehavior(QAbstractItemView::SelectItems);
    Fg->setTabKeyNavigation(false);
    Fg->verticalHeader()->hide();
    m_model = new Model(noteColumns(), {}, this);
    // The model gets the address of m_state.rows, so a change to the rows has to be announced
    // through rowsChanged before the view can be relied on.
    m_model->viewRows(&m_state.rows);
    Fg->setModel(m_model);
    Fg->horizontalHeader()->setStretchLastSection(true);
    WindowBuild::widenToHeadings(Fg);
    // The current cell stands out whether or not the grid has the focus.
    QPalette pal = Fg->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, QColor(0xFF, 0xFF, 0xC0));
        pal.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    Fg->setPalette(pal);

    // As a child of the viewport the editor shares the cells' coordinates and is clipped to the
    // table's visible area.
    txtGrid = WindowBuild::named<QLineEdit>(Fg->viewport(), QStringLiteral("txtGrid"));
    txtGrid->setProperty("tag", QStringLiteral("NOENTER"));
    txtGrid->setFont(verdana);
    txtGrid->setAlignment(Qt::AlignRight);
    txtGrid->hide();
    Fg->setMinimumHeight(txtGrid->sizeHint().height() * 6);
    Fg->verticalHeader()->setMinimumSectionSize(txtGrid->sizeHint().height());

    Fg->installEventFilter(this);
    txtGrid->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Fg);
    setFocusProxy(Fg);
}

// The editor is closed first, as the row it stood on may no longer exist. A current cell that is
// still valid is kept; otherwise the first count becomes current.
void DenominationGrid::rowsChanged()
{
    hideEditor();
    m_model->rowsChanged();
    if (!m_state.rows.isEmpty() && !Fg->currentIndex().isValid())
        Fg->setCurrentIndex(m_model->index(0, NoteGrid::ColNos));
    Q_EMIT totalChanged();
}

// The seed is what the editor opens with. Selected, it is replaced by the next key typed;
// otherwise typing goes on at its end.
void DenominationGrid::ShowGridText(int row, const QString& seed, bool selectAll)
{
    m_editRow = row;
    m_committing = false;
    txtGrid->setText(seed);
    GridEditor::placeOver(Fg, txtGrid, m_model->index(row, NoteGrid::ColNos), Qt::PopupFocusReason);
    if (selectAll)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(seed.size()));
}

void DenominationGrid::ValidateCell()
{
    // The row is copied because hideEditor sets m_editRow to -1, and the text is stored before
    // hideEditor clears it. After the last row the cursor stays where it is.
    const int row = m_editRow;
    m_committing = true;
    m_state.setNos(row, txtGrid->text());
    m_model->rowsChanged(row);
    hideEditor();
    Fg->setFocus();
    // Counts are typed from the largest note down to the coins.
    if (row + 1 < m_state.rows.size())
        Fg->setCurrentIndex(m_model->index(row + 1, NoteGrid::ColNos));
    Q_EMIT totalChanged();
}

void DenominationGrid::hideEditor()
{
    // Asked before hide(), which takes the focus from the editor; the table gets it back if the
    // editor had it.
    const bool had = txtGrid->hasFocus();
    m_committing = true;
    txtGrid->hide();
    txtGrid->clear();
    m_editRow = -1;
    m_committing = false;
    if (had)
        Fg->setFocus();
}

bool DenominationGrid::Fg_KeyPress(QKeyEvent* e)
{
    const QModelIndex cur = Fg->currentIndex();
    const QString text = e->text();
    const bool typing = isEnterKey(e) || e->key() == Qt::Key_Backspace || (!text.isEmpty() && text[0].unicode() >= 32);
    if (!typing)
        return false;  // arrows and the like move the cursor
    // Typing keys are swallowed even when nothing can be edited, which keeps the table's own
    // keyboard search from moving the cell.
    if (!m_editable || !cur.isValid())
        return true;
    if (isEnterKey(e)) {
        // Enter goes right; from the amount back to the first column.
        const int col = cur.column() >= NoteGrid::ColAmount ? NoteGrid::ColNote : cur.column() + 1;
        Fg->setCurrentIndex(m_model->index(cur.row(), col));
        return true;
    }
    if (cur.column() != NoteGrid::ColNos)
        return true;
    const QString old = m_state.rows[cur.row()].nosText();
    if (e->key() == Qt::Key_Space)
        ShowGridText(cur.row(), old, true);
    else if (e->key() == Qt::Key_Backspace)
        ShowGridText(cur.row(), old.left(old.size() - 1), false);
    else
        ShowGridText(cur.row(), m_state.accepts(cur.row(), text[0]) ? text.left(1) : QString(), false);
    return true;
}

bool DenominationGrid::txtGrid_KeyPress(QKeyEvent* e)
{
    if (isEnterKey(e)) {
        ValidateCell();
        return true;
    }
    if (e->key() == Qt::Key_Backspace)
        return false;
    const QString text = e->text();
    // Returning true drops a printable character the row does not accept. Control keys and arrows
    // go on to the line edit.
    if (!text.isEmpty() && text[0].unicode() >= 32 && !m_state.accepts(m_editRow, text[0]))
        return true;
    return false;
}

bool DenominationGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == Fg)
            return Fg_KeyPress(ke);
        if (watched == txtGrid)
            return txtGrid_KeyPress(ke);
    }
    // Leaving the editor without Enter drops what was typed.
    if (event->type() == QEvent::FocusOut && watched == txtGrid && !m_committing && txtGrid->isVisible()) {
        // A context menu or a switch to another window also takes the focus; for these two reasons
        // the editor stays open with its text.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            m_committing = true;
            txtGrid->hide();
            txtGrid->clear();
            m_editRow = -1;
            m_committing = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
