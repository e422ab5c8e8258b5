// "Update Database": the structure update of the open company's databases,
// the data repair run over its open year and the smaller checks.
#pragma once

#include "core/AppState.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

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

private:
    AppState& m_st;
    bool m_running = false;
    bool m_cancel = false;
};
