// A grid model over a window's rows (plain structs of the logic library): each
// column says what a row shows in it and, when it takes edits, how an edited
// value goes into the row. The view only shows; nothing is read back from it.
// An entry row may follow the rows: it shows an empty row and becomes one of
// the rows when an edit makes it one.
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
    struct Column {
        // set: empty for a column that is only shown.
        Column(QString caption, Text text, Set set = Set(), Qt::Alignment alignment = Qt::Alignment())
            : caption(std::move(caption)), text(std::move(text)), set(std::move(set)), alignment(alignment)
        {
        }
        QString caption;
        Text text;
        Set set;
        Qt::Alignment alignment;
    };

    // entered: when given, an entry row follows the rows and becomes a row
    // once this holds for it after an edit.
    explicit RowsModel(QList<Column> columns, std::function<bool(const Row&)> entered = {}, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns)), m_entered(std::move(entered))
    {
    }

    const QList<Row>& rows() const { return m_rows; }
    const Row* row(int i) const { return i >= 0 && i < m_rows.size() ? &m_rows[i] : nullptr; }
    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    bool isEntryRow(int i) const { return m_entered && i == m_rows.size(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size()) + (m_entered ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override
    {
        if (!idx.isValid() || idx.column() >= m_columns.size())
            return {};
        const Column& c = m_columns[idx.column()];
        if (role == Qt::DisplayRole)
            return c.text(rowOrEntry(idx.row()), idx.row());
        if (role == Qt::TextAlignmentRole && c.alignment)
            return c.alignment.toInt();
        return {};
    }

    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return m_columns[section].caption;
        return QAbstractTableModel::headerData(section, o, role);
    }

    Qt::ItemFlags flags(const QModelIndex& idx) const override
    {
        if (!idx.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return m_columns[idx.column()].set ? f | Qt::ItemIsEditable : f;
    }

    // Only an edit (the edit role, on a column that takes edits) reaches the
    // rows.
    bool setData(const QModelIndex& idx, const QVariant& value, int role = Qt::EditRole) override
    {
        if (!idx.isValid() || role != Qt::EditRole || !m_columns[idx.column()].set)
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
        if (parent.isValid() || first < 0 || count <= 0 || first + count > m_rows.size())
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
    const Row& rowOrEntry(int i) const
    {
        static const Row empty{};
        return i < m_rows.size() ? m_rows[i] : empty;
    }

    QList<Column> m_columns;
    std::function<bool(const Row&)> m_entered;
    QList<Row> m_rows;
};
