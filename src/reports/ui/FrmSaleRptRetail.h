// "Sales Reports Retail": the retail bills of a period that carry patient
// details, one row per bill ("Summary Report") or per bill line ("Detail
// Report"), for one patient, account or product when chosen; printed as
// text or in graphics, or written to a CSV file.
#pragma once

#include "masters/ui/LookupParents.h"
#include "reports/RetailSales.h"
#include "reports/ui/ShowListWindow.h"
#include "core/ui/WidgetsFwd.h"

class QPrinter;

class FrmSaleRptRetail : public ShowListWindow, public PrdSelParent {
    Q_OBJECT
public:
    explicit FrmSaleRptRetail(AppState& st, QWidget* parent = nullptr);

    void Popcombo();
    void DesignLv();
    void PopLv();
    void cmdShow_Click();
    void cmdPrint_Click();
    void cmdsetPrint_Click();
    // The window's choices as the list reads them.
    RetailSales::Choice choice() const;

    // Opens the product picker seeded with the text; it writes lngSelPrdId
    // and strselPrdName. Tests answer it.
    std::function<void(const QString&)> pickProduct;
    // The printer dialog; false when cancelled. Tests answer it.
    std::function<bool(QPrinter&)> setUpPrinter;

    DateField* dtpFrDate = nullptr;
    DateField* dtpToDate = nullptr;
    QComboBox* cmbPat = nullptr;
    QComboBox* cmbAct = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtPrd = nullptr;
    QRadioButton* OptDet = nullptr;
    QRadioButton* optSum = nullptr;
    QTreeWidget* Lv = nullptr;
    QProgressBar* pg = nullptr;
    QPushButton* cmdsetPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long long m_prdId = 0;  // the product chosen in txtPrd, 0 for all
    void showType();
    void txtPrd_KeyPress(int key, const QString& text);
};
