// "Data Manage": the numbered buttons that start the maintenance tools.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/WidgetsFwd.h"

// Button pointers are null until the constructor has built the widgets.
class frmDataManage : public ToolWindow {
    Q_OBJECT
public:
    explicit frmDataManage(AppState& st, QWidget* parent = nullptr);

    // These two tasks run inside this window; the other numbered buttons only open further
    // windows.
    void cmdMarkReCommon_Click();
    void cmdChkBatch_Click();

    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdRecal = nullptr;
    QPushButton* cmdRproc = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdMrkReup = nullptr;
    QPushButton* cmdSetCommon = nullptr;
    QPushButton* cmdFontSet = nullptr;
    QPushButton* cmdDiag = nullptr;
    QPushButton* cmdMarkReCommon = nullptr;
    QPushButton* cmdChkBatch = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdChngPrdTax = nullptr;
    QPushButton* cmdClose = nullptr;
    // Moved by the batch stock check only; the marking for the common counter reports no progress.
    QProgressBar* pg = nullptr;
};
