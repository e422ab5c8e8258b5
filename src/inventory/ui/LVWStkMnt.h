// "Stock Movement": one run of the stock movement report on the screen, its
// products under main group and sub group headers with their totals, read
// from the report window that opened it; printed as text or in graphics,
// or written to a CSV file.
#pragma once

#include "printing/ui/ReportListWindow.h"

class rptStkMntTree;

class LVWStkMnt : public ReportListWindow {
    Q_OBJECT
public:
    LVWStkMnt(AppState& st, rptStkMntTree* rptFrm, QWidget* parent = nullptr);

    void FillList(rptStkMntTree* rptFrm);

    QTreeWidget* lvwLedger = nullptr;
};
