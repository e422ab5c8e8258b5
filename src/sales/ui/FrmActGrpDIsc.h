// "Account Group Wise Discount": the dated rates, discounts and taxes of one
// account group, one product a row. The list shows every definition; New,
// Edit, Save and Delete write ActGrpDisc. Cells are edited in floating
// editors over the grid: the code in a text box, the name in the product
// list, the tax type in its list, the numbers in the text box.
#pragma once

#include "core/AppState.h"
#include "core/RowsModel.h"
#include "trade/GroupRates.h"

#include <QWidget>

#include <optional>

class QComboBox;
class DateField;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTreeWidget;

class FrmActGrpDIsc : public QWidget {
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
    const QList<GroupRates::Line>& Lines() const { return m_lines; }
    const QList<long long>& RemovedIds() const { return m_removed; }
    bool isEditable() const { return m_editable; }

    QTreeWidget* lvwDoc = nullptr;
    QComboBox* cmbAcGroup = nullptr;
    DateField* DtpDate = nullptr;
    QTableView* Fg = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* cmbprd = nullptr;
    QComboBox* cboTaxType = nullptr;
    QProgressBar* pg = nullptr;
    QLabel* lblRpt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Setproperties();
    void ShowDefinition(long long agdId, const QDate& date);
    void setButtons(bool save, bool edit, bool del, bool print, bool neu);
    bool gridKey(QKeyEvent* ke);
    std::optional<QString> editorStart(const QKeyEvent* ke, bool accepted);
    void FGPrdCode(QKeyEvent* ke, bool numberMode);
    void FGPrdName(QKeyEvent* ke);
    void placeEditor(QWidget* editor, int row, int col, Qt::FocusReason reason);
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
    QString cellText(int row, int col) const;
    bool isNumberColumn(int col) const;

    AppState& m_st;
    RowsModel<GroupRates::Line>* m_grid = nullptr;
    QList<GroupRates::Line> m_lines;
    QList<long long> m_removed;
    bool m_editable = false;
    bool m_enter = false;
    bool m_busy = false;
    bool m_prdNavigated = false;  // an entry of the dropped product list was picked with the arrows
    int m_editRow = -1;
    int m_editCol = -1;
};
