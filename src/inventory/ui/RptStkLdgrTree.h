// "Stock Ledger Report" by product tree: the stock ledger of every product of
// the checked sub groups, each with its own opening and running balance, to
// the ledger list on the screen, the report window or the file "StkLdgr.doc".
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/StockLedger.h"

class LVWStkLdg;
class ProductTreeSelector;

class RptStkLdgrTree : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkLdgrTree(AppState& st, QWidget* parent = nullptr);

    StockLedger::Choice choice() const;
    // Builds the run of StkLdgr; false when the build failed.
    bool InsertStockRecords();
    // Checks, builds and shows the run: the list window for "Screen"
    // (returned, shown modal), else the report.
    LVWStkLdg* cmdOk_Click();

    // The run the list window shows.
    long long lSLID() const { return runId(); }

    ProductTreeSelector* tree = nullptr;
};
