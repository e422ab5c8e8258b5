// "Data Manage ERP": marks products, accounts or units to be sent to the web
// server again.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/WidgetsFwd.h"

class frmDatERP : public ToolWindow {
    Q_OBJECT
public:
    explicit frmDatERP(AppState& st, QWidget* parent = nullptr);

    void cmdMark_Click();

    QCheckBox* chkPrd = nullptr;
    QCheckBox* chkAct = nullptr;
    QCheckBox* chkUnit = nullptr;
    QPushButton* cmdMark = nullptr;
    QPushButton* cmdClose = nullptr;
};
