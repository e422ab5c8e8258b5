// "Stock Ledger Report": the stock ledger of one product between two dates,
// for all godowns or one, in the base, second or third unit, to the screen,
// the printer or the file "StkLdgr.doc".
#pragma once

#include "inventory/ui/StockReportFrame.h"

class RptStockLedger : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStockLedger(AppState& st, QWidget* parent = nullptr);

    // Builds the run of StkLdgr; false when the build failed.
    bool InsertStockRecords(long long prdId);
    // Checks, builds and hands the run to the report.
    void cmdOk_Click();
};
