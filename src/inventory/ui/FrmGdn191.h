// The transfer window: product and batch lines moved from a From godown and
// cost centre to a To godown and cost centre, saved as an issue and a
// receipt under one prefix and number. It numbers, finds, browses, shows,
// edits, deletes and prints transfers on the document frame.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "inventory/TransferDoc.h"
#include "inventory/TransferSave.h"
#include "inventory/ui/StockDocWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

struct OpenRequest;

class FrmGdn191 : public StockDocWindow {
    Q_OBJECT
public:
    FrmGdn191(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    ~FrmGdn191() override;

    struct State : DocFrame::State {
        QList<TransferDoc::Line> lines;  // the last is the empty entry row
        TransferDoc::Loaded shown;       // the transfer shown, its ids and sides
        long long intLinesGdnId = 0;     // the From godown the lines were entered for
        long long frGdnId = 0, frCostId = 0, toGdnId = 0, toCostId = 0;
        long long frActId = 0, toActId = 0;  // the sides' accounts, never picked: their pickers stay hidden
        bool blnGridCommit = false;
        double net = 0;
    };
    State state;
    TransferDoc::Options options;

    // The batch pop-up for a line (tests replace it); it leaves the line's
    // balance (column 19) 0 when no batch was chosen.
    std::function<void(int row)> chooseBatch;

    // Commands.
    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool SaveTransfer();
    void CmdsavePrint_Click();

    // Header checks; false keeps the focus in the list.
    bool ValidateFrGdn();
    bool ValidateToGdn();
    bool ValidateFrCost();
    bool ValidateToCost();

    void Calculating();

    QGroupBox* FrFrom = nullptr;
    QGroupBox* FrTo = nullptr;
    QComboBox* CboFrGdn = nullptr;
    QComboBox* CboFrCost = nullptr;
    QComboBox* CboToGdn = nullptr;
    QComboBox* CboToCost = nullptr;
    // The account picker of each side: hidden, so a transfer names no account.
    QLineEdit* TxtFrParty = nullptr;
    QComboBox* CmbFrParty = nullptr;
    QLabel* LblFrPrty = nullptr;
    QLineEdit* TxtToParty = nullptr;
    QComboBox* CmbToParty = nullptr;
    QLabel* LblToPrty = nullptr;
    QLabel* LblTot = nullptr;
    QLabel* LblNet = nullptr;

protected:
    int docKind() const override { return TransferDoc::KindIssue; }
    int partyAddKind() const override { return 0; }
    long long readFind(const QString& prefix, long long no) override;
    void clearDoc() override;
    void setDefaults() override;
    bool showDocument(long long id, const QString& label) override { return showTransfer(id, label); }

    void lineKey(int row, int col, int key) override;
    void txtGrid_Enter() override;
    void DTPFgDate_Enter() override;
    void listEditor_Enter(QComboBox* list) override;
    bool numberColumn(int col) const override;
    bool editorKeyed() const override { return state.blnGridCommit; }
    void gridFocusIn() override;
    void productByName() override;
    bool lineHasProduct(int row) const override;
    void removeLine(int row) override;
    void fieldFocusIn(QObject* field) override;
    bool validCell(int row, int col, const QString& text) override;
    int lineCount() const override { return int(state.lines.size()); }

private:
    void build();
    void populateLists();
    // The cost centres of both sides, refilled only when the master changed (the typed text kept).
    void fillCostLists();
    void setLines(QList<TransferDoc::Line> lines);
    void refreshGrid();
    bool showTransfer(long long issueId, const QString& label);
    void showSides();
    void moveRight();
    TransferDoc::Fill fillOf(long long rateGdnId, bool lookUpTax) const;
    // The product fill of a line, its batch, and the line's removal when no batch was chosen.
    void fillLine(int row, long long prdId, long long rateGdnId, bool lookUpTax);
    void openList(QComboBox* list, int key);
    // The stock rates of a line without batch control follow its typed batch and expiry.
    void batchTyped(int row);
    bool listCheck(QComboBox* cbo, long long& kept, bool godown);

    EntryGridModel<TransferDoc::Line>* m_grid = nullptr;
    int m_columnKind[TransferDoc::ColCount] = {};
};
