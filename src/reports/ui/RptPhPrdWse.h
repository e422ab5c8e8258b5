// The product-wise registers: the register of one document kind product by
// product, for all products or one and all parties or one. RptPhPrdWse also
// prints the retail statements its menu items choose by flag; its twin
// RptPhPrdWsePnt13 prints the retail (patient) register.
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class QCheckBox;

class ProductWiseWindow : public RegisterWindow {
    Q_OBJECT
public:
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

protected:
    // partyFirst: the party is checked before the product.
    ProductWiseWindow(AppState& st, const OpenRequest& req, QWidget* parent, const QString& name,
                      const QString& fillerLabel, bool partyFirst, int height);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual SalesRegisters::ProductStatement statement() const = 0;

private:
    bool m_partyFirst;
    QString m_partyTag;
};

class RptPhPrdWse : public ProductWiseWindow {
    Q_OBJECT
public:
    explicit RptPhPrdWse(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    // Set by the retail menu's statements; at most one is 1.
    int intCreditSal = 0;
    int intRetailSal = 0;
    int intSalReCrePrdWise = 0;
    int intSalReturn = 0;

    QCheckBox* chkPrdPrty = nullptr;

protected:
    void takeArg(const QByteArray& name, const QVariant& value) override;
    SalesRegisters::ProductStatement statement() const override;
};

class RptPhPrdWsePnt13 : public ProductWiseWindow {
    Q_OBJECT
public:
    explicit RptPhPrdWsePnt13(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

protected:
    SalesRegisters::ProductStatement statement() const override { return SalesRegisters::ProductStatement::Patient; }
};
