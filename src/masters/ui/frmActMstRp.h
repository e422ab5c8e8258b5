// "Account Master Report": prints the company's accounts under their groups
// ("\RptActMst.rpt") to the screen, the printer or a file.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmActMstRp : public QWidget {
    Q_OBJECT
public:
    explicit frmActMstRp(AppState& st, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;  // screen
    QRadioButton* Option2 = nullptr;  // printer
    QRadioButton* Option3 = nullptr;  // file
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportRequest Cr;

    void cmdOk_Click();

private:
    AppState& m_st;
};
