// The quotation window: a priced list of products offered to one party,
// with the party's reference, a narration and the terms of the offer. It
// numbers, finds, browses, shows, edits, saves, deletes and prints
// quotations on the document frame; the terms have a grid of their own.
#pragma once

#include "core/AppState.h"
#include "core/RowsModel.h"
#include "core/ui/EntryGridModel.h"
#include "counter/QuotationDoc.h"
#include "trade/ui/TradeDocWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

struct OpenRequest;

class frmQuotation : public TradeDocWindow {
    Q_OBJECT
public:
    frmQuotation(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);
    ~frmQuotation() override;

    // Line grid columns.
    enum Col { ColSr, ColCode, ColName, ColQty, ColUnit, ColRate, ColAmount, ColPrdId, ColUnitId, ColCount };
    // Terms grid columns.
    enum TermCol { TermSr, TermName, TermValue, TermId, TermCount };

    struct State : DocFrame::State {
        QList<QuotationDoc::Line> lines;  // the last is the empty entry row
        QList<QuotationDoc::Term> terms;  // the last is the empty entry row
        bool blnCellCommitted = false;
        bool blnSaved = false;
        int intLeftRow = 0;
    };
    State state;
    int intLocalDocId = 0;

    // The print dialog of the quotation requested (tests replace it).
    std::function<void(const PrintRequest& request)> printDialog;

    void CmdEdit_Click();
    void CmdCancel_Click();
    void CmdDelete_Click();
    void CmdPrint_Click();
    bool CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdClose_Click();

    bool ValidatePartyName();
    bool CheckLineRow(int row);
    bool CheckTermRow(int row);
    void CalcNetTotal();

    QLineEdit* TxtBillNo = nullptr;
    DateField* DTPBillDate = nullptr;
    QPlainTextEdit* txtRmk = nullptr;
    QLabel* LblNet = nullptr;
    QComboBox* cmbPrd = nullptr;
    QTableView* fgTerm = nullptr;
    QComboBox* cmbTerm = nullptr;
    QLineEdit* txtValue = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    int docKind() const override { return QuotationDoc::Kind; }
    int partyAddKind() const override { return 0; }
    void clearDoc() override;
    void setDefaults() override;
    bool showDocument(long long id, const QString& label) override;
    // Shown by the arrows, a quotation may be saved and printed again as it stands.
    void showBrowsed(long long id, const QString& label) override;
    void enterNew() override;
    void beforeSearch() override;

    void Fg_KeyPress(int key) override;
    void Fg_KeyDown() override;
    void txtGrid_Enter() override;
    bool checkGridRow(int row) override { return CheckLineRow(row); }
    bool numberColumn(int col) const override { return col == ColQty || col == ColRate || col == ColAmount; }
    bool editorKeyed() const override { return state.blnCellCommitted; }
    void gridFocusIn() override;

private:
    void build();
    void fillLists();
    void setLines(QList<QuotationDoc::Line> lines);
    void setTerms(QList<QuotationDoc::Term> terms);
    bool showQuotation(long long spId, const QString& label, bool anyKind = false);
    bool editing() const;
    void moveTo(int row, int col);
    void removeLine(int row);
    void removeTerm(int row);
    void fillLine(int row, long long prdId, const QString& typedName, const QString& typedCode);
    bool commitCell(int col, const QString& text);
    void openList(QComboBox* list, QTableView* grid, int key, const QString& cell, long long id);
    // The id of the product or term named in its list editor: 0 when none
    // has the name (said), -1 when the look-up failed (shown under the label).
    long long namedId(QComboBox* list, const QString& label);
    // The name Enter took in the list (namedId); one not found leaves the
    // cell uncommitted.
    long long enteredId(QComboBox* list);
    bool productEnter();
    bool productLeft();
    bool unitEnter();
    bool termEnter();
    bool termLeft();
    // The term on the row, and a new empty row when the last one took it.
    void takeTerm(int row, long long termId, const QString& name);
    void valueEnter();
    bool termKey(int key);
    QuotationDoc::Quotation input() const;

    EntryGridModel<QuotationDoc::Line>* m_grid = nullptr;
    RowsModel<QuotationDoc::Term>* m_terms = nullptr;
    PrintRequest m_saved;  // the print of the quotation the last save committed
};
