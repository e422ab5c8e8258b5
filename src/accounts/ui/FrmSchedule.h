// The schedule screen: one schedule or outstanding-list run of TBStd as a
// list by group, with each group's total and the grand total, printed as
// text or on the printer. A schedule has no drill-down.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class FrmSchedule : public QWidget {
    Q_OBJECT
public:
    // heading: the schedule window's caption, " As on Date : " and the date.
    FrmSchedule(AppState& st, Connection& cnDatWk, long long runId, const QString& heading, QWidget* parent = nullptr);

    void PopListView();
    void cmdPrint_Click();
    // The heading line of the list print.
    const QString& printHeading() const { return m_printHeading; }

    QLabel* lblHdng = nullptr;
    QTreeWidget* lvwTotBal = nullptr;
    QRadioButton* optText = nullptr;
    QRadioButton* optWin = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& m_st;
    Connection& m_cnDatWk;
    long long m_runId;
    QString m_printHeading;
};
