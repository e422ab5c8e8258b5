// The trial balance screen: one run of TBStd as a list of groups with their
// accounts and totals, the accounts without a group, and the grand total.
#pragma once

#include "accounts/FinalAccounts.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmTotBal : public QWidget {
    Q_OBJECT
public:
    frmTotBal(AppState& st, long long runId, long long costId, const QString& caption, QWidget* parent = nullptr);

    void PopTotBal();
    // Opens the drill-down for the group or account of the chosen row.
    void DrillDown();

    long long intCostIdTB = 0;
    QTreeWidget* lvwTotBal = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& m_st;
    long long m_runId;
};
