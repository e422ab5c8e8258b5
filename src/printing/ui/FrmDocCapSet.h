// "Set Caption for Document Footer Part": the captions of up to four extra
// footer fields of text bills, per document kind of the open company.
#pragma once

#include "core/ui/ToolWindow.h"

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

class FrmDocCapSet : public ToolWindow {
    Q_OBJECT
public:
    explicit FrmDocCapSet(AppState& st, QWidget* parent = nullptr);

    void ShowCaptions();
    void cmdOk_Click();

    QComboBox* CboDoc = nullptr;
    std::array<QLineEdit*, 4> TxtFld{};  // TxtFld2 to TxtFld5
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
};
