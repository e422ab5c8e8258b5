// "Account Group Wise Discount": the dated rates, discounts and taxes of one
// account group, one product a row. The list shows every definition; New,
// Edit, Save and Delete write ActGrpDisc. Cells are edited in floating
// editors over the grid: the code in a text box, the name in the product
// list, the tax type in its list, the numbers in the text box. It stands on
// the document frame for its grid, text editor and tax-type list; the
// product list is its own editor over the cells.
#pragma once

#include "core/AppState.h"
#include "core/RowsModel.h"
#include "core/ui/SeriesFreeWindow.h"
#include "sales/ActGrpDiscState.h"
#include "trade/GroupRates.h"

#include <optional>

class QComboBox;
class DateField;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

class FrmActGrpDIsc : public SeriesFreeWindow {
    Q_OBJECT
public:
    explicit FrmActGrpDIsc(AppState& st, QWidget* parent = nullptr);

    using Col = GroupRates::Col;

    void PopCombo();
    void FillList();
    void Default();
    void cmdNew_Click();
    void CmdEdit_Click();
    // False when nothing was written.
    bool SaveGroupRates();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void CmdPrint_Click();
    void lvwDoc_Click();

    // The grid's rows; the last one is the empty row for the next product.
    const QList<GroupRates::Line>& Lines() const { return state.lines; }
    const QList<long long>& RemovedIds() const { return state.removed; }
    bool isEditable() const { return state.editable; }

    QTreeWidget* lvwDoc = nullptr;
    QComboBox* cmbAcGroup = nullptr;
    DateField* DtpDate = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    QComboBox* cmbprd = nullptr;
    QProgressBar* pg = nullptr;
    QLabel* lblRpt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

    // The frame's grid hooks.
    void Fg_KeyPress(int key) override;
    void txtGrid_Enter() override { commitText(); }
    bool numberColumn(int col) const override { return isNumberColumn(col); }

private:
    void Setproperties();
    void ShowDefinition(long long agdId, const QDate& date);
    void setButtons(bool save, bool edit, bool del, bool print, bool neu);
    // The definition of the list's current entry; null when none.
    const GroupRates::Definition* chosenDef() const;
    std::optional<QString> editorStart(int key, bool accepted);
    void FGPrdCode(int key, bool numberMode);
    void FGPrdName(int key);
    void openEditorAt(QWidget* editor, int row, int col, Qt::FocusReason reason);
    void hideEditors();
    void commitText();
    bool ColValid(int row, int col, const QString& text);
    bool ValidCol_gPrdCode(int row, const QString& text);
    bool DupPrd(long long prdId, int row);
    void RemRow(int row);
    void commitPrd(bool fromEnter);
    void commitTax();
    void setProduct(int row, long long prdId, const QString& code, const QString& name);
    void appendEmptyRowIfNeeded();
    void moveTo(int row, int col);
    void changed(int row = -1);
    int currentRow() const;
    int currentColumn() const;
    bool isNumberColumn(int col) const;

    ActGrpDiscState state;
    RowsModel<GroupRates::Line>* m_grid = nullptr;
    bool m_prdNavigated = false;  // an entry of the dropped product list was picked with the arrows
    int m_editRow = -1;
    int m_editCol = -1;
};
