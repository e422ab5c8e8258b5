#include "masters/ui/frmSearchDoc.h"

#include "core/ui/ErrorBox.h"
#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"

#include <QTreeWidget>

namespace {
// "Doc No", "Doc Date", hidden document id, "Party Name", hidden sort date.
DocSearchDialog::Columns searchDocColumns()
{
    return {{QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("DocId"),
             QStringLiteral("Party Name"), QStringLiteral("Sort Date")},
            {2, 4},
            2,
            1,
            4};
}
}  // namespace

frmSearchDoc::frmSearchDoc(AppState& st, int docId, QWidget* parent)
    : DocSearchDialog(st, parent, QStringLiteral("frmSearchDoc"), QStringLiteral("Search for Voucher"),
                      searchDocColumns(), false, true),
      docId(docId)
{
}

void frmSearchDoc::PopList()
{
    clearRows();
    QList<DocRow> rows;
    const bool documents = intInd == 1 || intInd == 2;
    const bool orders = intInd == 3 || intInd == 4;
    ErrorBox::guard(QStringLiteral("Search for Voucher"), [&] {
        if (documents)
            rows = DocSearch::Documents(m_st, docId);
        else if (orders)
            rows = DocSearch::Orders(m_st, docId);
    });
    for (const DocRow& r : rows)
        addRow({r.docNo, r.date.toString(QStringLiteral("dd/MMM/yyyy")), {}, r.partyName}, r.id, r.date);
    finishRows();
    if (rows.isEmpty() && (documents || orders))
        tellEmpty(QStringLiteral("There is no Voucher."));
}
