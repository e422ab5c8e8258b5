#include "inventory/ui/LVWStkLdg.h"

#include "core/ui/DateField.h"
#include "inventory/ui/RptStkLdgrTree.h"

#include <QComboBox>
#include <QLabel>

LVWStkLdg::LVWStkLdg(AppState& st, RptStkLdgrTree* rptFrm)
    : ReportListWindow(st, rptFrm, Qt::Window, QStringLiteral("LVWStkLdg"), QStringLiteral("Ledger"),
                       QStringLiteral("lvwLedger"), PrintChoice::Modes)
{
    lvwLedger = list();
    setColumns(columnsOf(StockLedgerTree::Columns()));
    FillList(rptFrm);
}

void LVWStkLdg::FillList(RptStkLdgrTree* rptFrm)
{
    lblHdng->setText(StockLedgerTree::Heading(rptFrm->dtpStartDate->date(), rptFrm->dtpEndDate->date(), rptFrm->gdnId(),
                                              rptFrm->CboGdn->currentText()));
    const std::shared_ptr<StockLedgerTree::ListPages> pages = rptFrm->pages();
    if (!pages)
        return;
    // The first page shows as soon as its ledgers are made, the rest from
    // the event loop; printing and the file read the list, not a run.
    fillInPages(QStringLiteral("(FillList) "), [pages](qsizetype n, QList<Row>& rows) {
        QList<StockLedgerTree::ListRow> list;
        const bool remain = pages->more(n, list);
        rows += rowsOf(list);
        return remain;
    });
}

QList<LvwColumn> LVWStkLdg::columnsOf(const QList<StockLedgerTree::Column>& columns)
{
    QList<LvwColumn> out;
    for (const StockLedgerTree::Column& c : columns)
        out.append({c.caption, double(c.width), c.alignment});
    return out;
}

QList<ReportListWindow::Row> LVWStkLdg::rowsOf(const QList<StockLedgerTree::ListRow>& rows)
{
    using Kind = StockLedgerTree::ListRow::Kind;
    QList<Row> out;
    out.reserve(rows.size());
    for (const StockLedgerTree::ListRow& row : rows) {
        const bool bold = row.kind == Kind::MainGroup || row.kind == Kind::SubGroup ||
                          row.kind == Kind::SubGroupTotal || row.kind == Kind::MainGroupTotal;
        const QColor colour = row.kind == Kind::SubGroup || row.kind == Kind::SubGroupTotal ? QColor(Qt::magenta)
                              : row.kind == Kind::Product || row.kind == Kind::ProductTotal ? QColor(Qt::blue)
                                                                                            : QColor();
        out.append({row.cells, bold, colour, {}, {}, {}});
    }
    return out;
}
