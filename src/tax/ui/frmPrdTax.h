// "Product Tax": the dated tax entries of one product, a day at a time, with
// a row per tax kind; "Search Tax" lists the days that have entries.
#pragma once

#include "core/AppState.h"
#include "tax/ProductTaxHistory.h"
#include "core/ui/WidgetsFwd.h"

#include <QDate>
#include <QDialog>

#include <functional>

class DateField;
class TaxEntryGrid;

class frmSearchTax : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchTax(AppState& st, QWidget* parent = nullptr);

    void PopListView(long long prdId);
    // The day "&Ok" hands back.
    QDate chosenDay() const { return m_day; }

    QTreeWidget* lvwDoc = nullptr;
    QPushButton* cmdOk = nullptr;      // cmdDoc(0)
    QPushButton* cmdCancel = nullptr;  // cmdDoc(1)

private:
    AppState& m_st;
    QDate m_day;
};

class frmPrdTax : public QDialog {
    Q_OBJECT
public:
    enum Column { ColSr, ColName, ColRate, ColValue, ColTaxId };

    frmPrdTax(AppState& st, long long prdId, QWidget* parent = nullptr);

    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void CmdSearch_Click();
    // Enter in the date picker, or leaving it: a day with entries is loaded,
    // else the question whether to add some.
    bool dtpDate_Check(const QString& question);

    // The search window about to be shown; tests answer it.
    std::function<void(frmSearchTax&)> onSearch;

    QLabel* lblPrdName = nullptr;
    DateField* dtpDate = nullptr;
    QTableWidget* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* cmbAct = nullptr;
    QPushButton* CmdSearch = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadDay();
    void showLines(const QList<ProductTaxHistory::TaxLine>& lines);
    void blankGrid();
    void setEditing(bool editing);
    bool hasEntries(const QDate& day);
    bool acceptCell(int row, int column, const QString& text);

    AppState& m_st;
    long long m_prdId = 0;
    QDate m_lastDay;
    TaxEntryGrid* m_grid = nullptr;
};
