// "H1 Schedule Report": the purchases or the sales of the H1-schedule drugs
// in a period, line by line, with the total quantity; printed as text or in
// graphics, or written to a CSV file. The run's drugs are deleted when the
// window closes.
#pragma once

#include "reports/H1Schedule.h"
#include "reports/ui/ShowListWindow.h"
#include "core/ui/WorkRun.h"

class QComboBox;

class frmH1ScheduleRpt : public ShowListWindow {
    Q_OBJECT
public:
    explicit frmH1ScheduleRpt(AppState& st, QWidget* parent = nullptr);

    void Popcombo();
    void DesignLv();
    void cmdShow_Click();
    void PopLv();
    void cmdPrint_Click();
    // "H1 Schedule Report from dd-MMM-yyyy to dd-MMM-yyyy".
    QString heading() const;
    long long runId() const { return m_runId; }

    DateField* DtpFrDate = nullptr;
    DateField* DtpTDate = nullptr;
    QComboBox* cboCost = nullptr;
    QRadioButton* OptSal = nullptr;
    QRadioButton* OptPur = nullptr;
    QTreeWidget* lv = nullptr;
    QProgressBar* Pg = nullptr;
    QPushButton* cmdclose = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    long long m_runId = 0;
    bool m_rowsShown = false;
    WorkRun m_run;
};
