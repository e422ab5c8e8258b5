// "Print Multi Ledger": the ledgers of every account of a group, or of the
// company, for a period and a cost centre, printed in one run: as text to the
// printer port account by account, drawn on the system printer as one job,
// or through the ledger's report file account by account.
#pragma once

#include "accounts/ui/RptLedger.h"

class RptLedgerMulti : public RptLedger {
    Q_OBJECT
public:
    explicit RptLedgerMulti(AppState& st, QWidget* parent = nullptr);

    bool ValidateInput() override;
    void cmdOk_Click() override;

    QCheckBox* chkAll = nullptr;
    QRadioButton* optWinModeFile = nullptr;
    // The sheet height the graphics print breaks by (twips).
    int sheetHeight = 0;

protected:
    QString accountName() const override { return m_printing; }

    long long findByCode(const QString& code) override;
    long long findByName(const QString& name) override;
    QString codeOf(long long id) override;
    QString nameOf(long long id) override;

private:
    QString m_printing;  // the account whose ledger is being printed
};
