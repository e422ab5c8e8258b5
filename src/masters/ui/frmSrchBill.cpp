/*
 * Offers sales bills with tick boxes and uses the parent's strSpId, a comma-joined list of ids, as
 * both input and output. PopList turns it into ticks and cmdOk_Click rebuilds it from them;
 * without a parent the list is empty and Ok just closes.
 */
#include "masters/ui/frmSrchBill.h"

#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"

#include <QTreeWidget>

namespace {
DocSearchDialog::Columns columns()
{
    return {
        {QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("Doc Id"), QStringLiteral("Party Name")},
        {2},
        2,
        1,
        -1};
}
}  // namespace

frmSrchBill::frmSrchBill(AppState& st, QWidget* parent)
    : DocSearchDialog(st, parent, QStringLiteral("frmSrchBill"), QStringLiteral("Search Bill"), columns(), true, false)
{
}

void frmSrchBill::PopList()
{
    const QList<DocRow> rows = listDocuments(
        [&] {
            return frmParent ? DocSearch::SalesBills(m_st, frmParent->SrchFrDate(), frmParent->SrchToDate(), lngSmanId,
                                                     lngAreaId)
                             : QList<DocRow>{};
        },
        [](const DocRow& r) -> QStringList {
            // The empty third text stands under Doc Id and keeps the party name under its own
            // heading.
            return {r.docNo, r.date.toString(QStringLiteral("dd-MMM-yyyy")), {}, r.partyName};
        });
    if (frmParent) {
        // A text of "12, 15," yields the ids 12 and 15, as empty parts are skipped and blanks
        // trimmed.
        for (const QString& id : frmParent->strSpId.split(QLatin1Char(','), Qt::SkipEmptyParts))
            setTicked(id.trimmed().toLongLong(), true);
    }
    if (rows.isEmpty())
        tellEmpty(QStringLiteral("There is no Voucher."));
}

void frmSrchBill::cmdOk_Click()
{
    if (frmParent) {
        QStringList ids;
        for (long long id : tickedIds())
            ids << QString::number(id);
        // With nothing ticked this writes an empty text, so Ok can also clear an earlier choice.
        frmParent->strSpId = ids.join(QLatin1Char(','));
    }
    QDialog::accept();
}

void frmSrchBill::cmdCancel_Click() { QDialog::reject(); }
