// Prints a run of saved wholesale or retail bills of one prefix, from a
// number to a number, each as the bill print dialog prints one bill.
#pragma once

#include "printing/BillPrint.h"
#include "printing/ui/ReportWindow.h"

class QPushButton;

class frmContBillPrint : public ReportWindow {
    Q_OBJECT
public:
    explicit frmContBillPrint(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();

    QRadioButton* optWS = nullptr;
    QRadioButton* optRetl = nullptr;
    QLineEdit* txtPref = nullptr;
    QLineEdit* txtFrNo = nullptr;
    QLineEdit* txtToNo = nullptr;
    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QRadioButton* opt3 = nullptr;
    QGroupBox* fraOutPut = nullptr;
    QRadioButton* optTextMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
};
