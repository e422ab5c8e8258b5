// What the ageing and detail windows share: the account boxes, the as-on
// date, the "Destination" and "Print Mode" frames, the progress bar, Ok and
// Close and the label that shows the report file after a run.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <QWidget>

class BillWiseAccountPicker;
class BillWiseOutputFrames;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class BillWiseReportWindow : public QWidget {
    Q_OBJECT
public:
    BillWiseAccountPicker* picker() const { return m_picker; }

    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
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
    BillWiseReportWindow(AppState& st, QWidget* parent, const QString& name, const QString& title, bool partiesOnly);
    // Lays the window out: the account, then `fields` (the window's own, in
    // their order), the frames, the bar, the buttons and the label.
    void layOut(QFormLayout* fields, const QSize& size);
    // The settings every run makes first: reset, the destination (false
    // after the file-name box), the window options, the company formulas in
    // slots 1 to 6 and AccountName and OnDate in 7 and 8.
    bool prepareRun();
    // Shows the report file in lblRpt and runs the report.
    void run();

    AppState& m_st;
    BillWiseAccountPicker* m_picker = nullptr;
    BillWiseOutputFrames* m_out = nullptr;
};
