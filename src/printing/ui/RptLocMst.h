// Print dialog of the location, godown, store and cost-centre lists: the
// user chooses screen, printer or file; Ok prints the list of the kind its
// opener asked for (read at Ok, so the last opener decides).
#pragma once

#include "core/ui/WindowRegistry.h"
#include "printing/ui/OutputDialog.h"

class RptLocMst : public OutputDialog {
    Q_OBJECT
public:
    // The list of the request's kind (docId).
    RptLocMst(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);

    // Report file of a list kind: 1 locations, 2 godowns, 3 stores, 4 cost
    // centres; empty for any other kind.
    static QString reportFileOf(int docId);

    void cmdOk_Click() override;

    // The list printed at Ok; an opener bringing the dialog back sets its own.
    int kind = 0;
};
