// "Account Master Report": prints the company's accounts under their groups
// ("\RptActMst.rpt") to the screen, the printer or a file.
#pragma once

#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"

class frmActMstRp : public ReportWindow {
    Q_OBJECT
public:
    explicit frmActMstRp(AppState& st, QWidget* parent = nullptr);

    // The output choice is optScreen, optPrinter and optFile, named Option1 to Option3.
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdOk_Click();
};
