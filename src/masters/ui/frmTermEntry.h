// Entry of one term, kept exactly as typed.
#pragma once

#include "masters/ui/MasterEntryDialog.h"

class frmTermEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    // idText: the id the list window handed over; empty for a new row.
    frmTermEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);

    QLineEdit* txtTerm = nullptr;
    QLabel* lblTerm1Id = nullptr;
};
