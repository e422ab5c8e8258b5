// "Generate Year": adds the year after the open one (or before it) to the
// open company, carrying balances, stock and open items into a next year.
#pragma once

#include "admin/YearEnd.h"
#include "admin/ui/YearRun.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>
#include <QWidget>
#include <array>

class DateField;
class frmHelp;

class frmGenYear : public QWidget {
    Q_OBJECT
public:
    explicit frmGenYear(AppState& st, QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> optYear{};
    QCheckBox* ChOvrWrt = nullptr;
    QCheckBox* ChClD = nullptr;
    DateField* DTPClDate = nullptr;
    QCheckBox* chActBal = nullptr;
    QCheckBox* chPrdStk = nullptr;
    QCheckBox* chAgA = nullptr;
    std::array<QRadioButton*, 5> OptVal{};
    QLabel* lblCompName = nullptr;
    QLabel* lblCurDate = nullptr;
    QLabel* lblNextDate = nullptr;
    QPlainTextEdit* PicPrg = nullptr;
    QProgressBar* PrgBar = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* CmdHelp = nullptr;

    // The proposed period.
    QDate dtNxtFrDt;
    QDate dtNxtToDt;

    void optYear_Click(int index);
    void ChClD_Click();
    void DTPClDate_Change();
    void ChOvrWrt_Click();
    // Gives whether a year was generated.
    bool cmdGenerate_Click();
    bool CheckNewYear();
    // Shows the help window (one at a time).
    void CmdHelp_Click();

    QPointer<frmHelp> help;

private:
    void propose(const YearEnd::Period& p);
    void print(const QString& line);

    AppState& m_st;
    YearRun::RunState m_run;
};
