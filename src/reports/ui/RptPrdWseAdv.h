// "Product Wise Sales Report": the product-wise register of one kind over a
// period, for one product, a product group, a list of picked products or
// all, and for one party or all.
#pragma once

#include "reports/ProductSelection.h"
#include "reports/ui/RegisterWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class RptPrdWseAdv : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPrdWseAdv(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
    ~RptPrdWseAdv() override;

    void cmdOk_Click() override;
    // The checks before a run; false after the message.
    bool FormValid();
    void cmdAdvance_Click();
    void PopGrp(long long mainGroupId);
    ProductSelection::Choice choice() const;

    // The ids picked so far, comma-separated; only grows.
    QString strPrdIds;
    long long lngPrdAdvId = 0;
    // The multi-product picker; tests answer it. Returns the picked ids.
    std::function<QString()> pickProducts;

    QRadioButton* optOnePrd = nullptr;
    QRadioButton* optPrdGrp = nullptr;
    QRadioButton* optAdvance = nullptr;
    QRadioButton* optAllPrd = nullptr;
    QComboBox* cmbPrd = nullptr;
    QComboBox* cmbMnGrp = nullptr;
    QComboBox* cmbSubGrp = nullptr;
    QPushButton* cmdAdvance = nullptr;
    QGroupBox* fraParty = nullptr;
    QRadioButton* OptPrtyAll = nullptr;
    QRadioButton* OptPrtySelected = nullptr;
    QComboBox* cmbParty = nullptr;
    QProgressBar* prgBar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void productsChosen();
    static long long chosenId(const QComboBox* box);
    QString m_prdTag;
};
