// "Company Information" for the open company: its details, type and GST
// state, read again into the application state after the save.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <QHash>

class frmCmpEdtPharma : public QDialog {
    Q_OBJECT
public:
    explicit frmCmpEdtPharma(AppState& st, QWidget* parent = nullptr);

    QHash<QString, QLineEdit*> fields;  // by NewMst column: txtNewName, ...
    QComboBox* cboType = nullptr;
    QComboBox* cmbState = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdclose = nullptr;

    void PopCombo();
    void LoadCompany();
    bool cmdsave_Click();

private:
    AppState& m_st;
};
