// Bill-wise ageing analysis ("Bill Wise Aging Analysis"): one account's open
// bills as on a date, receivable or payable, copied into a run of TmpBW
// and spread by the report over four ageing columns whose day limits the
// user types.
#pragma once

#include "accounts/ui/BillWiseReportWindow.h"

class rptBWAgin : public BillWiseReportWindow {
    Q_OBJECT
public:
    explicit rptBWAgin(AppState& st, QWidget* parent = nullptr);
    ~rptBWAgin() override;

    void Populating();
    bool FormValid();
    bool ProsRpt();
    void cmdOk_Click();

    long long runId() const { return m_runId; }

    QRadioButton* optRec = nullptr;
    QRadioButton* optPay = nullptr;
    QLineEdit* txtAge1 = nullptr;
    QLineEdit* txtAge2 = nullptr;
    QLineEdit* txtAge3 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteRun(const QString& label);

    long long m_runId = 0;
};
