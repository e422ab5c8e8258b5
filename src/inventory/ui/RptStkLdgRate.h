// "Stock Ledger Ratewise FIFO": the stock ledger of one product with, after
// each line, the rate layers of the stock left, oldest first, to the screen,
// the printer or the file "StkLdgrRate.doc".
#pragma once

#include "inventory/ui/StockReportFrame.h"

class RptStkLdgRate : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkLdgRate(AppState& st, QWidget* parent = nullptr);

    // Builds the run of StkLdgr and TempStkRate; false when the build failed.
    bool InsertStockRecord(long long prdId);
    void cmdOk_Click();

protected:
    void deleteRunRows(Connection& cn, long long runId) override;
};
