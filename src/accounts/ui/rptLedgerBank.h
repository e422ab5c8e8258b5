// "Bank Ledger": the book of one bank account for a period and a cost centre,
// built into a run of ActLedg and shown on the ledger screen, printed as text
// to the printer port, drawn on the system printer, or written as text into a
// file of the program folder.
#pragma once

#include "accounts/ui/RptLedger.h"

class rptLedgerBank : public RptLedger {
    Q_OBJECT
public:
    explicit rptLedgerBank(AppState& st, QWidget* parent = nullptr);

    // Only the dates' order is checked: with no account the book of account 0
    // is built (its opening row alone).
    bool ValidateInput() override;

protected:
    LedgerBook::Book book() const override { return LedgerBook::Book::Bank; }
    QString printTitle() const override { return QStringLiteral("  Bank Ledger of "); }
    QString textFileName() const override { return QStringLiteral("BnkLedger.txt"); }
    void reportFile(int firstPage) override;
};
