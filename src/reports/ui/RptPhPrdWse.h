// The product-wise registers: the register of one document kind product by
// product, for all products or one and all parties or one; one window and a
// row of its kind table each. The register ("RptPhPrdWse") also prints the
// retail statements its menu items choose by flag; its twin
// ("RptPhPrdWsePnt13") prints the retail (patient) register.
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class QCheckBox;

class ProductWiseWindow : public RegisterWindow {
    Q_OBJECT
public:
    enum class Kind { Register, Patient };
    ProductWiseWindow(AppState& st, Kind kind, const OpenRequest& req = {}, QWidget* parent = nullptr);
    // Each kind's window under its own name.
    static void registerKinds();
    Kind kind() const { return m_kind; }

    void cmdOk_Click() override;
    // The checks before a run; false after the message.
    bool FormValid();
    // The typed party looked up into its tag; false when none has the name.
    bool cmbPrtySelected_Validate();
    long long partyTag() const { return m_partyTag.toLongLong(); }
    // The window's choices as the run takes them.
    SalesRegisters::ProductChoice choice() const;

    QGroupBox* fraParty = nullptr;
    QRadioButton* OptPrtyAll = nullptr;
    QRadioButton* OptPrtySelected = nullptr;
    QComboBox* cmbPrtySelected = nullptr;

    // The register's: set by the retail menu's statements; at most one is 1.
    int intCreditSal = 0;
    int intRetailSal = 0;
    int intSalReCrePrdWise = 0;
    int intSalReturn = 0;
    QCheckBox* chkPrdPrty = nullptr;  // the register's only

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void takeArg(const QByteArray& name, const QVariant& value) override;

private:
    SalesRegisters::ProductStatement statement() const;

    Kind m_kind;
    QString m_partyTag;
};
