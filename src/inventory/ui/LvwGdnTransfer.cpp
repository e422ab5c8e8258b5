#include "inventory/ui/LvwGdnTransfer.h"

#include "inventory/GdnTransferReport.h"
#include "inventory/ui/RptGdnTransfer.h"

#include <QLabel>

LvwGdnTransfer::LvwGdnTransfer(AppState& st, RptGdnTransfer* rptFrm, QWidget* parent)
    : ReportListWindow(st, parent, {}, QStringLiteral("LvwGdnTransfer"), QStringLiteral("Stock Movement"),
                       QStringLiteral("lvwGdn"), PrintChoice::Printers, true)
{
    lvwGdn = list();
    setColumns(GdnTransferReport::Columns());
    PopulateList(rptFrm);
}

void LvwGdnTransfer::PopulateList(RptGdnTransfer* rptFrm)
{
    const GdnTransferReport::Choice choice = rptFrm->choice();
    lblHdng->setText(GdnTransferReport::Heading(choice));
    lblHead2->setText(GdnTransferReport::SubHeading(choice));
    const int columns = int(GdnTransferReport::Columns().size());
    fill(QStringLiteral("(Populating list) "), [&] {
        QList<Row> rows;
        for (const LvwItem& item : GdnTransferReport::Rows(GdnTransferReport::Transfers(m_st, choice)))
            rows.append(rowOf(item, columns, Qt::blue));
        return rows;
    });
}
