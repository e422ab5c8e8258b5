// The company's graphics and text print format, and the report heading, of
// each printable document.
#pragma once

#include "core/ui/ToolWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Works on one document at a time, the current row of lstPrnt, and changing the row reloads the
// fields without saving them.
class frmPrntFrmt : public ToolWindow {
    Q_OBJECT
public:
    explicit frmPrntFrmt(AppState& st, QWidget* parent = nullptr);

    QListWidget* lstPrnt = nullptr;
    QComboBox* cboPrnt = nullptr;
    QLineEdit* txtPrnt = nullptr;
    QLabel* lblFile = nullptr;
    QLineEdit* txtNewName = nullptr;
    QComboBox* cboText = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void lstPrnt_Click();
    void cboPrnt_Click();
    void cboPrnt_Validate();
    bool CmdSave_Click();

protected:
    // Watches cboPrnt for loss of focus and leaves other events alone.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The document whose formats were loaded last, 0 until a load succeeds.
    int m_docId = 0;
    // The graphics format id last taken from cboPrnt on loading, on leaving the box or on saving;
    // 0 when its text names no format.
    int m_rememberedGraphicsId = 0;
};
