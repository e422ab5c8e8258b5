// "Bill Wise Adjustment": after a document posts an amount to a party, the
// party's pending items of the other side are settled against it (oldest
// first, by hand, or not at all), and what is left becomes the document's own
// open item. Callers also use it without showing it: the delete path
// (status "3") and SaveNegative.
#pragma once

#include "accounts/BillWise.h"
#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QColor>
#include <QDialog>

template <class Row>
class RowsModel;

class FrmBilAdjDoc : public QDialog {
    Q_OBJECT
public:
    explicit FrmBilAdjDoc(AppState& st, QWidget* parent = nullptr);

    // Takes the document and acts on the status: "1" loads a new document,
    // "2" reloads an edited one, "3" removes the document's items and
    // adjustments inside the caller's transaction (may throw DbError then);
    // any other status only stores the document. The connections must outlive
    // the dialog's use. Save & Close then writes in a transaction of its own:
    // a savepoint inside the caller's when the caller holds one, so the rows
    // are kept or undone with the caller's document.
    void PopGrid(const BillWise::PopGridArgs& a);

    // Shows a settlement loaded by the caller. Save & Close then only checks
    // it and closes; the caller writes settlement() inside its own save
    // transaction (BillWise::SaveAdjustments).
    void ShowSettlement(const BillWise::BillDoc& doc, const BillWise::Loaded& l);
    const BillWise::Loaded& settlement() const { return m_data; }

    // The negative rewrite for the document last given to PopGrid. Throws
    // DbError after rolling back its own transaction.
    void SaveNegative();

    // What the labels show, for callers after PopGrid.
    double UnAdjustAmount() const;  // lblUnAdjust: left unadjusted
    double TotalAmount() const;     // lblTotal: the document's amount
    double AdjByAmount() const;     // lblAdjBy: adjusted against it by other documents

    // Buttons pressed in code by tools. Save & Close gives true when it wrote
    // and closed the dialog.
    void CmdAdjust_Click();
    bool CmdSaveClose_Click();
    void ChZero_Click();

    QLabel* lblAcc = nullptr;
    QLabel* lblAccount = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblAdjust = nullptr;
    QLabel* lblUnAdjust = nullptr;
    QLabel* lblAdjBy = nullptr;
    QLabel* lblPreAmt = nullptr;
    QTableView* Fg = nullptr;  // a view over FgModel
    QLineEdit* txtGrid = nullptr;
    QCheckBox* ChZero = nullptr;
    QPushButton* CmdAdjust = nullptr;
    QPushButton* CmdSaveClose = nullptr;
    RowsModel<BillWise::AdjRow>* FgModel = nullptr;

    // Light cyan of the current cell.
    static const QColor kCurrentCell;

    // The cursor of the grid (row, column); -1 when there is none.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int col);

    // Grid columns (7 to 9 hidden).
    using Col = BillWise::Col;
    using enum BillWise::Col;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadPendingItems();
    void UpdateAgA();
    void fillGrid(const BillWise::Loaded& l);
    void RecalcLabels();
    bool ValidateAdjustment();
    bool SaveAdjustments();
    void ShowCellEditor(int key, const QString& text);
    bool commitCellEditor();
    void hideCellEditor();
    bool gridKey(QKeyEvent* ke);
    bool editorKey(QKeyEvent* ke);

    AppState& m_st;
    Connection* m_mst = nullptr;
    Connection* m_cn = nullptr;
    BillWise::BillDoc m_doc;
    BillWise::Loaded m_data;    // what the grid and the labels show
    bool m_writeOnSave = true;  // false: the caller writes the settlement
};
