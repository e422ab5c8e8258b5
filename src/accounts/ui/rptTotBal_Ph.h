// The receipts and payments account window: for a period, every grouped
// account's opening balance, debits, credits and closing balance over all
// cost centres, to the four-column screen (frmTotBal_Ph), the text printer
// ("TotBal.txt"), the report preview or a text file. With intDecide other
// than 1 it is a plain trial balance as on one date.
#pragma once

#include "accounts/ui/FinalAccountsOutput.h"
#include "core/ui/WidgetsFwd.h"
#include "core/ui/WorkRun.h"

#include <QPointer>

namespace LedgerBook {
enum class Key;
}

class frmTotBal_Ph;
struct OpenRequest;

class rptTotBal_Ph : public FinalAccountsWindow {
    Q_OBJECT
public:
    rptTotBal_Ph(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    ~rptTotBal_Ph() override;

    // Builds the run of the period (or the date) into TBStd.
    bool PopTBStd();
    // The text print of the run: the closing balances, headed by the date
    // they stand at.
    QString PrintTotBal() const;
    void cmdOk_Click();
    // The date the closing balances stand at: the end of the period, or the
    // one date of the plain trial balance.
    QDate balanceDate() const;

    int intDecide = 1;
    long long lngTBWrkId = 0;

    QLabel* lblTo = nullptr;
    QLineEdit* txtActCode = nullptr;
    QComboBox* cmbActName = nullptr;
    QCheckBox* chkDet = nullptr;
    QPointer<frmTotBal_Ph> screen;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool receipts() const { return intDecide == 1; }
    void checkActCode();
    void checkActName();
    // The cash or bank account of that code or name; 0 when there is none.
    long long cashOrBankAccount(LedgerBook::Key key, const QString& text);
    WorkRun m_run;
};
