// "Product Wise Stock Report": the batch-wise stock summary of all products
// or one, one batch number (and expiry) or all, for all godowns or one, in
// the short, valued or detailed layout, to the screen, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/BatchStockSummary.h"

class QLabel;

class RptPhrmStk : public BatchReportFrame {
    Q_OBJECT
public:
    explicit RptPhrmStk(AppState& st, QWidget* parent = nullptr);

    // The godown of the box's text: an item of the list in any case; false
    // after the message when the text names none.
    bool ValidateGodown();
    bool Validating();
    BatchStockSummary::Choice choice() const;
    bool Processing();
    void cmdOk_Click();

    QRadioButton* optShort = nullptr;
    QRadioButton* optDetail = nullptr;
    QRadioButton* OptWValue = nullptr;
    QRadioButton* OptValue = nullptr;
    DateField* DtpFrom = nullptr;
    DateField* DTPFrDt = nullptr;
    QLabel* lblAsOn = nullptr;
    QComboBox* cboGodown = nullptr;  // named CboGdn

private:
    int m_gdnId = 0;
};
