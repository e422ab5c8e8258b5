// "Stock Movement Report": opening, receipts, issues and closing stock of the
// products of the checked sub groups, with transaction options, stock and
// movement filters, a rate and the sales, and the diagnostic-centre mode; on
// the screen as the movement list, or through its report file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/StockMovement.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>

#include <functional>

class LVWStkMnt;
class ProductTreeSelector;

class rptStkMntTree : public StockReportFrame {
    Q_OBJECT
public:
    explicit rptStkMntTree(AppState& st, QWidget* parent = nullptr);

    // The checks of Ok; false after the message.
    bool Validating();
    StockMovement::Choice choice() const;
    bool InsertStockRecord();
    void cmdOk_Click();
    void CmdTransOpt_Click();

    // The run the movement list reads.
    long long lngStkMntId() const { return runId(); }
    // The list window the last Ok opened on the screen; null when none.
    LVWStkMnt* list() const { return m_list; }

    QTreeWidget* TvwPrd = nullptr;  // the tree's
    QCheckBox* chSel = nullptr;     // the tree's
    QRadioButton* optBillFreeQty = nullptr;
    QRadioButton* optBillQty = nullptr;
    QRadioButton* optFreeQty = nullptr;
    QRadioButton* OptMov = nullptr;
    QRadioButton* OptNonMov = nullptr;
    QRadioButton* OptAll = nullptr;
    QCheckBox* chRate = nullptr;
    QCheckBox* chkRateWTax = nullptr;
    QCheckBox* ChkSalQty = nullptr;
    QCheckBox* chkSpec = nullptr;
    QPushButton* CmdTransOpt = nullptr;
    QCheckBox* chkGenStkRptForDia = nullptr;
    QComboBox* cmbMGodown = nullptr;
    QComboBox* cmbLabGodown = nullptr;

    // The dialog of the transaction options; tests answer it.
    std::function<void(QDialog&)> runTransOpt;

private:
    QString reportFile() const;

    QPointer<LVWStkMnt> m_list;
};
