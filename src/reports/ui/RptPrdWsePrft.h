// "Product Wise Profit": the profit on each product of the ticked sub groups
// over a period, from every sale and purchase ("All Transactions") or from
// the sales against a purchase rate ("Profit as per Sales"), for one
// customer, doctor or patient when chosen. The run lies in PrdPrft under the
// window's run id until the next Ok or the window closes; "Screen" shows it
// in the ledger list, "Print Preview" and "File" in its report.
#pragma once

#include "reports/ProductProfit.h"
#include "reports/ui/RegisterWindow.h"
#include "core/ui/WorkRun.h"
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

    long long lSLID = 0;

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

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void partyChosen(QRadioButton* chosen);
    void runReport(ProductProfit::Mode mode);

    QPointer<LVWPrdPrft> m_ledger;
    WorkRun m_run;
};
