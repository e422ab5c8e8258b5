// "Day Book" in the traditional form: the postings of one date as a run of
// DayBook under the cash account's balances, handed to "RptDayBook2.rpt".
// The window's run is deleted when it closes.
#pragma once

#include "accounts/ui/RegisterReportWindow.h"
#include "core/ui/WidgetsFwd.h"
#include "core/ui/WorkRun.h"

class rptDayBook : public RegisterReportWindow {
    Q_OBJECT
public:
    explicit rptDayBook(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    // Builds the date's run; false after the error box.
    bool PopTempTbl();

    DateField* dtpDate = nullptr;
    QProgressBar* PrgBar1 = nullptr;
    QLabel* PicPrg = nullptr;
    long long lngDBId = 0;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    WorkRun m_run;
};
