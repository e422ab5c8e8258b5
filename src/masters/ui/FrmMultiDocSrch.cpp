/*
 * Offers a party's open vouchers for ticking and hands the ticked ids back in chosen. The caller
 * sets lngPrtyId and SalDate first, since PopList queries with them, and then opens the dialog
 * through execIfAny.
 */
#include "masters/ui/FrmMultiDocSrch.h"

#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"

#include <QTreeWidget>

FrmMultiDocSrch::FrmMultiDocSrch(AppState& st, int docId, QWidget* parent)
    : DocSearchDialog(st, parent, QStringLiteral("FrmMultiDocSrch"), QStringLiteral("Search for Voucher"),
                      voucherColumns({2, 3, 4}), true, false),
      docId(docId)
{
}

void FrmMultiDocSrch::fillOnShow()
{
    if (!m_filled)
        PopList();
    // Reset so that showing the dialog again queries afresh.
    m_filled = false;
}

bool FrmMultiDocSrch::execIfAny()
{
    PopList();
    if (lvwDoc->topLevelItemCount() == 0)
        return false;
    // Tells fillOnShow that the list is already filled, so exec does not run the query a second
    // time.
    m_filled = true;
    exec();
    return true;
}

void FrmMultiDocSrch::PopList()
{
    chosen.clear();
    const QList<DocRow> rows = listDocuments(
        [&] {
            return DocSearch::OpenPartyDocuments(m_st, docId, lngPrtyId,
                                                 SalDate.isValid() ? SalDate : QDate::currentDate());
        },
        voucherTexts);
    if (rows.isEmpty())
        tellEmpty(QStringLiteral("There is no Voucher."));
}

void FrmMultiDocSrch::cmdOk_Click()
{
    chosen = tickedIds();
    QDialog::accept();
}

void FrmMultiDocSrch::cmdCancel_Click()
{
    chosen.clear();
    QDialog::reject();
}
