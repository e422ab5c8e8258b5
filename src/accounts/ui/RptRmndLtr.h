// Reminder letters for payment ("Reminder Letters for Payment"): lists the
// sundry debtors with a debit balance on a date; the ticked ones get a
// letter on the chosen paper, to the screen or the printer.
#pragma once

#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"
#include "core/ui/WorkRun.h"

class DateField;

class RptRmndLtr : public ReportWindow {
    Q_OBJECT
public:
    explicit RptRmndLtr(AppState& st, QWidget* parent = nullptr);
    ~RptRmndLtr() override;

    void PopListView();
    void PopTemTbl();
    void CmdShow_Click();
    void CmdPreVw_Click();
    void CmdPrint_Click();

    long long runId() const { return m_runId; }

    QLabel* LblDate = nullptr;
    DateField* DTPDate = nullptr;
    QPushButton* CmdShow = nullptr;
    QTreeWidget* LVWAct = nullptr;
    QComboBox* CboPpr = nullptr;
    QGroupBox* FrPpr = nullptr;
    QRadioButton* OptPlain1 = nullptr;
    QRadioButton* OptLtrHead1 = nullptr;
    QPushButton* CmdPreVw = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdClose = nullptr;
    QProgressBar* PrgBar = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void runLetters(bool preview);

    long long m_runId = 0;
    WorkRun m_run;
};
