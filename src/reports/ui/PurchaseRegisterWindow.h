// The stand-alone purchase register windows: one frame and a row of the kind
// table each (report, caption, date format, output and the name to choose).
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class PurchaseRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    PurchaseRegisterWindow(AppState& st, SalesRegisters::PurchaseRegister kind, const OpenRequest& req = {},
                           QWidget* parent = nullptr);
    // Each kind's window under its own name.
    static void registerKinds();

    void cmdOk_Click() override;

private:
    SalesRegisters::PurchaseRegister m_kind;
};
