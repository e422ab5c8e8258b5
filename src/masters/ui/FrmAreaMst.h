// Area master: the company's sales areas that bills name and reports group by.
#pragma once

#include "masters/ui/MasterListWindow.h"

class FrmAreaMst : public MasterListWindow {
    Q_OBJECT
public:
    explicit FrmAreaMst(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* lvwAreaMst = nullptr;
    QLabel* lblAreaId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};
