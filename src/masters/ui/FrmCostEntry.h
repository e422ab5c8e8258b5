// Entry of one cost centre: its code and name.
#pragma once

#include "masters/ui/MasterEntryDialog.h"

class FrmCostEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    // idText: the id the list window handed over; empty for a new row.
    FrmCostEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);

    QLineEdit* TxtCost = nullptr;
    QLabel* lblCost1Id = nullptr;
};
