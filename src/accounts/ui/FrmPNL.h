// The profit and loss account (FrmPNL) and the balance sheet (FrmBS) on
// screen: one run of PLStd as a two-column list, with the gross and net
// results of the profit and loss account or the totals of the balance sheet.
#pragma once

#include "accounts/FinalAccounts.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;

class FrmPNL : public QWidget {
    Q_OBJECT
public:
    FrmPNL(AppState& st, long long runId, const QString& heading, QWidget* parent = nullptr);

    void FillList();

    QString strPLBS = QStringLiteral("PNL");
    long long intCostIdPNL = 0;
    QLabel* lblHdng = nullptr;
    QTreeWidget* LvwPNL = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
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
