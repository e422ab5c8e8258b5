// "Merge": another company of this program into the open one.
#pragma once

#include "exchange/ui/MergeWindow.h"

class frmMergePhrm : public MergeWindow {
    Q_OBJECT
public:
    explicit frmMergePhrm(AppState& st, QWidget* parent = nullptr);
};
