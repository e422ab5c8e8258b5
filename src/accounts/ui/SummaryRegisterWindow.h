// The income and expense summaries: Ok sums each income (or expense)
// account's opening amounts and payment vouchers of the period into a run of
// JVTempReg and hands it to the report file once; Close deletes the run.
#pragma once

#include "accounts/VoucherRegisters.h"
#include "accounts/ui/RegisterReportWindow.h"
#include "core/ui/WorkRun.h"

class SummaryRegisterWindow : public RegisterReportWindow {
    Q_OBJECT
public:
    void cmdOk_Click() override;
    // The build; false when nothing was found.
    bool Build();

    long long lngTempId = 0;  // the run; 0 when nothing was found
    bool found = false;

protected:
    SummaryRegisterWindow(AppState& st, QWidget* parent, VoucherRegisters::Summary which);
    void closeEvent(QCloseEvent* e) override;

private:
    VoucherRegisters::Summary m_which;
    WorkRun m_run;
};

class frmIncoSummRpt : public SummaryRegisterWindow {
    Q_OBJECT
public:
    explicit frmIncoSummRpt(AppState& st, QWidget* parent = nullptr);
};

class frmExpeSummRpt : public SummaryRegisterWindow {
    Q_OBJECT
public:
    explicit frmExpeSummRpt(AppState& st, QWidget* parent = nullptr);
};
