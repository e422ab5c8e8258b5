// "Bill Wise Account Adjustment": one party's unadjusted debit and credit
// items, settled against each other outside any document; the items that
// carry adjustments with those adjustments, their removal, and the reset of
// all the party's adjustments. The tag of TxtParty holds the party loaded.
#pragma once

#include "accounts/AccountAdjust.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

template <class Row>
class RowsModel;

class FrmBilAdjAct : public QWidget {
    Q_OBJECT
public:
    explicit FrmBilAdjAct(AppState& st, QWidget* parent = nullptr);

    void ClearEditState();
    void OpenConnections();
    void LoadParties();
    // The party by code (TxtParty) or by name (CboParty, Show); false when
    // refused, the focus then stays in the box.
    bool ValidatePartyCode();
    bool ValidatePartyName();
    void cmdShow_Click();
    void LoadPartyItems();
    void RecalcTotals();
    void ShowDebitEditor(const QString& seed);
    void ShowCreditEditor(const QString& seed);
    void CmdAdjust_Click();
    void LoadAdjustmentDetail(int billRow);
    void CmdRemove_Click();
    void cmdReset_Click();
    // False when the reset failed (reported, nothing changed).
    bool ResetPartyItems();

    // The party loaded; 0 for none.
    long long partyId() const { return m_state.actId; }
    const AccountAdjust::State& state() const { return m_state; }

    // Columns of the four lists: a tick in SrNo; the id and the original
    // amount hidden.
    enum Col { ColSrNo = 0, ColDate, ColDocNo, ColType, ColAmount, ColId, ColOriAmt, ColCount };
    using List = RowsModel<AccountAdjust::ListRow>;

    QLabel* lblAcc = nullptr;
    QLineEdit* TxtParty = nullptr;
    QComboBox* CboParty = nullptr;
    QPushButton* cmdShow = nullptr;
    QTableView* LUnAdDr = nullptr;
    QTableView* LUnAdCr = nullptr;
    QTableView* LToAd = nullptr;
    QTableView* LAdj = nullptr;
    QLabel* lblTotDr = nullptr;
    QLabel* lblTotCr = nullptr;
    QLineEdit* TxtDr = nullptr;
    QLineEdit* txtGrid = nullptr;
    QPushButton* CmdAdjust = nullptr;
    QPushButton* CmdRemove = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* CmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* makeList(const QString& name, List* model);
    bool validateParty(QWidget* box);
    // Shows a party found in one box in the other box.
    void showOtherBox(QWidget* box, long long actId, const QString& text);
    void setParty(long long actId);
    void clearParty();
    void render();
    void showEditor(AccountAdjust::Side side, const QString& seed);
    void hideEditor(QLineEdit* editor);
    void toggleCurrent(QTableView* list);
    bool listKey(AccountAdjust::Side side, QKeyEvent* ke);
    bool editorKey(AccountAdjust::Side side, QKeyEvent* ke);
    void commitEditor(AccountAdjust::Side side);
    QLineEdit* editorOf(AccountAdjust::Side side) const;
    QTableView* listOf(AccountAdjust::Side side) const;

    AppState& m_st;
    Connection* m_mst = nullptr;
    Connection* m_yr = nullptr;
    AccountAdjust::State m_state;
    List* m_debits = nullptr;
    List* m_credits = nullptr;
    List* m_bills = nullptr;
    List* m_detail = nullptr;
    bool m_busy = false;  // a message is up or an editor is being closed
};
