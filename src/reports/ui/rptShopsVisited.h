// Shops visited: the choice of an account group, all salesmen or one, and a
// period (rptShopsVisited), and the list of the group's accounts with their
// bills and first bill date (frmShopsVisited), computed once when the list
// opens and printed as text or graphics.
#pragma once

#include "core/AppState.h"
#include "printing/ui/ReportWindow.h"
#include "reports/ShopsVisited.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>
#include <QWidget>

class DateField;

class frmShopsVisited : public ReportWindow {
    Q_OBJECT
public:
    // salesman: the chosen salesman's name; empty for all salesmen.
    frmShopsVisited(AppState& st, const ShopsVisited::Choice& c, const QString& group, const QString& salesman,
                    QProgressBar* progress, QWidget* parent = nullptr);

    void FillList(QProgressBar* progress);
    void cmdPrint_Click();

    QLabel* lblHead1 = nullptr;
    QLabel* lblHead2 = nullptr;
    QTreeWidget* lvwName = nullptr;
    QGroupBox* fraPrint = nullptr;
    QRadioButton* OptTxtMode = nullptr;
    QRadioButton* OptGrphMode = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    ShopsVisited::Choice m_choice;
    QString m_printHeading;
};

class rptShopsVisited : public QWidget {
    Q_OBJECT
public:
    explicit rptShopsVisited(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();
    frmShopsVisited* result() const { return m_result; }

    QComboBox* cmbGrpName = nullptr;
    QGroupBox* fraSalesman = nullptr;
    QRadioButton* optAll = nullptr;
    QRadioButton* optSelected = nullptr;
    QLabel* lblsalesman = nullptr;
    QComboBox* cmbSalesman = nullptr;
    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QProgressBar* PgbPro = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    AppState& m_st;
    QPointer<frmShopsVisited> m_result;
};
