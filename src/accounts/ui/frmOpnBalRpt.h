// Second print dialog of the opening balances ("Opening Balance Report"):
// one run per opening of the dialog.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmOpnBalRpt : public QDialog {
    Q_OBJECT
public:
    explicit frmOpnBalRpt(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();

    QGroupBox* fraDestination = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportRequest Cr;

private:
    void destinationChosen();
    AppState& m_st;
};
