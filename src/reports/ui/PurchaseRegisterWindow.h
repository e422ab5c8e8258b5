// The stand-alone purchase register windows: one frame and a row of the kind
// table each (report, caption, date format, output and the name to choose).
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class PurchaseRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    void cmdOk_Click() override;

protected:
    PurchaseRegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent,
                           SalesRegisters::PurchaseRegister kind);

private:
    SalesRegisters::PurchaseRegister m_kind;
};

// The party-wise purchase register, for all parties or one.
class RptPrtyWsePur : public PurchaseRegisterWindow {
    Q_OBJECT
public:
    explicit RptPrtyWsePur(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

// The product-wise purchase register, for all products or one.
class RptPrdWsePur : public PurchaseRegisterWindow {
    Q_OBJECT
public:
    explicit RptPrdWsePur(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

// The general purchase register.
class RptPurReport : public PurchaseRegisterWindow {
    Q_OBJECT
public:
    explicit RptPurReport(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

// The purchase register date by date.
class RptPurDatewise : public PurchaseRegisterWindow {
    Q_OBJECT
public:
    explicit RptPurDatewise(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};
