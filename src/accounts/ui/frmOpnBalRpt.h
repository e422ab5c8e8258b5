// Second print dialog of the opening balances ("Opening Balance Report"):
// one run per opening of the dialog.
#pragma once

#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"

class frmOpnBalRpt : public ReportWindow {
    Q_OBJECT
public:
    explicit frmOpnBalRpt(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();

    QGroupBox* fraDestination = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
};
