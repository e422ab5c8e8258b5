// "Stock Valuation Report": the closing stock of every product, or of one
// sub group, as on a date, valued on one of five bases, to the screen, the
// printer or a file the user names.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/StockValuation.h"

class QLineEdit;

class RptStkVal : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkVal(AppState& st, QWidget* parent = nullptr);

    bool cmbPrdGrp_Validate();
    StockValuation::Choice choice() const;
    bool PopTempTbl();
    void cmdOk_Click();

    DateField* dtpDate = nullptr;
    QRadioButton* OptPrd0 = nullptr;
    QRadioButton* OptPrd1 = nullptr;
    QComboBox* cmbPrdGrp = nullptr;
    QList<QRadioButton*> OptVal;  // "Last Purchase Rate" ... "Last Revised Purchase Rate"
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long long m_prdGrpId = 0;
};
