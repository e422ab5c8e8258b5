// "Ledger": one run of the stock ledger by product tree as a list, under
// main-group, sub-group and product headings with the received and issued
// totals of each, printed as text or in graphics, or written to a CSV file.
#pragma once

#include "printing/ui/ReportListWindow.h"
#include "stock/StockLedgerTree.h"

class RptStkLdgrTree;

class LVWStkLdg : public ReportListWindow {
    Q_OBJECT
public:
    // Reads the run and the choices of the tree window and fills the list.
    LVWStkLdg(AppState& st, RptStkLdgrTree* rptFrm);

    void FillList(RptStkLdgrTree* rptFrm);

    // The tree ledgers' columns and rows as the list shows them: group
    // headings and totals bold, sub groups magenta, products blue.
    static QList<LvwColumn> columnsOf(const QList<StockLedgerTree::Column>& columns);
    static QList<Row> rowsOf(const QList<StockLedgerTree::ListRow>& rows);

    QTreeWidget* lvwLedger = nullptr;
};
