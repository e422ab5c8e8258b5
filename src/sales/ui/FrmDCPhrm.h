// The delivery challan window with batches (kind 95): it numbers, finds,
// browses, shows, edits, saves, deletes and prints challans on the
// document frame; a challan made into a sales bill is neither edited nor
// deleted.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "sales/ChallanDoc.h"
#include "trade/TradeLine.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <functional>

struct OpenRequest;
class QComboBox;
class QLabel;
class QLineEdit;

class FrmDCPhrm : public TradeDocWindow, public TradeFooterBoxes {
    Q_OBJECT
public:
    FrmDCPhrm(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);

    struct State : DocFrame::State {
        TradeDoc::Links links;   // the stock header and link of the challan shown
        QList<TradeLine> lines;  // the lines, then the empty entry row
        bool blnSaved = false;   // the last save committed
        double net = 0;          // LblNet
    };
    State state;
    ChallanDoc::Options options;

    // The grid's columns: title (its width in characters) and alignment.
    struct Column {
        QString header;
        bool right = false;
    };
    static QList<Column> Columns(const AppState& st);
    static QString CellText(const TradeLine& l, int col);

    void ReadFormSettings();
    void ResetDoc();
    void DisplayDoc(const ChallanDoc::Loaded& d);
    void CmdEdit_Click();
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdDelete_Click();
    void cmdPrint_Click();
    void CmdCancel_Click();
    // The challan on screen as the save takes it.
    ChallanDoc::Input saveInput() const;

    // The print dialog (RptPhrmBill) with its caption; tests replace it.
    std::function<void(const QString& caption)> printDialog;

    // --- controls (the number bar, party, godown, cost and due fields are the frame's)
    QLineEdit* txtOrderNo = nullptr;
    DateField* DTPOrderDate = nullptr;
    QLineEdit* TxtDispTrue = nullptr;
    QLineEdit* txtDispDocNo = nullptr;
    DateField* DTPDispDocDate = nullptr;
    QLineEdit* txtDestination = nullptr;
    QLineEdit* TxtTermDelevary = nullptr;
    QComboBox* CmbFrieghtType = nullptr;
    QLineEdit* TxtFrieghtValue = nullptr;
    QLineEdit* txtRmk = nullptr;
    QLabel* LblDrName = nullptr;
    QLabel* LblNetPrft = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setLines(QList<TradeLine> lines);
    void showTotals();
    void print(const QString& caption);
    void checkFocus(const ChallanDoc::CheckResult& c);

    int docKind() const override { return ChallanDoc::KindPharma; }
    void clearDoc() override;
    void setDefaults() override { ResetDoc(); }
    void showBrowsed(long long id, const QString& label) override;
    bool showFound(long long id) override;
    bool showSearched(long long id) override;
    void enterNew() override;
    void beforeSearch() override { putNumberBack(QStringLiteral("Validating ")); }
    int partyAddKind() const override { return 4; }
    bool show(long long id, const QString& label);

    EntryGridModel<TradeLine>* m_grid = nullptr;
};
