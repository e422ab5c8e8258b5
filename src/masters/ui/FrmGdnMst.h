// Godown master: the company's godowns, where stock is kept.
#pragma once

#include "masters/ui/MasterListWindow.h"

class FrmGdnMst : public MasterListWindow {
    Q_OBJECT
public:
    explicit FrmGdnMst(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* lvwGdnMst = nullptr;
    QLabel* lblGdnId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};
