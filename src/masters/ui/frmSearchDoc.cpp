/*
 * Lists the vouchers of one kind in the shared search dialog; intInd, read at each filling,
 * decides whether trade documents or orders are fetched.
 */
#include "masters/ui/frmSearchDoc.h"

#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"

#include <QTreeWidget>

frmSearchDoc::frmSearchDoc(AppState& st, int docId, QWidget* parent)
    : DocSearchDialog(st, parent, QStringLiteral("frmSearchDoc"), QStringLiteral("Search for Voucher"),
                      voucherColumns({2, 4}), false, true),
      docId(docId)
{
}

void frmSearchDoc::PopList()
{
    // An intInd outside 1 to 4 lists nothing and shows no message either, since the message below
    // needs one of these flags.
    const bool documents = intInd == 1 || intInd == 2;
    const bool orders = intInd == 3 || intInd == 4;
    const QList<DocRow> rows = listDocuments(
        [&] {
            return documents ? DocSearch::Documents(m_st, docId)
                   : orders  ? DocSearch::Orders(m_st, docId)
                             : QList<DocRow>{};
        },
        voucherTexts);
    if (rows.isEmpty() && (documents || orders))
        tellEmpty(QStringLiteral("There is no Voucher."));
}
