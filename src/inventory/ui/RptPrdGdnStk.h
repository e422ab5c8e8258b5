// "Product Stock": opening, receipts, issues and closing of every product in
// every godown over a date range, valued at the rate chosen, by product or
// by godown, to the screen, the printer or a file the user names.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/GodownStock.h"

class RptPrdGdnStk : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptPrdGdnStk(AppState& st, QWidget* parent = nullptr);

    bool Validating();
    GodownStock::Choice choice() const;
    bool PopStkMntGdn();
    void cmdOk_Click();

    DateField* dtpFrDt = nullptr;
    DateField* dtpToDt = nullptr;
    QRadioButton* OptPrdGr = nullptr;  // "Product Wise Godown Stock"
    QRadioButton* OptGdnGr = nullptr;  // "Godown Wise Product Stock"
};
