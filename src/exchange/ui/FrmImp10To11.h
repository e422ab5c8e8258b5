// "Import Data From Lumetra 1.0": the older edition's company into the open one.
#pragma once

#include "exchange/ui/MergeWindow.h"

class FrmImp10To11 : public MergeWindow {
    Q_OBJECT
public:
    explicit FrmImp10To11(AppState& st, QWidget* parent = nullptr);
};
