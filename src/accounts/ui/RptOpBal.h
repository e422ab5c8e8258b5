// Print dialog of the opening balances ("Report of Opening Balance"): the
// user chooses screen, printer or file; Ok runs the opening-balance register.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class RptOpBal : public QDialog {
    Q_OBJECT
public:
    explicit RptOpBal(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();

    ReportOutputChoice* fraOutPut = nullptr;
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    ReportRequest Cr;

private:
    AppState& m_st;
};
