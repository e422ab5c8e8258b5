// The wholesale register by sales area (with or without the short
// register's work rows) or by salesman: one frame, all names or one chosen.
#pragma once

#include "reports/MisRegisters.h"
#include "reports/ui/RegisterWindow.h"

class AreaRegisterWindow : public RegisterWindow {
    Q_OBJECT
public:
    ~AreaRegisterWindow() override;
    void cmdOk_Click() override;
    // The window's choices as the run takes them.
    MisRegisters::AreaChoice choice() const;

    // The short register's run of work rows; 0 before the first.
    long long lngTAreaId = 0;

protected:
    AreaRegisterWindow(AppState& st, const OpenRequest& req, QWidget* parent, const QString& name,
                       MisRegisters::AreaRegister reg);
    void closeEvent(QCloseEvent* e) override;

private:
    void deleteRun();
    MisRegisters::AreaRegister m_reg;
};

class RptPhAreaWse : public AreaRegisterWindow {
    Q_OBJECT
public:
    explicit RptPhAreaWse(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

class RptPhAreaWseShort : public AreaRegisterWindow {
    Q_OBJECT
public:
    explicit RptPhAreaWseShort(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};

class RptPhSManWse : public AreaRegisterWindow {
    Q_OBJECT
public:
    explicit RptPhSManWse(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);
};
