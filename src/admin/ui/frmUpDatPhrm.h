// "Update Database": the structure update of the open company's databases,
// the data repair run over its open year, the bill-wise check and the
// smaller checks.
#pragma once

#include "admin/ui/YearRun.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>

class frmUpDatPhrm : public QWidget {
    Q_OBJECT
public:
    explicit frmUpDatPhrm(AppState& st, QWidget* parent = nullptr);

    QLabel* lblinfo = nullptr;
    QProgressBar* pg = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdUpDat = nullptr;
    QPushButton* cmdChkActEnt = nullptr;
    QPushButton* cmdChkDrName = nullptr;
    QPushButton* cmdBillWise = nullptr;
    QPushButton* cmdChkUnits = nullptr;
    QPushButton* cmdClose = nullptr;

    // Gives whether every database was brought up to date.
    bool cmdUpdate_Click();
    // Gives whether the repair run was kept.
    bool cmdUpDat_Click();
    // Each gives whether its check ran and was kept.
    bool cmdChkActEnt_Click();
    bool cmdChkDrName_Click();
    bool cmdChkUnits_Click();
    // Gives whether the bill-wise check was kept.
    bool cmdBillWise_Click();

private:
    // Runs work with the bar and the step label, the other buttons off and
    // Close as its Cancel; a failure shows its box. Gives whether it was kept.
    bool run(const QString& label, const std::function<void(const YearEnd::Progress&)>& work);

    AppState& m_st;
    YearRun::RunState m_run;
};
