// The standard sales bill window (kind 7): FrmSalesBill with one godown for
// the bill, FrmSalesBillDG with a godown on each line; one window on the
// document frame, the godown column its kind's difference. It numbers,
// finds, browses, shows, edits, saves, deletes and prints bills, and reads a
// delivery challan into a new bill; the bill's rules are SalesBillDoc's.
#pragma once

#include "sales/SalesBillDoc.h"
#include "sales/ui/SalesBillLines.h"

struct OpenRequest;

class FrmSalesBill : public SalesBillLines<TradeLine> {
    Q_OBJECT
public:
    FrmSalesBill(AppState& st, SalesBillDoc::Variant v, const OpenRequest& req, QWidget* parent = nullptr);
    ~FrmSalesBill() override;

    struct State : LinesState {
        SalesBillDoc::Bill loaded;
        SalesBillDoc::Totals totals;
    };
    State state;
    const SalesBillDoc::Variant variant;
    SalesBillDoc::Settings settings;

    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdClose_Click();
    bool TxtDcNo_Validate();
    void CalNet(int code = TradeFooter::None) override;
    SalesBillDoc::Bill input() const;

    QLineEdit* TxtRound = nullptr;
    QComboBox* cmbPrdTax = nullptr;   // the line's tax type
    QComboBox* cmbLineGdn = nullptr;  // the line's godown (godown-per-line window)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    int docKind() const override { return SalesBillDoc::Kind; }
    int partyAddKind() const override { return 4; }
    void clearDoc() override;
    void setDefaults() override;
    void enterNew() override;

    bool cashParties() const override;
    void Fg_KeyPress(int key) override;
    bool checkGridRow(int row) override;
    bool footerLeads(int /*code*/) const override { return state.totals.gross != 0; }
    bool showBill(long long spId, const QString& label) override;
    bool fillProduct(TradeLine& l, long long prdId) override;
    bool commitTo(TradeLine& l, int row, Field field, const QString& text) override;
    void productListed(int row, int col, const QString& listed) override;
    bool listTaken(QComboBox* list, TradeLine& l) override;

private:
    void build() override;
    void fillLists() override;
    void showTotals();
    bool isOne() const { return variant == SalesBillDoc::Variant::OneGodown; }
};
