// The list of stock moved between godowns ("Stock Movement"): filled once,
// from the report dialog's choices as it opens, and printed as text or on the
// laser printer, or written to a CSV file.
#pragma once

#include "printing/ui/ReportListWindow.h"

class RptGdnTransfer;

class LvwGdnTransfer : public ReportListWindow {
    Q_OBJECT
public:
    // Reads the dialog's choices and fills the list; the dialog may close
    // afterwards.
    LvwGdnTransfer(AppState& st, RptGdnTransfer* rptFrm, QWidget* parent = nullptr);

    void PopulateList(RptGdnTransfer* rptFrm);

    QTreeWidget* lvwGdn = nullptr;
};
