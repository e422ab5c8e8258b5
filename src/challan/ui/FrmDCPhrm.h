// The delivery challan window with batches (kind 95): it numbers, finds,
// browses, shows, edits, saves, deletes and prints challans on the
// document frame; a challan made into a sales bill is neither edited nor
// deleted. One class for both forms: with one godown for the challan
// (FrmDCPhrm) and with a godown per line (FrmDCPhrmDG), told apart by their
// row of the kind table.
#pragma once

#include "core/AppState.h"
#include "core/ui/EntryGridModel.h"
#include "challan/ChallanDoc.h"
#include "challan/ChallanLines.h"
#include "sales/ProductChoice.h"
#include "trade/TradeLine.h"
#include "challan/ui/ChallanWindow.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <functional>

struct OpenRequest;
class QComboBox;
class QLabel;
class QLineEdit;

class FrmDCPhrm : public ChallanWindow, public TradeFooterBoxes {
    Q_OBJECT
public:
    // The row of the kind table: the window's name and caption, whether each
    // line names its godown, and its grid's columns; then the smaller
    // differences of the forms.
    struct Kind {
        const char* name;
        const char* caption;
        bool godownPerLine;
        QList<Column> columns;
        bool locationCosts;         // the cost list holds the location's cost centres only
        bool productList;           // names are picked from cmbPrd over the grid, not the picker
        bool amountBeforeDiscount;  // typing from the discount on needs an amount
        bool positiveTotals;        // a save needs every line total, the gross and the net above 0
        bool roundNet;              // the net is rounded by the company's rule
        bool mrpFooter;             // an MRP total, which the footer tax boxes test and the tax kind governs
        bool askToClose;            // Close asks first
        bool enterWrapsInRow;       // Enter on the last shown column goes back to the row's start, not the next row
        const char* printCaption;   // of the print dialog opened by Print
    };
    static const Kind& Pharma();
    static const Kind& GodownPerLine();

    FrmDCPhrm(AppState& st, const OpenRequest& req, QWidget* parent = nullptr, const Kind& kind = Pharma());

    const Kind& kind;
    ChallanDoc::Options options;

    // The last column shown, where Enter stops moving right.
    int lastEntryCol() const;

    void ReadFormSettings();
    void ResetDoc() override;
    void DisplayDoc(const ChallanDoc::Loaded& d);
    void CmdEdit_Click();
    void CmdDelete_Click();
    void cmdPrint_Click();
    ChallanDoc::Input saveInput() const override;

    // The product picker (FrmPrdSelect) seeded with the text; tests replace it.
    std::function<ProductChoice::Chosen(const QString& seed)> pickProduct;
    // The batch pop-up (frmPhrmQtyI) writing the chosen batch into the line
    // of the row: its batch, expiry, rate, MRP and balance (available); tests
    // replace it. Gives the lines it wrote from the row on (0: none).
    std::function<int(int row)> pickBatch;

    // The footer box typed last (TradeFooter::Code); None after a grid edit.
    int footerDriver = TradeFooter::None;
    // The lines' figures the footer governs and the totals recomputed.
    void CalcTotals();
    ChallanLines::Rules lineRules() const;

    // --- controls of its own
    QLabel* LblDrName = nullptr;
    QLabel* LblNetPrft = nullptr;
    QComboBox* GdnList = nullptr;  // the godown list over a line's godown column (CboGdn of FrmDCPhrmDG)
    QComboBox* cmbPrd = nullptr;   // the product list over the name column, in forms that have it
    QLabel* LblRndNetCaption = nullptr;

protected:
    const QList<Column>& gridColumns() const override { return kind.columns; }
    bool eventFilter(QObject* watched, QEvent* event) override;

    void Fg_KeyPress(int key) override;
    void DTPFgDate_Enter() override;
    bool numberColumn(int col) const override;
    bool listEditorEvent(QObject* watched, QEvent* event) override;
    bool checkGridRow(int row) override;
    void linesChanged() override { CalcTotals(); }
    bool cellTyped(int col, const QString& text) override;
    void typedCellDone(int col) override;

private:
    void build();
    void showTotals(double roundOff);
    void print(const QString& caption);
    void checkFocus(const ChallanDoc::CheckResult& c) override;

    int docKind() const override { return ChallanDoc::KindPharma; }
    void setDefaults() override { ResetDoc(); }
    bool showDocument(long long id, const QString& label) override;
    bool showSearched(long long id) override { return showDocument(id, QStringLiteral("Searching ")); }
    void enterNew() override;
    void beforeSearch() override { putNumberBack(QStringLiteral("Validating ")); }
    int partyAddKind() const override { return 4; }

    // --- line entry
    void moveRight();
    bool productByCode(int row, const QString& text);
    void productByName(int row, int key);
    void openProductList(int row, int key);
    bool productListed(int row, bool moveOn);
    void fillLine(int row, long long prdId);
    void chooseBatch(int row);
    bool overBalance(const TradeLine& l, double qty, double free) const;
    double purRateInUnit(const TradeLine& l) const;
    void unitChosen(int row);
    void taxKindChosen(int row);
    void openGodownList(int row);
    void godownChosen(int row);
    long long lineGodown(const TradeLine& l) const;
    void footerTyped(QLineEdit* box, bool leaving);
    bool footerKey(QLineEdit* box, QKeyEvent* ke);

    TradeFooter::Fields m_footerSeen;
};
