// "Recalculate Utility": recalculates the values of the saved documents of
// the ticked kinds in a date range and posts their vouchers again, and
// re-posts the patti entries; "Reset" deletes a kind's account entries.
#pragma once

#include "admin/Recalc.h"
#include "admin/ui/YearRun.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class DateField;

class FrmRecalc : public QWidget {
    Q_OBJECT
public:
    explicit FrmRecalc(AppState& st, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QCheckBox* ChkSales = nullptr;
    QCheckBox* ChkSalRet = nullptr;
    QCheckBox* ChkPur = nullptr;
    QCheckBox* ChkPurRet = nullptr;
    QCheckBox* chkSalEx = nullptr;
    QCheckBox* chkSalExTrd = nullptr;
    QCheckBox* ChkPurExc = nullptr;
    QCheckBox* chkPatti = nullptr;
    QCheckBox* ChkDc = nullptr;
    QCheckBox* ChkGRN = nullptr;
    QCheckBox* chkPickTax = nullptr;
    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* CmdReCalc = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;

    int intRecalcDocType = 0;
    bool blnRecalcDone = false;

    void InitWindow();
    // Gives whether the run was kept (a failed or cancelled run rolls back).
    bool CmdReCalc_Click();
    void cmdReset_Click();

private:
    QCheckBox* boxOf(Recalc::Family f) const;

    AppState& m_st;
    YearRun::RunState m_run;
};
