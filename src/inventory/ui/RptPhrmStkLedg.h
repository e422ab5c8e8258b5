// "Product Wise Stock Ledger Report": the batch-wise stock ledger of all
// products or one, one batch number (and expiry) or all, between two dates,
// to the screen, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/BatchStockLedger.h"

class RptPhrmStkLedg : public BatchReportFrame {
    Q_OBJECT
public:
    explicit RptPhrmStkLedg(AppState& st, QWidget* parent = nullptr);

    bool Validating();
    BatchStockLedger::Choice choice() const;
    bool Populating();
    void cmdOk_Click();

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
};
