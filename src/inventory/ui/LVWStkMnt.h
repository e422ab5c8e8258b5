// "Stock Movement": one run of the stock movement report on the screen, its
// products under main group and sub group headers with their totals, read
// from the report window that opened it; printed as text or in graphics,
// or written to a CSV file.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class rptStkMntTree;

class LVWStkMnt : public QWidget {
    Q_OBJECT
public:
    LVWStkMnt(AppState& st, rptStkMntTree* rptFrm, QWidget* parent = nullptr);

    void FillList(rptStkMntTree* rptFrm);
    void cmdPrint_Click();
    void cmdCSV_Click();
    // The list as the print and the CSV file read it, with its heading.
    LvwReport report() const;

    QTreeWidget* lvwLedger = nullptr;
    QLabel* lblHdng = nullptr;
    QRadioButton* optText = nullptr;
    QRadioButton* optWin = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCSV = nullptr;
    QPushButton* cmdClose = nullptr;

    // The CSV file's save prompt; tests answer it.
    std::function<QString()> chooseCsvFile;

private:
    AppState& m_st;
};
