// What the tax register list windows share beside the report list: the
// "Print Mode" frame (text or window mode) and the "Paper Mode" frame that
// only window mode enables, and Ok to close.
#pragma once

#include "printing/ui/ReportListWindow.h"

class QGroupBox;

class TaxListWindow : public ReportListWindow {
    Q_OBJECT
public:
    void cmdPrint_Click();

    QLabel* lblHd = nullptr;
    QTreeWidget* lvwsales = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QGroupBox* frPaperMode = nullptr;
    QRadioButton* optPortate = nullptr;
    QRadioButton* optLandscape = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    TaxListWindow(AppState& st, QWidget* parent, const QString& name);
};
