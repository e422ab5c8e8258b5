// "Other Language Setting": the font of the second language, changed only
// through the font dialog, saved as the one FontSet row and used at once.
#pragma once

#include "core/ui/ToolWindow.h"
#include "printing/ui/FontChooser.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class FrmFontSetOL : public ToolWindow {
    Q_OBJECT
public:
    explicit FrmFontSetOL(AppState& st, QWidget* parent = nullptr);

    FontChooser::Ask chooseFont;

    void CmdFont_Click();
    void CmdSave_Click();

    QLineEdit* txtFontUsrName = nullptr;
    QLineEdit* txtFontName = nullptr;
    QLineEdit* TxtFontSize = nullptr;
    QCheckBox* ChkRightToLeft = nullptr;
    QCheckBox* ChkBold = nullptr;
    QCheckBox* ChkItalic = nullptr;
    QPushButton* CmdFont = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdClose = nullptr;

private:
    bool check(bool ok, QLineEdit* box, const QString& text);
};
