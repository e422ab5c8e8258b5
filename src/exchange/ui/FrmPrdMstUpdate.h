// "Update Product": links products that have no name parts to the parts of
// their names.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/WidgetsFwd.h"

class FrmPrdMstUpdate : public ToolWindow {
    Q_OBJECT
public:
    explicit FrmPrdMstUpdate(AppState& st, QWidget* parent = nullptr);

    void cmdPrdChk_Click();

    QProgressBar* Pg = nullptr;
    QPushButton* cmdPrdChk = nullptr;
};
