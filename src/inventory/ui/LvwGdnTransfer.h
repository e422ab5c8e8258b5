// The list of stock moved between godowns ("Stock Movement"): filled once,
// from the report dialog's choices as it opens, and printed as text or on the
// laser printer, or written to a CSV file.
#pragma once

#include "core/AppState.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class RptGdnTransfer;

class LvwGdnTransfer : public QWidget {
    Q_OBJECT
public:
    // Reads the dialog's choices and fills the list; the dialog may close
    // afterwards.
    LvwGdnTransfer(AppState& st, RptGdnTransfer* rptFrm, QWidget* parent = nullptr);

    void PopulateList(RptGdnTransfer* rptFrm);
    void cmdPrint_Click();
    void cmdCSV_Click();

    // The list as the print and the CSV file read it, with the headings.
    LvwReport report() const;

    QTreeWidget* lvwGdn = nullptr;
    QLabel* lblHdng = nullptr;
    QLabel* lblHead2 = nullptr;
    QRadioButton* OptDest0 = nullptr;
    QRadioButton* OptDest1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCSV = nullptr;
    QPushButton* cmdClose = nullptr;

    // The CSV file's save prompt; tests answer it.
    std::function<QString()> chooseCsvFile;

private:
    AppState& m_st;
};
