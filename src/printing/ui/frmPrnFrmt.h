// Top and bottom margins, in lines, of the text print of a document kind.
#pragma once

#include "core/ui/ToolWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class frmPrnFrmt : public ToolWindow {
    Q_OBJECT
public:
    explicit frmPrnFrmt(AppState& st, QWidget* parent = nullptr);

    QComboBox* cmbDocName = nullptr;
    QLineEdit* txtFrmtName = nullptr;
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtBottom = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmbDocName_Validate();
    bool CmdSave_Click();
};
