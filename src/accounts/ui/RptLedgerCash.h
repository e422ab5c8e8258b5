// "Cash Ledger": the cash book of a cash account, balances struck per day or
// per month, shown on its screen, printed as text to the printer port or
// drawn on the system printer, or written as text into a file.
#pragma once

#include "accounts/CashBook.h"
#include "accounts/ui/RptLedger.h"

class frmLedgerCash;

class RptLedgerCash : public RptLedger {
    Q_OBJECT
public:
    explicit RptLedgerCash(AppState& st, QWidget* parent = nullptr);

    QString PrintText(int firstPage) const override;
    CashBook::Breaks breaks() const;

    QGroupBox* frBal = nullptr;
    QRadioButton* optBal0 = nullptr;  // "&Daily"
    QRadioButton* optBal1 = nullptr;  // "&Monthly"
    QPointer<frmLedgerCash> cashScreen;

protected:
    void showScreen() override;
    QString textFileName() const override { return QStringLiteral("CashLedger.txt"); }
    void reportFile(int firstPage) override;
    // The book shown from its first days' rows; the rest are made, kept and
    // written as the run before the event loop runs again.
    void showBeforeWriting() override;

private:
    QString heading() const;
    // The cash screen shown, raised and painted.
    void raiseScreen();
};
