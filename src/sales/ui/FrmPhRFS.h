// The sales return taken inside a bill: the bill opens it modally, its lines
// are typed by product or taken from an earlier bill of the party, and OK
// keeps them as a pending return whose id and total go back to the bill.
#pragma once

#include "core/AppState.h"
#include "masters/ui/LookupParents.h"
#include "returns/ReturnDoc.h"

#include <QDialog>
#include <optional>

class QComboBox;
class DateField;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReturnGridModel;

// What the sales window hands over when it opens the return.
struct ReturnCall {
    QWidget* frmParent = nullptr;  // the calling sales window
    long long LngSpIdTempPub = 0;  // its pending return, 0 none
    long long LngLinkIdPub = 0;    // the return already linked to the bill, 0 none
    int intLocalDocId = ReturnDoc::KindReturn;
    QDate billDate;
    QString partyName;
    long long partyId = 0;
    long long gdnId = 0;
    long long costId = 0;
};

// What the sales window takes back after the return closed.
struct ReturnBack {
    long long LngSpIdTempPub = 0;
    double dblRtrnTotAmt = 0;
};

class FrmPhRFS : public QDialog, public PrdSelParent {
    Q_OBJECT
public:
    // Loads the window for the call (as the bill's button does before the
    // labels take the bill's values), then gives the labels the bill's values.
    FrmPhRFS(AppState& st, const ReturnCall& call, QWidget* parent = nullptr);
    ~FrmPhRFS() override;

    // The "Sales Return" button of the bill: shown modally.
    static ReturnBack runForBill(AppState& st, const ReturnCall& call, QWidget* parent = nullptr);
    // A saved bill's linked return copied into the pending tables unseen.
    static ReturnBack copyLinked(AppState& st, const ReturnCall& call);

    // --- public members
    QWidget* frmParent = nullptr;
    long long LngSpIdTempPub = 0;
    long long LngLinkIdPub = 0;
    int intLocalDocId = ReturnDoc::KindReturn;
    double dblRtrnTotAmt = 0;

    // --- state
    bool blnSaveAsNew = true;
    bool blnLoadAsNew = true;
    long long lngCurSpId = 0;
    ReturnDoc::Settings settings;
    // Grid rows: the lines and, last, the entry line.
    QList<ReturnDoc::Line> rows;

    // --- procedures
    void ReadFormSettings();
    void SetGridProperties();
    void PopCombo();
    void SetDefault();
    void HideSpareColumns();
    void DisplayReturn(const ReturnDoc::Shown& s);
    void TxtDocPrefix_Validate();
    void TxtDocNo_Validate();
    void CalNet();
    // False when the checks refused a line (the window stays open).
    bool CmdSave_Click();
    void cmdShow_Click();
    bool ValidateGridCell(int col);
    void FillUnitList(long long prdId);

    // The bill's values of the header labels.
    void SetBillLabels(const ReturnCall& call);
    // Grid text of a cell (row from 0, the first line) and the grid's cursor.
    QString cellText(int row, int col) const;
    int currentRow() const;
    int currentCol() const;
    void setCurrentCell(int row, int col);
    int columnWidth(int col) const;
    QString columnHeader(int col) const;

    QLineEdit* TxtDocPrefix = nullptr;
    QLineEdit* TxtDocNo = nullptr;
    QLabel* LblPref = nullptr;
    QLabel* LblNo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LblDocDate = nullptr;
    QLabel* LblPrty = nullptr;
    QLabel* LblPartyName = nullptr;
    QLabel* LblGdn = nullptr;
    QLabel* LblCost = nullptr;
    QTableView* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* CboUnit1 = nullptr;
    QComboBox* cboTaxType = nullptr;
    DateField* DTPFgDate = nullptr;
    QLabel* LblTotAmt = nullptr;
    QLabel* LblNet = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ReturnDoc::Ctx ctx();
    void Form_Load();
    void refresh();
    void hideEditors();
    void placeEditor(QWidget* editor, int row, int col);
    bool Fg_KeyPress(const QString& key, int keyCode);
    void Fg_Enter();
    void Fg_Delete();
    // The cursor's cell text an editor opens on by the key: none on a hidden
    // column or for Backspace on an empty cell.
    std::optional<QString> keyedCell(int keyCode);
    void FGPrdCode(int keyCode, const QString& key, int kind);
    void FGPrdName(int keyCode, const QString& key);
    void FGSDate(int keyCode, const QString& key);
    void ShowProduct(int keyCode, const QString& key);
    void txtGrid_Enter();
    void CboUnit1_Enter();
    void cboTaxType_Enter();
    void DTPFgDate_Enter();
    bool IsLastCol(int col) const;
    void nextLineStart(int row);
    void backToGrid();

    AppState& m_st;
    ReturnDoc::Header m_hdr;
    ReturnGridModel* m_model = nullptr;
    QList<ReturnDoc::Unit> m_units;
    bool m_commit = false;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_validating = false;
};
