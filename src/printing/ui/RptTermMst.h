// Print dialog of the term list (also opened by the user list under the
// caption "User Master Report"): screen, printer or file, then Ok.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class RptTermMst : public QDialog {
    Q_OBJECT
public:
    explicit RptTermMst(AppState& st, QWidget* parent = nullptr);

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
