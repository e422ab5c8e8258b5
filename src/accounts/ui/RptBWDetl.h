// Bill-wise outstanding detail ("Bill Wise Outstanding Detail Report"): a
// party's items and the adjustments made against them up to an as-on date,
// read by the report straight from the year's tables.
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

class RptBWDetl : public QWidget {
    Q_OBJECT
public:
    explicit RptBWDetl(AppState& st, QWidget* parent = nullptr);

    void Populating();
    void cmdOk_Click();

    BillWiseAccountPicker* picker() const { return m_picker; }

    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
    QDateEdit* DTPFrDt = nullptr;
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

private:
    AppState& m_st;
    BillWiseAccountPicker* m_picker = nullptr;
    BillWiseOutputFrames* m_out = nullptr;
};
