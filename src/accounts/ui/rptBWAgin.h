// Bill-wise ageing analysis ("Bill Wise Aging Analysis"): one account's open
// bills as on a date, receivable or payable, copied into a run of TmpBW
// and spread by the report over four ageing columns whose day limits the
// user types.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <QWidget>

class BillWiseAccountPicker;
class BillWiseOutputFrames;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class rptBWAgin : public QWidget {
    Q_OBJECT
public:
    explicit rptBWAgin(AppState& st, QWidget* parent = nullptr);
    ~rptBWAgin() override;

    void Populating();
    bool FormValid();
    bool ProsRpt();
    void cmdOk_Click();

    long long runId() const { return m_runId; }
    BillWiseAccountPicker* picker() const { return m_picker; }

    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
    QRadioButton* optRec = nullptr;
    QRadioButton* optPay = nullptr;
    QLineEdit* txtAge1 = nullptr;
    QLineEdit* txtAge2 = nullptr;
    QLineEdit* txtAge3 = nullptr;
    QDateEdit* DTPToDt = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optTextMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QCheckBox* chSelPg = nullptr;
    QLineEdit* txtPgNo = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* pg = nullptr;
    QLabel* lblRpt = nullptr;
    ReportRequest Cr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deleteRun(const QString& label);

    AppState& m_st;
    BillWiseAccountPicker* m_picker = nullptr;
    BillWiseOutputFrames* m_out = nullptr;
    long long m_runId = 0;
};
