// "Search for Stock": the stock documents (SF1) of kind docId in the open
// company and year, the first chosen in advance. The two dialogs differ only
// in where Ok hands the chosen SF1Id.
#pragma once

#include "masters/ui/DocSearchDialog.h"
#include "masters/ui/LookupParents.h"

class StockDocDialog : public DocSearchDialog {
    Q_OBJECT
public:
    void PopList();

    const int docId;

protected:
    StockDocDialog(AppState& st, int docId, QWidget* parent, const QString& name);
    void fillOnShow() override { PopList(); }
};

// The batch stock adjustments (kinds 100, 101): Ok gives picked, Cancel 0.
class frmSrchStkPhrm : public StockDocDialog {
    Q_OBJECT
public:
    frmSrchStkPhrm(AppState& st, int docId, QWidget* parent = nullptr);
};

// The stock adjustments without batches: Ok writes the SF1Id into the
// shortage window (kind 82) or the excess window (83); Cancel writes nothing.
class frmSearchStk : public StockDocDialog {
    Q_OBJECT
public:
    frmSearchStk(AppState& st, int docId, QWidget* parent = nullptr);
    StkDocParent* FrmShortStk = nullptr;
    StkDocParent* FrmExcsStk = nullptr;
    void cmdOk_Click() override;
    void cmdCancel_Click() override;
};
