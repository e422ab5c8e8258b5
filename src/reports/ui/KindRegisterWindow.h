// The registers of a family of document kinds that the quotation menu opens:
// one frame and a row of the kind table each (caption, date format, output,
// the name to choose and the checks on Ok).
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class KindRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    KindRegisterWindow(AppState& st, SalesRegisters::KindRegister kind, const OpenRequest& req = {},
                       QWidget* parent = nullptr);
    // Each kind's window under its own name.
    static void registerKinds();

    void cmdOk_Click() override;
    SalesRegisters::KindRegister kind() const { return m_kind; }

    // The sales form's tax position read when the window loaded.
    int TaxPosFlag = 0;

private:
    SalesRegisters::KindRegister m_kind;
};
