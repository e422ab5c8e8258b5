// "Stock Valuation Report": the closing stock of every product, or of one
// sub group, as on a date, valued on one of five bases, to the screen, the
// printer or a file the user names.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/StockValuation.h"

class RptStkVal : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkVal(AppState& st, QWidget* parent = nullptr);

    StockValuation::Choice choice() const;
    bool PopTempTbl();
    void cmdOk_Click();

    DateField* dtpDate = nullptr;
};
