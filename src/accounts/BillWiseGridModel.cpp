/*
 * Serves a table view from a load that belongs to the caller, working out cell texts on request
 * and keeping nothing but a pointer to the load. setLoaded exchanges the load and resets the view.
 * After rows are altered in place the caller must call rowsChanged, because the model cannot
 * notice it; when the number of rows changes, setLoaded is needed again, since rowsChanged
 * announces new contents but no new row count.
 */
#include "accounts/BillWiseGridModel.h"

#include "core/FurModTemp.h"
#include "core/LibFun01.h"

BillWiseGridModel::BillWiseGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void BillWiseGridModel::setLoaded(const BillWise::Loaded* l)
{
    // The pointer has to change between the two reset calls, so that views drop their old indexes
    // and ask for the row count again.
    beginResetModel();
    m_loaded = l;
    endResetModel();
}

void BillWiseGridModel::rowsChanged(int row)
{
    // 0 without a load as well as for an empty one; the return below then avoids building an index
    // for row -1.
    const int n = rowCount();
    if (n == 0)
        return;
    // With five rows, -1 announces rows 0 to 4, and 2 announces row 2 alone.
    const int first = row < 0 ? 0 : row;
    const int last = row < 0 ? n - 1 : row;
    Q_EMIT dataChanged(index(first, 0), index(last, BillWise::ColCount - 1));
}

QString BillWiseGridModel::cellText(const BillWise::AdjRow& r, int row, int col)
{
    using namespace BillWise;
    switch (col) {
    // Rows count from 0, the shown number from 1.
    case ColSrNo: return QString::number(row + 1);
    case ColDate: return r.docDate.toString(QStringLiteral("dd-MM-yyyy"));
    case ColDocNo: return DocNoText(r.docId, r.docPref, r.docNo);
    case ColType: return FurModTemp::DocTypeCode(r.docId);
    case ColAmount: return LibFun01::FormatAmount(r.amount);
    case ColDrCr: return DrCr(r.actEffect);
    case ColAdjusted: return LibFun01::FormatAmount(r.adjusted);
    case ColAgA1Id: return QString::number(r.agA1Id);
    case ColAgA2Id: return QString::number(r.agA2Id);
    // Blank unless the row has an AgA2 id; the number is written plainly, without FormatAmount.
    case ColStoredAdj: return r.agA2Id > 0 ? QString::number(r.storedAdj, 'g', 15) : QString();
    default: return {};
    }
}

int BillWiseGridModel::rowCount(const QModelIndex& parent) const
{
    // Table rows have no children, so a valid parent gets 0.
    return parent.isValid() || !m_loaded ? 0 : int(m_loaded->rows.size());
}

int BillWiseGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : BillWise::ColCount;
}

QVariant BillWiseGridModel::data(const QModelIndex& idx, int role) const
{
    // The row is checked against the load's current size, as the rows can shrink without the model
    // being told.
    if (!idx.isValid() || !m_loaded || idx.row() >= m_loaded->rows.size())
        return {};
    const int col = idx.column();
    if (role == Qt::DisplayRole)
        return cellText(m_loaded->rows[idx.row()], idx.row(), col);
    if (role == Qt::TextAlignmentRole && (col == BillWise::ColAmount || col == BillWise::ColAdjusted))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant BillWiseGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // The position is the column number, so this list must keep the order of the BillWise column
    // constants.
    static const QStringList captions{QStringLiteral("SrNo"),
                                      QStringLiteral("Date"),
                                      QStringLiteral("Doc No"),
                                      QStringLiteral("Type"),
                                      QStringLiteral("Amount"),
                                      QStringLiteral("Dr/Cr"),
                                      QStringLiteral("Amt. Adjusted"),
                                      QString(),
                                      QString(),
                                      QString()};
    // Row headings go to the base class, which numbers them from 1.
    if (o != Qt::Horizontal || section < 0 || section >= captions.size())
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return captions[section];
    if (role == Qt::TextAlignmentRole && (section == BillWise::ColAmount || section == BillWise::ColAdjusted))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags BillWiseGridModel::flags(const QModelIndex& idx) const
{
    // Without the editable flag the view opens no editor in a cell.
    return idx.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
