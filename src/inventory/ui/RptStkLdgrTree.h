// "Stock Ledger Report" by product tree: the stock ledger of every product of
// the checked sub groups, each with its own opening and running balance, to
// the ledger list on the screen, the report window or the file "StkLdgr.doc",
// each made a few products at a time as it is shown.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/StockLedger.h"
#include "stock/StockLedgerTree.h"

#include <memory>

class LVWStkLdg;
class ProductTreeSelector;

class RptStkLdgrTree : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkLdgrTree(AppState& st, QWidget* parent = nullptr);

    StockLedger::Choice choice() const;
    // Starts the ledgers of the checked groups: the list's on the screen, else
    // the rows the report window or the file lays out as they are made,
    // without a run. False after an error's box.
    bool InsertStockRecords();
    // The list of the ledgers InsertStockRecords started, made as it is shown.
    std::shared_ptr<StockLedgerTree::ListPages> pages() const { return m_pages; }
    // Checks, builds and shows the ledgers: the list window for "Screen"
    // (returned, shown modal), else the report.
    LVWStkLdg* cmdOk_Click();

    // The run the list window shows (none is written).
    long long lSLID() const { return runId(); }
    // The rows made before the report window shows its first page.
    qsizetype reportSlice = ReportRequest::kTableSlice;

private:
    // Sends the report over the rows InsertStockRecords started.
    void sendReport();

    std::shared_ptr<StockLedgerTree::ListPages> m_pages;
    std::shared_ptr<StockLedgerTree::RunRows> m_rows;
};
