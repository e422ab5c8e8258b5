// The bill-wise dialog's grid as a table model over the rows of a load: the
// view shows what the load holds, and edits go into the load, never back
// from the cells.
#pragma once

#include "accounts/BillWise.h"

#include <QAbstractTableModel>

class BillWiseGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BillWiseGridModel(QObject* parent = nullptr);

    // The load shown; it must outlive the model's use. Null shows nothing.
    void setLoaded(const BillWise::Loaded* l);
    // Repaints after the load's rows changed in place (row -1: every row).
    void rowsChanged(int row = -1);

    // The text of a cell as the grid shows it.
    static QString cellText(const BillWise::AdjRow& r, int row, int col);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& idx) const override;

private:
    const BillWise::Loaded* m_loaded = nullptr;
};
