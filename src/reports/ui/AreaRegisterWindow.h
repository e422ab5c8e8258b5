// The wholesale register by sales area (with or without the short
// register's work rows) or by salesman: one frame, all names or one chosen.
#pragma once

#include "reports/MisRegisters.h"
#include "reports/ui/RegisterWindow.h"
#include "core/ui/WorkRun.h"

class AreaRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    AreaRegisterWindow(AppState& st, MisRegisters::AreaRegister reg, const OpenRequest& req = {},
                       QWidget* parent = nullptr);
    // Each register's window under its own name.
    static void registerKinds();

    void cmdOk_Click() override;
    // The window's choices as the run takes them.
    MisRegisters::AreaChoice choice() const;

    // The short register's run of work rows; 0 before the first.
    long long lngTAreaId = 0;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    MisRegisters::AreaRegister m_reg;
    WorkRun m_run;
};
