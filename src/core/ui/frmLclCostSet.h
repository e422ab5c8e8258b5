// Computer-wise settings: the godown and cost centre this computer's entry
// windows start with for the open company.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmLclCostSet : public QWidget {
    Q_OBJECT
public:
    explicit frmLclCostSet(AppState& st, QWidget* parent = nullptr);

    QLabel* lblComputer = nullptr;
    QComboBox* cboGdn = nullptr;
    QComboBox* cboCost = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    bool cmdSave_Click();

private:
    AppState& m_st;
};
