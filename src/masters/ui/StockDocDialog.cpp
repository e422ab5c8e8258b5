#include "masters/ui/StockDocDialog.h"

#include "core/ui/ErrorBox.h"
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

StockDocDialog::StockDocDialog(AppState& st, QWidget* parent, const QString& name)
    : DocSearchDialog(st, parent, name, QStringLiteral("Search for Stock"), columns(), false, true)
{
}

void StockDocDialog::PopList()
{
    clearRows();
    QList<DocRow> rows;
    ErrorBox::guard(QStringLiteral("Search for Stock"),
                    [&] { rows = DocSearch::StockDocuments(m_st, m_st.gintDocId); });
    for (const DocRow& r : rows)
        addRow({r.docNo, r.date.toString(QStringLiteral("dd/MMM/yyyy"))}, r.id, r.date);
    finishRows();
    if (rows.isEmpty())
        tellEmpty(QStringLiteral("There is no Stock Information."));
}

frmSrchStkPhrm::frmSrchStkPhrm(AppState& st, QWidget* parent)
    : StockDocDialog(st, parent, QStringLiteral("frmSrchStkPhrm"))
{
}

frmSearchStk::frmSearchStk(AppState& st, QWidget* parent) : StockDocDialog(st, parent, QStringLiteral("frmSearchStk"))
{
}

void frmSearchStk::cmdOk_Click()
{
    StkDocParent* target = m_st.gintDocId == 82 ? FrmShortStk : m_st.gintDocId == 83 ? FrmExcsStk : nullptr;
    if (target)
        target->lngSF1Id = chosenId();
    QDialog::accept();
}

void frmSearchStk::cmdCancel_Click() { QDialog::reject(); }
