// A table model over rows of the product index: the pickers' lists show
// only what the view paints, so a filter of 50,000 products costs one pass
// over the index and a model reset.
#pragma once

#include "masters/ProductIndex.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

class ProductListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Column { Name, Description, Code, Id, Unit1Id, UnitName, Pack, Maker, NoCtrl };
    struct ColumnDef {
        Column column;
        QString header;
    };

    explicit ProductListModel(QList<ColumnDef> columns, QObject* parent = nullptr);

    // Tick boxes in the first column (the multi-product picker).
    void setCheckable(bool on) { m_checkable = on; }

    void setIndex(std::shared_ptr<const ProductIndex> index);
    const ProductIndex* productIndex() const { return m_index.get(); }
    void setRows(std::vector<int> rows);
    const std::vector<int>& rows() const { return m_rows; }

    const ProductEntry* entry(int row) const;
    // Position of a column kind in this model; -1 when absent.
    int columnOf(Column c) const;

    // Ticked products in name order, whether shown or not.
    QList<long long> tickedIds() const;
    void setTicked(long long prdId, bool on);
    bool isTicked(long long prdId) const { return m_ticked.contains(prdId); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& idx, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& idx) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static QString text(const ProductEntry& e, Column c);

private:
    QList<ColumnDef> m_columns;
    std::shared_ptr<const ProductIndex> m_index;
    std::vector<int> m_rows;
    QSet<long long> m_ticked;
    bool m_checkable = false;
};
