// Entry of one godown: its code and name.
#pragma once

#include "masters/ui/MasterEntryDialog.h"

class FrmGdnEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    // idText: the id the list window handed over; empty for a new row.
    FrmGdnEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);

    QLineEdit* TxtGdn = nullptr;
    QLabel* lblGdn1Id = nullptr;
};
