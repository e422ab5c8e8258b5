#include "masters/ui/FrmMultiDocSrch.h"

#include "core/ui/ErrorBox.h"
#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"

#include <QTreeWidget>

namespace {
DocSearchDialog::Columns multiDocColumns()
{
    return {{QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("DocId"),
             QStringLiteral("Party Name"), QStringLiteral("Sort Date")},
            {2, 3, 4},
            2,
            1,
            4};
}
}  // namespace

FrmMultiDocSrch::FrmMultiDocSrch(AppState& st, int docId, QWidget* parent)
    : DocSearchDialog(st, parent, QStringLiteral("FrmMultiDocSrch"), QStringLiteral("Search for Voucher"),
                      multiDocColumns(), true, false),
      docId(docId)
{
}

void FrmMultiDocSrch::fillOnShow()
{
    if (!m_filled)
        PopList();
    m_filled = false;
}

bool FrmMultiDocSrch::execIfAny()
{
    PopList();
    if (lvwDoc->topLevelItemCount() == 0)
        return false;
    m_filled = true;
    exec();
    return true;
}

void FrmMultiDocSrch::PopList()
{
    chosen.clear();
    clearRows();
    QList<DocRow> rows;
    ErrorBox::guard(QStringLiteral("Search for Voucher"), [&] {
        rows =
            DocSearch::OpenPartyDocuments(m_st, docId, lngPrtyId, SalDate.isValid() ? SalDate : QDate::currentDate());
    });
    for (const DocRow& r : rows)
        addRow({r.docNo, r.date.toString(QStringLiteral("dd/MMM/yyyy")), {}, r.partyName}, r.id, r.date);
    finishRows();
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
