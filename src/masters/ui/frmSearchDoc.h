// "Search for Voucher" of the standard documents: the trade documents (intInd
// 1 or 2) or the orders (3 or 4) of kind docId; Ok gives the chosen SPId
// in picked, Cancel 0.
#pragma once

#include "masters/ui/DocSearchDialog.h"

class frmSearchDoc : public DocSearchDialog {
    Q_OBJECT
public:
    frmSearchDoc(AppState& st, int docId, QWidget* parent = nullptr);

    const int docId;

    int intInd = 1;

    // Fills the list; called when the dialog shows.
    void PopList();

protected:
    void fillOnShow() override { PopList(); }
};
