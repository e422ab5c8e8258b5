#include "accounts/AdjustListModel.h"

#include "core/LibFun01.h"

AdjustListModel::AdjustListModel(const QList<AccountAdjust::ListRow>* rows, QString idHeader, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_idHeader(std::move(idHeader)), m_shown(int(rows->size()))
{
}

void AdjustListModel::refresh()
{
    if (m_shown != m_rows->size()) {
        beginResetModel();
        m_shown = int(m_rows->size());
        endResetModel();
    } else if (m_shown > 0) {
        Q_EMIT dataChanged(index(0, 0), index(m_shown - 1, ColCount - 1));
    }
}

int AdjustListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

int AdjustListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant AdjustListModel::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid() || idx.row() >= m_rows->size())
        return {};
    const AccountAdjust::ListRow& r = (*m_rows)[idx.row()];
    if (role == Qt::CheckStateRole && idx.column() == ColSrNo)
        return r.ticked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && idx.column() == ColAmount)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (idx.column()) {
    case ColSrNo: return QString::number(idx.row() + 1);
    case ColDate: return r.date.toString(QStringLiteral("dd-MM-yyyy"));
    case ColDocNo: return AccountAdjust::DocNoText(r);
    case ColType: return AccountAdjust::TypeText(r);
    case ColAmount: return LibFun01::FormatAmount(r.amount);
    case ColId: return QString::number(r.id);
    case ColOriAmt: return LibFun01::FormatAmount(r.oriAmt);
    default: return {};
    }
}

bool AdjustListModel::setData(const QModelIndex& idx, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !idx.isValid() || idx.column() != ColSrNo)
        return false;
    Q_EMIT ticked(idx.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant AdjustListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColSrNo: return QStringLiteral("SrNo");
    case ColDate: return QStringLiteral("Date");
    case ColDocNo: return QStringLiteral("Doc No");
    case ColType: return QStringLiteral("Type");
    case ColAmount: return QStringLiteral("Amount");
    case ColId: return m_idHeader;
    case ColOriAmt: return QStringLiteral("OriAmt");
    default: return {};
    }
}

Qt::ItemFlags AdjustListModel::flags(const QModelIndex& idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (idx.column() == ColSrNo)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
