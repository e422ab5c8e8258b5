// "Product Wise Profit": the profit on each product of the ticked sub groups
// over a period, from every sale and purchase ("All Transactions") or from
// the sales against a purchase rate ("Profit as per Sales"), for one
// customer, doctor or patient when chosen. "Screen" shows it in the ledger
// list, "Print Preview" and "File" in its report; each is made a few products
// at a time, and none writes a run.
#pragma once

#include "reports/ProductProfit.h"
#include "reports/ui/RegisterWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>

class LVWPrdPrft;
class ProductTreeSelector;

class RptPrdWsePrft : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPrdWsePrft(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void PopTree();
    void PopCombo();
    bool FormValid();
    void cmdOk_Click() override;
    // The window's choices as the run reads them.
    ProductProfit::Choice choice() const;
    // The ledger list of the last "Screen" run, while it is open.
    LVWPrdPrft* ledger() const { return m_ledger; }

    DateField* dtpStartDate = nullptr;
    DateField* dtpEndDate = nullptr;
    QRadioButton* OptSale = nullptr;
    QRadioButton* OptAll = nullptr;
    QGroupBox* FrRate = nullptr;
    QRadioButton* OptPurRate = nullptr;
    QRadioButton* OptMstRate = nullptr;
    QRadioButton* OptRvsRate = nullptr;
    QRadioButton* optCust = nullptr;
    QRadioButton* optDoc = nullptr;
    QRadioButton* optPat = nullptr;
    QComboBox* cmbCust = nullptr;
    QComboBox* cmbDoctor = nullptr;
    QComboBox* cmbPat = nullptr;
    ProductTreeSelector* tree = nullptr;
    QTreeWidget* TvwPrd = nullptr;
    QCheckBox* chSel = nullptr;
    QProgressBar* PrgBar1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    // The rows made before the report window shows its first page.
    qsizetype reportSlice = ReportRequest::kTableSlice;

private:
    void partyChosen(QRadioButton* chosen);
    void runReport(ProductProfit::Mode mode, std::shared_ptr<ProductProfit::RunRows> rows);

    QPointer<LVWPrdPrft> m_ledger;
};
