// The registers of a family of document kinds that the quotation menu opens:
// one frame and a row of the kind table each (caption, date format, output,
// the name to choose and the checks on Ok).
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class KindRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    void cmdOk_Click() override;

    // The sales form's tax position read when the window loaded.
    int TaxPosFlag = 0;

protected:
    KindRegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent, SalesRegisters::KindRegister kind);

private:
    SalesRegisters::KindRegister m_kind;
};

// Date by date.
class RptSalesDatewise : public KindRegisterWindow {
    Q_OBJECT
public:
    explicit RptSalesDatewise(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

// Party by party, for all parties or one.
class RptPartyWise : public KindRegisterWindow {
    Q_OBJECT
public:
    explicit RptPartyWise(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

// Product by product, for all products or one.
class RptProductWise : public KindRegisterWindow {
    Q_OBJECT
public:
    explicit RptProductWise(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

// The general register.
class RptSalesReport : public KindRegisterWindow {
    Q_OBJECT
public:
    explicit RptSalesReport(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};
