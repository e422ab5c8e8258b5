/*
 * Maps view rows to products through m_rows, a list of row numbers into the shared index; no
 * product data is copied into the model. setIndex() has to come before setRows(), since it clears
 * the rows, and filtering or sorting changes only that list. Ticks are kept apart by product id,
 * so they outlast a new filter or a new index.
 */
#include "masters/ProductListModel.h"

#include <algorithm>

ProductListModel::ProductListModel(QList<ColumnDef> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void ProductListModel::setIndex(std::shared_ptr<const ProductIndex> index)
{
    beginResetModel();
    m_index = std::move(index);
    // The old row numbers would point at other products in the new index.
    m_rows.clear();
    endResetModel();
}

void ProductListModel::setRows(std::vector<int> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// With m_rows {4, 9}, view row 1 gives index row 9. The pointer belongs to the index the model
// holds, so do not keep it past setIndex().
const ProductEntry* ProductListModel::entry(int row) const
{
    if (!m_index || row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_index->at(m_rows[size_t(row)]);
}

int ProductListModel::columnOf(Column c) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].column == c)
            return i;
    }
    return -1;
}

QList<long long> ProductListModel::tickedIds() const
{
    QList<long long> out;
    if (!m_index || m_ticked.isEmpty())
        return out;
    // Walking the index rather than the set gives name order and leaves out ticked ids the index
    // does not have.
    for (int i = 0; i < m_index->size(); ++i) {
        if (m_ticked.contains(m_index->at(i).prdId))
            out << m_index->at(i).prdId;
    }
    return out;
}

void ProductListModel::setTicked(long long prdId, bool on)
{
    if (on)
        m_ticked.insert(prdId);
    else
        m_ticked.remove(prdId);
    // A product filtered out of the rows has no cell to repaint; only the set changes.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        if (m_index->at(m_rows[r]).prdId == prdId) {
            const QModelIndex i = index(static_cast<int>(r), 0);
            Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
        }
    }
}

int ProductListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ProductListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QString ProductListModel::text(const ProductEntry& e, Column c)
{
    switch (c) {
    case Column::Name: return e.name;
    case Column::Description: return e.description;
    case Column::Code: return e.code;
    case Column::Id: return QString::number(e.prdId);
    case Column::Unit1Id: return QString::number(e.unit1Id);
    case Column::UnitName: return e.unitName;
    case Column::Pack: return e.pack;
    case Column::Maker: return e.maker;
    case Column::NoCtrl: return e.noCtrl;
    }
    return {};
}

QVariant ProductListModel::data(const QModelIndex& idx, int role) const
{
    const ProductEntry* e = idx.isValid() ? entry(idx.row()) : nullptr;
    if (!e || idx.column() >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return text(*e, m_columns[idx.column()].column);
    if (role == Qt::UserRole)
        return e->prdId;
    // Elsewhere the empty value returned below keeps the view from drawing a tick box.
    if (role == Qt::CheckStateRole && m_checkable && idx.column() == 0)
        return m_ticked.contains(e->prdId) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ProductListModel::setData(const QModelIndex& idx, const QVariant& value, int role)
{
    const ProductEntry* e = idx.isValid() ? entry(idx.row()) : nullptr;
    if (!e || role != Qt::CheckStateRole || !m_checkable || idx.column() != 0)
        return false;
    // setTicked() sends dataChanged, so it is not sent again here.
    setTicked(e->prdId, value.toInt() == Qt::Checked);
    return true;
}

QVariant ProductListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].header;
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags ProductListModel::flags(const QModelIndex& idx) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(idx);
    if (m_checkable && idx.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Reorders m_rows only, as the index is shared and const; the order lasts until the next
// setRows().
void ProductListModel::sort(int column, Qt::SortOrder order)
{
    if (!m_index || column < 0 || column >= m_columns.size())
        return;
    const Column c = m_columns[column].column;
    Q_EMIT layoutAboutToBeChanged();
    const auto key = [this, c](int row) {
        const ProductEntry& e = m_index->at(row);
        switch (c) {
        case Column::Name: return e.nameKey;
        case Column::Code: return e.codeKey;
        default: return text(e, c).toUpper();
        }
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
        // Ids are compared as numbers, because as text "10" would come before "9".
        if (c == Column::Id)
            return order == Qt::AscendingOrder ? m_index->at(a).prdId < m_index->at(b).prdId
                                               : m_index->at(a).prdId > m_index->at(b).prdId;
        // Descending swaps the operands instead of negating the result, so equal keys do not count
        // as smaller, as the sort requires, and keep their present order.
        return order == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    });
    Q_EMIT layoutChanged();
}
