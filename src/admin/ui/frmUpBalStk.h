// "Update Next Year Balances": carries the open year's balances, stock and
// open items again into the next year generated before.
#pragma once

#include "admin/YearEnd.h"
#include "admin/ui/YearRun.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <array>

class frmUpBalStk : public QWidget {
    Q_OBJECT
public:
    explicit frmUpBalStk(AppState& st, QWidget* parent = nullptr);

    QCheckBox* chActBal = nullptr;
    QCheckBox* chPrdStk = nullptr;
    QCheckBox* chAgA = nullptr;
    std::array<QRadioButton*, 5> OptVal{};
    QLabel* lblMessage = nullptr;
    QProgressBar* PrgBar = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdClose = nullptr;

    // Gives whether the next year was updated.
    bool cmdUpdate_Click();

private:
    AppState& m_st;
    YearRun::RunState m_run;
};
