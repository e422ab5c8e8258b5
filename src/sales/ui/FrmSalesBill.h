// The standard sales bill window (kind 7): FrmSalesBill with one godown for
// the bill, FrmSalesBillDG with a godown on each line; one window on the
// document frame, the godown column its kind's difference. It numbers,
// finds, browses, shows, edits, saves, deletes and prints bills, and reads a
// delivery challan into a new bill; the bill's rules are SalesBillDoc's.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "sales/SalesBillDoc.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <functional>

struct OpenRequest;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

class FrmSalesBill : public TradeDocWindow, public TradeFooterBoxes {
    Q_OBJECT
public:
    FrmSalesBill(AppState& st, const OpenRequest& req, SalesBillDoc::Variant v, QWidget* parent = nullptr);
    ~FrmSalesBill() override;

    struct State : DocFrame::State {
        QList<TradeLine> lines;  // the last is the empty entry row
        SalesBillDoc::Bill loaded;
        bool blnSaved = false;
        bool blnCellCommitted = false;
        int intFooterEdit = TradeFooter::None;
        SalesBillDoc::Totals totals;
    };
    State state;
    const SalesBillDoc::Variant variant;
    SalesBillDoc::Settings settings;

    // The print dialog of the bill in glngSpId (tests replace it).
    std::function<void()> printDialog;

    // A grid column: its heading, the line's field, its editing kind (0 code,
    // 1 number, 2 list, 3 read-only) and whether it shows an amount.
    struct Column {
        QString heading;
        TradeLines::Field field;
        int kind;
        bool amount;
    };
    const QList<Column>& columns() const { return m_cols; }
    int column(TradeLines::Field f) const;

    void CmdEdit_Click();
    void CmdCancel_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdClose_Click();
    bool TxtDcNo_Validate();
    void CalNet(int code = TradeFooter::None);
    // A grid cell's text committed as the editor would: false refuses it.
    bool commitCell(int row, int col, const QString& text);
    SalesBillDoc::Bill input() const;

    QRadioButton* optCash = nullptr;
    QRadioButton* optCredit = nullptr;
    QLineEdit* TxtDcNo = nullptr;
    DateField* DTPDCDate = nullptr;
    QCheckBox* ChkUpStk = nullptr;
    QComboBox* CmbFrieghtType = nullptr;
    QLineEdit* TxtFrieghtValue = nullptr;
    QLineEdit* TxtOrderNo = nullptr;
    DateField* DTPOrderDate = nullptr;
    QLineEdit* TxtDispDocNo = nullptr;
    DateField* DTPDispDocDate = nullptr;
    QLineEdit* TxtDispTrue = nullptr;
    QLineEdit* TxtDestination = nullptr;
    QLineEdit* TxtTermDelevary = nullptr;
    QPlainTextEdit* txtRmk = nullptr;
    QLineEdit* TxtRound = nullptr;
    QComboBox* cmbPrd = nullptr;
    QComboBox* cmbPrdTax = nullptr;   // the line's tax type
    QComboBox* cmbLineGdn = nullptr;  // the line's godown (godown-per-line window)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    int docKind() const override { return SalesBillDoc::Kind; }
    int partyAddKind() const override { return 4; }
    void clearDoc() override;
    void setDefaults() override;
    void showBrowsed(long long id, const QString& label) override;
    bool showFound(long long id) override;
    bool showSearched(long long id) override;
    void enterNew() override;
    void beforeSearch() override;

    bool cashParties() const override;
    void Fg_KeyPress(int key) override;
    void Fg_KeyDown() override;
    bool checkGridRow(int row) override;
    void txtGrid_Enter() override;
    bool numberColumn(int col) const override;
    bool editorKeyed() const override { return state.blnCellCommitted; }
    void gridFocusIn() override;

private:
    void build();
    void fillLists();
    void setLines(QList<TradeLine> lines);
    bool showBill(long long spId, const QString& label);
    void toIdle();
    bool editing() const;
    void moveTo(int row, int col);
    void removeLine(int row);
    void lineChanged(int row);
    bool fillLine(int row, long long prdId);
    void openList(QComboBox* list, int key, const QString& cell, const QVariant& id);
    bool listEnter(QComboBox* list);
    void showTotals();
    bool isOne() const { return variant == SalesBillDoc::Variant::OneGodown; }
    bool footerTyped(QLineEdit* box, bool leaving);

    QList<Column> m_cols;
    EntryGridModel<TradeLine>* m_grid = nullptr;
};

// The two windows of the entry form's route.
class FrmSalesBillOne : public FrmSalesBill {
    Q_OBJECT
public:
    FrmSalesBillOne(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};
class FrmSalesBillDG : public FrmSalesBill {
    Q_OBJECT
public:
    FrmSalesBillDG(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
};
