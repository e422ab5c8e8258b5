// "Sales MIS": the chooser of the group-wise sales report, the shops a
// salesman visited and the salesman reports.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmSalesMIS : public QWidget {
    Q_OBJECT
public:
    explicit frmSalesMIS(AppState& st, QWidget* parent = nullptr);

    // Shows the chosen report's window; gives it (nullptr when none opened).
    QWidget* cmdOk_Click();

    QRadioButton* optGrpSal = nullptr;
    QRadioButton* optShopsVisit = nullptr;
    QRadioButton* optSMRpts = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& m_st;
};
