// The receipts and payments screen: one four-column run of TBStd as a list
// of groups with their accounts' opening balances, debits, credits and
// closing balances, the groups' debit and credit totals and the grand
// totals; with intDecide other than 1 the two-column trial balance list.
// Enter or a double click opens the account drill-down.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "core/ui/WidgetsFwd.h"

#include <QDate>
#include <QWidget>

class frmTotBal_Ph : public QWidget {
    Q_OBJECT
public:
    // from and to: the period (the plain trial balance reads to alone).
    frmTotBal_Ph(AppState& st, int decide, long long runId, const QDate& from, const QDate& to,
                 QWidget* parent = nullptr);

    void PopulatingRP();
    void PopulatingTB();
    // Opens the drill-down for the group or account of the chosen row, over
    // all cost centres as the run.
    void DrillDown();
    void cmdPrint_Click();
    // The list as the list print reads it, with its heading line.
    LvwReport report() const;

    int intDecide = 1;
    QTreeWidget* lvwTotBal = nullptr;
    QPushButton* cmdPrint = nullptr;
    QRadioButton* optWinMode = nullptr;
    QRadioButton* optText = nullptr;
    QRadioButton* optLandscape = nullptr;
    QRadioButton* optPortate = nullptr;
    QPushButton* cmdPrnSet = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& m_st;
    long long m_runId;
    QString m_tag;
};
