// "Reprocess Entries": the stock journal of chosen document kinds over a
// date range, or the whole batch register, rebuilt from the saved documents.
#pragma once

#include "admin/ui/YearRun.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>
#include <QWidget>

class DateField;

class frmReproc : public QWidget {
    Q_OBJECT
public:
    explicit frmReproc(AppState& st, QWidget* parent = nullptr);

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QCheckBox* chkCounter = nullptr;
    QCheckBox* chkSalPhrm = nullptr;
    QCheckBox* chkSalPhrmRet = nullptr;
    QCheckBox* chkSalRetAmber = nullptr;
    QCheckBox* chkDCPhrm = nullptr;
    QCheckBox* chkSalStd = nullptr;
    QCheckBox* chkPurRet = nullptr;
    QCheckBox* chkPurPhrm = nullptr;
    QCheckBox* chkPurRetAmb = nullptr;
    QCheckBox* chkRepBatch = nullptr;
    QPushButton* cmdProc = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* pg = nullptr;
    QLabel* lblInfo = nullptr;

    // The kinds of the ticked options, in the window's order.
    QList<int> DocIds() const;
    // Give whether the run was kept.
    bool cmdProc_Click();
    bool cmdReset_Click();
    bool ReprocessDocuments();
    bool ReprocessBatchStock();

private:
    bool anyTicked() const;

    AppState& m_st;
    YearRun::RunState m_run;
};
