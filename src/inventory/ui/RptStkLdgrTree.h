// "Stock Ledger Report" by product tree: the stock ledger of every product of
// the checked sub groups, each with its own opening and running balance, to
// the ledger list on the screen, the report window or the file "StkLdgr.doc".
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
    // Starts the ledgers of the checked groups; for the report window or the
    // file also writes their run of StkLdgr (the list on the screen shows the
    // ledgers without one). False after an error's box.
    bool InsertStockRecords();
    // The list of the ledgers InsertStockRecords started, made as it is shown.
    std::shared_ptr<StockLedgerTree::ListPages> pages() const { return m_pages; }
    // Writes every ledger as the window's run; false after an error's box.
    bool writeRun();
    // Checks, builds and shows the run: the list window for "Screen"
    // (returned, shown modal), else the report.
    LVWStkLdg* cmdOk_Click();

    // The run the list window shows.
    long long lSLID() const { return runId(); }

private:
    std::shared_ptr<StockLedgerTree::ListPages> m_pages;
};
