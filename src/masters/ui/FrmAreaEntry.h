// Entry of one sales area: its code and name.
#pragma once

#include "masters/ui/MasterEntryDialog.h"

class FrmAreaEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    // idText: the id the list window handed over; empty for a new row.
    FrmAreaEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);

    QLineEdit* TxtName = nullptr;
    QLabel* lblArea1Id = nullptr;
};
