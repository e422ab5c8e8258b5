// "Party Wise Stock Ledger Report": the stock moved between the company and
// one party, for one product or every product of the party's documents,
// with the party-wise opening, to the screen, the printer or a file.
#pragma once

#include "inventory/ui/StockReportFrame.h"
#include "stock/PartyLedger.h"

class QLineEdit;

class RptStkLdgParty : public StockReportFrame {
    Q_OBJECT
public:
    explicit RptStkLdgParty(AppState& st, QWidget* parent = nullptr);

    long long partyId() const { return m_partyId; }
    bool CmbParty_Validate();
    bool TxtParty_Validate();
    void optPrd_Click();
    bool Validate();
    PartyLedger::Choice choice() const;
    bool InsertStockRecord();
    void cmdOk_Click();

    QLineEdit* TxtParty = nullptr;
    QComboBox* CmbParty = nullptr;
    QRadioButton* OptPrd0 = nullptr;  // "All"
    QRadioButton* OptPrd1 = nullptr;  // "Selected"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long long m_partyId = 0;
};
