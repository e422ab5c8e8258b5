// A grid model over a window's rows (plain structs of the logic library): each
// column says what a row shows in it and, when it takes edits, how an edited
// value goes into the row. The view only shows; nothing is read back from it.
// An entry row may follow the rows: it shows an empty row and becomes one of
// the rows when an edit makes it one. The model keeps its own rows, or views
// rows the window's state holds (viewRows): those are read-only here, the
// window changes its state and says so (rowsChanged). A column may carry a
// tick box; a tick is handed to the window (onTick), which applies it to its
// state. QtCore only, so that logic-library grids can use it too.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

template <class Row>
class RowsModel : public QAbstractTableModel {
public:
    // The cell's text; `row` is the row's position (for serial numbers).
    using Text = std::function<QString(const Row& r, int row)>;
    // Writes an edited value into the row; false when the value is refused.
    using Set = std::function<bool(Row& r, const QVariant& value)>;
    using Ticked = std::function<bool(const Row& r)>;
    struct Column {
        // set: empty for a column that is only shown.
        Column(QString caption, Text text, Set set = Set(), Qt::Alignment alignment = Qt::Alignment())
            : caption(std::move(caption)), text(std::move(text)), set(std::move(set)), alignment(alignment)
        {
        }
        // The caption takes the column's alignment too.
        Column& alignedHeader()
        {
            headerAligned = true;
            return *this;
        }
        // A tick box in the column, ticked when this holds for the row.
        Column& tickBox(Ticked t)
        {
            ticked = std::move(t);
            return *this;
        }
        QString caption;
        Text text;
        Set set;
        Qt::Alignment alignment;
        bool headerAligned = false;
        Ticked ticked;
    };

    // entered: when given, an entry row follows the rows and becomes a row
    // once this holds for it after an edit.
    explicit RowsModel(QList<Column> columns, std::function<bool(const Row&)> entered = {}, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns)), m_entered(std::move(entered))
    {
    }

    const QList<Row>& rows() const { return m_view ? *m_view : m_rows; }
    const Row* row(int i) const { return i >= 0 && i < shown() && i < rows().size() ? &rows()[i] : nullptr; }
    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_view = nullptr;
        m_rows = std::move(rows);
        endResetModel();
    }
    // Shows the rows the caller holds (they must outlive their showing), in
    // place of the model's own; null goes back to the model's own rows.
    void viewRows(const QList<Row>* rows)
    {
        beginResetModel();
        m_view = rows;
        m_viewShown = rows ? int(rows->size()) : 0;
        endResetModel();
    }
    // The viewed rows changed in place (row -1: any row, or how many there
    // are).
    void rowsChanged(int row = -1)
    {
        if (m_view && m_viewShown != m_view->size()) {
            beginResetModel();
            m_viewShown = int(m_view->size());
            endResetModel();
            return;
        }
        const int n = rowCount();
        if (n == 0 || row >= n)
            return;
        Q_EMIT dataChanged(index(row < 0 ? 0 : row, 0), index(row < 0 ? n - 1 : row, columnCount() - 1));
    }
    // What a tick in a tick-box column asks for: the window applies it.
    void onTick(std::function<void(int row, bool on)> tick) { m_tick = std::move(tick); }
    bool isEntryRow(int i) const { return m_entered && !m_view && i == m_rows.size(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : shown() + (m_entered && !m_view ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override
    {
        if (!idx.isValid() || idx.column() >= m_columns.size())
            return {};
        if (m_view && idx.row() >= m_view->size())
            return {};
        const Column& c = m_columns[idx.column()];
        if (role == Qt::DisplayRole)
            return c.text(rowOrEntry(idx.row()), idx.row());
        if (role == Qt::TextAlignmentRole && c.alignment)
            return c.alignment.toInt();
        if (role == Qt::CheckStateRole && c.ticked)
            return c.ticked(rowOrEntry(idx.row())) ? Qt::Checked : Qt::Unchecked;
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override
    {
        if (o == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
            const Column& c = m_columns[section];
            if (role == Qt::DisplayRole)
                return c.caption;
            if (role == Qt::TextAlignmentRole && c.headerAligned)
                return QVariant::fromValue(c.alignment);
        }
        return QAbstractTableModel::headerData(section, o, role);
    }

    // A caption given after the columns were made (a company's own name for
    // a column).
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role = Qt::EditRole) override
    {
        if (o != Qt::Horizontal || section < 0 || section >= m_columns.size() ||
            (role != Qt::EditRole && role != Qt::DisplayRole))
            return false;
        m_columns[section].caption = value.toString();
        Q_EMIT headerDataChanged(o, section, section);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& idx) const override
    {
        if (!idx.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Column& c = m_columns[idx.column()];
        if (c.set && !m_view)
            f |= Qt::ItemIsEditable;
        if (c.ticked)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // An edit (the edit role, on a column that takes edits) reaches the
    // model's own rows; a tick (the check-state role, on a tick-box column)
    // goes to the window.
    bool setData(const QModelIndex& idx, const QVariant& value, int role = Qt::EditRole) override
    {
        if (!idx.isValid())
            return false;
        if (role == Qt::CheckStateRole && m_columns[idx.column()].ticked && m_tick && idx.row() < shown()) {
            m_tick(idx.row(), value.toInt() == Qt::Checked);
            return true;
        }
        if (m_view || role != Qt::EditRole || !m_columns[idx.column()].set)
            return false;
        const int i = idx.row();
        if (isEntryRow(i)) {
            Row r{};
            if (!m_columns[idx.column()].set(r, value) || !m_entered(r))
                return false;
            beginInsertRows({}, i + 1, i + 1);  // a new entry row follows
            m_rows.append(std::move(r));
            endInsertRows();
        } else if (i >= m_rows.size() || !m_columns[idx.column()].set(m_rows[i], value)) {
            return false;
        }
        // One value may change what several cells show (an account's code
        // and name).
        Q_EMIT dataChanged(index(i, 0), index(i, columnCount() - 1));
        return true;
    }

    bool removeRows(int first, int count, const QModelIndex& parent = {}) override
    {
        if (m_view || parent.isValid() || first < 0 || count <= 0 || first + count > m_rows.size())
            return false;
        beginRemoveRows({}, first, first + count - 1);
        m_rows.remove(first, count);
        endRemoveRows();
        // The rows after move up: their serial numbers change.
        if (first < rowCount())
            Q_EMIT dataChanged(index(first, 0), index(rowCount() - 1, columnCount() - 1));
        return true;
    }

private:
    int shown() const { return m_view ? m_viewShown : int(m_rows.size()); }
    const Row& rowOrEntry(int i) const
    {
        static const Row empty{};
        return i < rows().size() ? rows()[i] : empty;
    }

    QList<Column> m_columns;
    std::function<bool(const Row&)> m_entered;
    QList<Row> m_rows;
    const QList<Row>* m_view = nullptr;
    int m_viewShown = 0;  // viewed rows the views were told about
    std::function<void(int row, bool on)> m_tick;
};
