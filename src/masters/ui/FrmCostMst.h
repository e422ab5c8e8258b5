// Cost master: the company's cost centres that documents are booked to.
#pragma once

#include "masters/ui/MasterListWindow.h"

class FrmCostMst : public MasterListWindow {
    Q_OBJECT
public:
    explicit FrmCostMst(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* lvwCostMst = nullptr;
    QLabel* lblCostId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};
