// One list of the account-wise adjustment window over the rows of its state:
// a tick per row, the amount as "#########0.00", the ids in hidden columns.
// A tick asks the window (ticked); the window applies it to the state and
// refreshes every list, since one tick may change another list.
#pragma once

#include "accounts/AccountAdjust.h"

#include <QAbstractTableModel>

class AdjustListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Col { ColSrNo = 0, ColDate, ColDocNo, ColType, ColAmount, ColId, ColOriAmt, ColCount };

    // idHeader: "AgA1Id", or "AgA2Id" for the list of adjustments.
    AdjustListModel(const QList<AccountAdjust::ListRow>* rows, QString idHeader, QObject* parent = nullptr);

    // The rows changed (count or contents).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& idx, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& idx, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& idx) const override;

Q_SIGNALS:
    void ticked(int row, bool on);

private:
    const QList<AccountAdjust::ListRow>* m_rows;
    QString m_idHeader;
    int m_shown = 0;  // rows the view was told about
};
