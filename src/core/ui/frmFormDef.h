// Entry form customisation: which controls of an entry window a document kind
// shows ("Required (Y/N)"), and the reset to the factory rows.
#pragma once

#include "core/AppState.h"
#include "core/EntryForms.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class frmFormDef : public QWidget {
    Q_OBJECT
public:
    explicit frmFormDef(AppState& st, QWidget* parent = nullptr);

    QComboBox* cboDoc = nullptr;
    QTableWidget* grdCtrl = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadControls();
    bool cmdSave_Click();
    void cmdReset_Click();

private:
    void toggle(int row);
    AppState& m_st;
    QList<EntryForms::Control> m_rows;
};
