// The stand-alone return windows with batches on the document frame: the
// sales return (FrmSalRetPhrm, kind 96) and the purchase return
// (FrmPurRetPhrm, kind 97), one window whose kind table says what differs;
// FrmPurRetPhrmDG is the purchase return with a godown on each line.
// They number, find, browse, show, edit, save, delete and print returns;
// the sales return copies an old sales bill typed in "Old Bill No :".
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "returns/PhrmReturnDoc.h"
#include "returns/PhrmReturnLines.h"
#include "sales/ProductChoice.h"
#include "trade/TradeLine.h"
#include "trade/ui/DispatchBoxes.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <functional>

struct OpenRequest;
class QComboBox;
class QLabel;
class QLineEdit;

class FrmRetPhrm : public TradeDocWindow, public TradeFooterBoxes, public DispatchBoxes {
    Q_OBJECT
public:
    FrmRetPhrm(AppState& st, const OpenRequest& req, int docId, QWidget* parent = nullptr, bool lineGodown = false);

    struct State : DocFrame::State {
        TradeDoc::Links links;   // the voucher, stock header and links of the return shown
        QList<TradeLine> lines;  // the lines, then the empty entry row
        bool blnSaved = false;   // the last save committed
        bool oneGodown = true;   // Edit and Delete refuse while false
        long long loadedPartyId = 0;
        QDate loadedDate;
        long long billSpId = 0;        // the old bill returned against
        long long linesGdnId = 0;      // the godown the lines are in
        PhrmReturnDoc::Totals totals;  // the footer's figures, from the last run or as loaded
    };
    State state;
    PhrmReturnDoc::Options options;
    const PhrmReturnDoc::Kind& kind;

    // The grid's columns of the kind: title (its width in characters) and alignment.
    struct Column {
        QString header;
        bool right = false;
    };
    static QList<Column> Columns(const AppState& st, const PhrmReturnDoc::Kind& k);
    static QList<Column> Columns(const AppState& st, int docId) { return Columns(st, PhrmReturnDoc::KindOf(docId)); }
    static QString CellText(const PhrmReturnDoc::Kind& k, const TradeLine& l, int col);
    static QString CellText(int docId, const TradeLine& l, int col)
    {
        return CellText(PhrmReturnDoc::KindOf(docId), l, col);
    }

    void ResetDoc();
    void DisplayDoc(const PhrmReturnDoc::Loaded& d);
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdDelete_Click();
    void cmdPrint_Click();
    void CmdCancel_Click();
    // The old bill typed in TxtBillNo copied in, after the questions.
    void TxtBillNo_Validate();
    // The return on screen as the save takes it.
    PhrmReturnDoc::Input saveInput() const;
    // The footer's gross, net and rounded net from the lines and the boxes.
    void CalFooter();

    // The print dialog (RptPhrmBill) with its caption; tests replace it.
    std::function<void(const QString& caption, const PrintRequest& request)> printDialog;
    // The product selection dialog (FrmPrdSelect) seeded with the text;
    // tests replace it.
    std::function<ProductChoice::Chosen(const QString& seed)> pickProduct;
    // The batch pop-up (frmPhrmQtyNew) of a purchase return's line: writes
    // the chosen batch into the row, or its balance 0 when cancelled; tests
    // replace it.
    std::function<void(int row)> pickBatch;
    // The line rules of the window's settings; with a godown per line the
    // line tax is always a percentage of the amount less discount.
    PhrmReturnLines::Rules lineRules() const
    {
        return kind.lineGodown ? PhrmReturnLines::Rules{2, 2}
                               : PhrmReturnLines::Rules{options.taxPos, options.taxOnWhat};
    }

    // --- controls (the number bar, party, godown, cost and due fields are the frame's)
    QLineEdit* TxtBillNo = nullptr;  // sales return
    DateField* dtpBillDt = nullptr;
    QLineEdit* TxtDcNo = nullptr;  // purchase return: the dispatch block (and the DispatchBoxes)
    DateField* DTPDCDate = nullptr;
    QLineEdit* txtRmk = nullptr;
    QComboBox* CboGdnLine = nullptr;  // the line's godown (godown per line)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void Fg_KeyPress(int key) override;
    void DTPFgDate_Enter() override;
    bool checkGridRow(int row) override;
    bool numberColumn(int col) const override;
    bool listEditorEvent(QObject* watched, QEvent* event) override;
    void linesChanged() override { CalFooter(); }
    bool lineRemovable(int row) override;
    bool cellTyped(int col, const QString& text) override;
    void typedCellDone(int col) override;

private:
    void build();
    void checkFocus(const PhrmReturnDoc::CheckResult& c);

    int docKind() const override { return kind.docId; }
    void clearDoc() override;
    void setDefaults() override { ResetDoc(); }
    bool showDocument(long long id, const QString& label) override;
    bool showSearched(long long id) override { return showDocument(id, QStringLiteral("Searching ")); }
    void enterNew() override;
    void beforeSearch() override { putNumberBack(QStringLiteral("Validating ")); }
    int partyAddKind() const override { return kind.inward ? 4 : 5; }
    bool godownTaken(long long id) override;

    // --- line entry
    bool sales() const { return kind.docId == PhrmReturnDoc::KindSalesReturn; }
    int lastCol() const;
    int fieldCol(TradeLines::Field field) const;
    TradeLines::Field fieldAt(int col) const;
    void moveRight();
    bool productByCode(int row, const QString& text);
    void productByName(int row, int key);
    void fillLine(int row, long long prdId);
    void chooseBatch(int row);
    // The batch-use test of a sales return's saved batch line: may the
    // return hold qty of the batch in that unit, in the header's godown or
    // the one given? Says why not.
    bool batchAllows(const TradeLine& l, int unitId, double qty, long long gdnId = -1);
    PhrmReturnLines::FillArgs fillArgs() const;
    void unitChosen(int row);
    void taxKindChosen(int row);
    // The line's godown: the location's godowns with the product's stock in
    // each; choosing one reprices the line and, for a batch product, opens
    // the batch pop-up for that godown.
    void openGodownList(int row, int key);
    void godownChosen(int row);
    // The godown the line's goods leave from.
    long long lineGodownOf(const TradeLine& l) const;

    QDate m_checkDate;     // the date the batch-use test starts from
    PrintRequest m_saved;  // the print of the return the last save committed
};

class FrmSalRetPhrm : public FrmRetPhrm {
    Q_OBJECT
public:
    FrmSalRetPhrm(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};

class FrmPurRetPhrm : public FrmRetPhrm {
    Q_OBJECT
public:
    FrmPurRetPhrm(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};

class FrmPurRetPhrmDG : public FrmRetPhrm {
    Q_OBJECT
public:
    FrmPurRetPhrmDG(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};
