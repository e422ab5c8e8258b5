// "Transfer Stock Next Year": carries the open year's closing stock batch by
// batch and godown by godown into the next year's opening stock.
#pragma once

#include "admin/ui/YearRun.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <array>

class frmStkNxtYr : public QWidget {
    Q_OBJECT
public:
    explicit frmStkNxtYr(AppState& st, QWidget* parent = nullptr);

    std::array<QRadioButton*, 5> OptVal{};
    QLabel* lblUpBal = nullptr;
    QLabel* lblPrd = nullptr;
    QLabel* lblPrd1 = nullptr;
    QLabel* lblMessage = nullptr;
    QProgressBar* PrgBar = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdClose = nullptr;

    // Gives whether the next year was updated.
    bool cmdUpdate_Click();
    // Adds the open year's missing batch rows and movements; no control
    // starts it. Gives whether it went through.
    bool UpdatePrdEntEntry();

private:
    AppState& m_st;
    YearRun::RunState m_run;
};
