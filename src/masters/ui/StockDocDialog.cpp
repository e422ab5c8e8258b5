/*
 * Fills the stock document search and passes the choice on. When the dialog shows, fillOnShow runs
 * PopList, which queries by docId and lists what it finds. On Ok, frmSearchStk writes the chosen
 * id into the window its docId selects, while frmSrchStkPhrm leaves the result to the base class.
 */
#include "masters/ui/StockDocDialog.h"

#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"

#include <QTreeWidget>

namespace {
DocSearchDialog::Columns columns()
{
    return {
        {QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("SF1Id"), QStringLiteral("Sort Date")},
        {2, 3},
        2,
        1,
        3};
}
}  // namespace

StockDocDialog::StockDocDialog(AppState& st, int docId, QWidget* parent, const QString& name)
    : DocSearchDialog(st, parent, name, QStringLiteral("Search for Stock"), columns(), false, true), docId(docId)
{
}

void StockDocDialog::PopList()
{
    const QList<DocRow> rows = listDocuments([&] { return DocSearch::StockDocuments(m_st, docId); },
                                             [](const DocRow& r) -> QStringList {
                                                 // As text, 04/May/2024 would sort before
                                                 // 05/Apr/2024, so this form is for reading and not
                                                 // for ordering.
                                                 return {r.docNo, r.date.toString(QStringLiteral("dd/MMM/yyyy"))};
                                             });
    if (rows.isEmpty())
        tellEmpty(QStringLiteral("There is no Stock Information."));
}

frmSrchStkPhrm::frmSrchStkPhrm(AppState& st, int docId, QWidget* parent)
    : StockDocDialog(st, docId, parent, QStringLiteral("frmSrchStkPhrm"))
{
}

frmSearchStk::frmSearchStk(AppState& st, int docId, QWidget* parent)
    : StockDocDialog(st, docId, parent, QStringLiteral("frmSearchStk"))
{
}

void frmSearchStk::cmdOk_Click()
{
    // Any other docId, or a caller that left the pointer null, gives no target: Ok then closes
    // without writing.
    StkDocParent* target = docId == 82 ? FrmShortStk : docId == 83 ? FrmExcsStk : nullptr;
    if (target)
        target->lngSF1Id = chosenId();
    QDialog::accept();
}

void frmSearchStk::cmdCancel_Click() { QDialog::reject(); }
