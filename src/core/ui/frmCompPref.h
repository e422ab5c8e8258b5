// Company preferences: the options of the open company kept in the option
// strings NewRes1, NewRes2 and NewRes3, and its text printer (PrintSet).
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class FlagPanel;

class frmCompPref : public QWidget {
    Q_OBJECT
public:
    explicit frmCompPref(AppState& st, QWidget* parent = nullptr);

    FlagPanel* flags = nullptr;
    // The text printer: a port, a printer queue or a full file path.
    QComboBox* cboTextPrinter = nullptr;
    QLineEdit* txtPrintFolder = nullptr;
    QPushButton* cmdCharityschme = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadPreferences();
    bool cmdSave_Click();

private:
    void updateCharity();
    AppState& m_st;
};
