// "Free Qty Ledger Report": the free goods received and issued by every
// product of the checked sub groups between two dates, each product's balance
// from 0, to the list on the screen, the report window or "StkLdgr.doc".
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/FreeQtyLedger.h"

class LVWFrQtyLdg;
class ProductTreeSelector;

class RptFrQtyLdgTree : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptFrQtyLdgTree(AppState& st, QWidget* parent = nullptr);

    FreeQtyLedger::Choice choice() const;
    // Builds the run of StkLdgr; false when the build failed.
    bool InsertStockRecord();
    // Checks, builds and shows the run: the list window for "Screen"
    // (returned, shown modal), else the report.
    LVWFrQtyLdg* cmdOk_Click();

    // The run the list window shows.
    long long lSLID() const { return runId(); }
};
