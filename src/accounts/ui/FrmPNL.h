// The profit and loss account (FrmPNL) and the balance sheet (FrmBS) on
// screen: one run of PLStd as a two-column list, with the gross and net
// results of the profit and loss account or the totals of the balance sheet.
#pragma once

#include "accounts/FinalAccounts.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class FrmPNL : public QWidget {
    Q_OBJECT
public:
    FrmPNL(AppState& st, long long runId, const QString& heading, QWidget* parent = nullptr);

    void FillList();
    // The left and right entries of the chosen line in lstAct.
    void OpenLine();
    // The drill-down of the chosen entry of lstAct.
    void DrillDown();

    QString strPLBS = QStringLiteral("PNL");
    long long intCostIdPNL = 0;
    QLabel* lblHdng = nullptr;
    QTreeWidget* LvwPNL = nullptr;
    QListWidget* lstAct = nullptr;
    QString lstActTag = QStringLiteral("00");
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    FrmPNL(AppState& st, long long runId, const QString& heading, bool balanceSheet, QWidget* parent);

private:
    AppState& m_st;
    long long m_runId;
    bool m_balanceSheet;
};

class FrmBS : public FrmPNL {
    Q_OBJECT
public:
    FrmBS(AppState& st, long long runId, const QString& heading, QWidget* parent = nullptr);
};
