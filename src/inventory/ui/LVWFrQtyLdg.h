// "Free Qty Ledger": one run of the free quantity ledger as a list, under
// main-group, sub-group and product headings with the received and issued
// totals of each, printed as text or in graphics, or written to a CSV file.
#pragma once

#include "printing/ui/ReportListWindow.h"

class RptFrQtyLdgTree;

class LVWFrQtyLdg : public ReportListWindow {
    Q_OBJECT
public:
    // Reads the run and the choices of the filter window and fills the list.
    LVWFrQtyLdg(AppState& st, RptFrQtyLdgTree* rptFrm);

    void FillList(RptFrQtyLdgTree* rptFrm);

    QTreeWidget* lvwLedger = nullptr;
};
