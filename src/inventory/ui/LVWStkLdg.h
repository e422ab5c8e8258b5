// "Ledger": one run of the stock ledger by product tree as a list, under
// main-group, sub-group and product headings with the received and issued
// totals of each, printed as text or in graphics, or written to a CSV file.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class RptStkLdgrTree;

class LVWStkLdg : public QWidget {
    Q_OBJECT
public:
    // Reads the run and the choices of the tree window and fills the list.
    LVWStkLdg(AppState& st, RptStkLdgrTree* rptFrm);

    void FillList(RptStkLdgrTree* rptFrm);
    void cmdPrint_Click();
    void cmdCSV_Click();
    // The list as the print and the CSV file read it, with the heading.
    LvwReport report() const;

    QLabel* lblHdng = nullptr;
    QTreeWidget* lvwLedger = nullptr;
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
