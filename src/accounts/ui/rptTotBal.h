// The trial balance window: the balances of every account as on a date for
// one cost centre or all of them, to the screen (frmTotBal), the text
// printer ("TotBal.txt"), the report preview or a text file.
#pragma once

#include "accounts/ui/FinalAccountsOutput.h"

#include <QPointer>

class QComboBox;
class frmTotBal;

class rptTotBal : public FinalAccountsWindow {
    Q_OBJECT
public:
    explicit rptTotBal(AppState& st, QWidget* parent = nullptr);

    // Builds the run of the chosen date and cost centre into TBStd.
    bool PopTBStd();
    // The text print of the run.
    QString PrintTotBal() const;
    void cmdOk_Click();

    long long lngTBWrkId = 0;

    QComboBox* cboCost = nullptr;
    QPointer<frmTotBal> screen;
};
