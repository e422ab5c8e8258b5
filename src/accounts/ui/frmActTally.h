// The account drill-down: the accounts of a group, the twelve months of an
// account with a chart of its month-end balances, the days of a month, the
// voucher lines of a day and at last the voucher or document itself. One
// window, refilled by every opener; Esc steps back a level.
#pragma once

#include "accounts/ActTally.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

// The month-end balances of the year level, painted as a line over twelve
// labelled points.
class BalanceChart : public QWidget {
    Q_OBJECT
public:
    explicit BalanceChart(QWidget* parent = nullptr);
    void setPoints(const QList<double>& values, const QStringList& labels);
    const QList<double>& values() const { return m_values; }
    const QStringList& labels() const { return m_labels; }
    QString title = QStringLiteral("Months");

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<double> m_values;
    QStringList m_labels;
};

class frmActTally : public QWidget {
    Q_OBJECT
public:
    explicit frmActTally(AppState& st, QWidget* parent = nullptr);

    // The single window, made and put into the main window when needed.
    static frmActTally* instance(AppState& st);
    // The openers' protocol: the accounts of a group ("ACT") or the months
    // of an account ("YER") for the cost centre (0 all); shows the window.
    static frmActTally* OpenGroup(AppState& st, long long costId, long long grpId);
    static frmActTally* OpenAccount(AppState& st, long long costId, long long actId);

    void DecideDisp();
    void PopAccounts();
    void PopMonths();
    void PopDays();
    void PopVouchers();

    long long intCostIdACT = 0;
    QLineEdit* txtAct[2] = {nullptr, nullptr};
    QLineEdit* txtActGrp = nullptr;
    QLineEdit* txtMonthName = nullptr;
    QLineEdit* txtMonth = nullptr;
    QLineEdit* txtYear = nullptr;
    QLineEdit* txtDay = nullptr;
    QLabel* lblCostName = nullptr;
    QLabel* lblGrp = nullptr;
    QLabel* lblAct = nullptr;
    QLabel* lblMonth = nullptr;
    QLabel* lblDay = nullptr;
    QLabel* picMsg = nullptr;
    QProgressBar* pg = nullptr;
    BalanceChart* chrt1 = nullptr;
    QTreeWidget* lwActGrp = nullptr;
    QTreeWidget* lwAct = nullptr;
    QTreeWidget* lwYear = nullptr;
    QTreeWidget* lwMonth = nullptr;
    QTreeWidget* lwDay = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showOnly(QTreeWidget* list);
    void setCostCaption();
    // Click or Enter on a list, Esc in it.
    void choose(QTreeWidget* list);
    void back(QTreeWidget* list);
    long long actId() const;
    long long grpId() const;

    AppState& m_st;
};
