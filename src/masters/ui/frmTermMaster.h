// Term master: the delivery and payment terms that quotations print, one list
// for the whole masters database.
#pragma once

#include "masters/ui/MasterListWindow.h"

class frmTermMaster : public MasterListWindow {
    Q_OBJECT
public:
    explicit frmTermMaster(AppState& st, QWidget* parent = nullptr);

    QTreeWidget* lvwTermMst = nullptr;
    QLabel* lblTermId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};
