// "Product Wise Stock Ledger Report": the batch-wise stock ledger of all
// products or one, one batch number (and expiry) or all, between two dates,
// to the screen, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/BatchStockLedger.h"

class QCheckBox;
class QLineEdit;

class RptPhrmStkLedg : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptPhrmStkLedg(AppState& st, QWidget* parent = nullptr);

    bool CmbSelected_Validate();
    bool Validating();
    BatchStockLedger::Choice choice() const;
    bool Populating();
    void cmdOk_Click();

    QRadioButton* OptAll = nullptr;
    QRadioButton* OptSelected = nullptr;
    QComboBox* CmbSelected = nullptr;
    QLineEdit* txtSrNo = nullptr;
    DateField* DTPDate = nullptr;  // expiry; empty for none
    QCheckBox* ChZeroStk = nullptr;
    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    long long m_prdId = 0;
};
