// Print dialog of the location, godown, store and cost-centre lists: the
// user chooses screen, printer or file; Ok prints the list of the kind in
// gintDocId (read at Ok, so the last opener decides).
#pragma once

#include "printing/ui/OutputDialog.h"

class RptLocMst : public OutputDialog {
    Q_OBJECT
public:
    explicit RptLocMst(AppState& st, QWidget* parent = nullptr);

    // Report file of a list kind: 1 locations, 2 godowns, 3 stores, 4 cost
    // centres; empty for any other kind.
    static QString reportFileOf(int docId);

    void cmdOk_Click() override;
};
