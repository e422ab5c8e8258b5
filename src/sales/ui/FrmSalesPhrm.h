// The older pharmacy sales windows: FrmSalesPhrm (kind 93, one godown, cash
// or credit, the challan read-in), FrmSalesPhrmDG (93, a godown on each
// line), FrmSalPhrmAct (118, a sales account on each line) and FrmSalPhrmN
// (120, one chosen sales account). One window on the document frame; what
// differs is the kind's row of PharmaSalesDoc's table. It numbers, finds,
// browses, shows, edits, saves, deletes and prints bills; the bill's rules
// are PharmaSalesDoc's. The party's settlement follows the commit, as in the
// main sales window: the bill-wise dialog is never shown inside the save.
#pragma once

#include "accounts/BillWise.h"
#include "sales/PharmaSalesDoc.h"
#include "sales/ui/AreaSalesman.h"
#include "sales/ui/SalesBillLines.h"

struct OpenRequest;
class QLabel;

class FrmSalesPhrm : public SalesBillLines<PharmaSalesDoc::Line> {
    Q_OBJECT
public:
    FrmSalesPhrm(AppState& st, PharmaSalesDoc::Variant v, const OpenRequest& req, QWidget* parent = nullptr);
    ~FrmSalesPhrm() override;

    struct State : LinesState {
        PharmaSalesDoc::Bill loaded;
        long long salesActId = 0;   // kind 120
        long long intCurGdnId = 0;  // the godown of the lines (plain window)
        TradeFooter::Totals totals;
    };
    State state;
    AreaSalesman areaSalesman;  // the plain window's area and salesman
    const PharmaSalesDoc::Variant variant;
    const PharmaSalesDoc::Kind& kind;
    int taxPos = PharmaSalesDoc::TaxInFooter;
    bool taxOnRate = true;

    // The batch pop-up of a line (true when a batch was chosen); tests
    // replace it.
    std::function<bool(int row)> batchPopup;
    // The bill-wise dialog, shown after the commit with the bill and "1" new
    // or "2" edited; tests replace it.
    std::function<void(const BillWise::BillDoc& doc, const QString& operation)> showBillWise;
    // The account master opened on a new account of that name and group;
    // tests replace it.
    std::function<void(const QString& name, int group)> addAccount;

    void CmdEdit_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdClose_Click();
    bool TxtDcNo_Validate();
    bool txtActCode_Validate();
    bool cmbActName_Validate();
    bool CboArea_Validate() { return areaSalesman.areaLeft(); }
    bool TxtSalCode_Validate() { return areaSalesman.codeLeft(); }
    bool CboSalName_Validate() { return areaSalesman.nameLeft(); }
    void CalNet(int code = TradeFooter::None) override;
    PharmaSalesDoc::Bill input() const;

    QLineEdit* txtActCode = nullptr;  // kind 120: the sales account
    QComboBox* cmbActName = nullptr;  // kind 120
    QComboBox* CboArea = nullptr;     // the plain window's sales area
    QLineEdit* TxtSalCode = nullptr;  // and salesman, by code and name
    QComboBox* CboSalName = nullptr;
    QLabel* LblDrName = nullptr;      // the plain window's doctor and patient
    QLabel* LblPatName = nullptr;     // of a loaded bill, shown only
    QLabel* LblNetPrft = nullptr;     // the lines' profit
    QComboBox* cmbAct = nullptr;      // kind 118: the line's account
    QComboBox* CboGdnLine = nullptr;  // the line's godown (godown per line)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    int docKind() const override { return kind.docId; }
    int partyAddKind() const override { return PharmaSalesDoc::PartyGroup; }
    bool cashParties() const override;
    bool godownTaken(long long id) override;
    void clearDoc() override;
    void setDefaults() override;
    void enterNew() override;

    void Fg_KeyPress(int key) override;
    bool checkGridRow(int row) override;
    void DTPFgDate_Enter() override;
    bool footerLeads(int code) const override { return TradeFooter::Guard(state.totals, code) != 0; }
    bool showBill(long long spId, const QString& label) override;
    void cashChosen() override { fillParties(); }
    bool fillProduct(Line& l, long long prdId) override;
    bool commitTo(Line& l, int row, Field field, const QString& text) override;
    bool productAllowed(int row, long long prdId) override;
    void productListed(int row, int col, const QString& listed) override;
    bool listTaken(QComboBox* list, Line& l) override;

private:
    void build() override;
    void fillLists() override;
    // The party list of the cash or credit choice, read again when it changed.
    void fillParties();
    bool takeAccount(Line& l, const QString& name);
    bool openBatchPopup(int row);
    bool withinBalance(int row, Field field, double typed);
    void showSalesAccount(const TradeDoc::Party& a);
    void showTotals();

    int m_partiesCash = -1;  // the party list's choice: 1 cash, 0 credit, -1 not read
};
