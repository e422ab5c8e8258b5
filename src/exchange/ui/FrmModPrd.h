// "Modify Product": corrects the number and expiry of a batch that documents
// have already used, everywhere the batch is written.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/WidgetsFwd.h"

class DateField;

class FrmModPrd : public ToolWindow {
    Q_OBJECT
public:
    enum Column { ColSrNo, ColName, ColBatch, ColExpiry, ColPrdId, ColPrdEntId };

    explicit FrmModPrd(AppState& st, QWidget* parent = nullptr);

    void FillBatchList();
    bool IsBatchFree();
    void CmdModify_Click();

    QTreeWidget* LVWPrd = nullptr;
    QLineEdit* TxtBtchNo = nullptr;
    DateField* DTPExpDt = nullptr;
    QPushButton* CmdModify = nullptr;
    QPushButton* CmdClose = nullptr;

private:
    void showSelected();
};
