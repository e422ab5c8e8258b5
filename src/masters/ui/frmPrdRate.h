// "Product Rate": a product's dated rates, general or of one party, per
// unit: entered, changed and removed here. "Sea&rch" lets the user pick one
// of the product's rate dates in the rate-date picker, which writes
// lngPrtyWRateId and DTPDate; the row is then shown with DisplayData.
#pragma once

#include "core/AppState.h"
#include "masters/ProductRates.h"
#include "masters/ui/LookupParents.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>

class DateField;

class frmPrdRate : public QWidget, public PrdSelParent {
    Q_OBJECT
public:
    explicit frmPrdRate(AppState& st, QWidget* parent = nullptr);

    long long lngPrtyWRateId = 0;

    QLineEdit* txtPrdName = nullptr;
    QComboBox* cboUnit = nullptr;
    DateField* DTPDate = nullptr;
    QRadioButton* optGeneral = nullptr;
    QRadioButton* optParty = nullptr;
    QComboBox* cboParty = nullptr;
    QLineEdit* txtPurRate = nullptr;
    QLineEdit* txtSalRate = nullptr;
    QLineEdit* txtMRP = nullptr;
    QLineEdit* txtRateA = nullptr;
    QLineEdit* txtDiscRate = nullptr;
    QComboBox* cboTaxType = nullptr;
    QLineEdit* txtTaxRate = nullptr;
    QLineEdit* txtSGSTRate = nullptr;
    QLineEdit* txtIGSTRate = nullptr;
    QLineEdit* txtCESSRate = nullptr;
    QTreeWidget* lvwRate = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdClose = nullptr;

    // The rate-date picker: fills its list for the product and unit and
    // shows it modally. The pricing library installs it.
    inline static std::function<void(AppState& st, frmPrdRate& caller, long long prdId, int unitId)> searchRate;
    // Opens the product picker for the typed name; tests replace it.
    std::function<void(frmPrdRate& self, const QString& text)> pickProduct;

    long long prdId() const { return m_prdId; }
    void SetProduct(long long prdId);
    void DisplayData(const PrdRateRow& r);
    void cmdNew_Click();
    bool cmdSave_Click();
    void cmdDelete_Click();
    void cmdSearch_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillRates();
    void loadParties();
    AppState& m_st;
    long long m_prdId = 0;
};
