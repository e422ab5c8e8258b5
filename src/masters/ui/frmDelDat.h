// "Delete Data": empties chosen kinds of data of the open company and year.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class DateField;

class frmDelDat : public QDialog {
    Q_OBJECT
public:
    explicit frmDelDat(AppState& st, QWidget* parent = nullptr);

    // One of these is checked at a time; cmdYes_Click turns it into the option of the run.
    QRadioButton *optActTrn = nullptr, *optPrdTrn = nullptr, *optTrn = nullptr, *optCashTrn = nullptr,
                 *optDelTrnNoOp = nullptr, *optOpStk = nullptr, *optDelPrdRate = nullptr;
    // Kept in the same order as in enableKinds and in the request's kinds.
    QCheckBox *ChkSale = nullptr, *ChkSalRet = nullptr, *ChkPurchase = nullptr, *ChkPurRet = nullptr, *ChkDC = nullptr,
              *ChkGRN = nullptr, *ChkRec = nullptr, *ChkPay = nullptr;
    DateField* dtpDate = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QLabel* Label1 = nullptr;

    // True only after a completed run; a No answer or a DbError gives false and leaves the window
    // open.
    bool cmdYes_Click();

private:
    void enableKinds(bool on);
    // Held by reference, so it must outlive the dialog.
    AppState& m_st;
};
